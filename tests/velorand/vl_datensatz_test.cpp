/*
 * Checks TVLDatensatz, which parses one delivery record from fixed-width TXT, semicolon-separated
 * CSV or XML into its record parts, together with the free helpers for dates, integers and format
 * detection. Most tests make records with the gen generator, format them, parse them back and
 * compare each field through Field(). Field() exposes a field as a pointer to its text, integer or
 * date member. The remaining tests pin edge cases: sizes and field counts refused with
 * EVLDatensatzError, trimming, quoting, entity handling and reads limited by a field mask.
 */
#include "velorand/vl_datensatz.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/codepage.h"
#include "common/date_time.h"
#include "generator/vl_generator.h"

namespace vk {
namespace {

using gen::VLOutputFormat;

// What a record field must read as, from the generator's value text.
void ExpectField(const TVLDatensatz& d, int field, const std::string& value, const std::string& where) {
    // Field sets exactly one pointer, the one that matches the field's kind
    // (ClearEmptiesEveryField checks this), so the branches test which one is set.
    const TVLConstFieldRef ref = d.Field(field);
    const std::string key(VLFields[static_cast<std::size_t>(field)].Key);
    if (ref.Text) {
        EXPECT_EQ(*ref.Text, value) << where << " " << key;
    } else if (ref.Integer) {
        // The generator's text is compared as a number; an empty text stands for 0.
        EXPECT_EQ(*ref.Integer, value.empty() ? 0 : std::stoi(value)) << where << " " << key;
    } else {
        ASSERT_NE(ref.Date, nullptr) << key;
        double expected = 0;
        int y = 0, m = 0, day = 0;
        // Text of the form "Y-M-D" becomes the EncodeDate value. Any other text, such as an empty
        // string, is expected to read as 0.
        if (std::sscanf(value.c_str(), "%d-%d-%d", &y, &m, &day) == 3) expected = EncodeDate(y, m, day);
        EXPECT_EQ(*ref.Date, expected) << where << " " << key << " " << value;
    }
}

// Formats one generated record. For XML, odd indices pass true to the writer's second argument, so
// both settings are exercised.
std::string RecordBytes(VLOutputFormat format, const gen::VLRecordValues& rec, int64_t index) {
    switch (format) {
    case VLOutputFormat::Txt:
        return gen::FormatTxtRecord(rec);
    case VLOutputFormat::Csv:
        return gen::FormatCsvLine(rec);
    case VLOutputFormat::Xml:
        return gen::FormatXmlRecord(rec, index % 2 == 1);
    }
    // Reached only for an enumerator not listed above; it keeps every path returning a value.
    return {};
}

// Dispatches to the parser for the format; by default all fields are read.
void Parse(TVLDatensatz& d, VLOutputFormat format, std::string_view bytes, TVLFieldMask fields = kVLAllFields) {
    switch (format) {
    case VLOutputFormat::Txt:
        d.ParseTxt(bytes, fields);
        break;
    case VLOutputFormat::Csv:
        d.ParseCsv(bytes, fields);
        break;
    case VLOutputFormat::Xml:
        d.ParseXml(bytes, fields);
        break;
    }
}

// Every generated record, parsed back from each format, gives every field as generated. The
// records cover every code value, sparse and full-width records, umlauts, the euro sign, "&",
// "<" and ";" in values; the one record object is reused as the loader does.
TEST(VLDatensatz, RoundTripEveryFormatFieldByField) {
    // A fixed seed makes every record reproducible from run to run.
    const gen::TVLGenerator generator(20261212);
    for (VLOutputFormat format : {VLOutputFormat::Txt, VLOutputFormat::Csv, VLOutputFormat::Xml}) {
        // One record object per format is reused for all 60 records, so a field left over from the
        // previous record would show up as a mismatch.
        TVLDatensatz d;
        for (int64_t i = 0; i < 60; ++i) {
            const gen::VLRecordValues rec = generator.MakeRecord(1, i);
            const std::string bytes = RecordBytes(format, rec, i);
            Parse(d, format, bytes);
            const std::string where = std::string(gen::FileExtension(format)) + " #" + std::to_string(i);
            for (int f = 0; f < kVLFieldCount; ++f) ExpectField(d, f, rec[f], where);
            // Only TXT carries the Reserve field; CSV and XML must leave it empty.
            EXPECT_EQ(d.Erweiterungen.Reserve, format == VLOutputFormat::Txt ? rec[vfReserve] : "") << where;
        }
    }
}

// Checks that the generator really produces the variety the round trip relies on.
TEST(VLDatensatz, GeneratedRecordsCoverEveryCodeAndEdgeValue) {
    const gen::TVLGenerator generator(5);
    std::set<std::string> adrMerk, abrAdress, frkArt;
    bool sparse = false, fullWidth = false, umlaut = false;
    for (int64_t i = 0; i < 60; ++i) {
        const auto rec = generator.MakeRecord(0, i);
        if (!rec[vfAdrMerk].empty()) adrMerk.insert(rec[vfAdrMerk]);
        if (!rec[vfAbrProdNrAdress].empty()) abrAdress.insert(rec[vfAbrProdNrAdress]);
        if (!rec[vfFrkArt].empty()) frkArt.insert(rec[vfFrkArt]);
        // Sparse means a record with an empty name but a transfer id.
        sparse |= rec[vfKd_Na1].empty() && !rec[vfUebgID].empty();
        // Full width means a name 50 characters long but more than 50 bytes, because it contains
        // multi-byte UTF-8 characters.
        fullWidth |= Utf8Length(rec[vfKd_Na1]) == 50 && rec[vfKd_Na1].size() > 50;
        umlaut |= rec[vfKd_Ort].find("ü") != std::string::npos;
        // Every TXT record has the same fixed size, whatever its content.
        EXPECT_EQ(gen::FormatTxtRecord(rec).size(), kVLTxtRecordSize);
    }
    EXPECT_EQ(adrMerk.size(), 15u);
    EXPECT_EQ(abrAdress.size(), 12u);
    EXPECT_EQ(frkArt.size(), 6u);
    EXPECT_TRUE(sparse && fullWidth && umlaut);
    // Transfer ids ascend within a file and differ between files.
    EXPECT_LT(generator.MakeRecord(0, 8)[vfUebgID], generator.MakeRecord(0, 9)[vfUebgID]);
    EXPECT_NE(generator.MakeRecord(0, 0)[vfUebgID], generator.MakeRecord(1, 0)[vfUebgID]);
    // Deterministic.
    EXPECT_EQ(gen::FormatCsvLine(generator.MakeRecord(2, 17)),
              gen::FormatCsvLine(gen::TVLGenerator(5).MakeRecord(2, 17)));
}

// A whole generated XML file, cut into record blocks by lines as the loader does, parses back.
TEST(VLDatensatz, XmlRecordsCutFromAFileParse) {
    const gen::TVLGenerator generator(3);
    std::ostringstream file;
    gen::WriteDeliveryFile(file, VLOutputFormat::Xml, generator, 0, 5);
    const std::string text = file.str();
    std::vector<std::string> blocks;
    std::string block;
    bool started = false;
    // Splits the file at "\r\n". A start line opens a block, every line from there on is
    // collected, and an end line closes the block; lines outside blocks are dropped.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        const std::string line = text.substr(pos, end - pos);
        pos = end + 2;
        if (IsVLXmlRecordStartLine(line)) started = true;
        if (started) block += line + "\r\n";
        // std::exchange stores the finished block and resets the buffer for the next one in a
        // single step.
        if (IsVLXmlRecordEndLine(line)) blocks.push_back(std::exchange(block, ""));
    }
    ASSERT_EQ(blocks.size(), 5u);
    TVLDatensatz d;
    for (int i = 0; i < 5; ++i) {
        d.ParseXml(blocks[static_cast<std::size_t>(i)]);
        const auto rec = generator.MakeRecord(0, i);
        for (int f = 0; f < kVLFieldCount; ++f) ExpectField(d, f, rec[f], "xml file #" + std::to_string(i));
    }
}

// Builds a TXT record of kVLTxtRecordSize bytes: blanks with a closing "\r\n", then each given
// value written at its field's 1-based Start. Because replace overwrites exactly bytes.size()
// bytes, the size never changes; a field with Start 1 is written at offset 0.
std::string TxtRecord(std::initializer_list<std::pair<int, std::string_view>> fields) {
    std::string record(kVLTxtRecordSize - 2, ' ');
    record += "\r\n";
    for (const auto& [field, bytes] : fields) {
        record.replace(static_cast<std::size_t>(VLFields[static_cast<std::size_t>(field)].Start - 1), bytes.size(),
                       bytes);
    }
    return record;
}

// Joins `fields` copies of value with ";" and adds no line end; CsvLine(2) gives "\"x\";\"x\"".
std::string CsvLine(int fields, const std::string& value = "\"x\"") {
    std::string line;
    for (int i = 0; i < fields; ++i) line += (i ? ";" : "") + value;
    return line;
}

TEST(VLDatensatz, TxtFieldsAreCutTrimmedAndConverted) {
    TVLDatensatz d;
    // The expectations show the rules: blanks and tabs around values are trimmed, "x" is not a
    // number and reads as 0, and "2024-3-5" is accepted without leading zeros. The single-byte
    // name bytes come back as the UTF-8 text shown in the expectation.
    d.ParseTxt(TxtRecord({{vfUebgID, " \t4711"},
                          {vfVelRndID, "123  "},
                          {vfProdVar, "x"},
                          {vfVersProd, "  7"},
                          {vfFrkDat, "2024-3-5"},
                          {vfKd_Na1, "M\xFCller \x80"},
                          {vfKdInfoDMC_Ascii, "letztes Feld"},
                          {vfReserve, "  frei"}}));
    EXPECT_EQ(d.Header.UebgID, "4711");
    EXPECT_EQ(d.Matrixcode.VelRndID, 123);
    EXPECT_EQ(d.Matrixcode.ProdVar, 0);
    EXPECT_EQ(d.Matrixcode.VersProd, 7);
    EXPECT_EQ(d.Matrixcode.FrkDat, EncodeDate(2024, 3, 5));
    EXPECT_EQ(d.Original.Na1, "Müller €");
    EXPECT_EQ(d.Erweiterungen.KdInfoDMC_Ascii, "letztes Feld");
    EXPECT_EQ(d.Erweiterungen.Reserve, "frei");
    EXPECT_EQ(d.Original.Na2, "");

    // A size off by one in either direction, or an empty input, is refused.
    for (std::size_t size : {kVLTxtRecordSize - 1, kVLTxtRecordSize + 1, std::size_t{0}}) {
        try {
            d.ParseTxt(std::string(size, 'x'));
            ADD_FAILURE() << size;
        } catch (const EVLDatensatzError& e) {
            EXPECT_STREQ(e.what(), "Unbekanntes Format.");
        }
        EXPECT_EQ(d.Header.UebgID, "");  // cleared before the check
    }
}

TEST(VLDatensatz, CsvFieldCountQuotesAndUntrimmedValues) {
    TVLDatensatz d;
    // Each of these counts is refused, and UebgID, preset to "alt", is cleared even though parsing
    // fails.
    for (int count : {55, 57, 1, 200}) {
        d.Header.UebgID = "alt";
        try {
            d.ParseCsv(CsvLine(count));
            ADD_FAILURE() << count;
        } catch (const EVLDatensatzError& e) {
            EXPECT_STREQ(e.what(), "Unbekanntes Format.") << count;
        }
        EXPECT_EQ(d.Header.UebgID, "") << count;
    }
    EXPECT_THROW(d.ParseCsv(""), EVLDatensatzError);

    // Field 1 holds a quoted ";", field 3 a number with a trailing blank (delimited values are
    // not trimmed), field 23 four quotes (two quotes inside count as empty), field 24 a doubled
    // quote that stays, field 25 a lone character.
    std::vector<std::string> f(kVLFieldCount, "\"\"");
    // Every other field gets "\"\"", an empty quoted value, so only the fields set here carry
    // content.
    f[vfUebgID] = "\"a;b\"";
    f[vfVelRndID] = "\"5 \"";
    f[vfProdVar] = "\"3\"";
    f[vfKd_Na1] = "\"\"\"\"";
    f[vfKd_Na2] = "\"a\"\"b\"";
    f[vfKd_Na3] = "x";
    f[vfKd_Ort] = "\"K\xF6ln\"";
    std::string line;
    for (int i = 0; i < kVLFieldCount; ++i) line += (i ? ";" : "") + f[static_cast<std::size_t>(i)];
    // The trailing "\r\n" is accepted.
    d.ParseCsv(line + "\r\n");
    EXPECT_EQ(d.Header.UebgID, "a;b");
    // "5 " is not trimmed in CSV, so it is not a valid integer and reads as 0, just as
    // VLStrToInt("1 ") does.
    EXPECT_EQ(d.Matrixcode.VelRndID, 0);
    EXPECT_EQ(d.Matrixcode.ProdVar, 3);
    EXPECT_EQ(d.Original.Na1, "");
    // A doubled quote inside a value is kept as it stands and is not collapsed to one quote.
    EXPECT_EQ(d.Original.Na2, "a\"\"b");
    // The unquoted "x" is expected to come back as an empty value.
    EXPECT_EQ(d.Original.Na3, "");
    EXPECT_EQ(d.Original.Ort, "Köln");
    EXPECT_EQ(d.Erweiterungen.Reserve, "");
}

// The filter pass reads a few fields only: those come out as in a whole read, all others stay
// empty, and a record with an invalid date or a wrong field count fails as in a whole read.
TEST(VLDatensatz, FieldSetFillsOnlyItsFieldsAndFailsTheSameRecords) {
    const gen::TVLGenerator generator(99);
    const TVLFieldMask wanted = VLFieldBit(vfVelRndID) | VLFieldBit(vfKd_Ort);
    for (VLOutputFormat format : {VLOutputFormat::Txt, VLOutputFormat::Csv, VLOutputFormat::Xml}) {
        const std::string where(gen::FileExtension(format));
        gen::VLRecordValues rec = generator.MakeRecord(1, 3);
        rec.Values[vfKd_Ort] = "Köln";
        TVLDatensatz whole, part;
        Parse(whole, format, RecordBytes(format, rec, 0));
        // Set beforehand to show that a masked read clears every field it does not read.
        part.Original.Na1 = "vom vorigen Datensatz";
        Parse(part, format, RecordBytes(format, rec, 0), wanted);
        for (int f = 0; f <= kVLFieldCount; ++f) {
            // FrkDat is always read, even when it is missing from the mask; this is why an invalid
            // date also fails a masked read.
            const bool read = (wanted & VLFieldBit(f)) != 0 || f == vfFrkDat;
            ExpectField(part, f, read ? rec[f] : std::string(), where + " " + std::to_string(f));
            if (read) ExpectField(whole, f, rec[f], where);
        }
        // 2023 is not a leap year, so February 29 is invalid and parsing throws, although the mask
        // does not ask for FrkDat.
        rec.Values[vfFrkDat] = "2023-02-29";
        EXPECT_THROW(Parse(part, format, RecordBytes(format, rec, 0), wanted), EVLDatensatzError) << where;
    }
    // A wrong field count fails a masked read too.
    EXPECT_THROW(TVLDatensatz().ParseCsv(CsvLine(57), VLFieldBit(vfVelRndID)), EVLDatensatzError);
}

TEST(VLDatensatz, FrankingDate) {
    struct Case {
        const char* text;
        int y, m, d;  // 0: no date
    } cases[] = {
        {"", 0, 0, 0},
        {"2024-03", 0, 0, 0},
        {"2024-03-", 0, 0, 0},
        {" 2024-3-5 ", 2024, 3, 5},
        {"2024-02-29", 2024, 2, 29},
        {"2024-03-05x", 0, 0, 0},
        {"0-1-1", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"2024-03-05-07", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A full date with blanks around it is accepted. An incomplete date, trailing text, year 0
        // or non-date text gives 0 without an error.
        EXPECT_EQ(VLStrToDate(c.text), c.y ? EncodeDate(c.y, c.m, c.d) : 0.0) << c.text;
    }
    // Text that has the right shape but names an impossible date throws instead of giving 0. Year
    // 10000 is also refused.
    for (const char* invalid : {"2023-02-29", "2024-02-30", "2024-13-01", "2024-01-32", "10000-1-1"}) {
        try {
            VLStrToDate(invalid);
            ADD_FAILURE() << invalid;
        } catch (const EVLDatensatzError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Ungültiges Frankierdatum \"") + invalid + "\".");
        }
    }
    // The record keeps the fields before the failing date and none after it.
    TVLDatensatz d;
    // Parsing stops at the date. Fields before FrkDat keep their values, while Kd_Na1 after it
    // stays empty because the record is cleared first.
    EXPECT_THROW(
        d.ParseTxt(TxtRecord({{vfUebgID, "1"}, {vfFrkArt, "18"}, {vfFrkDat, "2024-02-30"}, {vfKd_Na1, "Name"}})),
        EVLDatensatzError);
    EXPECT_EQ(d.Header.UebgID, "1");
    EXPECT_EQ(d.Matrixcode.FrkArt, 18);
    EXPECT_EQ(d.Original.Na1, "");
    // A bad date inside an XML record throws too.
    EXPECT_THROW(d.ParseXml("<pos><FrkDat>2024-02-30</FrkDat></pos>"), EVLDatensatzError);
}

