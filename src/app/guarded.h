#pragma once
// No exception leaves a Qt handler: every handler of the windows runs through Guarded, which
// ends an exception in the program's error box; TKonverterApplication catches what is left.
#include <exception>
#include <QApplication>
#include <utility>

namespace vk::app {

// Shows the error box for the exception being handled.
void ShowCurrentException() noexcept;
// The same for an exception that ended the program's start: the program's user interaction is
// gone with it, so the box gets one of its own.
void ShowStartFailure() noexcept;

template <class F>
void Guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowCurrentException();
    }
}

class TKonverterApplication : public QApplication {
public:
    TKonverterApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vk::app
