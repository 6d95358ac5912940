// Server texts as they may be shown: no control characters, no characters that reorder text, and
// links holding such characters refused; long words made breakable for the window.
#include <gtest/gtest.h>

#include "news/description_reader.h"
#include "news/redirector.h"
#include "news/server_text.h"

namespace vk {
namespace {

// Each case gives an input, the expected ServerText result and the expected ServerLine result.
// Both drop control and reordering characters. ServerText keeps CR, LF and tab, while ServerLine
// turns them into spaces: "Zeile 1\r\nZeile\t2\n" becomes "Zeile 1 Zeile 2 ", so a CR LF pair
// yields one space.
TEST(ServerTextTest, ControlAndReorderingCharactersAreRemoved) {
    struct Case {
        std::string in, text, line;
    } cases[] = {
        {"\u202Egnp.exe", "gnp.exe", "gnp.exe"},
        {"a\x1b[31mrot\x07", "a[31mrot", "a[31mrot"},
        {"Zeile 1\r\nZeile\t2\n", "Zeile 1\r\nZeile\t2\n", "Zeile 1 Zeile 2 "},
        {"C1:\u0085\u009b|", "C1:|", "C1:|"},
        {"\u2066iso\u2069 \u200Fmark\u200E \u061C \u202Aemb\u202C", "iso mark  emb", "iso mark  emb"},
        {"Grüße \x7f€", "Grüße €", "Grüße €"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerText(c.in), c.text) << c.in;
        EXPECT_EQ(ServerLine(c.in), c.line) << c.in;
        // HasHiddenCharacters must be true exactly when ServerText changes the input; line breaks,
        // tabs and non-ASCII letters alone do not count.
        EXPECT_EQ(HasHiddenCharacters(c.in), c.in != c.text) << c.in;
    }
    EXPECT_FALSE(HasHiddenCharacters("Grüße\r\n\tx"));
}

// Numeric character references are decoded before filtering, so escaped hidden characters are
// removed as well. Captions are read as single lines, so the escaped line break becomes a space;
// item text is filtered like ServerText.
TEST(ServerTextTest, DescriptionsAreReadWithoutThem) {
    TNewsList list("x");
    TUpdateNewsReader reader;
    reader.ReadNews(
        "<news><item date=\"01.01.2024\" caption=\"&#x202E;gnp.exe&#10;zwei\">a&#x85;b&#x9B;c</item></news>", list,
        45000);
    ASSERT_EQ(list.AllCount(), 1);
    EXPECT_EQ(list.All(0).Caption, "gnp.exe zwei");
    EXPECT_EQ(list.All(0).Text, "abc");
    TModuleList modules;
    // Update captions, descriptions and requirement captions are filtered the same way.
    reader.ReadUpdates(
        "<updatemodules><updates><update id=\"u\"><caption>&#x202E;Neu</caption>"
        "<description>x&#x80;</description><requirements><caption>1&#x202D;.1</caption></requirements>"
        "</update></updates><modules/></updatemodules>",
        modules);
    EXPECT_EQ(modules.Update(0).Caption, "Neu");
    EXPECT_EQ(modules.Update(0).Text, "x");
    EXPECT_EQ(modules.Update(0).RequiredCaption, "1.1");
}

TEST(ServerTextTest, LinksWithHiddenCharactersAreRefused) {
    // A link containing any hidden character yields an empty address, with or without a scheme.
    for (const char* link : {"http://a.de/\u202Egnp.exe", "http://a.de/\u0085", "www.a.de/\u2066x"}) {
        EXPECT_EQ(BrowserAddress(link), "") << link;
    }
    EXPECT_EQ(BrowserAddress("http://a.de/grüße"), "http://a.de/grüße");
}

TEST(ServerTextTest, LongWordsBecomeBreakable) {
    EXPECT_EQ(Breakable("kurz und gut", 4), "kurz und gut");
    // A break is inserted after every four characters of a long word; words of at most that length
    // stay untouched.
    EXPECT_EQ(Breakable("abcdefghij", 4), "abcd\u200befgh\u200bij");
    EXPECT_EQ(Breakable("ääääää", 3), "äää\u200bäää");  // characters, not bytes
}

}  // namespace
}  // namespace vk