TEST(VLDatensatz, IntegerConversion) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"123", 123},      {"-7", -7}, {"+7", 7},   {"", 0},
                 {"12a", 0},        {" 1", 0},  {"1 ", 0},   {"2147483647", 2147483647},
                 {"2147483648", 0}, {"+-1", 0}, {"0x10", 0}, {"-", 0},
                 {"+", 0}};
    // Conversion is strict: an optional sign followed only by digits that fit into int32. Blanks,
    // hex text, a lone sign or an overflow such as 2147483648 give 0 rather than an error.
    for (const auto& c : cases) EXPECT_EQ(VLStrToInt(c.text), c.value) << c.text;
}

TEST(VLDatensatz, XmlRecord) {
    TVLDatensatz d;
    // Element names match regardless of case. Values are trimmed, including across line breaks.
    // Numeric references, &amp;, &lt; and &gt; are decoded, and a raw single-byte character is
    // converted. Unknown elements are ignored.
    d.ParseXml(
        "<pos>\r\n<uebgid> 1 </uebgid>\r\n<UebgID>2</UebgID>\r\n<VELRNDID>42</VELRNDID>\r\n"
        "<Kd_Na1>M\xFC"
        "ller &#8364; \x80 &amp; &lt;Co&gt;</Kd_Na1>\r\n<Unbekannt>x</Unbekannt>\r\n"
        "<NSA_Land>\r\n  \xD6sterreich\r\n</NSA_Land>\r\n</pos>\r\n");
    EXPECT_EQ(d.Header.UebgID, "1");  // the first element of a name counts
    EXPECT_EQ(d.Matrixcode.VelRndID, 42);
    EXPECT_EQ(d.Original.Na1, "Müller € € & <Co>");
    EXPECT_EQ(d.NeueAnschrift.Land, "Österreich");
    // Fields without an element in the record are reset.
    EXPECT_EQ(d.Matrixcode.ProdVar, 0);
    EXPECT_EQ(d.Original.Na2, "");

    // No or several top-level elements, or an empty text: an empty record and no error.
    for (const char* text :
         {"", "<pos><UebgID>1</UebgID></pos>\r\n<pos><UebgID>2</UebgID></pos>", "\r\n", "kein XML", "</pos>\r\n"}) {
        // Preset so the check below shows that each of these inputs clears the record.
        d.Header.UebgID = "alt";
        EXPECT_NO_THROW(d.ParseXml(text)) << text;
        EXPECT_EQ(d.Header.UebgID, "") << text;
    }
    // A record broken after its first fields keeps what the tree built.
    d.ParseXml("<pos>\r\n<UebgID>7</UebgID>\r\n<Kd_Na1>x</Kd_Na2>\r\n</pos>\r\n");
    EXPECT_EQ(d.Header.UebgID, "7");
    // Text and stray lines around the one element do not count; a second element does.
    d.ParseXml("\r\n  \r\n<pos>\r\n<UebgID>8</UebgID>\r\n</pos>\r\n");
    EXPECT_EQ(d.Header.UebgID, "8");
    // A second start element after the record makes the input invalid, so the record comes out
    // empty.
    d.ParseXml("<pos>\r\n<UebgID>8</UebgID>\r\n</pos>\r\n<pos>\r\n");
    EXPECT_EQ(d.Header.UebgID, "");
    // Declarations inside a record are refused, so no entity expands.
    d.ParseXml("<!DOCTYPE pos [<!ENTITY e \"boom\">]><pos><UebgID>&e;</UebgID></pos>");
    EXPECT_EQ(d.Header.UebgID, "");
}

