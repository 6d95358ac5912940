/*
 * Holds the export settings and writes them as a versioned block of the configuration pool,
 * reading back older block layouts as well. Loading keeps the field definitions and keys of older
 * blocks aside in FieldDefs and LegacyFieldKeys. The description file's name is derived from the
 * destination.
 */
#include "converter/export_info.h"

#include <climits>
#include <filesystem>

#include "common/text_utils.h"
#include "converter/converter_texts.h"
#include "storage/var_pool.h"

namespace vk {

namespace {
constexpr std::int32_t kExportBlockVersion = 2;
}

// FieldDefs exists from construction, so LoadFromPool clears and fills it without a check.
TfcExportInfo::TfcExportInfo() : FieldDefs(std::make_unique<TDataFieldDefsEx>()) {}

std::string TfcExportInfo::DescriptionFileName() const {
    const std::filesystem::path destination(DestinationFile);
    const std::string folder = destination.parent_path().string();
    const std::string extension = destination.extension().string();
    std::string name = destination.filename().string();
    // For example, /out/report.xlsx gives the folder /out and the name report, so the result is
    // /out/report-descr.txt.
    if (!extension.empty()) name = FastReplace(name, extension, "", false);
    // When the folder and name together are blank, the placeholder text is returned instead of a
    // file name.
    if (CollapseBlanks(folder + name).empty()) return fc_texts::kNoDestinationChosen;
    const std::string file = name + "-descr.txt";
    return folder.empty() ? file : (std::filesystem::path(folder) / file).string();
}

void TfcExportInfo::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kExportBlockVersion);
    // An empty string fills the slot where older blocks kept a field key, so the layout lines up.
    pool.WriteString(std::string());
    pool.WriteString(DestinationFile);
    pool.WriteBoolean(WriteDescription);
    pool.WriteString(Reserved);
    pool.WriteInteger(ExportFormat);
    pool.WriteString(FormatOptions);
    pool.EndBlock();
}

void TfcExportInfo::LoadFromPool(TVarPool& pool) {
    const std::int32_t version = pool.BeginBlock(0, INT32_MAX);
    const std::string fieldKey = pool.ReadString();
    DestinationFile = pool.ReadString();
    WriteDescription = pool.ReadBoolean();
    Reserved = pool.ReadString();
    ExportFormat = pool.ReadInteger();
    FormatOptions = pool.ReadString();
    FieldDefs->Clear();
    // Version 2 no longer stores definitions, so FieldDefs stays empty for it.
    if (version < 2) FieldDefs->LoadFromPool(pool);
    LegacyFieldKeys.clear();
    // Version 0 kept one key in the first string; version 1 keeps a counted list after the
    // definitions.
    if (version == 0) LegacyFieldKeys.push_back(fieldKey);
    if (version == 1) {
        const std::int32_t count = pool.ReadInteger();
        for (std::int32_t i = 0; i < count; ++i) LegacyFieldKeys.push_back(pool.ReadString());
    }
    pool.EndBlock();
}

}  // namespace vk
