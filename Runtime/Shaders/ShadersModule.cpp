#include "Shaders/ShadersModule.h"

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ShaderGlobals.h"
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

RegistryPropertyNames g_PropertyNames;

void InstallShaderServices() {
    ShaderPropertyNamesSlot().Install(&g_PropertyNames);
}

void UninstallShaderServices() {
    ShaderPropertyNamesSlot().Reset();
}

void ShutdownShaders() {
    Glazework::CleanupGlobals();
}

} // namespace

const EngineModule& ShadersModule() {
    static const EngineModuleAccessor needs[] = {&CoreBaseModule, &GfxDeviceModule,
                                                 &UtilitiesModule};
    static const EngineModule module{.name = "shaders",
                                     .needs = needs,
                                     .installServices = &InstallShaderServices,
                                     .uninstallServices = &UninstallShaderServices,
                                     .shutdown = &ShutdownShaders};
    return module;
}
