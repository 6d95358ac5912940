// The help window as a clerk uses it: F1 in a modal dialog opens the topic in front and usable,
// back and forward, the keyword index and the search; and Qt's own texts in German.
#define QTEST_QPA_MOUSE_HANDLING  // clicks go through the window system, which refuses blocked windows
#include <memory>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "app/help_viewer.h"
#include "app/help_window.h"
#include "app/program.h"
#include "app_test_support.h"
#include "common/help.h"

using namespace vk;
using vk::app::THelpWindow;

// Unlike the fixture, a single program lives for the whole test case. The help window and its
// history therefore carry over from one test to the next.
class HelpTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<apptest::TestEnvironment> env;
    std::unique_ptr<apptest::BoxAnswerer> boxes;
    std::unique_ptr<app::TProgram> program;

    static THelpWindow* HelpWindow() {
        // The result is null when the application help's viewer is not a THelpViewer.
        auto* viewer = dynamic_cast<app::THelpViewer*>(ApplicationHelp()->Viewer.get());
        return viewer ? viewer->Window() : nullptr;
    }
    static QString Page(const THelpWindow& window) {
        // Pages are compared by file name only, for example "100080.html", whatever folder they
        // were opened from.
        return QFileInfo(QString::fromStdString(window.CurrentPage())).fileName();
    }
    template <class W>
    static W* Child(const THelpWindow& window, const char* name) {
        W* child = window.findChild<W*>(QString::fromLatin1(name));
        // A missing widget name aborts the whole run, since no later step can work without that
        // widget.
        if (!child) qFatal("no %s", name);
        return child;
    }
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        // processEvents lets the page change caused by the click take place before the next check.
        QApplication::processEvents();
    }

private slots:
    void initTestCase() {
        env = std::make_unique<apptest::TestEnvironment>();
        // The help pages beside the program, as the build puts them.
        const QDir pages(QStringLiteral(VK_SOURCE_DIR "/resources/help"));
        // The pages go into a folder named after the program's path plus ".html", beside the
        // executable path the program is given below.
        QDir().mkpath(env->Path("bin/velorand-konverter.html"));
        for (const QString& name : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(name), env->Path("bin/velorand-konverter.html/" + name));
        boxes = std::make_unique<apptest::BoxAnswerer>();
        program = std::make_unique<app::TProgram>(std::vector<std::string>{}, env->PathS("bin/velorand-konverter"));
        boxes->Answer("OK", true);  // the notice before the first topic, not to be shown again
    }
    // The program is reset before the answerer, the same order the fixture uses. The environment
    // goes with the test object.
    void cleanupTestCase() {
        program.reset();
        boxes.reset();
    }

    void qtOwnTextsAreGerman() {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList actions;
        for (QAction* action : menu->actions()) actions << action->text().remove('&').section('\t', 0, 0);
        QVERIFY2(actions.contains("Alles auswählen"), qPrintable(actions.join(", ")));
        QVERIFY2(actions.contains("Rückgängig"), qPrintable(actions.join(", ")));
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(files.windowTitle(), QString("Öffnen"));
        files.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(files.windowTitle(), QString("Speichern unter"));
        // The German locale groups thousands with a dot and uses a comma for decimals.
        QCOMPARE(QLocale().toString(1234.5), QString("1.234,5"));
    }

    // F1 in a modal dialog: the help stands in front of it and takes clicks while the dialog is
    // open, and stays open when the dialog closes.
    void helpOfAModalDialogIsUsable() {
        QDialog dialog;
        dialog.resize(300, 200);
        bool checked = false;
        // A zero-delay single shot fires once exec() has started, so every check runs while the
        // dialog is modal.
        QTimer::singleShot(0, &dialog, [&] {
            const auto close = qScopeGuard([&dialog] { dialog.accept(); });  // also when a check fails
            app::ShowHelp(100080);
            THelpWindow* help = HelpWindow();
            QVERIFY(help);
            QVERIFY(QTest::qWaitForWindowExposed(help));
            // Showing help must not take the modal role away from the dialog.
            QCOMPARE(QApplication::activeModalWidget(), &dialog);
            QCOMPARE(Page(*help), QString("100080.html"));
            app::ShowHelp(1015);
            QCOMPARE(Page(*help), QString("1015.html"));
            Click(Child<QToolButton>(*help, "HelpBack"));
            QCOMPARE(Page(*help), QString("100080.html"));
            Click(Child<QToolButton>(*help, "HelpForward"));
            QCOMPARE(Page(*help), QString("1015.html"));
            checked = true;
        });
        dialog.exec();
        // `checked` shows that the whole step ran, because a failing QVERIFY inside the lambda
        // only returns from the lambda.
        QVERIFY(checked);
        QApplication::processEvents();
        THelpWindow* help = HelpWindow();
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        // Having no parent lets the help window outlive the dialog.
        QVERIFY(!help->parentWidget());
        QCOMPARE(Page(*help), QString("1015.html"));
    }

    void indexAndSearchOpenTheirPages() {
        app::ShowHelp(100000);
        THelpWindow* help = HelpWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));

        auto* indexText = Child<QLineEdit>(*help, "HelpIndexText");
        auto* indexList = Child<QListWidget>(*help, "HelpIndexList");
        // Typing part of a keyword selects "Flattersatz", and Return opens that entry's page.
        QTest::keyClicks(indexText, "flatt");
        QCOMPARE(indexList->currentItem()->text(), QString("Flattersatz"));
        QTest::keyClick(indexText, Qt::Key_Return);
        QCOMPARE(Page(*help), QString("104001.html"));

        help->findChild<QTabWidget*>()->setCurrentIndex(1);  // "Suchen"
        QApplication::processEvents();
        auto* searchText = Child<QLineEdit>(*help, "HelpSearchText");
        auto* results = Child<QListWidget>(*help, "HelpSearchResults");
        // These two words occur together on one page only. The search gives one result and opens
        // that page.
        searchText->setText("Wurzelelement Einrücktiefe");
        Click(Child<QPushButton>(*help, "HelpSearchButton"));
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->item(0)->text(), QString("XML-Export Einstellungen"));
        QCOMPARE(Page(*help), QString("1017.html"));
        QVERIFY(Child<QTextBrowser>(*help, "HelpPage")->textCursor().hasSelection());  // the word is marked

        // Adding an unknown word empties the results, since a page must contain every search term.
        searchText->setText("kalmeno wurzelelement");
        Click(Child<QPushButton>(*help, "HelpSearchButton"));
        QCOMPARE(results->count(), 0);
        QCOMPARE(Child<QLabel>(*help, "HelpSearchInfo")->text(), QString("Keine Seite enthält alle Suchbegriffe."));

        Click(Child<QToolButton>(*help, "HelpContents"));
        QCOMPARE(Page(*help), QString("index.html"));
        // Back after Contents returns to the page the search opened, so pages opened from the
        // search count in the history.
        Click(Child<QToolButton>(*help, "HelpBack"));
        QCOMPARE(Page(*help), QString("1017.html"));
    }
};

QTEST_MAIN(HelpTest)
#include "help_qtest.moc"
