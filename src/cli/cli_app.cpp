#include "cli/cli_app.h"

#include "common/message_box.h"
#include "velorand/vl_product.h"

namespace vk::cli {

bool IsProgramSwitch(const std::string& parameter) { return IsRegKeyPrefixSwitch(parameter); }

TCliApp::TCliApp(int argc, const char* const* argv) {
    std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + argc);
    session_ = CreateVelorandSession(ui_, ParseStartOptions(parameters));
}

TCliApp::~TCliApp() = default;

bool TCliApp::AddSources(const std::vector<std::string>& paths) { return !session_->ChooseSources(paths).Refused; }

int TCliApp::Fail(const std::string& text) {
    ShowMessageBox(text, DialogType::Error);
    return kExitFailed;
}

}  // namespace vk::cli
