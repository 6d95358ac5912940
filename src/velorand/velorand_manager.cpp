/*
 * Supplies the Velorand parts the base manager asks for through its Create hooks: two record
 * filters, six sort criteria, a TVelorandLoader and two TVelorandDataFieldManager instances. The
 * loader's file list gets VLArchiveMasks as its archive-mask callback. VelorandLoader casts the
 * base Loader back to TVelorandLoader without a check, so it and CurrentDatensatz depend on Loader
 * still holding what CreateLoader made.
 */
#include "velorand/velorand_manager.h"

#include <memory>

#include "converter/frame.h"
#include "velorand/velorand_loader.h"
#include "velorand/vl_converter_texts.h"

namespace vk {

namespace {

// Tags of the two field managers (nothing reads them).
constexpr std::int32_t kDataFieldsTag = 0;
constexpr std::int32_t kExportFieldsTag = 0;

}  // namespace

// Ignores the archive name, so every archive gets the same three masks; they are appended, and
// masks is not cleared first.
void VLArchiveMasks(const std::string&, std::vector<std::string>& masks) {
    masks.push_back("*.txt");
    masks.push_back("*.csv");
    masks.push_back("*.xml");
}

void TVelorandManager::CreateFilters() {
    // Clearing first lets the hook run again without adding the filters twice.
    Filters.Clear();
    Filters.AddFilter(vl_texts::kFilterAdrMerkKey, vl_texts::kFilterAdrMerkCaption, CompareNumeric,
                      vl_texts::kFilterAdrMerkFormat, true, vl_texts::kFilterAdrMerkDescription,
                      vl_texts::kFilterAdrMerkPlural);
    Filters.AddFilter(vl_texts::kFilterVelRndIDKey, vl_texts::kFilterVelRndIDCaption, CompareNumeric, std::string(),
                      false, vl_texts::kFilterVelRndIDDescription, vl_texts::kFilterVelRndIDPlural);
}

void TVelorandManager::CreateSortFields() {
    SortFields.Clear();
    SortFields.Add(vl_texts::kSortVelRndID, vlSortVelRndID);
    SortFields.Add(vl_texts::kSortAdrMerk, vlSortAdrMerk);
    SortFields.Add(vl_texts::kSortFrkDat, vlSortFrkDat);
    SortFields.Add(vl_texts::kSortSdgNr, vlSortSdgNr);
    SortFields.Add(vl_texts::kSortKdInfoDMC, vlSortKdInfoDMC);
    SortFields.Add(vl_texts::kSortUebgID, vlSortUebgID);
}

void TVelorandManager::CreateLoader() {
    auto loader = std::make_unique<TVelorandLoader>();
    loader->Files.OnGetArchiveMasks = &VLArchiveMasks;
    Loader = std::move(loader);
}

void TVelorandManager::CreateDataFieldManagers() {
    DataFields = std::make_unique<TVelorandDataFieldManager>(kDataFieldsTag);
    ExportFields = std::make_unique<TVelorandDataFieldManager>(kExportFieldsTag);
}

TVelorandLoader& TVelorandManager::VelorandLoader() const { return static_cast<TVelorandLoader&>(*Loader); }

const TVLDatensatz& TVelorandManager::CurrentDatensatz() const { return VelorandLoader().Datensatz(); }

bool TVelorandManager::CurrentSourceFile(std::string& fileName, std::string& archiveName) const {
    const TfcSourceLoader& loader = *Loader;
    // A negative or too-large index returns false and leaves both output strings untouched.
    if (loader.CurrentFile < 0 || loader.CurrentFile >= loader.Files.Count()) return false;
    const TfcSourceFile& file = loader.Files.Items(loader.CurrentFile);
    fileName = file.FileName;
    archiveName = file.ArchiveName;
    return true;
}

}  // namespace vk
