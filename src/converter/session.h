#pragma once
// The session both programs share: everything of a program run that is not a window.
//
// It creates the settings store under the product's key, writes the "System" values and the
// forced remembered answers, installs the user interaction, owns the converter, resolves the
// configuration file, runs the unattended export, and carries the main window's rules (taking
// over the edit fields, choosing sources, statistics, export, load/save, close query, options).
// The window program shows what it returns; velorand-cli prints it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/help.h"
#include "common/settings.h"
#include "common/user_interaction.h"
#include "converter/custom_converter.h"
#include "converter/source_list_edit.h"
#include "converter/start_options.h"

namespace vk {

// What a product tells the shared session.
struct TProductInfo {
    std::string CompanyName;  // registry path: "\Software\<company>\<product>\Settings"
    std::string ProductName;  // application title, window caption, "System"/"ProductName"
    std::string ProductVersion;  // "System"/"ProductVersion"
    std::string VersionLabel;  // shown in the window header
    std::string ProductCode;  // given to the news check's redirect table
    int MainHelpContext = 0;
    std::string HelpNotice;  // the notice shown before help (remembered as dialog 1020)
};

namespace session_texts {
inline constexpr const char* kUnattendedFailed = "Fehler beim automatischen Exportieren:";
inline constexpr const char* kAlreadyInList = "Die Datei \"%s\" ist bereits in der Liste enthalten.";
inline constexpr const char* kReplaceOneByOne =
    "Möchten Sie die in der Liste enthaltene Datei durch die ausgewählte Datei\r\n\"%s\" ersetzen?";
inline constexpr const char* kReplaceManyByOne =
    "Möchten Sie die in der Liste enthaltenen %s Dateien durch die ausgewählte Datei\r\n\"%s\" ersetzen?";
inline constexpr const char* kReplaceOneByMany =
    "Möchten Sie die in der Liste enthaltene Datei durch die ausgewählten %s Dateien ersetzen?";
inline constexpr const char* kReplaceManyByMany =
    "Möchten Sie die in der Liste enthaltenen %s Dateien durch die ausgewählten %s Dateien ersetzen?";
inline constexpr const char* kReplaceButton = "Ersetzen";
inline constexpr const char* kExtendButton = "Erweitern";
inline constexpr const char* kCancelButton = "Abbrechen";
inline constexpr const char* kSeveralFiles = "<%s Dateien ausgewählt>";
inline constexpr const char* kNotComputed = "<nicht berechnet>";
inline constexpr const char* kOverwriteQuestion =
    "Die Datei \"%s\" existiert bereits.\r\nMöchten Sie die Datei überschreiben?";
inline constexpr const char* kSaveFailed = "Beim Speichern der Einstellungen ist der folgende Fehler aufgetreten:|%s";
inline constexpr const char* kLoadFailed = "Beim Laden der Einstellungen ist der folgende Fehler aufgetreten:|%s";
inline constexpr const char* kSaveChanges = "Die Einstellungen wurden geändert.|Möchten Sie die Änderungen speichern?";
inline constexpr const char* kCloseAnyway =
    "Beim Speichern der Einstellungen ist ein Fehler aufgetreten.|Programm dennoch beenden ?";
inline constexpr const char* kDialogsReset = "Alle ausgeschalteten Meldungen werden wieder angezeigt.";
inline constexpr const char* kConfigFilter = "Einstellungs-Dateien (*.cfg)|*.cfg|";
inline constexpr const char* kDefaultConfigName = "Default.cfg";
inline constexpr const char* kHelpInitFailed = "Das Hilfesystem konnte nicht initialisiert werden.\r\n";
// The settings cannot be kept (the reason names the folder or file): the program goes on.
inline constexpr const char* kSettingsInMemory = "%s Die Einstellungen gelten nur für diesen Programmlauf.";
}  // namespace session_texts

// Remembered answers (settings section "Dlgs").
inline constexpr int kDlgHelpNotice = 1020;
inline constexpr int kDlgOpenExport = 1100;
inline constexpr int kDlgReplaceSources = 5000;

// "\Software\<company>\<product>\Settings", with an extra level when `prefix` is not empty.
std::string SettingsRootPath(const TProductInfo& product, const std::string& prefix);

// What choosing source files did.
struct TSourceChoice {
    bool Cancelled = false;  // "Abbrechen" in the replace-or-extend question: nothing changed
    bool Refused = false;  // a file was refused for another reason than being in the list already
};

// The four display lines and the two edit fields of the main window.
struct TMainDisplay {
    std::string Source;  // source edit
    std::string Destination;  // destination edit
    std::string Format;  // "Textdatei (Trennzeichen) (*.txt)"
    std::string Filter;
    std::string Statistics;
};

class TfcSession {
public:
    using ConverterFactory = std::function<std::unique_ptr<TfcCustomConverter>()>;

