#include "export/export_settings_model.h"

#include <gtest/gtest.h>

#include "fields/data_field_def.h"
#include "fields/data_group.h"

namespace vk {
namespace {

std::unique_ptr<TDataFieldDef> Field(int group, int item, const char* name, const char* caption, std::uint8_t type,
                                     int size, int decimals) {
    auto def = std::make_unique<TDataFieldDef>(group, item, name);
    def->Caption = caption;
    def->DataType = type;
    def->Size = size;
    def->Decimals = decimals;
    return def;
}

// A catalogue of two groups and an export list with a text and a number column.
class ExportSettingsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue.AddGroup(std::make_unique<TDataGroup>(1, " Sendung "));
        catalogue.AddGroup(std::make_unique<TDataGroup>(2, "Betrag"));
        catalogue.Add(Field(1, 1, "SdgNr", "Sendungsnummer", dtAlphanumeric, 20, -1));
        catalogue.Add(Field(2, 2, "Entgelt", "Entgelt in Euro", dtFloat, 12, 4));
        for (int i = 0; i < catalogue.Count(); ++i) {
            auto copy = std::make_unique<TDataFieldDef>(0, 0, "");
            copy->Assign(*catalogue.Items(i));
            copy->Caption.clear();
            fields.Add(std::move(copy));
        }
    }
    TDataFieldDefsEx catalogue;
    TDataFieldDefsEx fields;
};

// A look at other formats shows their names and widths but changes no column; OK with a format
// without widths keeps the user's widths for a later fixed-width or dBase export.
TEST_F(ExportSettingsModelTest, BrowsingFormatsKeepsNamesAndWidths) {
    TExportSettingsModel model(catalogue, fields);
    model.SelectFormatID(kFixedWidthFormatID);
    EXPECT_EQ(model.Refresh()[0].Width, "20");
    model.SelectFormatID(kCsvFormatID);
    EXPECT_EQ(model.Refresh()[0].Width, "");
    model.SelectFormatID(kDBaseFormatID);
    const std::vector<TExportFieldRow> rows = model.Refresh();
    EXPECT_EQ(rows[0].Name, "SDGNR");  // shown as dBase writes it
    EXPECT_EQ(rows[0].Width, "20");
    EXPECT_EQ(rows[1].Width, "12.4");
    model.SelectFormatID(kXmlFormatID);
    EXPECT_EQ(model.Refresh()[0].Name, "SdgNr");
    EXPECT_EQ(fields.Items(0)->DisplayName(), "SdgNr");
    EXPECT_EQ(fields.Items(0)->Size, 20);
    EXPECT_EQ(fields.Items(1)->Decimals, 4);

    EXPECT_TRUE(model.FinishFields().empty());  // XML: nothing to adapt
    EXPECT_EQ(fields.Items(0)->DisplayName(), "SdgNr");
    EXPECT_EQ(fields.Items(0)->Size, 20);
    model.SelectFormatID(kDelimitedFormatID);
    EXPECT_TRUE(model.FinishFields().empty());
    EXPECT_EQ(fields.Items(0)->Size, 20);
    EXPECT_EQ(fields.Items(1)->Size, 12);
    model.SelectFormatID(kDBaseFormatID);
    EXPECT_EQ(model.FinishFields(),
              (std::vector<std::string>{"SdgNr: Bezeichner \"SDGNR\"", "Entgelt: Bezeichner \"ENTGELT\""}));
    EXPECT_EQ(fields.Items(0)->Caption, "SDGNR");
    EXPECT_EQ(fields.Items(0)->Size, 20);
    EXPECT_EQ(fields.Items(1)->Decimals, 4);
}

// What OK changes is named per column, cut widths and decimals first: names, and widths and
// decimals the user had set; widths not set become the format's default without a word; a format
// without a width for a type keeps the column's own.
TEST_F(ExportSettingsModelTest, FinishFieldsNamesWhatTheFormatChanged) {
    fields.Clear();
    fields.Add(Field(1, 1, "SdgNr", "Nr", dtInteger, 0, -1));
    fields.Add(Field(1, 1, "SdgNr", "Sendungsnummer_lang", dtAlphanumeric, 300, -1));
    fields.Add(Field(2, 2, "Entgelt", "a|b", dtFloat, 12, 11));
    fields.Add(Field(1, 1, "SdgNr", "Datum", dtDate, 22, -1));
    TExportSettingsModel model(catalogue, fields);
    model.SelectFormatID(kDBaseFormatID);
    EXPECT_EQ(model.FinishFields(), (std::vector<std::string>{
                                        "Sendungsnummer_lang: Bezeichner \"SENDUNGSNU\", Breite 254 statt 300",
                                        "a\\|b: Bezeichner \"AB\", Dezimalstellen 2 statt 11",
                                        "Nr: Bezeichner \"NR\"",
                                        "Datum: Bezeichner \"DATUM\"",
                                    }));
    EXPECT_EQ(fields.Items(0)->Size, 7);
    EXPECT_EQ(fields.Items(1)->Size, 254);
    EXPECT_EQ(fields.Items(2)->Decimals, 2);
    EXPECT_EQ(fields.Items(3)->Size, 22);  // dBase writes 8 for every date; the column keeps 22
    EXPECT_TRUE(model.FinishFields().empty());  // done once
}

