/*
 * Runs one conversion as a chain of checks that each stop at the first failure and record the
 * reason through SetFailed, SetCancelled or TakeResult. The order is: sources, filters, outputs
 * against inputs, overwrite confirmation, destination and description file, then the manager's run
 * and the export. Execute turns any std::exception into the failure reason and afterwards closes
 * the loader's files. The two Edit operations give copies or saved state to the optional Dialogs
 * and apply them only on OK. The configuration is one versioned outer block holding export info,
 * manager and source list, in a fixed order.
 */
#include "converter/custom_converter.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/atomic_file.h"
#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/format.h"
#include "common/message_box.h"
#include "converter/converter_dialogs.h"
#include "converter/converter_texts.h"
#include "export/data_field_manager_export.h"
#include "export/export_formats.h"
#include "storage/var_pool.h"

namespace vk {

namespace {

// The version SaveConfiguration writes for the outer block.
constexpr std::int32_t kOuterBlockVersion = 1;

bool Exists(const std::string& path) {
    std::error_code ec;
    // An empty path counts as missing, and a filesystem error reported through ec also gives
    // false.
    return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

TfcCustomConverter::TfcCustomConverter() = default;

TfcCustomConverter::~TfcCustomConverter() = default;

void TfcCustomConverter::AfterConstruction() {
    // The order matters: the export run is wired to Manager's field managers, so Manager must
    // exist first.
    CreateManager();
    CreateExportManager();
}

void TfcCustomConverter::CreateExportManager() {
    auto run = std::make_unique<TDataFieldManagerExport>();
    if (Manager) {
        run->SetDataFields(Manager->DataFields.get());
        run->SetExportFields(Manager->ExportFields.get());
    }
    run->SetDialogNumber(kOpenFileDialogNumber);
    ExportManager = std::move(run);
}

void TfcCustomConverter::ClearExportOptions() {}

std::string TfcCustomConverter::GetSourceDescription() const { return {}; }

std::string TfcCustomConverter::GetSourceFilter() const { return fc_texts::kAllFilesFilter; }

void TfcCustomConverter::LoadFromFile(const std::string& path) {
    // Statistics and the result are reset before the existence check, so a missing file leaves
    // only the missing-file message.
    if (Manager) Manager->ResetStatistics();
    SetSucceeded();
    if (!Exists(path)) SetFailed(Format(fc_texts::kConfigMissing, KeepBars(path)));
}

std::string TfcCustomConverter::GetExportExtension() const {
    const TExportFormat* format = FindExportFormat(ExportInfo.ExportFormat);
    return format ? format->Extension : std::string();
}

std::string TfcCustomConverter::GetExportDescription() const {
    const TExportFormat* format = FindExportFormat(ExportInfo.ExportFormat);
    return format ? format->Description : std::string();
}

std::string TfcCustomConverter::GetExportFilter() const {
    const std::string extension = GetExportExtension();
    // For a format with description D and extension csv this gives "D (*.csv)|*.csv"; an unknown
    // format gives " (*.)|*.".
    return GetExportDescription() + " (*." + extension + ")|*." + extension;
}

// ---- Execute

bool TfcCustomConverter::Execute() {
    // The result is reset first, so a failure from a previous run does not carry over.
    SetSucceeded();
    try {
        if (ExecuteSteps()) ExportResults();
    } catch (const std::exception& e) {
        // Any std::exception from the checks, the run or the export becomes the failure reason
        // instead of escaping.
        SetFailed(e);
    }
    // The source files are closed whether the run succeeded, failed at a check or threw.
    if (Manager && Manager->Loader) Manager->Loader->CloseFiles();
    return Succeeded();
}

bool TfcCustomConverter::ExecuteSteps() {
    if (!Manager || !Manager->Loader) {
        SetFailed(fc_texts::kNoSource);
        return false;
    }
    TfcSourceLoader& loader = *Manager->Loader;
    // The loader's outcome, and below the manager's, is taken over through TakeResult, so its own
    // message becomes the converter's.
    loader.CheckFiles();
    if (!loader.Succeeded()) {
        TakeResult(loader);
        return false;
    }
    if (!Manager->CheckFilters()) {
        TakeResult(*Manager);
        return false;
    }
    // Outputs are checked against inputs before the overwrite question, so a destination that is a
    // source is refused without asking.
    if (!CheckOutputsAreNotInputs()) return false;
    const std::string& destination = ExportInfo.DestinationFile;
    // The question is asked only when overwriting is off and the file exists. Without a handler
    // this is a failure; a declined answer counts as cancelled, not failed.
    if (!Manager->OverwriteFiles && Exists(destination)) {
        if (!OnConfirmOverwrite) {
            SetFailed(Format(fc_texts::kDestinationExists, KeepBars(destination)));
            return false;
        }
        if (!OnConfirmOverwrite(destination)) {
            SetCancelled();
            return false;
        }
    }
    // The destination probe runs only after the person has agreed to replace the file.
    if (!CheckDestination()) return false;
    if (ExportInfo.WriteDescription && !CheckDescriptionFile()) return false;
    // The manager runs last, and its outcome decides whether Execute goes on to export.
    Manager->Run();
    TakeResult(*Manager);
    return Succeeded();
}

void TfcCustomConverter::ExportResults() {
    const int count = Manager->ResultCount();
    const std::int32_t format = ExportInfo.ExportFormat;
    const TExportFormat* exportFormat = FindExportFormat(format);
    // A negative MaxRecords means no limit; with MaxRecords 100 and 150 results the run fails
    // before anything is written.
    if (exportFormat && exportFormat->MaxRecords >= 0 && count > exportFormat->MaxRecords) {
        SetFailed(Format(fc_texts::kRecordLimit, exportFormat->MaxRecords));
    } else if (count > 0) {
        const std::string description = ExportInfo.WriteDescription ? ExportInfo.DescriptionFileName() : std::string();
        bool exported = false;
        try {
            if (ExportManager) {
                const TDataFieldDefsEx noFields;
                // Without an export field manager, the empty local list is passed; it lives in
                // this block, so the reference stays valid for the call.
                const TDataFieldDefs& fields = Manager->ExportFields ? *Manager->ExportFields->Defs : noFields;
                exported = ExportManager->Export(ExportInfo.DestinationFile, description, true,
                                                 ExportInfo.FormatOptions, fields, format);
            }
        } catch (const std::exception&) {
            // A throwing export is treated as a failed one, so the cancellation check below still
            // runs.
            exported = false;
        }
        // A failed or cancelled export leaves nothing of its own behind and the previous files
        // as they were (the export run replaces them only on success).
        if (ExportManager && ExportManager->Cancelled())
            SetCancelled();
        else if (!exported)
            SetFailed(fc_texts::kExportFailed);
    } else if (Manager->Filters.AnyActive()) {
        // Zero results: the message says whether the active filters removed everything.
        SetFailed(fc_texts::kNoDataFiltered);
    } else {
        SetFailed(fc_texts::kNoData);
    }
}

bool TfcCustomConverter::CheckDestination() {
    // Three stages, each with its own message: empty name, rejected name, not writable.
    const std::string& destination = ExportInfo.DestinationFile;
    if (destination.empty()) {
        SetFailed(fc_texts::kNoDestination);
        return false;
    }
    try {
        // Any exception from CheckFileName is replaced by a message that names the destination.
        CheckFileName(destination, false, false, false);
    } catch (const std::exception&) {
        SetFailed(Format(fc_texts::kDestinationInvalid, KeepBars(destination)));
        return false;
    }
    if (!ProbeFile(destination)) {
        SetFailed(Format(fc_texts::kDestinationNotCreated, KeepBars(destination)));
        return false;
    }
    return true;
}

namespace {

// The same file, also through links or another spelling of its path; false when either is missing.
bool SameFile(const std::string& a, const std::string& b) {
    // Empty names, such as an unset ArchiveName or ConfigFile, never match.
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

}  // namespace

bool TfcCustomConverter::CheckOutputsAreNotInputs() {
    // The description file is checked only when one will be written.
    std::vector<std::string> outputs{ExportInfo.DestinationFile};
    if (ExportInfo.WriteDescription) outputs.push_back(ExportInfo.DescriptionFileName());
    const TfcSourceFiles& files = Manager->Loader->Files;
    for (const std::string& output : outputs) {
        for (int i = 0; i < files.Count(); ++i) {
            const TfcSourceFile& file = files.Items(i);
            // ArchiveName is compared as well, so an output cannot replace the archive an entry
            // came from.
            if (SameFile(output, file.FileName) || SameFile(output, file.ArchiveName)) {
                SetFailed(Format(fc_texts::kDestinationIsSource, KeepBars(output)));
                return false;
            }
        }
        // The comparison with ConfigFile runs once per output, after all sources have been
        // checked.
        if (SameFile(output, ConfigFile)) {
            SetFailed(Format(fc_texts::kDestinationIsConfig, KeepBars(output)));
            return false;
        }
    }
    return true;
}

bool TfcCustomConverter::CheckDescriptionFile() {
    const std::string description = ExportInfo.DescriptionFileName();
    // The same probe as for the destination, but with the description file's own message.
    if (!ProbeFile(description)) {
        SetFailed(Format(fc_texts::kDescriptionNotCreated, KeepBars(description)));
        return false;
    }
    return true;
}

// Can the file be written there? A new file beside it is created and removed again; an existing
// file must be a writable file. Nothing that exists is changed: the previous export stays until
// the new one has succeeded.
bool TfcCustomConverter::ProbeFile(const std::string& path) {
    std::error_code ec;
    // With ec, status does not throw; on an error the status does not count as existing, and the
    // probe below decides.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status)) {
        // An existing directory, or a file without write permission, is refused before anything is
        // created.
        if (!std::filesystem::is_regular_file(status) || ::access(path.c_str(), W_OK) != 0) return false;
    }
    try {
        // Commit is never called on the probe; any exception from creating or writing it gives
        // false.
        TAtomicFile probe(path);
        probe.Write(std::string(fc_texts::kAccessProbe) + "\r\n");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Dialogs

bool TfcCustomConverter::EditExportFormat(TWindowRef owner) {
    IConverterDialogs* dialogs = Dialogs;
    // Without dialogs, a manager or an export field manager, nothing is opened and nothing
    // changes.
    if (!dialogs || !Manager || !Manager->ExportFields) return false;
    TExportSettingsRequest request;
    request.DataFields = Manager->DataFields.get();
    request.ExportFields = Manager->ExportFields.get();
    request.FormatID = ExportInfo.ExportFormat;
    request.FormatOptions = ExportInfo.FormatOptions;
    request.WriteDescription = ExportInfo.WriteDescription;
    request.DescriptionFileName = ExportInfo.DescriptionFileName();
    ClearExportOptions();
    // The copy is taken before the defaults are filled in, so cancelling also removes those
    // defaults.
    TDataFieldDefsEx saved;
    saved.Assign(*Manager->ExportFields->Defs);
    TDataFieldDefs& list = *Manager->ExportFields->Defs;
    // An empty export field list starts from the catalogue's default fields.
    if (list.Count() == 0 && Manager->DataFields && Manager->DataFields->OnGetDefaultFields)
        Manager->DataFields->OnGetDefaultFields(list);
    if (!dialogs->ExecuteExportSettings(owner, request)) {
        Manager->ExportFields->Defs->Assign(saved);
        return false;
    }
    Modified = true;
    // Only accepted values reach ExportInfo; DescriptionFileName goes into the dialog only, and
    // the field list was already edited in place.
    ExportInfo.ExportFormat = request.FormatID;
    ExportInfo.FormatOptions = request.FormatOptions;
    ExportInfo.WriteDescription = request.WriteDescription;
    return true;
}

bool TfcCustomConverter::EditFilter(TWindowRef owner) {
    IConverterDialogs* dialogs = Dialogs;
    if (!dialogs || !Manager) return false;
    TFilterEditRequest request;
    // The dialog works on copies, so the manager stays unchanged unless OK passes the check below.
    request.Filters.Assign(Manager->Filters);
    request.SortFields = Manager->SortFields;
    if (!dialogs->ExecuteFilterDialog(owner, request)) return false;
    std::string message;
    if (FirstActiveFilterWithoutValue(request, message) >= 0) return false;  // never applied half-chosen
    Manager->Filters.Assign(request.Filters);
    Manager->SortFields = request.SortFields;
    // Old results are cleared because they came from the previous filters and sort order.
    Manager->ClearResults();
    Manager->StoreSettings();
    Modified = true;
    return true;
}

// ---- Configuration

void TfcCustomConverter::SaveConfiguration(TVarPool& pool) {
    // The block order must match LoadConfiguration exactly: export info, manager, source files.
    // Both methods need Manager and its Loader.
    pool.BeginBlock(kOuterBlockVersion);
    ExportInfo.SaveToPool(pool);
    Manager->SaveToPool(pool);
    Manager->Loader->Files.SaveToPool(pool);
    pool.EndBlock();
    // Modified is cleared only after the whole block is written; an exception leaves it set.
    Modified = false;
}

void TfcCustomConverter::LoadConfiguration(TVarPool& pool) {
    // Reads the three blocks in the order SaveConfiguration wrote them.
    pool.BeginBlock(0, INT32_MAX);
    ExportInfo.LoadFromPool(pool);
    Manager->LoadFromPool(pool);
    Manager->Loader->Files.LoadFromPool(pool);
    pool.EndBlock();
    Modified = false;
}

}  // namespace vk
