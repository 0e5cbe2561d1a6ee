// Windows from a script's OnGUI through the GUI manager: a window moved by its own function
// while the pointer drags it, focus and front-to-back order following clicks, and the modal
// window that keeps pointer events from everything else and is painted last.
#include "IMGUITest.h"

#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "IMGUI/GUIManager.h"
#include "Textures/Texture2D.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/Objects/GameObject.h"

#include <map>

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;
// Not the core's ::GameObject, declared by headers the batch's other files include.
using OndraEngine::GameObject;

namespace {

class GUIWindowTest : public IMGUITest {
protected:
    void SetUp() override {
        IMGUITest::SetUp();
        // A fresh manager: no windows, focus or order left by another test.
        ReleaseGUIManager();
        CreateGUIManager();
        go = GameObject::New(S("Windows").Get());
        go->AddComponent<imguitest::GUIScript>();
        windowStyle = GUIStyle::New();
        windowStyle->get_normal()->set_background(NewTexture("normal").Get());
        windowStyle->get_onNormal()->set_background(NewTexture("focused").Get());
    }
    void TearDown() override {
        imguitest::GUIScript::s_Body = nullptr;
        OndraEngine::Object::DestroyImmediate(go.Get());
        ReleaseGUIManager();
        CreateGUIManager();
        windowStyle = nullptr;
        for (auto& [texture, name] : m_Names)
            DestroySingleObject(texture);
        IMGUITest::TearDown();
    }

    ferrox::Ref<OndraEngine::Texture2D> NewTexture(const char* name) {
        auto* texture = static_cast<::Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->InitTexture(8, 8, kTexFormatARGB32, 0);
        m_Names[texture] = name;
        return As<OndraEngine::Texture2D>(GetScriptingWrapperForObject(texture));
    }

    void Event(int type, Vector2f mouse = Vector2f(0, 0)) {
        InputEvent event;
        event.type = type;
        event.mousePosition = mouse;
        event.button = 0;
        event.clickCount = 1;
        GetGUIManagerPtr()->DoGUIEvent(event, type == InputEvent::kRepaint ? 0 : 1);
    }
    void Repaint() {
        s_Renderer.Clear();
        Event(InputEvent::kRepaint);
    }
    void Click(Vector2f at) {
        Event(InputEvent::kMouseDown, at);
        Event(InputEvent::kMouseUp, at);
    }

    // The backgrounds of the last Repaint in drawing order: "normal x,y" or "focused x,y".
    std::vector<std::string> Painted() {
        std::vector<std::string> painted;
        for (const DrawnTexture& drawn : s_Renderer.textures) {
            auto name = m_Names.find(drawn.texture);
            if (name != m_Names.end())
                painted.push_back(name->second + " " + std::to_string(int(drawn.rect.x)) + "," +
                                  std::to_string(int(drawn.rect.y)));
        }
        return painted;
    }

