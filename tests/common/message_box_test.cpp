/*
 * Checks the message box layer against a ScriptedUserInteraction. It records each request shown
 * and answers from a queue, or with the request's default once the queue is empty. MessageBoxText
 * turns bars into line breaks, and ShowMessageBox, ShowMessageBoxEx and the Fmt variants choose
 * buttons and defaults. AskRemembered reads and writes earlier answers under "Dlgs" in the
 * settings store, and TovHelp shows a notice before help pages. The MessageBoxes fixture takes its
 * settings store from fixtures::SettingsTest and installs ui_ through a guard.
 */
#include "common/message_box.h"

#include <gtest/gtest.h>

#include "common/help.h"
#include "common/scripted_user_interaction.h"
#include "common/temp_settings.h"
#include "support/test_folder.h"

namespace vk {
namespace {

class MessageBoxes : public fixtures::SettingsTest {
protected:
    ScriptedUserInteraction ui_;
    // Declared after ui_, so the guard is built after ui_ and destroyed before it.
    UserInteractionGuard guard_{ui_};
};

TEST(MessageBoxText, BarsBackslashBarsAndLineBreaks) {
    // With bars on, "|" starts a line and "\|" gives a literal bar; with bars off, both stay as
    // written.
    EXPECT_EQ(MessageBoxText("eins|zwei\\|drei & vier", true), "eins\nzwei|drei & vier");
    EXPECT_EQ(MessageBoxText("eins|zwei\\|drei", false), "eins|zwei\\|drei");
    // CR LF and LF CR each make one line break, and a lone CR becomes a blank.
    EXPECT_EQ(MessageBoxText("a\r\nb\n\rc\rd", false), "a\nb\nc d");
    EXPECT_EQ(MessageBoxText("|\\|", true), "\n|");
}

// A lone carriage return separates a file name from the rest of its sentence.
TEST(MessageBoxText, ALoneCarriageReturnIsABlank) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // The CR of an LF CR pair is dropped, a leading CR vanishes, and a CR after a blank adds no
    // second blank.
    for (const Case c : {Case{"\"/a/b.cfg\"\rends unexpectedly.", "\"/a/b.cfg\" ends unexpectedly."},
                         Case{"\"/a/b.cfg\":\rUnexpected type read.", "\"/a/b.cfg\": Unexpected type read."},
                         Case{"Fehler:\n\rText", "Fehler:\nText"}, Case{"\rText", "Text"}, Case{"a \rb", "a b"}}) {
        EXPECT_EQ(MessageBoxText(c.text, true), c.shown) << c.text;
    }
}

TEST_F(MessageBoxes, DefaultButtonsAndAnswersPerType) {
    struct Case {
        DialogType type;
        MsgButtons buttons;
        int result;
    };
    // Each type has its own buttons and default answer. With nothing queued, that default is
    // returned, so Custom, which has no buttons, gives mrNone.
    const Case cases[] = {
        {DialogType::Warning, mbOK | mbCancel, mrOk},
        {DialogType::Error, mbOK, mrOk},
        {DialogType::Information, mbOK, mrOk},
        {DialogType::Confirmation, mbYes | mbNo | mbCancel, mrYes},
        {DialogType::Custom, 0, mrNone},
    };
    for (const auto& c : cases) EXPECT_EQ(ShowMessageBox("x", c.type), c.result);
    ASSERT_EQ(ui_.Shown().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ui_.Shown()[i].buttons, cases[i].buttons) << i;
        EXPECT_EQ(ui_.Shown()[i].type, cases[i].type) << i;
        EXPECT_FALSE(ui_.Shown()[i].showCheck);
    }
    // Given only No and Cancel, the default falls to No, and an explicit mrNo default wins over
    // Yes.
    EXPECT_EQ(ShowMessageBox("x", DialogType::Confirmation, mbNo | mbCancel), mrNo);
    EXPECT_EQ(ShowMessageBox("x", DialogType::Confirmation, mbYes | mbNo, true, mrNo), mrNo);
}

