#pragma once
// The "OK" / "Abbrechen" row at the foot of the conversion dialogs.
class QDialog;
class QHBoxLayout;

namespace vk::app {

// A right-aligned row with "OK" (the default button, accepts `dialog`) and "Abbrechen" (rejects
// it, never taken by Enter).
QHBoxLayout* NewOkCancelRow(QDialog& dialog);

}  // namespace vk::app
