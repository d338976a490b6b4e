// Keys, virtual buttons and axes, fed by every source alike.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::InputSource;
using engine::Key;

// SetKey alone changes nothing that the queries can see; BeginFrame makes the fed state current.
// The down and up edges each last for the single frame in which the change arrives, while GetKey
// stays true over the frames between them.
TEST(InputStateTest, AKeyIsDownInOneFrameHeldWhileHeldAndUpInOneFrame) {
    engine::Input in;
    in.SetKey(Key::Escape, true);
    EXPECT_FALSE(in.GetKey(Key::Escape)) << "fed keys count from the next frame";
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.AnyKeyDown());
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_FALSE(in.AnyKeyDown());
    in.SetKey(Key::Escape, false);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::Escape));
}

// Both changes arrive before one BeginFrame, so comparing only the last state of each frame would
// lose the tap. The first frame must show the press, and the release has to wait for the second,
// where Jump gets its up edge.
TEST(InputStateTest, APressAndReleaseBetweenTwoFramesStillCounts) {
    engine::Input in;
    in.SetKey(Key::Space, true);
    in.SetKey(Key::Space, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_TRUE(in.GetButtonUp("Jump"));
}

TEST(InputStateTest, KeysFeedTheVirtualButtonsAndAxes) {
    // One key pressed alone, the one button of the three it may hold, and the exact value it gives
    // each axis.
    struct Case {
        Key key;
        const char* button;  // or null
        float horizontal, vertical;
    };
    // Up both jumps and steers, while W only steers. LeftControl is a known key bound to nothing
    // here, so its row requires silence from the buttons and both axes.
    for (Case c : {Case{Key::Space, "Jump", 0, 0}, Case{Key::Up, "Jump", 0, 1}, Case{Key::X, "Fire1", 0, 0},
                   Case{Key::K, "Fire1", 0, 0}, Case{Key::Return, "Fire1", 0, 0}, Case{Key::P, "Pause", 0, 0},
                   Case{Key::Left, nullptr, -1, 0}, Case{Key::A, nullptr, -1, 0}, Case{Key::Right, nullptr, 1, 0},
                   Case{Key::D, nullptr, 1, 0}, Case{Key::W, nullptr, 0, 1}, Case{Key::Down, nullptr, 0, -1},
                   Case{Key::LeftControl, nullptr, 0, 0}}) {
        // A new Input for each row keeps the keys of earlier rows from adding to this one.
        engine::Input in;
        in.SetKey(c.key, true);
        in.BeginFrame();
        for (const char* b : {"Jump", "Fire1", "Pause"}) {
            // The null test has to come first, because comparing a std::string with a null pointer
            // is undefined.
            bool expected = c.button && std::string(b) == c.button;
            EXPECT_EQ(in.GetButton(b), expected) << engine::KeyName(c.key) << " " << b;
            EXPECT_EQ(in.GetButtonDown(b), expected) << engine::KeyName(c.key) << " " << b;
        }
        EXPECT_EQ(in.GetAxis("Horizontal"), c.horizontal) << engine::KeyName(c.key);
        EXPECT_EQ(in.GetAxis("Vertical"), c.vertical) << engine::KeyName(c.key);
    }
}

// Down and up are edges of the button as a whole, not of each source: the first holder causes the
// down edge and the last one to let go causes the up edge.
TEST(InputStateTest, AButtonHeldByTwoSourcesIsPressedOnceAndHeldUntilBothLetGo) {
    engine::Input in;
    in.SetKey(Key::X, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    in.SetButton("Fire1", true, InputSource::Touch);
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonDown("Fire1")) << "already held";
    in.SetKey(Key::X, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButton("Fire1")) << "the touch still holds it";
    in.SetButton("Fire1", false, InputSource::Touch);
    in.BeginFrame();
    EXPECT_FALSE(in.GetButton("Fire1"));
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
}

// The keyboard gives one value, the other sources add theirs, and the sum is held within -1 to 1.
// With the keyboard at 1, a controller at 0.5 makes 1.5, read as 1; a controller at -1 makes 0; a
// script at -7 on top of that goes below the range and reads as -1.
TEST(InputStateTest, AxesAddUpOverSourcesAndStayInRange) {
    engine::Input in;
    in.SetKey(Key::Right, true);
    in.SetKey(Key::D, true);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f) << "two keys of one direction are one full turn";
    in.SetAxis("Horizontal", 0.5f, InputSource::Controller);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
    in.SetAxis("Horizontal", -1.0f, InputSource::Controller);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    in.SetAxis("Horizontal", -7.0f, InputSource::Script);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), -1.0f);
    in.SetKey(Key::Left, true);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), -1.0f) << "left and right keys cancel";

    // ReleaseAll clears one source only, so each source that fed the axis must be released before
    // it rests at 0.
    in.ReleaseAll(InputSource::Script);
    in.ReleaseAll(InputSource::Controller);
    in.ReleaseAll(InputSource::Keyboard);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(in.GetKey(Key::Left));
    // An unknown axis or button name reads as 0 or false and does not fail.
    EXPECT_EQ(in.GetAxis("Sideways"), 0.0f);
    EXPECT_FALSE(in.GetButton("Boost"));
}

// Pieces are joined in the order they were added, and a letter outside ASCII comes back whole. A
// frame with no new text empties the result.
TEST(InputStateTest, TypedTextLastsOneFrame) {
    engine::Input in;
    in.AddText("Ż");
    in.AddText("a");
    in.BeginFrame();
    EXPECT_EQ(in.TextTyped(), "Ża");
    in.BeginFrame();
    EXPECT_EQ(in.TextTyped(), "");
}

// Whole words are matched with their case, so "escape" is unknown, yet a single letter works in
// lower case too. "Enter" is a second name for Return.
TEST(InputStateTest, KeysAreKnownByName) {
    EXPECT_EQ(engine::KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(engine::KeyFromName("LeftControl"), Key::LeftControl);
    EXPECT_EQ(engine::KeyFromName("Space"), Key::Space);
    EXPECT_EQ(engine::KeyFromName("a"), Key::A);
    EXPECT_EQ(engine::KeyFromName("Z"), Key::Z);
    EXPECT_EQ(engine::KeyFromName("7"), Key::Num7);
    EXPECT_EQ(engine::KeyFromName("Enter"), Key::Return);
    EXPECT_EQ(engine::KeyFromName("Unknown"), Key::Unknown);
    EXPECT_EQ(engine::KeyFromName("escape"), Key::Unknown);
    EXPECT_EQ(engine::KeyFromName(""), Key::Unknown);
    // The trip from key to name and back must end at the same key, so two keys sharing one name
    // would fail here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
}

}  // namespace
