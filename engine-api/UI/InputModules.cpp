/*
 * Turns mouse, touch, axis and button input into calls on event handlers. A module's Process
 * refreshes one stored record per pointer, raycasts to find the object under it, and passes the
 * record through press, move and drag handling in that order. The records outlive the frame,
 * because deltas, click counts and drags depend on earlier calls. The mouse has a record per
 * button, with the left one carrying hover and scroll, while a touch record is dropped when its
 * finger lifts. The standalone module also sends navigation events to the selected object before
 * it handles the mouse.
 */
#include "engine-api/UI/InputModules.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/ComponentDeclarations.h"
#include "engine-api/UI/ExecuteEvents.h"
#include "engine-api/Utilities/Time.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace OndraEngine::EventSystems {

namespace {

// Uses the engine's equality rather than the pointers, so its idea of a null object applies to
// each comparison of press, drag and hover targets below.
bool Same(OndraEngine::Object* a, OndraEngine::Object* b) {
    return OndraEngine::Object::op_Equality(a, b);
}

bool Missing(OndraEngine::Object* a) {
    return OndraEngine::Object::op_Equality(a, nullptr);
}

} // namespace

// --- MouseState ---

bool MouseState::AnyPressesThisFrame() {
    // Relies on GetButtonState, which gives a new entry its event data before adding it to the
    // list.
    for (std::int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->m_EventData->PressedThisFrame())
            return true;
    return false;
}

bool MouseState::AnyReleasesThisFrame() {
    for (std::int32_t i = 0; i < m_TrackedButtons->Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->m_EventData->ReleasedThisFrame())
            return true;
    return false;
}

// Finds the entry for a button or adds one, so the result is not null and a button has a single
// entry. The search is linear over the few buttons in use.
ferrox::Ref<ButtonState> MouseState::GetButtonState(PointerEventData::InputButton button) {
    for (std::int32_t i = 0; i < m_TrackedButtons->Count(); ++i) {
        ferrox::Ref<ButtonState> tracked = m_TrackedButtons->get_Item(i);
        if (tracked->m_Button == button)
            return tracked;
    }
    auto added = ferrox::New<ButtonState>();
    added->m_Button = button;
    added->m_EventData = ferrox::New<MouseButtonEventData>();
    m_TrackedButtons->Add(added);
    return added;
}

void MouseState::SetButtonState(PointerEventData::InputButton button,
                                PointerEventData::FramePressState stateForMouseButton,
                                PointerEventData* data) {
    // Overwrites the existing entry in place, so an entry fetched earlier shows the new frame's
    // state.
    ferrox::Ref<ButtonState> tracked = GetButtonState(button);
    tracked->m_EventData->buttonState = stateForMouseButton;
    tracked->m_EventData->buttonData = data;
}

// --- PointerInputModule ---

bool PointerInputModule::GetPointerData(std::int32_t id, ferrox::Ref<PointerEventData>& data,
                                        bool create) {
    // The result tells whether a record was created by this call, not whether one was found. It is
    // false both for an existing record and for a missing one that was not to be created.
    const auto found = m_PointerData.find(id);
    if (found != m_PointerData.end()) {
        data = found->second;
        return false;
    }
    if (!create) {
        // Clears the caller's reference, so a lookup that fails cannot leave an older record in
        // it.
        data = nullptr;
        return false;
    }
    data = ferrox::New<PointerEventData>();
    data->Ctor(get_eventSystem().Get());
    data->pointerId = id;
    // Stored under the same id that RemovePointerData later reads back from the record's
    // pointerId.
    m_PointerData[id] = data;
    return true;
}

// A pure lookup: an unknown id gives null and adds no record.
ferrox::Ref<PointerEventData> PointerInputModule::GetLastPointerEventData(std::int32_t id) {
    ferrox::Ref<PointerEventData> data;
    GetPointerData(id, data, false);
    return data;
}

void PointerInputModule::RemovePointerData(PointerEventData* data) {
    // After this the same id counts as new, which is how a reused finger id begins a fresh press.
    m_PointerData.erase(data->pointerId);
}

