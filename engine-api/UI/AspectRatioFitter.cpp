/*
 * Keeps a rect transform at a width-to-height ratio by writing its anchors, position and size
 * directly. Setters that change a value, enabling and dimension changes all end in UpdateRect,
 * which does nothing while the component is inactive. UpdateRect first drops the properties
 * claimed in the tracker, then claims and writes those the current mode needs. The two parent
 * modes turn a wanted size into a size delta by reading the anchors back, so the anchors must be
 * written first.
 */
#include "engine-api/UI/AspectRatioFitter.h"

#include "engine-api/UI/Collections.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::UI {

namespace {

constexpr DrivenTransformProperties kDrivenStretch = static_cast<DrivenTransformProperties>(
    static_cast<std::int32_t>(DrivenTransformProperties::Anchors) |
    static_cast<std::int32_t>(DrivenTransformProperties::AnchoredPosition) |
    static_cast<std::int32_t>(DrivenTransformProperties::SizeDelta));

} // namespace

void AspectRatioFitter::set_aspectMode(AspectMode value) {
    if (SetPropertyUtility::SetStruct(m_AspectMode, value))
        SetDirty();
}

void AspectRatioFitter::set_aspectRatio(float value) {
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
        SetDirty();
}

// Looks the transform up on first use, and again whenever the cached reference equals null by the
// engine's own operator rather than by a plain pointer test.
ferrox::Ref<RectTransform> AspectRatioFitter::get_rectTransform() {
    if (OndraEngine::Object::op_Equality(m_Rect.Get(), nullptr))
        m_Rect = OndraEngine::As<RectTransform>(get_transform().Get());
    return m_Rect;
}

void AspectRatioFitter::SetDirty() {
    UpdateRect();
}

Vector2 AspectRatioFitter::GetParentSize() {
    ferrox::Ref<RectTransform> parent =
        OndraEngine::As<RectTransform>(get_rectTransform()->get_parent().Get());
    if (OndraEngine::Object::op_Equality(parent.Get(), nullptr))
        return Vector2(0.0f, 0.0f);
    const Rect r = parent->get_rect();
    return Vector2(r.width(), r.height());
}

// A rect's size is the parent's size times the anchor span, plus the size delta; this solves for
// the delta on axis 0 (x) or 1 (y). With a parent 200 wide and anchors at 0 and 1, a width of 100
// needs 100 - 200 * 1 = -100.
float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, std::int32_t axis) {
    ferrox::Ref<RectTransform> rect = get_rectTransform();
    return size - GetParentSize().get_Item(axis) *
                      (rect->get_anchorMax().get_Item(axis) - rect->get_anchorMin().get_Item(axis));
}

void AspectRatioFitter::UpdateRect() {
    if (!IsActive())
        return;
    // Claims made under an earlier mode must go before new ones are added; in mode None nothing
    // stays claimed.
    m_Tracker.Clear();
    ferrox::Ref<RectTransform> rect = get_rectTransform();
    switch (m_AspectMode) {
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(this, rect.Get(), DrivenTransformProperties::SizeDeltaY);
        // A width of 200 at ratio 2 gives a height of 100.
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                        rect->get_rect().width() / m_AspectRatio);
        break;
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(this, rect.Get(), DrivenTransformProperties::SizeDeltaX);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                        rect->get_rect().height() * m_AspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        m_Tracker.Add(this, rect.Get(), kDrivenStretch);
        rect->set_anchorMin(Vector2(0.0f, 0.0f));
        rect->set_anchorMax(Vector2(1.0f, 1.0f));
        rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
        Vector2 sizeDelta(0.0f, 0.0f);
        const Vector2 parent = GetParentSize();
        // Picks the side to derive; the other keeps a zero delta and so matches the parent. For a
        // 200 by 100 parent at ratio 1, 100 < 200 holds: fitting derives the width, 100, giving
        // 100 by 100 inside the parent, while enveloping derives the height, 200, giving 200 by
        // 200 that covers it.
        if ((m_AspectMode == AspectMode::FitInParent) != (parent.y * m_AspectRatio < parent.x))
            sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / m_AspectRatio, 1);
        else
            sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * m_AspectRatio, 0);
        rect->set_sizeDelta(sizeDelta);
        break;
    }
    default:
        break;
    }
}

void AspectRatioFitter::OnEnable() {
    LayoutRebuilder::LayoutShapeChanged();
    UIBehaviour::OnEnable();
    SetDirty();
}

void AspectRatioFitter::OnDisable() {
    LayoutRebuilder::LayoutShapeChanged();
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
    UIBehaviour::OnDisable();
}

void AspectRatioFitter::OnRectTransformDimensionsChange() {
    UpdateRect();
}

FERROX_DESCRIBE(AspectRatioFitter) {
    using ferrox::kMethodVirtual;
    ONDRA_ASPECT_RATIO_FITTER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AspectRatioFitter::Ctor>();
    builder.AddInterface(ferrox::ClassOf<ILayoutSelfController>());
    FERROX_METHOD(builder, get_aspectMode);
    FERROX_METHOD(builder, set_aspectMode);
    FERROX_METHOD(builder, get_aspectRatio);
    FERROX_METHOD(builder, set_aspectRatio);
    FERROX_METHOD(builder, SetLayoutHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutVertical, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnRectTransformDimensionsChange, kMethodVirtual);
    FERROX_METHOD(builder, get_rectTransform);
    FERROX_METHOD(builder, SetDirty);
    FERROX_METHOD(builder, GetSizeDeltaToProduceSize);
}

} // namespace OndraEngine::UI
