// Components that give an overridable widget its override material when the object starts,
// and a plain renderer quad that follows a widget's size and colour.
#pragma once

#include "UI/Animation/Materials/CustomWidgets.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Textures/Texture.h"

namespace Vorn::UIAnimation {

// A new material copied from `source` (textures, properties, keywords); a missing source raises
// the null-reference error.
ferrox::Ref<OndraEngine::Material> CopyMaterial(OndraEngine::Material* source);

#define VORN_CUSTOMLABELMATERIAL_FIELDS(F)                                                         \
    F(ferrox::Ref<UILabelCustom>, Sprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::Material>, Material, ferrox::kFieldPublic)

// Installs a copy of Material, over the font's texture, on the label at start.
class CustomLabelMaterial final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(CustomLabelMaterial, OndraEngine::FerroxBehaviour)
public:
    VORN_CUSTOMLABELMATERIAL_FIELDS(FERROX_DECLARE_FIELD)
    CustomLabelMaterial() = default;
    void Start();
};

#define VORN_CUSTOMSPRITEMATERIAL_FIELDS(F)                                                        \
    F(ferrox::Ref<UISpriteCustom>, Sprite, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::Material>, Material, ferrox::kFieldPublic)

// Installs a copy of Material, over the atlas texture, on the sprite at start.
class CustomSpriteMaterial final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(CustomSpriteMaterial, OndraEngine::FerroxBehaviour)
public:
    VORN_CUSTOMSPRITEMATERIAL_FIELDS(FERROX_DECLARE_FIELD)
    CustomSpriteMaterial() = default;
    void Start();
};

#define VORN_QUADWIDGET_FIELDS(F)                                                                  \
    F(ferrox::Ref<UIWidget>, Widget, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::Renderer>, _rend, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<OndraEngine::Material>, _mat, ferrox::kFieldPrivate)

// A plain renderer quad scaled to Widget's size at start and tinted ("_Color") with its colour
// every frame.
class QuadWidget final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(QuadWidget, OndraEngine::FerroxBehaviour)
public:
    VORN_QUADWIDGET_FIELDS(FERROX_DECLARE_FIELD)
    QuadWidget() = default;
    void Awake();
    void Start();
    void Update();
    void SetTexture(ferrox::Ref<OndraEngine::Texture> texture);
};

} // namespace Vorn::UIAnimation

#define VORN_MATERIALCHANGER_FIELDS(F)                                                             \
    F(ferrox::Ref<OndraEngine::Material>, Material, ferrox::kFieldPublic)

// Installs a copy of Material, over the texture the widget draws, on the overridable widget of
// its object when it wakes up. Without such a widget, or one with nothing drawn, waking up
// raises the null-reference error.
class MaterialChanger final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MaterialChanger, OndraEngine::FerroxBehaviour)
public:
    VORN_MATERIALCHANGER_FIELDS(FERROX_DECLARE_FIELD)
    MaterialChanger() = default;
    void Awake();
};
