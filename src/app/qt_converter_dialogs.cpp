/*
 * Connects the converter's dialog hooks to Qt dialogs: the constructor registers a
 * filter-configure function and the field options dialog member, and the destructor unregisters
 * them. Each Execute method runs one modal dialog on the request and reports whether it was
 * accepted. Both Execute methods ignore the owner reference and use DialogParent.
 */
#include "app/qt_converter_dialogs.h"

#include "app/ascii_options_dialog.h"
#include "app/export_settings_dialog.h"
#include "app/filter_dialog.h"
#include "app/qt_user_interaction.h"
#include "app/window_ref.h"
#include "app/xml_options_dialog.h"
#include "export/ascii_export_filter.h"
#include "export/export_formats.h"
#include "export/xml_export_filter.h"

namespace vk::app {

namespace {
// The option dialog of a text or XML filter, shown over the active dialog.
bool ConfigureExportFilter(TExportFilter& filter, TWindowRef owner) {
    // Falls back to the program's dialog parent when the owner reference yields no widget.
    QWidget* parent = WindowOf(owner);
    if (!parent) parent = TQtUserInteraction::DialogParent();
    switch (filter.Format().FormatID) {
    case kDelimitedFormatID:
    case kCsvFormatID:
    case kFixedWidthFormatID: {
        // The three text formats share one dialog; the flag is true only for fixed width. The
        // static_cast relies on the FormatID matching the filter's actual class.
        TAsciiOptionsDialog dialog(static_cast<TASCIIExportFilter&>(filter),
                                   filter.Format().FormatID == kFixedWidthFormatID, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    case kXmlFormatID: {
        TXmlOptionsDialog dialog(static_cast<TXMLExportFilter&>(filter), parent);
        return dialog.exec() == QDialog::Accepted;
    }
    default:
        // Formats without an option dialog report false, just as a cancelled dialog would.
        return false;
    }
}
}  // namespace

TQtConverterDialogs::TQtConverterDialogs() {
    TExportFilter::SetConfigureDialog(ConfigureExportFilter);
    SetFieldOptionsDialog(&fieldOptions_);
}

TQtConverterDialogs::~TQtConverterDialogs() {
    TExportFilter::SetConfigureDialog(nullptr);
    // Clears the field options hook only if it still points here, so a dialog installed later is
    // left in place; the filter hook is cleared unconditionally.
    if (FieldOptionsDialog() == &fieldOptions_) SetFieldOptionsDialog(nullptr);
}

bool TQtConverterDialogs::ExecuteExportSettings(TWindowRef, TExportSettingsRequest& request) {
    TExportSettingsDialog dialog(request, TQtUserInteraction::DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool TQtConverterDialogs::ExecuteFilterDialog(TWindowRef, TFilterEditRequest& request) {
    TFilterDialog dialog(request, TQtUserInteraction::DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vk::app
