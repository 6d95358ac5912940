#pragma once
// The converter the main window talks to: owns the record manager and the export information,
// checks sources, filters and destination, runs the manager and hands the result to the export
// run. Every operation reports its result through ErrorText (empty = success) and the outcome
// beside it (common/operation_result.h).
//
// A record format fills CreateManager and SaveToFile (and LoadFromFile for its configuration
// container) and is made with CreateFrame<T>().
#include <functional>
#include <memory>
#include <string>

#include "common/operation_result.h"
#include "common/user_interaction.h"
#include "converter/custom_manager.h"
#include "converter/export_info.h"
#include "export/export_run.h"

namespace vk {

class IConverterDialogs;

class TVarPool;

class TfcCustomConverter : public TOperationResult {
public:
    // May an existing destination be replaced?
    using ConfirmOverwriteEvent = std::function<bool(const std::string& fileName)>;

    // The remembered answer of the question "open the created file?".
    static constexpr int kOpenFileDialogNumber = 1100;

    TfcCustomConverter();
    virtual ~TfcCustomConverter();
    TfcCustomConverter(const TfcCustomConverter&) = delete;
    TfcCustomConverter& operator=(const TfcCustomConverter&) = delete;

    // CreateManager, then CreateExportManager (CreateFrame calls it).
    void AfterConstruction();

    // ---- Virtual operations, in slot order
    // Creates ExportManager: the export run over the manager's two field managers.
    virtual void CreateExportManager();
    // Creates Manager (CreateFrame<TDerivedManager>(...)).
    virtual void CreateManager() = 0;
    // Called before every opening of the export settings dialog. Base: nothing to clear.
    virtual void ClearExportOptions();
    virtual std::string GetSourceDescription() const;  // base: empty
    virtual std::string GetSourceFilter() const;  // base: "Alle Dateien (*.*)|*.*"
    // Base: resets the statistics, clears the results and ErrorText, and notes a missing file in
    // ErrorText. A derived converter then opens its configuration file, calls LoadConfiguration
    // and closes it; errors of the container propagate.
    virtual void LoadFromFile(const std::string& path);
    // Opens the configuration file for writing, SaveConfiguration, closes it.
    virtual void SaveToFile(const std::string& path) = 0;

    // ---- Frame
    // One complete conversion run; false with the reason in ErrorText.
    bool Execute();
    // Extension (without dot) and description of the export format ExportFormat; empty for an
    // unknown format.
    std::string GetExportExtension() const;
    std::string GetExportDescription() const;
    // Save-dialog filter: description, " (*.", extension, ")|*.", extension.
    std::string GetExportFilter() const;
    bool CheckDestination();
    bool CheckDescriptionFile();
    // The destination and the description file must be none of the sources (single files,
    // archives and what was extracted from them; the same file also through a link) and not
    // the configuration file: false with the message in ErrorText.
    bool CheckOutputsAreNotInputs();
    // The export settings dialog on the converter's settings: accepted, its format, options and
    // description flag are taken over and Modified is set; cancelled, the export field list is
    // restored exactly. False when cancelled or the converter has no Dialogs.
    bool EditExportFormat(TWindowRef owner = {});
    // The filter and sort dialog on working copies of the manager's filters and sort order:
    // accepted, they are applied, the results cleared, the settings stored and Modified set;
    // cancelled, nothing changes.
    bool EditFilter(TWindowRef owner = {});

    // The configuration file's content (outer block with export, manager and source list blocks).
    // LoadConfiguration sets Modified to false; SaveConfiguration does too.
    void SaveConfiguration(TVarPool& pool);
    void LoadConfiguration(TVarPool& pool);

    bool Modified = false;
    // The configuration file last loaded or saved (an export never replaces it).
    std::string ConfigFile;
    TfcExportInfo ExportInfo;
    std::unique_ptr<TfcCustomManager> Manager;
    std::unique_ptr<IExportRun> ExportManager;
    ConfirmOverwriteEvent OnConfirmOverwrite;
    // The dialogs of the Edit operations (not owned), given by the session that made the
    // converter; none without windows.
    IConverterDialogs* Dialogs = nullptr;

private:
    bool ExecuteSteps();
    void ExportResults();
    bool ProbeFile(const std::string& path);
};

}  // namespace vk
