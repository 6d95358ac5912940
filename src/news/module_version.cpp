/*
 * Answers the update check's question about one module's installed version. QueryModuleVersion
 * resolves the directory key to a folder and refuses names that are not a plain file name. It then
 * examines the path without blocking, and only for a regular file reads the version the kind asks
 * for: program version record, pool data version, index header or modification time. Each failure
 * maps to a negative constant for no folder, a missing file or a failed query.
 */
#include "news/module_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/settings.h"
#include "common/version_info.h"
#include "news/idx_version_info.h"
#include "news/news_items.h"
#include "storage/file_data_pool.h"

namespace vk {

namespace {

std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty folder, which QueryModuleVersion reports as
    // kVersionNoDirectory.
    return ec ? std::string() : exe.parent_path().string();
}

enum class FileKind { Missing, Regular, Other };

// Opened without blocking (a FIFO or device put there must not stall the check).
FileKind ExamineFile(const std::string& path, TDateTime& modified) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Only ENOENT and ENOTDIR count as a missing file; a permission error or any other open
    // failure gives Other and so kVersionQueryFailed.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return FileKind::Other;
    modified = DateTimeFromTimeT(st.st_mtime);
    return FileKind::Regular;
}

// The date read alongside is discarded. Any std::exception from the reader becomes
// kVersionQueryFailed instead of reaching the caller.
std::int64_t PoolDataVersion(const std::string& path, bool varPool) {
    try {
        double date = 0;
        std::int32_t version = 0;
        if (varPool)
            ReadVarFileInfo(path, date, version, kModulePoolMarker);
        else
            ReadDataFileInfo(path, date, version, kModulePoolMarker);
        return version;
    } catch (const std::exception&) {
        return kVersionQueryFailed;
    }
}

}  // namespace

std::string ModuleDirectory(const std::string& key) {
    if (key == kProgramDirKey) return ProgramFolder();
    // An empty key or an absent settings store yields no folder.
    if (key.empty() || !Settings()) return {};
    return Settings()->ReadString(key, "");
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::int64_t FileDateVersion(TDateTime value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDateTime(value, year, month, day, hour, minute, second, msec);
    // The result is a two-digit year followed by month, day, hour and minute: 2024-03-05 14:07
    // gives 2403051407, which is above the 32-bit maximum of 2147483647.
    return (((static_cast<std::int64_t>(year % 100) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute;
}

std::int64_t QueryModuleVersion(const std::string& name, const std::string& directoryKey, std::uint8_t kind) {
    const std::string folder = ModuleDirectory(directoryKey);
    if (folder.empty()) return kVersionNoDirectory;
    // The directory is checked before the name, so an unknown key reports kVersionNoDirectory even
    // when the name is bad.
    if (!IsPlainFileName(name)) return kVersionQueryFailed;
    const std::string path = (std::filesystem::path(folder) / name).string();
    TDateTime modified = 0;
    switch (ExamineFile(path, modified)) {
    case FileKind::Missing:
        return kVersionFileMissing;
    case FileKind::Other:
        return kVersionQueryFailed;
    case FileKind::Regular:
        break;
    }
    switch (kind) {
    case vtProgramVer:
        return ProgramVersionNumber(path, true);
    case vtFVPVer:
        return PoolDataVersion(path, true);
    case vtFDPVer:
        return PoolDataVersion(path, false);
    case vtPLZVer: {
        TIDXVersionInfo info;
        info.ReadFromFile(path);
        return info.VersionNumber();
    }
    case vtFileDate:
        return FileDateVersion(modified);
    default:
        return kVersionQueryFailed;
    }
}

}  // namespace vk
