#include "Lights/ScriptBindings/LightBindings.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Lights/Light.h"
#include "Lights/LightsModule.h"

namespace {

// A null or destroyed self raises System.NullReferenceException.
Light& LightOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<Light>(self);
}

void Light_INTERNAL_get_color(ScriptingObjectPtr self, ColorRGBAf* value) {
    *value = LightOrRaise(self).GetColor();
}
// Through the light, so that its final colour follows.
void Light_INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* value) {
    LightOrRaise(self).SetColor(*value);
}

const InternalCallEntry kLightCalls[] = {
    InternalCallEntry("OndraEngine.Light::INTERNAL_get_color", &Light_INTERNAL_get_color),
    InternalCallEntry("OndraEngine.Light::INTERNAL_set_color", &Light_INTERNAL_set_color),
};

void AddLightBindings() {
    AddInternalCallRegistration(&RegisterLightBindings);
}

} // namespace

std::span<const InternalCallEntry> LightInternalCalls() {
    return kLightCalls;
}

void RegisterLightBindings() {
    RegisterInternalCalls(kLightCalls);
}

const EngineModule& LightBindingsModule() {
    static const EngineModuleAccessor needs[] = {&LightsModule, &FerroxModule};
    static const EngineModule module{
        .name = "light-bindings", .needs = needs, .registerClasses = &AddLightBindings};
    return module;
}
