/*
 * Collects the German captions, messages and help context ids used by the conversion dialogs.
 * Messages take printf-style placeholders that are filled through vk::Format. A "|" marks a line
 * break for the message box, and "&" marks a Qt accelerator key.
 */
#pragma once
// The German texts of the conversion dialogs (filter and sort, export settings, field selection,
// field options, text and XML options), in one place.
namespace vk::dialog_texts {

// Filter and sort
inline constexpr const char* kFilterCaption = "Filtern & Sortieren";
// Caption of the sort tab.
inline constexpr const char* kSortTab = "Sortierung";
// Introduction text shown on the sort tab.
inline constexpr const char* kSortIntro =
    "Legen Sie fest, nach welchem Kriterium und in welcher Reihenfolge die Ergebnisdatensätze in dem "
    "von Ihnen gewünschten Dateiformat sortiert werden sollen.";
// Title of the box that holds the sort order controls.
inline constexpr const char* kSortBox = "Sortierreihenfolge";
inline constexpr const char* kSortUp = "nach oben";
inline constexpr const char* kSortDown = "nach unten";
// Caption of the checkbox that switches a filter on.
inline constexpr const char* kActivateFilter = "Aktiviere Filter";
// Headers of the filter list's columns.
inline constexpr const char* kColumnChoice = "Auswahl";
inline constexpr const char* kColumnValue = "Wert";
inline constexpr const char* kColumnDescription = "Beschreibung";
inline constexpr const char* kColumnCount = "Anzahl";
// Selection commands of the filter list.
inline constexpr const char* kSelectAll = "Alle auswählen";
inline constexpr const char* kClearSelection = "Auswahl aufheben";
inline constexpr const char* kInvertSelection = "Auswahl umkehren";
// Help contexts by tab position.
inline constexpr int kHelpFilterTabs[] = {100080, 100090, 100100, 100110};

}  // namespace vk::dialog_texts

