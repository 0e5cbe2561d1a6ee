#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"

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
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;

namespace {
void NoVisibilityChange() {}
void NoListEnd(UICustomScrollViewListEnd) {}
std::int32_t FloorToInt(float value) {
    return static_cast<std::int32_t>(std::floor(value));
}
} // namespace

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
    onVisibleItemsChanged = System::Action<>::Static(&NoVisibilityChange);
    onListEndReached = UICustomScrollViewListEndReached::Static(&NoListEnd);
}

// --- Index range and geometry

void UIVirtualScrollView::set_StartIndex(std::int32_t value) {
    if (value == _startIndex)
        return;
    _startIndex = value;
    mCalculatedBounds = false;
}

void UIVirtualScrollView::set_EndIndex(std::int32_t value) {
    if (value == _endIndex)
        return;
    _endIndex = value;
    mCalculatedBounds = false;
}

std::int32_t UIVirtualScrollView::LineOf(std::int32_t index) {
    if (maxPerLine == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    if (index >= 0)
        return index / maxPerLine;
    return (index + 1) / maxPerLine - 1;
}

Bounds UIVirtualScrollView::get_bounds() {
    if (!mCalculatedBounds) {
        mTrans = get_transform();
        const float w = cellWidth, h = cellHeight;
        const std::int32_t first = LineOf(_startIndex), last = LineOf(_endIndex);
        const float lines = static_cast<float>(last - first + 1);
        const bool vertical = movement == Movement::Vertical;
        const float width = vertical ? w * static_cast<float>(maxPerLine) : w * lines;
        const float height = vertical ? h * lines : h * static_cast<float>(maxPerLine);
        float bottom = 0.0f, left = 0.0f;
        if (vertical) {
            bottom = invertedArrangement ? h * static_cast<float>(first)
                                         : -h * static_cast<float>(last + 1);
            left = -width / 2.0f;
        } else {
            bottom = -height / 2.0f;
            left = invertedArrangement ? -w * static_cast<float>(last + 1)
                                       : w * static_cast<float>(first);
        }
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

void UIVirtualScrollView::HandleClipMoved(ferrox::Ref<UIPanel>) {
    const std::int32_t last = get_LastPotentiallyVisibleItem();
    const std::int32_t first = get_FirstPotentiallyVisibleItem();
    if (last == _lastVisibleItem && first == _firstVisibleItem)
        return;
    _lastVisibleItem = last;
    _firstVisibleItem = first;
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

void UIVirtualScrollView::Press(bool pressed) {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    ScrollGesturesOf<UIVirtualScrollView>(*this, mDragStarted).Press(pressed);
}

void UIVirtualScrollView::Drag() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    ScrollGesturesOf<UIVirtualScrollView>(*this, mDragStarted).Drag(false);
}

void UIVirtualScrollView::Scroll(float delta) {
    ScrollGesturesOf<UIVirtualScrollView>(*this, mDragStarted).Scroll(delta);
}

// --- Positions

void UIVirtualScrollView::ScrollToItem(std::int32_t index, bool instant) {
    if (!mPanel)
        return;
    mScroll = 0.0f;
    mMomentum = Vector3{0, 0, 0};
    mDragStarted = false;
    mPressed = false;
    const Vector3 local = mTrans->get_localPosition();
    Vector3 target = local;
    const float i = static_cast<float>(index);
    if (movement == Movement::Vertical)
        target.y = invertedArrangement ? -cellHeight * i : cellHeight * (i + 1.0f);
    else if (movement == Movement::Horizontal)
        target.x = invertedArrangement ? cellWidth * (i + 1.5f) : -cellWidth * (i + 0.5f);
    else
        ferrox::Throw<System::NotImplementedException>(
            "The method or operation is not implemented.");
    if (instant || dragEffect != DragEffect::MomentumAndSpring) {
        MoveRelative(target - local);
        mMomentum = Vector3{0, 0, 0};
        mScroll = 0.0f;
        return;
    }
    target.x = RoundHalfAway(target.x);
    target.y = RoundHalfAway(target.y);
    SpringPanel::Begin(mPanel->get_gameObject().Get(), target, 13.0f);
}

bool UIVirtualScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    return ScrollGesturesOf<UIVirtualScrollView>(*this, mDragStarted)
        .RestrictWithinBounds(instant, horizontal, vertical);
}

void UIVirtualScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    if (!mPanel)
        mPanel = GetComponent<UIPanel>();
    DisableSpring();
    const Bounds b = get_bounds();
    if (b.min().x == b.max().x || b.min().y == b.max().y)
        return;
    Vector4 clip = mPanel->get_finalClipRegion();
    float left = b.min().x + clip.z / 2.0f, right = b.max().x - clip.z / 2.0f;
    float bottom = b.min().y + clip.w / 2.0f, top = b.max().y - clip.w / 2.0f;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip) {
        const Vector2 soft = mPanel->get_clipSoftness();
        left -= soft.x;
        right += soft.x;
        bottom -= soft.y;
        top += soft.y;
    }
    const float ox = Lerp01(left, right, x), oy = Lerp01(top, bottom, y);
    if (!updateScrollbars) {
        Vector3 position = mTrans->get_localPosition();
        if (movement == Movement::Horizontal)
            position.x += clip.x - ox;
        else if (movement == Movement::Vertical)
            position.y += clip.y - oy;
        mTrans->set_localPosition(position);
    }
    if (movement == Movement::Horizontal)
        clip.x = ox;
    else if (movement == Movement::Vertical)
        clip.y = oy;
    const Vector4 base = mPanel->get_baseClipRegion();
    mPanel->set_clipOffset(Vector2{clip.x - base.x, clip.y - base.y});
    if (updateScrollbars)
        UpdateScrollbars(mDragID == kNoDrag);
}

