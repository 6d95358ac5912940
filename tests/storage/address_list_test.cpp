/*
 * Tests TAddressList through TTestList, a subclass that supplies record count, position and state
 * changes while calling the base methods first. Because the base checks run before the subclass
 * changes anything, a refused Open, Close, GoTo or Post leaves state, position and the visited
 * list as they were. The tests cover record navigation, the error messages for each wrong state,
 * the growth of the field value buffer, and whether FillFieldValue leaves a list exactly as
 * SetFieldValue followed by SetFieldObject would.
 */
#include "storage/address_list.h"

#include <string>
#include <utility>
#include <vector>

#include "storage_test_util.h"

namespace vk {
namespace {

using test::ExpectError;

// A list of `count` records that can be browsed, edited and appended to.
class TTestList : public TAddressList {
public:
    // One field definition is added per column, named F0, F1 and so on. The number of columns
    // bounds the valid field indexes, so with five columns index 5 is refused.
    TTestList(int count, int columns) : TAddressList("Liste"), count_(count) {
        for (int i = 0; i < columns; ++i) {
            std::string name = "F";
            name += std::to_string(i);
            FieldDefs().AddField(name, 1, 10, 0);
        }
    }
    bool Active() const override { return State() != alsClosed; }
    std::int32_t RecNo() const override { return recNo_; }
    std::int32_t RecordCount() const override { return count_; }
    void Open() override {
        TAddressList::Open();
        SetState(alsBrowse);
    }
    void Close() override {
        TAddressList::Close();
        SetState(alsClosed);
    }
    // The base GoTo checks the index and browse mode first, so recNo_ and visited change only
    // after a jump it accepts.
    void GoTo(std::int32_t index) override {
        TAddressList::GoTo(index);
        recNo_ = index;
        visited.push_back(index);
    }
    void Edit() override {
        TAddressList::Edit();
        SetState(alsEdit);
    }
    void Post() override {
        TAddressList::Post();
        SetState(alsBrowse);
    }
    // Each changed field index is recorded here; after an update bracket a single -1 is recorded
    // instead.
    void FieldChanged(int index) override { changes.push_back(index); }

    std::vector<int> visited;
    std::vector<int> changes;

private:
    int count_;
    int recNo_ = 0;
};

TEST(RecordList, LoopVisitsEveryRecordOnce) {
    TTestList list(3, 1);
    list.Open();
    std::vector<int> seen;
    // With three records the loop sees 0, 1 and 2 and ends still positioned on record 2. IsEOF
    // becomes true when Next is called on the last record, so RecNo does not move past the end.
    for (list.First(); !list.IsEOF(); list.Next()) seen.push_back(list.RecNo());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.RecNo(), 2);
    // Prior clears the end flag again, and Last sets it on record 2.
    list.Prior();
    EXPECT_EQ(list.RecNo(), 1);
    EXPECT_FALSE(list.IsEOF());
    list.Last();
    EXPECT_EQ(list.RecNo(), 2);
    EXPECT_TRUE(list.IsEOF());