    ferrox::Ref<GameObject> go;
    ferrox::Ref<GUIStyle> windowStyle;
    std::map<::Texture*, std::string> m_Names;
};

// The window functions of the tests: empty, or dragging their window by the pointer.
ferrox::Ref<WindowFunction> EmptyWindow() {
    return WindowFunction::Static([](std::int32_t) {});
}

Vector2 g_Grab;
void DragByPointer(std::int32_t id) {
    ferrox::Ref<OndraEngine::Event> current = OndraEngine::Event::get_current();
    const Vector2 mouse = current->get_mousePosition(); // inside the window
    if (current->get_type() == EventType::MouseDown) {
        g_Grab = mouse;
        current->Use();
    } else if (current->get_type() == EventType::MouseDrag) {
        Rect moved = GUILayoutUtility::Internal_GetWindowRect(id);
        moved.set_x(moved.x() + mouse.x - g_Grab.x);
        moved.set_y(moved.y() + mouse.y - g_Grab.y);
        GUILayoutUtility::Internal_MoveWindow(id, moved);
        current->Use();
    }
}

TEST_F(GUIWindowTest, AWindowFunctionDragsItsWindow) {
    Rect place(100, 100, 200, 100);
    std::vector<Rect> declared;
    imguitest::GUIScript::s_Body = [&] {
        place = GUI::DoWindow(1, place, WindowFunction::Static(&DragByPointer).Get(),
                              GUIContent::Temp(S("Drag me").Get()).Get(), windowStyle.Get(),
                              GUI::get_skin().Get(), true);
        declared.push_back(place);
    };
    Repaint();
    EXPECT_EQ(Painted(), std::vector<std::string>{"normal 100,100"});
    Event(InputEvent::kMouseDown, Vector2f(110, 110));
    EXPECT_EQ(g_Grab, Vector2(10, 10));
    Event(InputEvent::kMouseDrag, Vector2f(160, 130));
    Event(InputEvent::kMouseUp, Vector2f(160, 130));
    Repaint();
    // Moved by the pointer's travel (50, 20); clicked, so drawn with focus.
    EXPECT_EQ(place, Rect(150, 120, 200, 100));
    EXPECT_EQ(Painted(), std::vector<std::string>{"focused 150,120"});
    // A second drag starts from the new place.
    Event(InputEvent::kMouseDown, Vector2f(155, 125));
    Event(InputEvent::kMouseDrag, Vector2f(175, 145));
    Repaint();
    EXPECT_EQ(place, Rect(170, 140, 200, 100));
}

TEST_F(GUIWindowTest, AClickFocusesAWindowAndBringsItToTheFront) {
    imguitest::GUIScript::s_Body = [&] {
        for (std::int32_t id : {1, 2}) {
            const float at = id == 1 ? 0.0f : 50.0f;
            GUI::DoWindow(id, Rect(at, at, 100, 100), EmptyWindow().Get(),
                          GUIContent::get_none().Get(), windowStyle.Get(), GUI::get_skin().Get(),
                          true);
        }
    };
    Repaint();
    ASSERT_EQ(Painted().size(), 2u);
    EXPECT_EQ(Painted()[0].rfind("normal", 0), 0u);
    EXPECT_EQ(Painted()[1].rfind("normal", 0), 0u);
    // Only window 1 lies under (20, 20): it comes to the front (painted last) with focus.
    Click(Vector2f(20, 20));
    Repaint();
    EXPECT_EQ(Painted(), (std::vector<std::string>{"normal 50,50", "focused 0,0"}));
    // Only window 2 lies under (140, 140).
    Click(Vector2f(140, 140));
    Repaint();
    EXPECT_EQ(Painted(), (std::vector<std::string>{"normal 0,0", "focused 50,50"}));
    // Where they overlap the front window takes the click: nothing changes.
    Click(Vector2f(75, 75));
    Repaint();
    EXPECT_EQ(Painted(), (std::vector<std::string>{"normal 0,0", "focused 50,50"}));
}

bool g_ModalPressed = false;
void ModalWithButton(std::int32_t) {
    if (GUI::Button(Rect(10, 10, 50, 20), S("OK").Get()))
        g_ModalPressed = true;
}

TEST_F(GUIWindowTest, TheModalWindowTakesThePointerAndIsPaintedLast) {
    g_ModalPressed = false;
    int outsidePressed = 0;
    bool second = false;
    bool modal = false;
    Rect secondModal(0, 0, 10, 10);
    imguitest::GUIScript::s_Body = [&] {
        if (modal)
            GUI::DoModalWindow(
                5, Rect(200, 200, 100, 100), WindowFunction::Static(&ModalWithButton).Get(),
                GUIContent::get_none().Get(), windowStyle.Get(), GUI::get_skin().Get());
        GUI::DoWindow(6, Rect(0, 0, 100, 100), EmptyWindow().Get(), GUIContent::get_none().Get(),
                      windowStyle.Get(), GUI::get_skin().Get(), true);
        if (GUI::Button(Rect(400, 400, 50, 20), S("Outside").Get()))
            ++outsidePressed;
        if (second)
            secondModal = GUI::DoModalWindow(7, secondModal, EmptyWindow().Get(),
                                             GUIContent::get_none().Get(), windowStyle.Get(),
                                             GUI::get_skin().Get());
    };
    // Without the modal window the script's button takes a click.
    Repaint();
    Click(Vector2f(410, 405));
    EXPECT_EQ(outsidePressed, 1);
    modal = true;
    // The manager learns of the modal window in the event that declares it; from the next
    // event on it is painted over everything else, though declared first.
    Repaint();
    Repaint();
    const std::vector<std::string> painted = Painted();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted.back().substr(painted.back().find(' ')), " 200,200");
    // Outside the modal window neither the script's button nor the other window gets the click.
    Click(Vector2f(410, 405));
    EXPECT_EQ(outsidePressed, 1);
    Click(Vector2f(20, 20));
    Repaint();
    EXPECT_EQ(Painted().front(), "normal 0,0");
    // Inside it, its own button does.
    Click(Vector2f(215, 215));
    EXPECT_TRUE(g_ModalPressed);
    // A second modal window is refused and keeps its rectangle.
    second = true;
    secondModal = Rect(1, 2, 3, 4);
    Repaint();
    EXPECT_EQ(secondModal, Rect(1, 2, 3, 4));
    EXPECT_NE(Logged().find("You cannot show two modal windows at once"), std::string::npos)
        << Logged();
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
