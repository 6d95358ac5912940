#include "cli/export_command.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "cli/cli_app.h"
#include "cli/commands.h"
#include "common/file_utils.h"
#include "common/regional.h"
#include "common/settings.h"
#include "common/text_utils.h"
#include "export/export_formats.h"

namespace vk::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCfgSwitch = "/CFG=";
constexpr std::string_view kExecuteSwitch = "/EXECUTE";
constexpr const char* kDefaultConfig = "Default.cfg";
constexpr const char* kUnattendedFailed = "Fehler beim automatischen Exportieren:";

// "--name=value": true with the value when `arg` is that option (name ignoring letter case).
bool OptionValue(const std::string& arg, std::string_view name, std::string& value) {
    if (arg.size() <= name.size() || arg[name.size()] != '=' || !SameText(std::string_view(arg).substr(0, name.size()), name))
        return false;
    value = arg.substr(name.size() + 1);
    return true;
}

std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

// A "/CFG=" parameter: the switch may stand anywhere in it; its first occurrence is removed.
bool CfgValue(const std::string& arg, std::string& value) {
    const std::size_t at = FastPos(kCfgSwitch, arg, 0, false);
    if (at != std::string::npos) {
        value = WithoutQuotes(arg.substr(0, at) + arg.substr(at + kCfgSwitch.size()));
        return true;
    }
    if (OptionValue(arg, "--cfg", value)) {
        value = WithoutQuotes(value);
        return true;
    }
    return false;
}

bool IsExecute(const std::string& arg) {
    return FastPos(kExecuteSwitch, arg, 0, false) != std::string::npos || SameText(arg, "--execute");
}

std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

std::string ProgramDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : exe.parent_path().string() + "/";
}

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "%s\n\n%s", reason.c_str(), UsageText().c_str());
    return kExitUsage;
}

// Saves the run's settings when asked to; false after an error (shown).
bool SaveIfAsked(TCliApp& app, const TExportCall& call) {
    if (call.SaveConfig.empty()) return true;
    TVLConverter& converter = app.Converter();
    try {
        converter.SaveToFile(Absolute(call.SaveConfig));
        return true;
    } catch (const std::exception& e) {
        app.Fail(e.what());
        return false;
    }
}

// The unattended run as the window program does it: load, (statistics), Execute. Errors are shown
// as the window's error box shows them: the error's message, a line break, the converter's
// ErrorText.
int RunConfiguration(TCliApp& app, const TExportCall& call) {
    TVLConverter& converter = app.Converter();
    converter.OnConfirmOverwrite = nullptr;  // the "Override" option alone decides
    TCustomSettings* settings = Settings();
    const std::string last = settings ? settings->ReadString("Last", "ConfigFile", std::string()) : std::string();
    const std::string configFile = ResolveConfigFile(call, last, ProgramDir());
    try {
        converter.LoadFromFile(configFile);
        converter.Manager->OverwriteFiles = settings ? settings->ReadBool("Options", "Override", true) : true;
        if (!SaveIfAsked(app, call)) return kExitFailed;
        if (call.Filter) {
            converter.Manager->CalcStatistics();
            converter.ErrorText = converter.Manager->ErrorText;
        }
        if (converter.Succeeded()) converter.Execute();
        if (!converter.Succeeded()) throw Exception(kUnattendedFailed);
    } catch (const std::exception& e) {
        return app.Fail(std::string(e.what()) + "|" + converter.ErrorText);
    }
    return kExitOk;
}

int RunDirect(TCliApp& app, const TExportCall& call) {
    std::vector<std::string> sources;
    for (const std::string& source : call.Sources) sources.push_back(Absolute(source));
    if (!app.AddSources(sources)) return kExitFailed;
    TVLConverter& converter = app.Converter();
    converter.OnConfirmOverwrite = nullptr;
    TfcExportInfo& info = converter.ExportInfo;
    info.ExportFormat = call.Format;
    info.FormatOptions = call.Options;
    info.WriteDescription = call.Description;
    info.DestinationFile = Absolute(call.Destination);
    TCustomSettings* settings = Settings();
    const bool overwrite = settings ? settings->ReadBool("Options", "Override", true) : true;
    converter.Manager->OverwriteFiles = overwrite && !call.NoOverwrite;
    if (!SaveIfAsked(app, call)) return kExitFailed;
    if (!converter.Execute()) return app.Fail(converter.ErrorText);
    return kExitOk;
}

}  // namespace

bool IsExportCall(const std::vector<std::string>& args) {
    static constexpr std::string_view kOptions[] = {"--format=", "--out=", "--save-cfg=", "--options=",
                                                    "--filter", "--description", "--no-overwrite"};
    for (const std::string& arg : args) {
        std::string value;
        if (CfgValue(arg, value) || IsExecute(arg)) return true;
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
        if (CfgValue(arg, value)) {
            call.HasConfig = true;  // a later one overrides an earlier one
            call.ConfigFile = value;
        } else if (IsExecute(arg)) {
            call.Execute = true;
        } else if (SameText(arg, "--filter")) {
            call.Filter = true;
        } else if (SameText(arg, "--description")) {
            call.Description = true;
        } else if (SameText(arg, "--no-overwrite")) {
            call.NoOverwrite = true;
        } else if (OptionValue(arg, "--format", value)) {
            std::int64_t id = 0;
            if (!TryStrToInt(value, id) || id < 0 || id > 1000 || !FindExportFormat(static_cast<int>(id))) {
                error = "Unbekanntes Exportformat \"" + value + "\".";
                return false;
            }
            call.HasFormat = true;
            call.Format = static_cast<int>(id);
        } else if (OptionValue(arg, "--options", value)) {
            call.HasOptions = true;
            call.Options = value;
        } else if (OptionValue(arg, "--out", value)) {
            call.Destination = value;
        } else if (OptionValue(arg, "--save-cfg", value)) {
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

std::string ResolveConfigFile(const TExportCall& call, const std::string& lastConfigFile,
                              const std::string& programDir) {
    std::string file = call.HasConfig ? call.ConfigFile : std::string();
    if (file.empty()) file = lastConfigFile;
    if (file.empty() || !FileExistsQuiet(file)) return PathCombine(programDir, kDefaultConfig);
    return Absolute(file);
}

int RunExportCall(int argc, const char* const* argv, const std::vector<std::string>& args) {
    TExportCall call;
    std::string error;
    if (!ParseExportCall(args, call, error)) return UsageError(error);
    try {
        TCliApp app(argc, argv);
        return call.Execute ? RunConfiguration(app, call) : RunDirect(app, call);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kExitFailed;
    }
}

}  // namespace vk::cli
