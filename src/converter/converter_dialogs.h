#pragma once
// The two dialogs a conversion asks a person through: the export settings (format, options,
// description flag, export fields) and the record filter and sort order. The window program
// gives its windows to the session it starts, which hands them to its converter; without them
// (velorand-cli) the converter's Edit operations change nothing.
#include <cstdint>
#include <string>

#include "common/user_interaction.h"
#include "converter/record_filters.h"
#include "converter/sort_fields.h"
#include "fields/data_field_manager.h"

namespace vk {

// What the export settings dialog edits. The export field list is edited in place in
// ExportFields; the converter restores its own copy when the dialog is cancelled.
struct TExportSettingsRequest {
    TDataFieldManager* DataFields = nullptr;  // the catalogue to choose from
    TDataFieldManager* ExportFields = nullptr;  // its Defs: the export field list
    std::int32_t FormatID = 0;  // in/out
    std::string FormatOptions;  // in/out
    bool WriteDescription = false;  // in/out
    std::string DescriptionFileName;
};

// The filter dialog's working copies: the dialog changes only these; OK applies them.
struct TFilterEditRequest {
    TfcCustomFilters Filters;  // copies of the manager's filters with their values
    TfcSortFields SortFields;
};

namespace filter_edit_texts {
inline constexpr const char* kNoValueChosen = "Sie haben noch keinen Wert für den Filter \"%s\" ausgewählt.";
}

// The OK check of the filter dialog: the first filter that is ticked without a ticked value
// (its index, and the message to show), or -1 when the dialog may close.
int FirstActiveFilterWithoutValue(const TFilterEditRequest& request, std::string& message);

class IConverterDialogs {
public:
    virtual ~IConverterDialogs() = default;
    // True when closed with "OK".
    virtual bool ExecuteExportSettings(TWindowRef owner, TExportSettingsRequest& request) = 0;
    // True when closed with "OK" (the dialog refuses OK while FirstActiveFilterWithoutValue finds one).
    virtual bool ExecuteFilterDialog(TWindowRef owner, TFilterEditRequest& request) = 0;
};

}  // namespace vk
