/*
 * Checks how window bounds are saved to and restored from the settings store. The WindowPosition
 * fixture installs a fresh store: Form supplies a designed 400x300 window at 100,50, Save writes a
 * raw list as an earlier run would have, and Stored reads that list back. A list holds state,
 * left, top, width and height separated by commas, under a value name derived from the form name.
 * Tests without the fixture cover the case with no store, CenterForm and CenterOverOwner.
 */
#include "common/window_position.h"

#include <gtest/gtest.h>

#include "common/temp_settings.h"

namespace vk {
namespace {

// 1920x1080 screen with a 40-pixel panel at the bottom.
const ScreenGeometry kScreen{1920, 1080, {0, 0, 1920, 1040}};

class WindowPosition : public fixtures::SettingsTest {
protected:
    WindowGeometry Form() const {
        WindowGeometry f;
        f.name = "FormOptions";
        f.left = 100;
        f.top = 50;
        f.width = 400;
        f.height = 300;
        return f;
    }
    std::string Stored(const WindowGeometry& f) {
        return Store().ReadString(kWindowPositionSection, WindowPositionValueName(f.name), "");
    }
    void Save(const WindowGeometry& f, const std::string& list) {
        Store().WriteString(kWindowPositionSection, WindowPositionValueName(f.name), psCurrentUser, list);
    }
};

TEST(WindowPositionName, KeyedDigestIsStableAndDistinct) {
    // A changed digest would lose every saved position of the users.
    EXPECT_EQ(WindowPositionValueName("FormMain"), "298CDF8323336C5B154A14D45E14D976");
    // A second argument gives a different name for the same form.
    EXPECT_EQ(WindowPositionValueName("FormMain", "X"), "AE4721A3E7505A68B06B5780A37FCAAB");
    EXPECT_NE(WindowPositionValueName("FormOptions"), WindowPositionValueName("FormMain"));
}

TEST_F(WindowPosition, NothingStoredAppliesDefaultsAndCentres) {
    struct Case {
        int defaultWidth, defaultHeight;
        int width, height;
    };
    // Centring uses the whole screen, not the work area: 800x600 goes to (1920 - 800) / 2 = 560
    // and (1080 - 600) / 2 = 240.
    const Case cases[] = {
        {0, 0, 400, 300},  // the designed size
        {800, 600, 800, 600},  // fits the screen
        {3000, 2000, 400, 300},  // larger than the screen: ignored
        {-2, -2, 1912, 1072},  // screen size less 8
    };
    for (const auto& c : cases) {
        auto f = Form();
        ReadFormSettings(f, kScreen, "", c.defaultWidth, c.defaultHeight);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.left, (1920 - c.width) / 2);
        EXPECT_EQ(f.top, (1080 - c.height) / 2);
    }
    EXPECT_EQ(Stored(Form()), "");  // reading alone writes nothing
}

TEST_F(WindowPosition, SavedBoundsAreRestored) {
    auto f = Form();
    f.left = 200;
    f.top = 120;
    f.width = 640;
    f.height = 480;
    WriteFormSettings(f);
    EXPECT_EQ(Stored(f), "0,200,120,640,480");
    auto g = Form();
    ReadFormSettings(g, kScreen);
    EXPECT_EQ(std::tie(g.state, g.left, g.top, g.width, g.height), std::tie(f.state, f.left, f.top, f.width, f.height));
}

TEST_F(WindowPosition, BoundsOutsideTheWorkAreaAreCentredWithTheSavedSize) {
    // A 640-wide window at -700 ends at -60, and a top of 1030 lies below 1024, the work area's
    // bottom of 1040 less 16, so none of these windows keeps its place.
    for (const char* list : {"0,5000,5000,640,480", "0,-700,100,640,480", "0,100,1030,640,480"}) {
        Save(Form(), list);
        auto f = Form();
        ReadFormSettings(f, kScreen);
        EXPECT_EQ(f.width, 640) << list;
        EXPECT_EQ(f.height, 480) << list;
        EXPECT_EQ(f.left, (1920 - 640) / 2) << list;
        EXPECT_EQ(f.top, (1080 - 480) / 2) << list;
    }
    Save(Form(), "0,-600,100,640,480");  // 24 pixels reach into the area shrunk by 16: kept
    auto f = Form();
    ReadFormSettings(f, kScreen);
    EXPECT_EQ(f.left, -600);
}

TEST_F(WindowPosition, ShortOrOddListsAreRepairedOrIgnored) {
    Save(Form(), "0,1,2");
    auto f = Form();
    ReadFormSettings(f, kScreen);
    EXPECT_EQ(f.left, 100);  // unchanged; the current bounds are written instead
    EXPECT_EQ(Stored(f), "0,100,50,400,300");

    Save(Form(), "7,1,2,500,500");  // unknown state: the window stays as it is
    f = Form();
    ReadFormSettings(f, kScreen);
    EXPECT_EQ(std::tie(f.state, f.left, f.width), std::make_tuple(0, 100, 400));

    Save(Form(), "x,10,y,500,z");  // not numbers: normal state, current values
    f = Form();
    ReadFormSettings(f, kScreen);
    // Each field that is a number is taken, so left 10 and width 500 are applied while top and
    // height keep 50 and 300.
    EXPECT_EQ(std::tie(f.state, f.left, f.top, f.width, f.height), std::make_tuple(0, 10, 50, 500, 300));
}

TEST_F(WindowPosition, MaximisedAndMinimisedWindows) {
    auto f = Form();
    WriteFormSettings(f);  // normal bounds 100,50,400,300
    // The maximised bounds 0 and 1920 never reach the store; the write only sets the state field
    // to 2.
    f.state = wsMaximized;
    f.left = 0;
    f.width = 1920;
    WriteFormSettings(f);
    EXPECT_EQ(Stored(f), "2,100,50,400,300");  // the normal bounds stay

    auto g = Form();
    g.width = 123;
    ReadFormSettings(g, kScreen);
    EXPECT_EQ(g.state, wsMaximized);
    EXPECT_EQ(g.width, 123);  // bounds untouched while maximised

    // A minimised window leaves the stored list as it was, state 2 included, so the next read
    // restores it maximised.
    g.state = wsMinimized;
    g.left = 999;
    WriteFormSettings(g);
    EXPECT_EQ(Stored(g), "2,100,50,400,300");

    auto fresh = Form();
    fresh.name = "Never";
    fresh.state = wsMaximized;
    WriteFormSettings(fresh);  // nothing stored yet: nothing to mark
    EXPECT_EQ(Stored(fresh), "");
}

TEST_F(WindowPosition, FixedSizeWindowsKeepTheirSize) {
    auto f = Form();
    f.name = "FormMain";
    f.left = 30;
    f.top = 40;
    // WriteWindowPosition stores only state, left and top, and ReadWindowPosition leaves the width
    // alone.
    WriteWindowPosition(f);
    EXPECT_EQ(Stored(f), "0,30,40");
    auto g = Form();
    g.name = "FormMain";
    g.width = 777;
    ReadWindowPosition(g, kScreen);
    EXPECT_EQ(std::tie(g.left, g.top, g.width), std::make_tuple(30, 40, 777));
}

TEST_F(WindowPosition, OnlyTheDesignedPositionModeIsAccepted) {
    auto f = Form();
    f.designedPosition = false;
    try {
        ReadFormSettings(f, kScreen);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "ReadFormSettings only valid with Position = poDesigned.\r\nPlease correct this in FormOptions");
    }
}

