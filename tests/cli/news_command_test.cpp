// velorand-cli --news and --updates against the tests' own server on 127.0.0.1, with the example
// descriptions of examples/news; and the failures with their messages on standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_fixture.h"
#include "common/date_time.h"
#include "common/regional.h"
#include "news/test_http_server.h"

namespace vk::clitest {
namespace {

using testsupport::HttpTestReply;
using testsupport::HttpTestRequest;

class NewsCommandTest : public CliTest {
protected:
    // The first item is dated today. The second is dated 01.01.2000 and is missing from the
    // expected output of NewsAreListedAsPlainText, so only the current item gets printed.
    NewsCommandTest() {
        const std::string today = FormatDateTime("dd.mm.yyyy", vk::Date());
        news_ = "<news><item date=\"" + today +
                "\" caption=\"Heute\" href=\"www.example.org/a\">Eins|Zwei</item>"
                "<item date=\"01.01.2000\" caption=\"Alt\">x</item></news>";
    }
    std::string Table() const {
        const std::string base = "http://127.0.0.1:" + std::to_string(server_.Port());
        return Write("redirect.xml", "<redirects><redirect name=\"newsxml\" url=\"" + base +
                                         "/news.xml\"/><redirect name=\"updatesxml\" url=\"" + base +
                                         "/updates.xml\"/></redirects>");
    }

    std::string news_;
    // Starts as the example description from the source tree;
    // UpdatesWhoseInstalledVersionIsUnknownAreNotOffered replaces it with its own text.
    std::string updates_ = testsupport::ReadFile(VK_SOURCE_DIR "/examples/news/updates.xml");
    // Declared after news_ and updates_, so both strings exist before the server can answer. The
    // handler reads them at request time, so a test body that changes them before Run is served
    // the new text.
    testsupport::TestHttpServer server_{[this](const HttpTestRequest& r) {
        if (r.target == "/news.xml") return HttpTestReply::Ok(news_);
        if (r.target == "/updates.xml") return HttpTestReply::Ok(updates_);
        // An element that is never closed, for the parse failure in
        // FailuresGoToStandardErrorWithExitCodeOne; any other target falls through to 404.
        if (r.target == "/broken.xml") return HttpTestReply::Ok("<news><item date=\"01.01.2024\">");
        return HttpTestReply::Status(404, "Not Found");
    }};
};

TEST_F(NewsCommandTest, NewsAreListedAsPlainText) {
    const CliResult r = Run({"--news", "--redirect=file://" + Table()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              FormatDateTime("dd.mm.yyyy", vk::Date()) + "  Heute\nEins\nZwei\nLink: http://www.example.org/a\n");
}

// Each module line shows the installed and the needed version as eight-digit numbers, here
// 10100000 against 10200000.
TEST_F(NewsCommandTest, UpdatesOfTheExampleDescriptionAreNeededForThisBuild) {
    const CliResult r = Run({"--updates", "--redirect=file://" + Table()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Velorand-Konverter 1.2.0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Modul velorand-cli: installiert 10100000, benötigt 10200000\n"), std::string::npos) << r.out;
    // The window program is there only in builds with windows.
    const bool windowProgram = std::filesystem::exists(VK_BINARY_DIR "/bin/velorand-konverter");
    EXPECT_NE(r.out.find(windowProgram ? "Modul velorand-konverter: installiert 10100000, benötigt 10200000\n"
                                       : "Modul velorand-konverter: installiert nicht vorhanden"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Link: https://updates.example.org/velorand/velorand-konverter-1.2.0.tar.gz\n"),
              std::string::npos);
}

// U+202E is the right-to-left override, which would show the caption reversed; U+009B and U+0085
// are C1 control characters. The expected output has all three removed from caption and body.
TEST_F(NewsCommandTest, ServerTextsReachTheTerminalWithoutControlOrReorderingCharacters) {
    const std::string today = FormatDateTime("dd.mm.yyyy", vk::Date());
    news_ = "<news><item date=\"" + today +
            "\" caption=\"&#x202E;gnp.exe\" href=\"http://a.example/&#x202E;x\">"
            "a&#x9B;b&#x85;c</item></news>";
    const CliResult r = Run({"--news", "--redirect=file://" + Table()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, today + "  gnp.exe\nabc\n");  // and the link holding U+202E is not offered
}

// Two update entries, one using vtProgramVer and one using vtPLZVer in a directory named
// KeinOrdner. The expected output is only the sentence that the installed versions could not be
// determined, with no update line.
TEST_F(NewsCommandTest, UpdatesWhoseInstalledVersionIsUnknownAreNotOffered) {
    updates_ =
        "<updatemodules><updates mainmodule=\"main\">"
        "<update id=\"main\"><caption>Alt</caption><date>01.01.2020</date></update>"
        "<update id=\"data\"><caption>Daten</caption><date>01.01.2020</date></update></updates><modules>"
        "<module updateid=\"main\" name=\"velorand-cli\" directory=\"ProgramDir\" vertype=\"vtProgramVer\" "
        "version=\"1\"/><module updateid=\"data\" name=\"plz.idx\" directory=\"KeinOrdner\" "
        "vertype=\"vtPLZVer\" version=\"5\"/></modules></updatemodules>";
    const CliResult r = Run({"--updates", "--redirect=file://" + Table()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Die installierten Versionen konnten nicht ermittelt werden.\n");
}

// The four cases are: no redirect at all, a redirect file that does not exist, a target that falls
// through to the handler's 404, and the unclosed XML. Each message is matched as a substring of
// standard error.
TEST_F(NewsCommandTest, FailuresGoToStandardErrorWithExitCodeOne) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--news"}, "Es ist keine Serveradresse für die News- und Update-Überprüfung eingerichtet"},
        {{"--news", "--redirect=file:///nonexistent/redirect.xml"},
         "Fehler beim Laden der Internetserver-Daten:\nDatei \"/nonexistent/redirect.xml\" existiert nicht!\n"},
        {{"--updates", "--redirect=" + server_.Url("/missing.xml")},
         "Fehler beim Laden der Internetserver-Daten:\nDer Server hat die Anfrage mit dem Status 404 abgelehnt. "
         "(Details: HTTP/1.1 404 Not Found)\n"},
        {{"--news", "--redirect=" + server_.Url("/broken.xml")}, "Fehler beim Auswerten der Internetserver-Daten:\n"},
    };
    for (const Case& c : cases) {
        // The last argument tells the cases apart in a failure report.
        SCOPED_TRACE(c.args.back());
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A wrong call exits with 2, kept apart from the 1 of a failed run.
    EXPECT_EQ(Run({"--news", "--other"}).exitCode, 2);
}

}  // namespace
}  // namespace vk::clitest
