/*
 * Tests column definitions: names made unique ignoring case, checks on address-type sets, saving
 * to and loading from a var pool file, reading an older block layout, and what copying carries
 * over. OnChange counters show how often a list reports a change. AddField reports once per call,
 * while Assign and LoadFromPool each report once for the whole list.
 */
#include "storage/field_defs.h"

#include "storage/var_pool.h"
#include "storage_test_util.h"

namespace vk {
namespace {

using test::ExpectError;
using test::TempDir;

// Provides the identifier that var pool files are written and checked with. Writer and reader use
// the same class, so the headers match.
class TPool : public TFileVarPool {
public:
    using TFileVarPool::TFileVarPool;
    std::string GetIdentifier() const override { return "VK-Felder"; }
};

TEST(FieldDefs, NamesAreMadeUniqueIgnoringCase) {
    TFieldDefs defs;
    int changes = 0;
    defs.OnChange = [&](TFieldDefs&) { ++changes; };
    defs.AddField("PLZ", 1, 5, 0);
    // "plz" clashes with "PLZ" when case is ignored, so it gets the suffix ".1". The third "PLZ"
    // then gets ".2".
    defs.AddField("plz", 1, 5, 0);
    defs.AddField("PLZ", 1, 5, 0);
    defs.AddField("Straße", 1, 5, 0);
    // "STRASSE" keeps its name, so "ß" is not treated as equal to "SS". "STRAßE" does clash with
    // "Straße" and becomes "STRAßE.1".
    defs.AddField("STRASSE", 1, 5, 0);
    defs.AddField("STRAßE", 1, 5, 0);
    EXPECT_EQ(defs[0].Name(), "PLZ");
    EXPECT_EQ(defs[1].Name(), "plz.1");
    EXPECT_EQ(defs[2].Name(), "PLZ.2");
    EXPECT_EQ(defs[4].Name(), "STRASSE");
    EXPECT_EQ(defs[5].Name(), "STRAßE.1");
    EXPECT_EQ(changes, 6);
    // Six entries have indexes 0 to 5, so index 6 is out of range.
    ExpectError<EFieldDefsError>([&] { defs.Items(6); }, "Invalid field index.");

    TFieldDefs copy;
    int copyChanges = 0;
    copy.OnChange = [&](TFieldDefs&) { ++copyChanges; };
    // Assign copies the names exactly as they are, without making them unique again, and reports a
    // single change.
    copy.Assign(defs);
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy[2].Name(), "PLZ.2");
    EXPECT_EQ(copyChanges, 1);
}

TEST(FieldDefs, AddressTypeSetsAreChecked) {
    TFieldDef def;
    TAdrTypes types;
    types.set(3).set(82);
    // A set holding types 3 and 82 is accepted.
    def.SetAdrTypes(types);
    TAdrTypes bad = types;
    bad.set(30).set(25);
    try {
        // Types 30 and 25 are added to the set. The error names 25, both in its message and in
        // FieldType.
        def.SetAdrTypes(bad);
        ADD_FAILURE();
    } catch (const EUnavailableAdrFieldType& e) {
        EXPECT_STREQ(e.what(), "Ungültiger Feldtyp: #25");
        EXPECT_EQ(e.FieldType(), 25);
    }
    // After the rejected set, the field still holds the one it had before.
    EXPECT_EQ(def.AdrTypes(), types);
}

TEST(FieldDefs, PoolRoundTrip) {
    TempDir dir;
    TFieldDefs defs;
    // The display name is given explicitly. In the next line it is left out, and "Betrag" comes
    // back as its display name after loading.
    defs.AddField("Name", 1, 30, -1, {}, "Nachname");
    defs.AddField("Betrag", 6, 12, 2);
    defs[1].SetReservedInt(17);
    defs[1].SetValueLength(9);
    defs[1].SetReservedFlag(true);
    TAdrTypes types;
    types.set(24);
    defs[1].SetAdrTypes(types);
    {
        TPool pool(dir.File("f.cfg"));
        pool.OpenForWriting(0, 1.0);
        defs.SaveToPool(pool);
        // Close writes the file before a second pool reads it back.
        pool.Close();
    }
    TFieldDefs loaded;
    int changes = 0;
    loaded.OnChange = [&](TFieldDefs&) { ++changes; };
    TPool pool(dir.File("f.cfg"));
    pool.Open(vpmRead);
    loaded.LoadFromPool(pool);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded[0].DisplayName(), "Nachname");
    EXPECT_EQ(loaded[0].Decimals(), -1);
    EXPECT_EQ(loaded[0].Index(), 0);  // numbered over the columns without address types
    const TFieldDef& b = loaded[1];
    EXPECT_EQ(b.DisplayName(), "Betrag");
    EXPECT_EQ(b.DataType(), 6);
    EXPECT_EQ(b.Size(), 12);
    EXPECT_EQ(b.Decimals(), 2);
    EXPECT_EQ(b.ReservedInt(), 17);
    EXPECT_EQ(b.ValueLength(), 9);
    EXPECT_TRUE(b.ReservedFlag());
    EXPECT_EQ(b.AdrTypes(), types);
    // This column has an address type, so it keeps its stored index instead of being numbered.
    EXPECT_EQ(b.Index(), -1);
}

