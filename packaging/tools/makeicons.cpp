// Draws Ombrevast's application icon, a cyan strawberry, and writes it as the
// PNG files the desktop's icon theme installs and as a Windows-style .ico that
// keeps the same images. The outputs are committed; run this only after
// changing the drawing:
//
//   makeicons <folder>                  writes ombrevast-<N>.png for every
//                                       N of kIconSizes and, from those
//                                       files, ombrevast.ico into <folder>
//   makeicons --ico-from <folder> <ico> writes <ico> from the PNG files in
//                                       <folder> alone
//
// Everything is drawn from geometry and fixed numbers (no randomness, no
// fonts, no system colours), but by Qt's rasteriser, whose anti-aliased edges
// may come out a step different on another processor or C library (it picks
// its vector code and the maths library its variants by processor). So the
// drawing is checked against the committed files within a tolerance, while
// the .ico, made from the PNG files by integer steps only, is the same bytes
// everywhere.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "app/iconsizes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The drawing is laid out on a 256 x 256 canvas and scaled to each size.
constexpr double kCanvas = 256.0;

QPainterPath berryBody() {
    // A rounded cone with broad shoulders: the tip points down, the top has
    // the slight dip where the calyx sits.
    QPainterPath p;
    p.moveTo(128, 246);
    p.cubicTo(96, 240, 30, 190, 20, 128);
    p.cubicTo(12, 80, 48, 60, 86, 64);
    p.cubicTo(104, 66, 116, 72, 128, 76);
    p.cubicTo(140, 72, 152, 66, 170, 64);
    p.cubicTo(208, 60, 244, 80, 236, 128);
    p.cubicTo(226, 190, 160, 240, 128, 246);
    p.closeSubpath();
    return p;
}

QPainterPath sepal(double angleDeg, double length, double width) {
    // One pointed leaf of the calyx, drawn pointing right from the origin and
    // then turned into place.
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.35, -width, length * 0.75, -width * 0.55, length, 0);
    leaf.cubicTo(length * 0.75, width * 0.55, length * 0.35, width, 0, 0);
    leaf.closeSubpath();
    QTransform t;
    t.translate(128, 74);
    t.rotate(angleDeg);
    return t.map(leaf);
}

struct Seed {
    double x;
    double y;
};

// Seeds sit in offset rows like on a real berry. Small icons get fewer,
// larger seeds so they read as texture rather than noise.
std::vector<Seed> seedsFor(int size) {
    const double spacing = size <= 16   ? 64.0
                           : size <= 24 ? 50.0
                           : size <= 32 ? 42.0
                           : size <= 48 ? 34.0
                                        : 30.0;
    const QPainterPath inner = berryBody();
    std::vector<Seed> seeds;
    int row = 0;
    for (double y = 104; y < 236; y += spacing * 0.82, ++row) {
        const double offset = (row % 2 == 0) ? 0.0 : spacing / 2;
        for (double x = 128 - 4 * spacing + offset; x <= 128 + 4 * spacing; x += spacing) {
            // Keep a margin to the outline so no seed is cut in half.
            const QRectF box(x - spacing * 0.3, y - spacing * 0.3, spacing * 0.6, spacing * 0.6);
            if (inner.contains(box))
                seeds.push_back({x, y});
        }
    }
    return seeds;
}

// Qt's own conversion out of premultiplied alpha divides by alpha through the
// processor's approximate reciprocal (RCPPS, refined by one Newton step),
// whose last bits differ between processor makers, so the edge pixels of the
// same drawing came out one step apart on AMD and Intel machines. Integer
// division with rounding gives one answer everywhere.
QImage unpremultiplied(const QImage &premultiplied) {
    QImage straight(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(straight.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int a = qAlpha(in[x]);
            auto channel = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
            out[x] = a == 0 ? 0u
                            : qRgba(channel(qRed(in[x])), channel(qGreen(in[x])),
                                    channel(qBlue(in[x])), a);
        }
    }
    // A fixed resolution of 96 dpi, so nothing of the machine leaks into the files.
    straight.setDotsPerMeterX(3780);
    straight.setDotsPerMeterY(3780);
    return straight;
}

