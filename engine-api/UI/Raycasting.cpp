/*
 * Keeps the process-wide list of enabled raycasters and puts the hits they produce into one order.
 * A BaseRaycaster enters the list in OnEnable and leaves it in OnDisable, and other code reaches
 * the list through GetRaycasters. Hits are RaycastResult values that point back to the raycaster
 * that made them; RaycastComparer follows that pointer to compare cameras and priorities before it
 * looks at the values stored in the hit. SortRaycastResults applies the comparer to a whole list
 * in place.
 */
#include "engine-api/UI/Raycasting.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace OndraEngine::EventSystems {

namespace {

// Null until the first call of Raycasters(), so code here goes through that function instead of
// reading the variable first.
ferrox::Ref<RaycasterManager::RaycasterList> s_Raycasters;

RaycasterManager::RaycasterList& Raycasters() {
    if (s_Raycasters == nullptr)
        s_Raycasters = RaycasterManager::RaycasterList::New();
    return *s_Raycasters;
}

// Compares instead of subtracting: the default priorities are the smallest int32, and a difference
// such as min - 1 would overflow.
template <class V> std::int32_t Compare(V a, V b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Both references must pass the engine's liveness test, so a stored result turns invalid once its
// object or its raycaster is destroyed.
bool RaycastResult::get_isValid() const {
    return OndraEngine::Object::op_Implicit(module) &&
           OndraEngine::Object::op_Implicit(m_GameObject);
}

void RaycastResult::Clear() {
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0.0f;
    index = 0.0f;
    depth = 0;
    sortingLayer = 0;
    sortingOrder = 0;
    // The cleared normal is the up vector, not zero, so a zero test on worldNormal does not detect
    // a cleared result.
    worldNormal = Vector3(0.0f, 1.0f, 0.0f);
    worldPosition = Vector3(0.0f, 0.0f, 0.0f);
}

ferrox::StringRef RaycastResult::ToString() const {
    const auto number = [](auto value) { return System::Single::ToString(value)->ToUtf8(); };
    const auto vector = [](const Vector3& v) { return v.ToString()->ToUtf8(); };
    // The name is read only from a live object; otherwise it stays empty, so a result kept after
    // its object was destroyed can still be printed.
    const bool hasObject = IsAlive(ferrox::Ref<GameObject>(m_GameObject));
    BaseRaycaster* const raycaster = module;
    std::string camera;
    if (raycaster != nullptr)
        if (ferrox::Ref<Camera> eventCamera = raycaster->get_eventCamera())
            camera = ferrox::corlib::ObjectToUtf8(eventCamera.Get());
    std::string text = "Name: " + (hasObject ? m_GameObject->get_name()->ToUtf8() : std::string());
    text += "\nmodule: " + camera;
    text += "\ndistance: " + number(distance);
    text += "\nindex: " + number(index);
    text += "\ndepth: " + std::to_string(depth);
    text += "\nworldNormal: " + vector(worldNormal);
    text += "\nworldPosition: " + vector(worldPosition);
    text += "\nmodule.sortOrderPriority: " +
            std::to_string(raycaster != nullptr ? raycaster->get_sortOrderPriority() : 0);
    text += "\nmodule.renderOrderPriority: " +
            std::to_string(raycaster != nullptr ? raycaster->get_renderOrderPriority() : 0);
    text += "\nsortingLayer: " + std::to_string(sortingLayer);
    text += "\nsortingOrder: " + std::to_string(sortingOrder);
    return ferrox::NewString(text);
}

void BaseRaycaster::OnEnable() {
    RaycasterManager::AddRaycaster(this);
}

void BaseRaycaster::OnDisable() {
    RaycasterManager::RemoveRaycasters(this);
}

void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster) {
    RaycasterList& list = Raycasters();
    // Compares by identity. A second entry for one raycaster would outlive its OnDisable, because
    // RemoveRaycasters takes out a single entry.
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.get_Item(i).Get() == baseRaycaster)
            return;
    list.Add(ferrox::Ref<BaseRaycaster>(baseRaycaster));
}

void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster) {
    RaycasterList& list = Raycasters();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        if (list.get_Item(i).Get() == baseRaycaster) {
            list.RemoveAt(i);
            // Stops at the first match: AddRaycaster keeps entries unique, and RemoveAt has just
            // shifted the later items under the loop index.
            return;
        }
    }
}

