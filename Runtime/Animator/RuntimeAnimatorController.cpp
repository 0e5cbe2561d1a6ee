/*
 * Keeps an animator controller linked both ways: changes go out to its users as messages, and the
 * dependency list is rebuilt from clip IDs the derived class supplies.
 */
#include "Animator/RuntimeAnimatorController.h"

#include "Animation/Motion.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Serialize/TransferMacros.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this), m_Dependencies(this) {}

RuntimeAnimatorController::~RuntimeAnimatorController() {
    // Must precede the clearing of m_Users, which would leave no one to receive the message.
    m_Users.SendMessage(EngineMessages::kOnDidModifyAnimatorController);
    m_Dependencies.Clear();
    m_Users.Clear();
}

void RuntimeAnimatorController::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    // A repeated call stops here, so the class is registered once.
    if (FindClassRecord(ClassID_RuntimeAnimatorController) != nullptr)
        return;
    ::RegisterClass(ClassID_RuntimeAnimatorController, ClassID_NamedObject,
                    "RuntimeAnimatorController", sizeof(RuntimeAnimatorController), nullptr, true);
}

void RuntimeAnimatorController::NotifyUsers(const MessageIdentifier& message) {
    m_Users.SendMessage(message);
}

void RuntimeAnimatorController::UpdateDependencies() {
    std::vector<int32_t> clips;
    GetDependencyClips(clips);
    // Old links go first, so clips no longer listed drop out.
    m_Dependencies.Clear();
    m_Dependencies.Reserve(static_cast<uint32_t>(clips.size()));
    // IDs that resolve to no Motion are skipped: three IDs with one unresolved reserve three but
    // link two at most.
    for (int32_t id : clips)
        if (auto* motion = dynamic_cast<Motion*>(ResolveInstanceID(id)))
            motion->AddUser(m_Dependencies);
}

IMPLEMENT_OBJECT_SERIALIZE(RuntimeAnimatorController)
