/*
 * Centres or shrinks an object around its widget content. Awake stores the starting position or
 * scale, and each later adjustment starts from that stored value, so repeated calls do not add up.
 * Update counts a scheduled delay down and then runs the adjustment once.
 */
#include "UI/Framework/ScrollViews/WidgetFitting.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

using OndraEngine::Bounds;
using OndraEngine::Vector3;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

FERROX_DESCRIBE(WidgetCenter) {
    VORN_WIDGETCENTER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, Recenter);
    FERROX_METHOD(builder, ScheduleRecenter);
}

FERROX_DESCRIBE(WidgetScaler) {
    VORN_WIDGETSCALER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, UpdateScale);
    FERROX_METHOD(builder, ScheduleUpdate);
}

void WidgetCenter::Awake() {
    _transform = get_transform();
    _basePosition = _transform->get_localPosition();
}

void WidgetCenter::Update() {
    // A count of 3 fires on the third Update; at 0 or below nothing happens.
    if (_recenterFrames > 0 && --_recenterFrames == 0)
        Recenter();
}

void WidgetCenter::Recenter() {
    if (!OndraEngine::IsAlive(_transform))
        return;
    const Bounds b = RelativeWidgetBounds(*_transform, *_transform);
    // From a base x of 10, content centred at 30 puts the object at -20.
    Vector3 p = _basePosition;
    if (CenterX)
        p.x -= b.center().x;
    if (CenterY)
        p.y -= b.center().y;
    _transform->set_localPosition(p);
}

void WidgetScaler::Awake() {
    _transform = get_transform();
    _baseScale = _transform->get_localScale();
}

void WidgetScaler::Update() {
    if (_recenterFrames > 0 && --_recenterFrames == 0)
        UpdateScale();
}

void WidgetScaler::UpdateScale() {
    if (!OndraEngine::IsAlive(_transform))
        return;
    const Bounds b = RelativeWidgetBounds(*_transform, *_transform);
    float sx = _baseScale.x, sy = _baseScale.y;
    const float width = 2.0f * b.extents().x, height = 2.0f * b.extents().y;
    // The quotient replaces the base scale: 400 wide with a limit of 200 gives 0.5.
    if (MaxWidth > 0 && width > static_cast<float>(MaxWidth))
        sx = static_cast<float>(MaxWidth) / width;
    if (MaxHeight > 0 && height > static_cast<float>(MaxHeight))
        sy = static_cast<float>(MaxHeight) / height;
    // The smaller factor wins, so both limits hold and x and y scale alike.
    if (Uniform)
        sx = sy = std::min(sx, sy);
    _transform->set_localScale(Vector3{sx, sy, _baseScale.z});
}
