#pragma once
// The texts of the export filters, gathered in one place. German texts are shown to the user;
// the English ones are programming errors of the filter protocol.
namespace vk::export_texts {

// Protocol errors of the export filter base class.
inline constexpr const char* kGoNotSupported = "GO not supported in ExportFilter!";
inline constexpr const char* kFieldDefsBeforeOpen = "FieldDefs must be set before OPEN!";
inline constexpr const char* kEditNotSupported = "EDIT not supported in ExportFilter!";
inline constexpr const char* kCannotConfigure = "ExportFilter can't be configured!";

// Field names.
inline constexpr const char* kDefaultFieldName = "Feld";
inline constexpr const char* kEmptyFieldName = "Der Feldbezeichner darf nicht leer sein.";
inline constexpr const char* kXmlFirstChar = "(Das erste Zeichen muss ein Buchstabe oder Unterstrich sein.)";
inline constexpr const char* kXmlAllowedChars =
    "(Erlaubt sind nur Buchstaben, Zahlen, Punkte, Unterstriche und Bindestriche.)";
inline constexpr const char* kXmlInvalidName = "Der Name \"%s\" ist kein gültiger Bezeichner.\r\n";

// What the format chosen in the export settings dialog changes in a column at OK.
inline constexpr const char* kAdaptedName = "Bezeichner \"%s\"";
inline constexpr const char* kAdaptedWidth = "Breite %d statt %d";
inline constexpr const char* kAdaptedDecimals = "Dezimalstellen %d statt %d";

// Values.
inline constexpr const char* kInvalidLogical =
    "Das Zeichen \"%s\" kann nicht als logischer Wert interpretiert werden. "
    "Erlaubte Werte für WAHR sind %s, für FALSCH %s.";
inline constexpr const char* kLogicalTrueChars = "\"X\",\"T\",\"W\",\"1\",\"J\",\"Y\"";
inline constexpr const char* kLogicalFalseChars = "\" \",\"F\",\"0\",\"N\"";

// Option texts: the bar separates the items, so no option may contain it.
inline constexpr const char* kReservedChar =
    "Das Zeichen \"%s\"%s ist für interne Zwecke reserviert und kann deshalb nicht verwendet werden.";
inline constexpr const char* kBarShown = "\\|";  // the message box shows "\|" as one bar
inline constexpr const char* kPipeName = " Pipe";

// Format descriptions.
inline constexpr const char* kDescDelimited = "Textdatei (Trennzeichen)";
inline constexpr const char* kDescFixed = "Formatierter Text (Leerzeichen getrennt)";
inline constexpr const char* kDescCsv = "CSV-Datei";
inline constexpr const char* kDescDBase = "dBASE III,IV-Datei";
inline constexpr const char* kDescExcel5 = "MS Excel 5.0-Arbeitsmappe";
inline constexpr const char* kDescExcel97 = "MS Excel 97-Arbeitsmappe";
inline constexpr const char* kDescXml = "XML-Datei";
inline constexpr const char* kDescXlsx = "Excel 2007-365";

// Fixed-width description file.
inline constexpr const char* kInfFileLine = "Format-Infos zur Datei : %s";
inline constexpr const char* kInfLengthLine = "Datensatzlänge         : %d Bytes";
inline constexpr const char* kInfHeader = "Feldname                 Feldlänge   Offset";

// dBase.
inline constexpr const char* kDBaseUnknownType = "Unknown field type for dBASE: %d";
inline constexpr const char* kDBaseTooLarge =
    "Die Feldliste ist für eine dBASE-Datei zu groß (%d Felder, %d Bytes je Datensatz).";

// Excel.
inline constexpr const char* kExcelSheetName = "Mappe1";
inline constexpr const char* kExcelFontName = "Courier New";
inline constexpr const char* kExcelSaveTitle = "Datei speichern";
inline constexpr const char* kExcelSaveText = "Datei wird gespeichert...";
// A workbook that cannot be made for another reason than a file error (the engine's or the
// library's own English text is not shown); the XLSX library adds its error number.
inline constexpr const char* kExcelFailed = "Die Excel-Arbeitsmappe \"%s\" kann nicht erstellt werden.";
inline constexpr const char* kXlsxFailed =
    "Die Excel-Arbeitsmappe \"%s\" kann nicht erstellt werden (Fehler %d der Excel-Bibliothek).";

// XML.
inline constexpr const char* kXmlNotOpen = "XML-Datei nicht geöffnet";
inline constexpr const char* kXmlCannotCreate = "Die Datei \"%s\" kann nicht angelegt werden.";
inline constexpr const char* kXmlCannotWrite = "Die Datei \"%s\" kann nicht geschrieben werden.";
inline constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
// The option dialog's question for an invalid element name (name, caption of its label).
inline constexpr const char* kXmlDialogInvalidName =
    "Der von Ihnen angegebene Wert \"%s\" für das %s ist kein gültiger XML-Name.|"
    "Möchten Sie Ihre Eingabe überprüfen?";
inline constexpr const char* kXmlRootLabel = "Wurzelelement";
inline constexpr const char* kXmlRecordLabel = "Datenelement";
inline constexpr const char* kXmlRootElement = "adressen";
inline constexpr const char* kXmlRecordElement = "adresse";

}  // namespace vk::export_texts
