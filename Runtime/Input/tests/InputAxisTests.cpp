// Axis sequences as tables: one row per frame with the keys or readings of that frame and
// the value and raw value expected after it.
#include "InputTestWorld.h"

#include <string>
#include <vector>

namespace {

// Smoothed values add up float steps such as 3 * 0.1, so they need this margin; key raw values are
// exactly -1, 0 or 1 and are compared with EXPECT_EQ.
constexpr float kTolerance = 1e-5f;

// Keys are set before the frame runs, and both numbers are read after it. raw skips the smoothing:
// it is already 1 while value is still 0.3.
struct KeyFrame {
    bool positive;
    bool negative;
    float value;
    float raw;
};

// The rows below fill these fields by position, so swapping gravity and sensitivity would still
// compile. start is written straight into the axis's value before the first frame.
struct KeyAxisCase {
    const char* label;
    float gravity;
    float sensitivity;
    bool snap;
    bool invert;
    float start;
    float dt;
    std::vector<KeyFrame> frames;
};

class KeyAxisSequence : public InputTest, public ::testing::WithParamInterface<KeyAxisCase> {};

TEST_P(KeyAxisSequence, FollowsTheTable) {
    const KeyAxisCase& c = GetParam();
    const int positive = StringToKeyCode("p");
    const int negative = StringToKeyCode("n");
    input->GetAxes().clear();
    InputAxis axis("Test");
    axis.SetupKeyAxis(positive, negative, 0, 0);
    axis.gravity = c.gravity;
    axis.sensitivity = c.sensitivity;
    axis.snap = c.snap;
    axis.invert = c.invert;
    axis.value = c.start;
    // The list stores a copy, so every field has to be set before this line.
    input->GetAxes().push_back(axis);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        const KeyFrame& f = c.frames[i];
        input->SetKeyState(positive, f.positive);
        input->SetKeyState(negative, f.negative);
        Frame(c.dt);
        EXPECT_NEAR(input->GetAxis("Test"), f.value, kTolerance) << c.label << " frame " << i;
        EXPECT_EQ(input->GetAxisRaw("Test"), f.raw) << c.label << " frame " << i;
        // Must follow the checks and end each frame: GetKey also answers true for a key pressed
        // since the last clean-up, so an old press would outlive its release.
        input->ClearFrameState();
    }
}

// With a rate of 3 and dt 0.1 a step is 0.3. A rise goes 0.3, 0.6, 0.9, then 1.2 is clamped to 1;
// release falls by gravity and stops at 0. Both keys held freeze the value while raw reads 0.
// Pressing against -0.5 with snap spends the first frame going to 0. Without snap both rates apply
// while the value is on the wrong side: -0.5 + 0.3 + 0.3 = 0.1, then sensitivity alone gives 0.4.
// Inversion flips value and raw alike.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyAxisSequence,
    ::testing::Values(KeyAxisCase{"rise then gravity",
                                  3.0f,
                                  3.0f,
                                  false,
                                  false,
                                  0.0f,
                                  0.1f,
                                  {{true, false, 0.3f, 1.0f},
                                   {true, false, 0.6f, 1.0f},
                                   {true, false, 0.9f, 1.0f},
                                   {true, false, 1.0f, 1.0f},
                                   {false, false, 0.7f, 0.0f},
                                   {false, false, 0.4f, 0.0f},
                                   {false, false, 0.1f, 0.0f},
                                   {false, false, 0.0f, 0.0f},
                                   {false, false, 0.0f, 0.0f}}},
                      KeyAxisCase{"both held keeps the value",
                                  3.0f,
                                  3.0f,
                                  true,
                                  false,
                                  0.0f,
                                  0.1f,
                                  {{true, false, 0.3f, 1.0f},
                                   {true, true, 0.3f, 0.0f},
                                   {true, true, 0.3f, 0.0f}}},
                      KeyAxisCase{"snap jumps to zero first",
                                  3.0f,
                                  3.0f,
                                  true,
                                  false,
                                  -0.5f,
                                  0.1f,
                                  {{true, false, 0.0f, 1.0f}, {true, false, 0.3f, 1.0f}}},
                      KeyAxisCase{"no snap: sensitivity then gravity toward zero",
                                  3.0f,
                                  3.0f,
                                  false,
                                  false,
                                  -0.5f,
                                  0.1f,
                                  {{true, false, 0.1f, 1.0f}, {true, false, 0.4f, 1.0f}}},
                      KeyAxisCase{"negative mirror with clamp",
                                  3.0f,
                                  6.0f,
                                  false,
                                  false,
                                  0.0f,
                                  0.1f,
                                  {{false, true, -0.6f, -1.0f},
                                   {false, true, -1.0f, -1.0f},
                                   {false, false, -0.7f, 0.0f}}},
                      KeyAxisCase{"inverted axis reads -1",
                                  3.0f,
                                  3.0f,
                                  true,
                                  true,
                                  0.0f,
                                  0.5f,
                                  {{true, false, -1.0f, -1.0f},
                                   {true, false, -1.0f, -1.0f},
                                   {false, false, 0.0f, 0.0f}}}));

