#include "export/dbase_number.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "common/regional.h"
#include "common/text_utils.h"

namespace vk {
namespace {

// A decimal number as 0.digits x 10^exponent: no leading or trailing zeros in `digits`; zero has
// none at all.
struct TExactDecimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the text the way StrToFloat accepts it, but keeps every digit; false when it is not a
// number. Exponents beyond any sensible size are capped: such values are far outside a column.
bool ReadExactDecimal(std::string_view text, char decimalSeparator, TExactDecimal& number) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    constexpr std::int64_t kExponentCap = 1'000'000'000;
    std::size_t pos = 0;
    number = {};
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number.negative = text[pos++] == '-';
    std::size_t mantissaDigits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++mantissaDigits) {
        number.digits.push_back(text[pos]);
        ++number.exponent;
    }
    if (pos < text.size() && text[pos] == decimalSeparator)
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++mantissaDigits)
            number.digits.push_back(text[pos]);
    if (mantissaDigits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
        const std::size_t start = pos;
        std::int64_t exponent = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos)
            exponent = std::min(exponent * 10 + (text[pos] - '0'), kExponentCap);
        if (pos == start) return false;
        number.exponent += negativeExponent ? -exponent : exponent;
    }
    if (pos != text.size()) return false;
    const auto first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number.digits.clear();
        number.exponent = 0;
    } else {
        number.digits.erase(0, first);
        number.exponent -= static_cast<std::int64_t>(first);
        number.digits.erase(number.digits.find_last_not_of('0') + 1);
    }
    return true;
}

// Rounds half away from zero to `decimals` places.
void RoundToDecimals(TExactDecimal& number, int decimals) {
    if (number.digits.empty()) return;
    const std::int64_t keep = number.exponent + decimals;
    if (keep >= static_cast<std::int64_t>(number.digits.size())) return;
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = number.digits.size();
        while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
        if (i == 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        } else {
            ++number.digits[i - 1];
        }
    }
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    if (number.digits.empty()) number.exponent = 0;
}

std::string Nines(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), '9'); }

// The fixed-notation text of a rounded number; `leadingZero` writes "0" before the point of a
// value below one.
std::string FixedText(const TExactDecimal& number, int decimals, bool leadingZero) {
    std::string text;
    if (number.negative && !number.digits.empty()) text.push_back('-');  // no "-0"
    const std::int64_t integerDigits = std::max<std::int64_t>(number.exponent, 0);
    for (std::int64_t k = 0; k < integerDigits; ++k)
        text.push_back(k < static_cast<std::int64_t>(number.digits.size()) ? number.digits[static_cast<std::size_t>(k)]
                                                                           : '0');
    if (integerDigits == 0 && (leadingZero || decimals == 0)) text.push_back('0');
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            const std::int64_t k = number.exponent + i;
            text.push_back(k >= 0 && k < static_cast<std::int64_t>(number.digits.size())
                               ? number.digits[static_cast<std::size_t>(k)]
                               : '0');
        }
    }
    return text;
}

// The value nearest to an overflowing one that still fits: all nines, with the minus sign taking
// one place of a negative value.
std::string Bound(bool negative, int size, int decimals) {
    const int integerDigits = decimals > 0 ? size - decimals - 1 : size;
    std::string text;
    if (negative) {
        if (integerDigits <= 1 && decimals == 0) return "0";  // a single digit has no room for a sign
        text.push_back('-');
        text.append(Nines(integerDigits - 1));
    } else {
        text.append(Nines(integerDigits));
    }
    if (decimals > 0) text.append(1, '.').append(Nines(decimals));
    return text;
}

}  // namespace

std::string FormatDBaseNumber(const std::string& value, bool negate, int size, int decimals) {
    const std::string trimmed = TrimChars(value, " ");
    if (trimmed.empty()) return {};
    TExactDecimal number;
    if (!ReadExactDecimal(trimmed, GermanFormatSettings().DecimalSeparator, number)) {
        StrToFloat(trimmed);  // the same syntax: raises the usual conversion error
        throw EConvertError(trimmed);
    }
    if (negate) number.negative = !number.negative;
    decimals = std::max(decimals, 0);
    RoundToDecimals(number, decimals);
    const auto width = static_cast<std::size_t>(std::max(size, 0));
    const bool negative = number.negative && !number.digits.empty();
    if (number.exponent > size) return Bound(negative, size, decimals);  // far too many digits
    std::string text = FixedText(number, decimals, true);
    if (text.size() > width) text = FixedText(number, decimals, false);  // "-.5" where "-0.5" is too wide
    if (text.size() > width) text = Bound(negative, size, decimals);
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

}  // namespace vk