    // Creates and loads the settings store under the product's key (one level deeper with
    // `options.RegKeyPrefix`), writes the "System" values, forces "Dlgs" 1100 = No and
    // 1020 = OK, installs `ui` (not owned) and creates the converter. Every converter the
    // session makes asks through `dialogs` (not owned; none without windows). When the settings
    // cannot be kept (unusable folder or file) a warning is shown once and the store keeps them in
    // memory; another program holding the settings lock too long raises ERegistryLocked.
    TfcSession(TProductInfo product, ConverterFactory makeConverter, IUserInteraction& ui, const TStartOptions& options,
               IConverterDialogs* dialogs = nullptr);
    // Frees the converter (its extraction folders go), saves the settings store (an error is
    // shown), uninstalls store and user interaction.
    ~TfcSession();
    TfcSession(const TfcSession&) = delete;
    TfcSession& operator=(const TfcSession&) = delete;

    // Creates the help object on the help pages of `programFile` (HelpFolderOf in common/help.h)
    // with the product's notice (dialog 1020) and `viewer`; a failure is shown and the program
    // goes on without help.
    void StartHelp(const std::string& programFile, std::unique_ptr<IHelpViewer> viewer);
    TovHelp* Help() { return help_.get(); }

    const TProductInfo& Product() const { return product_; }
    const TStartOptions& StartOptions() const { return options_; }
    TfcSettings& Settings() { return *settings_; }
    TfcCustomConverter& Converter() { return *converter_; }

    // ---- Configuration file
    // The user's configuration folder's "Default.cfg" (the program's folder is read-only once
    // installed).
    static std::string DefaultConfigFile();
    // The configuration file in use (load, save, unattended run).
    std::string ConfigFileName;
    // The interactive start's choice: the "/CFG=" file, else "Last"/"ConfigFile"; when that is
    // empty or does not exist, Default.cfg.
    void ResolveConfigFile();
    // velorand-cli's choice: as above, but a named "/CFG=" file that does not exist is an error
    // (false, message "Die Konfigurationsdatei ... existiert nicht.").
    bool ResolveConfigFileStrict(std::string& error);

    // Loads `path` into the converter when it exists. On an error the converter is replaced by
    // a clean one (nothing half-loaded stays), ConfigFileName goes back to "Last"/"ConfigFile"
    // (empty when that is the file that failed), and the message box text comes back in `error`.
    bool LoadConfiguration(const std::string& path, std::string& error);
    // Saves the converter to `path` and makes it ConfigFileName; the box text in `error`.
    bool SaveConfiguration(const std::string& path, std::string& error);

    // ---- The unattended run
    // What a run takes from the command line beside the configuration file.
    struct TUnattendedRun {
        bool WithStatistics = false;  // compute the statistics first: the file's filter and sort take effect
        std::string SaveAs;  // save the loaded settings, with this run's changes, to this file first
        bool SaveToConfigFile = false;  // the same into the configuration file itself
        std::vector<std::string> Sources;  // the deliveries of this run instead of the file's sources
        std::string Destination;  // this run's destination instead of the file's
        bool WithoutDescription = false;  // no description file, whatever the file says
        // Called with the prepared converter before the export (it may still change it); a text
        // fails the run with it.
        std::function<std::string(TfcCustomConverter&)> CheckPrepared;
        // Answer: the file holds an active filter or a sort order that the run did not apply.
        bool SettingsNotApplied = false;
    };
    // The run that the start options ask for (--filter, --save-cfg, --out, the deliveries).
    static TUnattendedRun UnattendedRunOf(const TStartOptions& options);
    // Without overwrite question ("Options"/"Override" alone decides): load ConfigFileName, put
    // in the run's sources and destination, compute the statistics when asked, save when asked,
    // then Execute. The configuration file itself is not written (unless it is SaveAs). False
    // with the error box's text in `message` ("Fehler beim automatischen Exportieren:|...").
    bool RunUnattended(TUnattendedRun& run, std::string& message);
    // The interactive start with deliveries or a destination on the command line: after the
    // configuration is loaded, the deliveries are chosen as the open dialog chooses files and
    // the destination goes into the destination field.
    void ApplyStartInput();
    // The program's exit status: 1 once an unattended run has failed, else 0 (so that a
    // scheduler can tell, also when the user went on working in the window).
    int ExitStatus() const { return unattendedFailed_ ? 1 : 0; }

