// Any text handed to the XML record parser ends in a record (possibly empty) or, for a franking
// date naming no calendar day, EVLDatensatzError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velorand/vl_datensatz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vk::TVLDatensatz d;
    try {
        d.ParseXml(text);
    } catch (const vk::EVLDatensatzError&) {
        return 0;
    }
    (void)d.Schicksaal.GetAdrMerkText();
    (void)d.Matrixcode.GetFrkArtText();
    return 0;
}