    // On an empty list First reaches the end without any GoTo call, so visited stays empty.
    TTestList empty(0, 1);
    empty.Open();
    empty.First();
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_TRUE(empty.visited.empty());
}

TEST(RecordList, Messages) {
    TTestList list(2, 1);
    // Before Open, the data list error message starts with the list name and a CR.
    ExpectError<EDataListError>([&] { list.IsBOF(); }, "Liste\ris not opened.");
    ExpectError<EDataListError>([&] { list.SetDeleted(true); }, "Must not write deleted-property (ReadOnly).");
    ExpectError<EDataListError>([&] { list.SetIgnored(true); }, "Must not write ignored-property (ReadOnly).");
    ExpectError<EAddressListError>([&] { list.Close(); }, "AdressList not opened.");
    ExpectError<EAddressListError>([&] { list.GetFieldValue(0); }, "AdressList not in browse mode.");
    list.Open();
    EXPECT_TRUE(list.IsBOF());
    ExpectError<EAddressListError>([&] { list.Open(); }, "AdressList is already opened.");
    // Two records give valid indexes 0 and 1, so 2 is refused.
    ExpectError<EAddressListError>([&] { list.GoTo(2); }, "Jump to non-existing record # 2");
    ExpectError<EAddressListError>([&] { list.Post(); }, "AdressList not in edit mode.");
    ExpectError<EAddressListError>([&] { list.RaiseNotInEditMode(); }, "AdressList not in edit mode.");
    ExpectError<EAddressListError>([&] { list.SetFieldValue(0, "x"); },
                                   "AddressList befindet sich nicht im Schreibmodus.");
    // In append mode, Append, Edit, GoTo and Close are all refused, and the state stays alsAppend.
    list.Append();
    ExpectError<EAddressListError>([&] { list.Append(); }, "AddressList kann nicht in Anhängemodus wechseln.");
    ExpectError<EAddressListError>([&] { list.Edit(); }, "AdressList can't edit addresses.");
    ExpectError<EAddressListError>([&] { list.GoTo(0); }, "AdressList not in browse mode.");
    ExpectError<EAddressListError>([&] { list.Close(); }, "AdressList in edit mode.");
    EXPECT_EQ(list.State(), alsAppend);
}

TEST(AddressList, ValueBufferGrowsToTheColumn) {
    TTestList six(1, 6);
    six.Open();
    six.Append();
    EXPECT_TRUE(six.Modified());
    // Writing column 5 grows the value buffer to six entries; the skipped entries read as empty.
    six.SetFieldValue(5, "x");
    EXPECT_EQ(six.ValueCount(), 6);
    EXPECT_EQ(six.GetFieldValue(3), "");
    EXPECT_EQ(six.GetFieldValue(5), "x");
    EXPECT_EQ(six.changes, (std::vector<int>{5}));
    six.SetFieldValue(5, "x");  // same text: no notification
    EXPECT_EQ(six.changes, (std::vector<int>{5}));
    // Changes made inside BeginUpdate/EndUpdate are not reported one by one. EndUpdate reports
    // them once as -1.
    six.BeginUpdate();
    six.SetFieldValue(0, "a");
    six.EndUpdate();
    EXPECT_EQ(six.changes, (std::vector<int>{5, -1}));
    int object = 0;
    six.SetFieldObject(2, &object);
    EXPECT_EQ(six.GetFieldObject(2), &object);
    six.Post();
    EXPECT_EQ(six.State(), alsBrowse);
    // Post resets the modified flag, so a fresh Edit starts unmodified.
    six.Edit();
    EXPECT_FALSE(six.Modified());

    TTestList five(1, 5);
    five.Open();
    five.Append();
    ExpectError<EAddressListError>([&] { five.SetFieldValue(5, "x"); }, "Invalid field index in AddressList.");
    ExpectError<EAddressListError>([&] { five.GetFieldValue(-1); }, "Invalid field index in AddressList.");
}

// Filling in place after Append leaves the list as SetFieldValue and SetFieldObject would:
// values, objects, count, modified flag and notifications; out of order, in edit mode and after
// a failed fill as well.
TEST(AddressList, FillFieldValueActsLikeSetFieldValueAndSetFieldObject) {
    int objects[3];
    using Step = std::pair<int, std::string>;  // column, value ("!" = the fill raises)
    // The cases cover an in-order fill with an empty value, an out-of-order fill, a repeated
    // identical value followed by a different one, a failure after a success, and a failure as the
    // very first step.
    const std::vector<std::vector<Step>> cases = {
        {{0, "a"}, {1, ""}, {2, "ccc"}},
        {{0, "a"}, {2, "c"}, {1, "b"}, {1, "b"}, {1, "x"}},
        {{0, "a"}, {1, "!"}},
        {{0, "!"}},
    };
    for (const bool edit : {false, true}) {
        for (const auto& steps : cases) {
            TTestList filled(1, 3), set(1, 3);
            for (TTestList* list : {&filled, &set}) {
                list->Open();
                list->Append();
                if (edit) list->SetState(alsEdit);
                // The modified flag is cleared so that Modified reflects only the steps below.
                list->SetModified(false);
            }
            for (const auto& [column, value] : steps) {
                void* object = &objects[column];
                bool filledFailed = false, setFailed = false;
                try {
                    // The callback writes the new text in place; throwing from it must leave the
                    // list as if that step had never been made.
                    filled.FillFieldValue(column, object, [&](std::string& text) {
                        if (value == "!") throw Exception("kaputt");
                        text = value;
                    });
                } catch (const Exception&) {
                    filledFailed = true;
                }
                // For a failing step the comparison list is left untouched, which is the expected
                // state after the failed fill.
                if (value == "!") {
                    setFailed = true;
                } else {
                    set.SetFieldValue(column, value);
                    set.SetFieldObject(column, object);
                }
                EXPECT_EQ(filledFailed, setFailed);
            }
            EXPECT_EQ(filled.ValueCount(), set.ValueCount());
            EXPECT_EQ(filled.Modified(), set.Modified());
            EXPECT_EQ(filled.changes, set.changes);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(filled.FieldText(i), set.FieldText(i)) << i;
                EXPECT_EQ(filled.GetFieldObject(i), set.GetFieldObject(i)) << i;
            }
        }
    }
    TTestList list(1, 2);
    list.Open();
    list.Append();
    // An index equal to the column count is refused, as SetFieldValue refuses it.
    ExpectError<EAddressListError>([&] { list.FillFieldValue(2, nullptr, [](std::string&) {}); },
                                   "Invalid field index in AddressList.");
}

}  // namespace
}  // namespace vk
