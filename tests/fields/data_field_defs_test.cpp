/*
 * Tests the field-definition lists, the group tree and their persistence in a MemoryVarPool.
 * TDataFieldDefs owns definitions and finds them by group, item and name, and TDataGroups owns a
 * tree of groups. TDataFieldDefsEx combines both and links each group's Fields to the definitions
 * that carry its number. SaveToPool writes tagged items, which the helpers below spell out byte by
 * byte, and LoadFromPool reads them back, replacing the list and raising on damaged data.
 */
#include "fields/data_field_defs.h"

#include <gtest/gtest.h>

#include "fields/memory_var_pool.h"

namespace vk {
namespace {

using test::MemoryVarPool;

// Returns a definition owned by the caller, with an empty caption unless one is given.
std::unique_ptr<TDataFieldDef> Def(int group, int item, const std::string& name, const std::string& caption = {}) {
    auto d = std::make_unique<TDataFieldDef>(group, item, name);
    d->Caption = caption;
    return d;
}

// Expected stream items, spelled out byte by byte.
std::string Int32(std::int32_t v) {
    // Little-endian: Int32(258) gives bytes 02 01 00 00, and through the unsigned cast Int32(-1)
    // gives four 0xFF bytes.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string Item(char tag, const std::string& payload) {
    std::string item(1, tag);
    item += payload;
    return item;
}
std::string Begin(int version) { return Item('\x01', Int32(version)); }
const std::string End = "\x02";
std::string Integer(std::int32_t v) { return Item('\x06', Int32(v)); }
// A string item is its tag, the byte length as an Int32, then the raw bytes with no terminator.
std::string String(const std::string& s) { return Item('\x08', Int32(static_cast<std::int32_t>(s.size())) + s); }
std::string Byte(std::uint8_t b) { return Item('\x05', std::string(1, static_cast<char>(b))); }

TEST(DataFieldDef, TypeAndDisplayName) {
    TDataFieldDef d(1, 2, "Name");
    // With the high bit set, the type still names a date, so TypeName looks at the type without
    // that bit. An unknown type gives "?!?".
    d.DataType = 0x80 | dtDate;
    EXPECT_EQ(d.TypeName(), "Datum");
    d.DataType = 10;
    EXPECT_EQ(d.TypeName(), "?!?");
    // DisplayName falls back to Name while Caption is empty.
    EXPECT_EQ(d.DisplayName(), "Name");
    d.Caption = "Cap";
    EXPECT_EQ(d.DisplayName(), "Cap");
}

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        defs.Add(Def(2001, 101, "UebgID"));
        defs.Add(Def(2002, 103, "VelRndID"));
        defs.Add(Def(2002, 104, "ProdVar"));
        defs.Add(Def(20005, 500, "Child"));
        defs.Add(Def(20007, 501, "Sibling"));
    }
    TDataFieldDefs defs;
};

TEST_F(FindTest, ByItemNameAndGroupRule) {
    // Group -1 matches any group, and item -1 leaves the name to decide. Names match
    // case-sensitively, and when the item number finds nothing, the name still can, as with {2002,
    // 999, "ProdVar"}. Group 2 finds entries in 20005 and 20007, but 20005 does not reach item 501
    // of group 20007 until sibling matching is switched on.
    struct Case {
        int group, item;
        const char* name;
        const char* found;  // nullptr: nothing
    } cases[] = {
        {-1, 103, "", "VelRndID"}, {2002, -1, "ProdVar", "ProdVar"}, {2002, -1, "prodvar", nullptr},
        {-1, -1, "", nullptr},     {2001, 104, "", nullptr},         {2002, 999, "ProdVar", "ProdVar"},
        {2, 500, "", "Child"},     {20005, 500, "", "Child"},        {2, -1, "Sibling", "Sibling"},
        {20005, 501, "", nullptr},
    };
    for (const Case& c : cases) {
        TDataFieldDef* d = defs.Find(c.group, c.item, c.name);
        if (c.found) {
            ASSERT_NE(d, nullptr) << c.group << "/" << c.item << "/" << c.name;
            EXPECT_EQ(d->Name, c.found);
        } else {
            EXPECT_EQ(d, nullptr) << c.group << "/" << c.item << "/" << c.name;
        }
    }
    // From here on the same search crosses into group 20007.
    defs.SetMatchSiblingGroups(true);
    ASSERT_NE(defs.Find(20005, 501, ""), nullptr);
    EXPECT_EQ(defs.Find(20005, 501, "")->Name, "Sibling");
}

