#pragma once
// A run of plain fields (numbers and enums, not bool) that a class transfers one after the
// other with no alignment between them. In the stream they lie back to back; when they also
// lie back to back in the object, in the same order, the read transfer copies the whole run
// at once (the stream is in the reader's byte order: swapped files are never read through
// it). Every other transfer, and a read whose run crosses a block or the object's end, visits
// the fields one by one exactly as separate Transfer calls would.
//
//   TransferPlainFields(transfer, *this, PlainField(m_Position[0], "x"),
//                       PlainField(m_Position[1], "y"), PlainField(m_Layer, "m_Layer"));
//
// The owner is the object holding the fields: the run is copied through its address, as one
// range of the owner's bytes (not through the first field, which the run outgrows).
#include "Serialize/StreamedBinaryRead.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T> struct PlainField {
    static_assert((std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>,
                  "a plain field is a number or an enum; bool reads through its own check");
    PlainField(T& field, const char* fieldName) : value(field), name(fieldName) {}
    T& value;
    const char* name;
};

template <class TransferFunction, class Owner, class... T>
void TransferPlainFields(TransferFunction& transfer, Owner& owner, PlainField<T>... fields) {
    static_assert(sizeof...(T) > 0);
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>) {
        uint8_t* const addresses[] = {reinterpret_cast<uint8_t*>(&fields.value)...};
        constexpr size_t kSizes[] = {sizeof(T)...};
        size_t runSize = kSizes[0];
        bool backToBack = true;
        for (size_t i = 1; i < sizeof...(T); ++i) {
            backToBack = backToBack && addresses[i] == addresses[i - 1] + kSizes[i - 1];
            runSize += kSizes[i];
        }
        uint8_t* base = reinterpret_cast<uint8_t*>(&owner);
        const ptrdiff_t offset = addresses[0] - base;
        // The compiler is kept from tracing the destination back to the first field alone.
        asm("" : "+r"(base));
        if (backToBack && offset >= 0 && size_t(offset) + runSize <= sizeof(Owner) &&
            transfer.ReadPlainRun(base + offset, runSize))
            return;
    }
    (transfer.Transfer(fields.value, fields.name), ...);
}
