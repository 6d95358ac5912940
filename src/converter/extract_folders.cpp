#include "converter/extract_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "common/file_utils.h"
#include "common/format.h"
#include "converter/converter_texts.h"
#include "converter/source_files.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtractName = "ovfc.tmp";
constexpr const char* kExtractPattern = "ovfc%d.tmp";

// The open, locked folders of this process by path. The lock lives as long as the descriptor.
std::mutex heldMutex;
std::map<std::string, int> heldFolders;

bool IsExtractFolderName(const std::string& name) {
    if (name == kExtractName) return true;
    if (name.size() <= 8 || !name.starts_with("ovfc") || !name.ends_with(".tmp")) return false;
    const std::string number = name.substr(4, name.size() - 8);
    return number.find_first_not_of("0123456789") == std::string::npos;
}

int OpenFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// True when `fd` still is the folder named `folder`.
bool StillNamed(int fd, const std::string& folder) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(folder.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::string MakeExtractFolder() {
    const std::string temp = TempFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The first free one of "ovfc.tmp", "ovfc2.tmp", ...; creating it exclusively guards
        // against a name taken meanwhile.
        const std::string folder = UniqueName(temp, kExtractName, kExtractPattern);
        if (::mkdir(folder.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const int fd = OpenFolder(folder);
        if (fd < 0) continue;
        // Waits only while another start removes the folder: it took the lock between mkdir and
        // here, because the new folder looked like one left behind.
        if (::flock(fd, LOCK_EX) == 0 && StillNamed(fd, folder)) {
            const std::lock_guard lock(heldMutex);
            heldFolders[folder] = fd;
            return folder;
        }
        ::close(fd);
    }
    throw ESourceFileError(Format(fc_texts::kTempFolderFailed, temp));
}

void ReleaseExtractFolder(const std::string& folder) {
    const std::lock_guard lock(heldMutex);
    const auto it = heldFolders.find(folder);
    if (it == heldFolders.end()) return;
    ::close(it->second);
    heldFolders.erase(it);
}

int RemoveOrphanedExtractFolders() {
    int removed = 0;
    try {
        std::error_code ec;
        for (fs::directory_iterator it(TempFolder(), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!IsExtractFolderName(name) || !it->is_directory(ec) || it->is_symlink(ec)) continue;
            const std::string folder = it->path().string();
            const int fd = OpenFolder(folder);
            if (fd < 0) continue;
            // A folder some process still holds (this one included) stays.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, folder) && DeleteFolder(folder)) ++removed;
            ::close(fd);
        }
    } catch (const std::exception&) {
        // No temporary folder to be had: nothing to clean up either.
    }
    return removed;
}

}  // namespace vk
