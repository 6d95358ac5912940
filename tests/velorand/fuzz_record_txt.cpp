// Any bytes handed to the fixed-width parser end in a filled record or EVLDatensatzError; every
// text fits its column (counted in characters) and carries no surrounding blanks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/codepage.h"
#include "velorand/vl_datensatz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    vk::TVLDatensatz d;
    try {
        d.ParseTxt(bytes);  // mostly the wrong size
    } catch (const vk::EVLDatensatzError&) {
    }
    bytes.resize(vk::kVLTxtRecordSize, ' ');  // and as one record
    try {
        d.ParseTxt(bytes);
    } catch (const vk::EVLDatensatzError&) {
        return 0;
    }
    for (int f = 0; f <= vk::kVLFieldCount; ++f) {
        const vk::TVLConstFieldRef ref = d.Field(f);
        if (!ref.Text) continue;
        const auto width = static_cast<std::size_t>(vk::VLFields[static_cast<std::size_t>(f)].Len);
        if (vk::Utf8Length(*ref.Text) > width) __builtin_trap();
        if (!ref.Text->empty() && static_cast<unsigned char>(ref.Text->front()) <= ' ') __builtin_trap();
    }
    (void)d.Header.GetFehlercodeText();
    return 0;
}
