/*
 * Backs the export settings dialog: keeps the formats sorted by display text with one option text
 * slot each, and a working filter of the selected format, created without opening a file, that
 * answers the width, decimals and name questions. fields_ is the export column list, each column
 * matched to its catalogue field by group, item and name. Refresh builds the rows the dialog
 * shows, FinishFields writes the format's names, widths and decimals into the columns and reports
 * what changed, and AddCopy adds a catalogue field as a new column with a unique caption.
 */
#include "export/export_settings_model.h"

#include <algorithm>

#include "common/format.h"
#include "common/text_utils.h"
#include "export/export_column_size.h"
#include "export/export_texts.h"
#include "fields/data_field_def.h"

namespace vk {

namespace {
// The working filter answers questions only; it never opens a file.
constexpr const char* kWorkingFileName = "dummy";
// Bounds the suffixes MakeDuplicateNamesUnique tries; past it the last caption tried stays.
constexpr int kMaxDuplicateNumber = 99;

// A bar shown as itself in a message box line, where it would otherwise start a new line.
std::string EscapeBars(const std::string& text) { return FastReplace(text, "|", "\\|"); }
}  // namespace

// The option slots are sized before SelectIndex(0) picks the alphabetically first format; the
// stable sort keeps table order for equal texts.
TExportSettingsModel::TExportSettingsModel(TDataFieldDefsEx& catalogue, TDataFieldDefs& fields)
    : catalogue_(catalogue), fields_(fields), formats_(GetExportFilterNames()) {
    std::stable_sort(formats_.begin(), formats_.end(),
                     [](const TExportFilterName& a, const TExportFilterName& b) { return a.Text < b.Text; });
    optionTexts_.resize(formats_.size());
    SelectIndex(0);
}

// An index out of range is ignored; every valid selection builds a new working filter and copies
// the matched catalogue field's editor again.
void TExportSettingsModel::SelectIndex(int index) {
    if (index < 0 || index >= static_cast<int>(formats_.size())) return;
    selected_ = index;
    filter_ = SelectedFormat().Create(kWorkingFileName);
    for (int i = 0; i < fields_.Count(); ++i)
        if (const TDataFieldDef* found = CatalogueField(*fields_.Items(i)))
            fields_.Items(i)->OnEditOptions = found->OnEditOptions;
}

// An id not in the list leaves the selection unchanged.
void TExportSettingsModel::SelectFormatID(int formatID) {
    for (int i = 0; i < static_cast<int>(formats_.size()); ++i)
        if (formats_[static_cast<std::size_t>(i)].Format->FormatID == formatID) {
            SelectIndex(i);
            return;
        }
}

// The only place where the dialog runs a format's option dialog.
bool TExportSettingsModel::EditOptions(TWindowRef owner) {
    if (!CanEditOptions()) return false;
    // The filter is loaded with the stored text so the dialog starts from it; a cancelled dialog
    // leaves the stored text untouched.
    filter_->SetOptions(OptionText());
    if (!filter_->Configure(owner)) return false;
    SetOptionText(filter_->GetOptions());
    return true;
}

// Null when the catalogue has no field with that group, item and name.
TDataFieldDef* TExportSettingsModel::CatalogueField(const TDataFieldDef& column) const {
    return catalogue_.Find(column.GroupID, column.ItemID, column.Name);
}

// Walking backwards keeps the indices still to be visited valid after a delete, and inserting at
// the front keeps the dropped names in column order.
std::vector<std::string> TExportSettingsModel::DropOrphanColumns() {
    std::vector<std::string> dropped;
    for (int i = fields_.Count() - 1; i >= 0; --i) {
        if (CatalogueField(*fields_.Items(i))) continue;
        dropped.insert(dropped.begin(), fields_.Items(i)->DisplayName());
        fields_.Delete(i);
    }
    return dropped;
}

// Besides OnEditOptions, which SelectIndex also copies, this copies OnEditOptionsEx and UserData.
void TExportSettingsModel::LinkEditors() {
    for (int i = 0; i < fields_.Count(); ++i) {
        TDataFieldDef& column = *fields_.Items(i);
        if (const TDataFieldDef* found = CatalogueField(column)) {
            column.OnEditOptions = found->OnEditOptions;
            column.OnEditOptionsEx = found->OnEditOptionsEx;
            column.UserData = found->UserData;
        }
    }
}

// A width of 0 or less shows as empty; with size 12 and 2 decimals a format with a decimals limit
// shows "12.2", one without shows "12".
std::string TExportSettingsModel::WidthText(const TDataFieldDef& column) const {
    std::int32_t size = 0;
    std::int32_t decimals = 0;
    FitColumn(column, size, decimals);
    std::string text = size > 0 ? std::to_string(size) : std::string();
    if (filter_->MaxDecimals(column.DataType, size) != -1) text.append(1, '.').append(std::to_string(decimals));
    return text;
}

// This overrides the cap of AdjustColumn: with a maximum of 3, stored decimals of 5 become 2, not
// 3, and unset decimals with a maximum of 1 become 1.
void TExportSettingsModel::FitColumn(const TDataFieldDef& column, std::int32_t& size, std::int32_t& decimals) const {
    FitExportColumn(*filter_, column, size, decimals);
    // Decimals not set, or more than the width leaves, become 2 (or the smaller maximum).
    const int maxDecimals = filter_->MaxDecimals(column.DataType, size);
    if (maxDecimals != -1 && (column.Decimals == -1 || column.Decimals > maxDecimals))
        decimals = std::min(maxDecimals, 2);
}

// Report lines with several changes, or without a rename, come first; lines with only a rename
// come after them.
std::vector<std::string> TExportSettingsModel::FinishFields() {
    const std::vector<std::string> names = FormatNames();
    std::vector<std::string> changes;  // widths and decimals first: a cut matters more than a name
    std::vector<std::string> renamed;
    for (int i = 0; i < fields_.Count(); ++i) {
        TDataFieldDef& column = *fields_.Items(i);
        const std::string before = column.DisplayName();
        std::vector<std::string> parts;
        const std::string& name = names[static_cast<std::size_t>(i)];
        if (name != before) {
            parts.push_back(vk::Format(export_texts::kAdaptedName, EscapeBars(name)));
            column.Caption = name;
        }
        // Widths and decimals are touched only where the format has a width for the type.
        if (filter_->MaxFieldLength(column.DataType) != -1) {
            std::int32_t size = 0;
            std::int32_t decimals = 0;
            FitColumn(column, size, decimals);
            // A column without its own width (0 or less) takes the fitted size without a report
            // line.
            if (column.Size > 0 && size != column.Size)
                parts.push_back(vk::Format(export_texts::kAdaptedWidth, size, column.Size));
            column.Size = size;
            if (filter_->MaxDecimals(column.DataType, size) != -1) {
                if (column.Decimals >= 0 && decimals != column.Decimals)
                    parts.push_back(vk::Format(export_texts::kAdaptedDecimals, decimals, column.Decimals));
                column.Decimals = decimals;
            }
        }
        if (parts.empty()) continue;
        std::string line = EscapeBars(before) + ": ";
        for (std::size_t p = 0; p < parts.size(); ++p) line += (p ? ", " : "") + parts[p];
        (parts.size() > 1 || name == before ? changes : renamed).push_back(std::move(line));
    }
    changes.insert(changes.end(), renamed.begin(), renamed.end());
    return changes;
}

// The returned names line up with fields_ by index.
std::vector<std::string> TExportSettingsModel::FormatNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < fields_.Count(); ++i) names.push_back(fields_.Items(i)->DisplayName());
    filter_->MakeFieldNamesUnique(names);
    return names;
}