// False for an unknown pointer as well as for one that has entered no object.
bool PointerInputModule::IsPointerOverGameObject(std::int32_t pointerId) {
    ferrox::Ref<PointerEventData> data = GetLastPointerEventData(pointerId);
    return data != nullptr && !Missing(data->pointerEnter.Get());
}

// Copies what the mouse buttons share: where the pointer is and what lies under it. Press, drag
// and click state is left alone, since each button keeps its own.
void PointerInputModule::CopyFromTo(PointerEventData* from, PointerEventData* to) {
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerEnter = from->pointerEnter;
}

// Compares squares and so needs no root. With a threshold of 5, a move of 3 across and 4 up gives
// 25 against 25 and starts the drag.
bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold)
        return true;
    const float dx = pressPos.x - currentPos.x;
    const float dy = pressPos.y - currentPos.y;
    return dx * dx + dy * dy >= threshold * threshold;
}

// Clears the selection when the pressed object leads to a different select handler, or to none
// while something is selected. It does not select the new handler; that is left to whoever handles
// the press.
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
    // A null target makes each stored pointer leave whatever it was over. This must happen before
    // the records are dropped, as they hold what was entered.
    for (const auto& [id, record] : records)
        if (record != nullptr)
            HandlePointerExitAndEnter(record.Get(), nullptr);
    // The next GetPointerData call that may create starts from new records, without old presses or
    // drags.
    m_PointerData.clear();
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (IsAlive(system))
        system->SetSelectedGameObject(nullptr, baseData.Get());
}

PointerEventData::FramePressState PointerInputModule::StateForMouseButton(std::int32_t buttonId) {
    const bool pressed = Input::GetMouseButtonDown(buttonId);
    const bool released = Input::GetMouseButtonUp(buttonId);
    // Tested first, because a quick click can go down and up within one frame, and the tests below
    // would report just half of it.
    if (pressed && released)
        return PointerEventData::FramePressState::PressedAndReleased;
    if (pressed)
        return PointerEventData::FramePressState::Pressed;
    if (released)
        return PointerEventData::FramePressState::Released;
    return PointerEventData::FramePressState::NotChanged;
}

// Refreshes the three mouse records and returns the shared state object. That object is reused, so
// its contents hold until the next call.
ferrox::Ref<MouseState> PointerInputModule::GetMousePointerEventData() {
    ferrox::Ref<PointerEventData> left;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector3 mouse3 = Input::get_mousePosition();
    const Vector2 mouse{mouse3.x, mouse3.y};
    // A new record takes the current position first, so its first delta is zero instead of a jump
    // from the default position.
    if (created)
        left->position = mouse;
    // The delta needs the old position, so it is computed before that is overwritten: from x 200
    // to 212 gives 12.
    left->delta = Vector2{mouse.x - left->position.x, mouse.y - left->position.y};
    left->position = mouse;
    const Vector3 scroll = Input::get_mouseScrollDelta();
    left->scrollDelta = Vector2{scroll.x, scroll.y};
    left->button = PointerEventData::InputButton::Left;
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (IsAlive(system))
        system->RaycastAll(left.Get(), m_RaycastResultCache.Get());
    left->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache.Get());
    // The list is shared by later raycasts and is emptied once the first hit has been copied out.
    m_RaycastResultCache->Clear();

    ferrox::Ref<PointerEventData> right;
    GetPointerData(kMouseRightId, right, true);
    // Runs after the raycast, so one raycast serves all three buttons. Creating the record first
    // keeps the press and drag state the button had.
    CopyFromTo(left.Get(), right.Get());
    right->button = PointerEventData::InputButton::Right;
    ferrox::Ref<PointerEventData> middle;
    GetPointerData(kMouseMiddleId, middle, true);
    CopyFromTo(left.Get(), middle.Get());
    middle->button = PointerEventData::InputButton::Middle;

    // Made once and kept; the entries inside are updated on each call.
    if (m_MouseState == nullptr) {
        m_MouseState = ferrox::New<MouseState>();
        m_MouseState->Ctor();
    }
    // The input system numbers the mouse buttons 0, 1 and 2 for left, right and middle.
    m_MouseState->SetButtonState(PointerEventData::InputButton::Left, StateForMouseButton(0),
                                 left.Get());
    m_MouseState->SetButtonState(PointerEventData::InputButton::Right, StateForMouseButton(1),
                                 right.Get());
    m_MouseState->SetButtonState(PointerEventData::InputButton::Middle, StateForMouseButton(2),
                                 middle.Get());
    return m_MouseState;
}

