#include "converter/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/format.h"
#include "common/text_utils.h"
#include "converter/custom_converter.h"
#include "storage/storage_texts.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// The file a save replaces: a symbolic link is followed, so the link stays a link.
std::string SaveTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

// A new empty file beside `target`; raises the error of the target's folder when none can be made.
std::string CreateSibling(const std::string& target) {
    std::string pattern = target + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        throw Exception(Format(storage_texts::kOpenFailed, target, errno));
    }
    // The new file gets the old file's permissions, or those a newly created file would get.
    struct stat old {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    return pattern;
}

}  // namespace

TVLCConfigFile::TVLCConfigFile(std::string fileName, std::string displayName)
    : TFileVarPool(std::move(fileName)), displayName_(std::move(displayName)) {}

std::string TVLCConfigFile::GetName() const {
    return displayName_.empty() ? TFileVarPool::GetName() : "\"" + displayName_ + "\"";
}

void LoadConfigFile(TfcCustomConverter& converter, const std::string& path) {
    TVLCConfigFile file(path);
    file.Open(vpmRead);
    converter.LoadConfiguration(file);
    file.Close();
}

void SaveConfigFile(TfcCustomConverter& converter, const std::string& path) {
    const std::string target = SaveTarget(path);
    const std::string temporary = CreateSibling(target);
    try {
        TVLCConfigFile file(temporary, path);
        file.Open(vpmWrite);
        converter.SaveConfiguration(file);
        file.Close();
        std::error_code ec;
        fs::rename(temporary, target, ec);
        if (ec) throw Exception(Format(storage_texts::kWriteFailed, path, ec.value()));
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(temporary, ec);
        // Messages of the data pool name the file written; the user knows the configuration file.
        throw Exception(FastReplace(e.what(), temporary, path));
    }
}

}  // namespace vk
