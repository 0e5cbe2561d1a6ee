#pragma once
// The serialized fields of Transform in stream order: the Component fields, rotation
// (x, y, z, w), position, scale (floats), then, unless the transfer is an in-memory copy
// of live objects (flag 0x4000), the children (int32 count, one reference each) and the
// father. Any transfer with Transfer(value, name, metaFlags), TransferTypeless(count),
// TransferPPtr(id, type, name, metaFlags), GetFlags(), IsReading() and IsWriting() can
// visit them (the stream transfers, the remap transfer).

#include "Core/BaseObject/ComponentTransfer.h"

#include <cstdint>

template <class T> void TransferTransformFields(Transform& t, T& transfer) {
    constexpr std::uint32_t kInMemoryCopy = 0x4000;
    constexpr std::uint32_t kVectorMeta = 2048;
    TransferComponentFields(t, transfer);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(t.m_LocalRotation[i], "m_LocalRotation", kVectorMeta);
    for (int i = 0; i < 3; ++i)
        transfer.Transfer(t.m_LocalPosition[i], "m_LocalPosition", kVectorMeta);
    for (int i = 0; i < 3; ++i)
        transfer.Transfer(t.m_LocalScale[i], "m_LocalScale", kVectorMeta);
    if (T::IsReading())
        t.UpdateTransformType();
    if ((transfer.GetFlags() & kInMemoryCopy) != 0)
        return;

    // The count goes through the typeless path: a reader bounds it by the bytes left, so
    // a damaged stream cannot ask for a huge child array.
    std::int32_t count = static_cast<std::int32_t>(t.m_Children.size());
    transfer.TransferTypeless(&count, "m_Children", 65601);
    if (T::IsReading())
        t.ResizeChildrenInternal(count < 0 ? 0 : count);
    count = t.GetChildCount();
    for (std::int32_t i = 0; i < count; ++i) {
        Transform::Link& link = t.m_Children[static_cast<std::uint32_t>(i)];
        std::int32_t id = Transform::LinkInstanceID(link);
        transfer.TransferPPtr(id, "PPtr<Transform>", "data", 65601);
        if (!T::IsWriting())
            t.m_Children[static_cast<std::uint32_t>(i)] = Transform::UnresolvedLink(id);
    }
    std::int32_t father = Transform::LinkInstanceID(t.m_Father);
    transfer.TransferPPtr(father, "PPtr<Transform>", "m_Father", 65537);
    if (!T::IsWriting())
        t.m_Father = Transform::UnresolvedLink(father);
}

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer) {
    TransferTransformFields(*this, transfer);
}
