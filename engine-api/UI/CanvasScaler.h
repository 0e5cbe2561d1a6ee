// OndraEngine.UI.CanvasScaler: sets the scale factor and reference pixels per unit of the root
// canvas on its object every frame, so one UI fits screens of different size or density. It
// remembers what it last handed over and touches the canvas only on a change.
#pragma once

#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/UIBehaviour.h"
#include "engine-api/Values/Vector2.h"

#include <cstdint>

namespace OndraEngine::UI {

class CanvasScaler : public EventSystems::UIBehaviour {
    FERROX_CLASS(CanvasScaler, EventSystems::UIBehaviour)
public:
    enum class ScaleMode : std::int32_t {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2
    };
    enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit : std::int32_t {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4
    };

    static constexpr float kLogBase = 2.0f;

#define ONDRA_CANVAS_SCALER_FIELDS(F)                                                              \
    F(::OndraEngine::UI::CanvasScaler::ScaleMode, m_UiScaleMode, ::ferrox::kFieldPrivate)          \
    F(float, m_ReferencePixelsPerUnit, ::ferrox::kFieldFamily)                                     \
    F(float, m_ScaleFactor, ::ferrox::kFieldFamily)                                                \
    F(::OndraEngine::Vector2, m_ReferenceResolution, ::ferrox::kFieldFamily)                       \
    F(::OndraEngine::UI::CanvasScaler::ScreenMatchMode, m_ScreenMatchMode, ::ferrox::kFieldFamily) \
    F(float, m_MatchWidthOrHeight, ::ferrox::kFieldFamily)                                         \
    F(::OndraEngine::UI::CanvasScaler::Unit, m_PhysicalUnit, ::ferrox::kFieldFamily)               \
    F(float, m_FallbackScreenDPI, ::ferrox::kFieldFamily)                                          \
    F(float, m_DefaultSpriteDPI, ::ferrox::kFieldFamily)                                           \
    F(float, m_DynamicPixelsPerUnit, ::ferrox::kFieldFamily)                                       \
    F(ferrox::Ref<::OndraEngine::Canvas>, m_Canvas, ::ferrox::kFieldPrivate)                       \
    F(float, m_PrevScaleFactor, ::ferrox::kFieldPrivate)                                           \
    F(float, m_PrevReferencePixelsPerUnit, ::ferrox::kFieldPrivate)
    ONDRA_CANVAS_SCALER_FIELDS(FERROX_DECLARE_FIELD)

    CanvasScaler() = default;
    void Ctor();

#define ONDRA_CANVAS_SCALER_PROPERTY(Type_, Name_, Field_)                                         \
    Type_ get_##Name_() {                                                                          \
        return Field_;                                                                             \
    }                                                                                              \
    void set_##Name_(Type_ value) {                                                                \
        Field_ = value;                                                                            \
    }
    ONDRA_CANVAS_SCALER_PROPERTY(ScaleMode, uiScaleMode, m_UiScaleMode)
    ONDRA_CANVAS_SCALER_PROPERTY(float, referencePixelsPerUnit, m_ReferencePixelsPerUnit)
    ONDRA_CANVAS_SCALER_PROPERTY(float, scaleFactor, m_ScaleFactor)
    ONDRA_CANVAS_SCALER_PROPERTY(Vector2, referenceResolution, m_ReferenceResolution)
    ONDRA_CANVAS_SCALER_PROPERTY(ScreenMatchMode, screenMatchMode, m_ScreenMatchMode)
    ONDRA_CANVAS_SCALER_PROPERTY(float, matchWidthOrHeight, m_MatchWidthOrHeight)
    ONDRA_CANVAS_SCALER_PROPERTY(Unit, physicalUnit, m_PhysicalUnit)
    ONDRA_CANVAS_SCALER_PROPERTY(float, fallbackScreenDPI, m_FallbackScreenDPI)
    ONDRA_CANVAS_SCALER_PROPERTY(float, defaultSpriteDPI, m_DefaultSpriteDPI)
    ONDRA_CANVAS_SCALER_PROPERTY(float, dynamicPixelsPerUnit, m_DynamicPixelsPerUnit)
#undef ONDRA_CANVAS_SCALER_PROPERTY

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();

    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
};

} // namespace OndraEngine::UI
