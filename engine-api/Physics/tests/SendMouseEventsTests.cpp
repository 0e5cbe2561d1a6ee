// The script-side mouse events end to end: a camera over a box, a 2D box and nothing, the pointer
// and button 0 from the input manager, the messages recorded by a probe component.
#include "Camera/Camera.h"
#include "Camera/GUILayer.h"
#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EditorExtension.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Input/InputManager.h"
#include "Input/InputModule.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Physics2D/Physics2DModule.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Physics/SendMouseEvents.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Shared by the worlds of all tests: it does nothing but has to be in place as the graphics
// device, and as a global it outlives each world that uses it.
NullGfxDevice g_Device;

// A screen-space element of the tests: a fixed screen rectangle.
class BoxElement final : public GUIElement {
public:
    static constexpr int kClassID = 99; // no module of this world uses it
    BoxElement(MemLabelId label, ObjectCreationMode mode) : GUIElement(label, mode) {
        // Switched on here, so an element counts as enabled as soon as it is made.
        SetEnabledFlagInternal(true);
    }
    int GetClassID() const override { return kClassID; }
    void DrawForCamera(const Rectf&) override {}
    // The camera's rectangle is ignored, so the element stays on the same pixels whichever camera
    // asks.
    Rectf GetScreenRectForCamera(const Rectf&) override { return rect; }
    // Covers 44 to 48 on both axes: the pointer at (46, 46) is on it and at (50, 50) is off it.
    Rectf rect{44, 44, 4, 4};
    // The class is registered as a child of Behaviour, so Behaviour has to be registered before
    // this is called.
    static void RegisterClass() {
        ::RegisterClass(kClassID, Behaviour::kClassID, "BoxElement", sizeof(BoxElement),
                        &ProduceObject<BoxElement>, false);
    }
};

} // namespace TARNWICK_TEST_UNIT

namespace mousetest {

// Records the mouse messages it receives, with its game object's name.
class MouseRecorder : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MouseRecorder, OndraEngine::FerroxBehaviour)
public:
    MouseRecorder() = default;
    void OnMouseEnter() { Note("Enter"); }
    void OnMouseOver() { Note("Over"); }
    void OnMouseExit() { Note("Exit"); }
    void OnMouseDown() { Note("Down"); }
    void OnMouseDrag() { Note("Drag"); }
    void OnMouseUp() { Note("Up"); }
    void OnMouseUpAsButton() { Note("UpAsButton"); }
    void Note(const char* what) {
        // One string for all recorders, so it shows the order between objects as well as within
        // one. An entry reads like "Crate.Enter;".
        s_Log += ferrox::ToUtf8(get_gameObject()->get_name().Get()) + "." + what + ";";
    }
    static inline std::string s_Log;
};

// All seven mouse messages are described, so a message that should not come would show up in the
// log as well.
FERROX_DESCRIBE(MouseRecorder) {
    FERROX_METHOD(builder, OnMouseEnter);
    FERROX_METHOD(builder, OnMouseOver);
    FERROX_METHOD(builder, OnMouseExit);
    FERROX_METHOD(builder, OnMouseDown);
    FERROX_METHOD(builder, OnMouseDrag);
    FERROX_METHOD(builder, OnMouseUp);
    FERROX_METHOD(builder, OnMouseUpAsButton);
}

// Fills the "MouseGame" image of SetUpTestSuite, which the manager lists as "MouseGame.dll".
void RegisterMouseGame(ferrox::Image& image) {
    ferrox::RegisterClass<MouseRecorder>(image, "MouseTest");
}

} // namespace mousetest

