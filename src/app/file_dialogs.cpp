/*
 * Turns the program's bar-separated filter texts into Qt's filter syntax and binds Qt's static
 * file dialogs to the replaceable TFileDialogs callbacks. QtFileFilter splits the text at each
 * bar, pairs each description with the masks after it, and joins the entries with double
 * semicolons. Standard fills all three callbacks. FileDialogs keeps one shared instance that
 * starts as Standard and can be replaced through the returned reference.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vk::app {

namespace {

// A trailing empty part is dropped, but an empty part between two bars is kept: "a||b" gives "a",
// "", "b".
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

QString InitialPath(const std::string& initial) { return QString::fromStdString(initial); }

// An empty name means the dialog was cancelled, and it stays empty. The extension is added only
// when the name has no suffix: "out" with "csv" becomes "out.csv", while "out.txt" is left
// unchanged.
std::string WithExtension(const QString& chosen, const std::string& defaultExtension) {
    if (chosen.isEmpty()) return {};
    QString path = chosen;
    if (!defaultExtension.empty() && QFileInfo(path).suffix().isEmpty())
        path += "." + QString::fromStdString(defaultExtension);
    return path.toStdString();
}

}  // namespace

QString QtFileFilter(const std::string& filter) {
    const std::vector<std::string> parts = SplitBars(filter);
    QStringList entries;
    // Parts are read in pairs, so an odd last part without masks is skipped. For "Alle Dateien
    // (*.*)|*.*", the description is cut at " (" to "Alle Dateien" and the masks "*.*" become "*".
    // Masks such as "*.txt;*.csv" become "*.txt *.csv".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString description = QString::fromStdString(parts[i]);
        const int paren = description.lastIndexOf(" (");
        if (paren > 0) description.truncate(paren);
        QString masks = QString::fromStdString(parts[i + 1]).replace(';', ' ');
        if (masks == "*.*") masks = "*";
        entries << description + " (" + masks + ")";
    }
    return entries.join(";;");
}

TFileDialogs TFileDialogs::Standard() {
    TFileDialogs dialogs;
    dialogs.OpenFiles = [](QWidget* parent, const std::string& filter, const std::string& initial) {
        std::vector<std::string> result;
        for (const QString& file :
             QFileDialog::getOpenFileNames(parent, QString(), InitialPath(initial), QtFileFilter(filter)))
            result.push_back(file.toStdString());
        return result;
    };
    // The default extension is ignored when opening a file.
    dialogs.OpenFile = [](QWidget* parent, const std::string& filter, const std::string&, const std::string& initial) {
        return QFileDialog::getOpenFileName(parent, QString(), InitialPath(initial), QtFileFilter(filter))
            .toStdString();
    };
    dialogs.SaveFile = [](QWidget* parent, const std::string& filter, const std::string& defaultExtension,
                          const std::string& initial) {
        // With DontConfirmOverwrite, Qt asks nothing about an existing file, so the name comes
        // back exactly as chosen.
        return WithExtension(QFileDialog::getSaveFileName(parent, QString(), InitialPath(initial), QtFileFilter(filter),
                                                          nullptr, QFileDialog::DontConfirmOverwrite),
                             defaultExtension);
    };
    return dialogs;
}

TFileDialogs& FileDialogs() {
    static TFileDialogs dialogs = TFileDialogs::Standard();
    return dialogs;
}

}  // namespace vk::app
