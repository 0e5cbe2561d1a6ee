/*
 * Turns enabling, loading and deactivation into AddToManager and RemoveFromManager calls, with
 * m_IsAddedToManager recording which came last so that the two stay paired.
 */
#include "Scene/Behaviour.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Scene/BehaviourManager.h"
#include "Serialize/TransferMacros.h"

void Behaviour::RegisterClass() {
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "Behaviour", sizeof(Behaviour), nullptr, true);
}

bool Behaviour::IsGameObjectActive() {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->IsActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    const std::uint8_t value = enabled ? 1 : 0;
    if (value == m_Enabled)
        return;
    m_Enabled = value;
    GameObject::CountHierarchyChange();
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::Deactivate(DeactivateOperation) {
    if (m_IsAddedToManager != 0) {
        // Cleared before the hook runs, so a nested call finds nothing left to remove.
        m_IsAddedToManager = 0;
        RemoveFromManager();
    }
}

// Active with enabled 1 and added 0 registers; active with enabled 0 and added 1 unregisters;
// inactive with added 1 unregisters whatever m_Enabled says. The other cases return, so repeated
// calls do nothing.
void Behaviour::UpdateEnabledState(bool active) {
    if (active) {
        if (m_IsAddedToManager == m_Enabled)
            return;
        if (m_Enabled != 0) {
            m_IsAddedToManager = 1;
            AddToManager();
            return;
        }
    } else if (m_IsAddedToManager == 0) {
        return;
    }
    m_IsAddedToManager = 0;
    RemoveFromManager();
}

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)
