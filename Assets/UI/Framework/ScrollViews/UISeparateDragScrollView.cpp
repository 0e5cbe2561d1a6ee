#include "UI/Framework/ScrollViews/UISeparateDragScrollView.h"

#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

using OndraEngine::Vector2;

FERROX_DESCRIBE(UISeparateDragScrollView) {
    VORN_UISEPARATEDRAGSCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, OnScroll);
    FERROX_METHOD(builder, FindVerticalScrollView);
    FERROX_METHOD(builder, FindHorizontalScrollView);
}

FERROX_DESCRIBE(UISeparateDragScrollViewInsideVirtualScrollView) {
    VORN_UISEPARATEDRAGINSIDEVIRTUAL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, OnScroll);
    FERROX_METHOD(builder, FindOrdinaryScrollView);
    FERROX_METHOD(builder, FindVirtualScrollView);
}

namespace {

template <class T> ferrox::Ref<T> NearestFrom(const ferrox::Ref<OndraEngine::Transform>& from) {
    if (!OndraEngine::IsAlive(from))
        return nullptr;
    return NGUITools::FindInParents<T>(from->get_gameObject().Get());
}

// The nearest T up from `own`; when that is `other` (the other view), the next one above it, so
// the two views differ.
template <class T, class O>
ferrox::Ref<T> FindDistinct(const ferrox::Ref<OndraEngine::Transform>& own,
                            const ferrox::Ref<O>& other, ferrox::Ref<T>& configured,
                            bool& autoFind) {
    ferrox::Ref<T> s = NearestFrom<T>(own);
    if (!configured) {
        if (s && other &&
            static_cast<System::Object*>(s.Get()) == static_cast<System::Object*>(other.Get())) {
            ferrox::Ref<OndraEngine::Transform> parent = s->get_transform()->get_parent();
            s = NearestFrom<T>(parent);
        }
        configured = s;
        autoFind = true;
    } else if (configured.Get() == s.Get()) {
        autoFind = true;
    }
    return configured;
}

using Direction = UISeparateDragScrollViewDirection;

Direction Choose(Vector2 delta) {
    return std::fabs(delta.x) > std::fabs(delta.y) ? Direction::Horizontal : Direction::Vertical;
}

} // namespace

// --- Over two scrollables

void UISeparateDragScrollView::FindHorizontalScrollView() {
    mHorizontalScroll =
        FindDistinct<UIScrollable>(mTrans, verticalScrollView, horizontalScrollView, mAutoFind);
}

void UISeparateDragScrollView::FindVerticalScrollView() {
    mVerticalScroll =
        FindDistinct<UIScrollable>(mTrans, horizontalScrollView, verticalScrollView, mAutoFind);
}

void UISeparateDragScrollView::Start() {
    mStarted = true;
    FindHorizontalScrollView();
    FindVerticalScrollView();
}

void UISeparateDragScrollView::OnEnable() {
    mTrans = get_transform();
    if (!mStarted)
        return;
    if (mAutoFind || !mHorizontalScroll)
        FindHorizontalScrollView();
    if (mAutoFind || !mVerticalScroll)
        FindVerticalScrollView();
}

bool UISeparateDragScrollView::Live() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void UISeparateDragScrollView::OnPress(bool pressed) {
    ferrox::Ref<UISeparateDragScrollView> keep(this);
    if (mAutoFind && mVerticalScroll.Get() != verticalScrollView.Get()) {
        mVerticalScroll = verticalScrollView;
        mAutoFind = false;
    }
    if (OndraEngine::IsAlive(verticalScrollView) && Live())
        verticalScrollView->Press(pressed);
    if (horizontalScrollEnabled && OndraEngine::IsAlive(horizontalScrollView) && Live())
        horizontalScrollView->Press(pressed);
    if (!pressed)
        mDirection = Direction::None;
}

void UISeparateDragScrollView::OnDrag(Vector2 delta) {
    if (!Live())
        return;
    if (mDirection == Direction::None)
        mDirection = Choose(delta);
    if (mDirection == Direction::Vertical) {
        if (OndraEngine::IsAlive(verticalScrollView))
            verticalScrollView->Drag();
    } else if (horizontalScrollEnabled && OndraEngine::IsAlive(horizontalScrollView)) {
        horizontalScrollView->Drag();
    }
}

void UISeparateDragScrollView::OnScroll(float delta) {
    if (OndraEngine::IsAlive(verticalScrollView) && Live())
        verticalScrollView->Scroll(delta);
}

// --- Over the kit's scroll view and a virtual one

void UISeparateDragScrollViewInsideVirtualScrollView::FindVirtualScrollView() {
    mVirtualScroll = FindDistinct<UIVirtualScrollView>(mTrans, verticalScrollView,
                                                       horizontalScrollView, mAutoFind);
}

void UISeparateDragScrollViewInsideVirtualScrollView::FindOrdinaryScrollView() {
    mOrdinaryScroll =
        FindDistinct<UIScrollView>(mTrans, horizontalScrollView, verticalScrollView, mAutoFind);
}

void UISeparateDragScrollViewInsideVirtualScrollView::Start() {
    mStarted = true;
    FindVirtualScrollView();
    FindOrdinaryScrollView();
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnEnable() {
    mTrans = get_transform();
    if (!mStarted)
        return;
    if (mAutoFind || !mVirtualScroll)
        FindVirtualScrollView();
    if (mAutoFind || !mOrdinaryScroll)
        FindOrdinaryScrollView();
}

bool UISeparateDragScrollViewInsideVirtualScrollView::Live() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnPress(bool pressed) {
    ferrox::Ref<UISeparateDragScrollViewInsideVirtualScrollView> keep(this);
    if (mAutoFind && mOrdinaryScroll.Get() != verticalScrollView.Get()) {
        mOrdinaryScroll = verticalScrollView;
        mAutoFind = false;
    }
    if (OndraEngine::IsAlive(verticalScrollView) && Live())
        verticalScrollView->Press(pressed);
    if (horizontalScrollEnabled && OndraEngine::IsAlive(horizontalScrollView) && Live())
        horizontalScrollView->Press(pressed);
    if (!pressed)
        mDirection = Direction::None;
}

void UISeparateDragScrollViewInsideVirtualScrollView::DragOrdinary(Vector2 delta) {
    if (OndraEngine::IsAlive(verticalScrollView))
        verticalScrollView->Drag(delta);
}

void UISeparateDragScrollViewInsideVirtualScrollView::DragVirtual() {
    if (OndraEngine::IsAlive(horizontalScrollView))
        horizontalScrollView->Drag();
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnDrag(Vector2 delta) {
    if (!Live())
        return;
    if (mDirection == Direction::None)
        mDirection = Choose(delta);
    if (mDirection == Direction::Vertical) {
        if (swapDirections)
            DragVirtual();
        else
            DragOrdinary(delta);
    } else if (horizontalScrollEnabled) {
        if (swapDirections)
            DragOrdinary(delta);
        else
            DragVirtual();
    }
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnScroll(float) {}
