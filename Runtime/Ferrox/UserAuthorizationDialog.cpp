/*
 * Keeps the dialog object in step with state.pending and remembers it between calls by its
 * instance ID alone. Each call looks the object up from that ID first, then destroys, creates or
 * reuses it.
 */
#include "Ferrox/UserAuthorizationDialog.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"

namespace {

GameObject* DialogObject(const UserAuthorizationState& state) {
    Object* object = state.dialogInstanceID != 0
                         ? FindObjectByInstanceIDNoLock(state.dialogInstanceID)
                         : nullptr;
    // An ID whose object is gone, or is no game object, counts as no dialog, so a pending request
    // gets a new one.
    return object != nullptr && object->GetClassID() == ClassID_GameObject
               ? static_cast<GameObject*>(object)
               : nullptr;
}

} // namespace

FerroxBehaviour* UpdateUserAuthorizationDialog(UserAuthorizationState& state) {
    GameObject* dialog = DialogObject(state);
    if (state.pending == 0) {
        if (dialog != nullptr)
            DestroyObjectHighLevel(dialog, true);
        // Cleared even when the lookup found nothing, so a stale ID is not looked up again.
        state.dialogInstanceID = 0;
        return nullptr;
    }
    if (dialog == nullptr) {
        // An unnamed object: only this code reaches it, through its instance ID.
        dialog = CreateGameObject("", "Transform", "UserAuthorizationDialog", nullptr);
        if (dialog == nullptr)
            return nullptr;
        dialog->SetHideFlags(::kHideInHierarchy);
        state.dialogInstanceID = dialog->GetInstanceID();
    }
    return AsFerroxBehaviour(dialog->QueryComponentOfClass(FerroxBehaviour::kClassID));
}
