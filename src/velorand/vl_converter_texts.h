/*
 * Holds the German texts of the Velorand loader, manager and converter as compile-time C strings.
 * The filter keys, captions, plurals, descriptions and format text go to the manager's AddFilter
 * calls, the six sort captions go to SortFields in the order the manager adds them, and the source
 * description and filter are returned by the converter's source getters. kUnknownFileFormat is a
 * printf-style pattern with one %s.
 */
#pragma once
// The German program texts of the Velorand loader, manager and converter, in one place.
namespace vk::vl_texts {

inline constexpr const char* kUnknownFileFormat = "Die Datei \"%s\" hat ein unbekanntes Format.";
inline constexpr const char* kRecordCut =
    "Die Datei endet vor dem Ende eines Datensatzes; sie ist seit dem Zählen der Datensätze kürzer geworden.";

// Record filters
inline constexpr const char* kFilterAdrMerkKey = "AdrMerk";
inline constexpr const char* kFilterAdrMerkCaption = "Adressmerkmal";
inline constexpr const char* kFilterAdrMerkPlural = "Adressmerkmale";
inline constexpr const char* kFilterAdrMerkDescription = "Nummer des Adressmerkmals";
inline constexpr const char* kFilterAdrMerkFormat = "00";
inline constexpr const char* kFilterVelRndIDKey = "VelRID";
inline constexpr const char* kFilterVelRndIDCaption = "Velorand-ID";
inline constexpr const char* kFilterVelRndIDPlural = "Velorand-IDs";
inline constexpr const char* kFilterVelRndIDDescription = "Nummerisch eindeutige Velorand-ID";

// Sort criteria, by number 1..6
inline constexpr const char* kSortVelRndID = "Velorand-ID (VelRndID)";
inline constexpr const char* kSortAdrMerk = "Nummer des Adressmerkmals (AdrMerk)";
inline constexpr const char* kSortFrkDat = "Frankierdatum aus Matrixcode (FrkDat)";
inline constexpr const char* kSortSdgNr = "Sendungsnummer (SdgNr)";
inline constexpr const char* kSortKdInfoDMC = "Kundenindividuelle Informationen aus dem Matrixcode (KdInfoDMC)";
inline constexpr const char* kSortUebgID = "Übergabe-ID (UebgID)";

// Converter
inline constexpr const char* kSourceDescription = "Velorand-Dateien";
// Description and pattern alternate, separated by |; the trailing | lets the converter append
// fc_texts::kAllFilesFilter directly as the next part.
inline constexpr const char* kSourceFilter =
    "Alle Formate (*.csv;*.txt;*.xml;*.zip)|*.csv;*.txt;*.xml;*.zip|CSV-Dateien (*.csv)|*.csv|"
    "Textdateien (*.txt)|*.txt|XML-Dateien (*.xml)|*.xml|ZIP-Dateien (*.zip)|*.zip|";

}  // namespace vk::vl_texts
