// OndraEngine.EventSystems.EventSystem: the scene component that owns the current selection and
// drives the input modules once per frame; BaseInputModule: the base of the modules that turn
// input into UI events.
#pragma once

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/Raycasting.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine::EventSystems {

class EventSystem;

class BaseInputModule : public UIBehaviour {
    FERROX_CLASS(BaseInputModule, UIBehaviour)
public:
#define ONDRA_BASE_INPUT_MODULE_FIELDS(F)                                                          \
    F(ferrox::Ref<::OndraEngine::EventSystems::RaycastResultList>, m_RaycastResultCache,           \
      ::ferrox::kFieldFamily)                                                                      \
    F(ferrox::Ref<::OndraEngine::EventSystems::AxisEventData>, m_AxisEventData,                    \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::EventSystems::EventSystem>, m_EventSystem,                        \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::EventSystems::BaseEventData>, m_BaseEventData,                    \
      ::ferrox::kFieldPrivate)
    ONDRA_BASE_INPUT_MODULE_FIELDS(FERROX_DECLARE_FIELD)

    BaseInputModule() = default;
    void Ctor() {
        m_RaycastResultCache = RaycastResultList::New();
    }

    ferrox::Ref<EventSystem> get_eventSystem() {
        return m_EventSystem;
    }
    virtual void Process() = 0;
    virtual ferrox::Ref<AxisEventData> GetAxisEventData(float x, float y, float moveDeadZone);
    virtual ferrox::Ref<BaseEventData> GetBaseEventData();
    virtual bool IsPointerOverGameObject(std::int32_t /*pointerId*/) {
        return false;
    }
    // Enabled and on an object active in the hierarchy.
    virtual bool ShouldActivateModule();
    virtual void DeactivateModule() {}
    virtual void ActivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() {
        return true;
    }

    // Finds the event system on its own object and has it refresh its module list.
    void OnEnable() override;
    void OnDisable() override;

    // The first result whose object is not null; an empty record when none.
    static RaycastResult FindFirstRaycast(RaycastResultList* candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    // The nearest object both transforms share (null when either is null or none).
    static ferrox::Ref<GameObject> FindCommonRoot(GameObject* a, GameObject* b);
    // Exits from the old target up to the common root, then enters down from the new one.
    static void HandlePointerExitAndEnter(PointerEventData* pointerData,
                                          GameObject* newEnterTarget);
};

class EventSystem : public UIBehaviour {
    FERROX_CLASS(EventSystem, UIBehaviour)
public:
    using ModuleList = System::Collections::Generic::List<ferrox::Ref<BaseInputModule>>;
#define ONDRA_EVENT_SYSTEM_FIELDS(F)                                                               \
    F(ferrox::Ref<ModuleList>, m_SystemInputModules, ::ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::OndraEngine::EventSystems::BaseInputModule>, m_CurrentInputModule,             \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<::OndraEngine::GameObject>, m_FirstSelected, ::ferrox::kFieldFamily)             \
    F(bool, m_sendNavigationEvents, ::ferrox::kFieldPrivate)                                       \
    F(std::int32_t, m_DragThreshold, ::ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<::OndraEngine::GameObject>, m_CurrentSelected, ::ferrox::kFieldPrivate)          \
    F(bool, m_SelectionGuard, ::ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::OndraEngine::EventSystems::BaseEventData>, m_DummyData, ::ferrox::kFieldPrivate)
    ONDRA_EVENT_SYSTEM_FIELDS(FERROX_DECLARE_FIELD)

    static inline ferrox::Ref<EventSystem> s_Current;

    EventSystem() = default;
    // An empty module list, navigation events on, a drag threshold of 5 pixels.
    void Ctor();

    static ferrox::Ref<EventSystem> get_current() {
        return s_Current;
    }
    static void set_current(EventSystem* value) {
        s_Current = value;
    }
    bool get_sendNavigationEvents() {
        return m_sendNavigationEvents;
    }
    void set_sendNavigationEvents(bool value) {
        m_sendNavigationEvents = value;
    }
    std::int32_t get_pixelDragThreshold() {
        return m_DragThreshold;
    }
    void set_pixelDragThreshold(std::int32_t value) {
        m_DragThreshold = value;
    }
    ferrox::Ref<BaseInputModule> get_currentInputModule() {
        return m_CurrentInputModule;
    }
    ferrox::Ref<GameObject> get_firstSelectedGameObject() {
        return m_FirstSelected;
    }
    void set_firstSelectedGameObject(GameObject* value) {
        m_FirstSelected = value;
    }
    ferrox::Ref<GameObject> get_currentSelectedGameObject() {
        return m_CurrentSelected;
    }
    ferrox::Ref<GameObject> get_lastSelectedGameObject() {
        return nullptr;
    }
    bool get_alreadySelecting() {
        return m_SelectionGuard;
    }
    ferrox::Ref<BaseEventData> get_baseEventDataCache();

    // Refreshes the module list from the object's components, dropping inactive ones.
    void UpdateModules();
    // Deselects the current object and selects this one; refused while a change is running.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObjectWithCache(GameObject* selected) {
        SetSelectedGameObject(selected, get_baseEventDataCache().Get());
    }
    // The hits of every active raycaster, ranked (a stable sort).
    void RaycastAll(PointerEventData* eventData, RaycastResultList* raycastResults);
    bool IsPointerOverGameObject(std::int32_t pointerId = -1);
    void OnEnable() override;
    void OnDisable() override;
    // Ticks the modules, switches to the first that wants to run, and lets the current one
    // process (not in the frame it became current).
    virtual void Update();
    ferrox::StringRef ToString();

private:
    // UpdateModule on every module of the list, in order.
    void TickModules();
    void ChangeEventModule(BaseInputModule* module);
};

} // namespace OndraEngine::EventSystems
