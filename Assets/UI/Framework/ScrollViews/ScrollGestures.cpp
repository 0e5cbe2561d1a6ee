/*
 * Turns touches, wheel turns and scroll-bar values into movement of a panel's content. Press
 * stores the plane and starting point that Drag measures from; Drag moves the content and builds
 * momentum, and LateUpdate spends that momentum, together with the wheel amount gathered by
 * Scroll, after release. Content slides under a still window because its position and the panel's
 * clip offset change by opposite amounts. Content and scroll bars drive each other, and
 * ignoreCallbacks keeps a change written to a bar from coming back as user input.
 */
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
using OndraEngine::Bounds;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::Vector4;

void ScrollGestures::Press(bool pressed) {
    // Makes the next Drag take a new starting offset from its touch.
    if (s.smoothDragStart && pressed) {
        s.smoothStarted = false;
        s.dragStartOffset = Vector2{0, 0};
    }
    // The flag is optional and is cleared on press and release alike, so that the next drag
    // announces itself again.
    if (s.dragStarted)
        *s.dragStarted = false;
    if (!Live())
        return;
    // Only the touch that owns the drag gives up the id; another finger's release leaves it in
    // place.
    if (!pressed && s.dragID == UICamera::currentTouchID)
        s.dragID = kNoDrag;
    s.shouldMove = ShouldMove();
    if (!s.shouldMove)
        return;
    s.pressed = pressed;
    // A press catches moving content: momentum, pending wheel amount and spring all stop before
    // the drag is measured.
    if (pressed) {
        s.momentum = Vector3{0, 0, 0};
        s.scroll = 0.0f;
        DisableSpring();
        // The drag is measured on the content's plane, from where the touch went down.
        const Vector3 normal = s.trans->get_rotation() * Vector3{0, 0, -1};
        s.plane = OndraEngine::Plane(normal, s.trans->get_position());
        // Without a current touch the starting point stays at the content's own position.
        Vector3 hit = s.trans->get_position();
        if (ferrox::Ref<UICameraMouseOrTouch> touch = UICamera::currentTouch)
            TouchPointOnPlane(s.plane, touch->pos, hit);
        s.lastPos = hit;
        s.plane = OndraEngine::Plane(normal, s.lastPos);
        const Vector2 offset = s.panel->get_clipOffset();
        // Clip offset and position are both rounded, so the drag starts on whole units. Rounding
        // halves away from zero keeps opposite values opposite: 10.5 and -10.5 become 11 and -11,
        // and the window doesn't shift.
        s.panel->set_clipOffset(Vector2{RoundHalfAway(offset.x), RoundHalfAway(offset.y)});
        Vector3 local = s.trans->get_localPosition();
        local.x = RoundHalfAway(local.x);
        local.y = RoundHalfAway(local.y);
        s.trans->set_localPosition(local);
        return;
    }
    // On release, content pulled past its edge springs back; the other drag effects were already
    // held at the edge during Drag.
    if (Restricted() && s.dragEffect == UIScrollViewDragEffect::MomentumAndSpring)
        Restrict(false, CanMoveHorizontally(), CanMoveVertically());
    DragFinished();
}