TEST_F(MessageBoxes, CustomCaptionsMakeTheFirstTheDefault) {
    const std::vector<ButtonCaption> captions{{mrYes, "Ersetzen"}, {mrNo, "Erweitern"}, {mrCancel, "Abbrechen"}};
    bool checked = false;
    ui_.QueueAnswer(mrNo);
    // With mrNone passed, the first caption's result, mrYes, becomes the default, while the queued
    // mrNo is what returns.
    EXPECT_EQ(ShowMessageBoxEx("Liste?", "", checked, true, false, captions, mrNone, mbYes | mbNo | mbCancel,
                               DialogType::Confirmation),
              mrNo);
    const auto& r = ui_.Shown().back();
    EXPECT_EQ(r.defaultResult, mrYes);
    ASSERT_EQ(r.captions.size(), 3u);
    EXPECT_EQ(r.captions[1].caption, "Erweitern");
}

TEST_F(MessageBoxes, FormattedBoxes) {
    ShowMessageBoxFmt("Die Datei \"%s\" hat %d Zeilen.|Weiter?", {"a.txt", 3}, DialogType::Error);
    EXPECT_EQ(ui_.Shown().back().text, "Die Datei \"a.txt\" hat 3 Zeilen.\nWeiter?");
    EXPECT_EQ(ui_.Shown().back().type, DialogType::Error);
}

// A bar inside a file name is shown whole; the bars of the text still start lines.
TEST_F(MessageBoxes, BarsInArgumentsAreShownWhole) {
    // Bars and "\|" inside an argument reach the box unchanged, while the format's own bar still
    // breaks the line. KeepBars gives the same protection to an argument of a plain Format call.
    ShowMessageBoxFmt("Die Datei \"%s\" fehlt.|Weiter?", {"/daten/a|b\\|c.txt"}, DialogType::Error);
    EXPECT_EQ(ui_.Shown().back().text, "Die Datei \"/daten/a|b\\|c.txt\" fehlt.\nWeiter?");
    AskRememberedFmt(1100, "\"%s\" öffnen?|Ja oder nein", {"x|y.txt"}, DialogType::Confirmation, mbYes | mbNo);
    EXPECT_EQ(ui_.Shown().back().text, "\"x|y.txt\" öffnen?\nJa oder nein");
    EXPECT_EQ(MessageBoxText(Format("Die Datei \"%s\" existiert bereits.", KeepBars("a|b")), true),
              "Die Datei \"a|b\" existiert bereits.");
}

TEST_F(MessageBoxes, RememberedAnswerIsReturnedWithoutAsking) {
    // A nonzero answer stored under the dialog number is returned at once without a box; 0 means
    // ask.
    Store().WriteInteger("Dlgs", "5000", psCurrentUser, mrNo);
    EXPECT_EQ(AskRemembered(5000, "Ersetzen?", DialogType::Confirmation, mbYes | mbNo | mbCancel), mrNo);
    EXPECT_TRUE(ui_.Shown().empty());

    Store().WriteInteger("Dlgs", "5000", psCurrentUser, 0);
    ui_.QueueAnswer(mrYes);
    EXPECT_EQ(AskRemembered(5000, "Ersetzen?|Wirklich?", DialogType::Confirmation, mbYes | mbNo | mbCancel), mrYes);
    ASSERT_EQ(ui_.Shown().size(), 1u);
    const auto& r = ui_.Shown()[0];
    EXPECT_TRUE(r.showCheck);
    EXPECT_EQ(r.checkCaption, "Diesen Dialog künftig nicht mehr anzeigen.");
    EXPECT_FALSE(r.checked);
    EXPECT_EQ(r.text, "Ersetzen?\nWirklich?");
}

