/*
 * Converts workbook texts into the forms an Excel file stores them in: UTF-8 to UTF-16 code units,
 * a length cut that keeps surrogate pairs whole, a test for one-byte storage, and Windows-1252
 * bytes with a byte limit. Utf8ToUtf16 falls back on a table of Windows-1252 byte values for bytes
 * that do not decode as UTF-8.
 */
#include "excel/biff_text.h"

#include <algorithm>
#include <array>

#include "common/codepage.h"
#include "common/utf8.h"

namespace vk {

namespace {

// Unicode of each Windows-1252 byte, for invalid UTF-8 bytes.
const std::array<char32_t, 256>& Ansi() {
    // Built once, on the first call, by converting each single byte through the code page and
    // decoding the UTF-8 result.
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = FromCodePage(std::string(1, static_cast<char>(b)), CodePage::Windows1252);
            utf8::Decode(utf8, 0, t[static_cast<std::size_t>(b)]);
        }
        return t;
    }();
    return table;
}

}  // namespace

void Utf8ToUtf16(std::string_view utf8, std::u16string& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp;
        const std::size_t length = utf8::Decode(utf8, pos, cp);
        // The fallback reads only the byte at pos; pos then moves on by the length Decode
        // returned.
        if (cp == utf8::kInvalid) cp = Ansi()[static_cast<unsigned char>(utf8[pos])];
        // Example: U+1F600 gives 0xF600 after subtracting 0x10000, so the pair written is 0xD83D,
        // 0xDE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        pos += length;
    }
}

void CutUtf16(std::u16string& text, std::size_t units) {
    if (text.size() <= units) return;
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF) --units;  // keep a pair whole
    text.resize(units);
}

bool IsCompressible(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

std::string ToAnsi(std::string_view utf8, std::size_t maxBytes) {
    std::string bytes = ToCodePage(utf8, CodePage::Windows1252);
    if (bytes.size() > maxBytes) bytes.resize(maxBytes);
    return bytes;
}

}  // namespace vk
