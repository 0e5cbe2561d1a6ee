#include "engine-api/UI/CanvasScaler.h"

#include "engine-api/Display/Screen.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace OndraEngine::UI {

namespace {

float UnitsPerInch(CanvasScaler::Unit unit) {
    switch (unit) {
    case CanvasScaler::Unit::Centimeters:
        return 2.54f;
    case CanvasScaler::Unit::Millimeters:
        return 25.4f;
    case CanvasScaler::Unit::Inches:
        return 1.0f;
    case CanvasScaler::Unit::Points:
        return 72.0f;
    case CanvasScaler::Unit::Picas:
        return 6.0f;
    }
    return 1.0f;
}

float LogOf(float value) {
    return std::log(value) / std::log(CanvasScaler::kLogBase);
}

} // namespace

void CanvasScaler::Ctor() {
    m_UiScaleMode = ScaleMode::ConstantPixelSize;
    m_ReferencePixelsPerUnit = 100.0f;
    m_ScaleFactor = 1.0f;
    m_ReferenceResolution = Vector2(800.0f, 600.0f);
    m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    m_MatchWidthOrHeight = 0.0f;
    m_PhysicalUnit = Unit::Points;
    m_FallbackScreenDPI = 96.0f;
    m_DefaultSpriteDPI = 96.0f;
    m_DynamicPixelsPerUnit = 1.0f;
    m_PrevScaleFactor = 1.0f;
    m_PrevReferencePixelsPerUnit = 100.0f;
}

void CanvasScaler::OnEnable() {
    UIBehaviour::OnEnable();
    m_Canvas = GetComponent<Canvas>();
    Handle();
}

void CanvasScaler::OnDisable() {
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
    UIBehaviour::OnDisable();
}

void CanvasScaler::Update() {
    Handle();
}

void CanvasScaler::Handle() {
    if (OndraEngine::Object::op_Equality(m_Canvas.Get(), nullptr) || !m_Canvas->get_isRootCanvas())
        return;
    if (m_Canvas->get_renderMode() == RenderMode::WorldSpace) {
        HandleWorldCanvas();
        return;
    }
    switch (m_UiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        HandleConstantPixelSize();
        break;
    case ScaleMode::ScaleWithScreenSize:
        HandleScaleWithScreenSize();
        break;
    case ScaleMode::ConstantPhysicalSize:
        HandleConstantPhysicalSize();
        break;
    }
}

void CanvasScaler::HandleWorldCanvas() {
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize() {
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize() {
    const float w = static_cast<float>(Screen::get_width()) / m_ReferenceResolution.x;
    const float h = static_cast<float>(Screen::get_height()) / m_ReferenceResolution.y;
    float scale = 0.0f;
    switch (m_ScreenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        const float a = LogOf(w);
        const float b = LogOf(h);
        const float blended = a + (b - a) * std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
        scale = std::pow(kLogBase, blended);
        break;
    }
    case ScreenMatchMode::Expand:
        scale = std::min(w, h);
        break;
    case ScreenMatchMode::Shrink:
        scale = std::max(w, h);
        break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize() {
    float dpi = Screen::get_dpi();
    if (dpi == 0.0f)
        dpi = m_FallbackScreenDPI;
    const float target = UnitsPerInch(m_PhysicalUnit);
    SetScaleFactor(dpi / target);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * target / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float scaleFactor) {
    if (scaleFactor == m_PrevScaleFactor)
        return;
    if (!OndraEngine::Object::op_Equality(m_Canvas.Get(), nullptr))
        m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit)
        return;
    if (!OndraEngine::Object::op_Equality(m_Canvas.Get(), nullptr))
        m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

FERROX_DESCRIBE(CanvasScaler) {
    using ferrox::kMethodVirtual;
    ONDRA_CANVAS_SCALER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&CanvasScaler::Ctor>();
    FERROX_METHOD(builder, get_uiScaleMode);
    FERROX_METHOD(builder, set_uiScaleMode);
    FERROX_METHOD(builder, get_referencePixelsPerUnit);
    FERROX_METHOD(builder, set_referencePixelsPerUnit);
    FERROX_METHOD(builder, get_scaleFactor);
    FERROX_METHOD(builder, set_scaleFactor);
    FERROX_METHOD(builder, get_referenceResolution);
    FERROX_METHOD(builder, set_referenceResolution);
    FERROX_METHOD(builder, get_screenMatchMode);
    FERROX_METHOD(builder, set_screenMatchMode);
    FERROX_METHOD(builder, get_matchWidthOrHeight);
    FERROX_METHOD(builder, set_matchWidthOrHeight);
    FERROX_METHOD(builder, get_physicalUnit);
    FERROX_METHOD(builder, set_physicalUnit);
    FERROX_METHOD(builder, get_fallbackScreenDPI);
    FERROX_METHOD(builder, set_fallbackScreenDPI);
    FERROX_METHOD(builder, get_defaultSpriteDPI);
    FERROX_METHOD(builder, set_defaultSpriteDPI);
    FERROX_METHOD(builder, get_dynamicPixelsPerUnit);
    FERROX_METHOD(builder, set_dynamicPixelsPerUnit);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, Update, kMethodVirtual);
    FERROX_METHOD(builder, Handle, kMethodVirtual);
    FERROX_METHOD(builder, HandleWorldCanvas, kMethodVirtual);
    FERROX_METHOD(builder, HandleConstantPixelSize, kMethodVirtual);
    FERROX_METHOD(builder, HandleScaleWithScreenSize, kMethodVirtual);
    FERROX_METHOD(builder, HandleConstantPhysicalSize, kMethodVirtual);
    FERROX_METHOD(builder, SetScaleFactor);
    FERROX_METHOD(builder, SetReferencePixelsPerUnit);
}

} // namespace OndraEngine::UI
