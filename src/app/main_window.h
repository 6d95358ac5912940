#pragma once
// The main window: sources, statistics, format, destination and filter in five rows, the tool
// buttons below, and the export. It shows what the session says and forwards every action to it.
#include <functional>
#include <QTimer>
#include <QWidget>
#include <string>

#include "app/app_images.h"
#include "converter/session.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vk {
class TNewsUpdateMgr;
}

namespace vk::app {

class TMainWindow : public QWidget {
    Q_OBJECT
public:
    explicit TMainWindow(TfcSession& session, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Decides the configuration file and, with "/EXECUTE", runs the unattended export: after a
    // success the program ends once the window has been shown; after a failure the error box is
    // shown and the window opens without overwrite questions.
    void Start();

signals:
    // The unattended run succeeded and the window has been shown: the program ends now.
    void UnattendedFinished();

public:
    // Runs when the window first becomes active (about 100 ms later): the news check's hook.
    std::function<void()> OnFirstActivation;
    // The news check of the interactive start (not owned; null without one): the options dialog
    // offers its manual checks.
    TNewsUpdateMgr* NewsManager = nullptr;

    // The actions, for the keyboard, the tests and the screenshots.
    void ChooseSourceFiles();
    void EditSourceList();
    void SelectDestination();
    void ComputeStatistics();
    void SetFilter();
    void EditExportFormat();
    void StartExport();
    void LoadConfiguration();
    void SaveConfiguration();
    void EditOptions();
    // The options dialog on its page "Internet" (the news check asks for it).
    void EditInternetOptions();
    void ShowInfo();
    void ShowHelpTopic();
    // All display lines and both edit fields from the session.
    void RefreshDisplay();

    QLineEdit* SourceEdit() const { return sourceEdit_; }
    QLineEdit* DestinationEdit() const { return destinationEdit_; }
    QLabel* StatisticsLine() const { return statisticsLine_; }
    QLabel* FormatLine() const { return formatLine_; }
    QLabel* FilterLine() const { return filterLine_; }
    QPushButton* ExportButton() const { return exportButton_; }
    QPushButton* CloseButton() const { return closeButton_; }
    bool Unattended() const { return unattended_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildHeader();
    QAction* MakeAction(const char* caption, const char* hint, void (TMainWindow::*handler)());
    QToolButton* GlyphButton(QAction* action, Glyph glyph);
    void TakeOverFields();
    void ShortRefresh();
    void SourceTextEdited(const QString& text);
    void FirstActivation();
    bool AskConfigName(std::string& fileName);
    void OpenServicePage();
    void OpenOptions(int page);

    TfcSession& session_;
    QLineEdit* sourceEdit_ = nullptr;
    QLineEdit* destinationEdit_ = nullptr;
    QLabel* statisticsLine_ = nullptr;
    QLabel* formatLine_ = nullptr;
    QLabel* filterLine_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTimer updateTimer_;
    bool unattended_ = false;
    bool quitAfterShow_ = false;
    bool firstShow_ = true;
    bool firstActivation_ = true;
};

}  // namespace vk::app
