/*
 * Ends exceptions in the program's error box. ShowCurrentException rethrows the exception being
 * handled so it can tell a std::exception from anything else. ShowStartFailure lends it a
 * temporary Qt user interaction. The application's notify catches whatever escapes an event
 * handler.
 */
#include "app/guarded.h"

#include "app/qt_user_interaction.h"
#include "common/error_texts.h"
#include "common/message_box.h"
#include "common/user_interaction.h"

namespace vk::app {

namespace {
constexpr const char* kUnknownError = "Es ist ein unbekannter Fehler aufgetreten.";
}

void ShowCurrentException() noexcept {
    try {
        try {
            // Must be called while an exception is being handled; a rethrow with none active
            // terminates the program.
            throw;
        } catch (const std::exception& e) {
            ShowMessageBox(UserErrorText(e), DialogType::Error, mbOK, false);
        } catch (...) {
            ShowMessageBox(kUnknownError, DialogType::Error, mbOK, false);
        }
    } catch (...) {
        // Showing the box failed too: nothing more can be told.
    }
}

void ShowStartFailure() noexcept {
    TQtUserInteraction ui;
    IUserInteraction* previous = &UserInteraction();
    SetUserInteraction(&ui);
    ShowCurrentException();
    // The previous user interaction is restored, so the temporary one is not kept after it is
    // destroyed.
    SetUserInteraction(previous);
}

TKonverterApplication::TKonverterApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKonverterApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        // false reports the event as not handled.
        return false;
    }
}

}  // namespace vk::app
