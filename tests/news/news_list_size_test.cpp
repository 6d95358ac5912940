// Long news lists: a server decides the length, so listing must stay linear and the window fills
// panels for the newest entries only, with a line about the rest.
#include <gtest/gtest.h>

#include <chrono>

#include "news/news_items.h"
#include "news/news_window_rules.h"

namespace vk {
namespace {

TEST(LongNewsListTest, CountAndItemsDoNotSearchTheListAgain) {
    TNewsList list("Velorand-Konverter");
    constexpr int kEntries = 20000;
    for (int i = 0; i < kEntries; ++i) {
        TNews& news = list.Add();
        news.Date = 45000 + i % 50;
        news.Category = i % 3 == 0 ? "Werbung" : "Info";
    }
    list.HiddenCategories = {"werbung"};
    for (int i = 0; i < 20000; ++i) list.HiddenCategories.push_back("kategorie " + std::to_string(i));
    list.SetShowSince(45009.5);
    const auto start = std::chrono::steady_clock::now();
    int seen = 0;
    for (int i = 0; i < list.Count(); ++i) seen += list.Items(i)->Category == "Info";
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(seen, list.Count());
    EXPECT_GT(seen, 8000);
    // Searching the list again per call takes many seconds for this length; once takes milliseconds.
    EXPECT_LT(elapsed, std::chrono::seconds(2));

    // A changed filter, sort or entry is still seen.
    list.SetFilterByDate(false);
    const int withoutDate = list.Count();
    EXPECT_GT(withoutDate, seen);
    list.HiddenCategories.clear();
    EXPECT_EQ(list.Count(), kEntries);
    list.Add().Date = 46000;
    EXPECT_EQ(list.Count(), kEntries + 1);
    list.SortByDate();
    EXPECT_EQ(list.Items(0)->Date, 46000);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(LongNewsListTest, WindowShowsTheNewestPanelsAndSaysHowManyMore) {
    struct Case {
        int entries;
        int panels;
        const char* more;
    } cases[] = {
        {0, 0, ""},
        {200, 200, ""},
        {201, 200, "Ein weiterer, älterer Eintrag wird hier nicht angezeigt."},
        {80000, 200, "79800 weitere, ältere Einträge werden hier nicht angezeigt."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryPanelCount(c.entries), c.panels) << c.entries;
        EXPECT_EQ(MoreEntriesText(c.entries), c.more) << c.entries;
    }
}

TEST(NewsWindowHeightTest, AllPanelsAndButtonsUpTo550) {
    EXPECT_EQ(NewsWindowHeight(100, 60), 160);
    EXPECT_EQ(NewsWindowHeight(490, 60), 550);
    EXPECT_EQ(NewsWindowHeight(20000, 60), 550);
}

}  // namespace
}  // namespace vk
