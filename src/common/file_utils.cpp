/*
 * File and folder helpers built on POSIX calls and std::filesystem, reporting failures as
 * EFileError with German messages. Name checks test against the forbidden-character sets and, for
 * absolute paths, against the file system. Deletion opens each folder once and removes its entries
 * relative to that descriptor without following symbolic links, so a link is removed instead of
 * its target. Temporary names are created inside a per-user folder checked to be owned by the user
 * and closed to others.
 */
#include "common/file_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/format.h"

namespace vk {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr const char* kNoFolder = "Es wurde kein Verzeichnis angegeben.";
constexpr const char* kNoDrive = "Es wurde kein Laufwerk angegeben.";
constexpr const char* kNoFileName = "Es wurde kein Dateiname angegeben.";
// The forbidden characters as the messages list them.
constexpr const char* kFileCharList = "\\ / : * ? \" < > |";
constexpr const char* kFolderCharList = "// \\ * ? \" < > |";

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

bool HasAny(std::string_view text, std::string_view characters) {
    // A NUL byte counts as forbidden in every check, besides the listed characters.
    return text.find_first_of(characters) != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

// The folder part of a path: everything up to and including the last "/".
std::string_view FolderPart(std::string_view path) {
    // The slash stays in the result; a path without one has no folder part, which CheckFileName
    // reports as a missing drive.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder rules after the emptiness test.
void CheckFolderRules(std::string_view folder, bool folderMustExist) {
    // Callers test for emptiness first, since front() needs a character. A relative folder counts
    // as one without a drive.
    if (folder.front() != '/') throw EFileError(kNoDrive);
    if (HasAny(folder, kForbiddenFolderChars) || folder.find("//") != std::string_view::npos)
        throw EFileError(Format("\"%s\" ist kein gültiger Verzeichnisname.", std::string(folder)) +
                         std::string(kLineBreak) + Format("Folgende Zeichen sind nicht erlaubt: %s", kFolderCharList));
    if (folderMustExist && !DirectoryExistsQuiet(std::string(folder)))
        throw EFileError(Format("Das Verzeichnis \"%s\" existiert nicht.", std::string(folder)));
}

std::string FolderDeleteError(const std::string& folder) {
    return Format("Fehler beim Löschen des Verzeichnisses \"%s\".", folder);
}

[[noreturn]] void ThrowFileDeleteError(const std::string& file, int error) {
    throw EFileError(Format("Die Datei \"%s\" kann nicht gelöscht werden.", file) + std::string(kLineBreak) +
                     SystemErrorText(error));
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Deletes the entries of the open folder `dirFd` without ever following a symbolic link.
int DeleteEntriesAt(int dirFd, const std::string& path, bool recursive) {
    // The names are collected before anything is deleted, so the directory stream is not read
    // while its entries are being removed. The result counts every removed entry, an emptied
    // subfolder counting its contents plus itself.
    std::vector<std::string> names;
    {
        // fdopendir takes over the descriptor and closedir closes it, so it gets a duplicate and
        // dirFd stays open for the *at calls below.
        const int listFd = ::dup(dirFd);
        if (listFd < 0) throw EFileError(FolderDeleteError(path));
        DIR* dir = ::fdopendir(listFd);
        if (dir == nullptr) {
            ::close(listFd);
            throw EFileError(FolderDeleteError(path));
        }
        std::unique_ptr<DIR, int (*)(DIR*)> guard(dir, ::closedir);
        ::rewinddir(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
    }
    int removed = 0;
    for (const std::string& name : names) {
        const std::string full = path + "/" + name;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link to a folder look like a link, so it is unlinked itself
        // rather than entered.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        if (S_ISDIR(st.st_mode)) {
            if (!recursive) continue;
            // O_NOFOLLOW makes the open fail if the entry was replaced by a link after fstatat,
            // instead of descending into the link's target.
            const FdCloser sub{::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
            if (sub.fd < 0) throw EFileError(FolderDeleteError(full));
            removed += DeleteEntriesAt(sub.fd, full, true);
            // The subfolder is removed only after its contents, since removing a folder needs it
            // empty.
            if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) throw EFileError(FolderDeleteError(full));
        } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
            if (errno == ENOENT) continue;
            ThrowFileDeleteError(full, errno);
        }
        ++removed;
    }
    return removed;
}

// Appends in pre-order: entries sorted by name, each folder directly followed by its own contents.
// A link to a folder is listed but not entered, so a link cycle cannot recurse forever. An error
// while reading a folder silently ends its listing.
void ListInto(const fs::path& folder, std::vector<std::string>& list, bool foldersOnly) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
        std::error_code statError;
        // Status errors are ignored; a failed check counts as false, so such an entry is treated
        // as a file.
        const bool isLink = entry.is_symlink(statError);
        if (entry.is_directory(statError)) {
            list.push_back(entry.path().string());
            if (!isLink) ListInto(entry.path(), list, foldersOnly);
        } else if (!foldersOnly) {
            list.push_back(entry.path().string());
        }
    }
}

// Creates `path` as a private folder or checks that the existing one is.
void EnsurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw Exception(Format("Das temporäre Verzeichnis \"%s\" kann nicht angelegt werden.", path) +
                        std::string(kLineBreak) + SystemErrorText(errno));
    struct stat st {};
    // lstat, so a link put in the folder's place is seen as a link and rejected by the next test.
    if (::lstat(path.c_str(), &st) != 0)
        throw Exception(Format("Das temporäre Verzeichnis \"%s\" kann nicht angelegt werden.", path) +
                        std::string(kLineBreak) + SystemErrorText(errno));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw Exception(
            Format("Das temporäre Verzeichnis \"%s\" ist nicht sicher: es ist kein eigenes "
                   "Verzeichnis des Benutzers.",
                   path));
    if ((st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        throw Exception(Format("Das temporäre Verzeichnis \"%s\" kann nicht geschützt werden.", path) +
                        std::string(kLineBreak) + SystemErrorText(errno));
}

std::string EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    std::string folder = value;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

bool FileExistsQuiet(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // fs::status follows links, so a link to a file counts as a file; a dangling link or any error
    // gives false.
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool DirectoryExistsQuiet(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::int64_t FileSize(const std::string& file) {
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool SetReadOnly(const std::string& file, bool readOnly) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    // Read-only clears every write bit, writable adds only the owner's: 0664 becomes 0444, and
    // 0444 becomes 0644.
    const mode_t mode = readOnly ? (st.st_mode & ~static_cast<mode_t>(0222)) : (st.st_mode | S_IWUSR);
    return ::chmod(file.c_str(), mode & 07777) == 0;
}

void DeleteFileChecked(const std::string& file, bool quiet, bool clearReadOnly) {
    struct stat st {};
    if (file.empty() || ::lstat(file.c_str(), &st) != 0) return;
    // Skipped for a link because chmod would change the link's target.
    if (clearReadOnly && !S_ISLNK(st.st_mode)) SetReadOnly(file, false);
    if (S_ISDIR(st.st_mode)) {
        // A folder is never deleted here; it fails with EISDIR unless quiet.
        if (!quiet) ThrowFileDeleteError(file, EISDIR);
        return;
    }
    if (::unlink(file.c_str()) != 0 && errno != ENOENT && !quiet) ThrowFileDeleteError(file, errno);
}

// Returns the number of entries removed, the folder itself included when removeFolder is set. A
// missing path, or a non-folder other than a link, gives 0.
int DeleteFolderContents(const std::string& folder, bool recursive, bool removeFolder) {
    struct stat st {};
    if (folder.empty() || ::lstat(folder.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) {
        // A link standing for the folder: its target is none of our business; the link itself goes.
        if (removeFolder && S_ISLNK(st.st_mode)) {
            if (::unlink(folder.c_str()) != 0) throw EFileError(FolderDeleteError(folder));
            return 1;
        }
        return 0;
    }
    int removed = 0;
    {
        // O_NOFOLLOW makes the open fail if the folder was replaced by a link after lstat.
        const FdCloser dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (dir.fd < 0) throw EFileError(FolderDeleteError(folder));
        std::string path = folder;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        // The path only builds names for messages and children; trailing slashes are trimmed
        // ("/data/" becomes "/data") and the root becomes "" so that its children read "/name",
        // not "//name".
        removed = DeleteEntriesAt(dir.fd, path == "/" ? std::string() : path, recursive);
    }
    if (removeFolder) {
        if (::rmdir(folder.c_str()) != 0) throw EFileError(FolderDeleteError(folder));
        ++removed;
    }
    return removed;
}

// Only EFileError is turned into false; other exceptions pass through whatever raiseErrors says.
bool DeleteFolder(const std::string& folder, bool raiseErrors) {
    try {
        DeleteFolderContents(folder, true, true);
        return true;
    } catch (const EFileError&) {
        if (raiseErrors) throw;
        return false;
    }
}

void ListFiles(const std::string& folder, std::vector<std::string>& list, bool foldersOnly) {
    if (!DirectoryExistsQuiet(folder)) return;
    ListInto(fs::path(folder), list, foldersOnly);
}

std::string UniqueName(const std::string& folder, const std::string& name, const std::string& format) {
    std::string candidate = PathCombine(folder, name);
    // The plain name is tried first, then `format` filled with 2, 3 and so on. A dangling link,
    // which exists() reports as missing, counts as taken. Example: with "a.txt" taken and format
    // "a (%d).txt", the result is "a (2).txt" if that is free.
    for (int n = 2; PathExists(candidate) || fs::is_symlink(candidate); ++n) {
        if (n > 1000000) throw EFileError(Format("Die Datei \"%s\" existiert bereits.", candidate));
        candidate = PathCombine(folder, Format(format, n));
    }
    return candidate;
}

std::string TempFolder() {
    // The runtime folder is used only when it is a real folder owned by the effective user;
    // otherwise the per-user folder goes under TMPDIR or /tmp, e.g. "/tmp/velorand-1000".
    std::string runtime = EnvironmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        struct stat st {};
        if (::lstat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            const std::string folder = runtime + "/velorand-konverter";
            EnsurePrivateFolder(folder);
            return folder;
        }
    }
    std::string base = EnvironmentFolder("TMPDIR");
    if (base.empty()) base = "/tmp";
    const std::string folder = PathCombine(base, "velorand-" + std::to_string(::geteuid()));
    EnsurePrivateFolder(folder);
    return folder;
}

std::string TempFileName(const std::string& folder) {
    std::string pattern = PathCombine(folder.empty() ? TempFolder() : folder, "tmpXXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemp replaces the six X with a unique suffix and creates the file, so the name is
    // reserved; the file is closed empty and the caller reopens it by name.
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        throw EFileError(Format("Die temporäre Datei \"%s\" kann nicht angelegt werden.", pattern) +
                         std::string(kLineBreak) + SystemErrorText(errno));
    ::close(fd);
    return std::string(buffer.data());
}

// Slashes at both ends of `name` and at the end of `folder` are trimmed, then joined by one slash:
// ("/data/", "/x.txt") gives "/data/x.txt", ("/", "a") gives "/a", ("", "a") gives "a".
std::string PathCombine(std::string_view folder, std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (folder.empty()) return std::string(name);
    const bool rooted = folder.front() == '/';
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::string result(folder);
    if (result.empty() && !rooted) return std::string(name);
    result.push_back('/');
    result.append(name);
    return result;
}

std::string MakeValidFileName(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        if (c == '\0' || kForbiddenFileNameChars.find(c) != std::string_view::npos) c = '_';
    return result;
}

bool IsValidFileName(std::string_view name) { return !name.empty() && !HasAny(name, kForbiddenFileNameChars); }

bool IsValidPath(std::string_view path) {
    return !HasAny(path, kForbiddenFolderChars) && path.find("//") == std::string_view::npos;
}

void CheckFolderName(const std::string& folder, bool folderMustExist) {
    if (folder.empty()) throw EFileError(kNoFolder);
    CheckFolderRules(folder, folderMustExist);
}

void CheckFileName(const std::string& path, bool allowRelative, bool mustExist, bool folderMustExist) {
    if (path.empty()) throw EFileError(allowRelative ? kNoFileName : kNoFolder);
    if (!allowRelative) {
        const std::string_view folder = FolderPart(path);
        // A path with no slash at all has no folder and is reported as lacking a drive.
        if (folder.empty()) throw EFileError(kNoDrive);
        CheckFolderRules(folder, folderMustExist);
    }
    const std::string_view name = NamePart(path);
    // A name that is empty (the path ends in "/"), starts with "." or consists of spaces only
    // counts as missing.
    if (name.empty() || name.front() == '.' || name.find_first_not_of(' ') == std::string_view::npos)
        throw EFileError(kNoFileName);
    if (HasAny(name, kForbiddenFileNameChars))
        throw EFileError(Format("\"%s\" ist kein gültiger Dateiname.", name) + std::string(kLineBreak) +
                         Format("Folgende Zeichen sind nicht erlaubt: %s", kFileCharList));
    if (mustExist && !FileExistsQuiet(path)) throw EFileError(Format("Die Datei \"%s\" existiert nicht.", path));
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // On failure the path comes back unchanged; lexically_normal removes "." and ".." segments by
    // text alone, without looking at links.
    return ec ? path : absolute.lexically_normal().string();
}

long RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    // The soft limit is raised to the hard limit; if that fails, the old soft limit is reported.
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? LONG_MAX : static_cast<long>(limit.rlim_cur);
}

bool WriteAllToDescriptor(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure so the loop cannot spin; after a real error
        // errno holds the reason.
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace vk
