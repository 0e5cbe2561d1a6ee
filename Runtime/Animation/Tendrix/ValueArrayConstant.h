#pragma once
// The descriptors of a value array: one entry per value (its ID, type code and slot among
// the values of its type).

#include <cstdint>

#include "Animation/Tendrix/BlobTransfer.h"

namespace tendrix {

// Value type codes of ValueConstant::m_Type.
enum ValueTypeCode : uint32_t {
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kLastType = 10, // an entry without a slot (a fresh one)
};

struct ValueConstant {
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant {
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        TransferBlobArray(transfer, m_Count, m_ValueArray, "m_ValueArray", 4);
    }
};

} // namespace tendrix