void PointerInputModule::ProcessMove(PointerEventData* pointerEvent) {
    // Sends exit and enter events for the change from the object entered before to the one now
    // under the pointer; a null object means just exits.
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->pointerCurrentRaycast.m_GameObject);
}

void PointerInputModule::ProcessDrag(PointerEventData* pointerEvent) {
    // A held but still pointer gets no drag events in that frame.
    if (!pointerEvent->IsPointerMoving())
        return;
    ferrox::Ref<EventSystem> system = get_eventSystem();
    // Without a live event system to ask, 5 pixels serve as the threshold.
    const float threshold =
        IsAlive(system) ? static_cast<float>(system->get_pixelDragThreshold()) : 5.0f;
    // The drag begins once per press: dragging stays true until ProcessPress resets it. Distance
    // is measured from the press position, so slow movement adds up over frames.
    if (!Missing(pointerEvent->pointerDrag.Get()) && !pointerEvent->dragging &&
        ShouldStartDrag(pointerEvent->pressPosition, pointerEvent->position, threshold,
                        pointerEvent->useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent->pointerDrag.Get(), pointerEvent,
                                                  &ExecuteEvents::BeginDrag);
        pointerEvent->dragging = true;
    }
    if (pointerEvent->dragging && !Missing(pointerEvent->pointerDrag.Get())) {
        // When the drag goes to another object than the press, the press is cancelled: its target
        // gets a pointer-up, and no click can follow. If one object takes both, the press stays
        // and a click is still possible on release.
        if (!Same(pointerEvent->get_pointerPress().Get(), pointerEvent->pointerDrag.Get())) {
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress().Get(),
                                                      pointerEvent, &ExecuteEvents::PointerUp);
            pointerEvent->eligibleForClick = false;
            pointerEvent->set_pointerPress(nullptr);
            pointerEvent->rawPointerPress = nullptr;
        }
        // Sent in the same call as the begin event, so the handler also receives the movement that
        // crossed the threshold.
        ExecuteEvents::Execute<IDragHandler>(pointerEvent->pointerDrag.Get(), pointerEvent,
                                             &ExecuteEvents::Drag);
    }
}

