/*
 * Answers the render loops' questions about shaders and materials by turning instance IDs into
 * objects on each call, so no pointer is kept between calls. Lookups narrow from shader to
 * sub-shader to pass, and a step that fails yields null, which the public methods turn into a
 * neutral answer such as false, 0 or -1. Callers can therefore pass IDs whose objects are gone.
 */
#include "Lights/RenderLoopServices.h"

#include "Core/BaseObject/Object.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

ONDRA_DEFINE_SERVICE_SLOT(LightLoopShaderServicesSlot, LightLoopShaderServices,
                          LightLoopShaderServices)

namespace {

// ID 0 skips the lookup, and the cast turns an object of another class into null.
Shader* ShaderOf(int id) {
    return id != 0 ? dynamic_cast<Shader*>(ResolveInstanceID(id)) : nullptr;
}

const Glazework::SubShader* SubShaderOf(int shaderID, int index) {
    Shader* shader = ShaderOf(shaderID);
    Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // GetSubShader returns a reference, which cannot express failure, so the index is checked
    // first. With two sub-shaders, 0 and 1 pass while -1 and 2 give null.
    if (form == nullptr || index < 0 || index >= form->GetSubShaderCount())
        return nullptr;
    return &form->GetSubShader(index);
}

const Glazework::Pass* PassOf(int shaderID, int subShader, int pass) {
    const Glazework::SubShader* sub = SubShaderOf(shaderID, subShader);
    if (sub == nullptr || pass < 0 || pass >= sub->GetPassCount())
        return nullptr;
    return sub->GetPass(pass);
}

} // namespace

// The -1 returned without a runtime shader can be handed on: SubShaderOf rejects it, so
// GetPassCount then gives 0 and a loop over passes does nothing.
int LightLoopShaderServices::GetRenderPathSubShader(int shaderID, int path) {
    Shader* shader = ShaderOf(shaderID);
    Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return form != nullptr ? form->GetRenderPathSubShader(path) : -1;
}

bool LightLoopShaderServices::HasForwardAdd(int shaderID, int subShader) {
    const Glazework::SubShader* sub = SubShaderOf(shaderID, subShader);
    return sub != nullptr && sub->hasForwardAdd;
}

bool LightLoopShaderServices::ForwardAddShadows(int shaderID, int subShader) {
    const Glazework::SubShader* sub = SubShaderOf(shaderID, subShader);
    return sub != nullptr && sub->forwardAddShadows;
}

int LightLoopShaderServices::GetPassCount(int shaderID, int subShader) {
    const Glazework::SubShader* sub = SubShaderOf(shaderID, subShader);
    return sub != nullptr ? sub->GetPassCount() : 0;
}

int LightLoopShaderServices::GetPassLightMode(int shaderID, int subShader, int pass) {
    const Glazework::Pass* p = PassOf(shaderID, subShader, pass);
    return p != nullptr ? p->GetLightMode() : Glazework::kLightModeAlways;
}

bool LightLoopShaderServices::PassRequiresSoftVegetation(int shaderID, int subShader, int pass) {
    const Glazework::Pass* p = PassOf(shaderID, subShader, pass);
    // Bit 0 of the packed word is the soft vegetation option, so it is masked out alone.
    return p != nullptr && (p->lightModeAndOptions & 1u) != 0;
}

bool LightLoopShaderServices::HasShadowCollectorPass(int shaderID, int subShader) {
    Shader* shader = ShaderOf(shaderID);
    return shader != nullptr && shader->GetShadowCollectorPass(subShader) != nullptr;
}

const ChannelAssigns* LightLoopShaderServices::SetPassWithShader(int materialID, int shaderID,
                                                                 int subShader, int pass) {
    auto* material =
        materialID != 0 ? dynamic_cast<Ondra::Material*>(ResolveInstanceID(materialID)) : nullptr;
    Shader* shader = ShaderOf(shaderID);
    // Everything is checked before the material is touched, so a bad ID or index applies no pass.
    if (material == nullptr || shader == nullptr || PassOf(shaderID, subShader, pass) == nullptr)
        return nullptr;
    return material->SetPassWithShader(pass, shader, subShader);
}
