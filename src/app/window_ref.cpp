/*
 * Keeps a process-wide map from numbers to guarded widget pointers. The core can carry a plain
 * number and get the widget back, or nullptr once the widget is destroyed.
 */
#include "app/window_ref.h"

#include <map>
#include <QPointer>

namespace vk::app {

namespace {

struct Registry {
    std::map<std::uint64_t, QPointer<QWidget>> windows;
    std::uint64_t next = 1;
};

Registry& Windows() {
    static Registry registry;
    return registry;
}

}  // namespace

TWindowRef WindowRefOf(QWidget* window) {
    if (!window) return {};
    Registry& registry = Windows();
    // Each registration scans the whole map, dropping the entries of destroyed windows on the way.
    // Numbers start at 1 and, since next only grows, are not reused.
    for (auto it = registry.windows.begin(); it != registry.windows.end();) {
        if (it->second.isNull()) {
            it = registry.windows.erase(it);  // a window that is gone
        } else if (it->second == window) {
            return TWindowRef(it->first);
        } else {
            ++it;
        }
    }
    const std::uint64_t id = registry.next++;
    registry.windows.emplace(id, window);
    return TWindowRef(id);
}

QWidget* WindowOf(TWindowRef ref) {
    const auto& windows = Windows().windows;
    const auto found = windows.find(ref.Id());
    return found == windows.end() ? nullptr : found->second.data();
}

}  // namespace vk::app
