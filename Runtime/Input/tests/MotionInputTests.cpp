// Motion sensors and game controllers: orientation remapping, the per-frame acceleration
// queue, controller buttons and sticks into the input manager, the pause press.
#include "InputTestWorld.h"

#include "Input/KeyCodeNames.h"
#include "Input/MotionInput.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// RemapToOrientation turns the vector about z, so the third component stays -0.87 in every row.
// Orientation 1 is the unturned case the others are measured against.
TEST(MotionInput, VectorsTurnWithTheContentOrientation) {
    const Vector3Value v{0.5f, 0.25f, -0.87f};
    struct Case {
        int orientation;
        Vector3Value expected;
    };
    // From (x, y), orientation 2 gives (-x, -y), 3 gives (-y, x) and 4 gives (y, -x). For 3, (0.5,
    // 0.25) becomes (-0.25, 0.5). The value 7 lies outside 1 to 4 and must leave the vector as it
    // came.
    const Case cases[] = {{1, {0.5f, 0.25f, -0.87f}},
                          {2, {-0.5f, -0.25f, -0.87f}},
                          {3, {-0.25f, 0.5f, -0.87f}},
                          {4, {0.25f, -0.5f, -0.87f}},
                          {7, {0.5f, 0.25f, -0.87f}}};
    for (const Case& c : cases)
        EXPECT_EQ(RemapToOrientation(v, c.orientation), c.expected) << c.orientation;
    EXPECT_EQ(RemapToOrientation({0.5f, 0.0f, -0.87f}, 3), (Vector3Value{-0.0f, 0.5f, -0.87f}));
}

