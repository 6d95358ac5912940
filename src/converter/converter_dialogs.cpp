/*
 * Checks the filter dialog's working copies before it may close with OK.
 */
#include "converter/converter_dialogs.h"

#include "common/format.h"

namespace vk {

int FirstActiveFilterWithoutValue(const TFilterEditRequest& request, std::string& message) {
    for (int i = 0; i < request.Filters.Count(); ++i) {
        const TfcCustomFilter& filter = request.Filters.Items(i);
        if (filter.Active && filter.Values.SelectedCount() == 0) {
            message = Format(filter_edit_texts::kNoValueChosen, filter.Caption);
            return i;
        }
    }
    // The message is cleared, so the caller never keeps text from an earlier failed check.
    message.clear();
    return -1;
}

}  // namespace vk