void ScrollGestures::Drag(bool keepFreeDepth) {
    if (!Live() || !s.shouldMove)
        return;
    // The first drag after a press claims the touch; later ones leave the id alone.
    if (s.dragID == kNoDrag)
        s.dragID = UICamera::currentTouchID;
    ferrox::Ref<UICameraMouseOrTouch> touch = UICamera::currentTouch;
    if (!touch)
        ferrox::RaiseNullReference();
    // The distance covered before the first drag is subtracted from then on, so the content
    // doesn't jump. A touch pressed at 100 and first dragged at 112 has a total delta of 12 and is
    // read as 100; at 115 it is read as 103.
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
    // Updated before the offset is cut to the movement axis, so sideways motion is dropped instead
    // of being saved for a later drag.
    s.lastPos = point;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        // The axis to keep is one of the content's own, so the offset goes into local space, loses
        // the other components and returns to world space for the move.
        offset = s.trans->InverseTransformDirection(offset);
        if (s.movement == UIScrollViewMovement::Horizontal)
            offset = Vector3{offset.x, 0, 0};
        else if (s.movement == UIScrollViewMovement::Vertical)
            offset = Vector3{0, offset.y, 0};
        else if (!keepFreeDepth)
            offset = Vector3{offset.x, offset.y, 0};
        offset = s.trans->TransformDirection(offset);
    }
    // Works out as momentum + offset * 0.0067 * momentumAmount: with an amount of 35, one unit of
    // drag adds about 0.23.
    s.momentum = Vector3::Lerp(s.momentum, s.momentum + offset * (0.01f * s.momentumAmount), 0.67f);
    // Once the content is more than one unit past its edge it follows the finger at half speed: a
    // drag of 10 moves it 5. Momentum is halved on each such drag, which weakens the throw on
    // release.
    if (s.iOSDragEmulation && s.dragEffect == UIScrollViewDragEffect::MomentumAndSpring &&
        std::sqrt(SqrLength(ConstrainOffset(*s.panel, ContentBounds()))) > 1.0f) {
        MoveAbsolute(offset * 0.5f);
        s.momentum = s.momentum * 0.5f;
    } else {
        MoveAbsolute(offset);
    }
    // Without the spring effect the content is put back at its edge at once, within the same drag.
    if (Restricted() && s.dragEffect != UIScrollViewDragEffect::MomentumAndSpring)
        Restrict(true, CanMoveHorizontally(), CanMoveVertically());
}

void ScrollGestures::Scroll(float delta) {
    if (!Live() || s.scrollWheelFactor == 0.0f)
        return;
    DisableSpring();
    s.shouldMove = ShouldMove();
    // Turning the wheel the other way drops what is still pending: with 0.6 left and a factor of
    // 1, a delta of -0.1 gives -0.1, not 0.5.
    if (Sign(s.scroll) != Sign(delta))
        s.scroll = 0.0f;
    s.scroll += delta * s.scrollWheelFactor;
}

// Returns true when a correction was applied or a spring started, false when the content was close
// enough. An axis passed as false is left uncorrected.
bool ScrollGestures::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    if (!s.panel)
        return false;
    Vector2 c = ConstrainOffset(*s.panel, ContentBounds());
    if (!horizontal)
        c.x = 0.0f;
    if (!vertical)
        c.y = 0.0f;
    // The limit is on the squared length, so corrections up to about 0.32 units are ignored: 0.3
    // squares to 0.09 and passes as in place.
    if (SqrLength(c) <= 0.1f)
        return false;
    if (instant || s.dragEffect != UIScrollViewDragEffect::MomentumAndSpring) {
        MoveRelative(Vector3{c.x, c.y, 0.0f});
        // Leftover momentum or wheel amount would push the content out again on the next frame.
        s.momentum = Vector3{0, 0, 0};
        s.scroll = 0.0f;
        return true;
    }
    Vector3 target = s.trans->get_localPosition();
    // The spring's goal is rounded so that the content comes to rest on whole units.
    target.x = RoundHalfAway(target.x + c.x);
    target.y = RoundHalfAway(target.y + c.y);
    SpringPanel::Begin(s.panel->get_gameObject().Get(), target, 13.0f);
    return true;
}

void ScrollGestures::LateUpdate(float dt) {
    // Bars count as in use while a drag is held or the content still moves noticeably; the
    // callback tells for each direction whether there is anything to scroll.
    UIScrollView::FadeScrollBars(
        s.showScrollBars, s.horizontalScrollBar.Get(), s.verticalScrollBar.Get(),
        s.dragID != kNoDrag || s.momentum.magnitude() > 0.01f,
        [this](bool horizontal) {
            return horizontal ? ShouldMoveHorizontally() : ShouldMoveVertically();
        },
        dt);
    if (s.shouldMove && !s.pressed) {
        // The wheel amount feeds momentum along the one movement axis, with the sign reversed;
        // other movement settings get nothing from it.
        if (s.movement == UIScrollViewMovement::Horizontal)
            s.momentum = s.momentum - s.trans->TransformDirection(Vector3{s.scroll * 0.05f, 0, 0});
        else if (s.movement == UIScrollViewMovement::Vertical)
            s.momentum = s.momentum - s.trans->TransformDirection(Vector3{0, s.scroll * 0.05f, 0});
        if (s.momentum.magnitude() > 0.0001f) {
            s.scroll = NGUIMath::SpringLerp(s.scroll, 0.0f, 20.0f, dt);
            // SpringDampen both shrinks the momentum and returns the distance to travel in this
            // frame.
            const Vector3 step = NGUIMath::SpringDampen(&s.momentum, 9.0f, dt);
            MoveAbsolute(step);
            if (Restricted())
                Restrict(false, CanMoveHorizontally(), CanMoveVertically());
            // Reports the end of the movement in the frame in which damping brings the momentum
            // below the threshold.
            if (s.momentum.magnitude() < 0.0001f)
                DragFinished();
            // The momentum has been damped for this frame already; falling through would damp it
            // twice.
            return;
        }
        s.scroll = 0.0f;
        s.momentum = Vector3{0, 0, 0};
    } else {
        s.scroll = 0.0f;
    }
    // Also runs while the touch is held, so a finger that rests before letting go loses its
    // momentum and doesn't throw the content.
    NGUIMath::SpringDampen(&s.momentum, 9.0f, dt);
}

