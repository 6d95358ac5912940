#include "cli/cli_app.h"

#include "common/command_line.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "converter/converter_texts.h"
#include "converter/frame.h"

namespace vk::cli {

namespace {

constexpr const char* kRegKeyPrefixSwitch = "REGKEYPREFIX";
constexpr const char* kAlreadyInList = "Die Datei \"%s\" ist bereits in der Liste enthalten.";

// Remembered answers forced at every start: no help notice, never ask to open an export.
constexpr int kDlgOpenExport = 1100;
constexpr int kDlgHelpNotice = 1020;

void ForceRemembered(TCustomSettings& settings, int number, int answer) {
    const std::string id = std::to_string(number);
    if (settings.ReadInteger("Dlgs", id, 0) != answer) settings.WriteInteger("Dlgs", id, psCurrentUser, answer);
}

}  // namespace

std::string SettingsRootPath(const std::string& prefix) {
    if (prefix.empty()) return Format("\\Software\\%s\\%s\\Settings", kCompanyName, kProductName);
    return Format("\\Software\\%s\\%s\\%s\\Settings", kCompanyName, kProductName, prefix);
}

bool IsProgramSwitch(const std::string& parameter) {
    std::string_view rest = parameter;
    if (rest.starts_with("--")) rest.remove_prefix(2);
    else if (!rest.empty() && (rest.front() == '/' || rest.front() == '-')) rest.remove_prefix(1);
    const std::string_view name = kRegKeyPrefixSwitch;
    return rest.size() >= name.size() && SameText(rest.substr(0, name.size()), name);
}

TCliApp::TCliApp(int argc, const char* const* argv) {
    SetCommandLine(argc, argv);
    settings_ = std::make_unique<TfcSettings>(SettingsRootPath(SwitchValue(kRegKeyPrefixSwitch)));
    settings_->LoadAll(false);
    SetSettings(settings_.get());
    SetUserInteraction(&ui_);
    settings_->WriteString("System", "ProductName", psProgram, kProductName);
    settings_->WriteString("System", "ProductVersion", psProgram, kProductVersion);
    settings_->WriteBool("System", "DebugOptionsAvailable", psProgram, false);
    ForceRemembered(*settings_, kDlgOpenExport, mrNo);
    ForceRemembered(*settings_, kDlgHelpNotice, mrOk);
}

TCliApp::~TCliApp() {
    converter_.reset();  // removes extraction folders while the user interaction is still there
    try {
        settings_->SaveAll();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), DialogType::Error);
    }
    SetSettings(nullptr);
    SetUserInteraction(nullptr);
}

TVLConverter& TCliApp::Converter() {
    if (!converter_) converter_ = CreateFrame<TVLConverter>();
    return *converter_;
}

bool TCliApp::AddSources(const std::vector<std::string>& paths) {
    TfcCustomManager& manager = *Converter().Manager;
    TfcSourceLoader& loader = *manager.Loader;
    bool ok = true;
    std::vector<std::string> valid;
    std::string messages;
    for (const std::string& path : paths) {
        std::string message;
        if (loader.CheckFileName(path, message)) {
            valid.push_back(path);
        } else {
            ok = false;
            // A file that exists but cannot be opened (a folder, no permission) brings no message.
            if (message.empty()) message = Format(fc_texts::kOpenFailed, path);
            messages += message + "\n\n";
        }
    }
    if (!messages.empty()) ShowMessageBox(messages, DialogType::Error);
    for (const std::string& path : valid) {
        if (loader.Files.IndexOf(path) >= 0) {
            ShowMessageBoxFmt(kAlreadyInList, {path}, DialogType::Information);
            continue;
        }
        try {
            loader.Files.Add(path, true);
        } catch (const std::exception& e) {
            ShowMessageBox(e.what(), DialogType::Error);
            ok = false;
        }
    }
    manager.ResetStatistics();
    return ok;
}

int TCliApp::Fail(const std::string& text) {
    ShowMessageBox(text, DialogType::Error);
    return kExitFailed;
}

}  // namespace vk::cli
