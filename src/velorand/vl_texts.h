#pragma once
// The German program texts of the Velorand record model, in one place.
#include <string_view>

namespace vk::vltext {

inline constexpr std::string_view kUnbekanntesFormat = "Unbekanntes Format.";
inline constexpr std::string_view kUngueltigesDatum = "Ungültiges Frankierdatum \"%s\".";
inline constexpr std::string_view kUnbekannt = "<unbekannt>";
inline constexpr std::string_view kFehlerAnzahl = "<%d Fehler>";

}  // namespace vk::vltext
