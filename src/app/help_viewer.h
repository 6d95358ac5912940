#pragma once
// The program's help viewer: our own HTML pages (one per help context) in the help window. F1 in a
// window and its help buttons ask the program's help object, which gives the notice first.
#include <memory>
#include <QPointer>

#include "app/help_window.h"
#include "common/help.h"

class QWidget;

namespace vk::app {

class THelpViewer : public IHelpViewer {
public:
    ~THelpViewer() override;
    void ShowPage(const std::string& page) override;
    void CloseAll() override;

    THelpWindow* Window() const { return window_; }

private:
    QPointer<THelpWindow> window_;
};

// Opens the topic `context` through the program's help object (nothing without one).
void ShowHelp(int context);
// F1 in `window` (and its children) opens the topic `context`.
void InstallHelpKey(QWidget& window, int context);

}  // namespace vk::app
