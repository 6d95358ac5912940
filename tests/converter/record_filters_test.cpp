/*
 * Tests the filter value table, the collation that orders keys, the filter list and the sort field
 * list, including saving and loading them through a block-structured configuration file.
 * TfcFilterValues keeps values unique regardless of letter case, adds up the counts of repeats,
 * and tracks selection through a list of selected indexes that must stay right through sorting and
 * growth. TfcCustomFilters holds several such filters and produces summaries, statistics texts and
 * deep copies. TfcSortFields holds caption and number pairs that can be moved. FiltersTest sets up
 * two filters inside a temporary folder for the summary, copy and configuration tests.
 */
#include "converter/record_filters.h"

#include <gtest/gtest.h>

#include "common/text_utils.h"
#include "converter/collation.h"
#include "converter/sort_fields.h"
#include "converter_fixture.h"

namespace vk::test {
namespace {

TEST(FilterValuesTest, AddCountsValuesIgnoringLetterCase) {
    TfcFilterValues values;
    // An empty value is refused and Add returns nullptr. "ABC" merges into "abc", which keeps the
    // first spelling and description and adds the counts 1+2 = 3.
    EXPECT_EQ(values.Add("", "leer", 1), nullptr);
    values.Add("abc", "erste", 1);
    values.Add("ABC", "zweite", 2);
    values.Add("x", "", 1);
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(values[0].Value, "abc");
    EXPECT_EQ(values[0].Description, "erste");
    EXPECT_EQ(values[0].Count, 3);
    EXPECT_TRUE(values[0].Selected());
    EXPECT_EQ(values.IndexOf("Abc"), 0);
    EXPECT_EQ(values.IndexOf("y"), -1);
}

// SelectValue ignores case, so "D" deselects "d", and it skips unknown values. IndexOfSelected
// needs the exact text and returns the position within the selected indexes: once b and d are
// deselected, {0,2} remain and "c" is at position 1.
TEST(FilterValuesTest, SelectionIsTrackedThroughTheSelectedIndexes) {
    TfcFilterValues values;
    for (const char* v : {"a", "b", "c", "d"}) values.Add(v, "", 1);
    EXPECT_EQ(values.SelectedCount(), 4);
    values.Select(1, false);
    values.SelectValue("D", false);
    values.SelectValue("unbekannt", false);
    EXPECT_EQ(values.SelectedCount(), 2);
    EXPECT_EQ(values.SelectedIndexes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(values.IndexOfSelected("c"), 1);
    EXPECT_EQ(values.IndexOfSelected("C"), -1);  // exact text only
    EXPECT_EQ(values.IndexOfSelected("b"), -1);
    values.DeselectAll();
    EXPECT_EQ(values.SelectedCount(), 0);
    // After DeselectAll, "e" is the only selected value, so it is at position 0.
    values.Add("e", "", 1);  // new values start selected
    EXPECT_EQ(values.IndexOfSelected("e"), 0);
}

// Numeric order gives 05, 9, 10, 100. The deselected "10" moves to index 2 and stays deselected.
// "100" sits at index 3 and at position 2 among the selected values. After "7" is added and the
// table sorted again, "100" is at index 4 and selected position 3. Sorting a table that is already
// in order changes nothing.
TEST(FilterValuesTest, SortKeepsLookupsRight) {
    TfcFilterValues values;
    for (const char* v : {"10", "9", "05", "100"}) values.Add(v, "", 1);
    values.Select(0, false);
    values.Sort(CompareNumeric);
    std::vector<std::string> order;
    for (int i = 0; i < values.Count(); ++i) order.push_back(values[i].Value);
    EXPECT_EQ(order, (std::vector<std::string>{"05", "9", "10", "100"}));
    EXPECT_EQ(values.IndexOf("10"), 2);
    EXPECT_EQ(values.IndexOfSelected("100"), 2);
    EXPECT_FALSE(values[2].Selected());
    values.Add("7", "", 1);  // out of order again
    values.Sort(CompareNumeric);
    EXPECT_EQ(values.IndexOf("7"), 1);
    EXPECT_EQ(values.IndexOfSelected("100"), 3);
    values.Sort(CompareNumeric);  // in order already
    EXPECT_EQ(values.IndexOf("100"), 4);
    EXPECT_EQ(values.IndexOfSelected("9"), 2);
}

// A delivery can bring a distinct value per record: lookups hold through the table's growth,
// reserving and sorting.
TEST(FilterValuesTest, ManyValuesStayFindable) {
    // A reserve of 100 is far below 3000 values, so the table has to grow. Odd numbers are spelled
    // "Wert" and even ones "wert". "WERT17" merges into "Wert17", so the count stays at 3000 and
    // Wert17 reaches 17%5+1+10 = 13.
    TfcFilterValues values;
    values.Reserve(100);
    for (int i = 3000; i > 0; --i) values.Add((i % 2 ? "Wert" : "wert") + std::to_string(i), "", i % 5 + 1);
    values.Add("WERT17", "", 10);
    ASSERT_EQ(values.Count(), 3000);
    values.Select(values.IndexOf("wert2000"), false);
    values.Sort(CompareFilterText);
    // A lookup by the lowercased text must find the original spelling. Only wert2000 is
    // deselected, so 2999 values remain selected.
    for (int i = 1; i <= 3000; ++i) {
        const std::string exact = (i % 2 ? "Wert" : "wert") + std::to_string(i);
        const int at = values.IndexOf(LowerCase(exact));
        ASSERT_GE(at, 0) << exact;
        EXPECT_EQ(values[at].Value, exact);
        EXPECT_EQ(values[at].Count, i % 5 + 1 + (i == 17 ? 10 : 0));
        EXPECT_EQ(values.IndexOfSelected(exact) >= 0, i != 2000) << exact;
    }
    EXPECT_EQ(values.SelectedCount(), 2999);
}

TEST(FilterValuesTest, NumericSortOrdersAsTheComparisonDoes) {
    // The numeric order is taken by precomputed keys; a wrapped comparison takes the general way.
    const std::vector<std::string> input = {"7", "x", "-3", "0012", "12", "", "abc", "99999999999", "-0", "5"};
    // "fast" gets CompareNumeric itself and "general" gets it wrapped in a lambda. Both must give
    // the same order and lookups, including for empty, non-numeric, negative, zero-padded and very
    // long values.
    TfcFilterValues fast;
    TfcFilterValues general;
    for (const std::string& v : input) {
        fast.Add(v, "", 1);
        general.Add(v, "", 1);
    }
    fast.Sort(CompareNumeric);
    general.Sort([](const std::string& a, const std::string& b) { return CompareNumeric(a, b); });
    ASSERT_EQ(fast.Count(), general.Count());
    for (int i = 0; i < fast.Count(); ++i) EXPECT_EQ(fast[i].Value, general[i].Value) << i;
    for (int i = 0; i + 1 < fast.Count(); ++i) EXPECT_LE(CompareNumeric(fast[i].Value, fast[i + 1].Value), 0) << i;
    EXPECT_EQ(fast.IndexOf("12"), general.IndexOf("12"));
}

// Case folding covers umlauts too, so "äPFEL" finds "Äpfel". Values compare as text, so "012" does
// not find "12". "AbC" merges into "abc" for a count of 3.
TEST(FilterValuesTest, LookupIgnoresCaseOfEveryLetter) {
    TfcFilterValues values;
    for (const char* v : {"12", "Äpfel", "abc"}) values.Add(v, "", 1);
    EXPECT_EQ(values.IndexOf("12"), 0);
    EXPECT_EQ(values.IndexOf("äPFEL"), 1);
    EXPECT_EQ(values.IndexOf("ABC"), 2);
    EXPECT_EQ(values.IndexOf("012"), -1);
    values.Add("AbC", "", 2);
    EXPECT_EQ(values.Count(), 3);
    EXPECT_EQ(values[2].Count, 3);
}

TEST(CollationTest, OrdersBlanksDigitsLettersAndCase) {
    // The strings are listed in ascending order: a leading blank first, then digits, then letters
    // with lower case before upper case and "ä" after "A" but before "b". CollationKey must order
    // them as CompareTextLocale does, and a prefix sorts before its extension.
    const std::vector<std::string> sorted = {" 9", "0", "09", "a", "A", "ä", "b", "B", "Zebra"};
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_LT(CompareTextLocale(sorted[i], sorted[i + 1]), 0) << sorted[i] << " < " << sorted[i + 1];
        EXPECT_GT(CompareTextLocale(sorted[i + 1], sorted[i]), 0);
        EXPECT_LT(CollationKey(sorted[i]), CollationKey(sorted[i + 1]));
    }
    EXPECT_EQ(CompareTextLocale("abc", "abc"), 0);
    EXPECT_LT(CompareTextLocale("ab", "abc"), 0);
}

class FiltersTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Filter 0 has five two-digit values compared numerically with display format "00". Filter
        // 1 has one value counted 1234 and no comparison function.
        auto& f0 = filters.AddFilter("AdrMerk", "Adressmerkmal", CompareNumeric, "00", true,
                                     "Nummer des Adressmerkmals", "Adressmerkmale");
        for (const char* v : {"01", "02", "03", "04", "05"}) f0.Values.Add(v, "", 1);
        auto& f1 = filters.AddFilter("VelRID", "Velorand-ID", nullptr, "", false, "", "Velorand-IDs");
        f1.Values.Add("4711", "", 1234);
    }
    TfcCustomFilters filters;
};

