/*
 * Escapes UTF-8 text into a JSON string literal, one decoded code point at a time.
 */
#include "cli/json_text.h"

#include <cstdio>

#include "common/utf8.h"

namespace vk::cli {

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t length = utf8::Decode(text, pos, cp);
        if (cp == utf8::kInvalid) {
            out += "\\ufffd";
        } else if (cp == '"' || cp == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(cp));
            out += escaped;
        } else {
            // Well-formed characters are copied as their original bytes, not encoded again.
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    out.push_back('"');
}

}  // namespace vk::cli
