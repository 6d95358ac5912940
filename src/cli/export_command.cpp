/*
 * Parses and runs the export calls of velorand-cli. IsExportCall only looks for any export switch,
 * ParseExportCall fills a TExportCall and checks how its options combine, and RunExportCall builds
 * the TCliApp from the start options before taking one of two paths. RunConfiguration hands the
 * whole run to the session's unattended run for /EXECUTE, while RunDirect sets the converter's
 * export settings itself. With --out=- both paths export into a TStandardOutputTarget and copy its
 * file to standard output only after the export succeeded.
 */
#include "cli/export_command.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "cli/arguments.h"
#include "cli/cli_app.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "export/export_formats.h"

namespace vk::cli {

namespace {

constexpr const char* kSettingsNotApplied =
    "Hinweis: Die Konfigurationsdatei enthält einen aktiven Filter oder eine Sortierung; sie wirken nur "
    "mit --filter.";

// The unattended run as the window program does it (the session's RunUnattended); a named
// configuration file that does not exist is an error here, not a silent fall-back to Default.cfg.
int RunConfiguration(TCliApp& app, const TExportCall& call) {
    TfcSession& session = app.Session();
    std::string message;
    // The message is filled by the strict lookup and shown through Fail, which also gives the exit
    // code.
    if (!session.ResolveConfigFileStrict(message)) return app.Fail(message);
    TfcSession::TUnattendedRun run = TfcSession::UnattendedRunOf(call.Start);
    std::unique_ptr<TStandardOutputTarget> toStdout;
    if (call.ToStandardOutput()) {
        // The format is only known once the converter has read the configuration, so the check
        // runs inside the session's run: an empty refusal lets the run go on, and only then is the
        // target made and its file set as the destination. The lambda holds toStdout by reference,
        // which stays valid because toStdout outlives RunUnattended in this scope.
        run.CheckPrepared = [&toStdout](TfcCustomConverter& converter) {
            const std::string refusal = TStandardOutputTarget::RefusalFor(converter.ExportInfo.ExportFormat);
            if (refusal.empty()) {
                toStdout = std::make_unique<TStandardOutputTarget>(converter.GetExportExtension());
                converter.ExportInfo.DestinationFile = toStdout->Destination();
            }
            return refusal;
        };
        // Cleared so that the "-" of --out=- is not used as a file name; the callback sets the
        // destination instead, and no description file is written, because only the export goes to
        // standard output.
        run.Destination.clear();
        run.WithoutDescription = true;
    }
    const bool succeeded = session.RunUnattended(run, message);
    // The notice goes to standard error whether the run succeeded or not, since the session sets
    // the flag during the run.
    if (run.SettingsNotApplied) std::fprintf(stderr, "%s\n", kSettingsNotApplied);
    if (!succeeded) return app.Fail(message);
    // toStdout stays null when the callback never ran or refused, and then nothing is copied.
    if (toStdout && !toStdout->CopyToStandardOutput(message)) return app.Fail(message);
    return kExitOk;
}

int RunDirect(TCliApp& app, const TExportCall& call) {
    std::vector<std::string> sources;
    for (const std::string& source : call.Start.Sources) sources.push_back(AbsolutePath(source));
    // AddSources has already shown its message, so only the exit code is left to return.
    if (!app.AddSources(sources)) return kExitFailed;
    std::unique_ptr<TStandardOutputTarget> toStdout;
    if (call.ToStandardOutput())
        toStdout = std::make_unique<TStandardOutputTarget>(ExportFormatOf(call.Format).Extension);
    TfcCustomConverter& converter = app.Converter();
    TfcExportInfo& info = converter.ExportInfo;
    info.ExportFormat = call.Format;
    info.FormatOptions = call.Options;
    info.WriteDescription = call.Description;
    info.DestinationFile = toStdout ? toStdout->Destination() : AbsolutePath(call.Start.Destination);
    // Files are overwritten only when the session's override option allows it and --no-overwrite
    // was not given.
    converter.Manager->OverwriteFiles = app.Session().OverrideOption() && !call.NoOverwrite;
    // The configuration is saved before the export, so a failed export still leaves it written,
    // and a failed save stops the call before anything is exported.
    if (!call.Start.SaveConfig.empty()) {
        std::string error;
        if (!app.Session().SaveConfiguration(AbsolutePath(call.Start.SaveConfig), error)) return app.Fail(error);
    }
    if (!converter.Execute()) return app.Fail(converter.ErrorText);
    std::string error;
    if (toStdout && !toStdout->CopyToStandardOutput(error)) return app.Fail(error);
    return kExitOk;
}

// Accepts only a whole number from 0 to 1000 that names a known format; "abc", "-1" or an unknown
// number all give the same message. The range check also makes the cast to int lossless.
bool ReadFormat(const std::string& value, TExportCall& call, std::string& error) {
    std::int64_t id = 0;
    if (!TryStrToInt(value, id) || id < 0 || id > 1000 || !FindExportFormat(static_cast<int>(id))) {
        error = "Unbekanntes Exportformat \"" + value + "\".";
        return false;
    }
    call.HasFormat = true;
    call.Format = static_cast<int>(id);
    return true;
}

// The rules between the options of an export call.
bool CheckCombination(const TExportCall& call, std::string& error) {
    // The checks for options that need /EXECUTE and the conflicts with --out=- run first; the
    // /EXECUTE branch then returns early, so the checks after it apply to the direct export only.
    const TStartOptions& start = call.Start;
    if (start.HasConfig && !start.Execute) {
        error = "Eine Konfigurationsdatei wird nur mit /EXECUTE ausgeführt.";
        return false;
    }
    if (start.Filter && !start.Execute) {
        error = "--filter gilt nur mit /EXECUTE.";
        return false;
    }
    if (call.ToStandardOutput() && (!start.SaveConfig.empty() || start.SaveToConfigFile)) {
        error = "--save-cfg passt nicht zu --out=-.";
        return false;
    }
    if (call.ToStandardOutput() && call.Description) {
        error = "--description passt nicht zu --out=-: auf die Standardausgabe geht nur der Export.";
        return false;
    }
    if (start.Execute) {
        if (call.HasFormat || call.HasOptions || call.Description || call.NoOverwrite) {
            error = "/EXECUTE führt die Konfigurationsdatei aus; Format und Optionen stehen in ihr.";
            return false;
        }
        return true;
    }
    // A bare --save-cfg means the executed file, and without /EXECUTE there is no such file.
    if (start.SaveToConfigFile) {
        error = "Ohne /EXECUTE braucht --save-cfg einen Dateinamen: --save-cfg=DATEI.";
        return false;
    }
    if (!call.HasFormat || start.Destination.empty() || start.Sources.empty()) {
        error = "Für einen Export sind --format=, --out= und mindestens eine Quelldatei nötig.";
        return false;
    }
    // error stays empty unless --out=- meets a format that is not a stream, so the result is true
    // exactly when no refusal was set.
    if (call.ToStandardOutput()) error = TStandardOutputTarget::RefusalFor(call.Format);
    return error.empty();
}

}  // namespace

// One export switch is enough to make this an export call, even beside unknown options;
// ParseExportCall then refuses what does not belong. main asks the command table first, so for
// example --help together with --out still runs --help.
bool IsExportCall(const std::vector<TArgument>& arguments) {
    static constexpr std::string_view kOptions[] = {kCfgOption,    kExecuteOption,     kFormatOption,
                                                    kOutOption,    kSaveCfgOption,     kOptionsOption,
                                                    kFilterOption, kDescriptionOption, kNoOverwriteOption};
    for (const TArgument& argument : arguments)
        for (std::string_view option : kOptions)
            if (argument.Name == option) return true;
    return false;
}

bool ParseExportCall(const std::vector<TArgument>& arguments, TExportCall& call, std::string& error) {
    // Reset so that no values from an earlier use of the object remain.
    call = TExportCall();
    if (!OnlyOptions(arguments,
                     {kCfgOption, kExecuteOption, kFilterOption, kOutOption, kSaveCfgOption, kFormatOption,
                      kOptionsOption, kDescriptionOption, kNoOverwriteOption},
                     error))
        return false;
    // The shared start options are read first; the loop below only reads the options specific to
    // exports.
    call.Start = StartOptionsOf(arguments);
    for (const TArgument& argument : arguments) {
        if (argument.Name == kFormatOption) {
            if (!ReadFormat(argument.Value, call, error)) return false;
        } else if (argument.Name == kOptionsOption) {
            call.HasOptions = true;
            call.Options = argument.Value;
        } else if (argument.Name == kDescriptionOption) {
            call.Description = true;
        } else if (argument.Name == kNoOverwriteOption) {
            call.NoOverwrite = true;
        } else if (argument.Name == kSaveCfgOption && argument.HasValue && argument.Value.empty()) {
            error = "Bei --save-cfg fehlt der Dateiname.";
            return false;
        }
    }
    return CheckCombination(call, error);
}

int RunExportCall(const std::vector<TArgument>& arguments) {
    TExportCall call;
    std::string error;
    if (!ParseExportCall(arguments, call, error)) return UsageError(error);
    // The TCliApp is built inside the try, so failures during set-up also end as a user message
    // with kExitFailed.
    try {
        TCliApp app(call.Start);
        return call.Start.Execute ? RunConfiguration(app, call) : RunDirect(app, call);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", vk::UserErrorText(e).c_str());
        return kExitFailed;
    }
}

}  // namespace vk::cli
