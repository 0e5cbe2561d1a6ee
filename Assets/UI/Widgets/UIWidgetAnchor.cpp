/*
 * Ties the sides of a widget or panel to other objects, using for each side a target transform, a
 * fraction across that target's rectangle and a whole-number offset. The calls on UIWidget and
 * UIPanel lead to one template that finds or adds a follower component on the same object, fills
 * its sides, enables it and places it at once. Later Update calls repeat the placement until no
 * target is alive, then clear the sides and switch the follower off. Geometry is worked out in the
 * follower's own local space, so a target may sit elsewhere in the hierarchy.
 */
#include "UI/Widgets/UIWidgetAnchor.h"

#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

// Only the fields and these three methods are registered here; Set, TargetOf and AnySide are plain
// C++ calls.
FERROX_DESCRIBE(UIWidgetAnchor) {
    VORN_UIWIDGETANCHOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetSide);
    FERROX_METHOD(builder, UpdateAnchors);
    FERROX_METHOD(builder, Update);
}

namespace {

using OndraEngine::Transform;
using OndraEngine::Vector3;

// The rectangle (x0, y0, x1, y1) of a target in `own`'s space: a widget's corners, a panel's
// clip region, else the object's position (a rectangle without area).
OndraEngine::Vector4 TargetRectangle(Transform& target, Transform& own) {
    Vector3 low, high;
    if (const ferrox::Ref<UIWidget> frame = target.GetComponent<UIWidget>()) {
        auto corners = frame->get_localCorners();
        // Going through world space brings the target's opposite corners into the same space as
        // the sides they are compared with.
        low = own.InverseTransformPoint(target.TransformPoint(corners[0]));
        high = own.InverseTransformPoint(target.TransformPoint(corners[2]));
    } else if (const ferrox::Ref<UIPanel> panel = target.GetComponent<UIPanel>();
               panel && panel->get_clipping() != UIDrawCallClipping::None) {
        // The region holds a centre in x, y and a size in z, w: (10, 0, 100, 40) gives the corners
        // (-40, -20) and (60, 20).
        const OndraEngine::Vector4 r = panel->get_finalClipRegion();
        low = own.InverseTransformPoint(
            target.TransformPoint({r.x - r.z * 0.5f, r.y - r.w * 0.5f, 0.0f}));
        high = own.InverseTransformPoint(
            target.TransformPoint({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0.0f}));
    } else {
        // With no area, high equals low, so the relative fraction has no effect and only the
        // absolute offset shifts the side.
        low = high = own.InverseTransformPoint(target.get_position());
    }
    // A mirrored or rotated transform can swap the two corners, so they are sorted again to keep
    // low below high.
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
            std::max(low.y, high.y)};
}

// An anchored side's place in `own`'s space, or `current` when the side has no live target.
float SidePlace(const ferrox::Ref<Transform>& target, float relative, std::int32_t absolute,
                bool horizontal, Transform& own, float current) {
    if (!OndraEngine::IsAlive(target))
        return current;
    const OndraEngine::Vector4 r = TargetRectangle(*target, own);
    const float low = horizontal ? r.x : r.y, high = horizontal ? r.z : r.w;
    // With low -50, high 150, relative 0.5 and absolute 10, the side lands at -50 + 100 + 10 = 60.
    return low + (high - low) * relative + static_cast<float>(absolute);
}

} // namespace

void UIWidget::SetAnchor(ferrox::Ref<OndraEngine::Transform> target) {
    UIWidgetAnchor::Set(*this, std::move(target));
}

// A disabled follower counts as not anchored, because TargetOf returns null for it even if its
// sides still hold targets.
bool UIWidget::get_isAnchored() {
    return UIWidgetAnchor::TargetOf(*this) != nullptr;
}

void UIWidget::UpdateAnchors() {
    if (ferrox::Ref<UIWidgetAnchor> follower = GetComponent<UIWidgetAnchor>())
        if (follower->get_enabled())
            follower->UpdateAnchors();
}

void UIWidget::SetAnchorWithOffsets(ferrox::Ref<OndraEngine::Transform> target, std::int32_t left,
                                    std::int32_t bottom, std::int32_t right, std::int32_t top) {
    UIWidgetAnchor::Set(*this, std::move(target), left, bottom, right, top);
}

