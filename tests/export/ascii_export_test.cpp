#include <gtest/gtest.h>

#include "common/codepage.h"
#include "export/ascii_export_filter.h"
#include "fields/data_field_def.h"
#include "filter_test_util.h"

namespace vk {
namespace {

using test::Column;
using test::FilterTest;
using test::Rows;

const std::vector<Column> kTwoColumns{{"Name", dtAlphanumeric}, {"Anzahl", dtInteger}};

// Umlaut, doubled quote, euro sign, empty values, the delimiter inside a value and every kind of
// line break (plain and as encoded pairs).
const Rows kRows{
    {"M\u00fcller \"Max\"", "12"},
    {"", "3;4"},
    {"Z1\r\nZ2\rZ3\nZ4\n\rZ5\xC2\x8D\xC2\x81Z6", "5"},
    {"5 \u20ac", ""},
};

TEST_F(FilterTest, DelimitedDefaultsQuoteEverythingInWindows1252) {
    TASCIIExportFilter filter(Path("d.txt"));
    const std::string expected =
        "\"Name\";\"Anzahl\"\r\n"
        "\"M\xFCller \"\"Max\"\"\";\"12\"\r\n"
        "\"\";\"3;4\"\r\n"
        "\"Z1\xA6Z2\xA6Z3\xA6Z4\xA6Z5\xA6Z6\";\"5\"\r\n"
        "\"5 \x80\";\"\"\r\n";
    EXPECT_EQ(Export(filter, kTwoColumns, kRows), expected);
}

TEST_F(FilterTest, DelimitedOptionsChangeTheBytes) {
    struct Case {
        const char* options;
        std::string expected;
    };
    const Case cases[] = {
        // no quotes: the delimiter is escaped, a backslash already there stays
        {"0|1|;||0|\r\n|0", "Name;Anzahl\r\nx\\;y\\z;3\\;4\r\n\xE4;\r\n"},
        // quote text only: numbers bare even with the delimiter inside
        {"0|0|;|\"|1|\r\n|0", "\"x;y\\z\";3;4\r\n\"\xE4\";\r\n"},
        // tab, two-character quote, LF
        {"0|1|\t|''|0|\n|0", "''Name''\t''Anzahl''\n''x;y\\z''\t''3;4''\n''\xE4''\t''''\n"},
        // DOS character set: umlaut in code page 850, line end unchanged
        {"0|0|;|\"|0|\r\n|1", "\"x;y\\z\";\"3;4\"\r\n\"\x84\";\"\"\r\n"},
        // UTF-8: the umlaut as its two bytes
        {"0|0|;|\"|0|\r\n|2", "\"x;y\\z\";\"3;4\"\r\n\"\xC3\xA4\";\"\"\r\n"},
        // an unreadable text leaves the defaults
        {"1|0|,||1|\n|1", "\"Name\";\"Anzahl\"\r\n\"x;y\\z\";\"3;4\"\r\n\"\xE4\";\"\"\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        TASCIIExportFilter filter(Path(std::to_string(n++) + ".txt"));
        filter.SetOptions(c.options);
        SCOPED_TRACE(c.options);
        EXPECT_EQ(Export(filter, kTwoColumns, {{"x;y\\z", "3;4"}, {"\u00e4", ""}}), c.expected);
    }
}

// Every character written as the general conversion gives it, whichever way the line takes:
// Latin-1 letters, signs beyond Latin-1, characters neither code page has, broken UTF-8.
TEST_F(FilterTest, DelimitedBytesMatchTheCodePageConversion) {
    const std::vector<std::string> values{"\u00e4\u00f6\u00fc\u00df\u00c4\u00a0\u00ff\u0080",
                                          "a\u20acb\u2122\u00e9",
                                          "\u03a9\u4e2d\U0001F600 x",
                                          "\xC3(\xC3",
                                          "\xE2\x82",
                                          "\xFF\xC2\xA6\x80",
                                          "\u00b5\u2592\u00e4\u2500"};
    for (const int charset : {0, 1}) {
        std::string expected;
        Rows rows;
        for (const std::string& value : values) {
            rows.push_back({value});
            expected += ToCodePage(value, charset == 1 ? CodePage::Dos850 : CodePage::Windows1252) + "\r\n";
        }
        TASCIIExportFilter filter(Path("cp" + std::to_string(charset) + ".txt"));
        filter.SetOptions("0|0|;||0|\r\n|" + std::to_string(charset));
        SCOPED_TRACE(charset);
        EXPECT_EQ(Export(filter, {{"Text", dtAlphanumeric}}, rows), expected);
    }
}

TEST_F(FilterTest, CsvWritesLikeTheDelimitedDefaults) {
    TCSVExportFilter csv(Path("c.csv"));
    TASCIIExportFilter delimited(Path("c.txt"));
    EXPECT_EQ(Export(csv, kTwoColumns, kRows), Export(delimited, kTwoColumns, kRows));
    EXPECT_EQ(csv.Format().FormatID, 3);
    EXPECT_EQ(csv.GetOptions(), delimited.GetOptions());
}

TEST_F(FilterTest, EmptyExportsHoldOnlyWhatTheHeaderNeeds) {
    TASCIIExportFilter withHeader(Path("h.txt"));
    EXPECT_EQ(Export(withHeader, kTwoColumns, {}), "\"Name\";\"Anzahl\"\r\n");
    TASCIIExportFilter withoutHeader(Path("n.txt"));
    withoutHeader.SetWriteHeader(false);
    EXPECT_EQ(Export(withoutHeader, kTwoColumns, {}), "");
    TASCIIFixExportFilter fixed(Path("f.prn"));
    EXPECT_EQ(Export(fixed, {{"A", dtAlphanumeric, 3}}, {}), "");
    EXPECT_TRUE(std::filesystem::exists(Path("f.INF")));
}

TEST_F(FilterTest, ExistingFileIsEmptiedAndErrorLeavesTheLinesWritten) {
    {
        std::ofstream(Path("e.txt")) << "old content that is longer than the export";
        TASCIIExportFilter filter(Path("e.txt"));
        filter.SetWriteHeader(false);
        SetColumns(filter, kTwoColumns);
        filter.Open();
        AppendRow(filter, {"a", "1"});
        // destroyed without Close, as after an error in the record loop
    }
    EXPECT_EQ(ReadBytes(Path("e.txt")), "\"a\";\"1\"\r\n");
}

// The delimited writer can limit lengths for a format that wants it (none of the system does).
class TLimitedFilter : public TASCIIExportFilter {
public:
    using TASCIIExportFilter::TASCIIExportFilter;
    int MaxFieldLength(int) const override { return 4; }
    bool LimitLengths() const override { return true; }
};

TEST_F(FilterTest, TooLongValuesAskAndTruncateInCharacters) {
    std::vector<std::string> asked;
    TLimitedFilter filter(Path("l.txt"));
    filter.SetWriteHeader(false);
    filter.OnFieldTooLong = [&](const std::string& value, int index, int maximum, int actual) {
        asked.push_back(value + "/" + std::to_string(index) + "/" + std::to_string(maximum) + "/" +
                        std::to_string(actual));
        return true;
    };
    EXPECT_EQ(Export(filter, {{"A", dtAlphanumeric, 9}}, {{"\u00e4\u00f6\u00fc\u00df\r\nx"}, {"kurz"}}),
              "\"\xE4\xF6\xFC\xDF\"\r\n\"kurz\"\r\n");
    EXPECT_EQ(asked, std::vector<std::string>{"\u00e4\u00f6\u00fc\u00df\u00a6x/0/4/6"});

    TLimitedFilter declined(Path("m.txt"));
    declined.OnFieldTooLong = [](const std::string&, int, int, int) { return false; };
    SetColumns(declined, {{"A", dtAlphanumeric, 2}});
    declined.Open();
    EXPECT_THROW(AppendRow(declined, {"abc"}), EAbort);
}

const std::vector<Column> kFixedColumns{{"Vorname", dtAlphanumeric, 5}, {"Nr", dtInteger, 3}};

TEST_F(FilterTest, FixedWidthPadsAndCutsCharactersNotBytes) {
    struct Case {
        const char* options;
        std::string expected;
    };
    const Case cases[] = {
        // defaults: DOS character set, CR LF; "Ä" is one character (0x8E), "¦" is 0xDD
        {"",
         "Abcde?  \r\n\x8Epfel12 \r\nA\xDD"
         "B  3  \r\n"},  // 850 has no euro sign
        {"0|\r\n|0|1|0",
         "Abcde\x80\r\n\xC4pfel12\r\nA\xA6"
         "B  3\r\n"},  // ragged last field
        {"0||0|0|0",
         "Abcde\x80  \xC4pfel12 A\xA6"
         "B  3  "},  // no line end
        // UTF-8: every column as many characters wide as in the other character sets
        {"0|\r\n|2|0|0", "Abcde\u20ac  \r\n\u00c4pfel12 \r\nA\u00a6B  3  \r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        TASCIIFixExportFilter filter(Path(std::to_string(n++) + ".prn"));
        filter.SetOptions(c.options);
        SCOPED_TRACE(c.options);
        EXPECT_EQ(Export(filter, kFixedColumns, {{"Abcdefg", "\u20ac"}, {"\u00c4pfelbaum", "12"}, {"A\r\nB", "3"}}),
                  c.expected);
    }
}

// The ragged last field is neither padded nor cut, but its line breaks are prepared like every
// other value's: a break inside it would split the record.
TEST_F(FilterTest, FixedWidthRaggedLastFieldKeepsTheRecordOnOneLine) {
    TASCIIFixExportFilter filter(Path("ragged.prn"));
    filter.SetOptions("0|\r\n|0|1|0");
    EXPECT_EQ(Export(filter, {{"A", dtAlphanumeric, 2}, {"B", dtAlphanumeric, 3}},
                     {{"x",
                       "a\r\nb\rc\nd\n\re\xC2\x8D\xC2\x8F"
                       "f"},
                      {"y", "Lang und breit"}}),
              "x a\xA6"
              "b\xA6"
              "c\xA6"
              "d\xA6"
              "e\xA6"
              "f\r\ny Lang und breit\r\n");
}

TEST_F(FilterTest, FixedWidthDescriptionFile) {
    TASCIIFixExportFilter filter(Path("export.dat.prn"));
    EXPECT_EQ(filter.InfFileName(), Path("export.dat.INF"));
    Export(
        filter,
        {{"Straße", dtAlphanumeric, 30}, {"Ein sehr langer Feldname mit Überlänge", dtInteger, 0}, {"Unbekannt", 0, 0}},
        {{"a", "1", "x"}});
    const std::string expected = "Format-Infos zur Datei : " + Path("export.dat.prn") +
                                 "\r\n"
                                 "Datensatzl\xE4nge         : 37 Bytes\r\n"
                                 "\r\n"
                                 "Feldname                 Feldl\xE4nge   Offset\r\n"
                                 "--------------------------------------------\r\n" +
                                 "Stra\xDF"
                                 "e" +
                                 std::string(19 + 8, ' ') + "30" + std::string(7, ' ') + "0\r\n" +
                                 "Ein sehr langer Feldname " + std::string(9, ' ') + "7" + std::string(6, ' ') +
                                 "30\r\n" + "Unbekannt" + std::string(16 + 9, ' ') + "0" + std::string(6, ' ') +
                                 "37\r\n";
    EXPECT_EQ(ReadBytes(Path("export.dat.INF")), expected);
    // the column of data type 0 is written empty
    EXPECT_EQ(ReadBytes(Path("export.dat.prn")),
              std::string("a").append(29, ' ').append("1").append(6, ' ').append("\r\n"));

    TASCIIFixExportFilter noInf(Path("noinf"));
    noInf.SetOptions("0|\r\n|1|0|0");
    Export(noInf, kFixedColumns, {});
    EXPECT_FALSE(std::filesystem::exists(Path("noinf.INF")));
}

TEST(AsciiOptionText, DefaultsRoundTripAndUnreadableTexts) {
    TASCIIExportFilter delimited("x.txt");
    EXPECT_EQ(delimited.GetOptions(), "0|1|;|\"|0|\r\n|0");
    TASCIIFixExportFilter fixed("x.prn");
    EXPECT_EQ(fixed.GetOptions(), "0|\r\n|1|0|1");
    EXPECT_FALSE(fixed.WriteHeader());

    delimited.SetWriteHeader(false);
    delimited.SetDelimiter("\t");
    delimited.SetQuote("");
    delimited.SetQuoteTextOnly(true);
    delimited.SetLineEnd("\n");
    delimited.SetCharset(1);
    const std::string text = delimited.GetOptions();
    EXPECT_EQ(text, "0|0|\t||1|\n|1");
    TASCIIExportFilter copy("y.txt");
    copy.SetOptions(text);
    EXPECT_EQ(copy.GetOptions(), text);

    copy.SetOptions("");  // empty: the delimited filter keeps what it has
    EXPECT_EQ(copy.GetOptions(), text);
    for (const char* unreadable : {"1|0|\t||1|\n|1", "x|0|;|\"|0|\r\n|0", "0|0|;|\"|0|\r\n|", "0|0|;|\"|0|\r\n|DOS",
                                   "0|0|;", "0|0|;|\"|0|\r\n|256"}) {
        TASCIIExportFilter reader("z.txt");
        reader.SetOptions(text);
        reader.SetOptions(unreadable);
        EXPECT_EQ(reader.GetOptions(), "0|1|;|\"|0|\r\n|0") << unreadable;
    }

    fixed.SetOptions("0|\r|0|1|0");
    EXPECT_EQ(fixed.GetOptions(), "0|\r|0|1|0");
    EXPECT_TRUE(fixed.RaggedLastField());
    fixed.SetOptions("");  // empty: the fixed-width filter takes its defaults
    EXPECT_EQ(fixed.GetOptions(), "0|\r\n|1|0|1");
    fixed.SetOptions("0|\r|0|1|0");
    fixed.SetOptions("2|\r|0|1|0");
    EXPECT_EQ(fixed.GetOptions(), "0|\r\n|1|0|1");

    // short texts keep two characters, also from an option text
    TASCIIExportFilter cut("c.txt");
    cut.SetOptions("0|1|\u00e4\u00f6\u00fc|<<>>|0|\r\n\r\n|0");
    EXPECT_EQ(cut.Delimiter(), "\u00e4\u00f6");
    EXPECT_EQ(cut.Quote(), "<<");
    EXPECT_EQ(cut.LineEnd(), "\r\n");
    cut.SetDelimiter("abc");
    EXPECT_EQ(cut.Delimiter(), "ab");
}

TEST(AsciiOptionText, CheckTextRefusesTheItemSeparator) {
    const std::string message =
        "Das Zeichen \"\\|\" Pipe ist f\u00fcr interne Zwecke reserviert und kann deshalb nicht verwendet werden.";
    TASCIIExportFilter delimited("x.txt");
    EXPECT_EQ(delimited.CheckText(), "");
    delimited.SetDelimiter("|");
    EXPECT_EQ(delimited.CheckText(), message);
    delimited.SetDelimiter(";");
    delimited.SetQuote("a|");
    EXPECT_EQ(delimited.CheckText(), message);
    TASCIIFixExportFilter fixed("x.prn");
    fixed.SetLineEnd("|");
    EXPECT_EQ(fixed.CheckText(), message);
}

}  // namespace
}  // namespace vk
