// The scroll rect in the player loop: defaults; content smaller than the view stays put when
// clamped and springs back when elastic; the rubber band past an edge; a flick decays by the
// deceleration rate per second and stops below 1 unit per second; without inertia the content
// stops with the drag; a frame without time during a drag leaves the velocity finite; scrolling
// a vertical-only view sideways; the normalised position and its 0.01 rule; scrollbars bound on
// assignment and kept in step.
#include "UIDrawingTest.h"

#include "Player/PlayerLoop.h"
#include "Testing/FakeClock.h"

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/ScrollRect.h"
#include "engine-api/UI/Scrollbar.h"
#include "engine-api/Utilities/Time.h"

#include <cmath>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::EventSystems::PointerEventData;
using OndraEngine::UI::Scrollbar;
using OndraEngine::UI::ScrollRect;
using Movement = ScrollRect::MovementType;

class UIScrollRectTest : public UIDrawingTest {
protected:
    // A 200 by 100 view holding content of the given size, centred.
    void Make(float contentWidth, float contentHeight) {
        viewObject = Child(root.Get(), "view", 200.0f, 100.0f);
        contentObject =
            Child(RectOf(viewObject.Get()).Get(), "content", contentWidth, contentHeight);
        content = RectOf(contentObject.Get());
        scroll = viewObject->AddComponent<ScrollRect>();
        scroll->set_content(content.Get());
    }
    static Ref<RectTransform> RectOf(GameObject* go) {
        return OndraEngine::As<RectTransform>(go->get_transform().Get());
    }
    // The screen point `offset` from the view's centre (no camera: screen is world x, y).
    Vector2 AtView(float dx, float dy) {
        auto corners = ferrox::ArrayRef<Vector3>::New(4);
        RectOf(viewObject.Get())->GetWorldCorners(corners);
        return Vector2((corners[0].x + corners[2].x) * 0.5f + dx,
                       (corners[0].y + corners[2].y) * 0.5f + dy);
    }
    static Ref<PointerEventData> Pointer(Vector2 position) {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
        data->position = position;
        return data;
    }
    void DragBy(float dx, float dy) {
        scroll->OnInitializePotentialDrag(Pointer(AtView(0.0f, 0.0f)).Get());
        scroll->OnBeginDrag(Pointer(AtView(0.0f, 0.0f)).Get());
        scroll->OnDrag(Pointer(AtView(dx, dy)).Get());
    }
    static void FrameOf(double seconds) {
        AdvanceFakeClock(seconds);
        PlayerLoop(false, true, nullptr);
    }
    Vector2 Position() { return content->get_anchoredPosition(); }

    Ref<GameObject> viewObject, contentObject;
    Ref<RectTransform> content;
    Ref<ScrollRect> scroll;
};

