/*
 * Turns an index range and a cell size into a content box, and the panel's clip region into a
 * range of visible lines and items, without touching any row object. Awake finds the panel and
 * subscribes HandleClipMoved, so a moved clip region yields a new item range, which is announced
 * when it differs from the last one. Presses, drags, wheel, scroll bars and per-frame motion go to
 * a ScrollGesturesOf helper that works on the view's own fields. The content box is cached behind
 * mCalculatedBounds and rebuilt on demand. Awake has to run before the methods that use mPanel
 * directly.
 */
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"

#include "UI/Framework/ScrollViews/ScrollGestures.h"
#include "UI/Framework/ScrollViews/ScrollMath.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Application/Application.h"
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
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;

namespace {
void NoVisibilityChange() {}
void NoListEnd(UICustomScrollViewListEnd) {}
std::int32_t FloorToInt(float value) {
    return static_cast<std::int32_t>(std::floor(value));
}
} // namespace

// Expands the same field list as the class body, so the fields recorded for the runtime and the
// declared ones cannot drift apart. Methods are listed by hand, and the visibility interface is
// registered here as well as being a C++ base.
FERROX_DESCRIBE(UIVirtualScrollView) {
    VORN_UIVIRTUALSCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Common::Views::Bindings::IItemVisibilityProvider>());
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnScrollBar, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, HandleClipMoved);
}

UIVirtualScrollView::UIVirtualScrollView()
    : dragEffect(DragEffect::MomentumAndSpring), restrictWithinPanel(true),
      disableDragIfFits(false), smoothDragStart(true), iOSDragEmulation(true),
      scrollWheelFactor(0.25f), momentumAmount(35.0f), showScrollBars(ShowCondition::OnlyIfNeeded),
      contentPivot(UIWidgetPivot::TopLeft), maxPerLine(1), cellWidth(100.0f),
      cellHeight(100.0f), mMomentum{0, 0, 0}, mDragID(kNoDrag), mDragStartOffset{0, 0} {
    // Both events hold a do-nothing listener from construction on; onDragFinished gets none here.
    onVisibleItemsChanged = System::Action<>::Static(&NoVisibilityChange);
    onListEndReached = UICustomScrollViewListEndReached::Static(&NoListEnd);
}

// --- Index range and geometry

void UIVirtualScrollView::set_StartIndex(std::int32_t value) {
    if (value == _startIndex)
        return;
    _startIndex = value;
    // Only the flag is cleared; the new box is worked out when get_bounds is next called, so
    // setting both ends in a row costs one rebuild.
    mCalculatedBounds = false;
}

void UIVirtualScrollView::set_EndIndex(std::int32_t value) {
    if (value == _endIndex)
        return;
    _endIndex = value;
    mCalculatedBounds = false;
}

