// An icon cut out of an atlas drawn on the OpenGL ES 2.0 device over Mesa's software
// rasteriser: the registry's rectangle mapped into the sprite's area of the atlas texture.
#include "../../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/DI/DIRegistration.h"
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
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Shell/Icons/IconAsset.h"
#include "UI/Shell/Icons/IconServices.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Resources/TextAsset.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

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
namespace Asset = Vorn::Tarnwick::UIIoC::Game::Common::Asset;
namespace DLC = Vorn::ClientKit::DLC;
using Pixel = std::array<int, 4>;
using Picture = std::vector<Pixel>; // rows from the bottom

// The camera's view, the UI root and the icon's sides all use this one number, so changing it
// keeps them in step; giving one of them another value would stop the icon from filling the
// display exactly.
constexpr int kRootHeight = 1136;
// Channels run from 0 to 255 in the order red, green, blue, alpha, so this matches Color(0, 0, 1,
// 1) in the atlas. The alpha is never compared.
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Fills the second script image, the one SetUpTestSuite names "UiShellIconsMesa", with the widget,
// operation, serializer, view and icon classes the test works with.
void RegisterIconPictureClasses(ferrox::Image& image) {
    RegisterWidgetKitClasses(image);
    Vorn::AOps::RegisterAOpsClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
    Vorn::Tarnwick::UIIoC::Game::Common::RegisterAssetFactoryClasses(image);
    Asset::RegisterIconClasses(image);
}

// The script runtime is started once for the suite, while each test gets its own engine world,
// managers, camera and UI root on top of the device. SetUp builds these from the bottom up and
// TearDown takes them apart while the layers beneath still stand.
class AtlasIconMesaTest : public GLES20DeviceTest {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"UiShellIconsMesa", &RegisterIconPictureClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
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
            // This capture lives only for the block, so it has ended before the longer one stored
            // in log begins.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            // The outer names are those of the two images in SetUpTestSuite with ".dll" added, so
            // a renamed image has to be renamed here too. The slot between them stays empty.
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiShellIconsMesa.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        // The frame clock the tweens and coroutines run on.
        SetFakeClock(0.0);
        // Engine time is read from the fake clock from here on, before the time manager is
        // created. TearDown puts the source back to null so that later tests do not inherit it.
        SetTimeSinceStartupSource(&FakeClockNow);
        // The order of this list matters: the lines below pick the managers by index, so a class
        // inserted in the middle would put the wrong object into a context slot.
        for (int classID : {TimeManager::kClassID, DelayedCallManager::kClassID,
                            InputManager::kClassID, BuildSettings::kClassID})
            managers.push_back(CreateGameManagerFromCode(classID));
        SetManagerInContext(kTimeManager, managers[0]);
        SetManagerInContext(kDelayedCallManager, managers[1]);
        SetManagerInContext(kInputManager, managers[2]);
        SetManagerInContext(kBuildSettings, managers[3]);
        // A mapper is made only when the context has none. The member stays null otherwise, which
        // is how TearDown knows whether the slot is its own to clear.
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        std::ifstream in(std::string(VORN_UI_WIDGET_SHADERS_DIR) + "/UI-TransparentColored.shader");
        std::stringstream text;
        text << in.rdbuf();
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        ASSERT_TRUE(shader->SetScript(text.str()));
        // The test finds the shader by this exact name, once for the atlas material and once for
        // the widget.
        GetScriptMapper()->AddShader(shader, "Unlit/Transparent Colored");
        // The window is square, so the camera covers as many units across as it does in height.
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        log = std::make_unique<EngineLogCapture>();
        Frame();
        Frame();