void UIVirtualScrollView::ResetPosition() {
    if (!ActiveAndEnabled())
        return;
    const Vector2 p = NGUIMath::GetPivotOffset(contentPivot);
    SetDragAmount(p.x, 1.0f - p.y, false);
    SetDragAmount(p.x, 1.0f - p.y, true);
}

void UIVirtualScrollView::UpdatePosition() {
    if (mIgnoreCallbacks || (!horizontalScrollBar && !verticalScrollBar))
        return;
    ferrox::Ref<UIVirtualScrollView> keep(this);
    mIgnoreCallbacks = true;
    const Vector2 p = NGUIMath::GetPivotOffset(contentPivot);
    const float x = horizontalScrollBar ? horizontalScrollBar->get_value() : p.x;
    const float y = verticalScrollBar ? verticalScrollBar->get_value() : 1.0f - p.y;
    SetDragAmount(x, y, false);
    UpdateScrollbars(true);
    mIgnoreCallbacks = false;
}

void UIVirtualScrollView::OnScrollBar() {
    if (mIgnoreCallbacks)
        return;
    ferrox::Ref<UIVirtualScrollView> keep(this);
    mIgnoreCallbacks = true;
    SetDragAmount(horizontalScrollBar ? horizontalScrollBar->get_value() : 0.0f,
                  verticalScrollBar ? verticalScrollBar->get_value() : 0.0f, false);
    mIgnoreCallbacks = false;
}

// --- Scroll bars

void UIVirtualScrollView::UpdateScrollbars(bool recalculateBounds) {
    if (!mPanel)
        return;
    if (!horizontalScrollBar && !verticalScrollBar) {
        if (recalculateBounds)
            mCalculatedBounds = false;
        return;
    }
    const Bounds b = get_bounds();
    const Vector3 min = b.min(), max = b.max();
    const Vector4 clip = mPanel->get_finalClipRegion();
    const bool soft = mPanel->get_clipping() == UIDrawCallClipping::SoftClip;
    const auto halfOf = [](float extent) {
        std::int32_t view = static_cast<std::int32_t>(RoundHalfAway(extent));
        if (view % 2 != 0)
            --view;
        return RoundHalfAway(static_cast<float>(view) / 2.0f);
    };
    if (horizontalScrollBar && max.x > min.x) {
        float half = halfOf(clip.z);
        if (soft)
            half -= mPanel->get_clipSoftness().x;
        UpdateScrollbars(horizontalScrollBar.Get(), (clip.x - half) - min.x,
                         max.x - (clip.x + half), max.x - min.x, half * 2.0f, false);
    }
    if (verticalScrollBar && max.y > min.y) {
        float half = halfOf(clip.w);
        if (soft)
            half -= mPanel->get_clipSoftness().y;
        UpdateScrollbars(verticalScrollBar.Get(), (clip.y - half) - min.y, max.y - (clip.y + half),
                         max.y - min.y, half * 2.0f, true);
    }
}

