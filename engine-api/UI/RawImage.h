// OndraEngine.UI.RawImage (a whole texture, or a rectangle of its uvs, as one quad) and the
// vertex effects that rewrite a graphic's vertex list after it is filled: shadow, outline and
// position-as-second-uv.
#pragma once

#include "engine-api/UI/Mask.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Rect.h"

namespace OndraEngine::UI {

// The masking and stencil material handling come from MaskableGraphic; this class supplies the
// texture, the size and the vertices.
class RawImage : public MaskableGraphic {
    FERROX_CLASS(RawImage, MaskableGraphic)
public:
// The list is expanded here to declare the fields and again in the describe block to record them.
// m_UVRect is in normalised texture coordinates and starts as 0, 0, 1, 1, the whole texture.
#define ONDRA_RAW_IMAGE_FIELDS(F)                                                                  \
    F(ferrox::Ref<::OndraEngine::Texture>, m_Texture, ::ferrox::kFieldPrivate)                     \
    F(::OndraEngine::Rect, m_UVRect, ::ferrox::kFieldPrivate)
    ONDRA_RAW_IMAGE_FIELDS(FERROX_DECLARE_FIELD)

    RawImage() : m_UVRect(0.0f, 0.0f, 1.0f, 1.0f) {}

    ferrox::Ref<Texture> get_texture() {
        return m_Texture;
    }
    void set_texture(Texture* value);
    Rect get_uvRect() {
        return m_UVRect;
    }
    void set_uvRect(Rect value);
    ferrox::Ref<Texture> get_mainTexture() override;
    // Overwrites the anchors as well as the size, so a stretched layout is lost.
    void SetNativeSize() override;
    void OnFillVBO(VertexList* vbo) override;
};

// Common base of the vertex effects: finds the graphic beside it and has it refilled when the
// effect is switched on or off. Subclasses supply ModifyVertices.
class BaseVertexEffect : public EventSystems::UIBehaviour, public IVertexModifier {
    FERROX_CLASS(BaseVertexEffect, EventSystems::UIBehaviour)
public:
// A cache filled by get_graphic; read it through that method, since the field may be null or name
// a destroyed graphic.
#define ONDRA_BASE_VERTEX_EFFECT_FIELDS(F)                                                         \
    F(ferrox::Ref<::OndraEngine::UI::Graphic>, m_Graphic, ::ferrox::kFieldPrivate)
    ONDRA_BASE_VERTEX_EFFECT_FIELDS(FERROX_DECLARE_FIELD)

    BaseVertexEffect() = default;
    ferrox::Ref<Graphic> get_graphic();
    void OnEnable() override;
    void OnDisable() override;
};

class Shadow : public BaseVertexEffect {
    FERROX_CLASS(Shadow, BaseVertexEffect)
public:
// Defaults are black at half opacity, one unit right and one down, with the graphic's alpha
// applied.
#define ONDRA_SHADOW_FIELDS(F)                                                                     \
    F(::OndraEngine::Color, m_EffectColor, ::ferrox::kFieldPrivate)                                \
    F(::OndraEngine::Vector2, m_EffectDistance, ::ferrox::kFieldPrivate)                           \
    F(bool, m_UseGraphicAlpha, ::ferrox::kFieldPrivate)
    ONDRA_SHADOW_FIELDS(FERROX_DECLARE_FIELD)

    Shadow()
        : m_EffectColor{0.0f, 0.0f, 0.0f, 0.5f}, m_EffectDistance{1.0f, -1.0f},
          m_UseGraphicAlpha(true) {}

    Color get_effectColor() {
        return m_EffectColor;
    }
    // Marks the vertices dirty on every call, even for an equal colour; set_effectDistance skips
    // equal values.
    void set_effectColor(Color value);
    Vector2 get_effectDistance() {
        return m_EffectDistance;
    }
    // Each component clamped to -600..600.
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha() {
        return m_UseGraphicAlpha;
    }
    void set_useGraphicAlpha(bool value);
    void ModifyVertices(VertexList* verts) override;

protected:
    // Moves vertices [start, end) by (x, y) in the given colour and appends their unmoved
    // copies at the end.
    void ApplyShadow(VertexList* verts, Color32 color, std::int32_t start, std::int32_t end,
                     float x, float y);
};

// Four shadows, one towards each diagonal, so the vertex count grows fivefold, against twofold for
// Shadow.
class Outline : public Shadow {
    FERROX_CLASS(Outline, Shadow)
public:
    Outline() = default;
    void ModifyVertices(VertexList* verts) override;
};

// Copies each vertex's x and y into uv1, leaving positions, colours and the vertex count alone.
class PositionAsUV1 : public BaseVertexEffect {
    FERROX_CLASS(PositionAsUV1, BaseVertexEffect)
public:
    PositionAsUV1() = default;
    void ModifyVertices(VertexList* verts) override;
};

} // namespace OndraEngine::UI
