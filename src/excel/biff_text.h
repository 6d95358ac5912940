#pragma once
// Text as the Excel file versions store it: Excel 97 as UTF-16 (8-bit "compressed" when every
// character is below 256), Excel 5.0 as Windows-1252 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

// UTF-8 -> UTF-16 code units into `out` (replaced). Invalid UTF-8 bytes are taken as
// Windows-1252, as everywhere else in the program.
void Utf8ToUtf16(std::string_view utf8, std::u16string& out);

// Cuts `text` to at most `units` code units without splitting a surrogate pair.
void CutUtf16(std::u16string& text, std::size_t units);

// Whether every code unit is below 256, so that the text can be stored one byte per character.
bool IsCompressible(std::u16string_view text);

// UTF-8 -> Windows-1252 bytes ("?" for characters it lacks), cut to at most `maxBytes` bytes.
std::string ToAnsi(std::string_view utf8, std::size_t maxBytes);

}  // namespace vk
