/*
 * Holds the out-of-line parts of the read and write transfers. Object references pass through the
 * service held in the slot defined here, which maps an instance ID to a (file ID, path ID) pair on
 * writing and back on reading. The reader's rejection of impossible counts and its handling of raw
 * byte blocks are here too.
 */
#include "Core/Log/LogMessage.h"
#include "Serialize/PPtrFileIdentifiers.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

ONDRA_DEFINE_SERVICE_SLOT(PPtrFileIdentifiersSlot, PPtrFileIdentifiers, NullPPtrFileIdentifiers)

void StreamedBinaryWrite::TransferPPtr(int32_t& instanceID, const char*, const char*, uint32_t) {
    int32_t fileID = instanceID;
    // Without the serialized-file flag the pair stays (instance ID, 0), and the reader then takes
    // the instance ID from the first word alone.
    int32_t pathID = 0;
    if (m_Flags & kTransferReadWriteFromSerializedFile)
        PPtrFileIdentifiersSlot().Get().InstanceIDToFileAndPathID(instanceID, fileID, pathID);
    m_Cache.WriteValue(fileID);
    m_Cache.WriteValue(pathID);
}

int32_t StreamedBinaryRead::ResolveFileAndPathID(int32_t fileID, int32_t pathID) {
    return PPtrFileIdentifiersSlot().Get().FileAndPathIDToInstanceID(fileID, pathID);
}

void StreamedBinaryRead::RejectCount(const char* name, int32_t count) {
    const size_t remaining = m_Cache.GetRemainingBytes();
    CacheReaderBase* source = m_Cache.GetSource();
    LogMessage(FormatString("The file '%s' is corrupted: field '%s' has %d elements but only "
                            "%zu bytes remain.",
                            source != nullptr ? source->GetDisplayPath() : "", name, count,
                            remaining),
               0, "", __LINE__, kLogModeError);
    m_Cache.MarkPastEnd();
}

void StreamedBinaryRead::TransferTypelessData(int32_t size, void* data, uint32_t) {
    // A count rejected by TransferTypeless arrives as 0 and leaves the reader where it is.
    if (size <= 0)
        return;
    if (data != nullptr)
        m_Cache.ReadDirect(data, static_cast<size_t>(size));
    else
        m_Cache.Skip(static_cast<size_t>(size));
    m_Cache.Align();
}
