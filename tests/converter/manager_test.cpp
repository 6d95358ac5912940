/*
 * Tests how a manager computes statistics and runs an export, using a LineManager that reads
 * semicolon-separated lines from source files written into a temporary folder. ManagerTest creates
 * the manager for each test and installs a scripted user interaction through a guard, so progress
 * dialogs and cancels can be checked. The guard is declared after the scripted object, so it is
 * built after it and destroyed before it. The tests follow the order the manager needs: sources
 * are added, CalcStatistics fills the single filter's values from each line's first field, then
 * Run filters and sorts the records into Results.
 */
#include "converter/custom_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/scripted_user_interaction.h"
#include "converter/collation.h"
#include "converter_fixture.h"

namespace vk::test {
namespace {

class ManagerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        manager = CreateFrame<LineManager>();
    }
    void TearDown() override {
        // The manager is released before the base class tears down the temporary folder it reads
        // from.
        manager.reset();
        TempDirTest::TearDown();
    }
    void AddSource(const std::string& name, const std::string& lines) {
        manager->Loader->Files.Add(Write(name, lines), true);
    }
    std::vector<int> ResultRecords() const {
        std::vector<int> records;
        for (const auto& r : manager->Results) records.push_back(r.RecordIndex);
        return records;
    }
    // The manager has one filter, and the tests reach its value table through this helper.
    TfcFilterValues& Values() { return manager->Filters[0].Values; }

    ScriptedUserInteraction ui;
    UserInteractionGuard guard{ui};
    std::unique_ptr<LineManager> manager;
};

TEST_F(ManagerTest, CreationRunsTheSlotsOfTheDerivedManager) {
    EXPECT_EQ(manager->Filters.Count(), 1);
    EXPECT_EQ(manager->SortFields.Count(), 2);
    ASSERT_TRUE(manager->Loader);
    EXPECT_TRUE(manager->Loader->Files.OnGetArchiveMasks);
    EXPECT_TRUE(manager->OverwriteFiles);
    EXPECT_FALSE(manager->StatisticsDone);
    EXPECT_EQ(manager->GetFilterInfo(), "<Statistik nicht berechnet>; Dateien überschreiben");
}

// Values are collected from the first field of every line in both files and sorted numerically:
// "05", "9" (counted twice), "10". Five records give three values. The note about overwriting
// appears in the filter info only while OverwriteFiles is set.
TEST_F(ManagerTest, StatisticsCollectAndSortTheValuesOnce) {
    AddSource("a.lst", "10;x\n9;y\n10;z");
    AddSource("b.lst", "05;w\n9;v");
    manager->CalcStatistics();
    ASSERT_TRUE(manager->Succeeded()) << manager->ErrorText;
    EXPECT_TRUE(manager->StatisticsDone);
    ASSERT_EQ(Values().Count(), 3);
    EXPECT_EQ(Values()[0].Value, "05");
    EXPECT_EQ(Values()[1].Value, "9");
    EXPECT_EQ(Values()[1].Count, 2);
    EXPECT_EQ(Values()[2].Value, "10");
    EXPECT_EQ(manager->GetStatisticsInfo(), "5 Datensätze; 3 Werte");
    EXPECT_EQ(manager->GetFilterInfo(), "Wert (ungefiltert); Dateien überschreiben");
    manager->OverwriteFiles = false;
    EXPECT_EQ(manager->GetFilterInfo(), "Wert (ungefiltert)");

    // The read counter shows that a second CalcStatistics reads nothing while StatisticsDone is
    // set. ResetStatistics empties the values and clears the flag.
    const int reads = manager->Lines().reads;
    manager->CalcStatistics();  // already done: nothing is read again
    EXPECT_EQ(manager->Lines().reads, reads);
    manager->ResetStatistics();
    EXPECT_EQ(Values().Count(), 0);
    EXPECT_FALSE(manager->StatisticsDone);
}

// A line without a separator cannot be read. The statistics stop, the flag stays unset, and the
// file is closed again.
TEST_F(ManagerTest, StatisticsStopAtTheFirstBadFile) {
    AddSource("a.lst", "1;x\nkaputt");
    manager->CalcStatistics();
    EXPECT_NE(manager->ErrorText.find("(Satz unlesbar)"), std::string::npos) << manager->ErrorText;
    EXPECT_FALSE(manager->StatisticsDone);
    EXPECT_FALSE(manager->Loader->Files[0].IsOpen());
}

