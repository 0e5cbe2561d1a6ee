// A 960 x 640 post-processed frame on the OpenGL ES 2.0 device over llvmpipe (bloom at
// quarter size, colour correction and vignetting: four draws) against one full-screen blit
// of the same frame through the copy shader. Each iteration waits for the device.
#include "Core/BaseObject/ObjectModelModule.h"
#include "Ferrox/InternalCallConventions.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessProgram.h"
#include "PostProcessing/PostProcessShaders.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Scene/DestroyObject.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Textures/RenderTexture.h"

#include "../../Assets/PostProcessing/tests/ScriptBridge.h"
#include "../../Assets/PostProcessing/tests/ScriptHandles.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace PostProcessing;
using namespace PostProcessingTesting;

namespace {

// Used for both textures and for the screen size the post-processing is told, so all three always
// agree.
constexpr int kW = 960, kH = 640;

// Returns null when the shader text is rejected. For the compose shader that null reaches Setup,
// which then leaves `ok` false.
Shader* Load(const std::string& text) {
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    EngineLogCapture quiet;
    return shader->SetScript(text) ? shader : nullptr;
}

// The directory is a macro the build has to define. A file that can't be opened raises no error
// here and gives an empty string.
std::string ReadShader(const char* file) {
    std::ifstream in(std::string(VORN_POSTPROCESSING_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Brings up context, engine, device, shaders and textures for one benchmark run and takes them
// down again. The constructor returns early when a step fails, so callers have to test `ok` before
// they use anything else.
struct Setup {
    std::unique_ptr<EngineWorld> world;
    HeadlessDisplayGLES20 display;
    Shader* compose = nullptr;
    // Engine objects: their script handles stay bound to them.
    OndraEngine::RenderTexture* frame = nullptr;
    OndraEngine::RenderTexture* target = nullptr;
    PostProcessingTesting::ScriptBridge bridge;
    bool ok = false;
    // The shaders it loaded, destroyed with it: the engine's shutdown leaves alive objects
    // alone, and every run of a benchmark makes a new setup.
    std::vector<Shader*> shaders;

    // Returns its argument, so it fits between Load and bridge.Index in one expression. A null is
    // passed through but not stored, which keeps the destructor's list free of nulls.
    Shader* Loaded(Shader* shader) {
        if (shader != nullptr)
            shaders.push_back(shader);
        return shader;
    }

    Setup() {
        // The context comes first because the OpenGL ES device is started on top of it. If this
        // fails, `world` is still null and the destructor has nothing to undo.
        if (!HeadlessEGLContext::Get().Create(2, true))
            return;
        // The colour correction is script code: it runs over the bridge.
        if (!PostProcessingTesting::ScriptBridge::RuntimeStarted())
            return;
        EngineWorldOptions options;
        options.modules = PostProcessingTesting::ScriptBridge::Modules();
        options.modules.insert(options.modules.end(),
                               {&GfxDeviceGLES20Module(), &ObjectModelModule(), &ShadersModule(),
                                &RenderTexturesModule()});
        world = std::make_unique<EngineWorld>(options);
        {
            EngineLogCapture quiet;
            if (!world->IsBooted() || !InitializeGfxDevice())
                return;
        }
        bridge.Attach();
        // Set before the first shader is loaded, so it holds for all of them.
        gGraphicsCaps.hasProgramBinaryCache = false;
        // The display can be small, since both benchmarks draw into the 960 x 640 target texture
        // and not to the display.
        if (!display.Create(64, 64, true))
            return;
        // Stays open until the destructor calls EndFrame, so all iterations of a run lie within
        // one device frame.
        GetGfxDevice().BeginFrame();
        for (const char* file :
             {"Copy.shader", "SeparableGaussianBlur.shader", "Brightness.shader"})
            bridge.Index(Loaded(Load(ReadShader(file))));
        compose = bridge.Index(Loaded(Load(ComposeShaderText())));
        PostProcessManager::SetScreenSize(kW, kH);
        ferrox::Ref<OndraEngine::RenderTexture> made;
        // `made` is used for both textures. The plain pointer has to be taken from it before the
        // second call puts another texture there.
        RenderTextureManager::CreateRenderTexture(made, "frame", kW, kH,
                                                  OndraEngine::RenderTextureFormat::ARGB32, 16,
                                                  OndraEngine::FilterMode::Bilinear);
        frame = made.Get();
        RenderTextureManager::CreateRenderTexture(made, "target", kW, kH,
                                                  OndraEngine::RenderTextureFormat::ARGB32, 0,
                                                  OndraEngine::FilterMode::Bilinear);
        target = made.Get();
        ok = compose != nullptr && frame != nullptr && target != nullptr;
    }
    // Undoes the constructor roughly in reverse. The destructor also runs after an early return in
    // the constructor, hence the check for a missing world.
    ~Setup() {
        if (world == nullptr)
            return;
        PostProcessManager::ResetScreenSize();
        // The last pass may have left one of the textures active, so it is unbound before the
        // textures are destroyed.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->DestroyAll();
        for (OndraEngine::RenderTexture* texture : {frame, target})
            if (Object* native = ScriptingObjectToObject(texture, ClassID_RenderTexture))
                DestroyObjectHighLevel(native);
        GetGfxDevice().EndFrame();
        display.Destroy();
        bridge.Detach();
        for (Shader* shader : shaders)
            DestroyObjectHighLevel(shader);
        // Reset by hand because members are destroyed only after this body has run, and that would
        // be after the device has been shut down.
        world.reset();
        EngineLogCapture quiet;
        ShutdownGfxDevice();
    }
};

// Blocks until the device has completed all commands issued so far. Without it the loops would
// mostly time the submission of commands, not the drawing.
void Finish() {
    gGL.glFinish();
}

void PostProcessedFrame(benchmark::State& state) {
    Setup setup;
    if (!setup.ok) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    // `held` owns the configuration, and the reference below is valid only as long as it lives.
    ferrox::Ref<PostProcessConfiguration> held = ferrox::New<PostProcessConfiguration>();
    PostProcessConfiguration& config = *held;
    config.AddComponent<BloomPostEffectSettings>();
    config.AddComponent<ColorCorrectionPostEffectSettings>();
    config.AddComponent<VignettingPostEffectSettings>();
    PostProcessProgram program(ScriptShader(setup.compose), &config, nullptr);
    // The wrappers are made once, outside the loop, and have to outlive it, since Execute gets
    // plain pointers to them.
    auto source = RenderTextureWrapper::WrapSingleRenderTexture(setup.frame);
    auto destination = RenderTextureWrapper::WrapSingleRenderTexture(setup.target);
    // An update before the timing, so that work needed only the first time is not counted. The
    // update inside the loop is part of the cost of a frame.
    program.Update(&config);
    for (auto _ : state) {
        program.Update(&config);
        program.Execute(&config, source.get(), nullptr, destination.get());
        Finish();
    }
    state.counters["draws"] = double(program.MaxPassCount() + 1);
}
// Real time is used because llvmpipe draws on worker threads: while the benchmark's thread waits
// in glFinish, its own CPU time would miss that work.
BENCHMARK(PostProcessedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void FullScreenBlit(benchmark::State& state) {
    Setup setup;
    if (!setup.ok) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    // Depends on Setup having loaded Copy.shader, because the shader is looked up by name and the
    // result is dereferenced at once.
    Ondra::Material* copy = Ondra::Material::CreateMaterial(
        *FindShaderByName("Kelmira/Post Effect/Copy"), kHideAndDontSave);
    auto source = RenderTextureWrapper::WrapSingleRenderTexture(setup.frame);
    auto destination = RenderTextureWrapper::WrapSingleRenderTexture(setup.target);
    for (auto _ : state) {
        RenderTextureManager::Blit(source.get(), destination.get(), ScriptMaterial(copy), 0);
        Finish();
    }
    state.counters["draws"] = 1;
    // Destroyed while `setup` is still alive, so the material goes before its shader and the
    // device.
    DestroyObjectHighLevel(copy);
}
BENCHMARK(FullScreenBlit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
