#pragma once
// Low-level UTF-8 stepping shared by the code page conversion and the text routines.
// A byte that does not start a well-formed sequence (stray continuation byte, truncated or
// overlong sequence, surrogate, value above U+10FFFF) is one character of its own, so that every
// routine walks any byte string in the same steps and never reads past its end.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFFu;

// Decodes the character at `pos` (< s.size()); returns the number of bytes it takes (at least 1)
// and sets `cp` to its code point, or to kInvalid for a malformed byte (then 1 is returned).
inline std::size_t Decode(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t value;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        value = b0 & 0x1Fu;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        value = b0 & 0x0Fu;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        value = b0 & 0x07u;
        minimum = 0x10000;
    } else {
        cp = kInvalid;
        return 1;
    }
    if (s.size() - pos < len) {
        cp = kInvalid;
        return 1;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0u) != 0x80u) {
            cp = kInvalid;
            return 1;
        }
        value = (value << 6) | (b & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = kInvalid;
        return 1;
    }
    cp = value;
    return len;
}

// Appends the UTF-8 form of a valid code point.
inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Byte offset of character number `characters` (counted from 0) at or after `pos`, or s.size().
inline std::size_t Advance(std::string_view s, std::size_t pos, std::size_t characters) {
    char32_t cp;
    while (characters > 0 && pos < s.size()) {
        pos += Decode(s, pos, cp);
        --characters;
    }
    return pos;
}

}  // namespace vk::utf8
