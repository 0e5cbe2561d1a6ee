// The button: left clicks and submits raise onClick only while active and interactable; a
// submit flashes the pressed tint for one fade duration of unscaled time, unless a listener
// switched the button off.
#include "UIDrawingTest.h"

#include "engine-api/UI/Button.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Image.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::Color;
using OndraEngine::GameObject;
using OndraEngine::EventSystems::BaseEventData;
using OndraEngine::EventSystems::PointerEventData;
using OndraEngine::UI::Button;

int g_Clicks = 0;
Button* g_ToSwitchOff = nullptr;

class UIButtonTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Clicks = 0;
        g_ToSwitchOff = nullptr;
        go = Child(root.Get(), "button", 40.0f, 20.0f);
        go->AddComponent<OndraEngine::UI::Image>();
        button = go->AddComponent<Button>();
        button->get_onClick()->AddListener(OndraEngine::Events::OndraAction::Static([] {
                                               ++g_Clicks;
                                               if (g_ToSwitchOff != nullptr)
                                                   g_ToSwitchOff->set_interactable(false);
                                           }).Get());
    }
    Ref<PointerEventData> Click(PointerEventData::InputButton which) {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(nullptr);
        data->button = which;
        return data;
    }
    Color Tint() { return button->get_targetGraphic()->get_canvasRenderer()->GetColor(); }
    Ref<GameObject> go;
    Ref<Button> button;
};

TEST_F(UIButtonTest, LeftClicksWhileInteractable) {
    button->OnPointerClick(Click(PointerEventData::InputButton::Left).Get());
    EXPECT_EQ(g_Clicks, 1);
    button->OnPointerClick(Click(PointerEventData::InputButton::Right).Get());
    button->OnPointerClick(Click(PointerEventData::InputButton::Middle).Get());
    EXPECT_EQ(g_Clicks, 1);
    button->set_interactable(false);
    button->OnPointerClick(Click(PointerEventData::InputButton::Left).Get());
    EXPECT_EQ(g_Clicks, 1);
    button->set_interactable(true);
    button->set_enabled(false);
    button->OnPointerClick(Click(PointerEventData::InputButton::Left).Get());
    EXPECT_EQ(g_Clicks, 1);
}

TEST_F(UIButtonTest, SubmitFlashesPressedForOneFade) {
    auto data = ferrox::New<BaseEventData>();
    data->Ctor(nullptr);
    button->OnSubmit(data.Get());
    EXPECT_EQ(g_Clicks, 1);
    // The pressed tint fades in over 0.1 s; the finish then fades back to normal.
    Frame();
    Frame();
    EXPECT_LT(Tint().r, 1.0f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Tint().r, 1.0f);
}

TEST_F(UIButtonTest, ListenerSwitchingOffSuppressesTheFlash) {
    g_ToSwitchOff = button.Get();
    auto data = ferrox::New<BaseEventData>();
    data->Ctor(nullptr);
    button->OnSubmit(data.Get());
    EXPECT_EQ(g_Clicks, 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    // Disabled tint (200/255 at alpha 128/255), never the pressed one.
    EXPECT_FLOAT_EQ(Tint().a, 128.0f / 255.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
