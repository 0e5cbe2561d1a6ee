/*
 * Registers the Motion class and relays messages to the user lists linked to it.
 */
#include "Animation/Motion.h"

#include "Core/BaseObject/ClassRegistry.h"

Motion::Motion(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this) {}

Motion::~Motion() {
    m_Users.Clear();
}

void Motion::RegisterClass() {
    // The base class record must exist before Motion names it as parent; both checks make repeated
    // calls harmless.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    if (FindClassRecord(ClassID_Motion) != nullptr)
        return;
    ::RegisterClass(ClassID_Motion, ClassID_NamedObject, "Motion", sizeof(Motion), nullptr, true);
}

void Motion::AddUser(UserList& dependent) {
    m_Users.AddDependency(dependent);
}

void Motion::NotifyObjectUsers(const MessageIdentifier& message) {
    m_Users.SendMessage(message);
}
