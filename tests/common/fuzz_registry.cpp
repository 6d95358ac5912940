// Any settings file content must parse without crashing; what was read must write back into a
// file that reads the same and holds no bad lines, and the written file grows no faster than the
// input (each byte escaped at most as "\xHH"), however deep its keys.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vk::RegistryKey tree = vk::ParseRegistry(text);
    const std::string written = vk::SerializeRegistry(tree);
    if (written.size() > 64 + 4 * size) __builtin_trap();
    std::size_t bad = 1;
    const vk::RegistryKey again = vk::ParseRegistry(written, &bad);
    if (bad != 0 || vk::SerializeRegistry(again) != written) __builtin_trap();
    return 0;
}
