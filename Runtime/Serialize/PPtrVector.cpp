/*
 * Carries a vector of instance IDs through each kind of transfer: describing its type, writing,
 * reading and remapping. Writing and reading must keep the same order, the count and then each
 * reference, or the stream no longer lines up.
 */
#include "Serialize/PPtrVector.h"

#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

void PPtrVector::TransferTypeTree(TypeTreeBuilder& transfer, std::vector<int32_t>& ids,
                                  const char* name, const char* referenceType, uint32_t metaFlags) {
    // A stand-alone element describes the array's type, so the result is the same for an empty
    // vector.
    int32_t id = 0;
    transfer.BeginTransfer(name, "vector", &ids, metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    transfer.BeginTransfer("data", referenceType, &id, 0);
    transfer.TransferPPtr(id, referenceType, "data", 0);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

void PPtrVector::TransferWrite(StreamedBinaryWrite& transfer, std::vector<int32_t>& ids,
                               const char* name, const char* referenceType) {
    int32_t count = static_cast<int32_t>(ids.size());
    transfer.TransferTypeless(&count, name, 0);
    for (int32_t& id : ids)
        transfer.TransferPPtr(id, referenceType, "data", 0);
}

void PPtrVector::TransferRead(StreamedBinaryRead& transfer, std::vector<int32_t>& ids,
                              const char* name, const char* referenceType) {
    // The count is bounded by the bytes left in the stream.
    int32_t count = 0;
    transfer.TransferTypeless(&count, name, 0);
    // A negative count gives an empty vector. Old IDs are dropped, and each slot starts as 0
    // before its reference is read.
    ids.assign(static_cast<size_t>(count < 0 ? 0 : count), 0);
    for (int32_t& id : ids)
        transfer.TransferPPtr(id, referenceType, "data", 0);
}

// No count is visited and the vector keeps its size; only the IDs in it may change.
void PPtrVector::TransferRemap(RemapPPtrTransfer& transfer, std::vector<int32_t>& ids,
                               const char* referenceType) {
    for (int32_t& id : ids)
        transfer.TransferPPtr(id, referenceType, "data", 0);
}
