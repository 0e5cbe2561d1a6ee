/*
 * Runs the per-frame loop of the UI event system and the helpers its input modules share. A module
 * enlists when enabled by having the event system on its own object rebuild the module list;
 * Update on the system held in s_Current ticks that list, picks the module to run and calls its
 * Process. Selection changes go through SetSelectedGameObject, which notifies the old and the new
 * object through ExecuteEvents and refuses nested changes. A module's OnEnable has to run before
 * it asks for event records, as these are bound to the event system found there.
 */
#include "engine-api/UI/EventSystem.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/ComponentDeclarations.h"
#include "engine-api/UI/ExecuteEvents.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <string>

namespace OndraEngine::EventSystems {

namespace {

// Tests the raw pointer only, so "Null" stands for a pointer that was never set or was cleared.
std::string TextOf(OndraEngine::Object* obj) {
    if (obj == nullptr)
        return "Null";
    return ferrox::ToUtf8(obj->ToString().Get());
}

} // namespace

// --- BaseEventData (its accessors go through the event system) ---

ferrox::Ref<BaseInputModule> BaseEventData::get_currentInputModule() {
    return IsAlive(m_EventSystem) ? m_EventSystem->get_currentInputModule() : nullptr;
}

ferrox::Ref<GameObject> BaseEventData::get_selectedObject() {
    return IsAlive(m_EventSystem) ? m_EventSystem->get_currentSelectedGameObject() : nullptr;
}

void BaseEventData::set_selectedObject(GameObject* value) {
    if (IsAlive(m_EventSystem))
        m_EventSystem->SetSelectedGameObject(value, this);
}

// --- BaseInputModule ---

ferrox::Ref<AxisEventData> BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    // The record is built once and reused, so each call overwrites what the previous one returned;
    // a caller must not keep it across calls. The event system passed here stays the one given at
    // the first call.
    if (m_AxisEventData == nullptr) {
        m_AxisEventData = ferrox::New<AxisEventData>();
        m_AxisEventData->Ctor(m_EventSystem.Get());
    }
    // Reset comes before the new values so that nothing left by the previous use of the record
    // reaches the next handler.
    m_AxisEventData->Reset();
    m_AxisEventData->moveVector = Vector2(x, y);
    m_AxisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return m_AxisEventData;
}

ferrox::Ref<BaseEventData> BaseInputModule::GetBaseEventData() {
    if (m_BaseEventData == nullptr) {
        m_BaseEventData = ferrox::New<BaseEventData>();
        m_BaseEventData->Ctor(m_EventSystem.Get());
    }
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool BaseInputModule::ShouldActivateModule() {
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void BaseInputModule::OnEnable() {
    m_EventSystem = get_gameObject()->GetComponent<EventSystem>();
    if (IsAlive(m_EventSystem))
        m_EventSystem->UpdateModules();
}

void BaseInputModule::OnDisable() {
    if (IsAlive(m_EventSystem))
        m_EventSystem->UpdateModules();
}

RaycastResult BaseInputModule::FindFirstRaycast(RaycastResultList* candidates) {
    for (std::int32_t i = 0; i < candidates->Count(); ++i) {
        const RaycastResult result = candidates->get_Item(i);
        if (result.m_GameObject != nullptr)
            return result;
    }
    return RaycastResult{};
}

// Compares squared lengths, which spares a square root. With a dead zone of 0.6, (0.5, 0.2) gives
// 0.29 against 0.36 and yields None. Beyond it the longer axis wins and a tie goes to the vertical
// one: (0.7, -0.7) yields Down.
MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (x * x + y * y < deadZone * deadZone)
        return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

namespace {

bool SameObject(OndraEngine::Object* a, OndraEngine::Object* b) {
    return OndraEngine::Object::op_Equality(a, b);
}

// Uses the engine's equality rather than a pointer test, so a destroyed object counts as missing
// too.
bool MissingObject(OndraEngine::Object* a) {
    return OndraEngine::Object::op_Equality(a, nullptr);
}

} // namespace

ferrox::Ref<GameObject> BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (MissingObject(a) || MissingObject(b))
        return nullptr;
    // For each ancestor of a, starting with a itself, the whole chain of b is searched, so the
    // first match is the deepest shared one. If one object is an ancestor of the other, that
    // ancestor is the result.
    for (ferrox::Ref<Transform> t1 = a->get_transform(); !MissingObject(t1.Get());
         t1 = t1->get_parent())
        for (ferrox::Ref<Transform> t2 = b->get_transform(); !MissingObject(t2.Get());
             t2 = t2->get_parent())
            if (SameObject(t1.Get(), t2.Get()))
                return t1->get_gameObject();
    return nullptr;
}

// Sends only the difference between two hover chains. Moving from Canvas/Panel/A to Canvas/Panel/B
// has Panel as common root, so A gets an exit, B gets an enter, and Panel and Canvas hear nothing.
// A null target has no common root, so the exits run to the top of the hierarchy.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* pointerData,
                                                GameObject* newEnterTarget) {
    if (SameObject(newEnterTarget, pointerData->pointerEnter.Get()))
        return;
    ferrox::Ref<GameObject> commonRoot =
        FindCommonRoot(pointerData->pointerEnter.Get(), newEnterTarget);
    if (!MissingObject(pointerData->pointerEnter.Get())) {
        ferrox::Ref<Transform> stop =
            MissingObject(commonRoot.Get()) ? nullptr : commonRoot->get_transform();
        for (ferrox::Ref<Transform> t = pointerData->pointerEnter->get_transform();
             !MissingObject(t.Get()); t = t->get_parent()) {
            if (stop != nullptr && SameObject(t.Get(), stop.Get()))
                break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->get_gameObject().Get(), pointerData,
                                                        &ExecuteEvents::PointerExit);
        }
    }
    if (!MissingObject(newEnterTarget)) {
        // Walks upwards as well, so a child gets its enter call before its parent. Without a
        // common root the walk ends only after the topmost transform.
        for (ferrox::Ref<Transform> t = newEnterTarget->get_transform(); !MissingObject(t.Get());
             t = t->get_parent()) {
            if (SameObject(t->get_gameObject().Get(), commonRoot.Get()))
                break;
            ExecuteEvents::Execute<IPointerEnterHandler>(t->get_gameObject().Get(), pointerData,
                                                         &ExecuteEvents::PointerEnter);
        }
    }
    // Stored last: handlers called above still find the old target in pointerEnter.
    pointerData->pointerEnter = newEnterTarget;
}

