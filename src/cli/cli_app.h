#pragma once
// The set-up of velorand-cli, shared by its commands: the settings store and the program-wide
// values written at start (as the window program writes them), the terminal user interaction,
// the converter, and the adding of source files as the main window adds them.
#include <memory>
#include <string>
#include <vector>

#include "cli/terminal_ui.h"
#include "common/settings.h"
#include "velorand/vl_converter.h"

namespace vk::cli {

// Exit codes.
enum : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

inline constexpr const char* kCompanyName = "Tarvenia AG";
inline constexpr const char* kProductName = "Velorand-Konverter";
inline constexpr const char* kProductVersion = "1.1.0";

// "\Software\Tarvenia AG\Velorand-Konverter\Settings", with an extra level when `prefix` is given.
std::string SettingsRootPath(const std::string& prefix);

// True when `parameter` is a program-wide switch (REGKEYPREFIX=...) rather than an argument of a
// command.
bool IsProgramSwitch(const std::string& parameter);

class TCliApp {
public:
    // Takes the command line, creates and loads the settings store, writes the "System" values
    // and the fixed "Dlgs" answers, installs the terminal user interaction.
    TCliApp(int argc, const char* const* argv);
    // Saves the settings store; uninstalls store and user interaction.
    ~TCliApp();
    TCliApp(const TCliApp&) = delete;
    TCliApp& operator=(const TCliApp&) = delete;

    // The converter, created on first use.
    TVLConverter& Converter();

    // Adds the files as the main window's source choice does: every file is checked (invalid ones
    // are reported together in one message), a file already in the list is refused with a notice,
    // archives are extracted. False when any file was refused for a reason other than being a
    // duplicate (its message has been shown).
    bool AddSources(const std::vector<std::string>& paths);

    // Shows `text` as the error message of a failed run (bars become line breaks) and returns
    // kExitFailed.
    int Fail(const std::string& text);

    TTerminalUserInteraction& UI() { return ui_; }

private:
    std::unique_ptr<TfcSettings> settings_;
    TTerminalUserInteraction ui_;
    std::unique_ptr<TVLConverter> converter_;
};

}  // namespace vk::cli
