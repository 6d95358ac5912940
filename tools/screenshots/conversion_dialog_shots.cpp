// The conversion dialogs for the screenshots tool: every page of the filter and export settings
// dialogs, the field selection, the text and XML options and both field options pages.
#include "conversion_dialog_shots.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <string>

#include "app/ascii_options_dialog.h"
#include "app/export_settings_dialog.h"
#include "app/field_options_dialog.h"
#include "app/field_selection_dialog.h"
#include "app/filter_dialog.h"
#include "app/xml_options_dialog.h"
#include "converter/custom_converter.h"
#include "converter/custom_manager.h"
#include "converter/session.h"
#include "export/ascii_export_filter.h"
#include "export/xml_export_filter.h"
#include "fields/data_field_defs.h"
#include "fields/field_formatters.h"

namespace vk::screenshots {

// Opens each dialog in turn and hands it to save with a fixed shot name. The only session state it
// changes is the export field list, which it restores before the options dialogs are built.
void SaveConversionDialogs(TfcSession& session, QWidget* parent, const TSaveShot& save) {
    TfcCustomConverter& converter = session.Converter();
    TfcCustomManager& manager = *converter.Manager;
    {
        TFilterEditRequest request;
        // The filter dialog gets the manager's filters and sort fields through a request object.
        request.Filters.Assign(manager.Filters);
        request.SortFields = manager.SortFields;
        app::TFilterDialog dialog(request, parent);
        static const char* const names[] = {"filter_dialog_page1", "filter_dialog_page2", "filter_dialog_page3"};
        // At most three pages are shot, one for each name; a dialog with fewer pages yields fewer
        // shots.
        for (int page = 0; page < dialog.Pages()->count() && page < 3; ++page) {
            dialog.Pages()->setCurrentIndex(page);
            save(dialog, names[page]);
        }
    }
    TDataFieldDefs& fields = *manager.ExportFields->Defs;
    TDataFieldDefsEx saved;
    // The current export field list is kept in saved so that the defaults filled in below can be
    // undone by the Assign after the field selection shot.
    saved.Assign(fields);
    // An empty list is filled with the default fields, when a provider is set, so that the fields
    // page shows entries.
    if (fields.Count() == 0 && manager.DataFields->OnGetDefaultFields) manager.DataFields->OnGetDefaultFields(fields);
    {
        TExportSettingsRequest request;
        request.DataFields = manager.DataFields.get();
        request.ExportFields = manager.ExportFields.get();
        request.FormatID = kFixedWidthFormatID;
        request.DescriptionFileName = converter.ExportInfo.DescriptionFileName();
        app::TExportSettingsDialog dialog(request, parent);
        save(dialog, "export_settings_format");
        dialog.Pages()->setCurrentIndex(app::TExportSettingsDialog::FieldsPage);
        // Selecting the first entry, when there is one, makes the fields page show a current item.
        if (dialog.FieldList()->topLevelItemCount() > 0)
            dialog.FieldList()->setCurrentItem(dialog.FieldList()->topLevelItem(0));
        save(dialog, "export_settings_fields");
    }
    {
        TDataFieldDefsEx chosen;
        // The selection dialog lists the data field definitions against a chosen list that starts
        // empty.
        app::TFieldSelectionDialog dialog(*manager.DataFields->Defs, chosen, parent);
        save(dialog, "field_selection_dialog");
    }
    fields.Assign(saved);
    {
        // These export filters exist only within their blocks and serve only to feed the options
        // dialogs.
        TASCIIExportFilter delimited("dummy");
        app::TAsciiOptionsDialog dialog(delimited, false, parent);
        save(dialog, "ascii_options_delimited");
    }
    {
        TASCIIFixExportFilter fixed("dummy");
        // The second argument is true here and false for the delimited shot, so the same dialog is
        // opened in its fixed-width form.
        app::TAsciiOptionsDialog dialog(fixed, true, parent);
        save(dialog, "ascii_options_fixed");
    }
    {
        TXMLExportFilter xml("dummy");
        app::TXmlOptionsDialog dialog(xml, parent);
        save(dialog, "xml_options");
    }
    {
        TDatetimeUtils date;
        app::TFieldOptionsDialog dialog(date, parent);
        save(dialog, "field_options_date");
    }
    {
        TKonstanteUtils constant;
        // A sample fill text gives the constant page a visible value.
        constant.Text = "Füllwert";
        app::TFieldOptionsDialog dialog(constant, parent);
        save(dialog, "field_options_constant");
    }
}

}  // namespace vk::screenshots