// Gives the clip centre for normalised amounts, where x runs from left to right and y from top to
// bottom. It returns false, leaving the outputs untouched, when the content box has no width or no
// height; the spring has been stopped by then in either case.
bool ScrollGestures::NormalisedTarget(float x, float y, Vector4& clip, float& ox, float& oy) {
    EnsurePanel();
    DisableSpring();
    const Bounds b = ContentBounds();
    if (b.min().x == b.max().x || b.min().y == b.max().y)
        return false;
    clip = s.panel->get_finalClipRegion();
    const float hx = clip.z / 2.0f, hy = clip.w / 2.0f;
    // The centre stays half a window inside the content: content from 0 to 1000 in a window of 400
    // allows 200 to 800, and x = 0.5 gives 500. A softness of 10 widens that to 190 to 810.
    float left = b.min().x + hx, right = b.max().x - hx;
    float bottom = b.min().y + hy, top = b.max().y - hy;
    if (s.panel->get_clipping() == UIDrawCallClipping::SoftClip) {
        const Vector2 soft = s.panel->get_clipSoftness();
        left -= soft.x;
        right += soft.x;
        bottom -= soft.y;
        top += soft.y;
    }
    ox = Lerp01(left, right, x);
    oy = Lerp01(top, bottom, y);
    return true;
}

void ScrollGestures::SetDragAmount(float x, float y, bool updateScrollbars,
                                   bool barsRecalculateAlways) {
    Vector4 clip;
    float ox = 0.0f, oy = 0.0f;
    if (!NormalisedTarget(x, y, clip, ox, oy))
        return;
    if (!updateScrollbars) {
        // The content moves against the coming change of clip centre, so the window stays put:
        // going from 0 to -300 in y raises the content by 300. With updateScrollbars set, only the
        // clip offset changes.
        Vector3 position = s.trans->get_localPosition();
        if (s.movement == UIScrollViewMovement::Vertical)
            position.y += clip.y - oy;
        else if (s.movement == UIScrollViewMovement::Horizontal)
            position.x += clip.x - ox;
        s.trans->set_localPosition(position);
    }
    if (s.movement == UIScrollViewMovement::Horizontal)
        clip.x = ox;
    if (s.movement == UIScrollViewMovement::Vertical)
        clip.y = oy;
    const Vector4 base = s.panel->get_baseClipRegion();
    // The offset is counted from the base region: a centre of -250 over a base of 50 gives -300.
    s.panel->set_clipOffset(Vector2{clip.x - base.x, clip.y - base.y});
    if (updateScrollbars)
        UpdateScrollbars(barsRecalculateAlways || s.dragID == kNoDrag);
}

void ScrollGestures::ResetPosition() {
    if (!Live())
        return;
    // Pivot y counts up from the bottom while scroll amounts count down from the top, hence 1 -
    // p.y: a top pivot with y = 1 becomes 0.
    const Vector2 p = NGUIMath::GetPivotOffset(s.contentPivot);
    JumpTo(p.x, 1.0f - p.y, false);
    JumpTo(p.x, 1.0f - p.y, true);
}

