// Any bytes as a delimited or XML delivery: the format check, the position scan and the reading
// of every record end in a count, records or a message, and the positions describe the file:
// in file order, inside it, never overlapping.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velorand/velorand_loader.h"

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

std::string TempPath(const char* extension) {
    if (Folder().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vk_fuzz_positions_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        Folder() = pattern;
        std::atexit(&RemoveFolder);
    }
    return Folder() + "/delivery" + extension;
}

void Check(const std::string& bytes, const char* extension) {
    const std::string path = TempPath(extension);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    vk::TVelorandLoader loader;
    vk::TfcSourceFile file(path, true);
    std::string message;
    (void)loader.CheckFile(file, message);
    const int count = loader.GetRecordCount(file);
    std::int64_t end = 0;
    for (int i = 0; i < count; ++i) {
        const vk::TfcRecPos& pos = file.Positions[i];
        if (pos.Offset < end || pos.Length < 0 || pos.Offset + pos.Length > static_cast<std::int64_t>(bytes.size())) {
            __builtin_trap();
        }
        end = pos.Offset + pos.Length;
        loader.ErrorText.clear();
        loader.ReadRecord(file, i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes, ".csv");
    Check(bytes, ".xml");
    return 0;
}
