/*
 * Formats and parses numbers and date-times under a FormatSettings, which supplies separators,
 * month and day names and stored patterns. A double is first turned into a Decimal (a digit string
 * plus a decimal exponent) and rounded on those decimal digits. FormatFloat then lays the digits
 * out by a pattern through NumberSection, and FloatToStrF lays them out in a fixed style.
 * Date-times are decoded into DateParts, and AppendDateTime walks the pattern, recursing into the
 * stored patterns. The parsers trim blanks and read fixed field layouts; Try* functions return
 * false where Str* functions throw EConvertError.
 */
#include "common/regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vk {
namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double: value = 0.digits x 10^exponent, digits without leading or trailing
// zeros (empty for zero). Numbers are rounded on these digits, half away from zero, so that what
// the user sees as 1,005 rounds like 1,005 and not like its binary neighbour 1,00499999...

struct Decimal {
    // The sign is kept apart, so digits and exponent describe the magnitude; -0.0 gives negative
    // with empty digits.
    bool negative = false;
    std::string digits;
    // Counts the digits before the decimal point: 12.5 is digits "125" with exponent 2, and 0.05
    // is digits "5" with exponent -1.
    int exponent = 0;

    // Zero, infinities and NaN all come out of ToDecimal with empty digits.
    bool IsZero() const { return digits.empty(); }
};

// At 15 significant digits, 1.005 prints as 1.00500000000000, so its digits are "1005" rather than
// the longer binary expansion.
constexpr int kMaxSignificant = 15;

// Prints the value in scientific notation with significant-1 digits after the point, then splits
// off the mantissa digits and the exponent. For example, 1234.5 prints as 1.23450000000000e+03,
// giving digits "12345" and exponent 3+1 = 4.
Decimal ToDecimal(double value, int significant = kMaxSignificant) {
    Decimal d;
    d.negative = std::signbit(value);
    value = std::fabs(value);
    // Non-finite values end here with empty digits; FormatFloat and FloatToStrF test isfinite
    // before they get this far.
    if (value == 0.0 || !std::isfinite(value)) return d;
    // The clamp keeps the precision passed to to_chars between 0 and 16, and 17 significant digits
    // are enough to tell any two doubles apart.
    significant = std::clamp(significant, 1, 17);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    // The scientific format always writes an 'e', so e is a valid index.
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exp10 = 0;
    std::string_view expText = text.substr(e + 1);
    // std::from_chars does not accept a leading '+' for integers, so it is removed first.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
    // Shifts from d.ddd x 10^e to the 0.dddd x 10^(e+1) form the struct uses.
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps the first `keep` digits, rounding half up on the next one.
void RoundDigits(Decimal& d, int keep) {
    // Asking for at least as many digits as exist leaves d unchanged.
    if (keep >= static_cast<int>(d.digits.size())) return;
    // A negative keep means the value lies below the rounding place by a whole digit or more, so
    // it rounds to zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // Only the first dropped digit decides. With keep 0 that digit is the first one: 0.005 rounded
    // to 2 fraction digits has digits "5", keep 0, rounds up to "1" with exponent -1, which is
    // 0.01.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // The carry ran through all digits, as for "999" kept to 2, which gives "00". A leading 1
        // and a larger exponent turn this into 1 x 10^(exponent+1).
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

void RoundFraction(Decimal& d, int fractionDigits) {
    // Because exponent counts the integer digits, exponent + fractionDigits is the number of
    // digits to keep. For 12.345 with 2 fraction digits that is 4, giving 12.35.
    if (!d.IsZero()) RoundDigits(d, d.exponent + fractionDigits);
}

// Returns the digits before the point, filling with zeros when the exponent is larger than the
// digit count (digits "12" with exponent 4 give "1200"). Values below 1 give an empty string.
std::string IntegerDigits(const Decimal& d) {
    if (d.IsZero() || d.exponent <= 0) return {};
    std::string s = d.digits.substr(0, static_cast<std::size_t>(d.exponent));
    s.append(static_cast<std::size_t>(d.exponent) - s.size(), '0');
    return s;
}

// `count` digits after the decimal point.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // A negative k falls before the first stored digit and yields a leading zero. For 0.05
        // with count 3, k runs -1, 0, 1 and gives "050".
        const int k = d.exponent + i;
        s.push_back(k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0');
    }
    return s;
}

// Puts the separator after each digit whose count of following digits is a positive multiple of
// three. With '.', "1234567" becomes "1.234.567".
void AppendGrouped(std::string& out, std::string_view digits, char separator) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out.push_back(digits[i]);
        const std::size_t remaining = digits.size() - 1 - i;
        if (remaining > 0 && remaining % 3 == 0) out.push_back(separator);
    }
}

