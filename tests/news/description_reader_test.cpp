// The news and update descriptions and the redirect table: reading, filtering, module checks.
#include <gtest/gtest.h>

#include <map>

#include "common/regional.h"
#include "news/description_reader.h"
#include "news/news_test_support.h"

namespace vk {
namespace {

using newstest::ErrorOf;

// Writes a day as dd.mm.yyyy so that validity bounds relative to `today` can be placed into the
// XML.
std::string D(TDateTime date) { return FormatDateTime("dd.mm.yyyy", date); }

TEST(NewsReaderTest, ApplicationsValidityAndText) {
    const TDateTime today = EncodeDate(2024, 5, 10);
    const std::string text = R"(<?xml version="1.0"?>
<News>
  <applications>
    <application name="Velorand-Konverter-Pro"><show category="pro"/></application>
    <application name="VELORAND"><dontshow category="Intern"/></application>
    <application name="velorand"><dontshow category="never"/></application>
  </applications>
  <item date="09.05.2024" caption="Heute gültig" category="info" href="http://a.de" validuntil=")" +
                             D(today) + R"(">Zeile eins
      Zeile zwei|neue Zeile</item>
  <item date="01.05.24" caption="Abgelaufen" validuntil=")" +
                             D(today - 1) + R"(">x</item>
  <item date="01.05.2024" caption="Künftig" validfrom=")" +
                             D(today + 1) + R"(">x</item>
  <ITEM date="02.05.2024" caption="Intern" category="INTERN">x</ITEM>
</News>)";
    // The name given to the list is matched against the `application` entries. The longer "-Pro"
    // name does not match, "VELORAND" matches ignoring case, and its category is stored
    // lowercased.
    TNewsList list("Velorand-Konverter");
    TUpdateNewsReader reader;
    reader.ReadNews(text, list, today);
    EXPECT_EQ(list.HiddenCategories, std::vector<std::string>{"intern"});  // only the first matching application
    EXPECT_TRUE(list.ShownCategories.empty());
    // Of the four items, the one valid only until yesterday and the one valid only from tomorrow
    // are dropped. A validuntil equal to today still counts, and the upper-case ITEM element is
    // read too.
    ASSERT_EQ(list.AllCount(), 2);
    EXPECT_EQ(list.All(0).Caption, "Heute gültig");
    // A line break in the text, together with the indentation after it, becomes one space, and '|'
    // becomes CRLF.
    EXPECT_EQ(list.All(0).Text, "Zeile eins Zeile zwei\r\nneue Zeile");
    EXPECT_EQ(list.All(0).Link, "http://a.de");
    EXPECT_EQ(list.All(0).Date, EncodeDate(2024, 5, 9));
    // The hidden "intern" matches the category "INTERN" ignoring case.
    ASSERT_EQ(list.Count(), 1);  // the hidden category is filtered
    EXPECT_EQ(list.Items(0)->Caption, "Heute gültig");
}

// A missing date and an impossible day both give the date message. Truncated, malformed or empty
// text must throw, but the message is not checked.
TEST(NewsReaderTest, BrokenDescriptionsAreErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"<news><item caption=\"ohne Datum\">x</item></news>", "Invalid date string."},
        {"<news><item date=\"31.02.2024\">x</item></news>", "Invalid date string."},
        {"<news><item date=\"01.02.2024\">x</item>", ""},  // truncated
        {"<news><item date=\"01.02.2024\">x</news>", ""},  // malformed
        {"", ""},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        TNewsList list("Velorand-Konverter");
        TUpdateNewsReader reader;
        const std::string error = ErrorOf<Exception>([&] { reader.ReadNews(text, list); });
        EXPECT_NE(error, "<no exception>");
        if (*message) {
            EXPECT_EQ(error, message);
        }
    }
    TNewsList list("x");
    TUpdateNewsReader reader;
    // A root element other than `news` yields an empty list rather than an exception.
    reader.ReadNews("<other/>", list);  // no "news" element: nothing to show, no error
    EXPECT_EQ(list.AllCount(), 0);
}

