/*
 * Tests the XML document tree. Text is loaded into nested elements below a root element named
 * "Root", and the tests read back names, parents, attributes and text through case-insensitive
 * lookups. Each test sets the document's switches (TrimText, SetNormalizeText, KeepDepth) before
 * LoadFromText or LoadFromFile, because they act while loading. LoadFromText throws nothing: a
 * failure ends up in ErrorText as a German message, often with line and column, and the elements
 * built up to that point stay in the tree. Of the cases here, only a file that cannot be found
 * throws, as EXMLDocumentError.
 */
#include "common/xml_document.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vk {
namespace {

// Loads into a heap document so that one test can keep several loaded documents at once; the
// document is returned whether or not ErrorText was set.
std::unique_ptr<TXMLDocument> Load(std::string_view text) {
    auto doc = std::make_unique<TXMLDocument>();
    doc->LoadFromText(text);
    return doc;
}

TEST(XmlDocument, BuildsTreeWithCaseInsensitiveLookups) {
    TXMLDocument doc;
    // Attribute values keep their surrounding blanks (" 1.0 ") and may themselves contain "=", as
    // b='x=y' shows, while element text is trimmed.
    doc.LoadFromText(
        "<?xml version=\"1.0\"?>\r\n<VelRnd-Kunde>\r\n  <Envelope Version=\" 1.0 \" b='x=y'/>\r\n"
        "  <pos><UebgID> 42 </UebgID><Leer/></pos>\r\n</VelRnd-Kunde>\r\n");
    EXPECT_EQ(doc.ErrorText, "");
    // The document is itself the root element named "Root", and the file's document element is its
    // single child.
    EXPECT_EQ(doc.ElementName, "Root");
    ASSERT_EQ(doc.Children.Count(), 1);
    TXMLElement* root = doc.Children.Find("velrnd-kunde");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent, &doc);
    // IndexOf and Find search only direct children: "pos" lies one level deeper, so the document
    // answers -1 and null for it.
    EXPECT_EQ(doc.Children.IndexOf("VELRND-KUNDE"), 0);
    EXPECT_EQ(doc.Children.IndexOf("pos"), -1);
    EXPECT_EQ(doc.Children.Find("pos"), nullptr);

    TXMLElement* envelope = root->Children.Find("ENVELOPE");
    ASSERT_NE(envelope, nullptr);
    // Attributes are kept as "name=value" strings in source order; a value that itself holds "="
    // still comes back whole through AttributeValue.
    EXPECT_EQ(envelope->Attributes, (std::vector<std::string>{"Version= 1.0 ", "b=x=y"}));
    EXPECT_EQ(envelope->AttributeValue("version"), " 1.0 ");
    EXPECT_EQ(envelope->AttributeValue("B"), "x=y");
    EXPECT_EQ(envelope->AttributeValue("missing"), "");

    // Items is positional: Envelope is child 0 and pos is child 1.
    TXMLElement* pos = root->Children.Items(1);
    EXPECT_EQ(pos->ElementName, "pos");
    EXPECT_EQ(pos->Parent, root);
    EXPECT_EQ(pos->ChildText("uebgid"), "42");  // trimmed by default
    // An empty element and an absent child both give an empty string, so ChildText cannot tell
    // them apart.
    EXPECT_EQ(pos->ChildText("Leer"), "");
    EXPECT_EQ(pos->ChildText("Fehlt"), "");
    EXPECT_EQ(root->Text, "");  // line ends and indentation between elements trim away
}

