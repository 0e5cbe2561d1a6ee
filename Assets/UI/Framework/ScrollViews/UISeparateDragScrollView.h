// On touchable widgets inside two nested scroll views (a horizontal strip inside a vertical
// list, say): each gesture goes to exactly one of them, chosen by the first movement of the
// drag; both see every press and release. The views are found up the parents unless set.
#pragma once

#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Widgets/UIScrollable.h"
#include "UI/Widgets/UIScrolling.h"

#include <cstdint>

enum class UISeparateDragScrollViewDirection : std::int32_t {
    None = 0,
    Horizontal = 1,
    Vertical = 2
};
FERROX_ENUM(UISeparateDragScrollViewDirection);

#define VORN_UISEPARATEDRAGSCROLLVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<UIScrollable>, verticalScrollView, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIScrollable>, horizontalScrollView, ferrox::kFieldPublic)                       \
    F(bool, horizontalScrollEnabled, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::Transform>, mTrans,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIScrollable>, mVerticalScroll,                                                  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIScrollable>, mHorizontalScroll,                                                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, mAutoFind, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                        \
    F(bool, mStarted, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                         \
    F(UISeparateDragScrollViewDirection, mDirection,                                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class UISeparateDragScrollView final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UISeparateDragScrollView, OndraEngine::FerroxBehaviour)
public:
    using Direction = UISeparateDragScrollViewDirection;
    VORN_UISEPARATEDRAGSCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)
    UISeparateDragScrollView() : horizontalScrollEnabled(true) {}

    void OnEnable();
    void Start();
    void OnPress(bool pressed);
    // The delta picks the direction; the view itself follows the current touch.
    void OnDrag(OndraEngine::Vector2 delta);
    // The wheel goes to the vertical view only.
    void OnScroll(float delta);
    void FindVerticalScrollView();
    void FindHorizontalScrollView();

private:
    bool Live();
};

#define VORN_UISEPARATEDRAGINSIDEVIRTUAL_FIELDS(F)                                                 \
    F(ferrox::Ref<UIScrollView>, verticalScrollView, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIVirtualScrollView>, horizontalScrollView, ferrox::kFieldPublic)                \
    F(bool, horizontalScrollEnabled, ferrox::kFieldPublic)                                         \
    F(bool, swapDirections, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<OndraEngine::Transform>, mTrans,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIScrollView>, mOrdinaryScroll,                                                  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIVirtualScrollView>, mVirtualScroll,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, mAutoFind, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                        \
    F(bool, mStarted, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                         \
    F(UISeparateDragScrollViewDirection, mDirection,                                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The same over the kit's ordinary scroll view (vertical) and a virtual scroll view
// (horizontal); swapDirections sends each gesture to the other view.
class UISeparateDragScrollViewInsideVirtualScrollView final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UISeparateDragScrollViewInsideVirtualScrollView, OndraEngine::FerroxBehaviour)
public:
    using Direction = UISeparateDragScrollViewDirection;
    VORN_UISEPARATEDRAGINSIDEVIRTUAL_FIELDS(FERROX_DECLARE_FIELD)
    UISeparateDragScrollViewInsideVirtualScrollView() : horizontalScrollEnabled(true) {}

    void OnEnable();
    void Start();
    void OnPress(bool pressed);
    void OnDrag(OndraEngine::Vector2 delta);
    // The wheel goes to the ordinary (vertical) view only, swapped directions or not.
    void OnScroll(float delta);
    void FindOrdinaryScrollView();
    void FindVirtualScrollView();

private:
    bool Live();
    void DragOrdinary(OndraEngine::Vector2 delta);
    void DragVirtual();
};
