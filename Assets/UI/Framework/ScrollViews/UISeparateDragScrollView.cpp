/*
 * Splits one drag gesture between two scroll views. A press goes to both, the first movement picks
 * an axis for the whole gesture, and drags then go only to the view chosen for that axis until the
 * release clears the choice. The wheel goes to the view in the vertical slot alone. Finding the
 * views, pressing and choosing the direction live in one template that both classes wrap around
 * their own fields. OnEnable sets the transform that the searches start from, and it searches only
 * once Start has run.
 */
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

// A null or destroyed start gives null, which lets FindDistinct pass on the parent of a root
// object untested.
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
    // A slot that is already filled is not replaced; the search then only decides whether autoFind
    // is turned on.
    if (!configured) {
        // The two views may be of different classes, so they are compared as plain objects. If
        // view A lies below view B and the other slot holds A, the search finds A, starts again
        // from A's parent and settles on B. Starting from A's own object would only find A again.
        if (s && other &&
            static_cast<System::Object*>(s.Get()) == static_cast<System::Object*>(other.Get())) {
            ferrox::Ref<OndraEngine::Transform> parent = s->get_transform()->get_parent();
            s = NearestFrom<T>(parent);
        }
        configured = s;
        autoFind = true;
    } else if (configured.Get() == s.Get()) {
        // An assigned view that the search would have picked anyway counts as found automatically.
        // On a mismatch the flag keeps its value, which the search for the other view may have
        // set.
        autoFind = true;
    }
    // The caller stores this as its found view, so right after a search it equals the configured
    // slot; OnPress spots a later change of the vertical one by comparing the two.
    return configured;
}

using Direction = UISeparateDragScrollViewDirection;

// A tie goes to vertical: (-5, 3) is Horizontal, while (3, -3) and a zero movement are Vertical.
Direction Choose(Vector2 delta) {
    return std::fabs(delta.x) > std::fabs(delta.y) ? Direction::Horizontal : Direction::Vertical;
}

// What both forwarders do alike: finding their two views, handing press and release to both and
// choosing a gesture's direction. They differ in the views' types and in where a drag goes. Each
// passes its own found-view fields (their names belong to its saved shape) and its own liveness
// test, asked where the forwarder used to ask it, as a press may switch the forwarder off.
template <class F, class H, class V> struct Forwarding {
    // References into the forwarder, so what the steps store outlasts this short-lived helper.
    F& f;
    ferrox::Ref<H>& foundHorizontal;
    ferrox::Ref<V>& foundVertical;
    void (F::*findHorizontal)();
    void (F::*findVertical)();

    void Start() {
        // The horizontal search goes first, which settles who gets what when both slots are empty
        // and take the same type: the horizontal slot gets the nearest view and the vertical one
        // the next above it.
        f.mStarted = true;
        (f.*findHorizontal)();
        (f.*findVertical)();
    }

    void OnEnable() {
        // Set ahead of the early return, because the searches in Start begin from it.
        f.mTrans = f.get_transform();
        // The first enable comes before Start, which does the searching itself; later enables
        // search from here.
        if (!f.mStarted)
            return;
        if (f.mAutoFind || !foundHorizontal)
            (f.*findHorizontal)();
        if (f.mAutoFind || !foundVertical)
            (f.*findVertical)();
    }

    template <class Live> void OnPress(bool pressed, Live live) {
        // A vertical slot that no longer matches the view last found was changed from outside, so
        // the new view is adopted and counts as configured by hand.
        if (f.mAutoFind && foundVertical.Get() != f.verticalScrollView.Get()) {
            foundVertical = f.verticalScrollView;
            f.mAutoFind = false;
        }
        if (OndraEngine::IsAlive(f.verticalScrollView) && live())
            f.verticalScrollView->Press(pressed);
        if (f.horizontalScrollEnabled && OndraEngine::IsAlive(f.horizontalScrollView) && live())
            f.horizontalScrollView->Press(pressed);
        // Cleared after both views have had the release, and without the liveness test, so the
        // next gesture chooses afresh even if this forwarder was switched off meanwhile.
        if (!pressed)
            f.mDirection = Direction::None;
    }

    // The gesture's direction, chosen by its first movement; None while the forwarder is off.
    template <class Live> Direction OnDrag(Vector2 delta, Live live) {
        if (!live())
            return Direction::None;
        // Chosen once per gesture: after a first movement of (2, 9), a later (20, 1) still counts
        // as vertical.
        if (f.mDirection == Direction::None)
            f.mDirection = Choose(delta);
        return f.mDirection;
    }
};

