#pragma once
// ZIP archives for tests, made with libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace vk::testsupport {

// Writes an archive at `path` with the entries (name, content); a name ending in "@" is stored
// as a symbolic link whose target is its content. Returns the path.
inline std::string WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    if (!z) return path;
    for (const auto& [entryName, content] : entries) {
        const bool link = !entryName.empty() && entryName.back() == '@';
        const std::string stored = link ? entryName.substr(0, entryName.size() - 1) : entryName;
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(z, stored.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0) << stored;
        if (link) zip_file_set_external_attributes(z, index, 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

}  // namespace vk::testsupport
