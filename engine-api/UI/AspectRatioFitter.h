// OndraEngine.UI.AspectRatioFitter: keeps its own rect transform at a width-to-height ratio,
// deriving one side from the other or fitting into or covering its parent. It applies a change
// at once rather than in the layout stage.
#pragma once

#include "engine-api/UI/Layout.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/UIBehaviour.h"
#include "engine-api/Values/Vector2.h"

#include <cstdint>

namespace OndraEngine::UI {

class AspectRatioFitter : public EventSystems::UIBehaviour, public ILayoutSelfController {
    FERROX_CLASS(AspectRatioFitter, EventSystems::UIBehaviour)
public:
    enum class AspectMode : std::int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

#define ONDRA_ASPECT_RATIO_FITTER_FIELDS(F)                                                        \
    F(::OndraEngine::UI::AspectRatioFitter::AspectMode, m_AspectMode, ::ferrox::kFieldPrivate)     \
    F(float, m_AspectRatio, ::ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_Rect, ::ferrox::kFieldPrivate)                  \
    F(::OndraEngine::DrivenRectTransformTracker, m_Tracker, ::ferrox::kFieldPrivate)
    ONDRA_ASPECT_RATIO_FITTER_FIELDS(FERROX_DECLARE_FIELD)

    AspectRatioFitter() = default;
    void Ctor() {
        m_AspectRatio = 1.0f;
    }

    AspectMode get_aspectMode() {
        return m_AspectMode;
    }
    void set_aspectMode(AspectMode value);
    float get_aspectRatio() {
        return m_AspectRatio;
    }
    void set_aspectRatio(float value);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    ferrox::Ref<RectTransform> get_rectTransform();
    // Applies the ratio now when active.
    void SetDirty();
    // The parent's rect size, (0, 0) when the parent is not a live rect transform.
    Vector2 GetParentSize();
    float GetSizeDeltaToProduceSize(float size, std::int32_t axis);

private:
    void UpdateRect();
};

} // namespace OndraEngine::UI
