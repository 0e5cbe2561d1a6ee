/*
 * Switches a camera off while one opaque sprite, drawn later by another camera on the same target,
 * hides all of its pixels. LateUpdate first retests the remembered cover and walks the widget tree
 * when that fails. Covers goes from cheap state tests through the quad's place on the screen to
 * the texture's alpha, whose results are kept in m_Regions. _switchedOff records that the
 * switching was done here, so LateUpdate and OnDisable undo nothing else.
 */
#include "UI/Shell/Scene/CoveredCamera.h"

#include "UI/Widgets/UIGeometry.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using OndraEngine::Camera;
using OndraEngine::IsAlive;
using OndraEngine::Texture2D;
using OndraEngine::Transform;
using OndraEngine::Vector3;

namespace {

// Screen positions this close to a pixel edge count as on it (the quad's corners come through
// two matrices).
constexpr float kEdgeSlack = 0.01f;

// Two cameras without a target texture compare equal, as both pointers are null.
bool SameTarget(Camera* a, Camera* b) {
    return a->get_targetTexture().Get() == b->get_targetTexture().Get();
}

} // namespace

FERROX_DESCRIBE(CoveredCamera) {
    VORN_COVEREDCAMERA_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnDisable);
}

void CoveredCamera::LateUpdate() {
    if (!IsAlive(covered))
        return;
    // Someone else switched it on while the switch had it off: it is theirs again.
    if (_switchedOff && covered->get_enabled())
        _switchedOff = false;
    // Held weakly, so remembering the cover does not keep the widget alive. It is tested again on
    // each pass because its place, alpha or texture may have changed; the tree walk is needed just
    // when it fails.
    ferrox::Ref<UIWidget> cover = m_Cover.Lock();
    if (!IsAlive(cover) || !Covers(cover.Get())) {
        cover = FindCover();
        m_Cover = cover;
    }
    if (cover) {
        // A camera that someone else had already switched off is left as it is and _switchedOff
        // stays false, so it is not switched on when the cover goes.
        if (covered->get_enabled()) {
            covered->set_enabled(false);
            _switchedOff = true;
        }
    } else if (_switchedOff) {
        covered->set_enabled(true);
        _switchedOff = false;
    }
}

// LateUpdate no longer runs once this component is disabled, so a camera switched off by it has to
// be given back here.
void CoveredCamera::OnDisable() {
    if (_switchedOff && IsAlive(covered))
        covered->set_enabled(true);
    _switchedOff = false;
    m_Cover = ferrox::WeakRef<UIWidget>();
}

// The camera tests come first so that the tree is not walked when no widget could pass. Equal
// depths are refused, since they do not settle which camera draws last.
ferrox::Ref<UIWidget> CoveredCamera::FindCover() {
    if (!IsAlive(widgets) || !IsAlive(covered) || !IsAlive(over))
        return nullptr;
    // Nothing covers for a camera that does not draw after the covered one on its target.
    if (!over->get_enabled() || !over->get_gameObject()->get_activeInHierarchy() ||
        over->get_depth() <= covered->get_depth() || !SameTarget(covered.Get(), over.Get()))
        return nullptr;
    // FindBelow tests activeSelf alone, which is enough only because the root is known here to be
    // active in the hierarchy.
    if (!widgets->get_gameObject()->get_activeInHierarchy())
        return nullptr;
    const ferrox::Ref<System::Type> spriteType = ferrox::TypeObjectOf(ferrox::ClassOf<UISprite>());
    return FindBelow(widgets.Get(), spriteType.Get());
}

// Depth first, a child before its own descendants, and the first match ends the search. The
// component on the root itself is not tested.
ferrox::Ref<UIWidget> CoveredCamera::FindBelow(Transform* parent, System::Type* spriteType) {
    const std::int32_t n = parent->get_childCount();
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<Transform> child = parent->GetChild(i);
        // An inactive object hides its whole subtree, so nothing below it is searched.
        if (!child->get_gameObject()->get_activeSelf())
            continue;
        ferrox::Ref<UIWidget> widget =
            OndraEngine::As<UIWidget>(child->GetComponent(spriteType).Get());
        if (widget && Covers(widget.Get()))
            return widget;
        if (ferrox::Ref<UIWidget> below = FindBelow(child.Get(), spriteType))
            return below;
    }
    return nullptr;
}

