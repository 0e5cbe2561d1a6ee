// Touches in the engine's model: phases across frames, positions from view points to screen
// pixels, stale touches, view kinds, the 128-slot limit and the emulated mouse.
#include "InputTestWorld.h"

#include "Input/TouchInput.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

// Handles of fake platform touches and views.
const int kMain = 0, kOther = 0, kToolbar = 0;
const void* const kMainView = &kMain;
const void* const kOtherView = &kOther + 1;
const void* const kToolbarView = &kToolbar + 2;
// Only the addresses matter: the same index gives the same handle, which is how separate events
// refer to one finger. Indices must stay below 200; the highest used is 150.
int g_Fingers[200];

// Builds a touch at (x, y) that was at (px, py) before, in view points, with `t` in seconds.
// Own-view and main-view locations are set alike, so a test that needs them to differ overwrites
// the main-view pair afterwards.
PlatformTouch At(int finger, int phase, float x, float y, float px, float py, double t,
                 const void* view = kMainView, int taps = 1) {
    PlatformTouch touch;
    touch.handle = &g_Fingers[finger];
    touch.view = view;
    touch.location = touch.locationInMainView = Vector2f(x, y);
    touch.previousLocation = touch.previousLocationInMainView = Vector2f(px, py);
    touch.phase = phase;
    touch.tapCount = taps;
    touch.timestamp = t;
    return touch;
}

// Gives each test a TouchInput with a main view of 320x480 points on a 640x960 screen, so one
// point in the main view is two pixels. Event plays the platform's callback, UpdateTouchFrame
// closes a frame, and Published reads the result of that frame.
class TouchTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        touches = TouchInput();
        TouchGeometry geometry;
        geometry.mainView = kMainView;
        // The lambda reads `otherBounds` through the fixture each time it is called, so a test can
        // resize the second view between two events.
        geometry.viewBounds = [this](const void* view) {
            return view == kOtherView ? otherBounds : Vector2f(320.0f, 480.0f);
        };
        geometry.screenSize = [] { return Vector2f(640.0f, 960.0f); };
        touches.SetGeometry(geometry);
        touches.InitInputState();
    }
    // One event with the changed touches; `all` defaults to the changed ones.
    void Event(const std::vector<PlatformTouch>& changed, std::vector<PlatformTouch> all = {}) {
        // An empty `all` is replaced by `changed`, so a finger that is held but not listed counts
        // as missing from the event. Tests with several fingers down must pass the full set
        // themselves.
        touches.ProcessTouches(changed, all.empty() ? changed : all);
    }
    // The index is a place in the published list, not a finger id. If there is no such touch the
    // expectation fails and a default Touch is returned.
    Touch Published(int index) {
        Touch touch;
        EXPECT_TRUE(touches.GetTouch(index, touch));
        return touch;
    }

    TouchInput touches;
    // Half the main view in each direction, so a point in this view covers four screen pixels
    // instead of two.
    Vector2f otherBounds{160.0f, 240.0f};
};

TEST_F(TouchTest, TopLeftCornerIsTheTopOfTheScreen) {
    Event({At(0, kTouchBegan, 0, 0, 0, 0, 1.0)});
    touches.UpdateTouchFrame(input);
    ASSERT_EQ(touches.GetTouchCount(), 1);
    const Touch touch = Published(0);
    EXPECT_EQ(touch.position.x, 0.0f);
    // `position` counts y from the bottom: 960 - 0 * 2 = 960. `rawPosition` keeps y from the top,
    // hence 0 for the same touch.
    EXPECT_EQ(touch.position.y, 960.0f);
    EXPECT_EQ(touch.rawPosition.x, 0.0f);
    EXPECT_EQ(touch.rawPosition.y, 0.0f);
    EXPECT_EQ(touch.phase, kTouchBegan);
    EXPECT_EQ(touch.fingerId, 0);
}

