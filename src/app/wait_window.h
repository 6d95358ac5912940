#pragma once
// The wait window of a step whose length is unknown (the view of TWaitInfo): "Bitte warten",
// an animation and a text. It is painted before the blocking step begins, and the other windows
// take no input while it is shown.
#include <QDialog>
#include <string>

#include "common/user_interaction.h"

class QLabel;

namespace vk::app {

class TWaitWindow : public QDialog, public IWaitView {
    Q_OBJECT
public:
    explicit TWaitWindow(QWidget* parent = nullptr);

    void SetTitle(const std::string& title) override;
    void SetText(const std::string& text) override;
    // Shows the window and paints it at once.
    void ShowPainted();

    QLabel* TextLabel() const { return text_; }

protected:
    void reject() override {}

private:
    QLabel* text_;
};

}  // namespace vk::app
