#pragma once
// Motion (class 207, abstract): the base of what an animator controller plays. It keeps the
// user lists of its dependents (controllers, animators) and tells them of its changes.

#include "Core/BaseObject/NamedObject.h"
#include "Scene/UserList.h"

struct MessageIdentifier;

enum : int { ClassID_Motion = 207 };

class Motion : public NamedObject {
public:
    Motion(MemLabelId label, ObjectCreationMode mode);
    ~Motion() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Motion"; }
    int GetClassID() const override { return ClassID_Motion; }

    // Links the dependent's user list and the motion's both ways.
    virtual void AddUser(UserList& dependent);
    // Sends the message to every dependent.
    void NotifyObjectUsers(const MessageIdentifier& message);
    UserList& GetUserList() { return m_Users; }

private:
    UserList m_Users;
};