namespace vk::dialog_texts {

// Export settings
inline constexpr const char* kExportCaption = "Export-Format";
// Tab captions. Their order matches the tab positions that the export settings dialog uses for
// FormatPage and FieldsPage.
inline constexpr const char* kFormatTab = "Format";
inline constexpr const char* kFieldsTab = "Felder";
// Label text of the format page.
inline constexpr const char* kOutputFormatBox = "Ausgabeformat";
inline constexpr const char* kFileFormat = "Dateiformat:";
// The trailing dots mark a button that opens a further dialog.
inline constexpr const char* kFormatOptions = "Einstellungen...";
inline constexpr const char* kWriteDescription = "Export-Beschreibung anlegen:";
// Help contexts of the two tabs. The dialog picks one from the current tab index.
inline constexpr int kHelpFormatTab = 104000;
inline constexpr int kHelpFieldsTab = 1015;
// The %s receives the removed names joined by "|", so each name gets its own line in the box.
inline constexpr const char* kDroppedColumns =
    "Die folgenden Felder gibt es in dieser Programmversion nicht mehr; sie werden aus der Liste "
    "der zu exportierenden Felder entfernt:|%s";
// The first %s is the format's description. The second is the list of changes, at most 20 lines
// joined by "|".
inline constexpr const char* kAdaptedColumns = "Für das Dateiformat \"%s\" werden folgende Felder angepasst:|%s";
// The %d is the number of changes beyond those listed. For example, 25 changes give "(und 5
// weitere Felder)".
inline constexpr const char* kAdaptedMore = "(und %d weitere Felder)";

// Text options
inline constexpr const char* kAsciiCaption = "ASCII-Export - Einstellungen";
// Help contexts returned by the text options dialog for its delimited and fixed-width pages.
inline constexpr int kHelpAsciiDelimited = 104002;
inline constexpr int kHelpAsciiFixed = 104001;
// Caption of the header checkbox on the delimited page.
inline constexpr const char* kWriteHeader = "&Feldnamen im ersten Datensatz angeben";
// Box captions. The "&" gives the box an Alt accelerator.
inline constexpr const char* kSeparatorBox = "Feld&trenner";
inline constexpr const char* kLineEndBox = "&Satztrenner";
// Each caption names the character and its hex code, so the user sees exactly which bytes are
// written.
inline constexpr const char* kLf = "Zeilenvorschub ( LF - 0A )";
inline constexpr const char* kCr = "Wagenrücklauf ( CR - 0D )";
inline constexpr const char* kCrLf = "Neue Zeile ( CR/LF - 0D 0A )";
inline constexpr const char* kTab = "Tabulator ( TAB - 09 )";
// The radio next to the custom text edit. Choosing it enables that edit.
inline constexpr const char* kOther = "Andere Zeichen";
// Quoting choices, one radio each for none, all fields and text fields only.
inline constexpr const char* kQuoteBox = "&Einschlusszeichen für Felder";
inline constexpr const char* kQuoteNone = "Keine";
inline constexpr const char* kQuoteAll = "Alle Felder in \"Hochkomma\"";
inline constexpr const char* kQuoteText = "Textfelder in \"Hochkomma\"";
// Charset captions used on the delimited page. The fixed page uses its own variants with
// accelerators.
inline constexpr const char* kCharsetBox = "&Zeichensatz";
inline constexpr const char* kCharsetWin = "Windows";
inline constexpr const char* kCharsetDos = "DOS";
inline constexpr const char* kCharsetUtf8 = "UTF-8";
// Caption of the description file checkbox on the fixed-width page.
inline constexpr const char* kCreateInf = "Beschreibungsdatei (*.INF) erzeugen";
// Fixed-width line-end captions. Each carries an accelerator, because on that page they are not
// inside a box caption that has one.
inline constexpr const char* kEolNone = "&Kein Satztrenner";
inline constexpr const char* kEolCrLf = "&Neue Zeile ( CR/LF - 0D 0A )";
// The ragged option is enabled only next to the CR/LF choice.
inline constexpr const char* kRagged = "&Flattersatz";
inline constexpr const char* kEolOther = "&Andere Zeichen";
// Fixed-page charset captions that carry accelerators.
inline constexpr const char* kFixedCharsetWin = "&Windows";
inline constexpr const char* kFixedCharsetDos = "&DOS";
inline constexpr const char* kFixedCharsetUtf8 = "&UTF-8";

// XML options
inline constexpr const char* kXmlCaption = "XML-Export Einstellungen";
// Caption, help context and labels of the XML options.
inline constexpr int kHelpXml = 1017;
inline constexpr const char* kXmlBox = "Einstellungen";
inline constexpr const char* kRootElement = "Wurzelelement";
inline constexpr const char* kDataElement = "Datenelement";
inline constexpr const char* kIndentation = "Einrücktiefe";
inline constexpr const char* kRemoveEmpty = "Leere Felder entfernen";
// The first %s is the rejected value, the second the name of the setting. The text asks whether
// the user wants to check the input again.
inline constexpr const char* kNotAnXmlName =
    "Der von Ihnen angegebene Wert \"%s\" für das %s ist kein gültiger XML-Name.|Möchten Sie Ihre Eingabe überprüfen?";
// A name that XML does not allow at all cannot be kept.
inline constexpr const char* kNeverAnXmlName =
    "Der von Ihnen angegebene Wert \"%s\" für das %s ist kein gültiger XML-Name.|Bitte korrigieren Sie Ihre Eingabe.";

}  // namespace vk::dialog_texts

