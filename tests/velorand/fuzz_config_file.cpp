// Any bytes loaded as a configuration file end in a loaded converter or an Exception (never a
// crash or an absurd allocation). What loaded is saved again, and the saved file loads and saves
// to the same bytes (apart from the date in the header).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/exception.h"
#include "converter/config_file.h"
#include "converter/frame.h"
#include "velorand/vl_converter.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "vk_fuzz_cfg_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        // Archives named in an input are extracted below this folder only.
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        return fs::path(pattern);
    }();
    return folder;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The date of writing (8 bytes after the identifier and the format version) differs.
    const std::size_t date = std::strlen(vk::kConfigFileIdentifier) + 4;
    if (bytes.size() >= date + 8) bytes.replace(date, 8, 8, '\0');
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path input = Folder() / "eingabe.cfg";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto converter = vk::CreateFrame<vk::TVLConverter>();
    try {
        converter->LoadFromFile(input.string());
    } catch (const vk::Exception&) {
        return 0;
    }
    const fs::path first = Folder() / "erste.cfg";
    const fs::path second = Folder() / "zweite.cfg";
    converter->SaveToFile(first.string());
    auto again = vk::CreateFrame<vk::TVLConverter>();
    again->LoadFromFile(first.string());
    again->SaveToFile(second.string());
    if (ReadAll(first) != ReadAll(second)) __builtin_trap();
    return 0;
}
