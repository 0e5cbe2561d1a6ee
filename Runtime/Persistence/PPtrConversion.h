#pragma once
// Conversion of references between instance IDs and the (local file ID, path ID) pairs stored
// in serialized files, through the global persistent manager and its active file.
#include <cstdint>

void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID);
int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID);
