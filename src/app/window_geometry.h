#pragma once
// Saved window positions (settings section "GUISettings") for Qt windows: the window's geometry
// is copied into the core's description, and the result applied back.
#include <string>

class QWidget;

namespace vk::app {

// Windows of fixed size: only state and position.
void RestoreWindowPosition(QWidget& window, const std::string& name);
void SaveWindowPosition(const QWidget& window, const std::string& name);
// Resizable windows: state, position and size.
void RestoreFormSettings(QWidget& window, const std::string& name);
void SaveFormSettings(const QWidget& window, const std::string& name);
// A box about to be shown: centred over the window of its parent (on the screen without one, or
// when that window is not shown), inside the screen's work area.
void CenterOverOwner(QWidget& box);

}  // namespace vk::app
