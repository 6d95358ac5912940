#include "app/program.h"

#include "app/help_viewer.h"
#include "converter/start_options.h"
#include "velorand/vl_product.h"

namespace vk::app {

TProgram::TProgram(const std::vector<std::string>& parameters, const std::string& programFile) {
    session_ = CreateVelorandSession(ui_, ParseStartOptions(parameters));
    session_->StartHelp(programFile, std::make_unique<THelpViewer>());
    window_ = std::make_unique<TMainWindow>(*session_);
    window_->Start();
}

// The window goes before the session that it shows.
TProgram::~TProgram() { window_.reset(); }

}  // namespace vk::app
