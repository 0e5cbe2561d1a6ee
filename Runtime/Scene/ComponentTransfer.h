#pragma once
// The Component part of every component's serialized fields: "m_GameObject", left out when
// the transfer is an in-memory copy of live objects (flag 0x4000). Read references are
// stored unresolved.

#include "Core/BaseObject/Component.h"

#include <cstdint>

template <class T> void TransferComponentFields(Component& component, T& transfer) {
    constexpr std::uint32_t kInMemoryCopy = 0x4000;
    if ((transfer.GetFlags() & kInMemoryCopy) != 0)
        return;
    std::int32_t owner = component.GetGameObjectInstanceID();
    transfer.TransferPPtr(owner, "PPtr<GameObject>", "m_GameObject", 0);
    if (!T::IsWriting())
        component.GameObjectLink().SetInstanceID(owner);
}
