// Sliders and scrollbars: defaults, whole numbers (halves away from zero), an empty range, a
// raised minimum, fill and handle anchors (reversed, filled image), pressing and dragging with
// the grab point kept, automatic navigation along and across the axis; scrollbar steps (the raw
// value compared with the stepped one), dragging, no room to drag, and the click repeat that
// pages towards the pointer once per frame.
#include "UIDrawingTest.h"

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/Scrollbar.h"
#include "engine-api/UI/Slider.h"

#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::EventSystems::AxisEventData;
using OndraEngine::EventSystems::MoveDirection;
using OndraEngine::EventSystems::PointerEventData;
using OndraEngine::UI::Scrollbar;
using OndraEngine::UI::Slider;

std::vector<float> g_Values;

void Record(float value) {
    g_Values.push_back(value);
}

class UISliderTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Values.clear();
    }
    static Ref<RectTransform> RectOf(GameObject* go) {
        return OndraEngine::As<RectTransform>(go->get_transform().Get());
    }
    // A 200 by 20 track with a "handle" child (20 wide) and a "fill" child.
    Ref<Slider> MakeSlider() {
        Ref<GameObject> go = Child(root.Get(), "slider", 200.0f, 20.0f);
        area = Child(RectOf(go.Get()).Get(), "area", 200.0f, 20.0f);
        handle = Child(RectOf(area.Get()).Get(), "handle", 20.0f, 0.0f);
        fill = Child(RectOf(area.Get()).Get(), "fill", 0.0f, 0.0f);
        Ref<Slider> slider = go->AddComponent<Slider>();
        slider->set_handleRect(RectOf(handle.Get()).Get());
        slider->set_fillRect(RectOf(fill.Get()).Get());
        slider->get_onValueChanged()->AddListener(
            Slider::SliderEvent::Action::Static(&Record).Get());
        return slider;
    }
    Ref<Scrollbar> MakeScrollbar() {
        Ref<GameObject> go = Child(root.Get(), "scrollbar", 200.0f, 20.0f);
        area = Child(RectOf(go.Get()).Get(), "area", 200.0f, 20.0f);
        handle = Child(RectOf(area.Get()).Get(), "handle", 0.0f, 0.0f);
        Ref<Scrollbar> bar = go->AddComponent<Scrollbar>();
        bar->set_handleRect(RectOf(handle.Get()).Get());
        bar->get_onValueChanged()->AddListener(
            Scrollbar::ScrollEvent::Action::Static(&Record).Get());
        return bar;
    }
    // The screen point at a fraction of the track's width, on its centre line (no camera:
    // screen x, y are world x, y).
    Vector2 OnTrack(float fraction) {
        auto corners = ferrox::ArrayRef<Vector3>::New(4);
        RectOf(area.Get())->GetWorldCorners(corners);
        return Vector2(corners[0].x + (corners[2].x - corners[0].x) * fraction,
                       (corners[0].y + corners[2].y) * 0.5f);
    }
    static Ref<PointerEventData> Pointer(Vector2 position) {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
        data->position = position;
        return data;
    }
    static void Move(OndraEngine::UI::Selectable* target, MoveDirection dir) {
        auto data = ferrox::New<AxisEventData>();
        data->Ctor(nullptr);
        data->moveDir = dir;
        target->OnMove(data.Get());
    }
    float AnchorMinX(GameObject* go) { return RectOf(go)->get_anchorMin().x; }
    float AnchorMaxX(GameObject* go) { return RectOf(go)->get_anchorMax().x; }
    Ref<GameObject> area, handle, fill;
};