// Integer division rounds towards zero, which would put items -1 and 1 on the same line, so
// negative indexes take a separate path. With maxPerLine 3, item -1 gives 0 / 3 - 1 = -1, item -3
// gives -2 / 3 - 1 = -1 and item -4 gives -3 / 3 - 1 = -2.
std::int32_t UIVirtualScrollView::LineOf(std::int32_t index) {
    if (maxPerLine == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    if (index >= 0)
        return index / maxPerLine;
    return (index + 1) / maxPerLine - 1;
}

// Lines run along the movement axis from the origin, while the other axis is centred on 0. For a
// vertical list of items 0 to 9 with maxPerLine 2 and cells of 100 by 100, the lines are 0 to 4,
// so the box is 200 wide and 500 high, with left -100 and bottom -500. The cell size, movement and
// margins are read only during a rebuild, so a change to them shows once the flag has been
// cleared.
Bounds UIVirtualScrollView::get_bounds() {
    if (!mCalculatedBounds) {
        // Fetched here too, so the box does not depend on Awake having set mTrans.
        mTrans = get_transform();
        const float w = cellWidth, h = cellHeight;
        const std::int32_t first = LineOf(_startIndex), last = LineOf(_endIndex);
        const float lines = static_cast<float>(last - first + 1);
        const bool vertical = movement == Movement::Vertical;
        const float width = vertical ? w * static_cast<float>(maxPerLine) : w * lines;
        const float height = vertical ? h * lines : h * static_cast<float>(maxPerLine);
        float bottom = 0.0f, left = 0.0f;
        if (vertical) {
            // An inverted list grows upwards, so its lowest edge is that of the first line;
            // otherwise line n spans -(n + 1) * h to -n * h, and the last line gives the lowest
            // edge.
            bottom = invertedArrangement ? h * static_cast<float>(first)
                                         : -h * static_cast<float>(last + 1);
            left = -width / 2.0f;
        } else {
            bottom = -height / 2.0f;
            left = invertedArrangement ? -w * static_cast<float>(last + 1)
                                       : w * static_cast<float>(first);
        }
        // The margins widen the box outwards: left and bottom also move its lower corner, while
        // right and top only add to the size.
        const float fullWidth = static_cast<float>(expandOnLeft) + width + expandOnRight;
        const float fullHeight = static_cast<float>(expandOnBottom) + height + expandOnTop;
        mBounds = Bounds(Vector3{left - expandOnLeft + fullWidth / 2.0f,
                                 bottom - expandOnBottom + fullHeight / 2.0f, 0.0f},
                         Vector3{fullWidth, fullHeight, 0.0f});
        mCalculatedBounds = true;
    }
    return mBounds;
}

bool UIVirtualScrollView::ActiveAndEnabled() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

// Divides the clip edge nearest the list's start by the cell size. With a cell height of 100, a
// clip centre y of -250 and a clip height of 300, the top edge is -100, so the first line is
// floor(100 / 100) = 1. An inactive view answers 0 before the panel is touched, which together
// with -1 for the last line makes an empty range.
std::int32_t UIVirtualScrollView::get_FirstPotentiallyVisibleLine() {
    if (!ActiveAndEnabled())
        return 0;
    const Vector4 c = mPanel->get_finalClipRegion();
    if (movement == Movement::Vertical)
        return invertedArrangement ? FloorToInt((c.y - c.w / 2.0f) / cellHeight)
                                   : FloorToInt(-(c.y + c.w / 2.0f) / cellHeight);
    return invertedArrangement ? FloorToInt(-(c.x + c.z / 2.0f) / cellWidth)
                               : FloorToInt((c.x - c.z / 2.0f) / cellWidth);
}

std::int32_t UIVirtualScrollView::get_LastPotentiallyVisibleLine() {
    if (!ActiveAndEnabled())
        return -1;
    const Vector4 c = mPanel->get_finalClipRegion();
    if (movement == Movement::Vertical)
        return invertedArrangement ? FloorToInt((c.y + c.w / 2.0f) / cellHeight)
                                   : FloorToInt(-(c.y - c.w / 2.0f) / cellHeight);
    return invertedArrangement ? FloorToInt(-(c.x - c.z / 2.0f) / cellWidth)
                               : FloorToInt((c.x + c.z / 2.0f) / cellWidth);
}

float UIVirtualScrollView::get_LineScrollPosition() {
    if (!ActiveAndEnabled())
        return -1.0f;
    const Vector4 c = mPanel->get_finalClipRegion();
    if (movement == Movement::Vertical)
        return (invertedArrangement ? c.y : -c.y) / cellHeight;
    return (invertedArrangement ? -c.x : c.x) / cellWidth;
}

std::int32_t UIVirtualScrollView::get_MostCentralVisibleLine() {
    if (!ActiveAndEnabled())
        return -1;
    return FloorToInt(get_LineScrollPosition());
}

std::int32_t UIVirtualScrollView::get_FirstPotentiallyVisibleItem() {
    return get_FirstPotentiallyVisibleLine() * maxPerLine;
}

std::int32_t UIVirtualScrollView::get_LastPotentiallyVisibleItem() {
    return (get_LastPotentiallyVisibleLine() + 1) * maxPerLine - 1;
}

// Runs for each clip move but raises the event only when the item range differs, so movement
// within the same lines stays silent.
void UIVirtualScrollView::HandleClipMoved(ferrox::Ref<UIPanel>) {
    const std::int32_t last = get_LastPotentiallyVisibleItem();
    const std::int32_t first = get_FirstPotentiallyVisibleItem();
    if (last == _lastVisibleItem && first == _firstVisibleItem)
        return;
    // Stored before the listeners run, so a listener that moves the clip again is compared with
    // the new range.
    _lastVisibleItem = last;
    _firstVisibleItem = first;
    // Holds a reference to the view while listeners run, since one of them may drop the last other
    // reference.
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Listeners::Raise(onVisibleItemsChanged);
}

// --- Fit tests

bool UIVirtualScrollView::get_shouldMoveHorizontally() {
    return LongerThanClip(*mPanel, get_bounds(), true);
}

bool UIVirtualScrollView::get_shouldMoveVertically() {
    return LongerThanClip(*mPanel, get_bounds(), false);
}

// With disableDragIfFits off, the view may move whatever the content size. Otherwise the panel is
// looked up if it is still missing, so this test also works before Awake.
bool UIVirtualScrollView::get_shouldMove() {
    if (!disableDragIfFits)
        return true;
    if (!mPanel)
        mPanel = GetComponent<UIPanel>();
    return OutsideClip(*mPanel, get_bounds(), movement);
}

// --- Events

void UIVirtualScrollView::add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) {
    Listeners::Add(onVisibleItemsChanged, l);
}
void UIVirtualScrollView::remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) {
    Listeners::Remove(onVisibleItemsChanged, l);
}
void UIVirtualScrollView::add_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> l) {
    Listeners::Add(onListEndReached, l);
}
void UIVirtualScrollView::remove_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> l) {
    Listeners::Remove(onListEndReached, l);
}
void UIVirtualScrollView::add_onDragFinished(ferrox::Ref<OnDragFinished> l) {
    Listeners::Add(onDragFinished, l);
}
void UIVirtualScrollView::remove_onDragFinished(ferrox::Ref<OnDragFinished> l) {
    Listeners::Remove(onDragFinished, l);
}
void UIVirtualScrollView::RaiseDragFinished() {
    Listeners::Raise(onDragFinished);
}

