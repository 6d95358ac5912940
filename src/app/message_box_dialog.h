#pragma once
// The program's message box: a request prepared by the core (common/message_box.h) shown as a
// modal dialog. Icon by dialog type, German captions on the standard buttons, custom captions in
// their order, the optional check box, and every text shown as plain text.
//
// A box closed without a button (Escape, the window's close button) answers mrCancel, the answer
// that is never remembered and that every question treats as "not Yes".
#include <QDialog>
#include <QString>
#include <vector>

#include "common/user_interaction.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vk::app {

// The German caption of a standard button ("Ja", "Nein", "Abbrechen", ...).
QString StandardButtonCaption(MsgButton button);
// The caption of the dialog window for a dialog type ("Warnung", "Fehler", ...).
QString DialogTypeCaption(DialogType type);
// Text for a widget that would read "&" as a shortcut marker: every "&" shows as itself.
QString LiteralMnemonicText(const QString& text);

class TMessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMessageBoxDialog(const MessageBoxRequest& request, QWidget* parent = nullptr);

    // The buttons in their shown order, and the result each gives.
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    int ResultOf(const QPushButton* button) const;
    QLabel* TextLabel() const { return text_; }
    QCheckBox* CheckBox() const { return check_; }
    // The answer after the dialog closed (mrCancel when closed without a button).
    int Answer() const { return answer_; }
    bool Checked() const;

    // Shows the box modally, fills request.checked and returns the answer.
    static int Run(MessageBoxRequest& request, QWidget* parent);

protected:
    void reject() override;

private:
    void Finish(int answer);

    std::vector<QPushButton*> buttons_;
    std::vector<int> results_;
    QLabel* text_ = nullptr;
    QCheckBox* check_ = nullptr;
    int answer_ = mrCancel;
};

}  // namespace vk::app