TEST(VLDatensatz, ClearEmptiesEveryField) {
    TVLDatensatz d;
    d.ParseTxt(gen::FormatTxtRecord(gen::TVLGenerator(1).MakeRecord(0, 7)));
    d.Clear();
    // The inclusive bound covers kVLFieldCount + 1 fields, the same range the count check at the
    // end expects.
    for (int f = 0; f <= kVLFieldCount; ++f) {
        const TVLConstFieldRef ref = d.Field(f);
        if (ref.Text) {
            EXPECT_EQ(*ref.Text, "") << f;
        } else if (ref.Integer) {
            EXPECT_EQ(*ref.Integer, 0) << f;
        } else if (ref.Date) {
            EXPECT_EQ(*ref.Date, 0) << f;
        }
    }
    // Each field maps to exactly one member of its kind.
    std::set<const void*> members;
    for (int f = 0; f <= kVLFieldCount; ++f) {
        const TVLConstFieldRef ref = d.Field(f);
        const auto kind = VLFields[static_cast<std::size_t>(f)].Kind;
        EXPECT_EQ(ref.Text != nullptr, kind == TVLFieldKind::Text) << f;
        EXPECT_EQ(ref.Integer != nullptr, kind == TVLFieldKind::Integer) << f;
        EXPECT_EQ(ref.Date != nullptr, kind == TVLFieldKind::Date) << f;
        members.insert(ref.Text      ? static_cast<const void*>(ref.Text)
                       : ref.Integer ? static_cast<const void*>(ref.Integer)
                                     : ref.Date);
    }
    // Distinct addresses, kVLFieldCount + 1 of them, prove that no two fields share one member.
    EXPECT_EQ(members.size(), static_cast<std::size_t>(kVLFieldCount + 1));
}

