/*
 * Implements the --out=- target. A fresh temporary folder receives the export file, which is
 * copied to standard output after the export, and the folder goes with the object along with
 * anything written beside that file. RefusalFor tells which formats can be streamed.
 */
#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/exception.h"
#include "common/file_utils.h"
#include "common/format.h"
#include "export/export_formats.h"

namespace vk::cli {

namespace {

constexpr const char* kNoFolder = "Der Ordner für die Ausgabe auf die Standardausgabe konnte nicht angelegt werden.";
constexpr const char* kWriteFailed = "Fehler beim Schreiben der Ausgabe.";
constexpr const char* kReadFailed = "Fehler beim Lesen der Datei \"%s\".";
constexpr const char* kNotAStream =
    "Das Format \"%s\" kann nicht auf die Standardausgabe geschrieben werden; das können nur "
    "Textdatei, CSV-Datei und XML-Datei.";

}  // namespace

TStandardOutputTarget::TStandardOutputTarget(const std::string& extension) {
    // mkdtemp replaces the trailing XXXXXX with a unique name and creates the folder; it needs a
    // writable, NUL-terminated buffer, hence the copy into a vector.
    std::string pattern = PathCombine(TempFolder(), "stdout-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw Exception(kNoFolder);
    folder_ = name.data();
    destination_ = PathCombine(folder_, "export." + extension);
}

TStandardOutputTarget::~TStandardOutputTarget() { DeleteFolder(folder_); }

bool TStandardOutputTarget::CopyToStandardOutput(std::string& error) const {
    const int fd = ::open(destination_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Format(kReadFailed, destination_);
        return false;
    }
    // The copy goes in one-megabyte pieces until read returns 0 at the end of the file.
    std::vector<char> buffer(std::size_t{1} << 20);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal is tried again instead of being taken as an error.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Format(kReadFailed, destination_);
            ok = false;
            break;
        }
        if (got == 0) break;
        // The output goes straight to the descriptor, not through the stdio buffer of stdout.
        if (!WriteAllToDescriptor(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(got))) {
            error = kWriteFailed;
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

std::string TStandardOutputTarget::RefusalFor(int formatID) {
    const TExportFormat* format = FindExportFormat(formatID);
    if (format && IsStreamFormat(*format)) return {};
    // An unknown id is named by its number in the message, e.g. "999".
    return Format(kNotAStream, format ? format->Description : std::to_string(formatID));
}

}  // namespace vk::cli
