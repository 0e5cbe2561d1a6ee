/*
 * Re-raises pointer callbacks through delegate fields and adds long-tap timing and one- and
 * two-touch move reports. OnPress records a touch's press time in a waiting table. Update moves
 * the id to a late table once it has been held long enough, and either the release in OnPress or
 * Update's second pass takes it out again. Handlers run synchronously inside these methods and may
 * change the same tables, so Update loops over copied ids and looks each one up again.
 */
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"

#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents {

namespace {
std::vector<std::int32_t> KeysOf(DragEventProvider::TimeTable& table) {
    std::vector<std::int32_t> keys;
    for (auto pair : table)
        keys.push_back(pair.Key);
    return keys;
}
} // namespace

FERROX_DESCRIBE(IDragEventProvider) {}

FERROX_DESCRIBE(DragEventProvider) {
    builder.AddInterface(ferrox::ClassOf<IDragEventProvider>());
    VORN_DRAGEVENTPROVIDER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnClick);
    FERROX_METHOD(builder, OnDragStart);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, OnDragOver);
    FERROX_METHOD(builder, OnDragEnd);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, EnableGenericEventProcessing);
    FERROX_METHOD(builder, DisableGenericEventProcessing);
}

// Creates only what is absent, so OnPress and Update can call it as a guard without losing touches
// already being timed.
void DragEventProvider::Awake() {
    if (!_touchTimeDict)
        _touchTimeDict = TimeTable::New();
    if (!_touchTimeLateDict)
        _touchTimeLateDict = TimeTable::New();
    if (!_touchToRemoveTmp)
        _touchToRemoveTmp = IdList::New();
}

void DragEventProvider::OnPress(bool pressed) {
    // Holds this object for the whole call, since a handler could drop the last other reference
    // while members are still needed.
    ferrox::Ref<DragEventProvider> keep(this);
    Awake();
    const std::int32_t id = UICamera::currentTouchID;
    ferrox::Ref<UICamera::MouseOrTouch> touch = UICamera::currentTouch;
    if (!touch)
        ferrox::RaiseNullReference();
    if (pressed) {
        // A repeated press of an id still waiting keeps the first time.
        if (!_touchTimeDict->ContainsKey(id))
            _touchTimeDict->Add(id, OndraEngine::Time::get_realtimeSinceStartup());
    } else if (_touchTimeDict->ContainsKey(id)) {
        // Released before the long tap was decided, so neither long-tap event follows.
        _touchTimeDict->Remove(id);
    } else if (_touchTimeLateDict->ContainsKey(id)) {
        // The long tap was granted and its late limit has not been handled yet, so the release
        // delivers the late event.
        if (ferrox::Ref<LongTapEvent> late = onLongTapLate)
            late->Invoke(touch->pos, touch->pressed);
        _touchTimeLateDict->Remove(id);
    }
    if (ferrox::Ref<PressEvent> press = onPress)
        press->Invoke(pressed, touch->pos, touch->pressed);
}

void DragEventProvider::OnClick() {
    // The local reference keeps this delegate alive if a handler replaces the field by subscribing
    // or unsubscribing during the call.
    if (ferrox::Ref<DragEvent> e = onClick)
        e->Invoke();
}

void DragEventProvider::OnDragStart() {
    if (ferrox::Ref<DragEvent> e = onDragStarted)
        e->Invoke();
}

void DragEventProvider::OnDrag(OndraEngine::Vector2 delta) {
    ferrox::Ref<DragEventProvider> keep(this);
    if (ferrox::Ref<DragDeltaEvent> e = onDrag)
        e->Invoke(delta);
    const std::int32_t count = UICamera::get_touchCount();
    if (count == 1) {
        if (ferrox::Ref<SingleMoveEvent> e = onSingleMove)
            e->Invoke(GetTouchDelta(UICamera::currentTouch.Get()));
    } else if (count == 2) {
        // Reports both touches on each call, whichever of them moved. A missing one raises the
        // null-reference error, but only when there is a subscriber.
        if (ferrox::Ref<DoubleMoveEvent> e = onDoubleMove)
            e->Invoke(GetTouchDelta(UICamera::GetTouch(0).Get()),
                      GetTouchDelta(UICamera::GetTouch(1).Get()));
    }
}

void DragEventProvider::OnDragOver() {
    if (ferrox::Ref<DragEvent> e = onDragOver)
        e->Invoke();
}

