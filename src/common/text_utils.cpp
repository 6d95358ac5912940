/*
 * Provides text helpers for German output. These cover case mapping of UTF-8 text in the Latin-1
 * and Latin Extended-A ranges, case-insensitive compare, search and replace, and splitting of
 * separated, optionally quoted item lists. Further helpers trim, collapse blanks, write count and
 * duration texts, parse dates and name data types. Case mapping keeps every character's byte
 * length, which lets the search functions scan an upper-cased copy and use the positions in the
 * original text. Searches use a Boyer-Moore-Horspool scan over bytes, and the item functions
 * re-split the whole text on each call.
 */
#include "common/text_utils.h"

#include <array>
#include <cstring>

#include "common/exception.h"
#include "common/utf8.h"
#include "common/word_scan.h"

namespace vk {
namespace {

// Latin Extended-A alternates upper (even) and lower (odd) case, except in 0x139..0x148 and
// 0x179..0x17E where the upper case is odd. 0x130/0x131 (Turkish i) map to ASCII and 0x138,
// 0x149, 0x17F have no partner; they are left alone so that byte lengths never change.
bool InPairedRange(char32_t c, bool& upperIsEven) {
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        upperIsEven = true;
        return true;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        upperIsEven = false;
        return true;
    }
    return false;
}

// Example: 0xE9 becomes 0xC9, and 0x101 (odd, where upper is even) becomes 0x100. 0xDF lies below
// 0xE0 and stays, which is why UpperCaseSS replaces it afterwards, and 0xF7 is kept as it is.
char32_t ToUpperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x192) return 0x191;
    bool upperIsEven;
    if (InPairedRange(c, upperIsEven) && ((c % 2 == 0) != upperIsEven)) return c - 1;
    return c;
}

// Mirrors ToUpperChar: 0xC0..0xDE gain 0x20 except 0xD7, and in 0x139..0x148 an odd code such as
// 0x139 becomes 0x13A.
char32_t ToLowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c == 0x191) return 0x192;
    bool upperIsEven;
    if (InPairedRange(c, upperIsEven) && ((c % 2 == 0) == upperIsEven)) return c + 1;
    return c;
}

template <typename Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            ++pos;
            continue;
        }
        char32_t cp;
        const std::size_t len = utf8::Decode(text, pos, cp);
        if (cp == utf8::kInvalid)
            out.push_back(text[pos]);
        else
            utf8::Append(out, map(cp));
        pos += len;
    }
    return out;
}

// Boyer-Moore-Horspool over bytes.
std::size_t Horspool(std::string_view needle, std::string_view hay, std::size_t start) {
    const std::size_t m = needle.size();
    // An empty needle, a needle longer than the text, or a start beyond hay.size() - m gives npos
    // before the skip table is built.
    if (m == 0 || hay.size() < m || start > hay.size() - m) return std::string::npos;
    std::array<std::size_t, 256> skip;
    skip.fill(m);
    // Example: for "abc" the skip for 'a' is 2 and for 'b' is 1. Any other byte, including 'c'
    // when it only appears last, shifts by 3.
    for (std::size_t i = 0; i + 1 < m; ++i) skip[static_cast<unsigned char>(needle[i])] = m - 1 - i;
    const char last = needle[m - 1];
    std::size_t i = start;
    while (i <= hay.size() - m) {
        const char c = hay[i + m - 1];
        if (c == last && std::memcmp(hay.data() + i, needle.data(), m - 1) == 0) return i;
        i += skip[static_cast<unsigned char>(c)];
    }
    return std::string::npos;
}