template <class F, class H, class V>
Forwarding<F, H, V> ForwardingOf(F& f, ferrox::Ref<H>& horizontal, ferrox::Ref<V>& vertical,
                                 void (F::*findHorizontal)(), void (F::*findVertical)()) {
    return {f, horizontal, vertical, findHorizontal, findVertical};
}

auto ForwardingFor(UISeparateDragScrollView& f) {
    return ForwardingOf(f, f.mHorizontalScroll, f.mVerticalScroll,
                        &UISeparateDragScrollView::FindHorizontalScrollView,
                        &UISeparateDragScrollView::FindVerticalScrollView);
}

// The virtual view takes the horizontal place and the ordinary one the vertical place;
// swapDirections does not alter this pairing for searches and presses.
auto ForwardingFor(UISeparateDragScrollViewInsideVirtualScrollView& f) {
    return ForwardingOf(f, f.mVirtualScroll, f.mOrdinaryScroll,
                        &UISeparateDragScrollViewInsideVirtualScrollView::FindVirtualScrollView,
                        &UISeparateDragScrollViewInsideVirtualScrollView::FindOrdinaryScrollView);
}

} // namespace

// --- Over two scrollables

void UISeparateDragScrollView::FindHorizontalScrollView() {
    // Both searches write the same mAutoFind, so either of them can turn it on for the pair.
    mHorizontalScroll =
        FindDistinct<UIScrollable>(mTrans, verticalScrollView, horizontalScrollView, mAutoFind);
}

void UISeparateDragScrollView::FindVerticalScrollView() {
    mVerticalScroll =
        FindDistinct<UIScrollable>(mTrans, horizontalScrollView, verticalScrollView, mAutoFind);
}

void UISeparateDragScrollView::Start() {
    ForwardingFor(*this).Start();
}

void UISeparateDragScrollView::OnEnable() {
    ForwardingFor(*this).OnEnable();
}

bool UISeparateDragScrollView::Live() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void UISeparateDragScrollView::OnPress(bool pressed) {
    // The liveness test runs again between the two presses and reads this object, so it must
    // survive whatever the first press sets off.
    ferrox::Ref<UISeparateDragScrollView> keep(this);
    ForwardingFor(*this).OnPress(pressed, [this] { return Live(); });
}

void UISeparateDragScrollView::OnDrag(Vector2 delta) {
    const Direction direction = ForwardingFor(*this).OnDrag(delta, [this] { return Live(); });
    // With horizontal scrolling switched off, a gesture that began sideways moves neither view; it
    // stays horizontal until the release instead of turning into a vertical drag.
    if (direction == Direction::Vertical) {
        if (OndraEngine::IsAlive(verticalScrollView))
            verticalScrollView->Drag();
    } else if (direction == Direction::Horizontal && horizontalScrollEnabled &&
               OndraEngine::IsAlive(horizontalScrollView)) {
        horizontalScrollView->Drag();
    }
}

void UISeparateDragScrollView::OnScroll(float delta) {
    // The wheel has no part in the gesture, so it neither reads nor sets the chosen direction.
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
    ForwardingFor(*this).Start();
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnEnable() {
    ForwardingFor(*this).OnEnable();
}

bool UISeparateDragScrollViewInsideVirtualScrollView::Live() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnPress(bool pressed) {
    // Needed for the same reason as in the other forwarder: the lambda uses this object after a
    // view's Press has run.
    ferrox::Ref<UISeparateDragScrollViewInsideVirtualScrollView> keep(this);
    ForwardingFor(*this).OnPress(pressed, [this] { return Live(); });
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
    const Direction direction = ForwardingFor(*this).OnDrag(delta, [this] { return Live(); });
    if (direction == Direction::Vertical) {
        // Swapped, the virtual view in the horizontal slot follows vertical drags, and the
        // ordinary view in the vertical slot follows horizontal ones.
        if (swapDirections)
            DragVirtual();
        else
            DragOrdinary(delta);
    } else if (direction == Direction::Horizontal && horizontalScrollEnabled) {
        // The enabling switch goes with the direction of the drag, not with the slot, so when
        // swapped it holds back drags of the ordinary view.
        if (swapDirections)
            DragOrdinary(delta);
        else
            DragVirtual();
    }
}

void UISeparateDragScrollViewInsideVirtualScrollView::OnScroll(float delta) {
    // swapDirections is not consulted: the wheel goes to the ordinary view under either setting.
    if (OndraEngine::IsAlive(verticalScrollView) && Live())
        verticalScrollView->Scroll(delta);
}
