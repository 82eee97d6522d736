#pragma once

#include <QIcon>
#include <QImage>

namespace ombrevast::ui {

// The close button's glyph: two 18 x 18 images side by side, the left in colour
// for the normal state, the right in grey for the disabled state. The colour of
// the bottom-left pixel is the transparent colour.
QImage closeGlyphStrip();

// The strip cut into an icon, with the transparent colour made transparent.
QIcon closeGlyphIcon();

} // namespace ombrevast::ui