TEST(XmlDocument, TextCleanUp) {
    // Each case loads one element with the given trim and normalize switches and compares its
    // Text. The cases show the following: "//" is dropped as a comment only at the very start of
    // the text; under normalization "|" becomes CR LF, runs of blanks, tabs and line ends shrink
    // to one blank, and "°" becomes a blank; XML comments vanish and CDATA is kept as it stands.
    struct Case {
        const char* xml;
        bool trim;
        bool normalize;
        const char* text;
    } cases[] = {
        {"<a>//kommentar</a>", true, false, ""},
        {"<a> //kein Kommentar</a>", true, false, "//kein Kommentar"},
        {"<a>  x y \t</a>", true, false, "x y"},
        {"<a>  x y \t</a>", false, false, "  x y \t"},
        {"<a>Zeile eins\n    Zeile zwei</a>", true, true, "Zeile eins Zeile zwei"},
        {"<a>\n  eins|  zwei\t\tdrei\n</a>", true, true, "eins\r\nzwei drei"},
        {"<a>20°C</a>", true, true, "20 C"},
        {"<a>x<b/>\n</a>", false, false, "x"},  // a lone line end is layout
        {"<a>x\ny</a>", false, false, "x\ny"},  // a line end inside text stays
        {"<a>x<!-- c -->y<![CDATA[<z>]]></a>", true, false, "xy<z>"},
    };
    for (const auto& c : cases) {
        TXMLDocument doc;
        // Normalization is set first so that the case's TrimText has the last word, since
        // SetNormalizeText(true) would otherwise switch trimming back on.
        doc.SetNormalizeText(c.normalize);
        doc.TrimText = c.trim;
        doc.LoadFromText(c.xml);
        ASSERT_EQ(doc.Children.Count(), 1) << c.xml;
        EXPECT_EQ(doc.Children.Items(0)->Text, c.text) << c.xml;
        EXPECT_EQ(doc.ErrorText, "") << c.xml;
    }
}

// Long runs of blanks after a line break normalize in linear time (a quadratic clean-up would
// take minutes here).
TEST(XmlDocument, NormalizeLongBlankRuns) {
    // The input holds 300000 blanks after a "|" line break and another 300000 inside the text. The
    // first run disappears after the CR LF, and the second shrinks to one blank between y and z.
    const std::string blanks(300000, ' ');
    TXMLDocument doc;
    doc.SetNormalizeText(true);
    doc.LoadFromText("<a>x|" + blanks + "y" + blanks + "z</a>");
    ASSERT_EQ(doc.Children.Count(), 1);
    EXPECT_EQ(doc.Children.Items(0)->Text, "x\r\ny z");
}

TEST(XmlDocument, SetNormalizeTextSwitchesTrimOn) {
    TXMLDocument doc;
    EXPECT_TRUE(doc.TrimText);
    EXPECT_FALSE(doc.NormalizeText);
    doc.TrimText = false;
    // Switching normalization on forces TrimText on even though it was just switched off;
    // switching normalization off again leaves TrimText as it is.
    doc.SetNormalizeText(true);
    EXPECT_TRUE(doc.TrimText);
    doc.SetNormalizeText(false);
    EXPECT_TRUE(doc.TrimText);
}

TEST(XmlDocument, CharacterReferencesAndEntities) {
    // Decimal and hexadecimal character references and the five predefined entities all resolve to
    // the characters of the expected string.
    auto doc = Load("<a>&#8364; &#x20AC; &amp;&lt;&gt;&quot;&apos; &#228;</a>");
    EXPECT_EQ(doc->Children.Items(0)->Text, "€ € &<>\"' ä");
}

