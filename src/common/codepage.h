#pragma once
// Conversion between the program's UTF-8 text and the 8-bit code pages of the system's files.
// Every file reader and writer converts here, at the file boundary, and nowhere else.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

enum class CodePage {
    Windows1252,  // the design's ANSI code page: delivery, configuration and most export files
    Dos850,  // the design's OEM code page: dBase files and the text formats' "DOS" option
};

// Bytes of the code page -> UTF-8. Every byte maps to a character (undefined 1252 bytes map to
// the C1 control of the same value), so the conversion never fails and round-trips.
std::string FromCodePage(std::string_view bytes, CodePage cp);
// The same into `out`, reusing its buffer (record parsers refill the same strings per record).
void AssignFromCodePage(std::string& out, std::string_view bytes, CodePage cp);

// UTF-8 -> bytes of the code page; a character the code page lacks becomes `replacement`.
// Invalid UTF-8 sequences are taken byte by byte as Windows-1252.
std::string ToCodePage(std::string_view utf8, CodePage cp, char replacement = '?');

// UTF-8 -> bytes of the code page; a character the code page lacks becomes a numeric character
// reference "&#N;" (XML export keeps such characters valid for its declared encoding).
std::string ToCodePageXml(std::string_view utf8, CodePage cp);

// The same two conversions appended to `out`, whose buffer is reused: the export writers
// convert every record into one output buffer. The bytes are those of ToCodePage and
// ToCodePageXml for the same text.
void AppendToCodePage(std::string& out, std::string_view utf8, CodePage cp, char replacement = '?');
void AppendToCodePageXml(std::string& out, std::string_view utf8, CodePage cp);

// Character-counting helpers: widths and truncation in the design count characters, not bytes.
std::size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, std::size_t characters);  // first N characters
std::string Utf8Mid(std::string_view utf8, std::size_t start, std::size_t characters);  // 0-based

}  // namespace vk