// Handles a press, a release, or both in one call, with the press first. The touch flag decides
// how hover is treated, since a finger is over nothing before it lands and after it lifts.
void PointerInputModule::ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released,
                                      bool touch) {
    ferrox::Ref<GameObject> currentOverGo = pointerEvent->pointerCurrentRaycast.m_GameObject;
    if (pressed) {
        // Clears what the last press left behind. The threshold is switched back on here, so a
        // handler that wants it off has to do so after this point.
        pointerEvent->eligibleForClick = true;
        pointerEvent->delta = Vector2{0.0f, 0.0f};
        pointerEvent->dragging = false;
        pointerEvent->useDragThreshold = true;
        pointerEvent->pressPosition = pointerEvent->position;
        pointerEvent->pointerPressRaycast = pointerEvent->pointerCurrentRaycast;
        // Runs before the pointer-down event, so a selection made by the handler of that event is
        // not cleared again.
        DeselectIfSelectionChanged(currentOverGo.Get(), pointerEvent);
        // A finger has no hover before it lands, so the enter events are sent at the press and
        // ahead of pointer-down.
        if (touch && !Same(pointerEvent->pointerEnter.Get(), currentOverGo.Get())) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo.Get());
            pointerEvent->pointerEnter = currentOverGo;
        }
        ferrox::Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo.Get(), pointerEvent, &ExecuteEvents::PointerDown);
        // An object that handles clicks but not pointer-down still becomes the press target, which
        // the click test on release depends on.
        if (Missing(newPressed.Get()))
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.Get());
        const float time = Time::get_unscaledTime();
        // Counts quick presses on the same target, and has to be compared before the press target
        // is replaced below. Presses at 1.0, 1.2 and 1.6 seconds give counts of 1, 2 and 1, since
        // the last gap is 0.4.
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
        // The drag target is settled at the press, so the drag stays with this object even if the
        // pointer has left it by the time the threshold is crossed.
        pointerEvent->pointerDrag =
            ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo.Get());
        if (!Missing(pointerEvent->pointerDrag.Get()))
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                pointerEvent->pointerDrag.Get(), pointerEvent,
                &ExecuteEvents::InitializePotentialDrag);
    }
    if (!released)
        return;
    // Goes to the object that was pressed, wherever the pointer is now. If a drag cancelled the
    // press, that target is null, as its pointer-up was sent then.
    ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress().Get(), pointerEvent,
                                              &ExecuteEvents::PointerUp);
    ferrox::Ref<GameObject> clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo.Get());
    // A click needs the handler under the pointer to be the one that was pressed, so pressing one
    // button and releasing over another clicks neither. If this test fails and there is a drag
    // target, the object under the pointer is offered a drop instead.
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
    // Follows the drop, so the receiver can act while the drag is still in progress. An object
    // that was a drag target but never passed the threshold gets no end event.
    if (!Missing(pointerEvent->pointerDrag.Get()) && pointerEvent->dragging)
        ExecuteEvents::Execute<IEndDragHandler>(pointerEvent->pointerDrag.Get(), pointerEvent,
                                                &ExecuteEvents::EndDrag);
    pointerEvent->dragging = false;
    pointerEvent->pointerDrag = nullptr;
    // A lifted finger leaves what it was over, so the exit goes up from the entered object and the
    // hover is cleared.
    if (touch) {
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(
            pointerEvent->pointerEnter.Get(), pointerEvent, &ExecuteEvents::PointerExit);
        pointerEvent->pointerEnter = nullptr;
    } else if (!Same(currentOverGo.Get(), pointerEvent->pointerEnter.Get())) {
        // The mouse is still there after a release. Leaving everything first and then entering
        // again brings the hover up to date when the object under it has changed.
        HandlePointerExitAndEnter(pointerEvent, nullptr);
        HandlePointerExitAndEnter(pointerEvent, currentOverGo.Get());
    }
}

ferrox::Ref<PointerEventData>
TouchInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released) {
    ferrox::Ref<PointerEventData> data;
    // A finger without a record counts as pressed even if its Began phase was not seen, so a touch
    // that is first noticed midway still gets a full press.
    const bool created = GetPointerData(input.fingerId(), data, true);
    data->Reset();
    pressed = created || input.phase() == TouchPhase::Began;
    // A cancelled touch is released like an ended one, so its press and drag are closed.
    released = input.phase() == TouchPhase::Ended || input.phase() == TouchPhase::Canceled;
    if (created)
        data->position = input.position();
    // A finger can land anywhere, so a press carries no movement. Later deltas are measured from
    // the stored position, which is why that is updated afterwards.
    if (pressed)
        data->delta = Vector2{0.0f, 0.0f};
    else
        data->delta =
            Vector2{input.position().x - data->position.x, input.position().y - data->position.y};
    data->position = input.position();
    // Handlers see a touch as a left-button press.
    data->button = PointerEventData::InputButton::Left;
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (IsAlive(system))
        system->RaycastAll(data.Get(), m_RaycastResultCache.Get());
    data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache.Get());
    m_RaycastResultCache->Clear();
    return data;
}

