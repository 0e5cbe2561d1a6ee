// The raycasters of the UI (OndraEngine.EventSystems): the abstract BaseRaycaster, the registry
// of active ones and the ranking of raycast results.
#pragma once

#include "engine-api/UI/EventData.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>
#include <limits>

namespace OndraEngine::EventSystems {

using RaycastResultList = System::Collections::Generic::List<RaycastResult>;

class BaseRaycaster : public UIBehaviour {
    FERROX_CLASS(BaseRaycaster, UIBehaviour)
public:
    BaseRaycaster() = default;
    // Appends the hits of the pointer's position.
    virtual void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) = 0;
    virtual ferrox::Ref<Camera> get_eventCamera() = 0;
    // Deprecated ("Please use sortOrderPriority and renderOrderPriority"); consulted nowhere.
    virtual std::int32_t get_priority() { return 0; }
    virtual std::int32_t get_sortOrderPriority() {
        return std::numeric_limits<std::int32_t>::min();
    }
    virtual std::int32_t get_renderOrderPriority() {
        return std::numeric_limits<std::int32_t>::min();
    }
    // In the registry from OnEnable to OnDisable.
    void OnEnable() override;
    void OnDisable() override;
};

class RaycasterManager : public System::Object {
    FERROX_CLASS(RaycasterManager, System::Object)
public:
    using RaycasterList = System::Collections::Generic::List<ferrox::Ref<BaseRaycaster>>;
    RaycasterManager() = default;
    // Appends unless already listed.
    static void AddRaycaster(BaseRaycaster* baseRaycaster);
    static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
    // The live list, in order of registration.
    static ferrox::Ref<RaycasterList> GetRaycasters();
};

// The three-way ranking of two results (negative puts lhs first): cameras' depths and module
// priorities between different raycasters, then sorting layer, sorting order, depth,
// distance and index.
std::int32_t RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);
// Sorts by that ranking, keeping the order of results it ranks equal: the ranking is not
// transitive across raycasters, and an unstable sort could then order the same hits
// differently from run to run.
void SortRaycastResults(RaycastResultList* results);

} // namespace OndraEngine::EventSystems
