/*
 * Turns an errno value into a German reason by a linear search of a fixed table of the errors that
 * file and folder operations give. Any other value gets a numbered fallback text.
 */
#include "common/system_error_text.h"

#include <cerrno>

namespace vk {

namespace {

// Pairs one errno value with its German text; the lookup compares only `error`.
struct ErrorText {
    int error;
    const char* text;
};

// The reasons a file or folder operation gives in practice.
constexpr ErrorText kErrorTexts[] = {
    {EACCES, "Zugriff verweigert"},
    {EPERM, "Vorgang nicht erlaubt"},
    {EROFS, "Das Dateisystem ist schreibgeschützt"},
    {ENOSPC, "Auf dem Datenträger ist kein Speicherplatz mehr frei"},
    {EDQUOT, "Das Speicherkontingent ist erschöpft"},
    {ENOENT, "Die Datei oder der Ordner existiert nicht"},
    {ENOTDIR, "Ein Teil des Pfads ist kein Ordner"},
    {EISDIR, "Es ist ein Ordner"},
    {EEXIST, "Die Datei existiert bereits"},
    {ENOTEMPTY, "Der Ordner ist nicht leer"},
    {ELOOP, "Zu viele Ebenen symbolischer Verknüpfungen"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {EFBIG, "Die Datei ist zu groß"},
    {EIO, "Ein-/Ausgabefehler"},
    {EMFILE, "Zu viele geöffnete Dateien"},
    {ENFILE, "Zu viele geöffnete Dateien im System"},
    {ENOMEM, "Nicht genügend Arbeitsspeicher"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt"},
    {ETXTBSY, "Die Datei wird gerade ausgeführt"},
    {EXDEV, "Die Datei kann nicht auf ein anderes Dateisystem verschoben werden"},
    {EINVAL, "Ungültiges Argument"},
    {EAGAIN, "Die Ressource ist vorübergehend nicht verfügbar"},
    {EINTR, "Der Vorgang wurde unterbrochen"},
};

}  // namespace

// Returns the text of the first table entry whose error equals the argument.
std::string GermanSystemErrorText(int error) {
    for (const ErrorText& e : kErrorTexts)
        if (e.error == error) return e.text;
    // Example: a number absent from the table, such as 0, gives "Systemfehler 0".
    return "Systemfehler " + std::to_string(error);
}

}  // namespace vk
