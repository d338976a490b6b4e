// The window opens where it was left: size, position, display and fullscreen survive a restart.
#include "platform/io/Settings.h"
#include "platform/render/WindowPlacement.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using engine::ScreenRect;
using engine::Settings;
using engine::WindowPlacement;

// Checks a window placement on its way through Settings and onto the displays at hand. Store
// writes the fields under keys, Load reads them back and takes the caller's defaults for values it
// can't use, and FittedTo returns a placement adjusted to a list of display rectangles. The braces
// list width, height, x, y, display and fullscreen, in that order.
TEST(WindowPlacementTest, APlacementSurvivesARestart) {
    testing_support::TempDir dir;
    std::string file = dir.File("settings.json");
    WindowPlacement left{1600, 900, 120, 80, 1, true};
    {
        // The first Settings is gone before the second one opens the file, so the values read back
        // can only have come from disk.
        Settings s(file);
        left.Store(s);
        ASSERT_TRUE(s.Save());
    }
    Settings again(file);
    WindowPlacement p = WindowPlacement::Load(again, WindowPlacement{});
    EXPECT_EQ(p.width, 1600);
    EXPECT_EQ(p.height, 900);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 80);
    EXPECT_EQ(p.display, 1);
    EXPECT_TRUE(p.fullscreen);
}

TEST(WindowPlacementTest, NothingStoredOrNonsenseStoredGivesTheDefaults) {
    Settings s;
    WindowPlacement defaults{1280, 720, WindowPlacement::kCentred, WindowPlacement::kCentred, 0, false};
    WindowPlacement p = WindowPlacement::Load(s, defaults);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.x, WindowPlacement::kCentred);
    // The bad values stand in for the defaults one by one: a width of 5 comes back as 1280, and a
    // height of -700 as 720.
    s.SetInt("WindowWidth", 5);       // too small to read the menus
    s.SetInt("WindowHeight", -700);   // not a size
    s.SetInt("WindowFullscreen", 7);  // not a flag
    s.SetString("WindowDisplay", "left");
    p = WindowPlacement::Load(s, defaults);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_EQ(p.display, 0);
}

TEST(WindowPlacementTest, APlacementIsFittedToTheDisplaysThereAreNow) {
    // The rectangles share one desktop coordinate space. The second display starts at x 1920, so a
    // window at x 2000 stands 80 pixels inside it; with only the single display left, that place
    // no longer exists.
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const std::vector<ScreenRect> one = {{0, 0, 1366, 768}};
    struct Case {
        const char* what;
        WindowPlacement in;
        std::vector<ScreenRect> displays;
        WindowPlacement out;
    };
    const int C = WindowPlacement::kCentred;
    // Being barely on a display counts as being off it: 1280 wide at x -1270 leaves 10 columns
    // showing, and y 1070 on a display 1080 high leaves 10 rows, so both are centred. A display
    // index that no longer exists falls back to 0, and with no displays listed the size is kept as
    // it was.
    const Case cases[] = {
        {"kept as it is", {1280, 720, 2000, 100, 1, false}, two, {1280, 720, 2000, 100, 1, false}},
        {"the second display is gone", {1280, 720, 2000, 100, 1, false}, one, {1280, 720, C, C, 0, false}},
        {"larger than the display shrinks", {2560, 1440, 0, 0, 0, true}, one, {1366, 768, 0, 0, 0, true}},
        {"left off the display is centred", {1280, 720, -1270, 40, 0, false}, two, {1280, 720, C, C, 0, false}},
        {"below the display is centred", {800, 600, 100, 1070, 0, false}, two, {800, 600, C, C, 0, false}},
        {"no display known", {800, 600, 10, 10, 3, false}, {}, {800, 600, C, C, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement p = c.in.FittedTo(c.displays);
        EXPECT_EQ(p.width, c.out.width);
        EXPECT_EQ(p.height, c.out.height);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
        EXPECT_EQ(p.display, c.out.display);
        EXPECT_EQ(p.fullscreen, c.out.fullscreen);
    }
}

TEST(WindowPlacementTest, StoringTheSamePlacementAgainChangesNothing) {
    Settings s;
    WindowPlacement p{1280, 720, 10, 20, 0, false};
    p.Store(s);
    s.Save();  // in memory: marks it written
    // The flag must be clear here, or the check after the second Store would prove nothing about
    // that Store.
    EXPECT_FALSE(s.Dirty());
    p.Store(s);
    EXPECT_FALSE(s.Dirty());
}