// Splits delimited text into raw items; `quoted` tells whether quoting is active.
std::vector<std::string_view> RawItems(std::string_view text, std::string_view separator, char quote, bool& quoted) {
    std::vector<std::string_view> items;
    // Quoting is on only when the whole text begins with the quote character, so a quote that
    // first appears later is ordinary text. A '\0' quote turns quoting off.
    quoted = quote != '\0' && !text.empty() && text.front() == quote;
    if (text.empty()) return items;
    if (separator.empty()) {
        items.push_back(text);
        return items;
    }
    bool inQuotes = false;
    std::size_t itemStart = 0;
    std::size_t i = 0;
    // Example with ";" and '"': the text "a;b";c gives the raw items "a;b" (quotes kept) and c,
    // because a separator inside quotes is skipped. A doubled quote inside quotes does not toggle
    // the state.
    while (i < text.size()) {
        if (quoted && text[i] == quote) {
            if (inQuotes && i + 1 < text.size() && text[i + 1] == quote)
                i += 2;  // doubled quote
            else {
                inQuotes = !inQuotes;
                ++i;
            }
        } else if (!inQuotes && text.compare(i, separator.size(), separator) == 0) {
            items.push_back(text.substr(itemStart, i - itemStart));
            i += separator.size();
            itemStart = i;
        } else {
            ++i;
        }
    }
    // The item after the last separator is always added, so "a;" yields two items, the second one
    // empty.
    items.push_back(text.substr(itemStart));
    return items;
}

// Removes the quotes that open and close quoted stretches and turns a doubled quote inside them
// into one: "x""y" gives x"y.
std::string Dequote(std::string_view item, char quote) {
    std::string out;
    out.reserve(item.size());
    bool inQuotes = false;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] != quote) {
            out.push_back(item[i]);
        } else if (inQuotes && i + 1 < item.size() && item[i + 1] == quote) {
            out.push_back(quote);
            ++i;
        } else {
            inQuotes = !inQuotes;
        }
    }
    return out;
}

// Length of the character that ends at `end` (exclusive).
std::size_t LastCharLength(std::string_view text, std::size_t end) {
    // Steps back over at most three continuation bytes to find a lead byte; `end` must be at least
    // 1. If the character decoded there does not end exactly at `end`, the last byte counts as a
    // character of its own.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    char32_t cp;
    const std::size_t len = utf8::Decode(text, start, cp);
    return start + len == end ? len : 1;
}

bool ParseDigits(std::string_view s, int& value) {
    // At most four digits, so the value stays at or below 9999 and cannot overflow. An empty part
    // or any non-digit is rejected.
    if (s.empty() || s.size() > 4) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string CountText(std::int64_t number, std::string_view singular, std::string_view plural, bool skipZero,
                      bool useSeparators, bool wordOnly) {
    // Examples with "Tag" and "Tage": 1 gives "1 Tag" and 3 gives "3 Tage", while with wordOnly 3
    // gives just "Tage". Only exactly 1 takes the singular, so 0 and negative numbers take the
    // plural.
    if (skipZero && number == 0) return {};
    if (wordOnly) return std::string(number == 1 ? singular : plural);
    if (number == 1) return "1 " + std::string(singular);
    std::string text = useSeparators ? FormatNumber(number) : std::to_string(number);
    text.push_back(' ');
    text.append(plural);
    return text;
}

std::string CountTextPair(std::int64_t number, std::string_view singularAndPlural, bool skipZero, bool useSeparators,
                          bool wordOnly) {
    // Without a "|" the whole string serves as both singular and plural.
    const std::size_t bar = singularAndPlural.find('|');
    const std::string_view singular = singularAndPlural.substr(0, bar);
    const std::string_view plural =
        bar == std::string_view::npos ? singularAndPlural : singularAndPlural.substr(bar + 1);
    return CountText(number, singular, plural, skipZero, useSeparators, wordOnly);
}

std::string DurationText(std::int64_t milliseconds) {
    struct Unit {
        std::int64_t seconds;
        const char* words;
    };
    static constexpr Unit kUnits[] = {
        {31536000, "Jahr|Jahre"}, {86400, "Tag|Tage"}, {3600, "Stunde|Stunden"}, {60, "Minute|Minuten"}};
    // Rounds to whole seconds, half up, and treats negative input as 0. Example: 3725499 ms gives
    // 3725 s, which the loop writes as "1 Stunde, 2 Minuten, 5 Sekunden". Units with a zero count
    // are left out, but the seconds are always written.
    std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000 + (milliseconds % 1000 >= 500 ? 1 : 0);
    std::string text;
    for (const Unit& unit : kUnits) {
        if (seconds >= unit.seconds) {
            text += CountTextPair(seconds / unit.seconds, unit.words, false, true);
            text += ", ";
            seconds %= unit.seconds;
        }
    }
    return text + CountTextPair(seconds, "Sekunde|Sekunden", false, true);
}

std::string NumberWord(std::int64_t n) {
    static constexpr const char* kWords[] = {"eins",   "zwei", "drei", "vier", "fünf", "sechs",
                                             "sieben", "acht", "neun", "zehn", "elf",  "zwölf"};
    // Only 1 to 12 have words; 0, 13 and negative numbers come back as digits.
    if (n >= 1 && n <= 12) return kWords[n - 1];
    return std::to_string(n);
}

std::string UpperCase(std::string_view text) { return MapCase(text, ToUpperChar); }

std::string LowerCase(std::string_view text) { return MapCase(text, ToLowerChar); }

bool SameText(std::string_view a, std::string_view b) {
    // Upper-casing keeps byte lengths, so texts of different byte length can never match and are
    // rejected at once.
    if (a.size() != b.size()) return false;
    // Plain ASCII compares letter by letter without building the upper-case copies.
    if (wordscan::IsAscii(a) && wordscan::IsAscii(b)) {
        const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (upper(a[i]) != upper(b[i])) return false;
        }
        return true;
    }
    return UpperCase(a) == UpperCase(b);
}

