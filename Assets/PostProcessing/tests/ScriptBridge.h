#pragma once
// The bridge the post-processing's script code runs over in tests, as in the player: the run
// time started once per process with the real "OndraEngine" image, the scripting, texture,
// render-texture, shader, camera (GL, Graphics) and mesh binding modules booted beside a test
// world's own, and the scripting manager loading the engine's assembly and the game's (with the
// post-processing's behaviours). Free of the test framework,
// so the benchmark uses it too.

#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "PostProcessing/PostProcessManager.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/LogCapture.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/testing/RuntimeStart.h"

#include "SpySettings.h"

#include <string>
#include <vector>

namespace PostProcessingTesting {

// The main display as the application layer reports it to scripts: the graphics device's back
// buffer, of the size given.
class BackBufferDisplay final : public NullScriptScreenManager {
public:
    int width = 960;
    int height = 640;
    void GetDisplaySurfaceSize(void*, int& w, int& h) override {
        w = width;
        h = height;
    }
    void GetDisplayRenderingBuffers(void*, void*& colorBuffer, void*& depthBuffer) override {
        colorBuffer = GetGfxDevice().GetBackBufferColorSurface();
        depthBuffer = GetGfxDevice().GetBackBufferDepthSurface();
    }
};

class ScriptBridge {
public:
    // The game's image as far as the post-processing fills it (its behaviours).
    static constexpr const char* kGameImage = "Tarnwick";
    // The modules the bridge needs in the world.
    static std::vector<const EngineModule*> Modules() {
        return {&FerroxModule(),          &ScriptBindingsModule(), &TexturesModule(),
                &TextureBindingsModule(), &ShaderBindingsModule(), &RenderTextureBindingsModule(),
                &CameraBindingsModule(),  &MeshBindingsModule()};
    }
    // Before the world boots: the run time with the engine's script classes (started once;
    // ferrox::harness::StartError() says why it did not).
    static bool RuntimeStarted() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {kGameImage, &RegisterGameClasses}};
        return ferrox::harness::StartRuntime(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
    }
    // The game image: the post-processing's classes and the tests' spy settings.
    static void RegisterGameClasses(ferrox::Image& image) {
        PostProcessing::RegisterPostProcessingClasses(image);
        ferrox::RegisterClass<SpySettings>(image, "Tests");
    }
    // After the world booted: the internal calls, the scripting manager and the shader index
    // that Shader.Find reads (the player's comes from the main data file).
    void Attach() {
        RegisterInternalCallsAndModules();
        EngineLogCapture quiet;
        m_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        m_Manager->m_AssemblyNames = {"OndraEngine.dll", "", std::string(kGameImage) + ".dll"};
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
        SetManagerInContext(kScriptMapper, m_Mapper);
        ScriptScreenManagerSlot().Install(&display);
    }
    // Makes a loaded shader findable by its name; null passes through.
    Shader* Index(Shader* shader) {
        if (shader != nullptr && m_Mapper != nullptr)
            m_Mapper->AddShader(shader, shader->GetScriptClassName());
        return shader;
    }
    // Before the world goes.
    void Detach() {
        ScriptScreenManagerSlot().Reset();
        ResetLastScriptPass();
        SetManagerInContext(kScriptMapper, nullptr);
        if (m_Mapper != nullptr)
            DestroySingleObject(m_Mapper);
        m_Mapper = nullptr;
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        m_Manager = nullptr;
    }

    BackBufferDisplay display;

private:
    FerroxManager* m_Manager = nullptr;
    ScriptMapper* m_Mapper = nullptr;
};

} // namespace PostProcessingTesting
