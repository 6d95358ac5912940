// Any byte string as a redirect table: read or refused with an exception, never a crash; every
// address it yields is judged by the browser rule without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "news/description_reader.h"
#include "news/redirector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::TRedirectTable table;
    try {
        vk::ReadRedirectTable(text, "VLK", size % 2 ? 1 : 2, table);
    } catch (const vk::Exception&) {
        return 0;
    }
    for (const auto& [name, address] : table.Entries()) (void)vk::BrowserAddress(address);
    return 0;
}
