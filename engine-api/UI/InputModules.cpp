#include "engine-api/UI/InputModules.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/ExecuteEvents.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::EventSystems {

namespace {

bool Same(OndraEngine::Object* a, OndraEngine::Object* b) {
    return OndraEngine::Object::op_Equality(a, b);
}

bool Missing(OndraEngine::Object* a) {
    return OndraEngine::Object::op_Equality(a, nullptr);
}

} // namespace

bool PointerInputModule::GetPointerData(std::int32_t id, ferrox::Ref<PointerEventData>& data,
                                        bool create) {
    const auto found = m_PointerData.find(id);
    if (found != m_PointerData.end()) {
        data = found->second;
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    data = ferrox::New<PointerEventData>();
    data->Ctor(get_eventSystem().Get());
    data->pointerId = id;
    m_PointerData[id] = data;
    return true;
}

ferrox::Ref<PointerEventData> PointerInputModule::GetLastPointerEventData(std::int32_t id) {
    ferrox::Ref<PointerEventData> data;
    GetPointerData(id, data, false);
    return data;
}

void PointerInputModule::RemovePointerData(PointerEventData* data) {
    m_PointerData.erase(data->pointerId);
}

bool PointerInputModule::IsPointerOverGameObject(std::int32_t pointerId) {
    ferrox::Ref<PointerEventData> data = GetLastPointerEventData(pointerId);
    return data != nullptr && !Missing(data->pointerEnter.Get());
}

void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to) {
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerEnter = from->pointerEnter;
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold)
        return true;
    const float dx = pressPos.x - currentPos.x;
    const float dy = pressPos.y - currentPos.y;
    return dx * dx + dy * dy >= threshold * threshold;
}

ferrox::Ref<GameObject> PointerInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (Missing(a) || Missing(b))
        return nullptr;
    for (ferrox::Ref<Transform> t1 = a->get_transform(); !Missing(t1.Get()); t1 = t1->get_parent())
        for (ferrox::Ref<Transform> t2 = b->get_transform(); !Missing(t2.Get());
             t2 = t2->get_parent())
            if (Same(t1.Get(), t2.Get()))
                return t1->get_gameObject();
    return nullptr;
}

void PointerInputModule::HandlePointerExitAndEnter(PointerEventData* pointerData,
                                                   GameObject* newEnterTarget) {
    if (Same(newEnterTarget, pointerData->pointerEnter.Get()))
        return;
    ferrox::Ref<GameObject> commonRoot =
        FindCommonRoot(pointerData->pointerEnter.Get(), newEnterTarget);
    if (!Missing(pointerData->pointerEnter.Get())) {
        ferrox::Ref<Transform> stop =
            Missing(commonRoot.Get()) ? nullptr : commonRoot->get_transform();
        for (ferrox::Ref<Transform> t = pointerData->pointerEnter->get_transform();
             !Missing(t.Get()); t = t->get_parent()) {
            if (stop != nullptr && Same(t.Get(), stop.Get()))
                break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->get_gameObject().Get(), pointerData,
                                                        &ExecuteEvents::PointerExit);
        }
    }
    if (!Missing(newEnterTarget)) {
        for (ferrox::Ref<Transform> t = newEnterTarget->get_transform(); !Missing(t.Get());
             t = t->get_parent()) {
            if (Same(t->get_gameObject().Get(), commonRoot.Get()))
                break;
            ExecuteEvents::Execute<IPointerEnterHandler>(t->get_gameObject().Get(), pointerData,
                                                         &ExecuteEvents::PointerEnter);
        }
    }
    pointerData->pointerEnter = newEnterTarget;
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo,
                                                    BaseEventData* pointerEvent) {
    ferrox::Ref<GameObject> handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (!IsAlive(system))
        return;
    if (!Same(handler.Get(), system->get_currentSelectedGameObject().Get()))
        system->SetSelectedGameObject(nullptr, pointerEvent);
}

