/*
 * Tests opening files and web addresses, with ScriptedUserInteraction installed through
 * UserInteractionGuard to record open requests and script their results. It also tests the German
 * error texts built from a system code and reason, and MIME type lookup. The DesktopTools fixture
 * puts fake xdg-mime and xdg-open shell scripts first in PATH. The scripts log their arguments so
 * tests can check exactly what was passed.
 */
#include "common/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "common/scripted_user_interaction.h"
#include "common/temp_settings.h"

namespace vk {
namespace {

TEST(Shell, OpenURLPutsTheSchemeInFrontOnlyWhenMissing) {
    ScriptedUserInteraction ui;
    UserInteractionGuard guard(ui);
    const std::pair<const char*, const char*> cases[] = {
        {"www.tarvenia.example/velorand", "http://www.tarvenia.example/velorand"},
        {"HTTPS://www.tarvenia.example", "HTTPS://www.tarvenia.example"},
        {"Http://a.example", "Http://a.example"},
        {"ftp://a.example", "http://ftp://a.example"},
    };
    for (const auto& [url, opened] : cases) {
        OpenURL(url);
        EXPECT_EQ(ui.Opened().back().target, opened);
    }
}

TEST(Shell, FailuresCarryTheSystemCodeAndText) {
    ScriptedUserInteraction ui;
    UserInteractionGuard guard(ui);
    // The scripted code and reason end up in the exception. A document failure names the path, and
    // a web address failure throws EWinExecError quoting the address with its added prefix. A full
    // stop is appended to the reason.
    ui.SetOpenDocumentResult(3, "Es wurde kein Programm zum Öffnen gefunden");
    try {
        OpenDocument("/home/u/export.xls");
        FAIL();
    } catch (const EOpenDocumentError& e) {
        EXPECT_EQ(e.ErrorCode, 3);
        EXPECT_STREQ(e.what(),
                     "Beim Öffnen von /home/u/export.xls ist ein Fehler (3) aufgetreten:\r\n"
                     "Es wurde kein Programm zum Öffnen gefunden.");
    }
    try {
        OpenURL("www.a.example");
        FAIL();
    } catch (const EWinExecError& e) {
        EXPECT_EQ(e.ErrorCode, 3);
        EXPECT_STREQ(e.what(),
                     "Beim Öffnen der Internetseite \"http://www.a.example\" ist ein Fehler (3) aufgetreten:\r\n"
                     "Es wurde kein Programm zum Öffnen gefunden.");
    }
}

TEST(Shell, AReasonEndingInAFullStopGivesOneFullStop) {
    ScriptedUserInteraction ui;
    UserInteractionGuard guard(ui);
    // The reason already ends in a full stop, so none is added.
    ui.SetOpenDocumentResult(1, NoProgramText("https://www.a.example") + ".");
    try {
        OpenURL("https://www.a.example");
        FAIL();
    } catch (const EOpenDocumentError& e) {
        EXPECT_STREQ(e.what(),
                     "Beim Öffnen der Internetseite \"https://www.a.example\" ist ein Fehler (1) aufgetreten:\r\n"
                     "Das System konnte kein Programm zum Öffnen der Internetseite starten.");
    }
}

TEST(Shell, NoProgramTextNamesAWebAddressOrAFile) {
    // Targets with http, https or mailto prefixes count as web addresses, and anything else counts
    // as a file.
    const std::pair<const char*, const char*> cases[] = {
        {"http://a.example", "Internetseite"},
        {"HTTPS://a.example/x", "Internetseite"},
        {"mailto:hotline@a.example", "Internetseite"},
        {"/home/u/export.xls", "Datei"},
        {"export.csv", "Datei"},
    };
    for (const auto& [target, noun] : cases) {
        EXPECT_EQ(NoProgramText(target),
                  std::string("Das System konnte kein Programm zum Öffnen der ") + noun + " starten")
            << target;
    }
}

TEST(Shell, MimeTypes) {
    // The leading dot is optional and letter case is ignored. An empty or unknown extension gives
    // an empty type.
    EXPECT_EQ(MimeTypeOfExtension(".CSV"), "text/csv");
    EXPECT_EQ(MimeTypeOfExtension("xls"), "application/vnd.ms-excel");
    EXPECT_EQ(MimeTypeOfExtension(""), "");
    EXPECT_EQ(MimeTypeOfExtension(".no-such-extension-here"), "");
}

// Fake desktop tools in a folder put first in PATH.
class DesktopTools : public ::testing::Test {
protected:
    // dir_ is declared before oldPath_, so it exists by the time the body prepends its folder to
    // PATH. The destructor restores the old PATH.
    DesktopTools() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~DesktopTools() override { ::setenv("PATH", oldPath_.c_str(), 1); }

    // Writes a shell script and makes it executable so PATH lookup finds it.
    void Script(const std::string& name, const std::string& body) {
        const auto file = dir_.Path() / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        ::chmod(file.c_str(), 0755);
    }
    std::string Log() {
        std::ifstream in(dir_.Path() / "log");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fixtures::TempConfigDir dir_;
    std::string oldPath_;
};

// The fake xdg-mime prints a desktop file only for text/csv, so only csv counts as registered. An
// extension with no MIME type never calls the tool, so just two queries are logged.
TEST_F(DesktopTools, RegisteredFileTypeAsksForTheDefaultApplication) {
    Script("xdg-mime", "echo \"$@\" >> \"" + dir_.Path().string() +
                           "/log\"\n"
                           "[ \"$3\" = text/csv ] && echo libreoffice-calc.desktop\nexit 0");
    EXPECT_TRUE(IsRegisteredFileType("csv"));
    EXPECT_FALSE(IsRegisteredFileType(".dbf"));
    EXPECT_FALSE(IsRegisteredFileType(".no-such-extension-here"));  // no MIME type: not asked
    EXPECT_EQ(Log(), "query default text/csv\nquery default application/x-dbf\n");
}

// The target reaches xdg-open as one argument, so spaces and semicolons are not interpreted. A
// target starting with "-" gets "./" in front so it cannot be read as an option. The exit code is
// returned. The error text is cleared on success and filled on failure.
TEST_F(DesktopTools, XdgOpenGetsTheTargetAsOneArgument) {
    Script("xdg-open",
           "printf '%s|' \"$@\" >> \"" + dir_.Path().string() + "/log\"\n[ \"$1\" = fail ] && exit 3\nexit 0");
    std::string error = "old";
    EXPECT_EQ(XdgOpen("/tmp/a b; rm -rf x.csv", error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(XdgOpen("-x.csv", error), 0);
    EXPECT_EQ(XdgOpen("fail", error), 3);
    EXPECT_EQ(error, "Es wurde kein Programm zum Öffnen gefunden");
    EXPECT_EQ(Log(), "/tmp/a b; rm -rf x.csv|./-x.csv|fail|");

    ::setenv("PATH", "/nonexistent", 1);
    EXPECT_NE(XdgOpen("x", error), 0);
    EXPECT_FALSE(error.empty());
}

TEST(Shell, ProcessMessagesReachesTheUserInteraction) {
    ScriptedUserInteraction ui;
    UserInteractionGuard guard(ui);
    ProcessMessages();
    DrainMessages();
    // ProcessMessages and DrainMessages each reach the user interaction once.
    EXPECT_EQ(ui.ProcessMessagesCalls(), 2);
}

}  // namespace
}  // namespace vk
