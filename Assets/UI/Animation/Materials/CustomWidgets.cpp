#include "UI/Animation/Materials/CustomWidgets.h"

#include "UI/Widgets/UIGeometry.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vorn::UIAnimation {

FERROX_DESCRIBE(IOverridableMaterial) {}

ferrox::Ref<OndraEngine::Material> DrawnMaterial(UIWidget& widget,
                                                 ferrox::Ref<OndraEngine::Material> fallback) {
    ferrox::Ref<UIDrawCall> call = widget.get_drawCall();
    if (OndraEngine::IsAlive(call)) {
        ferrox::Ref<OndraEngine::Material> drawn = call->get_dynamicMaterial();
        if (OndraEngine::IsAlive(drawn))
            return drawn;
    }
    return fallback;
}

namespace {

// Every overridable widget records the interface and its members the same way.
template <class W> void DescribeOverridable(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<IOverridableMaterial>());
    builder.Def<&W::get_overrideMaterial>("get_overrideMaterial", ferrox::kMethodVirtual);
    builder.Def<&W::set_overrideMaterial>("set_overrideMaterial", ferrox::kMethodVirtual);
    builder.Def<&W::get_material>("get_material", ferrox::kMethodVirtual);
    builder.Def<&W::set_material>("set_material", ferrox::kMethodVirtual);
    builder.Def<&W::get_dynamicMaterial>("get_dynamicMaterial", ferrox::kMethodVirtual);
}

// The override is drawn while it still exists; a destroyed one counts as none.
ferrox::Ref<OndraEngine::Material> LiveOverride(const ferrox::Ref<OndraEngine::Material>& m) {
    return OndraEngine::IsAlive(m) ? m : nullptr;
}

// Stores a new override; false when it is the one already set. The panel sees the widget's
// material change at its next refresh and moves the widget into a draw call of its own (and
// back into its batch once the override is gone).
bool StoreOverride(ferrox::Ref<OndraEngine::Material>& slot,
                   ferrox::Ref<OndraEngine::Material> value) {
    if (value.Get() == slot.Get())
        return false;
    slot = std::move(value);
    return true;
}

std::uint8_t ChannelOf(float share) {
    // Half away from zero; the share is never negative.
    return static_cast<std::uint8_t>(std::clamp(std::floor(share * 255.0f + 0.5f), 0.0f, 255.0f));
}

} // namespace

void WriteHorizontalRamp(UIGeometry& geometry, std::size_t first) {
    if (geometry.size() <= first)
        return;
    const auto begin = geometry.verts.begin() + static_cast<std::ptrdiff_t>(first);
    const auto [lo, hi] = std::minmax_element(
        begin, geometry.verts.end(),
        [](const OndraEngine::Vector3& a, const OndraEngine::Vector3& b) { return a.x < b.x; });
    const float minX = lo->x, width = hi->x - lo->x;
    for (std::size_t i = first; i < geometry.size(); ++i)
        geometry.cols[i].g = width > 0.0f ? ChannelOf((geometry.verts[i].x - minX) / width) : 0;
}

// --- UILabelCustom

FERROX_DESCRIBE(UILabelCustom) {
    VORN_OVERRIDABLEWIDGET_FIELDS(FERROX_RECORD_FIELD)
    DescribeOverridable<UILabelCustom>(builder);
    FERROX_METHOD(builder, get_isValid);
}

void UILabelCustom::set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) {
    StoreOverride(_overrideMaterial, std::move(value));
}

ferrox::Ref<OndraEngine::Material> UILabelCustom::get_material() {
    if (auto m = LiveOverride(_overrideMaterial))
        return m;
    return UILabel::get_material();
}

void UILabelCustom::set_material(ferrox::Ref<OndraEngine::Material> value) {
    UILabel::set_material(std::move(value));
}

ferrox::Ref<OndraEngine::Material> UILabelCustom::get_dynamicMaterial() {
    return DrawnMaterial(*this, get_material());
}

bool UILabelCustom::get_isValid() {
    // A label without a font of its own lays its text out in the built-in one, as every label.
    return OndraEngine::IsAlive(get_drawingFont());
}

// --- UISpriteCustom

FERROX_DESCRIBE(UISpriteCustom) {
    VORN_OVERRIDABLEWIDGET_FIELDS(FERROX_RECORD_FIELD)
    DescribeOverridable<UISpriteCustom>(builder);
}

void UISpriteCustom::set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) {
    if (StoreOverride(_overrideMaterial, std::move(value)))
        MarkAsChanged();
}

ferrox::Ref<OndraEngine::Material> UISpriteCustom::get_material() {
    if (auto m = LiveOverride(_overrideMaterial))
        return m;
    return UISprite::get_material();
}

void UISpriteCustom::set_material(ferrox::Ref<OndraEngine::Material> value) {
    UISprite::set_material(std::move(value));
}

ferrox::Ref<OndraEngine::Material> UISpriteCustom::get_dynamicMaterial() {
    return DrawnMaterial(*this, get_material());
}

// --- UITextureCustom

FERROX_DESCRIBE(UITextureCustom) {
    VORN_OVERRIDABLEWIDGET_FIELDS(FERROX_RECORD_FIELD)
    DescribeOverridable<UITextureCustom>(builder);
    builder.Def<&UITextureCustom::get_shader>("get_shader", ferrox::kMethodVirtual);
}

void UITextureCustom::set_overrideMaterial(ferrox::Ref<OndraEngine::Material> value) {
    if (StoreOverride(_overrideMaterial, std::move(value)))
        MarkAsChanged();
}

ferrox::Ref<OndraEngine::Material> UITextureCustom::get_material() {
    if (auto m = LiveOverride(_overrideMaterial))
        return m;
    return UITexture::get_material();
}

void UITextureCustom::set_material(ferrox::Ref<OndraEngine::Material> value) {
    UITexture::set_material(std::move(value));
}

ferrox::Ref<OndraEngine::Material> UITextureCustom::get_dynamicMaterial() {
    return DrawnMaterial(*this, get_material());
}

ferrox::Ref<OndraEngine::Shader> UITextureCustom::get_shader() {
    if (auto m = LiveOverride(_overrideMaterial))
        return m->get_shader();
    return UITexture::get_shader();
}

// --- UILabelTexturedCustom

FERROX_DESCRIBE(UILabelTexturedCustom) {}

void UILabelTexturedCustom::OnFill(UIGeometry& geometry) {
    if (!get_isValid())
        return;
    const std::size_t first = geometry.size();
    UILabelCustom::OnFill(geometry);
    WriteHorizontalRamp(geometry, first);
}

// --- UITextureMaskedCustom

FERROX_DESCRIBE(UITextureMaskedCustom) {}

void UITextureMaskedCustom::OnFill(UIGeometry& geometry) {
    const std::size_t first = geometry.size();
    UITextureCustom::OnFill(geometry);
    // Bottom left, top left, top right, bottom right: the left edge 0, the right edge 255.
    constexpr std::uint8_t kRed[4] = {0, 0, 255, 255};
    for (std::size_t i = 0; i < 4 && first + i < geometry.size(); ++i)
        geometry.cols[first + i].r = kRed[i];
}

} // namespace Vorn::UIAnimation