// value is expected from both the smoothed and the raw query, since a stick reading is not
// smoothed over time.
struct JoystickCase {
    float dead;
    float sensitivity;
    bool invert;
    float reading;
    float value;
};

class JoystickAxisDeadZone : public InputTest,
                             public ::testing::WithParamInterface<JoystickCase> {};

// Beyond the dead zone the rest of the range is stretched back to 0..1, then scaled, clamped and
// given its sign: 0.595 gives (0.595 - 0.19) / 0.81 = 0.5. With sensitivity 2, 0.6 gives 0.506 *
// 2, clamped to 1.
TEST_P(JoystickAxisDeadZone, MapsTheReading) {
    const JoystickCase& c = GetParam();
    input->GetAxes().clear();
    InputAxis axis("Stick");
    axis.SetupJoystickAxis(1);
    // Joystick and axis number must match the SetJoystickAxis call below, or the axis would read
    // 0.
    axis.joyNum = 2;
    axis.dead = c.dead;
    axis.sensitivity = c.sensitivity;
    axis.invert = c.invert;
    input->GetAxes().push_back(axis);
    input->SetJoystickAxis(2, 1, c.reading);
    Frame(0.02f);
    EXPECT_NEAR(input->GetAxis("Stick"), c.value, kTolerance) << c.reading;
    EXPECT_NEAR(input->GetAxisRaw("Stick"), c.value, kTolerance);
    // The stored value keeps its inversion across frames.
    Frame(0.02f);
    // With the reading unchanged, the inverted row for 1.0 must give -1 again, not flip back to 1.
    EXPECT_NEAR(input->GetAxis("Stick"), c.value, kTolerance) << c.reading;
}

// The first row sits exactly on the dead zone's edge, which still counts as dead. The last has no
// dead zone, so its reading passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Table, JoystickAxisDeadZone,
                         ::testing::Values(JoystickCase{0.19f, 1.0f, false, 0.19f, 0.0f},
                                           JoystickCase{0.19f, 1.0f, false, 0.1f, 0.0f},
                                           JoystickCase{0.19f, 1.0f, false, 1.5f, 1.0f},
                                           JoystickCase{0.19f, 1.0f, false, -0.595f, -0.5f},
                                           JoystickCase{0.19f, 1.0f, false, 0.595f, 0.5f},
                                           JoystickCase{0.19f, 2.0f, false, 0.6f, 1.0f},
                                           JoystickCase{0.19f, 1.0f, true, 1.0f, -1.0f},
                                           JoystickCase{0.19f, 1.0f, true, -0.595f, 0.5f},
                                           JoystickCase{0.0f, 1.0f, false, -0.25f, -0.25f}));

