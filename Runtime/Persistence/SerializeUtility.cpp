#include "Persistence/SerializeUtility.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"

#include <time.h>

namespace {
struct Timebase {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    bool read = false;
};
Timebase g_Timebase;
} // namespace

void WriteObjectToBytes(Object& object, std::vector<uint8_t>& bytes, uint32_t flags) {
    std::vector<uint8_t>().swap(bytes);
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(flags);
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.InitWrite(sink);
    object.TransferWrite(transfer);
    const size_t position = writer.GetPosition();
    if (!writer.CompleteWriting() || position != bytes.size())
        LogMessage("Error while writing serialized data.", 0, "", __LINE__, kLogModeError,
                   object.GetInstanceID());
}

void ReadObjectFromBytes(Object& object, const std::vector<uint8_t>& bytes, uint32_t flags) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(flags);
    CachedReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, bytes.size());
    object.TransferRead(transfer);
    if (reader.End() > bytes.size() || reader.IsPastEnd())
        LogMessage("Error while reading serialized data.", 0, "", __LINE__, kLogModeError,
                   object.GetInstanceID());
}

void CopySerialized(Object& source, Object& destination) {
    if (source.GetClassID() != destination.GetClassID()) {
        LogMessage("Source and Destination Types do not match", 0, "", __LINE__, kLogModeError,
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
            LogMessage("Source and Destination Types do not match", 0, "", __LINE__, kLogModeError,
                       destination.GetInstanceID());
            return;
        }
    }
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(source, bytes, kTransferPerformUnloadDependencyTracking);
    ReadObjectFromBytes(destination, bytes, kTransferPerformUnloadDependencyTracking);
    destination.AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) {
    if ((metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr)
        return instanceID;
    if (!m_IDs.insert(instanceID).second)
        return instanceID;
    RemapPPtrTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(this);
    object->TransferRemap(transfer);
    return instanceID;
}

void CollectReferencedInstanceIDs(Object& object, std::set<int32_t>& ids) {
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