TEST(MotionInput, AttitudeAndHeading) {
    const QuaternionValue identity;
    EXPECT_EQ(RemapAttitude(identity, 1), identity);
    // A half turn about z has cos(90°) = 0 for w and sin(90°) = 1 for z. Orientation 3 below is a
    // turn of 270 degrees: half of that is 135 degrees, hence z = 0.7071 and w = -0.7071.
    EXPECT_EQ(RemapAttitude(identity, 2), (QuaternionValue{0.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(RemapAttitude(identity, 3), (QuaternionValue{0.0f, 0.0f, 0.70710677f, -0.70710677f}));
    // The offset for 4 is 270 degrees, or -90 wrapped back into a full circle: 30 becomes 300.
    // Orientation 2 adds 180.
    EXPECT_FLOAT_EQ(RemapHeading(30.0f, 4), 300.0f);
    EXPECT_FLOAT_EQ(RemapHeading(30.0f, 2), 210.0f);
    EXPECT_FLOAT_EQ(RemapHeading(30.0f, 1), 30.0f);
}

TEST(MotionInput, LocationReportsFillTheRecordAndAFailureKeepsThem) {
    LocationRecord record;
    EXPECT_EQ(record.locationStatus, kLocationStopped);
    EXPECT_EQ(record.headingStatus, kLocationStopped);
    EXPECT_EQ(record.desiredAccuracy, 1000.0f);
    EXPECT_EQ(record.distanceFilter, 500.0f);
    // The delegate writes into the caller's record, so the test reads `record` directly after each
    // report. The record has to outlive the delegate.
    LocationServiceDelegate delegate(record);
    EXPECT_FALSE(delegate.ShouldDisplayHeadingCalibration());

    PlatformLocation here;
    // The coordinates are whole, half or quarter values, which survive the step from double to
    // float exactly, so the checks below can compare with EXPECT_EQ.
    here.timestamp = 1000.5;
    here.latitude = 50.25;
    here.longitude = 14.5;
    here.altitude = 200.0;
    here.horizontalAccuracy = 65.0;
    here.verticalAccuracy = 10.0;
    delegate.DidUpdateLocation(&here);
    EXPECT_EQ(record.locationStatus, kLocationRunning);
    // A location report must not mark the heading as running; the two statuses move separately
    // until a failure sets both.
    EXPECT_EQ(record.headingStatus, kLocationStopped);
    EXPECT_EQ(record.timestamp, 1000.5);
    EXPECT_EQ(record.latitude, 50.25f);
    EXPECT_EQ(record.longitude, 14.5f);
    EXPECT_EQ(record.altitude, 200.0f);
    EXPECT_EQ(record.horizontalAccuracy, 65.0f);
    EXPECT_EQ(record.verticalAccuracy, 10.0f);

    struct Case {
        int orientation;
        float magnetic, trueHeading;
        Vector3Value raw;
    };
    // The headings gain 0, 180, 90 and 270 degrees for orientations 1 to 4. The raw field (1, 2,
    // 3) turns by the same rule as RemapToOrientation: orientation 3 gives (-2, 1, 3).
    const Case cases[] = {{1, 30.0f, 40.0f, {1.0f, 2.0f, 3.0f}},
                          {2, 210.0f, 220.0f, {-1.0f, -2.0f, 3.0f}},
                          {3, 120.0f, 130.0f, {-2.0f, 1.0f, 3.0f}},
                          {4, 300.0f, 310.0f, {2.0f, -1.0f, 3.0f}}};
    for (const Case& c : cases) {
        PlatformHeading heading;
        heading.magneticHeading = 30.0;
        heading.trueHeading = 40.0;
        heading.x = 1.0;
        heading.y = 2.0;
        heading.z = 3.0;
        // A different timestamp in each row makes the check fail if the record still holds the
        // previous row's report.
        heading.timestamp = 1001.0 + c.orientation;
        delegate.DidUpdateHeading(heading, c.orientation);
        EXPECT_EQ(record.headingStatus, kLocationRunning);
        EXPECT_FLOAT_EQ(record.magneticHeading, c.magnetic) << c.orientation;
        EXPECT_FLOAT_EQ(record.trueHeading, c.trueHeading) << c.orientation;
        EXPECT_EQ(record.rawMagnetic, c.raw) << c.orientation;
        EXPECT_EQ(record.headingTimestamp, 1001.0 + c.orientation);
    }

    delegate.DidFail();
    EXPECT_EQ(record.locationStatus, kLocationFailed);
    EXPECT_EQ(record.headingStatus, kLocationFailed);
    EXPECT_EQ(record.latitude, 50.25f); // the last reports stay
    // 300 comes from the last row of the loop, orientation 4, so reordering the cases changes this
    // expectation.
    EXPECT_FLOAT_EQ(record.magneticHeading, 300.0f);

    delegate.DidUpdateLocation(nullptr); // no location: zero coordinates
    // A report without a location still counts as a report: it lifts the status from failed back
    // to running.
    EXPECT_EQ(record.locationStatus, kLocationRunning);
    EXPECT_EQ(record.latitude, 0.0f);
    EXPECT_EQ(record.longitude, 0.0f);
}

TEST(MotionInput, AccelerationQueueHoldsTheCurrentFrameOnly) {
    // Queue takes x, y, z, the sample time in seconds and the frame number. Samples with the same
    // frame number pile up; a different number discards the older ones.
    AccelerationQueue queue;
    queue.Queue(0.1f, 0.2f, 0.3f, 5.000, 1);
    queue.Queue(0.4f, 0.5f, 0.6f, 5.016, 1);
    std::vector<AccelerationEvent> events = queue.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].timeDelta, 0.0f); // the first sample ever
    // 5.016 - 5.000 = 0.016. The tolerance covers the rounding of the time difference.
    EXPECT_NEAR(events[1].timeDelta, 0.016f, 1e-6f);
    queue.Queue(0.7f, 0.8f, 0.9f, 5.032, 2); // a new frame empties the queue first
    events = queue.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, 0.7f);
    EXPECT_EQ(queue.LastAcceleration(), (Vector3Value{0.7f, 0.8f, 0.9f}));
    // Clear drops the queued events and also resets the last acceleration to zero, unlike a frame
    // change, which replaces it with the new sample.
    queue.Clear();
    EXPECT_TRUE(queue.Events().empty());
    EXPECT_EQ(queue.LastAcceleration(), Vector3Value{});
}

