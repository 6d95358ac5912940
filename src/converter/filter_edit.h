#pragma once
// The working state of the filter and sort dialog: one tab per filter (the first two), each with
// its activation box and the ticks of its values, and the sort list. The dialog's windows only
// show this state and forward the user's changes; OK applies it to the request.
#include <string>
#include <vector>

#include "converter/converter_dialogs.h"

namespace vk {

// At most this many filters get a tab of their own.
inline constexpr int kMaxFilterTabs = 2;

// The "Wert" column: the value itself without a display format; otherwise the value as an
// integer (0 when not numeric) in that format, or as a floating-point number when the format
// contains ".".
std::string FilterValueDisplayText(const std::string& value, const std::string& displayFormat);

class TFilterEdit {
public:
    // Works on `request` (kept by reference): the ticks start from the values' Selected flags,
    // a tab's box from the filter's Active, unticked where the filter has fewer than two values.
    explicit TFilterEdit(TFilterEditRequest& request);

    int TabCount() const { return static_cast<int>(tabs_.size()); }
    const TfcCustomFilter& Filter(int tab) const { return request_.Filters.Items(tab); }

    // The activation box may be changed only where there is a choice (more than one value).
    bool CanActivate(int tab) const;
    bool Active(int tab) const { return tabs_.at(tab).Active; }
    void SetActive(int tab, bool active);

    int RowCount(int tab) const { return static_cast<int>(tabs_.at(tab).Ticks.size()); }
    bool Ticked(int tab, int row) const { return tabs_.at(tab).Ticks.at(row) != 0; }
    void SetTicked(int tab, int row, bool ticked);
    void TickAll(int tab);
    void ClearTicks(int tab);
    void InvertTicks(int tab);
    int TickedCount(int tab) const { return tabs_.at(tab).TickedCount; }
    std::string ValueText(int tab, int row) const;

    // The sort list (a working copy until Apply).
    const TfcSortFields& SortFields() const { return sortFields_; }
    bool CanMoveUp(int index) const { return index > 0 && index < sortFields_.Count(); }
    bool CanMoveDown(int index) const { return index >= 0 && index < sortFields_.Count() - 1; }
    void MoveUp(int index);  // swaps with its predecessor
    void MoveDown(int index);  // swaps with its successor

    // The OK check: the first tab whose box is ticked without a ticked value (with the message to
    // show), -1 when the dialog may close.
    int CheckOk(std::string& message) const;
    // Writes the dialog's state into the request: the sort list; per tab the filter's Active and,
    // where active, every value's Selected. An inactive filter keeps its value selection.
    void Apply();

private:
    struct TTab {
        bool Active = false;
        std::vector<char> Ticks;
        int TickedCount = 0;
    };
    void Recount(TTab& tab);

    TFilterEditRequest& request_;
    std::vector<TTab> tabs_;
    TfcSortFields sortFields_;
};

}  // namespace vk
