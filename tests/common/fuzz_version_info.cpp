// Any file image must be read without crashing or reading outside it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/version_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = vk::ParseVersionRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    if (record) (void)record->Entry("ProductVersion");
    return 0;
}
