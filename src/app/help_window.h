#pragma once
// The help window: a page of the help folder, "Zurück", "Vorwärts" and "Inhalt" above it, the
// keyword index and the search beside it. Which page follows which, what a link leads to, the
// index and the search results come from the core (common/help_browser.h); the window shows them.
#include <QWidget>
#include <string>
#include <vector>

#include "common/help_browser.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QUrl;

namespace vk::app {

class THelpWindow : public QWidget {
public:
    explicit THelpWindow(const std::string& folder);

    // Shows the page (a full path in the help folder) as the next step of the history.
    void ShowPage(const std::string& page);
    // Shows the window in front and able to take input; while a modal dialog is open the window
    // belongs to it (a window outside the dialog would take no input) and stays when it closes.
    void Present();
    const std::string& CurrentPage() const { return history_.Current(); }

    // The name its place and size are kept under.
    static constexpr const char* kSettingsName = "HelpWindow";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeIndexTab();
    QWidget* MakeSearchTab();
    void Display(const std::string& page, const std::string& anchor = {});
    void FollowLink(const QUrl& url);
    void GoBack();
    void GoForward();
    void ShowIndexEntry();
    void FindIndexEntry(const QString& text);
    void Search();
    void ShowSearchResult();
    void UpdateButtons();

    THelpFolder folder_;
    THelpHistory history_;
    std::vector<THelpKeyword> keywords_;
    std::vector<THelpTopic> results_;
    QString searchedText_;

    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QTabWidget* side_ = nullptr;
    QLineEdit* indexText_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QListWidget* resultList_ = nullptr;
    QLabel* resultInfo_ = nullptr;
};

}  // namespace vk::app
