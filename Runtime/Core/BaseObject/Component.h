#pragma once
// Component (class 2): an engine object that lives on exactly one game object.
// Transforms, renderers, colliders and behaviours derive from it.

#include "Core/BaseObject/EditorExtension.h"
#include "Core/BaseObject/LazyPtr.h"
#include "Serialize/TransferDeclare.h"

class GameObject;
class MessageSet;
struct MessageIdentifier;
struct MessageData;

class Component : public EditorExtension {
public:
    Component(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int GetClassID() const override { return ClassID_Component; }
    // Resolves the owner link; component classes call it from their own awake.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Re-attaches a component that its game object does not list.
    void CheckConsistency() override;
    // The game object's name; the class name when detached.
    const char* GetName() const override;
    void SetName(const char* name) override;

    // Message-support bits this component reports (GameObject::m_SupportedMessages).
    virtual unsigned GetSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(unsigned /*mask*/) {}
    virtual void WillDestroyGameObject() {}
    // Called once right before the component is taken off its game object and deleted
    // (script components run their disable and destroy callbacks here).
    virtual void WillDestroyComponent() {}
    // Told that a hierarchy walk deactivates it, with the walk's mode.
    virtual void Deactivate(DeactivateOperation /*mode*/) {}

    GameObject* GetGameObjectPtr();
    GameObject* GetGameObjectPtr() const;
    int GetGameObjectInstanceID() const;
    void SetGameObjectInternal(GameObject* gameObject);
    LazyPtr<GameObject>& GameObjectLink() { return m_GameObject; }

    // Sends the message to every component of the owner (this one included).
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    // The messages this component takes, when its class's registration says more than it
    // does (a script behaviour's generic handler offers every script message, its script
    // class has methods for a few): the game object skips the others without a call. Null:
    // the class's registration decides. The set outlives its use by the component.
    const MessageSet* GetTakenMessages() const { return m_TakenMessages; }
    void SetTakenMessages(const MessageSet* messages) { m_TakenMessages = messages; }

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Component"; }

    // Serialized fields: "m_GameObject" (ComponentTransfer.h); the type tree's root is named
    // after the object's own class, so component classes that add no fields reuse it.
    DECLARE_OBJECT_SERIALIZE();

private:
    LazyPtr<GameObject> m_GameObject;
    const MessageSet* m_TakenMessages = nullptr;
};
