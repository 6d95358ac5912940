/*
 * Help browser with index and search tabs beside a text browser that shows local HTML pages. Every
 * page change goes through history_: ShowPage visits and displays, while GoBack and GoForward move
 * within the history and display the result. Display also refreshes the back and forward buttons.
 * The browser does not follow links itself; FollowLink passes each link to ResolveHelpLink, which
 * chooses a web address, a help page or nothing. Present reparents the window onto the active
 * modal dialog so it stays usable while that dialog is open, and the event filter detaches it
 * again when that dialog hides.
 */
#include "app/help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/app_images.h"
#include "app/app_texts.h"
#include "app/guarded.h"
#include "app/window_geometry.h"
#include "common/shell.h"
#include "common/text_utils.h"

namespace vk::app {

namespace {

QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

QToolButton* ToolButton(const char* caption, const char* hint, const char* name) {
    auto* button = new QToolButton;
    button->setText(T(caption));
    button->setToolTip(T(hint));
    // The object name lets the button be found by name.
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// A labelled line edit above a list.
QWidget* ListTab(const char* label, QLineEdit* edit, QWidget* extra, QListWidget* list, QLabel* info = nullptr) {
    auto* tab = new QWidget;
    auto* caption = new QLabel(T(label));
    // The buddy makes the label's mnemonic move focus to the edit.
    caption->setBuddy(edit);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (extra) row->addWidget(extra);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(caption);
    layout->addLayout(row);
    if (info) layout->addWidget(info);
    layout->addWidget(list, 1);
    return tab;
}

}  // namespace

THelpWindow::THelpWindow(const std::string& folder) : folder_(folder) {
    setWindowTitle(T(app_texts::kHelpWindowCaption));
    setWindowIcon(ProgramIcon());
    setObjectName(QString::fromLatin1(kSettingsName));

    back_ = ToolButton(app_texts::kHelpBack, app_texts::kHelpBackHint, "HelpBack");
    forward_ = ToolButton(app_texts::kHelpForward, app_texts::kHelpForwardHint, "HelpForward");
    auto* contents = ToolButton(app_texts::kHelpContents, app_texts::kHelpContentsHint, "HelpContents");
    connect(back_, &QToolButton::clicked, this, [this] { GoBack(); });
    connect(forward_, &QToolButton::clicked, this, [this] { GoForward(); });
    // The contents page goes through ShowPage, so it becomes part of the history.
    connect(contents, &QToolButton::clicked, this, [this] { ShowPage(folder_.ContentsPage()); });
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, this, [this] { GoBack(); });
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, this, [this] { GoForward(); });
    auto* tools = new QHBoxLayout;
    tools->addWidget(back_);
    tools->addWidget(forward_);
    tools->addWidget(contents);
    tools->addStretch(1);

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("HelpPage"));
    browser_->setOpenLinks(false);  // every link goes through the history
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { Guarded([this, &url] { FollowLink(url); }); });

    side_ = new QTabWidget;
    side_->addTab(MakeIndexTab(), T(app_texts::kHelpIndexTab));
    side_->addTab(MakeSearchTab(), T(app_texts::kHelpSearchTab));
    auto* splitter = new QSplitter;
    splitter->addWidget(side_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 590});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    resize(820, 600);
    UpdateButtons();
}

QWidget* THelpWindow::MakeIndexTab() {
    indexText_ = new QLineEdit;
    indexText_->setObjectName(QStringLiteral("HelpIndexText"));
    indexList_ = new QListWidget;
    indexList_->setObjectName(QStringLiteral("HelpIndexList"));
    // The list rows follow keywords_ one to one, and ShowIndexEntry relies on row i matching
    // keywords_[i].
    keywords_ = folder_.Keywords();
    for (const THelpKeyword& keyword : keywords_) indexList_->addItem(Q(keyword.Keyword));
    auto* show = new QPushButton(T(app_texts::kHelpShow));
    // textEdited fires only on user input, so typing jumps to the nearest keyword without opening
    // it.
    connect(indexText_, &QLineEdit::textEdited, this, [this](const QString& text) { FindIndexEntry(text); });
    connect(indexText_, &QLineEdit::returnPressed, this, [this] { ShowIndexEntry(); });
    connect(show, &QPushButton::clicked, this, [this] { ShowIndexEntry(); });
    connect(indexList_, &QListWidget::itemActivated, this, [this] { ShowIndexEntry(); });
    // A single click and an activation both open the entry.
    connect(indexList_, &QListWidget::itemClicked, this, [this] { ShowIndexEntry(); });
    return ListTab(app_texts::kHelpIndexLabel, indexText_, show, indexList_);
}

QWidget* THelpWindow::MakeSearchTab() {
    searchText_ = new QLineEdit;
    searchText_->setObjectName(QStringLiteral("HelpSearchText"));
    searchText_->setClearButtonEnabled(true);
    resultList_ = new QListWidget;
    resultList_->setObjectName(QStringLiteral("HelpSearchResults"));
    resultInfo_ = new QLabel;
    resultInfo_->setObjectName(QStringLiteral("HelpSearchInfo"));
    resultInfo_->setWordWrap(true);
    auto* search = new QPushButton(T(app_texts::kHelpSearchButton));
    search->setObjectName(QStringLiteral("HelpSearchButton"));
    connect(searchText_, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Search(); }); });
    connect(search, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
    connect(resultList_, &QListWidget::itemActivated, this, [this] { ShowSearchResult(); });
    connect(resultList_, &QListWidget::itemClicked, this, [this] { ShowSearchResult(); });
    return ListTab(app_texts::kHelpSearchLabel, searchText_, search, resultList_, resultInfo_);
}

