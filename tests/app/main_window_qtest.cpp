// A few real interactions with the main window on the offscreen platform: choosing sources,
// keys in the source edit, statistics, export with progress and cancel, the close query, a
// failed load, and the unattended start.
#include <deque>
#include <memory>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/file_dialogs.h"
#include "app/guarded.h"
#include "app/program.h"
#include "app/progress_window.h"
#include "app/source_list_editor.h"
#include "app_test_support.h"
#include "support/settings_folders.h"

using namespace vk;
using vk::app::TMainWindow;

// Each test slot gets a fresh program from ProgramFixture: init sets it up and cleanup tears it
// down. The file dialogs are replaced by lambdas that answer from the fields below, so no real
// dialog ever blocks the offscreen run.
class MainWindowTest : public QObject, apptest::ProgramFixture {
    Q_OBJECT
private:
    // Each open-dialog call takes the front entry and removes it. An empty entry or an exhausted
    // queue answers with no file, the same as a cancelled dialog.
    std::deque<std::vector<std::string>> chosen;  // answers of the open dialogs
    // Each SaveFile call appends the initial name it was asked with, so a test can count how often
    // a name was requested.
    QStringList saveDialogs;  // initial names the save dialogs were asked with
    // Returned unchanged by every SaveFile call; an empty string stands for a name dialog the user
    // cancelled.
    std::string saveAnswer;

    TMainWindow& Window() { return program->Window(); }
    TfcSession& Session() { return program->Session(); }
    // Counts the files in the converter's loader, which is the real source list. The edit may show
    // only a summary such as "<2 Dateien ausgewählt>".
    int SourceCount() { return Session().Converter().Manager->Loader->Files.Count(); }

    // With show false the window stays hidden, so unattended-start tests can check what happened
    // before it appears. processEvents lets pending show and layout events run before the first
    // assertion.
    void Open(const std::vector<std::string>& parameters = {}, bool show = true) {
        StartProgram(parameters);
        if (!show) return;
        Window().show();
        QApplication::processEvents();
    }
    // Gives a second source file with the example's content under another name in the test folder;
    // QFile::copy does not overwrite an existing target.
    std::string CopyOfExample(const QString& name) {
        const QString path = env->Path(name);
        QFile::copy(QString::fromStdString(apptest::ExampleDelivery()), path);
        return path.toStdString();
    }
    // A configuration exporting the example as delimited text to `out`.
    std::string WriteConfiguration(const std::string& out) {
        Open();
        Session().ChooseSources({apptest::ExampleDelivery()});
        Session().Converter().ExportInfo.ExportFormat = 1;
        Session().TakeOverFields({}, out);
        std::string error;
        const std::string cfg = env->PathS("run.cfg");
        if (!Session().SaveConfiguration(cfg, error)) qWarning("%s", error.c_str());
        program.reset();
        return cfg;
    }

private slots:
    // Runs before every slot: it resets the fixture and the three answer fields, then routes the
    // window's file dialogs to lambdas that capture this.
    void init() {
        SetUpProgram(false);
        chosen.clear();
        saveDialogs.clear();
        saveAnswer.clear();
        app::TFileDialogs& dialogs = app::FileDialogs();
        // Takes the whole front entry, so one entry may hold several files for a multi-selection.
        dialogs.OpenFiles = [this](QWidget*, const std::string&, const std::string&) {
            std::vector<std::string> files;
            if (!chosen.empty()) {
                files = chosen.front();
                chosen.pop_front();
            }
            return files;
        };
        // Uses only the first file of the front entry; an empty entry still uses up its place in
        // the queue and answers "".
        dialogs.OpenFile = [this](QWidget*, const std::string&, const std::string&, const std::string&) {
            std::string file;
            if (!chosen.empty() && !chosen.front().empty()) file = chosen.front().front();
            if (!chosen.empty()) chosen.pop_front();
            return file;
        };
        dialogs.SaveFile = [this](QWidget*, const std::string&, const std::string&, const std::string& initial) {
            saveDialogs << QString::fromStdString(initial);
            return saveAnswer;
        };
    }
    void cleanup() { TearDownProgram(); }

