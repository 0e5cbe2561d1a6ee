#pragma once
// The Component part of every component's serialized fields: "m_GameObject", a
// PPtr<GameObject> (kMetaStrongLink), left out when the transfer is an in-memory copy of
// live objects (kTransferPerformUnloadDependencyTracking). Read and remapped references are stored
// unresolved (instance ID with bit 0 set) and resolved on first use. Any transfer with
// TransferPPtr(id, type, name, metaFlags), GetFlags(), IsReading() and IsWriting() can visit them.

#include "Core/BaseObject/GameObject.h"
#include "Serialize/TransferFlags.h"

#include <cstdint>

// An object reference visited by any transfer: the type-tree pass wraps the two stored
// integers in a node of the reference's type, the remap pass hands the meta flags on to the
// remapping function, the stream passes store (file ID, path ID).
template <class T>
void TransferObjectReference(T& transfer, std::int32_t& instanceID, const char* typeName,
                             const char* name, std::uint32_t metaFlags) {
    if constexpr (requires { transfer.EndArrayTransfer(); }) {
        transfer.BeginTransfer(name, typeName, nullptr, metaFlags);
        transfer.TransferPPtr(instanceID, typeName, name, metaFlags);
        transfer.EndTransfer();
    } else if constexpr (requires { transfer.PushMetaFlag(metaFlags); }) {
        transfer.PushMetaFlag(metaFlags);
        transfer.TransferPPtr(instanceID, typeName, name, metaFlags);
        transfer.PopMetaFlag();
    } else {
        transfer.TransferPPtr(instanceID, typeName, name, metaFlags);
    }
}

template <class T> void TransferComponentFields(Component& component, T& transfer) {
    if ((transfer.GetFlags() & kTransferPerformUnloadDependencyTracking) != 0)
        return;
    const std::int32_t before = component.GetGameObjectInstanceID();
    std::int32_t owner = before;
    TransferObjectReference(transfer, owner, "PPtr<GameObject>", "m_GameObject", kMetaStrongLink);
    if (T::IsReading() || owner != before)
        component.GameObjectLink().SetInstanceID(owner);
}

template <class TransferFunction> void Component::Transfer(TransferFunction& transfer) {
    EditorExtension::Transfer(transfer);
    TransferComponentFields(*this, transfer);
}
