/*
 * Saves and restores a window's state and bounds in the program settings, and places windows on
 * screen. Each window's value lives in kWindowPositionSection under a name that
 * WindowPositionValueName derives from the window name and a suffix. The value holds
 * "state,left,top", or "state,left,top,width,height" for the form variants. ReadPosition and
 * WritePosition do the work for both variants. Reading requires a form with poDesigned and centers
 * the window when nothing is stored or the stored bounds lie off the work area. Writing skips
 * minimized windows and keeps the stored bounds for maximized ones, and without a settings object
 * reads and writes do nothing.
 */
#include "common/window_position.h"

#include <nettle/hmac.h>
#include <nettle/md5.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/exception.h"
#include "common/regional.h"
#include "common/settings.h"

namespace vk {
namespace {

// The program's own key for the value names; changing it loses every saved position.
constexpr std::string_view kNameKey = "Velorand.Fensterlagen";
// The assert fails the build if the key's length changes, so an edit of the key cannot pass
// unnoticed.
static_assert(kNameKey.size() == 21);

// Empty text gives no items rather than one empty item; "a,,b" gives three items, the middle one
// empty.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

std::string JoinCommas(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out;
}

// The fallback is used for a missing item, a non-numeric one and a value outside the int range.
int ItemOr(const std::vector<std::string>& items, std::size_t index, int fallback) {
    std::int64_t value = 0;
    if (index >= items.size() || !TryStrToInt(items[index], value) || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<int>(value);
}

void RequireDesigned(const WindowGeometry& form, const char* routine) {
    if (!form.designedPosition)
        throw Exception(std::string(routine) + " only valid with Position = poDesigned.\r\nPlease correct this in " +
                        form.name);
}

// Tests for an overlap of positive area. Touching edges do not count, so a window starting at 0
// with width 100 does not intersect an area starting at 100.
bool Intersects(int left, int top, int width, int height, const ScreenRect& area) {
    const int l = std::max(left, area.left);
    const int r = std::min(left + width, area.right);
    const int t = std::max(top, area.top);
    const int b = std::min(top + height, area.bottom);
    return l < r && t < b;
}

ScreenRect Shrunk(const ScreenRect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A default size above 0 that fits the screen is taken; -2 means the screen's size less 8.
int DefaultSize(int requested, int screenSize, int current) {
    // -2 fills the screen less 8, e.g. 1912 on a 1920 wide screen. 0, other negative values and
    // sizes larger than the screen keep the current size.
    if (requested == -2) return screenSize - 8;
    if (requested > 0 && requested <= screenSize) return requested;
    return current;
}

// The items are written in the order ReadPosition reads them back, state first.
std::string ItemsOf(const WindowGeometry& form, bool withSize) {
    std::vector<std::string> items{std::to_string(form.state), std::to_string(form.left), std::to_string(form.top)};
    if (withSize) {
        items.push_back(std::to_string(form.width));
        items.push_back(std::to_string(form.height));
    }
    return JoinCommas(items);
}

// A stored value with too few items is overwritten with the form's current geometry and not
// applied. A state outside wsNormal..wsMaximized ignores the value, and a maximized state sets
// only the state and leaves the bounds as they are.
void ReadPosition(WindowGeometry& form, const ScreenGeometry& screen, const std::string& suffix, bool withSize,
                  int defaultWidth, int defaultHeight) {
    TCustomSettings* settings = Settings();
    if (!settings) return;
    // The check comes after the settings test, so without settings even a form without poDesigned
    // raises nothing.
    RequireDesigned(form, withSize ? "ReadFormSettings" : "ReadWindowPosition");
    const std::string name = WindowPositionValueName(form.name, suffix);
    const auto items = SplitCommas(settings->ReadString(kWindowPositionSection, name, ""));
    const std::size_t needed = withSize ? 5 : 3;
    if (items.empty()) {
        if (withSize) {
            form.width = DefaultSize(defaultWidth, screen.width, form.width);
            form.height = DefaultSize(defaultHeight, screen.height, form.height);
        }
        CenterForm(form, screen, form.width, form.height);
        return;
    }
    if (items.size() < needed) {
        settings->WriteString(kWindowPositionSection, name, psCurrentUser, ItemsOf(form, withSize));
        return;
    }
    const int state = ItemOr(items, 0, 0);
    if (state < wsNormal || state > wsMaximized) return;
    form.state = state;
    if (state == wsMaximized) return;
    const int width = withSize ? ItemOr(items, 3, form.width) : form.width;
    const int height = withSize ? ItemOr(items, 4, form.height) : form.height;
    const int left = ItemOr(items, 1, form.left);
    const int top = ItemOr(items, 2, form.top);
    // The stored bounds must reach into the work area shrunk by 16 on each side. With a work area
    // of 0,0,1920,1040, a window with left -500 and width 400 ends at -100, left of 16, so it is
    // centered at its stored size instead.
    if (!Intersects(left, top, width, height, Shrunk(screen.workArea, 16))) {
        CenterForm(form, screen, width, height);
        return;
    }
    form.left = left;
    form.top = top;
    form.width = width;
    form.height = height;
}

void WritePosition(const WindowGeometry& form, const std::string& suffix, bool withSize) {
    TCustomSettings* settings = Settings();
    // A minimized window writes nothing, so the previous value stays.
    if (!settings || form.state == wsMinimized) return;
    const std::string name = WindowPositionValueName(form.name, suffix);
    if (form.state == wsMaximized) {
        // Keep the stored normal bounds, so that the window comes back there when restored.
        auto items = SplitCommas(settings->ReadString(kWindowPositionSection, name, ""));
        // With nothing stored yet there are no normal bounds to keep, so a window that is first
        // closed maximized saves nothing.
        if (items.empty()) return;
        items[0] = std::to_string(wsMaximized);
        settings->WriteString(kWindowPositionSection, name, psCurrentUser, JoinCommas(items));
        return;
    }
    settings->WriteString(kWindowPositionSection, name, psCurrentUser, ItemsOf(form, withSize));
}

}  // namespace

// Returns the HMAC-MD5 of name followed by suffix as 32 upper-case hex characters. The two are
// joined without a separator, so only the joined text decides the value name.
std::string WindowPositionValueName(const std::string& name, const std::string& suffix) {
    hmac_md5_ctx ctx;
    hmac_md5_set_key(&ctx, kNameKey.size(), reinterpret_cast<const std::uint8_t*>(kNameKey.data()));
    const std::string text = name + suffix;
    hmac_md5_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    hmac_md5_digest(&ctx, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : digest) {
        // Each byte gives two hex characters, high nibble first.
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

void ReadFormSettings(WindowGeometry& form, const ScreenGeometry& screen, const std::string& suffix, int defaultWidth,
                      int defaultHeight) {
    ReadPosition(form, screen, suffix, true, defaultWidth, defaultHeight);
}

void WriteFormSettings(const WindowGeometry& form, const std::string& suffix) { WritePosition(form, suffix, true); }

void ReadWindowPosition(WindowGeometry& form, const ScreenGeometry& screen, const std::string& suffix) {
    // The defaults are passed as 0 because ReadPosition uses them only when withSize is set.
    ReadPosition(form, screen, suffix, false, 0, 0);
}

void WriteWindowPosition(const WindowGeometry& form, const std::string& suffix) { WritePosition(form, suffix, false); }

// Centers on the whole screen, not the work area, and clamps at 0, so a window larger than the
// screen starts at the top left. A width or height below 16 keeps the form's own. An 800 wide
// window on a 1920 wide screen gets left 560.
void CenterForm(WindowGeometry& form, const ScreenGeometry& screen, int width, int height) {
    if (width < 16) width = form.width;
    if (height < 16) height = form.height;
    form.width = width;
    form.height = height;
    form.left = std::max(0, (screen.width - width) / 2);
    form.top = std::max(0, (screen.height - height) / 2);
}

void CenterOverOwner(WindowGeometry& box, const ScreenRect& owner, const ScreenRect& workArea) {
    // The owner counts only when it has a positive size and overlaps the work area; otherwise the
    // box is centered in the work area.
    const bool ownerShown =
        owner.right > owner.left && owner.bottom > owner.top &&
        Intersects(owner.left, owner.top, owner.right - owner.left, owner.bottom - owner.top, workArea);
    const ScreenRect& around = ownerShown ? owner : workArea;
    const auto place = [](int start, int end, int size, int areaStart, int areaEnd) {
        const int centred = start + (end - start - size) / 2;
        // Keeps the far edge inside the area first and then the near edge, so a box larger than
        // the area starts at the area's start. An owner spanning 100..500 and a box of 200 give
        // 200.
        return std::max(areaStart, std::min(centred, areaEnd - size));
    };
    box.left = place(around.left, around.right, box.width, workArea.left, workArea.right);
    box.top = place(around.top, around.bottom, box.height, workArea.top, workArea.bottom);
}

}  // namespace vk