TEST(WindowPositionNoStore, DoesNothingWithoutSettings) {
    SetSettings(nullptr);
    // The fields are name, designed-position flag, state, left, top, width and height; no
    // exception comes, even though designedPosition is false.
    WindowGeometry f{"F", false, 0, 1, 2, 3, 4};
    EXPECT_NO_THROW(ReadFormSettings(f, kScreen));
    EXPECT_EQ(f.left, 1);
    WriteFormSettings(f);
}

TEST(CenterForm, SmallSizesKeepTheCurrentOneAndNothingGoesNegative) {
    // A width of 10 is too small, so the current 300 stays while the height of 600 is taken; (1920
    // - 300) / 2 = 810 and (1080 - 600) / 2 = 240. With 2500x1500, larger than the screen, left
    // and top end at 0.
    WindowGeometry f{"F", true, 0, 5, 5, 300, 200};
    CenterForm(f, kScreen, 10, 600);
    EXPECT_EQ(std::tie(f.width, f.height, f.left, f.top), std::make_tuple(300, 600, 810, 240));
    CenterForm(f, kScreen, 2500, 1500);
    EXPECT_EQ(std::tie(f.left, f.top), std::make_tuple(0, 0));
}

TEST(BoxPlacement, StandsCentredOverItsOwnerInsideTheWorkArea) {
    // Rectangles are left, top, right, bottom. In the first case the owner's centre is 700,500, so
    // a 200x100 box goes to 600,450. A box that would leave the work area is moved back inside, as
    // 1520 = 1920 - 400 and 850 = 1050 - 200 show, and an empty or off-screen owner falls back to
    // the centre of the work area.
    const ScreenRect work{0, 0, 1920, 1050};
    const struct {
        ScreenRect owner;
        int width, height;
        int left, top;
    } cases[] = {
        {{400, 300, 1000, 700}, 200, 100, 600, 450},  // centred over the owner
        {{0, 0, 0, 0}, 400, 200, 760, 425},  // no owner: centred on the work area
        {{-900, 0, -100, 600}, 400, 200, 760, 425},  // owner off the screen
        {{1700, 900, 1900, 1000}, 400, 200, 1520, 850},  // would stick out right and below
        {{-50, -40, 150, 60}, 400, 200, 0, 0},  // would stick out left and above
        {{400, 300, 1000, 700}, 2500, 1200, 0, 0},  // larger than the work area
    };
    for (const auto& c : cases) {
        WindowGeometry box;
        box.width = c.width;
        box.height = c.height;
        CenterOverOwner(box, c.owner, work);
        EXPECT_EQ(box.left, c.left) << c.owner.left << "," << c.owner.top << " " << c.width;
        EXPECT_EQ(box.top, c.top) << c.owner.left << "," << c.owner.top << " " << c.width;
    }
}

}  // namespace
}  // namespace vk