TEST_F(FindTest, ListOperations) {
    // Index 2 is ProdVar, by the order of SetUp.
    TDataFieldDef* prodVar = defs.Items(2);
    EXPECT_EQ(defs.IndexOf(prodVar), 2);
    // Move takes the item out and reinserts it at the target index, while Exchange swaps two
    // positions.
    defs.Move(2, 0);
    EXPECT_EQ(defs.Items(0), prodVar);
    defs.Exchange(0, 4);
    EXPECT_EQ(defs.Items(4), prodVar);
    defs.Remove(prodVar);
    EXPECT_EQ(defs.Count(), 4);
    EXPECT_EQ(defs.IndexOf(prodVar), -1);
    // Out-of-range indexes raise EDataFieldMgrError, whereas TDataGroups::Items returns nullptr.
    EXPECT_THROW(defs.Items(4), EDataFieldMgrError);
    EXPECT_THROW(defs.Delete(-1), EDataFieldMgrError);

    // ExtractAll hands every definition to the caller and leaves the list empty.
    auto extracted = defs.ExtractAll();
    EXPECT_EQ(defs.Count(), 0);
    EXPECT_EQ(extracted.size(), 4u);
}

TEST(DataGroups, FindFullNameAssign) {
    TDataGroups groups;
    auto top = std::make_unique<TDataGroup>(1, "Top");
    auto middle = std::make_unique<TDataGroup>(2, "Mitte");
    middle->AddSubGroup(std::make_unique<TDataGroup>(30000, "Unten"));
    // The test expects 1 when top receives its first sub-group.
    EXPECT_EQ(top->AddSubGroup(std::move(middle)), 1);
    groups.Add(std::move(top));
    groups.Add(std::make_unique<TDataGroup>(4, "Zweite"));

    ASSERT_NE(groups.Find(30000), nullptr);
    // FullName joins the captions from the top group down, separated by dots.
    EXPECT_EQ(groups.Find(30000)->FullName(), "Top.Mitte.Unten");
    EXPECT_EQ(groups.Find(3)->Caption, "Unten");  // a parent number finds its child numbers
    EXPECT_EQ(groups.Find(2)->Caption, "Mitte");
    EXPECT_EQ(groups.Find(4)->Caption, "Zweite");
    EXPECT_EQ(groups.Find(5), nullptr);
    EXPECT_EQ(groups.Items(2), nullptr);
    EXPECT_EQ(groups.Items(-1), nullptr);

    TDataGroups copy;
    // Assign builds new group objects, as the differing pointer shows, and sets Parent links
    // inside the copy.
    copy.Assign(groups);
    ASSERT_EQ(copy.Count(), 2);
    TDataGroup* bottom = copy.Find(30000);
    ASSERT_NE(bottom, nullptr);
    EXPECT_NE(bottom, groups.Find(30000));
    EXPECT_EQ(bottom->FullName(), "Top.Mitte.Unten");
    EXPECT_EQ(bottom->Parent->Parent, copy.Items(0));
}

TEST(DataFieldDefsEx, LinksAndUnlinksDefinitions) {
    TDataFieldDefsEx defs;
    defs.Add(Def(10, 1, "A"));  // group added later: linked by AddGroup
    defs.AddGroup(std::make_unique<TDataGroup>(10, "Zehn"));
    defs.Add(Def(10, 2, "B"));
    defs.Add(Def(11, 3, "Ohne"));  // no such group: stays unlinked, stays in the list
    TDataGroup* group = defs.FindGroup(10);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Fields.size(), 2u);
    // Links that already exist are not added again, so the group still holds two.
    defs.LinkAllFields();
    EXPECT_EQ(group->Fields.size(), 2u);  // no double links
    EXPECT_EQ(defs.Count(), 3);

    // Removing or deleting a definition also takes it out of its group's Fields.
    defs.Remove(defs.Items(0));
    ASSERT_EQ(group->Fields.size(), 1u);
    EXPECT_EQ(group->Fields[0]->Name, "B");
    defs.Delete(0);
    EXPECT_TRUE(group->Fields.empty());

    TDataFieldDefsEx copy;
    // The copy gets its own groups and new definition objects.
    copy.Assign(defs);
    ASSERT_EQ(copy.Count(), 1);
    ASSERT_NE(copy.FindGroup(10), nullptr);
    EXPECT_NE(copy.Items(0), defs.Items(0));
}