TEST(XmlDocument, DecodesDeclaredEncodings) {
    struct Case {
        std::string xml;
        const char* text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \xE4\xDF \x84x\x93</a>", "€ äß „x“"},
        {"<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a v=\"\x9C\">x</a>", "x"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>M\xFCller \xC4</a>", "Müller Ä"},
        {"<?xml version=\"1.0\" encoding=\"cp850\"?><a>\x81\x94</a>", "üö"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Stra\xC3\x9F"
         "e</a>",
         "Straße"},
        {"<a>Stra\xC3\x9F"
         "e</a>",
         "Straße"},
    };
    // Each declared encoding is converted so that Text holds the expected characters; without a
    // declaration the bytes are read as UTF-8, as the last case shows.
    for (const auto& c : cases) {
        auto doc = Load(c.xml);
        EXPECT_EQ(doc->ErrorText, "") << c.xml;
        ASSERT_EQ(doc->Children.Count(), 1) << c.xml;
        EXPECT_EQ(doc->Children.Items(0)->Text, c.text) << c.xml;
    }
    // The conversion also applies to attribute values; the second case above checked only the
    // element text.
    auto attr = Load("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\x9C\"/>");
    EXPECT_EQ(attr->Children.Items(0)->AttributeValue("v"), "œ");

    // An encoding name the parser does not know stops the load before any element is built, and
    // the message carries a position.
    auto unknown = Load("<?xml version=\"1.0\" encoding=\"x-klingon\"?><a>x</a>");
    EXPECT_EQ(unknown->Children.Count(), 0);
    EXPECT_EQ(unknown->ErrorText, "XML Syntaxfehler: Unbekannte Zeichenkodierung (Zeile 1 Spalte 31)");
}

TEST(XmlDocument, StrayEndTagRecordsDoubleElementEnd) {
    // An end tag with no open element gives this message without a position, whether it follows a
    // complete element, follows an empty element and a line end, or stands alone.
    for (const char* xml : {"<a>x</a></a>", "<a/>\n</b>", "</b>"}) {
        auto doc = Load(xml);
        EXPECT_EQ(doc->ErrorText, "XML Syntaxfehler: Doppeltes Elementende") << xml;
    }
    // Loaded again to look at the tree the first case leaves behind.
    auto doc = Load("<a>x</a></a>");
    ASSERT_EQ(doc->Children.Count(), 1);  // what was built stays
    EXPECT_EQ(doc->Children.Items(0)->Text, "x");
}

TEST(XmlDocument, UnclosedDocument) {
    // The input ends inside c. The message has neither the "XML Syntaxfehler" prefix nor a
    // position, and both children of a are kept: the finished b and the open c.
    auto doc = Load("<a><b>x</b>\n<c>y");
    EXPECT_EQ(doc->ErrorText, "Nicht abgeschlossenes Dokument");
    ASSERT_EQ(doc->Children.Count(), 1);
    TXMLElement* a = doc->Children.Items(0);
    ASSERT_EQ(a->Children.Count(), 2);
    EXPECT_EQ(a->ChildText("b"), "x");
}

TEST(XmlDocument, ParserErrorsCarryLineAndColumn) {
    auto mismatch = Load("<a>\n  <b></c></a>");
    EXPECT_EQ(mismatch->ErrorText, "XML Syntaxfehler: Elementende passt nicht zum Elementanfang (Zeile 2 Spalte 8)");
    auto empty = Load("");
    EXPECT_EQ(empty->ErrorText, "XML Syntaxfehler: Kein Element gefunden (Zeile 1 Spalte 1)");
    // A second top-level element is an error, yet the first element stays as the document's only
    // child.
    auto twoRoots = Load("<a/><b/>");
    EXPECT_EQ(twoRoots->ErrorText, "XML Syntaxfehler: Text nach dem Dokumentelement (Zeile 1 Spalte 5)");
    EXPECT_EQ(twoRoots->Children.Count(), 1);
}

TEST(XmlDocument, RecordedErrorKeepsTextAfterFirstClosingParenthesis) {
    TXMLDocument doc;
    // RecordError stores the text trimmed. When the trimmed text holds ") " after its first
    // character, only what follows the first such ") " is kept, so "(12) " is cut off here.
    doc.RecordError("  (12) Fehler im Text (Zeile 3 Spalte 4)  ");
    EXPECT_EQ(doc.ErrorText, "Fehler im Text (Zeile 3 Spalte 4)");
    // The only ") " here is the one before the trailing blank, which trimming removes, so the
    // message stays whole.
    doc.RecordError(" Fehler (Zeile 3 Spalte 4) ");
    EXPECT_EQ(doc.ErrorText, "Fehler (Zeile 3 Spalte 4)");
    doc.RecordError(") x");  // ") " at the very first character does not count
    EXPECT_EQ(doc.ErrorText, ") x");
}

TEST(XmlDocument, RefusesEntityDeclarationsAndNeverLoadsExternalFiles) {
    // Three levels of nested entities would expand to 2000 characters. The DOCTYPE's entity
    // declarations are refused outright, so nothing is expanded and no element is built.
    const std::string bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l0 \"xxxxxxxxxx\">"
        "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
        "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">]><a>&l2;&l2;</a>";
    auto doc = Load(bomb);
    EXPECT_EQ(doc->ErrorText.rfind("XML Syntaxfehler: Entitätsdeklarationen werden nicht unterstützt", 0), 0u)
        << doc->ErrorText;
    EXPECT_EQ(doc->Children.Count(), 0);

    // An entity declared with SYSTEM is refused as well: the load fails and no element is built.
    auto external = Load("<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/hostname\">]><a>&e;</a>");
    EXPECT_NE(external->ErrorText, "");
    EXPECT_EQ(external->Children.Count(), 0);

    // A DOCTYPE naming an external DTD is allowed but the DTD is not read.
    auto dtd = Load("<!DOCTYPE a SYSTEM \"/nonexistent/x.dtd\"><a>t</a>");
    EXPECT_EQ(dtd->ErrorText, "");
    ASSERT_EQ(dtd->Children.Count(), 1);
    EXPECT_EQ(dtd->Children.Items(0)->Text, "t");
}