// --- Input

// The shared bodies over this view's fields.
ScrollGesturesOf<UIVirtualScrollView> UIVirtualScrollView::Gestures() {
    // A new helper is built for each call, so anything that must last from one call to the next
    // has to live in the view's fields.
    return ScrollGesturesOf<UIVirtualScrollView>(*this, mDragStarted);
}

void UIVirtualScrollView::Press(bool pressed) {
    // The extra reference lasts until the shared body returns, whatever that body calls on the
    // way.
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Gestures().Press(pressed);
}

void UIVirtualScrollView::Drag() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Gestures().Drag(false);
}

void UIVirtualScrollView::Scroll(float delta) {
    Gestures().Scroll(delta);
}

// --- Positions

void UIVirtualScrollView::ScrollToItem(std::int32_t index, bool instant) {
    if (!mPanel)
        return;
    // Stops wheel motion, momentum and a drag in progress first; otherwise they would go on
    // pulling the content away from the target. This happens before the movement is checked, so it
    // holds even when an unsupported movement throws below.
    mScroll = 0.0f;
    mMomentum = Vector3{0, 0, 0};
    mDragStarted = false;
    mPressed = false;
    const Vector3 local = mTrans->get_localPosition();
    Vector3 target = local;
    const float i = static_cast<float>(index);
    // The target is an absolute local position, and the other axis keeps its current value. For
    // index 3 with cells of 100, a vertical list goes to y = 400, or -300 if inverted; a
    // horizontal one goes to x = -350, or 450 if inverted.
    if (movement == Movement::Vertical)
        target.y = invertedArrangement ? -cellHeight * i : cellHeight * (i + 1.0f);
    else if (movement == Movement::Horizontal)
        target.x = invertedArrangement ? cellWidth * (i + 1.5f) : -cellWidth * (i + 0.5f);
    else
        ferrox::Throw<System::NotImplementedException>(
            "The method or operation is not implemented.");
    if (instant || dragEffect != DragEffect::MomentumAndSpring) {
        // MoveRelative takes an offset, so the current position is subtracted from the target.
        // Momentum and wheel motion are cleared again afterwards, so the jump ends at rest.
        MoveRelative(target - local);
        mMomentum = Vector3{0, 0, 0};
        mScroll = 0.0f;
        return;
    }
    // Only the spring's target is rounded to whole units; the instant path above uses the exact
    // value.
    target.x = RoundHalfAway(target.x);
    target.y = RoundHalfAway(target.y);
    SpringPanel::Begin(mPanel->get_gameObject().Get(), target, 13.0f);
}