TEST_F(MessageBoxes, WhatIsRemembered) {
    struct Case {
        int answer;
        bool ticked;
        MsgButtons rememberSet;
        int stored;
    };
    // An answer is stored only when the box is ticked and the answer is in the remember set. A set
    // of 0 selects a default that keeps No but not Cancel or Help. An explicit set replaces it, so
    // mbNo leaves Yes unstored.
    const Case cases[] = {
        {mrNo, true, 0, mrNo},
        {mrYes, false, 0, 0},
        {mrCancel, true, 0, 0},  // Cancel is not in the default set
        {mrCancel, true, mbCancel, mrCancel},
        {mrYes, true, mbNo, 0},
        {mrHelp, true, 0, 0},
    };
    for (const auto& c : cases) {
        // Clearing the stored answer each round makes the box ask again.
        Store().WriteInteger("Dlgs", "1100", psCurrentUser, 0);
        ui_.QueueAnswer(c.answer, c.ticked);
        EXPECT_EQ(
            AskRemembered(1100, "Öffnen?", DialogType::Confirmation, mbYes | mbNo | mbCancel, mrNone, c.rememberSet),
            c.answer);
        EXPECT_EQ(TRegistry().ReadString(Store().Access.KeyPath("Dlgs"), "1100"), std::to_string(c.stored)) << c.answer;
        EXPECT_EQ(Store().GetState("Dlgs", "1100"), psCurrentUser);  // MapState(psTemporary)
    }
}

TEST_F(MessageBoxes, CheckedByDefaultAndFormattedQuestion) {
    // The last argument ticks the box beforehand. With nothing queued, the default mrNo is
    // returned and, being ticked, stored.
    EXPECT_EQ(
        AskRememberedFmt(1130, "Feld %s löschen?", {"Name"}, DialogType::Confirmation, mbYes | mbNo, mrNo, 0, true),
        mrNo);
    EXPECT_TRUE(ui_.Shown().back().checked);
    EXPECT_EQ(ui_.Shown().back().text, "Feld Name löschen?");
    EXPECT_EQ(Store().ReadInteger("Dlgs", "1130", 0), mrNo);  // answered by default, box ticked
}

