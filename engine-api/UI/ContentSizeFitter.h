// OndraEngine.UI.ContentSizeFitter: sizes its own rect transform to the min or preferred size
// that the layout elements on the same object report (a text that grows with its content, a
// panel that wraps its layout group). It runs in the layout stage, before any group on its
// object.
#pragma once

#include "engine-api/UI/Layout.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/UIBehaviour.h"

#include <cstdint>

namespace OndraEngine::UI {

class ContentSizeFitter : public EventSystems::UIBehaviour, public ILayoutSelfController {
    FERROX_CLASS(ContentSizeFitter, EventSystems::UIBehaviour)
public:
    enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

#define ONDRA_CONTENT_SIZE_FITTER_FIELDS(F)                                                        \
    F(::OndraEngine::UI::ContentSizeFitter::FitMode, m_HorizontalFit, ::ferrox::kFieldFamily)      \
    F(::OndraEngine::UI::ContentSizeFitter::FitMode, m_VerticalFit, ::ferrox::kFieldFamily)        \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_Rect, ::ferrox::kFieldPrivate)                  \
    F(::OndraEngine::DrivenRectTransformTracker, m_Tracker, ::ferrox::kFieldPrivate)
    ONDRA_CONTENT_SIZE_FITTER_FIELDS(FERROX_DECLARE_FIELD)

    ContentSizeFitter() = default;

    FitMode get_horizontalFit() {
        return m_HorizontalFit;
    }
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit() {
        return m_VerticalFit;
    }
    void set_verticalFit(FitMode value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    ferrox::Ref<RectTransform> get_rectTransform();
    // Marks the own rect for the next layout stage when active.
    void SetDirty();

private:
    void HandleSelfFittingAlongAxis(std::int32_t axis);
};

} // namespace OndraEngine::UI
