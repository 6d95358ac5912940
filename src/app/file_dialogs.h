#pragma once
// The open and save dialogs the windows use, replaceable as a whole (the tests answer them
// without a dialog). Filters are given as the program's texts, "description|masks|...".
#include <functional>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace vk::app {

// "Alle Dateien (*.*)|*.*" -> "Alle Dateien (*)" as Qt's dialogs read it.
QString QtFileFilter(const std::string& filter);

struct TFileDialogs {
    // Several existing files; empty when cancelled.
    std::function<std::vector<std::string>(QWidget* parent, const std::string& filter, const std::string& initial)>
        OpenFiles;
    // One existing file; empty when cancelled.
    std::function<std::string(QWidget* parent, const std::string& filter, const std::string& defaultExtension,
                              const std::string& initial)>
        OpenFile;
    // A file to write; empty when cancelled. The default extension is added to a name without one.
    std::function<std::string(QWidget* parent, const std::string& filter, const std::string& defaultExtension,
                              const std::string& initial)>
        SaveFile;

    // Qt's own dialogs.
    static TFileDialogs Standard();
};

// The program's dialogs (Standard() until replaced).
TFileDialogs& FileDialogs();

}  // namespace vk::app
