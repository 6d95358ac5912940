#pragma once
// File and folder routines with the program's German error texts, and the checks of user-given
// file and folder paths.
//
// Paths are UTF-8 with "/" as the separator. The root "/" plays the part of a drive: a path that
// does not start with "/" has none. The characters forbidden in file names are those of the
// portable rule (\ / : * ? " < > |), so that exported files can be copied anywhere; in folder
// paths \ * ? " < > | and a doubled "/" are forbidden.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EFileError, Exception);

// The characters listed in the messages of CheckFileName / CheckFolderName.
inline constexpr std::string_view kForbiddenFileNameChars = "\\/:*?\"<>|";
inline constexpr std::string_view kForbiddenFolderChars = "\\*?\"<>|";

// Existence tests; they never raise. FileExistsQuiet is false for folders; symbolic links count
// as what they point to.
bool FileExistsQuiet(const std::string& path);
bool DirectoryExistsQuiet(const std::string& path);
bool PathExists(const std::string& path);
// The size in bytes, or -1 when there is no such file.
std::int64_t FileSize(const std::string& file);
// Read-only: no write permission for anybody; clearing gives the owner write permission again.
bool SetReadOnly(const std::string& file, bool readOnly = true);

// Nothing when the file does not exist. A failure raises EFileError
// "Die Datei "<file>" kann nicht gelöscht werden." + "\r\n" + the system's error text, unless quiet.
void DeleteFileChecked(const std::string& file, bool quiet = false, bool clearReadOnly = false);
// Deletes the folder's files, with `recursive` its sub-folders too, with `removeFolder` the folder
// itself ("Fehler beim Löschen des Verzeichnisses "<folder>"."). Symbolic links are removed as
// links; nothing outside the folder is ever touched. Returns the number of entries removed.
int DeleteFolderContents(const std::string& folder, bool recursive, bool removeFolder);
// DeleteFolderContents(folder, true, true); false on an error unless raiseErrors.
bool DeleteFolder(const std::string& folder, bool raiseErrors = false);
// Appends every sub-folder (then its content) and, unless foldersOnly, every file, with full
// paths, sorted by name. Linked folders are listed but not entered.
void ListFiles(const std::string& folder, std::vector<std::string>& list, bool foldersOnly = false);

// PathCombine(folder, name), or while that exists PathCombine(folder, Format(format, n)) for
// n = 2, 3, ... (for example "ovfc.tmp" and "ovfc%d.tmp").
std::string UniqueName(const std::string& folder, const std::string& name, const std::string& format);
// The user's private temporary folder (mode 0700, owned by the user; created when missing):
// $XDG_RUNTIME_DIR/velorand-konverter, else $TMPDIR (or /tmp)/velorand-<uid>. Raises Exception
// when it cannot be made or is not safe (another owner, a symbolic link). No trailing "/".
std::string TempFolder();
// A new, empty file "tmpXXXXXX" in the folder (TempFolder() when empty); raises EFileError.
std::string TempFileName(const std::string& folder = std::string());

// The name without leading and trailing "/", joined by one "/" to the folder without trailing
// "/" (a leading "/" of the folder is kept); an empty folder gives the trimmed name.
std::string PathCombine(std::string_view folder, std::string_view name);
// The path made absolute against the working folder and normalised; empty stays empty, and a path
// that cannot be resolved comes back unchanged.
std::string AbsolutePath(const std::string& path);
// Every character forbidden in file names becomes "_".
std::string MakeValidFileName(std::string_view name);
bool IsValidFileName(std::string_view name);  // not empty, no forbidden character
bool IsValidPath(std::string_view path);  // no character forbidden in folder paths

// Raise EFileError with the first failing rule (see the implementation for the texts).
void CheckFileName(const std::string& path, bool allowRelative, bool mustExist, bool folderMustExist);
void CheckFolderName(const std::string& folder, bool folderMustExist);

// Raises the process's limit of open files to the most the system grants it: a run over thousands
// of sources opens them one after the other, but the common default of 1024 leaves little room.
// Returns the limit in force afterwards (-1 when it cannot be read).
long RaiseOpenFileLimit();

// Writes all `size` bytes to the file descriptor, going on after short writes and interrupts;
// false on any other failure (errno tells which).
bool WriteAllToDescriptor(int fd, const char* data, std::size_t size);

}  // namespace vk
