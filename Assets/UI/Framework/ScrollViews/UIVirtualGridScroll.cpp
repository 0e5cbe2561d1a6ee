/*
 * Links an item range to a scroll view in two directions. Going out, the start and end index
 * become lines, then coordinates, which are pushed to the scroll view as its content bounds.
 * Coming back, each clip move of the panel recomputes the visible lines and, if they differ from
 * the stored pair, saves them and raises onVisibleItemsChanged. Both paths go through Init, which
 * looks up the panel and scroll view on first use, so setters may be called before Awake.
 */
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <limits>

using OndraEngine::Vector4;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;

namespace {
// Initial handler that does nothing, so the delegate isn't null before the first listener is
// added.
void NoGridVisibilityChange() {}
} // namespace

FERROX_DESCRIBE(UIVirtualGridScroll) {
    VORN_UIVIRTUALGRIDSCROLL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Common::Views::Bindings::IItemVisibilityProvider>());
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, HandleClipMoved);
    FERROX_METHOD(builder, get_StartIndex);
    FERROX_METHOD(builder, set_StartIndex);
    FERROX_METHOD(builder, get_EndIndex);
    FERROX_METHOD(builder, set_EndIndex);
    FERROX_METHOD(builder, get_FirstPotentiallyVisibleLine);
    FERROX_METHOD(builder, get_LastPotentiallyVisibleLine);
    FERROX_METHOD(builder, get_MostCentralVisibleLine);
    FERROX_METHOD(builder, get_LineScrollPosition);
    FERROX_METHOD(builder, GetStartCoord);
    FERROX_METHOD(builder, GetEndCoord);
    FERROX_METHOD(builder, GetSize);
}

UIVirtualGridScroll::UIVirtualGridScroll() : maxPerLine(1), cellSize(200) {
    onVisibleItemsChanged = System::Action<>::Static(&NoGridVisibilityChange);
}

void UIVirtualGridScroll::Init() {
    // Init may run many times. The subscription sits inside this check so that later calls, with
    // the panel still alive, don't add the handler again.
    if (!OndraEngine::IsAlive(_panel)) {
        _panel = GetComponent<UIPanel>();
        if (!OndraEngine::IsAlive(_panel))
            ferrox::corlib::ThrowInvalidOperation("UIVirtualGridScroll requires UIPanel");
        Listeners::Add(_panel->onClipMove,
                       UIPanelOnClippingMoved::Create<&UIVirtualGridScroll::HandleClipMoved>(
                           ferrox::Ref<UIVirtualGridScroll>(this)));
    }
    if (!OndraEngine::IsAlive(_scrollView)) {
        _scrollView = GetComponent<UICustomScrollView>();
        if (!OndraEngine::IsAlive(_scrollView))
            ferrox::corlib::ThrowInvalidOperation(
                "UIVirtualGridScroll requires UICustomScrollView");
    }
}

