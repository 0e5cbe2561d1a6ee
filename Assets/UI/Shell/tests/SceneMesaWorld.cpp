/*
 * Boots an engine world with scripts for each picture test, runs frames on a fake clock and reads
 * render textures back as pixels. The script run time is started once for the suite, while the
 * world, managers, shaders and screen are built again for each test. Building goes from the device
 * up to the shaders and ends with two frames; TearDown takes it apart, with the world and the
 * device last. Shaders reach the scripts through the mapper, which has to be in the context before
 * the first one is loaded.
 */
#include "SceneMesaWorld.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Input/InputManager.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/PostProcessShaders.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Scene/DelayedCallManager.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Testing/FakeClock.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "UI/Shell/Scene/SceneBehaviours.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <fstream>
#include <sstream>

namespace SceneMesaTesting {

namespace {

void RegisterSceneMesaClasses(ferrox::Image& image) {
    RegisterWidgetKitClasses(image);
    PostProcessing::RegisterPostProcessingClasses(image);
    Vorn::Tarnwick::UIIoC::Game::Common::RegisterSceneBehaviourClasses(image);
}

} // namespace

// The script bindings are registered before the run time starts. The two image names here must
// match the ".dll" names that SetUp gives to the FerroxManager.
void SceneMesaTest::SetUpTestSuite() {
    AddScriptBindingRegistrations();
    static const ferrox::ImageDefinition images[] = {
        {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
        {"UiShellSceneMesa", &RegisterSceneMesaClasses}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

void SceneMesaTest::SetUp() {
    GLES20DeviceTest::SetUp();
    EngineWorldOptions options;
    options.modules = {&FerroxModule(),         &ScriptBindingsModule(),
                       &TexturesModule(),       &TextureBindingsModule(),
                       &ShadersModule(),        &ShaderBindingsModule(),
                       &RenderTexturesModule(), &RenderTextureBindingsModule(),
                       &MeshesModule(),         &MeshBindingsModule(),
                       &CameraBindingsModule(), &LightsModule()};
    world = std::make_unique<EngineWorld>(options);
    ASSERT_TRUE(world->IsBooted());
    RegisterInternalCallsAndModules();
    {
        // The capture lives for this block, so messages from loading the assemblies stay out of
        // the log the tests look at.
        EngineLogCapture quiet;
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiShellSceneMesa.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // The clock is set and made the time source before the TimeManager is created, so that manager
    // never sees real time.
    SetFakeClock(0.0);
    SetTimeSinceStartupSource(&FakeClockNow);
    // The order of this list matters: the lines below pick the managers by index, 0 for time up to
    // 3 for build settings.
    for (int classID : {TimeManager::kClassID, DelayedCallManager::kClassID, InputManager::kClassID,
                        BuildSettings::kClassID})
        managers.push_back(CreateGameManagerFromCode(classID));
    SetManagerInContext(kTimeManager, managers[0]);
    SetManagerInContext(kDelayedCallManager, managers[1]);
    SetManagerInContext(kInputManager, managers[2]);
    SetManagerInContext(kBuildSettings, managers[3]);
    mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
    SetManagerInContext(kScriptMapper, mapper);
    // The slot refers to the fixture's own screen member, so TearDown has to reset it before the
    // fixture goes away. Tests change the size through screen.width and screen.height.
    PlayerScreenModuleSlot().Install(&screen);
    const std::string post = VORN_POSTPROCESSING_SHADERS_DIR;
    for (const char* file : {"Copy.shader", "SeparableGaussianBlur.shader",
                             "SeparableGaussianBlurDirtyLensGlare.shader", "Brightness.shader",
                             "DepthOfFieldCopy.shader", "DebugOutput.shader"})
        ASSERT_NE(LoadShader(post + "/" + file), nullptr) << file;
    {
        // This shader's text comes from code and not from a shader file, so LoadShader cannot be
        // used and its steps are repeated here.
        auto* compose = CreateObjectOfClass<Shader>(Shader::kClassID);
        EngineLogCapture quiet;
        ASSERT_TRUE(compose->SetScript(PostProcessing::ComposeShaderText()));
        mapper->AddShader(compose, compose->GetScriptClassName());
    }
    ASSERT_NE(LoadShader(std::string(VORN_UI_WIDGET_SHADERS_DIR) + "/UI-TransparentColored.shader"),
              nullptr);
    ASSERT_NE(
        LoadShader(std::string(VORN_UI_SHELL_SCENE_SHADERS_DIR) + "/BlurBackgroundPass.shader"),
        nullptr);
    GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
    // Starts after the loading is done, so it holds messages of the frames and of the test body.
    log = std::make_unique<EngineLogCapture>();
    // Each frame adds 0.02 s, so a test body begins with the clock at 0.04.
    Frame();
    Frame();
}

// The log goes first, so messages of the teardown are not collected. The active render texture and
// the last pass are dropped before the objects behind them, and the time source is removed after
// the managers that read it.
void SceneMesaTest::TearDown() {
    log.reset();
    PlayerScreenModuleSlot().Reset();
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    ResetLastScriptPass();
    SetManagerInContext(kScriptMapper, nullptr);
    mapper = nullptr;
    for (Object* m : managers)
        DestroySingleObject(m);
    managers.clear();
    SetTimeSinceStartupSource(nullptr);
    DestroySingleObject(manager);
    world.reset();
    GLES20DeviceTest::TearDown();
}

// Time moves before the loop runs, so the frame already sees the new time.
void SceneMesaTest::Frame() {
    AdvanceFakeClock(0.02);
    PlayerLoop(false, true, nullptr);
}

// The shader is registered under the name written in its text, not under its path. A text that
// SetScript rejects gives null and nothing is registered; parse messages are swallowed by the
// capture, so callers must check the result.
Shader* SceneMesaTest::LoadShader(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    EngineLogCapture quiet;
    if (!shader->SetScript(text.str()))
        return nullptr;
    mapper->AddShader(shader, shader->GetScriptClassName());
    return shader;
}

// A texture without a native counterpart gives an empty vector, so check the size before indexing.
// Pixel (x, y) is at y * width + x; for a width of 16, (3, 2) is element 35.
std::vector<Pixel> SceneMesaTest::ReadPixels(OndraEngine::RenderTexture* texture) {
    RenderTexture* native = PostProcessingTesting::NativeRenderTexture(texture);
    std::vector<Pixel> out;
    if (native == nullptr)
        return out;
    const int w = native->GetWidth(), h = native->GetHeight();
    RenderTexture::SetActive(native, 0, -1, 0);
    // SetActive alone leaves the target pending; it must be bound before the direct GL read, or
    // the pixels would come from the previous target.
    device->BindPendingRenderTarget();
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    // Rows are packed without padding, which matches the buffer of width * height * 4 bytes: 16 by
    // 16 needs 1024.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    for (size_t i = 0; i < bytes.size(); i += 4)
        out.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    return out;
}

} // namespace SceneMesaTesting