TEST_F(TouchTest, PhasesAcrossFrames) {
    // One row is one frame. The rows share the same TouchInput and build on each other, so their
    // order is part of the test.
    struct Step {
        std::vector<PlatformTouch> events; // each its own event
        int phase;                         // published phase after the frame (-1: no touch)
        float deltaX;
    };
    // Deltas are in pixels, at two per point: moving from 10 to 20 gives 20, from 10 to 15 gives
    // 10, from 15 to 16 gives 2. When began and ended fall into one frame, the end is held back
    // for the next frame so that both phases are seen.
    const Step steps[] = {
        // a tap shorter than a frame: began, then ended with no delta
        {{At(0, kTouchBegan, 10, 10, 10, 10, 1.0), At(0, kTouchEnded, 20, 10, 10, 10, 1.01)},
         kTouchBegan,
         20.0f},
        {{}, kTouchEnded, 0.0f},
        {{}, -1, 0.0f},
        // began and moved in one frame: began with the accumulated delta
        {{At(1, kTouchBegan, 10, 10, 10, 10, 2.0), At(1, kTouchMoved, 15, 10, 10, 10, 2.01)},
         kTouchBegan,
         10.0f},
        // nothing: stationary without delta
        {{}, kTouchStationary, 0.0f},
        // stationary then moved within a frame: moved
        {{At(1, kTouchStationary, 15, 10, 15, 10, 2.05), At(1, kTouchMoved, 16, 10, 15, 10, 2.06)},
         kTouchMoved,
         2.0f},
        {{At(1, kTouchEnded, 16, 10, 16, 10, 2.1)}, kTouchEnded, 0.0f},
    };
    int index = 0;
    for (const Step& step : steps) {
        // Each touch goes in as an event of its own. That works without a full set because no row
        // has more than one finger down.
        for (const PlatformTouch& event : step.events)
            Event({event});
        touches.UpdateTouchFrame(input);
        if (step.phase < 0) {
            EXPECT_EQ(touches.GetTouchCount(), 0) << index;
        } else {
            ASSERT_EQ(touches.GetTouchCount(), 1) << index;
            const Touch touch = Published(0);
            EXPECT_EQ(touch.phase, step.phase) << index;
            EXPECT_EQ(touch.positionDelta.x, step.deltaX) << index;
        }
        ++index;
    }
}

TEST_F(TouchTest, StationaryKeepsTheTimeDeltaOfItsLastMove) {
    Event({At(0, kTouchBegan, 10, 10, 10, 10, 1.0)});
    touches.UpdateTouchFrame(input);
    Event({At(0, kTouchMoved, 12, 10, 10, 10, 1.25)});
    touches.UpdateTouchFrame(input);
    // 1.25 - 1.0 = 0.25 seconds between the two events. The next frame has no event, and the value
    // must stay instead of dropping to zero.
    EXPECT_FLOAT_EQ(Published(0).timeDelta, 0.25f);
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(Published(0).phase, kTouchStationary);
    EXPECT_FLOAT_EQ(Published(0).timeDelta, 0.25f);
}

TEST_F(TouchTest, AStaleTouchIsCancelledAndLogged) {
    // The capture has to exist before the event that logs the message.
    EngineLogCapture log;
    Event({At(0, kTouchBegan, 10, 10, 10, 10, 1.0), At(1, kTouchBegan, 20, 20, 20, 20, 1.0)});
    touches.UpdateTouchFrame(input);
    // Finger 1 is missing from the event's complete set.
    const PlatformTouch moved = At(0, kTouchMoved, 11, 10, 10, 10, 1.1);
    Event({moved}, {moved});
    // One message for the one missing finger; finger 0 is in the full set and adds none.
    EXPECT_EQ(log.CountExact("Stale touch detected!"), 1);
    touches.UpdateTouchFrame(input);
    // The cancelled touch keeps its older frame stamp: no longer active, not published again.
    EXPECT_EQ(touches.GetActiveTouchCount(), 1);
    ASSERT_EQ(touches.GetTouchCount(), 1);
    EXPECT_EQ(Published(0).fingerId, 0);
}

TEST_F(TouchTest, ViewKindsIgnoreOrScaleToTheMainView) {
    // Kind 0 makes touches from this view ignored, so the began event below leaves nothing to
    // publish.
    touches.SetTouchViewKind(kToolbarView, 0);
    Event({At(0, kTouchBegan, 10, 10, 10, 10, 1.0, kToolbarView)});
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(touches.GetTouchCount(), 0);

    // Its own view of 160x240 points: the corner of that view is half the screen.
    Event({At(1, kTouchBegan, 160, 0, 160, 0, 1.1, kOtherView)});
    touches.UpdateTouchFrame(input);
    // 160 points * (640 / 160) = 640, the right edge of the screen.
    EXPECT_EQ(Published(0).position.x, 640.0f);
    // Kind 1: the location in the main view is used.
    touches.SetTouchViewKind(kOtherView, 1);
    PlatformTouch inMain = At(2, kTouchBegan, 160, 0, 160, 0, 1.2, kOtherView);
    // With kind 1 the result is 80 * (640 / 320) = 160. Scaling by the touch's own view would give
    // 640, so the check tells the two paths apart.
    inMain.locationInMainView = inMain.previousLocationInMainView = Vector2f(80.0f, 0.0f);
    // Finger 1 is listed as stationary in the full set because it is still down; left out, it
    // would be cancelled as stale.
    Event({inMain}, {inMain, At(1, kTouchStationary, 160, 0, 160, 0, 1.2, kOtherView)});
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(Published(1).position.x, 160.0f);
    // Registering again with kind 0 moves the view to the ignored set.
    touches.SetTouchViewKind(kOtherView, 0);
    // Finger 3 comes from the view that is now ignored and gets no touch. Fingers 1 and 2 began
    // before the change and stay tracked, even though they belong to the same view.
    Event({At(3, kTouchBegan, 1, 1, 1, 1, 1.3, kOtherView)},
          {At(1, kTouchStationary, 160, 0, 160, 0, 1.3, kOtherView), inMain});
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(touches.GetTouchCount(), 2); // fingers 1 and 2, stationary
}

