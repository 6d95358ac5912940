#pragma once
// The German ordering of filter values and sort keys.
#include <string>
#include <string_view>

namespace vk {

// Locale-aware, case-sensitive comparison (< 0, 0, > 0): blanks and punctuation before digits
// before letters; letters alphabetically with umlauts beside their base letter; on equal letters
// the lower case comes first; byte order decides the rest.
int CompareTextLocale(std::string_view a, std::string_view b);
// A byte string whose plain byte order is the order of CompareTextLocale: sorting many texts
// compares their keys, built once per text.
std::string CollationKey(std::string_view text);
}  // namespace vk
