// Any line handed to the delimited parser ends in a filled record or "Unbekanntes Format.".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "velorand/vl_datensatz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    vk::TVLDatensatz d;
    try {
        d.ParseCsv(line);
    } catch (const vk::EVLDatensatzError& e) {
        // The field count is checked before any field is stored; a bad franking date stops
        // before the fields that follow it.
        if (std::strcmp(e.what(), "Unbekanntes Format.") == 0 ? !d.Header.UebgID.empty() : !d.Original.Na1.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    (void)d.Header.GetFehlercodeText();
    (void)d.Abrechnung.GetAbrProdAdressText();
    (void)d.Abrechnung.GetAbrProdRetoureText();
    return 0;
}
