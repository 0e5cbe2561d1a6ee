#pragma once
// The bridge the post-processing's script code runs over in tests, as in the player: the run
// time started once per process with the real "OndraEngine" image, the scripting, texture,
// render-texture, shader and camera (GL, Graphics) binding modules booted beside a test world's
// own, and the scripting manager loading the engine's assembly. Free of the test framework, so the
// benchmark uses it too.

#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Testing/LogCapture.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/testing/RuntimeStart.h"

#include <vector>

namespace PostProcessingTesting {

class ScriptBridge {
public:
    // The modules the bridge needs in the world.
    static std::vector<const EngineModule*> Modules() {
        return {&FerroxModule(),          &ScriptBindingsModule(), &TexturesModule(),
                &TextureBindingsModule(), &ShaderBindingsModule(), &RenderTextureBindingsModule(),
                &CameraBindingsModule()};
    }
    // Before the world boots: the run time with the engine's script classes (started once;
    // ferrox::harness::StartError() says why it did not).
    static bool RuntimeStarted() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        return ferrox::harness::StartRuntime(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
    }
    // After the world booted: the internal calls and the scripting manager.
    void Attach() {
        RegisterInternalCallsAndModules();
        EngineLogCapture quiet;
        m_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        m_Manager->m_AssemblyNames = {"OndraEngine.dll"};
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // Before the world goes.
    void Detach() {
        ResetLastScriptPass();
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        m_Manager = nullptr;
    }

private:
    FerroxManager* m_Manager = nullptr;
};

} // namespace PostProcessingTesting
