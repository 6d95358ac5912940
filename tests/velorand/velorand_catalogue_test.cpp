/*
 * Tests TVelorandDataFieldManager against a fake owner whose result entries are delimited record
 * lines made from DeliveredValue, so every expected value can be derived from the field index.
 * SetUp gives three records, the second without a franking date, and binds the manager to the
 * fake. The tests check the catalogue's definitions and groups, the default export list, the value
 * of every delivery field and of the decoded texts, the buffer form of GetValue, the franking date
 * options and the source file name with the running number. Values come from the fake's current
 * record, which the tests also change directly.
 */
#include "velorand/velorand_data_field_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "common/codepage.h"
#include "velorand/vl_datensatz.h"
#include "velorand/vl_format.h"

namespace vk {
namespace {

// The value the test record carries in delivery field `index`, as it is written into the line.
std::string DeliveredValue(int index) {
    // Integer fields get 1000 plus their index (index 5 would give "1005"), except VelRndID, which
    // gets -7 so that a negative number is exercised; text fields carry their key and an "ä" to
    // exercise the code page.
    switch (VLFields[index].Kind) {
    case TVLFieldKind::Integer:
        return std::to_string(index == vfVelRndID ? -7 : 1000 + index);
    case TVLFieldKind::Date:
        return "2011-03-05";
    default:
        return "Wert " + std::string(VLFields[index].Key) + " ä";
    }
}

// One delimited record line holding DeliveredValue for every field, in the delivery's code page.
std::string RecordLine(const std::string& frkDat = "2011-03-05") {
    // Fields are quoted and separated by ';'; passing an empty frkDat leaves the franking date as
    // "".
    std::string line;
    for (int i = 0; i < kVLFieldCount; ++i) {
        if (i) line += ';';
        line += '"' + (i == vfFrkDat ? frkDat : DeliveredValue(i)) + '"';
    }
    // The line is converted to Windows-1252, so "ä" arrives as a single byte.
    return ToCodePage(line, CodePage::Windows1252);
}

// The Velorand record manager as the catalogue sees it: result entries are delimited lines.
class FakeVelorandOwner : public IDataFieldOwner, public IVelorandFieldSource {
public:
    std::vector<std::string> lines;
    std::string fileName = "/daten/lieferung/adressen.csv", archiveName;
    bool validFile = true;
    TVLDatensatz record;

    int ResultCount() const override { return static_cast<int>(lines.size()); }
    // lines.at throws for an index outside the result list.
    void ReadResultRecord(int index) override { record.ParseCsv(lines.at(index)); }
    const TVLDatensatz& CurrentDatensatz() const override { return record; }
    bool CurrentSourceFile(std::string& file, std::string& archive) const override {
        file = fileName;
        archive = archiveName;
        return validFile;
    }
};

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Record 1 (the second) lacks a franking date; FrankingDateFollowsItsOptions and
        // BufferFormReplacesTheBufferWithTheSameValue rely on it.
        owner.lines = {RecordLine(), RecordLine(""), RecordLine()};
        fields.Initialize(&owner);
    }
    std::string Value(int item) {
        // A missing definition records a failure and yields an empty string, so the calling test
        // goes on.
        TDataFieldDef* d = fields.Defs->Find(-1, item, "");
        EXPECT_NE(d, nullptr) << item;
        return d ? fields.GetValue(*d) : std::string();
    }
    FakeVelorandOwner owner;
    TVelorandDataFieldManager fields{0};
};