TEST_F(UIScrollRectTest, Defaults) {
    Make(400.0f, 300.0f);
    EXPECT_TRUE(scroll->get_horizontal());
    EXPECT_TRUE(scroll->get_vertical());
    EXPECT_EQ(scroll->get_movementType(), Movement::Elastic);
    EXPECT_FLOAT_EQ(scroll->get_elasticity(), 0.1f);
    EXPECT_TRUE(scroll->get_inertia());
    EXPECT_FLOAT_EQ(scroll->get_decelerationRate(), 0.135f);
    EXPECT_FLOAT_EQ(scroll->get_scrollSensitivity(), 1.0f);
    // Centred content: halfway on both axes.
    EXPECT_FLOAT_EQ(scroll->get_horizontalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(scroll->get_verticalNormalizedPosition(), 0.5f);
    // Without content the scroll rect is inactive and its late update does nothing.
    scroll->set_content(nullptr);
    EXPECT_FALSE(scroll->IsActive());
    scroll->LateUpdate();
}

TEST_F(UIScrollRectTest, SettingThePositionWithoutContentMovesNothing) {
    Make(400.0f, 300.0f);
    const Vector2 before = Position();
    scroll->set_content(nullptr);
    EXPECT_NO_THROW(scroll->set_normalizedPosition(Vector2(0.25f, 0.75f)));
    EXPECT_NO_THROW(scroll->set_verticalNormalizedPosition(1.0f));
    EXPECT_EQ(Position(), before);
}

TEST_F(UIScrollRectTest, SmallContentStaysClampedAndSpringsBackElastic) {
    Make(100.0f, 50.0f);
    scroll->set_movementType(Movement::Clamped);
    DragBy(30.0f, 20.0f);
    EXPECT_EQ(Position(), Vector2(0.0f, 0.0f));
    const float h = scroll->get_horizontalNormalizedPosition();
    EXPECT_TRUE(h == 0.0f || h == 1.0f) << h;
    scroll->OnEndDrag(Pointer(AtView(30.0f, 20.0f)).Get());

    scroll->set_movementType(Movement::Elastic);
    DragBy(30.0f, 0.0f);
    EXPECT_GT(Position().x, 0.0f);
    EXPECT_LT(Position().x, 30.0f);
    scroll->OnEndDrag(Pointer(AtView(30.0f, 0.0f)).Get());
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_NEAR(Position().x, 0.0f, 0.05f);
    const float after = scroll->get_horizontalNormalizedPosition();
    EXPECT_TRUE(after == 0.0f || after == 1.0f) << after;
}

TEST_F(UIScrollRectTest, RubberBandPastTheEdge) {
    Make(400.0f, 300.0f);
    // The content's left edge reaches the view's at 100; a further 200 (one view width) moves
    // it only (1 - 1 / 1.55) of a view past the edge.
    DragBy(300.0f, 0.0f);
    EXPECT_NEAR(Position().x, 100.0f + 200.0f * (1.0f - 1.0f / 1.55f), 1e-3);
    EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(-200.0f, 200.0f), -200.0f * (1.0f - 1.0f / 1.55f));
    EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(0.0f, 200.0f), 0.0f);
    // Clamped stops at the edge; unrestricted follows the pointer.
    scroll->set_movementType(Movement::Clamped);
    DragBy(300.0f, 0.0f);
    EXPECT_NEAR(Position().x, 100.0f, 1e-3);
    scroll->set_movementType(Movement::Unrestricted);
    DragBy(300.0f, 0.0f);
    EXPECT_NEAR(Position().x, 400.0f, 1e-3);
}

TEST_F(UIScrollRectTest, FlickDecaysByTheRatePerSecondThenStops) {
    Make(400.0f, 300.0f);
    scroll->set_movementType(Movement::Unrestricted);
    // One frame first: the scroll view's first late update may see a longer step (the time
    // since the fixture's last frame), which the decay below must not include.
    Frame();
    scroll->set_velocity(Vector2(1000.0f, 0.0f));
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_NEAR(scroll->get_velocity().x, 135.0f, 1.0f);
    EXPECT_GT(Position().x, 300.0f);
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_EQ(scroll->get_velocity(), Vector2(0.0f, 0.0f));
    const Vector2 rest = Position();
    Frame();
    EXPECT_EQ(Position(), rest);
}

TEST_F(UIScrollRectTest, DragMeasuresVelocityAndInertiaOffStops) {
    Make(4000.0f, 300.0f);
    scroll->set_movementType(Movement::Unrestricted);
    scroll->OnInitializePotentialDrag(Pointer(AtView(0.0f, 0.0f)).Get());
    scroll->OnBeginDrag(Pointer(AtView(0.0f, 0.0f)).Get());
    for (int i = 1; i <= 10; ++i) {
        scroll->OnDrag(Pointer(AtView(10.0f * i, 0.0f)).Get());
        Frame();
    }
    // 10 units per 0.02 s frame.
    EXPECT_GT(scroll->get_velocity().x, 300.0f);
    // A frame without time measures nothing: the velocity stays finite.
    const Vector2 before = scroll->get_velocity();
    scroll->OnDrag(Pointer(AtView(120.0f, 0.0f)).Get());
    FrameOf(0.0);
    EXPECT_TRUE(std::isfinite(scroll->get_velocity().x));
    EXPECT_EQ(scroll->get_velocity(), before);
    scroll->OnEndDrag(Pointer(AtView(120.0f, 0.0f)).Get());
    Frame();
    EXPECT_GT(Position().x, 120.0f); // coasting

    scroll->set_inertia(false);
    DragBy(-50.0f, 0.0f);
    Frame();
    scroll->OnEndDrag(Pointer(AtView(-50.0f, 0.0f)).Get());
    const Vector2 stop = Position();
    Frame();
    Frame();
    EXPECT_EQ(Position(), stop);
    EXPECT_EQ(scroll->get_velocity(), Vector2(0.0f, 0.0f));
}

