/*
 * Trims blanks and upper-cases UTF-8 text by walking it code point by code point. Only ASCII,
 * Latin-1 and a few Latin Extended letters are mapped; everything else keeps its original bytes.
 */
#include "filters/text_case.h"

#include "common/utf8.h"

namespace vk {

std::string TrimBlanks(std::string_view text) {
    // Only spaces are trimmed, tabs stay; an all-blank text gives "".
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string UpperCaseText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        const std::size_t n = utf8::Decode(text, pos, cp);
        if (cp >= 'a' && cp <= 'z') {
            out += static_cast<char>(cp - 0x20);
        } else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) {
            utf8::Append(out, cp - 0x20);
        } else if (cp == 0xFF) {
            // ÿ has no uppercase inside Latin-1, so it maps to U+0178.
            utf8::Append(out, 0x178);
        } else if (cp == 0x161 || cp == 0x153 || cp == 0x17E) {  // š œ ž
            utf8::Append(out, cp - 1);
        } else {
            // Copies the n original bytes instead of re-encoding the code point.
            out.append(text.substr(pos, n));
        }
        pos += n;
    }
    return out;
}

}  // namespace vk
