#pragma once
// The record manager of the Velorand deliveries: two record filters (address attribute and
// Velorand identifier), six sort criteria, the Velorand loader and the Velorand field catalogue.
// Made with CreateFrame<TVelorandManager>().
#include <string>

#include "converter/custom_manager.h"
#include "velorand/velorand_data_field_manager.h"

namespace vk {

class TVelorandLoader;

class TVelorandManager : public TfcCustomManager, public IVelorandFieldSource {
public:
    explicit TVelorandManager(std::string folder = {}) : TfcCustomManager(std::move(folder)) {}

    void CreateFilters() override;
    void CreateSortFields() override;
    void CreateLoader() override;
    void CreateDataFieldManagers() override;

    // IVelorandFieldSource
    const TVLDatensatz& CurrentDatensatz() const override;
    bool CurrentSourceFile(std::string& fileName, std::string& archiveName) const override;

    TVelorandLoader& VelorandLoader() const;
};

// The archive masks of a delivery ZIP: "*.txt", "*.csv", "*.xml".
void VLArchiveMasks(const std::string& archive, std::vector<std::string>& masks);

}  // namespace vk