TEST_F(UIScrollRectTest, ScrollEvents) {
    Make(400.0f, 300.0f);
    scroll->set_horizontal(false);
    auto data = Pointer(AtView(0.0f, 0.0f));
    // Sideways, larger than the vertical part: turned into vertical scrolling.
    data->scrollDelta = Vector2(5.0f, 1.0f);
    scroll->OnScroll(data.Get());
    EXPECT_EQ(Position(), Vector2(0.0f, 5.0f));
    data->scrollDelta = Vector2(1.0f, 3.0f);
    scroll->set_scrollSensitivity(2.0f);
    scroll->OnScroll(data.Get());
    EXPECT_EQ(Position(), Vector2(0.0f, -1.0f));
    // Clamped scrolling stops at the edge and never sets a velocity.
    scroll->set_movementType(Movement::Clamped);
    data->scrollDelta = Vector2(0.0f, -500.0f);
    scroll->OnScroll(data.Get());
    EXPECT_NEAR(Position().y, 100.0f, 1e-3);
    EXPECT_EQ(scroll->get_velocity(), Vector2(0.0f, 0.0f));
}

TEST_F(UIScrollRectTest, NormalizedPositionAndItsSmallChangeRule) {
    Make(400.0f, 300.0f);
    scroll->set_normalizedPosition(Vector2(0.0f, 1.0f));
    // Left edge on the view's left, top edge on the view's top.
    EXPECT_NEAR(Position().x, 100.0f, 1e-3);
    EXPECT_NEAR(Position().y, -100.0f, 1e-3);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 1.0f, 1e-5);
    scroll->set_velocity(Vector2(50.0f, 60.0f));
    // Within 0.01 view units: nothing changes, the velocity stays.
    scroll->set_horizontalNormalizedPosition(0.00001f);
    EXPECT_EQ(scroll->get_velocity(), Vector2(50.0f, 60.0f));
    scroll->set_horizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(Position().x, 50.0f, 1e-3);
    EXPECT_EQ(scroll->get_velocity(), Vector2(0.0f, 60.0f));
}

TEST_F(UIScrollRectTest, ScrollbarsBindOnAssignmentAndFollowTheContent) {
    Make(400.0f, 300.0f);
    scroll->set_enabled(false);
    Ref<GameObject> barObject = Child(root.Get(), "bar", 200.0f, 20.0f);
    Ref<GameObject> area = Child(RectOf(barObject.Get()).Get(), "area", 200.0f, 20.0f);
    Ref<GameObject> handle = Child(RectOf(area.Get()).Get(), "handle", 0.0f, 0.0f);
    auto bar = barObject->AddComponent<Scrollbar>();
    bar->set_handleRect(RectOf(handle.Get()).Get());
    scroll->set_horizontalScrollbar(bar.Get());
    // Bound while disabled.
    bar->set_value(0.0f);
    EXPECT_NEAR(Position().x, 100.0f, 1e-3);
    scroll->set_enabled(true);
    bar->set_value(1.0f);
    EXPECT_NEAR(Position().x, -100.0f, 1e-3);
    // The late update hands the scrollbar the view's share and the position.
    scroll->set_normalizedPosition(Vector2(0.5f, 0.5f));
    Frame();
    EXPECT_FLOAT_EQ(bar->get_size(), 0.5f);
    EXPECT_NEAR(bar->get_value(), 0.5f, 1e-5);
    // Unbinding: the old scrollbar no longer moves the content.
    scroll->set_horizontalScrollbar(nullptr);
    scroll->set_enabled(false);
    bar->set_value(0.0f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