    void chooseSourcesReplaceExtendAlreadyInList() {
        Open();
        const std::string example = apptest::ExampleDelivery();
        const std::string second = CopyOfExample("zweite.txt");
        // Each entry answers one of the five calls below. The example fills the empty list without
        // a question. The second file is added by Erweitern, giving 2. The example again is
        // refused as already listed, leaving 2 after an OK notice. The second with Abbrechen
        // changes nothing. The second with Ersetzen leaves a list of one.
        chosen = {{example}, {second}, {example}, {second}, {second}};
        Window().ChooseSourceFiles();
        QCOMPARE(Window().SourceEdit()->text(), QString::fromStdString(example));
        // Box answers are queued before the call that raises the question and are used in order.
        boxes->Answer("Erweitern");
        Window().ChooseSourceFiles();
        QCOMPARE(SourceCount(), 2);
        QCOMPARE(Window().SourceEdit()->text(), QString("<2 Dateien ausgewählt>"));
        boxes->Answer("Erweitern");
        // Erweitern answers the extend-or-replace question; OK closes the notice that the file is
        // already listed.
        boxes->Answer("OK");
        Window().ChooseSourceFiles();
        QCOMPARE(SourceCount(), 2);
        QCOMPARE(boxes->Texts().last(),
                 QString::fromStdString("Die Datei \"" + example + "\" ist bereits in der Liste enthalten."));
        boxes->Answer("Abbrechen");
        Window().ChooseSourceFiles();
        QCOMPARE(SourceCount(), 2);
        boxes->Answer("Ersetzen");
        Window().ChooseSourceFiles();
        QCOMPARE(SourceCount(), 1);
        QCOMPARE(Window().SourceEdit()->text(), QString::fromStdString(second));
        // The first recorded box is the second call's question, asked while the list held one
        // file.
        QVERIFY(boxes->Texts().first().startsWith(
            "Möchten Sie die in der Liste enthaltene Datei durch die ausgewählte Datei\n"));
        // No queued answer was left over, so every expected box was actually raised.
        QCOMPARE(boxes->PendingAnswers(), 0);
    }