    // ---- Program options ("Options" section)
    bool OverrideOption();  // "Override", default true
    bool OpenFileOption();  // "OpenFile", default false
    void WriteOptions(bool openFile, bool override);
    // Clears every remembered answer, forces 1100 and 1020 again, and shows the notice.
    void ResetRememberedAnswers();

    // ---- The main window's rules
    // When the source list is empty and `sourceText` holds names (";"-separated, quotes keep a
    // ";"), checks and adds each; then the destination.
    void TakeOverFields(const std::string& sourceText, const std::string& destinationText);
    // The chosen files of the open dialog (checks, one error box for all invalid ones, the
    // replace-or-extend question 5000 when the list is not empty, the duplicate notice).
    TSourceChoice ChooseSources(const std::vector<std::string>& paths);
    // The user changed the source edit's text: the list is emptied, a text naming an existing
    // file becomes the only source.
    void SourceTextEdited(const std::string& text);
    // True when the source edit shows the several-files text (typing opens the batch editor).
    static bool IsSeveralFilesText(const std::string& text);
    // The display lines and the two edit fields, from the converter. The filter line shows the
    // "Override" option in force.
    TMainDisplay Display();
    // The source list editor on the converter's list, checking with the loader.
    std::unique_ptr<TfcSourceListEdit> BeginSourceEdit();
    // Closes the editor: "OK" keeps the edited list (a changed list marks the configuration
    // modified and resets the statistics); otherwise the opening list comes back exactly.
    void EndSourceEdit(TfcSourceListEdit& edit, bool accepted);
    // Statistics ("Aktualisieren": reset first; "Filter:" keeps computed ones). False with the
    // error box's text, empty after the user's cancel.
    bool ComputeStatistics(bool resetFirst, std::string& error);
    // The export: "Override" into the manager, Execute, then "OpenFile". False with the error
    // box's text, empty after the user's cancel.
    bool Export(std::string& error);
    // The close query after the window saved its position: "Last"/"ConfigFile", then the
    // save-changes question. False keeps the program open. `askFileName` is asked for a name
    // when ConfigFileName is empty (returns false when the user cancels).
    bool QueryClose(const std::function<bool(std::string& fileName)>& askFileName);

    // A long step runs (statistics, export, load, extraction). While it lets pending events run,
    // the operations that would change the sources or settings under it refuse and change nothing.
    bool Busy() const { return busy_; }

    // The overwrite question of the interactive run (installed as OnConfirmOverwrite).
    static bool AskOverwrite(const std::string& fileName);
    // Interactive mode asks before overwriting; the unattended run never does.
    void SetInteractive(bool interactive);

private:
    void CreateConverter();
    // Empties the source list and adds the files; raises with the message of the first one
    // refused.
    void ReplaceSources(const std::vector<std::string>& paths);
    void WriteStartValues();
    bool AddCheckedSource(const std::string& path, bool valid);

    TProductInfo product_;
    TStartOptions options_;
    ConverterFactory makeConverter_;
    IConverterDialogs* dialogs_ = nullptr;
    std::unique_ptr<TfcSettings> settings_;
    std::unique_ptr<TovHelp> help_;
    std::unique_ptr<TfcCustomConverter> converter_;
    bool interactive_ = false;
    bool busy_ = false;
    bool unattendedFailed_ = false;
};

}  // namespace vk
