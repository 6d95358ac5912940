/*
 * Opens files and web addresses with the desktop's default application and answers whether a file
 * extension has one. OpenDocument and OpenURL hand the target to UserInteraction().OpenDocument
 * and turn a nonzero code into an EOpenDocumentError whose message ends in the trimmed reason.
 * MimeTypeOfExtension looks in the built-in table first and in /etc/mime.types second.
 * IsRegisteredFileType passes that type to xdg-mime, and XdgOpen starts xdg-open. Both go through
 * Run, which spawns the program without a shell and waits for it.
 */
#include "common/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/format.h"
#include "common/user_interaction.h"

extern char** environ;

namespace vk {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only the string is lowered, so `prefix` must be given in lower case to match. A string shorter
// than the prefix is false before any substring is taken.
bool StartsWithIgnoreCase(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

// The file types the program writes or reads, known without asking the system.
struct MimeEntry {
    const char* extension;
    const char* type;
};
// Searched before /etc/mime.types, so these extensions resolve even when that file is absent or
// maps them otherwise.
constexpr MimeEntry kKnownTypes[] = {
    {"txt", "text/plain"},      {"inf", "text/plain"},        {"csv", "text/csv"},
    {"xml", "application/xml"}, {"dbf", "application/x-dbf"}, {"xls", "application/vnd.ms-excel"},
    {"zip", "application/zip"}, {"html", "text/html"},        {"htm", "text/html"},
    {"pdf", "application/pdf"},
};

struct SpawnResult {
    int error = 0;  // errno of starting the program
    int exitStatus = -1;  // its exit status (-1: ended by a signal)
};

// Runs argv[0] (searched in PATH) without a shell; standard input and error are /dev/null,
// standard output goes to `output` when given, else to /dev/null.
SpawnResult Run(const std::vector<std::string>& args, std::string* output) {
    SpawnResult result;
    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends from staying open in the child. The dup2 onto descriptor 1
    // gives the child its own copy, without that flag.
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, which is why rc goes
    // to result.error. args must hold at least the program name, since argv[0] is read.
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end right after spawning so that read sees end of file once the
    // child exits. If it stayed open, the read loop below would never end.
    if (output) ::close(pipeFds[1]);
    if (rc != 0) {
        if (output) ::close(pipeFds[0]);
        result.error = rc;
        return result;
    }
    if (output) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Keeps about 1 MiB at most, because a chunk that starts below the limit is appended
            // whole. Reading goes on past the limit, so a child that writes more never stalls on a
            // full pipe.
            if (output->size() < (1u << 20)) output->append(buf, static_cast<std::size_t>(n));
        }
        ::close(pipeFds[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.error = errno;
            return result;
        }
    }
    // A child ended by a signal reports -1, which XdgOpen turns into 255.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Maps xdg-open's exit statuses 1 to 4 to German reasons. The -1 of a signal and any other status
// get the generic text.
std::string XdgOpenErrorText(int status) {
    switch (status) {
    case 1:
        return "Ungültiger Aufruf von xdg-open";
    case 2:
        return "Die Datei existiert nicht";
    case 3:
        return "Es wurde kein Programm zum Öffnen gefunden";
    case 4:
        return "Das Öffnen ist fehlgeschlagen";
    default:
        return "xdg-open wurde unerwartet beendet";
    }
}

// The system's reason is a sentence of the message; a full stop of its own would double the one
// the message puts after it.
std::string Reason(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    // For example, "Datei fehlt. " comes back as "Datei fehlt". A text of only dots and blanks
    // comes back empty.
    return text;
}

}  // namespace

std::string NoProgramText(const std::string& target) {
    const bool web = StartsWithIgnoreCase(target, "http://") || StartsWithIgnoreCase(target, "https://") ||
                     StartsWithIgnoreCase(target, "mailto:");
    return web ? "Das System konnte kein Programm zum Öffnen der Internetseite starten"
               : "Das System konnte kein Programm zum Öffnen der Datei starten";
}

void OpenDocument(const std::string& file) {
    std::string errorText;
    // Any nonzero code from UserInteraction becomes the exception's ErrorCode. The error text,
    // trimmed by Reason, becomes the message's last sentence.
    const int code = UserInteraction().OpenDocument(file, errorText);
    if (code != 0)
        throw EOpenDocumentError(
            Format("Beim Öffnen von %0:s ist ein Fehler (%1:d) aufgetreten:\r\n%2:s.", file, code, Reason(errorText)),
            code);
}

void OpenURL(const std::string& url) {
    const std::string address =
        StartsWithIgnoreCase(url, "http://") || StartsWithIgnoreCase(url, "https://") ? url : "http://" + url;
    std::string errorText;
    const int code = UserInteraction().OpenDocument(address, errorText);
    if (code != 0)
        throw EOpenDocumentError(Format("Beim Öffnen der Internetseite \"%0:s\" ist ein Fehler (%1:d) "
                                        "aufgetreten:\r\n%2:s.",
                                        address, code, Reason(errorText)),
                                 code);
}

std::string MimeTypeOfExtension(const std::string& extension) {
    // The leading "." is dropped and the case folded first, so ".PDF", "pdf" and "Pdf" all give
    // "application/pdf". An empty extension or "." alone gives an empty type.
    const std::string ext = Lower(extension.starts_with('.') ? extension.substr(1) : extension);
    if (ext.empty()) return {};
    for (const auto& entry : kKnownTypes)
        if (ext == entry.extension) return entry.type;
    // Each line holds a type followed by its extensions, and the first line listing the extension
    // wins. A missing or unreadable file yields no lines and so an empty result.
    std::ifstream in("/etc/mime.types");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string type, candidate;
        fields >> type;
        while (fields >> candidate)
            if (Lower(candidate) == ext) return type;
    }
    return {};
}

bool IsRegisteredFileType(const std::string& extension) {
    const std::string type = MimeTypeOfExtension(extension);
    if (type.empty()) return false;
    std::string output;
    const SpawnResult r = Run({"xdg-mime", "query", "default", type}, &output);
    if (r.error != 0 || r.exitStatus != 0) return false;
    // A zero exit status is not enough: the answer must also contain a non-blank character, and
    // blank output counts as no default application.
    return output.find_first_not_of(" \t\r\n") != std::string::npos;
}

int XdgOpen(const std::string& target, std::string& errorText) {
    // A relative name beginning with "-" must not be taken for an option.
    const std::string argument = target.starts_with('-') ? "./" + target : target;
    const SpawnResult r = Run({"xdg-open", argument}, nullptr);
    if (r.error != 0) {
        errorText = std::strerror(r.error);
        // A failed start returns the errno value itself as the code, with strerror's text.
        return r.error;
    }
    if (r.exitStatus == 0) {
        errorText.clear();
        return 0;
    }
    errorText = XdgOpenErrorText(r.exitStatus);
    // A signal that ends xdg-open gives 255, so every failure returns a positive code.
    return r.exitStatus < 0 ? 255 : r.exitStatus;
}

void ProcessMessages() { UserInteraction().ProcessMessages(); }

void DrainMessages() { UserInteraction().ProcessMessages(); }

}  // namespace vk
