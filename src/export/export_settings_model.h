#pragma once
// The working state of the export settings dialog: the format list with one option text per
// format, the working filter of the selected format, and the rules of the field list (refresh,
// width text, default and duplicate names). The dialog's windows only show it.
//
// Names, widths and decimals: the list shows what the selected format makes of each column (the
// name and width the export writes) without writing it into the column, so that a look at another
// format loses nothing of what the user set; FinishFields applies the rules of the format chosen
// at OK and names what they changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/export_filter.h"
#include "export/export_formats.h"
#include "fields/data_field_defs.h"

namespace vk {

class TDataFieldDef;

// One row of the field list.
struct TExportFieldRow {
    std::string Number;  // "Nr."
    std::string Content;  // "Inhalt": group path and field name
    std::string Name;  // "Bezeichner"
    std::string Width;  // "Breite"
    std::string Type;  // "Typ"
};

enum class TDefaultNameVariant { Short = 0, Long = 1, LongWithoutGroup = 2 };

class TExportSettingsModel {
public:
    // `catalogue`: the fields to choose from; `fields`: the export field list, edited in place.
    TExportSettingsModel(TDataFieldDefsEx& catalogue, TDataFieldDefs& fields);

    // ---- Formats
    // Every format with a display text, sorted by that text.
    const std::vector<TExportFilterName>& Formats() const { return formats_; }
    int SelectedIndex() const { return selected_; }
    const TExportFormat& SelectedFormat() const { return *formats_.at(selected_).Format; }
    void SelectIndex(int index);
    // Selects the format with that id; an unknown id changes nothing.
    void SelectFormatID(int formatID);
    bool CanEditOptions() const { return SelectedFormat().HasOptions; }
    const std::string& OptionText() const { return optionTexts_.at(selected_); }
    void SetOptionText(const std::string& text) { optionTexts_.at(selected_) = text; }
    // The format's option dialog on its own option text; true (text stored) when accepted.
    bool EditOptions(TWindowRef owner);
    TExportFilter& WorkingFilter() { return *filter_; }

    // ---- Field list
    TDataFieldDefs& Fields() { return fields_; }
    const TDataFieldDefs& Fields() const { return fields_; }
    // The catalogue definition of an export column, or nullptr.
    TDataFieldDef* CatalogueField(const TDataFieldDef& column) const;
    // Removes the columns whose catalogue field no longer exists; their names, in list order.
    std::vector<std::string> DropOrphanColumns();
    // Copies the options editors and user data from the catalogue to every column.
    void LinkEditors();
    // The column names the selected format writes, in list order (its name rule, made unique).
    std::vector<std::string> FormatNames() const;
    // One row per column, with the names and widths of the selected format (no column changes).
    std::vector<TExportFieldRow> Refresh() const;
    // The "Breite" text of a column: the width and decimals the selected format writes.
    std::string WidthText(const TDataFieldDef& column) const;
    // Size and decimals as the selected format writes them (the column is not changed).
    void FitColumn(const TDataFieldDef& column, std::int32_t& size, std::int32_t& decimals) const;
    // OK: stores the selected format's names in the columns, and its widths and decimals where
    // the format has them (a format without widths keeps the user's). One line per column whose
    // name, or a width or decimals the user had set, changed; changed widths and decimals first.
    std::vector<std::string> FinishFields();

    // "_1" .. "_99" for a column named like another copy of the same catalogue field.
    void MakeDuplicateNamesUnique(TDataFieldDef& column);
    std::string DefaultExportName(const TDataFieldDef& column, TDefaultNameVariant variant) const;
    // A copy of a catalogue field appended with its short default name; returns it.
    TDataFieldDef& AddCopy(const TDataFieldDef& catalogueField);

private:
    TDataFieldDefsEx& catalogue_;
    TDataFieldDefs& fields_;
    std::vector<TExportFilterName> formats_;
    std::vector<std::string> optionTexts_;
    int selected_ = 0;
    std::unique_ptr<TExportFilter> filter_;
};

}  // namespace vk
