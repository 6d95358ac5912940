#pragma once
// The texts of the storage containers and lists, gathered in one place.
// Low-level containers speak English, as they always did; user-facing texts are German.
#include "common/error_texts.h"

namespace vk::storage_texts {

// Data pool
inline constexpr char kPoolAlreadyOpened[] = "DataPool is already opened.";
inline constexpr char kOpenFailed[] = "Beim Öffnen der Datei %s trat der Fehler %d auf.";
inline constexpr const char* kDiskFull = error_texts::kDiskFull;
inline constexpr const char* kWriteFailed = error_texts::kWriteFailed;
// A failed read of a page (the counterpart of the write message).
inline constexpr char kReadFailed[] = "Beim Lesen der Datei %s trat der Fehler %d auf.";
inline constexpr char kNotOpened[] = "%s\ris not opened.";

// Var pool and file data pool headers
inline constexpr char kIdentifierTooLong[] = "Format identifier must not be larger then  200 chars.";
inline constexpr char kUnknownFormat[] = "%s\r\nhat unbekanntes Dateiformat.";
inline constexpr char kFormatTooOld[] = "%s\r\nhat ein veraltetes Dateiformat (%d, erlaubt: %d).";
inline constexpr char kFormatTooNew[] = "%s\r\nhat ein zu neues Dateiformat (%d, erlaubt: %d).";
inline constexpr char kFileMissing[] = "Die Datei\r\n%s\r\nexistiert nicht.";

// Var pool items
inline constexpr char kUnexpectedType[] = "Unexpected type read.";
inline constexpr char kUnexpectedVersion[] = "Unexpected version read.";
// A reading error whose designed text does not name the file: the name, then the text.
inline constexpr char kNamedReadError[] = "%s:\r%s";
inline constexpr char kUnexpectedSize[] = "%s\rcontains unexpected structure size (%d instead of %d).";
inline constexpr char kCantWrite[] = "%s\rcan't be written.";
inline constexpr char kCantRead[] = "%s\rcan't be read.";
// A stored length that is negative or larger than the rest of the file.
inline constexpr char kInvalidLength[] = "%s\rcontains an invalid length (%d).";
// The file ends inside an item or header.
inline constexpr char kUnexpectedEnd[] = "%s\rends unexpectedly.";
// ReadDataFileInfo / ReadVarFileInfo
inline constexpr char kMarkerNotFound[] = "Die Kennung \"%s\" wurde in der Datei %s nicht gefunden.";

// Record and address lists
inline constexpr char kListNotOpened[] = "%s\ris not opened.";
inline constexpr char kDeletedReadOnly[] = "Must not write deleted-property (ReadOnly).";
inline constexpr char kIgnoredReadOnly[] = "Must not write ignored-property (ReadOnly).";
inline constexpr char kAlreadyOpened[] = "AdressList is already opened.";
inline constexpr char kNotOpenedList[] = "AdressList not opened.";
inline constexpr char kInEditMode[] = "AdressList in edit mode.";
inline constexpr char kNotInBrowseMode[] = "AdressList not in browse mode.";
inline constexpr char kNoSuchRecord[] = "Jump to non-existing record # %d";
inline constexpr char kNotInEditMode[] = "AdressList not in edit mode.";
inline constexpr char kCantAppend[] = "AddressList kann nicht in Anhängemodus wechseln.";
inline constexpr char kCantEdit[] = "AdressList can't edit addresses.";
inline constexpr char kNotWritable[] = "AddressList befindet sich nicht im Schreibmodus.";
inline constexpr char kInvalidValueIndex[] = "Invalid field index in AddressList.";

// Field definitions
inline constexpr char kInvalidFieldIndex[] = "Invalid field index.";
inline constexpr char kUnavailableAdrType[] = "Ungültiger Feldtyp: #%d";

// Integer lists
inline constexpr char kDuplicates[] = "Liste gestattet keine doppelten Einträge";
inline constexpr char kDuplicateValue[] = "Liste gestattet keine doppelten Einträge (Wert: %d).";
inline constexpr char kIndexBeyondMax[] = "Listenindex überschreitet das Maximum (%d)";
inline constexpr char kOutOfRange[] = "Integer-Wert liegt nicht im festgelegten Wertebereich (%d - %d)";
inline constexpr char kMinAboveMax[] = "Der Minimalwert ist größer als der Maximalwert";
inline constexpr char kMaxBelowMin[] = "Der Maximalwert ist kleiner als der Minimalwert";
inline constexpr char kSortedList[] = "Operation für sortierte Listen nicht zulässig";
inline constexpr char kListError[] = "Nicht näher spezifizierter Listen-Fehler";

}  // namespace vk::storage_texts
