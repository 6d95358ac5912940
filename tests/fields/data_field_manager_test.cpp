/*
 * Tests the data field managers. TfcCustomDataFieldManager moves over an IDataFieldOwner's result
 * list, reading an entry each time its position lands on a valid record, and the fake owner
 * records those reads. The base TDataFieldManager refuses positioning and categories. Further
 * tests cover sample values, lookup by ID with temporary options, and the built-in filler field.
 * Managers bind to an owner only in an overriding Initialize, so tests that need a bound manager
 * subclass it.
 */
#include "fields/data_field_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

// A result list of `count` entries that records which entries were read.
class FakeOwner : public IDataFieldOwner {
public:
    explicit FakeOwner(int count) : count_(count) {}
    int ResultCount() const override { return count_; }
    // The asserts fail the test if navigation asks for an entry outside 0..count-1.
    void ReadResultRecord(int index) override {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, count_);
        reads.push_back(index);
    }
    std::vector<int> reads;

private:
    int count_;
};

TEST(CustomFieldManager, BaseInitializeBindsNothing) {
    FakeOwner owner(3);
    TfcCustomDataFieldManager m(0);
    // A new manager starts before the first record, at RecNo -1.
    EXPECT_EQ(m.RecNo, -1);
    EXPECT_TRUE(m.IsBOF());
    m.Initialize(&owner);  // the base registers nothing and binds nothing
    EXPECT_EQ(m.Owner(), nullptr);
    EXPECT_EQ(m.FieldCount(), 0);
}

class Navigation : public ::testing::Test {
protected:
    // A manager bound to an owner, as a concrete catalogue does in Initialize.
    struct BoundManager : TfcCustomDataFieldManager {
        BoundManager() : TfcCustomDataFieldManager(0) {}
        // Storing the owner in owner_ is all the binding that navigation needs.
        void Initialize(IDataFieldOwner* owner) override { owner_ = owner; }
    };
    FakeOwner owner{3};
    BoundManager m;
    void SetUp() override { m.Initialize(&owner); }
};

TEST_F(Navigation, FirstNextToEofReadsEachEntryOnce) {
    EXPECT_EQ(m.RecordCount(), 3);
    std::vector<int> seen;
    // First reads entry 0 and each Next reads the following one. Once RecNo equals the count,
    // IsEOF is true and nothing more is read.
    for (m.First(); !m.IsEOF(); m.Next()) seen.push_back(m.GetRecordIndex());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(owner.reads, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.RecNo, 3);
    m.Next();  // already at the end
    EXPECT_EQ(m.RecNo, 3);
    EXPECT_EQ(owner.reads.size(), 3u);
}