void UIPanel::SetAnchor(ferrox::Ref<OndraEngine::Transform> target, std::int32_t left,
                        std::int32_t bottom, std::int32_t right, std::int32_t top) {
    UIWidgetAnchor::Set(*this, std::move(target), left, bottom, right, top);
}

namespace {

template <class Anchored>
void SetWhole(Anchored& anchored, ferrox::Ref<OndraEngine::Transform> target, std::int32_t left,
              std::int32_t bottom, std::int32_t right, std::int32_t top) {
    ferrox::Ref<UIWidgetAnchor> follower = anchored.template GetComponent<UIWidgetAnchor>();
    if (!OndraEngine::IsAlive(target)) {
        // Without a live target an existing follower is detached but stays on the object for
        // reuse; none is added just to be switched off.
        if (follower) {
            for (UIAnchorSide side :
                 {UIAnchorSide::Left, UIAnchorSide::Bottom, UIAnchorSide::Right, UIAnchorSide::Top})
                follower->SetSide(side, nullptr, 0.0f, 0);
            follower->set_enabled(false);
        }
        return;
    }
    if (!follower)
        follower = anchored.get_gameObject()->template AddComponent<UIWidgetAnchor>();
    // Left and bottom measure from the target's low edge, right and top from its high edge.
    // Offsets of 5 for left and -5 for right therefore inset the rectangle by 5 on both sides.
    follower->SetSide(UIAnchorSide::Left, target, 0.0f, left);
    follower->SetSide(UIAnchorSide::Bottom, target, 0.0f, bottom);
    follower->SetSide(UIAnchorSide::Right, target, 1.0f, right);
    follower->SetSide(UIAnchorSide::Top, target, 1.0f, top);
    follower->set_enabled(true);
    // Places the rectangle immediately instead of waiting for the next Update; the sides must be
    // filled before this, since it reads them.
    follower->UpdateAnchors();
}

} // namespace

void UIWidgetAnchor::Set(UIWidget& widget, ferrox::Ref<OndraEngine::Transform> target,
                         std::int32_t left, std::int32_t bottom, std::int32_t right,
                         std::int32_t top) {
    SetWhole(widget, std::move(target), left, bottom, right, top);
}

void UIWidgetAnchor::Set(UIPanel& panel, ferrox::Ref<OndraEngine::Transform> target,
                         std::int32_t left, std::int32_t bottom, std::int32_t right,
                         std::int32_t top) {
    SetWhole(panel, std::move(target), left, bottom, right, top);
}

void UIWidgetAnchor::SetSide(UIAnchorSide side, ferrox::Ref<OndraEngine::Transform> target,
                             float relative, std::int32_t absolute) {
    // A value outside the four sides matches no case and changes nothing.
    switch (side) {
    case UIAnchorSide::Left:
        leftTarget = std::move(target), leftRelative = relative, leftAbsolute = absolute;
        break;
    case UIAnchorSide::Bottom:
        bottomTarget = std::move(target), bottomRelative = relative, bottomAbsolute = absolute;
        break;
    case UIAnchorSide::Right:
        rightTarget = std::move(target), rightRelative = relative, rightAbsolute = absolute;
        break;
    case UIAnchorSide::Top:
        topTarget = std::move(target), topRelative = relative, topAbsolute = absolute;
        break;
    }
}

bool UIWidgetAnchor::AnySide() {
    return OndraEngine::IsAlive(leftTarget) || OndraEngine::IsAlive(bottomTarget) ||
           OndraEngine::IsAlive(rightTarget) || OndraEngine::IsAlive(topTarget);
}

// SetSide can give the sides different targets; the first live one in the order left, bottom,
// right, top is reported.
ferrox::Ref<OndraEngine::Transform> UIWidgetAnchor::TargetOf(UIWidget& widget) {
    const ferrox::Ref<UIWidgetAnchor> follower = widget.GetComponent<UIWidgetAnchor>();
    if (!follower || !follower->get_enabled())
        return nullptr;
    for (const ferrox::Ref<OndraEngine::Transform>* t :
         {&follower->leftTarget, &follower->bottomTarget, &follower->rightTarget,
          &follower->topTarget})
        if (OndraEngine::IsAlive(*t))
            return *t;
    return nullptr;
}