namespace TARNWICK_TEST_UNIT {

using mousetest::MouseRecorder;

// Builds a world with cameras, input, both physics scenes and a null graphics device for each
// test. The dispatcher under test keeps its targets in static fields, so TearDown also has to
// bring those back to empty.
class SendMouseEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"MouseGame", &mousetest::RegisterMouseGame}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        MouseRecorder::s_Log.clear();
        EngineWorldOptions options;
        options.modules = {
            &FerroxModule(),          &ScriptBindingsModule(), &InputModule(),
            &CameraBindingsModule(),  &PhysicsModule(),        &Physics2DModule(),
            &PhysicsBindingsModule(), &TextBindingsModule(),   &RenderTexturesModule()};
        options.registerClasses = [] {
            // The base classes first: the class callbacks register theirs only later.
            if (FindClassRecord(ClassID_EditorExtension) == nullptr)
                EditorExtension::RegisterClass();
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            if (FindClassRecord(Behaviour::kClassID) == nullptr)
                Behaviour::RegisterClass();
            // Comes last, as it names Behaviour as its parent. The checks above keep a base class
            // from being registered twice.
            BoxElement::RegisterClass();
        };
        options.installServices = [] {
            SetGfxDevice(&g_Device);
            SetRealGfxDevice(&g_Device);
        };
        // Empties both device slots that installServices filled, so no device stays installed
        // after the world has gone.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "MouseGame.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        SetManagerInContext(kPhysicsManager, physics);
        // The world's modules may already have supplied an input manager. One is created only if
        // the slot is empty, and input is then non-null, which tells TearDown that the slot has to
        // be cleared.
        if (GetManagerFromContext(kInputManager) == nullptr) {
            input = CreateObjectOfClass<InputManager>(InputManager::kClassID);
            SetManagerInContext(kInputManager, input);
        }
        // A square window of 100 by 100 pixels: (50, 50) is the centre, where the pointer's ray
        // runs straight along the camera's axis.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));
    }
    void TearDown() override {
        // The hovered and pressed targets live as long as the run time: a frame away from
        // every camera with the button up lets them go before their objects do.
        if (auto* in = static_cast<InputManager*>(GetManagerFromContext(kInputManager))) {
            // Far outside the 100 by 100 window, so no camera can find a target there.
            in->SetMousePosition(Vector2f(-1000, -1000));
            // The first round may still send Up and Exit to the old targets; the second begins
            // with the button already up and nothing under the pointer.
            for (int i = 0; i < 2; ++i) {
                in->ClearFrameState();
                in->SetKeyState(323, false);
                // Has to run while the script manager and the world are alive, since it can still
                // send messages to components. What they log is wiped by the next SetUp.
                OndraEngine::SendMouseEvents::DoSendMouseEvents(0, 1);
            }
        }
        // Only the manager made in SetUp is taken out; one supplied by the world is left to the
        // world.
        if (input != nullptr)
            SetManagerInContext(kInputManager, nullptr);
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroySingleObject(manager);
        world.reset();
    }

    std::unique_ptr<EngineWorld> world;
    FerroxManager* manager = nullptr;
    PhysicsManager* physics = nullptr;
    InputManager* input = nullptr;
};

// A frame: the button's state for this frame, then the dispatch.
void Frame(InputManager& input, bool held, std::int32_t mouseUsed = 0) {
    // The state of the last frame is cleared before the new one is set, so a press or release
    // counts for one frame only. Two calls in a row with held = true are therefore a press and
    // then a hold: Down in the first, Drag in the second.
    input.ClearFrameState();
    input.SetKeyState(323, held);
    OndraEngine::SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
}