// Saved settings are matched by value. Of the new values 02, 05 and 07, only 05 was saved as
// selected, so index 1 alone is selected and the saved Active flag carries over. The saved sort
// order is taken because it has the same length (2).
TEST_F(ManagerTest, SavedSettingsApplyToNewStatistics) {
    // Settings as read from a configuration file: value 05 chosen, 02 not, filter active,
    // sort order reversed.
    auto& saved = manager->SavedFilters.AddFilter("WERT", "Wert", nullptr, "", false, "", "Werte");
    saved.Active = true;
    saved.Values.Add("05", "", 1);
    saved.Values.Add("02", "", 1)->SetSelected(false);
    manager->SavedSortFields.Add("Zweiter Schlüssel", 2);
    manager->SavedSortFields.Add("Erster Schlüssel", 1);

    AddSource("a.lst", "02;a\n05;b\n07;c");
    manager->CalcStatistics();
    ASSERT_TRUE(manager->Succeeded());
    EXPECT_TRUE(manager->Filters[0].Active);
    EXPECT_EQ(Values().SelectedIndexes(), (std::vector<int>{1}));  // 07 is not in the saved list
    EXPECT_EQ(manager->SortFields[0].Number, 2);
    EXPECT_EQ(manager->GetFilterInfo(), "Wert (1 von 3 ausgewählt); Dateien überschreiben");

    // Values that no longer occur leave the filter inactive; a sort list of another length is ignored.
    manager->SavedSortFields.Add("Dritter", 3);
    // With a third saved sort entry the lengths differ, so the current order stays. Neither new
    // value, 08 or 09, was saved, so the filter stays inactive.
    manager->ClearSources();
    AddSource("b.lst", "08;a\n09;b");
    manager->CalcStatistics();
    EXPECT_FALSE(manager->Filters[0].Active);
    EXPECT_EQ(manager->SortFields[0].Number, 2);
    EXPECT_EQ(manager->GetFilterInfo(), "Wert (ungefiltert); Dateien überschreiben");
}

// Records are numbered across the files: 0 to 2 in a.lst and 3 to 4 in b.lst. Deselecting value 2
// drops record 1. The key is the second field followed by the third, giving a1 (3), a5 (2), b2
// (0), c0 (4).
TEST_F(ManagerTest, RunKeepsAcceptedRecordsInSortOrder) {
    AddSource("a.lst", "1;b;2\n2;a;9\n1;a;5");
    AddSource("b.lst", "3;a;1\n1;c;0");
    manager->CalcStatistics();
    manager->Filters[0].Active = true;
    Values().SelectValue("2", false);
    manager->Run();
    ASSERT_TRUE(manager->Succeeded()) << manager->ErrorText;
    EXPECT_EQ(ResultRecords(), (std::vector<int>{3, 2, 0, 4}));  // keys a1, a5, b2, c0
    EXPECT_EQ(manager->Results[0].SortKey, "a1");
    EXPECT_FALSE(manager->Progress);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(manager->Loader->Files[i].IsOpen());
    // CalcStatistics and Run each opened one progress dialog, and the run's dialog was destroyed
    // when the run ended.
    ASSERT_EQ(ui.Progress().size(), 2u);  // the statistics' and the run's
    EXPECT_EQ(ui.Progress()[0]->title, "Statistik berechnen");
    EXPECT_EQ(ui.Progress()[1]->title, "Exportieren");
    EXPECT_TRUE(ui.Progress()[1]->destroyed);

    // Result 1 is record 2 ("1;a;5"), so its parts 1 and 2 are "a" and "5". An index past the four
    // results throws.
    manager->SelectResult(1);
    EXPECT_EQ(manager->Lines().Part(1), "a");
    EXPECT_EQ(manager->Lines().Part(2), "5");
    EXPECT_THROW(manager->ReadResultRecord(9), Exception);

    // The sort order decides: second key first.
    manager->SortFields.Move(1, 0);
    manager->Run();
    EXPECT_EQ(ResultRecords(), (std::vector<int>{4, 3, 0, 2}));  // 0c, 1a, 2b, 5a
}