TEST(MessageBoxesNoStore, RememberedQuestionsNeedTheStore) {
    SetSettings(nullptr);
    ScriptedUserInteraction ui;
    UserInteractionGuard guard(ui);
    // Without a settings store, the remembered question returns 0 and shows nothing.
    EXPECT_EQ(AskRemembered(5000, "x", DialogType::Confirmation, mbYes | mbNo), 0);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST(SilentUserInteraction, AnswersWithTheDefaultAndOpensNothing) {
    // After a null interaction is set, boxes answer with their default, OpenDocument fails with an
    // error text and progress views never ask to cancel.
    SetUserInteraction(nullptr);
    EXPECT_EQ(ShowMessageBox("x", DialogType::Confirmation), mrYes);
    std::string error;
    EXPECT_NE(UserInteraction().OpenDocument("/tmp/x", error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(UserInteraction().CreateProgressView()->CancelRequested());
}

TEST(ScriptedUserInteraction, ProgressRecordsAndCancelsAtTheGivenStep) {
    ScriptedUserInteraction ui;
    // From the third CancelRequested on, the view reports a cancel, and each call still counts in
    // cancelChecks.
    ui.CancelProgressAfter(3);
    {
        auto view = ui.CreateProgressView();
        view->SetTitle("Export");
        // SetBar takes the maximum first, as the logged "bar: 4/10" shows.
        view->SetBar(10, 4);
        EXPECT_FALSE(view->CancelRequested());
        EXPECT_FALSE(view->CancelRequested());
        EXPECT_TRUE(view->CancelRequested());
        EXPECT_TRUE(view->CancelRequested());
    }
    ASSERT_EQ(ui.Progress().size(), 1u);
    const auto& p = *ui.Progress()[0];
    EXPECT_EQ(p.events, (std::vector<std::string>{"title: Export", "bar: 4/10"}));
    EXPECT_EQ(p.cancelChecks, 4);
    EXPECT_TRUE(p.destroyed);

    // The second argument ticks the check box, which ShowMessageBox writes back into
    // request.checked. A queued answer is used once.
    ui.QueueAnswer(mrNo, true);
    MessageBoxRequest request;
    request.defaultResult = mrYes;
    EXPECT_EQ(ui.ShowMessageBox(request), mrNo);
    EXPECT_TRUE(request.checked);
    EXPECT_EQ(ui.ShowMessageBox(request), mrYes);  // queue empty: the default
}

// --- help -------------------------------------------------------------------------------------

class RecordingViewer : public IHelpViewer {
public:
    explicit RecordingViewer(std::vector<std::string>& log) : log_(log) {}
    void ShowPage(const std::string& page) override { log_.push_back(page); }
    void CloseAll() override { log_.push_back("close"); }

private:
    // Held by reference, so the vector handed in must outlive the viewer.
    std::vector<std::string>& log_;
};

TEST_F(MessageBoxes, HelpShowsTheNoticeBeforeATopic) {
    std::vector<std::string> pages;
    // Building a TovHelp makes it ApplicationHelp, and a second one throws while it exists.
    TovHelp help(std::make_unique<RecordingViewer>(pages));
    EXPECT_EQ(ApplicationHelp(), &help);
    EXPECT_THROW(TovHelp second, Exception);
    help.SetHelpFile("/opt/velorand/velorand-konverter");
    help.SetNoticeText("Die Postbestimmungen ...");
    help.SetNoticeDialogNumber(1020);

    EXPECT_TRUE(help.Request(HelpCommand::Context, 100000));
    ASSERT_EQ(ui_.Shown().size(), 1u);
    EXPECT_EQ(ui_.Shown()[0].text, "Die Postbestimmungen ...");
    EXPECT_EQ(ui_.Shown()[0].type, DialogType::Information);
    EXPECT_EQ(ui_.Shown()[0].buttons, mbOK);
    EXPECT_GE(ui_.ProcessMessagesCalls(), 1);

    // A stored answer under the notice's dialog number keeps the notice from showing again.
    Store().WriteInteger("Dlgs", "1020", psCurrentUser, mrOk);  // as at every program start
    help.Request(HelpCommand::ContextPopup, 100011);
    help.Request(HelpCommand::Contents);
    help.Request(HelpCommand::Quit);
    EXPECT_EQ(ui_.Shown().size(), 1u);
    // Pages lie in a folder named after the help file plus ".html". Contents opens index.html, and
    // Quit calls CloseAll.
    EXPECT_EQ(pages, (std::vector<std::string>{"/opt/velorand/velorand-konverter.html/100000.html",
                                               "/opt/velorand/velorand-konverter.html/100011.html",
                                               "/opt/velorand/velorand-konverter.html/index.html", "close"}));
}

TEST(HelpFolderLookup, InstalledPagesUnderShareComeBeforeTheFolderBesideTheProgram) {
    const testsupport::TestFolder prefix("vk_help");
    const std::string program = (prefix.Path() / "bin" / "velorand-konverter").string();
    const std::string beside = (prefix.Path() / "bin" / "velorand-konverter.html").string();
    const std::string shared = (prefix.Path() / "share" / "velorand-konverter" / "help").string();
    EXPECT_EQ(HelpFolderOf(program), beside);

    prefix.Write("share/velorand-konverter/help/index.html", "<html></html>");
    // Once share/<program name>/help/index.html exists under the prefix, that folder wins over the
    // one beside the program, and PageOf builds page paths in it.
    EXPECT_EQ(HelpFolderOf(program), shared);
    TovHelp help;
    help.SetHelpFile(program);
    EXPECT_EQ(help.PageOf(HelpCommand::Context, 100000), shared + "/100000.html");
    // Another program of the same prefix has no pages there.
    EXPECT_EQ(HelpFolderOf((prefix.Path() / "bin" / "velorand-cli").string()),
              (prefix.Path() / "bin" / "velorand-cli.html").string());
}

}  // namespace
}  // namespace vk
