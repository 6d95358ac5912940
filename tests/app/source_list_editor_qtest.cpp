// The source list editor by keyboard: "+" and "-" work as the buttons do while the list has the
// focus (the list would take them for opening and closing an archive's row).
#include <memory>
#include <QFile>
#include <QTreeWidget>
#include <QtTest>

#include "app/file_dialogs.h"
#include "app/program.h"
#include "app/source_list_editor.h"
#include "app_test_support.h"

using namespace vk;

// Each test function shares one environment and one program, both made in initTestCase and kept
// until cleanupTestCase.
class SourceListEditorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<apptest::TestEnvironment> env;
    std::unique_ptr<app::TProgram> program;

    // The copy has the example delivery's content under a new name, so the list can hold several
    // rows of the same data. QFile::copy does not overwrite an existing target, and its result is
    // ignored.
    std::string CopyOfExample(const QString& name) {
        const QString path = env->Path(name);
        QFile::copy(QString::fromStdString(apptest::ExampleDelivery()), path);
        return path.toStdString();
    }

private slots:
    void initTestCase() {
        env = std::make_unique<apptest::TestEnvironment>();
        program = std::make_unique<app::TProgram>(std::vector<std::string>{}, env->PathS("bin/velorand-konverter"));
    }
    void cleanupTestCase() { program.reset(); }

    void plusAndMinusWorkWhileTheListHasTheFocus() {
        TfcSession& session = program->Session();
        session.ChooseSources({apptest::ExampleDelivery(), CopyOfExample("zweite.txt")});
        const std::string third = CopyOfExample("dritte.txt");
        int dialogs = 0;
        // Each call is counted and always picks the third copy. The standard dialogs are put back
        // at the end so later tests get them.
        app::FileDialogs().OpenFiles = [&](QWidget*, const std::string&, const std::string&) {
            ++dialogs;
            return std::vector<std::string>{third};
        };
        apptest::BoxAnswerer boxes;
        std::unique_ptr<TfcSourceListEdit> edit = session.BeginSourceEdit();
        {
            app::TSourceListEditor editor(*edit, "Velorand-Dateien", "Alle Dateien (*.*)|*.*", 100011);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QTreeWidget* list = editor.Tree();
            // The list needs the focus so that the key presses reach it, not the editor.
            list->setFocus();
            QCOMPARE(list->topLevelItemCount(), 2);

            boxes.Answer("Ja");  // the two questions of a removal by key
            boxes.Answer("Ja");
            // The two "Ja" answers above let the removal go through: 2 rows become 1.
            QTest::keyClick(list, Qt::Key_Minus);
            QVERIFY2(list->topLevelItemCount() == 1, qPrintable(boxes.Texts().join("\n")));
            // Plus opens the dialog once and adds the third copy: 1 row becomes 2.
            QTest::keyClick(list, Qt::Key_Plus);
            QCOMPARE(dialogs, 1);
            QCOMPARE(list->topLevelItemCount(), 2);
            boxes.Answer("OK");
            // The keypad plus picks the same file again. The count stays 2, and the "OK" answers
            // the refusal, making three boxes in all: two questions and one refusal.
            QTest::keyClick(list, Qt::Key_Plus, Qt::KeypadModifier);
            QCOMPARE(dialogs, 2);
            QCOMPARE(list->topLevelItemCount(), 2);  // the same file again is refused with a box
            QCOMPARE(boxes.Texts().size(), 3);
            editor.reject();
        }
        // The editor is already destroyed at the end of the block before the edit is ended with
        // false.
        session.EndSourceEdit(*edit, false);
        app::FileDialogs() = app::TFileDialogs::Standard();
    }
};

QTEST_MAIN(SourceListEditorTest)
#include "source_list_editor_qtest.moc"
