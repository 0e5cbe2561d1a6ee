#include "engine-api/UI/EventData.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Raycasting.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace OndraEngine::EventSystems {

namespace {

ferrox::Ref<Camera> CameraOf(const RaycastResult& result) {
    if (!OndraEngine::Object::op_Implicit(result.module))
        return nullptr;
    return result.module->get_eventCamera();
}

} // namespace

void BaseEventData::Ctor(EventSystem* eventSystem) {
    m_EventSystem = eventSystem;
    m_Used = false;
}

void AxisEventData::Ctor(EventSystem* eventSystem) {
    BaseEventData::Ctor(eventSystem);
    moveVector = Vector2(0.0f, 0.0f);
    moveDir = MoveDirection::None;
}

void PointerEventData::Ctor(EventSystem* eventSystem) {
    BaseEventData::Ctor(eventSystem);
    pointerCurrentRaycast.Clear();
    pointerPressRaycast.Clear();
    eligibleForClick = false;
    pointerId = -1;
    useDragThreshold = true;
    dragging = false;
    button = InputButton::Left;
}

void PointerEventData::set_pointerPress(GameObject* value) {
    if (OndraEngine::Object::op_Equality(m_PointerPress.Get(), value))
        return;
    lastPress = m_PointerPress;
    m_PointerPress = value;
}

ferrox::Ref<Camera> PointerEventData::get_enterEventCamera() {
    return CameraOf(pointerCurrentRaycast);
}

ferrox::Ref<Camera> PointerEventData::get_pressEventCamera() {
    return CameraOf(pointerPressRaycast);
}

FERROX_DESCRIBE(BaseEventData) {
    ONDRA_BASE_EVENT_DATA_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&BaseEventData::Ctor>(".ctor");
    FERROX_METHOD(builder, Reset);
    FERROX_METHOD(builder, Use);
    FERROX_METHOD(builder, get_used);
}

FERROX_DESCRIBE(AxisEventData) {
    ONDRA_AXIS_EVENT_DATA_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&AxisEventData::Ctor>(".ctor");
}

ferrox::StringRef PointerEventData::ToString() {
    const auto line = [](std::string& text, const char* label, const std::string& value) {
        text += label;
        text += value;
        text += "\n";
    };
    const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    std::string text;
    line(text, "<b>Position</b>: ", ferrox::ToUtf8(position.ToString().Get()));
    line(text, "<b>delta</b>: ", ferrox::ToUtf8(delta.ToString().Get()));
    line(text, "<b>eligibleForClick</b>: ", flag(eligibleForClick));
    line(text, "<b>pointerEnter</b>: ", ferrox::corlib::ObjectToUtf8(pointerEnter.Get()));
    line(text, "<b>pointerPress</b>: ", ferrox::corlib::ObjectToUtf8(m_PointerPress.Get()));
    line(text, "<b>lastPointerPress</b>: ", ferrox::corlib::ObjectToUtf8(lastPress.Get()));
    line(text, "<b>pointerDrag</b>: ", ferrox::corlib::ObjectToUtf8(pointerDrag.Get()));
    line(text, "<b>Use Drag Threshold</b>: ", flag(useDragThreshold));
    return ferrox::NewString(text);
}

FERROX_DESCRIBE(PointerEventData) {
    ONDRA_POINTER_EVENT_DATA_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&PointerEventData::Ctor>(".ctor");
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_pointerPress);
    FERROX_METHOD(builder, set_pointerPress);
    FERROX_METHOD(builder, get_enterEventCamera);
    FERROX_METHOD(builder, get_pressEventCamera);
    FERROX_METHOD(builder, IsPointerMoving);
    FERROX_METHOD(builder, IsScrolling);
}

} // namespace OndraEngine::EventSystems