TEST_F(Catalogue, DefinitionsGroupsAndDescriptions) {
    // The catalogue starts with item 158 and ends with 157 and 230; the tenth group has ID 8.
    ASSERT_EQ(fields.FieldCount(), 67);
    EXPECT_EQ(fields.Defs->Items(0)->ItemID, 158);
    EXPECT_EQ(fields.Defs->Items(65)->ItemID, 157);
    EXPECT_EQ(fields.Defs->Items(66)->ItemID, 230);
    ASSERT_EQ(fields.Defs->Groups.Count(), 10);
    EXPECT_EQ(fields.Defs->Groups.Items(2)->Caption, "Datamatrixcode");
    EXPECT_EQ(fields.Defs->Groups.Items(9)->ID, 8);

    std::set<int> items;
    std::size_t linked = 0;
    // The groups' field lists together must hold 67 entries, as many as there are definitions.
    for (int i = 0; i < fields.Defs->Groups.Count(); ++i) linked += fields.Defs->Groups.Items(i)->Fields.size();
    EXPECT_EQ(linked, 67u);
    for (int i = 0; i < fields.FieldCount(); ++i) {
        const TDataFieldDef& d = *fields.Defs->Items(i);
        EXPECT_TRUE(items.insert(d.ItemID).second) << d.ItemID;
        std::string description;
        ASSERT_TRUE(d.OnGetDescription);
        d.OnGetDescription(d.GroupID, d.ItemID, description);
        EXPECT_FALSE(description.empty()) << d.ItemID;
        // Only the franking date (108) and the filler (230) have an options editor.
        EXPECT_EQ(d.HasOptionsEditor(), d.ItemID == 108 || d.ItemID == 230) << d.ItemID;
    }
    const TDataFieldDef& prodId = *fields.Defs->Find(-1, 106, "");
    EXPECT_EQ(prodId.Caption, "Produktschlüssel");
    EXPECT_EQ(prodId.DataType, dtAlphanumeric);
    EXPECT_EQ(prodId.Size, 5);
    EXPECT_EQ(prodId.Decimals, 0);
    EXPECT_EQ(fields.Defs->Find(2007, -1, "NSA_OrtPostf")->Caption, "Ort (Postfach)");
    EXPECT_EQ(fields.GetFieldDescription(2002, 157),
              "Reserve. (Dieses Feld ist für spätere Ergänzungen reserviert und derzeit ohne Inhalt.)");
    // The filler has a description in group 8 but none in group 2000.
    EXPECT_EQ(fields.GetFieldDescription(2000, 230), "");
    EXPECT_NE(fields.GetFieldDescription(8, 230), "");
}

TEST_F(Catalogue, DefaultExportFields) {
    TDataFieldDefsEx list;
    list.AddGroup(std::make_unique<TDataGroup>(1, "alt"));
    list.Add(std::make_unique<TDataFieldDef>(1, 1, "alt"));
    ASSERT_TRUE(fields.OnGetDefaultFields);
    // The list is prefilled with a group and a field; the counts below show the call replaces
    // them: 56 fields, no groups.
    fields.OnGetDefaultFields(list);
    ASSERT_EQ(list.Count(), 56);
    EXPECT_EQ(list.Groups.Count(), 0);
    for (int i = 0; i < 56; ++i) {
        const TDataFieldDef& d = *list.Items(i);
        EXPECT_EQ(d.ItemID, 101 + i);
        // Item 101 + i is delivery field i; its name may be a shortened key, so only a prefix of
        // the key must match.
        EXPECT_EQ(d.Name, VLFields[i].Key.substr(0, d.Name.size())) << d.ItemID;  // "...Postf(ach)"
        EXPECT_EQ(d.Caption, d.Name);
    }
    EXPECT_EQ(list.Items(2)->Caption, "VelRndID");
    EXPECT_TRUE(list.Items(7)->HasOptionsEditor());  // franking date
}

TEST_F(Catalogue, ValuesOfAParsedRecord) {
    fields.First();
    for (int index = 0; index < kVLFieldCount; ++index) {
        const int item = 101 + index;
        // Dates are shown as dd.mm.yyyy: "2011-03-05" becomes "05.03.2011".
        const std::string expected = VLFields[index].Kind == TVLFieldKind::Date ? "05.03.2011" : DeliveredValue(index);
        EXPECT_EQ(Value(item), expected) << item;
    }
    EXPECT_EQ(Value(103), "-7");
    EXPECT_EQ(Value(302), owner.record.Header.GetFehlercodeText());
    EXPECT_EQ(Value(304), owner.record.Matrixcode.GetProdVarText());
    EXPECT_EQ(Value(307), owner.record.Matrixcode.GetFrkArtText());
    EXPECT_EQ(Value(318), owner.record.Schicksaal.GetSdgSText());
    EXPECT_EQ(Value(319), owner.record.Schicksaal.GetAdrMerkText());
    EXPECT_EQ(Value(320), owner.record.Abrechnung.GetAbrProdAdressText());
    EXPECT_EQ(Value(321), owner.record.Abrechnung.GetAbrProdRetoureText());
    // Changing the fake's record after reading shows that Value reads the current record and does
    // not keep a copy.
    owner.record.Erweiterungen.Reserve = "Reservetext";
    EXPECT_EQ(Value(157), "Reservetext");

    TDataFieldDef unknown(2002, 999, "x");
    EXPECT_EQ(fields.GetValue(unknown), "");
    TDataFieldDef filler(8, 230, "Füllfeld");
    filler.Options = "1|;";
    // The filler's value follows its options: "1|;" yields ";".
    EXPECT_EQ(fields.GetValue(filler), ";");
}

