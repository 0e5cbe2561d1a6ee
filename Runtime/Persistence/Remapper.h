#pragma once
// Two-way map between instance IDs and (file index, path ID) identifiers, with the
// allocation rule of file objects' instance IDs and an optional preallocated range.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct ObjectIdentifier {
    int32_t serializedFileIndex = -1;
    int32_t pathID = 0;
    bool operator<(const ObjectIdentifier& other) const {
        return serializedFileIndex != other.serializedFileIndex
                   ? serializedFileIndex < other.serializedFileIndex
                   : pathID < other.pathID;
    }
};

class Remapper {
public:
    // 0 for file index -1; base + 2 * path ID inside the preallocated range's file; otherwise
    // the mapped ID, or a new one (highest + 2). 0 when the ID space is exhausted.
    int32_t GetOrCreateInstanceID(int32_t fileIndex, int32_t pathID);
    bool InstanceIDToIdentifier(int32_t instanceID, ObjectIdentifier& identifier) const;
    // Leaves IDs of the preallocated range and unknown IDs alone.
    void RemoveInstanceID(int32_t instanceID);
    void RemoveFile(int32_t fileIndex);
    void GetInstanceIDsOfFile(int32_t fileIndex, std::vector<int32_t>& instanceIDs) const;

    // Reserves base = highest + 2 .. end = base + 2 * maxPathID for a file; false (and nothing
    // changed) when the range would pass the largest instance ID.
    bool SetPreallocatedRange(int32_t fileIndex, int32_t maxPathID);
    void ClearPreallocatedRange();
    bool IsInPreallocatedRange(int32_t instanceID) const {
        return m_PreallocatedFile != -1 && instanceID >= m_PreallocatedBase &&
               instanceID <= m_PreallocatedEnd;
    }
    int32_t GetPreallocatedBase() const { return m_PreallocatedBase; }
    int32_t GetPreallocatedFile() const { return m_PreallocatedFile; }

    void ReserveLowInstanceIDs();
    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int32_t highest) { m_HighestInstanceID = highest; }
    size_t GetMappingCount() const { return m_IDToIdentifier.size(); }

private:
    std::map<ObjectIdentifier, int32_t> m_IdentifierToID;
    std::map<int32_t, ObjectIdentifier> m_IDToIdentifier;
    int32_t m_HighestInstanceID = 0;
    int32_t m_PreallocatedBase = 0;
    int32_t m_PreallocatedEnd = 0;
    int32_t m_PreallocatedFile = -1;
};