// Keeps the last two mouse samples; ShouldActivateModule compares them to tell whether the mouse
// has moved.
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
    // With faked touches a click or any mouse movement activates the module; with real ones it
    // takes a finger that is on the screen.
    if (UseFakeInput()) {
        const float dx = m_MousePosition.x - m_LastMousePosition.x;
        const float dy = m_MousePosition.y - m_LastMousePosition.y;
        return Input::GetMouseButtonDown(0) || dx * dx + dy * dy > 0.0f;
    }
    const std::int32_t count = Input::get_touchCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TouchPhase phase = Input::GetTouch(i).phase();
        // Ended and cancelled touches do not count, so a finger that is just lifting cannot
        // activate the module.
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved ||
            phase == TouchPhase::Stationary)
            return true;
    }
    return false;
}

void TouchInputModule::Process() {
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

// Plays the left mouse button as a single finger, using the mouse record instead of a touch
// record.
void TouchInputModule::FakeTouches() {
    ferrox::Ref<MouseState> state = GetMousePointerEventData();
    ferrox::Ref<MouseButtonEventData> left =
        state->GetButtonState(PointerEventData::InputButton::Left)->m_EventData;
    PointerEventData* record = left->buttonData.Get();
    // Matches the touch path, where a press has no movement.
    if (left->PressedThisFrame())
        record->delta = Vector2{0.0f, 0.0f};
    ProcessTouchPress(record, left->PressedThisFrame(), left->ReleasedThisFrame());
    // Move and drag run just while the button is held, because a finger that is not down does not
    // hover.
    if (Input::GetMouseButton(0)) {
        ProcessMove(record);
        ProcessDrag(record);
    }
}

ferrox::StringRef TouchInputModule::ToString() {
    std::string text = UseFakeInput() ? "Input: Faked\n" : "Input: Touch\n";
    if (UseFakeInput()) {
        // Looks the record up without creating it, so asking for the text does not change the
        // module's state. Before the first mouse update just the heading is returned.
        ferrox::Ref<PointerEventData> mouse = GetLastPointerEventData(kMouseLeftId);
        if (mouse != nullptr)
            text += ferrox::ToUtf8(mouse->ToString().Get()) + "\n";
    } else {
        for (const auto& [id, record] : StoredPointers())
            text += ferrox::corlib::ObjectToUtf8(record.Get()) + "\n";
    }
    return ferrox::NewString(text);
}

// Handles each finger on its own record, so several can press and drag at once.
void TouchInputModule::ProcessTouchEvents() {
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
            // The record goes once the release has been handled, since ProcessTouchPress still
            // needs its press and drag targets. A later touch with the same finger id then counts
            // as new.
            RemovePointerData(data.Get());
        }
    }
}

// --- StandaloneInputModule ---

void StandaloneInputModule::Ctor() {
    BaseInputModule::Ctor();
    // These default names must match axes and buttons known to the input system, which are looked
    // up by name on use.
    m_HorizontalAxis = ferrox::NewString("Horizontal");
    m_VerticalAxis = ferrox::NewString("Vertical");
    m_SubmitButton = ferrox::NewString("Submit");
    m_CancelButton = ferrox::NewString("Cancel");
    // Ten actions per second leave 0.1 seconds between repeated moves while an axis is held.
    m_InputActionsPerSecond = 10.0f;
}

// Shifts the mouse samples by one, so ShouldActivateModule can measure the movement since the last
// update.
void StandaloneInputModule::UpdateModule() {
    m_LastMousePosition = m_MousePosition;
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = Vector2{mouse.x, mouse.y};
}

bool StandaloneInputModule::IsModuleSupported() {
    return m_AllowActivationOnMobileDevice || Input::get_mousePresent();
}

bool StandaloneInputModule::ShouldActivateModule() {
    if (!BaseInputModule::ShouldActivateModule())
        return false;
    const float dx = m_MousePosition.x - m_LastMousePosition.x;
    const float dy = m_MousePosition.y - m_LastMousePosition.y;
    // Any one sign of use is enough: a submit, cancel or left press, mouse movement, or an axis
    // off zero.
    return Input::GetButtonDown(m_SubmitButton.Get()) ||
           Input::GetButtonDown(m_CancelButton.Get()) || Input::GetMouseButtonDown(0) ||
           dx * dx + dy * dy > 0.0f ||
           !Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis.Get()), 0.0f) ||
           !Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis.Get()), 0.0f);
}