// An older column list: version 1 blocks with the 5-byte type set, no Unavailable, no Caption.
TEST(FieldDefs, ReadsOldBlocks) {
    TempDir dir;
    {
        TPool pool(dir.File("old.cfg"));
        pool.OpenForWriting(0, 1.0);
        // The outer block holds the column count, then one block per column.
        pool.BeginBlock(1);
        pool.WriteInteger(2);
        for (int column = 0; column < 2; ++column) {
            pool.BeginBlock(1);
            pool.WriteString(column == 0 ? "Ort" : "Alt");
            pool.WriteInteger(0);
            const std::uint8_t dataType = 1;
            pool.WriteData(&dataType, 1);
            // Column 1 carries type 0, which the system does not know, and bit 33, which the
            // old set did not hold.
            const unsigned char set[5] = {static_cast<unsigned char>(column == 0 ? 0x04 : 0x01), 0, 0, 0, 0x02};
            pool.WriteData(set, 5);
            pool.WriteInteger(20);
            pool.WriteInteger(0);
            pool.WriteInteger(0);
            pool.WriteBoolean(false);
            // The last integer of each column block becomes the column's index.
            pool.WriteInteger(5);
            pool.EndBlock();
        }
        pool.EndBlock();
        pool.Close();
    }
    TPool pool(dir.File("old.cfg"));
    pool.Open(vpmRead);
    TFieldDefs defs;
    defs.LoadFromPool(pool);
    ASSERT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs[0].Caption(), "");
    EXPECT_FALSE(defs[0].Unavailable());
    EXPECT_TRUE(defs[0].AdrTypes().test(2));
    EXPECT_EQ(defs[0].Index(), 5);  // has an address type: not renumbered
    // Type 0 is not a known address type: the set is dropped and the column marked.
    EXPECT_TRUE(defs[1].Unavailable());
    EXPECT_TRUE(defs[1].AdrTypes().none());
    EXPECT_EQ(defs[1].Index(), 0);
}

TEST(FieldDefs, CopyLeavesUnavailableBehind) {
    TFieldDef source;
    source.SetName("X");
    source.SetUnavailable(true);
    source.SetIndex(4);
    TFieldDef copy(source);
    // Copy construction leaves Unavailable behind but keeps Index. Assign copies Unavailable as
    // well.
    EXPECT_FALSE(copy.Unavailable());
    EXPECT_EQ(copy.Index(), 4);
    copy.Assign(source);
    EXPECT_TRUE(copy.Unavailable());
}

}  // namespace
}  // namespace vk