void UIWidgetAnchor::UpdateAnchors() {
    const ferrox::Ref<Transform> own = get_transform();
    if (const ferrox::Ref<UIWidget> widget = GetComponent<UIWidget>()) {
        auto corners = widget->get_localCorners();
        // A side without a live target keeps its present corner, so anchoring one side stretches
        // the widget: from -50..50, a left side moved to -20 leaves a width of 70. All four sides
        // must be read before the position is set below, because moving the object changes the
        // space they are measured in.
        const float left =
            SidePlace(leftTarget, leftRelative, leftAbsolute, true, *own, corners[0].x);
        const float right =
            SidePlace(rightTarget, rightRelative, rightAbsolute, true, *own, corners[2].x);
        const float bottom =
            SidePlace(bottomTarget, bottomRelative, bottomAbsolute, false, *own, corners[0].y);
        const float top = SidePlace(topTarget, topRelative, topAbsolute, false, *own, corners[2].y);
        const float width = std::abs(right - left), height = std::abs(top - bottom);
        const OndraEngine::Vector2 pivot = widget->get_pivotOffset();
        // Local zero is the object's own position, so this is the distance to move. With left -50,
        // right 70 and pivot.x 0.5, the width is 120 and the origin -50 + 60 = 10. Taking the
        // smaller side keeps this right when the sides cross.
        const Vector3 origin{std::min(left, right) + pivot.x * width,
                             std::min(bottom, top) + pivot.y * height, 0.0f};
        // Only a real change moves the widget: a move marks its panel's geometry for a rebuild.
        if (std::abs(origin.x) > 0.001f || std::abs(origin.y) > 0.001f)
            own->set_position(own->TransformPoint(origin));
        // A locked widget takes its base side from the anchors and keeps its ratio around
        // the pivot the anchors placed.
        const UIWidgetAspectRatioSource lock = widget->get_keepAspectRatio();
        // Without a lock both sizes are written. lround rounds halves away from zero, so 100.5
        // becomes 101.
        if (lock != UIWidgetAspectRatioSource::BasedOnHeight)
            widget->set_width(static_cast<std::int32_t>(std::lround(width)));
        if (lock != UIWidgetAspectRatioSource::BasedOnWidth)
            widget->set_height(static_cast<std::int32_t>(std::lround(height)));
        // On an object with both components the widget wins and the panel's clip region is left
        // alone.
        return;
    }
    if (const ferrox::Ref<UIPanel> panel = GetComponent<UIPanel>()) {
        // The clip region follows; the panel's object and its content stay.
        const OndraEngine::Vector4 r = panel->get_finalClipRegion();
        // Sides are measured on the final region but the result goes into the base region, so the
        // clip offset is taken off the centre: sides at -100 and 100 with offset.x 20 store x as
        // -20.
        const OndraEngine::Vector2 offset = panel->get_clipOffset();
        const float left =
            SidePlace(leftTarget, leftRelative, leftAbsolute, true, *own, r.x - r.z * 0.5f);
        const float right =
            SidePlace(rightTarget, rightRelative, rightAbsolute, true, *own, r.x + r.z * 0.5f);
        const float bottom =
            SidePlace(bottomTarget, bottomRelative, bottomAbsolute, false, *own, r.y - r.w * 0.5f);
        const float top =
            SidePlace(topTarget, topRelative, topAbsolute, false, *own, r.y + r.w * 0.5f);
        const OndraEngine::Vector4 region{(left + right) * 0.5f - offset.x,
                                          (bottom + top) * 0.5f - offset.y, std::abs(right - left),
                                          std::abs(top - bottom)};
        const OndraEngine::Vector4 old = panel->get_baseClipRegion();
        // Differences up to 0.001 are ignored, so a target at rest does not cause a new region to
        // be set on every update.
        if (std::abs(region.x - old.x) > 0.001f || std::abs(region.y - old.y) > 0.001f ||
            std::abs(region.z - old.z) > 0.001f || std::abs(region.w - old.w) > 0.001f)
            panel->set_baseClipRegion(region);
    }
}

void UIWidgetAnchor::Update() {
    // Destroyed targets end the anchoring (or the follower has nothing left to follow).
    if (!AnySide() || (!GetComponent<UIWidget>() && !GetComponent<UIPanel>())) {
        // Dropping the references also makes later calls start from empty sides; anchoring resumes
        // once Set fills them and enables the follower again.
        leftTarget = bottomTarget = rightTarget = topTarget = nullptr;
        set_enabled(false);
        return;
    }
    UpdateAnchors();
}
