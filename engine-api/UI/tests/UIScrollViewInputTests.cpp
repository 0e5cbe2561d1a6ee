// A scroll view driven by the standalone module from mouse frames over an overlay canvas: a tap
// on a button inside the content raises its click once and leaves the content alone; a press
// on the button dragged sideways scrolls the content (the drag goes to the scroll rect above the
// button) and raises no click.
#include "UIDrawingTest.h"

#include "Core/Math/Vector2.h"
#include "Input/InputManager.h"
#include "Player/PlayerSeams.h"
#include "Testing/FakeClock.h"
#include "UI/Canvas.h"
#include "seams/ServiceSlot.h"

#include "engine-api/UI/Button.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/InputModules.h"
#include "engine-api/UI/Raycasters.h"
#include "engine-api/UI/ScrollRect.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using namespace OndraEngine::EventSystems;

class ScrollScreen : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return 200; }
    int GetScreenHeight() override { return 100; }
};

int g_Clicks = 0;

class UIScrollViewInputTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Clicks = 0;
        screenInstall = std::make_unique<ScopedServiceInstall<PlayerScreenModule>>(
            PlayerScreenModuleSlot(), screen);
        static_cast<::Canvas*>(GetScriptingObjectCachedPtr(canvas.Get()))
            ->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        rootObject->AddComponent<OndraEngine::UI::GraphicRaycaster>();
        view = Child(root.Get(), "view", 200.0f, 100.0f);
        view->AddComponent<OndraEngine::UI::Image>();
        content = Child(view->get_transform().Get(), "content", 400.0f, 100.0f);
        button = Child(content->get_transform().Get(), "button", 40.0f, 40.0f);
        button->AddComponent<OndraEngine::UI::Image>();
        auto clickable = button->AddComponent<OndraEngine::UI::Button>();
        clickable->get_onClick()->AddListener(
            OndraEngine::Events::OndraAction::Static([] { ++g_Clicks; }).Get());
        scroll = view->AddComponent<OndraEngine::UI::ScrollRect>();
        scroll->set_content(OndraEngine::As<RectTransform>(content->get_transform().Get()).Get());
        scroll->set_inertia(false);
        systemObject = GameObject::New(S("events").Get());
        system = systemObject->AddComponent<EventSystem>();
        module = systemObject->AddComponent<StandaloneInputModule>();
        module->set_allowActivationOnMobileDevice(true);
        // The test steps the module itself; the system's own per-frame tick stays out.
        system->set_enabled(false);
        Frame(); // the canvas gives its graphics depths
    }
    void TearDown() override {
        GetInputManager().ResetInput();
        OndraEngine::Object::DestroyImmediate(systemObject.Get());
        UIDrawingTest::TearDown();
        screenInstall.reset();
    }
    // One module frame with the mouse at (x, y); a press or release lasts this frame only.
    void Step(float x, float y, bool down = false, bool up = false) {
        InputManager& manager = GetInputManager();
        manager.ClearFrameState();
        manager.SetMousePosition(Vector2f(x, y));
        manager.SetMouseScrollDelta(Vector2f(0.0f, 0.0f));
        if (down)
            manager.SetKeyState(kMouse0, true);
        if (up)
            manager.SetKeyState(kMouse0, false);
        module->UpdateModule();
        module->Process();
        Frame();
    }
    float ContentX() {
        return OndraEngine::As<RectTransform>(content->get_transform().Get())
            ->get_anchoredPosition()
            .x;
    }
    static constexpr int kMouse0 = 323;
    ScrollScreen screen;
    std::unique_ptr<ScopedServiceInstall<PlayerScreenModule>> screenInstall;
    Ref<GameObject> systemObject, view, content, button;
    Ref<EventSystem> system;
    Ref<StandaloneInputModule> module;
    Ref<OndraEngine::UI::ScrollRect> scroll;
};

TEST_F(UIScrollViewInputTest, TapClicksOnceAndDragScrolls) {
    // The button sits in the middle of the 200x100 screen.
    Step(100.0f, 50.0f);
    Step(100.0f, 50.0f, true);
    Step(100.0f, 50.0f, false, true);
    EXPECT_EQ(g_Clicks, 1);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);

    Step(100.0f, 50.0f, true);
    for (float x = 104.0f; x <= 130.0f; x += 2.0f)
        Step(x, 50.0f);
    Step(130.0f, 50.0f, false, true);
    EXPECT_EQ(g_Clicks, 1);
    // The content followed the pointer from where the drag began.
    EXPECT_GT(ContentX(), 20.0f);
    EXPECT_LE(ContentX(), 30.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
