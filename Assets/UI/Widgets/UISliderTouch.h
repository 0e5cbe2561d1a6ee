// On a slider's track (its object carries the box the event camera hits): a press puts the
// slider at the touched point of the track along its fill direction, and a drag follows the
// finger there.
#pragma once

#include "UI/Widgets/UIControls.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"

#define VORN_UISLIDERTOUCH_FIELDS(F) F(ferrox::Ref<UISlider>, slider, ferrox::kFieldPublic)

class UISliderTouch final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UISliderTouch, OndraEngine::FerroxBehaviour)
public:
    VORN_UISLIDERTOUCH_FIELDS(FERROX_DECLARE_FIELD)
    UISliderTouch() = default;

    // What the event camera sends with its current touch: a press and each movement of a drag
    // set the slider from the touch's position; a disabled slider stays.
    void OnPress(bool pressed);
    void OnDrag(OndraEngine::Vector2 delta);
    // The slider's value at `screen` (pixels): the share of the track's width (height for the
    // vertical directions) from its start to the point, taken from the start the fill grows
    // from; clamped to 0..1. The track is the slider's background widget, else the widget on the
    // slider's object, else its foreground; it is seen through the first enabled event camera
    // whose mask holds the track's layer (world x, y as pixels without a camera). -1 when the
    // track has no size on the screen or there is no track.
    float ValueAt(OndraEngine::Vector2 screen);

private:
    // The slider field, else the slider on this object.
    ferrox::Ref<UISlider> Slider();
    void FollowCurrentTouch();
};
