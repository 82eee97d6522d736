#include "ui/closeglyph.h"

#include <QPixmap>

#include <array>
#include <string_view>

namespace ombrevast::ui {

namespace {

constexpr int glyphSize = 18;

// An open door with an arrow leaving through it, in the sixteen colours such
// glyphs are drawn in. '.' is the background that shows as transparent.
constexpr std::array<std::string_view, glyphSize> doorArt{
    "..................", //
    "..kkkkkkkkkk......", //
    "..kwwwwwwwwk......", //
    "..kwkrrrrrrk......", //
    "..kwkrrrrrrk......", //
    "..kwkrrrrrrk....g.", //
    "..kwkrrrrrrk....gg", //
    "..kwkrrrrrrkgggggg", //
    "..kwkrryrrrkgggggg", //
    "..kwkrryrrrk....gg", //
    "..kwkrrrrrrk....g.", //
    "..kwkrrrrrrk......", //
    "..kwkrrrrrrk......", //
    "..kwkrrrrrrk......", //
    "..kwkrrrrrrk......", //
    "..kwkkkkkkkk......", //
    "..kkkkkkkkkk......", //
    "..................", //
};

QRgb artColour(char c) {
    switch (c) {
    case 'k':
        return qRgb(0, 0, 0);
    case 'w':
        return qRgb(255, 255, 255);
    case 'r':
        return qRgb(128, 0, 0);
    case 'y':
        return qRgb(255, 255, 0);
    case 'g':
        return qRgb(0, 128, 0);
    default:
        return qRgb(128, 128, 0); // the background
    }
}

} // namespace

QImage closeGlyphStrip() {
    QImage strip(2 * glyphSize, glyphSize, QImage::Format_RGB32);
    const QRgb background = artColour('.');
    strip.fill(background);
    for (int y = 0; y < glyphSize; ++y) {
        for (int x = 0; x < glyphSize; ++x) {
            const char c = doorArt[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            strip.setPixel(x, y, artColour(c));
            if (c == '.')
                continue;
            // The disabled twin: an etched grey shape, its white highlight one
            // pixel down and right, as disabled glyphs are drawn.
            strip.setPixel(glyphSize + x, y, qRgb(128, 128, 128));
            if (x + 1 < glyphSize && y + 1 < glyphSize &&
                doorArt[static_cast<std::size_t>(y + 1)][static_cast<std::size_t>(x + 1)] == '.')
                strip.setPixel(glyphSize + x + 1, y + 1, qRgb(255, 255, 255));
        }
    }
    return strip;
}

QIcon closeGlyphIcon() {
    const QImage strip = closeGlyphStrip();
    const QRgb transparent = strip.pixel(0, strip.height() - 1);
    auto cut = [&](int left) {
        QImage glyph =
            strip.copy(left, 0, glyphSize, glyphSize).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (glyph.pixel(x, y) == transparent)
                    glyph.setPixel(x, y, qRgba(0, 0, 0, 0));
        return QPixmap::fromImage(glyph);
    };
    QIcon icon;
    icon.addPixmap(cut(0), QIcon::Normal);
    icon.addPixmap(cut(glyphSize), QIcon::Disabled);
    return icon;
}

} // namespace ombrevast::ui
