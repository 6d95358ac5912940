/*
 * Checks the help browser's pieces. THelpHistory is a back-and-forward page list capped at
 * kMaxPages. HelpPlainText, HelpPageTitle and HelpPageLinks read what a reader sees in an HTML
 * page, and ResolveHelpLink keeps only links to pages of the help folder and web or mail
 * addresses. THelpFolder lists the topics, keywords and search hits of a folder. The HelpFolder
 * fixture writes its pages in the constructor body, after help_ is already built, so these tests
 * expect THelpFolder to read the folder when asked, not when constructed.
 */
#include "common/help_browser.h"

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace vk {
namespace {

// --- history -------------------------------------------------------------------------------------

TEST(HelpHistory, GoesBackAndForwardAndDropsThePagesAheadOnANewVisit) {
    THelpHistory history;
    EXPECT_EQ(history.Current(), "");
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(history.Back(), "");

    history.Visit("a");
    history.Visit("b");
    history.Visit("b");  // a reload is no new step
    history.Visit("c");
    EXPECT_EQ(history.Back(), "b");
    EXPECT_EQ(history.Back(), "a");
    EXPECT_FALSE(history.CanGoBack());
    // Back at the oldest page stays there and returns that page again; Forward likewise returns
    // the current page when nothing lies ahead.
    EXPECT_EQ(history.Back(), "a");
    EXPECT_TRUE(history.CanGoForward());
    EXPECT_EQ(history.Forward(), "b");

    history.Visit("d");  // "c" ahead is gone
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.Forward(), "d");
    EXPECT_EQ(history.Back(), "b");
    EXPECT_EQ(history.Back(), "a");
}

TEST(HelpHistory, KeepsOnlyTheNewestPages) {
    THelpHistory history;
    // Visiting kMaxPages + 5 pages drops the five oldest, "0" to "4". The oldest page kept is then
    // "5", and kMaxPages entries allow kMaxPages - 1 back steps.
    for (std::size_t i = 0; i < THelpHistory::kMaxPages + 5; ++i) history.Visit(std::to_string(i));
    std::size_t steps = 0;
    while (history.CanGoBack()) {
        history.Back();
        ++steps;
    }
    EXPECT_EQ(steps, THelpHistory::kMaxPages - 1);
    EXPECT_EQ(history.Current(), "5");
}

// --- reading pages -------------------------------------------------------------------------------

TEST(HelpPages, PlainTextIsWhatAReaderSees) {
    // Tags and line breaks become single blanks, and blanks at the edges are trimmed. Known
    // entities decode, with &nbsp; as a plain blank, while an unknown entity, &#0; and a lone &
    // stay literal. Comments and the contents of style and script vanish, and an unclosed tag at
    // the end is dropped.
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>Ein <b>Filter</b>\n  wählt</p><p>Datensätze</p>", "Ein Filter wählt Datensätze"},
        {"<td>Wert</td><td>Anzahl</td>", "Wert Anzahl"},
        {"a &lt;3 Dateien&gt; &amp; &quot;x&quot;&nbsp;y", "a <3 Dateien> & \"x\" y"},
        {"&#252;ber &#xE4; &unknown; &#0; & alone", "über ä &unknown; &#0; & alone"},
        {"<!-- Kommentar <b> -->sichtbar<style>p { color: red }</style><script>x<y</script>!", "sichtbar !"},
        {"abgeschnitten <a href=\"x", "abgeschnitten"},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpPlainText(c.html), c.text) << c.html;
}

TEST(HelpPages, TitleComesFromTheTitleElementElseTheHeading) {
    // The title element wins over a heading, whatever the case of its tag name. Without one, the
    // h1 text with inner tags removed is used, and with neither the title is empty.
    EXPECT_EQ(HelpPageTitle("<html><head><TITLE>Filtern &amp; Sortieren</TITLE></head><h1>X</h1>"),
              "Filtern & Sortieren");
    EXPECT_EQ(HelpPageTitle("<body><h1 class=\"k\">Optionen – <i>Allgemein</i></h1>"), "Optionen – Allgemein");
    EXPECT_EQ(HelpPageTitle("<p>nichts</p>"), "");
}

TEST(HelpPages, LinksKeepTheirOrderTargetAndText) {
    // Only a elements with href count, so the name-only anchor and abbr are skipped. href may be
    // double-quoted, single-quoted or bare, and the text keeps only the visible words of inner
    // tags.
    const auto links = HelpPageLinks(
        "<a name=\"oben\">x</a><A HREF=\"100000.html\">Haupt<b>fenster</b></a> <a class=k href='300000.html#dlg'>"
        "Optionen</a><abbr>no link</abbr><a href=100011.html>Dateien</a>");
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].Target, "100000.html");
    EXPECT_EQ(links[0].Text, "Hauptfenster");
    EXPECT_EQ(links[1].Target, "300000.html#dlg");
    EXPECT_EQ(links[1].Text, "Optionen");
    EXPECT_EQ(links[2].Target, "100011.html");
}

