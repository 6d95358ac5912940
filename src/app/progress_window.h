#pragma once
// The progress window of a long operation (the view of TProgressInfo): animation, text, three
// caption/value lines, bar, elapsed and remaining time, "Abbrechen". While it is shown every
// other window of the program takes no input; the operation runs on and sees the cancel at its
// next step.
#include <array>
#include <QDialog>
#include <string>

#include "common/user_interaction.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vk::app {

class TProgressWindow : public QDialog, public IProgressView {
    Q_OBJECT
public:
    explicit TProgressWindow(QWidget* parent = nullptr);
    ~TProgressWindow() override;

    void SetTitle(const std::string& title) override;
    void SetText(const std::string& text) override;
    void SetBar(int maximum, int position) override;
    void SetTimes(const std::string& elapsed, const std::string& remaining) override;
    void SetLine(int index, const std::string& caption, const std::string& value) override;
    void ShowCaptions(bool show) override;
    void ShowCancelButton(bool show) override;
    bool CancelRequested() override { return cancelled_; }
    void SetConfirmCancel(bool confirm, const std::string& question) override;

    QPushButton* CancelButton() const { return cancel_; }
    QProgressBar* Bar() const { return bar_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void RequestCancel();
    void AlignValues();

    QLabel* text_;
    std::array<QLabel*, 3> captions_{};
    std::array<QLabel*, 3> values_{};
    QLabel* elapsed_;
    QLabel* remaining_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool captionsShown_ = false;
    bool cancelled_ = false;
    bool confirm_ = false;
    std::string question_;
};

}  // namespace vk::app