TEST(MotionInput, SamplesFromTheSensorThread) {
    AccelerationQueue queue;
    // All samples carry frame 7, so none of them empties the queue and all hundred remain. The
    // join before Events guarantees that the last sample has been queued when the size is read.
    std::thread sensor([&] {
        for (int i = 0; i < 100; ++i)
            queue.Queue(float(i), 0.0f, 0.0f, 1.0 + i * 0.01, 7);
    });
    sensor.join();
    EXPECT_EQ(queue.Events().size(), 100u);
}

TEST_F(InputTest, ControllerButtonsSetTheirJoystickAndTheAnyJoystickKey) {
    GameControllers controllers;
    GameControllerState first, second;
    second.a = true; // button 14
    // The position in the list decides the joystick number, counted from 1: the second state
    // drives "joystick 2". Its button also sets the key without a joystick number, while joystick
    // 1 stays untouched.
    controllers.Poll(*input, {first, second});
    EXPECT_TRUE(input->GetKey(StringToKeyCode("joystick 2 button 14")));
    EXPECT_TRUE(input->GetKey(StringToKeyCode("joystick button 14")));
    EXPECT_FALSE(input->GetKey(StringToKeyCode("joystick 1 button 14")));
}

TEST_F(InputTest, ControllerSticksAndTheBasicProfile) {
    GameControllers controllers;
    GameControllerState extended;
    // Sticks report up as +1, but the vertical axes 1 and 3 are negated on the way in: left y 1.0
    // reads -1.0, and right y -0.5 reads 0.5. The horizontal axes 0 and 2 keep their sign.
    extended.leftStick = Vector2f(0.0f, 1.0f);
    extended.rightStick = Vector2f(0.5f, -0.5f);
    GameControllerState basic;
    // Without the extended profile the d-pad feeds axes 0 and 1 in place of the left stick, with
    // the same vertical flip.
    basic.extendedProfile = false;
    basic.dpad = Vector2f(-1.0f, 1.0f);
    controllers.Poll(*input, {extended, basic});
    EXPECT_EQ(input->GetJoystickAxis(1, 1), -1.0f); // fully up
    EXPECT_EQ(input->GetJoystickAxis(1, 2), 0.5f);
    EXPECT_EQ(input->GetJoystickAxis(1, 3), 0.5f);
    EXPECT_EQ(input->GetJoystickAxis(2, 0), -1.0f);
    EXPECT_EQ(input->GetJoystickAxis(2, 1), -1.0f);
}

TEST_F(InputTest, APausePressHoldsButtonZeroForOneFrame) {
    GameControllers controllers;
    const int own = StringToKeyCode("joystick 2 button 0");
    const int any = StringToKeyCode("joystick button 0");
    // The index here counts from 0, so 1 means joystick 2. The call only leaves a flag; the key
    // goes down in the next Poll, and the Poll after that releases it because the flag has been
    // used up.
    controllers.OnControllerPaused(1);
    controllers.Poll(*input, {GameControllerState(), GameControllerState()});
    EXPECT_TRUE(input->GetKey(own));
    EXPECT_TRUE(input->GetKey(any));
    input->ClearFrameState();
    controllers.Poll(*input, {GameControllerState(), GameControllerState()});
    EXPECT_FALSE(input->GetKey(own));
    controllers.OnControllerPaused(9); // no flag: nothing
}

TEST_F(InputTest, ControllerStandsInForTheMenuButtons) {
    GameControllers controllers;
    GameControllerState pad;
    pad.a = true;
    // Joystick 1, button 0 answers to two named buttons at once, so a single press must show up
    // under both "Fire1" and "Submit".
    SetJoystickButton(*input, 1, 0, true);
    EXPECT_TRUE(input->GetButtonDown("Fire1"));
    EXPECT_TRUE(input->GetButtonDown("Submit"));
    input->SetJoystickAxis(1, 0, -1.0f);
    // The axis value is set first and a frame is run before "Horizontal" is read by name.
    Frame(0.02f);
    EXPECT_EQ(input->GetAxis("Horizontal"), -1.0f);
    controllers.Poll(*input, {pad});
}

} // namespace