        // The camera sees the whole root: kRootHeight units over the display's height.
        auto eye = OndraEngine::GameObject::New(S("Eye").Get());
        camera = eye->AddComponent<OndraEngine::Camera>();
        camera->set_orthographic(true);
        // The orthographic size is half the visible height: 1136 / 2 = 568, so the view runs from
        // -568 to 568 around the camera.
        camera->set_orthographicSize(kRootHeight / 2.0f);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(10.0f);
        camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        // Opaque black appears nowhere in the expected picture, so any part of the display the
        // icon leaves uncovered fails the comparison.
        camera->set_backgroundColor(Color(0, 0, 0, 1));
        // From z = -5, with clip planes at 0.1 and 10, the visible depth is -4.9 to 5, which holds
        // the UI at z = 0.
        eye->get_transform()->set_position(Vector3(0, 0, -5));
        root = OndraEngine::GameObject::New(S("UI2D").Get());
        auto uiRoot = root->AddComponent<UIRoot>();
        uiRoot->scalingStyle = UIRootScaling::FixedSize;
        uiRoot->manualHeight = kRootHeight;
        panel = root->AddComponent<UIPanel>();
    }
    void TearDown() override {
        // The root is still null when SetUp stopped at one of its assertions, because gtest calls
        // TearDown in that case as well.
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
        // The script manager was created before the other managers and is destroyed after them,
        // while the world still exists.
        DestroySingleObject(manager);
        world.reset();
        GLES20DeviceTest::TearDown();
    }
    // The clock moves before the loop runs, so each frame sees 0.02 seconds pass.
    static void Frame() {
        AdvanceFakeClock(0.02);
        PlayerLoop(false, false, nullptr);
    }
    // No player loop runs here, so the panel is refreshed by hand before the camera renders.
    // Pixels are read only after the frame is presented, row by row, which puts pixel (x, y) at
    // index y * kSize + x.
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
    // Both pictures must hold kSize * kSize pixels, as they are indexed without a size check. Red,
    // green and blue have to match exactly, with no tolerance. The scan stops after eight wrong
    // pixels to keep a broken picture from flooding the output.
    static void ExpectPicture(const Picture& got, const Picture& want) {
        int wrong = 0;
        for (int i = 0; i < kSize * kSize && wrong < 8; ++i)
            for (int c = 0; c < 3; ++c)
                if (got[size_t(i)][size_t(c)] != want[size_t(i)][size_t(c)]) {
                    ADD_FAILURE() << "pixel (" << i % kSize << ", " << i / kSize << ") channel "
                                  << c << ": " << got[size_t(i)][size_t(c)] << " for "
                                  << want[size_t(i)][size_t(c)];
                    ++wrong;
                    // Leaves the channel loop, so a pixel is reported once, by its first wrong
                    // channel.
                    break;
                }
    }
    // TearDown resets this by hand, since member destructors run only after the device's own
    // TearDown has finished.
    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    ScriptMapper* mapper = nullptr;
    std::vector<Object*> managers;
    ferrox::Ref<OndraEngine::Camera> camera;
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<UIPanel> panel;
};

