#pragma once
// One run of the window program after the application object exists: the user interaction, the
// session (settings, help, converter) and the main window, in that order.
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/news_check.h"
#include "app/qt_converter_dialogs.h"
#include "app/qt_user_interaction.h"
#include "common/exception.h"
#include "converter/session.h"

namespace vk::app {

// A command line the program cannot read (an unknown option, a missing value).
VK_DECLARE_ERROR(EStartOptionsError, Exception);

class TProgram {
public:
    // `parameters`: the command line without the program name. `programFile` names the program
    // (its help pages lie beside it). Runs the unattended export when "/EXECUTE" is given.
    // Raises EStartOptionsError for a command line it cannot read.
    TProgram(const std::vector<std::string>& parameters, const std::string& programFile);
    ~TProgram();

    TfcSession& Session() { return *session_; }
    TMainWindow& Window() { return *window_; }
    // The news check; null after an unattended start.
    TNewsCheck* NewsCheck() { return news_.get(); }
    // 1 when an unattended run failed, else 0.
    int ExitStatus() const { return session_->ExitStatus(); }

private:
    TQtUserInteraction ui_;
    TQtConverterDialogs dialogs_;  // the session's converters ask through them
    std::unique_ptr<TfcSession> session_;
    std::unique_ptr<TMainWindow> window_;
    std::unique_ptr<TNewsCheck> news_;
};

}  // namespace vk::app