void DragEventProvider::OnDragEnd() {
    if (ferrox::Ref<DragEvent> e = onDragEnded)
        e->Invoke();
}

void DragEventProvider::Update() {
    ferrox::Ref<DragEventProvider> keep(this);
    Awake();
    const float now = OndraEngine::Time::get_realtimeSinceStartup();
    _touchToRemoveTmp->Clear();
    // Walk copies: a handler may press or release touches.
    const std::vector<std::int32_t> waiting = KeysOf(*_touchTimeDict);
    for (std::int32_t id : waiting) {
        float pressedAt = 0.0f;
        // With a press at 10.0 s and a limit of 0.6 s, a frame at 10.5 s skips the id and one at
        // 10.7 s goes on.
        if (!_touchTimeDict->TryGetValue(id, &pressedAt) || now - pressedAt < _longTouchTime)
            continue;
        // Queued before the checks below, so an id whose touch is gone or has moved too far also
        // stops waiting and is not tested again.
        _touchToRemoveTmp->Add(id);
        if (_touchTimeLateDict->ContainsKey(id))
            continue;
        ferrox::Ref<UICamera::MouseOrTouch> touch = UICamera::GetTouch(id);
        if (!touch)
            continue;
        const OndraEngine::Vector2 d = touch->totalDelta;
        // Squared lengths avoid a square root: a total movement of (20, 20) gives 800 and is under
        // the limit of 1000, while (30, 20) gives 1300 and is not.
        if (d.x * d.x + d.y * d.y < _longTouchMaxDeltaSq) {
            if (ferrox::Ref<LongTapEvent> e = onLongTap)
                e->Invoke(touch->pos, touch->pressed);
            // Keeps the original press time, so the late limit counts from the press and not from
            // the long tap.
            _touchTimeLateDict->set_Item(id, pressedAt);
        }
    }
    for (std::int32_t i = 0; i < _touchToRemoveTmp->Count(); ++i)
        _touchTimeDict->Remove((*_touchToRemoveTmp)[i]);
    // Without this clear, the last loop would also remove the ids just moved to the late table,
    // and their late event would be lost.
    _touchToRemoveTmp->Clear();
    // Copied after the first pass, so when a slow frame arrives 1.0 s or more after the press,
    // both long-tap events are raised in that frame.
    const std::vector<std::int32_t> late = KeysOf(*_touchTimeLateDict);
    for (std::int32_t id : late) {
        float pressedAt = 0.0f;
        if (!_touchTimeLateDict->TryGetValue(id, &pressedAt) ||
            now - pressedAt < _longTouchLateTime)
            continue;
        if (ferrox::Ref<UICamera::MouseOrTouch> touch = UICamera::GetTouch(id)) {
            if (ferrox::Ref<LongTapEvent> e = onLongTapLate)
                e->Invoke(touch->pos, touch->pressed);
        }
        _touchToRemoveTmp->Add(id);
    }
    for (std::int32_t i = 0; i < _touchToRemoveTmp->Count(); ++i)
        _touchTimeLateDict->Remove((*_touchToRemoveTmp)[i]);
}

void DragEventProvider::EnableGenericEventProcessing() {
    // The camera class has one handler slot, so this replaces whatever object was set before.
    UICamera::genericEventHandler = get_gameObject();
}

void DragEventProvider::DisableGenericEventProcessing() {
    UICamera::genericEventHandler = nullptr;
}

TouchDelta DragEventProvider::GetTouchDelta(UICamera::MouseOrTouch* touch) {
    if (!touch)
        ferrox::RaiseNullReference();
    return {{touch->pos.x + touch->delta.x, touch->pos.y + touch->delta.y}, touch->pos};
}

void RegisterDragEventClasses(ferrox::Image& image) {
    ferrox::RegisterValueType<TouchDelta>(image, kNguiComponentsNamespace,
                                          [](ferrox::ClassBuilder& b) {
                                              FERROX_VALUE_FIELD(b, TouchDelta, thisPos)
                                              FERROX_VALUE_FIELD(b, TouchDelta, prevPos)
                                          });
    ferrox::RegisterInterface<IDragEventProvider>(image, kNguiComponentsNamespace);
    ferrox::RegisterClass<DragEventProvider>(image, kNguiComponentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents
