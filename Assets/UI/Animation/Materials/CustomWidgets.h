// Vorn.UIAnimation's widgets that accept an override material: a label, a sprite and a
// texture that draw with the override while one is set (alone in their draw call, since no
// neighbour shares the material), and two that write extra data into their vertex colours for
// the animated UI shaders: a label with its horizontal position in green, a texture with its
// left-to-right position in red.
#pragma once

#include "UI/Animation/Materials/IOverridableMaterial.h"
#include "UI/Widgets/UIWidget.h"

#include <cstddef>

namespace Vorn::UIAnimation {

inline constexpr const char* kUIAnimationNamespace = "Vorn.UIAnimation";

#define VORN_OVERRIDABLEWIDGET_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::Material>, _overrideMaterial, ferrox::kFieldPrivate)

class UILabelCustom : public UILabel, public IOverridableMaterial {
    FERROX_CLASS(UILabelCustom, UILabel)
public:
    VORN_OVERRIDABLEWIDGET_FIELDS(FERROX_DECLARE_FIELD)
    UILabelCustom() = default;

    ferrox::Ref<OndraEngine::Material> get_overrideMaterial() override { return _overrideMaterial; }
    void set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) override;
    ferrox::Ref<OndraEngine::Material> get_material() override;
    void set_material(ferrox::Ref<OndraEngine::Material> value) override;
    ferrox::Ref<OndraEngine::Material> get_dynamicMaterial() override;
    // The label can lay out text: it has a font to draw with (its own or the built-in one).
    bool get_isValid();
};

class UISpriteCustom : public UISprite, public IOverridableMaterial {
    FERROX_CLASS(UISpriteCustom, UISprite)
public:
    VORN_OVERRIDABLEWIDGET_FIELDS(FERROX_DECLARE_FIELD)
    UISpriteCustom() = default;

    ferrox::Ref<OndraEngine::Material> get_overrideMaterial() override { return _overrideMaterial; }
    void set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) override;
    ferrox::Ref<OndraEngine::Material> get_material() override;
    void set_material(ferrox::Ref<OndraEngine::Material> value) override;
    ferrox::Ref<OndraEngine::Material> get_dynamicMaterial() override;
};

class UITextureCustom : public UITexture, public IOverridableMaterial {
    FERROX_CLASS(UITextureCustom, UITexture)
public:
    VORN_OVERRIDABLEWIDGET_FIELDS(FERROX_DECLARE_FIELD)
    UITextureCustom() = default;

    ferrox::Ref<OndraEngine::Material> get_overrideMaterial() override { return _overrideMaterial; }
    void set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) override;
    ferrox::Ref<OndraEngine::Material> get_material() override;
    void set_material(ferrox::Ref<OndraEngine::Material> value) override;
    ferrox::Ref<OndraEngine::Material> get_dynamicMaterial() override;
    // The override's shader while one is set, else the texture's own.
    ferrox::Ref<OndraEngine::Shader> get_shader() override;
};

// A label whose vertex colours carry, in green, the vertex's place across the whole text: 0 at
// its left edge, 255 at its right (0 everywhere when the text has no width).
class UILabelTexturedCustom final : public UILabelCustom {
    FERROX_CLASS(UILabelTexturedCustom, UILabelCustom)
public:
    UILabelTexturedCustom() = default;
    void OnFill(UIGeometry& geometry) override;
};

// A texture whose quad carries, in red, 0 on its left corners and 255 on its right ones.
class UITextureMaskedCustom final : public UITextureCustom {
    FERROX_CLASS(UITextureMaskedCustom, UITextureCustom)
public:
    UITextureMaskedCustom() = default;
    void OnFill(UIGeometry& geometry) override;
};

// Sets the green of vertices [first, end) to their place between the leftmost and the rightmost
// of them, 0..255 rounded half away from zero; 0 for all when they share one x.
void WriteHorizontalRamp(UIGeometry& geometry, std::size_t first);

// The material a panel draws the widget with (its draw call's copy), else `fallback`.
ferrox::Ref<OndraEngine::Material> DrawnMaterial(UIWidget& widget,
                                                 ferrox::Ref<OndraEngine::Material> fallback);

} // namespace Vorn::UIAnimation