void StandaloneInputModule::ActivateModule() {
    const Vector3 mouse = Input::get_mousePosition();
    m_MousePosition = Vector2{mouse.x, mouse.y};
    // Both samples are set to the current position, so movement from before the activation is not
    // counted.
    m_LastMousePosition = m_MousePosition;
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (!IsAlive(system))
        return;
    ferrox::Ref<GameObject> toSelect = system->get_currentSelectedGameObject();
    // The current selection is kept if there is one; otherwise the event system's first choice is
    // taken, so navigation has somewhere to start.
    if (Missing(toSelect.Get()))
        toSelect = system->get_firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect.Get(), GetBaseEventData().Get());
}

void StandaloneInputModule::Process() {
    // The selected object gets its update event first. If it uses it, the move and submit events
    // of this frame are skipped, so a handler can keep keys to itself.
    const bool usedEvent = SendUpdateEventToSelectedObject();
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (IsAlive(system) && system->get_sendNavigationEvents()) {
        // Submit and cancel are tried just when the move event was not used. The mouse is handled
        // afterwards in each case, even with navigation switched off.
        if (!usedEvent && !SendMoveEventToSelectedObject())
            SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (!IsAlive(system) || Missing(system->get_currentSelectedGameObject().Get()))
        return false;
    // The result is the data's used flag, so it is true when a handler marked the event as
    // consumed, not merely when one existed.
    ferrox::Ref<BaseEventData> data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(system->get_currentSelectedGameObject().Get(),
                                                   data.Get(), &ExecuteEvents::UpdateSelected);
    return data->get_used();
}

// A new button press gets through at once; a held axis has to wait until m_NextAction has passed.
bool StandaloneInputModule::AllowMoveEventProcessing(float time) {
    return Input::GetButtonDown(m_HorizontalAxis.Get()) ||
           Input::GetButtonDown(m_VerticalAxis.Get()) || time > m_NextAction;
}

Vector2 StandaloneInputModule::GetRawMoveVector() {
    Vector2 move{Input::GetAxisRaw(m_HorizontalAxis.Get()),
                 Input::GetAxisRaw(m_VerticalAxis.Get())};
    // On the frame of a press a partial value is raised to full strength, so a key whose axis
    // reads 0.2 counts as 1 and -0.2 as -1. Zero stays zero, and a held axis keeps its raw value.
    if (Input::GetButtonDown(m_HorizontalAxis.Get())) {
        if (move.x < 0.0f)
            move.x = -1.0f;
        if (move.x > 0.0f)
            move.x = 1.0f;
    }
    if (Input::GetButtonDown(m_VerticalAxis.Get())) {
        if (move.y < 0.0f)
            move.y = -1.0f;
        if (move.y > 0.0f)
            move.y = 1.0f;
    }
    return move;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    const float time = Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time))
        return false;
    const Vector2 movement = GetRawMoveVector();
    ferrox::Ref<AxisEventData> axis = GetAxisEventData(movement.x, movement.y, 0.6f);
    ferrox::Ref<EventSystem> system = get_eventSystem();
    // Tests the vector in the axis data rather than the raw one, so input that GetAxisEventData
    // reduced to zero sends no event.
    if ((!Mathf::Approximately(axis->moveVector.x, 0.0f) ||
         !Mathf::Approximately(axis->moveVector.y, 0.0f)) &&
        IsAlive(system))
        ExecuteEvents::Execute<IMoveHandler>(system->get_currentSelectedGameObject().Get(),
                                             axis.Get(), &ExecuteEvents::Move);
    // Sets the earliest time for the next repeat: at 10 actions per second, a move at 5.0 allows
    // another after 5.1. It is set even if no event was sent.
    m_NextAction = time + 1.0f / m_InputActionsPerSecond;
    return axis->get_used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    ferrox::Ref<EventSystem> system = get_eventSystem();
    if (!IsAlive(system) || Missing(system->get_currentSelectedGameObject().Get()))
        return false;
    // One data object serves both events, so the result is true if either the submit or the cancel
    // handler used it.
    ferrox::Ref<BaseEventData> data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton.Get()))
        ExecuteEvents::Execute<ISubmitHandler>(system->get_currentSelectedGameObject().Get(),
                                               data.Get(), &ExecuteEvents::Submit);
    // The selection is read again here, because the submit handler may have changed it.
    if (Input::GetButtonDown(m_CancelButton.Get()))
        ExecuteEvents::Execute<ICancelHandler>(system->get_currentSelectedGameObject().Get(),
                                               data.Get(), &ExecuteEvents::Cancel);
    return data->get_used();
}

