#pragma once

#include <string_view>

// The program's own texts, shown exactly as written here.
namespace ombrevast::trial::texts {

inline constexpr std::string_view responseRowTitle = "反応";
inline constexpr std::string_view referencePicture = "元の画像";
inline constexpr std::string_view runInProgress = "試行中";
// Starts with the full-width digit one (U+FF11).
inline constexpr std::string_view runFinished = "１試行終わり";
inline constexpr std::string_view startRun = "試行スタート";
inline constexpr std::string_view answerYes = "Y";
inline constexpr std::string_view answerNo = "N";

} // namespace ombrevast::trial::texts
