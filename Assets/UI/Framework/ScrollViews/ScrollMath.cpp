/*
 * Compares a content box with a panel's clip window, giving a corrective offset or a yes-or-no
 * answer, and projects a touch onto the drag plane. Box and final clip region are compared number
 * for number, so both must be in the same coordinate space. A clip region holds its centre in x, y
 * and its full size in z, w, so the window's edges lie half a size either side of the centre. No
 * state is kept between calls.
 */
#include "UI/Framework/ScrollViews/ScrollMath.h"

#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::Vector4;

float RoundHalfAway(float value) {
    return std::round(value);
}
float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}
float SqrLength(Vector2 v) {
    return v.x * v.x + v.y * v.y;
}
float Lerp01(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

namespace {
float AxisConstrain(float minC, float maxC, float minV, float maxV) {
    // Content that fits is pushed in from the edge it crosses: -10..40 in a view of 0..100 gives
    // 10. Content at least as long as the view must leave no gap instead, so 20..220 in the same
    // view gives -20.
    if (maxC - minC < maxV - minV) {
        if (minC < minV)
            return minV - minC;
        if (maxC > maxV)
            return maxV - maxC;
        return 0.0f;
    }
    if (minC > minV)
        return minV - minC;
    if (maxC < maxV)
        return maxV - maxC;
    return 0.0f;
}
} // namespace

Vector2 ConstrainOffset(UIPanel& panel, const OndraEngine::Bounds& box) {
    const Vector4 clip = panel.get_finalClipRegion();
    float hx = clip.z / 2.0f, hy = clip.w / 2.0f;
    // The soft border takes its width from each side, so the content is held within the inner
    // window.
    if (panel.get_clipping() == UIDrawCallClipping::SoftClip) {
        hx -= panel.get_clipSoftness().x;
        hy -= panel.get_clipSoftness().y;
    }
    return Vector2{AxisConstrain(box.min().x, box.max().x, clip.x - hx, clip.x + hx),
                   AxisConstrain(box.min().y, box.max().y, clip.y - hy, clip.y + hy)};
}

bool LongerThanClip(UIPanel& panel, const OndraEngine::Bounds& box, bool horizontal) {
    float size = horizontal ? box.size().x : box.size().y;
    // Adding the softness twice to the box has the same effect as taking it from both sides of the
    // window.
    if (panel.get_clipping() == UIDrawCallClipping::SoftClip)
        size += (horizontal ? panel.get_clipSoftness().x : panel.get_clipSoftness().y) * 2.0f;
    const Vector4 clip = panel.get_finalClipRegion();
    return RoundHalfAway(size - (horizontal ? clip.z : clip.w)) > 0.0f;
}

bool OutsideClip(UIPanel& panel, const OndraEngine::Bounds& box, UIScrollViewMovement movement) {
    // Softness plays no part here, and the strict comparisons below count a box that just touches
    // an edge as inside.
    const Vector4 clip = panel.get_finalClipRegion();
    const float hx =
        clip.z == 0.0f ? static_cast<float>(OndraEngine::Screen::get_width()) : clip.z / 2.0f;
    const float hy =
        clip.w == 0.0f ? static_cast<float>(OndraEngine::Screen::get_height()) : clip.w / 2.0f;
    if (movement == UIScrollViewMovement::Horizontal)
        return box.min().x < clip.x - hx || box.max().x > clip.x + hx;
    if (movement == UIScrollViewMovement::Vertical)
        return box.min().y < clip.y - hy || box.max().y > clip.y + hy;
    return false;
}

void ShowContentOnBar(UIProgressBar& bar, float contentMin, float contentMax, float contentSize,
                      float viewSize, bool inverted) {
    UIScrollView::ShowContentOnBar(bar, contentMin, contentMax, contentSize, viewSize, inverted);
}

bool TouchPointOnPlane(const OndraEngine::Plane& plane, Vector2 screen, Vector3& point) {
    // Fallback ray, straight along z through the pixel position. It stays in use when no enabled
    // UICamera is found, and also when the first enabled one has no live Camera, since the loop
    // stops there either way.
    OndraEngine::Ray ray(Vector3{screen.x, screen.y, -100000.0f}, Vector3{0, 0, 1});
    for (const ferrox::Ref<UICamera>& ui : OndraEngine::Object::FindObjectsOfType<UICamera>()) {
        if (!OndraEngine::IsAlive(ui) || !ui->get_enabled())
            continue;
        ferrox::Ref<OndraEngine::Camera> camera = ui->GetComponent<OndraEngine::Camera>();
        if (OndraEngine::IsAlive(camera))
            ray = camera->ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
        break;
    }
    float distance = 0.0f;
    // On a miss, point keeps whatever the caller had in it.
    if (!plane.Raycast(ray, distance))
        return false;
    point = ray.GetPoint(distance);
    return true;
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
