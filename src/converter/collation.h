#pragma once
// The German ordering of filter values and sort keys.
#include <cstdint>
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

// The first bytes of a sort key, kept beside the key so that most comparisons of a large sort
// decide without touching the keys: where both keys begin with blanks and digits (numbers padded
// with zeros, dates), byte order is the order of CompareTextLocale.
struct TSortPrefix {
    std::uint64_t High = 0;  // bytes 0..7, first byte highest; zero beyond the key's end
    std::uint64_t Low = 0;   // bytes 8..15
    std::uint16_t Plain = 0;  // how many leading bytes of the whole key are blanks or digits
};
TSortPrefix SortPrefixOf(std::string_view key);
// < 0 or > 0 when the prefixes decide the order of their keys, 0 when only CompareTextLocale of
// the keys can tell.
int ComparePrefixes(const TSortPrefix& a, const TSortPrefix& b);
// CompareTextLocale of two sort keys with their prefixes: keys that begin alike in a long run of
// blanks and digits (a sort key's padded numbers and dates) are told apart by their first
// differing byte there, without the full comparison.
int CompareSortKeys(std::string_view a, const TSortPrefix& aPrefix, std::string_view b, const TSortPrefix& bPrefix);
}  // namespace vk
