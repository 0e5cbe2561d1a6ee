// Activity of game objects: the active-in-hierarchy cache and the activation walk.
#include "Core/BaseObject/GameObject.h"

#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Log/LogMessage.h"

bool GameObject::IsActiveInHierarchy() {
    if (m_IsActiveCached != kActiveCacheUnknown)
        return m_IsActiveCached != 0;
    return FillActiveCache(GetTransformComponent(), SceneHooksSlot().Get());
}

bool GameObject::ComputeActiveInHierarchy(Component* transform, SceneHooks& scene) {
    // Objects of a loaded asset file (persistent) are never active in a hierarchy.
    if (!m_IsActive || IsPersistent())
        return false;
    if (transform != nullptr)
        if (Component* parent = scene.GetParent(*transform))
            if (GameObject* parentObject = parent->GetGameObjectPtr())
                return parentObject->IsActiveInHierarchy();
    return true;
}

bool GameObject::FillActiveCache(Component* transform, SceneHooks& scene) {
    m_IsActiveCached = ComputeActiveInHierarchy(transform, scene) ? 1 : 0;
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
    CountHierarchyChange();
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

bool GameObject::RefreshActivation() {
    if (m_IsActiveCached == kActiveCacheUnknown)
        return false;
    // An object already being activated refuses the walk (and says so): false, it covered
    // nothing.
    const bool walks = !m_IsActivating;
    ActivateAwakeRecursively(kNormalDeactivate);
    return walks;
}

void GameObject::RefreshActivationAfterAncestorWalk() {
    // Each object of a moved subtree refreshes in turn, parents before children. The moved
    // root's walk has already set every cache below it, so walking each descendant's subtree
    // again would only find them right (one walk per level of depth); the object alone is
    // checked, and walked as before only if something since left its cache wrong. Re-filing
    // it here, as its own walk would, keeps the active lists' final order: each object of
    // the subtree after its parent.
    if (m_IsActiveCached == kActiveCacheUnknown)
        return;
    if (m_IsActivating) {
        ONDRA_ERROR_OBJECT("GameObject is already being activated or deactivated.",
                           GetInstanceID());
        return;
    }
    const bool active = m_IsActiveCached != 0;
    if (ComputeActiveInHierarchy(GetTransformComponent(), SceneHooksSlot().Get()) != active) {
        ActivateAwakeRecursively(kNormalDeactivate);
        return;
    }
    if (active)
        RefileInActiveLists();
    else
        m_ActiveGONode.Unlink();
}
