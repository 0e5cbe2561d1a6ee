// The framework's scroll view on a clipped panel. Unlike the kit's own it never measures its
// content: the content's extent along the one movement axis is StartCoord..EndCoord (plus four
// margins). The user drags, flicks and wheels the content; released, it springs back inside the
// clip region (content that fits springs to its pivot). Pulling the head or the tail of the list
// into view is reported once per episode through onListEndReached. The view moves its own
// object and shifts the panel's clip offset back, so the window stays put on the screen.
#pragma once

#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrollable.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Behaviours/Coroutine.h"
#include "engine-api/Values/Plane.h"

#include <cstdint>

enum class UICustomScrollViewListEnd : std::int32_t { Head = 0, Tail = 1 };
FERROX_ENUM(UICustomScrollViewListEnd);
using UICustomScrollViewListEndReached = System::Action<UICustomScrollViewListEnd>;

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {
template <class View> class ScrollGesturesOf;
} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews

#define VORN_UICUSTOMSCROLLVIEW_FIELDS(F)                                                          \
    F(UIScrollViewMovement, movement, ferrox::kFieldPublic)                                        \
    F(UIScrollViewDragEffect, dragEffect, ferrox::kFieldPublic)                                    \
    F(bool, restrictWithinPanel, ferrox::kFieldPublic)                                             \
    F(bool, disableDragIfFits, ferrox::kFieldPublic)                                               \
    F(bool, stickToPivotIfFits, ferrox::kFieldPublic)                                              \
    F(bool, smoothDragStart, ferrox::kFieldPublic)                                                 \
    F(bool, iOSDragEmulation, ferrox::kFieldPublic)                                                \
    F(float, scrollWheelFactor, ferrox::kFieldPublic)                                              \
    F(float, momentumAmount, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<UIProgressBar>, horizontalScrollBar, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIProgressBar>, verticalScrollBar, ferrox::kFieldPublic)                         \
    F(UIScrollViewShowCondition, showScrollBars, ferrox::kFieldPublic)                             \
    F(UIWidgetPivot, contentPivot, ferrox::kFieldPublic)                                           \
    F(std::int32_t, expandOnLeft, ferrox::kFieldPublic)                                            \
    F(std::int32_t, expandOnTop, ferrox::kFieldPublic)                                             \
    F(std::int32_t, expandOnRight, ferrox::kFieldPublic)                                           \
    F(std::int32_t, expandOnBottom, ferrox::kFieldPublic)                                          \
    F(bool, resetOnEnable, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, _startCoord, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _endCoord, ferrox::kFieldPrivate)                                              \
    F(bool, wasReset, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                         \
    F(bool, _isEndReached, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                    \
    F(UICustomScrollViewListEnd, _reachedEnd, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized) \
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
    F(bool, mDragStarted, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                      \
    F(ferrox::Ref<OndraEngine::Coroutine>, _coroutine,                                             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UICustomScrollViewListEndReached>, onListEndReached,                             \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIScrollableOnDragFinished>, onDragFinished,                                     \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

class UICustomScrollView : public UIScrollable {
    FERROX_CLASS(UICustomScrollView, UIScrollable)
public:
    using Movement = UIScrollViewMovement;
    using DragEffect = UIScrollViewDragEffect;
    using ShowCondition = UIScrollViewShowCondition;
    using ListEnd = UICustomScrollViewListEnd;
    VORN_UICUSTOMSCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)

    // The touch id that stands for no drag.
    static constexpr std::int32_t kNoDrag = -10;

    UICustomScrollView();

    std::int32_t get_StartCoord() { return _startCoord; }
    // A changed value invalidates the cached content box.
    void set_StartCoord(std::int32_t value);
    std::int32_t get_EndCoord() { return _endCoord; }
    void set_EndCoord(std::int32_t value);

    OndraEngine::Bounds get_bounds() override;
    float GetLeft();
    float GetRight();
    float GetBottom();
    float GetTop();
    ferrox::Ref<UIPanel> get_panel() override { return mPanel; }
    bool get_isDragging() { return mPressed && mDragStarted; }
    bool get_canMoveHorizontally() { return movement == Movement::Horizontal; }
    bool get_canMoveVertically() { return movement == Movement::Vertical; }
    OndraEngine::Vector3 get_currentMomentum() { return mMomentum; }
    void set_currentMomentum(OndraEngine::Vector3 value) {
        mMomentum = value;
        mShouldMove = true;
    }
    // The content is wider (taller) than the view.
    virtual bool get_shouldMoveHorizontally();
    virtual bool get_shouldMoveVertically();

    void add_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> listener);
    void remove_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> listener);
    void add_onDragFinished(ferrox::Ref<OnDragFinished> listener) override;
    void remove_onDragFinished(ferrox::Ref<OnDragFinished> listener) override;

    void Press(bool pressed) override;
    void Drag() override;
    void Scroll(float delta) override;
    bool RestrictWithinBounds(bool instant) { return RestrictWithinBounds(instant, true, true); }
    // Pulls the content back inside the clip region; true when it moved or began to.
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    // Springs to a normalised position: x 0 (left) to 1 (right), y 0 (top) to 1 (bottom).
    void ScrollToPoint(float x, float y);
    // Jumps to a normalised position.
    virtual void SetDragAmount(float x, float y, bool updateScrollbars);
    void ResetPosition() override;
    void UpdatePosition() override;
    void OnScrollBar() override;
    void UpdateScrollbars() override { UpdateScrollbars(true); }
    virtual void UpdateScrollbars(bool recalculate);
    virtual void MoveRelative(OndraEngine::Vector3 relative);
    void MoveAbsolute(OndraEngine::Vector3 absolute);
    void DisableSpring();

    void Awake();
    void OnEnable();
    void Update();
    void LateUpdate();
    // The delayed reset's body: ResetPosition, then the handle is dropped.
    void FinishDelayedReset();

protected:
    virtual bool get_shouldMove();
    virtual void Start();
    void UpdateScrollbars(UIProgressBar* bar, float contentMin, float contentMax, float contentSize,
                          float viewSize, bool inverted);

private:
    // The bodies the framework's scroll views share, over this view's fields.
    friend class Vorn::Tarnwick::UIIoC::Common::ScrollViews::ScrollGesturesOf<UICustomScrollView>;
    Vorn::Tarnwick::UIIoC::Common::ScrollViews::ScrollGesturesOf<UICustomScrollView> Gestures();

    bool ActiveAndEnabled();
    // The offset that brings the content box inside the clip region (zero when inside).
    OndraEngine::Vector2 ConstrainOffset();
    void InvalidateBounds() { mCalculatedBounds = false; }
    // The world point of a screen position on the drag plane; false when the ray misses it.
    bool PointOnPlane(OndraEngine::Vector2 screen, OndraEngine::Vector3& point);
    void RaiseDragFinished();
};