void PointerInputModule::ClearSelection() {
    ferrox::Ref<BaseEventData> baseData = GetBaseEventData();
    // Exits may run scripts; walk a copy so that nothing they do to the map disturbs the walk.
    const auto records = m_PointerData;
    for (const auto& [id, record] : records)
        if (record != nullptr)
            HandlePointerExitAndEnter(record.Get(), nullptr);
    m_PointerData.clear();
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (IsAlive(system))
        system->SetSelectedGameObject(nullptr, baseData.Get());
}

void PointerInputModule::ProcessMove(PointerEventData* pointerEvent) {
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->pointerCurrentRaycast.m_GameObject);
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent) {
    if (!pointerEvent->IsPointerMoving())
        return;
    ferrox::Ref<EventSystem> system = get_eventSystem();
    const float threshold =
        IsAlive(system) ? static_cast<float>(system->get_pixelDragThreshold()) : 5.0f;
    if (!Missing(pointerEvent->pointerDrag.Get()) && !pointerEvent->dragging &&
        ShouldStartDrag(pointerEvent->pressPosition, pointerEvent->position, threshold,
                        pointerEvent->useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent->pointerDrag.Get(), pointerEvent,
                                                  &ExecuteEvents::BeginDrag);
        pointerEvent->dragging = true;
    }
    if (pointerEvent->dragging && !Missing(pointerEvent->pointerDrag.Get())) {
        if (!Same(pointerEvent->get_pointerPress().Get(), pointerEvent->pointerDrag.Get())) {
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress().Get(),
                                                      pointerEvent, &ExecuteEvents::PointerUp);
            pointerEvent->eligibleForClick = false;
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(pointerEvent->pointerDrag.Get(), pointerEvent,
                                             &ExecuteEvents::Drag);
    }
}

void PointerInputModule::ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released,
                                      bool touch) {
    ferrox::Ref<GameObject> currentOverGo = pointerEvent->pointerCurrentRaycast.m_GameObject;
    if (pressed) {
        pointerEvent->eligibleForClick = true;
        pointerEvent->delta = Vector2{0.0f, 0.0f};
        pointerEvent->dragging = false;
        pointerEvent->useDragThreshold = true;
        pointerEvent->pressPosition = pointerEvent->position;
        pointerEvent->pointerPressRaycast = pointerEvent->pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo.Get(), pointerEvent);
        if (touch && !Same(pointerEvent->pointerEnter.Get(), currentOverGo.Get())) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo.Get());
            pointerEvent->pointerEnter = currentOverGo;
        }
        ferrox::Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo.Get(), pointerEvent, &ExecuteEvents::PointerDown);
        if (Missing(newPressed.Get()))
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.Get());
        const float time = Time::get_unscaledTime();
        if (Same(newPressed.Get(), pointerEvent->lastPress.Get())) {
            if (time - pointerEvent->clickTime < 0.3f)
                ++pointerEvent->clickCount;
            else
                pointerEvent->clickCount = 1;
        } else {
            pointerEvent->clickCount = 1;
        }
        pointerEvent->set_pointerPress(newPressed.Get());
        pointerEvent->rawPointerPress = currentOverGo;
        pointerEvent->clickTime = time;
        pointerEvent->pointerDrag =
            ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo.Get());
        if (!Missing(pointerEvent->pointerDrag.Get()))
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                pointerEvent->pointerDrag.Get(), pointerEvent,
                &ExecuteEvents::InitializePotentialDrag);
    }
    if (!released)
        return;
    ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress().Get(), pointerEvent,
                                              &ExecuteEvents::PointerUp);
    ferrox::Ref<GameObject> clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.Get());
    if (Same(pointerEvent->get_pointerPress().Get(), clickHandler.Get()) &&
        pointerEvent->eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pointerEvent->get_pointerPress().Get(),
                                                     pointerEvent, &ExecuteEvents::PointerClick);
    else if (!Missing(pointerEvent->pointerDrag.Get()))
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo.Get(), pointerEvent,
                                                      &ExecuteEvents::Drop);
    pointerEvent->eligibleForClick = false;
    pointerEvent->set_pointerPress(nullptr);
    pointerEvent->rawPointerPress = nullptr;
    if (!Missing(pointerEvent->pointerDrag.Get()) && pointerEvent->dragging)
        ExecuteEvents::Execute<IEndDragHandler>(pointerEvent->pointerDrag.Get(), pointerEvent,
                                                &ExecuteEvents::EndDrag);
    pointerEvent->dragging = false;
    pointerEvent->pointerDrag = nullptr;
    if (touch) {
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(
            pointerEvent->pointerEnter.Get(), pointerEvent, &ExecuteEvents::PointerExit);
        pointerEvent->pointerEnter = nullptr;
    } else if (!Same(currentOverGo.Get(), pointerEvent->pointerEnter.Get())) {
        HandlePointerExitAndEnter(pointerEvent, nullptr);
        HandlePointerExitAndEnter(pointerEvent, currentOverGo.Get());
    }
}

