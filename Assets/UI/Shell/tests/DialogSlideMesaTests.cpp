// A small dialog sliding up into the middle of the screen, drawn on the OpenGL ES 2.0 device over
// Mesa's software rasteriser: the UI root is 1136 units high on a 16-pixel display (71 units a
// pixel), and the dialog's body is 8 x 4 pixels. Before the slide it sits 920 units down, out of
// sight; after it the body is drawn in the middle, as its box must give.
#include "../../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Input/InputManager.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "Scene/DelayedCallManager.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Testing/FakeClock.h"
#include "Testing/LogCapture.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using OndraEngine::Color;
using OndraEngine::Vector3;
using Vorn::Tarnwick::UIIoC::Game::Common::Dialogs::UpTweenedDialogAppearance;
using Pixel = std::array<int, 4>;
using Picture = std::vector<Pixel>; // rows from the bottom

// The display is 16 pixels high, so one pixel spans 1136 / 16 = 71 units. The camera, the UI root
// and the row arithmetic in the test all rest on this height; a new value also means new numbers
// for the 71, 568 and 142 written out below.
constexpr int kRootHeight = 1136;
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

// Returns an owning reference. Call sites pass S("...").Get(), which works because the temporary
// lives until the end of the full expression; the raw pointer must not be stored beyond that
// without a reference of its own.
ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Handed to the runtime as the callback that fills the "UiShellMesa" image, so widgets, view
// models, views and tweened dialogs all end up in one image. A script class the dialog comes to
// need from another module has to be registered here too.
void RegisterSlideClasses(ferrox::Image& image) {
    RegisterWidgetKitClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
    Vorn::Tarnwick::UIIoC::Game::Common::Dialogs::RegisterTweenedDialogClasses(image);
}