// Keys alike in far more than their first sixteen bytes, differing in blanks, digits, letters,
// umlauts and length behind them: the run's order is the locale order of the keys.
TEST_F(ManagerTest, KeysWithLongCommonStartsSortInLocaleOrder) {
    // Each second field is 18 to 20 zeros followed by 0 or 1, then two of the 23 tails chosen by
    // i*7 and by i. Many keys therefore share more than sixteen leading bytes.
    const std::vector<std::string> tails = {"",  " ", "  1", " 1", "0",  "00", "01", "1",   "1 ", "10", "9", "a",
                                            "A", "ä", "Ä",   "b",  "1a", "1A", "1ä", "1 a", "0b", "-1", "1-"};
    std::string lines;
    for (int i = 0; i < 400; ++i) {
        const std::string start = std::string(18 + i % 3, '0') + std::to_string(i % 2);
        lines += "v;" + start + ";" + tails[static_cast<std::size_t>(i * 7) % tails.size()] +
                 tails[static_cast<std::size_t>(i) % tails.size()] + "\n";
    }
    AddSource("a.lst", lines);
    manager->Run();
    ASSERT_TRUE(manager->Succeeded()) << manager->ErrorText;
    ASSERT_EQ(manager->Results.size(), 400u);
    for (std::size_t i = 1; i < manager->Results.size(); ++i) {
        // No result may sort after the next one under CompareTextLocale.
        EXPECT_LE(CompareTextLocale(manager->Results[i - 1].SortKey, manager->Results[i].SortKey), 0)
            << '"' << manager->Results[i - 1].SortKey << "\" before \"" << manager->Results[i].SortKey << '"';
    }
}

// Cancelling after 10 progress steps stops the run while it reads. Cancelling after 200 steps
// stops it once sorting has begun, which the sort text in the dialog's events shows. Either way
// the run ends Cancelled with an empty result and no progress left open. CancelProgressAfter(0)
// then lets a full run through with all 60 records.
TEST_F(ManagerTest, CancellingEndsTheRunWithAnEmptyResult) {
    std::string lines;
    for (int i = 0; i < 60; ++i) lines += std::to_string(i % 7) + ";" + std::to_string(60 - i) + ";x\n";
    AddSource("a.lst", lines);
    struct Case {
        int cancelAfter;
        bool inSort;
    };
    for (const Case& c : {Case{10, false}, Case{200, true}}) {
        ui.CancelProgressAfter(c.cancelAfter);
        manager->Run();
        EXPECT_EQ(manager->ErrorText, "Abbruch durch den Benutzer.") << c.cancelAfter;
        EXPECT_EQ(manager->Outcome(), TOutcome::Cancelled) << c.cancelAfter;
        EXPECT_TRUE(manager->Results.empty());
        EXPECT_FALSE(manager->Progress);
        const auto& events = ui.Progress().back()->events;
        const bool sorted = std::find(events.begin(), events.end(), "text: Ergebnis sortieren...") != events.end();
        EXPECT_EQ(sorted, c.inSort) << c.cancelAfter;
    }
    ui.CancelProgressAfter(0);
    manager->Run();
    EXPECT_TRUE(manager->Succeeded());
    EXPECT_EQ(manager->Results.size(), 60u);
}

// The statistics show progress and end as a cancel when the user cancels: no values are kept.
TEST_F(ManagerTest, CancellingTheStatisticsLeavesThemNotComputed) {
    std::string lines;
    for (int i = 0; i < 3000; ++i) lines += std::to_string(i % 7) + ";x\n";
    AddSource("a.lst", lines);
    // The 3000 lines take more than one progress step, so the cancel comes while values are being
    // counted.
    ui.CancelProgressAfter(1);
    manager->CalcStatistics();
    EXPECT_EQ(manager->ErrorText, "Abbruch durch den Benutzer.");
    EXPECT_EQ(manager->Outcome(), TOutcome::Cancelled);
    EXPECT_FALSE(manager->StatisticsDone);
    EXPECT_EQ(manager->Filters[0].Values.Count(), 0);
    ui.CancelProgressAfter(0);
    manager->CalcStatistics();
    EXPECT_TRUE(manager->Succeeded()) << manager->ErrorText;
    EXPECT_EQ(manager->Filters[0].Values.Count(), 7);
}

// CheckFilters passes while the active filter has a selected value. With every value deselected it
// fails, and ErrorText names the filter's caption.
TEST_F(ManagerTest, ActiveFilterWithoutSelectionIsRefused) {
    AddSource("a.lst", "1;a\n2;b");
    manager->CalcStatistics();
    EXPECT_TRUE(manager->CheckFilters());
    manager->Filters[0].Active = true;
    Values().DeselectAll();
    EXPECT_FALSE(manager->CheckFilters());
    EXPECT_EQ(manager->ErrorText, "Der Filter \"Wert\" ist aktiv, es wurde aber kein Wert ausgewählt.");
}

}  // namespace
}  // namespace vk::test
