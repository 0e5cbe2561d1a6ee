#include "Persistence/SerializeUtility.h"

#include "Persistence/MemoryCacheReaders.h"
#include "Persistence/MemoryCacheWriters.h"
#include "Persistence/ObjectModel.h"
#include "Persistence/PersistenceLog.h"
#include "Persistence/PersistentObject.h"
#include "Persistence/RemapPPtrTransfer.h"
#include "Persistence/StreamedBinaryRead.h"
#include "Persistence/StreamedBinaryWrite.h"
#include "Persistence/TypeTree.h"

#include <time.h>

namespace {
struct Timebase {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    bool read = false;
};
Timebase g_Timebase;
} // namespace

void WriteObjectToBytes(PersistentObject& object, std::vector<uint8_t>& bytes, uint32_t flags) {
    std::vector<uint8_t>().swap(bytes);
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(flags);
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.InitWrite(sink);
    object.TransferWrite(transfer);
    const size_t position = writer.GetPosition();
    if (!writer.CompleteWriting() || position != bytes.size())
        PersistenceLog("Error while writing serialized data.", kLogModeError,
                       object.GetInstanceID());
}

void ReadObjectFromBytes(PersistentObject& object, const std::vector<uint8_t>& bytes,
                         uint32_t flags) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(flags);
    CachedReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, bytes.size());
    object.TransferRead(transfer);
    if (reader.End() > bytes.size() || reader.IsPastEnd())
        PersistenceLog("Error while reading serialized data.", kLogModeError,
                       object.GetInstanceID());
}

void CopySerialized(PersistentObject& source, PersistentObject& destination) {
    if (source.GetClassID() != destination.GetClassID()) {
        PersistenceLog("Source and Destination Types do not match", kLogModeError,
                       destination.GetInstanceID());
        return;
    }
    if (source.HasPerInstanceLayout()) {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateTypeTreeOfObject(source, sourceTree, kTransferPerformUnloadDependencyTracking);
        GenerateTypeTreeOfObject(destination, destinationTree,
                                 kTransferPerformUnloadDependencyTracking);
        if (!TypeTree::IsEqual(sourceTree, destinationTree)) {
            PersistenceLog("Source and Destination Types do not match", kLogModeError,
                           destination.GetInstanceID());
            return;
        }
    }
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(source, bytes, kTransferPerformUnloadDependencyTracking);
    ReadObjectFromBytes(destination, bytes, kTransferPerformUnloadDependencyTracking);
    destination.AwakeFromLoad(4);
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) {
    if ((metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    PersistentObject* object = ResolveInstanceID(instanceID);
    if (object == nullptr)
        return instanceID;
    if (!m_IDs.insert(instanceID).second)
        return instanceID;
    RemapPPtrTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(this);
    object->TransferRemap(transfer);
    return instanceID;
}

void CollectReferencedInstanceIDs(PersistentObject& object, std::set<int32_t>& ids) {
    IDCollectorFunctor collector(ids);
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}

uint64_t TicksToNanoseconds(uint64_t ticks) {
    if (!g_Timebase.read) {
        // CLOCK_MONOTONIC counts nanoseconds: the timebase is one to one.
        g_Timebase.numerator = 1;
        g_Timebase.denominator = 1;
        g_Timebase.read = true;
    }
    return ticks * g_Timebase.numerator / g_Timebase.denominator;
}

uint64_t GetMonotonicTicks() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}
