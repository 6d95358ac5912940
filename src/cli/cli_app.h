#pragma once
// The set-up of velorand-cli, shared by its commands: the terminal user interaction and the
// session that the window program starts too (settings, start values, converter, sources).
#include <memory>
#include <string>
#include <vector>

#include "cli/terminal_ui.h"
#include "converter/session.h"

namespace vk::cli {

// Exit codes.
enum : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

class TCliApp {
public:
    // Starts the session on the terminal with the start options of the command line.
    explicit TCliApp(const TStartOptions& options);
    ~TCliApp();
    TCliApp(const TCliApp&) = delete;
    TCliApp& operator=(const TCliApp&) = delete;

    TfcSession& Session() { return *session_; }
    TfcCustomConverter& Converter() { return session_->Converter(); }

    // Adds the files as the main window's source choice does; false when any file was refused
    // for another reason than being in the list already (its message has been shown).
    bool AddSources(const std::vector<std::string>& paths);

    // Shows `text` as the error message of a failed run (bars become line breaks) and returns
    // kExitFailed.
    int Fail(const std::string& text);

    TTerminalUserInteraction& UI() { return ui_; }

private:
    TTerminalUserInteraction ui_;
    std::unique_ptr<TfcSession> session_;
};

}  // namespace vk::cli
