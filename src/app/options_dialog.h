#pragma once
// The dialog "Optionen": page "Allgemein" (the export file options and bringing back the
// messages the user switched off) and page "Internet" (the news and update check). Values are
// read on opening and written only with "OK"; values the page "Internet" refuses keep the
// dialog open with their message.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace vk {
class TfcSession;
class TNewsUpdateMgr;
}  // namespace vk

namespace vk::app {

class TInternetOptionsPage;

class TOptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { General = 0, Internet = 1 };
    // `newsManager`: for the manual checks of the page "Internet" (null: its buttons are disabled).
    TOptionsDialog(TfcSession& session, Page page, QWidget* parent = nullptr, TNewsUpdateMgr* newsManager = nullptr);

    QCheckBox* OpenFileBox() const { return openFile_; }
    QCheckBox* OverrideBox() const { return override_; }
    QPushButton* ResetDialogsButton() const { return resetDialogs_; }
    QTabWidget* Pages() const { return pages_; }
    TInternetOptionsPage* InternetPage() const { return internet_; }

    void accept() override;

private:
    int HelpContext() const;

    TfcSession& session_;
    QTabWidget* pages_;
    QCheckBox* openFile_;
    QCheckBox* override_;
    QPushButton* resetDialogs_;
    TInternetOptionsPage* internet_;
};

}  // namespace vk::app
