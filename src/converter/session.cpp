/*
 * Manages one converter session, which holds the settings, the converter built by the given
 * factory, and the optional help. The constructor loads the settings and installs them and the
 * user interaction for the whole program; the destructor removes both again. Configuration files,
 * the unattended run, the main window's edits, statistics and export all act on `converter_`, its
 * Manager and that Manager's Loader. Most long steps first check `busy_` and return at once while
 * another step holds it, and `TBusyScope` holds it for the rest of the step. `CreateConverter`
 * replaces the converter with a fresh one and can be called at any time, with all earlier
 * converter state lost.
 */
#include "converter/session.h"

#include <exception>
#include <filesystem>

#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/progress_info.h"
#include "common/regional.h"
#include "common/registry.h"
#include "common/text_utils.h"
#include "common/work_feedback.h"
#include "converter/converter_texts.h"
#include "converter/extract_folders.h"

namespace vk {

namespace fs = std::filesystem;
using namespace session_texts;

namespace {

// Keeps the answer under the dialog's number, as a decimal string, in section "Dlgs", and writes
// only when the stored value differs. A missing entry reads as 0, so it is written unless the
// answer is 0.
void ForceRemembered(TCustomSettings& settings, int number, int answer) {
    const std::string id = std::to_string(number);
    if (settings.ReadInteger("Dlgs", id, 0) != answer) settings.WriteInteger("Dlgs", id, psCurrentUser, answer);
}

// Runs at every start and after the remembered answers are reset, so these two dialogs always
// count as answered: "No" for opening the export, "Ok" for the help notice.
void ForceStartAnswers(TCustomSettings& settings) {
    ForceRemembered(settings, kDlgOpenExport, mrNo);
    ForceRemembered(settings, kDlgHelpNotice, mrOk);
}

// The source edit's text split at ";" outside double quotes, each part trimmed.
std::vector<std::string> SplitSourceText(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    bool quoted = false;
    // Each part is trimmed of spaces and tabs, then loses every double quote, and empty parts are
    // dropped. For ` "a;b.dat" ; c.dat;` the ";" inside the quotes stays in the part, which gives
    // "a;b.dat" and "c.dat"; the empty part after the last ";" is dropped.
    auto flush = [&] {
        std::string trimmed = TrimChars(part, " \t");
        std::erase(trimmed, '"');
        if (!trimmed.empty()) parts.push_back(trimmed);
        part.clear();
    };
    for (char c : text) {
        // The quote itself is kept in `part` here and only removed by `flush`.
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted)
            flush();
        else
            part += c;
    }
    // This takes the part after the last ";", or the whole text when it has no ";".
    flush();
    return parts;
}

// The path with its extension (after the last "." of the file name) replaced by ".ext".
std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    // Only "/" counts as a separator. "/d/a.b.csv" with "txt" gives "/d/a.b.txt", and
    // "/d/x.tar/data" gives "/d/x.tar/data.txt" because its last dot lies before the last slash.
    // An empty path gives ".txt", which `Display` checks for.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t stem =
        (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? dot : path.size();
    return path.substr(0, stem) + "." + extension;
}

// The file's name appears only when a single file was chosen; counts are formatted with
// `FormatNumber`.
std::string ReplaceQuestion(int inList, int chosen, const std::string& chosenFile) {
    if (chosen == 1)
        return inList == 1 ? Format(kReplaceOneByOne, chosenFile)
                           : Format(kReplaceManyByOne, FormatNumber(inList), chosenFile);
    return inList == 1 ? Format(kReplaceOneByMany, FormatNumber(chosen))
                       : Format(kReplaceManyByMany, FormatNumber(inList), FormatNumber(chosen));
}

// Progress of archive extraction: the extraction announces the bytes it will write. The window
// appears only when there is something to extract.
class TExtractionProgress {
public:
    // A non-negative `total` starts a new phase: the counters are reset and the window is created
    // on the first phase and restarted. A negative total only adds `units`. Before any total has
    // been announced no window exists, and the callback returns true. After that it returns
    // whether the user has not cancelled.
    TExtractionProgress()
        : feedback_([this](std::int64_t units, std::int64_t total) {
              if (total >= 0) {
                  total_ = total;
                  done_ = 0;
                  if (!progress_)
                      progress_ = std::make_unique<TProgressInfo>(std::string(), fc_texts::kExtractText, kScale,
                                                                  fc_texts::kExtractTitle);
                  progress_->Restart(kScale);
              }
              done_ += units;
              if (!progress_) return true;
              progress_->SetShare(done_, total_);
              return !progress_->Cancelled();
          }) {}

private:
    static constexpr int kScale = 1000;
    std::unique_ptr<TProgressInfo> progress_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
    // Declared last, so it is initialized after the members its callback uses and destroyed before
    // them.
    ScopedWorkFeedback feedback_;
};

// Marks the session busy for the scope of a long step.
class TBusyScope {
public:
    // Callers check `busy_` before creating a scope, so scopes do not nest and the destructor's
    // reset ends the step.
    explicit TBusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~TBusyScope() { busy_ = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    bool& busy_;
};

}  // namespace

// With company "C" and product "P" this gives "\Software\C\P\Settings", or
// "\Software\C\P\X\Settings" with prefix "X".
std::string SettingsRootPath(const TProductInfo& product, const std::string& prefix) {
    if (prefix.empty()) return Format("\\Software\\%s\\%s\\Settings", product.CompanyName, product.ProductName);
    return Format("\\Software\\%s\\%s\\%s\\Settings", product.CompanyName, product.ProductName, prefix);
}

TfcSession::TfcSession(TProductInfo product, ConverterFactory makeConverter, IUserInteraction& ui,
                       const TStartOptions& options, IConverterDialogs* dialogs)
    : product_(std::move(product)), options_(options), makeConverter_(std::move(makeConverter)), dialogs_(dialogs) {
    // The settings are loaded before they are installed for the program. If their storage cannot
    // be used, the user gets a warning with the reason.
    settings_ = std::make_unique<TfcSettings>(SettingsRootPath(product_, options_.RegKeyPrefix));
    settings_->OnStorageUnusable = [](const std::string& reason) {
        ShowMessageBox(Format(kSettingsInMemory, reason), DialogType::Warning, mbOK);
    };
    settings_->LoadAll(false);
    SetSettings(settings_.get());
    SetUserInteraction(&ui);
    try {
        WriteStartValues();
        // Folders of ZIP sources that ended processes left behind (killed, crashed) go now.
        RemoveOrphanedExtractFolders();
        CreateConverter();
    } catch (...) {
        // No destructor runs for a session that did not start: nothing may point into it.
        SetSettings(nullptr);
        SetUserInteraction(nullptr);
        throw;
    }
}

TfcSession::~TfcSession() {
    converter_.reset();  // removes extraction folders while the user interaction is still there
    help_.reset();
    // A failed save is shown to the user rather than thrown out of the destructor; the settings
    // and interaction are uninstalled in either case.
    try {
        settings_->SaveAll();
    } catch (const std::exception& e) {
        ShowMessageBox(UserErrorText(e), DialogType::Error);
    }
    SetSettings(nullptr);
    SetUserInteraction(nullptr);
}

// Any failure while setting up discards the viewer, so `help_` is either fully set up or null.
void TfcSession::StartHelp(const std::string& programFile, std::unique_ptr<IHelpViewer> viewer) {
    try {
        help_ = std::make_unique<TovHelp>(std::move(viewer));
        help_->SetHelpFile(programFile);
        help_->SetNoticeText(product_.HelpNotice);
        help_->SetNoticeDialogNumber(kDlgHelpNotice);
    } catch (const std::exception& e) {
        help_.reset();
        ShowMessageBox(std::string(kHelpInitFailed) + UserErrorText(e), DialogType::Error);
    }
}

// Runs at every start, so the product name and version in the settings always match this program,
// and the forced answers are written again.
void TfcSession::WriteStartValues() {
    settings_->WriteString("System", "ProductName", psProgram, product_.ProductName);
    settings_->WriteString("System", "ProductVersion", psProgram, product_.ProductVersion);
    settings_->WriteBool("System", "DebugOptionsAvailable", psProgram, false);
    ForceStartAnswers(*settings_);
}

// The new converter gets the dialogs and, through `SetInteractive`, the overwrite question for the
// current mode, so a replaced converter keeps the session's interactive setting.
void TfcSession::CreateConverter() {
    converter_ = makeConverter_();
    converter_->Dialogs = dialogs_;
    SetInteractive(interactive_);
}

void TfcSession::SetInteractive(bool interactive) {
    interactive_ = interactive;
    // In unattended mode no overwrite question is installed; the option read in `RunUnattended`
    // governs instead.
    converter_->OnConfirmOverwrite = interactive ? TfcCustomConverter::ConfirmOverwriteEvent(&AskOverwrite) : nullptr;
}

bool TfcSession::AskOverwrite(const std::string& fileName) {
    return ShowMessageBoxFmt(kOverwriteQuestion, {fileName}, DialogType::Confirmation, mbYes | mbNo) == mrYes;
}

// ---- Configuration file

std::string TfcSession::DefaultConfigFile() { return (TRegistry::ConfigFolder() / kDefaultConfigName).string(); }

// A config file named at start wins. When none is named, or the name is empty, the last used one
// from the settings is taken. An empty name or a file that does not exist falls back to the
// default file; otherwise the name is made absolute.
void TfcSession::ResolveConfigFile() {
    std::string file = options_.HasConfig ? options_.ConfigFile : std::string();
    if (!options_.HasConfig || file.empty()) file = settings_->ReadString("Last", "ConfigFile", std::string());
    ConfigFileName = (file.empty() || !FileExistsQuiet(file)) ? DefaultConfigFile() : AbsolutePath(file);
}

// Only an explicitly named file that is missing is an error; a missing last-used file still falls
// back to the default silently.
bool TfcSession::ResolveConfigFileStrict(std::string& error) {
    if (options_.HasConfig && !options_.ConfigFile.empty() && !FileExistsQuiet(options_.ConfigFile)) {
        error = Format(fc_texts::kConfigMissing, options_.ConfigFile);
        return false;
    }
    ResolveConfigFile();
    return true;
}

// The name is taken over before loading. A file that does not exist counts as success with the
// converter left unchanged, so a later save creates the file under that name.
bool TfcSession::LoadConfiguration(const std::string& path, std::string& error) {
    if (busy_) return false;
    const TBusyScope busy(busy_);
    ConfigFileName = path;
    if (!FileExistsQuiet(path)) return true;
    try {
        const TExtractionProgress progress;  // archives of the source list are extracted anew
        converter_->LoadFromFile(path);
        return true;
    } catch (const std::exception& e) {
        error = Format(kLoadFailed, UserErrorText(e));
    }
    // Nothing half-loaded may be saved over the good file later: start from a clean converter.
    CreateConverter();
    const std::string last = settings_->ReadString("Last", "ConfigFile", std::string());
    // Both names are made absolute before comparing. When the failed file is the remembered last
    // one, the name is cleared, so `QueryClose` asks for a name instead of saving over it;
    // otherwise the last one is taken back.
    ConfigFileName = SameText(AbsolutePath(last), AbsolutePath(path)) ? std::string() : last;
    return false;
}

// The name is taken over even when the save fails, so a later save or close uses it.
bool TfcSession::SaveConfiguration(const std::string& path, std::string& error) {
    if (busy_) return false;
    const TBusyScope busy(busy_);
    ConfigFileName = path;
    try {
        converter_->SaveToFile(path);
        return true;
    } catch (const std::exception& e) {
        error = Format(kSaveFailed, UserErrorText(e));
        return false;
    }
}

// ---- The unattended run

TfcSession::TUnattendedRun TfcSession::UnattendedRunOf(const TStartOptions& options) {
    TUnattendedRun run;
    run.WithStatistics = options.Filter;
    run.SaveAs = options.SaveConfig;
    run.SaveToConfigFile = options.SaveToConfigFile;
    run.Sources = options.Sources;
    run.Destination = options.Destination;
    return run;
}

// The list is cleared first, so a throw leaves only the paths before the refused one. Paths are
// compared as absolute names, which makes a path named twice load once.
void TfcSession::ReplaceSources(const std::vector<std::string>& paths) {
    TfcCustomManager& manager = *converter_->Manager;
    TfcSourceLoader& loader = *manager.Loader;
    manager.ClearSources();
    for (const std::string& path : paths) {
        std::string message;
        if (!loader.CheckFileName(path, message))
            throw Exception(message.empty() ? Format(fc_texts::kOpenFailed, path) : message);
        const std::string absolute = AbsolutePath(path);
        if (loader.Files.IndexOf(absolute) >= 0) continue;  // named twice: read once
        const TExtractionProgress progress;
        loader.Files.Add(absolute, true);
    }
}

// Every step after loading runs only while the converter still reports success, so the first
// failure skips the rest. The final throw turns a failure into `message`: the error's text and the
// converter's `ErrorText`, joined by "|".
bool TfcSession::RunUnattended(TUnattendedRun& run, std::string& message) {
    if (busy_) return false;
    const TBusyScope busy(busy_);
    SetInteractive(false);
    TfcCustomConverter& converter = *converter_;
    try {
        converter.LoadFromFile(ConfigFileName);
        converter.Manager->OverwriteFiles = OverrideOption();
        // Saved filter or sort settings only take effect when the statistics are computed in this
        // run, which this flag reports.
        run.SettingsNotApplied = !run.WithStatistics && converter.Manager->HasSavedFilterOrSort();
        if (converter.Succeeded()) {
            try {
                if (!run.Sources.empty()) ReplaceSources(run.Sources);
            } catch (const std::exception& e) {
                converter.SetFailed(e);
            }
        }
        if (!run.Destination.empty()) converter.ExportInfo.DestinationFile = AbsolutePath(run.Destination);
        if (run.WithoutDescription) converter.ExportInfo.WriteDescription = false;
        if (converter.Succeeded() && run.CheckPrepared) converter.SetFailed(run.CheckPrepared(converter));
        if (converter.Succeeded() && run.WithStatistics) {
            converter.Manager->CalcStatistics();
            converter.TakeResult(*converter.Manager);
        }
        // Saving to the config file wins over a separate "save as" name.
        const std::string saveAs = run.SaveToConfigFile ? ConfigFileName : run.SaveAs;
        if (converter.Succeeded() && !saveAs.empty()) {
            // Saving here leaves the converter's modified flag as it was before.
            const bool modified = converter.Modified;
            converter.SaveToFile(AbsolutePath(saveAs));
            converter.Modified = modified;
        }
        if (converter.Succeeded()) converter.Execute();
        if (!converter.Succeeded()) throw Exception(kUnattendedFailed);
        return true;
    } catch (const std::exception& e) {
        unattendedFailed_ = true;
        message = UserErrorText(e) + "|" + converter.ErrorText;
        return false;
    }
}

// Sources are made absolute and go through the same choice as in the window. The destination goes
// through `TakeOverFields` with empty source text, which adds no source.
void TfcSession::ApplyStartInput() {
    if (!options_.Sources.empty()) {
        std::vector<std::string> paths;
        for (const std::string& source : options_.Sources) paths.push_back(AbsolutePath(source));
        ChooseSources(paths);
    }
    if (!options_.Destination.empty()) TakeOverFields(std::string(), options_.Destination);
}

// ---- Program options

bool TfcSession::OverrideOption() { return settings_->ReadBool("Options", "Override", true); }

bool TfcSession::OpenFileOption() { return settings_->ReadBool("Options", "OpenFile", false); }

// While a step runs, the options stay unchanged.
void TfcSession::WriteOptions(bool openFile, bool override) {
    if (busy_) return;
    settings_->WriteBool("Options", "OpenFile", psCurrentUser, openFile);
    settings_->WriteBool("Options", "Override", psCurrentUser, override);
}

// Deleting the section also drops the forced answers, so they are written again right after.
void TfcSession::ResetRememberedAnswers() {
    settings_->DeleteSection(std::string(kRememberSection));
    ForceStartAnswers(*settings_);
    ShowMessageBox(kDialogsReset, DialogType::Information);
}

// ---- The main window's rules

bool TfcSession::AddCheckedSource(const std::string& path, bool valid) {
    // A cancel returns false without a message; any other failure is shown and also returns false.
    try {
        const TExtractionProgress progress;
        converter_->Manager->Loader->Files.Add(path, valid);
        return true;
    } catch (const EUserCancel&) {
        return false;  // the user's own decision: nothing to show
    } catch (const std::exception& e) {
        ShowMessageBox(UserErrorText(e), DialogType::Error);
        return false;
    }
}

void TfcSession::TakeOverFields(const std::string& sourceText, const std::string& destinationText) {
    if (busy_) return;
    const TBusyScope busy(busy_);
    TfcSourceLoader& loader = *converter_->Manager->Loader;
    // The edit's text is split into sources only while the list is empty and the text does not
    // hold both "<" and ">". A part that fails the check with an empty message is skipped
    // silently.
    if (loader.Files.Count() == 0 && !IsSeveralFilesText(sourceText)) {
        for (const std::string& part : SplitSourceText(sourceText)) {
            std::string message;
            if (loader.CheckFileName(part, message))
                AddCheckedSource(AbsolutePath(part), true);
            else if (!message.empty())
                ShowMessageBox(message, DialogType::Error);
        }
    }
    // An empty destination stays empty; any other is made absolute.
    const std::string destination = destinationText.empty() ? destinationText : AbsolutePath(destinationText);
    // The destination is part of the configuration: a changed one is a change to save (the edit
    // shows it with the format's extension, which is no change of its own).
    const std::string& current = converter_->ExportInfo.DestinationFile;
    // With "/o/out" stored and the format's extension "csv", the edit shows "/o/out.csv". Taking
    // that back over is no change, so the flag is not set.
    if (destination != current && destination != ReplaceExtension(current, converter_->GetExportExtension()))
        converter_->Modified = true;
    converter_->ExportInfo.DestinationFile = destination;
}

// While busy this reports a cancel. The configuration counts as modified even when no path turns
// out valid.
TSourceChoice TfcSession::ChooseSources(const std::vector<std::string>& paths) {
    if (busy_) return TSourceChoice{true, false};
    const TBusyScope busy(busy_);
    TSourceChoice result;
    TfcCustomManager& manager = *converter_->Manager;
    TfcSourceLoader& loader = *manager.Loader;
    converter_->Modified = true;
    std::vector<std::string> valid;
    std::string messages;
    for (const std::string& path : paths) {
        std::string message;
        if (loader.CheckFileName(path, message)) {
            valid.push_back(AbsolutePath(path));
        } else {
            result.Refused = true;
            // A file that exists but cannot be opened (a folder, no permission) brings no message.
            if (message.empty()) message = Format(fc_texts::kOpenFailed, KeepBars(path));
            // All refused paths are collected into one message box, each message followed by a
            // blank line.
            messages += message + "\n\n";
        }
    }
    if (!messages.empty()) ShowMessageBox(messages, DialogType::Error);
    if (valid.empty()) return result;
    const int inList = loader.Files.Count();
    if (inList > 0) {
        const int answer = AskRememberedButtons(
            kDlgReplaceSources, ReplaceQuestion(inList, static_cast<int>(valid.size()), valid.front()),
            DialogType::Confirmation, mbYes | mbNo | mbCancel,
            {{mrYes, kReplaceButton}, {mrNo, kExtendButton}, {mrCancel, kCancelButton}}, mrYes, mbYes | mbNo);
        // Any answer but Yes or No (Cancel, or closing the dialog) cancels with the list left as
        // it was. Yes replaces the list, No extends it.
        if (answer != mrYes && answer != mrNo) {
            result.Cancelled = true;
            return result;
        }
        if (answer == mrYes) manager.ClearSources();
    }
    for (const std::string& path : valid) {
        // Paths already in the list are reported one by one; a failed add marks the choice as
        // refused. Afterwards the statistics are reset in every case.
        if (loader.Files.IndexOf(path) >= 0) {
            ShowMessageBoxFmt(kAlreadyInList, {path}, DialogType::Information);
        } else if (!AddCheckedSource(path, true)) {
            result.Refused = true;
        }
    }
    manager.ResetStatistics();
    return result;
}

void TfcSession::SourceTextEdited(const std::string& text) {
    if (busy_) return;
    const TBusyScope busy(busy_);
    TfcCustomManager& manager = *converter_->Manager;
    manager.ClearSources();
    converter_->Modified = true;
    const std::string path = TrimChars(text, " \t");
    // Each edit clears the list and counts as a change. Only an existing file that is not a folder
    // is added again, with `false` as its second argument.
    if (!path.empty() && FileExistsQuiet(path) && !fs::is_directory(path)) AddCheckedSource(AbsolutePath(path), false);
}

// The text only needs both characters somewhere, in either order.
bool TfcSession::IsSeveralFilesText(const std::string& text) {
    return text.find('<') != std::string::npos && text.find('>') != std::string::npos;
}

TMainDisplay TfcSession::Display() {
    TMainDisplay display;
    TfcCustomConverter& converter = *converter_;
    const TfcSourceFiles& files = converter.Manager->Loader->Files;
    if (files.Count() == 1) {
        const TfcSourceFile& file = files.Items(0);
        // A source inside an archive is shown by `Name()`, a plain file by its file name.
        display.Source = file.ArchiveName.empty() ? file.FileName : file.Name();
    } else if (files.Count() > 1) {
        display.Source = Format(kSeveralFiles, FormatNumber(files.Count()));
    }
    const std::string extension = converter.GetExportExtension();
    display.Destination = ReplaceExtension(converter.ExportInfo.DestinationFile, extension);
    // An empty destination comes back from `ReplaceExtension` as just ".ext" and is shown as
    // empty.
    if (display.Destination == "." + extension) display.Destination.clear();
    display.Format = converter.GetExportDescription() + " (*." + extension + ")";
    // Building the display also copies the current overwrite option into the manager.
    converter.Manager->OverwriteFiles = OverrideOption();
    display.Filter = converter.Manager->GetFilterInfo();
    display.Statistics = converter.Manager->StatisticsDone ? converter.Manager->GetStatisticsInfo() : kNotComputed;
    return display;
}

std::unique_ptr<TfcSourceListEdit> TfcSession::BeginSourceEdit() {
    TfcSourceLoader& loader = *converter_->Manager->Loader;
    // The check captures the loader by reference: the edit may only be used while this converter
    // lives, not after `CreateConverter` replaced it.
    return std::make_unique<TfcSourceListEdit>(loader.Files, [&loader](const std::string& path, std::string& message) {
        return loader.CheckFileName(path, message);
    });
}

void TfcSession::EndSourceEdit(TfcSourceListEdit& edit, bool accepted) {
    if (!accepted) {
        edit.Cancel();
        return;
    }
    edit.Commit();
    // Only a committed edit that changed the list marks the configuration modified and discards
    // the statistics.
    if (edit.Changed()) {
        converter_->Modified = true;
        converter_->Manager->ResetStatistics();
    }
}

bool TfcSession::ComputeStatistics(bool resetFirst, std::string& error) {
    if (busy_) return false;
    const TBusyScope busy(busy_);
    TfcCustomManager& manager = *converter_->Manager;
    if (resetFirst) manager.ResetStatistics();
    // Clears an earlier failure so that only this computation's outcome counts. On a cancel the
    // error stays empty, so the caller shows nothing.
    converter_->SetSucceeded();
    manager.CalcStatistics();
    if (manager.Succeeded()) return true;
    converter_->TakeResult(manager);
    error = manager.Cancelled() ? std::string() : manager.ErrorText;
    return false;
}

bool TfcSession::Export(std::string& error) {
    if (busy_) return false;
    const TBusyScope busy(busy_);
    TfcCustomConverter& converter = *converter_;
    converter.Manager->OverwriteFiles = OverrideOption();
    if (!converter.Execute()) {
        // A cancel gives an empty error so that nothing is shown.
        error = converter.Cancelled() ? std::string() : converter.ErrorText;
        return false;
    }
    if (OpenFileOption()) {
        std::string openError;
        // A document that fails to open is shown as an error, but the export still counts as done.
        if (UserInteraction().OpenDocument(converter.ExportInfo.DestinationFile, openError) != 0)
            ShowMessageBox(openError, DialogType::Error);
    }
    return true;
}

bool TfcSession::QueryClose(const std::function<bool(std::string& fileName)>& askFileName) {
    if (busy_) return false;  // a long step runs: the window stays
    // The config name is remembered only for a file that exists. Then, if the configuration
    // changed, the user is asked: "No" closes without saving. An unnamed configuration needs
    // `askFileName`, and declining it keeps the window open. A failed save asks whether to close
    // anyway.
    if (!ConfigFileName.empty() && FileExistsQuiet(ConfigFileName))
        settings_->WriteString("Last", "ConfigFile", psCurrentUser, ConfigFileName);
    if (!converter_->Modified) return true;
    if (ShowMessageBox(kSaveChanges, DialogType::Confirmation, mbYes | mbNo) != mrYes) return true;
    std::string fileName = ConfigFileName;
    if (fileName.empty() && !(askFileName && askFileName(fileName))) return false;
    std::string error;
    if (SaveConfiguration(fileName, error)) return true;
    ShowMessageBox(error, DialogType::Error);
    return ShowMessageBox(kCloseAnyway, DialogType::Confirmation, mbYes | mbNo) == mrYes;
}

}  // namespace vk
