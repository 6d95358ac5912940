/*
 * Ties a session, created from the start options with ui_ as its user interaction, to the
 * command-line program. Fail shows an error box and returns kExitFailed.
 */
#include "cli/cli_app.h"

#include "common/message_box.h"
#include "velorand/vl_product.h"

namespace vk::cli {

TCliApp::TCliApp(const TStartOptions& options) { session_ = CreateVelorandSession(ui_, options); }

TCliApp::~TCliApp() = default;

bool TCliApp::AddSources(const std::vector<std::string>& paths) { return !session_->ChooseSources(paths).Refused; }

int TCliApp::Fail(const std::string& text) {
    ShowMessageBox(text, DialogType::Error);
    return kExitFailed;
}

}  // namespace vk::cli