TEST(HelpPages, LinksLeadToPagesOfTheFolderOrToTheWeb) {
    using Kind = THelpLinkTarget::Kind;
    // Relative targets resolve against this page's folder, and "#oben" alone stays on this page.
    const std::string from = "/opt/vk/hilfe.html/100000.html";
    const struct {
        const char* target;
        Kind kind;
        const char* address;
        const char* anchor;
    } cases[] = {
        {"300000.html", Kind::Page, "/opt/vk/hilfe.html/300000.html", ""},
        {"300000.html#dialoge", Kind::Page, "/opt/vk/hilfe.html/300000.html", "dialoge"},
        {"#oben", Kind::Page, "/opt/vk/hilfe.html/100000.html", "oben"},
        {"./bilder/../index.html", Kind::None, "", ""},  // ".." leaves the folder as far as a link may know
        {"HTTPS://www.tarvenia.example/", Kind::Web, "HTTPS://www.tarvenia.example/", ""},
        {"http://a.example/x#y", Kind::Web, "http://a.example/x#y", ""},
        {"mailto:hotline@tarvenia.example", Kind::Web, "mailto:hotline@tarvenia.example", ""},
        {"../../etc/passwd", Kind::None, "", ""},
        {"/etc/passwd", Kind::None, "", ""},
        {"file:///etc/passwd", Kind::None, "", ""},
        {"javascript:alert(1)", Kind::None, "", ""},
        {"ordner\\datei.html", Kind::None, "", ""},
    };
    for (const auto& c : cases) {
        const THelpLinkTarget target = ResolveHelpLink(from, c.target);
        EXPECT_EQ(target.What, c.kind) << c.target;
        if (c.kind == Kind::None) continue;
        EXPECT_EQ(target.Address, c.address) << c.target;
        EXPECT_EQ(target.Anchor, c.anchor) << c.target;
    }
}

// --- a help folder -------------------------------------------------------------------------------

class HelpFolder : public ::testing::Test {
protected:
    HelpFolder() {
        Page("index.html", "Inhalt", "<a href=\"1.html\">Filter</a>");
        Page("keywords.html", "Stichwörter",
             "<a href=\"2.html\">Überschreiben</a><a href=\"1.html\">Adressmerkmal</a>"
             "<a href=\"fehlt.html\">Verloren</a><a href=\"https://x.example\">Netz</a>"
             "<a href=\"2.html\">Optionen</a>");
        Page("1.html", "Filtern &amp; Sortieren", "Der Filter wählt Adressmerkmale und Velorand-IDs.");
        Page("2.html", "Optionen", "Vorhandene Dateien ohne Nachfrage <b>überschreiben</b>; Filter bleiben.");
        // This file has a title element but no .html name, so it must appear neither among topics
        // nor in search hits.
        folder_.Write("notiz.txt", "<title>Kein HTML</title>Filter");
    }
    void Page(const std::string& name, const std::string& title, const std::string& body) const {
        folder_.Write(name, "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
                                "</body></html>");
    }
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
    std::vector<std::string> Titles(const std::vector<THelpTopic>& topics) const {
        std::vector<std::string> titles;
        for (const THelpTopic& topic : topics) titles.push_back(topic.Title);
        return titles;
    }

    testsupport::TestFolder folder_{"vk-help"};
    THelpFolder help_{folder_.Path().string()};
};

TEST_F(HelpFolder, TopicsAreTheHtmlPagesByTitle) {
    EXPECT_EQ(help_.ContentsPage(), Path("index.html"));
    EXPECT_EQ(help_.KeywordsPage(), Path("keywords.html"));
    const auto topics = help_.Topics();
    // Titles come from the title element with entities decoded, and are sorted.
    EXPECT_EQ(Titles(topics), (std::vector<std::string>{"Filtern & Sortieren", "Inhalt", "Optionen", "Stichwörter"}));
    EXPECT_EQ(topics[0].Page, Path("1.html"));
}

// Keywords are the link texts of keywords.html whose targets are existing pages, and two keywords
// may share a page, as Überschreiben and Optionen do.
TEST_F(HelpFolder, KeywordsAreTheLinksOfTheKeywordPageInGermanOrder) {
    const auto keywords = help_.Keywords();
    ASSERT_EQ(keywords.size(), 3u);  // the missing page and the web address are left out
    EXPECT_EQ(keywords[0].Keyword, "Adressmerkmal");
    EXPECT_EQ(keywords[0].Page, Path("1.html"));
    EXPECT_EQ(keywords[1].Keyword, "Optionen");
    EXPECT_EQ(keywords[2].Keyword, "Überschreiben");  // beside "U", not after "Z"
    EXPECT_EQ(keywords[2].Page, Path("2.html"));

    const struct {
        const char* prefix;
        int position;
    } cases[] = {{"", 0}, {"a", 0}, {"OPT", 1}, {"über", 2}, {"ub", 2}, {"b", 1}, {"zz", 2}};
    for (const auto& c : cases) EXPECT_EQ(KeywordPosition(keywords, c.prefix), c.position) << c.prefix;
    EXPECT_EQ(KeywordPosition({}, "a"), -1);
}

TEST_F(HelpFolder, SearchFindsPagesHoldingEveryWordTitleMatchesFirst) {
    const struct {
        const char* query;
        std::vector<std::string> titles;
    } cases[] = {
        {"filter", {"Filtern & Sortieren", "Inhalt", "Optionen"}},
        {"  ÜBERSCHREIBEN  ", {"Optionen", "Stichwörter"}},
        {"optionen", {"Optionen", "Stichwörter"}},
        {"filter adressmerkmale", {"Filtern & Sortieren"}},
        {"filter kalmeno", {}},
        {"meta", {}},  // only what a reader sees counts
        {"  ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Titles(help_.Search(c.query)), c.titles) << c.query;
}

// A missing folder yields empty lists rather than an exception.
TEST(HelpFolderMissing, GivesNothing) {
    const THelpFolder help("/nonexistent/vk-help");
    EXPECT_TRUE(help.Topics().empty());
    EXPECT_TRUE(help.Keywords().empty());
    EXPECT_TRUE(help.Search("Filter").empty());
}

}  // namespace
}  // namespace vk
