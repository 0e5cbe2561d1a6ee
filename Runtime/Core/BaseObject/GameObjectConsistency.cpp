// Repairs of a game object's component list: the single leading transform and the
// consistency pass after loading.
#include "Core/BaseObject/GameObject.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Log/LogMessage.h"

#include <utility>

// Folds the transforms that resolve into one survivor and puts it at index 0. Without force, a
// persistent object returns at its first duplicate, before anything is merged or reordered.
void GameObject::EnsureTransform(bool laterWins, bool force) {
    SceneHooks& scene = SceneHooksSlot().Get();
    Component* kept = nullptr;
    std::uint32_t keptIndex = 0;
    bool mergedTwoKinds = false;

    for (std::uint32_t i = 0; i < m_Component.size();) {
        if (!IsTransformClassID(m_Component[i].classID)) {
            ++i;
            continue;
        }
        // An entry that does not resolve is stepped over, not erased. CheckConsistency has already
        // removed such entries before it calls this.
        Component* found = ResolveEntry(i);
        if (found == nullptr) {
            ++i;
            continue;
        }
        if (kept == nullptr) {
            kept = found;
            keptIndex = i++;
            continue;
        }
        // A duplicate transform.
        if (!force && IsPersistent())
            return;
        // Two transforms of the same kind merge into the earlier one. Once two kinds have been
        // merged, later duplicates of either kind also fold into the survivor, so the choice
        // between kinds is made only once.
        const bool sameKind = found->GetCachedClassID() == kept->GetCachedClassID();
        if (sameKind || mergedTwoKinds) {
            scene.MergeDuplicateTransform(*found, *kept, false);
            EraseEntry(i);
            DestroySingleObject(found);
            continue;
        }
        mergedTwoKinds = true;
        // With laterWins false, a RectTransform found after another kind still replaces it, while
        // a kept RectTransform stays.
        const bool keepFound = laterWins || found->GetCachedClassID() == ClassID_RectTransform;
        if (keepFound) {
            scene.MergeDuplicateTransform(*kept, *found, true);
            // Erasing keptIndex shifts the later entries down. With the kept transform at 0 and
            // the found one at 2, the found one moves to 1 and i = 2 already names the next
            // unvisited entry.
            EraseEntry(keptIndex);
            DestroySingleObject(kept);
            kept = found;
            keptIndex = i - 1; // the erased entry was before this one
            continue;          // i now names the entry after the kept one
        }
        scene.MergeDuplicateTransform(*found, *kept, true);
        EraseEntry(i);
        DestroySingleObject(found);
    }

    // The new transform is looked up again after AddTransform, because its index is needed for the
    // swap below.
    if (kept == nullptr) {
        ONDRA_ERROR_OBJECT("Transform component could not be found on game object. Adding one!",
                           GetInstanceID());
        scene.AddTransform(*this);
        kept = GetTransformComponent();
        if (kept == nullptr)
            return;
        keptIndex = static_cast<std::uint32_t>(GetComponentIndex(kept));
    }
    // Only two entries trade places: [A, B, transform] becomes [transform, B, A].
    if (keptIndex != 0)
        std::swap(m_Component[0], m_Component[keptIndex]);
}

void GameObject::CheckConsistency() {
    // 1. Entries whose object is neither in memory nor loadable.
    for (std::uint32_t i = 0; i < m_Component.size();) {
        const int instanceID = m_Component[i].component.GetInstanceID();
        if (!IsInstanceIDAvailable(instanceID)) {
            ONDRA_ERROR_OBJECT(
                FormatString("Component %s could not be loaded when loading game object. "
                             "Cleaning up!",
                             ::GetClassName(m_Component[i].classID).c_str()),
                GetInstanceID());
            // The message above reads the entry's class ID, so the erase comes after it. The next
            // entry then slides into i, which must not advance.
            EraseEntry(i);
            continue;
        }
        ++i;
    }
    // 2. Resolve the rest.
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        ResolveEntry(i);
    // 3. Owner links.
    for (std::uint32_t i = 0; i < m_Component.size();) {
        Component* component = ResolveEntry(i);
        if (component == nullptr) {
            ONDRA_ERROR_OBJECT(std::string("Failed to load component (") +
                                   ::GetClassName(m_Component[i].classID) + ")! Removing it!",
                               GetInstanceID());
            EraseEntry(i);
            continue;
        }
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this) {
            ++i;
            continue;
        }
        // The component already belongs to another game object. It is dropped from this list and
        // flagged, but neither destroyed nor taken from its owner.
        if (owner != nullptr) {
            ONDRA_ERROR_OBJECT(std::string("Failed to load component (") +
                                   component->GetClassName() + ")! Removing it!",
                               GetInstanceID());
            component->SetHideFlags(kHideAndDontSave);
            EraseEntry(i);
            continue;
        }
        // A component without an owner is adopted and its entry kept; only the back link was
        // missing.
        component->SetGameObjectInternal(this);
        ONDRA_ERROR_OBJECT(std::string("Component (") + component->GetClassName() +
                               ") has a broken GameObject reference. Fixing!",
                           GetInstanceID());
        ++i;
    }
    // 4. Exactly one transform, first.
    EnsureTransform(false, false);
}