TEST(VLFormat, HeaderXmlVersionAndRecordLines) {
    const std::string header(kVLCsvHeader);
    std::string upper = header;
    // An uppercase copy with an extra column and a line end is still accepted: the header check
    // ignores case and trailing content. A shortened header or a changed first character is
    // refused.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(IsVLCsvHeader(header));
    EXPECT_TRUE(IsVLCsvHeader(upper + ";Zusatz\r\n"));
    EXPECT_FALSE(IsVLCsvHeader(header.substr(0, 478)));
    EXPECT_FALSE(IsVLCsvHeader("X" + header.substr(1)));

    // Blanks around the version are trimmed; "1" and "1.0" are accepted, while "1.00", "2" and an
    // empty version are not.
    EXPECT_TRUE(IsVLXmlVersionSupported("1.0"));
    EXPECT_TRUE(IsVLXmlVersionSupported("  1.0 "));
    EXPECT_TRUE(IsVLXmlVersionSupported("1"));
    EXPECT_FALSE(IsVLXmlVersionSupported("2"));
    EXPECT_FALSE(IsVLXmlVersionSupported("1.00"));
    EXPECT_FALSE(IsVLXmlVersionSupported(""));

    // Record lines must match exactly apart from letter case: no leading or trailing blank and no
    // attributes.
    EXPECT_TRUE(IsVLXmlRecordStartLine("<POS>"));
    EXPECT_FALSE(IsVLXmlRecordStartLine(" <pos>"));
    EXPECT_FALSE(IsVLXmlRecordStartLine("<pos id=\"1\">"));
    EXPECT_TRUE(IsVLXmlRecordEndLine("</Pos>"));
    EXPECT_FALSE(IsVLXmlRecordEndLine("</pos> "));
}

}  // namespace
}  // namespace vk
