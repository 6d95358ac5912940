/*
 * Scans UTF-8 text byte by byte for the control and reordering sequences that HiddenLength lists,
 * and either drops them or only reports them. It also inserts break points into long runs of
 * characters. Cleaned and HasHiddenCharacters share HiddenLength, so what refuses a link is
 * exactly what ServerText removes. Every other byte, including malformed UTF-8, passes through
 * unchanged.
 */
#include "news/server_text.h"

namespace vk {

namespace {

// The length in bytes of a character to remove at `pos` (0: keep it). Line breaks and tabs are
// kept here; the callers decide about them.
std::size_t HiddenLength(std::string_view text, std::size_t pos) {
    // Reads past the end give 0, so a sequence cut off at the end of the text never matches, and
    // its bytes are kept.
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned c = byte(pos);
    if (c == '\t' || c == '\r' || c == '\n') return 0;
    if (c < 0x20 || c == 0x7f) return 1;
    if (c == 0xc2 && byte(pos + 1) >= 0x80 && byte(pos + 1) <= 0x9f) return 2;  // C1 controls
    if (c == 0xd8 && byte(pos + 1) == 0x9c) return 2;  // U+061C arabic letter mark
    if (c == 0xe2 && byte(pos + 1) == 0x80) {
        const unsigned d = byte(pos + 2);
        if (d == 0x8e || d == 0x8f || (d >= 0xaa && d <= 0xae)) return 3;  // U+200E/F, U+202A..E
    }
    if (c == 0xe2 && byte(pos + 1) == 0x81 && byte(pos + 2) >= 0xa6 && byte(pos + 2) <= 0xa9) return 3;  // U+2066..9
    return 0;
}

std::string Cleaned(std::string_view text, bool oneLine) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // The whole sequence is skipped, so no stray continuation bytes are left behind.
        if (const std::size_t hidden = HiddenLength(text, i)) {
            i += hidden;
            continue;
        }
        const char c = text[i++];
        if (oneLine && (c == '\t' || c == '\r' || c == '\n')) {
            // A CR LF pair becomes a single blank, as does a lone CR or LF.
            if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string ServerText(std::string_view text) { return Cleaned(text, false); }

std::string ServerLine(std::string_view text) { return Cleaned(text, true); }

bool HasHiddenCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (HiddenLength(text, i)) return true;
    }
    return false;
}

std::string Breakable(std::string_view text, int run) {
    static constexpr std::string_view kZeroWidthSpace = "\u200b";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only lead bytes count as characters, so "ä" (two bytes) counts once, and a break never
        // falls inside a sequence.
        const bool continuation = (c & 0xc0) == 0x80;
        if (!continuation) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                characters = 0;
            } else if (++characters > run) {
                out += kZeroWidthSpace;
                characters = 1;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace vk