// The summary shows "4 von 5 ausgewählt" only for an active filter with a deselected value. The
// statistics use the plural caption for 5 values and the singular caption for 1. IndexOfKey
// ignores case.
TEST_F(FiltersTest, SummaryAndStatisticsTexts) {
    EXPECT_EQ(filters.GetSummary(), "Adressmerkmal (ungefiltert); Velorand-ID (ungefiltert)");
    filters[0].Active = true;
    filters[0].Values.SelectValue("03", false);
    EXPECT_EQ(filters.GetSummary(), "Adressmerkmal (4 von 5 ausgewählt); Velorand-ID (ungefiltert)");
    EXPECT_EQ(filters.GetStatistics(), "5 Adressmerkmale; 1 Velorand-ID");
    EXPECT_TRUE(filters.AnyActive());
    EXPECT_EQ(filters.IndexOfKey("velrid"), 1);
    EXPECT_EQ(filters.IndexOfKey("nichts"), -1);
}

// A count of 1234 selected out of 77375 must appear with dots as thousands separators.
TEST_F(FiltersTest, SummaryCountsCarryThousandsSeparators) {
    auto& ids = filters[1];
    for (int id = 1; id <= 77375; ++id) ids.Values.Add(std::to_string(id), "", 1);
    ids.Values.DeselectAll();
    for (int id = 1; id <= 1234; ++id) ids.Values.SelectValue(std::to_string(id), true);
    ids.Active = true;
    EXPECT_EQ(ids.GetSummary(), "Velorand-ID (1.234 von 77.375 ausgewählt)");
}