TEST_F(ExportSettingsModelTest, WidthTextTable) {
    struct Case {
        int format;
        std::uint8_t type;
        int size;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {kDBaseFormatID, dtFloat, 12, -1, "12.2"},  // -1 shows and stores 2
        {kDBaseFormatID, dtFloat, 3, -1, "3.1"},  // or the smaller format maximum
        {kDBaseFormatID, dtFloat, 12, 11, "12.2"},  // above the maximum: at most 2
        {kDBaseFormatID, dtAlphanumeric, 300, 0, "254"},
        // the width the export writes: the format's own or its default for a width not set
        {kDBaseFormatID, dtDate, 0, 0, "8"},
        {kDBaseFormatID, dtBoolean, 5, 0, "1"},
        {kDBaseFormatID, dtInteger, 0, -1, "7"},
        {kFixedWidthFormatID, dtAlphanumeric, -1, 0, "255"},
        {kFixedWidthFormatID, dtInteger, 0, -1, "7"},
        {kFixedWidthFormatID, dtDate, 0, -1, "10"},
        {kFixedWidthFormatID, dtDate, 12, -1, "12"},
        {kXmlFormatID, dtAlphanumeric, 30, 0, ""},
        {kXmlFormatID, dtDate, 0, -1, ""},
    };
    for (const Case& c : cases) {
        TExportSettingsModel model(catalogue, fields);
        model.SelectFormatID(c.format);
        TDataFieldDef column(1, 1, "SdgNr");
        column.DataType = c.type;
        column.Size = c.size;
        column.Decimals = c.decimals;
        EXPECT_EQ(model.WidthText(column), c.text) << c.format << " " << int(c.type) << " " << c.size;
        EXPECT_EQ(column.Size, c.size);  // only shown
    }
}

// A date column is as wide as its longest date ("Donnerstag, 28. September 2088" in the long
// format), so that the export does not cut it; dBase writes its own eight digits.
TEST_F(ExportSettingsModelTest, DateFormatWidensTheColumn) {
    struct Case {
        int format;
        const char* options;
        int size;
        const char* text;
    };
    const Case cases[] = {
        {kFixedWidthFormatID, "1|2|", 10, "30"}, {kFixedWidthFormatID, "1|2|", 0, "30"},
        {kFixedWidthFormatID, "1|2|", 40, "40"}, {kFixedWidthFormatID, "1|3|d. mmmm", 5, "13"},
        {kFixedWidthFormatID, "1|3|yy", 5, "5"}, {kFixedWidthFormatID, "", 6, "10"},
        {kDBaseFormatID, "1|2|", 10, "8"},
    };
    for (const Case& c : cases) {
        TExportSettingsModel model(catalogue, fields);
        model.SelectFormatID(c.format);
        TDataFieldDef column(1, 1, "FrkDat");
        column.DataType = dtDate;
        column.Options = c.options;
        column.Size = c.size;
        EXPECT_EQ(model.WidthText(column), c.text) << c.options << " " << c.size;
    }
}

TEST_F(ExportSettingsModelTest, OrphanColumnsAreNamedAndDropped) {
    fields.Add(Field(1, 9, "Alt", "Altes Feld", dtAlphanumeric, 5, 0));
    fields.Add(Field(7, 1, "Weg", "", dtAlphanumeric, 5, 0));
    TExportSettingsModel model(catalogue, fields);
    EXPECT_EQ(model.DropOrphanColumns(), (std::vector<std::string>{"Altes Feld", "Weg"}));
    EXPECT_EQ(fields.Count(), 2);
    EXPECT_TRUE(model.DropOrphanColumns().empty());
}

