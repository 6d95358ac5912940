/*
 * Tests TFilterEdit, which works on a copy of a filter-and-sort request and writes it back only
 * when Apply is called, and also tests FilterValueDisplayText. Fill builds a request with two
 * filters and three sort fields numbered 1 to 3. The first filter compares numerically and has the
 * display format "00". The second filter's values start at 1000. Each test edits through
 * TFilterEdit and checks the request before and after Apply.
 */
#include "converter/filter_edit.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Two filters like the Velorand ones: address attributes with a two-digit format, IDs as text.
void Fill(TFilterEditRequest& request, int attributes, int ids) {
    TfcCustomFilter& a = request.Filters.AddFilter("AdrMerk", "Adressmerkmal", CompareNumeric, "00", true,
                                                   "Nummer des Adressmerkmals", "Adressmerkmale");
    for (int i = 1; i <= attributes; ++i) a.Values.Add(std::to_string(i), "", i);
    TfcCustomFilter& v =
        request.Filters.AddFilter("VelRID", "Velorand-ID", CompareNumeric, "", false, "", "Velorand-IDs");
    for (int i = 0; i < ids; ++i) v.Values.Add(std::to_string(1000 + i), "", 1);
    request.SortFields.Add("Velorand-ID", 1);
    request.SortFields.Add("Adressmerkmal", 2);
    request.SortFields.Add("Frankierdatum", 3);
}

// With no format the text is kept as it is, so "05" stays "05". The format "00" pads to two
// digits, leaves a longer number such as "123" whole and turns a non-number such as "abc" into
// "00". Decimal formats show a comma, and "#,##0" groups thousands with dots, so "1234567" becomes
// "1.234.567".
TEST(FilterValueDisplayText, FormatsByDisplayFormat) {
    struct Case {
        const char* value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"5", "", "5"},       {"05", "", "05"},        {"5", "00", "05"},   {"abc", "00", "00"},
        {"123", "00", "123"}, {"2,5", "0.00", "2,50"}, {"x", "0.0", "0,0"}, {"1234567", "#,##0", "1.234.567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterValueDisplayText(c.value, c.format), c.expected) << c.value << " " << c.format;
}

// A filter with a single value has nothing to choose among. An Active flag already set on the
// request is not taken over, SetActive is ignored, and Apply writes the filter back as unfiltered.
TEST(FilterEdit, FilterWithOneValueCannotBeActivated) {
    TFilterEditRequest request;
    Fill(request, 1, 3);
    request.Filters.Items(0).Active = true;  // e.g. from a configuration file
    TFilterEdit edit(request);
    EXPECT_FALSE(edit.CanActivate(0));
    EXPECT_FALSE(edit.Active(0));
    edit.SetActive(0, true);
    EXPECT_FALSE(edit.Active(0));
    edit.Apply();
    EXPECT_EQ(request.Filters.GetSummary(), "Adressmerkmal (ungefiltert); Velorand-ID (ungefiltert)");
}

TEST(FilterEdit, DeselectingOneOfFiveGivesFourOfFive) {
    TFilterEditRequest request;
    Fill(request, 5, 2);
    TFilterEdit edit(request);
    edit.SetActive(0, true);
    // Unticking index 2 changes only the working copy: the request still counts 5 selected until
    // Apply, and afterwards value 2 is deselected and the summary reads 4 of 5.
    edit.SetTicked(0, 2, false);
    EXPECT_EQ(edit.TickedCount(0), 4);
    EXPECT_EQ(request.Filters.Items(0).Values.SelectedCount(), 5);  // nothing applied before OK
    std::string message;
    // CheckOk returns -1 when no tab blocks OK.
    EXPECT_EQ(edit.CheckOk(message), -1);
    edit.Apply();
    EXPECT_EQ(request.Filters.GetSummary(), "Adressmerkmal (4 von 5 ausgewählt); Velorand-ID (ungefiltert)");
    EXPECT_FALSE(request.Filters.Items(0).Values[2].Selected());
}

// An active filter with no ticked value blocks OK: CheckOk returns that filter's index (1) and
// puts its caption into the message. Deactivating the tab lifts the block.
TEST(FilterEdit, OkRefusedWhileActiveTabHasNoTick) {
    TFilterEditRequest request;
    Fill(request, 3, 4);
    TFilterEdit edit(request);
    edit.SetActive(1, true);
    edit.ClearTicks(1);
    std::string message;
    EXPECT_EQ(edit.CheckOk(message), 1);
    EXPECT_EQ(message, "Sie haben noch keinen Wert für den Filter \"Velorand-ID\" ausgewählt.");
    edit.SetActive(1, false);  // an inactive tab may have no tick
    EXPECT_EQ(edit.CheckOk(message), -1);
}

TEST(FilterEdit, InactiveFilterKeepsItsSelection) {
    TFilterEditRequest request;
    Fill(request, 3, 2);
    request.Filters.Items(0).Values.Select(0, false);
    TFilterEdit edit(request);
    // Apply discards the ticks of a filter left inactive, so the request keeps value 0 deselected
    // and 2 of 3 selected.
    edit.TickAll(0);  // ticks of an inactive tab are not applied
    edit.Apply();
    EXPECT_FALSE(request.Filters.Items(0).Active);
    EXPECT_FALSE(request.Filters.Items(0).Values[0].Selected());
    EXPECT_EQ(request.Filters.Items(0).Values.SelectedCount(), 2);
}

// The ticked count must stay right over 100000 values. Inverting 99999 ticks leaves 1, and that
// one is value 7. ClearTicks sets the count to 0 and TickAll sets it to the full count.
TEST(FilterEdit, TickOperationsKeepCountsOnManyValues) {
    TFilterEditRequest request;
    Fill(request, 2, 100000);
    TFilterEdit edit(request);
    EXPECT_EQ(edit.TickedCount(1), 100000);
    edit.SetTicked(1, 7, false);
    edit.SetTicked(1, 7, false);  // a repeated change counts once
    EXPECT_EQ(edit.TickedCount(1), 99999);
    edit.InvertTicks(1);
    EXPECT_EQ(edit.TickedCount(1), 1);
    EXPECT_TRUE(edit.Ticked(1, 7));
    edit.ClearTicks(1);
    EXPECT_EQ(edit.TickedCount(1), 0);
    edit.TickAll(1);
    EXPECT_EQ(edit.TickedCount(1), 100000);
}

// The sort list has indexes 0 to 2. The first entry cannot move up, the last cannot move down, and
// -1 is rejected. MoveDown(0) gives the numbers 2,1,3, and MoveDown(1) then gives 2,3,1.
TEST(FilterEdit, SortListMovesOnlyWithinBoundsAndAppliesOnOk) {
    TFilterEditRequest request;
    Fill(request, 2, 2);
    TFilterEdit edit(request);
    EXPECT_FALSE(edit.CanMoveUp(0));
    EXPECT_FALSE(edit.CanMoveDown(2));
    EXPECT_FALSE(edit.CanMoveUp(-1));
    edit.MoveUp(0);  // refused: nothing changes
    edit.MoveDown(0);
    edit.MoveDown(1);
    EXPECT_EQ(request.SortFields[0].Number, 1);  // working copy only
    edit.Apply();
    EXPECT_EQ(request.SortFields[0].Number, 2);
    EXPECT_EQ(request.SortFields[1].Number, 3);
    EXPECT_EQ(request.SortFields[2].Number, 1);
}

}  // namespace
}  // namespace vk