void ScrollGestures::UpdatePosition() {
    if (s.ignoreCallbacks || (!s.horizontalScrollBar && !s.verticalScrollBar))
        return;
    s.ignoreCallbacks = true;
    const Vector2 p = NGUIMath::GetPivotOffset(s.contentPivot);
    // A direction without a bar falls back on the content's pivot here, whereas OnScrollBar uses
    // 0.
    const float x = s.horizontalScrollBar ? s.horizontalScrollBar->get_value() : p.x;
    const float y = s.verticalScrollBar ? s.verticalScrollBar->get_value() : 1.0f - p.y;
    JumpTo(x, y, false);
    UpdateScrollbars(true);
    s.ignoreCallbacks = false;
}

void ScrollGestures::OnScrollBar() {
    if (s.ignoreCallbacks)
        return;
    // Set before the jump so that bar changes it causes return at the check above instead of
    // starting another jump.
    s.ignoreCallbacks = true;
    const float x = s.horizontalScrollBar ? s.horizontalScrollBar->get_value() : 0.0f;
    const float y = s.verticalScrollBar ? s.verticalScrollBar->get_value() : 0.0f;
    JumpTo(x, y, false);
    s.ignoreCallbacks = false;
}

void ScrollGestures::ShowContentOnBars() {
    const Bounds b = ContentBounds();
    const Vector3 min = b.min(), max = b.max();
    const Vector4 clip = s.panel->get_finalClipRegion();
    const bool soft = s.panel->get_clipping() == UIDrawCallClipping::SoftClip;
    // The view is an even number of units, so that its half is whole.
    const auto viewOf = [](float size) {
        // A size of 401 becomes 400, with a half of 200.
        std::int32_t view = static_cast<std::int32_t>(RoundHalfAway(size));
        if (view % 2 != 0)
            --view;
        return static_cast<float>(view);
    };
    if (s.horizontalScrollBar && min.x < max.x) {
        float half = viewOf(clip.z) / 2.0f;
        // The soft border counts as hidden on both sides: a half of 200 with softness 10 leaves
        // 190, a view of 380.
        if (soft)
            half -= s.panel->get_clipSoftness().x;
        // Passes the content hidden before and after the view: content from 0 to 1000 with the
        // clip centre at 500 and a half of 200 has 300 on each side. A side pulled inside the
        // window comes out negative.
        UpdateScrollbar(s.horizontalScrollBar.Get(), (clip.x - half) - min.x,
                        max.x - (clip.x + half), max.x - min.x, half * 2.0f, false);
    }
    if (s.verticalScrollBar && min.y < max.y) {
        float half = viewOf(clip.w) / 2.0f;
        if (soft)
            half -= s.panel->get_clipSoftness().y;
        // Inverted because y grows upwards while the vertical amount grows downwards.
        UpdateScrollbar(s.verticalScrollBar.Get(), (clip.y - half) - min.y, max.y - (clip.y + half),
                        max.y - min.y, half * 2.0f, true);
    }
}

void ScrollGestures::UpdateScrollbar(UIProgressBar* bar, float contentMin, float contentMax,
                                     float contentSize, float viewSize, bool inverted) {
    if (!bar)
        return;
    // Holds the bar for the length of the call, so it survives even if something run by the update
    // drops the last other reference.
    ferrox::Ref<UIProgressBar> keepBar(bar);
    s.ignoreCallbacks = true;
    ShowContentOnBar(*bar, contentMin, contentMax, contentSize, viewSize, inverted);
    s.ignoreCallbacks = false;
}

void ScrollGestures::MoveBy(Vector3 relative) {
    s.trans->set_localPosition(s.trans->get_localPosition() + relative);
    Vector2 offset = s.panel->get_clipOffset();
    // Moving up by 30 lowers the clip offset by 30. Changing only one of the two would carry the
    // window along with the content or shift the window over it.
    offset.x -= relative.x;
    offset.y -= relative.y;
    s.panel->set_clipOffset(offset);
    UpdateScrollbars(false);
}

// Switches the spring off without removing it; a view that has none is left as it is.
void DisableSpringOn(OndraEngine::Component& view) {
    ferrox::Ref<SpringPanel> spring = view.GetComponent<SpringPanel>();
    if (OndraEngine::IsAlive(spring))
        spring->set_enabled(false);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
