#pragma once
// The two animation bindings of Renderer: material slots as object references (binding
// index 21, names "m_Materials.Array.data[<slot>]") and float, vector-component and
// colour-component material properties through the renderer's property block (binding
// index 22, names beginning with "material.").

#include "Scene/Renderer/AnimationBinding.h"

constexpr int kRendererMaterialSlotBinding = 21;
constexpr int kRendererMaterialPropertyBinding = 22;

// Material property attribute: bits 0-27 the property (name hash, then property ID),
// 28-29 the component, 30-31 the kind.
enum MaterialPropertyKind : std::uint32_t {
    kMaterialVectorComponent = 0,
    kMaterialColorComponent = 1,
    kMaterialFloat = 2,
};

void RegisterRendererAnimationBindings();
void UnregisterRendererAnimationBindings();
