// The key-name maps: both directions, generated runs, gaps and exact matching.
#include "Input/KeyCodeNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NameCase {
    int code;
    const char* name;
};

// Mostly first and last entries of the generated runs, where an offset error shows. Joystick n,
// button b has the code 350 + (n - 1) * 20 + b, so joystick 2 button 5 is 375.
const NameCase kNames[] = {
    {8, "backspace"},
    {13, "return"},
    {27, "escape"},
    {32, "space"},
    {34, "\""},
    {48, "0"},
    {57, "9"},
    {92, "\\"},
    {96, "`"},
    {97, "a"},
    {122, "z"},
    {127, "delete"},
    {160, "world 0"},
    {255, "world 95"},
    {256, "[0]"},
    {266, "[.]"},
    {270, "[+]"},
    {271, "enter"},
    {274, "down"},
    {281, "page down"},
    {282, "f1"},
    {296, "f15"},
    {300, "numlock"},
    {306, "left ctrl"},
    {310, "left cmd"},
    {322, "undo"},
    {323, "mouse 0"},
    {329, "mouse 6"},
    {330, "joystick button 0"},
    {333, "joystick button 3"},
    {349, "joystick button 19"},
    {350, "joystick 1 button 0"},
    {375, "joystick 2 button 5"},
    {569, "joystick 11 button 19"},
};

TEST(KeyCodeNameTest, BothDirections) {
    for (const NameCase& c : kNames) {
        EXPECT_EQ(KeyCodeToString(c.code), c.name) << c.code;
        EXPECT_EQ(StringToKeyCode(c.name), c.code) << c.name;
    }
}

// Codes include both neighbours of the valid range, -1 and 570. Names include wrong case, a
// leading space and the entry just past a run's end, such as "f16"; none may match loosely.
TEST(KeyCodeNameTest, GapsAndUnknownNames) {
    for (int code : {0, 37, 65, 90, 123, 126, 128, 159, 297, 299, -1, 570, 100000})
        EXPECT_EQ(KeyCodeToString(code), "") << code;
    for (const char* name :
         {"Space", "SPACE", "", "joystick 12 button 0", "mouse 7", "f16", "world 96", " space"})
        EXPECT_EQ(StringToKeyCode(name), 0) << name;
}

TEST(KeyCodeNameTest, CountsAndUniqueness) {
    int named = 0;
    std::set<std::string> names;
    for (int code = 0; code < kKeyCodeCount; ++code) {
        const std::string name = KeyCodeToString(code);
        if (name.empty())
            continue;
        ++named;
        // insert reports false for a name already seen; two codes sharing a name could not both
        // survive the way back.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(StringToKeyCode(name), code);
    }
    // The 240 are the joystick buttons, codes 330 to 569: 20 for any joystick and 11 * 20 for the
    // numbered ones.
    EXPECT_EQ(named, 238 + 240);
}

// Joystick 0 means any joystick, so its number is left out of the name.
TEST(KeyCodeNameTest, JoystickNameFormats) {
    EXPECT_EQ(JoystickButtonName(0, 3), "joystick button 3");
    EXPECT_EQ(JoystickButtonName(2, 5), "joystick 2 button 5");
    EXPECT_EQ(StringToKeyCode(JoystickButtonName(2, 5)), 375);
}

} // namespace
