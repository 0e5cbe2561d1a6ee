#include "Lights/ScriptBindings/LightBindings.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Lights/Light.h"
#include "Lights/LightsModule.h"
#include "engine-api/Values/ValueTypes.h"

namespace {

// A null or destroyed self raises System.NullReferenceException.
Light& LightOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<Light>(self);
}

// The script's colour value type, so that the call's type is the one its callers hold.
void Light_INTERNAL_get_color(ScriptingObjectPtr self, OndraEngine::Color* value) {
    const ColorRGBAf& color = LightOrRaise(self).GetColor();
    *value = OndraEngine::Color(color.r, color.g, color.b, color.a);
}
// Through the light, so that its final colour follows.
void Light_INTERNAL_set_color(ScriptingObjectPtr self, const OndraEngine::Color* value) {
    LightOrRaise(self).SetColor(ColorRGBAf(value->r, value->g, value->b, value->a));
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