TEST_F(SendMouseEventsTest, PressAndReleaseOverABoxThenAwayFromIt) {
    GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    // The camera looks along +z from z = -10, so the crate at the origin is straight ahead, 10
    // units away.
    static_cast<Transform*>(eye->GetTransformComponent())->SetPosition(Vector3f(0, 0, -10));
    auto addRecorder = [](GameObject* go) {
        ferrox::ObjectRef wrapper(GetScriptingWrapperForObject(go));
        static_cast<OndraEngine::GameObject*>(wrapper.Get())->AddComponent<MouseRecorder>();
    };
    GameObject* crate = CreateGameObject("Crate", "Transform", "BoxCollider", nullptr);
    addRecorder(crate);
    // Layer 2 is never hit: this one sits in front of the crate.
    GameObject* veil = CreateGameObject("Veil", "Transform", nullptr);
    veil->SetLayer(2);
    // Only 7 units from the camera, against 10 for the crate. If layer 2 were tested, the veil
    // would take the hits and its name would appear in the log.
    static_cast<Transform*>(veil->GetTransformComponent())->SetPosition(Vector3f(0, 0, -3));
    AddComponentByName(*veil, "BoxCollider", nullptr);
    addRecorder(veil);

    auto& in = *static_cast<InputManager*>(GetManagerFromContext(kInputManager));
    in.SetMousePosition(Vector2f(50, 50));
    Frame(in, false);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Enter;Crate.Over;");
    MouseRecorder::s_Log.clear();
    Frame(in, true);
    Frame(in, true);
    Frame(in, false);
    // By frame: the press gives Down and Over, the hold Drag and Over, the release UpAsButton, Up
    // and Over. UpAsButton comes before Up, and Over closes each frame spent on the target.
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Down;Crate.Over;Crate.Drag;Crate.Over;"
                                    "Crate.UpAsButton;Crate.Up;Crate.Over;");
    MouseRecorder::s_Log.clear();

    // Pressed over the crate, released away from it: no UpAsButton.
    Frame(in, true);
    in.SetMousePosition(Vector2f(2, 2));
    // Up still goes to the crate, because the pressed target is remembered apart from the one
    // under the pointer. Exit follows, and there is no Over as nothing is hit any more.
    Frame(in, false);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Down;Crate.Over;Crate.Up;Crate.Exit;");
    MouseRecorder::s_Log.clear();

    // A frame whose pointer the GUI used finds nothing.
    in.SetMousePosition(Vector2f(50, 50));
    Frame(in, false);
    // The pointer has not moved; mouseUsed = 1 alone makes the frame count as a miss, so the crate
    // gets its Exit.
    Frame(in, false, 1);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Enter;Crate.Over;Crate.Exit;");
}

TEST_F(SendMouseEventsTest, A2DBoxUnderThePointerGetsItsMessages) {
    GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    static_cast<Transform*>(eye->GetTransformComponent())->SetPosition(Vector3f(0, 0, -10));
    GameObject* tile = CreateGameObject("Tile", "Transform", nullptr);
    // The tile covers x from 2.5 to 3.5, 10 units from the camera. With a field of view of 60
    // degrees half the window spans 10 * tan(30) = 5.77 units, so pixel 76 looks at (76 - 50) / 50
    // * 5.77 = 3.0. Pixel 10 looks at -4.6, clear of the tile.
    static_cast<Transform*>(tile->GetTransformComponent())->SetPosition(Vector3f(3, 0, 0));
    AddComponentByName(*tile, "BoxCollider2D", nullptr);
    ferrox::ObjectRef wrapper(GetScriptingWrapperForObject(tile));
    static_cast<OndraEngine::GameObject*>(wrapper.Get())->AddComponent<MouseRecorder>();

    auto& in = *static_cast<InputManager*>(GetManagerFromContext(kInputManager));
    in.SetMousePosition(Vector2f(76, 50));
    Frame(in, true);
    Frame(in, false);
    in.SetMousePosition(Vector2f(10, 50));
    Frame(in, false);
    // The button is already down in the first frame over the tile, and Down is sent before Enter:
    // presses are handled ahead of the hover messages. The last frame, away from the tile, adds
    // only Exit.
    EXPECT_EQ(MouseRecorder::s_Log, "Tile.Down;Tile.Enter;Tile.Over;Tile.UpAsButton;Tile.Up;"
                                    "Tile.Over;Tile.Exit;");
}

// The game objects of the tests: a camera looking along +z from z = -10 (solid-colour clear), a
// crate with a recorder in front of it.
GameObject* Eye(const char* name, float depth) {
    GameObject* eye = CreateGameObject(name, "Transform", "Camera", nullptr);
    static_cast<Transform*>(eye->GetTransformComponent())->SetPosition(Vector3f(0, 0, -10));
    auto* camera = static_cast<Camera*>(eye->QueryComponentExactClass(Camera::kClassID));
    // Set explicitly because the flags matter to the hits: a camera that clears to a solid colour
    // and hits nothing drops what earlier cameras found.
    camera->SetClearFlags(2);
    // The depth puts the cameras in order, the lower one first, so a test can decide which camera
    // has the last word.
    camera->SetDepth(depth);
    return eye;
}
Camera& CameraOf(GameObject* eye) {
    // Dereferenced without a check, so pass only game objects made with a Camera, such as those
    // from Eye.
    return *static_cast<Camera*>(eye->QueryComponentExactClass(Camera::kClassID));
}
void AddRecorder(GameObject* go) {
    ferrox::ObjectRef wrapper(GetScriptingWrapperForObject(go));
    static_cast<OndraEngine::GameObject*>(wrapper.Get())->AddComponent<MouseRecorder>();
}
GameObject* Crate(const char* name, int layer = 0) {
    GameObject* crate = CreateGameObject(name, "Transform", nullptr);
    // The layer is set before the collider is added, so the collider is created on it. The crate
    // stays at the origin unless a test moves it.
    crate->SetLayer(layer);
    AddComponentByName(*crate, "BoxCollider", nullptr);
    AddRecorder(crate);
    return crate;
}
InputManager& Input() {
    // SetUp has made sure that the slot is filled, so the pointer needs no check here.
    return *static_cast<InputManager*>(GetManagerFromContext(kInputManager));
}

