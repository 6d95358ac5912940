/*
 * Keeps the filter and sort dialog's state apart from the request until Apply. Each tab holds a
 * tick per value, a cached ticked count and the activation box, and the sort list is held as a
 * copy. The constructor seeds this state from the request, and the setters keep each TickedCount
 * equal to the number of ticks. CheckOk refuses a ticked box with nothing chosen, and Apply writes
 * everything back.
 */
#include "converter/filter_edit.h"

#include <algorithm>

#include "common/format.h"
#include "common/regional.h"

namespace vk {

// Example: with no format, "abc" stays "abc"; with a format lacking ".", "abc" is formatted as the
// integer 0, and a failed float parse is likewise formatted as 0.
std::string FilterValueDisplayText(const std::string& value, const std::string& displayFormat) {
    if (displayFormat.empty()) return value;
    if (displayFormat.find('.') != std::string::npos) {
        double number = 0;
        if (!TryStrToFloat(value, number)) number = 0;
        return FormatFloat(displayFormat, number);
    }
    return FormatFloat(displayFormat, static_cast<double>(StrToIntDef(value, 0)));
}

TFilterEdit::TFilterEdit(TFilterEditRequest& request) : request_(request), sortFields_(request.SortFields) {
    // Filters beyond kMaxFilterTabs get no tab, so TabCount, CheckOk and Apply leave them
    // untouched.
    const int count = std::min(request_.Filters.Count(), kMaxFilterTabs);
    tabs_.resize(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t) {
        const TfcCustomFilter& filter = request_.Filters.Items(t);
        TTab& tab = tabs_[static_cast<std::size_t>(t)];
        tab.Ticks.resize(static_cast<std::size_t>(filter.Values.Count()));
        for (int i = 0; i < filter.Values.Count(); ++i)
            tab.Ticks[static_cast<std::size_t>(i)] = filter.Values[i].Selected();
        tab.Active = filter.Active && CanActivate(t);
        Recount(tab);
    }
}

bool TFilterEdit::CanActivate(int tab) const { return Filter(tab).Values.Count() > 1; }

void TFilterEdit::SetActive(int tab, bool active) { tabs_.at(tab).Active = active && CanActivate(tab); }

void TFilterEdit::Recount(TTab& tab) {
    // Ticks hold only 0 or 1, so counting the 1s gives the number of ticked rows.
    tab.TickedCount = static_cast<int>(std::count(tab.Ticks.begin(), tab.Ticks.end(), 1));
}

void TFilterEdit::SetTicked(int tab, int row, bool ticked) {
    TTab& t = tabs_.at(tab);
    char& tick = t.Ticks.at(row);
    // Returning when nothing changes keeps TickedCount from drifting when a row is set to the
    // state it already has.
    if ((tick != 0) == ticked) return;
    tick = ticked ? 1 : 0;
    t.TickedCount += ticked ? 1 : -1;
}

void TFilterEdit::TickAll(int tab) {
    TTab& t = tabs_.at(tab);
    std::fill(t.Ticks.begin(), t.Ticks.end(), 1);
    t.TickedCount = static_cast<int>(t.Ticks.size());
}

void TFilterEdit::ClearTicks(int tab) {
    TTab& t = tabs_.at(tab);
    std::fill(t.Ticks.begin(), t.Ticks.end(), 0);
    t.TickedCount = 0;
}

void TFilterEdit::InvertTicks(int tab) {
    TTab& t = tabs_.at(tab);
    for (char& tick : t.Ticks) tick = tick ? 0 : 1;
    // Example: 5 rows with 2 ticked have 3 ticked after inverting.
    t.TickedCount = static_cast<int>(t.Ticks.size()) - t.TickedCount;
}

std::string TFilterEdit::ValueText(int tab, int row) const {
    const TfcCustomFilter& filter = Filter(tab);
    return FilterValueDisplayText(filter.Values[row].Value, filter.DisplayFormat);
}

void TFilterEdit::MoveUp(int index) {
    if (CanMoveUp(index)) sortFields_.Exchange(index, index - 1);
}

void TFilterEdit::MoveDown(int index) {
    if (CanMoveDown(index)) sortFields_.Exchange(index, index + 1);
}

int TFilterEdit::CheckOk(std::string& message) const {
    for (int t = 0; t < TabCount(); ++t) {
        // Only an active tab with no ticked value fails, and the first such tab is returned
        // together with its message.
        if (tabs_[static_cast<std::size_t>(t)].Active && TickedCount(t) == 0) {
            message = Format(filter_edit_texts::kNoValueChosen, Filter(t).Caption);
            return t;
        }
    }
    message.clear();
    return -1;
}

void TFilterEdit::Apply() {
    // The sort list is written back even when there are no tabs; an inactive tab's ticks are
    // dropped.
    request_.SortFields = sortFields_;
    for (int t = 0; t < TabCount(); ++t) {
        TfcCustomFilter& filter = request_.Filters.Items(t);
        const TTab& tab = tabs_[static_cast<std::size_t>(t)];
        filter.Active = tab.Active;
        if (!tab.Active) continue;
        for (int i = 0; i < filter.Values.Count(); ++i)
            filter.Values.Select(i, tab.Ticks[static_cast<std::size_t>(i)] != 0);
    }
}

}  // namespace vk