bool CoveredCamera::Covers(UIWidget* widget) {
    // LateUpdate also calls this directly for the remembered cover, so the depth order and the
    // shared target have to be tested here too.
    if (!IsAlive(covered) || !IsAlive(over) || !over->get_enabled() ||
        over->get_depth() <= covered->get_depth() || !SameTarget(covered.Get(), over.Get()))
        return false;
    auto* sprite = dynamic_cast<UISprite*>(widget);
    if (sprite == nullptr || !widget->get_enabled())
        return false;
    ferrox::Ref<OndraEngine::GameObject> object = widget->get_gameObject();
    // The camera draws a layer when that layer's bit is set: layer 5 is tested with 1 << 5, which
    // is 32.
    if (!object->get_activeInHierarchy() ||
        (over->get_cullingMask() & (1 << object->get_layer())) == 0)
        return false;
    // Drawn by its panel, at full alpha, unclipped.
    ferrox::Ref<UIPanel> panel = widget->get_panel();
    if (!IsAlive(panel) || !panel->get_enabled() || panel->get_alpha() < 1.0f ||
        !IsAlive(widget->get_drawCall()))
        return false;
    OndraEngine::Vector4 region;
    OndraEngine::Vector2 softness;
    // Any clip region is refused, even one larger than the sprite, because the test does not
    // compare the two.
    if (panel->GetEffectiveClipRegion(region, softness))
        return false;
    // The quad as the panel draws it this frame (filled again when the widget changed since).
    ferrox::Ref<OndraEngine::Material> material = widget->get_material();
    if (!IsAlive(material))
        return false;
    const UIGeometry* fill = &widget->Filled(material.Get(), 0);
    // The corner tests below rely on exactly one quad with a UV and a colour per corner; a sprite
    // filled with more vertices is refused.
    if (fill->size() != 4 || fill->uvs.size() != 4 || fill->cols.size() != 4)
        return false;
    for (const OndraEngine::Color32& colour : fill->cols)
        if (colour.a != 255)
            return false;

    // The quad on the screen must be a rectangle holding the covered camera's pixels.
    ferrox::Ref<Transform> place = widget->get_transform();
    float left = 0, right = 0, bottom = 0, top = 0;
    Vector3 screen[4];
    for (int i = 0; i < 4; ++i) {
        screen[i] = over->WorldToScreenPoint(place->TransformPoint(fill->verts[size_t(i)]));
        if (!std::isfinite(screen[i].x) || !std::isfinite(screen[i].y))
            return false;
    }
    // Corners: bottom left, top left, top right, bottom right.
    const auto near = [](float a, float b) { return std::fabs(a - b) <= kEdgeSlack; };
    // Corners 0 and 1 must share their x, as must 2 and 3; 0 and 3 must share their y, as must 1
    // and 2. A rotated or slanted quad fails, as its bounds would hold pixels that it does not
    // cover.
    if (!near(screen[0].x, screen[1].x) || !near(screen[2].x, screen[3].x) ||
        !near(screen[0].y, screen[3].y) || !near(screen[1].y, screen[2].y))
        return false;
    // Minimum and maximum are taken because a mirrored quad has its corners swapped.
    left = std::min(screen[0].x, screen[2].x);
    right = std::max(screen[0].x, screen[2].x);
    bottom = std::min(screen[0].y, screen[1].y);
    top = std::max(screen[0].y, screen[1].y);
    const OndraEngine::Rect pixels = covered->get_pixelRect();
    const OndraEngine::Rect seen = over->get_pixelRect();
    // The other camera draws nothing outside its own pixel rectangle, so that must hold the
    // covered one as well, however large the quad is.
    if (seen.xMin() > pixels.xMin() + kEdgeSlack || seen.yMin() > pixels.yMin() + kEdgeSlack ||
        seen.xMax() < pixels.xMax() - kEdgeSlack || seen.yMax() < pixels.yMax() - kEdgeSlack)
        return false;
    // For covered pixels from 0 to 1920, a left edge at 0.005 passes within the slack, while one
    // at 0.5 leaves part of a column open and is refused.
    if (left > pixels.xMin() + kEdgeSlack || bottom > pixels.yMin() + kEdgeSlack ||
        right < pixels.xMax() - kEdgeSlack || top < pixels.yMax() - kEdgeSlack)
        return false;

    // Every texel the quad can sample is opaque: its picture region and, for filtering, the
    // texels round it.
    ferrox::Ref<Texture2D> texture = OndraEngine::As<Texture2D>(material->get_mainTexture().Get());
    // Another kind of texture fails the cast and is refused, since the texels are read through
    // Texture2D.
    if (!IsAlive(texture))
        return false;
    const std::int32_t width = texture->get_width(), height = texture->get_height();
    float u0 = fill->uvs[0].x, u1 = u0, v0 = fill->uvs[0].y, v1 = v0;
    for (const OndraEngine::Vector2& uv : fill->uvs) {
        u0 = std::min(u0, uv.x);
        u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y);
        v1 = std::max(v1, uv.y);
    }
    // Coordinates outside 0 to 1 would sample beyond the region computed below. The negated form
    // also refuses a bound that is NaN, as each comparison with it is false.
    if (!(u0 >= 0.0f && v0 >= 0.0f && u1 <= 1.0f && v1 <= 1.0f) || width <= 0 || height <= 0)
        return false;
    // Rounded outwards, widened by one texel and cut at the texture's edge; x1 and y1 are
    // exclusive. With width 256 and u from 0.25 to 0.5, texels 64 to 128 become 63 to 129, a
    // region 66 wide.
    const std::int32_t x0 = std::max(0, static_cast<std::int32_t>(std::floor(u0 * width)) - 1);
    const std::int32_t y0 = std::max(0, static_cast<std::int32_t>(std::floor(v0 * height)) - 1);
    const std::int32_t x1 = std::min(width, static_cast<std::int32_t>(std::ceil(u1 * width)) + 1);
    const std::int32_t y1 = std::min(height, static_cast<std::int32_t>(std::ceil(v1 * height)) + 1);
    if (x1 <= x0 || y1 <= y0)
        return false;
    return OpaqueRegion(texture.Get(), x0, y0, x1 - x0, y1 - y0);
}