    // Moving, selecting or leaving the source edit keeps a list built with the dialogs; typing
    // into the several-files text opens the editor instead of changing it.
    void keysInTheSourceEditKeepTheList() {
        Open();
        chosen = {{apptest::ExampleDelivery(), CopyOfExample("zweite.txt")}};
        Window().ChooseSourceFiles();
        QCOMPARE(SourceCount(), 2);
        QLineEdit* edit = Window().SourceEdit();
        edit->setFocus();
        // Cursor, modifier and Tab keys do not edit the text, so the list built by the dialog must
        // survive them.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Shift, Qt::Key_Tab})
            QTest::keyClick(edit, key);
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(SourceCount(), 2);
        bool editorSeen = false;
        // The timer fires from the event loop, so it can find and reject the editor while the X
        // key press is still being handled. QTRY_VERIFY then waits until that has happened.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* editor = qobject_cast<app::TSourceListEditor*>(w); editor && editor->isVisible()) {
                    editorSeen = true;
                    editor->reject();
                }
        });
        closer.start(5);
        QTest::keyClick(edit, Qt::Key_X);
        QTRY_VERIFY(editorSeen);
        // Rejecting the editor leaves both the summary text and the list as they were.
        QCOMPARE(edit->text(), QString("<2 Dateien ausgewählt>"));
        QCOMPARE(SourceCount(), 2);
        // A real change of the text does clear the list.
        edit->clear();
        // clear() changes the text without emitting textEdited, which Qt sends only for user
        // edits. Emitting it by hand imitates a user change.
        emit edit->textEdited(QString());
        QCOMPARE(SourceCount(), 0);
    }

    void statisticsAndExportWithProgressAndCancel() {
        Open();
        const std::string out = env->PathS("export.txt");
        // The path is set directly instead of through the dialog, and ComputeStatistics reads it
        // from the edit.
        Window().SourceEdit()->setText(QString::fromStdString(apptest::ExampleDelivery()));
        Window().ComputeStatistics();
        // QVERIFY2 prints the actual statistics line if the expected record count is missing.
        QVERIFY2(Window().StatisticsLine()->text().startsWith("36 Datensätze"),
                 qPrintable(Window().StatisticsLine()->text()));
        Session().Converter().ExportInfo.ExportFormat = 1;
        Window().DestinationEdit()->setText(QString::fromStdString(out));

        // The user cancels in the progress window: no error box, no file.
        bool progressSeen = false;
        QTimer canceller;
        // The export runs while the click is handled. A zero-interval timer fires whenever the
        // event loop runs during that time and presses Cancel as soon as the progress window is
        // visible.
        connect(&canceller, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<app::TProgressWindow*>(w); p && p->isVisible()) {
                    progressSeen = true;
                    p->CancelButton()->click();
                }
        });
        canceller.start(0);
        QTest::mouseClick(Window().ExportButton(), Qt::LeftButton);
        // Stopped at once so it cannot cancel the second export.
        canceller.stop();
        QVERIFY(progressSeen);
        QVERIFY(boxes->Texts().isEmpty());
        QVERIFY(!QFile::exists(QString::fromStdString(out)));

        progressSeen = false;
        QTimer watcher;
        // This timer only watches, so the second export runs to completion.
        connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<app::TProgressWindow*>(w); p && p->isVisible()) progressSeen = true;
        });
        watcher.start(0);
        QTest::mouseClick(Window().ExportButton(), Qt::LeftButton);
        watcher.stop();
        QVERIFY(progressSeen);
        QVERIFY2(boxes->Texts().isEmpty(), qPrintable(boxes->Texts().join("\n")));
        // More than 1000 bytes shows that records were written, not merely an empty file created.
        QVERIFY(QFile(QString::fromStdString(out)).size() > 1000);
        // No modal window, such as the progress window, may remain after the export.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void closeQueryWithAndWithoutChanges() {
        const std::string cfg = WriteConfiguration(env->PathS("out.txt"));
        Open({"/CFG=" + cfg});
        QVERIFY(Window().close());  // loaded, nothing changed: no question
        QVERIFY(boxes->Texts().isEmpty());
        // Ends the program; the next Open loads the same configuration again.
        program.reset();

        Open({"/CFG=" + cfg});
        chosen = {{CopyOfExample("zweite.txt")}};
        boxes->Answer("Erweitern");
        Window().ChooseSourceFiles();
        // Ja answers the save question at closing, which writes the change into the loaded
        // configuration file.
        boxes->Answer("Ja");
        QVERIFY(Window().close());
        QCOMPARE(boxes->Texts().last(),
                 QString("Die Einstellungen wurden geändert.\nMöchten Sie die Änderungen speichern?"));
        program.reset();
        Open({"/CFG=" + cfg});
        QCOMPARE(SourceCount(), 2);  // the change was saved into the file
        Window().SourceEdit()->setText("x");
        // setText alone does not count as a change; the emitted textEdited marks the settings
        // changed, so closing asks again and Nein discards.
        emit Window().SourceEdit()->textEdited("x");
        boxes->Answer("Nein");
        QVERIFY(Window().close());
    }

    // After a failed load "save changes? Ja" asks for a name instead of writing over anything.
    void failedLoadNeverOverwritesWithoutAName() {
        Open();
        const QString broken = env->Path("kaputt.cfg");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keine Konfiguration");
        file.close();
        chosen = {{broken.toStdString()}};
        // OK closes the load-error box that LoadConfiguration raises.
        boxes->Answer("OK");
        Window().LoadConfiguration();
        QVERIFY(
            boxes->Texts().last().startsWith("Beim Laden der Einstellungen ist der folgende Fehler aufgetreten:\n"));
        chosen = {{apptest::ExampleDelivery()}};
        // The new source makes the settings changed, so closing must ask whether to save.
        Window().ChooseSourceFiles();
        boxes->Answer("Ja");
        saveAnswer.clear();  // the user cancels the name
        // With no name given, nothing is saved and the window refuses to close.
        QVERIFY(!Window().close());
        QCOMPARE(saveDialogs.size(), 1);
        QFile check(broken);
        QVERIFY(check.open(QIODevice::ReadOnly));
        // The unreadable file still holds its original bytes.
        QCOMPARE(check.readAll(), QByteArray("keine Konfiguration"));
        boxes->Answer("Nein");
        QVERIFY(Window().close());
    }

    void unattendedStart() {
        const std::string out = env->PathS("out.txt");
        const std::string cfg = WriteConfiguration(out);
        // Lower-case /cfg with a quoted path is accepted. The window stays hidden so the export
        // can be checked before it shows.
        Open({"/cfg=\"" + cfg + "\"", "/EXECUTE"}, false);
        QVERIFY(QFile(QString::fromStdString(out)).size() > 1000);  // exported before the window shows
        // The spy is attached only after the start; the signal is awaited once the window has been
        // shown.
        QSignalSpy finished(&Window(), &TMainWindow::UnattendedFinished);
        Window().show();
        QVERIFY(finished.wait(5000));
        QVERIFY(QFile(QString::fromStdString(out)).size() > 1000);
        QCOMPARE(program->ExitStatus(), 0);
        program.reset();

        // Override off and the destination exists: the error box, the window stays, status 1.
        Open();
        // Written through the session, these options outlive program.reset() and apply to the next
        // start, where the earlier export already exists.
        Session().WriteOptions(false, false);
        program.reset();
        boxes->Answer("OK");
        // The -- spellings are accepted as well as the / ones.
        Open({"--cfg=" + cfg, "--execute"}, false);
        QSignalSpy none(&Window(), &TMainWindow::UnattendedFinished);
        Window().show();
        // No finished signal within 300 ms: the run stops at the error box.
        QVERIFY(!none.wait(300));
        QVERIFY(boxes->Texts().first().startsWith("Fehler beim automatischen Exportieren:\n"));
        QVERIFY(Window().isVisible());
        QCOMPARE(program->ExitStatus(), 1);
    }

    // Settings that cannot be kept: one box says so and the window opens as usual.
    void unusableSettingsFolderIsToldAndTheProgramGoesOn() {
        // An ordinary file named blocker means blocker/settings cannot be created as a folder.
        const QString blocker = env->Path("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Set before Open so the start sees the unusable folder.
        qputenv("VELORAND_CONFIG_DIR", (blocker + "/settings").toLocal8Bit());
        boxes->Answer("OK");
        Open();
        QCOMPARE(boxes->Texts().size(), 1);
        QVERIFY(boxes->Texts().first().endsWith(" Die Einstellungen gelten nur für diesen Programmlauf."));
        QVERIFY(Window().isVisible());
        Session().ChooseSources({apptest::ExampleDelivery()});
        QCOMPARE(SourceCount(), 1);
    }

    // Another program holds the settings lock: the start ends with the message in a box.
    void heldSettingsLockIsShownInABox() {
        // The lock is held for the lifetime of this object, which is the rest of the slot.
        testsupport::HeldSettingsLock other(env->PathS("config"));
        // Shortens the wait for the lock to 200 ms so the start fails quickly.
        qputenv("VELORAND_SETTINGS_LOCK_WAIT_MS", "200");
        boxes->Answer("OK");
        bool failed = false;
        try {
            Open();
        } catch (...) {
            failed = true;
            // The start failure is shown through ShowStartFailure, and the fixture's box answerer
            // records its box.
            app::ShowStartFailure();
        }
        // Unset before the checks, because a failing QVERIFY returns from the slot and would
        // otherwise leave the variable set for later slots.
        qunsetenv("VELORAND_SETTINGS_LOCK_WAIT_MS");
        QVERIFY(failed);
        QCOMPARE(boxes->Texts().size(), 1);
        QVERIFY(boxes->Texts().first().startsWith("Die Einstellungen sind von einem anderen Programm gesperrt"));
    }

    // Deliveries and a destination on the command line: unattended they replace the
    // configuration's for the run (with --filter its filter applies); interactive they come into
    // the fields as if chosen. A command line the program cannot read is refused.
    void startWithDeliveriesDestinationAndFilter() {
        const std::string out = env->PathS("out.txt");
        const std::string cfg = WriteConfiguration(out);
        Open();
        std::string error;
        QVERIFY(Session().LoadConfiguration(cfg, error));
        // Computing statistics fills the filter values, so Filters[0] has values to select.
        QVERIFY(Session().ComputeStatistics(false, error));
        TfcCustomFilter& filter = Session().Converter().Manager->Filters[0];
        filter.Active = true;
        filter.Values.DeselectAll();
        filter.Values.Select(0, true);
        // Records under the first value; the filtered export is expected to have one more newline
        // than this.
        const int selected = filter.Values[0].Count;
        QVERIFY(Session().SaveConfiguration(cfg, error));
        program.reset();

        const std::string today = CopyOfExample("heute.txt");
        const std::string todayOut = env->PathS("heute-export.txt");
        // The delivery and --out given here replace the configuration's sources and destination
        // for this run only, and --filter applies the saved filter.
        Open({"/CFG=" + cfg, "/EXECUTE", "--filter", "--out", todayOut, today}, false);
        QCOMPARE(program->ExitStatus(), 0);
        // The configuration's own destination is left untouched.
        QVERIFY(!QFile::exists(QString::fromStdString(out)));
        QFile exported(QString::fromStdString(todayOut));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll().count('\n'), selected + 1);
        program.reset();

        // Ersetzen answers the question raised when the command-line delivery meets the
        // configuration's source list.
        boxes->Answer("Ersetzen");
        Open({"/CFG=" + cfg, today, "--out=" + todayOut});
        QCOMPARE(Window().SourceEdit()->text().toStdString(), today);
        QCOMPARE(Window().DestinationEdit()->text().toStdString(), todayOut);
        QCOMPARE(SourceCount(), 1);
        program.reset();

        // A misspelled option makes the TProgram constructor throw before any window exists.
        QVERIFY_THROWS_EXCEPTION(app::EStartOptionsError,
                                 app::TProgram({"/EXECUTE", "--fitler"}, env->PathS("bin/velorand-konverter")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_qtest.moc"
