#include "Core/BaseObject/Component.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"

void EditorExtension::RegisterClass() {
    if (FindClassRecord(ClassID_Object) == nullptr)
        ::RegisterClass(ClassID_Object, -1, "Object", sizeof(Object), nullptr, true);
    ::RegisterClass(ClassID_EditorExtension, ClassID_Object, "EditorExtension",
                    sizeof(EditorExtension), &ProduceObject<EditorExtension>, false);
}

void Component::RegisterClass() {
    if (FindClassRecord(ClassID_EditorExtension) == nullptr)
        EditorExtension::RegisterClass();
    ::RegisterClass(ClassID_Component, ClassID_EditorExtension, "Component", sizeof(Component),
                    &ProduceObject<Component>, false);
}

void Component::AwakeFromLoad(AwakeFromLoadMode) {
    m_GameObject.Resolve();
}

GameObject* Component::GetGameObjectPtr() {
    return m_GameObject.Resolve();
}

GameObject* Component::GetGameObjectPtr() const {
    return const_cast<Component*>(this)->m_GameObject.Resolve();
}

int Component::GetGameObjectInstanceID() const {
    return m_GameObject.GetInstanceID();
}

void Component::SetGameObjectInternal(GameObject* gameObject) {
    m_GameObject.SetPointer(gameObject);
}

const char* Component::GetName() const {
    if (const GameObject* go = GetGameObjectPtr())
        return go->GetName();
    return GetClassName().c_str();
}

void Component::SetName(const char* name) {
    if (GameObject* go = GetGameObjectPtr())
        go->SetName(name);
}

void Component::SendMessage(const MessageIdentifier& message, MessageData& data) {
    if (GameObject* go = GetGameObjectPtr())
        go->SendMessageToComponents(message, data);
}

void Component::CheckConsistency() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->GetComponentIndex(this) != -1)
        return;
    LogMessage(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                            GetClassName().c_str()),
               0, "", __LINE__, kLogModeError, go->GetInstanceID());
    go->AddComponentInternal(this);
}
