#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <limits>

using OndraEngine::Vector3;
using OndraEngine::Vector4;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;

namespace {
void NoNestedGridVisibilityChange() {}
} // namespace

FERROX_DESCRIBE(UINestedGridVisibilityProvider) {
    VORN_UINESTEDGRIDVISIBILITYPROVIDER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Common::Views::Bindings::IItemVisibilityProvider>());
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, HandleClipMove);
    FERROX_METHOD(builder, get_FirstPotentiallyVisibleLine);
    FERROX_METHOD(builder, get_LastPotentiallyVisibleLine);
    FERROX_METHOD(builder, get_MostCentralVisibleLine);
    FERROX_METHOD(builder, get_LineScrollPosition);
    FERROX_METHOD(builder, GetStartCoord);
    FERROX_METHOD(builder, GetEndCoord);
    FERROX_METHOD(builder, GetSize);
}

UINestedGridVisibilityProvider::UINestedGridVisibilityProvider()
    : maxPerLine(1), cellSize(200), _lastRelativePosition{0, 0, 0}, _lastVisibleItem(-1) {
    onVisibleItemsChanged = System::Action<>::Static(&NoNestedGridVisibilityChange);
}

bool UINestedGridVisibilityProvider::Active() {
    return NGUITools::GetActive(this) && OndraEngine::IsAlive(mPanel);
}

Vector3 UINestedGridVisibilityProvider::RelativePosition() {
    return mPanel->get_transform()->InverseTransformPoint(get_transform()->get_position());
}

float UINestedGridVisibilityProvider::CentreY() {
    return mPanel->get_finalClipRegion().y - RelativePosition().y;
}

std::int32_t UINestedGridVisibilityProvider::get_FirstPotentiallyVisibleLine() {
    if (!Active())
        return 0;
    const float cy = CentreY(), h = mPanel->get_finalClipRegion().w / 2.0f;
    const auto s = static_cast<float>(cellSize);
    return invertedArrangement ? FloorToLine((cy - h) / s) : FloorToLine(-(cy + h) / s);
}

std::int32_t UINestedGridVisibilityProvider::get_LastPotentiallyVisibleLine() {
    if (!Active())
        return -1;
    const float cy = CentreY(), h = mPanel->get_finalClipRegion().w / 2.0f;
    const auto s = static_cast<float>(cellSize);
    return invertedArrangement ? FloorToLine((cy + h) / s) : FloorToLine(-(cy - h) / s);
}

std::int32_t UINestedGridVisibilityProvider::get_MostCentralVisibleLine() {
    if (!Active())
        return -1;
    return FloorToLine(get_LineScrollPosition());
}

float UINestedGridVisibilityProvider::get_LineScrollPosition() {
    if (!Active())
        return -1.0f;
    const float cy = CentreY();
    return (invertedArrangement ? cy : -cy) / static_cast<float>(cellSize);
}

std::int32_t UINestedGridVisibilityProvider::get_FirstPotentiallyVisibleItem() {
    return SaturateToInt32(static_cast<std::int64_t>(get_FirstPotentiallyVisibleLine()) *
                           maxPerLine);
}

std::int32_t UINestedGridVisibilityProvider::get_LastPotentiallyVisibleItem() {
    return SaturateToInt32((get_LastPotentiallyVisibleLine() + 1LL) * maxPerLine - 1);
}

std::int32_t UINestedGridVisibilityProvider::GetStartCoord() {
    if (maxPerLine == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    const std::int64_t s = cellSize;
    return invertedArrangement ? SaturateToInt32(FloorDiv(_startIndex, maxPerLine) * s)
                               : SaturateToInt32(-(FloorDiv(_endIndex, maxPerLine) + 1LL) * s);
}

std::int32_t UINestedGridVisibilityProvider::GetEndCoord() {
    if (maxPerLine == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    const std::int64_t s = cellSize;
    return invertedArrangement ? SaturateToInt32((FloorDiv(_endIndex, maxPerLine) + 1LL) * s)
                               : SaturateToInt32(-FloorDiv(_startIndex, maxPerLine) * s);
}

std::int32_t UINestedGridVisibilityProvider::GetSize() {
    if (maxPerLine == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    return SaturateToInt32((static_cast<std::int64_t>(FloorDiv(_endIndex, maxPerLine)) -
                            FloorDiv(_startIndex, maxPerLine) + 1) *
                           cellSize);
}

void UINestedGridVisibilityProvider::UpdateVisibility() {
    const std::int32_t first = get_FirstPotentiallyVisibleItem();
    const std::int32_t last = get_LastPotentiallyVisibleItem();
    if (first == _firstVisibleItem && last == _lastVisibleItem)
        return;
    _firstVisibleItem = first;
    _lastVisibleItem = last;
    ferrox::Ref<UINestedGridVisibilityProvider> keep(this);
    Listeners::Raise(onVisibleItemsChanged);
}

void UINestedGridVisibilityProvider::HandleClipMove(ferrox::Ref<UIPanel>) {
    UpdateVisibility();
}

void UINestedGridVisibilityProvider::OnEnable() {
    mPanel = NGUITools::FindInParents<UIPanel>(get_gameObject().Get());
    if (!OndraEngine::IsAlive(mPanel))
        ferrox::corlib::ThrowInvalidOperation(
            "UINestedGridVisibilityProvider requires UIPanel among parents");
    Listeners::Add(mPanel->onClipMove,
                   UIPanelOnClippingMoved::Create<&UINestedGridVisibilityProvider::HandleClipMove>(
                       ferrox::Ref<UINestedGridVisibilityProvider>(this)));
    _firstVisibleItem = 0;
    _lastVisibleItem = -1;
    _lastRelativePosition = RelativePosition();
    UpdateVisibility();
}

void UINestedGridVisibilityProvider::OnDisable() {
    if (OndraEngine::IsAlive(mPanel))
        Listeners::Remove(
            mPanel->onClipMove,
            UIPanelOnClippingMoved::Create<&UINestedGridVisibilityProvider::HandleClipMove>(
                ferrox::Ref<UINestedGridVisibilityProvider>(this)));
}

void UINestedGridVisibilityProvider::Update() {
    if (!OndraEngine::IsAlive(mPanel))
        return;
    const Vector3 p = RelativePosition();
    if (p != _lastRelativePosition) {
        _lastRelativePosition = p;
        UpdateVisibility();
    }
}

void UINestedGridVisibilityProvider::add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) {
    Listeners::Add(onVisibleItemsChanged, l);
}

void UINestedGridVisibilityProvider::remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> l) {
    Listeners::Remove(onVisibleItemsChanged, l);
}
