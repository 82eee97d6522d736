#pragma once

#include <QFont>

namespace ombrevast::ui {

// Tahoma at 11 pixels (8 points at 96 pixels per inch) for every control, with
// a Japanese Gothic face for the glyphs Tahoma lacks. Loads a Tahoma face that
// the system has but does not list, once.
QFont windowFont();

} // namespace ombrevast::ui