// True if there is anything to handle, so a still mouse without button changes or scrolling costs
// no event calls.
bool StandaloneInputModule::UseMouse(bool pressed, bool released, PointerEventData* pointerData) {
    return pressed || released || pointerData->IsPointerMoving() || pointerData->IsScrolling();
}

void StandaloneInputModule::ProcessMouseEvent() {
    ferrox::Ref<MouseState> mouse = GetMousePointerEventData();
    const bool pressed = mouse->AnyPressesThisFrame();
    const bool released = mouse->AnyReleasesThisFrame();
    ferrox::Ref<MouseButtonEventData> left =
        mouse->GetButtonState(PointerEventData::InputButton::Left)->m_EventData;
    // Position, delta and scroll are the same for each button, so the left record can stand for
    // the mouse as a whole.
    PointerEventData* leftData = left->buttonData.Get();
    if (!UseMouse(pressed, released, leftData))
        return;
    // The press comes before the drag, since it sets the drag target and press position that
    // ProcessDrag reads.
    ProcessMousePress(left.Get());
    ProcessMove(leftData);
    ProcessDrag(leftData);
    // Right and middle get press and drag but no move: hover is tracked on the left record, and a
    // second pass would repeat the enter and exit events.
    for (const auto button :
         {PointerEventData::InputButton::Right, PointerEventData::InputButton::Middle}) {
        ferrox::Ref<MouseButtonEventData> other = mouse->GetButtonState(button)->m_EventData;
        ProcessMousePress(other.Get());
        ProcessDrag(other->buttonData.Get());
    }
    const Vector2 scroll = leftData->scrollDelta;
    // The squared length is near zero just when neither scroll direction moved, so sideways
    // scrolling is passed on too.
    if (!Mathf::Approximately(scroll.x * scroll.x + scroll.y * scroll.y, 0.0f)) {
        ferrox::Ref<GameObject> scrollHandler = ExecuteEvents::GetEventHandler<IScrollHandler>(
            leftData->pointerCurrentRaycast.m_GameObject);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler.Get(), leftData,
                                                        &ExecuteEvents::Scroll);
    }
}

// Registers the fields and methods with the class builder by name, which makes them reachable at
// run time; a member left out here is not registered by this block.
FERROX_DESCRIBE(MouseButtonEventData) {
    // The field list comes from a macro that is expanded with a recording macro, so the fields are
    // not repeated by hand.
    ONDRA_MOUSE_BUTTON_EVENT_DATA_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, PressedThisFrame);
    FERROX_METHOD(builder, ReleasedThisFrame);
}

FERROX_DESCRIBE(ButtonState){ONDRA_BUTTON_STATE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MouseState) {
    ONDRA_MOUSE_STATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MouseState::Ctor>();
    // The registered names are those of the C++ methods, so renaming a method changes its runtime
    // name as well.
    FERROX_METHOD(builder, AnyPressesThisFrame);
    FERROX_METHOD(builder, AnyReleasesThisFrame);
    FERROX_METHOD(builder, GetButtonState);
    FERROX_METHOD(builder, SetButtonState);
}