TEST(DataFieldDefsEx, AssignCopiesEveryMember) {
    TDataFieldDefs source;
    auto d = Def(5, 6, "N", "C");
    d->Options = "1|x";
    d->Decimals = -1;
    d->Size = 12;
    d->DataType = dtDate;
    d->ByteTag1 = 3;
    d->ByteTag2 = 231;
    d->UserData = 77;
    d->OnEditOptions = [](TWindowRef, std::string& o, std::intptr_t) {
        o = "edited";
        return true;
    };
    source.Add(std::move(d));

    TDataFieldDefsEx target;
    target.AddGroup(std::make_unique<TDataGroup>(5, "G"));
    // Assigning from a plain list clears the target's groups, since there are none to copy. Every
    // definition member, callbacks included, is copied.
    target.Assign(source);
    EXPECT_EQ(target.Groups.Count(), 0);  // a plain list has no groups to copy
    const TDataFieldDef& c = *target.Items(0);
    EXPECT_EQ(c.Options, "1|x");
    EXPECT_EQ(c.Decimals, -1);
    EXPECT_EQ(c.Size, 12);
    EXPECT_EQ(c.DataType, dtDate);
    EXPECT_EQ(c.ByteTag1, 3);
    EXPECT_EQ(c.ByteTag2, 231);
    EXPECT_EQ(c.UserData, 77);
    ASSERT_TRUE(c.HasOptionsEditor());
    std::string options;
    EXPECT_TRUE(c.OnEditOptions(TWindowRef(), options, 0));
    EXPECT_EQ(options, "edited");
}

TEST(FieldPersistence, DefinitionListBytes) {
    TDataFieldDefs defs;
    auto d = Def(2002, 104, "ProdVar", "Größe");
    d->Options = "1|3|yy";
    d->Decimals = -1;
    d->DataType = dtInteger;
    d->ByteTag1 = 1;
    d->ByteTag2 = 231;
    defs.Add(std::move(d));

    // StartWriting must precede SaveToPool and StartReading must precede LoadFromPool, because the
    // pool's byte string is the stream.
    MemoryVarPool pool;
    pool.StartWriting();
    defs.SaveToPool(pool);
    // The list block (version 0) holds the count, then one block per definition with GroupID,
    // ItemID, Name, Caption, Options, Decimals, Size (0 when unset), DataType and the two byte
    // tags. The caption is stored in ISO-8859-1, so ö and ß become 0xF6 and 0xDF.
    const std::string expected = Begin(0) + Integer(1) + Begin(0) + Integer(2002) + Integer(104) + String("ProdVar") +
                                 String(
                                     "Gr\xF6\xDF"
                                     "e") +
                                 String("1|3|yy") + Integer(-1) + Integer(0) + Integer(dtInteger) + Byte(1) +
                                 Byte(231) + End + End;
    EXPECT_EQ(pool.Items(), expected);
}

