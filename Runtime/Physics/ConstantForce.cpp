/*
 * Applies four stored vectors to the Rigidbody on the same game object once per fixed step.
 * AddToManager links the component's list node into the fixed behaviour manager, and
 * RemoveFromManager and the destructor take it out again. The vectors arrive through the setters
 * or through serialization; both let only finite values in, so FixedUpdate uses them without
 * another check. The body is looked up anew in each step, so no pointer to it is held between
 * steps.
 */
#include "Physics/ConstantForce.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics/Rigidbody.h"
#include "Serialize/TransferMacros.h"

namespace {

template <class T> void TransferForceVector(T& transfer, Vector3f& v, const char* name) {
    // True only for transfer types that have EndArrayTransfer. Those get a named Vector3f node
    // around the floats; the others see just x, y, z.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Vector3f", &v, 0);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    transfer.Transfer(v.z, "z");
    if constexpr (kTree)
        transfer.EndTransfer();
    // A stored value that is not finite is read as none, as the setters refuse it: not-a-number
    // pushed into the body would spread to its pose and to every body it touches.
    if constexpr (T::IsReading())
        if (!IsFiniteValue(v))
            v = Vector3f(0, 0, 0);
}

} // namespace

ConstantForce::ConstantForce(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_FixedNode(this) {
    SetEnabledFlagInternal(true);
}

ConstantForce::~ConstantForce() {
    // The node is a member, so it must leave the manager's list before its memory goes, or the
    // list would keep a dangling entry.
    if (m_FixedNode.IsInList())
        m_FixedNode.RemoveFromList();
}

void ConstantForce::RegisterClass() {
    // The parent record must exist before the class names it as its base; the lookup keeps
    // Behaviour from being registered twice.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "ConstantForce", sizeof(ConstantForce),
                    &ProduceObject<ConstantForce>, false);
}

void ConstantForce::Reset() {
    Behaviour::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

template <class TransferFunction> void ConstantForce::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    TransferForceVector(transfer, m_Force, "m_Force");
    TransferForceVector(transfer, m_RelativeForce, "m_RelativeForce");
    TransferForceVector(transfer, m_Torque, "m_Torque");
    TransferForceVector(transfer, m_RelativeTorque, "m_RelativeTorque");
}

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

void ConstantForce::AddToManager() {
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, -1);
}

void ConstantForce::RemoveFromManager() {
    // The test lets this run when the node was never added or has already left the list.
    if (m_FixedNode.IsInList())
        m_FixedNode.RemoveFromList();
}

void ConstantForce::FixedUpdate() {
    GameObject* go = GetGameObjectPtr();
    auto* body = go != nullptr
                     ? static_cast<Rigidbody*>(go->QueryComponentExactClass(Rigidbody::kClassID))
                     : nullptr;
    if (body == nullptr) {
        ONDRA_ERROR_OBJECT("ConstantForce requires a Rigidbody component, but non is present.",
                           GetInstanceID());
        return;
    }
    // Each is ignored for a kinematic body.
    if (body->GetIsKinematic())
        return;
    body->AddForce(m_Force);
    body->AddRelativeForce(m_RelativeForce);
    body->AddTorque(m_Torque);
    body->AddRelativeTorque(m_RelativeTorque);
}

void RegisterConstantForceClass() {
    RegisterClassCallbacks(ConstantForce::kClassID, &ConstantForce::RegisterClass, nullptr, nullptr,
                           nullptr);
}
