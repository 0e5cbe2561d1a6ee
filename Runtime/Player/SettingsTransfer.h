#pragma once
// Helpers shared by the player's global managers' transfer code: a "map" field stored as a
// count and its pairs (the stream form of a vector of pairs, described as a map in the type
// tree), and the serialization version of a class, which only the type tree records.

#include "Serialize/TypeTreeBuilder.h"

#include <cstdint>
#include <type_traits>

template <class TransferFunction> void SetTransferVersion(TransferFunction& transfer, int version) {
    if constexpr (requires { transfer.SetVersion(version); })
        transfer.SetVersion(version);
}

// `pairs` is a vector of records with Transfer and GetTypeString ("pair").
template <class TransferFunction, class PairVector>
void TransferAsMap(TransferFunction& transfer, PairVector& pairs, const char* name,
                   uint32_t metaFlags = 0) {
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer(name, "map", &pairs, metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        typename PairVector::value_type element{};
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else {
        transfer.Transfer(pairs, name, metaFlags);
    }
}

// A reference to any engine object ("PPtr<Object>"): file ID and path ID in files.
struct ObjectReference {
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Object>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.TransferPPtr(instanceID, "Object", "", 0);
    }
    bool operator==(const ObjectReference& other) const = default;
};
