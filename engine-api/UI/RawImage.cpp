/*
 * Fills the vertex list of a textured quad, then lets effect components rewrite such lists.
 * RawImage's setters store a value and mark the vertices, and for a new texture also the material,
 * as dirty; OnFillVBO later turns the stored texture size, uv rectangle and colour into four
 * vertices. Effects keep a cached reference to the Graphic on their own game object and mark its
 * vertices dirty when they are enabled, disabled or changed. Their ModifyVertices does nothing
 * while the component is inactive, so a refill after disabling yields the plain vertices. The
 * describe blocks at the end register fields and methods with the runtime.
 */
#include "engine-api/UI/RawImage.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/UI/ComponentDeclarations.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace OndraEngine::UI {

namespace {

// A reference can be non-null and still name a destroyed engine object, so liveness goes through
// the engine's own conversion rather than a null test.
bool RawAlive(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Implicit(object);
}

} // namespace

// RawImage

void RawImage::set_texture(Texture* value) {
    // Compares identity, not contents: assigning the same texture object again triggers no
    // rebuild.
    if (m_Texture.Get() == value)
        return;
    m_Texture = value;
    SetVerticesDirty();
    // The vertices depend on the texture's size and the material on the texture itself, so both
    // are marked.
    SetMaterialDirty();
}

void RawImage::set_uvRect(Rect value) {
    if (m_UVRect.x() == value.x() && m_UVRect.y() == value.y() &&
        m_UVRect.width() == value.width() && m_UVRect.height() == value.height())
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

// With no texture set, the shared white one stands in, so the quad is still drawn, in the plain
// graphic colour. The result can be null if that one is missing, which is why callers check it.
ferrox::Ref<Texture> RawImage::get_mainTexture() {
    if (m_Texture == nullptr)
        return ferrox::Ref<Texture>(s_WhiteTexture.Get());
    return m_Texture;
}

void RawImage::SetNativeSize() {
    ferrox::Ref<Texture> tex = get_mainTexture();
    if (tex == nullptr)
        return;
    // Only the part shown by the uv rectangle counts: a 256 pixel wide texture with a uv width of
    // 0.5 gives 128.
    const std::int32_t w =
        Mathf::RoundToInt(static_cast<float>(tex->get_width()) * m_UVRect.width());
    const std::int32_t h =
        Mathf::RoundToInt(static_cast<float>(tex->get_height()) * m_UVRect.height());
    ferrox::Ref<RectTransform> rect = get_rectTransform();
    // Bringing the anchors together makes sizeDelta the absolute size; with stretched anchors it
    // would be added to the anchored span.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2{static_cast<float>(w), static_cast<float>(h)});
}

void RawImage::OnFillVBO(VertexList* vbo) {
    ferrox::Ref<Texture> tex = get_mainTexture();
    // Returns before Clear, so without a texture the list keeps whatever it held.
    if (tex == nullptr)
        return;
    const std::int32_t w =
        Mathf::RoundToInt(static_cast<float>(tex->get_width()) * m_UVRect.width());
    const std::int32_t h =
        Mathf::RoundToInt(static_cast<float>(tex->get_height()) * m_UVRect.height());
    // Padded up to even counts: an odd count stops short of the far edge.
    const std::int32_t pw = w + (w & 1);
    const std::int32_t ph = h + (h & 1);
    ferrox::Ref<RectTransform> rectTransform = get_rectTransform();
    const Vector2 pivot = rectTransform->get_pivot();
    const Rect rect = rectTransform->get_rect();
    // The share of the rect that is covered. A width of 101 pads to 102, giving about 0.990; in a
    // rect 100 wide with pivot 0.5, x runs from -50 to about 49.02. An even width gives exactly 1.
    // The zero test avoids dividing by zero when the uv rectangle is empty.
    const float fx1 = pw != 0 ? static_cast<float>(w) / static_cast<float>(pw) : 0.0f;
    const float fy1 = ph != 0 ? static_cast<float>(h) / static_cast<float>(ph) : 0.0f;
    const float x0 = (0.0f - pivot.x) * rect.width();
    const float y0 = (0.0f - pivot.y) * rect.height();
    const float x1 = (fx1 - pivot.x) * rect.width();
    const float y1 = (fy1 - pivot.y) * rect.height();
    vbo->Clear();
    // A copy of the shared template, so fields not set below keep its defaults and the template
    // stays unchanged.
    UIVertex vert = UIVertex::simpleVert;
    vert.color = Color32(m_Color);
    const struct {
        float x, y, u, v;
    } corners[] = {{x0, y0, m_UVRect.xMin(), m_UVRect.yMin()},
                   {x0, y1, m_UVRect.xMin(), m_UVRect.yMax()},
                   {x1, y1, m_UVRect.xMax(), m_UVRect.yMax()},
                   {x1, y0, m_UVRect.xMax(), m_UVRect.yMin()}};
    // The corners go round the quad: lower left, upper left, upper right, lower right. Effects
    // rely on the list, not on this count.
    for (const auto& corner : corners) {
        vert.position = Vector3{corner.x, corner.y, 0.0f};
        vert.uv0 = Vector2{corner.u, corner.v};
        vbo->Add(vert);
    }
}

// BaseVertexEffect

ferrox::Ref<Graphic> BaseVertexEffect::get_graphic() {
    // A destroyed graphic counts as none: the one that replaced it is found.
    if (!RawAlive(m_Graphic.Get()))
        m_Graphic = get_gameObject()->GetComponent<Graphic>();
    // If no live graphic was found, the next call searches again; callers test the result with
    // RawAlive before using it.
    return m_Graphic;
}

void BaseVertexEffect::OnEnable() {
    UIBehaviour::OnEnable();
    if (ferrox::Ref<Graphic> graphic = get_graphic(); RawAlive(graphic.Get()))
        graphic->SetVerticesDirty();
}

// The graphic is marked before the base class handles the disabling, the reverse of OnEnable.
void BaseVertexEffect::OnDisable() {
    if (ferrox::Ref<Graphic> graphic = get_graphic(); RawAlive(graphic.Get()))
        graphic->SetVerticesDirty();
    UIBehaviour::OnDisable();
}

// Shadow

void Shadow::set_effectColor(Color value) {
    m_EffectColor = value;
    if (ferrox::Ref<Graphic> graphic = get_graphic(); RawAlive(graphic.Get()))
        graphic->SetVerticesDirty();
}

void Shadow::set_effectDistance(Vector2 value) {
    // Clamping comes before the comparison, so setting 700 when 600 is stored counts as no change.
    value.x = std::clamp(value.x, -600.0f, 600.0f);
    value.y = std::clamp(value.y, -600.0f, 600.0f);
    if (m_EffectDistance == value)
        return;
    m_EffectDistance = value;
    if (ferrox::Ref<Graphic> graphic = get_graphic(); RawAlive(graphic.Get()))
        graphic->SetVerticesDirty();
}

void Shadow::set_useGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    if (ferrox::Ref<Graphic> graphic = get_graphic(); RawAlive(graphic.Get()))
        graphic->SetVerticesDirty();
}

