// The script-side mouse events end to end: a camera over a box, a 2D box and nothing, the pointer
// and button 0 from the input manager, the messages recorded by a probe component.
#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ClassRegistry.h"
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
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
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

namespace {

NullGfxDevice g_Device;

} // namespace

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
        s_Log += ferrox::ToUtf8(get_gameObject()->get_name().Get()) + "." + what + ";";
    }
    static inline std::string s_Log;
};

FERROX_DESCRIBE(MouseRecorder) {
    FERROX_METHOD(builder, OnMouseEnter);
    FERROX_METHOD(builder, OnMouseOver);
    FERROX_METHOD(builder, OnMouseExit);
    FERROX_METHOD(builder, OnMouseDown);
    FERROX_METHOD(builder, OnMouseDrag);
    FERROX_METHOD(builder, OnMouseUp);
    FERROX_METHOD(builder, OnMouseUpAsButton);
}

void RegisterMouseGame(ferrox::Image& image) {
    ferrox::RegisterClass<MouseRecorder>(image, "MouseTest");
}

} // namespace mousetest

namespace {

using mousetest::MouseRecorder;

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
        options.modules = {&FerroxModule(),         &ScriptBindingsModule(), &InputModule(),
                           &CameraBindingsModule(), &PhysicsModule(),        &Physics2DModule(),
                           &PhysicsBindingsModule()};
        options.installServices = [] {
            SetGfxDevice(&g_Device);
            SetRealGfxDevice(&g_Device);
        };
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
        if (GetManagerFromContext(kInputManager) == nullptr) {
            input = CreateObjectOfClass<InputManager>(InputManager::kClassID);
            SetManagerInContext(kInputManager, input);
        }
        GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));
    }
    void TearDown() override {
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
    input.ClearFrameState();
    input.SetKeyState(323, held);
    OndraEngine::SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
}

TEST_F(SendMouseEventsTest, PressAndReleaseOverABoxThenAwayFromIt) {
    GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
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
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Down;Crate.Over;Crate.Drag;Crate.Over;"
                                    "Crate.UpAsButton;Crate.Up;Crate.Over;");
    MouseRecorder::s_Log.clear();

    // Pressed over the crate, released away from it: no UpAsButton.
    Frame(in, true);
    in.SetMousePosition(Vector2f(2, 2));
    Frame(in, false);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Down;Crate.Over;Crate.Up;Crate.Exit;");
    MouseRecorder::s_Log.clear();

    // A frame whose pointer the GUI used finds nothing.
    in.SetMousePosition(Vector2f(50, 50));
    Frame(in, false);
    Frame(in, false, 1);
    EXPECT_EQ(MouseRecorder::s_Log, "Crate.Enter;Crate.Over;Crate.Exit;");
}

TEST_F(SendMouseEventsTest, A2DBoxUnderThePointerGetsItsMessages) {
    GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    static_cast<Transform*>(eye->GetTransformComponent())->SetPosition(Vector3f(0, 0, -10));
    GameObject* tile = CreateGameObject("Tile", "Transform", nullptr);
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
    EXPECT_EQ(MouseRecorder::s_Log, "Tile.Down;Tile.Enter;Tile.Over;Tile.UpAsButton;Tile.Up;"
                                    "Tile.Over;Tile.Exit;");
}

} // namespace
