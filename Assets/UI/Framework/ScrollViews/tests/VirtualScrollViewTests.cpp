/*
 * Runs the scroll list and its event forwarder against real engine objects and checks positions,
 * visible ranges, scroll bars and list-end reports. Make builds a new list for a movement and
 * arrangement, and its two callbacks write words into the shared Log, which tests compare with the
 * expected sequence. Tests usually place the content with ResetPosition or SetDragAmount before
 * they move it or read positions, because Make does neither. The forwarder tests reuse the same
 * fixture and hang a child item under the list. TearDown destroys the object held in go, so other
 * root objects are destroyed by the test that made them.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/UIDragVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Shared with the custom scroll view tests.
std::vector<std::string>& Log();

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector3;
using Strings = std::vector<std::string>;
using ListEnd = UICustomScrollViewListEnd;
using Movement = UIScrollViewMovement;

// A 300 x 400 window around the panel's origin over a list of 100-unit cells.
class VirtualScrollViewTest : public EngineApiTest {
protected:
    // The list object has to go before the base class tears down the engine it lives in.
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // Can be called repeatedly in one test: the previous list is destroyed first, so loops over
    // cases start from new components. Items are numbered 0 to items - 1, so 10 gives an end index
    // of 9.
    void Make(Movement movement, bool inverted, std::int32_t items) {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        go = OndraEngine::GameObject::New(S("List").Get());
        panel = go->AddComponent<UIPanel>();
        // The longer side of the window, 400, lies along the scroll axis in both cases, so the
        // same length arithmetic holds for vertical and horizontal lists.
        panel->set_baseClipRegion(movement == Movement::Vertical
                                      ? OndraEngine::Vector4{0.0f, 0.0f, 300.0f, 400.0f}
                                      : OndraEngine::Vector4{0.0f, 0.0f, 400.0f, 300.0f});
        view = go->AddComponent<UIVirtualScrollView>();
        view->movement = movement;
        view->invertedArrangement = inverted;
        view->set_StartIndex(0);
        view->set_EndIndex(items - 1);
        view->add_onListEndReached(UICustomScrollViewListEndReached::Static(
            [](ListEnd end) { Log().push_back(end == ListEnd::Head ? "head" : "tail"); }));
        view->add_onVisibleItemsChanged(
            System::Action<>::Static([] { Log().push_back("visible"); }));
        // Anything the setup itself reported is dropped here, so Log holds what the test causes.
        Log().clear();
    }
    // Gives the range as "first..last"; with nothing visible it reads "0..-1", a last index below
    // the first.
    std::string Items() {
        return std::to_string(view->get_FirstPotentiallyVisibleItem()) + ".." +
               std::to_string(view->get_LastPotentiallyVisibleItem());
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UIVirtualScrollView> view;
};

TEST_F(VirtualScrollViewTest, LinesUseFloorDivisionForNegativeIndexes) {
    Make(Movement::Vertical, false, 10);
    view->maxPerLine = 3;
    struct Case {
        std::int32_t index, line;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{-1, -1}, Case{-3, -1},
                          Case{-4, -2}, Case{-6, -2}, Case{-7, -3}})
        EXPECT_EQ(view->LineOf(c.index), c.line) << c.index;
    view->maxPerLine = 0;
    // rfind with position 0 can match at the very start only, so this checks that the raised text
    // begins with the exception type and ignores the message after it.
    EXPECT_EQ(Raised([&] { view->LineOf(1); }).rfind("System.InvalidOperationException", 0), 0u);
}

// Along the scroll axis, five lines of 100 give 500; across it, two cells of 100 are centred on
// zero, giving -100 to 100. Inverting flips the sign of the long side: a normal vertical list runs
// from 0 down to -500, an inverted one from 0 up to 500.
TEST_F(VirtualScrollViewTest, BoundsFollowTheIndexRangeAndArrangement) {
    struct Case {
        Movement movement;
        bool inverted;
        float minX, minY, maxX, maxY;
    };
    // Items 0..9, two to a line: lines 0..4 of 100 x 100 cells.
    for (const Case& c : {Case{Movement::Vertical, false, -100, -500, 100, 0},
                          Case{Movement::Vertical, true, -100, 0, 100, 500},
                          Case{Movement::Horizontal, false, 0, -100, 500, 100},
                          Case{Movement::Horizontal, true, -500, -100, 0, 100}}) {
        Make(c.movement, c.inverted, 10);
        view->maxPerLine = 2;
        // Make already set the end index to 9, and assigning maxPerLine does not refresh the
        // bounds. Going to 10 and back forces a recompute with two items to a line.
        view->set_EndIndex(10); // a different value recomputes ...
        view->set_EndIndex(9);
        const auto b = view->get_bounds();
        const std::string what =
            std::to_string(static_cast<int>(c.movement)) + " " + std::to_string(c.inverted);
        EXPECT_FLOAT_EQ(b.min().x, c.minX) << what;
        EXPECT_FLOAT_EQ(b.min().y, c.minY) << what;
        EXPECT_FLOAT_EQ(b.max().x, c.maxX) << what;
        EXPECT_FLOAT_EQ(b.max().y, c.maxY) << what;
    }
    // ... the same value keeps the cache.
    view->expandOnLeft = 50;
    // The start index is 0 already, so the new expandOnLeft is not taken in, and -500 is still the
    // left edge of the last case, the inverted horizontal list.
    view->set_StartIndex(0);
    EXPECT_FLOAT_EQ(view->get_bounds().min().x, -500.0f);
}

// A "visible" entry is expected when the item range changes, not for each movement.
TEST_F(VirtualScrollViewTest, ReportsTheVisibleItemsAsTheWindowMoves) {
    Make(Movement::Vertical, false, 100);
    view->ResetPosition();
    // The window covers list y 0..400: lines 0 to 4 (a line starting at the bottom edge counts).
    EXPECT_EQ(Items(), "0..4");
    EXPECT_EQ(Log(), (Strings{"visible"}));
    EXPECT_EQ(view->get_MostCentralVisibleLine(), 2);
    EXPECT_FLOAT_EQ(view->get_LineScrollPosition(), 2.0f);
    Log().clear();
    view->MoveRelative({0.0f, 30.0f});
    EXPECT_EQ(Items(), "0..4");
    EXPECT_EQ(Log(), Strings{});
    view->MoveRelative({0.0f, 70.0f});
    EXPECT_EQ(Items(), "1..5");
    EXPECT_EQ(Log(), (Strings{"visible"}));
    // A disabled list reports an empty range and -1 for both line queries; enabling it again
    // brings the items back and is announced once.
    view->set_enabled(false);
    EXPECT_EQ(Items(), "0..-1");
    EXPECT_EQ(view->get_MostCentralVisibleLine(), -1);
    EXPECT_FLOAT_EQ(view->get_LineScrollPosition(), -1.0f);
    Log().clear();
    view->set_enabled(true);
    EXPECT_EQ(Log(), (Strings{"visible"}));
}

// The position is read straight after the call, with no frame in between, so the jump has to take
// effect at once. The table holds the expected local position of the list's transform; the
// coordinate across the scroll axis stays 0.
TEST_F(VirtualScrollViewTest, ScrollToItemPlacesTheLineAtTheStartEdge) {
    struct Case {
        Movement movement;
        bool inverted;
        float x, y;
    };
    for (const Case& c :
         {Case{Movement::Vertical, false, 0, 600}, Case{Movement::Vertical, true, 0, -500},
          Case{Movement::Horizontal, false, -550, 0}, Case{Movement::Horizontal, true, 650, 0}}) {
        Make(c.movement, c.inverted, 100);
        view->ScrollToItem(5, true);
        const Vector3 p = go->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(p.x, c.x) << static_cast<int>(c.movement) << c.inverted;
        EXPECT_FLOAT_EQ(p.y, c.y) << static_cast<int>(c.movement) << c.inverted;
        // The clip moved back by as much: the window stays put on the screen.
        EXPECT_FLOAT_EQ(panel->get_clipOffset().x, -c.x);
        EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -c.y);
    }
    // Without a single scroll axis there is no line to bring to an edge, so the call raises
    // instead of moving.
    view->movement = Movement::Unrestricted;
    EXPECT_EQ(
        Raised([&] { view->ScrollToItem(1, true); }).rfind("System.NotImplementedException", 0),
        0u);
}

TEST_F(VirtualScrollViewTest, OverscrollIsReportedOncePerEpisodeAndInvertedListsSwapTheEnds) {
    for (bool inverted : {false, true}) {
        Make(Movement::Vertical, inverted, 10); // 1000 long, the window 400
        // Show the list's start: the top of a normal list, the bottom of an inverted one.
        view->SetDragAmount(0.0f, inverted ? 1.0f : 0.0f, false);
        // Moving the content by `s` pulls its start into the window.
        const float s = inverted ? 1.0f : -1.0f;
        // Moves the content, runs two updates and returns the end reports alone. The second update
        // would reveal a report repeated while the list rests past its end; "visible" entries are
        // left out because movement can cause them too.
        const auto ends = [&](float move) {
            Log().clear();
            view->MoveRelative({0.0f, move * s, 0.0f});
            view->Update();
            view->Update();
            Strings found;
            for (const std::string& line : Log())
                if (line != "visible")
                    found.push_back(line);
            return found;
        };
        // The moves add up: 0, 50, 70, -0.3, 0 and 1 past the head. Staying out at 70 gives no
        // second report, coming back inside arms it again, and resting exactly on the edge is not
        // overscroll.
        EXPECT_EQ(ends(0.0f), Strings{}) << inverted;
        EXPECT_EQ(ends(50.0f), (Strings{"head"})) << inverted;
        EXPECT_EQ(ends(20.0f), Strings{}) << inverted;
        EXPECT_EQ(ends(-70.3f), Strings{}) << inverted; // 0.3 past the end: none, re-armed
        EXPECT_EQ(ends(0.3f), Strings{}) << inverted;
        EXPECT_EQ(ends(1.0f), (Strings{"head"})) << inverted;
        // From 1 past the head this leads to -650. The content can travel 1000 - 400 = 600, so the
        // tail is overshot by 50.
        EXPECT_EQ(ends(-651.0f), (Strings{"tail"})) << inverted;
    }
}

// The bar size is the visible share of the content, 400 / 1000 = 0.4, and the value runs from 0 at
// the start to 1 at the end.
TEST_F(VirtualScrollViewTest, ScrollBarAtTheStartOfTheContent) {
    Make(Movement::Horizontal, false, 10); // 1000 long, the window 400
    auto barObject = OndraEngine::GameObject::New(S("Bar").Get());
    auto bar = barObject->AddComponent<UIScrollBar>();
    view->horizontalScrollBar = bar;
    view->ResetPosition();
    EXPECT_NEAR(bar->get_value(), 0.0f, 1e-5);
    EXPECT_NEAR(bar->get_barSize(), 0.4f, 1e-5);
    // The list lets go of the bar before the bar's object is destroyed, so it cannot reach a dead
    // one later.
    view->horizontalScrollBar = nullptr;
    OndraEngine::Object::DestroyImmediate(barObject.Get());

    Make(Movement::Vertical, false, 10);
    barObject = OndraEngine::GameObject::New(S("Bar").Get());
    bar = barObject->AddComponent<UIScrollBar>();
    view->verticalScrollBar = bar;
    view->ResetPosition();
    // The content's start is its top: contentMin 600, contentMax 0 for the inverted bar.
    EXPECT_NEAR(bar->get_value(), 0.0f, 1e-5);
    EXPECT_NEAR(bar->get_barSize(), 0.4f, 1e-5);
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_NEAR(bar->get_value(), 1.0f, 1e-5);
    view->verticalScrollBar = nullptr;
    OndraEngine::Object::DestroyImmediate(barObject.Get());
}

// Three items are 300 long and fit the 400 window, so the press is ignored; thirty items are 3000
// long and the same press is taken.
TEST_F(VirtualScrollViewTest, ContentThatFitsIgnoresPressesWhenDragIsDisabledForIt) {
    Make(Movement::Vertical, false, 3);
    view->disableDragIfFits = true;
    view->ResetPosition();
    view->Press(true);
    EXPECT_FALSE(view->mPressed);
    Make(Movement::Vertical, false, 30);
    view->disableDragIfFits = true;
    view->ResetPosition();
    view->Press(true);
    EXPECT_TRUE(view->mPressed);
    view->Press(false);
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

class DragVirtualScrollViewTest : public VirtualScrollViewTest {};

TEST_F(DragVirtualScrollViewTest, ForwardsToTheNearestListAndKeepsOneSetByHand) {
    Make(Movement::Vertical, false, 100);
    view->ResetPosition();
    auto item = OndraEngine::GameObject::New(S("Item").Get());
    item->get_transform()->set_parent(go->get_transform().Get());
    auto forwarder = item->AddComponent<UIDragVirtualScrollView>();
    Frame(); // Start finds the list up the parents
    EXPECT_EQ(forwarder->scrollView.Get(), view.Get());
    // A delta of 1 arrives as 0.25 in the list's mScroll, which the tests use as proof that the
    // event got through.
    forwarder->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, 0.25f);
    forwarder->OnPress(true);
    EXPECT_TRUE(view->mPressed);
    forwarder->OnPress(false);
    EXPECT_FALSE(view->mPressed);

    // A list set by hand stays, also across releases.
    auto other = OndraEngine::GameObject::New(S("Other").Get());
    other->AddComponent<UIPanel>();
    auto otherView = other->AddComponent<UIVirtualScrollView>();
    forwarder->scrollView = otherView;
    forwarder->OnPress(true);
    forwarder->OnPress(false);
    EXPECT_EQ(forwarder->scrollView.Get(), otherView.Get());

    // Disabled: events are dropped.
    forwarder->set_enabled(false);
    // Cleared so that a forwarded event would show as a nonzero value.
    otherView->mScroll = 0.0f;
    forwarder->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(otherView->mScroll, 0.0f);
    // TearDown knows just the list in go, so this second list is removed here.
    OndraEngine::Object::DestroyImmediate(other.Get());
}

// A found list is looked up again only at a release: an item moved under another list keeps
// driving the old one, enabling again included, until it is let go.
TEST_F(DragVirtualScrollViewTest, AMovedItemSwitchesListsAtItsNextRelease) {
    Make(Movement::Vertical, false, 100);
    view->ResetPosition();
    auto other = OndraEngine::GameObject::New(S("Other").Get());
    other->AddComponent<UIPanel>();
    auto otherView = other->AddComponent<UIVirtualScrollView>();
    auto item = OndraEngine::GameObject::New(S("Item").Get());
    item->get_transform()->set_parent(go->get_transform().Get());
    auto forwarder = item->AddComponent<UIDragVirtualScrollView>();
    Frame();
    ASSERT_EQ(forwarder->scrollView.Get(), view.Get());

    item->get_transform()->set_parent(other->get_transform().Get());
    // Switching the forwarder off and on must not trigger a new search, although the item already
    // hangs under the other list.
    forwarder->set_enabled(false);
    forwarder->set_enabled(true);
    EXPECT_EQ(forwarder->scrollView.Get(), view.Get());
    forwarder->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(view->mScroll, 0.25f);
    EXPECT_FLOAT_EQ(otherView->mScroll, 0.0f);

    // The press still goes to the old list. The release is what makes the forwarder search the
    // parents again and find the new one.
    forwarder->OnPress(true);
    EXPECT_TRUE(view->mPressed);
    forwarder->OnPress(false);
    EXPECT_EQ(forwarder->scrollView.Get(), otherView.Get());
    otherView->mScroll = 0.0f;
    forwarder->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(otherView->mScroll, 0.25f);

    // An inactive object drops what reaches it.
    item->SetActive(false);
    otherView->mScroll = 0.0f;
    forwarder->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(otherView->mScroll, 0.0f);
    OndraEngine::Object::DestroyImmediate(other.Get());
}

} // namespace TARNWICK_TEST_UNIT
