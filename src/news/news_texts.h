/*
 * Holds the German messages, questions, captions and labels of the news and update check and of
 * its options page as compile-time string views, grouped by the part of the program that shows
 * them. The texts with %s or %d are format patterns filled in by Format, so the order and kind of
 * their placeholders must match the arguments each caller passes. A bar inside a question is
 * converted by the message box that shows it, while messages whose own bars must stay are escaped
 * with a backslash before they are shown.
 */
#pragma once
// The German texts of the news and update check, gathered in one place. The windows of this area
// take their captions from here as well.
#include <string_view>

namespace vk::news_texts {

// The check.
inline constexpr std::string_view kWaitTitleNews = "Überprüfe auf News ...";
// Title of the wait window while the update description is downloaded; kWaitTitleNews is its news
// counterpart and kWaitText the window's body line.
inline constexpr std::string_view kWaitTitleUpdates = "Überprüfe auf Updates ...";
inline constexpr std::string_view kWaitText = "Einen Moment bitte ...";
// The three item names fill the %s of kLoadFailed and kEvaluateFailed after "der", e.g.
// kLoadFailed with kItemUpdates reads "Es trat ein Fehler beim Laden der Update-Datei auf!".
inline constexpr std::string_view kItemNews = "News-Datei";
inline constexpr std::string_view kItemUpdates = "Update-Datei";
inline constexpr std::string_view kItemRedirects = "Internetserver-Daten";
inline constexpr std::string_view kLoadFailed = "Es trat ein Fehler beim Laden der %s auf!";
// The first %s is the item name and the second is the parser's own message, placed after the line
// break.
inline constexpr std::string_view kEvaluateFailed = "Beim Auswerten der %s trat folgender Fehler auf:\n\r%s";

// The automatic check.
inline constexpr std::string_view kSetupQuestion =
    "Sie haben die automatische News-/Update-Überprüfung noch nicht eingerichtet.|"
    "Möchten Sie jetzt die Einstellungen überprüfen?";
// Asked before the automatic update check when connection confirmation is on; any answer but OK
// skips the update step without switching it off.
inline constexpr std::string_view kAskStartUpdateCheck =
    "Soll jetzt die automatische Update-Überprüfung gestartet werden?|"
    "Stellen Sie sicher, dass eine Verbindung zum Internet besteht.";
// Asked before the automatic news check only when the update step did not run in the same start,
// so a start in which the update check already ran does not ask again.
inline constexpr std::string_view kAskStartNewsCheck =
    "Soll jetzt die automatische News-Überprüfung gestartet werden?|"
    "Stellen Sie sicher, dass eine Verbindung zum Internet besteht.";
// Appended after a blank line to the error's text, whose bars are escaped first; "Nein" is the
// preselected answer.
inline constexpr std::string_view kAskDisableUpdateCheck =
    "Soll die automatische Update-Überprüfung deaktiviert werden?";
inline constexpr std::string_view kAskDisableNewsCheck = "Soll die automatische News-Überprüfung deaktiviert werden?";

// The redirector and the download.
inline constexpr std::string_view kDownloadWaitTitle = "Kontaktiere Internetserver...";
inline constexpr std::string_view kDownloadWaitText = "Einen Moment bitte...";
inline constexpr std::string_view kAskConnection = "Stellen Sie sicher, dass eine Verbindung zum Internet besteht!";
inline constexpr std::string_view kConnectionRefused = "Die Internetverbindung wurde nicht hergestellt!";
// The first %s completes "der %s" and the second follows after the line break.
inline constexpr std::string_view kLoadError = "Fehler beim Laden der %s:\n\r%s";
inline constexpr std::string_view kRedirectsEvaluateError = "Fehler beim Auswerten der %s:\n\r%s";
inline constexpr std::string_view kFileMissing = "Datei \"%s\" existiert nicht!";
inline constexpr std::string_view kNoProductId = "No ProductID assigned!";
inline constexpr std::string_view kUnknownRedirectId = "Unknown RedirectID %d!";
inline constexpr std::string_view kUnknownLanguage = "Unknown LanguageID %d!";
inline constexpr std::string_view kNoRedirect = "No Redirect assigned for RedirectID %d, i.e. \"%s\" of product %s!";
inline constexpr std::string_view kConnectionProblem = "Problem bei der Verbindung zum Internet.";
// Additions of this system: no configured server, refused addresses, time-outs and size caps.
inline constexpr std::string_view kNoServerAddress =
    "Es ist keine Serveradresse für die News- und Update-Überprüfung eingerichtet "
    "(Einstellung \"RedirectXML\" im Abschnitt \"InternetCheck\").";
inline constexpr std::string_view kInsecureAddressRefused =
    "Die Adresse \"%s\" ist nicht erlaubt: eine über https:// geladene Serverliste darf nur https://-Adressen "
    "nennen.";
inline constexpr std::string_view kAddressRefused = "Die Adresse \"%s\" ist nicht erlaubt (nur http:// und https://).";
// Both time-outs take their limit in whole seconds through %d.
inline constexpr std::string_view kConnectTimeout = "Zeitüberschreitung beim Verbindungsaufbau (%d Sekunden).";
inline constexpr std::string_view kTotalTimeout =
    "Zeitüberschreitung: der Server hat nicht innerhalb von %d Sekunden geantwortet.";
// One sentence per kind of failure; the library's own text follows as a detail.
inline constexpr std::string_view kFailureDetail = "%s (Details: %s)";
inline constexpr std::string_view kServerNameUnknown = "Der Name des Servers konnte nicht aufgelöst werden.";
inline constexpr std::string_view kProxyNameUnknown = "Der Name des Proxy-Servers konnte nicht aufgelöst werden.";
inline constexpr std::string_view kConnectionRefusedByServer =
    "Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.";
inline constexpr std::string_view kCertificateRefused =
    "Das Zertifikat des Servers wurde nicht anerkannt; es wurde keine Verbindung aufgebaut.";
inline constexpr std::string_view kSecureConnectionFailed =
    "Die gesicherte Verbindung (https) zum Server konnte nicht aufgebaut werden.";
inline constexpr std::string_view kDowngradeRefused =
    "Die Weiterleitung auf eine ungesicherte oder nicht erlaubte Adresse wurde abgelehnt.";
// The limit of ten is written into the sentence itself rather than passed as a placeholder.
inline constexpr std::string_view kTooManyRedirects = "Der Server hat zu oft weitergeleitet (mehr als 10 Mal).";
inline constexpr std::string_view kHttpStatus = "Der Server hat die Anfrage mit dem Status %d abgelehnt.";
inline constexpr std::string_view kProxyAuthRequired = "Der Proxy-Server verlangt eine Anmeldung.";
inline constexpr std::string_view kTransferFailed = "Die Verbindung zum Server ist fehlgeschlagen.";
inline constexpr std::string_view kCheckCancelled = "Die Überprüfung wurde abgebrochen.";
inline constexpr std::string_view kAnswerTooLarge = "Die Antwort des Servers ist größer als %d KB.";
inline constexpr std::string_view kNotAFile = "\"%s\" ist keine Datei.";

// The descriptions.
inline constexpr std::string_view kMissingElement = "Element <%s> nicht vorhanden";
inline constexpr std::string_view kInvalidDate = "Invalid date string.";
inline constexpr std::string_view kNoShowSince = "Can't filter by date without ShowNewsSince!";
// kOldIndexFormat begins with a space, so it can follow another text directly.
inline constexpr std::string_view kInvalidIndexFile = "UNGÜLTIGE DATEI";
inline constexpr std::string_view kOldIndexFormat = " ALTES FORMAT";

// The news window.
inline constexpr std::string_view kCaptionNews = "Verfügbare News";
inline constexpr std::string_view kCaptionUpdates = "Verfügbare Updates";
inline constexpr std::string_view kOnlyNewSince = "Nur News ab dem %s anzeigen.";
inline constexpr std::string_view kClose = "Schließen";
inline constexpr std::string_view kCopyLink = "Link in Zwischenablage kopieren";
inline constexpr std::string_view kNoNews = "Derzeit liegen keine aktuellen Neuigkeiten vor.";
inline constexpr std::string_view kNoUpdates = "Die vorhandenen Module sind bereits alle auf dem neuesten Stand.";
// MoreEntriesText uses this only when two or more entries are left out; a single one gets
// kOneMoreEntry, so neither sentence needs a plural switch.
inline constexpr std::string_view kMoreEntries = "%d weitere, ältere Einträge werden hier nicht angezeigt.";
inline constexpr std::string_view kOneMoreEntry = "Ein weiterer, älterer Eintrag wird hier nicht angezeigt.";
inline constexpr std::string_view kVersionsUnknown = "Die installierten Versionen konnten nicht ermittelt werden.";
inline constexpr std::string_view kAttention = "Achtung!";
// %s is the required version as text.
inline constexpr std::string_view kRequiresVersion =
    "Dieses Update setzt die Version \"%s\" voraus. Kontaktieren Sie zwecks Aktualisierung bitte die Hotline.";

// The proxy authorization dialog.
inline constexpr std::string_view kProxyAuthCaption = "Proxy-Authentifizierung";
inline constexpr std::string_view kProxyAuthUsername = "&Benutzername";
inline constexpr std::string_view kProxyAuthPassword = "&Passwort";
inline constexpr std::string_view kProxyLoginFailed = "Die Anmeldung am Proxy %s ist fehlgeschlagen.";

// The options page "Internet".
inline constexpr std::string_view kGroupAutomatic = "&Automatische Überprüfung";
inline constexpr std::string_view kUpdateCheck = "Automatische Update-Überprüfung aktivieren";
inline constexpr std::string_view kUpdateInterval = "Anzahl Tage zwischen Update-Überprüfung";
inline constexpr std::string_view kNewsCheck = "Automatische Suche nach News aktivieren";
inline constexpr std::string_view kNewsInterval = "Anzahl Tage zwischen News-Überprüfung";
inline constexpr std::string_view kCheckNow = "Jetzt überprüfen";
inline constexpr std::string_view kGroupInternet = "&Internet-Einstellungen";
// On Linux the system's proxy is the environment's, not a browser's.
inline constexpr std::string_view kUseSystemProxy =
    "Benutze Proxy-Einstellungen der Umgebung (http_proxy, https_proxy, no_proxy)";
inline constexpr std::string_view kUseOwnProxy = "Eigene Proxy-Einstellungen verwenden";
inline constexpr std::string_view kUseProxy = "Proxy-Server verwenden";
inline constexpr std::string_view kProxyServer = "Proxy-Server";
inline constexpr std::string_view kProxyPort = "Port";
inline constexpr std::string_view kAskForConnection = "Verbindungsaufbau bestätigen";
inline constexpr std::string_view kLastCheck = "(Letzte Überprüfung: %s)";
inline constexpr std::string_view kNoCheckYet = "<bislang keine Überprüfung durchgeführt>";
// The same range that ProxyFromSettings enforces for the stored port.
inline constexpr std::string_view kInvalidPort = "Der Port des Proxy-Servers muss zwischen 1 und 65535 liegen.";
inline constexpr std::string_view kInvalidInterval =
    "Die Anzahl Tage zwischen den Überprüfungen muss zwischen 0 und 365 liegen.";
inline constexpr std::string_view kNoProxyServer = "Es wurde kein Proxy-Server angegeben.";
inline constexpr std::string_view kProxyServerWithScheme =
    "Geben Sie beim Proxy-Server nur den Namen oder die Adresse an, ohne \"%s\".";
// ProxyServerProblem gives this for a single colon without brackets, e.g. "proxy:8080", or for a
// text that starts with "[" but does not end with "]".
inline constexpr std::string_view kProxyServerWithPort =
    "Geben Sie beim Proxy-Server nur den Namen oder die Adresse an; der Port gehört in das Feld \"Port\".";
// %s is the trimmed server text, which contains a character other than a letter, digit, dot,
// hyphen, underscore, colon, bracket or non-ASCII byte.
inline constexpr std::string_view kProxyServerInvalid =
    "Der Proxy-Server \"%s\" ist kein gültiger Name und keine gültige Adresse.";
// %d is the stored port as read, so a value such as 0 or 70000 appears as it is.
inline constexpr std::string_view kStoredProxyPortInvalid =
    "Der gespeicherte Port des Proxy-Servers (%d) liegt nicht zwischen 1 und 65535. Bitte korrigieren Sie ihn "
    "in den Optionen auf der Seite \"Internet\".";
// %s is a whole sentence from ProxyServerProblem that ends with its own period, which is why none
// stands before "Bitte".
inline constexpr std::string_view kStoredProxyServerInvalid =
    "Die gespeicherte Angabe des Proxy-Servers ist ungültig: %s Bitte korrigieren Sie sie in den Optionen auf der "
    "Seite \"Internet\".";

}  // namespace vk::news_texts