// Adds '-' for negative exponents and '+' only when alwaysSign is set, then zero-pads the digits:
// (-5, false, 3) gives "-005".
std::string ExponentText(int exponent, bool alwaysSign, int minDigits) {
    std::string s;
    if (exponent < 0)
        s.push_back('-');
    else if (alwaysSign)
        s.push_back('+');
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return s + digits;
}

std::string NonFinite(double value) {
    // Non-finite values skip all pattern and style handling and print as these fixed words.
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// ---------------------------------------------------------------------------------------------
// Number patterns

// Visits a pattern character by character, passing quoted text as one literal.
template <typename OnChar, typename OnLiteral>
void WalkPattern(std::string_view pattern, OnChar onChar, OnLiteral onLiteral) {
    // onChar returns the next index, so one handler call can consume several characters, such as
    // "E+".
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            std::size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text. i then passes the
            // end, and the loop stops.
            if (end == std::string_view::npos) end = pattern.size();
            onLiteral(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            i = onChar(i);
        }
    }
}

// Splits on at most two unquoted semicolons into the positive, negative and zero sections. Any
// later ';' stays inside the third section, and a semicolon inside quotes never splits.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

bool IsExponentAt(std::string_view s, std::size_t i) {
    // An E only starts an exponent when a sign follows it; a bare E is copied as text.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Holds what one pattern section asks for: how many integer and fraction placeholders it has, the
// minimum digits it requires, whether it groups thousands and whether it is scientific.
struct NumberSection {
    std::string_view text;
    int intPlaceholders = 0;
    int minInt = 0;  // placeholders from the first integer '0' to the decimal point
    // minFrac is the position of the last '0' after the point, and maxFrac counts all placeholders
    // there: ".0#0#" gives minFrac 3 and maxFrac 4.
    int minFrac = 0;
    int maxFrac = 0;
    bool thousands = false;
    bool scientific = false;
    bool anyPlaceholder = false;

    explicit NumberSection(std::string_view section) : text(section) {
        bool point = false;
        bool exponent = false;
        int firstZero = -1;
        WalkPattern(
            section,
            [&](std::size_t i) -> std::size_t {
                const char c = section[i];
                // Once an exponent has been seen, the placeholders that follow are exponent digits
                // and do not count toward the mantissa.
                if (exponent) return i + 1;
                if (c == '0' || c == '#') {
                    anyPlaceholder = true;
                    if (point) {
                        ++maxFrac;
                        if (c == '0') minFrac = maxFrac;
                    } else {
                        if (c == '0' && firstZero < 0) firstZero = intPlaceholders;
                        ++intPlaceholders;
                    }
                } else if (c == '.') {
                    point = true;
                } else if (c == ',') {
                    // A comma anywhere in the section turns grouping on. Where it stands does not
                    // matter.
                    thousands = true;
                } else if (IsExponentAt(section, i)) {
                    exponent = scientific = true;
                    return i + 2;
                }
                return i + 1;
            },
            [](std::string_view) {});
        // "#,##0" has 4 integer placeholders with the first '0' at index 3, so minInt is 1; "00.0"
        // gives 2.
        if (firstZero >= 0) minInt = intPlaceholders - firstZero;
        // Caps the fraction output at 30 digits, and keeps minFrac no larger than maxFrac.
        maxFrac = std::min(maxFrac, 30);
        minFrac = std::min(minFrac, maxFrac);
    }

    // Rounds a non-negative value as this section shows it.
    Decimal Round(double magnitude) const {
        Decimal d = ToDecimal(magnitude);
        d.negative = false;
        if (scientific)
            RoundDigits(d, std::max(intPlaceholders, 1) + maxFrac);
        else
            RoundFraction(d, maxFrac);
        return d;
    }

    // First builds the integer and fraction digit strings, then walks the pattern a second time,
    // putting digits at the placeholders and copying everything else.
    std::string Render(double magnitude, const FormatSettings& fs) const {
        const Decimal d = Round(magnitude);
        std::string intDigits;
        std::string fracDigits;
        int exponent = 0;
        if (scientific) {
            const int width = std::max(intPlaceholders, 1);
            // 12345 under "0.00E+00" rounds to "123" with exponent 5. Width 1 gives exponent 4 and
            // mantissa 1.23, so the result is "1.23E+04".
            if (!d.IsZero()) exponent = d.exponent - width;
            Decimal shifted = d;
            shifted.exponent = d.IsZero() ? 0 : width;
            intDigits = IntegerDigits(shifted);
            fracDigits = FractionDigits(shifted, maxFrac);
        } else {
            intDigits = IntegerDigits(d);
            fracDigits = FractionDigits(d, maxFrac);
        }
        if (static_cast<int>(intDigits.size()) < minInt)
            intDigits.insert(0, static_cast<std::size_t>(minInt) - intDigits.size(), '0');
        while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0') fracDigits.pop_back();

        std::string out;
        // A negative value means there are more digits than placeholders. For "#0" with 1234,
        // missing is -2: the first placeholder puts out "12" followed by '3', and the second puts
        // out '4'.
        const int missing = intPlaceholders - static_cast<int>(intDigits.size());
        int intIndex = 0;
        int fracIndex = 0;
        bool point = false;
        bool intDone = false;
        bool exponentDone = false;
        auto emitInt = [&](int k) {
            out.push_back(intDigits[static_cast<std::size_t>(k)]);
            const std::size_t remaining = intDigits.size() - 1 - static_cast<std::size_t>(k);
            // The separator position depends on how many integer digits remain, not on where the
            // ',' stands in the pattern.
            if (thousands && remaining > 0 && remaining % 3 == 0) out.push_back(fs.ThousandSeparator);
        };
        auto emitLeading = [&]() {  // the digits that have no placeholder of their own
            if (intDone) return;
            intDone = true;
            for (int k = 0; k < -missing; ++k) emitInt(k);
        };
        // Covers patterns that reach the point or the exponent before any integer placeholder.
        // ".00" with 12.5 still prints "12" in front of the point, while 0.5 prints ".5".
        auto emitAllRemaining = [&]() {
            if (!intDone) {
                intDone = true;
                for (int k = 0; k < static_cast<int>(intDigits.size()); ++k) emitInt(k);
                intIndex = intPlaceholders;
            }
        };
        WalkPattern(
            text,
            [&](std::size_t i) -> std::size_t {
                const char c = text[i];
                // Placeholders after the exponent's own run of digits are dropped.
                if (exponentDone && (c == '0' || c == '#')) return i + 1;
                if ((c == '0' || c == '#') && !point) {
                    emitLeading();
                    const int k = intIndex - missing;
                    if (k >= 0) emitInt(k);
                    ++intIndex;
                } else if (c == '0' || c == '#') {
                    // A fraction placeholder past the trimmed fraction digits puts out nothing.
                    if (fracIndex < static_cast<int>(fracDigits.size()))
                        out.push_back(fracDigits[static_cast<std::size_t>(fracIndex)]);
                    ++fracIndex;
                } else if (c == '.') {
                    // Only the first point counts; any later '.' is dropped.
                    if (!point) {
                        emitAllRemaining();
                        point = true;
                        // The separator appears only when fraction digits remain: "0.##" with 3
                        // gives "3".
                        if (!fracDigits.empty()) out.push_back(fs.DecimalSeparator);
                    }
                } else if (c == ',') {
                    // grouping only
                } else if (scientific && !exponentDone && IsExponentAt(text, i)) {
                    emitAllRemaining();
                    exponentDone = true;
                    int minDigits = 0;
                    std::size_t j = i + 2;
                    // Each '0' after E+ or E- sets a minimum exponent digit; '#' only consumes its
                    // position. The minimum is capped at 4.
                    while (j < text.size() && (text[j] == '0' || text[j] == '#')) {
                        if (text[j] == '0') ++minDigits;
                        ++j;
                    }
                    // The E is copied as written, so its case is kept.
                    out.push_back(c);
                    out += ExponentText(exponent, text[i + 1] == '+', std::min(minDigits, 4));
                    return j;
                } else {
                    out.push_back(c);
                }
                return i + 1;
            },
            [&](std::string_view literal) { out.append(literal); });
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Date-time patterns

struct DateParts {
    // dayOfWeek serves as a 1-based index into the day name arrays.
    int year, month, day, hour, minute, second, msec, dayOfWeek;
    bool hasTime;
};

// Zero-pads up to width but never cuts: Padded(2024, 2) stays "2024".
std::string Padded(int value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

// Only the text is lowercased, so `what` must be given in lowercase.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view what) {
    if (text.size() - pos < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        char a = text[pos + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != what[i]) return false;
    }
    return true;
}

// True when an am/pm marker follows `pos` in the pattern (outside quoted text).
bool HasAmPmAfter(std::string_view pattern, std::size_t pos) {
    char quote = 0;
    for (std::size_t i = pos; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
                   StartsWithNoCase(pattern, i, "ampm")) {
            return true;
        }
    }
    return false;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads runs of the same letter, case-insensitive, as one token whose length picks the form.
// Quoted text is copied, and other characters are copied as they stand.
void AppendDateTime(std::string& out, std::string_view pattern, const DateParts& p, const FormatSettings& fs,
                    int depth) {
    if (depth > 2) return;  // a format setting that refers to itself must not recurse forever
    auto nested = [&](std::string_view inner) { AppendDateTime(out, inner, p, fs, depth + 1); };
    char last = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        char token = UpperAscii(c);
        if (IsAsciiLetter(c)) {
            // An M run whose last letter token before it was H means minutes. In "hh:mm" the ':'
            // is not a letter, so last stays H and "mm" is minutes. After "nn", the last token is
            // N, so a following "mm" is the month.
            if (token == 'M' && last == 'H') token = 'N';
            last = token;
        }
        std::size_t count = 1;
        if (IsAsciiLetter(c))
            while (i + count < pattern.size() && UpperAscii(pattern[i + count]) == UpperAscii(c)) ++count;
        switch (token) {
        case 'Y':
            // "y" and "yy" give the year modulo 100 in two digits; three or more letters give four
            // digits.
            out += count <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
            break;
        case 'M':
            // "m" and "mm" are numeric, "mmm" gives the short name and "mmmm" or more the long
            // name, indexed by month-1.
            if (count <= 2)
                out += Padded(p.month, static_cast<int>(count));
            else if (count == 3)
                out += fs.ShortMonthNames[static_cast<std::size_t>(p.month - 1)];
            else
                out += fs.LongMonthNames[static_cast<std::size_t>(p.month - 1)];
            break;
        case 'D':
            // "d" and "dd" give the day of the month; "ddd" and "dddd" give weekday names; "ddddd"
            // and "dddddd" or more expand the short and long date patterns.
            if (count <= 2)
                out += Padded(p.day, static_cast<int>(count));
            else if (count == 3)
                out += fs.ShortDayNames[static_cast<std::size_t>(p.dayOfWeek - 1)];
            else if (count == 4)
                out += fs.LongDayNames[static_cast<std::size_t>(p.dayOfWeek - 1)];
            else if (count == 5)
                nested(fs.ShortDateFormat);
            else
                nested(fs.LongDateFormat);
            break;
        case 'H': {
            int hour = p.hour;
            if (HasAmPmAfter(pattern, i + count)) {
                // Hour 0 becomes 12, and 13 becomes 1.
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out += Padded(hour, count >= 2 ? 2 : 1);
            break;
        }
        case 'N':
            out += Padded(p.minute, count >= 2 ? 2 : 1);
            break;
        case 'S':
            out += Padded(p.second, count >= 2 ? 2 : 1);
            break;
        case 'Z':
            // "z" gives unpadded milliseconds; "zz" or more pads to 3 digits.
            out += Padded(p.msec, count >= 2 ? 3 : 1);
            break;
        case 'T':
            nested(count >= 2 ? fs.LongTimeFormat : fs.ShortTimeFormat);
            break;
        case 'C':
            // Each 'c' is handled alone even within a run. The time part is appended only when
            // some time component is not zero.
            count = 1;
            nested(fs.ShortDateFormat);
            if (p.hasTime) {
                out.push_back(' ');
                nested(fs.LongTimeFormat);
            }
            break;
        case 'A':
            count = 1;
            if (StartsWithNoCase(pattern, i, "am/pm")) {
                // Takes either the two characters before the '/' or the two after it, keeping the
                // pattern's case: "AM/PM" at hour 14 gives "PM".
                out.append(pattern.substr(p.hour >= 12 ? i + 3 : i, 2));
                count = 5;
            } else if (StartsWithNoCase(pattern, i, "a/p")) {
                out.push_back(pattern[p.hour >= 12 ? i + 2 : i]);
                count = 3;
            } else if (StartsWithNoCase(pattern, i, "ampm")) {
                out += p.hour >= 12 ? fs.TimePMString : fs.TimeAMString;
                count = 4;
            } else {
                // Any other 'a' is copied and consumed one character at a time.
                out.push_back(c);
            }
            break;
        case '/':
            out.push_back(fs.DateSeparator);
            break;
        case ':':
            out.push_back(fs.TimeSeparator);
            break;
        case '"':
        case '\'': {
            std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            // count covers both quotes, or runs to the end of the pattern when the quote is
            // unclosed.
            count = end - i + 1;
            break;
        }
        default:
            // Letters with no meaning are copied as a whole run.
            out.append(pattern.substr(i, count));
            break;
        }
        i += count;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of 1..`maxDigits` digits at `pos`.
bool ReadNumber(std::string_view s, std::size_t& pos, int& value, std::size_t maxDigits,
                std::size_t* digitCount = nullptr) {
    const std::size_t start = pos;
    value = 0;
    while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxDigits) value = value * 10 + (s[pos++] - '0');
    if (digitCount != nullptr) *digitCount = pos - start;
    // Fails when no digit is read or when more than maxDigits digits follow one another: "123"
    // with maxDigits 2 fails.
    return pos > start && !(pos < s.size() && IsDigit(s[pos]));
}

// Reads day, separator, month, then an optional separator and year, all with fs.DateSeparator.
// With the separator '.', "5.3." or "5.3" gives the current year. One- or two-digit years are
// expanded, and three- or four-digit years stay as read. TryEncodeDate checks the ranges.
bool ParseDatePart(std::string_view s, TDateTime& value, const FormatSettings& fs) {
    std::size_t pos = 0;
    int day = 0, month = 0, year = 0;
    std::size_t yearDigits = 0;
    if (!ReadNumber(s, pos, day, 2) || pos >= s.size() || s[pos++] != fs.DateSeparator) return false;
    if (!ReadNumber(s, pos, month, 2)) return false;
    if (pos == s.size() || (pos + 1 == s.size() && s[pos] == fs.DateSeparator)) {
        int y, m, d;
        DecodeDate(Date(), y, m, d);
        year = y;
    } else {
        // pos != s.size() rejects text after the year.
        if (s[pos++] != fs.DateSeparator || !ReadNumber(s, pos, year, 4, &yearDigits) || pos != s.size()) return false;
        if (yearDigits <= 2) year = ExpandTwoDigitYear(year, fs);
    }
    return TryEncodeDate(year, month, day, value);
}

// Accepts hour:minute or hour:minute:second with fs.TimeSeparator. Milliseconds are always 0, and
// TryEncodeTime checks the ranges.
bool ParseTimePart(std::string_view s, TDateTime& value, const FormatSettings& fs) {
    std::size_t pos = 0;
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(s, pos, hour, 2) || pos >= s.size() || s[pos++] != fs.TimeSeparator) return false;
    if (!ReadNumber(s, pos, minute, 2)) return false;
    if (pos < s.size()) {
        if (s[pos++] != fs.TimeSeparator || !ReadNumber(s, pos, second, 2) || pos != s.size()) return false;
    }
    return TryEncodeTime(hour, minute, second, 0, value);
}

// Wraps the rejected text in single quotes for the EConvertError messages.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

}  // namespace

const FormatSettings& GermanFormatSettings() {
    // A function-local static is built once, on the first call, from FormatSettings' defaults.
    // Every call returns the same object.
    static const FormatSettings settings;
    return settings;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& fs) {
    DateParts p{};
    DecodeDateTime(value, p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec);
    p.dayOfWeek = DayOfWeek(value);
    // hasTime decides whether the "c" token adds the time, so midnight prints as a date alone.
    p.hasTime = p.hour != 0 || p.minute != 0 || p.second != 0 || p.msec != 0;
    std::string out;
    // An empty pattern formats like "c".
    AppendDateTime(out, pattern.empty() ? std::string_view("c") : pattern, p, fs, 0);
    return out;
}

std::string DateToStr(TDateTime value, const FormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}

std::string TimeToStr(TDateTime value, const FormatSettings& fs) {
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}

std::string DateTimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime("c", value, fs); }

// Years outside 0..99 come back unchanged. With a window of 0 or less, the current century is
// used. Otherwise the result is the one year in the range from currentYear - window to 99 years
// later that ends in the given two digits.
int ExpandTwoDigitYear(int year, const FormatSettings& fs) {
    if (year < 0 || year >= 100) return year;
    int currentYear, month, day;
    DecodeDate(Date(), currentYear, month, day);
    if (fs.TwoDigitYearCenturyWindow <= 0) return currentYear / 100 * 100 + year;
    const int threshold = currentYear - fs.TwoDigitYearCenturyWindow;
    int result = threshold / 100 * 100 + year;
    if (result < threshold) result += 100;
    return result;
}

bool TryStrToDate(std::string_view text, TDateTime& value, const FormatSettings& fs) {
    return ParseDatePart(TrimBlanks(text), value, fs);
}

// A blank splits the text into date and time. Without a blank, the text is read as a date if it
// holds the date separator and as a time if not. value is left untouched on any failure.
bool TryStrToDateTime(std::string_view text, TDateTime& value, const FormatSettings& fs) {
    text = TrimBlanks(text);
    const std::size_t blank = text.find(' ');
    TDateTime date = 0.0;
    TDateTime time = 0.0;
    if (blank == std::string_view::npos) {
        if (text.find(fs.DateSeparator) != std::string_view::npos) {
            if (!ParseDatePart(text, date, fs)) return false;
        } else if (!ParseTimePart(text, time, fs)) {
            return false;
        }
    } else if (!ParseDatePart(text.substr(0, blank), date, fs) ||
               !ParseTimePart(TrimBlanks(text.substr(blank + 1)), time, fs)) {
        return false;
    }
    // For dates below zero the time is subtracted, so the fraction's size is still the time of
    // day; a time alone gives date 0 plus the time.
    value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs) {
    TDateTime value = 0.0;
    // Unlike TryStrToDateTime, this throws EConvertError with the quoted text on any failure.
    if (!TryStrToDateTime(text, value, fs)) throw EConvertError(Quoted(text) + " ist kein gültiges Datum");
    return value;
}

std::string FormatFloat(std::string_view pattern, double value, const FormatSettings& fs) {
    // An empty pattern falls back to FloatToStr.
    if (pattern.empty()) return FloatToStr(value, fs);
    if (!std::isfinite(value)) return NonFinite(value);
    const std::vector<std::string_view> sections = SplitSections(pattern);
    const NumberSection first(sections[0]);
    const double magnitude = std::fabs(value);
    // Zero is decided by the first section's rounding. So -0.001 under "0.00" counts as zero and
    // gets no minus sign.
    const bool zero = first.Round(magnitude).IsZero();
    if (zero && sections.size() >= 3 && !sections[2].empty()) return NumberSection(sections[2]).Render(0.0, fs);
    // The negative section gets the magnitude, so its own text must carry the sign: "0;(0)" with
    // -5 gives "(5)".
    if (!zero && value < 0 && sections.size() >= 2 && !sections[1].empty())
        return NumberSection(sections[1]).Render(magnitude, fs);
    std::string out = first.Render(magnitude, fs);
    if (!zero && value < 0) out.insert(0, 1, '-');
    return out;
}

std::string FloatToStrF(double value, FloatFormat format, int precision, int digits, const FormatSettings& fs) {
    if (!std::isfinite(value)) return NonFinite(value);
    precision = std::clamp(precision, 1, 17);
    // digits means exponent digits (0..4) for General and Exponent, and fraction digits (0..30)
    // for Fixed and Number.
    digits = std::clamp(digits, 0, format == FloatFormat::Exponent || format == FloatFormat::General ? 4 : 30);
    Decimal d = ToDecimal(value);
    // Rounds to precision significant digits, half away from zero.
    RoundDigits(d, precision);
    std::string out;
    switch (format) {
    case FloatFormat::General: {
        if (d.IsZero()) return "0";
        const int exp10 = d.exponent - 1;
        // Plain notation is used when the decimal exponent lies in -5..precision-1, scientific
        // notation otherwise. At precision 15, 1E20 and 0.0000012 both go scientific: "1E20" and
        // "1,2E-6" with ',' as separator.
        if (exp10 >= -5 && exp10 < precision) {
            const std::string intDigits = IntegerDigits(d);
            // Counts the digits after the point: 0.05 has digits "5" and exponent -1, so fracCount
            // is 2 and the result is "0,05" with ',' as separator.
            const int fracCount = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
            out = intDigits.empty() ? "0" : intDigits;
            if (fracCount > 0) {
                out.push_back(fs.DecimalSeparator);
                out += FractionDigits(d, fracCount);
            }
        } else {
            out.push_back(d.digits[0]);
            if (d.digits.size() > 1) {
                out.push_back(fs.DecimalSeparator);
                out.append(d.digits, 1);
            }
            out.push_back('E');
            out += ExponentText(exp10, false, digits);
        }
        break;
    }
    case FloatFormat::Exponent: {
        std::string mantissa = d.digits;
        // The mantissa is padded to precision digits. Zero comes out as zeros with exponent +0.
        mantissa.resize(static_cast<std::size_t>(precision), '0');
        out.push_back(mantissa[0]);
        if (precision > 1) {
            out.push_back(fs.DecimalSeparator);
            out.append(mantissa, 1);
        }
        out.push_back('E');
        out += ExponentText(d.IsZero() ? 0 : d.exponent - 1, true, digits);
        break;
    }
    case FloatFormat::Fixed:
    case FloatFormat::Number: {
        // These two formats read the value again and round it at `digits` fraction places, so
        // precision has no effect on them.
        d = ToDecimal(value);
        RoundFraction(d, digits);
        std::string intDigits = IntegerDigits(d);
        if (intDigits.empty()) intDigits.push_back('0');
        if (format == FloatFormat::Number)
            AppendGrouped(out, intDigits, fs.ThousandSeparator);
        else
            out = intDigits;
        if (digits > 0) {
            out.push_back(fs.DecimalSeparator);
            out += FractionDigits(d, digits);
        }
        break;
    }
    }
    // The minus sign is added only for a nonzero rounded result: -0.004 in Fixed with 2 digits
    // gives "0,00".
    if (d.negative && !d.IsZero()) out.insert(0, 1, '-');
    return out;
}

std::string FloatToStr(double value, const FormatSettings& fs) {
    // The 0 means the exponent is written without padding.
    return FloatToStrF(value, FloatFormat::General, kMaxSignificant, 0, fs);
}

// Copies the input into the form from_chars reads: an optional '-', digits, '.' in place of
// fs.DecimalSeparator, and an optional exponent. Thousands separators and any other text fail. A
// '+' sign is checked and then dropped, because from_chars rejects it. value changes only on
// success.
bool TryStrToFloat(std::string_view text, double& value, const FormatSettings& fs) {
    text = TrimBlanks(text);
    std::string normal;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') normal.push_back('-');
        ++pos;
    }
    std::size_t mantissaDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        normal.push_back(text[pos++]);
        ++mantissaDigits;
    }
    if (pos < text.size() && text[pos] == fs.DecimalSeparator) {
        normal.push_back('.');
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            normal.push_back(text[pos++]);
            ++mantissaDigits;
        }
    }
    // At least one mantissa digit is required, before or after the separator, so "," alone fails.
    if (mantissaDigits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        normal.push_back('e');
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal.push_back(text[pos++]);
        const std::size_t start = pos;
        while (pos < text.size() && IsDigit(text[pos])) normal.push_back(text[pos++]);
        if (pos == start) return false;
    }
    if (pos != text.size()) return false;
    double result = 0.0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), result);
    // A result out of range of double makes from_chars report an error, so the call returns false.
    if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) return false;
    value = result;
    return true;
}

