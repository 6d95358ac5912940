#include "converter/collation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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
    int group;  // 0 blanks and punctuation, 1 digits, 2 letters, 3 everything else
    char32_t primary;
    char32_t accent;  // the letter itself: umlauts after their base letter
    int upper;  // lower case before upper case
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

namespace {

// One level of the key as a number: comparing these numbers in text order is comparing that
// level of the two keys (the level's end sorts before every character).
std::uint32_t LevelValue(const Weight& w, int level) {
    switch (level) {
    case 0:
        return (static_cast<std::uint32_t>(w.group + 1) << 24) | (w.primary & 0xFFFFFF);
    case 1:
        return w.accent & 0xFFFFFF;
    default:
        return static_cast<std::uint32_t>(w.upper);
    }
}

int CompareLevel(std::string_view a, std::string_view b, int level) {
    std::size_t i = 0, j = 0;
    for (;;) {
        const bool endA = i >= a.size(), endB = j >= b.size();
        if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
        char32_t ca, cb;
        const std::size_t na = utf8::Decode(a, i, ca), nb = utf8::Decode(b, j, cb);
        if (ca == utf8::kInvalid) ca = static_cast<unsigned char>(a[i]);
        if (cb == utf8::kInvalid) cb = static_cast<unsigned char>(b[j]);
        i += na;
        j += nb;
        if (ca == cb) continue;
        const std::uint32_t va = LevelValue(WeightOf(ca), level), vb = LevelValue(WeightOf(cb), level);
        if (va != vb) return va < vb ? -1 : 1;
    }
}

// Equal characters weigh equally on every level, so a common beginning decides nothing. It is
// skipped up to the last ASCII byte in it: a character never spans an ASCII byte, so both texts
// are decoded from there exactly as from their start.
std::size_t CommonStart(std::string_view a, std::string_view b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t same = 0;
    while (same + 8 <= shorter && std::memcmp(a.data() + same, b.data() + same, 8) == 0) same += 8;
    while (same < shorter && a[same] == b[same]) ++same;
    while (same > 0 && static_cast<unsigned char>(a[same - 1]) >= 0x80) --same;
    return same;
}

}  // namespace

// The order of the collation keys, level by level, without building them: sorting many texts
// then needs no memory beyond the texts.
int CompareTextLocale(std::string_view a, std::string_view b) {
    const std::size_t skip = CommonStart(a, b);
    a.remove_prefix(skip);
    b.remove_prefix(skip);
    for (int level = 0; level < 3; ++level) {
        if (const int r = CompareLevel(a, b, level)) return r;
    }
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

// The first kLookahead bytes of `key` as words, zero beyond its end.
template <std::size_t Words>
void LoadPadded(std::string_view key, std::uint64_t (&words)[Words]) {
    unsigned char bytes[Words * 8] = {};
    std::memcpy(bytes, key.data(), std::min(key.size(), sizeof bytes));
    std::memcpy(words, bytes, sizeof bytes);
}

}  // namespace

void TSortPrefixLayout::See(std::string_view key) {
    std::uint64_t words[kLookahead / 8];
    LoadPadded(key, words);
    if (!seen_) {
        std::copy(std::begin(words), std::end(words), first_);
        seen_ = true;
        return;
    }
    for (std::size_t w = 0; w < std::size(words); ++w) differs_[w] |= words[w] ^ first_[w];
}

void TSortPrefixLayout::Finish() {
    // Before any key was seen nothing differs, and the first bytes are taken; when too few bytes
    // differ, the bytes after the looked-at ones fill up, in order.
    std::size_t count = 0;
    for (std::size_t i = 0; count < std::size(positions_); ++i) {
        const bool differs = i >= kLookahead || !seen_ || ((differs_[i / 8] >> (8 * (i % 8))) & 0xFF) != 0;
        if (differs) positions_[count++] = static_cast<std::uint8_t>(i);
    }
}

TSortPrefix TSortPrefixLayout::PrefixOf(std::string_view key) const {
    TSortPrefix prefix;
    for (std::size_t j = 0; j < 8; ++j) {
        const std::size_t high = positions_[j], low = positions_[8 + j];
        prefix.High = (prefix.High << 8) | (high < key.size() ? static_cast<unsigned char>(key[high]) : 0u);
        prefix.Low = (prefix.Low << 8) | (low < key.size() ? static_cast<unsigned char>(key[low]) : 0u);
    }
    const auto plain = [](char c) { return c == ' ' || (c >= '0' && c <= '9'); };
    const std::size_t limit = std::min<std::size_t>(key.size(), UINT16_MAX);
    while (prefix.Run < limit && plain(key[prefix.Run])) ++prefix.Run;
    while (prefix.Plain < std::size(positions_) && positions_[prefix.Plain] < prefix.Run) ++prefix.Plain;
    return prefix;
}

TSortPrefix SortPrefixOf(std::string_view key) {
    static const TSortPrefixLayout firstBytes;
    return firstBytes.PrefixOf(key);
}

int ComparePrefixes(const TSortPrefix& a, const TSortPrefix& b) {
    // Blanks sort before digits and digits in their byte order; the first differing byte decides
    // when both keys have a blank or digit there and before it. The bytes a layout leaves out are
    // the same in every key.
    std::size_t differs;
    std::uint64_t x, y;
    if (a.High != b.High) {
        x = a.High, y = b.High;
        differs = static_cast<std::size_t>(std::countl_zero(x ^ y) / 8);
    } else if (a.Low != b.Low) {
        x = a.Low, y = b.Low;
        differs = 8 + static_cast<std::size_t>(std::countl_zero(x ^ y) / 8);
    } else {
        return 0;
    }
    if (differs >= a.Plain || differs >= b.Plain) return 0;
    return x < y ? -1 : 1;
}

int CompareSortKeys(std::string_view a, const TSortPrefix& aPrefix, std::string_view b, const TSortPrefix& bPrefix) {
    if (const int byPrefix = ComparePrefixes(aPrefix, bPrefix)) return byPrefix;
    // Equal bytes before the first difference are blanks and digits in both keys when that
    // difference lies within both keys' runs of them: there, as in the prefix, the byte decides.
    const std::size_t run = std::min<std::size_t>(aPrefix.Run, bPrefix.Run);
    const auto differs = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(run), b.begin()).first - a.begin());
    if (differs < run) return static_cast<unsigned char>(a[differs]) < static_cast<unsigned char>(b[differs]) ? -1 : 1;
    return CompareTextLocale(a, b);
}

}  // namespace vk
