#include "common/codepage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "common/word_scan.h"

namespace vk {
namespace {

// Undefined Windows-1252 bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the
// same value, so that every byte has a character and every file round-trips unchanged.
// Bytes 0x80..0xFF; bytes below 0x80 are ASCII in both code pages.
constexpr std::array<char16_t, 128> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};
// Bytes 0x80..0xFF; bytes below 0x80 are ASCII in both code pages.
constexpr std::array<char16_t, 128> kDos850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// Everything one code page needs at run time, built once from its 128-entry table.
struct CodePageTables {
    std::array<char32_t, 256> toUnicode{};
    std::array<std::array<char, 4>, 256> toUtf8{};  // ready-made UTF-8 of each byte ...
    std::array<uint8_t, 256> utf8Length{};  // ... and its length
    std::array<int16_t, 256> fromLatin1{};  // code points below U+0100 -> byte, -1 = none
    std::vector<std::pair<char32_t, uint8_t>> above;  // code points from U+0100, sorted

    explicit CodePageTables(const std::array<char16_t, 128>& upper) {
        fromLatin1.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : upper[b - 0x80];
            toUnicode[b] = cp;
            std::string encoded;
            utf8::Append(encoded, cp);
            std::copy(encoded.begin(), encoded.end(), toUtf8[b].begin());
            utf8Length[b] = static_cast<uint8_t>(encoded.size());
            if (cp < 0x100)
                fromLatin1[cp] = static_cast<int16_t>(b);
            else
                above.emplace_back(cp, static_cast<uint8_t>(b));
        }
        std::sort(above.begin(), above.end());
    }

    // The byte of a code point, or -1 when the code page lacks it.
    int Find(char32_t cp) const {
        if (cp < 0x100) return fromLatin1[cp];
        auto it = std::lower_bound(above.begin(), above.end(), std::make_pair(cp, uint8_t{0}));
        return it != above.end() && it->first == cp ? it->second : -1;
    }
};

const CodePageTables& Tables(CodePage cp) {
    static const CodePageTables windows1252(kWindows1252);
    static const CodePageTables dos850(kDos850);
    return cp == CodePage::Dos850 ? dos850 : windows1252;
}

// Shared walk of both UTF-8 -> code page conversions. `missing` writes a lacking character at
// the given position (at most kMissingRoom bytes) and returns the position after it.
constexpr std::size_t kMissingRoom = 16;
static_assert(std::endian::native == std::endian::little, "ASCII words are read low byte first");

template <typename Missing>
void EncodeAppend(std::string& out, std::string_view utf8, CodePage cp, Missing missing) {
    const CodePageTables& target = Tables(cp);
    const CodePageTables& ansi = Tables(CodePage::Windows1252);
    // One output byte per input character at most, except for the rare written-out references;
    // the buffer grows only when such a reference needs the room.
    std::size_t o = out.size();
    out.resize(o + utf8.size() + kMissingRoom);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // ASCII, the same in every code page, eight bytes at a time: the whole word is stored
        // (the buffer always has the room) and as much of it taken as comes before the first
        // other byte (the first byte is the lowest).
        if (utf8.size() - pos >= 8) {
            const std::uint64_t word = wordscan::Load8(utf8.data() + pos);
            std::memcpy(out.data() + o, &word, 8);
            const std::uint64_t high = word & wordscan::kHighBits;
            const auto ascii = static_cast<std::size_t>(high == 0 ? 8 : std::countr_zero(high) / 8);
            o += ascii;
            pos += ascii;
            if (ascii == 8) continue;
        } else if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out[o++] = utf8[pos++];
            continue;
        }
        const auto b = static_cast<unsigned char>(utf8[pos]);
        // Two-byte characters up to U+00FF (umlauts, "ß") straight from the table.
        if ((b == 0xC2 || b == 0xC3) && utf8.size() - pos >= 2) {
            const auto next = static_cast<unsigned char>(utf8[pos + 1]);
            const int byte = (next & 0xC0u) == 0x80u ? target.fromLatin1[((b & 0x1Fu) << 6) | (next & 0x3Fu)] : -1;
            if (byte >= 0) {
                out[o++] = static_cast<char>(byte);
                pos += 2;
                continue;
            }
        }
        char32_t ch;
        const std::size_t len = utf8::Decode(utf8, pos, ch);
        if (ch == utf8::kInvalid) ch = ansi.toUnicode[b];
        pos += len;
        const int byte = target.Find(ch);
        if (byte >= 0) {
            out[o++] = static_cast<char>(byte);
        } else {
            while (out.size() - o < kMissingRoom + (utf8.size() - pos))
                out.resize(out.size() + out.size() / 2 + kMissingRoom);
            o = missing(out.data(), o, ch);
        }
    }
    out.resize(o);
}

}  // namespace

void AssignFromCodePage(std::string& out, std::string_view bytes, CodePage cp) {
    const CodePageTables& source = Tables(cp);
    std::size_t size = 0;
    for (const char c : bytes) size += source.utf8Length[static_cast<unsigned char>(c)];
    out.resize(size + 3);  // room for the last 4-byte copy
    char* p = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *p++ = c;
        } else {
            std::memcpy(p, source.toUtf8[b].data(), 4);
            p += source.utf8Length[b];
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string FromCodePage(std::string_view bytes, CodePage cp) {
    std::string out;
    AssignFromCodePage(out, bytes, cp);
    return out;
}

void AppendToCodePage(std::string& out, std::string_view utf8, CodePage cp, char replacement) {
    EncodeAppend(out, utf8, cp, [replacement](char* data, std::size_t o, char32_t) {
        data[o] = replacement;
        return o + 1;
    });
}

void AppendToCodePageXml(std::string& out, std::string_view utf8, CodePage cp) {
    EncodeAppend(out, utf8, cp, [](char* data, std::size_t o, char32_t ch) {
        data[o++] = '&';
        data[o++] = '#';
        const auto res = std::to_chars(data + o, data + o + 10, static_cast<unsigned long>(ch));
        o = static_cast<std::size_t>(res.ptr - data);
        data[o++] = ';';
        return o;
    });
}

std::string ToCodePage(std::string_view utf8, CodePage cp, char replacement) {
    std::string out;
    AppendToCodePage(out, utf8, cp, replacement);
    return out;
}

std::string ToCodePageXml(std::string_view utf8, CodePage cp) {
    std::string out;
    AppendToCodePageXml(out, utf8, cp);
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    std::size_t pos = 0;
    char32_t ch;
    while (pos < utf8.size()) {
        pos += utf8::Decode(utf8, pos, ch);
        ++count;
    }
    return count;
}

std::string Utf8Left(std::string_view utf8, std::size_t characters) {
    return std::string(utf8.substr(0, utf8::Advance(utf8, 0, characters)));
}

std::string Utf8Mid(std::string_view utf8, std::size_t start, std::size_t characters) {
    const std::size_t from = utf8::Advance(utf8, 0, start);
    const std::size_t to = utf8::Advance(utf8, from, characters);
    return std::string(utf8.substr(from, to - from));
}

}  // namespace vk
