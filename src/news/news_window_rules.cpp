/*
 * Derives the news window's panel count, its left-out line and its capped height from plain
 * numbers.
 */
#include "news/news_window_rules.h"

#include <algorithm>

#include "common/format.h"
#include "news/news_texts.h"

namespace vk {

int EntryPanelCount(int entries) { return std::clamp(entries, 0, kMaxEntryPanels); }

// E.g. 201 entries leave one out and give kOneMoreEntry, while 250 leave 50 out.
std::string MoreEntriesText(int entries) {
    const int more = entries - EntryPanelCount(entries);
    if (more <= 0) return {};
    return more == 1 ? std::string(news_texts::kOneMoreEntry) : Format(news_texts::kMoreEntries, more);
}

int NewsWindowHeight(int panelsHeight, int chromeHeight) {
    return std::min(std::max(panelsHeight, 0) + std::max(chromeHeight, 0), kMaxNewsWindowHeight);
}

}  // namespace vk
