#pragma once
// The core names the window it asks on behalf of by a number (TWindowRef); these map a window to
// its number and back. A window is registered on first use and forgotten when it is destroyed.
#include <QWidget>

#include "common/user_interaction.h"

namespace vk::app {

TWindowRef WindowRefOf(QWidget* window);
// The window of `ref`, or nullptr when it is unknown or gone.
QWidget* WindowOf(TWindowRef ref);

}  // namespace vk::app
