#pragma once
// A growable array of object references held as instance IDs (0 is none). In the type tree:
// a "vector" node (with the caller's meta flags) around an "Array" whose "data" elements are
// references of one type. In the stream: an int32 count, then the references; the reader
// resizes the array to the count before it reads them.

#include <cstdint>
#include <type_traits>
#include <vector>

class RemapPPtrTransfer;
class StreamedBinaryRead;
class StreamedBinaryWrite;
class TypeTreeBuilder;

struct PPtrVector {
    static void TransferTypeTree(TypeTreeBuilder& transfer, std::vector<int32_t>& ids,
                                 const char* name, const char* referenceType,
                                 uint32_t metaFlags = 0);
    static void TransferWrite(StreamedBinaryWrite& transfer, std::vector<int32_t>& ids,
                              const char* name, const char* referenceType);
    static void TransferRead(StreamedBinaryRead& transfer, std::vector<int32_t>& ids,
                             const char* name, const char* referenceType);
    // The references in order, for remapping.
    static void TransferRemap(RemapPPtrTransfer& transfer, std::vector<int32_t>& ids,
                              const char* referenceType);

    // The one of the above that fits the transfer.
    template <class T>
    static void Transfer(T& transfer, std::vector<int32_t>& ids, const char* name,
                         const char* referenceType, uint32_t metaFlags = 0) {
        if constexpr (std::is_same_v<T, TypeTreeBuilder>)
            TransferTypeTree(transfer, ids, name, referenceType, metaFlags);
        else if constexpr (std::is_same_v<T, RemapPPtrTransfer>)
            TransferRemap(transfer, ids, referenceType);
        else if constexpr (std::is_same_v<T, StreamedBinaryRead>)
            TransferRead(transfer, ids, name, referenceType);
        else
            TransferWrite(transfer, ids, name, referenceType);
    }
};
