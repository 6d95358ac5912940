#include "cli/export_command.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "cli/cli_app.h"
#include "cli/commands.h"
#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/regional.h"
#include "common/settings.h"
#include "common/text_utils.h"
#include "export/export_formats.h"

namespace vk::cli {

namespace fs = std::filesystem;

namespace {

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "%s\n\n%s", reason.c_str(), UsageText().c_str());
    return kExitUsage;
}

// The unattended run as the window program does it (the session's RunUnattended); a named
// configuration file that does not exist is an error here, not a silent fall-back to Default.cfg.
int RunConfiguration(TCliApp& app, const TExportCall& call) {
    TfcSession& session = app.Session();
    std::string message;
    if (!session.ResolveConfigFileStrict(message)) return app.Fail(message);
    if (!session.RunUnattended(call.Filter, call.SaveConfig, message)) return app.Fail(message);
    return kExitOk;
}

int RunDirect(TCliApp& app, const TExportCall& call) {
    std::vector<std::string> sources;
    for (const std::string& source : call.Sources) sources.push_back(AbsolutePath(source));
    if (!app.AddSources(sources)) return kExitFailed;
    TfcCustomConverter& converter = app.Converter();
    TfcExportInfo& info = converter.ExportInfo;
    info.ExportFormat = call.Format;
    info.FormatOptions = call.Options;
    info.WriteDescription = call.Description;
    info.DestinationFile = AbsolutePath(call.Destination);
    converter.Manager->OverwriteFiles = app.Session().OverrideOption() && !call.NoOverwrite;
    if (!call.SaveConfig.empty()) {
        std::string error;
        if (!app.Session().SaveConfiguration(AbsolutePath(call.SaveConfig), error)) return app.Fail(error);
    }
    if (!converter.Execute()) return app.Fail(converter.ErrorText);
    return kExitOk;
}

}  // namespace

bool IsExportCall(const std::vector<std::string>& args) {
    static constexpr std::string_view kOptions[] = {
        "--format=", "--out=", "--save-cfg=", "--options=", "--filter", "--description", "--no-overwrite"};
    for (const std::string& arg : args) {
        std::string value;
        if (IsConfigSwitch(arg, value) || IsExecuteSwitch(arg)) return true;
        for (std::string_view option : kOptions) {
            if (arg.size() >= option.size() && SameText(std::string_view(arg).substr(0, option.size()), option))
                return true;
        }
    }
    return false;
}

bool ParseExportCall(const std::vector<std::string>& args, TExportCall& call, std::string& error) {
    call = TExportCall();
    for (const std::string& arg : args) {
        std::string value;
        if (IsConfigSwitch(arg, value)) {
            call.HasConfig = true;  // a later one overrides an earlier one
            call.ConfigFile = value;
        } else if (IsExecuteSwitch(arg)) {
            call.Execute = true;
        } else if (SameText(arg, "--filter")) {
            call.Filter = true;
        } else if (SameText(arg, "--description")) {
            call.Description = true;
        } else if (SameText(arg, "--no-overwrite")) {
            call.NoOverwrite = true;
        } else if (LongOptionValue(arg, "--format", value)) {
            std::int64_t id = 0;
            if (!TryStrToInt(value, id) || id < 0 || id > 1000 || !FindExportFormat(static_cast<int>(id))) {
                error = "Unbekanntes Exportformat \"" + value + "\".";
                return false;
            }
            call.HasFormat = true;
            call.Format = static_cast<int>(id);
        } else if (LongOptionValue(arg, "--options", value)) {
            call.HasOptions = true;
            call.Options = value;
        } else if (LongOptionValue(arg, "--out", value)) {
            call.Destination = value;
        } else if (LongOptionValue(arg, "--save-cfg", value)) {
            call.SaveConfig = value;
            if (value.empty()) {
                error = "Bei --save-cfg fehlt der Dateiname.";
                return false;
            }
        } else if (arg.starts_with("--")) {
            error = "Unbekannte Option \"" + arg + "\".";
            return false;
        } else {
            call.Sources.push_back(arg);
        }
    }
    const bool direct = call.HasFormat || call.HasOptions || call.Description || call.NoOverwrite ||
                        !call.Destination.empty() || !call.Sources.empty();
    if (call.Execute || call.HasConfig || call.Filter) {
        if (!call.Execute) {
            error = "Eine Konfigurationsdatei wird nur mit /EXECUTE ausgeführt.";
            return false;
        }
        if (direct) {
            error = "/EXECUTE führt die Konfigurationsdatei aus; Quellen, Ziel und Format stehen in ihr.";
            return false;
        }
        return true;
    }
    if (!call.HasFormat || call.Destination.empty() || call.Sources.empty()) {
        error = "Für einen Export sind --format=, --out= und mindestens eine Quelldatei nötig.";
        return false;
    }
    return true;
}

int RunExportCall(int argc, const char* const* argv, const std::vector<std::string>& args) {
    TExportCall call;
    std::string error;
    if (!ParseExportCall(args, call, error)) return UsageError(error);
    try {
        TCliApp app(argc, argv);
        return call.Execute ? RunConfiguration(app, call) : RunDirect(app, call);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", vk::UserErrorText(e).c_str());
        return kExitFailed;
    }
}

}  // namespace vk::cli
