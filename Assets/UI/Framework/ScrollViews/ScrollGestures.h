// What the framework's scroll views have in common: press, drag, wheel, the glide after release
// (momentum and wheel) with the scroll bars' fade, pulling the content back inside the clip
// window, jumps to a normalised position, the scroll bars and relative moves. Each view keeps its
// own fields (they are its saved and reflected state); a gesture borrows them by reference and asks
// the view, through a few hooks, for what each view does its own way. Only the views' sources
// include this.
#pragma once

#include "UI/Framework/ScrollViews/ScrollMath.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Plane.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

// A view's settings and drag state, by reference.
struct ScrollGestureState {
    UIScrollViewMovement& movement;
    UIScrollViewDragEffect& dragEffect;
    bool& restrictWithinPanel;
    bool& smoothDragStart;
    bool& iOSDragEmulation;
    float& scrollWheelFactor;
    float& momentumAmount;
    ferrox::Ref<UIProgressBar>& horizontalScrollBar;
    ferrox::Ref<UIProgressBar>& verticalScrollBar;
    UIScrollViewShowCondition& showScrollBars;
    UIWidgetPivot& contentPivot;
    ferrox::Ref<OndraEngine::Transform>& trans;
    ferrox::Ref<UIPanel>& panel;
    OndraEngine::Plane& plane;
    OndraEngine::Vector3& lastPos;
    bool& pressed;
    OndraEngine::Vector3& momentum;
    float& scroll;
    bool& shouldMove;
    std::int32_t& dragID;
    bool& ignoreCallbacks;
    OndraEngine::Vector2& dragStartOffset;
    // Set once the smooth start has taken the touch's first delta.
    bool& smoothStarted;
    // Only the non-uniform view announces the start of each drag (on its first step after a
    // press); the others leave these empty.
    bool* dragStarted = nullptr;
    ferrox::Ref<System::Action<>>* onDragStarted = nullptr;
};

class ScrollGestures {
public:
    // The touch id that stands for no drag.
    static constexpr std::int32_t kNoDrag = -10;

    explicit ScrollGestures(ScrollGestureState state) : s(state) {}

    void Press(bool pressed);
    // `keepFreeDepth`: under a movement along neither axis, the custom and non-uniform views
    // keep the drag's local depth while the virtual one drops it. Both ends of the drag lie on
    // the content's plane, so this is rounding at most; it is kept so that no view's motion
    // changes.
    void Drag(bool keepFreeDepth);
    void Scroll(float delta);
    // Moves (instant, or without a spring) or springs the content back inside the clip window on
    // the axes asked; true when it moved or began to.
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    // One frame after the drag: the bars fade in or out, then the content glides on its momentum
    // and the wheel's pull, pulled back inside when restricted.
    void LateUpdate(float deltaTime);

    // The clip-window centre for a normalised position (x 0 left to 1 right, y 0 top to 1
    // bottom), with the window's final region; false when the content box is empty on an axis.
    bool NormalisedTarget(float x, float y, OndraEngine::Vector4& clip, float& ox, float& oy);
    // `barsRecalculateAlways`: the non-uniform view asks its bars to recalculate every time, the
    // others only when no drag is on (as their callers rely on).
    void SetDragAmount(float x, float y, bool updateScrollbars, bool barsRecalculateAlways);
    void ResetPosition();
    // Follows the bars' values (the pivot's position on an axis without a bar).
    void UpdatePosition();
    void OnScrollBar();
    // Shows the content's overhang on each bar there is.
    void ShowContentOnBars();
    void UpdateScrollbar(UIProgressBar* bar, float contentMin, float contentMax, float contentSize,
                         float viewSize, bool inverted);
    // Moves the content and shifts the clip window back, so the window stays put.
    void MoveBy(OndraEngine::Vector3 relative);

protected:
    ~ScrollGestures() = default;
    ScrollGestureState& State() { return s; }

    virtual bool Live() = 0;
    virtual bool ShouldMove() = 0;
    virtual OndraEngine::Bounds ContentBounds() = 0;
    virtual bool ShouldMoveHorizontally() = 0;
    virtual bool ShouldMoveVertically() = 0;
    virtual void MoveAbsolute(OndraEngine::Vector3 absolute) = 0;
    virtual void MoveRelative(OndraEngine::Vector3 relative) = 0;
    // The view's own restriction (which may first stick short content to its pivot).
    virtual bool Restrict(bool instant, bool horizontal, bool vertical) = 0;
    virtual void DisableSpring() = 0;
    virtual void DragFinished() = 0;
    // Finds the view's panel when it has none yet.
    virtual void EnsurePanel() = 0;
    virtual void JumpTo(float x, float y, bool updateScrollbars) = 0;
    virtual void UpdateScrollbars(bool recalculate) = 0;

private:
    bool CanMoveHorizontally() { return s.movement == UIScrollViewMovement::Horizontal; }
    bool CanMoveVertically() { return s.movement == UIScrollViewMovement::Vertical; }
    bool Restricted() {
        return s.restrictWithinPanel && s.panel->get_clipping() != UIDrawCallClipping::None;
    }

