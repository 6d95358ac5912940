#include "converter/collation.h"


#include "common/utf8.h"

namespace vk {

namespace {

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

bool IsUpper(char32_t c) { return Lower(c) != c; }

// Base letter of the Latin-1 letters with diacritics (lower case in, lower case out).
char32_t BaseLetter(char32_t c) {
    if (c < 0xE0 || c > 0xFF) return c;
    static constexpr char kBase[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    return static_cast<unsigned char>(kBase[c - 0xE0]);
}

struct Weight {
    int group;        // 0 blanks and punctuation, 1 digits, 2 letters, 3 everything else
    char32_t primary;
    char32_t accent;  // the letter itself: umlauts after their base letter
    int upper;        // lower case before upper case
};

Weight WeightOf(char32_t c) {
    const char32_t lower = Lower(c);
    if (c >= U'0' && c <= U'9') return {1, c, c, 0};
    const bool letter = (lower >= U'a' && lower <= U'z') || (lower >= 0xDF && lower <= 0xFF && lower != 0xF7);
    if (letter) return {2, BaseLetter(lower), lower, IsUpper(c) ? 1 : 0};
    if (c < 0x80 || c == utf8::kInvalid) return {0, c, c, 0};
    return {3, c, c, 0};
}

template <class Visit>
void ForEachWeight(std::string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        const std::size_t n = utf8::Decode(text, i, c);
        if (c == utf8::kInvalid) c = static_cast<unsigned char>(text[i]);
        visit(WeightOf(c));
        i += n;
    }
}

void Append24(std::string& out, char32_t value) {
    out.push_back(static_cast<char>((value >> 16) & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

}  // namespace

// Every character of a level starts with a byte above 0 and every level ends with 0, so that a
// text that is a prefix of another sorts first on every level.
std::string CollationKey(std::string_view text) {
    std::string key;
    key.reserve(text.size() * 9 + 4);
    ForEachWeight(text, [&](const Weight& w) {
        key.push_back(static_cast<char>(w.group + 1));
        Append24(key, w.primary);
    });
    key.push_back('\0');
    ForEachWeight(text, [&](const Weight& w) {
        key.push_back('\1');
        Append24(key, w.accent);
    });
    key.push_back('\0');
    ForEachWeight(text, [&](const Weight& w) {
        key.push_back('\1');
        key.push_back(static_cast<char>(w.upper + 1));
    });
    key.push_back('\0');
    key.append(text);
    return key;
}

int CompareTextLocale(std::string_view a, std::string_view b) {
    const int r = CollationKey(a).compare(CollationKey(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace vk