void Shadow::ApplyShadow(VertexList* verts, Color32 color, std::int32_t start, std::int32_t end,
                         float x, float y) {
    // The end is fixed by the caller, so the copies appended during the loop are not visited. The
    // local vt is appended untouched first and only then shifted and written back to slot i, which
    // puts the shadow ahead of the original in the list.
    for (std::int32_t i = start; i < end; ++i) {
        UIVertex vt = verts->get_Item(i);
        verts->Add(vt);
        vt.position.x += x;
        vt.position.y += y;
        Color32 shadow = color;
        if (m_UseGraphicAlpha)
            shadow.a = static_cast<std::uint8_t>(color.a * vt.color.a / 255);
        vt.color = shadow;
        verts->set_Item(i, vt);
    }
}

void Shadow::ModifyVertices(VertexList* verts) {
    if (!IsActive())
        return;
    ApplyShadow(verts, Color32(m_EffectColor), 0, verts->Count(), m_EffectDistance.x,
                m_EffectDistance.y);
}

// Outline

void Outline::ModifyVertices(VertexList* verts) {
    if (!IsActive())
        return;
    // Taken once, since every pass grows the list by n. With n = 4, the passes shift 0-3, 4-7,
    // 8-11 and 12-15, each working on the unmoved copies the previous one appended. The list ends
    // with 20 vertices, the originals last, and no pass tints an already tinted vertex.
    const std::int32_t n = verts->Count();
    const Color32 color(m_EffectColor);
    const float dx = m_EffectDistance.x;
    const float dy = m_EffectDistance.y;
    ApplyShadow(verts, color, 0, n, dx, dy);
    ApplyShadow(verts, color, n, 2 * n, dx, -dy);
    ApplyShadow(verts, color, 2 * n, 3 * n, -dx, dy);
    ApplyShadow(verts, color, 3 * n, 4 * n, -dx, -dy);
}

// PositionAsUV1

void PositionAsUV1::ModifyVertices(VertexList* verts) {
    if (!IsActive())
        return;
    // Uses the positions as they are at this moment, so vertices added or shifted by an effect
    // that ran earlier are included.
    for (std::int32_t i = 0; i < verts->Count(); ++i) {
        UIVertex vt = verts->get_Item(i);
        vt.uv1 = Vector2{vt.position.x, vt.position.y};
        verts->set_Item(i, vt);
    }
}

FERROX_DESCRIBE(RawImage) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "UI/Raw Image");
    using ferrox::kMethodVirtual;
    // Expands the header's field list again, this time to record the fields; a field added to that
    // list is both declared and registered.
    ONDRA_RAW_IMAGE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_texture);
    FERROX_METHOD(builder, set_texture);
    FERROX_METHOD(builder, get_uvRect);
    FERROX_METHOD(builder, set_uvRect);
    FERROX_METHOD(builder, get_mainTexture, kMethodVirtual);
    FERROX_METHOD(builder, SetNativeSize, kMethodVirtual);
    FERROX_METHOD(builder, OnFillVBO, kMethodVirtual);
}

FERROX_DESCRIBE(BaseVertexEffect) {
    using ferrox::kMethodVirtual;
    ONDRA_BASE_VERTEX_EFFECT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IVertexModifier>());
    FERROX_METHOD(builder, get_graphic);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
}

FERROX_DESCRIBE(Shadow) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "UI/Effects/Shadow");
    using ferrox::kMethodVirtual;
    ONDRA_SHADOW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_effectColor);
    FERROX_METHOD(builder, set_effectColor);
    FERROX_METHOD(builder, get_effectDistance);
    FERROX_METHOD(builder, set_effectDistance);
    FERROX_METHOD(builder, get_useGraphicAlpha);
    FERROX_METHOD(builder, set_useGraphicAlpha);
    FERROX_METHOD(builder, ModifyVertices, kMethodVirtual);
}

// Adds no fields of its own: colour, distance and the alpha switch come from Shadow.
FERROX_DESCRIBE(Outline) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "UI/Effects/Outline");
    FERROX_METHOD(builder, ModifyVertices, ferrox::kMethodVirtual);
}

FERROX_DESCRIBE(PositionAsUV1) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "UI/Effects/Position As UV1");
    FERROX_METHOD(builder, ModifyVertices, ferrox::kMethodVirtual);
}

} // namespace OndraEngine::UI