TEST_F(UISliderTest, DefaultsWholeNumbersAndRange) {
    Ref<Slider> slider = MakeSlider();
    EXPECT_FLOAT_EQ(slider->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(slider->get_minValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->get_maxValue(), 1.0f);
    EXPECT_NEAR(slider->get_stepSize(), 0.1f, 1e-6);

    slider->set_minValue(-10.0f);
    slider->set_maxValue(10.0f);
    slider->set_wholeNumbers(true);
    g_Values.clear();
    const struct {
        float in, out;
    } rounding[] = {{2.5f, 3.0f}, {-2.5f, -3.0f}, {2.4f, 2.0f}, {-0.5f, -1.0f}, {99.0f, 10.0f}};
    for (const auto& r : rounding) {
        slider->set_value(r.in);
        EXPECT_FLOAT_EQ(slider->get_value(), r.out) << r.in;
    }
    EXPECT_FLOAT_EQ(slider->get_stepSize(), 1.0f);
    slider->set_value(3.0f);
    Move(slider.Get(), MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider->get_value(), 4.0f);
    Move(slider.Get(), MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->get_value(), 3.0f);

    // Raising the minimum above the value moves it up, with one callback.
    g_Values.clear();
    slider->set_minValue(5.0f);
    EXPECT_FLOAT_EQ(slider->get_value(), 5.0f);
    EXPECT_EQ(g_Values, (std::vector<float>{5.0f}));

    // An empty range: normalised 0, the fill empty, the handle at the start (end if reversed).
    slider->set_maxValue(5.0f);
    EXPECT_FLOAT_EQ(slider->get_normalizedValue(), 0.0f);
    EXPECT_FLOAT_EQ(AnchorMaxX(fill.Get()), 0.0f);
    EXPECT_FLOAT_EQ(AnchorMinX(handle.Get()), 0.0f);
    slider->set_direction(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(AnchorMinX(handle.Get()), 1.0f);
    EXPECT_FLOAT_EQ(AnchorMinX(fill.Get()), 1.0f);
}

TEST_F(UISliderTest, FillAndHandleFollowTheValue) {
    Ref<Slider> slider = MakeSlider();
    slider->set_maxValue(10.0f);
    slider->set_value(2.5f);
    EXPECT_FLOAT_EQ(AnchorMinX(fill.Get()), 0.0f);
    EXPECT_FLOAT_EQ(AnchorMaxX(fill.Get()), 0.25f);
    EXPECT_FLOAT_EQ(AnchorMinX(handle.Get()), 0.25f);
    EXPECT_FLOAT_EQ(AnchorMaxX(handle.Get()), 0.25f);
    EXPECT_FLOAT_EQ(RectOf(handle.Get())->get_anchorMax().y, 1.0f);
    slider->set_direction(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(AnchorMinX(fill.Get()), 0.75f);
    EXPECT_FLOAT_EQ(AnchorMaxX(fill.Get()), 1.0f);
    EXPECT_FLOAT_EQ(AnchorMinX(handle.Get()), 0.75f);
    // A filled image shows the value by its fill amount and keeps full anchors.
    auto image = fill->AddComponent<OndraEngine::UI::Image>();
    image->set_type(OndraEngine::UI::ImageType::Filled);
    slider->set_fillRect(nullptr);
    slider->set_fillRect(RectOf(fill.Get()).Get());
    EXPECT_FLOAT_EQ(image->get_fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(AnchorMinX(fill.Get()), 0.0f);
    EXPECT_FLOAT_EQ(AnchorMaxX(fill.Get()), 1.0f);
}

TEST_F(UISliderTest, PressJumpsButAGrabbedHandleKeepsItsGrabPoint) {
    Ref<Slider> slider = MakeSlider();
    // A press on the track moves the handle under the pointer.
    slider->OnPointerDown(Pointer(OnTrack(0.25f)).Get());
    EXPECT_NEAR(slider->get_value(), 0.25f, 1e-5);
    // A press 5 right of the handle's centre leaves the value alone...
    g_Values.clear();
    slider->OnPointerDown(Pointer(OnTrack(0.275f)).Get());
    EXPECT_TRUE(g_Values.empty());
    EXPECT_NEAR(slider->get_value(), 0.25f, 1e-5);
    // ...and a drag keeps those 5 under the pointer.
    slider->OnDrag(Pointer(OnTrack(0.775f)).Get());
    EXPECT_NEAR(slider->get_value(), 0.75f, 1e-5);
    // Only the left button drags; a non-interactable slider ignores the press.
    auto right = Pointer(OnTrack(0.1f));
    right->button = PointerEventData::InputButton::Right;
    slider->OnDrag(right.Get());
    slider->set_interactable(false);
    slider->OnPointerDown(Pointer(OnTrack(0.1f)).Get());
    EXPECT_NEAR(slider->get_value(), 0.75f, 1e-5);
    auto potential = Pointer(OnTrack(0.1f));
    slider->OnInitializePotentialDrag(potential.Get());
    EXPECT_FALSE(potential->useDragThreshold);
}

TEST_F(UISliderTest, AutomaticNavigationConsumesMovesAlongTheAxisOnly) {
    Ref<Slider> slider = MakeSlider();
    slider->set_value(0.5f);
    Ref<GameObject> aboveObject = Child(root.Get(), "above", 200.0f, 20.0f);
    RectOf(aboveObject.Get())->set_anchoredPosition(Vector2(0.0f, 100.0f));
    Ref<GameObject> leftObject = Child(root.Get(), "left", 20.0f, 20.0f);
    RectOf(leftObject.Get())->set_anchoredPosition(Vector2(-300.0f, 0.0f));
    auto above = aboveObject->AddComponent<OndraEngine::UI::Selectable>();
    leftObject->AddComponent<OndraEngine::UI::Selectable>();
    EXPECT_EQ(slider->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(slider->FindSelectableOnUp().Get(), above.Get());
    Move(slider.Get(), MoveDirection::Up);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.5f);
    Move(slider.Get(), MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.4f);
    // A vertical slider swaps the roles.
    slider->set_direction(Slider::Direction::BottomToTop);
    EXPECT_EQ(slider->FindSelectableOnUp(), nullptr);
    EXPECT_NE(slider->FindSelectableOnLeft(), nullptr);
    Move(slider.Get(), MoveDirection::Up);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.5f);
}

// Moves along the axis step the value the way each direction points, reversed directions the
// other way; the scroll bar steps the same way by its step size.
TEST_F(UISliderTest, MovesStepThroughEveryDirection) {
    using D = Slider::Direction;
    const struct {
        D direction;
        MoveDirection move;
        float value;
    } cases[] = {
        {D::LeftToRight, MoveDirection::Right, 0.6f}, {D::LeftToRight, MoveDirection::Left, 0.4f},
        {D::RightToLeft, MoveDirection::Right, 0.4f}, {D::RightToLeft, MoveDirection::Left, 0.6f},
        {D::BottomToTop, MoveDirection::Up, 0.6f},    {D::BottomToTop, MoveDirection::Down, 0.4f},
        {D::TopToBottom, MoveDirection::Up, 0.4f},    {D::TopToBottom, MoveDirection::Down, 0.6f},
        {D::LeftToRight, MoveDirection::None, 0.5f},
    };
    Ref<Slider> slider = MakeSlider();
    for (const auto& c : cases) {
        slider->set_direction(c.direction);
        slider->set_value(0.5f);
        Move(slider.Get(), c.move);
        EXPECT_FLOAT_EQ(slider->get_value(), c.value)
            << static_cast<int>(c.direction) << " " << static_cast<int>(c.move);
    }
    Ref<Scrollbar> bar = MakeScrollbar();
    bar->set_direction(Scrollbar::Direction::RightToLeft);
    bar->set_value(0.5f);
    Move(bar.Get(), MoveDirection::Left);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f + bar->get_stepSize());
    bar->set_direction(Scrollbar::Direction::TopToBottom);
    Move(bar.Get(), MoveDirection::Up);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    // Not interactable: the move navigates and the value stays.
    bar->set_interactable(false);
    Move(bar.Get(), MoveDirection::Down);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
}

TEST_F(UISliderTest, ScrollbarStepsCompareTheRawValue) {
    Ref<Scrollbar> bar = MakeScrollbar();
    EXPECT_FLOAT_EQ(bar->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(bar->get_size(), 0.2f);
    bar->set_numberOfSteps(5);
    EXPECT_FLOAT_EQ(bar->get_stepSize(), 0.25f);
    g_Values.clear();
    bar->set_value(0.3f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.25f);
    bar->set_value(0.3f);
    bar->set_value(0.25f);
    bar->set_value(0.25f);
    EXPECT_EQ(g_Values, (std::vector<float>{0.25f, 0.25f, 0.25f}));
    for (float in : {0.0f, 0.1f, 0.4f, 0.62f, 0.9f, 1.0f, 7.0f, -3.0f}) {
        bar->set_value(in);
        const float v = bar->get_value();
        EXPECT_TRUE(v == 0.0f || v == 0.25f || v == 0.5f || v == 0.75f || v == 1.0f) << in;
    }
    // The handle shows the stepped value: 0.5 of the 0.8 it can travel.
    bar->set_value(0.55f);
    EXPECT_NEAR(AnchorMinX(handle.Get()), 0.4f, 1e-6);
    EXPECT_NEAR(AnchorMaxX(handle.Get()), 0.6f, 1e-6);
    bar->set_size(3.0f);
    EXPECT_FLOAT_EQ(bar->get_size(), 1.0f);
}

TEST_F(UISliderTest, ScrollbarDragAndNoRoomToDrag) {
    Ref<Scrollbar> bar = MakeScrollbar();
    bar->set_value(0.0f);
    // Grab the handle at its centre (20 of 200) and drag it to the track's middle.
    bar->OnBeginDrag(Pointer(OnTrack(0.1f)).Get());
    bar->OnDrag(Pointer(OnTrack(0.5f)).Get());
    EXPECT_NEAR(bar->get_value(), 0.5f, 1e-5);
    bar->set_direction(Scrollbar::Direction::RightToLeft);
    bar->OnDrag(Pointer(OnTrack(0.25f)).Get());
    EXPECT_NEAR(bar->get_value(), 1.0f - 30.0f / 160.0f, 1e-5);
    bar->set_size(1.0f);
    g_Values.clear();
    bar->OnBeginDrag(Pointer(OnTrack(0.5f)).Get());
    bar->OnDrag(Pointer(OnTrack(0.9f)).Get());
    EXPECT_TRUE(g_Values.empty());
}

TEST_F(UISliderTest, HoldingAPressOnTheTrackPagesTowardsThePointer) {
    Ref<Scrollbar> bar = MakeScrollbar();
    g_Values.clear();
    auto press = Pointer(OnTrack(0.1f));
    bar->OnPointerDown(press.Get());
    for (int i = 0; i < 10; ++i)
        Frame();
    // One handle length per frame until the handle (0 to 0.2) is under the pointer.
    ASSERT_EQ(g_Values.size(), 5u);
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(g_Values[i], expected[i], 1e-5) << i;
    bar->OnPointerUp(press.Get());
    Frame(); // the repeat sees the release and ends

    // Reversed: a press left of the handle lowers the value, moving the handle right.
    bar->set_direction(Scrollbar::Direction::RightToLeft);
    bar->set_value(0.5f);
    EXPECT_NEAR(AnchorMinX(handle.Get()), 0.4f, 1e-6);
    g_Values.clear();
    bar->OnPointerDown(press.Get());
    Frame();
    ASSERT_FALSE(g_Values.empty());
    EXPECT_NEAR(g_Values[0], 0.3f, 1e-5);
    EXPECT_GT(AnchorMinX(handle.Get()), 0.4f);
    // A drag stops the repeat.
    bar->OnBeginDrag(press.Get());
    const std::size_t heard = g_Values.size();
    Frame();
    Frame();
    EXPECT_EQ(g_Values.size(), heard);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