TEST_F(ExportSettingsModelTest, RowsShowGroupPathAndUniqueNames) {
    fields.Items(1)->Caption = "SDGNR";
    TExportSettingsModel model(catalogue, fields);
    model.SelectFormatID(kDelimitedFormatID);
    const std::vector<TExportFieldRow> rows = model.Refresh();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Number, "1");
    EXPECT_EQ(rows[0].Content, " Sendung .Sendungsnummer");
    EXPECT_EQ(rows[1].Content, "Betrag.Entgelt in Euro");
    EXPECT_EQ(rows[0].Name, "SdgNr");
    EXPECT_EQ(rows[1].Name, "SDGNR1");  // a clash between different fields: the format's rule
    EXPECT_EQ(rows[1].Type, "Fließkomma");
}

TEST_F(ExportSettingsModelTest, CopiesOfOneFieldGetNumberedNames) {
    fields.Clear();
    TExportSettingsModel model(catalogue, fields);
    model.SelectFormatID(kDelimitedFormatID);
    for (int i = 0; i < 3; ++i) model.AddCopy(*catalogue.Items(0));
    EXPECT_EQ(fields.Items(0)->DisplayName(), "SdgNr");
    EXPECT_EQ(fields.Items(1)->DisplayName(), "SdgNr_1");
    EXPECT_EQ(fields.Items(2)->DisplayName(), "SdgNr_2");
    fields.Items(2)->Caption = "sdgnr";  // renamed to the first copy's name
    model.MakeDuplicateNamesUnique(*fields.Items(2));
    EXPECT_EQ(fields.Items(2)->DisplayName(), "sdgnr_2");  // _1 is taken
    EXPECT_EQ(catalogue.Count(), 2);
}

TEST_F(ExportSettingsModelTest, DefaultNamesInThreeVariants) {
    struct Case {
        int format;
        TDefaultNameVariant variant;
        const char* name;
    };
    const Case cases[] = {
        {kDelimitedFormatID, TDefaultNameVariant::Short, "SdgNr"},
        {kDelimitedFormatID, TDefaultNameVariant::Long, "Sendung.Sendungsnummer"},
        {kDelimitedFormatID, TDefaultNameVariant::LongWithoutGroup, "Sendungsnummer"},
        {kXmlFormatID, TDefaultNameVariant::Long, "Sendung.Sendungsnummer"},
    };
    for (const Case& c : cases) {
        TExportSettingsModel model(catalogue, fields);
        model.SelectFormatID(c.format);
        EXPECT_EQ(model.DefaultExportName(*fields.Items(0), c.variant), c.name) << int(c.variant);
    }
    TDataFieldDef orphan(5, 5, "Frei");
    TExportSettingsModel model(catalogue, fields);
    EXPECT_EQ(model.DefaultExportName(orphan, TDefaultNameVariant::Long), "Frei");
}

TEST_F(ExportSettingsModelTest, FormatsSortedAndOptionTextsKeptPerFormat) {
    TExportSettingsModel model(catalogue, fields);
    const auto& formats = model.Formats();
    for (std::size_t i = 1; i < formats.size(); ++i) EXPECT_LE(formats[i - 1].Text, formats[i].Text);
    model.SelectFormatID(999);  // unknown: nothing changes
    EXPECT_EQ(model.SelectedIndex(), 0);

    TExportFilter::SetConfigureDialog([](TExportFilter& filter, TWindowRef) {
        filter.SetOptions("1|Wurzel|Satz|1|1|4|1");
        return true;
    });
    model.SelectFormatID(kXmlFormatID);
    EXPECT_TRUE(model.EditOptions(TWindowRef()));
    const std::string xml = model.OptionText();
    EXPECT_NE(xml.find("Wurzel"), std::string::npos);
    model.SelectFormatID(kDelimitedFormatID);
    model.SetOptionText("0|1|;|\"|0|\r\n|0");
    model.SelectFormatID(kCsvFormatID);
    EXPECT_FALSE(model.EditOptions(TWindowRef()));  // no options: no dialog
    model.SelectFormatID(kXmlFormatID);
    EXPECT_EQ(model.OptionText(), xml);
    TExportFilter::SetConfigureDialog([](TExportFilter&, TWindowRef) { return false; });
    EXPECT_FALSE(model.EditOptions(TWindowRef()));  // cancelled: the text stays
    EXPECT_EQ(model.OptionText(), xml);
    TExportFilter::SetConfigureDialog(nullptr);
}

}  // namespace
}  // namespace vk
