#include "velorand/vl_converter.h"

#include "common/exception.h"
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

// The configuration file container is not available yet; these fail loudly until it is.
void TVLConverter::LoadFromFile(const std::string& path) {
    TfcCustomConverter::LoadFromFile(path);
    if (!Succeeded()) return;
    throw Exception("TVLConverter::LoadFromFile: configuration file container missing");
}

void TVLConverter::SaveToFile(const std::string&) {
    throw Exception("TVLConverter::SaveToFile: configuration file container missing");
}

}  // namespace vk