// Fixture that boots the engine and script runtime on top of the device fixture, then gives the
// test three tools: Frame moves time on, Draw renders the present state without moving time, and
// ExpectPicture compares the result with a picture made by Box.
class DialogSlideMesaTest : public GLES20DeviceTest {
protected:
    // Runs once for the suite, while worlds, managers and scene objects are built anew for each
    // test. The bindings are registered before the runtime starts.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        // Static, so the array outlives this call. Its image names return with ".dll" added in
        // m_AssemblyNames, and the two lists have to be kept in step.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"UiShellMesa", &RegisterSlideClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        // The base fixture goes first, and TearDown calls its counterpart last, so everything made
        // here lives within the device's lifetime.
        GLES20DeviceTest::SetUp();
        EngineWorldOptions options;
        options.modules = {&FerroxModule(),          &ScriptBindingsModule(),
                           &TextureBindingsModule(), &ShaderBindingsModule(),
                           &MeshesModule(),          &MeshBindingsModule(),
                           &CameraBindingsModule(),  &LightsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            // This capture ends with the enclosing block, before the longer-lived one in the log
            // member begins.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiShellMesa.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        // The frame clock the tweens and coroutines run on.
        SetFakeClock(0.0);
        // Time comes from the fake clock, so the tween's progress depends on how many times Frame
        // is called and not on how fast the machine runs. TearDown takes the source out again.
        SetTimeSinceStartupSource(&FakeClockNow);
        // The order matters: the SetManagerInContext calls below pick these objects by index, so a
        // class inserted in the middle would shift the later ones into the wrong slots.
        for (int classID : {TimeManager::kClassID, DelayedCallManager::kClassID,
                            InputManager::kClassID, BuildSettings::kClassID})
            managers.push_back(CreateGameManagerFromCode(classID));
        SetManagerInContext(kTimeManager, managers[0]);
        SetManagerInContext(kDelayedCallManager, managers[1]);
        SetManagerInContext(kInputManager, managers[2]);
        SetManagerInContext(kBuildSettings, managers[3]);
        // A mapper is made just when none is there. A non-null mapper member therefore means that
        // this fixture installed it, and TearDown clears the slot in that case alone.
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        std::ifstream in(std::string(VORN_UI_WIDGET_SHADERS_DIR) + "/UI-TransparentColored.shader");
        std::stringstream text;
        text << in.rdbuf();
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        ASSERT_TRUE(shader->SetScript(text.str()));
        // Must be the same name that SmallDialog passes to Shader::Find, and must be added after a
        // mapper is in place.
        GetScriptMapper()->AddShader(shader, "Unlit/Transparent Colored");
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        log = std::make_unique<EngineLogCapture>();
        Frame();
        Frame();

        // The camera sees the whole root: kRootHeight units over the display's height.
        auto eye = OndraEngine::GameObject::New(S("Eye").Get());
        camera = eye->AddComponent<OndraEngine::Camera>();
        camera->set_orthographic(true);
        // Half the visible height: the view runs from -568 to 568 units vertically and, as the
        // window is square, horizontally as well.
        camera->set_orthographicSize(kRootHeight / 2.0f);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(10.0f);
        camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color(0, 0, 0, 1));
        eye->get_transform()->set_position(Vector3(0, 0, -5));
        root = OndraEngine::GameObject::New(S("UI2D").Get());
        auto uiRoot = root->AddComponent<UIRoot>();
        uiRoot->scalingStyle = UIRootScaling::FixedSize;
        uiRoot->manualHeight = kRootHeight;
        panel = root->AddComponent<UIPanel>();
    }
    // Takes things down from the outside in: the scene root first, while managers, scripts and
    // world still exist, then the managers and the time source, then the script manager, the world
    // and at last the device.
    void TearDown() override {
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
        camera = nullptr;
        panel = nullptr;
        log.reset();
        ResetLastScriptPass();
        if (mapper != nullptr) {
            SetManagerInContext(kScriptMapper, nullptr);
            mapper = nullptr;
        }
        for (Object* m : managers)
            DestroySingleObject(m);
        managers.clear();
        SetTimeSinceStartupSource(nullptr);
        DestroySingleObject(manager);
        world.reset();
        GLES20DeviceTest::TearDown();
    }
    // The clock moves before the loop runs, so the loop already sees the new time. One call is
    // 0.02 s, which makes a 0.25 s slide last 12.5 frames.
    static void Frame() {
        AdvanceFakeClock(0.02);
        PlayerLoop(false, false, nullptr);
    }
    // Refreshes the panel first so that the render shows the widgets' current state, and reads
    // pixels back after presenting. Pixel (x, y) lands at index y * kSize + x, the layout Box and
    // ExpectPicture share.
    Picture Draw() {
        panel->Refresh();
        device->BeginFrame();
        camera->Render();
        device->EndFrame();
        device->PresentFrame();
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(DisplayPixel(x, y));
        return picture;
    }
    // The reference: black with the box [x0, x1) x [y0, y1) (pixels from the bottom left).
    static Picture Box(Pixel inside, int x0, int y0, int x1, int y1) {
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : kBlack);
        return picture;
    }
    static void ExpectPicture(const Picture& got, const Picture& want) {
        int wrong = 0;
        // Stops after eight wrong pixels to keep a failed run readable. Channels 0 to 2 are
        // compared exactly; alpha is left out.
        for (int i = 0; i < kSize * kSize && wrong < 8; ++i)
            for (int c = 0; c < 3; ++c)
                if (got[size_t(i)][size_t(c)] != want[size_t(i)][size_t(c)]) {
                    ADD_FAILURE() << "pixel (" << i % kSize << ", " << i / kSize << ") channel "
                                  << c << ": " << got[size_t(i)][size_t(c)] << " for "
                                  << want[size_t(i)][size_t(c)];
                    ++wrong;
                    // One report per pixel is enough, so the remaining channels are skipped.
                    break;
                }
    }
    // A small dialog as its prefab has it: the up-tweened appearance with its position tween and
    // tween player, a bounding widget, and a green body of 568 x 284 units.
    ferrox::Ref<UpTweenedDialogAppearance> SmallDialog() {
        auto go = OndraEngine::GameObject::New(S("ConfirmationDialog").Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        auto tween = go->AddComponent<TweenPosition>();
        // Switched off at creation, so the tween does not start moving the dialog by itself before
        // Open.
        tween->set_enabled(false);
        auto a = go->AddComponent<UpTweenedDialogAppearance>();
        a->tweenPlayer = go->AddComponent<UIPlayTween>();
        a->tweenPosition = tween;
        auto bounds = OndraEngine::GameObject::New(S("Bounds").Get());
        bounds->get_transform()->SetParent(go->get_transform().Get(), false);
        a->boundingWidget = bounds->AddComponent<UIWidget>();
        auto bodyObject = OndraEngine::GameObject::New(S("Body").Get());
        bodyObject->get_transform()->SetParent(go->get_transform().Get(), false);
        auto body = bodyObject->AddComponent<UITexture>();
        texture = ferrox::New<OndraEngine::Texture2D>();
        texture->Ctor(1, 1);
        // A single white texel leaves the widget's own green as the body's colour, which lets the
        // test compare with kGreen exactly.
        texture->SetPixel(0, 0, Color(1, 1, 1, 1));
        texture->Apply(false, false);
        material = OndraEngine::Material::New(
            OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
        material->set_mainTexture(texture.Get());
        body->set_material(material);
        body->set_width(568);
        body->set_height(284);
        body->set_color(Color(0, 1, 0, 1));
        // The dialog is handed over inactive, with all its parts already wired; the caller sets
        // limits and duration and then calls Open.
        go->SetActive(false);
        return a;
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    ScriptMapper* mapper = nullptr;
    std::vector<Object*> managers;
    ferrox::Ref<OndraEngine::Camera> camera;
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<OndraEngine::Texture2D> texture;
    ferrox::Ref<OndraEngine::Material> material;
};

TEST_F(DialogSlideMesaTest, ASmallDialogSlidesUpFromBelowIntoTheMiddle) {
    auto dialog = SmallDialog();
    // As the small up-tweened factory sets it: the whole height, 0.25 s, from 920 units down.
    dialog->SetVerticalLimits(0, 0);
    dialog->SetTweenDuration(Vorn::Tarnwick::UIIoC::Game::Common::kDialogTweenDuration);
    // At -920 the body's upper edge is at -920 + 142 = -778, well under the screen's lower edge at
    // -568, so nothing of it shows.
    dialog->SetTweenLimits(-920, 0);
    dialog->Open();
    // Two frames pass before the slide starts: the dialog is still below the screen.
    Frame();
    ExpectPicture(Draw(), Box(kBlack, 0, 0, 0, 0));
    // Midway: the rows whose centres the body (284 units high around its position) covers.
    for (int i = 0; i < 6; ++i)
        Frame();
    // Draw does not advance the clock, so the position read here is the one the picture below is
    // drawn from.
    const float y = dialog->get_transform()->get_localPosition().y;
    ASSERT_GT(y, -920.0f);
    // Below -142 the body's upper edge, y + 142, is still under the middle of the screen, so the
    // slide cannot have finished.
    ASSERT_LT(y, -142.0f);
    int top = 0;
    // Row centres lie at (row + 0.5) * 71 - 568, that is -532.5, -461.5, -390.5, -319.5 and so on.
    // With y = -500, for example, the upper edge is at -358, rows 0 to 2 are covered and top
    // becomes 3.
    while (top < kSize && (top + 0.5f) * 71.0f - 568.0f <= y + 142.0f)
        ++top;
    EXPECT_GT(top, 0) << "part of the body is in sight";
    ExpectPicture(Draw(), Box(kGreen, 4, 0, 12, top));
    // Twenty frames add 0.4 s, more than the whole 0.25 s slide, so the exact end position can be
    // expected.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(dialog->get_transform()->get_localPosition().y, 0.0f);
    // 568 x 284 units in the middle of the display: pixels 4..12 across, 6..10 up.
    ExpectPicture(Draw(), Box(kGreen, 4, 6, 12, 10));
}

} // namespace
