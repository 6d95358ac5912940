// Option texts come from configuration files: any text must end in readable options (or the
// defaults), and the options a filter reports must read back to themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/ascii_export_filter.h"
#include "export/xml_export_filter.h"

namespace {

template <class Filter>
void RoundTrip(const std::string& text) {
    Filter filter("fuzz.out");
    filter.SetOptions(text);
    const std::string options = filter.GetOptions();
    Filter copy("fuzz.out");
    copy.SetOptions(options);
    if (copy.GetOptions() != options) __builtin_trap();
    filter.CheckText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<vk::TASCIIExportFilter>(text);
    RoundTrip<vk::TASCIIFixExportFilter>(text);
    RoundTrip<vk::TXMLExportFilter>(text);
    return 0;
}