// The berry's body in its gradient, outlined.
void drawSkin(QPainter &painter, const QPainterPath &body, double outline) {
    QRadialGradient skin(QPointF(96, 118), 150, QPointF(84, 104));
    skin.setColorAt(0.0, QColor(190, 250, 255));
    skin.setColorAt(0.35, QColor(40, 214, 236));
    skin.setColorAt(0.75, QColor(0, 164, 196));
    skin.setColorAt(1.0, QColor(0, 112, 148));
    painter.setPen(QPen(QColor(0, 84, 112), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(skin);
    painter.drawPath(body);
}

// The seeds in their dimples, larger on the smaller icons so that they show.
void drawSeeds(QPainter &painter, int size) {
    const double seedScale = size <= 16   ? 2.2
                             : size <= 24 ? 1.7
                             : size <= 32 ? 1.4
                             : size <= 48 ? 1.15
                                          : 1.3;
    for (const Seed &s : seedsFor(size)) {
        // The dimple: a darker hollow with a light rim below it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 96, 128, 150));
        painter.drawEllipse(QPointF(s.x, s.y), 6.5 * seedScale, 8.0 * seedScale);
        painter.setBrush(QColor(220, 255, 255, 90));
        painter.drawEllipse(QPointF(s.x + 1.0 * seedScale, s.y + 4.5 * seedScale), 5.0 * seedScale,
                            3.0 * seedScale);
        // The seed itself, a small pale-yellow teardrop pointing up.
        QPainterPath seed;
        const double h = 6.0 * seedScale;
        const double w = 2.8 * seedScale;
        seed.moveTo(s.x, s.y - h);
        seed.cubicTo(s.x + w, s.y - h * 0.3, s.x + w, s.y + h * 0.6, s.x, s.y + h * 0.6);
        seed.cubicTo(s.x - w, s.y + h * 0.6, s.x - w, s.y - h * 0.3, s.x, s.y - h);
        painter.setBrush(QColor(250, 236, 150));
        painter.drawPath(seed);
    }
}

// The calyx: pointed sepals spreading over the shoulders, then the stem.
void drawCalyx(QPainter &painter, double outline) {
    QLinearGradient leafShade(QPointF(128, 40), QPointF(128, 120));
    leafShade.setColorAt(0.0, QColor(120, 200, 70));
    leafShade.setColorAt(1.0, QColor(34, 128, 40));
    painter.setPen(QPen(QColor(20, 84, 24), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(leafShade);
    struct Leaf {
        double angle;
        double length;
        double width;
    };
    const std::array<Leaf, 6> leaves{{
        {160, 82, 18},
        {20, 82, 18},
        {125, 66, 16},
        {55, 66, 16},
        {200, 52, 14},
        {-20, 52, 14},
    }};
    QPainterPath calyx;
    for (const Leaf &l : leaves)
        calyx = calyx.united(sepal(l.angle, l.length, l.width));
    painter.drawPath(calyx);

    QPainterPath stem;
    stem.moveTo(124, 76);
    stem.cubicTo(122, 54, 130, 34, 146, 18);
    stem.lineTo(156, 26);
    stem.cubicTo(142, 40, 136, 58, 136, 76);
    stem.closeSubpath();
    painter.setBrush(QColor(52, 140, 44));
    painter.drawPath(stem);
}

QImage drawBerry(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / kCanvas, size / kCanvas);

    // One device pixel of outline on small icons, a little more on the big one.
    const double unitsPerPixel = kCanvas / size;
    const double outline = std::max(1.0, size / 64.0) * unitsPerPixel;

    const QPainterPath body = berryBody();
    drawSkin(painter, body, outline);
    painter.save();
    painter.setClipPath(body);
    drawSeeds(painter, size);
    // A soft gloss on the upper left, where the light comes from.
    QRadialGradient gloss(QPointF(72, 116), 40);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(QPointF(72, 116), 40, 30);
    painter.restore();
    drawCalyx(painter, outline);
    painter.end();

    return unpremultiplied(image);
}

// ---- .ico writing ---------------------------------------------------------

void put16(QByteArray &out, std::uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, std::uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

bool opaqueEnough(QRgb p) {
    return qAlpha(p) >= 128;
}

// The AND mask: 1 bit a pixel, set where the pixel is transparent, rows
// bottom-up and padded to 4 bytes.
QByteArray andMask(const QImage &img) {
    const int rowBytes = ((img.width() + 31) / 32) * 4;
    QByteArray mask;
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < img.width(); ++x) {
            if (!opaqueEnough(img.pixel(x, y)))
                row[x / 8] =
                    static_cast<char>(static_cast<unsigned char>(row[x / 8]) | (0x80 >> (x % 8)));
        }
        mask.append(row);
    }
    return mask;
}

QByteArray infoHeader(int size, int bitCount, std::uint32_t imageBytes, std::uint32_t colours) {
    QByteArray h;
    put32(h, 40);
    put32(h, static_cast<std::uint32_t>(size));
    put32(h, static_cast<std::uint32_t>(size * 2)); // colour image plus mask
    put16(h, 1);
    put16(h, static_cast<std::uint16_t>(bitCount));
    put32(h, 0); // BI_RGB: uncompressed
    put32(h, imageBytes);
    put32(h, 0);
    put32(h, 0);
    put32(h, colours);
    put32(h, 0);
    return h;
}

QByteArray bitmap32(const QImage &img) {
    QByteArray pixels;
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            pixels.append(static_cast<char>(qBlue(p)));
            pixels.append(static_cast<char>(qGreen(p)));
            pixels.append(static_cast<char>(qRed(p)));
            pixels.append(static_cast<char>(qAlpha(p)));
        }
    }
    const QByteArray mask = andMask(img);
    QByteArray out =
        infoHeader(img.width(), 32, static_cast<std::uint32_t>(pixels.size() + mask.size()), 0);
    out.append(pixels);
    out.append(mask);
    return out;
}

