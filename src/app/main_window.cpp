/*
 * Builds the fixed-size main window over a TfcSession and turns each button into a session call.
 * Every action goes the same way. MakeAction wraps its handler in Guarded. The handler first
 * pushes the source and destination edits into the session with TakeOverFields, then calls the
 * session or converter, and finally redraws from session_.Display(), either with RefreshDisplay
 * (all fields) or with ShortRefresh (destination and the three display lines). Start sets
 * unattended_ and quitAfterShow_, which showEvent and changeEvent read. The first show loads the
 * configuration, and the first activation of an interactive start fires OnFirstActivation through
 * a 100 ms timer.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "app/click_label.h"
#include "app/file_dialogs.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "app/info_dialog.h"
#include "app/options_dialog.h"
#include "app/source_list_editor.h"
#include "app/window_geometry.h"
#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/message_box.h"
#include "common/shell.h"

namespace vk::app {

namespace {

constexpr const char* kWindowName = "FormMain";
// Width of every field column. The source edit is 26 pixels narrower to leave room for its
// 24-pixel ellipsis button and the 2-pixel spacing, which again gives 540.
constexpr int kFieldWidth = 540;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A sunken, framed plain-text label that looks like a read-only field, with the same fixed width
// as the edits.
QLabel* DisplayLine() {
    auto* line = new QLabel;
    line->setTextFormat(Qt::PlainText);
    line->setFrameShape(QFrame::StyledPanel);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(24);
    line->setFixedWidth(kFieldWidth);
    line->setIndent(3);
    return line;
}

QLabel* RowCaption(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Keys that change nothing in a line edit: moving, selecting, modifiers, leaving the field.
bool IsNavigationKey(const QKeyEvent& key) {
    // Escape, Tab and F1 count as navigation, so eventFilter does not swallow them when the source
    // edit holds several files.
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1:
        return true;
    default:
        break;
    }
    // Shortcuts (copy, select all) change nothing either.
    return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

TMainWindow::TMainWindow(TfcSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(kWindowName);
    setWindowTitle(Q(session_.Product().ProductName));
    setWindowIcon(ProgramIcon());
    // Custom hints without a maximise button; together with the fixed-size layout, the window
    // keeps the size its contents give it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    QAction* actSingle = MakeAction(app_texts::kSingle, app_texts::kSingleHint, &TMainWindow::ChooseSourceFiles);
    QAction* actBatch = MakeAction(app_texts::kBatch, nullptr, &TMainWindow::EditSourceList);
    QAction* actStatistik =
        MakeAction(app_texts::kStatistik, app_texts::kStatistikHint, &TMainWindow::ComputeStatistics);
    QAction* actConfig = MakeAction(app_texts::kConfig, app_texts::kConfigHint, &TMainWindow::EditExportFormat);
    QAction* actSelectDestination =
        MakeAction(app_texts::kSelectDestination, app_texts::kSelectDestinationHint, &TMainWindow::SelectDestination);
    QAction* actSetFilter = MakeAction(app_texts::kSetFilter, app_texts::kSetFilterHint, &TMainWindow::SetFilter);
    QAction* actInfo = MakeAction(app_texts::kInfo, app_texts::kInfoHint, &TMainWindow::ShowInfo);
    QAction* actHelp = MakeAction(app_texts::kHelp, app_texts::kHelpHint, &TMainWindow::ShowHelpTopic);
    QAction* actSetOptions = MakeAction(app_texts::kSetOptions, app_texts::kSetOptionsHint, &TMainWindow::EditOptions);
    QAction* actLoadCfg = MakeAction(app_texts::kLoadCfg, app_texts::kLoadCfgHint, &TMainWindow::LoadConfiguration);
    QAction* actSaveCfg = MakeAction(app_texts::kSaveCfg, app_texts::kSaveCfgHint, &TMainWindow::SaveConfiguration);
    QAction* actExport = MakeAction(app_texts::kExport, nullptr, &TMainWindow::StartExport);
    auto* actQuit = new QAction(QString::fromUtf8(app_texts::kQuit), this);
    // The action is added to the window so its Alt+F4 shortcut is active. Like the close button,
    // it goes through closeEvent.
    actQuit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(actQuit, &QAction::triggered, this, &QWidget::close);
    addAction(actQuit);

    // Source: the edit with its ellipsis button (the batch editor).
    sourceEdit_ = new QLineEdit;
    sourceEdit_->setObjectName("SourceEdit");
    sourceEdit_->setFixedWidth(kFieldWidth - 26);
    // Lets eventFilter below see key presses in this edit before the edit changes its text.
    sourceEdit_->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so refreshing the display does not
    // feed back into SourceTextEdited.
    connect(sourceEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Guarded([&] { SourceTextEdited(text); }); });
    auto* ellipsis = new QToolButton;
    ellipsis->setText(QStringLiteral("…"));
    ellipsis->setToolTip(QString::fromUtf8(app_texts::kBatch));
    ellipsis->setFixedSize(24, 24);
    // The ellipsis button triggers the batch action, so it shares MakeAction's Guarded wrapper.
    connect(ellipsis, &QToolButton::clicked, actBatch, &QAction::trigger);
    auto* sourceField = new QHBoxLayout;
    sourceField->setSpacing(2);
    sourceField->addWidget(sourceEdit_);
    sourceField->addWidget(ellipsis);

    destinationEdit_ = new QLineEdit;
    destinationEdit_->setObjectName("DestinationEdit");
    destinationEdit_->setFixedWidth(kFieldWidth);
    statisticsLine_ = DisplayLine();
    formatLine_ = DisplayLine();
    filterLine_ = DisplayLine();

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(8);
    rows->addWidget(RowCaption(app_texts::kRowSource), 0, 0);
    rows->addLayout(sourceField, 0, 1);
    rows->addWidget(GlyphButton(actSingle, Glyph::OpenSource), 0, 2);
    rows->addWidget(RowCaption(app_texts::kRowStatistics), 1, 0);
    rows->addWidget(statisticsLine_, 1, 1);
    rows->addWidget(GlyphButton(actStatistik, Glyph::Statistics), 1, 2);
    rows->addWidget(RowCaption(app_texts::kRowFormat), 2, 0);
    rows->addWidget(formatLine_, 2, 1);
    rows->addWidget(GlyphButton(actConfig, Glyph::Format), 2, 2);
    rows->addWidget(RowCaption(app_texts::kRowDestination), 3, 0);
    rows->addWidget(destinationEdit_, 3, 1);
    rows->addWidget(GlyphButton(actSelectDestination, Glyph::Destination), 3, 2);
    rows->addWidget(RowCaption(app_texts::kRowFilter), 4, 0);
    rows->addWidget(filterLine_, 4, 1);
    rows->addWidget(GlyphButton(actSetFilter, Glyph::Filter), 4, 2);

    auto* company = new TClickLabel;
    company->setPixmap(CompanyImage());
    company->setToolTip(QString::fromUtf8(app_texts::kCompanyHint));
    company->OnClick = [this] { OpenServicePage(); };

    exportButton_ = new QPushButton(QString::fromUtf8(app_texts::kExportButton));
    exportButton_->setObjectName("ExportButton");
    exportButton_->setDefault(true);
    exportButton_->setToolTip(QString::fromUtf8(app_texts::kExport));
    connect(exportButton_, &QPushButton::clicked, actExport, &QAction::trigger);
    closeButton_ = new QPushButton(QString::fromUtf8(app_texts::kQuit));
    closeButton_->setObjectName("CloseButton");
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(company);
    bottom->addStretch(1);
    bottom->addWidget(GlyphButton(actInfo, Glyph::Info));
    bottom->addWidget(GlyphButton(actHelp, Glyph::Help));
    bottom->addWidget(GlyphButton(actSetOptions, Glyph::Options));
    bottom->addWidget(GlyphButton(actLoadCfg, Glyph::Load));
    bottom->addWidget(GlyphButton(actSaveCfg, Glyph::Save));
    bottom->addSpacing(10);
    bottom->addWidget(exportButton_);
    bottom->addWidget(closeButton_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 10);
    body->setSpacing(14);
    body->addLayout(rows);
    body->addLayout(bottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable

    // Escape closes the window as its cancel button does.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    InstallHelpKey(*this, session_.Product().MainHelpContext);

    // One-shot timer, 100 ms. FirstActivation starts it. On timeout, pending events are processed
    // and then OnFirstActivation runs, but only if a handler is set.
    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(100);
    connect(&updateTimer_, &QTimer::timeout, this, [this] {
        Guarded([this] {
            updateTimer_.stop();
            QApplication::processEvents();
            if (OnFirstActivation) OnFirstActivation();
        });
    });

    adjustSize();
    // Runs after adjustSize, once the fixed size is known.
    RestoreWindowPosition(*this, kWindowName);
}

TMainWindow::~TMainWindow() = default;

QWidget* TMainWindow::BuildHeader() {
    auto* header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    auto* caption = new QLabel;
    caption->setPixmap(HeaderCaptionImage());
    auto* logo = new QLabel;
    logo->setPixmap(HeaderLogoImage());
    auto* version = new QLabel(Q(session_.Product().VersionLabel));
    version->setObjectName("VersionLabel");
    version->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 6, 10, 6);
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(version, 0, Qt::AlignBottom);
    row->addSpacing(8);
    row->addWidget(logo);
    return header;
}

// A null hint leaves the action without a tooltip, as for kBatch and kExport. The handler is a
// member function pointer called through Guarded, so every action made here shares that wrapper.
QAction* TMainWindow::MakeAction(const char* caption, const char* hint, void (TMainWindow::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    if (hint) action->setToolTip(QString::fromUtf8(hint));
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

// The icon is put on the action, and the button shows it through setDefaultAction, so caption,
// tooltip and enabling all come from the action. The 16-pixel icon sits in a fixed 26-pixel
// square.
QToolButton* TMainWindow::GlyphButton(QAction* action, Glyph glyph) {
    auto* button = new QToolButton;
    action->setIcon(GlyphIcon(glyph));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);  // glyphs only; the hint tells what they do
    button->setAutoRaise(false);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(26, 26);
    return button;
}

// ---- Start and first show

void TMainWindow::Start() {
    // The config file is resolved in both modes. An interactive start only switches the session to
    // interactive. An unattended start runs at once; on success it sets quitAfterShow_, so the
    // first show ends the program instead of loading anything.
    session_.ResolveConfigFile();
    unattended_ = session_.StartOptions().Execute;
    if (!unattended_) {
        session_.SetInteractive(true);
        return;
    }
    std::string message;
    TfcSession::TUnattendedRun run = TfcSession::UnattendedRunOf(session_.StartOptions());
    if (session_.RunUnattended(run, message)) {
        quitAfterShow_ = true;
        return;
    }
    // On failure only the error box is shown. unattended_ stays true, so changeEvent never calls
    // FirstActivation and showEvent skips ApplyStartInput.
    ShowMessageBox(message, DialogType::Error);
}

void TMainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (quitAfterShow_) {
        // The unattended run is done: end without the close query.
        quitAfterShow_ = false;
        // Queued with a zero timer, so UnattendedFinished is emitted from the event loop after the
        // show event has been handled.
        QTimer::singleShot(0, this, [this] { emit UnattendedFinished(); });
        return;
    }
    if (!firstShow_) return;  // restoring a minimised window loads nothing again
    firstShow_ = false;
    // A configuration that fails to load is reported, and the refresh below still runs; the export
    // button then gets the focus.
    Guarded([this] {
        std::string error;
        if (!session_.LoadConfiguration(session_.ConfigFileName, error)) ShowMessageBox(error, DialogType::Error);
        // Deliveries named on the command line of an interactive start come in as if chosen.
        if (!unattended_) session_.ApplyStartInput();
    });
    Guarded([this] { RefreshDisplay(); });
    exportButton_->setFocus();
}

void TMainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the first activation of an interactive start counts. FirstActivation clears
    // firstActivation_, so later activations do nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation_ && !unattended_)
        FirstActivation();
}

void TMainWindow::FirstActivation() {
    firstActivation_ = false;
    Guarded([this] {
        // Events are processed before and after starting the timer; OnFirstActivation itself runs
        // from the timer, 100 ms later.
        QApplication::processEvents();
        updateTimer_.start();
        QApplication::processEvents();
    });
}

// ---- Display

void TMainWindow::TakeOverFields() { session_.TakeOverFields(S(sourceEdit_->text()), S(destinationEdit_->text())); }

// Rewrites both edits from the session, then ShortRefresh takes the destination back over and
// updates the other lines.
void TMainWindow::RefreshDisplay() {
    const TMainDisplay display = session_.Display();
    sourceEdit_->setText(Q(display.Source));
    destinationEdit_->setText(Q(display.Destination));
    ShortRefresh();
}

void TMainWindow::ShortRefresh() {
    // Passes an empty source string together with the destination text, then redraws destination,
    // format, filter and statistics from session_.Display(). The source edit is not touched.
    session_.TakeOverFields(std::string(), S(destinationEdit_->text()));
    const TMainDisplay display = session_.Display();
    destinationEdit_->setText(Q(display.Destination));
    formatLine_->setText(Q(display.Format));
    filterLine_->setText(Q(display.Filter));
    statisticsLine_->setText(Q(display.Statistics));
}

// Only a real change of the text empties the list: keys that move or select change nothing.
void TMainWindow::SourceTextEdited(const QString& text) {
    // The session decides what a change of the source text does to its list; ShortRefresh then
    // shows the result.
    session_.SourceTextEdited(S(text));
    ShortRefresh();
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sourceEdit_ && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // With a several-files text in the edit, typing a letter is swallowed and opens the batch
        // editor, while the arrow keys or Ctrl+C reach the edit as usual.
        if (!IsNavigationKey(key) && TfcSession::IsSeveralFilesText(S(sourceEdit_->text()))) {
            // A typed key opens the batch editor instead of changing the several-files text.
            QTimer::singleShot(0, this, [this] { Guarded([this] { EditSourceList(); }); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Actions

void TMainWindow::ChooseSourceFiles() {
    TakeOverFields();
    const std::string text = S(sourceEdit_->text());
    // The current text is offered as the starting file only if it names an existing file. An empty
    // choice, or a cancelled ChooseSources, leaves the display as it was.
    const std::string initial = FileExistsQuiet(text) ? text : std::string();
    const std::vector<std::string> chosen =
        FileDialogs().OpenFiles(this, session_.Converter().GetSourceFilter(), initial);
    if (chosen.empty()) return;
    if (session_.ChooseSources(chosen).Cancelled) return;
    RefreshDisplay();
    exportButton_->setFocus();
}

void TMainWindow::EditSourceList() {
    TakeOverFields();
    TfcCustomConverter& converter = session_.Converter();
    // The session hands out an edit object for the dialog. EndSourceEdit gets it back with the
    // dialog's result, accepted or cancelled, and the display is refreshed in both cases.
    std::unique_ptr<TfcSourceListEdit> edit = session_.BeginSourceEdit();
    TSourceListEditor editor(*edit, converter.GetSourceDescription(), converter.GetSourceFilter(),
                             app_texts::kHelpSourceEditor, this);
    const bool accepted = editor.exec() == QDialog::Accepted;
    session_.EndSourceEdit(*edit, accepted);
    RefreshDisplay();
    exportButton_->setFocus();
}

void TMainWindow::SelectDestination() {
    TakeOverFields();
    TfcCustomConverter& converter = session_.Converter();
    // The filter is the converter's export filter joined with "|" to the all-files entry. A
    // cancelled dialog leaves the typed destination, which ShortRefresh takes over all the same.
    const std::string chosen = FileDialogs().SaveFile(this, converter.GetExportFilter() + "|" + app_texts::kAllFiles,
                                                      converter.GetExportExtension(), S(destinationEdit_->text()));
    if (!chosen.empty()) destinationEdit_->setText(Q(chosen));
    ShortRefresh();
    exportButton_->setFocus();
}

void TMainWindow::ComputeStatistics() {
    TakeOverFields();
    // The wait cursor is restored before an exception is rethrown, so no path leaves it set. A
    // failure moves the focus to the source edit and shows a message only when the session gave
    // one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    bool ok = false;
    try {
        ok = session_.ComputeStatistics(true, error);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        sourceEdit_->setFocus();
        if (!error.empty()) ShowMessageBox(error, DialogType::Error);
    }
    ShortRefresh();
}

void TMainWindow::SetFilter() {
    TakeOverFields();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    bool ok = false;
    try {
        // Filtering needs the same computation first, here with false as its flag; only if it
        // succeeds does the converter's filter editor open.
        ok = session_.ComputeStatistics(false, error);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Refreshed before the message, so the lines show the state after the failed step.
    ShortRefresh();
    if (!ok) {
        sourceEdit_->setFocus();
        if (!error.empty()) ShowMessageBox(error, DialogType::Error);
        return;
    }
    session_.Converter().EditFilter();
    ShortRefresh();
}

void TMainWindow::EditExportFormat() {
    TakeOverFields();
    // The converter runs its own format editor; only the display lines are refreshed afterwards.
    session_.Converter().EditExportFormat();
    ShortRefresh();
}

void TMainWindow::StartExport() {
    TakeOverFields();
    std::string error;
    // An export that fails without a message shows nothing. The focus moves to the close button
    // afterwards.
    if (!session_.Export(error) && !error.empty()) ShowMessageBox(error, DialogType::Error);
    ShortRefresh();
    closeButton_->setFocus();
}

void TMainWindow::LoadConfiguration() {
    TakeOverFields();
    // A cancelled file dialog loads nothing, but both edits are refreshed from the session anyway.
    const std::string chosen = FileDialogs().OpenFile(
        this, std::string(session_texts::kConfigFilter) + app_texts::kAllFiles, "cfg", session_.ConfigFileName);
    if (!chosen.empty()) {
        std::string error;
        if (!session_.LoadConfiguration(chosen, error)) ShowMessageBox(error, DialogType::Error);
    }
    RefreshDisplay();
    exportButton_->setFocus();
}

bool TMainWindow::AskConfigName(std::string& fileName) {
    // Offers the session's default config file when no name is known yet. A cancelled dialog
    // empties fileName and returns false, which QueryClose also receives through the callback in
    // closeEvent.
    fileName = FileDialogs().SaveFile(this, std::string(session_texts::kConfigFilter) + app_texts::kAllFiles, "cfg",
                                      fileName.empty() ? TfcSession::DefaultConfigFile() : fileName);
    return !fileName.empty();
}

void TMainWindow::SaveConfiguration() {
    TakeOverFields();
    std::string fileName = session_.ConfigFileName;
    if (!AskConfigName(fileName)) return;
    // The fields are taken over again after the file dialog, just before saving.
    TakeOverFields();
    std::string error;
    if (!session_.SaveConfiguration(fileName, error)) ShowMessageBox(error, DialogType::Error);
}

void TMainWindow::EditOptions() { OpenOptions(TOptionsDialog::General); }

void TMainWindow::EditInternetOptions() { OpenOptions(TOptionsDialog::Internet); }

void TMainWindow::OpenOptions(int page) {
    TakeOverFields();
    // The int is cast to the dialog's page enum, and NewsManager is handed on for the Internet
    // page's manual checks. The display lines are refreshed after the dialog closes, whatever it
    // returned.
    TOptionsDialog dialog(session_, static_cast<TOptionsDialog::Page>(page), this, NewsManager);
    dialog.exec();
    ShortRefresh();
}

void TMainWindow::ShowInfo() {
    // The program's own file path is passed so the dialog can read its version.
    TInfoDialog dialog(session_.Product(), QCoreApplication::applicationFilePath().toStdString(), this);
    dialog.exec();
}

void TMainWindow::ShowHelpTopic() { ShowHelp(session_.Product().MainHelpContext); }

void TMainWindow::OpenServicePage() {
    try {
        OpenURL(app_texts::kServiceUrl);
    } catch (const std::exception& e) {
        ShowMessageBox(UserErrorText(e), DialogType::Error);
    }
}

// ---- Close query

void TMainWindow::closeEvent(QCloseEvent* event) {
    // close starts true, and only the session's QueryClose answer changes it. The window position
    // is saved before asking, even when the close is then refused.
    bool close = true;
    Guarded([&] {
        SaveWindowPosition(*this, kWindowName);
        TakeOverFields();
        close = session_.QueryClose([this](std::string& fileName) { return AskConfigName(fileName); });
    });
    if (close) {
        // On an accepted close, the help returned by ApplicationHelp, if any, gets
        // HelpCommand::Quit.
        if (TovHelp* help = ApplicationHelp()) help->Request(HelpCommand::Quit);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace vk::app
