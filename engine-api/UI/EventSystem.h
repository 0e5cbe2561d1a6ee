// OndraEngine.EventSystems.EventSystem: the scene component that owns the current selection and
// drives the input modules once per frame. Declared here for the records that name it; its
// operations arrive with the input modules.
#pragma once

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace OndraEngine::EventSystems {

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

    EventSystem() = default;
};

} // namespace OndraEngine::EventSystems
