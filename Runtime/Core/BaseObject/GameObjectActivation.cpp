// Activity of game objects: the active-in-hierarchy cache and the activation walk.
#include "Core/BaseObject/GameObject.h"

#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Log/LogMessage.h"

bool GameObject::IsActiveInHierarchy() {
    if (m_IsActiveCached != kActiveCacheUnknown)
        return m_IsActiveCached != 0;
    return FillActiveCache(GetTransformComponent(), SceneHooksSlot().Get());
}

bool GameObject::FillActiveCache(Component* transform, SceneHooks& scene) {
    // Objects of a loaded asset file (persistent) are never active in a hierarchy.
    m_IsActiveCached = (m_IsActive && !IsPersistent()) ? 1 : 0;
    if (m_IsActiveCached == 1 && transform != nullptr) {
        if (Component* parent = scene.GetParent(*transform)) {
            GameObject* parentObject = parent->GetGameObjectPtr();
            if (parentObject != nullptr)
                m_IsActiveCached = parentObject->IsActiveInHierarchy() ? 1 : 0;
        }
    }
    return m_IsActiveCached != 0;
}

void GameObject::RefileInActiveLists() {
    m_ActiveGONode.Unlink();
    if (GetActiveGameObjectList() == nullptr)
        return;
    ActiveGameObjectLists& lists = *GetActiveGameObjectList();
    (m_Tag != 0 ? lists.tagged : lists.untagged).PushBack(m_ActiveGONode);
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation mode) {
    std::vector<Object*> awake;
    ActivateAwakeRecursivelyInternal(mode, awake);
    PersistentManagerHooksSlot().Get().AwakeObjectsFromLoad(awake, kActivateAwakeFromLoad);
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation mode,
                                                  std::vector<Object*>& awake) {
    if (m_IsActivating) {
        ONDRA_ERROR_OBJECT("GameObject is already being activated or deactivated.",
                           GetInstanceID());
        return;
    }
    m_IsActivating = true;

    // The transform and the scene hooks once for the state and the children.
    SceneHooks& scene = SceneHooksSlot().Get();
    Component* transform = GetTransformComponent();
    bool changed;
    bool nowActive;
    if (m_IsActiveCached == kActiveCacheUnknown) {
        nowActive = FillActiveCache(transform, scene);
        changed = true;
    } else {
        const bool wasActive = m_IsActiveCached != 0;
        nowActive = FillActiveCache(transform, scene);
        changed = wasActive != nowActive;
    }

    // Children first, against this object's fresh cache.
    if (transform != nullptr) {
        for (int i = 0; i < scene.GetChildCount(*transform); ++i) {
            Component* child = scene.GetChild(*transform, i);
            GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
            if (childObject != nullptr)
                childObject->ActivateAwakeRecursivelyInternal(mode, awake);
        }
    }

    if (changed) {
        for (std::uint32_t i = 0; i < m_Component.size(); ++i) {
            Component* component = ResolveEntry(i);
            if (component == nullptr)
                continue;
            if (nowActive) {
                component->SetGameObjectInternal(this);
                awake.push_back(component);
            } else {
                component->Deactivate(mode);
            }
        }
    }

    if (nowActive)
        RefileInActiveLists();
    else
        m_ActiveGONode.Unlink();
    m_IsActivating = false;
}

void GameObject::SetActive(bool active) {
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::Activate() {
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation mode) {
    if (!IsActiveInHierarchy()) {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(mode);
}

void GameObject::RefreshActivation() {
    if (m_IsActiveCached != kActiveCacheUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}
