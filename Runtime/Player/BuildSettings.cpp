/*
 * Loads the player's level list, feature flags, version and class hashes, and answers lookups on
 * them. Transfer fills the stored fields, taking the hashes either from a resource image or from
 * the stream itself. AwakeFromLoad must run after it, because it builds the level file paths,
 * sorts the hashes and recomputes the version number. The path and hash lookups rely on that
 * derived state, while level names are cut from the stored level paths on each call.
 */
#include "Player/BuildSettings.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/StringUtilities.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/ResourceImage.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

const char* const kReservedFlagNames[7] = {"m_ReservedFlag0", "m_ReservedFlag1", "m_ReservedFlag2",
                                           "m_ReservedFlag3", "m_ReservedFlag4", "m_ReservedFlag5",
                                           "m_ReservedFlag6"};
const char* const kReservedFlag2Names[2] = {"m_ReservedFlag7", "m_ReservedFlag8"};

// Only A to Z change; other bytes, including those of multi-byte characters, pass through as they
// are.
char LowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringASCIICase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerASCII(a[i]) != LowerASCII(b[i]))
            return false;
    return true;
}

} // namespace

// The number is derived from the default version text, so m_Version has to be constructed before
// buildVersionNumber.
BuildSettings::BuildSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), buildVersionNumber(VersionStringToNumber(m_Version.c_str())) {
}

// The base class record must exist before this one refers to it, and the check avoids registering
// it twice.
void BuildSettings::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "BuildSettings", sizeof(BuildSettings),
                    &ProduceObject<BuildSettings>, false);
}

// The order of these calls is the binary layout, so moving a field changes how existing data is
// read.
template <class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    SetTransferVersion(transfer, kVersion);
    transfer.Transfer(levels, "levels");
    for (int i = 0; i < 7; ++i)
        transfer.Transfer(reservedFlags[i], kReservedFlagNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    for (int i = 0; i < 2; ++i)
        transfer.Transfer(reservedFlags2[i], kReservedFlag2Names[i]);
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasOculusPlugin, "hasOculusPlugin");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(reservedText, "m_ReservedText");
    transfer.Align();
    // Other transfer types skip this block at compile time and use the map form below, as does a
    // binary read when no resource image can be made active.
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>) {
        // A file with a plain resource image keeps the pairs there.
        CachedReader& reader = transfer.GetCachedReader();
        if (!reader.HasActiveResourceImage())
            reader.SetActiveResourceImage(kResourceImagePlain);
        if (reader.HasActiveResourceImage()) {
            ReadClassHashesFromResourceImage(reader);
            return;
        }
    }
    TransferAsMap(transfer, runtimeClassHashes, "runtimeClassHashes");
}

// The stream holds the pair count and the offset of the pairs (first int32, second uint32,
// 8 bytes each) in the active resource image, which is cleared afterwards.
void BuildSettings::ReadClassHashesFromResourceImage(CachedReader& reader) {
    int32_t count = 0;
    int32_t offset = 0;
    reader.ReadValue(count);
    reader.ReadValue(offset);
    runtimeClassHashes.clear();
    // A negative count becomes 0 before the conversion, which would otherwise turn it into a huge
    // size. A count of 3 asks for 24 bytes.
    const size_t bytes = static_cast<size_t>(count > 0 ? count : 0) * 8;
    const uint8_t* data = count > 0 && offset >= 0 && !reader.IsPastEnd()
                              ? reader.FetchResourceImageData(static_cast<size_t>(offset), bytes)
                              : nullptr;
    // Cleared before the early return, so a failed fetch also leaves the reader without an active
    // image. The hash list is then simply empty.
    reader.SetActiveResourceImage(-1);
    if (data == nullptr)
        return;
    runtimeClassHashes.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < runtimeClassHashes.size(); ++i) {
        // With two pairs, the IDs are at bytes 0 and 8 and the hashes at 4 and 12.
        std::memcpy(&runtimeClassHashes[i].first, data + i * 8, 4);
        std::memcpy(&runtimeClassHashes[i].second, data + i * 8 + 4, 4);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    GlobalGameManager::AwakeFromLoad(mode);
    // Level 0 always exists and lives in "mainData"; level i >= 1 in "level<i-1>".
    if (levels.empty())
        levels.emplace_back();
    // Rebuilt from scratch on each awake, so repeated loads do not pile up. Three levels give
    // "mainData", "level0" and "level1".
    levelFilePaths.assign(levels.size(), std::string());
    levelFilePaths[0] = "mainData";
    for (size_t i = 1; i < levels.size(); ++i)
        levelFilePaths[i] = FormatString("level%d", static_cast<int>(i - 1));
    // Data read by an older writer may list the class hashes out of order.
    std::stable_sort(runtimeClassHashes.begin(), runtimeClassHashes.end(),
                     [](const ClassHash& a, const ClassHash& b) { return a.first < b.first; });
    // The transfer may have replaced the version text the constructor used.
    buildVersionNumber = VersionStringToNumber(m_Version.c_str());
}

// The bound is that of the derived list, so before AwakeFromLoad has filled it every index gives
// an empty string.
std::string BuildSettings::GetLevelPath(int index) const {
    if (index < 0 || index >= static_cast<int>(levelFilePaths.size()))
        return std::string();
    return levelFilePaths[index];
}

std::string BuildSettings::GetLevelName(int index) const {
    if (index < 0 || index >= GetLevelCount())
        return std::string();
    const std::string& path = levels[index];
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder name must not end the level name. In "a.b/Intro" the last dot is at 1,
    // before the start at 4, so the whole "Intro" is kept; "a/Intro.x" also gives "Intro".
    size_t end = path.rfind('.');
    if (end == std::string::npos || end < start)
        end = path.size();
    return path.substr(start, end - start);
}

// Compares bare names without folder or extension. If two levels share a name, the lower index
// wins.
int BuildSettings::GetLevelIndexByName(const std::string& name) const {
    for (int i = 0; i < GetLevelCount(); ++i)
        if (EqualIgnoringASCIICase(GetLevelName(i), name))
            return i;
    return -1;
}

// The binary search needs the list ordered by class ID, which AwakeFromLoad ensures. A class that
// is not listed gives 0, the same as a stored hash of 0.
uint32_t BuildSettings::GetRuntimeClassHash(int classID) const {
    auto it = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                               [](const ClassHash& entry, int id) { return entry.first < id; });
    return it != runtimeClassHashes.end() && it->first == classID ? it->second : 0u;
}

BuildSettings* GetBuildSettingsPtr() {
    return static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettings));
}

// Dereferences without a check, so the manager must already exist; GetBuildSettingsPtr suits
// callers that need to test for it.
BuildSettings& GetBuildSettings() {
    return *GetBuildSettingsPtr();
}
