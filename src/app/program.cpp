#include "app/program.h"

#include "app/help_viewer.h"
#include "app/qt_translations.h"
#include "converter/start_options.h"
#include "news/redirector.h"
#include "velorand/vl_product.h"

namespace vk::app {

TProgram::TProgram(const std::vector<std::string>& parameters, const std::string& programFile) {
    InstallGermanQtTexts();
    const TStartOptions options = ParseStartOptions(parameters);
    if (!options.Error.empty()) throw EStartOptionsError(options.Error);
    session_ = CreateVelorandSession(ui_, options, &dialogs_);
    session_->StartHelp(programFile, std::make_unique<THelpViewer>());
    Redirector().ProductID = session_->Product().ProductCode;
    window_ = std::make_unique<TMainWindow>(*session_);
    window_->Start();
    // Only the interactive start checks for news; after an unattended run (a failed one too) there is none.
    if (!window_->Unattended()) news_ = std::make_unique<TNewsCheck>(*window_, session_->Product().ProductName);
}

// The news check and the window go before the session that they use.
TProgram::~TProgram() {
    news_.reset();
    window_.reset();
    ReleaseRedirector();
}

}  // namespace vk::app