// The answer is kept per texture and exact rectangle, refusals included, so the costly texel read
// is not repeated on each frame's test.
bool CoveredCamera::OpaqueRegion(Texture2D* texture, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height) {
    for (const Region& known : m_Regions)
        if (known.texture.Lock().Get() == texture && known.x == x && known.y == y &&
            known.width == width && known.height == height)
            return known.opaque;
    // Regions of textures gone since are dropped before a new one is kept.
    std::erase_if(m_Regions, [](const Region& r) { return !IsAlive(r.texture.Lock()); });
    bool opaque = false;
    try {
        const Texture2D::Colors texels = texture->GetPixels(x, y, width, height, 0);
        // The length test matters because all_of is true for an empty range. A missing or short
        // array counts as not opaque, which leaves the camera on.
        opaque = texels && texels.Length() == width * height &&
                 std::all_of(texels.begin(), texels.end(),
                             [](const OndraEngine::Color& c) { return c.a >= 1.0f; });
    } catch (...) {
        // A texture without a readable copy cannot be shown to be opaque.
        opaque = false;
    }
    // The texture is held weakly, so a kept result does not keep it loaded.
    m_Regions.push_back({ferrox::WeakRef<Texture2D>(texture), x, y, width, height, opaque});
    return opaque;
}

void RegisterCoveredCameraClasses(ferrox::Image& image) {
    ferrox::RegisterClass<CoveredCamera>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