using ColourBox = std::vector<QRgb>;

int channelOf(QRgb c, int ch) {
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

// The channel over which a box's colours spread widest, and how wide.
int widestChannel(const ColourBox &box, int &range) {
    int best = 0;
    range = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (QRgb c : box) {
            lo = std::min(lo, channelOf(c, ch));
            hi = std::max(hi, channelOf(c, ch));
        }
        if (hi - lo > range) {
            range = hi - lo;
            best = ch;
        }
    }
    return best;
}

// Splits the box with the widest channel range at its median until there
// are `count` boxes or none can be split.
void splitBoxes(std::vector<ColourBox> &boxes, int count) {
    while (static_cast<int>(boxes.size()) < count) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            int range = 0;
            const int ch = widestChannel(boxes[i], range);
            if (range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = ch;
            }
        }
        if (pick < 0)
            break;
        ColourBox b = std::move(boxes[pick]);
        std::stable_sort(b.begin(), b.end(), [&](QRgb l, QRgb r) {
            return channelOf(l, pickChannel) < channelOf(r, pickChannel);
        });
        const auto mid = b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2);
        boxes[pick] = ColourBox(b.begin(), mid);
        boxes.emplace_back(mid, b.end());
    }
}

// Median cut over the visible pixels: split the box with the widest channel
// range at its median until there are enough boxes, then average each box.
// Index 0 is kept black for the transparent pixels.
std::vector<QRgb> paletteFor(const QImage &img, int maxColours) {
    std::vector<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (opaqueEnough(img.pixel(x, y)))
                colours.push_back(img.pixel(x, y) | 0xff000000u);
    std::sort(colours.begin(), colours.end());
    std::vector<QRgb> distinct(colours.begin(), std::unique(colours.begin(), colours.end()));
    if (static_cast<int>(distinct.size()) <= maxColours)
        return distinct;

    std::vector<ColourBox> boxes{colours};
    splitBoxes(boxes, maxColours);
    std::vector<QRgb> palette;
    for (const ColourBox &b : boxes) {
        long r = 0, g = 0, bl = 0;
        for (QRgb c : b) {
            r += qRed(c);
            g += qGreen(c);
            bl += qBlue(c);
        }
        const long n = static_cast<long>(b.size());
        palette.push_back(qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                               static_cast<int>((bl + n / 2) / n)));
    }
    return palette;
}

