#pragma once
// Format: the program's printf-like text formatting, in the style of the design's messages.
//
//   "%" [index ":"] ["-"] [width] ["." precision] type
//
// type  d  signed integer (precision = minimum digits, zero padded)
//       u  unsigned integer
//       x  hexadecimal integer, upper case digits (precision = minimum digits)
//       s  text (precision = maximum characters)
//       f  fixed-point number (precision default 2)
//       n  like f with thousands separators
//       e  scientific number (precision = significant digits, default 15)
//       g  general number (precision = significant digits, default 15)
//   "%%" is a literal percent sign. An index ("%1:s") picks the argument; the next argument without
//   an index is the one after it. Width and precision may be "*" (taken from the next argument).
// Numbers are written by FloatToStrF (common/regional.h): "," decimal, "." thousands separator.
// Widths and precisions of texts count characters, not bytes.
// A conversion that does not match its argument, a missing argument or a broken specifier raises
// EFormatError "Format '<format>' invalid or incompatible with argument".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EFormatError, Exception);

// One argument of Format: an integer, a floating-point number or a text.
class FormatArg {
public:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArg(T v)
        : value_(static_cast<std::int64_t>(v)) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) FormatArg(T v)
        : value_(static_cast<std::uint64_t>(v)) {}
    FormatArg(bool v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(float v) : value_(static_cast<double>(v)) {}
    FormatArg(long double v) : value_(static_cast<double>(v)) {}
    FormatArg(std::string_view v) : value_(v) {}
    FormatArg(const std::string& v) : value_(std::string_view(v)) {}
    FormatArg(const char* v) : value_(std::string_view(v ? v : "")) {}

    const std::variant<std::int64_t, std::uint64_t, double, std::string_view>& Value() const { return value_; }

private:
    std::variant<std::int64_t, std::uint64_t, double, std::string_view> value_;
};

// Formats with an argument list prepared by the caller (the variadic form below builds one).
std::string FormatV(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatV(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatV(format, list);
    }
}

}  // namespace vk