double StrToFloat(std::string_view text, const FormatSettings& fs) {
    double value = 0.0;
    if (!TryStrToFloat(text, value, fs)) throw EConvertError(Quoted(text) + " ist kein gültiger Gleitkommawert");
    return value;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

bool TryStrToInt(std::string_view text, std::int64_t& value) {
    text = TrimBlanks(text);
    // from_chars rejects a leading '+', so it is removed here. "+-5" is refused, since from_chars
    // would accept the '-'.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    std::int64_t result = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), result);
    // Empty text, int64 overflow and trailing characters all fail.
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    value = result;
    return true;
}

std::int64_t StrToInt(std::string_view text) {
    std::int64_t value = 0;
    // Throws EConvertError with the quoted text when TryStrToInt fails.
    if (!TryStrToInt(text, value)) throw EConvertError(Quoted(text) + " ist kein gültiger Integerwert");
    return value;
}

std::int64_t StrToIntDef(std::string_view text, std::int64_t defaultValue) {
    std::int64_t value = 0;
    // Any text TryStrToInt refuses gives defaultValue.
    return TryStrToInt(text, value) ? value : defaultValue;
}

std::string FormatNumber(std::int64_t value, const FormatSettings& fs) {
    std::string digits = std::to_string(value);
    std::string out;
    std::string_view body = digits;
    // The sign is split off so it is not counted among the digits: -1234567 gives "-1.234.567"
    // with '.'.
    if (!body.empty() && body.front() == '-') {
        out.push_back('-');
        body.remove_prefix(1);
    }
    AppendGrouped(out, body, fs.ThousandSeparator);
    return out;
}

}  // namespace vk
