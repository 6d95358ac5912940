/*
 * Connects a column's option text to the field options dialog installed by the window program.
 * Each editor loads the text into a fresh formatter, hands it to the installed dialog and writes
 * GetOptions back only when the dialog returns true. DatePatternList and DatePreview serve the
 * dialog's date page.
 */
#include "fields/field_option_editors.h"

#include <algorithm>
#include <exception>

#include "common/text_utils.h"
#include "fields/field_formatters.h"

namespace vk {

namespace {
// The single installed dialog, not owned; while it is nullptr every editor returns false and
// leaves the options untouched.
IFieldOptionsDialog* g_dialog = nullptr;

// Loads the option text into a fresh formatter, lets the dialog edit it and stores the result.
template <class Formatter, class Edit>
bool EditOptions(std::string& options, Edit edit) {
    if (!g_dialog) return false;
    Formatter formatter;
    // A new formatter per call, so no setting from an earlier edit leaks in; an unreadable text
    // opens the dialog at the defaults.
    formatter.SetOptions(options);
    if (!edit(*g_dialog, formatter)) return false;
    // Written only on acceptance; settings equal to the defaults give "".
    options = formatter.GetOptions();
    return true;
}
}  // namespace

void SetFieldOptionsDialog(IFieldOptionsDialog* dialog) { g_dialog = dialog; }

IFieldOptionsDialog* FieldOptionsDialog() { return g_dialog; }

bool EditDateOptions(TWindowRef owner, std::string& options, std::intptr_t /*userData*/) {
    return EditOptions<TDatetimeUtils>(
        options, [owner](IFieldOptionsDialog& dialog, TDatetimeUtils& f) { return dialog.EditDate(owner, f); });
}

bool EditConstantOptions(TWindowRef owner, std::string& options, std::intptr_t /*userData*/) {
    return EditOptions<TKonstanteUtils>(
        options, [owner](IFieldOptionsDialog& dialog, TKonstanteUtils& f) { return dialog.EditConstant(owner, f); });
}

std::vector<std::string> DatePatternList(const std::string& dateFormat, int& selected) {
    std::vector<std::string> list(kDatePatterns.begin(), kDatePatterns.end());
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const std::string& p) { return SameText(p, dateFormat); });
    // SameText ignores case, so "DD\".\"MM\".\"YYYY" selects position 2; a pattern matching none
    // is put first, the list grows to 11 and selected is 0.
    if (found != list.end()) {
        selected = static_cast<int>(found - list.begin());
    } else {
        list.insert(list.begin(), dateFormat);
        selected = 0;
    }
    return list;
}

std::string DatePreview(std::uint8_t mode, const std::string& pattern, double moment) {
    TDatetimeUtils formatter;
    formatter.Mode = mode;
    formatter.DateFormat = pattern;
    // Errors that FormatDate throws for an unusable pattern give an empty preview; a mode outside
    // 1..3 gives "" as well.
    try {
        return formatter.FormatDate(moment);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace vk
