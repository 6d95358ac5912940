/*
 * Tests the XML export filter and the writer it uses by exporting fixed rows through the shared
 * FilterTest helpers and comparing the file bytes exactly. The filter's fields control the output:
 * the declaration, the root and record names, compact elements, indentation and skipping empty
 * fields. Its option text stores these settings as seven pipe-separated fields, led by a version.
 * TXMLWriter is driven directly to show the call order it needs: StartDocument before any element,
 * nested OpenElement/CloseElement pairs, then EndDocument. Static helpers turn captions into
 * element names and check names for the options dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/xml_document.h"
#include "export/xml_export_filter.h"
#include "export/xml_writer.h"
#include "fields/data_field_def.h"
#include "filter_test_util.h"

namespace vk {
namespace {

using test::Column;
using test::FilterTest;

// Most tests use these two columns: each row gives one value per column in this order, and each
// column becomes a child element of the record.
const std::vector<Column> kColumns{{"Name", dtAlphanumeric}, {"Preis", dtCurrency}};

// With no options set, the output has an ISO-8859-1 declaration, root "adressen", record
// "adresse", two blanks per level and CRLF line ends.
TEST_F(FilterTest, XmlDefaultsIndentAndEscapeInIso88591) {
    TXMLExportFilter filter(Path("a.xml"));
    const std::string bytes = Export(filter, kColumns,
                                     {{"M\u00fcller & S\u00f6hne <GmbH>", "5 \u20ac"},
                                      {"\"A'&amp;", ""},
                                      {"Zeile1\r\nZeile2", "\u0141\u00f3d\u017a"}});
    // Characters that Latin-1 holds become single bytes (ü is 0xFC), and others become decimal
    // references, so U+20AC gives &#8364; and U+0141 gives &#321;. Text that is already an entity
    // is escaped again ("&amp;" gives "&amp;amp;"). An empty value gives a self-closed element,
    // and a CRLF inside a value is written unchanged.
    EXPECT_EQ(bytes,
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<adressen>\r\n"
              "  <adresse>\r\n"
              "    <Name>M\xFCller &amp; S\xF6hne &lt;GmbH&gt;</Name>\r\n"
              "    <Preis>5 &#8364;</Preis>\r\n"
              "  </adresse>\r\n"
              "  <adresse>\r\n"
              "    <Name>&quot;A&apos;&amp;amp;</Name>\r\n"
              "    <Preis/>\r\n"
              "  </adresse>\r\n"
              "  <adresse>\r\n"
              "    <Name>Zeile1\r\nZeile2</Name>\r\n"
              "    <Preis>&#321;\xF3"
              "d&#378;</Preis>\r\n"
              "  </adresse>\r\n"
              "</adressen>\r\n");
}

// Control characters XML 1.0 cannot carry become blanks, in short and long values, compact or
// not; TAB, LF and CR stay. The file is well-formed: the program's own XML reader takes it.
TEST_F(FilterTest, XmlControlCharactersBecomeBlanks) {
    struct Case {
        std::string value, written;
    };
    const Case cases[] = {
        {"A\x1A"
         "B",
         "A B"},
        {"\x01\x08\x0B\x0C\x1F", "     "},
        {"Meier\x1AM\u00fcller & Co\x1B KG", "Meier M\xFCller &amp; Co  KG"},
        {"Hausnummer\x1A"
         "12",
         "Hausnummer 12"},
        {"Tab\tbleibt", "Tab\tbleibt"},
    };
    // Each case runs in both layouts: the compact one keeps an element on one line, and the other
    // splits start tag, text and end tag over three lines, as XmlOptionsChangeTheBytes shows.
    for (const bool compact : {true, false}) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << n << (compact ? " compact" : " three lines"));
            // Each run and layout gets its own file name.
            TXMLExportFilter filter(Path(std::to_string(n++) + (compact ? "c" : "l") + ".xml"));
            filter.CompactElements = compact;
            const std::string bytes = Export(filter, {{"Name", dtAlphanumeric}}, {{c.value}});
            // Only a substring is searched, so one expectation serves both layouts.
            EXPECT_NE(bytes.find(c.written), std::string::npos) << bytes;
            // Counts bytes below 0x20 other than TAB, LF and CR. The b >= 0 test keeps Latin-1
            // bytes such as 0xFC out of the count where char is signed, since they are negative
            // there.
            EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(),
                                    [](char b) { return b >= 0 && b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }),
                      0);
            TXMLDocument document;
            document.TrimText = false;
            document.LoadFromText(bytes);
            // An empty ErrorText means the program's reader parsed the exported bytes without
            // complaint.
            EXPECT_EQ(document.ErrorText, "");
        }
    }
}

TEST_F(FilterTest, XmlOptionsChangeTheBytes) {
    struct Case {
        const char* options;
        std::string expected;
    };
    // The fields are version|root|record|declaration|compact|indent|skip empty. The first case has
    // no declaration, three-line elements and no indentation, and it leaves out the empty Preis
    // entirely. The second case has a declaration, one-line elements and four blanks per level,
    // and it keeps the empty Preis as "<Preis/>".
    const Case cases[] = {
        {"1|wurzel|satz|0|0|0|1", "<wurzel>\r\n<satz>\r\n<Name>\r\nx &lt; y\r\n</Name>\r\n</satz>\r\n</wurzel>\r\n"},
        {"1|r|s|1|1|4|0",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\r\n    <s>\r\n        <Name>x &lt; y</Name>\r\n"
         "        <Preis/>\r\n    </s>\r\n</r>\r\n"},
        {"0|r|s|0|0|4|1",  // unknown version: the defaults
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<adressen>\r\n  <adresse>\r\n"
         "    <Name>x &lt; y</Name>\r\n    <Preis/>\r\n  </adresse>\r\n</adressen>\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        TXMLExportFilter filter(Path(std::to_string(n++) + ".xml"));
        filter.SetOptions(c.options);
        SCOPED_TRACE(c.options);
        // Only Name has text, so Preis shows whether empty fields are skipped.
        EXPECT_EQ(Export(filter, kColumns, {{"x < y", ""}}), c.expected);
    }
}

TEST_F(FilterTest, XmlEmptyExportAndUnfinishedFile) {
    TXMLExportFilter empty(Path("e.xml"));
    empty.WriteDeclaration = false;
    // An export without rows still writes the empty root element.
    EXPECT_EQ(Export(empty, kColumns, {}), "<adressen>\r\n</adressen>\r\n");
    {
        // The filter goes out of scope after one row without being finished, and the test expects
        // the file to end after that record with no closing root tag.
        TXMLExportFilter broken(Path("b.xml"));
        broken.WriteDeclaration = false;
        SetColumns(broken, kColumns);
        broken.Open();
        AppendRow(broken, {"a", "1"});
    }
    EXPECT_EQ(ReadBytes(Path("b.xml")),
              "<adressen>\r\n  <adresse>\r\n    <Name>a</Name>\r\n    <Preis>1</Preis>\r\n  </adresse>\r\n");
}

TEST_F(FilterTest, XmlWriterLinesAndErrors) {
    TXMLWriter writer(Path("w.xml"));
    // Any element call before StartDocument throws, with this message.
    try {
        writer.OpenElement("x");
        FAIL() << "wrote without a document";
    } catch (const EXMLWriterException& e) {
        EXPECT_STREQ(e.what(), "XML-Datei nicht ge\u00f6ffnet");
    }
    // These settings take effect in StartDocument. The header line follows the declaration, the
    // attributes go into the root start tag, and VersionNumber becomes a <version> element as the
    // root's first child.
    writer.HeaderLine = "<!-- Kopf -->";
    writer.RootAttributes = "xmlns=\"urn:x\"";
    writer.VersionNumber = 3;
    // One blank per nesting level.
    writer.SetIndent(1);
    writer.StartDocument("root", true);
    writer.OpenElement("a");
    writer.OpenElement("b");
    writer.WriteElement("c", "1");
    writer.CloseElement();
    writer.CloseElement();
    writer.CloseElement();  // nothing open: no effect
    // EndDocument closes the root and the file, so Opened() turns false.
    writer.EndDocument();
    EXPECT_FALSE(writer.Opened());
    EXPECT_EQ(ReadBytes(Path("w.xml")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- Kopf -->\r\n<root xmlns=\"urn:x\">\r\n"
              " <version>3</version>\r\n <a>\r\n  <b>\r\n   <c>1</c>\r\n  </b>\r\n </a>\r\n</root>\r\n");

    // A missing folder makes StartDocument throw.
    TXMLWriter missingFolder(Path("nicht/da.xml"));
    EXPECT_THROW(missingFolder.StartDocument("r", false), EXMLWriterException);
}

TEST(XmlFieldNames, DefaultAndValidate) {
    // The expected conversions: ß gives "ss", lower-case ö, é and è give "oe" and "e", but Ä gives
    // "_". A leading digit gets a "_" prefix. A run of blanks, or a blank before a bracket, gives
    // one "_", and a trailing ")" is dropped. A blank name gives "Feld".
    const std::pair<const char*, const char*> defaults[] = {
        {"Stra\u00dfe Nr.", "Strasse_Nr."},
        {"1abc", "_1abc"},
        {"   ", "Feld"},
        {"?", "_"},
        {"Name (x)", "Name_x"},
        {"Gr\u00f6\u00dfe", "Groesse"},
        {"\u00c4rger", "_rger"},
        {"caf\u00e9-cr\u00e8me", "cafe-creme"},
        {"a   b", "a_b"},
        {"\u00a75", "_5"},
    };
    for (const auto& [name, expected] : defaults) EXPECT_EQ(TXMLExportFilter::DefaultFieldName(name), expected) << name;

    // Each call overwrites both outputs. The suggestion is what DefaultFieldName gives, which
    // equals the input when the name is valid.
    std::string message, suggestion;
    EXPECT_TRUE(TXMLExportFilter::ValidateFieldName("gut.name-1", message, suggestion));
    EXPECT_EQ(message, "");
    EXPECT_EQ(suggestion, "gut.name-1");

    EXPECT_FALSE(TXMLExportFilter::ValidateFieldName("Name (x)", message, suggestion));
    EXPECT_EQ(message,
              "Der Name \"Name (x)\" ist kein g\u00fcltiger Bezeichner.\r\n"
              "(Erlaubt sind nur Buchstaben, Zahlen, Punkte, Unterstriche und Bindestriche.)");
    EXPECT_EQ(suggestion, "Name_x");

    EXPECT_FALSE(TXMLExportFilter::ValidateFieldName("1a", message, suggestion));
    EXPECT_EQ(message,
              "Der Name \"1a\" ist kein g\u00fcltiger Bezeichner.\r\n"
              "(Das erste Zeichen muss ein Buchstabe oder Unterstrich sein.)");
    // Both rules fail here, so both explanations are joined with CRLF, the first-character rule
    // first.
    EXPECT_FALSE(TXMLExportFilter::ValidateFieldName("1 a", message, suggestion));
    EXPECT_EQ(message,
              "Der Name \"1 a\" ist kein g\u00fcltiger Bezeichner.\r\n"
              "(Das erste Zeichen muss ein Buchstabe oder Unterstrich sein.)\r\n"
              "(Erlaubt sind nur Buchstaben, Zahlen, Punkte, Unterstriche und Bindestriche.)");
    EXPECT_EQ(suggestion, "_1_a");

    EXPECT_FALSE(TXMLExportFilter::ValidateFieldName("  ", message, suggestion));
    EXPECT_EQ(message, "Der Feldbezeichner darf nicht leer sein.");
    EXPECT_EQ(suggestion, "Feld");

    TXMLExportFilter filter("x.xml");
    std::vector<std::string> names{"Stra\u00dfe", "Strasse", "a b", "A_B"};
    // Names are converted first, and a clash then gets a number appended. "Straße" gives
    // "Strasse", so the literal "Strasse" becomes "Strasse1". "a b" gives "a_b", which clashes
    // with "A_B" regardless of case, giving "A_B1".
    filter.MakeFieldNamesUnique(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Strasse", "Strasse1", "a_b", "A_B1"}));
}

TEST(XmlFieldNames, OptionDialogElementNameRule) {
    // This element-name rule accepts Ä and ß but rejects é. It also refuses an empty name, a
    // leading digit, hyphen or dot, a blank and the pipe.
    for (const char* valid : {"adressen", "_x", "\u00c4nderung", "stra\u00dfe.nr-2", "\u00df"})
        EXPECT_TRUE(TXMLExportFilter::IsValidElementName(valid)) << valid;
    for (const char* invalid : {"", "1a", "-a", ".a", "a b", "caf\u00e9", "a|b", "\u00e9"})
        EXPECT_FALSE(TXMLExportFilter::IsValidElementName(invalid)) << invalid;
}

TEST(XmlOptionText, DefaultsRoundTripUnreadableAndCheckText) {
    TXMLExportFilter filter("x.xml");
    EXPECT_EQ(filter.GetOptions(), "1|adressen|adresse|1|1|2|0");
    filter.RootElement = "Kunden";
    filter.RecordElement = "Kunde";
    filter.WriteDeclaration = false;
    filter.CompactElements = false;
    // A negative indentation is stored and written back as given.
    filter.Indentation = -3;
    filter.SkipEmptyFields = true;
    const std::string text = filter.GetOptions();
    EXPECT_EQ(text, "1|Kunden|Kunde|0|0|-3|1");
    TXMLExportFilter copy("y.xml");
    copy.SetOptions(text);
    EXPECT_EQ(copy.GetOptions(), text);
    copy.SetOptions("");  // empty: nothing changes
    EXPECT_EQ(copy.GetOptions(), text);
    // Each of these texts resets every option to the defaults rather than keeping the values read
    // before it: a version other than 1, a non-numeric indentation, a lone word, or too few
    // fields.
    for (const char* unreadable : {"0|Kunden|Kunde|0|0|3|1", "1|Kunden|Kunde|0|0|drei|1", "x", "1|a|b"}) {
        TXMLExportFilter reader("z.xml");
        reader.SetOptions(text);
        reader.SetOptions(unreadable);
        EXPECT_EQ(reader.GetOptions(), "1|adressen|adresse|1|1|2|0") << unreadable;
    }

    // CheckText is empty while no option holds a pipe, the separator of the option text.
    EXPECT_EQ(filter.CheckText(), "");
    filter.RecordElement = "a|b";
    EXPECT_EQ(filter.CheckText(),
              "Das Zeichen \"\\|\" Pipe ist f\u00fcr interne Zwecke reserviert und kann deshalb nicht verwendet "
              "werden.");
}

}  // namespace
}  // namespace vk
