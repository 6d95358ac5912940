#pragma once
// The converter the main window talks to: owns the record manager and the export information,
// checks sources, filters and destination, runs the manager and hands the result to the export
// run. Every operation reports failure through ErrorText (empty = success).
//
// A record format fills CreateManager and SaveToFile (and LoadFromFile for its configuration
// container) and is made with CreateFrame<T>().
#include <functional>
#include <memory>
#include <string>

#include "converter/custom_manager.h"
#include "converter/export_info.h"
#include "export/export_run.h"

namespace vk {

class TVarPool;

class TfcCustomConverter {
public:
    // May an existing destination be replaced?
    using ConfirmOverwriteEvent = std::function<bool(const std::string& fileName)>;

    // The remembered answer of the question "open the created file?".
    static constexpr int kOpenFileDialogNumber = 1100;

    // Largest result of the spreadsheet formats.
    static constexpr int kExcel5Limit = 16383;
    static constexpr int kExcel97Limit = 65535;
    static constexpr int kXlsxLimit = 1048575;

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
    virtual std::string GetSourceFilter() const;       // base: "Alle Dateien (*.*)|*.*"
    // Base: resets the statistics, clears the results and ErrorText, and notes a missing file in
    // ErrorText. A derived converter then opens its configuration file, calls LoadConfiguration
    // and closes it; errors of the container propagate.
    virtual void LoadFromFile(const std::string& path);
    // Opens the configuration file for writing, SaveConfiguration, closes it.
    virtual void SaveToFile(const std::string& path) = 0;

    // ---- Frame
    // One complete conversion run; false with the reason in ErrorText.
    bool Execute();
    bool Succeeded() const { return ErrorText.empty(); }
    // Extension (without dot) and description of the export format ExportFormat; empty for an
    // unknown format.
    std::string GetExportExtension() const;
    std::string GetExportDescription() const;
    // Save-dialog filter: description, " (*.", extension, ")|*.", extension.
    std::string GetExportFilter() const;
    bool CheckDestination();
    bool CheckDescriptionFile();
    // The configuration file's content (outer block with export, manager and source list blocks).
    // LoadConfiguration sets Modified to false; SaveConfiguration does too.
    void SaveConfiguration(TVarPool& pool);
    void LoadConfiguration(TVarPool& pool);

    std::string ErrorText;
    bool Modified = false;
    TfcExportInfo ExportInfo;
    std::unique_ptr<TfcCustomManager> Manager;
    std::unique_ptr<IExportRun> ExportManager;
    ConfirmOverwriteEvent OnConfirmOverwrite;

private:
    bool ExecuteSteps();
    void ExportResults();
    bool ProbeFile(const std::string& path);
};

}  // namespace vk
