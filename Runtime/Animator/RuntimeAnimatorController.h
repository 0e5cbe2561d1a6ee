#pragma once
// RuntimeAnimatorController (class 93, abstract): what an animator plays. Animators attach
// their nodes to its user list and hear "OnDidModifyAnimatorController" when it changes or
// goes; its dependency list is linked with the user lists of the clips it plays, so that a
// clip's "OnDidModifyMotion" reaches it.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/BaseObject/NamedObject.h"
#include "Scene/UserList.h"

struct AnimationSetBindings;
namespace tendrix::animation {
struct ControllerConstant;
}

enum : int { ClassID_RuntimeAnimatorController = 93 };

class RuntimeAnimatorController : public NamedObject {
public:
    RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode);
    // Tells the remaining users, then unlinks the clips.
    ~RuntimeAnimatorController() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "RuntimeAnimatorController"; }
    int GetClassID() const override { return ClassID_RuntimeAnimatorController; }
    DECLARE_OBJECT_SERIALIZE();

    // Null while the controller has no usable constant.
    virtual const tendrix::animation::ControllerConstant* GetControllerConstant() const = 0;
    // The binding set of the constant and the clips; null without a constant.
    virtual const AnimationSetBindings* GetAnimationSetBindings() = 0;
    // The instance IDs of the clips the constant's clip entries index, in order.
    virtual void GetAnimationClips(std::vector<int32_t>& clips) const = 0;
    // The name of a hashed ID; empty when the controller does not know it.
    virtual std::string StringFromID(uint32_t id) const = 0;
    // Links the dependency list anew with the user lists of GetDependencyClips' clips.
    virtual void UpdateDependencies();
    virtual void GetDependencyClips(std::vector<int32_t>& clips) const = 0;

    // Sends the message to every user, last first.
    void NotifyUsers(const MessageIdentifier& message);
    UserList& GetUserList() { return m_Users; }
    UserList& GetDependencyList() { return m_Dependencies; }

private:
    UserList m_Users;
    UserList m_Dependencies;
};

// Derived controllers transfer this part first.
template <class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
}