// --- EventSystem ---

void EventSystem::Ctor() {
    m_SystemInputModules = ModuleList::New();
    m_sendNavigationEvents = true;
    m_DragThreshold = 5;
}

// Creates the record on first use and then hands out the same one, without a Reset between uses.
ferrox::Ref<BaseEventData> EventSystem::get_baseEventDataCache() {
    if (m_DummyData == nullptr) {
        m_DummyData = ferrox::New<BaseEventData>();
        m_DummyData->Ctor(this);
    }
    return m_DummyData;
}

void EventSystem::UpdateModules() {
    if (m_SystemInputModules == nullptr)
        m_SystemInputModules = ModuleList::New();
    m_SystemInputModules->Clear();
    get_gameObject()->GetComponents<BaseInputModule>(m_SystemInputModules.Get());
    // Goes backwards because RemoveAt shifts the later items down. With three modules and the
    // middle one inactive, removing index 1 moves index 2 into its place, and that one has already
    // been checked.
    for (std::int32_t i = m_SystemInputModules->Count() - 1; i >= 0; --i) {
        ferrox::Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
        if (!IsAlive(module) || !module->IsActive())
            m_SystemInputModules->RemoveAt(i);
    }
}

// A null selection is valid and clears the current one. The guard is up while the handlers run, so
// a handler that tries to select something else gets the error and changes nothing; each way out
// past this check has to lower it again.
void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    if (m_SelectionGuard) {
        Debug::LogError(ferrox::NewString("Attempting to select " + TextOf(selected) +
                                          "while already selecting an object.")
                            .Get());
        return;
    }
    m_SelectionGuard = true;
    if (OndraEngine::Object::op_Equality(selected, m_CurrentSelected.Get())) {
        m_SelectionGuard = false;
        return;
    }
    ExecuteEvents::Execute<IDeselectHandler>(m_CurrentSelected.Get(), pointer,
                                             &ExecuteEvents::Deselect);
    // Assigned between the two calls: deselect handlers still see the old object as selected,
    // select handlers already see the new one.
    m_CurrentSelected = selected;
    ExecuteEvents::Execute<ISelectHandler>(m_CurrentSelected.Get(), pointer,
                                           &ExecuteEvents::Select);
    m_SelectionGuard = false;
}

