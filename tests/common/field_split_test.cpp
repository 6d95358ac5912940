#include "common/field_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/int_tally.h"

namespace vk {
namespace {

// The byte-by-byte reading the block scan must agree with.
std::vector<std::string> SplitSlowly(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TEST(FieldSplit, AgreesWithTheByteByByteReading) {
    const std::string longValue(70, 'x');
    const std::vector<std::string> lines = {
        "",
        ";",
        "\"a\";\"b\"",
        "\"a;b\";c",  // separator inside quotes
        "\"" + longValue + ";" + longValue + "\";z",  // quotes open across two 64-byte blocks
        std::string(63, 'a') + ";" + std::string(64, 'b') + ";",  // separators at block ends
        "\"\"\"\";\"a\"\"b\";x",  // doubled quotes
        "\"unclosed;" + std::string(100, 'y') + ";z",  // a quote never closed hides the rest
        std::string("a\0b;c", 5),  // a zero byte is an ordinary byte
    };
    for (const std::string& line : lines) {
        const std::vector<std::string> expected = SplitSlowly(line);
        // Keeping only the first fields must count the same and fill exactly those.
        for (const std::size_t keep : {std::size_t{8}, std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
            std::array<std::string_view, 8> fields;
            fields.fill("unset");
            ASSERT_EQ(SplitQuotedFields(line, ';', '"', fields, keep), expected.size()) << line << " keep " << keep;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i < std::min(keep, expected.size())) {
                    EXPECT_EQ(fields[i], expected[i]) << line << " #" << i;
                } else {
                    EXPECT_EQ(fields[i], "unset") << line << " #" << i << " keep " << keep;
                }
            }
        }
    }
}

TEST(FieldSplit, MoreFieldsThanRoomReportsOneMore) {
    std::array<std::string_view, 3> fields;
    EXPECT_EQ(SplitQuotedFields("a;b;c", ';', '"', fields), 3u);
    EXPECT_EQ(SplitQuotedFields("a;b;c;d", ';', '"', fields), 4u);
    EXPECT_EQ(SplitQuotedFields(std::string(200, ';'), ';', '"', fields), 4u);
    EXPECT_EQ(fields[0], "");
    // Also when the surplus lies beyond the kept fields, in a later block.
    EXPECT_EQ(SplitQuotedFields("a;" + std::string(100, 'b') + ";c;d", ';', '"', fields, 1), 4u);
    EXPECT_EQ(SplitQuotedFields("a;" + std::string(100, 'b') + ";c", ';', '"', fields, 1), 3u);
}

// Counts survive the table's growth and come out in the order of first occurrence.
TEST(IntTally, CountsInOrderOfFirstOccurrence) {
    TIntTally tally;
    for (int round = 0; round < 3; ++round) {
        for (std::int32_t v = 5000; v >= -5000; v -= 7) tally.Add(v * 400009);
    }
    tally.Add(INT32_MIN);
    const std::vector<TIntTally::Entry> entries = tally.Entries();
    ASSERT_EQ(entries.size(), 1430u);
    EXPECT_EQ(tally.Distinct(), 1430u);
    EXPECT_EQ(entries.front().Value, 5000 * 400009);
    EXPECT_EQ(entries[1].Value, 4993 * 400009);
    EXPECT_EQ(entries.back().Value, INT32_MIN);
    EXPECT_EQ(entries.back().Count, 1);
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) EXPECT_EQ(entries[i].Count, 3);
    tally.Clear();
    tally.Add(1);
    EXPECT_EQ(tally.Entries().size(), 1u);
    // Small values take the direct table, the others the hashed one; both keep one order.
    tally.Clear();
    for (const std::int32_t v : {131071, 131072, 0, -1, 131071, 7, 131072, 0}) tally.Add(v);
    const std::vector<TIntTally::Entry> mixed = tally.Entries();
    ASSERT_EQ(mixed.size(), 5u);
    const std::pair<std::int32_t, std::int32_t> expected[] = {{131071, 2}, {131072, 2}, {0, 2}, {-1, 1}, {7, 1}};
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        EXPECT_EQ(mixed[i].Value, expected[i].first) << i;
        EXPECT_EQ(mixed[i].Count, expected[i].second) << i;
    }
}

// Ascending order, from few and from many small values (read from the table in order), with
// negative and large values around them.
TEST(IntTally, SortedEntriesAscend) {
    for (const std::int32_t smallValues : {5, 20000}) {
        TIntTally tally;
        for (std::int32_t i = smallValues - 1; i >= 0; --i) tally.Add(i * 6 % smallValues);  // every one once
        for (const std::int32_t v : {900000, -3, 131072, -700000, 2, 900000}) tally.Add(v);
        const std::vector<TIntTally::Entry> sorted = tally.SortedEntries();
        ASSERT_EQ(sorted.size(), tally.Distinct()) << smallValues;
        for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
            ASSERT_LT(sorted[i].Value, sorted[i + 1].Value) << smallValues;
        EXPECT_EQ(sorted.front().Value, -700000);
        EXPECT_EQ(sorted.back().Value, 900000);
        EXPECT_EQ(sorted.back().Count, 2);
        EXPECT_EQ(sorted[2].Value, 0);
        EXPECT_EQ(sorted[4].Count, smallValues > 2 ? 2 : 1) << "value 2 counted twice";
    }
}

// Merging adds the counts; values new to the tally follow in the other's order.
TEST(IntTally, MergeAddsCountsAndKeepsTheOrder) {
    TIntTally first, second;
    for (const std::int32_t v : {3, 900000, 3}) first.Add(v);
    for (const std::int32_t v : {-4, 3, 200000, -4, 900000}) second.Add(v);
    first.Merge(second);
    const std::vector<TIntTally::Entry> merged = first.Entries();
    const std::pair<std::int32_t, std::int32_t> expected[] = {{3, 3}, {900000, 2}, {-4, 2}, {200000, 1}};
    ASSERT_EQ(merged.size(), std::size(expected));
    for (std::size_t i = 0; i < merged.size(); ++i) {
        EXPECT_EQ(merged[i].Value, expected[i].first) << i;
        EXPECT_EQ(merged[i].Count, expected[i].second) << i;
    }
}

}  // namespace
}  // namespace vk
