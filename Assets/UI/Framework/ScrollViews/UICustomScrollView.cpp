#include "UI/Framework/ScrollViews/UICustomScrollView.h"

#include "UI/Framework/ScrollViews/ScrollGestures.h"
#include "UI/Framework/ScrollViews/ScrollMath.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

using OndraEngine::Bounds;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::Vector4;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

namespace {
void DoNothing(UICustomScrollViewListEnd) {}

ferrox::corlib::IteratorTask RunDelayedReset(ferrox::Ref<UICustomScrollView> view) {
    co_yield ferrox::Ref<System::Object>();
    view->FinishDelayedReset();
}
} // namespace

FERROX_DESCRIBE(UICustomScrollView) {
    VORN_UICUSTOMSCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnScrollBar, ferrox::kMethodVirtual);
}

UICustomScrollView::UICustomScrollView()
    : dragEffect(DragEffect::MomentumAndSpring), restrictWithinPanel(true),
      disableDragIfFits(false), stickToPivotIfFits(true), smoothDragStart(true),
      iOSDragEmulation(true), scrollWheelFactor(0.25f), momentumAmount(35.0f),
      showScrollBars(ShowCondition::OnlyIfNeeded), contentPivot(UIWidgetPivot::TopLeft),
      resetOnEnable(true), mMomentum{0, 0, 0}, mDragID(kNoDrag), mDragStartOffset{0, 0} {
    onListEndReached = UICustomScrollViewListEndReached::Static(&DoNothing);
}

// --- Content box

void UICustomScrollView::set_StartCoord(std::int32_t value) {
    if (value == _startCoord)
        return;
    _startCoord = value;
    InvalidateBounds();
}

void UICustomScrollView::set_EndCoord(std::int32_t value) {
    if (value == _endCoord)
        return;
    _endCoord = value;
    InvalidateBounds();
}

float UICustomScrollView::GetLeft() {
    return static_cast<float>(movement == Movement::Horizontal ? _startCoord - expandOnLeft
                                                               : -expandOnLeft);
}
float UICustomScrollView::GetRight() {
    return static_cast<float>(movement == Movement::Horizontal ? _endCoord + expandOnRight
                                                               : expandOnRight);
}
float UICustomScrollView::GetBottom() {
    return static_cast<float>(movement == Movement::Horizontal ? -expandOnBottom
                                                               : _startCoord - expandOnBottom);
}
float UICustomScrollView::GetTop() {
    return static_cast<float>(movement == Movement::Horizontal ? expandOnTop
                                                               : _endCoord + expandOnTop);
}

Bounds UICustomScrollView::get_bounds() {
    if (!mCalculatedBounds) {
        const float left = GetLeft(), right = GetRight(), bottom = GetBottom(), top = GetTop();
        mBounds = Bounds(Vector3{(left + right) / 2.0f, (bottom + top) / 2.0f, 0.0f},
                         Vector3{right - left, top - bottom, 0.0f});
        mCalculatedBounds = true;
    }
    return mBounds;
}

// --- Should-move tests

bool UICustomScrollView::get_shouldMoveHorizontally() {
    return LongerThanClip(*mPanel, get_bounds(), true);
}

bool UICustomScrollView::get_shouldMoveVertically() {
    return LongerThanClip(*mPanel, get_bounds(), false);
}

bool UICustomScrollView::get_shouldMove() {
    if (!disableDragIfFits)
        return true;
    if (!mPanel)
        mPanel = GetComponent<UIPanel>();
    return OutsideClip(*mPanel, get_bounds(), movement);
}

// --- Events

void UICustomScrollView::add_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> l) {
    Listeners::Add(onListEndReached, l);
}
void UICustomScrollView::remove_onListEndReached(ferrox::Ref<UICustomScrollViewListEndReached> l) {
    Listeners::Remove(onListEndReached, l);
}
void UICustomScrollView::add_onDragFinished(ferrox::Ref<OnDragFinished> l) {
    Listeners::Add(onDragFinished, l);
}
void UICustomScrollView::remove_onDragFinished(ferrox::Ref<OnDragFinished> l) {
    Listeners::Remove(onDragFinished, l);
}
void UICustomScrollView::RaiseDragFinished() {
    Listeners::Raise(onDragFinished);
}

// --- Input

// The shared bodies over this view's fields.
ScrollGesturesOf<UICustomScrollView> UICustomScrollView::Gestures() {
    return ScrollGesturesOf<UICustomScrollView>(*this, mDragStarted);
}