void UIVirtualScrollView::UpdateScrollbars(UIProgressBar* bar, float contentMin, float contentMax,
                                           float contentSize, float viewSize, bool inverted) {
    if (!bar)
        return;
    ferrox::Ref<UIProgressBar> keepBar(bar);
    mIgnoreCallbacks = true;
    ShowContentOnBar(*bar, contentMin, contentMax, contentSize, viewSize, inverted);
    mIgnoreCallbacks = false;
}

// --- Moves

void UIVirtualScrollView::MoveRelative(Vector3 relative) {
    mTrans->set_localPosition(mTrans->get_localPosition() + relative);
    Vector2 offset = mPanel->get_clipOffset();
    offset.x -= relative.x;
    offset.y -= relative.y;
    mPanel->set_clipOffset(offset);
    UpdateScrollbars(false);
}

void UIVirtualScrollView::MoveAbsolute(Vector3 absolute) {
    const Vector3 a = mTrans->InverseTransformPoint(absolute);
    const Vector3 b = mTrans->InverseTransformPoint(Vector3{0, 0, 0});
    MoveRelative(a - b);
}

void UIVirtualScrollView::DisableSpring() {
    ferrox::Ref<SpringPanel> spring = GetComponent<SpringPanel>();
    if (OndraEngine::IsAlive(spring))
        spring->set_enabled(false);
}

// --- Frame callbacks

void UIVirtualScrollView::Awake() {
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    Listeners::Add(mPanel->onClipMove,
                   UIPanelOnClippingMoved::Create<&UIVirtualScrollView::HandleClipMoved>(
                       ferrox::Ref<UIVirtualScrollView>(this)));
    if (mPanel->get_clipping() == UIDrawCallClipping::None)
        mPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
}

void UIVirtualScrollView::Start() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    UpdatePosition();
    const auto hook = [&](const ferrox::Ref<UIProgressBar>& bar, bool needed) {
        if (!bar)
            return;
        EventDelegate::Add(
            bar->OnChangeList().Get(),
            EventDelegate::New(EventCallback::Create<&UIVirtualScrollView::OnScrollBar>(
                ferrox::Ref<UIVirtualScrollView>(this))));
        SetBarAlpha(*bar, showScrollBars == ShowCondition::Always || needed ? 1.0f : 0.0f);
    };
    hook(horizontalScrollBar, horizontalScrollBar && get_shouldMoveHorizontally());
    hook(verticalScrollBar, verticalScrollBar && get_shouldMoveVertically());
}

void UIVirtualScrollView::OnEnable() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    Listeners::Raise(onVisibleItemsChanged);
}

void UIVirtualScrollView::Update() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    const Vector2 offset = ConstrainOffset(*mPanel, get_bounds());
    if (SqrLength(offset) <= 0.1f) {
        _isEndReached = false;
        return;
    }
    bool past = false;
    if (movement == Movement::Vertical)
        past = offset.y > 0.0f;
    else if (movement == Movement::Horizontal)
        past = offset.x < 0.0f;
    else
        ferrox::corlib::ThrowInvalidOperation("That should not have happend.");
    const ListEnd end = past == invertedArrangement ? ListEnd::Tail : ListEnd::Head;
    if (_isEndReached && _reachedEnd == end)
        return;
    _isEndReached = true;
    _reachedEnd = end;
    Listeners::Raise(onListEndReached, end);
}

void UIVirtualScrollView::LateUpdate() {
    ferrox::Ref<UIVirtualScrollView> keep(this);
    ScrollGesturesOf<UIVirtualScrollView>(*this, mDragStarted)
        .LateUpdate(RealTime::get_deltaTime());
}