void THelpWindow::ShowPage(const std::string& page) {
    // Visit comes before Display so the button update inside Display sees the new history.
    history_.Visit(page);
    Display(page);
}

void THelpWindow::Display(const std::string& page, const std::string& anchor) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(Q(page)).absoluteFilePath());
    if (!anchor.empty()) url.setFragment(Q(anchor));
    browser_->setSource(url);
    if (!searchedText_.isEmpty()) {
        // The first place of the searched word stands marked, as a reader looks for it.
        const QString first = searchedText_.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
        if (!first.isEmpty()) browser_->find(first);
    }
    UpdateButtons();
}

void THelpWindow::FollowLink(const QUrl& url) {
    // The current page is needed to turn the resolved link back into one relative to it.
    const std::string current = history_.Current();
    // The browser hands links over resolved; the core decides on the link as the page wrote it.
    std::string target = url.toString().toStdString();
    if (url.isLocalFile()) {
        const QDir here = QFileInfo(Q(current)).absoluteDir();
        // Example: for current page /help/a.html and link /help/sub/b.html#x, the target becomes
        // "sub/b.html#x".
        target = here.relativeFilePath(url.toLocalFile()).toStdString();
        if (url.hasFragment()) target.append(1, '#').append(url.fragment().toStdString());
    }
    const THelpLinkTarget where = ResolveHelpLink(current, target);
    switch (where.What) {
    case THelpLinkTarget::Kind::Web:
        OpenURL(where.Address);
        break;
    case THelpLinkTarget::Kind::Page:
        // Following a link ends the search marking, so the new page is shown unmarked at its
        // anchor.
        searchedText_.clear();
        history_.Visit(where.Address);
        Display(where.Address, where.Anchor);
        break;
    case THelpLinkTarget::Kind::None:
        break;
    }
}

void THelpWindow::GoBack() {
    if (!history_.CanGoBack()) return;
    // Back and Forward only move within the history; no new visit is recorded.
    Display(history_.Back());
}

void THelpWindow::GoForward() {
    if (!history_.CanGoForward()) return;
    Display(history_.Forward());
}

void THelpWindow::FindIndexEntry(const QString& text) {
    const int row = KeywordPosition(keywords_, text.toStdString());
    // A negative row means no match, and the current row stays as it was.
    if (row >= 0) indexList_->setCurrentRow(row);
}

void THelpWindow::ShowIndexEntry() {
    const int row = indexList_->currentRow();
    // This also covers the case where no row is selected (row -1).
    if (row < 0 || row >= static_cast<int>(keywords_.size())) return;
    // Clears the search text so an index page is not marked with an old search word.
    searchedText_.clear();
    ShowPage(keywords_[row].Page);
}

void THelpWindow::Search() {
    // simplified collapses runs of whitespace. The result is kept so Display can mark its first
    // word on each result page.
    searchedText_ = searchText_->text().simplified();
    results_ = folder_.Search(searchedText_.toStdString());
    resultList_->clear();
    for (const THelpTopic& topic : results_) resultList_->addItem(Q(topic.Title));
    // Shows either the count of pages found or the nothing-found text.
    resultInfo_->setText(results_.empty()
                             ? T(app_texts::kHelpNothingFound)
                             : Q(CountTextPair(static_cast<int>(results_.size()), app_texts::kHelpFoundPages)));
    // The first result is selected and shown immediately.
    if (!results_.empty()) {
        resultList_->setCurrentRow(0);
        ShowSearchResult();
    }
}

void THelpWindow::ShowSearchResult() {
    const int row = resultList_->currentRow();
    if (row < 0 || row >= static_cast<int>(results_.size())) return;
    // searchedText_ is kept here, so the shown result page gets its mark.
    ShowPage(results_[row].Page);
}

void THelpWindow::UpdateButtons() {
    back_->setEnabled(history_.CanGoBack());
    forward_->setEnabled(history_.CanGoForward());
}

void THelpWindow::Present() {
    QWidget* modal = QApplication::activeModalWidget();
    // If the help window is itself the active modal widget, it counts as having no owner.
    if (modal == this) modal = nullptr;
    // The window is reparented only when its owner changes. The geometry is kept across setParent,
    // and the event filter moves from the old owner to the new one so the owner's hiding is
    // noticed.
    if (modal != parentWidget()) {
        const QRect place = geometry();
        if (parentWidget()) parentWidget()->removeEventFilter(this);
        // Qt::Window keeps it a separate top-level window instead of a child widget inside the
        // dialog.
        setParent(modal, Qt::Window);
        if (modal) modal->installEventFilter(this);
        setGeometry(place);
    }
    show();
    raise();
    activateWindow();
}

void THelpWindow::closeEvent(QCloseEvent* event) {
    // Saves the geometry whenever the user closes the window.
    SaveFormSettings(*this, kSettingsName);
    QWidget::closeEvent(event);
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // The dialog the window belonged to closes: the window stays open on its own (or with the
    // next modal dialog still open).
    if (watched == parentWidget() && event->type() == QEvent::Hide && isVisible()) {
        // The filter is removed and the window detached at once. Present is queued, so it runs
        // after the hide completes, when activeModalWidget names the next modal dialog, if any.
        watched->removeEventFilter(this);
        const QRect place = geometry();
        setParent(nullptr, Qt::Window);
        setGeometry(place);
        QMetaObject::invokeMethod(
            this, [this] { Present(); }, Qt::QueuedConnection);
    }
    // The event is passed on, not consumed, so the watched dialog still handles its own hide.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vk::app
