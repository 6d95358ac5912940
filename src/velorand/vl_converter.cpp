#include "velorand/vl_converter.h"

#include "converter/config_file.h"
#include "converter/converter_texts.h"
#include "converter/frame.h"
#include "velorand/velorand_manager.h"
#include "velorand/vl_converter_texts.h"

namespace vk {

void TVLConverter::CreateManager() {
    // Without folder: the Velorand data needs no postcode/place suggestion.
    Manager = CreateFrame<TVelorandManager>();
}

std::string TVLConverter::GetSourceDescription() const { return vl_texts::kSourceDescription; }

std::string TVLConverter::GetSourceFilter() const {
    return std::string(vl_texts::kSourceFilter) + fc_texts::kAllFilesFilter;
}

// ---- Configuration file (shared with the frame, see converter/config_file.h)

void TVLConverter::LoadFromFile(const std::string& path) {
    TfcCustomConverter::LoadFromFile(path);
    LoadConfigFile(*this, path);
}

void TVLConverter::SaveToFile(const std::string& path) { SaveConfigFile(*this, path); }

}  // namespace vk
