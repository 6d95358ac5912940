// The terminal user interaction: automatic answers, message text on the stream, progress line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/terminal_ui.h"
#include "common/progress_info.h"

namespace vk::cli {
namespace {

// Tests TTerminalUserInteraction: which button it picks without asking, whether message text and
// progress reach its stream, and the layout of ProgressLine. Contents flushes and rewinds a
// temporary file and reads back what was written. A progress bar reaches an interaction only while
// it is installed with SetUserInteraction, and each test installs nullptr again afterwards. Of the
// two interactions constructed here, only the one built with true draws progress.
std::string Contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

// A given default wins. Without one, Cancel is chosen over No and No over Yes, OK is chosen alone,
// and Abort over Retry and Ignore. With buttons 0, the answer comes from the captions, and Cancel
// is picked there too.
TEST(TerminalUserInteraction, AnswersWithTheDefaultOrTheSafestButton) {
    struct Case {
        MsgButtons buttons;
        int defaultResult;
        std::vector<ButtonCaption> captions;
        int expected;
    };
    const std::vector<Case> cases = {
        {mbYes | mbNo, mrYes, {}, mrYes},
        {mbYes | mbNo | mbCancel, mrNone, {}, mrCancel},
        {mbYes | mbNo, mrNone, {}, mrNo},
        {mbOK, mrNone, {}, mrOk},
        {mbAbort | mbRetry | mbIgnore, mrNone, {}, mrAbort},
        {0, mrNone, {{mrYes, "Ersetzen"}, {mrNo, "Erweitern"}, {mrCancel, "Abbrechen"}}, mrCancel},
    };
    for (const Case& c : cases) {
        MessageBoxRequest request;
        request.buttons = c.buttons;
        request.defaultResult = c.defaultResult;
        request.captions = c.captions;
        EXPECT_EQ(TTerminalUserInteraction::AutomaticAnswer(request), c.expected) << c.buttons;
    }
}

// The first progress runs with no interaction installed, and the second with one built with false.
// Neither writes anything, so the file holds only the message text.
TEST(TerminalUserInteraction, MessageTextGoesToTheStreamAndProgressOnlyToTerminals) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    TTerminalUserInteraction ui(out, false);
    MessageBoxRequest request;
    request.text = "Zeile 1\nZeile 2\n";
    request.buttons = mbOK;
    EXPECT_EQ(ui.ShowMessageBox(request), mrOk);
    {
        TProgressInfo progress("", "Filter anwenden...", 10, "Exportieren");
        progress.Step(5);
    }
    SetUserInteraction(&ui);
    {
        TProgressInfo progress("", "Filter anwenden...", 10, "Exportieren");
        progress.Step(5);
    }
    SetUserInteraction(nullptr);
    EXPECT_EQ(Contents(out), "Zeile 1\nZeile 2\n");
    std::fclose(out);

    std::FILE* terminal = std::tmpfile();
    // Built with true, this one draws; SetPosition(10) of 10 fills the whole bar and shows 100%.
    TTerminalUserInteraction drawing(terminal, true);
    SetUserInteraction(&drawing);
    {
        TProgressInfo progress("", "Filter anwenden...", 10, "Exportieren");
        progress.SetPosition(10);
    }
    SetUserInteraction(nullptr);
    const std::string drawn = Contents(terminal);
    EXPECT_NE(drawn.find("Exportieren: Filter anwenden... [####################] 100%"), std::string::npos) << drawn;
    std::fclose(terminal);
}

// Expected layouts: a bar of 20 cells, where 5 of 10 fills 10 and the percentage is padded to
// three places. A total of 0 counts as full. An empty second text drops the colon. The last
// argument, 10, cuts the line after "Übergabe: ", counting Ü as one character.
TEST(TerminalUserInteraction, ProgressLineLayoutAndWidth) {
    EXPECT_EQ(ProgressLine("Exportieren", "Filter anwenden...", 10, 5, "1 Sekunde", "1 Sekunde", 0),
              "Exportieren: Filter anwenden... [##########..........]  50% 1 Sekunde / 1 Sekunde");
    EXPECT_EQ(ProgressLine("Ä", "", 0, 7, "", "", 0), "Ä [####################] 100%");
    EXPECT_EQ(ProgressLine("Übergabe", "x", 4, 1, "", "", 10), "Übergabe: ");  // ten characters
}

}  // namespace
}  // namespace vk::cli
