#pragma once
// The conversion dialogs of the window program, as the converter asks for them.
#include "app/field_options_dialog.h"
#include "converter/converter_dialogs.h"

namespace vk::app {

class TQtConverterDialogs : public IConverterDialogs {
public:
    // The program hands these to its session, which gives them to its converters. Installs the
    // text and XML option dialogs for the export filters and the field options dialog; the
    // destructor removes them.
    TQtConverterDialogs();
    ~TQtConverterDialogs() override;
    TQtConverterDialogs(const TQtConverterDialogs&) = delete;
    TQtConverterDialogs& operator=(const TQtConverterDialogs&) = delete;

    bool ExecuteExportSettings(TWindowRef owner, TExportSettingsRequest& request) override;
    bool ExecuteFilterDialog(TWindowRef owner, TFilterEditRequest& request) override;

private:
    TQtFieldOptionsDialog fieldOptions_;
};

}  // namespace vk::app