TEST_F(SendMouseEventsTest, TheGUILayerFindsAnElementBesideThePhysicsHit) {
    GameObject* eye = Eye("Eye", 0);
    AddComponentByName(*eye, "GUILayer", nullptr);
    Crate("Crate");
    GameObject* badge = CreateGameObject("Badge", "Transform", nullptr);
    AddComponentByName(*badge, "BoxElement", nullptr);
    AddRecorder(badge);
    // The registry takes up new elements only when its pending changes are applied. No player loop
    // runs in this test, so it is done by hand.
    GetGUIElementRegistry()->ApplyPendingChanges();

    InputManager& in = Input();
    // On the badge and on the crate at once: 4 pixels off centre is 4 / 50 * 5.77 = 0.46 units at
    // a 60 degree view, within the crate's half size of 0.5.
    in.SetMousePosition(Vector2f(46, 46));
    Frame(in, false);
    // Each kind keeps its own target: the element for the GUI, the crate for the 3D scene.
    EXPECT_EQ(MouseRecorder::s_Log, "Badge.Enter;Badge.Over;Crate.Enter;Crate.Over;");
    MouseRecorder::s_Log.clear();
    // Off the element, still over the crate.
    in.SetMousePosition(Vector2f(50, 50));
    Frame(in, false);
    // The crate gets no second Enter: losing the GUI target leaves the 3D one untouched.
    EXPECT_EQ(MouseRecorder::s_Log, "Badge.Exit;Crate.Over;");
}

