#pragma once
// The serialized fields of RectTransform in stream order: the transform's, then the anchors,
// anchored position, size delta and pivot, each a "Vector2f" of two floats "x" and "y".

#include "Scene/TransformTransfer.h"
#include "UI/RectTransform.h"

namespace RectTransformTransferDetail {

template <class T> void TransferVector2(T& transfer, Vector2f& value, const char* name) {
    if constexpr (TransformTransferDetail::kIsTypeTree<T>) {
        transfer.BeginTransfer(name, "Vector2f", &value, kMetaPlainSetting, kMetaCompactNode);
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.EndTransfer();
    } else {
        transfer.Transfer(value.x, name, kMetaPlainSetting);
        transfer.Transfer(value.y, name, kMetaPlainSetting);
    }
}

} // namespace RectTransformTransferDetail

template <class T> void TransferRectTransformFields(RectTransform& r, T& transfer) {
    using RectTransformTransferDetail::TransferVector2;
    TransferTransformFields(r, transfer);
    TransferVector2(transfer, r.m_AnchorMin, "m_AnchorMin");
    TransferVector2(transfer, r.m_AnchorMax, "m_AnchorMax");
    TransferVector2(transfer, r.m_AnchoredPosition, "m_AnchoredPosition");
    TransferVector2(transfer, r.m_SizeDelta, "m_SizeDelta");
    TransferVector2(transfer, r.m_Pivot, "m_Pivot");
}

template <class TransferFunction> void RectTransform::Transfer(TransferFunction& transfer) {
    TransferRectTransformFields(*this, transfer);
}
