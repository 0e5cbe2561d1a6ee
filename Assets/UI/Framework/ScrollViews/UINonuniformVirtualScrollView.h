// A scroll view for lists whose rows differ in length along the scroll axis. Like the custom
// scroll view it never measures its content: the content is a strip ItemBreadth wide, centred
// on 0 across the axis, lying between TopOrLeftBound and BottomOrRightBound, which the list's
// owner keeps up to date. It is a plain behaviour, not a UIScrollable, so no forwarder drives
// it: the owner calls Press, Drag and Scroll. Besides drag, momentum, spring-back and scroll
// bars it reports every move of the clip window (onScroll), the start and end of each drag and
// overscroll at either end, once per episode (onListEndReached).
#pragma once

#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Plane.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>

enum class UINonuniformVirtualScrollViewListEnd : std::int32_t { Top = 0, Bottom = 1 };
FERROX_ENUM(UINonuniformVirtualScrollViewListEnd);
using UINonuniformVirtualScrollViewListEndReached =
    System::Action<UINonuniformVirtualScrollViewListEnd>;
using UINonuniformVirtualScrollViewOnDragFinished = System::Action<>;
using UINonuniformVirtualScrollViewOnDragStarted = System::Action<>;
using UINonuniformVirtualScrollViewOnScroll = System::Action<>;

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {
template <class View> class ScrollGesturesOf;
} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews

