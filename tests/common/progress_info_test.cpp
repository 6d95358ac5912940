/*
 * Checks TProgressInfo, TVarProgressInfo and TWaitInfo against the progress and wait records of a
 * ScriptedUserInteraction. The fixture's clock returns the member now, so a test moves time by
 * adding milliseconds before the next call, and View reads the newest progress record. The bar
 * redraws only after a pixel's worth of movement. While the bar stands still, the clock is read on
 * the sixteenth step. Time texts refresh at 250 ms intervals in the first second and 1000 ms
 * intervals after.
 */
#include "common/progress_info.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/scripted_user_interaction.h"

namespace vk {
namespace {

class ProgressInfoTest : public ::testing::Test {
protected:
    ScriptedUserInteraction ui;
    UserInteractionGuard guard{ui};
    std::int64_t now = 1000000;
    // Captures this, so each call reads the current now, not its value at construction.
    TickSource clock = [this] { return now; };

    // Valid only after a progress object has created its view.
    const ScriptedUserInteraction::ProgressRecord& View() const { return *ui.Progress().back(); }
    bool Logged(const std::string& event) const {
        const auto& e = View().events;
        return std::find(e.begin(), e.end(), event) != e.end();
    }
};

TEST_F(ProgressInfoTest, MaximumBelowOneCountsAsOne) {
    for (int maximum : {0, -5}) {
        TProgressInfo progress("", "Text", maximum, "Titel", clock);
        // A maximum of 0 or less becomes 1 in both the object and its view.
        EXPECT_EQ(progress.Maximum(), 1);
        EXPECT_EQ(progress.Position(), 0);
        EXPECT_EQ(View().maximum, 1);
        EXPECT_EQ(View().title, "Titel");
        EXPECT_EQ(View().text, "Text");
    }
}

TEST_F(ProgressInfoTest, TimesUpdateAfter250MsInTheFirstSecondThenEverySecond) {
    TProgressInfo progress("", "Text", 100, "Titel", clock);
    now += 200;
    progress.SetPosition(10);
    EXPECT_EQ(progress.ElapsedText(), "");
    now += 100;  // 300 ms: first update, remaining 300 * 100 / 10 - 300 = 2700 ms
    progress.SetPosition(10 + 0);  // same position: nothing happens
    EXPECT_EQ(progress.ElapsedText(), "");
    progress.SetPosition(11);
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 0 Sekunden");
    EXPECT_EQ(progress.RemainingText(), "Restdauer: 2 Sekunden");  // 300*100/11-300 = 2427 ms
    EXPECT_TRUE(Logged("times: Bisher benötigt: 0 Sekunden|Restdauer: 2 Sekunden"));
    now += 200;  // 500 ms: next update due at 550 ms
    progress.SetPosition(12);
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 0 Sekunden");
    now += 100;  // 600 ms
    progress.SetPosition(20);
    // 600 ms rounds to one second, 300 ms to none, and one second takes the singular form.
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 1 Sekunde");
    EXPECT_EQ(progress.RemainingText(), "Restdauer: 2 Sekunden");  // 600*100/20-600 = 2400
    now += 1400;  // 2000 ms: after the first second the update is due at 1000 ms intervals
    progress.SetPosition(40);
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 2 Sekunden");
    now += 900;
    // At 2900 ms the next update, due at 3000 ms, has not come, so the text still shows 2 seconds.
    progress.SetPosition(50);
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 2 Sekunden");
}

TEST_F(ProgressInfoTest, ReachingMaximumMinusOneForcesTimesAndEmptiesRemaining) {
    TProgressInfo progress("", "Text", 100, "Titel", clock);
    now += 1500;
    progress.SetPosition(10);
    ASSERT_FALSE(progress.RemainingText().empty());
    now += 10;  // no regular update due
    // Position 99, the maximum minus one, updates the times at once and clears the remaining time;
    // 1510 ms shows as 2 seconds.
    progress.SetPosition(99);
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 2 Sekunden");
    EXPECT_EQ(progress.RemainingText(), "");
    EXPECT_TRUE(Logged("times: Bisher benötigt: 2 Sekunden|"));
}

TEST_F(ProgressInfoTest, CancelMakesTheNextStepFalseAndStays) {
    ui.CancelProgressAfter(6);
    TProgressInfo progress("", "Text", 1000, "Titel", clock);
    int steps = 0;
    while (progress.Step(1)) {
        // Caps the loop, so a cancel that never comes fails instead of hanging.
        ASSERT_LT(++steps, 100);
    }
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(progress.Cancelled());
    const int position = progress.Position();
    EXPECT_FALSE(progress.Step(1));
    // After a cancel, SetPosition is ignored and Step keeps returning false.
    progress.SetPosition(position + 5);
    EXPECT_EQ(progress.Position(), position);
}

TEST_F(ProgressInfoTest, BarRedrawnOnlyWhenMovedByAPixelsWorth) {
    TProgressInfo progress("", "Text", 30000, "Titel", clock);
    EXPECT_EQ(progress.StepSize(), 30000 / TProgressInfo::kBarWidth - 1);
    // Moves smaller than a pixel's worth leave the view unchanged: 50 stays undrawn while 99 is
    // drawn.
    progress.SetPosition(50);
    EXPECT_EQ(View().position, 0);
    progress.SetPosition(99);
    EXPECT_EQ(View().position, 99);
}

TEST_F(ProgressInfoTest, StepsWhileTheBarStandsStillReadTheClockEverySixteenth) {
    int reads = 0;
    TickSource counting = [&] {
        ++reads;
        return now;
    };
    TProgressInfo progress("", "Text", 30000, "Titel", counting);
    progress.Step(1);
    progress.Step(1);
    // Clock reads from the first two steps are discarded, and 300 ms pass before the quiet steps.
    reads = 0;
    now += 300;
    for (int i = 0; i < 15; ++i) progress.Step(1);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(progress.ElapsedText(), "");
    progress.Step(1);  // the sixteenth: the first time texts are due
    EXPECT_EQ(reads, 1);
    // Two earlier steps plus sixteen make position 18.
    EXPECT_EQ(progress.Position(), 18);
    EXPECT_EQ(progress.ElapsedText(), "Bisher benötigt: 0 Sekunden");
    progress.Step(99 - 18);  // the bar moves: the clock is read at once
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(View().position, 99);
}

TEST_F(ProgressInfoTest, RestartTakesNewMaximumAndKeepsTextWhenNoneGiven) {
    TProgressInfo progress("", "Filter anwenden...", 10, "Exportieren", clock);
    progress.SetPosition(5);
    progress.Restart(0);
    EXPECT_EQ(progress.Maximum(), 1);
    EXPECT_EQ(progress.Position(), 0);
    EXPECT_EQ(progress.Text(), "Filter anwenden...");
    progress.Restart(300, "Ergebnis sortieren...");
    // Restart with a text updates the view's text and maximum; without one, the text stays.
    EXPECT_EQ(View().text, "Ergebnis sortieren...");
    EXPECT_EQ(View().maximum, 300);
}

TEST_F(ProgressInfoTest, ConfirmCancelPassesTheDefaultQuestion) {
    TProgressInfo progress("", "Text", 10, "Titel", clock);
    progress.SetConfirmCancel(true);
    // The logged flag and question show that the default confirmation text is passed along.
    EXPECT_TRUE(Logged("confirm cancel: 1|Möchten Sie den Vorgang abbrechen?"));
}

TEST_F(ProgressInfoTest, VarProgressCopiesValuesOnUpdate) {
    TVarProgressInfo progress("", 0, "Text", 10, "Titel", clock);
    progress.SetCaption(0, "Datei:");
    progress.SetValue(0, "a.txt");
    // Caption and value wait for the next Step before reaching the view.
    EXPECT_FALSE(Logged("line 0: Datei:|a.txt"));
    progress.Step(1);
    EXPECT_TRUE(Logged("line 0: Datei:|a.txt"));
}

TEST_F(ProgressInfoTest, ViewsLiveAsLongAsTheirObjects) {
    {
        // The wait view appears at construction, and each view is marked destroyed when its object
        // leaves the block.
        TWaitInfo wait(0, "Bitte warten & lesen", "Titel");
        wait.SetText("weiter");
        ASSERT_EQ(ui.Waits().size(), 1u);
        EXPECT_EQ(ui.Waits()[0]->text, "weiter");
        EXPECT_FALSE(ui.Waits()[0]->destroyed);
        TProgressInfo progress("", "Text", 10, "Titel", clock);
        EXPECT_FALSE(View().destroyed);
    }
    EXPECT_TRUE(ui.Waits()[0]->destroyed);
    EXPECT_TRUE(View().destroyed);
}

}  // namespace
}  // namespace vk
