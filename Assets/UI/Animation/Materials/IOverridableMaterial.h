// Vorn.UIAnimation.IOverridableMaterial: a widget that can be given another material for a
// while (another shader, extra properties) without losing its own. Shader players, blends and
// screens install an override, drive it, and remove it again.
#pragma once

#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::UIAnimation {

class IOverridableMaterial {
    FERROX_INTERFACE(IOverridableMaterial)
public:
    virtual ~IOverridableMaterial() = default;
    // The material installed over the widget's own; null when none is.
    virtual ferrox::Ref<OndraEngine::Material> get_overrideMaterial() = 0;
    // Installs the override, or removes it (null); the widget redraws with it.
    virtual void set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) = 0;
    // What the widget reports: the override while one is set, else its own material.
    virtual ferrox::Ref<OndraEngine::Material> get_material() = 0;
    // The widget's own material.
    virtual void set_material(ferrox::Ref<OndraEngine::Material> value) = 0;
    // The material the panel actually draws the widget with: its draw call's copy, else
    // get_material() while the widget is not drawn yet.
    virtual ferrox::Ref<OndraEngine::Material> get_dynamicMaterial() = 0;
};

} // namespace Vorn::UIAnimation
