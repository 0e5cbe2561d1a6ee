#include "UI/Framework/ScrollViews/ScrollGestures.h"

#include "UI/Framework/ScrollViews/ScrollMath.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

void ScrollGestures::Press(bool pressed) {
    if (s.smoothDragStart && pressed) {
        s.smoothStarted = false;
        s.dragStartOffset = Vector2{0, 0};
    }
    if (s.dragStarted)
        *s.dragStarted = false;
    if (!Live())
        return;
    if (!pressed && s.dragID == UICamera::currentTouchID)
        s.dragID = kNoDrag;
    s.shouldMove = ShouldMove();
    if (!s.shouldMove)
        return;
    s.pressed = pressed;
    if (pressed) {
        s.momentum = Vector3{0, 0, 0};
        s.scroll = 0.0f;
        DisableSpring();
        // The drag is measured on the content's plane, from where the touch went down.
        const Vector3 normal = s.trans->get_rotation() * Vector3{0, 0, -1};
        s.plane = OndraEngine::Plane(normal, s.trans->get_position());
        Vector3 hit = s.trans->get_position();
        if (ferrox::Ref<UICameraMouseOrTouch> touch = UICamera::currentTouch)
            TouchPointOnPlane(s.plane, touch->pos, hit);
        s.lastPos = hit;
        s.plane = OndraEngine::Plane(normal, s.lastPos);
        const Vector2 offset = s.panel->get_clipOffset();
        s.panel->set_clipOffset(Vector2{RoundHalfAway(offset.x), RoundHalfAway(offset.y)});
        Vector3 local = s.trans->get_localPosition();
        local.x = RoundHalfAway(local.x);
        local.y = RoundHalfAway(local.y);
        s.trans->set_localPosition(local);
        return;
    }
    if (Restricted() && s.dragEffect == UIScrollViewDragEffect::MomentumAndSpring)
        Restrict(false, CanMoveHorizontally(), CanMoveVertically());
    DragFinished();
}

void ScrollGestures::Drag(bool keepFreeDepth) {
    if (!Live() || !s.shouldMove)
        return;
    if (s.dragID == kNoDrag)
        s.dragID = UICamera::currentTouchID;
    ferrox::Ref<UICameraMouseOrTouch> touch = UICamera::currentTouch;
    if (!touch)
        ferrox::RaiseNullReference();
    if (s.smoothDragStart && !s.smoothStarted) {
        s.smoothStarted = true;
        s.dragStartOffset = touch->totalDelta;
    }
    if (s.dragStarted && !*s.dragStarted) {
        Listeners::Raise(*s.onDragStarted);
        *s.dragStarted = true;
    }
    const Vector2 screen = s.smoothDragStart ? Vector2{touch->pos.x - s.dragStartOffset.x,
                                                       touch->pos.y - s.dragStartOffset.y}
                                             : touch->pos;
    Vector3 point;
    if (!TouchPointOnPlane(s.plane, screen, point))
        return;
    Vector3 offset = point - s.lastPos;
    s.lastPos = point;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        offset = s.trans->InverseTransformDirection(offset);
        if (s.movement == UIScrollViewMovement::Horizontal)
            offset = Vector3{offset.x, 0, 0};
        else if (s.movement == UIScrollViewMovement::Vertical)
            offset = Vector3{0, offset.y, 0};
        else if (!keepFreeDepth)
            offset = Vector3{offset.x, offset.y, 0};
        offset = s.trans->TransformDirection(offset);
    }
    s.momentum = Vector3::Lerp(s.momentum, s.momentum + offset * (0.01f * s.momentumAmount), 0.67f);
    if (s.iOSDragEmulation && s.dragEffect == UIScrollViewDragEffect::MomentumAndSpring &&
        std::sqrt(SqrLength(ConstrainOffset(*s.panel, ContentBounds()))) > 1.0f) {
        MoveAbsolute(offset * 0.5f);
        s.momentum = s.momentum * 0.5f;
    } else {
        MoveAbsolute(offset);
    }
    if (Restricted() && s.dragEffect != UIScrollViewDragEffect::MomentumAndSpring)
        Restrict(true, CanMoveHorizontally(), CanMoveVertically());
}

void ScrollGestures::Scroll(float delta) {
    if (!Live() || s.scrollWheelFactor == 0.0f)
        return;
    DisableSpring();
    s.shouldMove = ShouldMove();
    if (Sign(s.scroll) != Sign(delta))
        s.scroll = 0.0f;
    s.scroll += delta * s.scrollWheelFactor;
}

bool ScrollGestures::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    if (!s.panel)
        return false;
    Vector2 c = ConstrainOffset(*s.panel, ContentBounds());
    if (!horizontal)
        c.x = 0.0f;
    if (!vertical)
        c.y = 0.0f;
    if (SqrLength(c) <= 0.1f)
        return false;
    if (instant || s.dragEffect != UIScrollViewDragEffect::MomentumAndSpring) {
        MoveRelative(Vector3{c.x, c.y, 0.0f});
        s.momentum = Vector3{0, 0, 0};
        s.scroll = 0.0f;
        return true;
    }
    Vector3 target = s.trans->get_localPosition();
    target.x = RoundHalfAway(target.x + c.x);
    target.y = RoundHalfAway(target.y + c.y);
    SpringPanel::Begin(s.panel->get_gameObject().Get(), target, 13.0f);
    return true;
}

void ScrollGestures::LateUpdate(float dt) {
    if (s.showScrollBars != UIScrollViewShowCondition::Always &&
        (s.horizontalScrollBar || s.verticalScrollBar)) {
        bool vertical = false, horizontal = false;
        if (s.showScrollBars != UIScrollViewShowCondition::WhenDragging || s.dragID != kNoDrag ||
            s.momentum.magnitude() > 0.01f) {
            vertical = ShouldMoveVertically();
            horizontal = ShouldMoveHorizontally();
        }
        const auto fade = [dt](const ferrox::Ref<UIProgressBar>& bar, bool wanted) {
            if (bar)
                FadeBar(*bar, wanted, dt);
        };
        fade(s.verticalScrollBar, vertical);
        fade(s.horizontalScrollBar, horizontal);
    }
    if (s.shouldMove && !s.pressed) {
        if (s.movement == UIScrollViewMovement::Horizontal)
            s.momentum = s.momentum - s.trans->TransformDirection(Vector3{s.scroll * 0.05f, 0, 0});
        else if (s.movement == UIScrollViewMovement::Vertical)
            s.momentum = s.momentum - s.trans->TransformDirection(Vector3{0, s.scroll * 0.05f, 0});
        if (s.momentum.magnitude() > 0.0001f) {
            s.scroll = NGUIMath::SpringLerp(s.scroll, 0.0f, 20.0f, dt);
            const Vector3 step = NGUIMath::SpringDampen(&s.momentum, 9.0f, dt);
            MoveAbsolute(step);
            if (Restricted())
                Restrict(false, CanMoveHorizontally(), CanMoveVertically());
            if (s.momentum.magnitude() < 0.0001f)
                DragFinished();
            return;
        }
        s.scroll = 0.0f;
        s.momentum = Vector3{0, 0, 0};
    } else {
        s.scroll = 0.0f;
    }
    NGUIMath::SpringDampen(&s.momentum, 9.0f, dt);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
