#pragma once
// German sentences for failures that come from the system or from libraries: their own texts are
// English and never reach the user.
#include <exception>
#include <string>

namespace vk {

namespace error_texts {
inline constexpr const char* kDiskFull =
    "In die Datei %s kann nicht geschrieben werden, da nicht genügend Speicherplatz zur Verfügung steht.";
inline constexpr const char* kCreateFailed = "Beim Anlegen der Datei %s trat der Fehler %d auf.";
inline constexpr const char* kWriteFailed = "Beim Schreiben der Datei %s trat der Fehler %d auf.";
inline constexpr const char* kReplaceFailed = "Beim Ersetzen der Datei %s trat der Fehler %d auf.";
inline constexpr const char* kOutOfMemory = "Es steht nicht genügend Arbeitsspeicher zur Verfügung.";
inline constexpr const char* kSystemError = "Es ist ein Systemfehler aufgetreten (Fehler %d).";
inline constexpr const char* kUnexpectedError = "Es ist ein unerwarteter Fehler aufgetreten.";
}  // namespace error_texts

// What a failed file operation says: `format` (one of the texts above) with the file and the
// system's error number; a full disk or quota has its own sentence whatever the operation. The
// text is a message box text: a "|" in the file name is shown, it does not start a line.
std::string FileErrorText(const char* format, const std::string& fileName, int error);

// The text of `error` as the user reads it: the system's own errors (vk::Exception and its
// descendants) as they are, running out of memory and failures of the standard library as a
// German sentence.
std::string UserErrorText(const std::exception& error);

}  // namespace vk
