#pragma once
// Conversion of references between instance IDs and the (local file ID, path ID) pairs stored
// in serialized files. The streamed transfers use it when they read or write a serialized
// file; the persistence layer provides it through its persistent manager and active file.

#include "seams/ServiceSlot.h"

#include <cstdint>

class PPtrFileIdentifiers {
public:
    virtual ~PPtrFileIdentifiers() = default;
    virtual void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID,
                                           int32_t& pathID) = 0;
    virtual int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID) = 0;
};

// Without a persistent manager every reference is stored and read back as null (0, 0).
class NullPPtrFileIdentifiers final : public PPtrFileIdentifiers {
public:
    void InstanceIDToFileAndPathID(int32_t, int32_t& fileID, int32_t& pathID) override {
        fileID = 0;
        pathID = 0;
    }
    int32_t FileAndPathIDToInstanceID(int32_t, int32_t) override { return 0; }
};

ServiceSlot<PPtrFileIdentifiers>& PPtrFileIdentifiersSlot();
