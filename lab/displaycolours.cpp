/*
 * Turns the display's colour facts into what the lab edition reports. It works out the surround
 * colour to drive the display with. It writes warnings in the experimenter's language when the
 * profile is far from sRGB, damaged or unreadable. It also fills the sidecar's DisplayColourInfo
 * record. The anonymous helpers turn a QColor into a 24-bit RGB value, a chromaticity into an xy
 * pair, a picture index into its holder's name and a profile origin into text, and the public
 * functions build on them. No function keeps state between calls: each reads only its arguments.
 */
#include "lab/displaycolours.h"

#include "lab/sidecarinfo.h"

#include "colour/picturecolour.h"
#include "colour/rgbhex.h"
#include "i18n/recordmessage.h"
#include "stimuli/levels.h"

#include <QCoreApplication>

namespace ombrevast::lab {

namespace {

std::uint32_t rgbOf(const QColor &colour) {
    // QColor::rgb() carries alpha in the top byte, so the mask keeps only the colour bits: opaque
    // red 0xffff0000 becomes 0xff0000 before rgbHex formats it.
    return colour.rgb() & 0xffffffu;
}

record::DisplayColourInfo::Xy xyOf(const colour::Chromaticity &c) {
    return {c.x, c.y};
}

// The holders' names in PictureSet::all()'s order: the reference, then the
// levels from index 1 up.
std::string holderAt(qsizetype i) {
    if (i == 0)
        return std::string(stimuli::kReferenceHolder);
    // Index i above zero reads kLevels[i - 1], so index 3 gives kLevels[2]'s holder; callers pass
    // indices in PictureSet::all()'s order.
    return std::string(stimuli::kLevels[static_cast<std::size_t>(i - 1)].holder);
}

// Where the profile in use came from, in the experimenter's language.
QString originText(const colour::ProfileOrigin &origin) {
    const QString name = QString::fromStdString(origin.name);
    switch (origin.kind) {
    case colour::ProfileOrigin::Kind::RootWindowProperty:
        return QCoreApplication::translate("ombrevast::lab::DisplayColours",
                                           "the root window property %1")
            .arg(name);
    case colour::ProfileOrigin::Kind::File:
        return QCoreApplication::translate("ombrevast::lab::DisplayColours", "the file %1")
            .arg(name);
    case colour::ProfileOrigin::Kind::Nowhere:
        break;
    }
    // Kind::Nowhere, and any value the switch does not list, ends here with the fixed
    // kNoProfileSource text, which is not translated.
    return QString::fromLatin1(colour::kNoProfileSource);
}

} // namespace

Surround surroundFor(const std::optional<QColor> &stated, const QColor &desktopFace,
                     const colour::ColourTransform *managed) {
    Surround surround;
    surround.stated = stated.has_value();
    surround.colour = stated.value_or(desktopFace);
    // Only a stated colour is transformed, and only when a transform is given; the desktop's face
    // colour is shown as it is even under management.
    surround.shown = surround.stated && managed ? colour::transformColour(*managed, surround.colour)
                                                : surround.colour;
    return surround;
}

QString farFromSrgbWarning(const colour::Display &display, const QString &remedy) {
    const colour::DisplayColours &colours = display.profile.colours();
    // An empty QString tells callers there is nothing to show; the threshold itself is
    // farFromSrgb()'s.
    if (!colours.farFromSrgb())
        return {};
    return QCoreApplication::translate(
               "ombrevast::lab::DisplayColours",
               "the display is far from sRGB (CIEDE2000 red %1, green %2, blue %3, white %4; "
               "profile: %5) and colours are not managed, so the pictures look other than on an "
               "sRGB display; %6 transforms them to the display")
        .arg(colours.deltaE00[0], 0, 'f', 1)
        .arg(colours.deltaE00[1], 0, 'f', 1)
        .arg(colours.deltaE00[2], 0, 'f', 1)
        .arg(colours.deltaE00[3], 0, 'f', 1)
        .arg(originText(display.origin), remedy);
}

QString profileWarning(const colour::ProfileWarning &warning) {
    switch (warning.kind) {
    case colour::ProfileWarning::Kind::None:
        return {};
    case colour::ProfileWarning::Kind::Damaged:
        return QCoreApplication::translate(
                   "ombrevast::lab::DisplayColours",
                   "the display profile in %1 is damaged (%2): the display is taken as sRGB")
            .arg(originText(warning.origin), QString::fromStdString(warning.fault));
    case colour::ProfileWarning::Kind::Unreadable:
        return QCoreApplication::translate("ombrevast::lab::DisplayColours",
                                           "the display profile in %1 cannot be read: %2")
            .arg(originText(warning.origin), i18n::systemReasonText(warning.errnum));
    }
    // Reached only for a kind value outside the listed enumerators, which reads as no warning.
    return {};
}

record::DisplayColourInfo displayColourInfo(const colour::Display &display, bool managed,
                                            const QList<QImage> &stored, const QList<QImage> &shown,
                                            const Surround &surround) {
    const colour::DisplayColours &colours = display.profile.colours();
    record::DisplayColourInfo info;
    info.profileDescription = colours.description;
    info.profileChecksum = display.profile.sha256();
    info.profileSource = display.source();
    info.red = xyOf(colours.red);
    info.green = xyOf(colours.green);
    info.blue = xyOf(colours.blue);
    info.white = xyOf(colours.white);
    // The count comes from info.curves, so colours.curves must have at least as many entries; each
    // copies the power flag, gamma and sampled values.
    for (std::size_t i = 0; i < info.curves.size(); ++i)
        info.curves[i] = {colours.curves[i].isPower, colours.curves[i].gamma, colours.curves[i].at};
    info.curvesFromTags = colours.curvesFromTags;
    info.deltaE00 = colours.deltaE00;
    info.farFromSrgb = colours.farFromSrgb();
    info.coloursManaged = managed;
    // Picture checksums are listed only under management, pairing stored[i] with shown[i] up to
    // the shorter list's length.
    if (managed)
        for (qsizetype i = 0; i < stored.size() && i < shown.size(); ++i)
            info.shownPictures.push_back({holderAt(i), pixelChecksum(stored[i]).toStdString(),
                                          pixelChecksum(shown[i]).toStdString()});
    info.surroundColour = colour::rgbHex(rgbOf(surround.colour));
    // The surround's source is recorded in fixed English, not the experimenter's language.
    info.surroundSource = surround.stated ? "--surround" : "the desktop's button-face colour";
    info.surroundShown = colour::rgbHex(rgbOf(surround.shown));
    return info;
}

} // namespace ombrevast::lab