std::string UpperCaseSS(std::string_view text) { return FastReplace(UpperCase(text), "ß", "SS"); }

std::string ToIdentifier(std::string_view text) {
    const std::string lower = LowerCase(text);
    std::string out;
    out.reserve(lower.size());
    std::size_t pos = 0;
    while (pos < lower.size()) {
        const char c = lower[pos];
        char32_t cp;
        pos += utf8::Decode(lower, pos, cp);
        // Each character, whatever its byte length, becomes one output byte. ASCII letters and
        // digits of the lowered text stay, and everything else, including every multi-byte
        // character, becomes "_". Example: "Größe 1" gives "gr__e_1".
        out.push_back((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_');
    }
    return out;
}

int CountItems(std::string_view text, std::string_view separator, char quote) {
    bool quoted;
    // An empty text counts as zero items, and an empty separator makes the whole text one item.
    return static_cast<int>(RawItems(text, separator, quote, quoted).size());
}

std::string GetItem(int index, std::string_view text, std::string_view separator, char quote) {
    bool quoted;
    const auto items = RawItems(text, separator, quote, quoted);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return {};
    const std::string_view item = items[static_cast<std::size_t>(index)];
    // Dequoting applies to every item whenever the text as a whole starts with the quote. An index
    // outside the items gives an empty string.
    return quoted ? Dequote(item, quote) : std::string(item);
}

void SplitFirst(std::string& text, std::string_view separator, bool keepSeparator, std::string& head) {
    const std::size_t pos = separator.empty() ? std::string::npos : text.find(separator);
    if (pos == std::string::npos) {
        // Without the separator, the whole text moves to head. Clearing afterwards leaves `text`
        // defined as empty, since a moved-from string is only left in a valid state.
        head = std::move(text);
        text.clear();
        return;
    }
    head = text.substr(0, pos);
    // Only the separator's first character is appended to head, even for a longer separator.
    if (keepSeparator) head.push_back(separator.front());
    text.erase(0, pos + separator.size());
}

bool SplitAt(std::string_view text, std::string_view separator, std::string& head, std::string& tail) {
    // The separator is found ignoring case, and both parts keep their original case.
    const std::size_t pos = FastPos(separator, text, 0, false);
    if (pos == std::string::npos) {
        head = std::string(text);
        tail.clear();
        return false;
    }
    head = std::string(text.substr(0, pos));
    tail = std::string(text.substr(pos + separator.size()));
    return true;
}

std::string TrimChars(std::string_view text, std::string_view characters, bool left, bool right) {
    // Characters are tested as whole UTF-8 sequences, so a two-byte letter listed in `characters`
    // trims that letter where it stands.
    auto inSet = [&](std::string_view ch) { return characters.find(ch) != std::string_view::npos; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (left) {
        while (begin < end) {
            char32_t cp;
            const std::size_t len = utf8::Decode(text, begin, cp);
            if (!inSet(text.substr(begin, len))) break;
            begin += len;
        }
    }
    if (right) {
        while (end > begin) {
            const std::size_t len = LastCharLength(text, end);
            if (!inSet(text.substr(end - len, len))) break;
            end -= len;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (char c : text) {
        if (c == ' ') {
            // Leading spaces are dropped because nothing is pending while `out` is empty. Runs of
            // spaces become one, and trailing spaces are never written: "  a   b " gives "a b".
            // Only ' ' counts as a blank.
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out.push_back(' ');
        pendingBlank = false;
        out.push_back(c);
    }
    return out;
}

std::size_t FastPos(std::string_view substring, std::string_view text, std::size_t start, bool caseSensitive) {
    if (caseSensitive) return Horspool(substring, text, start);
    return Horspool(UpperCase(substring), UpperCase(text), start);
}

std::string FastReplace(std::string_view text, std::string_view oldText, std::string_view newText, bool caseSensitive) {
    if (oldText.empty()) return std::string(text);
    std::string foldedText;
    std::string foldedOld;
    std::string_view hay = text;
    std::string_view needle = oldText;
    if (!caseSensitive) {
        // Mapping keeps byte lengths, so positions found in the mapped text hold in the original.
        foldedText = UpperCase(text);
        foldedOld = UpperCase(oldText);
        hay = foldedText;
        needle = foldedOld;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = Horspool(needle, hay, pos);
        if (found == std::string::npos) break;
        out.append(text.substr(pos, found - pos));
        out.append(newText);
        // Matches are replaced left to right without overlap: replacing "aa" in "aaa" gives
        // newText followed by "a".
        pos = found + needle.size();
    }
    out.append(text.substr(pos));
    return out;
}

TDateTime StrToDateDMY(std::string_view text) {
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    int day = 0, month = 0, year = 0;
    TDateTime result = 0.0;
    // Expects day.month.year with one to four digits in each part, and the year goes through
    // ExpandTwoDigitYear. A missing dot, a stray character or a date that TryEncodeDate rejects
    // raises Exception. Example: "5.3.2024" gives day 5, month 3, year 2024, while "5.3" throws
    // for want of a second dot.
    if (second == std::string_view::npos || !ParseDigits(text.substr(0, first), day) ||
        !ParseDigits(text.substr(first + 1, second - first - 1), month) ||
        !ParseDigits(text.substr(second + 1), year) || !TryEncodeDate(ExpandTwoDigitYear(year), month, day, result))
        throw Exception("Invalid date string.");
    return result;
}

std::string TypeName(int dataType) {
    static constexpr const char* kNames[] = {"Alphanumerisch", "Ganzzahl", "Ja/Nein",    "Fließkomma", "Datum",
                                             "Währung",        "Zeit",     "Datum/Zeit", "Info"};
    // Only the low seven bits count, so 0x82 names the same type as 2, "Ganzzahl". Codes outside
    // 1..9 give "?!?".
    const int code = dataType & 0x7F;
    return code >= 1 && code <= 9 ? kNames[code - 1] : "?!?";
}

void FillTypeNames(std::vector<std::string>& list) {
    list.clear();
    // Fills the list in code order, so index i holds the name of code i + 1.
    for (int code = 1; code <= 9; ++code) list.push_back(TypeName(code));
}

}  // namespace vk
