#pragma once
// A picture or address that does something when clicked (company image, web addresses).
#include <functional>
#include <QLabel>
#include <QMouseEvent>

#include "app/guarded.h"

namespace vk::app {

class TClickLabel : public QLabel {
public:
    explicit TClickLabel(QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
            Guarded(OnClick);
        QLabel::mouseReleaseEvent(event);
    }
};

}  // namespace vk::app
