// The records that travel with UI events (OndraEngine.EventSystems): the base event data, the
// move (axis) data, the per-pointer data reused from frame to frame, and the result of a UI
// raycast.
#pragma once

#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {
class Camera;
class GameObject;
} // namespace OndraEngine

namespace OndraEngine::EventSystems {

class BaseInputModule;
class BaseRaycaster;
class EventSystem;

enum class MoveDirection : std::int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
FERROX_ENUM(MoveDirection);

// One hit of a UI raycast. The object and module are uncounted (a value record is plain
// bytes): the engine keeps both alive while the result list is in use.
struct RaycastResult {
    GameObject* m_GameObject;
    BaseRaycaster* module;
    float distance;
    float index;
    std::int32_t depth;
    std::int32_t sortingLayer;
    std::int32_t sortingOrder;
    Vector3 worldPosition;
    Vector3 worldNormal;

    // Neither the module nor the object is null.
    bool get_isValid() const;
    // Object and module null, the numbers 0, worldNormal (0, 1, 0), worldPosition zero.
    void Clear();
    // One line per member, from "Name: " to "sortingOrder: "; a missing object or module reads
    // as empty, and the module's priorities then as 0.
    ferrox::StringRef ToString() const;
};
FERROX_VALUE_TYPE(RaycastResult);

class BaseEventData : public System::Object {
    FERROX_CLASS(BaseEventData, System::Object)
public:
#define ONDRA_BASE_EVENT_DATA_FIELDS(F)                                                            \
    F(ferrox::Ref<::OndraEngine::EventSystems::EventSystem>, m_EventSystem,                        \
      ::ferrox::kFieldPrivate)                                                                     \
    F(bool, m_Used, ::ferrox::kFieldPrivate)
    ONDRA_BASE_EVENT_DATA_FIELDS(FERROX_DECLARE_FIELD)

    BaseEventData() = default;
    void Ctor(EventSystem* eventSystem);

    void Reset() {
        m_Used = false;
    }
    void Use() {
        m_Used = true;
    }
    bool get_used() const {
        return m_Used;
    }
    ferrox::Ref<BaseInputModule> get_currentInputModule();
    ferrox::Ref<GameObject> get_selectedObject();
    void set_selectedObject(GameObject* value);
};

class AxisEventData : public BaseEventData {
    FERROX_CLASS(AxisEventData, BaseEventData)
public:
#define ONDRA_AXIS_EVENT_DATA_FIELDS(F)                                                            \
    F(::OndraEngine::Vector2, moveVector, ::ferrox::kFieldPrivate)                                 \
    F(::OndraEngine::EventSystems::MoveDirection, moveDir, ::ferrox::kFieldPrivate)
    ONDRA_AXIS_EVENT_DATA_FIELDS(FERROX_DECLARE_FIELD)

    AxisEventData() = default;
    // Zero move vector, direction None.
    void Ctor(EventSystem* eventSystem);
};

class PointerEventData : public BaseEventData {
    FERROX_CLASS(PointerEventData, BaseEventData)
public:
    enum class InputButton : std::int32_t { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState : std::int32_t {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3
    };

#define ONDRA_POINTER_EVENT_DATA_FIELDS(F)                                                         \
    F(ferrox::Ref<::OndraEngine::GameObject>, m_PointerPress, ::ferrox::kFieldPrivate)             \
    F(ferrox::Ref<::OndraEngine::GameObject>, pointerEnter, ::ferrox::kFieldPrivate)               \
    F(ferrox::Ref<::OndraEngine::GameObject>, lastPress, ::ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<::OndraEngine::GameObject>, rawPointerPress, ::ferrox::kFieldPrivate)            \
    F(ferrox::Ref<::OndraEngine::GameObject>, pointerDrag, ::ferrox::kFieldPrivate)                \
    F(::OndraEngine::EventSystems::RaycastResult, pointerCurrentRaycast, ::ferrox::kFieldPrivate)  \
    F(::OndraEngine::EventSystems::RaycastResult, pointerPressRaycast, ::ferrox::kFieldPrivate)    \
    F(bool, eligibleForClick, ::ferrox::kFieldPrivate)                                             \
    F(std::int32_t, pointerId, ::ferrox::kFieldPrivate)                                            \
    F(::OndraEngine::Vector2, position, ::ferrox::kFieldPrivate)                                   \
    F(::OndraEngine::Vector2, delta, ::ferrox::kFieldPrivate)                                      \
    F(::OndraEngine::Vector2, pressPosition, ::ferrox::kFieldPrivate)                              \
    F(::OndraEngine::Vector3, worldPosition, ::ferrox::kFieldPrivate)                              \
    F(::OndraEngine::Vector3, worldNormal, ::ferrox::kFieldPrivate)                                \
    F(float, clickTime, ::ferrox::kFieldPrivate)                                                   \
    F(std::int32_t, clickCount, ::ferrox::kFieldPrivate)                                           \
    F(::OndraEngine::Vector2, scrollDelta, ::ferrox::kFieldPrivate)                                \
    F(bool, useDragThreshold, ::ferrox::kFieldPrivate)                                             \
    F(bool, dragging, ::ferrox::kFieldPrivate)                                                     \
    F(::OndraEngine::EventSystems::PointerEventData::InputButton, button, ::ferrox::kFieldPrivate)
    ONDRA_POINTER_EVENT_DATA_FIELDS(FERROX_DECLARE_FIELD)

    PointerEventData() = default;
    // Pointer id -1, drag threshold used, left button; everything else clear.
    void Ctor(EventSystem* eventSystem);

    ferrox::Ref<GameObject> get_pointerPress() {
        return m_PointerPress;
    }
    // An equal object changes nothing; otherwise the old press moves to lastPress first.
    void set_pointerPress(GameObject* value);
    ferrox::Ref<Camera> get_enterEventCamera();
    ferrox::Ref<Camera> get_pressEventCamera();
    bool IsPointerMoving() const {
        return delta.x * delta.x + delta.y * delta.y > 0.0f;
    }
    bool IsScrolling() const {
        return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f;
    }
    // One line each: position, delta, click eligibility, enter, press, last press, drag, threshold.
    ferrox::StringRef ToString();
};

} // namespace OndraEngine::EventSystems
