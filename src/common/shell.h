#pragma once
// Opening documents and web addresses with the desktop's default application, the desktop's
// registered file types, and letting pending window messages run.
#include <string>

#include "common/exception.h"

namespace vk {

class EWinExecError : public Exception {
public:
    EWinExecError(const std::string& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;  // the system's error code
};

class EOpenDocumentError : public EWinExecError {
public:
    using EWinExecError::EWinExecError;
};

// Opens the file through UserInteraction().OpenDocument; failure raises EOpenDocumentError
// "Beim Öffnen von %0:s ist ein Fehler (%1:d) aufgetreten:\r\n%2:s.".
void OpenDocument(const std::string& file);
// The reason given when no program could be started for `target`: a web address (http://,
// https://, mailto:) or a file.
std::string NoProgramText(const std::string& target);
// Puts "http://" in front unless the address starts with "http://" or "https://" (any letter
// case); failure raises EOpenDocumentError
// "Beim Öffnen der Internetseite "%0:s" ist ein Fehler (%1:d) aufgetreten:\r\n%2:s.".
void OpenURL(const std::string& url);

// True when the desktop has a default application for the extension's MIME type ("." is put in
// front when missing). MIME type: a built-in table of the program's file types, then
// /etc/mime.types; the application: `xdg-mime query default <type>`.
bool IsRegisteredFileType(const std::string& extension);
// The MIME type of an extension (with or without "."), empty when unknown.
std::string MimeTypeOfExtension(const std::string& extension);

// Opens a document or address with `xdg-open` (for programs without windows): 0 on success,
// otherwise the error code (errno of starting it, or xdg-open's exit status) with its text.
int XdgOpen(const std::string& target, std::string& errorText);

// Let pending window messages run (UserInteraction().ProcessMessages()).
void ProcessMessages();
void DrainMessages();

}  // namespace vk