bool UICustomScrollView::ActiveAndEnabled() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

bool UICustomScrollView::PointOnPlane(Vector2 screen, Vector3& point) {
    return TouchPointOnPlane(mPlane, screen, point);
}

void UICustomScrollView::Press(bool pressed) {
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().Press(pressed);
}

void UICustomScrollView::Drag() {
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().Drag(true);
}

void UICustomScrollView::Scroll(float delta) {
    Gestures().Scroll(delta);
}

// --- Restriction and positions

Vector2 UICustomScrollView::ConstrainOffset() {
    return Vorn::Tarnwick::UIIoC::Common::ScrollViews::ConstrainOffset(*mPanel, get_bounds());
}

bool UICustomScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    if (!mPanel)
        return false;
    if (stickToPivotIfFits && ((get_canMoveVertically() && !get_shouldMoveVertically()) ||
                               (get_canMoveHorizontally() && !get_shouldMoveHorizontally()))) {
        const Vector2 p = NGUIMath::GetPivotOffset(contentPivot);
        ScrollToPoint(p.x, 1.0f - p.y);
        return true;
    }
    return Gestures().RestrictWithinBounds(instant, horizontal, vertical);
}

void UICustomScrollView::ScrollToPoint(float x, float y) {
    Vector4 clip;
    float ox = 0.0f, oy = 0.0f;
    if (!Gestures().NormalisedTarget(x, y, clip, ox, oy))
        return;
    Vector3 target = mTrans->get_localPosition();
    if (movement == Movement::Vertical)
        target.y += clip.y - oy;
    else if (movement == Movement::Horizontal)
        target.x += clip.x - ox;
    SpringPanel::Begin(mPanel->get_gameObject().Get(), target, 13.0f);
}

void UICustomScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().SetDragAmount(x, y, updateScrollbars, false);
}

void UICustomScrollView::ResetPosition() {
    Gestures().ResetPosition();
}

void UICustomScrollView::UpdatePosition() {
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().UpdatePosition();
}

void UICustomScrollView::OnScrollBar() {
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().OnScrollBar();
}

// --- Scroll bars

void UICustomScrollView::UpdateScrollbars(bool recalculate) {
    if (!mPanel)
        return;
    if (!horizontalScrollBar && !verticalScrollBar) {
        if (recalculate)
            InvalidateBounds();
        return;
    }
    Gestures().ShowContentOnBars();
}

void UICustomScrollView::UpdateScrollbars(UIProgressBar* bar, float contentMin, float contentMax,
                                          float contentSize, float viewSize, bool inverted) {
    Gestures().UpdateScrollbar(bar, contentMin, contentMax, contentSize, viewSize, inverted);
}

// --- Moves

void UICustomScrollView::MoveRelative(Vector3 relative) {
    Gestures().MoveBy(relative);
}

// A world offset in the object's own units: under a scaled UI root a world step is many local ones.
void UICustomScrollView::MoveAbsolute(Vector3 absolute) {
    MoveRelative(mTrans->InverseTransformVector(absolute));
}

void UICustomScrollView::DisableSpring() {
    DisableSpringOn(*this);
}

// --- Frame callbacks

void UICustomScrollView::Awake() {
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    if (mPanel->get_clipping() == UIDrawCallClipping::None)
        mPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
}

void UICustomScrollView::OnEnable() {
    if (!resetOnEnable || wasReset)
        return;
    wasReset = true;
    ferrox::Ref<System::Object> routine = RunDelayedReset(ferrox::Ref<UICustomScrollView>(this));
    _coroutine = StartCoroutine(routine.Get());
}

void UICustomScrollView::FinishDelayedReset() {
    ResetPosition();
    _coroutine = nullptr;
}

void UICustomScrollView::Start() {
    ferrox::Ref<UICustomScrollView> keep(this);
    UpdatePosition();
    if (OndraEngine::Application::get_isPlaying())
        Gestures().HookBars();
}

void UICustomScrollView::Update() {
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().ReportListEnd(ListEnd::Head, ListEnd::Tail);
}

void UICustomScrollView::LateUpdate() {
    if (!OndraEngine::Application::get_isPlaying())
        return;
    ferrox::Ref<UICustomScrollView> keep(this);
    Gestures().LateUpdate(RealTime::get_deltaTime());
}
