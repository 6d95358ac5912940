/*
 * Expands a printf-like format text into a string. FormatV hands the format and the argument list
 * to a Formatter, whose Run copies literal text and passes each "%" specifier to Conversion.
 * Conversion reads an optional index, the alignment, the width and the precision, then has Convert
 * turn the next argument into text. Any mismatch ends in Fail, so a bad format never yields
 * partial output. pos_ is the read position shared by all parsing steps, and next_ is the argument
 * cursor, which an index may move backwards or forwards.
 */
#include "common/format.h"

#include <cstdlib>

#include "common/codepage.h"
#include "common/regional.h"

namespace vk {
namespace {

class Formatter {
public:
    Formatter(std::string_view format, std::span<const FormatArg> args) : format_(format), args_(args) {}

    std::string Run() {
        std::string out;
        out.reserve(format_.size() + 16 * args_.size());
        std::size_t i = 0;
        while (i < format_.size()) {
            const std::size_t percent = format_.find('%', i);
            if (percent == std::string_view::npos) {
                out.append(format_.substr(i));
                break;
            }
            out.append(format_.substr(i, percent - i));
            pos_ = percent + 1;
            // A doubled "%" uses no argument, so "100%% %d" with 5 gives "100% 5".
            if (pos_ < format_.size() && format_[pos_] == '%') {
                out.push_back('%');
                ++pos_;
            } else {
                out += Conversion();
            }
            i = pos_;
        }
        return out;
    }

private:
    [[noreturn]] void Fail() const {
        throw EFormatError("Format '" + std::string(format_) + "' invalid or incompatible with argument");
    }

    char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    const FormatArg& NextArg() {
        if (next_ >= args_.size()) Fail();
        return args_[next_++];
    }

    // A decimal number or "*" (taken from the next argument); -1 when neither is there.
    long ReadCount() {
        // With "*" a signed or unsigned integer argument is used, and any other kind fails. A
        // negative value from "*" turns off padding when it is a width, and becomes 0 when it is a
        // precision.
        if (Peek() == '*') {
            ++pos_;
            const auto& v = NextArg().Value();
            if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<long>(*i);
            if (const auto* u = std::get_if<std::uint64_t>(&v)) return static_cast<long>(*u);
            Fail();
        }
        if (Peek() < '0' || Peek() > '9') return -1;
        long value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (format_[pos_++] - '0');
            if (value > 100000) Fail();  // no field is that wide; guards against absurd allocations
        }
        return value;
    }

    std::string Conversion() {
        const std::size_t start = pos_;
        // Leading digits may be an index or a width; only a following ":" decides. For "%5d" the 5
        // is read and no ":" follows, so pos_ goes back to start and the 5 is read again as the
        // width. For "%1:s" next_ becomes 1.
        if (Peek() >= '0' && Peek() <= '9') {
            const long index = ReadCount();
            if (Peek() == ':') {
                ++pos_;
                next_ = static_cast<std::size_t>(index);
            } else {
                pos_ = start;
            }
        }
        bool left = false;
        if (Peek() == '-') {
            left = true;
            ++pos_;
        }
        const long width = ReadCount();
        long precision = -1;
        if (Peek() == '.') {
            ++pos_;
            precision = ReadCount();
            if (precision < 0) precision = 0;
        }
        if (pos_ >= format_.size()) Fail();
        char type = format_[pos_++];
        // Upper-case types act like lower case, so "%D" equals "%d". Hex digits are upper case
        // either way.
        if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
        std::string text = Convert(type, NextArg(), precision);
        if (width > 0) {
            // Padding counts UTF-8 characters, not bytes, and fills with spaces only. Text already
            // as wide as the width, or wider, is left alone.
            const std::size_t length = Utf8Length(text);
            if (length < static_cast<std::size_t>(width)) {
                const std::string pad(static_cast<std::size_t>(width) - length, ' ');
                text = left ? text + pad : pad + text;
            }
        }
        return text;
    }

    static std::string ZeroPadded(std::string digits, long precision) {
        // Zeros go before the digits only, so the sign added later stays in front: -42 with
        // precision 4 gives "0042" and then "-0042".
        if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return digits;
    }

    std::string Convert(char type, const FormatArg& arg, long precision) const {
        const auto& v = arg.Value();
        const auto* i64 = std::get_if<std::int64_t>(&v);
        const auto* u64 = std::get_if<std::uint64_t>(&v);
        const auto* dbl = std::get_if<double>(&v);
        const auto* str = std::get_if<std::string_view>(&v);
        switch (type) {
        case 'd':
            if (i64 != nullptr) {
                // The magnitude is taken in unsigned arithmetic, so the most negative int64 still
                // negates without overflow.
                const std::uint64_t magnitude =
                    *i64 < 0 ? 0 - static_cast<std::uint64_t>(*i64) : static_cast<std::uint64_t>(*i64);
                std::string text = ZeroPadded(std::to_string(magnitude), precision);
                if (*i64 < 0) text.insert(text.begin(), '-');
                return text;
            }
            if (u64 != nullptr) return ZeroPadded(std::to_string(*u64), precision);
            break;
        case 'u':
            // A negative signed value is reinterpreted modulo 2^64, so -1 prints as
            // 18446744073709551615.
            if (i64 != nullptr) return ZeroPadded(std::to_string(static_cast<std::uint64_t>(*i64)), precision);
            if (u64 != nullptr) return ZeroPadded(std::to_string(*u64), precision);
            break;
        case 'x':
            if (i64 != nullptr || u64 != nullptr) {
                std::uint64_t value = i64 != nullptr ? static_cast<std::uint64_t>(*i64) : *u64;
                std::string digits;
                // The do-loop writes at least one digit, so 0 becomes "0". -1 becomes sixteen F's.
                do {
                    digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
                    value >>= 4;
                } while (value != 0);
                return ZeroPadded(digits, precision);
            }
            break;
        case 's':
            if (str != nullptr)
                return precision >= 0 ? Utf8Left(*str, static_cast<std::size_t>(precision)) : std::string(*str);
            break;
        case 'f':
        case 'n':
            if (dbl != nullptr)
                return FloatToStrF(*dbl, type == 'f' ? FloatFormat::Fixed : FloatFormat::Number, 15,
                                   precision < 0 ? 2 : static_cast<int>(precision));
            break;
        case 'e':
            if (dbl != nullptr)
                return FloatToStrF(*dbl, FloatFormat::Exponent, precision < 0 ? 15 : static_cast<int>(precision), 3);
            break;
        case 'g':
            if (dbl != nullptr)
                return FloatToStrF(*dbl, FloatFormat::General, precision < 0 ? 15 : static_cast<int>(precision), 0);
            break;
        default:
            break;
        }
        // Every case that does not match the argument's kind falls through to here, as does an
        // unknown type letter.
        Fail();
    }

    std::string_view format_;
    std::span<const FormatArg> args_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
};

}  // namespace

std::string FormatV(std::string_view format, std::span<const FormatArg> args) { return Formatter(format, args).Run(); }

}  // namespace vk
