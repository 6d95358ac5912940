/*
 * Checks the simple XML record scanner against the full element tree. Each record the scanner
 * accepts must give the same child names and trimmed texts as the tree. Each shape it cannot match
 * exactly must be declined so that the parser takes over. The inputs are hand-written edge cases
 * plus records from the seeded generator.
 */
#include "velorand/vl_xml_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/codepage.h"
#include "common/xml_document.h"
#include "generator/vl_generator.h"

namespace vk {
namespace {

using Children = std::vector<std::pair<std::string, std::string>>;

// What the element tree gives for the record's children (names, kept texts).
Children ByTree(const std::string& text) {
    // Record bytes are Windows-1252, so they are converted to UTF-8 before the tree reads them
    // under a UTF-8 declaration inside a <w> wrapper.
    std::string utf8;
    AssignFromCodePage(utf8, text, CodePage::Windows1252);
    TXMLDocument xml;
    xml.LoadFromText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w>" + utf8 + "</w>");
    Children children;
    // Anything other than one wrapper holding exactly one record returns a single ("?", "?")
    // child, so the comparison with the scanner's result fails.
    if (xml.Children.Count() != 1 || xml.Children.Items(0)->Children.Count() != 1) return {{"?", "?"}};
    const TXMLElement& record = *xml.Children.Items(0)->Children.Items(0);
    for (int i = 0; i < record.Children.Count(); ++i)
        children.emplace_back(record.Children.Items(i)->ElementName, record.Children.Items(i)->Text);
    return children;
}

// Scans `text`; false when it is left to the parser, else its children as the tree keeps them.
bool Scan(const std::string& text, Children& children) {
    std::vector<TVLXmlChild> found(2);  // reused entries must be emptied
    // A stale text in the first slot shows up in the comparison if the scanner leaves the old text
    // of an entry it reuses in place.
    found[0].Text = "alt";
    std::size_t count = 0;
    // count, not found.size(), bounds the children read back, since the vector may hold more
    // entries than the record has.
    if (!ScanSimpleXmlRecord(text, found, count)) return false;
    children.clear();
    for (std::size_t i = 0; i < count; ++i)
        children.emplace_back(std::string(found[i].Name), std::string(TrimmedElementText(found[i].Text)));
    return true;
}

TEST(VLXmlRecord, PlainRecordsReadAsTheTreeReadsThem) {
    std::vector<std::string> texts = {
        "<pos><A>a &amp; b &lt; &gt; &quot; &apos; &#8364; &#x41;&#13;</A></pos>",
        "<pos><A>a\r\nb\rc\nd</A></pos>",
        "<pos><A>//kommentiert</A><B>  x  </B><C/><A>zweites</A></pos>",
        "<pos><A>K\xF6ln \x80 \x81 ] > x</A></pos>",
        "  \r\n<pos>\r\n<A>1</A>\r\n\t<B>\r\n</B>\r\n</pos>\r\n",
        "<pos/>",
        "<pos></pos>",
    };
    const gen::TVLGenerator generator(77);
    // Odd records leave empty fields out and even ones write them as empty elements, the same
    // split WriteDeliveryFile uses; seed 77 makes the 40 records identical on every run.
    for (int i = 0; i < 40; ++i) texts.push_back(gen::FormatXmlRecord(generator.MakeRecord(0, i), i % 2 == 1));
    for (const std::string& text : texts) {
        Children scanned;
        ASSERT_TRUE(Scan(text, scanned)) << text;
        EXPECT_EQ(scanned, ByTree(text)) << text;
    }
}

// Comments, CDATA, attributes, mixed content, mismatched or unclosed tags, unknown or unterminated
// entities, "]]>" in text, control characters, out-of-range references, two roots, a declaration
// and a non-ASCII tag name must all be declined.
TEST(VLXmlRecord, OtherShapesAreLeftToTheParser) {
    const std::vector<std::string> texts = {
        "",
        "<pos><A>x<!-- c -->y</A></pos>",
        "<pos><A><![CDATA[<x>]]></A></pos>",
        "<pos><A b=\"1\">x</A></pos>",
        "<pos><A>x<B/>y</A></pos>",
        "<pos><A>x</B></pos>",
        "<pos><A>x</A></post>",
        "<pos><A>&bogus;</A></pos>",
        "<pos><A>&amp</A></pos>",
        "<pos><A>a]]>b</A></pos>",
        std::string("<pos><A>\x01</A></pos>"),
        "<pos><A>&#0;</A></pos>",
        "<pos><A>&#xD800;</A></pos>",
        "<pos><A>&#123456789;</A></pos>",
        "<pos></pos><pos></pos>",
        "<pos>Text<A>1</A></pos>",
        "<pos><A >1</A></pos>",
        "<?xml version=\"1.0\"?><pos/>",
        "<pos><A>1</A>",
        "<pos><\xE4>1</\xE4></pos>",
    };
    for (const std::string& text : texts) {
        Children scanned;
        EXPECT_FALSE(Scan(text, scanned)) << text;
    }
}

}  // namespace
}  // namespace vk