#define VORN_UINONUNIFORMVIRTUALSCROLLVIEW_FIELDS(F)                                               \
    F(UIScrollViewMovement, movement, ferrox::kFieldPublic)                                        \
    F(UIScrollViewDragEffect, dragEffect, ferrox::kFieldPublic)                                    \
    F(bool, restrictWithinPanel, ferrox::kFieldPublic)                                             \
    F(bool, disableDragIfFits, ferrox::kFieldPublic)                                               \
    F(bool, smoothDragStart, ferrox::kFieldPublic)                                                 \
    F(bool, iOSDragEmulation, ferrox::kFieldPublic)                                                \
    F(float, scrollWheelFactor, ferrox::kFieldPublic)                                              \
    F(float, momentumAmount, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<UIProgressBar>, horizontalScrollBar, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIProgressBar>, verticalScrollBar, ferrox::kFieldPublic)                         \
    F(UIScrollViewShowCondition, showScrollBars, ferrox::kFieldPublic)                             \
    F(UIWidgetPivot, contentPivot, ferrox::kFieldPublic)                                           \
    F(float, ItemBreadth, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<UINonuniformVirtualScrollViewOnDragFinished>, onDragFinished,                    \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UINonuniformVirtualScrollViewOnDragFinished>, onDragStarted,                     \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(float, _topOrLeftBound, ferrox::kFieldPrivate)                                               \
    F(float, _bottomOrRightBound, ferrox::kFieldPrivate)                                           \
    F(bool, _isEndReached, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                    \
    F(UINonuniformVirtualScrollViewListEnd, _reachedEnd,                                           \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<OndraEngine::Transform>, mTrans,                                                 \
      ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)            \
    F(OndraEngine::Plane, mPlane, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)              \
    F(OndraEngine::Vector3, mLastPos, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)          \
    F(bool, mPressed, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                          \
    F(OndraEngine::Vector3, mMomentum, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)         \
    F(float, mScroll, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                          \
    F(OndraEngine::Bounds, mBounds, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)            \
    F(bool, mCalculatedBounds, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                 \
    F(bool, mShouldMove, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                       \
    F(bool, mIgnoreCallbacks, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                  \
    F(std::int32_t, mDragID, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                   \
    F(OndraEngine::Vector2, mDragStartOffset, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)  \
    F(bool, mSmoothDragStarted, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                \
    F(bool, mDragStarted, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                      \
    F(ferrox::Ref<UINonuniformVirtualScrollViewOnScroll>, onScroll,                                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UINonuniformVirtualScrollViewListEndReached>, onListEndReached,                  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class UINonuniformVirtualScrollView : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UINonuniformVirtualScrollView, OndraEngine::FerroxBehaviour)
public:
    using Movement = UIScrollViewMovement;
    using DragEffect = UIScrollViewDragEffect;
    using ShowCondition = UIScrollViewShowCondition;
    using ListEnd = UINonuniformVirtualScrollViewListEnd;
    using OnDragFinished = UINonuniformVirtualScrollViewOnDragFinished;
    using OnDragStarted = UINonuniformVirtualScrollViewOnDragStarted;
    VORN_UINONUNIFORMVIRTUALSCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)

    // The touch id that stands for no drag.
    static constexpr std::int32_t kNoDrag = -10;

    UINonuniformVirtualScrollView();

    float get_TopOrLeftBound() { return _topOrLeftBound; }
    // A changed bound invalidates the cached content box, so the next read sees it.
    void set_TopOrLeftBound(float value);
    float get_BottomOrRightBound() { return _bottomOrRightBound; }
    void set_BottomOrRightBound(float value);

    virtual OndraEngine::Bounds get_bounds();
    float GetLeft();
    float GetBottom();
    float GetWidth();
    float GetHeight();
    // The content is wider (taller) than the view.
    virtual bool get_shouldMoveHorizontally();
    virtual bool get_shouldMoveVertically();
    bool get_isDragging() { return mPressed && mSmoothDragStarted; }
    bool get_canMoveHorizontally() { return movement == Movement::Horizontal; }
    bool get_canMoveVertically() { return movement == Movement::Vertical; }
    OndraEngine::Vector3 get_currentMomentum() { return mMomentum; }
    void set_currentMomentum(OndraEngine::Vector3 value) {
        mMomentum = value;
        mShouldMove = true;
    }

    void add_onScroll(ferrox::Ref<UINonuniformVirtualScrollViewOnScroll> listener);
    void remove_onScroll(ferrox::Ref<UINonuniformVirtualScrollViewOnScroll> listener);
    void add_onListEndReached(ferrox::Ref<UINonuniformVirtualScrollViewListEndReached> listener);
    void remove_onListEndReached(ferrox::Ref<UINonuniformVirtualScrollViewListEndReached> listener);

    void Press(bool pressed);
    void Drag();
    void Scroll(float delta);
    bool RestrictWithinBounds(bool instant) { return RestrictWithinBounds(instant, true, true); }
    // Pulls the content back inside the clip region; true when it moved or began to.
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    void DisableSpring();
    // The argument is kept for callers; bars are refreshed whenever there are any.
    virtual void UpdateScrollbars(bool recalculate);
    // Jumps to a normalised position: x 0 (left) to 1 (right), y 0 (top) to 1 (bottom).
    virtual void SetDragAmount(float x, float y, bool updateScrollbars);
    void ResetPosition();
    void UpdatePosition();
    void OnScrollBar();
    virtual void MoveRelative(OndraEngine::Vector3 relative);
    void MoveAbsolute(OndraEngine::Vector3 absolute);

    void Awake();
    void Update();
    void LateUpdate();

protected:
    virtual bool get_shouldMove();
    virtual void Start();
    void UpdateScrollbars(UIProgressBar* bar, float contentMin, float contentMax, float contentSize,
                          float viewSize, bool inverted);

private:
    // The bodies the framework's scroll views share, over this view's fields.
    friend class Vorn::Tarnwick::UIIoC::Common::ScrollViews::ScrollGesturesOf<
        UINonuniformVirtualScrollView>;
    Vorn::Tarnwick::UIIoC::Common::ScrollViews::ScrollGesturesOf<UINonuniformVirtualScrollView>
    Gestures();

    bool ActiveAndEnabled();
    OndraEngine::Vector2 ConstrainOffset();
    void RaiseDragFinished();
    void HandleClipMove(ferrox::Ref<UIPanel> panel);
};