// The source's values are cleared after Assign. The copy must still hold its five values, its
// selection, its flags, its format and its counts.
TEST_F(FiltersTest, AssignCopiesDeeply) {
    filters[0].Active = true;
    filters[0].Values.Select(4, false);
    TfcCustomFilters copy;
    copy.Assign(filters);
    filters[0].Values.Clear();
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0].Values.Count(), 5);
    EXPECT_EQ(copy[0].Values.SelectedCount(), 4);
    EXPECT_TRUE(copy[0].Active);
    EXPECT_EQ(copy[0].DisplayFormat, "00");
    EXPECT_EQ(copy[1].Values[0].Count, 1234);
}

// A newer program may write higher versions of these blocks with the same items: they load.
TEST_F(FiltersTest, NewerFilterAndSortBlocksLoad) {
    // Blocks are written with the numbers 5, 4, 3, 2 and 9, and the reader must still accept them
    // and their items.
    const std::string path = (dir / "neu.cfg").string();
    {
        TestConfigFile out(path);
        out.Open(vpmWrite);
        out.BeginBlock(5);  // filter list
        out.WriteInteger(1);
        out.BeginBlock(4);  // filter
        for (const char* text : {"AdrMerk", "Adressmerkmal", "Adressmerkmale", "Beschreibung"}) out.WriteString(text);
        out.WriteBoolean(false);
        out.WriteString("");
        out.WriteBoolean(true);
        out.WriteBoolean(false);
        out.BeginBlock(3);  // values
        out.WriteInteger(1);
        out.BeginBlock(2);  // value
        out.WriteString("07");
        out.WriteString("");
        out.WriteInteger(12);
        out.WriteBoolean(true);
        out.EndBlock();
        out.EndBlock();
        out.EndBlock();
        out.EndBlock();
        out.BeginBlock(9);  // sort list
        out.WriteInteger(1);
        out.WriteString("Erste=3");
        out.EndBlock();
        out.Close();
    }
    TestConfigFile in(path);
    in.Open(vpmRead);
    TfcCustomFilters loaded;
    loaded.LoadFromPool(in);
    TfcSortFields sort;
    sort.LoadFromPool(in);
    in.Close();
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_TRUE(loaded[0].Active);
    ASSERT_EQ(loaded[0].Values.Count(), 1);
    EXPECT_EQ(loaded[0].Values[0].Count, 12);
    EXPECT_TRUE(loaded[0].Values[0].Selected());
    ASSERT_EQ(sort.Count(), 1);
}