TEST(NewsListTest, CategoryAndDateFilters) {
    TNewsList list("x");
    // Each date is placed at midday (+0.5), which keeps it apart from the whole-day comparison.
    const auto add = [&](const char* category, TDateTime date) {
        TNews& n = list.Add();
        n.Category = category;
        n.Date = date + 0.5;
    };
    add("Info", 45000);
    add("werbung", 45010);
    add("update", 45005);
    list.HiddenCategories = {"werbung"};
    // The hidden "werbung" entry leaves 2 of the 3 entries.
    EXPECT_EQ(list.Count(), 2);
    list.ShownCategories = {"info"};
    // A shown list admits only its categories, and "info" matches "Info" ignoring case. The hidden
    // list still applies as well.
    EXPECT_EQ(list.Count(), 1);
    list.ShownCategories.clear();

    // The date filter cannot be switched on before a show-since value exists, so this throws
    // ENewsError.
    EXPECT_EQ(ErrorOf<ENewsError>([&] { list.SetFilterByDate(true); }), "Can't filter by date without ShowNewsSince!");
    // Setting the value also switches the date filter on. 45000.5 falls on day 45000 and is not
    // later, and 45010.5 is hidden, so only 45005.5 remains.
    list.SetShowSince(45000.9);  // whole days: 45000 itself is not later
    EXPECT_TRUE(list.FilterByDate);
    EXPECT_EQ(list.Count(), 1);
    // Of 45000.5, 45005.5 and the hidden 45010.5, the latest is 45005.5.
    EXPECT_EQ(list.LatestVisibleDate(), 45005.5);  // the date filter does not count, the category filter does
    // Asking for the latest date leaves the filter setting as it was.
    EXPECT_TRUE(list.FilterByDate);
    list.SetFilterByDate(false);
    EXPECT_EQ(list.Count(), 2);

    list.HiddenCategories.clear();
    // With nothing hidden, all three entries are sorted newest first: 45010.5, then 45005.5, then
    // 45000.5.
    list.SortByDate();
    EXPECT_EQ(list.Items(0)->Category, "werbung");
    EXPECT_EQ(list.Items(2)->Category, "Info");
}

// Four update entries, the last one without an id, and four modules, the last one naming an update
// that is not defined.
constexpr const char* kUpdates = R"(<updatemodules>
  <updates mainmodule="main">
    <update id="main">
      <caption>Velorand-Konverter 1.2</caption><description>Neue Version</description><date>01.03.2024</date>
      <href addlid="1">https://example.org/dl?id=%s</href>
      <requirements><caption>1.1</caption><module name="velorand-cli" directory="ProgramDir" vertype="VTPROGRAMVER" version="1010000"/></requirements>
    </update>
    <update id="data"><caption>Daten</caption><date>02.03.2024</date><href addlid="0">https://example.org/d</href></update>
    <update id="docs"><caption>Hilfe</caption><date>03.03.2024</date></update>
    <update><caption>ohne id</caption></update>
  </updates>
  <modules>
    <module updateid="main" name="velorand-cli" directory="ProgramDir" vertype="vtProgramVer" version="1020000"/>
    <module updateid="data" name="plz.idx" directory="DataDir" vertype="vtPLZVer" version="x"/>
    <module updateid="docs" name="hilfe.html" directory="DataDir" vertype="vtFileDate" version="2403010000" optional="1"/>
    <module updateid="unknown" name="a" directory="DataDir" vertype="vtFileDate" version="1"/>
  </modules>
</updatemodules>)";

