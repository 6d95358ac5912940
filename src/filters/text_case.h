#pragma once
// Small text routines of the filters: blank trimming and upper case for name comparisons.
#include <string>
#include <string_view>

namespace vk {

// Without leading and trailing blanks (0x20 only).
std::string TrimBlanks(std::string_view text);
// Upper case of the letters of Windows-1252 (ASCII, Latin-1 letters, š œ ž ÿ); "ß" stays.
std::string UpperCaseText(std::string_view text);

}  // namespace vk
