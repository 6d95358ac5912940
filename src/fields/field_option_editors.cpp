#include "fields/field_option_editors.h"

#include "fields/field_formatters.h"

namespace vk {

namespace {
IFieldOptionsDialog* g_dialog = nullptr;

// Loads the option text into a fresh formatter, lets the dialog edit it and stores the result.
template <class Formatter, class Edit>
bool EditOptions(std::string& options, Edit edit) {
    if (!g_dialog) return false;
    Formatter formatter;
    formatter.SetOptions(options);
    if (!edit(*g_dialog, formatter)) return false;
    options = formatter.GetOptions();
    return true;
}
}  // namespace

void SetFieldOptionsDialog(IFieldOptionsDialog* dialog) { g_dialog = dialog; }

IFieldOptionsDialog* FieldOptionsDialog() { return g_dialog; }

bool EditDateOptions(void* owner, std::string& options, std::intptr_t /*userData*/) {
    return EditOptions<TDatetimeUtils>(options, [owner](IFieldOptionsDialog& dialog, TDatetimeUtils& f) {
        return dialog.EditDate(owner, f);
    });
}

bool EditConstantOptions(void* owner, std::string& options, std::intptr_t /*userData*/) {
    return EditOptions<TKonstanteUtils>(options, [owner](IFieldOptionsDialog& dialog, TKonstanteUtils& f) {
        return dialog.EditConstant(owner, f);
    });
}

}  // namespace vk