TEST(UpdateReaderTest, ReadsUpdatesAndTheirModules) {
    TModuleList modules;
    TUpdateNewsReader reader;
    reader.ReadUpdates(kUpdates, modules);
    // The update without an id is skipped.
    ASSERT_EQ(modules.UpdateCount(), 3);
    const TUpdate& main = modules.Update(0);
    EXPECT_TRUE(main.IsMainModule);
    EXPECT_TRUE(main.LinkTakesId);
    EXPECT_EQ(main.Link, "https://example.org/dl?id=%s");
    EXPECT_EQ(main.Caption, "Velorand-Konverter 1.2");
    EXPECT_EQ(main.Text, "Neue Version");
    EXPECT_EQ(main.Date, EncodeDate(2024, 3, 1));
    EXPECT_EQ(main.RequiredCaption, "1.1");
    EXPECT_EQ(main.RequiredVersion, 1010000);
    // The requirement's vertype, written in capitals, matches vtProgramVer ignoring case.
    EXPECT_EQ(main.RequiredVerType, vtProgramVer);
    EXPECT_FALSE(modules.Update(1).LinkTakesId);
    EXPECT_FALSE(modules.Update(2).LinkTakesId);  // no href
    ASSERT_EQ(modules.ModuleCount(), 3);  // the module of an unknown update is left out
    EXPECT_EQ(modules.Module(1).RequiredVersion, 0);  // not a number
    EXPECT_EQ(modules.Module(1).VerType, vtPLZVer);
    EXPECT_TRUE(modules.Module(2).Optional);
    EXPECT_EQ(modules.Module(2).RequiredVersion, 2403010000LL);  // beyond 32 bits
    // Modules are tied to updates by their updateid attribute.
    EXPECT_EQ(modules.ModulesOf(main).size(), 1u);
}

TEST(UpdateReaderTest, MissingElementsAndBrokenText) {
    const std::pair<const char*, const char*> cases[] = {
        {"<other/>", "Element <updatemodules> nicht vorhanden"},
        {"<updatemodules/>", "Element <updates> nicht vorhanden"},
        {"<updatemodules><updates><update id=\"a\"/></updates></updatemodules>", "Element <modules> nicht vorhanden"},
        {"<updatemodules><updates><update id=\"a\"/></updates><modules>", ""},  // truncated
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        TModuleList modules;
        TUpdateNewsReader reader;
        const std::string error = ErrorOf<ENewsError>([&] { reader.ReadUpdates(text, modules); });
        if (*message) {
            EXPECT_EQ(error, message);
        } else {
            EXPECT_NE(error, "<no exception>");
        }
    }
    TModuleList modules;
    TUpdateNewsReader reader;
    // A description with no update needs no `modules` element, so this does not throw.
    reader.ReadUpdates("<updatemodules><updates/></updatemodules>", modules);  // no update: modules not needed
    EXPECT_EQ(modules.UpdateCount(), 0);
}