ferrox::Ref<RaycasterManager::RaycasterList> RaycasterManager::GetRaycasters() {
    // Called for its side effect of creating the list, so that the reference returned below is not
    // null even before any raycaster was enabled.
    Raycasters();
    return s_Raycasters;
}

std::int32_t RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    // A result without a live module (a script raycaster may append one) has no camera or
    // priorities to rank by: it is ranked by its own values.
    if (!OndraEngine::Object::op_Equality(lhs.module, rhs.module) &&
        OndraEngine::Object::op_Implicit(lhs.module) &&
        OndraEngine::Object::op_Implicit(rhs.module)) {
        ferrox::Ref<Camera> lhsCamera = lhs.module->get_eventCamera();
        ferrox::Ref<Camera> rhsCamera = rhs.module->get_eventCamera();
        // The camera with the greater depth comes first: for depths 0 and 1 the result is 1, which
        // puts rhs ahead. If either raycaster has no live camera, or the depths are equal, the
        // priorities decide.
        if (IsAlive(lhsCamera) && IsAlive(rhsCamera) &&
            lhsCamera->get_depth() != rhsCamera->get_depth())
            return lhsCamera->get_depth() < rhsCamera->get_depth() ? 1 : -1;
        if (lhs.module->get_sortOrderPriority() != rhs.module->get_sortOrderPriority())
            return Compare(rhs.module->get_sortOrderPriority(),
                           lhs.module->get_sortOrderPriority());
        if (lhs.module->get_renderOrderPriority() != rhs.module->get_renderOrderPriority())
            return Compare(rhs.module->get_renderOrderPriority(),
                           lhs.module->get_renderOrderPriority());
    }
    // From here on the hits' own values decide. The arguments are swapped where the larger value
    // must come first: sorting orders 5 and 2 give Compare(2, 5) = -1, so lhs leads. Distance and
    // index below are passed in plain order, so the nearer hit and the lower index win.
    if (lhs.sortingLayer != rhs.sortingLayer)
        return Compare(rhs.sortingLayer, lhs.sortingLayer);
    if (lhs.sortingOrder != rhs.sortingOrder)
        return Compare(rhs.sortingOrder, lhs.sortingOrder);
    if (lhs.depth != rhs.depth)
        return Compare(rhs.depth, lhs.depth);
    if (lhs.distance != rhs.distance)
        return Compare(lhs.distance, rhs.distance);
    return Compare(lhs.index, rhs.index);
}

void SortRaycastResults(RaycastResultList* results) {
    // Ranks a copy; the list itself is overwritten only after the whole order is known.
    std::vector<RaycastResult> items;
    items.reserve(static_cast<std::size_t>(results->Count()));
    for (std::int32_t i = 0; i < results->Count(); ++i)
        items.push_back(results->get_Item(i));
    // Insertion sort: stable, and sound for a ranking that is not a strict weak order (which
    // std::stable_sort requires).
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Copied out because the shifts below overwrite items[i]. The strict "< 0" stops at an
        // equal neighbour, which is what keeps ties in their original order.
        const RaycastResult item = items[i];
        std::size_t j = i;
        while (j > 0 && RaycastComparer(item, items[j - 1]) < 0) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        results->set_Item(static_cast<std::int32_t>(i), items[i]);
}

// Lists the virtual methods that the class itself introduces, hence the flag on each; the OnEnable
// and OnDisable overrides are not among them.
FERROX_DESCRIBE(BaseRaycaster) {
    using ferrox::kMethodVirtual;
    FERROX_METHOD(builder, Raycast, kMethodVirtual);
    FERROX_METHOD(builder, get_eventCamera, kMethodVirtual);
    FERROX_METHOD(builder, get_priority, kMethodVirtual);
    FERROX_METHOD(builder, get_sortOrderPriority, kMethodVirtual);
    FERROX_METHOD(builder, get_renderOrderPriority, kMethodVirtual);
}

FERROX_DESCRIBE(RaycasterManager) {
    FERROX_METHOD(builder, AddRaycaster);
    FERROX_METHOD(builder, RemoveRaycasters);
    FERROX_METHOD(builder, GetRaycasters);
}

} // namespace OndraEngine::EventSystems
