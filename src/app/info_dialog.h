#pragma once
// The dialog "Info": product, version, publisher, producer, liability note, terms of use and two
// web addresses.
#include <QDialog>
#include <string>

namespace vk {
struct TProductInfo;
}

namespace vk::app {

class TInfoDialog : public QDialog {
    Q_OBJECT
public:
    TInfoDialog(const TProductInfo& product, const std::string& programFile, QWidget* parent = nullptr);
};

}  // namespace vk::app