    ScrollGestureState s;
};

// The gestures over a view whose fields and members carry the shared names; the view befriends
// it. `smoothStarted` is the view's smooth-start flag.
template <class View> class ScrollGesturesOf final : public ScrollGestures {
    static_assert(View::kNoDrag == kNoDrag, "the view's no-drag id is the gestures' one");

public:
    ScrollGesturesOf(View& view, bool& smoothStarted)
        : ScrollGestures({view.movement,
                          view.dragEffect,
                          view.restrictWithinPanel,
                          view.smoothDragStart,
                          view.iOSDragEmulation,
                          view.scrollWheelFactor,
                          view.momentumAmount,
                          view.horizontalScrollBar,
                          view.verticalScrollBar,
                          view.showScrollBars,
                          view.contentPivot,
                          view.mTrans,
                          view.mPanel,
                          view.mPlane,
                          view.mLastPos,
                          view.mPressed,
                          view.mMomentum,
                          view.mScroll,
                          view.mShouldMove,
                          view.mDragID,
                          view.mIgnoreCallbacks,
                          view.mDragStartOffset,
                          smoothStarted}),
          v(view) {}
    ScrollGesturesOf(View& view, bool& smoothStarted, bool& dragStarted,
                     ferrox::Ref<System::Action<>>& onDragStarted)
        : ScrollGesturesOf(view, smoothStarted) {
        State().dragStarted = &dragStarted;
        State().onDragStarted = &onDragStarted;
    }

private:
    bool Live() override { return v.ActiveAndEnabled(); }
    bool ShouldMove() override { return v.get_shouldMove(); }
    OndraEngine::Bounds ContentBounds() override { return v.get_bounds(); }
    bool ShouldMoveHorizontally() override { return v.get_shouldMoveHorizontally(); }
    bool ShouldMoveVertically() override { return v.get_shouldMoveVertically(); }
    void MoveAbsolute(OndraEngine::Vector3 absolute) override { v.MoveAbsolute(absolute); }
    void MoveRelative(OndraEngine::Vector3 relative) override { v.MoveRelative(relative); }
    bool Restrict(bool instant, bool horizontal, bool vertical) override {
        return v.RestrictWithinBounds(instant, horizontal, vertical);
    }
    void DisableSpring() override { v.DisableSpring(); }
    void DragFinished() override { v.RaiseDragFinished(); }
    void EnsurePanel() override {
        if (!v.mPanel)
            v.mPanel = v.template GetComponent<UIPanel>();
    }
    void JumpTo(float x, float y, bool updateScrollbars) override {
        v.SetDragAmount(x, y, updateScrollbars);
    }
    void UpdateScrollbars(bool recalculate) override { v.UpdateScrollbars(recalculate); }

public:
    // Ties each bar's changes to the view's OnScrollBar and shows the bar when it is always
    // shown or needed.
    void HookBars() {
        const auto hook = [this](const ferrox::Ref<UIProgressBar>& bar, bool needed) {
            if (!bar)
                return;
            EventDelegate::Add(bar->OnChangeList().Get(),
                               EventDelegate::New(EventCallback::Create<&View::OnScrollBar>(
                                   ferrox::Ref<View>(&v))));
            UIScrollView::ShowScrollBarAtStart(v.showScrollBars, *bar, needed);
        };
        hook(v.horizontalScrollBar, v.horizontalScrollBar && v.get_shouldMoveHorizontally());
        hook(v.verticalScrollBar, v.verticalScrollBar && v.get_shouldMoveVertically());
    }

    // Reports, once per episode, that the content is pulled past one end of the list: `atStart`
    // is the end at the window's top (left), `atEnd` the other (each view names its ends).
    template <class End> void ReportListEnd(End atStart, End atEnd) {
        const OndraEngine::Vector2 offset = ConstrainOffset(*v.mPanel, v.get_bounds());
        if (SqrLength(offset) <= 0.1f) {
            v._isEndReached = false;
            return;
        }
        bool start = false;
        if (v.movement == UIScrollViewMovement::Vertical)
            start = offset.y > 0.0f;
        else if (v.movement == UIScrollViewMovement::Horizontal)
            start = offset.x < 0.0f;
        else
            ferrox::corlib::ThrowInvalidOperation("That should not have happend.");
        const End end = start ? atStart : atEnd;
        if (v._isEndReached && v._reachedEnd == end)
            return;
        v._isEndReached = true;
        v._reachedEnd = end;
        ViewModels::Listeners::Raise(v.onListEndReached, end);
    }

private:
    View& v;
};

// Stops the spring that may be moving the view's panel.
void DisableSpringOn(OndraEngine::Component& view);

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
