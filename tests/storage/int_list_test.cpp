/*
 * Tests TIntList, an integer list with optional sorting, duplicate handling, a value range,
 * attached objects and text keys, and the smaller TOVIntList. Error classes and their exact
 * messages are checked through ExpectError.
 */
#include "storage/int_list.h"

#include "storage_test_util.h"

namespace vk {
namespace {

using test::ExpectError;

// Copies the entries in index order, so expected sequences can be compared with EXPECT_EQ.
std::vector<std::int32_t> Values(const TIntList& list) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i));
    return out;
}

TEST(IntList, SortedInsertAndDuplicateModes) {
    TIntList list;
    list.SetSorted(true);
    // Duplicates are kept by default, so the sorted list holds 5 twice.
    for (int v : {5, 1, 9, 5, 3}) list.Add(v);
    EXPECT_EQ(Values(list), (std::vector<std::int32_t>{1, 3, 5, 5, 9}));
    // Add without a tag leaves the tag at -1.
    EXPECT_EQ(list.Tags(0), -1);
    EXPECT_EQ(list.IndexOf(9), 4);
    EXPECT_EQ(list.IndexOf(4), -1);

    list.SetDuplicates(TDuplicates::Ignore);
    // In Ignore mode, Add returns the index of the value already present and adds nothing.
    EXPECT_EQ(list.Add(9), 4);
    EXPECT_EQ(list.Count(), 5);
    list.SetDuplicates(TDuplicates::Error);
    ExpectError<EDuplicates>([&] { list.Add(3); }, "Liste gestattet keine doppelten Einträge");
    // A new value still goes to its sorted place: 4 lands at index 2, between 3 and 5.
    EXPECT_EQ(list.Add(4), 2);
}

TEST(IntList, Messages) {
    TIntList list;
    int object = 0;
    list.Add(7, &object);
    EXPECT_EQ(list.Objects(0), &object);
    // The message names the entry count, which is 1 both for index 1 and for index -1.
    ExpectError<EIntListError>([&] { list.Items(1); }, "Listenindex überschreitet das Maximum (1)");
    ExpectError<EIntListError>([&] { list.Delete(-1); }, "Listenindex überschreitet das Maximum (1)");
    list.SetMinValue(0);
    list.SetMaxValue(10);
    ExpectError<EIntListError>([&] { list.Add(11); }, "Integer-Wert liegt nicht im festgelegten Wertebereich (0 - 10)");
    // Neither bound may be moved past the other.
    ExpectError<EIntListError>([&] { list.SetMinValue(11); }, "Der Minimalwert ist größer als der Maximalwert");
    ExpectError<EIntListError>([&] { list.SetMaxValue(-1); }, "Der Maximalwert ist kleiner als der Minimalwert");
    list.SetSorted(true);
    // Changes that set a position are refused while the list is sorted.
    ExpectError<EIntListError>([&] { list.Insert(0, 1); }, "Operation für sortierte Listen nicht zulässig");
    ExpectError<EIntListError>([&] { list.SetItem(0, 1); }, "Operation für sortierte Listen nicht zulässig");
}

TEST(IntList, SortsByTextIgnoringCaseAndAccents) {
    TIntList list;
    list.SetSortMode(TIntList::TSortMode::Text);
    list.AddText(1, "Zebra");
    list.AddText(2, "äpfel");
    list.AddText(3, "Birne");
    list.AddText(4, "apfel");
    list.SetSorted(true);
    // Text order ignores case and accents: both spellings of "apfel" come before "Birne", and
    // "Zebra" comes last.
    EXPECT_EQ(Values(list), (std::vector<std::int32_t>{4, 2, 3, 1}));
    // SetText re-sorts, and "zz" moves to the end.
    list.SetText(0, "zz");  // moves to its place
    EXPECT_EQ(Values(list), (std::vector<std::int32_t>{2, 3, 1, 4}));
    // A byte-wise descending order: "ä" (UTF-8 lead byte 0xC3) comes before every ASCII letter.
    list.SetCompare([](const std::string& a, const std::string& b) { return b.compare(a); });
    // The comparator returns a three-way result. Setting it re-sorts the list: "äpfel", then "zz",
    // "Zebra" and "Birne".
    EXPECT_EQ(Values(list), (std::vector<std::int32_t>{2, 4, 1, 3}));
}

TEST(OVIntList, DuplicatesAndSortedSearch) {
    TOVIntList list;
    for (int v : {4, 2, 4}) list.Add(v);
    EXPECT_EQ(list.Count(), 3);
    list.SetSorted(true);
    EXPECT_EQ(list[0], 2);
    // The list is [2, 4, 4] here; the first 4 is at index 1.
    EXPECT_EQ(list.IndexOf(4), 1);
    list.SetDuplicates(TDuplicates::Ignore);
    list.Add(10);
    EXPECT_EQ(list.Add(2), 0);  // the present entry, nothing added
    EXPECT_EQ(list.Count(), 4);
    list.SetDuplicates(TDuplicates::Error);
    // Unlike TIntList, this message includes the duplicate value.
    ExpectError<EDuplicates>([&] { list.Add(10); }, "Liste gestattet keine doppelten Einträge (Wert: 10).");
    ExpectError<EIntListError>([&] { list.Items(4); }, "Listenindex überschreitet das Maximum (4)");
    list.Delete(0);
    // The list held only one 2, so after Delete it can no longer be found.
    EXPECT_EQ(list.IndexOf(2), -1);
}

}  // namespace
}  // namespace vk