// Content reads "Group.Field" when the catalogue knows the field's group, otherwise just the field
// name; rows are numbered from 1.
std::vector<TExportFieldRow> TExportSettingsModel::Refresh() const {
    const std::vector<std::string> names = FormatNames();
    std::vector<TExportFieldRow> rows;
    for (int i = 0; i < fields_.Count(); ++i) {
        const TDataFieldDef& column = *fields_.Items(i);
        TExportFieldRow row;
        row.Number = std::to_string(i + 1);
        const TDataFieldDef* found = CatalogueField(column);
        const std::string& fieldName = found ? found->DisplayName() : column.DisplayName();
        const TDataGroup* group = found ? catalogue_.FindGroup(found->GroupID) : nullptr;
        row.Content = group ? group->FullName() : std::string();
        if (group) row.Content.append(1, '.');
        row.Content.append(fieldName);
        row.Name = names[static_cast<std::size_t>(i)];
        row.Width = WidthText(column);
        row.Type = column.TypeName();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The copies are the other columns for the same catalogue field. With base "Name" and copies
// showing "Name" and "Name_1", the loop tries "Name_1", then settles on "Name_2".
void TExportSettingsModel::MakeDuplicateNamesUnique(TDataFieldDef& column) {
    std::vector<const TDataFieldDef*> copies;
    for (int i = 0; i < fields_.Count(); ++i) {
        const TDataFieldDef* other = fields_.Items(i);
        if (other != &column && other->GroupID == column.GroupID && other->ItemID == column.ItemID &&
            SameText(other->Name, column.Name))
            copies.push_back(other);
    }
    if (copies.empty()) return;
    const std::string base = column.DisplayName();
    auto clashes = [&] {
        return std::any_of(copies.begin(), copies.end(), [&](const TDataFieldDef* other) {
            return SameText(other->DisplayName(), column.DisplayName());
        });
    };
    for (int i = 1; i <= kMaxDuplicateNumber && clashes(); ++i) {
        column.Caption = base;
        column.Caption.append(1, '_').append(std::to_string(i));
    }
}

// Short uses the column's own name; any other variant uses the catalogue display name, and Long
// also prefixes the trimmed group caption and a dot. The format's rule then turns a blank result
// into its default name.
std::string TExportSettingsModel::DefaultExportName(const TDataFieldDef& column, TDefaultNameVariant variant) const {
    std::string name = column.Name;
    if (variant != TDefaultNameVariant::Short) {
        if (const TDataFieldDef* found = CatalogueField(column)) name = found->DisplayName();
        if (variant == TDefaultNameVariant::Long) {
            const TDataGroup* group = catalogue_.FindGroup(column.GroupID);
            const std::string caption = group ? TrimChars(group->Caption, " ") : std::string();
            if (!caption.empty()) name.insert(0, caption + '.');
        }
    }
    return SelectedFormat().DefaultFieldName(name);
}

// The reference is taken before the copy moves into fields_; the object stays where it is because
// only the owning pointer moves.
TDataFieldDef& TExportSettingsModel::AddCopy(const TDataFieldDef& catalogueField) {
    auto copy = std::make_unique<TDataFieldDef>(catalogueField.GroupID, catalogueField.ItemID, catalogueField.Name);
    copy->Assign(catalogueField);
    TDataFieldDef& added = *copy;
    fields_.Add(std::move(copy));
    added.Caption = DefaultExportName(added, TDefaultNameVariant::Short);
    MakeDuplicateNamesUnique(added);
    return added;
}

}  // namespace vk
