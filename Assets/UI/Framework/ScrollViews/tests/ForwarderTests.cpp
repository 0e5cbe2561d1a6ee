/*
 * Two kinds of component are driven here by direct calls, with Frame stepping the time. The
 * forwarders take press, drag and wheel events from a touched item and hand them to a vertical or
 * a horizontal scroll view. Stub views write what reaches them to the shared Log, while one test
 * uses real views and reads the panel's clip offset instead. The progress tests set a value and
 * watch a smooth bar glide to it while a discrete bar waits for the end. A forwarder needs a Frame
 * before its first event, because Start looks up the views.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/UISeparateDragScrollView.h"
#include "UI/Framework/ScrollViews/UISmoothProgress.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

std::vector<std::string>& Log();

// A scroll view that writes what reaches it to the log, under its object's name.
class LoggingScrollable final : public UIScrollable {
    FERROX_CLASS(LoggingScrollable, UIScrollable)
public:
    LoggingScrollable() = default;
    void add_onDragFinished(ferrox::Ref<OnDragFinished>) override {}
    void remove_onDragFinished(ferrox::Ref<OnDragFinished>) override {}
    // Empty bounds and no panel are enough here: the stub shows which calls arrive and in what
    // order, not how content moves.
    OndraEngine::Bounds get_bounds() override { return {}; }
    ferrox::Ref<UIPanel> get_panel() override { return nullptr; }
    void ResetPosition() override {}
    void UpdatePosition() override {}
    void OnScrollBar() override {}
    void Press(bool pressed) override { Write(pressed ? "press" : "release"); }
    void Drag() override { Write("drag"); }
    void Scroll(float) override { Write("wheel"); }
    void UpdateScrollbars() override {}

private:
    // The object's name comes first, so one log tells both views apart and keeps their relative
    // order, as in "V press" before "H press".
    void Write(const char* what) {
        Log().push_back(Text(get_gameObject()->get_name()) + " " + what);
    }
};

FERROX_DESCRIBE(LoggingScrollable) {}

// Registers the stub's class in the given image, so that the fixture can add it to objects like
// any other component.
void RegisterForwarderTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LoggingScrollable>(image, "Vorn.Tests");
}

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector2;
using Strings = std::vector<std::string>;

// A vertical list ("V") holding a horizontal strip ("H") holding the touched item.
class ForwarderTest : public EngineApiTest {
protected:
    // The nesting V, H, Item is what the tests rest on: the forwarder on Item has to find its
    // horizontal view among its parents.
    void SetUp() override {
        EngineApiTest::SetUp();
        list = OndraEngine::GameObject::New(S("V").Get());
        list->AddComponent<LoggingScrollable>();
        strip = OndraEngine::GameObject::New(S("H").Get());
        strip->get_transform()->SetParent(list->get_transform().Get(), false);
        strip->AddComponent<LoggingScrollable>();
        item = OndraEngine::GameObject::New(S("Item").Get());
        item->get_transform()->SetParent(strip->get_transform().Get(), false);
    }
    void TearDown() override {
        // Destroying the list takes the strip and the item with it, so one call is enough; the
        // check covers a list that is already gone.
        if (OndraEngine::IsAlive(list))
            OndraEngine::Object::DestroyImmediate(list.Get());
        EngineApiTest::TearDown();
    }
    // Adds the forwarder to the item and returns it ready for events. The vertical view must be
    // set before Frame, and the log is cleared last so that a test sees its own events alone.
    ferrox::Ref<UISeparateDragScrollView> Forwarder() {
        auto f = item->AddComponent<UISeparateDragScrollView>();
        // Only the vertical view is configured; the horizontal one is the nearest other view.
        f->verticalScrollView = list->GetComponent<LoggingScrollable>();
        Frame(); // Start finds the views
        Log().clear();
        return f;
    }
    ferrox::Ref<OndraEngine::GameObject> list, strip, item;
};

// Press and release go to both views, V first, since the direction is not known at the press. The
// first drag after a press then picks one view, and the later drags of that gesture follow it
// whatever their direction.
TEST_F(ForwarderTest, TheFirstDeltaChoosesTheViewForTheWholeGesture) {
    auto f = Forwarder();
    EXPECT_EQ(f->horizontalScrollView.Get(), strip->GetComponent<LoggingScrollable>().Get());
    f->OnPress(true);
    f->OnDrag({3, 3}); // a tie goes vertical
    // Clearly horizontal, yet it still logs "V drag": the tie before it has settled this gesture.
    f->OnDrag({50, 0});
    f->OnPress(false);
    f->OnPress(true);
    // The new press has reopened the choice. Here 4 across beats 1 up, signs ignored, so H takes
    // this drag and the vertical one after it.
    f->OnDrag({-4, 1});
    f->OnDrag({0, 30});
    f->OnPress(false);
    EXPECT_EQ(Log(), (Strings{"V press", "H press", "V drag", "V drag", "V release", "H release",
                              "V press", "H press", "H drag", "H drag", "V release", "H release"}));
}

// With horizontal scrolling off the strip gets nothing at all, neither press nor release, while
// the list still gets both and the wheel.
TEST_F(ForwarderTest, DisabledHorizontalScrollingStillPassesPressAndRelease) {
    auto f = Forwarder();
    f->horizontalScrollEnabled = false;
    f->OnPress(true);
    // A horizontal drag is dropped here, not handed to the vertical view instead: no "V drag"
    // appears in the log.
    f->OnDrag({10, 0});
    f->OnScroll(1.0f);
    f->OnPress(false);
    EXPECT_EQ(Log(), (Strings{"V press", "V wheel", "V release"}));
    // Inactive, it forwards nothing.
    f->set_enabled(false);
    Log().clear();
    f->OnPress(true);
    f->OnDrag({0, 10});
    f->OnScroll(1.0f);
    EXPECT_TRUE(Log().empty());
}

// Both views stay null after Start, and each kind of event must then pass without an error.
TEST_F(ForwarderTest, WithoutScrollViewsNothingIsForwarded) {
    auto lone = OndraEngine::GameObject::New(S("Lone").Get());
    auto f = lone->AddComponent<UISeparateDragScrollView>();
    Frame();
    f->OnPress(true);
    f->OnDrag({1, 0});
    f->OnScroll(1.0f);
    f->OnPress(false);
    EXPECT_TRUE(Log().empty());
    OndraEngine::Object::DestroyImmediate(lone.Get());
}

// An ordinary vertical view surrounds a horizontal virtual one, both real. swapDirections
// exchanges the drag targets but leaves the wheel alone. The ordinary panel's clip offset shows
// which view moved, as it goes down by as much as the content goes up.
TEST_F(ForwarderTest, InsideAVirtualListSwappedDirectionsDragTheOtherView) {
    auto outer = OndraEngine::GameObject::New(S("Outer").Get());
    auto panel = outer->AddComponent<UIPanel>();
    auto ordinary = outer->AddComponent<UIScrollView>();
    ordinary->movement = UIScrollViewMovement::Vertical;
    auto inner = OndraEngine::GameObject::New(S("Inner").Get());
    inner->get_transform()->SetParent(outer->get_transform().Get(), false);
    inner->AddComponent<UIPanel>();
    auto virtualView = inner->AddComponent<UIVirtualScrollView>();
    virtualView->movement = UIScrollViewMovement::Horizontal;
    virtualView->set_EndIndex(99); // far wider than its window
    // The real views are driven without a camera, so the test supplies the current touch itself.
    // Both values are static and are set again at the end, so that later tests don't see this
    // touch.
    UICamera::currentTouch = ferrox::New<UICameraMouseOrTouch>();
    UICamera::currentTouchID = 0;
    auto touched = OndraEngine::GameObject::New(S("Touched").Get());
    touched->get_transform()->SetParent(inner->get_transform().Get(), false);
    auto f = touched->AddComponent<UISeparateDragScrollViewInsideVirtualScrollView>();
    Frame();
    EXPECT_EQ(f->verticalScrollView.Get(), ordinary.Get());
    EXPECT_EQ(f->horizontalScrollView.Get(), virtualView.Get());
    // Normal: a vertical gesture moves the ordinary view's content.
    f->OnPress(true);
    f->OnDrag({0, 10});
    f->OnPress(false);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -10.0f);
    // Swapped: a vertical gesture goes to the virtual view, so the ordinary one stays.
    f->swapDirections = true;
    f->OnPress(true);
    EXPECT_TRUE(virtualView->mPressed);
    f->OnDrag({0, 10});
    f->OnPress(false);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -10.0f);
    // Swapped, a horizontal gesture drags the ordinary (vertical) view with its delta.
    f->OnPress(true);
    // The delta is passed on as it is, not turned: 8 against 5 makes the gesture horizontal, but
    // the vertical view uses just the 5, taking the offset from -10 to -15.
    f->OnDrag({8, 5});
    f->OnPress(false);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -15.0f);
    // The wheel reaches the ordinary view, swapped or not, and never the virtual one.
    ordinary->scrollWheelFactor = 0.5f;
    virtualView->scrollWheelFactor = 0.5f;
    // Each call adds 2.0 * 0.5 = 1.0 to mScroll, and no Frame runs in between, so the two calls
    // add up to 2.0.
    f->OnScroll(2.0f);
    EXPECT_FLOAT_EQ(ordinary->mScroll, 1.0f);
    f->swapDirections = false;
    f->OnScroll(2.0f);
    EXPECT_FLOAT_EQ(ordinary->mScroll, 2.0f);
    EXPECT_FLOAT_EQ(virtualView->mScroll, 0.0f);
    f->set_enabled(false);
    f->OnScroll(2.0f);
    EXPECT_FLOAT_EQ(ordinary->mScroll, 2.0f);
    f->set_enabled(true);
    UICamera::currentTouch = nullptr;
    UICamera::currentTouchID = -100;
    OndraEngine::Object::DestroyImmediate(outer.Get());
}

// One object carries the smooth bar and the progress component, a child the discrete bar. Both
// bars are set to 0 first, so each glide starts from a known value.
class SmoothProgressTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = OndraEngine::GameObject::New(S("Progress").Get());
        smooth = go->AddComponent<UIProgressBar>();
        smooth->set_value(0.0f);
        auto other = OndraEngine::GameObject::New(S("Discrete").Get());
        other->get_transform()->SetParent(go->get_transform().Get(), false);
        discrete = other->AddComponent<UIProgressBar>();
        discrete->set_value(0.0f);
        progress = go->AddComponent<UISmoothProgress>();
        progress->RequiredSmoothBar = smooth;
        progress->OptionalDiscreteBar = discrete;
        // Linear from 0 to 1 over half a second.
        progress->Animation = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
        progress->AnimationSpeed = 2.0f;
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<UIProgressBar> smooth, discrete;
    ferrox::Ref<UISmoothProgress> progress;
};

// The curve is 0.5 long and runs at speed 2, so a glide takes 0.25 s, or 12.5 frames of 0.02 s.
// get_Value gives the new target at once, long before the bars show it.
TEST_F(SmoothProgressTest, AGlideTakesTheCurvesLengthOverTheSpeed) {
    progress->set_Value(0.8f);
    EXPECT_FLOAT_EQ(progress->get_Value(), 0.8f);
    // 0.02 s frames at speed 2: 0.04 of the curve each; its last key at 0.5 is met on frame 13.
    for (int frame = 1; frame <= 12; ++frame) {
        Frame();
        // The expected share is 0.08 per frame: 0.8 * 0.08 = 0.064 on frame 1 and 0.8 * 0.96 =
        // 0.768 on frame 12.
        EXPECT_NEAR(smooth->get_value(), 0.8f * std::min(1.0f, 0.08f * (frame - 1) + 0.08f), 0.02f)
            << frame;
        EXPECT_FLOAT_EQ(discrete->get_value(), 0.0f) << frame;
    }
    Frame();
    EXPECT_FLOAT_EQ(smooth->get_value(), 0.8f);
    EXPECT_FLOAT_EQ(discrete->get_value(), 0.8f);
}

TEST_F(SmoothProgressTest, ANewValueGlidesOnFromWhatIsShown) {
    progress->set_Value(1.0f);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    // Five frames cover 5 * 0.08 = 0.4 of the way to 1, hence the limits 0.3 and 0.5.
    const float shown = progress->GetAnimatedValue();
    EXPECT_GT(shown, 0.3f);
    EXPECT_LT(shown, 0.5f);
    progress->set_Value(1.0f); // the same value: no second glide
    Frame();
    EXPECT_GT(progress->GetAnimatedValue(), shown);
    progress->set_Value(0.0f);
    // The new glide starts at the value on the screen, not at the old target of 1, so the bar
    // doesn't jump.
    EXPECT_NEAR(progress->GetAnimatedValue(), smooth->get_value(), 0.05f);
    // One frame more than the 13 a whole glide needs, whatever the distance.
    for (int frame = 0; frame < 14; ++frame)
        Frame();
    EXPECT_FLOAT_EQ(smooth->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(discrete->get_value(), 0.0f);
}

// A value that is not a number counts as 0. On an inactive object no frame would carry a glide on,
// so both bars take the value inside set_Value.
TEST_F(SmoothProgressTest, InactiveOrNotANumberShowsTheValueAtOnce) {
    progress->set_Value(0.6f);
    progress->set_Value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(progress->get_Value(), 0.0f);
    go->SetActive(false);
    progress->set_Value(0.4f);
    EXPECT_FLOAT_EQ(smooth->get_value(), 0.4f);
    EXPECT_FLOAT_EQ(discrete->get_value(), 0.4f);
    progress->set_Value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(smooth->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(progress->get_Value(), 0.0f);
    // Without a curve the glide fails with the run time's error, not a crash.
    progress->Animation = nullptr;
    // rfind from position 0 can match at the very start alone, so this checks how the text begins
    // and leaves the rest of the message open.
    EXPECT_EQ(Raised([&] { progress->set_Value(0.5f); }).rfind("System.NullReferenceException", 0),
              0u);
}

} // namespace TARNWICK_TEST_UNIT
