#pragma once
// The serialized fields of Transform in stream order: the Component fields, rotation
// (x, y, z, w), position, scale (floats), then, unless the transfer is an in-memory copy
// of live objects (kTransferPerformUnloadDependencyTracking), the children (int32 count,
// one reference each) and the father. All four transfers visit them: the stream transfers
// and the remap transfer, and the type-tree builder, for which the rotation, position and
// scale are vector nodes ("Quaternionf", "Vector3f") and the children a vector of
// references.

#include "Core/BaseObject/ComponentTransfer.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"

#include <cstdint>

namespace TransformTransferDetail {

template <class T> inline constexpr bool kIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};

// count floats stored one after another; the type tree wraps them in one node of the type.
template <class T, class V>
void TransferFloats(T& transfer, V& value, int count, const char* name, const char* type) {
    static const char* const kAxes[] = {"x", "y", "z", "w"};
    if constexpr (kIsTypeTree<T>) {
        transfer.BeginTransfer(name, type, &value, kMetaPlainSetting, kMetaCompactNode);
        for (int i = 0; i < count; ++i)
            transfer.Transfer(value[i], kAxes[i]);
        transfer.EndTransfer();
    } else {
        for (int i = 0; i < count; ++i)
            transfer.Transfer(value[i], name, kMetaPlainSetting);
    }
}

} // namespace TransformTransferDetail

template <class T> void TransferTransformFields(Transform& t, T& transfer) {
    using namespace TransformTransferDetail;
    TransferComponentFields(t, transfer);
    TransferFloats(transfer, t.m_LocalRotation, 4, "m_LocalRotation", "Quaternionf");
    TransferFloats(transfer, t.m_LocalPosition, 3, "m_LocalPosition", "Vector3f");
    TransferFloats(transfer, t.m_LocalScale, 3, "m_LocalScale", "Vector3f");
    if (T::IsReading())
        t.UpdateTransformType();
    if ((transfer.GetFlags() & kTransferPerformUnloadDependencyTracking) != 0)
        return;

    if constexpr (kIsTypeTree<T>) {
        // One element describes the layout of the children.
        std::int32_t id = 0;
        transfer.BeginTransfer("m_Children", "vector", nullptr, kMetaStrongLink);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferObjectReference(transfer, id, "PPtr<Transform>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        TransferObjectReference(transfer, id, "PPtr<Transform>", "m_Father", kMetaWeakLink);
        return;
    }

    // The count goes through the typeless path: a reader bounds it by the bytes left, so
    // a damaged stream cannot ask for a huge child array.
    std::int32_t count = static_cast<std::int32_t>(t.m_Children.size());
    transfer.TransferTypeless(&count, "m_Children", kMetaStrongLink);
    if (T::IsReading())
        t.ResizeChildrenInternal(count < 0 ? 0 : count);
    count = t.GetChildCount();
    for (std::int32_t i = 0; i < count; ++i) {
        Transform::Link& link = t.m_Children[static_cast<std::uint32_t>(i)];
        std::int32_t id = Transform::LinkInstanceID(link);
        // Through the shared helper, so the remap pass hands the strong flag on to its
        // functor: collecting what an object references walks down into its children.
        TransferObjectReference(transfer, id, "PPtr<Transform>", "data", kMetaStrongLink);
        if (!T::IsWriting())
            t.m_Children[static_cast<std::uint32_t>(i)] = Transform::UnresolvedLink(id);
    }
    std::int32_t father = Transform::LinkInstanceID(t.m_Father);
    TransferObjectReference(transfer, father, "PPtr<Transform>", "m_Father", kMetaWeakLink);
    if (!T::IsWriting())
        t.m_Father = Transform::UnresolvedLink(father);
}

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer) {
    TransferTransformFields(*this, transfer);
}
