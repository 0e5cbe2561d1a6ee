// The scrolling widget under long lists: the content is an imaginary grid of equal cells whose
// extent follows from an index range and the cell size, never from measuring rows. It scrolls
// that content under its panel's clip window (drag, momentum, spring-back, wheel, scroll bars),
// tells which item indexes may be seen, and reports once per episode that the user dragged past
// the head or the tail. Item i lies on line floor(i / maxPerLine), for negative i too.
#pragma once

#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {
// A forward declaration is enough to name the helper as a friend and return type, which keeps
// ScrollGestures.h out of this header; the .cpp includes it.
template <class View> class ScrollGesturesOf;
} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews

// The single list of fields, expanded once to declare them in the class and once to record them
// with the runtime, so a new field belongs here. Settings and the index range are serialized, the
// latter although private. Entries marked kFieldNotSerialized are working state, which starts
// afresh with each instance.
#define VORN_UIVIRTUALSCROLLVIEW_FIELDS(F)                                                         \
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
    F(bool, invertedArrangement, ferrox::kFieldPublic)                                             \
    F(std::int32_t, maxPerLine, ferrox::kFieldPublic)                                              \
    F(float, cellWidth, ferrox::kFieldPublic)                                                      \
    F(float, cellHeight, ferrox::kFieldPublic)                                                     \
    F(std::int32_t, expandOnLeft, ferrox::kFieldPublic)                                            \
    F(std::int32_t, expandOnTop, ferrox::kFieldPublic)                                             \
    F(std::int32_t, expandOnRight, ferrox::kFieldPublic)                                           \
    F(std::int32_t, expandOnBottom, ferrox::kFieldPublic)                                          \
    F(std::int32_t, _startIndex, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _endIndex, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _firstVisibleItem, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)        \
    F(std::int32_t, _lastVisibleItem, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)         \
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
    F(ferrox::Ref<System::Action<>>, onVisibleItemsChanged,                                        \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UICustomScrollViewListEndReached>, onListEndReached,                             \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIScrollableOnDragFinished>, onDragFinished,                                     \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// Joins two roles: a scrollable that takes input and moves a panel, and a provider that tells
// which items may be visible and when that changes. A caller sets the index range, listens for
// onVisibleItemsChanged and then reads the first and last potentially visible item.
class UIVirtualScrollView
    : public UIScrollable,
      public Vorn::Tarnwick::UIIoC::Common::Views::Bindings::IItemVisibilityProvider {
    FERROX_CLASS(UIVirtualScrollView, UIScrollable)
public:
    using Movement = UIScrollViewMovement;
    using DragEffect = UIScrollViewDragEffect;
    using ShowCondition = UIScrollViewShowCondition;
    using ListEnd = UICustomScrollViewListEnd;
    // Some fields are valid only together. mBounds counts only while mCalculatedBounds is true,
    // and _firstVisibleItem and _lastVisibleItem hold the range last announced, which can lag
    // behind what the getters compute. maxPerLine must not be 0, because LineOf throws on it.
    VORN_UIVIRTUALSCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)

    static constexpr std::int32_t kNoDrag = -10;

    // Sets defaults and placeholder listeners only; the panel and transform references are filled
    // in later, by Awake.
    UIVirtualScrollView();

    // The item index range, inclusive; a changed value invalidates the cached content box.
    std::int32_t get_StartIndex() { return _startIndex; }
    // Setting an end of the range neither moves the content nor raises onVisibleItemsChanged.
    void set_StartIndex(std::int32_t value);
    std::int32_t get_EndIndex() { return _endIndex; }
    // An end of -1 with a start of 0 describes an empty list: the lines run from 0 to -1, so the
    // box has no length along the movement axis, apart from the margins.
    void set_EndIndex(std::int32_t value);
    // The line of an item: floor(index / maxPerLine).
    std::int32_t LineOf(std::int32_t index);

    // Not clamped to the index range: content dragged past its head gives negative lines, so
    // callers must clip the result to the items they have.
    std::int32_t get_FirstPotentiallyVisibleLine();
    std::int32_t get_LastPotentiallyVisibleLine();
    // The position of the window's centre, counted in lines. An inactive view gives -1, but so
    // does a centre one full line before the start, so the value alone does not tell the two
    // apart.
    float get_LineScrollPosition();
    std::int32_t get_MostCentralVisibleLine();
    void add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override;
    void remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override;
    // Like the line getters, the item getters ignore the index range. An inactive view reports 0
    // and -1, so a loop from first to last runs zero times.
    std::int32_t get_FirstPotentiallyVisibleItem() override;
    std::int32_t get_LastPotentiallyVisibleItem() override;

    // The box uses the same local coordinates as the panel's clip region, which is what lets the
    // fit tests compare the two.
    OndraEngine::Bounds get_bounds() override;
    // Returns the stored reference without a lookup, so it can be empty before Awake.
    ferrox::Ref<UIPanel> get_panel() override { return mPanel; }
    // A press alone is not a drag; mDragStarted has to be set as well. ScrollToItem clears both
    // flags and so ends a drag.
    bool get_isDragging() { return mPressed && mDragStarted; }
    // This and the vertical counterpart depend on the movement setting alone, not on whether the
    // content overflows; any other movement makes both false.
    bool get_canMoveHorizontally() { return movement == Movement::Horizontal; }
    bool get_canMoveVertically() { return movement == Movement::Vertical; }
    OndraEngine::Vector3 get_currentMomentum() { return mMomentum; }
    // Sets mShouldMove along with the momentum, unlike the direct writes with which ScrollToItem
    // stops the content.
    void set_currentMomentum(OndraEngine::Vector3 value) {
        mMomentum = value;
        mShouldMove = true;
    }
    // The two per-axis tests compare lengths and use mPanel as it stands, so they need Awake to
    // have run; get_shouldMove fetches a missing panel itself.
    virtual bool get_shouldMoveHorizontally();
    virtual bool get_shouldMoveVertically();
    virtual bool get_shouldMove();

    void add_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> listener);
    void remove_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> listener);
    void add_onDragFinished(ferrox::Ref<OnDragFinished> listener) override;
    void remove_onDragFinished(ferrox::Ref<OnDragFinished> listener) override;

    void Press(bool pressed) override;
    void Drag() override;
    void Scroll(float delta) override;
    // Brings line `index` to the window's start edge (the index counts as a line).
    void ScrollToItem(std::int32_t index, bool instant);
    // Shorthand that restricts both axes.
    bool RestrictWithinBounds(bool instant) { return RestrictWithinBounds(instant, true, true); }
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    virtual void SetDragAmount(float x, float y, bool updateScrollbars);
    void ResetPosition() override;
    void UpdatePosition() override;
    void OnScrollBar() override;
    // Goes through the virtual overload with a request to recalculate, so a subclass that
    // overrides that overload is reached from here too.
    void UpdateScrollbars() override { UpdateScrollbars(true); }
    virtual void UpdateScrollbars(bool recalculateBounds);
    // The instant path of ScrollToItem and MoveAbsolute both end here, so an override sees those
    // moves as well.
    virtual void MoveRelative(OndraEngine::Vector3 relative);
    // Takes an offset in world space, not a destination point.
    void MoveAbsolute(OndraEngine::Vector3 absolute);
    void DisableSpring();

    // Awake comes first: it fills mTrans and mPanel, on which Start, the range getters and the
    // frame callbacks rely.
    void Awake();
    virtual void Start();
    void OnEnable();
    void Update();
    void LateUpdate();
    // The panel's clip-moved handler: announces a changed visible range.
    void HandleClipMoved(ferrox::Ref<UIPanel> panel);

protected:
    // Updates a single bar from a content span and a view size, whereas the public overloads
    // refresh the view's bars as a whole.
    void UpdateScrollbars(UIProgressBar* bar, float contentMin, float contentMax, float contentSize,
                          float viewSize, bool inverted);

private:
    // The bodies the framework's scroll views share, over this view's fields.
    friend class Vorn::Tarnwick::UIIoC::Common::ScrollViews::ScrollGesturesOf<UIVirtualScrollView>;
    // Returned by value; the friendship above lets the helper reach private members such as
    // RaiseDragFinished.
    Vorn::Tarnwick::UIIoC::Common::ScrollViews::ScrollGesturesOf<UIVirtualScrollView> Gestures();

    bool ActiveAndEnabled();
    void RaiseDragFinished();
};
