#include "converter/collation.h"

#include <gtest/gtest.h>
#include <cstdio>

#include <random>
#include <string>
#include <vector>

namespace vk {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// `count` texts of up to `longest` - 1 random pieces each, the same for the same seed.
std::vector<std::string> RandomTexts(const std::vector<std::string>& pieces, int count, unsigned longest,
                                     unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % longest);
        for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
        texts.push_back(text);
    }
    return texts;
}

// The comparison works without the keys; it must give exactly the order of the keys, also for
// prefixes, case and accent ties and bytes that are no UTF-8.
TEST(CollationTest, ComparisonFollowsTheCollationKeys) {
    const std::vector<std::string> pieces = {"a", "A", "ä", "Ä",    "b",    "0", "9", " ",  "-",      "ß",
                                             "é", "z", "Z", "\xE4", "\xFF", "€", "",  "aa", "Straße", "12 3"};
    const std::vector<std::string> texts = RandomTexts(pieces, 400, 5, 42);
    // A long common beginning (ending inside a two-byte character for the invalid pieces) must
    // decide nothing.
    for (const std::string prefix : {"", "Müllerstraße 0000", "0000000\xC3"}) {
        for (const std::string& a : texts) {
            for (const std::string& b : texts) {
                const std::string pa = prefix + a, pb = prefix + b;
                ASSERT_EQ(CompareTextLocale(pa, pb), Sign(CollationKey(pa).compare(CollationKey(pb))))
                    << pa << " | " << pb;
            }
        }
    }
}

// The prefix shortcut of the sort must never contradict the full comparison, and must decide
// keys that differ in their leading numbers.
TEST(CollationTest, SortPrefixesAgreeWithTheComparison) {
    const std::vector<std::string> pieces = {"0", "1", "9", " ", "a", "B", "ä", "-", ":", "\xFF", "00000", "99"};
    const std::vector<std::string> keys = RandomTexts(pieces, 600, 10, 7);
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            const int byPrefix = ComparePrefixes(SortPrefixOf(a), SortPrefixOf(b));
            if (byPrefix != 0) {
                ASSERT_EQ(byPrefix, CompareTextLocale(a, b)) << a << " | " << b;
            }
        }
    }
    EXPECT_EQ(ComparePrefixes(SortPrefixOf("0000012345 20240101"), SortPrefixOf("0000012346 20230101")), -1);
    EXPECT_EQ(ComparePrefixes(SortPrefixOf("000000000012345x"), SortPrefixOf("000000000012346a")), -1);
    EXPECT_EQ(ComparePrefixes(SortPrefixOf(" 9"), SortPrefixOf("09")), -1);
    EXPECT_EQ(ComparePrefixes(SortPrefixOf("12a"), SortPrefixOf("12B")), 0);  // letters need the full comparison
    EXPECT_EQ(ComparePrefixes(SortPrefixOf("12"), SortPrefixOf("123")), 0);  // so does the shorter key
}

// Keys that begin alike beyond the prefix, as the padded numbers of a sort key do, and prefixes of
// a layout that leaves out the bytes every key shares (also a shared letter): the shortcuts give
// what the full comparison gives.
TEST(CollationTest, SortKeysBeyondThePrefixCompareAsTheFullComparison) {
    const std::vector<std::string> pieces = {"0000000000", "0", "7", " ", "     ", "a", "B", "ä", "-", "\xFF"};
    std::vector<std::string> keys = RandomTexts(pieces, 500, 8, 11);
    for (std::size_t i = 0; i < keys.size(); i += 2) keys[i].insert(0, std::string(20, i % 4 ? '0' : ' '));
    for (std::size_t i = 1; i < keys.size(); i += 4) keys[i] = "00000" + std::to_string(i % 7) + "00X00" + keys[i];
    TSortPrefixLayout layout;
    for (const std::string& key : keys) layout.See(key);
    layout.Finish();
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    int decidedByLayout = 0;
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            const int full = sign(CompareTextLocale(a, b));
            ASSERT_EQ(sign(CompareSortKeys(a, SortPrefixOf(a), b, SortPrefixOf(b))), full) << a << " | " << b;
            const TSortPrefix pa = layout.PrefixOf(a), pb = layout.PrefixOf(b);
            ASSERT_EQ(sign(CompareSortKeys(a, pa, b, pb)), full) << a << " | " << b;
            if (const int byPrefix = ComparePrefixes(pa, pb)) {
                ASSERT_EQ(byPrefix, full) << a << " | " << b;
                ++decidedByLayout;
            }
        }
    }
    EXPECT_GT(decidedByLayout, 50000);
    const std::string common(30, '0');
    EXPECT_LT(
        CompareSortKeys(common + " 1x", SortPrefixOf(common + " 1x"), common + "01a", SortPrefixOf(common + "01a")), 0);
    EXPECT_GT(CompareSortKeys(common + "2", SortPrefixOf(common + "2"), common + "1b", SortPrefixOf(common + "1b")), 0);
}

// Padded numbers: the layout's prefixes reach past the shared zeros and decide alone.
TEST(CollationTest, LayoutPrefixesSkipWhatEveryKeyShares) {
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) {
        char key[64];
        std::snprintf(key, sizeof key, "%010d%010d %08d%010d", i % 11, i % 5, 20240000 + i % 28, 7 * i);
        keys.emplace_back(key);
    }
    TSortPrefixLayout layout;
    for (const std::string& key : keys) layout.See(key);
    layout.Finish();
    int undecidedFirstBytes = 0;
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            if (a == b) continue;
            const int byLayout = ComparePrefixes(layout.PrefixOf(a), layout.PrefixOf(b));
            ASSERT_NE(byLayout, 0) << a << " | " << b;
            ASSERT_EQ(byLayout, CompareTextLocale(a, b));
            if (ComparePrefixes(SortPrefixOf(a), SortPrefixOf(b)) == 0) ++undecidedFirstBytes;
        }
    }
    EXPECT_GT(undecidedFirstBytes, 0);

    // Shared zeros, then a shared letter: what follows the letter is no business of the bytes.
    const std::vector<std::string> lettered = {"00Xa", "00XB", "00Xb", "00XA", "00X", "00X0"};
    TSortPrefixLayout letters;
    for (const std::string& key : lettered) letters.See(key);
    letters.Finish();
    for (const std::string& a : lettered) {
        for (const std::string& b : lettered) {
            const int byLayout = ComparePrefixes(letters.PrefixOf(a), letters.PrefixOf(b));
            if (byLayout != 0) {
                EXPECT_EQ(byLayout, CompareTextLocale(a, b)) << a << " | " << b;
            }
        }
    }
}

}  // namespace
}  // namespace vk
