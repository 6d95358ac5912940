#pragma once
// The wait window of a step whose length is unknown (the view of TWaitInfo): "Bitte warten",
// an animation and a text. It is painted before the blocking step begins, and the other windows
// take no input while it is shown.
#include <QDialog>
#include <string>

#include "common/user_interaction.h"

class QLabel;
class QPushButton;

namespace vk::app {

class TWaitWindow : public QDialog, public IWaitView {
    Q_OBJECT
public:
    explicit TWaitWindow(QWidget* parent = nullptr);

    void SetTitle(const std::string& title) override;
    void SetText(const std::string& text) override;
    // Shows "Abbrechen"; the button, Escape and the close icon then ask to end the wait.
    void AllowCancel() override;
    bool CancelRequested() override { return cancelRequested_; }
    // Shows the window and paints it at once.
    void ShowPainted();

    QLabel* TextLabel() const { return text_; }

    QPushButton* CancelButton() const { return cancel_; }

protected:
    void reject() override;

private:
    QLabel* text_;
    QPushButton* cancel_;
    bool cancelRequested_ = false;
};

}  // namespace vk::app