QByteArray bitmap8(const QImage &img) {
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (QRgb c : paletteFor(img, 255))
        palette.push_back(c);
    auto nearest = [&](QRgb p) {
        int best = 1;
        int bestDist = 1 << 30;
        for (int i = 1; i < static_cast<int>(palette.size()); ++i) {
            const int dr = qRed(p) - qRed(palette[i]);
            const int dg = qGreen(p) - qGreen(palette[i]);
            const int db = qBlue(p) - qBlue(palette[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        return best;
    };
    const int rowBytes = ((img.width() + 3) / 4) * 4;
    QByteArray pixels;
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            row[x] = static_cast<char>(opaqueEnough(p) ? nearest(p) : 0);
        }
        pixels.append(row);
    }
    const QByteArray mask = andMask(img);
    QByteArray out =
        infoHeader(img.width(), 8, static_cast<std::uint32_t>(pixels.size() + mask.size()), 256);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < static_cast<int>(palette.size()) ? palette[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    out.append(pixels);
    out.append(mask);
    return out;
}

struct Entry {
    int size;
    int bits;
};

// The images in the .ico: an 8-bit one for every size below 256, then a
// 32-bit one for every size, each depth largest first.
std::vector<Entry> icoEntries() {
    std::vector<int> sizes(ombrevast::kIconSizes.begin(), ombrevast::kIconSizes.end());
    std::sort(sizes.rbegin(), sizes.rend());
    std::vector<Entry> entries;
    for (const int size : sizes)
        if (size < 256)
            entries.push_back({size, 8});
    for (const int size : sizes)
        entries.push_back({size, 32});
    return entries;
}

QByteArray writeIco(const std::map<int, QImage> &images) {
    const std::vector<Entry> entries = icoEntries();
    std::vector<QByteArray> bodies;
    for (const Entry &e : entries) {
        const QImage &img = images.at(e.size);
        bodies.push_back(e.bits == 8 ? bitmap8(img) : bitmap32(img));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<std::uint16_t>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        out.append(static_cast<char>(e.size >= 256 ? 0 : e.size)); // 0 stands for 256
        out.append(static_cast<char>(e.size >= 256 ? 0 : e.size));
        out.append('\0'); // colour count: 0 for 256 colours and for true colour
        out.append('\0');
        put16(out, 1);
        put16(out, static_cast<std::uint16_t>(e.bits));
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const QByteArray &b : bodies)
        out.append(b);
    return out;
}

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
        std::fprintf(stderr, "makeicons: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(f.errorString()));
        return false;
    }
    return true;
}

QString pngPath(const QDir &folder, int size) {
    return folder.filePath(QStringLiteral("ombrevast-%1.png").arg(size));
}

// The .ico's images are the PNG files as written, decoded, so that the two
// cannot drift apart.
int writeIcoFrom(const QDir &pngFolder, const QString &icoPath) {
    std::map<int, QImage> images;
    for (int size : ombrevast::kIconSizes) {
        const QString path = pngPath(pngFolder, size);
        const QImage png(path);
        if (png.isNull() || png.size() != QSize(size, size)) {
            std::fprintf(stderr, "makeicons: %s: not a %d x %d PNG image\n", qPrintable(path), size,
                         size);
            return 1;
        }
        images[size] = png.convertToFormat(QImage::Format_ARGB32);
    }
    return writeFile(icoPath, writeIco(images)) ? 0 : 1;
}

int usage() {
    std::fprintf(stderr, "usage: makeicons <output folder>\n"
                         "       makeicons --ico-from <PNG folder> <ico file>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--ico-from")) {
        const QDir pngs(args.at(2));
        if (!pngs.exists()) {
            std::fprintf(stderr, "makeicons: PNG folder %s does not exist\n",
                         qPrintable(args.at(2)));
            return 1;
        }
        return writeIcoFrom(pngs, args.at(3));
    }
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-')))
        return usage();
    const QDir out(args.at(1));
    if (!out.exists()) {
        std::fprintf(stderr, "makeicons: output folder %s does not exist\n",
                     qPrintable(args.at(1)));
        return 1;
    }
    for (int size : ombrevast::kIconSizes) {
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!drawBerry(size).save(&buffer, "PNG")) {
                std::fprintf(stderr, "makeicons: PNG encoding failed for size %d\n", size);
                return 1;
            }
        }
        if (!writeFile(pngPath(out, size), png))
            return 1;
    }
    return writeIcoFrom(out, out.filePath(QStringLiteral("ombrevast.ico")));
}
