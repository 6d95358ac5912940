/*
 * Tests the export format table and the behaviour every export writer shares. It checks the
 * table's rows, lookup by id, and the writer each row creates. It also checks per-format
 * field-name and size rules, and the open/append/close protocol. The test utility's SetColumns,
 * AppendRow and Export drive a filter through that protocol: field definitions are set before
 * Open, rows are appended while open, and Close resets the counters. The options dialog is a
 * class-wide hook installed through TExportFilter::SetConfigureDialog, and each test that sets it
 * puts nullptr back so later tests find no dialog.
 */
#include <gtest/gtest.h>

#include "export/ascii_export_filter.h"
#include "export/dbase_export_filter.h"
#include "export/excel_export_filter.h"
#include "export/export_formats.h"
#include "export/xlsx_export_filter.h"
#include "export/xml_export_filter.h"
#include "fields/data_field_def.h"
#include "filter_test_util.h"

namespace vk {
namespace {

using test::Column;
using test::FilterTest;

// Rows are listed in table order: ids 1 to 6 and 9, then xlsx with id 10, so ids 7 and 8 are
// absent.
TEST(ExportFormatTable, HoldsTheDesignedFormatsThenXlsxWithTheirProperties) {
    struct Expected {
        int id;
        const char* description;
        const char* extension;
        int maxRecords;
        bool variableWidth;
    };
    const Expected formats[] = {
        {1, "Textdatei (Trennzeichen)", "txt", -1, true},
        {2, "Formatierter Text (Leerzeichen getrennt)", "prn", -1, false},
        {3, "CSV-Datei", "csv", -1, true},
        {4, "dBASE III,IV-Datei", "dbf", -1, false},
        {5, "MS Excel 5.0-Arbeitsmappe", "xls", 16383, true},
        {6, "MS Excel 97-Arbeitsmappe", "xls", 65535, true},
        {9, "XML-Datei", "xml", -1, true},
        {10, "Excel 2007-365", "xlsx", 1048575, true},
    };
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the table.
    ASSERT_EQ(ExportFormats().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const TExportFormat& entry = ExportFormats()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(formats[i].id);
        EXPECT_EQ(entry.FormatID, formats[i].id);
        EXPECT_STREQ(entry.Description, formats[i].description);
        EXPECT_STREQ(entry.Extension, formats[i].extension);
        EXPECT_EQ(entry.MaxRecords, formats[i].maxRecords);
        EXPECT_EQ(entry.VariableWidth, formats[i].variableWidth);
        // FindExportFormat must return the address of the table row itself, not an equal copy, so
        // the comparison is by identity.
        ASSERT_EQ(FindExportFormat(formats[i].id), &entry);
    }
    // Lookup of an id outside the table yields nullptr, while ExportFormatOf throws for the same
    // id.
    for (const int unused : {0, 7, 8, 11, -1}) EXPECT_EQ(FindExportFormat(unused), nullptr) << unused;
    EXPECT_THROW(ExportFormatOf(7), EExportFilterError);

    // The names list has its own order: xlsx first, XML second, delimited text last. Each text is
    // the description followed by the extension pattern in parentheses.
    const auto names = GetExportFilterNames();
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names.front().Text, "Excel 2007-365 (*.xlsx)");
    EXPECT_EQ(names[1].Text, "XML-Datei (*.xml)");
    EXPECT_EQ(names.back().Text, "Textdatei (Trennzeichen) (*.txt)");
    EXPECT_EQ(names.back().Format->FormatID, 1);
}

// Each row creates its own writer, which knows its row; the writer's constructor alone (as the
// tests use it) finds the same row.
TEST(ExportFormatTable, EveryFormatCreatesItsWriter) {
    // The typed null pointer only carries the wanted class into decltype. dynamic_cast then tells
    // whether the row created that writer class.
    const auto isA = [](int id, auto* writer) {
        const std::unique_ptr<TExportFilter> filter = ExportFormatOf(id).Create("dummy");
        EXPECT_EQ(&filter->Format(), FindExportFormat(id)) << id;
        EXPECT_EQ(filter->FileName(), "dummy");
        return dynamic_cast<decltype(writer)>(filter.get()) != nullptr;
    };
    EXPECT_TRUE(isA(1, static_cast<TASCIIExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(2, static_cast<TASCIIFixExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(3, static_cast<TCSVExportFilter*>(nullptr)));
    // The negative cases make sure rows 1 and 5 do not produce the CSV or Excel 97 writer.
    EXPECT_FALSE(isA(1, static_cast<TCSVExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(4, static_cast<TdBaseExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(5, static_cast<TExcelExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(6, static_cast<TExcel97ExportFilter*>(nullptr)));
    EXPECT_FALSE(isA(5, static_cast<TExcel97ExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(9, static_cast<TXMLExportFilter*>(nullptr)));
    EXPECT_TRUE(isA(10, static_cast<TXlsxExportFilter*>(nullptr)));
    // A writer built directly, without going through the table, still reports the same row.
    EXPECT_EQ(TCSVExportFilter("x.csv").Format().FormatID, 3);
    EXPECT_EQ(TASCIIFixExportFilter("x.prn").Format().FormatID, 2);
    EXPECT_EQ(TExcel97ExportFilter("x.xls").Format().FormatID, 6);
    EXPECT_EQ(TXMLExportFilter("x.xml").Format().FormatID, 9);
}

TEST(ExportFormatTable, FieldRulesDifferPerFormat) {
    const TExportFormat& fixed = ExportFormatOf(2);
    const TExportFormat& dbase = ExportFormatOf(4);
    const TExportFormat& xml = ExportFormatOf(9);
    EXPECT_TRUE(ExportFormatOf(1).HasOptions);
    EXPECT_FALSE(ExportFormatOf(3).HasOptions);
    EXPECT_TRUE(fixed.HasOptions);
    EXPECT_FALSE(dbase.HasOptions);
    EXPECT_TRUE(xml.HasOptions);
    EXPECT_TRUE(dbase.CanChangeFieldType);
    EXPECT_TRUE(ExportFormatOf(5).CanChangeFieldType);
    EXPECT_TRUE(ExportFormatOf(10).CanChangeFieldType);
    EXPECT_FALSE(ExportFormatOf(10).HasOptions);
    EXPECT_FALSE(xml.CanChangeFieldType);
    EXPECT_EQ(fixed.MaxFieldNameLength, 999);
    EXPECT_EQ(dbase.MaxFieldNameLength, 10);
    EXPECT_EQ(xml.MaxFieldNameLength, 0);
    // dBase accepts only uppercase letters, digits and underscore; XML adds lowercase letters,
    // hyphen and dot.
    EXPECT_STREQ(dbase.ValidFieldNameChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234567890");
    EXPECT_STREQ(xml.ValidFieldNameChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_1234567890-.");
    EXPECT_STREQ(ExportFormatOf(1).ValidFieldNameChars, "");
    // No row in the table offers field preselection.
    for (const TExportFormat& format : ExportFormats()) EXPECT_FALSE(format.OffersFieldPreselection);

    // The common name rules, and XML's own: an element name.
    std::string message, suggestion;
    // A name of blanks only is rejected, and the suggestion is the default "Feld".
    EXPECT_EQ(dbase.DefaultFieldName("  "), "Feld");
    EXPECT_FALSE(dbase.ValidateFieldName("  ", message, suggestion));
    EXPECT_EQ(message, "Der Feldbezeichner darf nicht leer sein.");
    EXPECT_EQ(suggestion, "Feld");
    // Delimited text accepts a blank inside a name. XML rejects it and suggests its default name,
    // where "a b" becomes "a_b".
    EXPECT_TRUE(ExportFormatOf(1).ValidateFieldName("a b", message, suggestion));
    EXPECT_FALSE(xml.ValidateFieldName("a b", message, suggestion));
    EXPECT_EQ(suggestion, xml.DefaultFieldName("a b"));
    EXPECT_EQ(suggestion, "a_b");
}

// Several extensions of one format are listed as patterns joined by ";".
TEST(ExportFormatTable, DisplayNamesListEveryExtension) {
    // The row is copied, so changing the extension leaves the shared table row untouched.
    // "xml|xsd" is split on '|' into "*.xml;*.xsd".
    TExportFormat twoExtensions = ExportFormatOf(9);
    twoExtensions.Extension = "xml|xsd";
    EXPECT_EQ(ExportFilterName(twoExtensions), "XML-Datei (*.xml;*.xsd)");
    EXPECT_EQ(ExportFilterName(ExportFormatOf(2)), "Formatierter Text (Leerzeichen getrennt) (*.prn)");
}

// Each case gives the type, size and decimals before AdjustFieldDefs and the values expected after
// it.
TEST(ExportFilterFramework, AdjustFieldDefsLimitsAndDefaultsSizesAndDecimals) {
    TASCIIExportFilter noSizes("x.txt");
    TASCIIFixExportFilter fixed("x.prn");
    TdBaseExportFilter dbase("x.dbf");
    struct Case {
        const TExportFilter* filter;
        int type, size, decimals;
        int wantSize, wantDecimals;
    };
    // The delimited writer sets every size to -1. The fixed-width writer fills widths of 0 by type
    // (255 for text, 19 for date-time) and caps them at 999. dBase caps text at 254 and allows at
    // most size - 2 decimals; for example, currency 8 with 7 decimals ends with 6.
    const Case cases[] = {
        {&noSizes, dtAlphanumeric, 30, 0, -1, 0},
        {&noSizes, dtFloat, 0, -1, -1, 2},  // no decimals limit: the default 2
        {&noSizes, dtInteger, 5, -1, -1, -1},
        {&fixed, dtAlphanumeric, 0, -1, 255, -1},
        {&fixed, dtDateTime, 0, -1, 19, -1},
        {&fixed, dtAlphanumeric, 1200, 0, 999, 0},
        {&fixed, 0, 0, -1, -1, -1},
        {&dbase, dtInteger, 30, -1, 20, 0},  // dBase turns every negative decimals value into 0
        {&dbase, dtAlphanumeric, 300, 0, 254, 0},
        {&dbase, dtAlphanumeric, 0, 0, 254, 0},
        {&dbase, dtFloat, 0, -1, 10, 2},
        {&dbase, dtFloat, 3, -1, 3, 1},  // at most size - 2 decimals
        {&dbase, dtCurrency, 8, 7, 8, 6},
        {&dbase, dtBoolean, 5, 0, 1, 0},
        {&dbase, dtDate, 0, 0, 8, 0},
        {&dbase, dtTime, 0, 0, 8, 0},  // "23:59:59"
        {&dbase, dtDateTime, 3, 0, 19, 0},  // "09.12.1898 23:59:59"
        {&dbase, 0, 12, 0, 254, 0},
    };
    for (const Case& c : cases) {
        TFieldDefs defs;
        // Each case gets fresh definitions holding a single field, so no earlier case affects it.
        defs.AddField("F", static_cast<std::uint8_t>(c.type), c.size, c.decimals);
        c.filter->AdjustFieldDefs(defs);
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.size));
        EXPECT_EQ(defs[0].Size(), c.wantSize);
        EXPECT_EQ(defs[0].Decimals(), c.wantDecimals);
    }
}

TEST(ExportFilterFramework, FieldNameRules) {
    TASCIIExportFilter filter("x.txt");
    // Clashes are found without regard to case: "NAME" gets suffix 1 and "name" suffix 2.
    // "STRASSE" stays as it is, so "ß" is not matched to "SS".
    std::vector<std::string> names{"Name", "NAME", "Ort", "name", "Straße", "STRASSE"};
    filter.MakeFieldNamesUnique(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "NAME1", "Ort", "name2", "Straße", "STRASSE"}));

    std::string message, suggestion;
    EXPECT_FALSE(TExportFilter::ValidateFieldName("   ", message, suggestion));
    EXPECT_EQ(message, "Der Feldbezeichner darf nicht leer sein.");
    EXPECT_EQ(suggestion, "Feld");
    EXPECT_TRUE(TExportFilter::ValidateFieldName("PLZ", message, suggestion));
    EXPECT_EQ(message, "");
    EXPECT_EQ(suggestion, "PLZ");
    // The length counts characters, not UTF-8 bytes: "Größe" is 5 characters but 7 bytes.
    EXPECT_EQ(filter.FieldNameLength("Größe"), 5);
}

TEST(ExportFilterFramework, StrToLogical) {
    // Only the first character decides. " J" is false because it starts with a blank, and an empty
    // string is false.
    for (const char* yes : {"1", "J", "ja", "T", "true", "W", "x", "Y", "yes"}) EXPECT_TRUE(StrToLogical(yes)) << yes;
    for (const char* no : {"", "0", "N", "nein", "F", "false", " J"}) EXPECT_FALSE(StrToLogical(no)) << no;
    try {
        StrToLogical("?a");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(),
                     "Das Zeichen \"?\" kann nicht als logischer Wert interpretiert werden. Erlaubte Werte "
                     "für WAHR sind \"X\",\"T\",\"W\",\"1\",\"J\",\"Y\", für FALSCH \" \",\"F\",\"0\",\"N\".");
    }
    // A first character outside the listed ones throws, and so does a non-ASCII one such as "Ä".
    EXPECT_THROW(StrToLogical("Ärger"), EConvertError);
}

// C2 8D followed by C2 81, C2 90 or C2 8F becomes CRLF, CR or LF in turn. A C2 8D without one of
// these partners is kept unchanged.
TEST(ExportFilterFramework, LineBreakPairsDecodeAndEncode) {
    // The pairs as they arrive in UTF-8: U+008D followed by U+0081 / U+0090 / U+008F.
    const std::string encoded =
        "a\xC2\x8D\xC2\x81"
        "b\xC2\x8D\xC2\x90"
        "c\xC2\x8D\xC2\x8F"
        "d\xC2\x8D"
        "e";
    EXPECT_EQ(DecodeLineBreaks(encoded),
              "a\r\nb\rc\nd\xC2\x8D"
              "e");
    EXPECT_EQ(EncodeLineBreaks("a\r\nb\rc\nd"),
              "a\xC2\x8D\xC2\x81"
              "b\xC2\x8D\xC2\x90"
              "c\xC2\x8D\xC2\x8F"
              "d");
    // Encoding then decoding gives back any mix and order of CR and LF.
    EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks("x\n\r\n\ry")), "x\n\r\n\ry");
    // The bytes 8D 81 inside a three-byte character are not decoded, so matching works on whole
    // UTF-8 characters.
    EXPECT_EQ(DecodeLineBreaks("\xE2\x8D\x81"), "\xE2\x8D\x81");  // U+2341 holds the bytes 8D 81
}

TEST_F(FilterTest, ProtocolStatesAndErrors) {
    TASCIIExportFilter filter(Path("p.txt"));
    // RecordsWritten is -1 while closed, 0 after Open, counts the appended rows, and returns to -1
    // after Close.
    EXPECT_EQ(filter.RecordsWritten(), -1);
    try {
        filter.Open();
        FAIL() << "opened without fields";
    } catch (const EExportFilterError& e) {
        EXPECT_STREQ(e.what(), "FieldDefs must be set before OPEN!");
    }
    EXPECT_FALSE(filter.Active());
    SetColumns(filter, {{"A", dtAlphanumeric}});
    filter.Open();
    EXPECT_EQ(filter.RecordsWritten(), 0);
    // Post outside append mode raises the address list error, not the export filter error.
    EXPECT_THROW(filter.Post(), EAddressListError);  // not in append mode
    try {
        filter.GoTo(0);
        FAIL();
    } catch (const EExportFilterError& e) {
        EXPECT_STREQ(e.what(), "GO not supported in ExportFilter!");
    }
    EXPECT_THROW(filter.Prior(), EExportFilterError);  // navigation is built on GoTo
    try {
        filter.Edit();
        FAIL();
    } catch (const EExportFilterError& e) {
        EXPECT_STREQ(e.what(), "EDIT not supported in ExportFilter!");
    }
    TFieldDefs other;
    other.AddField("B", dtAlphanumeric, 0, -1);
    // Changing the fields after Open fails with the same message as opening without fields.
    try {
        filter.SetFieldDefs(other);
        FAIL();
    } catch (const EExportFilterError& e) {
        EXPECT_STREQ(e.what(), "FieldDefs must be set before OPEN!");
    }
    AppendRow(filter, {"x"});
    AppendRow(filter, {"y"});
    EXPECT_EQ(filter.RecordsWritten(), 2);
    // After two appended rows RecNo reports 1.
    EXPECT_EQ(filter.RecNo(), 1);
    filter.Close();
    EXPECT_EQ(filter.RecordsWritten(), -1);
    EXPECT_FALSE(filter.Active());

    TdBaseExportFilter dbase(Path("p.dbf"));
    try {
        // dBase has no options, so Configure throws. XML with no dialog installed only returns
        // false.
        dbase.Configure(TWindowRef());
        FAIL();
    } catch (const EExportFilterError& e) {
        EXPECT_STREQ(e.what(), "ExportFilter can't be configured!");
    }
}

TEST_F(FilterTest, OptionDialogsComeFromTheWindowProgram) {
    TXMLExportFilter filter(Path("c.xml"));
    EXPECT_FALSE(filter.Configure(TWindowRef()));  // no dialog installed: nothing changes
    TExportFilter::SetConfigureDialog([](TExportFilter& f, TWindowRef) {
        f.SetOptions("1|wurzel|satz|1|1|2|0");
        return true;
    });
    EXPECT_TRUE(filter.Configure(TWindowRef()));
    // Removed before the check below, so a failed expectation cannot leave the hook installed for
    // later tests.
    TExportFilter::SetConfigureDialog(nullptr);
    EXPECT_EQ(filter.RootElement, "wurzel");
}

TEST_F(FilterTest, ConversionFailuresFollowTheFieldErrorHandler) {
    // The dBase columns are an integer 4 wide and a text 2 wide.
    const std::vector<Column> columns{{"N", dtInteger, 4, 0}, {"T", dtAlphanumeric, 2, 0}};
    {
        TdBaseExportFilter filter(Path("e1.dbf"));
        SetColumns(filter, columns);
        filter.Open();
        // "zwölf" cannot be converted to an integer; with no OnFieldError set, the conversion
        // error escapes AppendRow.
        EXPECT_THROW(AppendRow(filter, {"zwölf", "ab"}), EConvertError);  // no handler
    }
    {
        TdBaseExportFilter filter(Path("e2.dbf"));
        int askedIndex = -1;
        std::string askedMessage;
        // The handler gets the failing column's index and a message that contains the bad value.
        // Returning true writes that column empty.
        filter.OnFieldError = [&](int index, const std::string& message) {
            askedIndex = index;
            askedMessage = message;
            return true;  // write the column empty
        };
        const std::string bytes = Export(filter, columns, {{"zwölf", "ab"}});
        EXPECT_EQ(askedIndex, 0);
        EXPECT_NE(askedMessage.find("zwölf"), std::string::npos);
        // The file's last 7 bytes are blanks where the number would be, followed by "ab" in the
        // two-wide text column.
        EXPECT_EQ(bytes.substr(bytes.size() - 7), "     ab");
    }
    {
        TdBaseExportFilter filter(Path("e3.dbf"));
        // A handler that returns false turns the conversion failure into EAbort.
        filter.OnFieldError = [](int, const std::string&) { return false; };
        SetColumns(filter, columns);
        filter.Open();
        EXPECT_THROW(AppendRow(filter, {"x", "ab"}), EAbort);
    }
}

}  // namespace
}  // namespace vk
