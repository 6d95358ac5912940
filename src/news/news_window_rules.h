#pragma once
// The rules of the news window without its widgets: how many entry panels it fills, the line
// about the entries left out, and its height.
#include <string>

namespace vk {

// A server decides how long a list is; the window fills panels for the newest ones only.
inline constexpr int kMaxEntryPanels = 200;

// The number of panels for a list of `entries` visible entries.
int EntryPanelCount(int entries);
// The line below the panels saying how many entries are not shown; "" when all are.
std::string MoreEntriesText(int entries);

// The window's height: as high as the panels and the buttons need, at most kMaxNewsWindowHeight.
inline constexpr int kMaxNewsWindowHeight = 550;
int NewsWindowHeight(int panelsHeight, int chromeHeight);

}  // namespace vk
