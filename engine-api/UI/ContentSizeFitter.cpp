#include "engine-api/UI/ContentSizeFitter.h"

#include "engine-api/UI/Collections.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::UI {

void ContentSizeFitter::set_horizontalFit(FitMode value) {
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value) {
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
        SetDirty();
}

ferrox::Ref<RectTransform> ContentSizeFitter::get_rectTransform() {
    if (OndraEngine::Object::op_Equality(m_Rect.Get(), nullptr))
        m_Rect = OndraEngine::As<RectTransform>(get_transform().Get());
    return m_Rect;
}

void ContentSizeFitter::SetDirty() {
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(std::int32_t axis) {
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (fit == FitMode::Unconstrained)
        return;
    ferrox::Ref<RectTransform> rect = get_rectTransform();
    m_Tracker.Add(this, rect.Get(),
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX
                            : DrivenTransformProperties::SizeDeltaY);
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect.Get(), axis)
                                               : LayoutUtility::GetPreferredSize(rect.Get(), axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::LayoutShapeChanged();
    UIBehaviour::OnEnable();
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::LayoutShapeChanged();
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
    UIBehaviour::OnDisable();
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    SetDirty();
}

FERROX_DESCRIBE(ContentSizeFitter) {
    using ferrox::kMethodVirtual;
    ONDRA_CONTENT_SIZE_FITTER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ILayoutSelfController>());
    FERROX_METHOD(builder, get_horizontalFit);
    FERROX_METHOD(builder, set_horizontalFit);
    FERROX_METHOD(builder, get_verticalFit);
    FERROX_METHOD(builder, set_verticalFit);
    FERROX_METHOD(builder, SetLayoutHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutVertical, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnRectTransformDimensionsChange, kMethodVirtual);
    FERROX_METHOD(builder, get_rectTransform);
    FERROX_METHOD(builder, SetDirty);
}

} // namespace OndraEngine::UI