// Each delta is scaled by 0.1 and not by the frame time: 10 gives 1.0 although dt is 0.02. Axis 2
// reads the scroll's y and axis 3 its x, so the differing numbers 3 and 5 show a mix-up.
TEST_F(InputTest, MouseAxesReadDeltasAndScroll) {
    input->GetAxes().clear();
    const char* names[] = {"x", "y", "wheel", "wheel x"};
    const int axes[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        InputAxis axis(names[i]);
        axis.SetupMouseAxis(axes[i]);
        input->GetAxes().push_back(axis);
    }
    input->SetMouseDelta(Vector2f(10.0f, -20.0f));
    input->SetMouseScrollDelta(Vector2f(3.0f, 5.0f));
    Frame(0.02f);
    EXPECT_FLOAT_EQ(input->GetAxis("x"), 1.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("y"), -2.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("wheel"), 0.5f);
    EXPECT_FLOAT_EQ(input->GetAxis("wheel x"), 0.3f);
    EXPECT_FLOAT_EQ(input->GetAxisRaw("y"), -2.0f); // mouse axes answer their value
}

// The sign is ignored in the comparison but kept in the answer: -0.75 beats 0.5, and the later
// 0.75 does not replace it because it is only equal. Names match by exact case, and an unknown
// name reads 0.
TEST_F(InputTest, SameNamedAxesGiveTheLargestMagnitudeFirstOnTie) {
    input->GetAxes().clear();
    for (float v : {0.5f, -0.75f, 0.75f}) {
        InputAxis axis("Fire1");
        axis.type = 99; // untouched by Update
        axis.value = v;
        input->GetAxes().push_back(axis);
    }
    Frame(0.02f);
    EXPECT_EQ(input->GetAxis("Fire1"), -0.75f);
    EXPECT_EQ(input->GetAxis("fire1"), 0.0f);
    EXPECT_EQ(input->GetAxis("Unknown"), 0.0f);
}

// Keeps the default axes, where keyboard and stick share one name. The stick alone gives 0.31 /
// 0.81, about 0.38; once the key has ramped up to 1 within four frames, it has the larger
// magnitude and wins.
TEST_F(InputTest, DefaultHorizontalCombinesKeyboardAndJoystick) {
    input->SetJoystickAxis(1, 0, 0.5f);
    Frame(0.1f);
    const float joystick = (0.5f - 0.19f) / (1.0f - 0.19f);
    EXPECT_NEAR(input->GetAxis("Horizontal"), joystick, kTolerance);
    input->SetKeyState(StringToKeyCode("right"), true);
    for (int i = 0; i < 4; ++i)
        Frame(0.1f);
    EXPECT_NEAR(input->GetAxis("Horizontal"), 1.0f, kTolerance);
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 1.0f);
}

// Key fields outside the key codes read as never held: the axis falls back by gravity and
// the key queries answer false, reading nothing outside the key sets.
TEST_F(InputTest, KeyCodesOutsideTheTableAreNeverHeld) {
    input->GetAxes().clear();
    // Just below the range, the first code past its end, and one far beyond it.
    for (int code : {-1, kKeyCodeCount, 1 << 30}) {
        SCOPED_TRACE(code);
        InputAxis axis("Stray");
        axis.SetupKeyAxis(code, 0, 0, 0);
        // Starts away from zero so that the fall shows: gravity 3 over 0.1 s takes 0.5 to 0.2,
        // while a key taken as held would raise it.
        axis.value = 0.5f;
        input->GetAxes().assign(1, axis);
        input->SetKeyState(code, true);
        EXPECT_FALSE(input->GetKey(code));
        EXPECT_FALSE(input->GetKeyDown(code));
        EXPECT_FALSE(input->GetKeyUp(code));
        Frame(0.1f);
        EXPECT_NEAR(input->GetAxis("Stray"), 0.2f, kTolerance);
        EXPECT_EQ(input->GetAxisRaw("Stray"), 0.0f);
        EXPECT_FALSE(input->GetButtonDown("Stray"));
    }
    EXPECT_FALSE(input->GetCurrentKeyState().Any());
}

// Full deflection maps to exactly 1 whatever the dead zone, so the inverted result can be compared
// without a margin.
TEST_F(InputTest, DefaultJoystickVerticalIsInverted) {
    input->SetJoystickAxis(1, 1, 1.0f);
    Frame(0.02f);
    EXPECT_EQ(input->GetAxis("Vertical"), -1.0f);
}

} // namespace
