/*
 * Turns touches on a slider's track into slider values. A press or drag reaches
 * FollowCurrentTouch, which reads the shared UICamera::currentTouch, has ValueAt map its pixel
 * position to 0..1 along the track, and writes the result to the slider. ValueAt projects the
 * track's corners to the screen through the event camera for the track's layer. A result of -1
 * means there is nothing to measure, and the slider then keeps its value.
 */
#include "UI/Widgets/UISliderTouch.h"

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

FERROX_DESCRIBE(UISliderTouch) {
    VORN_UISLIDERTOUCH_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, ValueAt);
}

namespace {

using OndraEngine::Vector2;
using OndraEngine::Vector3;

// The camera of the first enabled event camera whose mask holds `layer`; null without one (or
// when that event camera has no camera: world positions are then pixels).
ferrox::Ref<OndraEngine::Camera> EventCameraFor(std::int32_t layer) {
    if (!UICamera::list)
        return nullptr;
    for (std::int32_t i = 0; i < UICamera::list->Count(); ++i) {
        ferrox::Ref<UICamera> events = (*UICamera::list)[i];
        // Masking the layer with 31 keeps the shift inside the 32-bit mask; layer 5 tests the bit
        // worth 32.
        if (!OndraEngine::IsAlive(events) || !events->get_enabled() ||
            (events->eventReceiverMask & (1 << (layer & 31))) == 0)
            continue;
        ferrox::Ref<OndraEngine::Camera> camera =
            events->get_gameObject()->GetComponent<OndraEngine::Camera>();
        return OndraEngine::IsAlive(camera) ? camera : nullptr;
    }
    return nullptr;
}

} // namespace

// A reference that fails the liveness check comes back as null, so callers need only a null test.
ferrox::Ref<UISlider> UISliderTouch::Slider() {
    if (OndraEngine::IsAlive(slider))
        return slider;
    ferrox::Ref<UISlider> own = get_gameObject()->GetComponent<UISlider>();
    return OndraEngine::IsAlive(own) ? own : nullptr;
}

float UISliderTouch::ValueAt(Vector2 screen) {
    ferrox::Ref<UISlider> bar = Slider();
    if (!bar)
        return -1.0f;
    ferrox::Ref<UIWidget> track = bar->mBG;
    if (!OndraEngine::IsAlive(track))
        track = bar->get_gameObject()->GetComponent<UIWidget>();
    if (!OndraEngine::IsAlive(track))
        track = bar->mFG;
    if (!OndraEngine::IsAlive(track))
        return -1.0f;
    ferrox::Ref<OndraEngine::GameObject> trackObject = track->get_gameObject();
    ferrox::Ref<OndraEngine::Camera> camera = EventCameraFor(trackObject->get_layer());
    ferrox::Ref<OndraEngine::Transform> place = trackObject->get_transform();
    auto toScreen = [&](Vector3 local) {
        const Vector3 world = place->TransformPoint(local);
        return camera ? camera->WorldToScreenPoint(world) : world;
    };
    auto corners = track->get_localCorners();
    const Vector3 start = toScreen(corners[0]); // bottom left
    const Vector3 end = toScreen(corners[2]);   // top right
    const bool vertical = bar->mFill == UIProgressBar::FillDirection::BottomToTop ||
                          bar->mFill == UIProgressBar::FillDirection::TopToBottom;
    const float from = vertical ? start.y : start.x;
    const float length = (vertical ? end.y : end.x) - from;
    // The negated test refuses a NaN length as well as zero before the division below.
    if (!(std::fabs(length) > 0.0f))
        return -1.0f;
    // With a track from 100 to 300, a touch at 150 gives 0.25, or 0.75 once reversed. On a track
    // mirrored on the screen both differences are negative inside it, so the share stays positive;
    // the clamp pins touches beyond the ends.
    const float share = std::clamp(((vertical ? screen.y : screen.x) - from) / length, 0.0f, 1.0f);
    const bool reversed = bar->mFill == UIProgressBar::FillDirection::RightToLeft ||
                          bar->mFill == UIProgressBar::FillDirection::TopToBottom;
    return reversed ? 1.0f - share : share;
}

void UISliderTouch::FollowCurrentTouch() {
    ferrox::Ref<UISlider> bar = Slider();
    if (!bar || !bar->get_enabled() || !UICamera::currentTouch)
        return;
    if (const float value = ValueAt(UICamera::currentTouch->pos); value >= 0.0f)
        bar->set_value(value);
}

void UISliderTouch::OnPress(bool pressed) {
    if (pressed)
        FollowCurrentTouch();
}

// The delta is ignored: the touch's absolute position sets the value, so no error adds up over a
// drag.
void UISliderTouch::OnDrag(Vector2) {
    FollowCurrentTouch();
}