// The export's form fills one reused buffer: every value replaces whatever the buffer held,
// an empty value included (record 1 has no franking date).
TEST_F(Catalogue, BufferFormReplacesTheBufferWithTheSameValue) {
    std::vector<std::unique_ptr<TDataFieldDef>> extra;
    extra.push_back(std::make_unique<TDataFieldDef>(2002, 999, "unbekannt"));
    extra.push_back(std::make_unique<TDataFieldDef>(8, 230, "Füllfeld"));
    extra.back()->Options = "1|;";
    std::string buffer;
    // Both sample mode and normal mode are run over all three records, with two definitions
    // outside the catalogue added.
    for (const bool sample : {false, true}) {
        fields.SampleMode = sample;
        for (fields.First(); !fields.IsEOF(); fields.Next()) {
            std::vector<const TDataFieldDef*> defs;
            for (int i = 0; i < fields.FieldCount(); ++i) defs.push_back(fields.Defs->Items(i));
            for (const auto& d : extra) defs.push_back(d.get());
            for (const TDataFieldDef* d : defs) {
                // The buffer is refilled with 200 'x' before each call, so any leftover character
                // makes the comparison fail.
                buffer.assign(200, 'x');
                fields.GetValue(*d, buffer);
                EXPECT_EQ(buffer, fields.GetValue(*d)) << d->ItemID << " record " << fields.GetRecNo();
            }
        }
    }
    fields.SampleMode = false;
    // On record 1 the stale "alt" must become empty for the missing franking date, and the running
    // number is "2", one more than the record number.
    fields.SetRecNo(1);
    buffer = "alt";
    fields.GetValue(*fields.Defs->Find(-1, 108, ""), buffer);
    EXPECT_EQ(buffer, "");
    fields.GetValue(*fields.Defs->Find(-1, 159, ""), buffer);
    EXPECT_EQ(buffer, "2");
}

TEST_F(Catalogue, FrankingDateFollowsItsOptions) {
    fields.First();
    // The third options part is a date pattern; "1|2|" instead yields the long German form with
    // weekday.
    EXPECT_EQ(fields.GetValueByID(-1, 108, "", "1|3|yyyy\"-\"mm\"-\"dd"), "2011-03-05");
    EXPECT_EQ(fields.GetValueByID(-1, 108, "", "1|2|"), "Samstag, 5. März 2011");
    fields.Next();  // record without franking date
    // Without a franking date, any options yield an empty value.
    EXPECT_EQ(fields.GetValueByID(-1, 108, "", "1|3|yyyy"), "");
    EXPECT_EQ(Value(108), "");
}

TEST_F(Catalogue, SourceFileAndRunningNumber) {
    fields.First();
    // Without an archive the full path is shown; inside an archive only the file name; if
    // CurrentSourceFile fails, nothing.
    EXPECT_EQ(Value(158), "/daten/lieferung/adressen.csv");
    owner.archiveName = "/daten/lieferung.zip";
    owner.fileName = "/tmp/ovfc.tmp/unter/adressen.csv";
    EXPECT_EQ(Value(158), "adressen.csv");
    owner.validFile = false;
    EXPECT_EQ(Value(158), "");

    EXPECT_EQ(Value(159), "1");
    fields.Next();
    fields.Next();
    // The running number counts from 1: after two steps from the first record it is 3.
    EXPECT_EQ(Value(159), "3");
}

}  // namespace
}  // namespace vk
