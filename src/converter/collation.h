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

// Sixteen bytes of a sort key, kept beside the key so that most comparisons of a large sort
// decide without touching the keys: where both keys begin with blanks and digits (numbers padded
// with zeros, dates), byte order is the order of CompareTextLocale.
struct TSortPrefix {
    std::uint64_t High = 0;  // the first eight of the bytes, the first highest; zero beyond the key's end
    std::uint64_t Low = 0;  // the next eight
    std::uint16_t Plain = 0;  // how many of the sixteen bytes lie within the key's leading blanks and digits
    std::uint16_t Run = 0;  // how many leading bytes of the whole key are blanks or digits
};

// Which sixteen bytes of the keys a prefix holds. Bytes that are the same in every key of a sort
// (the zeros that pad a number field) decide nothing and are left out, so that a prefix reaches
// further into its key: every key of the sort is shown to See, then Finish chooses. Without
// any key seen, the prefix holds a key's first sixteen bytes.
class TSortPrefixLayout {
public:
    TSortPrefixLayout() { Finish(); }
    void See(std::string_view key);
    void Finish();
    TSortPrefix PrefixOf(std::string_view key) const;

private:
    static constexpr std::size_t kLookahead = 64;  // the bytes looked at for sameness
    std::uint64_t first_[kLookahead / 8] = {};  // the first key's bytes, zero beyond its end
    std::uint64_t differs_[kLookahead / 8] = {};  // a byte is non-zero where some key differs from the first
    bool seen_ = false;
    std::uint8_t positions_[16] = {};  // ascending
};

// The prefix of a key's first sixteen bytes.
TSortPrefix SortPrefixOf(std::string_view key);
// < 0 or > 0 when the prefixes (of one layout) decide the order of their keys, 0 when only
// CompareTextLocale of the keys can tell.
int ComparePrefixes(const TSortPrefix& a, const TSortPrefix& b);
// CompareTextLocale of two sort keys with their prefixes: keys that begin alike in a long run of
// blanks and digits (a sort key's padded numbers and dates) are told apart by their first
// differing byte there, without the full comparison.
int CompareSortKeys(std::string_view a, const TSortPrefix& aPrefix, std::string_view b, const TSortPrefix& bPrefix);
}  // namespace vk
