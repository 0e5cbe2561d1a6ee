/*
 * Builds the fixture that post-processing tests derive from: it attaches the script bridge,
 * registers three spy effects by name, loads the shaders and fixes the screen size. The spies
 * append to one shared log, so a test can compare the order of calls across several effects.
 * Registrations, shader keywords, screen size and log are state outside the fixture object, so
 * TearDown puts them back before the base world goes down.
 */
#pragma once
// The render-texture world (recording device) over the script bridge, with the
// post-processing's shaders loaded and a spy effect class that writes down what the program
// asks of it.

#include "Meshes/MeshesModule.h"
#include "PostProcessing/PostEffect.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/PostProcessShaders.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Testing/LogCapture.h"
#include "engine-api/Shaders/Material.h"

#include "ScriptBridge.h"
#include "ScriptHandles.h"

#include "../../../Runtime/RenderTextures/tests/RenderTextureTestWorld.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace PostProcessingTesting {

// The function is inline, so each source file that includes this header gets the same vector.
// Entries pile up until someone clears it.
inline std::vector<std::string>& SpyLog() {
    static std::vector<std::string> log;
    return log;
}

// An entry is the type, a colon and the event, for example "SpyA:pass0". Asking for the class name
// or the pass count leaves no entry.
class SpyEffect final : public PostProcessing::PostEffect {
public:
    // Keeps the pointer, not a copy, so the text must outlive the effect; the fixture passes
    // string literals.
    explicit SpyEffect(const char* type) : _type(type) {}
    const char* ClassName() const override { return _type; }
    void Init(PostProcessing::PostEffectSettings* settings, OndraEngine::Camera*,
              PostProcessing::RenderTextureManager&) override {
        // The cast is unchecked: a spy must be given SpySettings. The pass count is read only
        // here, so changing it in the settings later has no effect until the next Init.
        _passes = static_cast<SpySettings*>(settings)->passes;
        Log("init");
    }
    void Destroy() override { Log("destroy"); }
    void Show() override {
        // The base call comes first, so the effect still behaves as shown and the entry is written
        // once that is done; Hide follows the same order.
        PostEffect::Show();
        Log("show");
    }
    void Hide() override {
        PostEffect::Hide();
        Log("hide");
    }
    int GetPassCount() override { return _passes; }
    PipelineResetStatus Tick(PostProcessing::PostEffectSettings* settings) override {
        Log("tick");
        // Read on each tick, unlike the pass count, so a test can switch the reset request between
        // two ticks.
        return static_cast<SpySettings*>(settings)->reset ? PipelineResetStatus::Reset
                                                          : PipelineResetStatus::DontReset;
    }
    void DoPass(PostProcessing::PostEffectSettings*, PostProcessing::RenderTextureWrapper*,
                PostProcessing::RenderTextureWrapper*, int passIndex) override {
        Log("pass" + std::to_string(passIndex));
    }
    void PatchCompose(PostProcessing::PostEffectSettings*, OndraEngine::Material*) override {
        Log("patch");
    }

private:
    void Log(const std::string& what) { SpyLog().push_back(std::string(_type) + ":" + what); }
    const char* _type;
    int _passes = 0;
};

// A file that cannot be opened gives an empty string, with no error raised here.
inline std::string ReadShaderText(const char* file) {
    std::ifstream in(std::string(VORN_POSTPROCESSING_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PostProcessWorldTest : public RenderTextureWorldTest {
protected:
    std::vector<const EngineModule*> Modules() const override {
        std::vector<const EngineModule*> modules = ScriptBridge::Modules();
        modules.insert(modules.end(), {&RenderTexturesModule(), &MeshesModule()});
        return modules;
    }
    void SetUp() override {
        ASSERT_TRUE(ScriptBridge::RuntimeStarted()) << ferrox::harness::StartError();
        RenderTextureWorldTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only; without this check
        // the bridge would be attached to a world that is not ready.
        if (HasFatalFailure())
            return;
        bridge.Attach();
        // The factory makes a new spy per call, and all of them write to the one log. TearDown
        // registers null under the same three names, so a name added here needs adding there too.
        PostProcessing::RegisterPostEffect("SpyA", [] {
            return std::unique_ptr<PostProcessing::PostEffect>(new SpyEffect("SpyA"));
        });
        PostProcessing::RegisterPostEffect("SpyB", [] {
            return std::unique_ptr<PostProcessing::PostEffect>(new SpyEffect("SpyB"));
        });
        PostProcessing::RegisterPostEffect("SpyC", [] {
            return std::unique_ptr<PostProcessing::PostEffect>(new SpyEffect("SpyC"));
        });
        SpyLog().clear();
        // Stays in scope until SetUp returns, so it covers the loading of all the shaders below.
        EngineLogCapture quiet;
        for (const char* file : {"Copy.shader", "SeparableGaussianBlur.shader",
                                 "SeparableGaussianBlurDirtyLensGlare.shader", "Brightness.shader",
                                 "DepthOfFieldCopy.shader", "DebugOutput.shader",
                                 "MotionBlurCaptureVelocityField.shader", "MotionBlurDummy.shader",
                                 "MotionBlurDummySkinned.shader"})
            bridge.Index(Load(ReadShaderText(file)));
        // This text comes from the program itself and not from a shader file; the pointer is kept
        // for tests that need this shader.
        compose = bridge.Index(Load(PostProcessing::ComposeShaderText()));
        // A fixed size keeps sizes that depend on the screen the same on each machine.
        PostProcessing::PostProcessManager::SetScreenSize(960, 640);
    }
    // Runs even when SetUp stopped at a fatal failure, so steps added here must cope with a partly
    // built world.
    void TearDown() override {
        PostProcessing::PostProcessManager::ResetScreenSize();
        for (const char* type : {"SpyA", "SpyB", "SpyC"})
            PostProcessing::RegisterPostEffect(type, nullptr);
        SpyLog().clear();
        GlobalShaderKeywords().Reset();
        // Detached while the base world still exists, the reverse of the order in SetUp.
        bridge.Detach();
        RenderTextureWorldTest::TearDown();
    }
    // The shaders carry OpenGL ES programs, which the recording device cannot use: they are
    // found by name and materials are made of them, but nothing is drawn with them here.
    static Shader* Load(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        shader->SetScript(text);
        return shader;
    }
    static bool Keyword(const char* name) {
        return GlobalShaderKeywords().IsEnabled(ShaderKeywordMap::GetOrCreate(name));
    }

    Shader* compose = nullptr;
    ScriptBridge bridge;
};

} // namespace PostProcessingTesting
