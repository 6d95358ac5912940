/*
 * Converts between a QWidget's geometry and the core's WindowGeometry and ScreenGeometry. The
 * Geometry and Screen helpers fill a description from the widget, the core's Read and Write
 * functions adjust or store it, and Apply moves the widget, and may resize it, to the result.
 * Restoring a position applies only when the core changed something and never resizes. Restoring
 * form settings always applies and resizes.
 */
#include "app/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/window_position.h"

namespace vk::app {

namespace {

WindowGeometry GeometryOf(const QWidget& window, const std::string& name) {
    WindowGeometry geometry;
    geometry.name = name;
    geometry.state = window.isMinimized() ? wsMinimized : window.isMaximized() ? wsMaximized : wsNormal;
    // A shown window reports its frame, including the title bar; before it is shown, only the
    // client geometry is known. Width and height are always the client size.
    const QRect frame = window.isVisible() ? window.frameGeometry() : window.geometry();
    geometry.left = frame.left();
    geometry.top = frame.top();
    geometry.width = window.width();
    geometry.height = window.height();
    return geometry;
}

ScreenGeometry ScreenOf(const QWidget& window) {
    ScreenGeometry screen;
    const QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!s) return screen;
    screen.width = s->geometry().width();
    screen.height = s->geometry().height();
    const QRect area = s->availableGeometry();
    // QRect's right() and bottom() are inclusive, so 1 is added: an area at x 0 with a width of
    // 1920 gives left 0 and right 1920.
    screen.workArea = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return screen;
}

void Apply(QWidget& window, const WindowGeometry& geometry, bool resize) {
    if (resize && geometry.width > 0 && geometry.height > 0) window.resize(geometry.width, geometry.height);
    window.move(geometry.left, geometry.top);
    // Only the maximized state is applied; a stored minimized state does not minimize the window.
    if (geometry.state == wsMaximized) window.setWindowState(Qt::WindowMaximized);
}

}  // namespace

void RestoreWindowPosition(QWidget& window, const std::string& name) {
    WindowGeometry geometry = GeometryOf(window, name);
    const WindowGeometry before = geometry;
    ReadWindowPosition(geometry, ScreenOf(window));
    // When ReadWindowPosition leaves position and state as they were, the window stays where Qt
    // placed it.
    if (geometry.left != before.left || geometry.top != before.top || geometry.state != before.state)
        Apply(window, geometry, false);
}

void SaveWindowPosition(const QWidget& window, const std::string& name) {
    WriteWindowPosition(GeometryOf(window, name));
}

void RestoreFormSettings(QWidget& window, const std::string& name) {
    WindowGeometry geometry = GeometryOf(window, name);
    ReadFormSettings(geometry, ScreenOf(window));
    Apply(window, geometry, true);
}

void SaveFormSettings(const QWidget& window, const std::string& name) { WriteFormSettings(GeometryOf(window, name)); }

void CenterOverOwner(QWidget& box) {
    box.adjustSize();
    ScreenRect owner;
    const QWidget* parent = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (parent && parent->isVisible() && !parent->isMinimized()) {
        const QRect frame = parent->frameGeometry();
        owner = {frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
    }
    WindowGeometry geometry = GeometryOf(box, std::string());
    // Centring uses the box's frame size, not the client size that GeometryOf stores.
    geometry.width = box.frameGeometry().width();
    geometry.height = box.frameGeometry().height();
    // An empty owner rectangle is passed when the parent window is missing, hidden or minimized.
    // The work area comes from the parent's screen, or else from the box's.
    CenterOverOwner(geometry, owner, ScreenOf(parent ? *parent : box).workArea);
    box.move(geometry.left, geometry.top);
}

}  // namespace vk::app