bool UIVirtualScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    return Gestures().RestrictWithinBounds(instant, horizontal, vertical);
}

void UIVirtualScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Gestures().SetDragAmount(x, y, updateScrollbars, false);
}

void UIVirtualScrollView::ResetPosition() {
    Gestures().ResetPosition();
}

void UIVirtualScrollView::UpdatePosition() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Gestures().UpdatePosition();
}

void UIVirtualScrollView::OnScrollBar() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Gestures().OnScrollBar();
}

// --- Scroll bars

void UIVirtualScrollView::UpdateScrollbars(bool recalculateBounds) {
    if (!mPanel)
        return;
    // With neither bar there is nothing to show, so a request to recalculate just drops the cached
    // box for the next get_bounds.
    if (!horizontalScrollBar && !verticalScrollBar) {
        if (recalculateBounds)
            mCalculatedBounds = false;
        return;
    }
    Gestures().ShowContentOnBars();
}

void UIVirtualScrollView::UpdateScrollbars(UIProgressBar* bar, float contentMin, float contentMax,
                                           float contentSize, float viewSize, bool inverted) {
    Gestures().UpdateScrollbar(bar, contentMin, contentMax, contentSize, viewSize, inverted);
}

// --- Moves

void UIVirtualScrollView::MoveRelative(Vector3 relative) {
    Gestures().MoveBy(relative);
}

void UIVirtualScrollView::MoveAbsolute(Vector3 absolute) {
    // Subtracting the transformed origin cancels the transform's position, so only its rotation
    // and scale act on the offset.
    const Vector3 a = mTrans->InverseTransformPoint(absolute);
    const Vector3 b = mTrans->InverseTransformPoint(Vector3{0, 0, 0});
    MoveRelative(a - b);
}

void UIVirtualScrollView::DisableSpring() {
    DisableSpringOn(*this);
}

// --- Frame callbacks

void UIVirtualScrollView::Awake() {
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    Listeners::Add(mPanel->onClipMove,
                   UIPanelOnClippingMoved::Create<&UIVirtualScrollView::HandleClipMoved>(
                       ferrox::Ref<UIVirtualScrollView>(this)));
    // A panel without clipping is given a constraining region, so there is a window to scroll
    // under although drawing is not cut off.
    if (mPanel->get_clipping() == UIDrawCallClipping::None)
        mPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
}

void UIVirtualScrollView::Start() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    // The content is placed first; the scroll bars are hooked up afterwards, and only in a running
    // application.
    UpdatePosition();
    if (OndraEngine::Application::get_isPlaying())
        Gestures().HookBars();
}

void UIVirtualScrollView::OnEnable() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    // Raised without comparing ranges: the item getters report an empty range while the view is
    // inactive, so listeners have to ask again.
    Listeners::Raise(onVisibleItemsChanged);
}

void UIVirtualScrollView::Update() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    // An inverted list starts at the window's bottom (right).
    if (invertedArrangement)
        Gestures().ReportListEnd(ListEnd::Tail, ListEnd::Head);
    else
        Gestures().ReportListEnd(ListEnd::Head, ListEnd::Tail);
}

void UIVirtualScrollView::LateUpdate() {
    if (!OndraEngine::Application::get_isPlaying())
        return;
    ferrox::Ref<UIVirtualScrollView> keep(this);
    // The frame time comes from RealTime, not from the engine's scaled clock.
    Gestures().LateUpdate(RealTime::get_deltaTime());
}
