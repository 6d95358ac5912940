#pragma once
#include <functional>

class QWidget;

namespace vk {
class TfcSession;
}

namespace vk::screenshots {

using TSaveShot = std::function<void(QWidget& widget, const char* name)>;
// Saves every page of the conversion dialogs through `save`.
void SaveConversionDialogs(TfcSession& session, QWidget* parent, const TSaveShot& save);

}  // namespace vk::screenshots