void EventSystem::RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults) {
    raycastResults->Clear();
    ferrox::Ref<RaycasterManager::RaycasterList> raycasters = RaycasterManager::GetRaycasters();
    for (std::int32_t i = 0; i < raycasters->Count(); ++i) {
        ferrox::Ref<BaseRaycaster> raycaster = raycasters->get_Item(i);
        if (!IsAlive(raycaster) || !raycaster->IsActive())
            continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    // Ranks once after the last raycaster, since hits from different raycasters have to be
    // compared with each other.
    SortRaycastResults(raycastResults);
}

bool EventSystem::IsPointerOverGameObject(std::int32_t pointerId) {
    if (MissingObject(m_CurrentInputModule.Get()))
        return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable() {
    // The first system enabled keeps the role; another one enabled later stays idle, because
    // Update returns at once unless it is the current system.
    if (s_Current == nullptr)
        s_Current = this;
}

void EventSystem::OnDisable() {
    if (!MissingObject(m_CurrentInputModule.Get())) {
        // Done before s_Current is cleared, so the module can still reach this system through
        // get_current while it shuts down.
        m_CurrentInputModule->DeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    if (s_Current.Get() == this)
        s_Current = nullptr;
}

// The old module is deactivated before the new one is activated, and the field changes last, so
// get_currentInputModule returns the old module during both calls.
void EventSystem::ChangeEventModule(BaseInputModule* module) {
    if (m_CurrentInputModule.Get() == module)
        return;
    // A module destroyed while current counts as none: it is not told to deactivate.
    if (!MissingObject(m_CurrentInputModule.Get()))
        m_CurrentInputModule->DeactivateModule();
    if (!MissingObject(module))
        module->ActivateModule();
    m_CurrentInputModule = module;
}

void EventSystem::TickModules() {
    // Update walks the same list right after this call and relies on it not being null.
    if (m_SystemInputModules == nullptr)
        m_SystemInputModules = ModuleList::New();
    for (std::int32_t i = 0; i < m_SystemInputModules->Count(); ++i)
        if (ferrox::Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
            !MissingObject(module.Get()))
            module->UpdateModule();
}

// List order is priority: the first supported module that wants to run wins, even over a current
// module further down. With A before B and B current, A takes over as soon as it wants to run, and
// its first Process comes a frame later. If no module wants to run, the current one stays and goes
// on processing.
void EventSystem::Update() {
    if (s_Current.Get() != this)
        return;
    TickModules();
    bool changedModule = false;
    for (std::int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
        ferrox::Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
        if (MissingObject(module.Get()))
            continue;
        if (module->IsModuleSupported() && module->ShouldActivateModule()) {
            if (m_CurrentInputModule.Get() != module.Get()) {
                ChangeEventModule(module.Get());
                changedModule = true;
            }
            // Stops even when the winner is already current, so that a later module can't take
            // over from it.
            break;
        }
    }
    // Fallback when nothing is current: takes the first supported module without asking
    // ShouldActivateModule. The return keeps it from processing in this same frame.
    if (MissingObject(m_CurrentInputModule.Get())) {
        for (std::int32_t i = 0; i < m_SystemInputModules->Count(); ++i) {
            ferrox::Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
            if (!MissingObject(module.Get()) && module->IsModuleSupported()) {
                ChangeEventModule(module.Get());
                return;
            }
        }
    }
    if (!changedModule && !MissingObject(m_CurrentInputModule.Get()))
        m_CurrentInputModule->Process();
}

ferrox::StringRef EventSystem::ToString() {
    std::string text = "<b>Selected:</b>" + TextOf(m_CurrentSelected.Get()) + "\n\n\n";
    text += !MissingObject(m_CurrentInputModule.Get()) ? TextOf(m_CurrentInputModule.Get())
                                                       : "No module";
    text += "\n";
    return ferrox::NewString(text);
}

// The field macro that declares the members also records them here, so the two can't drift apart.
// Methods are listed by hand: a new one is recorded only if it is added, and its virtual flag must
// match the declaration.
FERROX_DESCRIBE(BaseInputModule) {
    using ferrox::kMethodVirtual;
    ONDRA_BASE_INPUT_MODULE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&BaseInputModule::Ctor>();
    FERROX_METHOD(builder, get_eventSystem);
    FERROX_METHOD(builder, Process, kMethodVirtual);
    FERROX_METHOD(builder, GetAxisEventData, kMethodVirtual);
    FERROX_METHOD(builder, GetBaseEventData, kMethodVirtual);
    FERROX_METHOD(builder, IsPointerOverGameObject, kMethodVirtual);
    FERROX_METHOD(builder, ShouldActivateModule, kMethodVirtual);
    FERROX_METHOD(builder, DeactivateModule, kMethodVirtual);
    FERROX_METHOD(builder, ActivateModule, kMethodVirtual);
    FERROX_METHOD(builder, UpdateModule, kMethodVirtual);
    FERROX_METHOD(builder, IsModuleSupported, kMethodVirtual);
    FERROX_METHOD(builder, DetermineMoveDirection);
}

FERROX_DESCRIBE(EventSystem) {
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Event System");
    ONDRA_EVENT_SYSTEM_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("m_Current", &s_Current, ferrox::kFieldPrivate | ferrox::kFieldStatic);
    builder.Constructor<&EventSystem::Ctor>();
    FERROX_METHOD(builder, get_current);
    FERROX_METHOD(builder, set_current);
    FERROX_METHOD(builder, get_sendNavigationEvents);
    FERROX_METHOD(builder, set_sendNavigationEvents);
    FERROX_METHOD(builder, get_pixelDragThreshold);
    FERROX_METHOD(builder, set_pixelDragThreshold);
    FERROX_METHOD(builder, get_currentInputModule);
    FERROX_METHOD(builder, get_firstSelectedGameObject);
    FERROX_METHOD(builder, set_firstSelectedGameObject);
    FERROX_METHOD(builder, get_currentSelectedGameObject);
    FERROX_METHOD(builder, get_lastSelectedGameObject);
    FERROX_METHOD(builder, get_alreadySelecting);
    FERROX_METHOD(builder, get_baseEventDataCache);
    FERROX_METHOD(builder, UpdateModules);
    FERROX_METHOD(builder, SetSelectedGameObject);
    FERROX_METHOD(builder, RaycastAll);
    FERROX_METHOD(builder, IsPointerOverGameObject);
    FERROX_METHOD(builder, Update, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString);
}

} // namespace OndraEngine::EventSystems