ferrox::Ref<PointerEventData>
TouchInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released) {
    ferrox::Ref<PointerEventData> data;
    const bool created = GetPointerData(input.fingerId(), data, true);
    data->Reset();
    pressed = created || input.phase() == TouchPhase::Began;
    released = input.phase() == TouchPhase::Ended || input.phase() == TouchPhase::Canceled;
    if (created)
        data->position = input.position();
    if (pressed)
        data->delta = Vector2{0.0f, 0.0f};
    else
        data->delta =
            Vector2{input.position().x - data->position.x, input.position().y - data->position.y};
    data->position = input.position();
    data->button = PointerEventData::InputButton::Left;
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (IsAlive(system))
        system->RaycastAll(data.Get(), m_RaycastResultCache.Get());
    data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache.Get());
    m_RaycastResultCache->Clear();
    return data;
}

void TouchInputModule::UpdateModule() {
    m_LastMousePosition = m_MousePosition;
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = Vector2{mouse.x, mouse.y};
}

bool TouchInputModule::IsModuleSupported() {
    return m_AllowActivationOnStandalone || Input::get_touchSupported();
}

bool TouchInputModule::ShouldActivateModule() {
    if (!BaseInputModule::ShouldActivateModule())
        return false;
    // This player always reports touch support, so the mouse never stands in for a touch.
    const std::int32_t count = Input::get_touchCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TouchPhase phase = Input::GetTouch(i).phase();
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved ||
            phase == TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::Process() {
    const std::int32_t count = Input::get_touchCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const Touch input = Input::GetTouch(i);
        bool pressed = false;
        bool released = false;
        ferrox::Ref<PointerEventData> data = GetTouchPointerEventData(input, pressed, released);
        ProcessTouchPress(data.Get(), pressed, released);
        if (!released) {
            ProcessMove(data.Get());
            ProcessDrag(data.Get());
        } else {
            RemovePointerData(data.Get());
        }
    }
}

FERROX_DESCRIBE(PointerInputModule) {
    using ferrox::kMethodVirtual;
    FERROX_METHOD(builder, GetLastPointerEventData);
    FERROX_METHOD(builder, RemovePointerData);
    FERROX_METHOD(builder, IsPointerOverGameObject, kMethodVirtual);
    FERROX_METHOD(builder, ClearSelection);
    FERROX_METHOD(builder, ProcessMove, kMethodVirtual);
    FERROX_METHOD(builder, ProcessDrag, kMethodVirtual);
}

FERROX_DESCRIBE(TouchInputModule) {
    ONDRA_TOUCH_INPUT_MODULE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_allowActivationOnStandalone);
    FERROX_METHOD(builder, set_allowActivationOnStandalone);
    FERROX_METHOD(builder, ProcessTouchPress);
    FERROX_METHOD(builder, UpdateModule, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, IsModuleSupported, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ShouldActivateModule, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, DeactivateModule, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Process, ferrox::kMethodVirtual);
}

} // namespace OndraEngine::EventSystems
