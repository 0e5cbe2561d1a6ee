/*
 * Connects the shader system to the rest of the engine through small adapters and one module
 * descriptor. The adapters implement interfaces owned by other parts and forward to materials,
 * shaders and the built-in resource file. InstallShaderServices puts their addresses into the
 * service slots and UninstallShaderServices empties the slots again, while ShadersModule hands
 * these steps to the module system as callbacks. Materials cross the renderer interface as
 * instance IDs, which are resolved anew on each call.
 */
#include "Shaders/ShadersModule.h"

#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "GfxDevice/ShaderProperties.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/PlayerSeams.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Renderer/RendererScene.h"
#include "Shaders/CGProgram.h"
#include "Shaders/Glazework/GLESPassStateObjects.h"
#include "Shaders/Glazework/GrabPass.h"
#include "Shaders/Glazework/ShaderGlobals.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/TexturesModule.h"
#include "Utilities/EngineServices.h"
#include "Utilities/UtilitiesModule.h"

namespace {

// Script strings to property IDs through the property-name registry.
class RegistryPropertyNames final : public ShaderPropertyNames {
public:
    int PropertyNameToID(const std::string& name) override {
        FastPropertyName property;
        property.Init(name.c_str());
        return property.index;
    }
};

// Null when the ID does not resolve or names an object of another class, so the cast is made only
// on a real material. The services below turn that null into a neutral answer such as false, 0 or
// zeros.
Ondra::Material* MaterialOf(int instanceID) {
    Object* object = ResolveInstanceID(instanceID);
    return object != nullptr && object->GetClassID() == Ondra::Material::kClassID
               ? static_cast<Ondra::Material*>(object)
               : nullptr;
}

// What renderers ask of materials.
class ShaderMaterialServices final : public MaterialServices {
public:
    int CreateInstance(int materialID, Renderer& owner) override {
        // An ID that is no material is passed on as null, so the decision is left to
        // CreateInstance. The owner goes along by instance ID, and 0 is returned when no instance
        // was made.
        Ondra::Material* instance =
            Ondra::Material::CreateInstance(MaterialOf(materialID), owner.GetInstanceID(), false);
        return instance != nullptr ? instance->GetInstanceID() : 0;
    }
    bool HasProperty(int materialID, int propertyID) override {
        Ondra::Material* material = MaterialOf(materialID);
        return material != nullptr && material->HasProperty(propertyID);
    }
    float GetFloat(int materialID, int propertyID) override {
        Ondra::Material* material = MaterialOf(materialID);
        return material != nullptr ? material->GetFloat(propertyID) : 0.0f;
    }
    void GetColor(int materialID, int propertyID, float out[4]) override {
        Ondra::Material* material = MaterialOf(materialID);
        // Without a material the caller gets 0, 0, 0, 0, so out is filled in either case.
        const ColorRGBAf c =
            material != nullptr ? material->GetColor(propertyID) : ColorRGBAf(0, 0, 0, 0);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }
    void GetVector(int materialID, int propertyID, float out[4]) override {
        // Zeroed first, so that a missing material, property sheet or vector leaves four zeros and
        // never stale values in the caller's array.
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        Ondra::Material* material = MaterialOf(materialID);
        PropertySheet* sheet = material != nullptr ? material->GetProperties() : nullptr;
        // The sheet is asked whether it has the vector before four floats are read through the
        // pointer.
        if (sheet != nullptr && sheet->HasVector(propertyID)) {
            const float* v = sheet->FindVector(propertyID);
            for (int i = 0; i < 4; ++i)
                out[i] = v[i];
        }
    }
    int FindPropertyByHash(std::uint32_t hash) override {
        return FastPropertyName::FindByHash(hash);
    }
    bool IsLinearColorSpace() override { return GetActiveColorSpace() == 1; }
};

// What the player's start-up, loop and shutdown ask of the shader system.
class ShaderPlayerModule final : public PlayerShaderModule {
public:
    std::string GetGPUSupportError() override { return std::string(); }
    void CreateGlobalProperties() override { Glazework::InitializeGlobalPropertySheet(); }
    void LoadDefaultShader() override { InitializeDefaultShader(); }
    void ProcessPendingUnsupported() override { Shader::ProcessPendingUnsupported(); }
    // ShutdownShaders makes the same call, so the clean-up may run twice in one shutdown.
    void ReleaseGlobalData() override { Glazework::CleanupAll(); }
    void UnloadAllMaterialsFromDevice() override {
        std::vector<Object*> materials;
        FindObjectsOfClass(Ondra::Material::kClassID, &materials, false);
        for (Object* object : materials)
            static_cast<Ondra::Material*>(object)->UnloadFromDevice();
    }
};

// The built-in shaders of the player's built-in resource file.
class PlayerBuiltinShaders final : public BuiltinShaderSource {
public:
    Shader* GetBuiltinShader(const char* fileName) override {
        Object* object = GetBuiltinResourceManager().GetResource(Shader::kClassID, fileName);
        // A resource of another class counts as absent, which callers already handle as null.
        return object != nullptr && object->GetClassID() == Shader::kClassID
                   ? static_cast<Shader*>(object)
                   : nullptr;
    }
    Shader* FindBuiltinShaderByName(const std::string& shaderName) override {
        const BuiltinResourceManager::Entry* entry =
            GetBuiltinResourceManager().FindByShaderName(shaderName);
        // The entry's class is checked before resolving, so a name that belongs to something other
        // than a shader does not cause an object to be fetched.
        if (entry == nullptr || entry->classID != Shader::kClassID)
            return nullptr;
        // One the data folder does not hold counts as absent: no error, as for any name.
        Object* object = ResolveInstanceID(entry->instanceID);
        return object != nullptr && object->GetClassID() == Shader::kClassID
                   ? static_cast<Shader*>(object)
                   : nullptr;
    }
};

// The slots keep the addresses of these objects, so they live at file scope and outlast every
// install and reset.
RegistryPropertyNames g_PropertyNames;
ShaderMaterialServices g_MaterialServices;
ShaderPlayerModule g_PlayerModule;
PlayerBuiltinShaders g_BuiltinShaders;
Glazework::GLESPassStateObjects g_GLESPassStates;

void RegisterShaderClasses() {
    Shader::RegisterClass();
    Ondra::Material::RegisterClass();
    ScriptMapper::RegisterClass();
    CGProgram::RegisterClass();
}

// Each slot filled here has its reset in UninstallShaderServices; a new service needs a line in
// both.
void InstallShaderServices() {
    ShaderPropertyNamesSlot().Install(&g_PropertyNames);
    MaterialServicesSlot().Install(&g_MaterialServices);
    PlayerShaderModuleSlot().Install(&g_PlayerModule);
    BuiltinShaderSourceSlot().Install(&g_BuiltinShaders);
    Glazework::PassStateObjectsSlot().Install(&g_GLESPassStates);
}

void UninstallShaderServices() {
    ShaderPropertyNamesSlot().Reset();
    MaterialServicesSlot().Reset();
    PlayerShaderModuleSlot().Reset();
    BuiltinShaderSourceSlot().Reset();
    Glazework::PassStateObjectsSlot().Reset();
}

// Grab pass textures and default materials go first, while the error form and the shader globals
// still exist; CleanupAll then deletes those.
void ShutdownShaders() {
    Glazework::ResetGrabPassTextures();
    Ondra::ResetDefaultMaterials();
    Glazework::CleanupAll();
}

} // namespace

const EngineModule& ShadersModule() {
    // Static because the descriptor refers to this array after the function returns. It holds
    // accessor functions rather than modules, so listing a module here does not construct it.
    static const EngineModuleAccessor needs[] = {
        &CoreBaseModule, &ObjectModelModule, &GfxDeviceModule, &TexturesModule, &UtilitiesModule};
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program ends.
    static const EngineModule module{.name = "shaders",
                                     .needs = needs,
                                     .registerClasses = &RegisterShaderClasses,
                                     .installServices = &InstallShaderServices,
                                     .uninstallServices = &UninstallShaderServices,
                                     .shutdown = &ShutdownShaders};
    return module;
}