// The filters and the sort fields are saved, then a hand-written block of two captions with no
// valid number after them. Loading reads the three lists back in the order they were written.
TEST_F(FiltersTest, FiltersAndSortOrderSaveAndLoadThemselves) {
    filters[0].Active = true;
    filters[0].Reserved = true;
    filters[0].Values.Select(1, false);
    TfcSortFields sort;
    sort.Add("Zweite=Sache", 2);
    sort.Add("Erste", 1);
    const std::string path = (dir / "f.cfg").string();
    {
        TestConfigFile out(path);
        out.Open(vpmWrite);
        filters.SaveToPool(out);
        sort.SaveToPool(out);
        out.BeginBlock(1);  // a sort list with a text that is no number
        out.WriteInteger(2);
        out.WriteString("Ohne Nummer");
        out.WriteString("Kaputt=x");
        out.EndBlock();
        out.Close();
    }
    TestConfigFile in(path);
    in.Open(vpmRead);
    TfcCustomFilters loaded;
    loaded.LoadFromPool(in);
    TfcSortFields loadedSort, odd;
    loadedSort.LoadFromPool(in);
    odd.LoadFromPool(in);
    in.Close();

    ASSERT_EQ(loaded.Count(), 2);
    const TfcCustomFilter& f = loaded[0];
    EXPECT_EQ(f.Key, "AdrMerk");
    EXPECT_EQ(f.Caption, "Adressmerkmal");
    EXPECT_EQ(f.PluralCaption, "Adressmerkmale");
    EXPECT_EQ(f.Description, "Nummer des Adressmerkmals");
    EXPECT_TRUE(f.ShowDescription);
    EXPECT_EQ(f.DisplayFormat, "00");
    EXPECT_TRUE(f.Active);
    EXPECT_TRUE(f.Reserved);
    EXPECT_EQ(f.Values.SelectedIndexes(), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(loaded[1].Values[0].Count, 1234);
    // The caption keeps everything before the first "=".
    EXPECT_EQ(loadedSort[0], (TfcSortField{"Zweite", 1}));  // "Sache=2" is no number
    EXPECT_EQ(loadedSort[1], (TfcSortField{"Erste", 1}));
    // A caption without "=", or with a non-number after it, also loads with the number 1.
    EXPECT_EQ(odd[0], (TfcSortField{"Ohne Nummer", 1}));
    EXPECT_EQ(odd[1], (TfcSortField{"Kaputt", 1}));
}

// Move(3,0) takes entry 4 to the front, giving 4,1,2,3. Move(1,2) moves 1 behind 2, giving
// 4,2,1,3. IndexOfNumber then finds number 3 at position 3.
TEST(SortFieldsTest, MoveShiftsTheEntriesBetween) {
    TfcSortFields sort;
    for (int i = 1; i <= 4; ++i) sort.Add(std::to_string(i), i);
    sort.Move(3, 0);
    sort.Move(1, 2);
    std::vector<int> numbers;
    for (const auto& f : sort) numbers.push_back(f.Number);
    EXPECT_EQ(numbers, (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(sort.IndexOfNumber(3), 3);
    sort.Move(0, 9);  // out of range: nothing
    EXPECT_EQ(sort[0].Number, 4);
}

}  // namespace
}  // namespace vk::test