namespace vk::dialog_texts {

// Export settings: page "Felder"
inline constexpr const char* kColNumber = "Nr.";
// Column headers of the field list, in the order of the dialog's Column enum.
inline constexpr const char* kColContent = "Inhalt";
inline constexpr const char* kColName = "Bezeichner";
inline constexpr const char* kColWidth = "Breite";
inline constexpr const char* kColType = "Typ";
// Button and context-menu captions for changing the field list.
inline constexpr const char* kAddField = "&Hinzufügen";
inline constexpr const char* kRemoveField = "&Entfernen";
inline constexpr const char* kRemoveAllFields = "&Alle entfernen";
inline constexpr const char* kFieldUp = "Aufwärts";
inline constexpr const char* kFieldDown = "Abwärts";
// The %s receives the text of the selected row's name column.
inline constexpr const char* kPropertiesOf = "Eigenschaften des Feldes \"%s\"";
inline constexpr const char* kProperties = "Eigenschaften";
// Labels of the properties box.
inline constexpr const char* kIndexLabel = "Index:";
inline constexpr const char* kContentLabel = "Inhalt:";
inline constexpr const char* kNameLabel = "Bezeichner:";
// Shown in place of index and content while no single field is selected.
inline constexpr const char* kNoFieldSelected = "<kein Feld ausgewählt>";
inline constexpr const char* kWidthLabel = "Breite:";
// Label of the decimals spin box.
inline constexpr const char* kDecimalsLabel = "Dez.:";
inline constexpr const char* kTypeLabel = "Feldtyp:";
// Opens a field's own options editor. The button is shown only for fields that have one.
inline constexpr const char* kEditFieldOptions = "Einstellungen &ändern...";
// The three kinds of default name, offered in the field list's context menu.
inline constexpr const char* kDefaultShort = "Standard-Feldbezeichner (kurz)";
inline constexpr const char* kDefaultLong = "Standard-Feldbezeichner (lang)";
inline constexpr const char* kDefaultLongNoGroup = "Standard-Feldbezeichner (lang/ohne Gruppenpräfix)";
// Appended to a validation message. The %s is the suggested valid name, and the leading CR/LF
// pairs put the question on a new paragraph.
inline constexpr const char* kAskValidName = "\r\n\r\nMöchten Sie den Namen in den gültigen Bezeichner \"%s\" ändern?";
// Asked only when more than one row is selected.
inline constexpr const char* kAskDefaultNames =
    "Möchten Sie für alle ausgewählten Felder die\r\nStandard-Feldbezeichner wiederherstellen?";
// The %s receives the text of the row's content column.
inline constexpr const char* kAskRemoveField = "Möchten Sie das Feld \"%s\" wirklich entfernen?";
inline constexpr const char* kAskRemoveSelected = "Möchten Sie wirklich alle ausgewählten Felder entfernen?";
inline constexpr const char* kAskRemoveAll = "Möchten Sie wirklich alle Felder entfernen?";
// Shown when OK is pressed with an empty field list.
inline constexpr const char* kFieldListEmpty =
    "Die Liste der zu exportierenden Felder ist leer.\r\nBitte fügen Sie mindestens ein Feld hinzu.";

// Field selection
inline constexpr const char* kSelectionCaption = "Datenfelder auswählen";
// Captions of the field selection dialog.
inline constexpr const char* kExplanationBox = "Erläuterung zum fokussierten Feld";
inline constexpr const char* kSelectionEditOptions = "&Einstellungen ändern...";
inline constexpr const char* kExpandAll = "Alle erweitern";
inline constexpr const char* kCollapseAll = "Alle reduzieren";
// Message asking the user to choose at least one field.
inline constexpr const char* kChooseOneField = "Bitte wählen Sie mindestens ein Feld aus.";

}  // namespace vk::dialog_texts

namespace vk::dialog_texts {

// Field options
inline constexpr const char* kDateFormatBox = "&Datumsformat";
// Date format choices of the field options.
inline constexpr const char* kDateSystemShort = "Systemformat kurz";
inline constexpr const char* kDateSystemLong = "Systemformat lang";
inline constexpr const char* kDateUser = "benutzerdefiniertes Format";
inline constexpr const char* kPreview = "Vorschau:";
inline constexpr const char* kConstantBox = "Einstellungen";
// Labels for the settings of a constant field.
inline constexpr const char* kConstantText = "Text:";
inline constexpr const char* kConstantLength = "Länge:";
// Upper limit for the length of a constant field.
inline constexpr int kMaxConstantLength = 1000;

}  // namespace vk::dialog_texts