FERROX_DESCRIBE(StandaloneInputModule) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Standalone Input Module");
    using ferrox::kMethodVirtual;
    // Records the fields of this class; what it inherits is described with the pointer module
    // below.
    ONDRA_STANDALONE_INPUT_MODULE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&StandaloneInputModule::Ctor>();
    // The accessors are registered as plain methods, while the module calls that follow carry the
    // virtual flag.
    FERROX_METHOD(builder, get_inputMode);
    FERROX_METHOD(builder, get_allowActivationOnMobileDevice);
    FERROX_METHOD(builder, set_allowActivationOnMobileDevice);
    FERROX_METHOD(builder, get_horizontalAxis);
    FERROX_METHOD(builder, set_horizontalAxis);
    FERROX_METHOD(builder, get_verticalAxis);
    FERROX_METHOD(builder, set_verticalAxis);
    FERROX_METHOD(builder, get_submitButton);
    FERROX_METHOD(builder, set_submitButton);
    FERROX_METHOD(builder, get_cancelButton);
    FERROX_METHOD(builder, set_cancelButton);
    FERROX_METHOD(builder, get_inputActionsPerSecond);
    FERROX_METHOD(builder, set_inputActionsPerSecond);
    // These are the calls that drive a module, flagged as virtual so that the registration matches
    // their use as overrides.
    FERROX_METHOD(builder, UpdateModule, kMethodVirtual);
    FERROX_METHOD(builder, IsModuleSupported, kMethodVirtual);
    FERROX_METHOD(builder, ShouldActivateModule, kMethodVirtual);
    FERROX_METHOD(builder, ActivateModule, kMethodVirtual);
    FERROX_METHOD(builder, DeactivateModule, kMethodVirtual);
    FERROX_METHOD(builder, Process, kMethodVirtual);
}

// Lists each stored pointer by id under the runtime class name, so a derived module shows its own
// type. Null records are skipped.
ferrox::StringRef PointerInputModule::ToString() {
    std::string text = "<b>Pointer Input Module of type: </b>" + GetClass()->name + "\n\n";
    for (const auto& [id, record] : m_PointerData) {
        if (record == nullptr)
            continue;
        text += "<B>Pointer:</b> " + std::to_string(id) + "\n";
        text += ferrox::ToUtf8(record->ToString().Get()) + "\n";
    }
    return ferrox::NewString(text);
}

FERROX_DESCRIBE(PointerInputModule) {
    // Declared here rather than on BaseInputModule: the base is registered before the event
    // system's class exists, and every module a player can add is a pointer module.
    ::OndraEngine::UI::Declarations::Requires(builder, ferrox::ClassOf<EventSystem>());
    using ferrox::kMethodVirtual;
    // Members shared by the pointer modules are registered here once; the derived classes add
    // their own and those they override.
    FERROX_METHOD(builder, ToString, kMethodVirtual);
    FERROX_METHOD(builder, GetLastPointerEventData);
    FERROX_METHOD(builder, RemovePointerData);
    FERROX_METHOD(builder, IsPointerOverGameObject, kMethodVirtual);
    FERROX_METHOD(builder, ClearSelection);
    FERROX_METHOD(builder, ProcessMove, kMethodVirtual);
    FERROX_METHOD(builder, ProcessDrag, kMethodVirtual);
}

FERROX_DESCRIBE(TouchInputModule) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Touch Input Module");
    // Unlike the standalone module, this block registers no constructor of its own.
    ONDRA_TOUCH_INPUT_MODULE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_allowActivationOnStandalone);
    FERROX_METHOD(builder, set_allowActivationOnStandalone);
    FERROX_METHOD(builder, ProcessTouchPress);
    // Registered again for this class, because it replaces the pointer module's text with its own.
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, UpdateModule, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, IsModuleSupported, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ShouldActivateModule, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, DeactivateModule, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Process, ferrox::kMethodVirtual);
}

} // namespace OndraEngine::EventSystems
