#pragma once
// Number columns of the dBase table (types F and N): the value's text with "." as decimal point
// and exactly the column's decimals, right-aligned in the column's width. Worked out on the
// decimal digits of the text itself, so that wide columns (up to 20 characters) keep every digit.
#include <string>

namespace vk {

// `value` is a decimal text with the German decimal comma, optional sign and exponent, blanks
// around it allowed; `negate` turns its sign (a currency's minus stood apart from its digits).
// Empty (after trimming) gives the empty text; an unreadable one raises EConvertError. A value
// that does not fit `size` characters with `decimals` places becomes the nearest one that does.
std::string FormatDBaseNumber(const std::string& value, bool negate, int size, int decimals);

}  // namespace vk