TEST(XmlDocument, DeepNestingStopsWithError) {
    std::string deep;
    // 5000 nested start tags go past kMaxDepth, so the load stops with the depth error.
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    auto doc = Load(deep);
    EXPECT_EQ(doc->ErrorText.rfind("XML Syntaxfehler: Elemente zu tief verschachtelt", 0), 0u) << doc->ErrorText;
    int depth = 0;
    // Walks first children down from the document, counting one level per step until it reaches an
    // element without children.
    for (TXMLElement* e = doc.get(); e->Children.Count() > 0; e = e->Children.Items(0)) ++depth;
    EXPECT_EQ(depth, TXMLDocument::kMaxDepth);
}

TEST(XmlDocument, KeepDepthChecksDeeperElementsWithoutKeepingThem) {
    TXMLDocument doc;
    // With KeepDepth 2 the document element and its children are kept, while x and y below them
    // are parsed and checked but not added to the tree.
    doc.KeepDepth = 2;
    doc.LoadFromText("<r><e v=\"1\"><x>1</x></e><pos><y>2</y></pos>tail</r>");
    EXPECT_EQ(doc.ErrorText, "");
    ASSERT_EQ(doc.Children.Count(), 1);
    TXMLElement* r = doc.Children.Items(0);
    ASSERT_EQ(r->Children.Count(), 2);
    EXPECT_EQ(r->Children.Items(0)->AttributeValue("v"), "1");
    EXPECT_EQ(r->Children.Items(0)->Children.Count(), 0);
    // Text directly inside a kept element is still collected, here after the dropped
    // grandchildren.
    EXPECT_EQ(r->Text, "tail");

    doc.LoadFromText("<r><e><x>1</y></e></r>");  // errors below the kept depth still count
    EXPECT_NE(doc.ErrorText, "");
}

TEST(XmlDocument, ReloadStartsAfresh) {
    TXMLDocument doc;
    // This load is unclosed and leaves an error; the next load clears both the error and the old
    // tree.
    doc.LoadFromText("<a><b/>");
    EXPECT_NE(doc.ErrorText, "");
    doc.LoadFromText("<c/>");
    EXPECT_EQ(doc.ErrorText, "");
    ASSERT_EQ(doc.Children.Count(), 1);
    EXPECT_EQ(doc.Children.Items(0)->ElementName, "c");
    // The parser is reused: a load stopped by the tree, or in another encoding, leaves nothing
    // behind for the next one.
    doc.LoadFromText("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>");
    EXPECT_NE(doc.ErrorText, "");
    doc.LoadFromText("<?xml version=\"1.0\" encoding=\"windows-1252\"?><d>\x80</d>");
    EXPECT_EQ(doc.ErrorText, "");
    // After the entity error and the windows-1252 load, a load without a declaration must still
    // read its bytes as UTF-8 and yield the expected character.
    doc.LoadFromText("<e>\xC3\xA4</e>");
    EXPECT_EQ(doc.ErrorText, "");
    ASSERT_EQ(doc.Children.Count(), 1);
    EXPECT_EQ(doc.Children.Items(0)->Text, "ä");
}

TEST(XmlDocument, LoadFromFileStreamsLargeFilesAndRaisesForMissingOnes) {
    const auto path =
        std::filesystem::temp_directory_path() / ("xml_document_test_" + std::to_string(::getpid()) + ".xml");
    // 200000 characters in one element, written in binary with CR LF line ends and one ISO-8859-1
    // byte at the end; the text must arrive whole and converted.
    std::string big(200000, 'x');
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n<b>" << big
            << "\xE4</b>\r\n<c k=\"v\"/>\r\n</a>\r\n";
    }
    TXMLDocument doc;
    doc.LoadFromFile(path.string());
    // The file is removed right after loading, before any ASSERT can end the test early and skip
    // the removal.
    std::filesystem::remove(path);
    EXPECT_EQ(doc.ErrorText, "");
    ASSERT_EQ(doc.Children.Count(), 1);
    EXPECT_EQ(doc.Children.Items(0)->ChildText("b"), big + "ä");
    EXPECT_EQ(doc.Children.Items(0)->Children.Find("c")->AttributeValue("k"), "v");

    // Only a file that cannot be found throws; all the parse errors above went to ErrorText.
    EXPECT_THROW(doc.LoadFromFile((path.string() + ".fehlt")), EXMLDocumentError);
}

}  // namespace
}  // namespace vk