TEST_F(SendMouseEventsTest, CamerasRenderingIntoATextureAreSkipped) {
    GameObject* eye = Eye("Eye", 0);
    Crate("Crate");
    auto* texture = dynamic_cast<RenderTexture*>(
        CreateObjectFromClassID(84, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(texture, nullptr);
    // The same size as the window, so the pointer at (50, 50) is in the middle of the camera's
    // picture in either case.
    texture->SetWidth(100);
    texture->SetHeight(100);
    CameraOf(eye).SetTargetTexture(texture->GetInstanceID());
    InputManager& in = Input();
    in.SetMousePosition(Vector2f(50, 50));
    // Frame passes 1 for skipRTCameras, and the only camera renders into the texture, so nothing
    // is hit.
    Frame(in, false);
    EXPECT_EQ(MouseRecorder::s_Log, "");
    // The same camera with the skip off finds the crate.
    OndraEngine::SendMouseEvents::DoSendMouseEvents(0, 0);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Enter;Crate.Over;");
    DestroySingleObject(texture);
}

TEST_F(SendMouseEventsTest, ALaterCameraKeepsOrHidesEarlierHitsByItsClearFlags) {
    // Depth 0 puts this camera before "Over" with depth 1; it is the one that finds the crate.
    Eye("Near", 0);
    GameObject* over = Eye("Over", 1);
    // The later camera sees nothing on layer 0, so it misses the crate.
    CameraOf(over).SetCullingMask(~1u);
    Crate("Crate");
    InputManager& in = Input();
    in.SetMousePosition(Vector2f(50, 50));

    // Depth only (3) and nothing (4): the first camera's hit survives the miss.
    for (int flags : {3, 4}) {
        CameraOf(over).SetClearFlags(flags);
        // Two frames, one for each flag. If either of them dropped the first camera's hit, an Exit
        // would show up or the second Over would be missing.
        Frame(in, false);
    }
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Enter;Crate.Over;Crate.Over;");
    MouseRecorder::s_Log.clear();
    // A solid-colour (2) or sky-box (1) clear hides it.
    CameraOf(over).SetClearFlags(2);
    Frame(in, false);
    CameraOf(over).SetClearFlags(1);
    Frame(in, false);
    // One Exit for two frames: the solid-colour clear loses the crate, and the sky-box frame finds
    // it still hidden. Had the hit come through there, a new Enter would follow.
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Exit;");
    MouseRecorder::s_Log.clear();

    // A later camera that hits overrides the earlier one's target.
    CameraOf(over).SetCullingMask(~0u);
    GameObject* front = Crate("Front", 3);
    static_cast<Transform*>(front->GetTransformComponent())->SetPosition(Vector3f(0, 0, -2));
    CameraOf(over).SetClearFlags(3);
    // Bit 3 alone (the value 8), so this camera sees "Front" on layer 3 and not the crate on layer
    // 0. Its flags are depth only, so a miss would not hide an earlier target.
    CameraOf(over).SetCullingMask(1u << 3);
    Frame(in, false);
    // There is no Crate.Exit, because the crate was already left in the solid-colour frame above.
    EXPECT_EQ(MouseRecorder::s_Log, "Front.Enter;Front.Over;");
}

TEST_F(SendMouseEventsTest, ABodyOnAParentHearsForItsChildsCollider) {
    Eye("Eye", 0);
    // The cart has a body but no collider of its own, so a hit can reach it only by way of the
    // wheel.
    GameObject* cart = CreateGameObject("Cart", "Transform", "Rigidbody", nullptr);
    AddRecorder(cart);
    // The wheel carries a recorder too; that it logs nothing shows that the message goes to the
    // body's object in place of the collider's.
    GameObject* wheel = Crate("Wheel");
    static_cast<Transform*>(wheel->GetTransformComponent())
        ->SetParent(static_cast<Transform*>(cart->GetTransformComponent()));
    InputManager& in = Input();
    in.SetMousePosition(Vector2f(50, 50));
    Frame(in, true);
    EXPECT_EQ(MouseRecorder::s_Log, "Cart.Down;Cart.Enter;Cart.Over;");
}

TEST_F(SendMouseEventsTest, WithoutCamerasEarlierTargetsAreDraggedLeftAndReleased) {
    GameObject* eye = Eye("Eye", 0);
    Crate("Crate");
    InputManager& in = Input();
    in.SetMousePosition(Vector2f(50, 50));
    // Leaves the crate both hovered and pressed, which the frames without a camera have to wind
    // up.
    Frame(in, true);
    MouseRecorder::s_Log.clear();
    // The camera leaves the list of cameras (a destroyed one would also silence the targets
    // it found: a hit needs its camera).
    CameraOf(eye).SetEnabled(false);
    // Checked first, as the rest proves nothing if a camera is still in the list.
    ASSERT_EQ(OndraEngine::Camera::get_allCamerasCount(), 0);
    Frame(in, true);
    Frame(in, false);
    // The first frame holds the button: the pressed crate gets Drag, then Exit as nothing is under
    // the pointer. The second releases it: Up alone, with no UpAsButton because the crate is no
    // longer hit.
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Drag;Crate.Exit;Crate.Up;");
}

TEST_F(SendMouseEventsTest, ThePlayerLoopRunsTheMessagesWhenTheBuildSettingsAskForThem) {
    Eye("Eye", 0);
    Crate("Crate");
    Input().SetMousePosition(Vector2f(50, 50));
    auto* build = CreateObjectOfClass<BuildSettings>(BuildSettings::kClassID);
    SetManagerInContext(kBuildSettings, build);
    // The same scene and pointer are run twice and only this setting changes, so the difference in
    // the log comes from it.
    build->usesOnMouseEvents = false;
    PlayerLoop(true, false, nullptr);
    EXPECT_EQ(MouseRecorder::s_Log, "");
    build->usesOnMouseEvents = true;
    // The dispatch is reached through the loop itself here, not through Frame, so this also covers
    // the call from the player loop.
    PlayerLoop(true, false, nullptr);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Enter;Crate.Over;");
    // Taken out of the slot before it is destroyed, so the context never holds a pointer to a dead
    // object.
    SetManagerInContext(kBuildSettings, nullptr);
    DestroySingleObject(build);
}

} // namespace TARNWICK_TEST_UNIT