// An atlas of 4 x 4 pixels: red on the left half; the sprite "agent" is the right half, blue
// and white above, green and yellow below. The registry crops the upper half of the agent's
// picture, so the whole display shows blue on its left half and white on its right.
TEST_F(AtlasIconMesaTest, AnAtlasIconShowsTheCroppedPartOfItsSprite) {
    auto atlasTexture = ferrox::New<OndraEngine::Texture2D>();
    atlasTexture->Ctor(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            Color c(1, 0, 0, 1);
            // Row 0 is the bottom. Rows 2 and 3 read red, red, blue, white; rows 0 and 1 read red,
            // red, green, yellow. Each way of cutting out the wrong area therefore brings in a
            // telltale colour: red for a lost sprite offset, green or yellow for the wrong half.
            if (x >= 2 && y >= 2)
                c = x == 2 ? Color(0, 0, 1, 1) : Color(1, 1, 1, 1);
            else if (x >= 2)
                c = x == 2 ? Color(0, 1, 0, 1) : Color(1, 1, 0, 1);
            atlasTexture->SetPixel(x, y, c);
        }
    // The crop is only two texels wide and is stretched over the whole display. Point filtering
    // keeps the edge between them sharp; smoothing would blend blue into white and break the exact
    // comparison.
    atlasTexture->set_filterMode(OndraEngine::FilterMode::Point);
    atlasTexture->Apply(false, false);
    auto atlasObject = OndraEngine::GameObject::New(S("AgentsAtlas").Get());
    auto atlas = atlasObject->AddComponent<UIAtlas>();
    atlas->material = OndraEngine::Material::New(
        OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
    atlas->material->set_mainTexture(atlasTexture.Get());
    atlas->mSprites = System::Collections::Generic::List<ferrox::Ref<UISpriteData>>::New();
    auto sprite = ferrox::New<UISpriteData>();
    sprite->name = S("agent");
    // Columns 2 and 3 over all four rows. As the sprite is as tall as the atlas, it makes no
    // difference here whether y counts from the top or the bottom.
    sprite->x = 2;
    sprite->y = 0;
    sprite->width = 2;
    sprite->height = 4;
    atlas->mSprites->Add(sprite);

    auto* registryText = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    // The rectangle spans the full width and the upper half of the sprite's height, so rows 2 and
    // 3 remain. In texture coordinates the sprite covers 0.5 to 1 across and 0 to 1 upwards, and
    // the crop narrows the latter to 0.5 to 1. The id and type are the ones asked of
    // CreateIconAsset below.
    registryText->SetScriptDirect(
        R"({"images":[{"id":"agent","type":"face","left":0,"top":0,"width":100,"height":50}]})");
    // The registry text is created as a native object, while the icon service takes the script
    // object that wraps it.
    auto registry =
        OndraEngine::As<OndraEngine::TextAsset>(GetScriptingWrapperForObject(registryText));
    auto serializer = Vorn::ClientKit::Serialization::MarlJSONSerializer::New(
        nullptr, std::vector<const ferrox::Class*>{});
    ferrox::ObjectRef service =
        Asset::DlcIconService::New(S("").Get(), registry.Get(), serializer.Get(), "agents");
    // The texture is listed inside an Atlas element, which is why the icon is expected to come
    // through the atlas loader below and not the texture loader, which has nothing to give.
    auto map = std::make_shared<DLC::AssetsMap>(
        R"(<AssetsMap><Pack name="p" hash="1" size="1"><Atlas name="agents_atlas">)"
        R"(<Texture name="agent" ext=".png" /></Atlas></Pack></AssetsMap>)");
    auto ready = std::make_shared<DLC::AssetProgress>();
    // The service and the atlas come from constant operations, which already hold their results,
    // so the whole load can be checked at once without running any frames.
    auto load = Asset::IconAsset::CreateIconAsset(
        "agent", "face", map,
        Vorn::AOps::Operation::ConstantFunc<Asset::Progress, ferrox::ObjectRef>(ready, service, {}),
        [](const std::string&) -> std::shared_ptr<DLC::TextureLoad> { return nullptr; },
        [ready, atlas](const std::string& name) -> std::shared_ptr<DLC::AtlasLoad> {
            // The name passed in is the atlas's from the map, not the icon's. EXPECT is used
            // because gtest's ASSERT cannot return from a lambda that yields a value.
            EXPECT_EQ(name, "agents_atlas");
            return Vorn::AOps::Operation::ConstantFunc<Asset::Progress,
                                                       ferrox::Ref<OndraEngine::Object>>(ready,
                                                                                         atlas, {});
        });
    ASSERT_TRUE(load->isFinished());
    // A finished load may still have failed, so the exception is checked separately before the
    // result is used.
    ASSERT_FALSE(load->exception());

    auto iconObject = OndraEngine::GameObject::New(S("Icon").Get());
    // Under the root the icon belongs to the panel that Draw refreshes, and it is destroyed
    // together with the root.
    iconObject->get_transform()->SetParent(root->get_transform().Get(), false);
    auto widget = iconObject->AddComponent<UITexture>();
    widget->set_shader(OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()));
    // At 1136 by 1136 units the widget fills the square view, so each of the crop's two columns
    // takes half of the display's width.
    widget->set_width(kRootHeight);
    widget->set_height(kRootHeight);
    Asset::SetDefault(widget.Get(), load->result().Get());

    Picture want;
    // The colour depends on x alone because both rows of the crop are alike. The loops run in the
    // same order as in Draw, so equal indexes mean the same pixel.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            want.push_back(x < kSize / 2 ? kBlue : kWhite);
    ExpectPicture(Draw(), want);
    // The atlas object was never placed under the root, so destroying the root in TearDown would
    // not take it along. It goes only after the picture has been drawn from its texture.
    OndraEngine::Object::DestroyImmediate(atlasObject.Get());
}

} // namespace
