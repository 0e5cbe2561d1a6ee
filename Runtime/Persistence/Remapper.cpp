#include "Persistence/Remapper.h"

#include "Core/Log/LogMessage.h"

#include <limits>

namespace {
constexpr int64_t kLargestInstanceID = std::numeric_limits<int32_t>::max() - 1;
}

int32_t Remapper::GetOrCreateInstanceID(int32_t fileIndex, int32_t pathID) {
    if (fileIndex == -1)
        return 0;
    if (m_PreallocatedFile != -1 && fileIndex == m_PreallocatedFile) {
        // Path IDs outside [0, range] would land on other objects' IDs.
        const int64_t id = int64_t(m_PreallocatedBase) + 2 * int64_t(pathID);
        if (pathID < 0 || id > m_PreallocatedEnd)
            return 0;
        return static_cast<int32_t>(id);
    }
    const ObjectIdentifier identifier{fileIndex, pathID};
    auto found = m_IdentifierToID.find(identifier);
    if (found != m_IdentifierToID.end())
        return found->second;
    if (int64_t(m_HighestInstanceID) + 2 > kLargestInstanceID) {
        LogMessage("Instance IDs of file objects are exhausted.", 0, "", __LINE__, kLogModeError);
        return 0;
    }
    m_HighestInstanceID += 2;
    m_IdentifierToID.emplace(identifier, m_HighestInstanceID);
    m_IDToIdentifier.emplace(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

bool Remapper::InstanceIDToIdentifier(int32_t instanceID, ObjectIdentifier& identifier) const {
    if (IsInPreallocatedRange(instanceID)) {
        identifier.serializedFileIndex = m_PreallocatedFile;
        identifier.pathID = (instanceID - m_PreallocatedBase) / 2;
        return true;
    }
    auto found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end()) {
        identifier = ObjectIdentifier{-1, 0};
        return false;
    }
    identifier = found->second;
    return true;
}

void Remapper::RemoveInstanceID(int32_t instanceID) {
    if (IsInPreallocatedRange(instanceID))
        return;
    auto found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
        return;
    m_IdentifierToID.erase(found->second);
    m_IDToIdentifier.erase(found);
}

void Remapper::RemoveFile(int32_t fileIndex) {
    auto it = m_IdentifierToID.lower_bound(
        ObjectIdentifier{fileIndex, std::numeric_limits<int32_t>::min()});
    while (it != m_IdentifierToID.end() && it->first.serializedFileIndex == fileIndex) {
        m_IDToIdentifier.erase(it->second);
        it = m_IdentifierToID.erase(it);
    }
}

void Remapper::GetInstanceIDsOfFile(int32_t fileIndex, std::vector<int32_t>& instanceIDs) const {
    auto it = m_IdentifierToID.lower_bound(
        ObjectIdentifier{fileIndex, std::numeric_limits<int32_t>::min()});
    for (; it != m_IdentifierToID.end() && it->first.serializedFileIndex == fileIndex; ++it)
        instanceIDs.push_back(it->second);
}

bool Remapper::SetPreallocatedRange(int32_t fileIndex, int32_t maxPathID) {
    if (maxPathID < 0)
        maxPathID = 0;
    const int64_t base = int64_t(m_HighestInstanceID) + 2;
    const int64_t end = base + 2 * int64_t(maxPathID);
    if (end > kLargestInstanceID) {
        LogMessage(
            FormatString("Cannot reserve instance IDs for path IDs up to %d: the range would "
                         "pass the largest instance ID.",
                         maxPathID),
            0, "", __LINE__, kLogModeError);
        return false;
    }
    m_PreallocatedBase = static_cast<int32_t>(base);
    m_PreallocatedEnd = static_cast<int32_t>(end);
    m_PreallocatedFile = fileIndex;
    m_HighestInstanceID = m_PreallocatedEnd;
    return true;
}

void Remapper::ClearPreallocatedRange() {
    m_PreallocatedBase = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFile = -1;
}

void Remapper::ReserveLowInstanceIDs() {
    if (m_HighestInstanceID < 10000)
        m_HighestInstanceID = 10000;
}
