// The message box: icon and captions by type, custom captions in order, plain text, check box
// and the answer of a box closed without a button.
#include <cstdlib>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/message_box_dialog.h"
#include "app/qt_user_interaction.h"
#include "app_test_support.h"
#include "common/message_box.h"

using namespace vk;
using vk::app::TMessageBoxDialog;

// The tests build TMessageBoxDialog straight from a MessageBoxRequest and inspect its buttons,
// labels and answers, with no program fixture.
class MessageBoxTest : public QObject {
    Q_OBJECT
private:
    // Captions are returned in the order of Buttons(), so the comparisons below also check the
    // button order.
    static QStringList Captions(const TMessageBoxDialog& box) {
        QStringList captions;
        for (QPushButton* b : box.Buttons()) captions << b->text();
        return captions;
    }

private slots:
    void standardButtonsAreGerman() {
        MessageBoxRequest request;
        request.type = DialogType::Confirmation;
        // All ten standard flags at once; the expected list fixes the order and the German caption
        // of each.
        request.buttons = mbYes | mbNo | mbOK | mbCancel | mbRetry | mbIgnore | mbAll | mbNoToAll | mbYesToAll | mbHelp;
        TMessageBoxDialog box(request);
        QCOMPARE(Captions(box), (QStringList{"Ja", "Nein", "OK", "Abbrechen", "Wiederholen", "Ignorieren", "Alle",
                                             "Nein für alle", "Ja für alle", "Hilfe"}));
        QCOMPARE(box.windowTitle(), QString("Bestätigen"));
    }

    void customCaptionsKeepTheirOrderAndAnswers() {
        MessageBoxRequest request;
        request.type = DialogType::Confirmation;
        request.buttons = mbYes | mbNo | mbCancel;
        // Captions are listed as Cancel, No, Yes, and the buttons follow that order rather than
        // the standard one. Each caption keeps the result of its key.
        request.captions = {{mrCancel, "Abbrechen"}, {mrNo, "Erweitern"}, {mrYes, "Ersetzen"}};
        request.defaultResult = mrNo;
        TMessageBoxDialog box(request);
        QCOMPARE(Captions(box), (QStringList{"Abbrechen", "Erweitern", "Ersetzen"}));
        // The middle button carries "Erweitern" but answers mrNo, which is also the default
        // result.
        QCOMPARE(box.ResultOf(box.Buttons()[1]), int(mrNo));
        QVERIFY(box.Buttons()[1]->isDefault());
        box.Buttons()[2]->click();
        QCOMPARE(box.Answer(), int(mrYes));
    }

    // A file name or "<3 Dateien ausgewählt>" is text, never markup; "&" is no shortcut marker.
    void textsArePlain() {
        MessageBoxRequest request;
        // Contains tags, an ampersand and "<3", any of which rich-text detection could take as
        // markup.
        request.text = "Die Datei \"<b>a&b</b> <3 Dateien ausgewählt>\" existiert bereits.";
        request.type = DialogType::Error;
        request.buttons = mbOK;
        request.showCheck = true;
        request.checkCaption = "Tom & Jerry";
        TMessageBoxDialog box(request);
        QCOMPARE(box.TextLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(box.TextLabel()->text(), QString::fromStdString(request.text));
        // Qt treats a single & in a button text as a shortcut marker, so the dialog doubles it to
        // show it literally.
        QCOMPARE(box.CheckBox()->text(), QString("Tom && Jerry"));
    }

    // Closing without a button answers Cancel; the check box's state comes back.
    void closingWithoutButtonAndTheCheckBox() {
        vk::apptest::BoxAnswerer answerer;
        // An empty caption makes the answerer close the box without pressing a button, and true is
        // the check state it leaves. That state comes back through request.checked.
        answerer.Answer(QString(), true);
        MessageBoxRequest request;
        request.text = "Frage";
        request.type = DialogType::Confirmation;
        request.buttons = mbYes | mbNo;
        request.showCheck = true;
        request.checkCaption = std::string(kRememberCheckCaption);
        // mrCancel is returned even though only Yes and No were offered.
        QCOMPARE(TMessageBoxDialog::Run(request, nullptr), int(mrCancel));
        QVERIFY(request.checked);
        QCOMPARE(answerer.Texts(), QStringList{"Frage"});
    }

    // A box stands centred over the program's window, also while no window has the focus.
    void boxesStandOverTheirOwner() {
        QWidget owner;
        owner.setGeometry(100, 80, 600, 450);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // With no active window, DialogParent must find the owner another way; here the only shown
        // top-level widget is the owner.
        QApplication::setActiveWindow(nullptr);
        QWidget* parent = vk::app::TQtUserInteraction::DialogParent();
        QCOMPARE(parent, &owner);

        QPoint boxCentre;
        // The zero-delay timer runs inside Run's event loop: it records the shown box's centre,
        // then clicks a button to end the run.
        QTimer::singleShot(0, [&boxCentre] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<TMessageBoxDialog*>(w); box && box->isVisible()) {
                    boxCentre = box->frameGeometry().center();
                    box->Buttons().front()->click();
                }
            }
        });
        MessageBoxRequest request;
        request.text = "Möchten Sie für dieses Feld das lange Datumsformat verwenden?";
        request.type = DialogType::Confirmation;
        request.buttons = mbYes | mbNo | mbYesToAll;
        TMessageBoxDialog::Run(request, parent);
        const QPoint ownerCentre = owner.frameGeometry().center();
        const QPoint offset = boxCentre - ownerCentre;  // whole pixels: halves may round either way
        // Allows up to 2 pixels in each direction for rounding of the two centres.
        QVERIFY2(std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2,
                 qPrintable(QString("box at %1,%2, owner at %3,%4")
                                .arg(boxCentre.x())
                                .arg(boxCentre.y())
                                .arg(ownerCentre.x())
                                .arg(ownerCentre.y())));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_qtest.moc"
