/*
 * Helpers built on the scroll view kit are tested with real panels, sprites and bars: group
 * tweens, scrolling to a height, widget bounds, refreshes spread over frames and a panel that
 * springs between two places. Many expected numbers come from one layout, a 300 x 400 clip region
 * centred on the panel, whose top edge is y 200 and bottom edge y -200. The panel's transform goes
 * up to show lower content, and its clip offset goes the other way so that the window stays put.
 * KitScrollBarsTest adds such a panel, with a bar, to the root object of KitExtensionTest.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/ScrollViews/SwitchSpringPanel.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector3;

// Gives each test a root object. What Child makes hangs under it, so TearDown needs to destroy the
// root alone.
class KitExtensionTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = OndraEngine::GameObject::New(S("Root").Get());
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Child(const char* name) {
        auto child = OndraEngine::GameObject::New(S(name).Get());
        child->get_transform()->SetParent(go->get_transform().Get(), false);
        return child;
    }
    ferrox::Ref<OndraEngine::GameObject> go;
};

// StartTweens picks by group and also finds tweens on inactive objects. ResetTweens puts the
// factor back to 0 and disables the tween, so it doesn't run on from there.
TEST_F(KitExtensionTest, TweensOfAGroupStartInactiveOnesIncludedAndReset) {
    auto a = Child("a")->AddComponent<TweenAlpha>();
    auto hiddenObject = Child("b");
    auto b = hiddenObject->AddComponent<TweenAlpha>();
    // Hidden before the call, so that b shows whether the search goes into inactive children.
    hiddenObject->SetActive(false);
    auto c = Child("c")->AddComponent<TweenAlpha>();
    a->tweenGroup = 2;
    b->tweenGroup = 2;
    c->tweenGroup = 1;
    // The tweens are switched off first, so that an enabled one below must have been started by
    // StartTweens.
    for (auto& t : {a, b, c})
        t->set_enabled(false);
    NGUIExtensions::StartTweens(go, 2);
    EXPECT_TRUE(a->get_enabled());
    EXPECT_TRUE(b->get_enabled());
    EXPECT_FALSE(c->get_enabled());
    // -1 is not taken as a group number: it starts c too, whose group is 1.
    NGUIExtensions::StartTweens(go, -1);
    EXPECT_TRUE(c->get_enabled());
    Frame();
    Frame();
    EXPECT_GT(a->get_tweenFactor(), 0.0f);
    NGUIExtensions::ResetTweens(go, 2);
    EXPECT_FLOAT_EQ(a->get_tweenFactor(), 0.0f);
    EXPECT_FALSE(a->get_enabled());
    EXPECT_FALSE(b->get_enabled());
    EXPECT_TRUE(c->get_enabled());
}

// The spring's target is the panel height that brings content y to the region's top at 200, so 200
// - y, kept between 200 and 800. Beyond these the region would show space above the content's top
// at 0 or below its bottom at -1000.
TEST_F(KitExtensionTest, ScrollToYKeepsTheTargetWithinTheContent) {
    auto panel = go->AddComponent<UIPanel>();
    panel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
    panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<UIScrollView>();
    // Content from y -1000 to 0.
    auto content = Child("content");
    content->get_transform()->set_localPosition({0.0f, -500.0f, 0.0f});
    auto sprite = content->AddComponent<UISprite>();
    sprite->set_width(100);
    sprite->set_height(1000);
    struct Case {
        float y, target;
    };
    // y -300 gives 200 + 300 = 500. y -900 would give 1100 and is held at 800, where the content's
    // bottom meets the region's, -1000 + 800 = -200. y 100 would give 100 and is held at 200.
    for (const Case& c : {Case{0, 200}, Case{-300, 500}, Case{-900, 800}, Case{100, 200}}) {
        NGUIExtensions::ScrollToY(view, c.y, 8.0f);
        // The test adds no SpringPanel itself; it has to be there after ScrollToY, which sets its
        // target and strength but doesn't move the panel yet.
        auto spring = go->GetComponent<SpringPanel>();
        ASSERT_TRUE(OndraEngine::IsAlive(spring));
        EXPECT_FLOAT_EQ(spring->target.y, c.target) << c.y;
        EXPECT_FLOAT_EQ(spring->strength, 8.0f);
    }
    go->get_transform()->set_localPosition({0.0f, 500.0f, 0.0f});
    // The reverse of the second case above: a panel at 500 has content y 200 - 500 = -300 at its
    // top.
    EXPECT_FLOAT_EQ(NGUIExtensions::GetScrollY(view), -300.0f);
    EXPECT_EQ(Raised([] {
                  NGUIExtensions::ScrollToY(nullptr, 0.0f, 1.0f);
              }).rfind("System.NullReferenceException", 0),
              0u);
}

// The same 40 x 20 sprite is measured in two spaces. Under the root its centre is the content's
// own (10, 20); in world space the root's 100 is added to x, giving (110, 20).
TEST_F(KitExtensionTest, WidgetBoundsAreThoseOfTheFirstWidgetInTheOtherSpace) {
    auto content = Child("content");
    content->get_transform()->set_localPosition({10.0f, 20.0f, 0.0f});
    auto sprite = content->AddComponent<UISprite>();
    sprite->set_width(40);
    sprite->set_height(20);
    go->get_transform()->set_localPosition({100.0f, 0.0f, 0.0f});
    const auto relative = NGUIExtensions::CalculateRelativeWidgetBounds(go->get_transform(),
                                                                        content->get_transform());
    EXPECT_EQ(relative.center(), (Vector3{10, 20, 0}));
    EXPECT_EQ(relative.size(), (Vector3{40, 20, 0}));
    const auto absolute = NGUIExtensions::CalculateAbsoluteWidgetBounds(content->get_transform());
    EXPECT_EQ(absolute.center(), (Vector3{110, 20, 0}));
    // The root has no parent, so this passes null, which gives empty bounds and no error.
    const auto none =
        NGUIExtensions::CalculateAbsoluteWidgetBounds(go->get_transform()->get_parent());
    EXPECT_EQ(none.size(), (Vector3{0, 0, 0}));
}

// Changed starts a pass over Items: one frame of delay, then one item in each frame, and the
// component disables itself after the last. This spreads costly layouts over several frames.
TEST_F(KitExtensionTest, RepositionRefreshesOneItemAFrameAfterTheDelay) {
    std::vector<ferrox::Ref<OndraEngine::Transform>> cells;
    auto items = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Behaviour>>::New(3);
    for (int i = 0; i < 3; ++i) {
        auto holder = Child("grid");
        items[i] = holder->AddComponent<UIGrid>();
        auto cell = OndraEngine::GameObject::New(S("cell").Get())->get_transform();
        cell->SetParent(holder->get_transform().Get(), false);
        cells.push_back(cell);
    }
    auto repositioner = go->AddComponent<ScrollViewReposition>();
    repositioner->Items = items;
    Frame(); // the grids' own start
    // A grid puts its single cell at the origin. Moving the cells away makes a cell found back at
    // zero the sign that its grid was refreshed.
    for (auto& cell : cells)
        cell->set_localPosition({5, 5, 0});
    repositioner->Changed();
    const auto placed = [&] {
        int n = 0;
        for (auto& cell : cells)
            n += cell->get_localPosition() == Vector3{0, 0, 0} ? 1 : 0;
        return n;
    };
    Frame(); // the delay
    EXPECT_EQ(placed(), 0);
    // The count goes 1, 2, 3, so the pass begins with the first item and leaves none out.
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_EQ(placed(), frame);
    }
    EXPECT_FALSE(repositioner->get_enabled());
}

// The panel rests at one of two targets, index 0 at the origin and index 1 at y 500. A drag that
// ends more than 200 from where it began changes the index, and the spring then carries the panel
// to the chosen target. onSwitched reports an arrival, even one back at the old target.
TEST_F(KitExtensionTest, ASwitchSpringPanelFlipsOnlyAfterADragBeyondItsThreshold) {
    auto panel = go->AddComponent<UIPanel>();
    auto view = go->AddComponent<UIScrollView>();
    view->restrictWithinPanel = false;
    auto spring = go->AddComponent<SwitchSpringPanel>();
    spring->target1Position = {0.0f, 500.0f, 0.0f};
    int switched = 0;
    // The callback can't capture, so it reaches the local count through a static pointer, which is
    // cleared at the end because the count goes away with the test.
    static int* counter = nullptr;
    counter = &switched;
    spring->add_onSwitched(System::Action<>::Static([] { ++*counter; }));
    Frame(); // Start subscribes to the drag's end
    // One whole drag: the travel is the difference between the panel's place at the press and at
    // the release.
    const auto dragTo = [&](float y) {
        view->Press(true);
        go->get_transform()->set_localPosition({0.0f, y, 0.0f});
        view->Press(false);
    };
    dragTo(200.0f); // exactly the threshold: springs back
    EXPECT_EQ(spring->get_TargetIndex(), 0);
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_NEAR(go->get_transform()->get_localPosition().y, 0.0f, 0.2f);
    EXPECT_EQ(switched, 1); // arrived (back) at its target once
    // Setting the same index does nothing; a bad one is refused and changes nothing.
    switched = 0;
    // Disabled first, so that a spring woken by setting the same index would show as enabled.
    spring->set_enabled(false);
    spring->set_TargetIndex(0);
    EXPECT_FALSE(spring->get_enabled());
    const std::string refused = Raised([&] { spring->set_TargetIndex(2); });
    EXPECT_EQ(refused.rfind("System.ArgumentOutOfRangeException", 0), 0u) << refused;
    EXPECT_NE(refused.find("Value must be 0 or 1"), std::string::npos) << refused;
    EXPECT_EQ(spring->get_TargetIndex(), 0);
    spring->set_enabled(true);
    // The spring may have stopped up to 0.2 short of 0, and the travel is still at least 200.8,
    // beyond the threshold.
    dragTo(201.0f);
    EXPECT_EQ(spring->get_TargetIndex(), 1);
    // Read after the drag, so that just the spring's own way from 201 to 500 counts, 299 in all.
    const float clipBefore = panel->get_clipOffset().y;
    for (int i = 0; i < 300; ++i)
        Frame();
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, 500.0f);
    EXPECT_EQ(switched, 1);
    // The clip offset moved back by the panel's movement: the content stays on the screen.
    EXPECT_NEAR(panel->get_clipOffset().y, clipBefore - (500.0f - 201.0f), 0.01f);
    // While the kit view is dragged the panel holds still.
    view->movement = UIScrollViewMovement::Vertical;
    // A press alone is not yet a drag; isDragging turns true with the first Drag and false again
    // at the release.
    view->Press(true);
    EXPECT_FALSE(view->get_isDragging());
    view->Drag({0.0f, 10.0f});
    EXPECT_TRUE(view->get_isDragging());
    Frame();
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, 510.0f);
    view->Press(false);
    EXPECT_FALSE(view->get_isDragging());
    counter = nullptr;
}

// The kit's vertical scroll view over a 300 x 400 region with a vertical scroll bar.
class KitScrollBarsTest : public KitExtensionTest {
protected:
    void SetUp() override {
        KitExtensionTest::SetUp();
        panel = go->AddComponent<UIPanel>();
        panel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
        panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        view = go->AddComponent<UIScrollView>();
        view->movement = UIScrollViewMovement::Vertical;
        view->restrictWithinPanel = false;
        bar = Child("bar")->AddComponent<UIScrollBar>();
        view->verticalScrollBar = bar;
    }
    // A 100 x `height` sprite centred on a new child.
    ferrox::Ref<OndraEngine::GameObject> Content(const char* name, int height) {
        auto content = Child(name);
        auto sprite = content->AddComponent<UISprite>();
        sprite->set_width(100);
        sprite->set_height(height);
        return content;
    }
    float Y() { return go->get_transform()->get_localPosition().y; }
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UIScrollView> view;
    ferrox::Ref<UIScrollBar> bar;
};

// The content is 1000 high and centred, so its top at 500 meets the region's top at 200 when the
// panel stands at 200 - 500 = -300. The bar's size is the share that is visible, 400 / 1000 = 0.4.
TEST_F(KitScrollBarsTest, ARepositionedScrollViewShowsItsTopAndScrollToYRefreshesTheBar) {
    Content("content", 1000); // y -500..500
    auto items = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Behaviour>>::New(1);
    items[0] = view;
    auto repositioner = go->AddComponent<ScrollViewReposition>();
    repositioner->Items = items;
    Frame(); // enabled from the start, it refreshes its one item at once
    EXPECT_FLOAT_EQ(Y(), -300.0f);
    // Moves the view off its top, -300 + 123 = -177, so that the refresh has something to undo.
    view->MoveRelative({0.0f, 123.0f, 0.0f});
    repositioner->Changed();
    Frame(); // the delay
    EXPECT_FLOAT_EQ(Y(), -177.0f);
    Frame();
    EXPECT_FLOAT_EQ(Y(), -300.0f); // the region's top on the content's
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, 300.0f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(bar->get_barSize(), 0.4f);
    EXPECT_FALSE(repositioner->get_enabled());
    // ScrollToY brings the bars up to date before it measures: a bar set while the view
    // ignored its callbacks (a bar's own change would scroll the view) is stale.
    view->mIgnoreCallbacks = true;
    bar->set_value(0.7f);
    view->mIgnoreCallbacks = false;
    EXPECT_FLOAT_EQ(Y(), -300.0f);
    NGUIExtensions::ScrollToY(view, 0.0f, 8.0f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f);
}

// At y 0 the content sticks out 300 above and 300 below the region, so the bar reads 300 / 600 =
// 0.5. At y 300 its bottom is -500 + 300 = -200, the region's bottom, and the bar reads 1.
TEST_F(KitScrollBarsTest, TheBarFollowsASwitchSpringPanel) {
    Content("content", 1000);
    auto spring = go->AddComponent<SwitchSpringPanel>();
    spring->target1Position = {0.0f, 300.0f, 0.0f};
    Frame();
    view->UpdateScrollbars();
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    spring->set_TargetIndex(1);
    float last = bar->get_value();
    bool followed = true;
    for (int i = 0; i < 300; ++i) {
        Frame();
        // Gathers the result over the frames, so one step backwards is remembered and reported
        // once after the loop.
        followed = followed && bar->get_value() >= last;
        last = bar->get_value();
    }
    EXPECT_TRUE(followed);
    EXPECT_FLOAT_EQ(Y(), 300.0f);
    EXPECT_FLOAT_EQ(bar->get_value(), 1.0f); // the region at the content's bottom
}

TEST_F(KitScrollBarsTest, ATableKeptWithinThePanelRefreshesTheBar) {
    auto holder = Child("table");
    auto table = holder->AddComponent<UIWidgetTable>();
    table->keepWithinPanel = true;
    auto row = OndraEngine::GameObject::New(S("row").Get());
    row->get_transform()->SetParent(holder->get_transform().Get(), false);
    auto sprite = row->AddComponent<UISprite>();
    sprite->set_width(100);
    sprite->set_height(1000);
    Frame();
    // Puts the bar at a wrong value, so that the 0 below has to come from Reposition bringing it
    // up to date.
    bar->set_value(0.5f);
    table->Reposition();
    // The rows hang down from the table, which the panel moved so that they start at the
    // region's top.
    EXPECT_FLOAT_EQ(holder->get_transform()->get_localPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(bar->get_barSize(), 0.4f);
}

} // namespace TARNWICK_TEST_UNIT