TEST(ModuleCheckTest, NeededUpdatesOptionalModulesAndFailedQueries) {
    TModuleList modules;
    TUpdateNewsReader reader;
    reader.ReadUpdates(kUpdates, modules);
    std::map<std::string, std::int64_t> installed = {
        {"velorand-cli", 1010000}, {"plz.idx", 5}, {"hilfe.html", kVersionFileMissing}};
    // The query replaces the installed-version lookup. Unknown names read as 0 because
    // std::map::operator[] inserts a zero value.
    modules.VersionQuery = [&](const std::string& name, const std::string&, std::uint8_t) { return installed[name]; };
    // velorand-cli is at 1010000, below 1020000, so main is needed. plz.idx needs 0 and has 5. The
    // missing hilfe.html is optional.
    EXPECT_EQ(modules.CheckModules(), 1);  // main is older; the optional file may be missing
    EXPECT_FALSE(modules.QueryFailed);
    // The requirement is met because the installed 1010000 is not below the required 1010000.
    EXPECT_TRUE(modules.Update(0).RequirementMet);
    TUpdateList list;
    modules.FillUpdateList(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->ID, "main");

    TModuleList again;
    // This removes the 13 characters of ` optional="1"`, so hilfe.html becomes a required module.
    reader.ReadUpdates(std::string(kUpdates).replace(std::string(kUpdates).find(" optional=\"1\""), 13, ""), again);
    installed["velorand-cli"] = 1009999;
    again.VersionQuery = modules.VersionQuery;
    // main is needed again, and the missing documentation file now makes docs needed too.
    EXPECT_EQ(again.CheckModules(), 2);  // the same module without the flag makes its update needed
    // An installed 1009999 is below the required 1010000.
    EXPECT_FALSE(again.Update(0).RequirementMet);

    TModuleList failed;
    reader.ReadUpdates(kUpdates, failed);
    // kVersionNoDirectory for plz.idx marks the query as failed, and 2000000 makes main current.
    installed["plz.idx"] = kVersionNoDirectory;
    installed["velorand-cli"] = 2000000;
    failed.VersionQuery = modules.VersionQuery;
    EXPECT_EQ(failed.CheckModules(), 1);
    EXPECT_TRUE(failed.QueryFailed);
    // A failed query offers nothing it cannot tell: not the main update, whose installed version
    // is newer, nor the update whose version is unknown.
    failed.FillUpdateList(list);
    // The list held one entry from the earlier fill and is now empty, so FillUpdateList clears the
    // list before adding.
    EXPECT_EQ(list.Count(), 0);
    // An unknown installed version is written as "unbekannt". The "x" version reads as 0.
    EXPECT_EQ(TModuleList::ModuleLine(failed.Module(1)), "Modul plz.idx: installiert unbekannt, benötigt 0");
    // What is known to be older is still offered.
    installed["velorand-cli"] = 1000000;
    // The query for plz.idx still fails, but main is now known to be older, so it is offered.
    failed.CheckModules();
    failed.FillUpdateList(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Items(0)->IsMainModule);
    EXPECT_EQ(TModuleList::ModuleLine(failed.Module(0)), "Modul velorand-cli: installiert 1000000, benötigt 1020000");
}

TEST(RedirectTableTest, ProductAndLanguage) {
    TRedirectTable table;
    // The product code and the number 2 choose among the table's entries. Lookup ignores case.
    ReadRedirectTable(newstest::kTable, "VLK", 2, table);
    ASSERT_NE(table.Find("UPDATESXML"), nullptr);
    EXPECT_EQ(*table.Find("updatesxml"), "http://server.test/updates_en.xml");
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Find("none"), nullptr);
    ReadRedirectTable("<redirects><redirect name=\"a\" url=\"u\"/></redirects>", "VLK", 1, table);
    EXPECT_EQ(table.Count(), 1);  // emptied first
    // Unclosed XML throws ENewsError.
    EXPECT_THROW(ReadRedirectTable("<redirects>", "VLK", 1, table), ENewsError);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The example files an administrator can serve must read without error.
TEST(ExampleDescriptionsTest, ReadAsShipped) {
    // The example files are read from the source tree, and the news date is fixed so that the
    // validity filtering gives the same result on every run.
    const std::string dir = VK_SOURCE_DIR "/examples/news/";
    TRedirectTable table;
    ReadRedirectTable(testsupport::ReadFile(dir + "redirect.xml"), "VLK", 1, table);
    ASSERT_NE(table.Find("kontakt"), nullptr);
    EXPECT_EQ(*table.Find("kontakt"), "https://updates.example.org/velorand/kontakt.html");
    EXPECT_EQ(table.Count(), 3);

    TUpdateNewsReader reader;
    TNewsList news("Velorand-Konverter");
    reader.ReadNews(testsupport::ReadFile(dir + "news.xml"), news, EncodeDate(2025, 7, 2));
    EXPECT_EQ(news.AllCount(), 3);
    EXPECT_EQ(news.Count(), 2);  // the category "intern" is hidden
    TModuleList modules;
    reader.ReadUpdates(testsupport::ReadFile(dir + "updates.xml"), modules);
    EXPECT_EQ(modules.UpdateCount(), 1);
    EXPECT_EQ(modules.ModuleCount(), 2);
}

}  // namespace
}  // namespace vk
