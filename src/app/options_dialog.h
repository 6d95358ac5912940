#pragma once
// The dialog "Optionen": page "Allgemein" (the export file options and bringing back the
// messages the user switched off) and page "Internet" (comes with the news check; shown
// disabled until then). Values are read on opening and written only with "OK".
#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace vk {
class TfcSession;
}

namespace vk::app {

class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { General = 0, Internet = 1 };
    TOptionsDialog(TfcSession& session, Page page, QWidget* parent = nullptr);

    QCheckBox* OpenFileBox() const { return openFile_; }
    QCheckBox* OverrideBox() const { return override_; }
    QPushButton* ResetDialogsButton() const { return resetDialogs_; }
    QTabWidget* Pages() const { return pages_; }

    void accept() override;

private:
    int HelpContext() const;

    TfcSession& session_;
    QTabWidget* pages_;
    QCheckBox* openFile_;
    QCheckBox* override_;
    QPushButton* resetDialogs_;
};

}  // namespace vk::app
