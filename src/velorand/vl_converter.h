#pragma once
// The converter of the Velorand deliveries, the one the programs create:
// CreateFrame<TVLConverter>().
#include <string>

#include "converter/custom_converter.h"

namespace vk {

class TVLConverter : public TfcCustomConverter {
public:
    void CreateManager() override;
    std::string GetSourceDescription() const override;
    std::string GetSourceFilter() const override;
    void LoadFromFile(const std::string& path) override;
    void SaveToFile(const std::string& path) override;
};

}  // namespace vk
