// Archive extraction on arbitrary bytes: must never crash, never write outside its folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/exception.h"
#include "converter/zip_extract.h"

namespace fs = std::filesystem;

namespace {

fs::path Workspace() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz_zip_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path workspace = Workspace();
    const fs::path archive = workspace / "input.zip";
    const fs::path folder = workspace / "out";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::create_directory(folder);
    try {
        // A small limit keeps every run fast; the rule itself is the same.
        vk::ExtractArchive(archive.string(), folder.string(), {"*", "*.txt"}, 1 << 22);
    } catch (const vk::Exception&) {
        // Damaged and oversized archives end in their message.
    }
    // Nothing may have appeared beside the archive and the extraction folder.
    for (const auto& entry : fs::directory_iterator(workspace)) {
        if (entry.path() != archive && entry.path() != folder) std::abort();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove(archive, ec);
    return 0;
}
