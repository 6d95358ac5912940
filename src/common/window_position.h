#pragma once
// Saved window positions in the settings section "GUISettings". The routines work on a plain
// description of a window; the window program copies its geometry in and applies it afterwards.
// Value name: 32 hexadecimal digits, the keyed MD5 of the window's name and a suffix. Value: a
// comma-separated list "state,left,top,width,height" (state 0 normal, 1 minimised, 2 maximised;
// windows of fixed size keep only "state,left,top").
#include <string>

namespace vk {

enum WindowState : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct WindowGeometry {
    std::string name;  // the window's (object) name
    bool designedPosition = true;  // position mode "as designed"; the only mode these routines accept
    int state = wsNormal;
    int left = 0, top = 0, width = 0, height = 0;
};

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenGeometry {
    int width = 0, height = 0;  // the whole (primary) screen
    ScreenRect workArea;  // the screen without task bars and panels
};

inline constexpr const char* kWindowPositionSection = "GUISettings";

std::string WindowPositionValueName(const std::string& name, const std::string& suffix = {});

// Resizable windows. Without a settings store they do nothing; a window whose position mode is not
// the designed one raises Exception.
void ReadFormSettings(WindowGeometry& form, const ScreenGeometry& screen, const std::string& suffix = {},
                      int defaultWidth = 0, int defaultHeight = 0);
void WriteFormSettings(const WindowGeometry& form, const std::string& suffix = {});
// Windows of fixed size: only state and position, the size is never changed.
void ReadWindowPosition(WindowGeometry& form, const ScreenGeometry& screen, const std::string& suffix = {});
void WriteWindowPosition(const WindowGeometry& form, const std::string& suffix = {});
// A box of `width` × `height` placed centred over its owner's frame `owner` (an empty owner, or
// one outside the work area: centred on the work area), then moved inside the work area where it
// would stick out; a box larger than the work area keeps its top left corner in it. Sets left/top.
void CenterOverOwner(WindowGeometry& box, const ScreenRect& owner, const ScreenRect& workArea);
// Centres the window on the screen; a width or height below 16 keeps the current one.
void CenterForm(WindowGeometry& form, const ScreenGeometry& screen, int width, int height);

}  // namespace vk
