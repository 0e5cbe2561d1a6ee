/*
 * Holds the name, cost and edit rights of each navigation layer and reads or writes them under
 * fixed property names. The constructor runs Reset, so the three built-in layers and the default
 * costs exist before Transfer brings in stored values.
 */
#include "NavMesh/NavMeshLayers.h"

#include <cstdio>

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/TransferMacros.h"

// The flags for name and cost come from the editType held before this call, as editType itself is
// transferred last.
template <class TransferFunction> void NavMeshLayerData::Transfer(TransferFunction& transfer) {
    transfer.Transfer(name, "name", (editType & 1) ? 0u : 0x10u);
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & 2) ? 0u : 0x10u);
    transfer.Transfer(editType, "editType", 0x11u);
}

NavMeshLayers::NavMeshLayers(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {
    Reset();
}

void NavMeshLayers::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "NavMeshLayers", sizeof(NavMeshLayers),
                    &ProduceObject<NavMeshLayers>, false);
}

void NavMeshLayers::Reset() {
    GlobalGameManager::Reset();
    for (int i = 3; i < kLayerCount; ++i) {
        m_Layers[i].cost = 1.0f;
        m_Layers[i].editType = 3;
    }
    // The edit bits let the cost of Default and Jump change but not their names; Not Walkable
    // allows neither.
    m_Layers[0] = {"Default", 1.0f, 2};
    m_Layers[1] = {"Not Walkable", 1.0f, 0};
    m_Layers[2] = {"Jump", 2.0f, 2};
}

float NavMeshLayers::GetLayerCost(unsigned index) const {
    // A negative int passed in becomes a huge unsigned value and is caught here too.
    if (index >= static_cast<unsigned>(kLayerCount)) {
        ONDRA_ERROR("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

template <class TransferFunction> void NavMeshLayers::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    char name[32];
    for (int i = 0; i < kLayerCount; ++i) {
        // User names count from 0, so index 3 is "User Layer 0" and 31 is "User Layer 28". Stored
        // data is keyed by these strings.
        if (i < 3)
            std::snprintf(name, sizeof(name), "Built-in Layer %d", i);
        else
            std::snprintf(name, sizeof(name), "User Layer %d", i - 3);
        transfer.Transfer(m_Layers[i], name);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

NavMeshLayers* GetNavMeshLayers() {
    return static_cast<NavMeshLayers*>(GetManagerFromContext(kNavMeshLayers));
}