TEST_F(Navigation, PriorLastAndSetRecNo) {
    m.First();
    // Prior on the first record leaves RecNo at 0 and reads nothing. The reads are therefore 0
    // (First), 2 (Last) and 1 (Prior).
    m.Prior();
    EXPECT_EQ(m.RecNo, 0);
    m.Last();
    EXPECT_EQ(m.RecNo, 2);
    m.Prior();
    EXPECT_EQ(m.RecNo, 1);
    // Setting RecNo to the count moves to the end without a read.
    m.SetRecNo(3);
    EXPECT_TRUE(m.IsEOF());
    EXPECT_EQ(owner.reads, (std::vector<int>{0, 2, 1}));
    // The owner still reports three entries, yet RecordCount becomes 0.
    m.SetHasRecords(false);
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST(CustomFieldManager, LastOnEmptyResultReadsNothing) {
    struct M : TfcCustomDataFieldManager {
        M() : TfcCustomDataFieldManager(0) {}
        void Initialize(IDataFieldOwner* o) override { owner_ = o; }
    } m;
    FakeOwner owner(0);
    m.Initialize(&owner);
    // With zero entries, Last and First read nothing and leave the manager at the end.
    m.Last();
    m.First();
    EXPECT_TRUE(owner.reads.empty());
    EXPECT_TRUE(m.IsEOF());
}

TEST(BaseFieldManager, RefusesRecordsAndCategories) {
    TDataFieldManager m(42);
    EXPECT_EQ(m.Tag, 42);
    try {
        m.SetRecNo(0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "SetRecNo not allowed in base class.");
    }
    // Without an overridden CreateCategories there are no categories: the ID reads -1 and setting
    // one throws.
    EXPECT_EQ(m.Categories(), nullptr);
    EXPECT_EQ(m.GetCategoryID(), -1);
    try {
        m.SetCategoryID(5);
        FAIL();
    } catch (const EDataFieldMgrError& e) {
        EXPECT_STREQ(e.what(), "Categories not created.");
    }
}

TEST(BaseFieldManager, CategoryChecks) {
    struct M : TDataFieldManager {
        M() : TDataFieldManager(0) {}
        // One category with ID 7, so the only valid index is 0.
        std::unique_ptr<TDataFieldCategories> CreateCategories() override {
            auto list = std::make_unique<TDataFieldCategories>();
            list->push_back(std::make_unique<TDataFieldCategory>(TDataFieldCategory{7}));
            return list;
        }
    } m;
    EXPECT_NO_THROW(m.SetCategoryID(7));
    try {
        m.SetCategoryIndex(1);
        FAIL();
    } catch (const EDataFieldMgrError& e) {
        EXPECT_STREQ(e.what(), "Category index out of range (min 0 max 0 value 1).");
    }
    try {
        m.SetCategoryID(8);
        FAIL();
    } catch (const ECategoryIDNotFound& e) {
        EXPECT_STREQ(e.what(), "Category ID 8 not found.");
    }
}

TEST(BaseFieldManager, SampleValues) {
    TDataFieldManager m(0);
    // Numeric types give "0" and booleans nothing. Text types give the upper-cased caption, where
    // ß becomes "SS" and Ü stays.
    struct Case {
        std::uint8_t type;
        const char* caption;
        const char* sample;
    } cases[] = {
        {dtInteger, "x", "0"},
        {dtFloat, "x", "0"},
        {dtCurrency, "x", "0"},
        {dtBoolean, "x", ""},
        {dtAlphanumeric, "Straße", "STRASSE"},
        {dtInfo, "Übergabe-ID", "ÜBERGABE-ID"},
    };
    for (const Case& c : cases) {
        TDataFieldDef d(1, 1, "n");
        d.Caption = c.caption;
        d.DataType = c.type;
        EXPECT_EQ(m.GetSampleValue(d), c.sample) << int(c.type);
    }
    TDataFieldDef date(1, 1, "d");
    date.DataType = dtDate;
    EXPECT_EQ(m.GetSampleValue(date).size(), 10u);  // dd.mm.yyyy
    // In SampleMode, GetValue returns the sample instead of a field value.
    m.SampleMode = true;
    EXPECT_EQ(m.GetValue(date).size(), 10u);
}

// A manager whose values show the option text in force, and fail on demand.
struct EchoManager : TfcCustomDataFieldManager {
    EchoManager() : TfcCustomDataFieldManager(0) {}
    bool fail = false;
    // Returning the options shows which option text is in force during the call.
    std::string GetFieldValue(const TDataFieldDef& d) override {
        if (fail) throw Exception("kaputt");
        return d.Options;
    }
};

TEST(FieldManager, GetValueByIDUsesAndRestoresOptions) {
    EchoManager m;
    // RegisterField only builds the definition, which reaches the list through Defs->Add.
    auto d = m.RegisterField(2002, 108, "FrkDat", "Datum", dtDate, 0, -1);
    d->Options = "eigene";
    m.Defs->Add(std::move(d));
    // The options passed replace the definition's own for this call and are restored afterwards,
    // also when GetFieldValue throws. Group -1 lets item 108 find the definition by itself.
    EXPECT_EQ(m.GetValueByID(-1, 108, "", "1|3|yy"), "1|3|yy");
    EXPECT_EQ(m.Defs->Items(0)->Options, "eigene");
    m.fail = true;
    EXPECT_THROW(m.GetValueByID(2002, -1, "FrkDat", "x"), Exception);
    EXPECT_EQ(m.Defs->Items(0)->Options, "eigene");
    try {
        // Neither item 5 nor the name "Nix" matches, so the lookup throws with group, item and
        // name in the message.
        m.GetValueByID(2002, 5, "Nix", "");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Item not found GroupID: 2002 ItemID: 5 Content: Nix");
    }
}

// A manager that knows only the string form still serves the export's buffer form.
TEST(FieldManager, BufferFormFallsBackToTheStringForm) {
    EchoManager m;
    TDataFieldDef d(1, 2, "x");
    d.Options = "Wert";
    std::string buffer = "vorher, und länger als der Wert";
    // The whole buffer is replaced, so no tail of the longer old text remains, and exceptions from
    // the string form pass through.
    m.GetValue(d, buffer);
    EXPECT_EQ(buffer, "Wert");
    m.fail = true;
    EXPECT_THROW(m.GetValue(d, buffer), Exception);
}

TEST(FieldManager, RegisterFieldAndFillerField) {
    TfcCustomDataFieldManager m(0);
    // ByteTag2 is a uint8_t, so 300 becomes 44. Without an editor callback, HasOptionsEditor is
    // false.
    auto d = m.RegisterField(3, 4, "N", "C", dtAlphanumeric, 12, -1, nullptr, nullptr, -1, 300, "o");
    EXPECT_EQ(d->ByteTag1, 0);
    EXPECT_EQ(d->ByteTag2, static_cast<std::uint8_t>(300));
    EXPECT_EQ(d->Options, "o");
    EXPECT_FALSE(d->HasOptionsEditor());

    bool edited = false;
    // Registering the filler adds one definition, group 8 item 230, and creates group 8
    // "Sonstiges" with that definition linked. The callback becomes its options editor.
    m.RegisterFillerField([&](TWindowRef, std::string&, std::intptr_t) { return edited = true; });
    ASSERT_EQ(m.FieldCount(), 1);
    TDataFieldDef& filler = *m.Defs->Items(0);
    EXPECT_EQ(filler.GroupID, 8);
    EXPECT_EQ(filler.ItemID, 230);
    EXPECT_EQ(filler.Name, "Füllfeld");
    EXPECT_EQ(filler.Caption, "Füllfeld");
    EXPECT_EQ(filler.Size, 10);
    EXPECT_EQ(filler.ByteTag2, 231);
    ASSERT_EQ(m.Defs->FindGroup(8)->Caption, "Sonstiges");
    EXPECT_EQ(m.Defs->FindGroup(8)->Fields.size(), 1u);
    std::string options;
    EXPECT_TRUE(filler.OnEditOptions(TWindowRef(), options, 0));
    EXPECT_TRUE(edited);

    // The filler's value is the option text after the version field, blanks kept, and empty
    // options give an empty text. The same item number in group 9 gives nothing.
    EXPECT_EQ(m.GetValue(filler), "");
    filler.Options = "1|  ;  ";
    EXPECT_EQ(m.GetValue(filler), "  ;  ");
    EXPECT_TRUE(m.HasValue(filler));
    TDataFieldDef other(9, 230, "x");
    other.Options = "1|A";
    EXPECT_EQ(m.GetValue(other), "");

    std::string description;
    filler.OnGetDescription(8, 230, description);
    EXPECT_EQ(description.rfind("Mit diesem Feld können Sie beliebigen Text", 0), 0u);
    EXPECT_EQ(m.GetFieldDescription(2002, 230), "");
}

TEST(FieldManager, DefaultFieldsHookAndAssign) {
    TfcCustomDataFieldManager a(0), b(0);
    // A null editor still registers the filler, and the OnGetDefaultFields hook is set.
    a.RegisterFillerField(nullptr);
    TDataFieldDefs list;
    list.Add(std::make_unique<TDataFieldDef>(1, 1, "x"));
    ASSERT_TRUE(a.OnGetDefaultFields);
    a.OnGetDefaultFields(list);  // the base has no default fields
    // The earlier entry is gone, so the hook replaces the list's contents rather than adding to
    // them.
    EXPECT_EQ(list.Count(), 0);
    // AssignFields copies both definitions and groups, and ClearFields then empties only b.
    b.AssignFields(a);
    EXPECT_EQ(b.FieldCount(), 1);
    EXPECT_NE(b.Defs->FindGroup(8), nullptr);
    b.ClearFields();
    EXPECT_EQ(b.FieldCount(), 0);
}

}  // namespace
}  // namespace vk
