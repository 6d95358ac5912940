#include "converter/custom_converter.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/file_utils.h"
#include "common/format.h"
#include "converter/converter_texts.h"
#include "export/data_field_manager_export.h"
#include "export/export_formats.h"
#include "storage/var_pool.h"

namespace vk {

namespace {

constexpr std::int32_t kOuterBlockVersion = 1;

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

}  // namespace

TfcCustomConverter::TfcCustomConverter() = default;

TfcCustomConverter::~TfcCustomConverter() = default;

void TfcCustomConverter::AfterConstruction() {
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
    if (Manager) Manager->ResetStatistics();
    ErrorText.clear();
    if (!Exists(path)) ErrorText = Format(fc_texts::kConfigMissing, path);
}

std::string TfcCustomConverter::GetExportExtension() const {
    const TExportFilterClass* filterClass = FindExportFilterClass(ExportInfo.ExportFormat);
    return filterClass ? filterClass->Extension() : std::string();
}

std::string TfcCustomConverter::GetExportDescription() const {
    const TExportFilterClass* filterClass = FindExportFilterClass(ExportInfo.ExportFormat);
    return filterClass ? filterClass->Description() : std::string();
}

std::string TfcCustomConverter::GetExportFilter() const {
    const std::string extension = GetExportExtension();
    return GetExportDescription() + " (*." + extension + ")|*." + extension;
}

// ---- Execute

bool TfcCustomConverter::Execute() {
    ErrorText.clear();
    try {
        if (ExecuteSteps()) ExportResults();
    } catch (const std::exception& e) {
        ErrorText = e.what();
    }
    if (Manager && Manager->Loader) Manager->Loader->CloseFiles();
    return Succeeded();
}

bool TfcCustomConverter::ExecuteSteps() {
    if (!Manager || !Manager->Loader) {
        ErrorText = fc_texts::kNoSource;
        return false;
    }
    TfcSourceLoader& loader = *Manager->Loader;
    loader.CheckFiles();
    if (!loader.Succeeded()) {
        ErrorText = loader.ErrorText;
        return false;
    }
    if (!Manager->CheckFilters()) {
        ErrorText = Manager->ErrorText;
        return false;
    }
    const std::string& destination = ExportInfo.DestinationFile;
    if (!Manager->OverwriteFiles && Exists(destination)) {
        if (!OnConfirmOverwrite) {
            ErrorText = Format(fc_texts::kDestinationExists, destination);
            return false;
        }
        if (!OnConfirmOverwrite(destination)) {
            ErrorText = fc_texts::kUserAbort;
            return false;
        }
    }
    if (!CheckDestination()) return false;
    if (ExportInfo.WriteDescription && !CheckDescriptionFile()) return false;
    Manager->Run();
    ErrorText = Manager->ErrorText;
    return Succeeded();
}

void TfcCustomConverter::ExportResults() {
    const int count = Manager->ResultCount();
    const std::int32_t format = ExportInfo.ExportFormat;
    if (format == efExcel5 && count > kExcel5Limit) {
        ErrorText = Format(fc_texts::kRecordLimit, kExcel5Limit);
    } else if (format == efExcel97 && count > kExcel97Limit) {
        ErrorText = Format(fc_texts::kRecordLimit, kExcel97Limit);
    } else if (format == efXlsx && count > kXlsxLimit) {
        ErrorText = Format(fc_texts::kRecordLimit, kXlsxLimit);
    } else if (count > 0) {
        const std::string description = ExportInfo.WriteDescription ? ExportInfo.DescriptionFileName() : std::string();
        bool exported = false;
        try {
            if (ExportManager) {
                const TDataFieldDefsEx noFields;
                const TDataFieldDefs& fields = Manager->ExportFields ? *Manager->ExportFields->Defs : noFields;
                exported = ExportManager->Export(ExportInfo.DestinationFile, description, true,
                                                 ExportInfo.FormatOptions, fields, format);
            }
        } catch (const std::exception&) {
            exported = false;
        }
        if (!exported) {
            // Only the files this run was told to write are removed.
            RemoveQuietly(ExportInfo.DestinationFile);
            RemoveQuietly(description);
            ErrorText = fc_texts::kExportFailed;
        }
    } else if (Manager->Filters.AnyActive()) {
        ErrorText = fc_texts::kNoDataFiltered;
    } else {
        ErrorText = fc_texts::kNoData;
    }
}

bool TfcCustomConverter::CheckDestination() {
    const std::string& destination = ExportInfo.DestinationFile;
    if (destination.empty()) {
        ErrorText = fc_texts::kNoDestination;
        return false;
    }
    try {
        CheckFileName(destination, false, false, false);
    } catch (const std::exception&) {
        ErrorText = Format(fc_texts::kDestinationInvalid, destination);
        return false;
    }
    if (!ProbeFile(destination)) {
        ErrorText = Format(fc_texts::kDestinationNotCreated, destination);
        return false;
    }
    return true;
}

bool TfcCustomConverter::CheckDescriptionFile() {
    const std::string description = ExportInfo.DescriptionFileName();
    if (!ProbeFile(description)) {
        ErrorText = Format(fc_texts::kDescriptionNotCreated, description);
        return false;
    }
    return true;
}

// Writes a one-line text file and deletes it again: can the file be created there?
bool TfcCustomConverter::ProbeFile(const std::string& path) {
    {
        std::ofstream probe(path, std::ios::binary | std::ios::trunc);
        if (!probe) return false;
        probe << fc_texts::kAccessProbe << "\r\n";
        probe.close();
        if (!probe) {
            RemoveQuietly(path);
            return false;
        }
    }
    std::error_code ec;
    return std::filesystem::remove(path, ec) && !ec;
}

// ---- Configuration

void TfcCustomConverter::SaveConfiguration(TVarPool& pool) {
    pool.BeginBlock(kOuterBlockVersion);
    ExportInfo.SaveToPool(pool);
    Manager->SaveToPool(pool);
    Manager->Loader->Files.SaveToPool(pool);
    pool.EndBlock();
    Modified = false;
}

void TfcCustomConverter::LoadConfiguration(TVarPool& pool) {
    pool.BeginBlock(0, INT32_MAX);
    ExportInfo.LoadFromPool(pool);
    Manager->LoadFromPool(pool);
    Manager->Loader->Files.LoadFromPool(pool);
    pool.EndBlock();
    Modified = false;
}

}  // namespace vk
