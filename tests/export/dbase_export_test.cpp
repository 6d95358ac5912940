/*
 * Checks the dBASE export filter byte for byte. Header and Descriptor build the expected file
 * header and field descriptors. Rows go through FilterTest's Export, SetColumns and AppendRow
 * helpers, and the bytes read back must match exactly. DBaseNumberTest exports single values in
 * one-column files to pin down number formatting, including rounding and clamping to the column
 * width. Further tests cover field-name rewriting, files without records or without Close, refused
 * types and widths, and a read-back by python3-dbfread.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/date_time.h"
#include "common/format.h"
#include "export/dbase_export_filter.h"
#include "export/dbase_number.h"
#include "fields/data_field_def.h"
#include "filter_test_util.h"

namespace vk {
namespace {

using test::Column;
using test::FilterTest;

std::string Header(int records, int headerLength, int recordLength) {
    int year, month, day;
    // The date bytes come from today's date, so the expected header matches whatever day the
    // filter writes. The year is stored as an offset from 1900.
    DecodeDate(Date(), year, month, day);
    std::string h(32, '\0');
    h[0] = 0x03;
    h[1] = static_cast<char>(year - 1900);
    h[2] = static_cast<char>(month);
    h[3] = static_cast<char>(day);
    // The record count and the record length each get one byte, enough for the small tests here.
    // The header length is split into a low and a high byte.
    h[4] = static_cast<char>(records);
    h[8] = static_cast<char>(headerLength & 0xFF);
    h[9] = static_cast<char>(headerLength >> 8);
    h[10] = static_cast<char>(recordLength);
    return h;
}

// The name is zero-padded within the 32 bytes. Type sits at offset 11, size at 16 and decimals at
// 17; every other byte is zero.
std::string Descriptor(const std::string& name, char type, int size, int decimals) {
    std::string d(32, '\0');
    d.replace(0, name.size(), name);
    d[11] = type;
    d[16] = static_cast<char>(size);
    d[17] = static_cast<char>(decimals);
    return d;
}

// Columns without a size get fixed widths in the file. The descriptors below show 1 for boolean, 8
// for date and time, and 19 for date-time.
const std::vector<Column> kAllTypes{
    {"Straße", dtAlphanumeric, 8}, {"Strasse", dtInteger, 5}, {"Betrag", dtFloat, 10, 2}, {"Preis", dtCurrency, 8},
    {"Aktiv", dtBoolean},          {"Datum", dtDate},         {"Zeit", dtTime},           {"Zeitpunkt", dtDateTime},
};

TEST_F(FilterTest, DBaseFileBytes) {
    TdBaseExportFilter filter(Path("t.dbf"));
    const std::string bytes =
        Export(filter, kAllTypes,
               {
                   {"M\u00fcller \u20ac", "007", "1234,5", "1.234,56 \u20ac", "Ja", "24.12.2010", "13:05:09",
                    "24.12.2010 13:05:09"},
                   {"", "", "", "", "", "", "", ""},
                   {"Zeile1\r\nZeile2", "1.234", "-5", "-12,5", "nein", "1.2.11", "12:30", "24.12.2010"},
                   {"", "", "123456789", "99999999", "", "", "", ""},  // too large: the largest that fits
                   {"", "-12345", "-1234567", "", "", "", "", ""},  // too small: the smallest that fits
                   {"", "123456", "", "", "", "", "", ""},
               });
    // One leading byte per record plus the column sizes: 1 + 8 + 5 + 10 + 8 + 1 + 8 + 8 + 19 = 68.
    const int recordLength = 1 + 8 + 5 + 10 + 8 + 1 + 8 + 8 + 19;
    // The 32-byte header, eight 32-byte descriptors and the one-byte terminator: 289.
    const int headerLength = 32 * 9 + 1;
    // Straße is spelt out to STRASSE, so Strasse becomes STRASSE1. Currency is stored as N with 2
    // decimals; time and date-time become character fields.
    std::string expected =
        Header(6, headerLength, recordLength) + Descriptor("STRASSE", 'C', 8, 0) + Descriptor("STRASSE1", 'N', 5, 0) +
        Descriptor("BETRAG", 'F', 10, 2) + Descriptor("PREIS", 'N', 8, 2) + Descriptor("AKTIV", 'L', 1, 0) +
        Descriptor("DATUM", 'D', 8, 0) + Descriptor("ZEIT", 'C', 8, 0) + Descriptor("ZEITPUNKT", 'C', 19, 0) + "\r";
    // umlaut in code page 850 (0x81), the euro sign which 850 lacks as "?"
    expected += " M\x81ller ?  007   1234.50 1234.56T2010122413:05:0924.12.2010 13:05:09";
    // The all-empty second row is 68 blanks, the leading byte included.
    expected += std::string(static_cast<std::size_t>(recordLength), ' ');
    // The third row keeps the line break inside the 8-character text, drops the thousands dot of
    // 1.234, expands 1.2.11 to 20110201 and 12:30 to 12:30:00.
    expected += " Zeile1\r\n 1234     -5.00  -12.50F2011020112:30:0024.12.2010         ";
    // Row four has 1 + 8 + 5 = 14 blanks before Betrag, then both amounts clamped to their
    // columns.
    expected += std::string(14, ' ') + "9999999.99" + "99999.99" + std::string(36, ' ');
    // Row five clamps -12345 to -9999 and -1234567 to -999999.99.
    expected += std::string(9, ' ') + "-9999" + "-999999.99" + std::string(8 + 36, ' ');
    // 123456 in the 5-wide integer column becomes 99999.
    expected += std::string(9, ' ') + "99999" + std::string(10 + 8 + 36, ' ');
    EXPECT_EQ(bytes, expected);
    // The filter renamed the definition it holds, not only the descriptor bytes.
    EXPECT_EQ(filter.FieldDefs()[1].Name(), "STRASSE1");
}

// The bytes of one number column: each value exported alone in a column of its own.
struct NumberCase {
    int dataType, size, decimals;
    const char* value;
    const char* expected;
};

class DBaseNumberTest : public FilterTest {
protected:
    void ExpectNumberColumns(const std::vector<NumberCase>& cases) {
        int n = 0;
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(Format("%s in %d(%d,%d)", c.value, c.dataType, c.size, c.decimals));
            TdBaseExportFilter filter(Path(std::to_string(n++) + ".dbf"));
            const std::string bytes = Export(filter, {{"N", c.dataType, c.size, c.decimals}}, {{c.value}});
            // Each case writes its own numbered file. Skipping HeaderLength() plus the record's
            // leading byte leaves exactly the field's bytes.
            EXPECT_EQ(bytes.substr(static_cast<std::size_t>(filter.HeaderLength()) + 1), c.expected);
        }
    }
};

// A negative amount stays negative, wherever its minus sign stands; a currency sign, letters and
// thousands separators are dropped.
TEST_F(DBaseNumberTest, CurrencyKeepsItsSign) {
    // EUR 7,00- carries its minus at the end, -0,00 is written without a minus, and 12,345 rounds
    // to 12.35.
    ExpectNumberColumns({
        {dtCurrency, 10, 2, "-1.234,56 \u20ac", "  -1234.56"},
        {dtCurrency, 8, 2, "EUR 7,00-", "   -7.00"},
        {dtCurrency, 8, 2, "-0,00 \u20ac", "    0.00"},
        {dtCurrency, 8, 2, "-12345,6", "-9999.99"},  // the smallest that fits
        {dtCurrency, 8, 2, "12,345 \u20ac", "   12.35"},
    });
}

// Wide columns keep every digit of the text (no binary floating point in between); a value too
// large or too small for its column becomes the nearest one that fits, with the column's decimals.
TEST_F(DBaseNumberTest, ExactDigitsAndTheNearestValueThatFits) {
    ExpectNumberColumns({
        {dtFloat, 20, 0, "12345678901234567890", "12345678901234567890"},
        {dtFloat, 20, 2, "12345678901234567,894", "12345678901234567.89"},
        {dtFloat, 19, 0, "-123456789012345678", "-123456789012345678"},
        {dtCurrency, 20, 4, "1.234.567.890.123,4567 \u20ac", "  1234567890123.4567"},
        {dtFloat, 20, 2, "0,125", "                0.13"},  // half away from zero
        {dtFloat, 20, 2, "-0,004", "                0.00"},  // no minus before a zero
        {dtFloat, 10, 2, "1,5E3", "   1500.00"},
        {dtFloat, 20, 2, "1e300", "99999999999999999.99"},
        {dtFloat, 20, 2, "-1e300", "-9999999999999999.99"},
        {dtFloat, 20, 2, "99999999999999999,995", "99999999999999999.99"},  // rounds up past the top
        {dtFloat, 10, 2, "1e400", "9999999.99"},  // beyond any double
        {dtFloat, 10, 2, "1e-400", "      0.00"},
        {dtFloat, 3, 0, "-1234", "-99"},
        {dtFloat, 4, 2, "-0,5", "-.50"},  // "-0.50" would not fit
    });
    // A text with two decimal commas must raise EConvertError with the German message rather than
    // be read as a shorter number.
    try {
        FormatDBaseNumber("1,2,3", false, 10, 2);
        FAIL() << "1,2,3 read as a number";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1,2,3' ist kein g\u00fcltiger Gleitkommawert");
    }
}

TEST(DBaseFieldNames, UpperCaseSpeltOutCutAndNumbered) {
    TdBaseExportFilter filter("x.dbf");
    struct Case {
        std::vector<std::string> names, expected;
    };
    // Umlauts and ß are spelt out, other characters are dropped and names are cut to ten
    // characters. Duplicates, compared ignoring case, get a number and are cut further so the
    // whole stays ten characters, as HAUSNUMME1 and ABCDEFGHI2 show. A name left empty becomes
    // FELD.
    const Case cases[] = {
        {{"Straße", "Strasse"}, {"STRASSE", "STRASSE1"}},
        {{"Hausnummernzusatz", "Hausnummernzug"}, {"HAUSNUMMER", "HAUSNUMME1"}},
        {{"Größe", "a-b c", "Übel_9", "???"}, {"GROESSE", "ABC", "UEBEL_9", "FELD"}},
        {{"PLZ", "plz", "PLZ"}, {"PLZ", "PLZ1", "PLZ2"}},
        {{"Abcdefghij", "ABCDEFGHIJ", "abcdefghij1", "x"}, {"ABCDEFGHIJ", "ABCDEFGHI1", "ABCDEFGHI2", "X"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = c.names;
        filter.MakeFieldNamesUnique(names);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(FilterTest, DBaseWithoutRecordsAndAfterAnError) {
    TdBaseExportFilter empty(Path("e.dbf"));
    // Header length 65 is 32 + 32 + 1 for one field. Record length 2 is the leading byte plus the
    // 1-byte boolean.
    EXPECT_EQ(Export(empty, {{"A", dtBoolean}}, {}), Header(0, 65, 2) + Descriptor("A", 'L', 1, 0) + "\r");

    {
        TdBaseExportFilter broken(Path("b.dbf"));
        SetColumns(broken, {{"A", dtBoolean}});
        broken.Open();
        AppendRow(broken, {"J"});
        AppendRow(broken, {"0"});
        // destroyed without Close: the records are there, the header still counts none
    }
    // J and 0 are stored as T and F, each after its record's leading blank.
    EXPECT_EQ(ReadBytes(Path("b.dbf")), Header(0, 65, 2) + Descriptor("A", 'L', 1, 0) + "\r T F");
}

TEST_F(FilterTest, DBaseRefusesWhatItCannotStore) {
    {
        TdBaseExportFilter unknownType(Path("u.dbf"));
        SetColumns(unknownType, {{"A", dtAlphanumeric, 3}, {"B", 10, 3}});
        try {
            // Open writes the descriptors in order and throws at the first unknown type.
            unknownType.Open();
            FAIL() << "type 10 accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Unknown field type for dBASE: 10");
        }
    }
    // the file keeps the header and the descriptors before the bad one
    const std::string partial = ReadBytes(Path("u.dbf"));
    // 64 bytes: the 32-byte header and the one valid descriptor, with no terminator.
    ASSERT_EQ(partial.size(), 64u);
    EXPECT_EQ(partial.substr(32), Descriptor("A", 'C', 3, 0));

    TdBaseExportFilter tooWide(Path("w.dbf"));
    std::vector<Column> columns;
    for (int i = 0; i < 300; ++i) columns.push_back({"F" + std::to_string(i), dtAlphanumeric, 254});
    SetColumns(tooWide, columns);
    EXPECT_THROW(tooWide.Open(), EExportFilterError);  // 76201 bytes per record: no 16-bit length
    // The failed Open leaves the filter inactive.
    EXPECT_FALSE(tooWide.Active());
}

// python3-dbfread reads the file as an independent dBASE reader.
TEST_F(FilterTest, DBaseFileReadsBackWithDbfread) {
    // The test is skipped rather than failed when python3 or the dbfread module is missing.
    if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";
    TdBaseExportFilter filter(Path("r.dbf"));
    Export(filter, kAllTypes,
           {{"\u00c4rger", "42", "3,25", "7,5", "N", "01.02.2003", "23:59:59", "01.02.2003 04:05:06"},
            {"", "", "", "", "", "", "", ""}});
    // The script prints each field's name, type, length and decimals, then each record's values
    // through repr, decoding text as code page 850.
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp850')\n"
        "out = open(sys.argv[2], 'w', encoding='utf-8')\n"
        "out.write(';'.join('%s:%s:%d:%d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields) + '\\n')\n"
        "for r in t: out.write(';'.join(repr(v) for v in r.values()) + '\\n')\n";
    std::ofstream(Path("read.py")) << script;
    const std::string command =
        "/usr/bin/python3 '" + Path("read.py") + "' '" + Path("r.dbf") + "' '" + Path("out.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // dbfread reads empty numbers, booleans and dates as None, but empty character fields as empty
    // strings.
    EXPECT_EQ(ReadBytes(Path("out.txt")),
              "STRASSE:C:8:0;STRASSE1:N:5:0;BETRAG:F:10:2;PREIS:N:8:2;AKTIV:L:1:0;DATUM:D:8:0;"
              "ZEIT:C:8:0;ZEITPUNKT:C:19:0\n"
              "'\u00c4rger';42;3.25;7.5;False;datetime.date(2003, 2, 1);'23:59:59';'01.02.2003 04:05:06'\n"
              "'';None;None;None;None;None;'';''\n");
}

}  // namespace
}  // namespace vk