std::int32_t UIVirtualGridScroll::Line(std::int32_t index) {
    if (maxPerLine == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    return FloorDiv(index, maxPerLine);
}

bool UIVirtualGridScroll::Forward() {
    // True when higher lines have higher coordinates: a vertical list that is inverted, or a
    // horizontal one that isn't. In the other two cases lines run towards negative coordinates.
    return invertedArrangement == (_scrollView->movement == UIScrollViewMovement::Vertical);
}

bool UIVirtualGridScroll::Active() {
    return NGUITools::GetActive(this);
}

std::int32_t UIVirtualGridScroll::GetStartCoord() {
    Init();
    const std::int64_t s = cellSize;
    return Forward() ? SaturateToInt32(Line(_startIndex) * s)
                     : SaturateToInt32(-(Line(_endIndex) + 1LL) * s);
}

std::int32_t UIVirtualGridScroll::GetEndCoord() {
    Init();
    const std::int64_t s = cellSize;
    return Forward() ? SaturateToInt32((Line(_endIndex) + 1LL) * s)
                     : SaturateToInt32(-Line(_startIndex) * s);
}

std::int32_t UIVirtualGridScroll::GetSize() {
    Init();
    // The same for both directions, and equal to end minus start coordinate unless something was
    // clamped.
    return SaturateToInt32((static_cast<std::int64_t>(Line(_endIndex)) - Line(_startIndex) + 1) *
                           cellSize);
}

void UIVirtualGridScroll::SetScrollBounds() {
    // While disabled, the new index is only stored; OnEnable pushes the bounds later.
    if (!get_enabled())
        return;
    const std::int32_t start = GetStartCoord(), end = GetEndCoord();
    _scrollView->set_StartCoord(start);
    _scrollView->set_EndCoord(end);
}

void UIVirtualGridScroll::set_StartIndex(std::int32_t value) {
    Init();
    if (value == _startIndex)
        return;
    _startIndex = value;
    SetScrollBounds();
}

void UIVirtualGridScroll::set_EndIndex(std::int32_t value) {
    Init();
    if (value == _endIndex)
        return;
    _endIndex = value;
    SetScrollBounds();
}

void UIVirtualGridScroll::ComputeLines(std::int32_t& first, std::int32_t& last) {
    if (!Active()) {
        // An empty range: the item getters then give first 0 and last -1.
        first = 0;
        last = -1;
        return;
    }
    Init();
    // x and y are the window's centre, z and w its full width and height, hence the halves below.
    const Vector4 c = _panel->get_finalClipRegion();
    const auto s = static_cast<float>(cellSize);
    if (_scrollView->movement == UIScrollViewMovement::Vertical) {
        first = invertedArrangement ? FloorToLine((c.y - c.w / 2.0f) / s)
                                    : FloorToLine(-(c.y + c.w / 2.0f) / s);
        last = invertedArrangement ? FloorToLine((c.y + c.w / 2.0f) / s)
                                   : FloorToLine(-(c.y - c.w / 2.0f) / s);
    } else {
        first = invertedArrangement ? FloorToLine(-(c.x + c.z / 2.0f) / s)
                                    : FloorToLine((c.x - c.z / 2.0f) / s);
        last = invertedArrangement ? FloorToLine(-(c.x - c.z / 2.0f) / s)
                                   : FloorToLine((c.x + c.z / 2.0f) / s);
    }
}

float UIVirtualGridScroll::CentreAlong() {
    Init();
    const Vector4 c = _panel->get_finalClipRegion();
    // Uses the same sign choice as ComputeLines, so the centre and the visible lines share one
    // scale.
    if (_scrollView->movement == UIScrollViewMovement::Vertical)
        return invertedArrangement ? c.y : -c.y;
    return invertedArrangement ? -c.x : c.x;
}

std::int32_t UIVirtualGridScroll::get_MostCentralVisibleLine() {
    if (!Active())
        return -1;
    return FloorToLine(CentreAlong() / static_cast<float>(cellSize));
}

float UIVirtualGridScroll::get_LineScrollPosition() {
    if (!Active())
        return -1.0f;
    return CentreAlong() / static_cast<float>(cellSize);
}

void UIVirtualGridScroll::UpdateVisibility() {
    std::int32_t first = 0, last = -1;
    ComputeLines(first, last);
    if (first == _firstVisibleLine && last == _lastVisibleLine)
        return;
    // Stored before the event is raised, because listeners read the new range back through the
    // item getters.
    _firstVisibleLine = first;
    _lastVisibleLine = last;
    // Keeps this object referenced while listeners run.
    ferrox::Ref<UIVirtualGridScroll> keep(this);
    Listeners::Raise(onVisibleItemsChanged);
}

void UIVirtualGridScroll::HandleClipMoved(ferrox::Ref<UIPanel>) {
    UpdateVisibility();
}

std::int32_t UIVirtualGridScroll::get_FirstPotentiallyVisibleItem() {
    return SaturateToInt32(static_cast<std::int64_t>(_firstVisibleLine) * maxPerLine);
}

std::int32_t UIVirtualGridScroll::get_LastPotentiallyVisibleItem() {
    return SaturateToInt32((_lastVisibleLine + 1LL) * maxPerLine - 1);
}

void UIVirtualGridScroll::add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) {
    Listeners::Add(onVisibleItemsChanged, l);
}

void UIVirtualGridScroll::remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) {
    Listeners::Remove(onVisibleItemsChanged, l);
}

void UIVirtualGridScroll::Awake() {
    Init();
    // Pushes the bounds without the enabled check in SetScrollBounds, so a component that starts
    // out disabled still gives the scroll view its extent.
    const std::int32_t start = GetStartCoord(), end = GetEndCoord();
    _scrollView->set_StartCoord(start);
    _scrollView->set_EndCoord(end);
}

void UIVirtualGridScroll::OnEnable() {
    // Catches up on index changes made while disabled, then refreshes the visible lines, which may
    // differ from those last announced.
    SetScrollBounds();
    UpdateVisibility();
}