TEST(FieldPersistence, ListWithGroupsRoundTrip) {
    TDataFieldDefsEx defs;
    auto top = std::make_unique<TDataGroup>(7, "Oben");
    top->AddSubGroup(std::make_unique<TDataGroup>(70001, "Unten"));
    defs.AddGroup(std::move(top));
    auto a = Def(70001, 1, "A", "Erstes");
    a->Size = 30;
    a->Options = "1|Text";
    // The whole type byte, high bit included, survives the round trip.
    a->DataType = 0x85;
    a->OnEditOptions = [](TWindowRef, std::string&, std::intptr_t) { return true; };
    a->OnGetDescription = [](int, int, std::string& t) { t.assign(1, 'x'); };
    defs.Add(std::move(a));
    // Group 99 does not exist, yet the definition is still saved and loaded.
    defs.Add(Def(99, 2, "Verwaist"));
    defs.Add(Def(7, 3, "C"));

    MemoryVarPool pool;
    pool.StartWriting();
    defs.SaveToPool(pool);
    // The groups follow the definitions: outer blocks, the top-level count 1, then each group as
    // ID, caption and sub-group count, with its sub-groups nested inside and every block closed by
    // an End.
    const std::string groupsBlock = Begin(0) + Begin(0) + Integer(1) + Begin(0) + Integer(7) + String("Oben") +
                                    Integer(1) + Begin(0) + Integer(70001) + String("Unten") + Integer(0) + End + End +
                                    End + End;
    ASSERT_GE(pool.Items().size(), groupsBlock.size());
    EXPECT_EQ(pool.Items().substr(pool.Items().size() - groupsBlock.size()), groupsBlock);

    TDataFieldDefsEx loaded;
    loaded.Add(Def(1, 1, "Vorher"));  // loading replaces the list
    pool.StartReading();
    loaded.LoadFromPool(pool);
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TDataFieldDef& x = *defs.Items(i);
        const TDataFieldDef& y = *loaded.Items(i);
        EXPECT_EQ(y.GroupID, x.GroupID);
        EXPECT_EQ(y.ItemID, x.ItemID);
        EXPECT_EQ(y.Name, x.Name);
        EXPECT_EQ(y.Caption, x.Caption);
        EXPECT_EQ(y.Options, x.Options);
        EXPECT_EQ(y.Size, x.Size);
        EXPECT_EQ(y.DataType, x.DataType);
        // Callbacks are not stored, so loaded definitions have neither an options editor nor a
        // description handler.
        EXPECT_FALSE(y.HasOptionsEditor());
        EXPECT_FALSE(y.OnGetDescription);
    }
    ASSERT_NE(loaded.FindGroup(70001), nullptr);
    EXPECT_EQ(loaded.FindGroup(70001)->FullName(), "Oben.Unten");
    ASSERT_EQ(loaded.FindGroup(70001)->Fields.size(), 1u);
    EXPECT_EQ(loaded.FindGroup(70001)->Fields[0], loaded.Items(0));
    // Group 7 is requested by "C": the pre-order search finds "Oben" itself.
    ASSERT_EQ(loaded.FindGroup(7)->Fields.size(), 1u);
    EXPECT_EQ(loaded.FindGroup(7)->Fields[0]->Name, "C");
}

TEST(FieldPersistence, DefinitionReadsNewerBlockVersionsAndLowByteOfType) {
    MemoryVarPool pool;
    pool.StartWriting();
    // A list block of version 3 and a definition block of version 5 are still read field by field.
    // DataType 0x1234501 keeps only its low byte, 1.
    pool.bytes += Begin(3) + Integer(1) + Begin(5) + Integer(8) + Integer(230) + String("F") + String("") + String("") +
                  Integer(0) + Integer(10) + Integer(0x1234501) + Byte(0) + Byte(231) + End + End;
    pool.StartReading();
    TDataFieldDefs defs;
    defs.LoadFromPool(pool);
    ASSERT_EQ(defs.Count(), 1);
    EXPECT_EQ(defs.Items(0)->DataType, 1);
    EXPECT_EQ(defs.Items(0)->ByteTag2, 231);
}

TEST(FieldPersistence, DamagedStreamsRaiseAndKeepWhatWasRead) {
    TDataFieldDefs defs;
    defs.Add(Def(1, 1, "A"));
    defs.Add(Def(1, 2, "B"));
    MemoryVarPool pool;
    pool.StartWriting();
    defs.SaveToPool(pool);
    // Cutting the last 10 bytes makes LoadFromPool throw EVarPoolError, while definition A, read
    // in full, stays in the list.
    pool.bytes.resize(pool.bytes.size() - 10);  // cut into the second definition
    pool.StartReading();
    TDataFieldDefs loaded;
    EXPECT_THROW(loaded.LoadFromPool(pool), EVarPoolError);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0)->Name, "A");

    // A huge count must end at the end of the data, not allocate for it.
    pool.StartWriting();
    pool.bytes += Begin(0) + Integer(0x7FFFFFFF);
    pool.StartReading();
    EXPECT_THROW(loaded.LoadFromPool(pool), EVarPoolError);
    // The list was emptied before reading, so A from the previous load is gone as well.
    EXPECT_EQ(loaded.Count(), 0);

    // Deeply nested groups are refused instead of exhausting the stack.
    pool.StartWriting();
    pool.bytes += Begin(0) + Integer(1);
    // Each level is a group with an empty caption that announces one sub-group, giving 200 open
    // levels. The depth limit raises EDataFieldMgrError.
    for (int i = 0; i < 200; ++i) pool.bytes += Begin(0) + Integer(i) + String("") + Integer(1);
    pool.StartReading();
    TDataGroups groups;
    EXPECT_THROW(groups.LoadFromPool(pool), EDataFieldMgrError);
}

}  // namespace
}  // namespace vk
