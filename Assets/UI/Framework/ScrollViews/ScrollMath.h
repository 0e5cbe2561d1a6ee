// Small pieces the framework's scroll views share: rounding, the constrain offset of a content
// box against a panel's clip window, a bar's value and the world point of a touch on the drag
// plane. The bars' fading rule is the kit's (UIScrollView::FadeScrollBars).
#pragma once

#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Plane.h"

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

// Halves away from zero.
float RoundHalfAway(float value);
float Clamp01(float value);
// 1 for zero and above, -1 below.
float Sign(float value);
float SqrLength(OndraEngine::Vector2 v);
float Lerp01(float from, float to, float t);
// The content offset that brings the box inside the panel's clip window (less its softness
// under SoftClip): content shorter than the window is kept within it, longer content covers it.
// Zero when it already is.
OndraEngine::Vector2 ConstrainOffset(UIPanel& panel, const OndraEngine::Bounds& box);
// The box (with the panel's softness on both sides under SoftClip) is longer than the clip
// window across x (horizontal) or y, by at least half a unit.
bool LongerThanClip(UIPanel& panel, const OndraEngine::Bounds& box, bool horizontal);
// The box reaches outside the clip window along the movement's axis (a window of size 0 counts
// as the screen's width or height from its centre); false for any other movement.
bool OutsideClip(UIPanel& panel, const OndraEngine::Bounds& box, UIScrollViewMovement movement);
// Sets a bar's value (and a scroll bar's size) from how far the content sticks out of the view
// on either side, as the kit's scroll view does; the caller keeps the bar's change callback from
// moving the content meanwhile.
void ShowContentOnBar(UIProgressBar& bar, float contentMin, float contentMax, float contentSize,
                      float viewSize, bool inverted);
// The world point of a screen position on the plane, through the camera of the first enabled
// event camera; without one the kit takes world x, y as pixels. False when the ray misses.
bool TouchPointOnPlane(const OndraEngine::Plane& plane, OndraEngine::Vector2 screen,
                       OndraEngine::Vector3& point);

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
