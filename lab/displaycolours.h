#pragma once

#include "colour/colourtransform.h"
#include "colour/display.h"
#include "record/sidecar.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace ombrevast::lab {

// The colour around the picture: the sRGB colour meant and what the display
// is driven with to show it.
struct Surround {
    QColor colour;       // sRGB
    bool stated = false; // from --surround; otherwise the desktop's face colour
    QColor shown;        // colour itself unless colours are managed
};

// The surround for a stated colour or, without one, the desktop's face
// colour, which is left as the desktop shows it. A stated colour is
// transformed like the pictures when `managed` is given.
Surround surroundFor(const std::optional<QColor> &stated, const QColor &desktopFace,
                     const colour::ColourTransform *managed);

// Why the pictures look other than on an sRGB display: empty unless the
// display is far from sRGB. For standard error and the start dialog while
// colours are not managed, in the experimenter's language; `remedy` names
// what transforms the pictures where it is read (the option, on standard
// error; the check box, in the dialog).
QString farFromSrgbWarning(const colour::Display &display, const QString &remedy);

// The display profile's warning (a damaged profile, or a file that cannot
// be read) in the experimenter's language: empty when there is none. The
// reader's technical detail of the damage stays in its own words.
QString profileWarning(const colour::ProfileWarning &warning);

// What the sidecar says of the display, of the pictures shown (`stored` and
// `shown` in PictureSet::all()'s order) and of the surround.
record::DisplayColourInfo displayColourInfo(const colour::Display &display, bool managed,
                                            const QList<QImage> &stored, const QList<QImage> &shown,
                                            const Surround &surround);

} // namespace ombrevast::lab
