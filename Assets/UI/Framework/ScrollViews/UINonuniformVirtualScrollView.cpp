/*
 * Keeps a content box worked out from two bounds that the owner sets, and lends it, with the
 * view's fields, to shared gesture bodies that do the pressing, dragging, restricting and bar
 * work. Changing a bound only marks the box stale; the next get_bounds rebuilds it for whichever
 * test or restriction asked. Awake has to come first, since it caches the transform and the panel
 * that later steps dereference untested. From then on a move of the panel's clip window comes back
 * as onScroll, while Update looks for the list's ends and LateUpdate passes on the frame time.
 */
#include "UI/Framework/ScrollViews/UINonuniformVirtualScrollView.h"

#include "UI/Framework/ScrollViews/ScrollGestures.h"
#include "UI/Framework/ScrollViews/ScrollMath.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

using OndraEngine::Bounds;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::Vector4;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

namespace {
// Empty targets for the two events below, so that each holds a delegate before the first listener
// is added.
void NoScroll() {}
void NoNonuniformListEnd(UINonuniformVirtualScrollViewListEnd) {}
} // namespace

FERROX_DESCRIBE(UINonuniformVirtualScrollView) {
    VORN_UINONUNIFORMVIRTUALSCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    // Flagged virtual to match its declaration, as a subclass may override Start.
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnScrollBar);
    FERROX_METHOD(builder, HandleClipMove);
}

UINonuniformVirtualScrollView::UINonuniformVirtualScrollView()
    : dragEffect(DragEffect::MomentumAndSpring), restrictWithinPanel(true),
      disableDragIfFits(false), smoothDragStart(true), iOSDragEmulation(true),
      scrollWheelFactor(0.25f), momentumAmount(35.0f), showScrollBars(ShowCondition::OnlyIfNeeded),
      contentPivot(UIWidgetPivot::TopLeft), ItemBreadth(1280.0f), mMomentum{0, 0, 0},
      mDragID(kNoDrag), mDragStartOffset{0, 0} {
    // Only these two events get a placeholder; onDragStarted and onDragFinished are not set here.
    onScroll = UINonuniformVirtualScrollViewOnScroll::Static(&NoScroll);
    onListEndReached = UINonuniformVirtualScrollViewListEndReached::Static(&NoNonuniformListEnd);
}

// --- Content box

void UINonuniformVirtualScrollView::set_TopOrLeftBound(float value) {
    // An unchanged value keeps the cached box, so an owner may set its bounds every frame without
    // forcing a rebuild.
    if (value == _topOrLeftBound)
        return;
    _topOrLeftBound = value;
    mCalculatedBounds = false;
}

void UINonuniformVirtualScrollView::set_BottomOrRightBound(float value) {
    if (value == _bottomOrRightBound)
        return;
    _bottomOrRightBound = value;
    mCalculatedBounds = false;
}

// A horizontal strip runs from its left bound to its right one, a vertical one from its bottom
// bound up to its top one; across the axis it is ItemBreadth, centred on 0.
float UINonuniformVirtualScrollView::GetLeft() {
    return movement == Movement::Horizontal ? _topOrLeftBound : -ItemBreadth / 2.0f;
}
float UINonuniformVirtualScrollView::GetBottom() {
    return movement == Movement::Horizontal ? -ItemBreadth / 2.0f : _bottomOrRightBound;
}
float UINonuniformVirtualScrollView::GetWidth() {
    return movement == Movement::Horizontal ? _bottomOrRightBound - _topOrLeftBound : ItemBreadth;
}
// Top minus bottom, because y grows upwards: a top of 0 and a bottom of -3000 give 3000. Nothing
// here swaps bounds given the other way round, so they would make the height negative.
float UINonuniformVirtualScrollView::GetHeight() {
    return movement == Movement::Horizontal ? ItemBreadth : _topOrLeftBound - _bottomOrRightBound;
}

// A vertical view with bounds 0 and -3000 and the default breadth of 1280 has left -640 and bottom
// -3000, so the box is centred on (0, -1500) and measures 1280 by 3000.
Bounds UINonuniformVirtualScrollView::get_bounds() {
    // Writing the public movement or ItemBreadth field does not clear this flag by itself, so a
    // change there shows only once something else makes the box stale.
    if (!mCalculatedBounds) {
        mTrans = get_transform();
        const float left = GetLeft(), bottom = GetBottom(), width = GetWidth(),
                    height = GetHeight();
        mBounds = Bounds(Vector3{left + width / 2.0f, bottom + height / 2.0f, 0.0f},
                         Vector3{width, height, 0.0f});
        mCalculatedBounds = true;
    }
    return mBounds;
}

// --- Should-move tests

bool UINonuniformVirtualScrollView::get_shouldMoveHorizontally() {
    // Uses mPanel without the lookup that get_shouldMove makes, so Awake must have run; the
    // vertical test needs the same.
    return LongerThanClip(*mPanel, get_bounds(), true);
}

bool UINonuniformVirtualScrollView::get_shouldMoveVertically() {
    return LongerThanClip(*mPanel, get_bounds(), false);
}

bool UINonuniformVirtualScrollView::get_shouldMove() {
    // Unless dragging is to stop for content that fits, the view may always move and neither panel
    // nor box is consulted.
    if (!disableDragIfFits)
        return true;
    // Covers a call that comes before Awake has cached the panel.
    if (!mPanel)
        mPanel = GetComponent<UIPanel>();
    return OutsideClip(*mPanel, get_bounds(), movement);
}

// --- Events