TEST_F(TouchTest, AViewWithoutExtentGivesNoTouches) {
    // Width and height are each tried as zero on their own, since either one leaves nothing to
    // scale by. The size is changed between the events, before a single frame update covers both.
    otherBounds = Vector2f(0.0f, 480.0f);
    Event({At(0, kTouchBegan, 1, 1, 1, 1, 1.0, kOtherView)});
    otherBounds = Vector2f(320.0f, 0.0f);
    Event({At(1, kTouchBegan, 1, 1, 1, 1, 1.0, kOtherView)});
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(touches.GetTouchCount(), 0);
}

TEST_F(TouchTest, OneHundredTwentyEightSlotsAndTheLowestFreeFinger) {
    std::vector<PlatformTouch> all;
    for (int i = 0; i < 130; ++i)
        all.push_back(At(i, kTouchBegan, 1, 1, 1, 1, 1.0));
    Event(all);
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(touches.GetTouchCount(), 128);
    // End finger 3; two frames later a new touch takes slot 3.
    std::vector<PlatformTouch> rest(all.begin(), all.begin() + 128);
    rest.erase(rest.begin() + 3);
    Event({At(3, kTouchEnded, 1, 1, 1, 1, 1.1)}, rest);
    // The first update publishes the ended touch; the second removes it and frees its slot.
    touches.UpdateTouchFrame(input);
    touches.UpdateTouchFrame(input);
    // Handle 150 gets finger id 3: the id is the lowest free slot and has nothing to do with the
    // platform handle.
    rest.push_back(At(150, kTouchBegan, 5, 5, 5, 5, 1.2));
    Event({rest.back()}, rest);
    touches.UpdateTouchFrame(input);
    Touch touch;
    bool found = false;
    // The search goes by phase, since the place in the published list is not fixed here. It also
    // shows that the held fingers are not published as began again. `found` makes the test fail if
    // no began touch turns up at all.
    for (int i = 0; i < touches.GetTouchCount(); ++i)
        if (touches.GetTouch(i, touch) && touch.phase == kTouchBegan) {
            EXPECT_EQ(touch.fingerId, 3);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(TouchTest, TwoFingersHoldTwoMouseButtonsAndReleaseWithFarUpEvents) {
    Event({At(0, kTouchBegan, 50, 240, 50, 240, 1.0, kMainView, 2),
           At(1, kTouchBegan, 150, 240, 150, 240, 1.0)});
    touches.UpdateTouchFrame(input);
    // Each finger holds one mouse button, beginning at key 323, so two fingers press 323 and 324
    // and leave 325 up.
    EXPECT_TRUE(input->GetKey(323));
    EXPECT_TRUE(input->GetKey(324));
    EXPECT_FALSE(input->GetKey(325));
    // The mouse sits at the average of the fingers: (50 + 150) / 2 = 100 points, or 200 pixels.
    EXPECT_EQ(input->GetMousePosition().x, 200.0f);
    EXPECT_EQ(input->GetMousePosition().y, 480.0f);
    // Taking the events also empties the queue, so the second take further down holds only what
    // the release produced.
    std::vector<InputEvent> events = touches.TakeQueuedEvents();
    ASSERT_EQ(events.size(), 3u); // a move (from the origin), then two downs
    EXPECT_EQ(events[0].type, InputEvent::kMouseMove);
    EXPECT_EQ(events[1].type, InputEvent::kMouseDown);
    EXPECT_EQ(events[1].button, 0);
    // The click count is the tap count of the finger behind the button, which At set to 2 for
    // finger 0.
    EXPECT_EQ(events[1].clickCount, 2);
    EXPECT_EQ(events[1].mousePosition.y, 480.0f); // from the top
    EXPECT_EQ(events[1].pressure, 1.0f);
    EXPECT_EQ(events[2].button, 1);

    input->ClearFrameState();
    Event({At(0, kTouchEnded, 50, 240, 50, 240, 1.1), At(1, kTouchEnded, 150, 240, 150, 240, 1.1)});
    touches.UpdateTouchFrame(input);
    EXPECT_FALSE(input->GetKey(323));
    EXPECT_TRUE(input->GetKeyUp(324));
    events = touches.TakeQueuedEvents();
    // Each button produces two up events in a row: a normal one, then one at FLT_MAX in x and y.
    // The pair for button 0 comes before the pair for button 1.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::kMouseUp);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_EQ(events[1].type, InputEvent::kMouseUp);
    EXPECT_EQ(events[1].mousePosition.x, FLT_MAX);
    EXPECT_EQ(events[2].button, 1);
    EXPECT_EQ(events[3].mousePosition.y, FLT_MAX);
}

TEST_F(TouchTest, ADraggedFingerMakesDragEvents) {
    Event({At(0, kTouchBegan, 100, 100, 100, 100, 1.0)});
    touches.UpdateTouchFrame(input);
    // Throws away the events of the press so that only those of the drag are counted below.
    touches.TakeQueuedEvents();
    Event({At(0, kTouchMoved, 110, 100, 100, 100, 1.1)});
    touches.UpdateTouchFrame(input);
    const std::vector<InputEvent> events = touches.TakeQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    // A move while the button is held is reported as a drag alone, without a move event beside it.
    // Its delta is 10 points * 2 = 20 pixels.
    EXPECT_EQ(events[0].type, InputEvent::kMouseDrag);
    EXPECT_EQ(events[0].delta.x, 20.0f);
}

TEST_F(TouchTest, WithMultipleTouchOffOnlyOneTouchIsFollowed) {
    EXPECT_TRUE(touches.IsMultiTouchEnabled());
    touches.SetMultiTouchEnabled(false);
    EXPECT_FALSE(touches.IsMultiTouchEnabled());
    const PlatformTouch first = At(0, kTouchBegan, 10, 10, 10, 10, 1.0);
    const PlatformTouch second = At(1, kTouchBegan, 20, 20, 20, 20, 1.0);
    Event({first, second});
    touches.UpdateTouchFrame(input);
    ASSERT_EQ(touches.GetTouchCount(), 1);
    // 10 points * 2 = 20 pixels, so the first touch of the event is the one followed; the second
    // would read 40.
    EXPECT_EQ(Published(0).position.x, 20.0f);

    // The second finger moves while the first stays: nothing new is seen.
    const PlatformTouch held = At(0, kTouchStationary, 10, 10, 10, 10, 1.1);
    // The full set holds both fingers, so the followed one does not go stale although only the
    // other has changed.
    Event({At(1, kTouchMoved, 30, 20, 20, 20, 1.1)}, {held, second});
    touches.UpdateTouchFrame(input);
    ASSERT_EQ(touches.GetTouchCount(), 1);
    EXPECT_EQ(Published(0).phase, kTouchStationary);

    // The first ends; the second, already down, stays unseen; a new third one is followed.
    Event({At(0, kTouchEnded, 10, 10, 10, 10, 1.2)}, {second});
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(Published(0).phase, kTouchEnded);
    // Only a touch that begins can be picked up. Finger 1 is merely moving and is passed over,
    // while finger 2 begins and reads 40 * 2 = 80.
    Event({At(2, kTouchBegan, 40, 40, 40, 40, 1.3), At(1, kTouchMoved, 35, 20, 30, 20, 1.3)});
    touches.UpdateTouchFrame(input);
    ASSERT_EQ(touches.GetTouchCount(), 1);
    EXPECT_EQ(Published(0).position.x, 80.0f);
    EXPECT_EQ(Published(0).phase, kTouchBegan);

    touches.SetMultiTouchEnabled(true);
    // Finger 1 is absent from the full set without any effect, because it was never followed.
    // Finger 2 is kept and finger 3 joins it.
    Event({At(3, kTouchBegan, 50, 50, 50, 50, 1.4)},
          {At(2, kTouchStationary, 40, 40, 40, 40, 1.4), At(3, kTouchBegan, 50, 50, 50, 50, 1.4)});
    touches.UpdateTouchFrame(input);
    EXPECT_EQ(touches.GetTouchCount(), 2);
}

} // namespace
