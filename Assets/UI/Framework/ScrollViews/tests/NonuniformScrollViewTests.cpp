/*
 * Drives a vertical or horizontal list view on a real panel and checks it through three readings:
 * the object's local position, the panel's clip offset and a shared text log. Make builds the
 * object and hooks callbacks that append to the log, so a test can compare which events came and
 * in what order. Moves, drags and bar values shift the content and the clip window by opposite
 * amounts, and the scroll callback follows at once. Reaching a list end is reported by Update
 * instead, so tests call Update or run frames before they look for it. The log and the current
 * touch outlive a single view and have to be reset between uses.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/UINonuniformVirtualScrollView.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Handed out by reference, so the callbacks, which capture nothing, and the test bodies work on
// one list. Tests clear it just before the step they want to observe.
std::vector<std::string>& Log();

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector2;
using OndraEngine::Vector3;
using Strings = std::vector<std::string>;
using ListEnd = UINonuniformVirtualScrollViewListEnd;
using Movement = UIScrollViewMovement;

// Rows of differing lengths laid downwards from 0, as a list's owner lays them.
constexpr float kRowLengths[] = {100.0f, 250.0f, 50.0f, 400.0f};
// Has to stay the sum of kRowLengths: 100 + 250 + 50 + 400 = 800. Negated, it serves as the bottom
// bound of the list those rows fill.
constexpr float kListLength = 800.0f;

// A clipped panel around its origin, 400 long along the movement and 300 across, with a
// non-uniform view over a strip 300 wide.
class NonuniformScrollViewTest : public EngineApiTest {
protected:
    // The touch and its ID are statics of UICamera, so they would leak into the next test if not
    // put back. The object is checked first because the table tests destroy theirs at the end of
    // each pass.
    void TearDown() override {
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = -100;
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // Bounds are positions along the movement: a vertical list runs downwards, so its bottom bound
    // is the smaller number, while a horizontal one grows to the right. Each call overwrites go,
    // panel and view, so a test that builds several lists destroys the old object before calling
    // again.
    void Make(Movement movement, float topOrLeft, float bottomOrRight) {
        go = OndraEngine::GameObject::New(S("List").Get());
        panel = go->AddComponent<UIPanel>();
        if (movement == Movement::Horizontal)
            panel->set_baseClipRegion({0.0f, 0.0f, 400.0f, 300.0f});
        else
            panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        // The panel has to be on the object by now: a view that wakes without one raises a
        // NullReferenceException and is left with no panel.
        view = go->AddComponent<UINonuniformVirtualScrollView>();
        view->movement = movement;
        view->ItemBreadth = 300.0f;
        view->set_TopOrLeftBound(topOrLeft);
        view->set_BottomOrRightBound(bottomOrRight);
        view->add_onScroll(
            UINonuniformVirtualScrollViewOnScroll::Static([] { Log().push_back("scroll"); }));
        view->add_onListEndReached(UINonuniformVirtualScrollViewListEndReached::Static(
            [](ListEnd end) { Log().push_back(end == ListEnd::Top ? "top" : "bottom"); }));
        // The two drag callbacks are assigned and so replace what the field held, whereas the
        // scroll and list-end listeners above are added beside those already there.
        view->onDragStarted = UINonuniformVirtualScrollView::OnDragStarted::Static(
            [] { Log().push_back("started"); });
        view->onDragFinished = UINonuniformVirtualScrollView::OnDragFinished::Static(
            [] { Log().push_back("finished"); });
        // Cleared last, so that nothing logged while the view was being set up counts towards a
        // test.
        Log().clear();
    }
    Vector3 Position() { return go->get_transform()->get_localPosition(); }
    // Creates the touch on first use and then updates the same one, as a finger that stays down
    // would. The tests start their gestures at the origin, which is why they pass the same numbers
    // for the position and the total delta.
    void Touch(Vector2 pos, Vector2 totalDelta) {
        if (!UICamera::currentTouch)
            UICamera::currentTouch = ferrox::New<UICameraMouseOrTouch>();
        UICamera::currentTouchID = 0;
        UICamera::currentTouch->pos = pos;
        UICamera::currentTouch->totalDelta = totalDelta;
    }
    // The rows of kRowLengths that overlap the clip window, as "first..last" ("none" if none).
    std::string VisibleRows() {
        // The region holds its centre in x and y and its size in z and w, so the window reaches
        // half of w to either side of y. A centre of -200 with a height of 400 gives a window from
        // 0 down to -400.
        const OndraEngine::Vector4 clip = panel->get_finalClipRegion();
        const float windowTop = clip.y + clip.w / 2.0f, windowBottom = clip.y - clip.w / 2.0f;
        int first = -1, last = -1;
        float top = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const float bottom = top - kRowLengths[i];
            // Both comparisons are strict, so a row that merely touches an edge is left out. With
            // the window from 0 to -400, row 3 starts at exactly -400 and the answer is "0..2".
            if (top > windowBottom && bottom < windowTop) {
                if (first < 0)
                    first = i;
                last = i;
            }
            top = bottom;
        }
        return first < 0 ? "none" : std::to_string(first) + ".." + std::to_string(last);
    }
    // The object of the latest Make. The panel and the view are its components, so destroying it
    // disposes of all three.
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UINonuniformVirtualScrollView> view;
};

TEST_F(NonuniformScrollViewTest, TheContentBoxLiesBetweenTheBoundsAcrossTheBreadth) {
    struct Case {
        Movement movement;
        float topOrLeft, bottomOrRight, breadth;
        Vector2 min, max;
        bool movesHorizontally, movesVertically;
    };
    // The move flags compare each side of the box with the panel, whatever the movement. In the
    // second case a breadth of 1280 exceeds the 300 wide panel, while the length of 300.5 fits
    // into 400, so a vertical list reports horizontal movement only. A length of exactly 400 still
    // counts as fitting.
    const Case cases[] = {
        {Movement::Vertical, 0.0f, -1000.0f, 300.0f, {-150, -1000}, {150, 0}, false, true},
        {Movement::Vertical, 250.0f, -50.5f, 1280.0f, {-640, -50.5f}, {640, 250}, true, false},
        {Movement::Vertical, 0.0f, -400.0f, 300.0f, {-150, -400}, {150, 0}, false, false},
        {Movement::Vertical, 0.0f, 0.0f, 300.0f, {-150, 0}, {150, 0}, false, false},
        {Movement::Horizontal, 0.0f, 1000.0f, 300.0f, {0, -150}, {1000, 150}, true, false},
        {Movement::Horizontal, -300.0f, 700.0f, 200.0f, {-300, -100}, {700, 100}, true, false},
    };
    for (const Case& c : cases) {
        Make(c.movement, c.topOrLeft, c.bottomOrRight);
        // Set before the box is first read, so it is built with this breadth although the bounds
        // were written earlier.
        view->ItemBreadth = c.breadth;
        const auto b = view->get_bounds();
        const std::string what = std::to_string(static_cast<int>(c.movement)) + " " +
                                 std::to_string(c.topOrLeft) + " " + std::to_string(c.breadth);
        EXPECT_FLOAT_EQ(b.min().x, c.min.x) << what;
        EXPECT_FLOAT_EQ(b.min().y, c.min.y) << what;
        EXPECT_FLOAT_EQ(b.max().x, c.max.x) << what;
        EXPECT_FLOAT_EQ(b.max().y, c.max.y) << what;
        EXPECT_FLOAT_EQ(view->GetLeft(), c.min.x) << what;
        EXPECT_FLOAT_EQ(view->GetBottom(), c.min.y) << what;
        EXPECT_FLOAT_EQ(view->GetWidth(), c.max.x - c.min.x) << what;
        EXPECT_FLOAT_EQ(view->GetHeight(), c.max.y - c.min.y) << what;
        EXPECT_EQ(view->get_shouldMoveHorizontally(), c.movesHorizontally) << what;
        EXPECT_EQ(view->get_shouldMoveVertically(), c.movesVertically) << what;
        // TearDown knows only the last object, so each pass has to remove its own.
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(NonuniformScrollViewTest, WritingABoundTakesEffectOnTheNextRead) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(view->get_bounds().min().y, -1000.0f);
    // The list grew: the cached box follows, and so do the bar and the tail's position.
    view->set_BottomOrRightBound(-2000.0f);
    EXPECT_FLOAT_EQ(view->get_bounds().min().y, -2000.0f);
    view->set_TopOrLeftBound(100.0f);
    EXPECT_FLOAT_EQ(view->get_bounds().max().y, 100.0f);
    EXPECT_FLOAT_EQ(view->get_bounds().size().y, 2100.0f);
    // The breadth is not a bound: it waits for the next bound that changes.
    view->ItemBreadth = 100.0f;
    // The bound already is 100, so this write leaves the cached box alone and the old breadth of
    // 300 still shows.
    view->set_TopOrLeftBound(100.0f);
    EXPECT_FLOAT_EQ(view->get_bounds().size().x, 300.0f);
    view->set_TopOrLeftBound(0.0f);
    EXPECT_FLOAT_EQ(view->get_bounds().size().x, 100.0f);

    auto barObject = OndraEngine::GameObject::New(S("Bar").Get());
    auto bar = barObject->AddComponent<UIScrollBar>();
    view->verticalScrollBar = bar;
    // An amount of 1 puts the window's lower edge on the bottom bound: -2000 + 200 = -1800 for its
    // centre. The bar's size is the visible share, 400 / 2000 = 0.2. With the bound back at -1000
    // the same sums give -800 and 0.4.
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -1800.0f);
    EXPECT_NEAR(bar->get_barSize(), 0.2f, 1e-5);
    view->set_BottomOrRightBound(-1000.0f);
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -800.0f);
    EXPECT_NEAR(bar->get_barSize(), 0.4f, 1e-5);
    // The bar lives on an object of its own, which TearDown does not reach.
    OndraEngine::Object::DestroyImmediate(barObject.Get());
}

TEST_F(NonuniformScrollViewTest, RefreshingBarsWithoutBarsKeepsTheCachedBox) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    view->get_bounds();
    // Reading the bounds has set the calculated flag. With no bar to serve, the refresh has to
    // leave it set.
    view->UpdateScrollbars(true);
    EXPECT_TRUE(view->mCalculatedBounds);
}

TEST_F(NonuniformScrollViewTest, DragAmountsShowTheRowsOfDifferentLengthsTheyReach) {
    struct Case {
        float amount;
        float clipY;
        const char* rows;
    };
    // The window can travel 800 - 400 = 400, so its centre is -200 - 400 * amount. At 0.25 it
    // spans -100 to -500: row 0 ends exactly at the upper edge and drops out. At 1 it spans -400
    // to -800 and only row 3 is left.
    const Case cases[] = {
        {0.0f, -200.0f, "0..2"},  {0.25f, -300.0f, "1..3"}, {0.5f, -400.0f, "1..3"},
        {0.75f, -500.0f, "1..3"}, {1.0f, -600.0f, "3..3"},
    };
    Make(Movement::Vertical, 0.0f, -kListLength);
    // The owner recomputes its rows whenever the window moves.
    std::vector<std::string> seen;
    view->add_onScroll(UINonuniformVirtualScrollViewOnScroll::Static([] { Log().push_back("!"); }));
    for (const Case& c : cases) {
        Log().clear();
        // Even the amount 0 is a real move the first time, since the new panel's clip offset is 0
        // and has to go to -200. Both listeners then answer in the order they were added.
        view->SetDragAmount(0.0f, c.amount, true);
        EXPECT_FLOAT_EQ(panel->get_clipOffset().y, c.clipY) << c.amount;
        EXPECT_EQ(VisibleRows(), c.rows) << c.amount;
        EXPECT_EQ(Log(), (Strings{"scroll", "!"})) << c.amount;
    }
    // The same amount again moves nothing and reports nothing.
    Log().clear();
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_EQ(Log(), Strings{});
}

TEST_F(NonuniformScrollViewTest, AHorizontalStripScrollsFromItsLeftBoundToItsRightOne) {
    Make(Movement::Horizontal, 0.0f, 1000.0f);
    view->ResetPosition();
    // The left end at the window's left edge, then the right end at its right edge.
    EXPECT_FLOAT_EQ(panel->get_clipOffset().x, 200.0f);
    EXPECT_FLOAT_EQ(Position().x, -200.0f);
    // The window's centre stops half a window before the right bound: 1000 - 200 = 800.
    view->SetDragAmount(1.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().x, 800.0f);
    // Reset moves the window once (its second step finds it in place), the jump once more; the
    // right end in view is no overscroll.
    view->Update();
    EXPECT_EQ(Log(), (Strings{"scroll", "scroll"}));
}

TEST_F(NonuniformScrollViewTest, EveryMoveOfTheClipWindowIsReportedOnce) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    // The kit's panel reports every change of its clip offset, however small.
    view->MoveRelative({0.0f, 0.0005f, 0.0f});
    EXPECT_EQ(Log(), Strings{"scroll"});
    Log().clear();
    view->MoveRelative({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(Log(), Strings{"scroll"});
    Log().clear();
    view->MoveRelative({0.0f, 0.0f, 0.0f});
    // Writing back the offset the panel already has is no change, so it stays as silent as the
    // zero move above.
    panel->set_clipOffset(panel->get_clipOffset());
    EXPECT_EQ(Log(), Strings{});
    // A spring moving the panel is heard too.
    panel->set_clipOffset({0.0f, -40.0f});
    EXPECT_EQ(Log(), Strings{"scroll"});
    // A removed listener hears nothing more; the no-op listener stays.
    Log().clear();
    auto listener =
        UINonuniformVirtualScrollViewOnScroll::Static([] { Log().push_back("second"); });
    view->add_onScroll(listener);
    view->MoveRelative({0.0f, 5.0f, 0.0f});
    view->remove_onScroll(listener);
    view->MoveRelative({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(Log(), (Strings{"scroll", "second", "scroll"}));
}

TEST_F(NonuniformScrollViewTest, ReportsEachOverscrollOncePerEpisode) {
    struct Step {
        const char* what;
        float move;
        Strings log;
    };
    struct Case {
        Movement movement;
        float topOrLeft, bottomOrRight;
        // Pulling the top (left) end into view, along the axis.
        float top;
    };
    // The last number turns a step into a direction. Moving vertical content down (-1) or
    // horizontal content right (+1) uncovers its first end, so one table of steps serves both
    // movements.
    for (const Case& c : {Case{Movement::Vertical, 0.0f, -1000.0f, -1.0f},
                          Case{Movement::Horizontal, 0.0f, 1000.0f, 1.0f}}) {
        Make(c.movement, c.topOrLeft, c.bottomOrRight);
        view->ResetPosition();
        // Each step adds to the one before. Counted as distance past the top, the content stands
        // at 0, 0.3, 100, 150, 0, 1, -650, -660 and 140. It can travel 1000 - 400 = 600, so -650
        // lies 50 past the bottom. An end is reported again only after the content has come back
        // inside or gone to the other end.
        const std::vector<Step> steps = {
            {"at rest", 0.0f, {}},
            {"within the threshold", 0.3f, {"scroll"}},
            {"top pulled", 99.7f, {"scroll", "top"}},
            {"pulled further", 50.0f, {"scroll"}},
            {"back inside", -150.0f, {"scroll"}},
            {"top again", 1.0f, {"scroll", "top"}},
            {"straight to the bottom", -651.0f, {"scroll", "bottom"}},
            {"bottom held", -10.0f, {"scroll"}},
            {"top from the bottom", 800.0f, {"scroll", "top"}},
        };
        for (const Step& s : steps) {
            Log().clear();
            const float d = s.move * c.top;
            view->MoveRelative(c.movement == Movement::Vertical ? Vector3{0.0f, d, 0.0f}
                                                                : Vector3{d, 0.0f, 0.0f});
            view->Update();
            // The second Update shows that an end still held in view is not reported twice.
            view->Update();
            EXPECT_EQ(Log(), s.log) << s.what << " " << static_cast<int>(c.movement);
        }
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(NonuniformScrollViewTest, AStrangeMovementRaisesTheRunTimeError) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    view->movement = Movement::Unrestricted;
    view->MoveRelative({0.0f, 50.0f, 0.0f});
    // The error is expected from Update; writing the field and moving the content have to pass
    // without one.
    EXPECT_EQ(Raised([&] { view->Update(); }),
              "System.InvalidOperationException: That should not have happend.");
}

TEST_F(NonuniformScrollViewTest, EachPressStartsOneDragOnItsFirstStep) {
    for (const bool smooth : {true, false}) {
        Make(Movement::Vertical, 0.0f, -1000.0f);
        view->smoothDragStart = smooth;
        view->ResetPosition();
        // The second gesture shows that the started callback is armed again by each press.
        for (int gesture = 0; gesture < 2; ++gesture) {
            Log().clear();
            Touch({0.0f, 0.0f}, {0.0f, 0.0f});
            view->Press(true);
            EXPECT_FALSE(view->get_isDragging()) << smooth;
            for (float y : {10.0f, 60.0f, 110.0f}) {
                Touch({0.0f, y}, {0.0f, y});
                view->Drag();
                // Dragging is told by the smooth start only.
                EXPECT_EQ(view->get_isDragging(), smooth) << smooth << " " << y;
            }
            // Measured from where the drag began when smooth: 100 of 110 then, else all 110.
            EXPECT_FLOAT_EQ(Position().y, 200.0f + (smooth ? 100.0f : 110.0f)) << smooth;
            view->Press(false);
            EXPECT_FALSE(view->get_isDragging()) << smooth;
            // A smooth start spends the first step on taking its start offset.
            const Strings moves =
                smooth ? Strings{"scroll", "scroll"} : Strings{"scroll", "scroll", "scroll"};
            Strings expected{"started"};
            expected.insert(expected.end(), moves.begin(), moves.end());
            expected.push_back("finished");
            EXPECT_EQ(Log(), expected) << smooth << " " << gesture;
            // Brings the content back to 200, where ResetPosition had put it, so both gestures
            // start alike. The scroll this logs is cleared at the top of the next pass.
            view->MoveRelative({0.0f, -Position().y + 200.0f, 0.0f});
        }
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(NonuniformScrollViewTest, ADragPastTheTopSpringsBackAndTheGlideFinishesAgain) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    view->ResetPosition();
    Log().clear();
    Touch({0.0f, 0.0f}, {0.0f, 0.0f});
    view->Press(true);
    // This step only fixes the drag's start offset, so the next one, to -110, counts as 100 and
    // takes the position from 200 to 100. Being 100 past the top by then, the following step of
    // 100 moves just 50.
    Touch({0.0f, -10.0f}, {0.0f, -10.0f});
    view->Drag();
    Touch({0.0f, -110.0f}, {0.0f, -110.0f});
    view->Drag();
    EXPECT_FLOAT_EQ(Position().y, 100.0f);
    // Past the top a step moves half as far.
    Touch({0.0f, -210.0f}, {0.0f, -210.0f});
    view->Drag();
    EXPECT_FLOAT_EQ(Position().y, 50.0f);
    // The drag steps themselves log only scrolls; the pulled top is noticed here.
    view->Update();
    EXPECT_EQ(Log(), (Strings{"started", "scroll", "scroll", "top"}));
    Log().clear();
    view->Press(false);
    EXPECT_EQ(Log(), (Strings{"finished"}));
    Log().clear();
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_NEAR(Position().y, 200.0f, 0.5f);
    // Position and clip offset have to cancel out, or the window would drift away from its place
    // on the screen while the content springs back.
    EXPECT_NEAR(Position().y + panel->get_clipOffset().y, 0.0f, 1e-3);
    // The number of scroll entries depends on how many frames the spring takes, so they are left
    // out. What remains is a second "finished", for the end of the glide, after the one logged on
    // release.
    Strings finished;
    for (const std::string& entry : Log())
        if (entry != "scroll")
            finished.push_back(entry);
    EXPECT_EQ(finished, Strings{"finished"});
}

TEST_F(NonuniformScrollViewTest, ContentThatFitsIsNotPressedWhenDragIsDisabledForIt) {
    Make(Movement::Vertical, 0.0f, -300.0f);
    view->disableDragIfFits = true;
    view->ResetPosition();
    Log().clear();
    Touch({0.0f, 0.0f}, {0.0f, 0.0f});
    // The list is 300 long in a window of 400, so the press is refused and the drag after it has
    // nothing to act on. Once the bound is moved to -1000 the same press is accepted, without any
    // reset in between.
    view->Press(true);
    EXPECT_FALSE(view->mPressed);
    Touch({0.0f, -50.0f}, {0.0f, -50.0f});
    view->Drag();
    EXPECT_EQ(Log(), Strings{});
    view->set_BottomOrRightBound(-1000.0f);
    view->Press(true);
    EXPECT_TRUE(view->mPressed);
}

TEST_F(NonuniformScrollViewTest, ScrollBarShowsPositionAndMovesTheContent) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    auto barObject = OndraEngine::GameObject::New(S("Bar").Get());
    auto bar = barObject->AddComponent<UIScrollBar>();
    view->verticalScrollBar = bar;
    view->ResetPosition();
    EXPECT_NEAR(bar->get_value(), 0.0f, 1e-5);
    EXPECT_NEAR(bar->get_barSize(), 0.4f, 1e-5);
    // Mid-drag too the bar follows a jump.
    view->mDragID = 0;
    // The drag ID is set by hand to stand for a finger held down, and is put back afterwards so
    // that the bar's own change is handled with no drag under way.
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_NEAR(bar->get_value(), 1.0f, 1e-5);
    view->mDragID = UINonuniformVirtualScrollView::kNoDrag;
    // The window travels from -200 to -800, so a quarter of the way is -200 - 0.25 * 600 = -350.
    // Moving the content up by 300 then gives -650, which the bar shows as 450 / 600 = 0.75.
    bar->set_value(0.25f);
    view->OnScrollBar();
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -350.0f);
    // A move refreshes the bar: the content up by 300 shows 300 further down.
    view->MoveRelative({0.0f, 300.0f, 0.0f});
    EXPECT_NEAR(bar->get_value(), 0.75f, 1e-5);
    OndraEngine::Object::DestroyImmediate(barObject.Get());
}

TEST_F(NonuniformScrollViewTest, AnAbsoluteMoveIsBroughtIntoTheScaledContentsSpace) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    go->get_transform()->set_localScale({2.0f, 2.0f, 1.0f});
    // At a scale of 2, a distance of 100 in world space is 50 in the content's own space, and the
    // clip offset takes the same 50 the other way.
    view->MoveAbsolute({0.0f, 100.0f, 0.0f});
    EXPECT_FLOAT_EQ(Position().y, 50.0f);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -50.0f);
}

TEST_F(NonuniformScrollViewTest, WheelTurnsGlideInsideTheList) {
    Make(Movement::Vertical, 0.0f, -1000.0f);
    view->ResetPosition();
    view->Scroll(1.0f);
    view->Scroll(1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, 0.5f);
    // Turns in one direction add up, 0.25 each. A turn the other way drops what was gathered, so
    // the result is -0.25 and not 0.5 - 0.25 = 0.25.
    view->Scroll(-1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, -0.25f);
    for (int i = 0; i < 100; ++i)
        Frame();
    // At the top of the list the position is 200, so a larger value means the content has glided
    // up, further into the list. The wheel's remainder has to end at exactly 0, not merely near
    // it.
    EXPECT_GT(Position().y, 200.0f);
    EXPECT_EQ(view->mScroll, 0.0f);
}

TEST_F(NonuniformScrollViewTest, WithoutAPanelAwakeRaisesTheRunTimeError) {
    go = OndraEngine::GameObject::New(S("Bare").Get());
    // Adding the component still returns it although its Awake failed, so the test looks for the
    // error in the log instead of catching it.
    auto bare = go->AddComponent<UINonuniformVirtualScrollView>();
    // The player logs the frame callback's error and carries on.
    EXPECT_NE(Logged().find("NullReferenceException"), std::string::npos) << Logged();
    EXPECT_FALSE(OndraEngine::IsAlive(bare->mPanel));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