void UINonuniformVirtualScrollView::add_onScroll(
    ferrox::Ref<UINonuniformVirtualScrollViewOnScroll> l) {
    Listeners::Add(onScroll, l);
}
void UINonuniformVirtualScrollView::remove_onScroll(
    ferrox::Ref<UINonuniformVirtualScrollViewOnScroll> l) {
    Listeners::Remove(onScroll, l);
}
void UINonuniformVirtualScrollView::add_onListEndReached(
    ferrox::Ref<UINonuniformVirtualScrollViewListEndReached> l) {
    Listeners::Add(onListEndReached, l);
}
void UINonuniformVirtualScrollView::remove_onListEndReached(
    ferrox::Ref<UINonuniformVirtualScrollViewListEndReached> l) {
    Listeners::Remove(onListEndReached, l);
}
void UINonuniformVirtualScrollView::RaiseDragFinished() {
    Listeners::Raise(onDragFinished);
}
// Awake hooks this to the panel's onClipMove. The panel handed in is dropped, so listeners get no
// position and must read it themselves.
void UINonuniformVirtualScrollView::HandleClipMove(ferrox::Ref<UIPanel>) {
    Listeners::Raise(onScroll);
}

// --- Input

// The shared bodies over this view's fields.
ScrollGesturesOf<UINonuniformVirtualScrollView> UINonuniformVirtualScrollView::Gestures() {
    // The helper is a temporary made at each call, so whatever must last from one gesture step to
    // the next has to live in this view's fields.
    return ScrollGesturesOf<UINonuniformVirtualScrollView>(*this, mSmoothDragStarted, mDragStarted,
                                                           onDragStarted);
}

// Both halves are needed: a component can be enabled while its object, or a parent of it, is
// inactive.
bool UINonuniformVirtualScrollView::ActiveAndEnabled() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void UINonuniformVirtualScrollView::Press(bool pressed) {
    // Holds a reference until the call returns, so the view stays allocated even if code run on
    // the way drops the last other one. The later methods with a keep do the same.
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    Gestures().Press(pressed);
}

void UINonuniformVirtualScrollView::Drag() {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    Gestures().Drag(true);
}

void UINonuniformVirtualScrollView::Scroll(float delta) {
    Gestures().Scroll(delta);
}

// --- Restriction and positions

Vector2 UINonuniformVirtualScrollView::ConstrainOffset() {
    // The qualified name reaches the shared free function; unqualified, the lookup would stop at
    // this member of the same name.
    return Vorn::Tarnwick::UIIoC::Common::ScrollViews::ConstrainOffset(*mPanel, get_bounds());
}

bool UINonuniformVirtualScrollView::RestrictWithinBounds(bool instant, bool horizontal,
                                                         bool vertical) {
    return Gestures().RestrictWithinBounds(instant, horizontal, vertical);
}

void UINonuniformVirtualScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    Gestures().SetDragAmount(x, y, updateScrollbars, true);
}

void UINonuniformVirtualScrollView::ResetPosition() {
    Gestures().ResetPosition();
}

void UINonuniformVirtualScrollView::UpdatePosition() {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    Gestures().UpdatePosition();
}

void UINonuniformVirtualScrollView::OnScrollBar() {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    Gestures().OnScrollBar();
}

// --- Scroll bars

void UINonuniformVirtualScrollView::UpdateScrollbars(bool) {
    // One bar is enough to go on; with neither assigned, or before the panel is known, there is
    // nothing to refresh.
    if (!mPanel || (!horizontalScrollBar && !verticalScrollBar))
        return;
    Gestures().ShowContentOnBars();
}

void UINonuniformVirtualScrollView::UpdateScrollbars(UIProgressBar* bar, float contentMin,
                                                     float contentMax, float contentSize,
                                                     float viewSize, bool inverted) {
    Gestures().UpdateScrollbar(bar, contentMin, contentMax, contentSize, viewSize, inverted);
}

// --- Moves

void UINonuniformVirtualScrollView::MoveRelative(Vector3 relative) {
    Gestures().MoveBy(relative);
}

void UINonuniformVirtualScrollView::MoveAbsolute(Vector3 absolute) {
    // InverseTransformPoint applies the position as well as the scale and rotation, so the image
    // of the world origin is subtracted to leave a pure offset. With the transform at x 100 and
    // scale 2, a world move of 10 gives -45 less -50, which is 5 local units.
    MoveRelative(mTrans->InverseTransformPoint(absolute) -
                 mTrans->InverseTransformPoint(Vector3{0, 0, 0}));
}

void UINonuniformVirtualScrollView::DisableSpring() {
    DisableSpringOn(*this);
}

// --- Frame callbacks

void UINonuniformVirtualScrollView::Awake() {
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    // The clip window is what the view scrolls, so a missing panel fails here rather than at some
    // later dereference.
    if (!OndraEngine::IsAlive(mPanel))
        ferrox::RaiseNullReference();
    Listeners::Add(mPanel->onClipMove,
                   UIPanelOnClippingMoved::Create<&UINonuniformVirtualScrollView::HandleClipMove>(
                       ferrox::Ref<UINonuniformVirtualScrollView>(this)));
    // This mode gives the panel a region to hold the content in without cutting off what is drawn;
    // with None there would be no region to measure against.
    if (mPanel->get_clipping() == UIDrawCallClipping::None)
        mPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
}

void UINonuniformVirtualScrollView::Start() {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    UpdatePosition();
    Gestures().HookBars();
}

void UINonuniformVirtualScrollView::Update() {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    // The enum has no left or right, so a horizontal strip's ends are reported as Top and Bottom
    // too.
    Gestures().ReportListEnd(ListEnd::Top, ListEnd::Bottom);
}

void UINonuniformVirtualScrollView::LateUpdate() {
    ferrox::Ref<UINonuniformVirtualScrollView> keep(this);
    // Real time rather than scaled game time, so the motion carries on while the game is paused.
    Gestures().LateUpdate(RealTime::get_deltaTime());
}
