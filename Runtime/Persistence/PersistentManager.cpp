/*
 * Keeps the table of serialized files and translates between instance IDs and places in those
 * files. A path name is given a file index, and that index selects the open file and its two maps
 * between local and global file numbers. GetStreamEntry opens files on demand, while the Load
 * methods fill a slot from memory or from another file. After a successful open,
 * RegisterFileExternals fills the maps that the identifier methods use for the file on top of the
 * active stack. Most public operations hold the recursive m_Mutex, and the set of stream paths has
 * a mutex of its own, taken second.
 */
#include "Persistence/PersistentManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/LogMessage.h"
#include "Persistence/PathConfinement.h"
#include "Persistence/PersistentManagerHooksAdapter.h"
#include "Persistence/SerializedFile.h"
#include "Serialize/PPtrFileIdentifiers.h"

#include <algorithm>
#include <strings.h>

namespace {
PersistentManager* g_PersistentManager = nullptr;

constexpr size_t kReadCacheBlockSize = 7168;
constexpr uint32_t kBuiltinResourceOption = 0x1000000;
constexpr const char* kResourceImageExtensions[3] = {"resG", "res", "resS"};

// Orders the remap list without regard to case. Insertion and lookup must share this order, or the
// binary searches miss entries.
bool RemapLess(const std::pair<std::string, std::string>& entry, const std::string& key) {
    return ::strcasecmp(entry.first.c_str(), key.c_str()) < 0;
}

// The streamed transfers' file identifiers, answered by the global manager's active file.
class ManagerFileIdentifiers final : public PPtrFileIdentifiers {
public:
    void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID) override {
        // Zeroed first, so that without a manager the reference is written as null.
        fileID = 0;
        pathID = 0;
        if (g_PersistentManager != nullptr)
            g_PersistentManager->InstanceIDToLocalIdentifier(instanceID, fileID, pathID);
    }
    int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override {
        return g_PersistentManager == nullptr
                   ? 0
                   : g_PersistentManager->LocalIdentifierToInstanceID(fileID, pathID);
    }
};
ManagerFileIdentifiers g_FileIdentifiers;
} // namespace

void CreatePersistentManager() {
    // A second call replaces the manager; deleting null on the first call does nothing. The hooks
    // and identifiers are installed once the new manager exists.
    delete g_PersistentManager;
    g_PersistentManager = new PathNamePersistentManager(2);
    InstallPersistentManagerHooks();
    PPtrFileIdentifiersSlot().Install(&g_FileIdentifiers);
}

void DestroyPersistentManager() {
    // Resets the slot just when it still holds this file's identifiers, so that one installed by
    // someone else stays. The slot and hooks are detached before the manager they lead to is
    // deleted.
    if (&PPtrFileIdentifiersSlot().Get() == &g_FileIdentifiers)
        PPtrFileIdentifiersSlot().Reset();
    UninstallPersistentManagerHooks();
    delete g_PersistentManager;
    g_PersistentManager = nullptr;
}

PersistentManager* GetPersistentManager() {
    return g_PersistentManager;
}

bool IsBuiltinResourceFile(const std::string& pathName) {
    return ::strcasecmp(pathName.c_str(), "library/ondra default resources") == 0 ||
           ::strcasecmp(pathName.c_str(), "library/ondra_web_old") == 0 ||
           ::strcasecmp(pathName.c_str(), "library/ondra editor resources") == 0;
}

void LoadProgress::Step() {
    // Clamped so that extra steps cannot push the reported value past scale. With total 4 and
    // scale 0.5, the first step reports 0.125; a total of 0 reports 1 instead of dividing by zero.
    done = std::min(done + 1.0f, total);
    if (target != nullptr)
        *target = total == 0.0f ? 1.0f : done * scale / total;
}

PersistentManager::PersistentManager(int cacheBlockCount) : m_CacheBlockCount(cacheBlockCount) {}

PersistentManager::~PersistentManager() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Streams.clear();
}

// The three arrays grow together, so one file index is valid in all of them.
void PersistentManager::AddFileSlot() {
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

// Binary search in a vector sorted by key; value is left untouched on a miss.
bool PersistentManager::FileMapFind(const FileMap& map, int32_t key, int32_t& value) {
    auto found = std::lower_bound(map.begin(), map.end(), key,
                                  [](const auto& entry, int32_t k) { return entry.first < k; });
    if (found == map.end() || found->first != key)
        return false;
    value = found->second;
    return true;
}

// Inserts at the lower bound to keep the vector sorted, which FileMapFind depends on; an existing
// key has its value replaced.
void PersistentManager::FileMapSet(FileMap& map, int32_t key, int32_t value) {
    auto found = std::lower_bound(map.begin(), map.end(), key,
                                  [](const auto& entry, int32_t k) { return entry.first < k; });
    if (found != map.end() && found->first == key)
        found->second = value;
    else
        map.insert(found, {key, value});
}

// --- identifiers ---

int32_t PersistentManager::InstanceIDFromPathAndLocalID(const std::string& path, int32_t pathID) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // A path not seen before gets an index here, so an ID can be handed out before the file is
    // opened, or even if it does not exist.
    const int32_t fileIndex = InsertPathName(path, true);
    return m_Remapper.GetOrCreateInstanceID(fileIndex, pathID);
}

int32_t PersistentManager::GetClassIDOfObjectInFile(const std::string& path, int32_t pathID) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, true);
    // May open the file as a side effect. An unopenable file and an object that is not live in it
    // both give -1.
    SerializedFile* file = GetStreamEntry(fileIndex);
    if (file == nullptr || !file->HasLiveObject(pathID))
        return -1;
    return file->GetClassIDOfObject(pathID);
}

int32_t PersistentManager::LocalIdentifierToInstanceID(int32_t localFileID, int32_t pathID) {
    // Path ID 0 is the null reference, and without an active file a local file number has no
    // meaning.
    if (pathID == 0 || m_ActiveFileStack.empty())
        return 0;
    const int32_t current = m_ActiveFileStack.back();
    int32_t globalIndex = current;
    // Local file 0 is the active file itself and needs no lookup; a number missing from its map
    // yields a null reference rather than a new ID.
    if (localFileID != 0 &&
        !FileMapFind(m_LocalToGlobal[static_cast<size_t>(current)], localFileID, globalIndex))
        return 0;
    return m_Remapper.GetOrCreateInstanceID(globalIndex, pathID);
}

void PersistentManager::InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& localFileID,
                                                    int32_t& pathID) {
    // The outputs are cleared first, so each early return leaves a null reference.
    localFileID = 0;
    pathID = 0;
    ObjectIdentifier identifier;
    if (instanceID == 0 || m_ActiveFileStack.empty() ||
        !m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return;
    const int32_t current = m_ActiveFileStack.back();
    int32_t local = 0;
    if (!FileMapFind(m_GlobalToLocal[static_cast<size_t>(current)], identifier.serializedFileIndex,
                     local)) {
        SerializedFile* file = m_Streams[static_cast<size_t>(current)].get();
        if (file == nullptr)
            return;
        // The target file is not yet among the active file's externals, so it is appended. Local
        // numbers start at 1, which makes the new one equal to the list's size: after two
        // externals, the third is number 3. Both maps must learn it, so that the next reference to
        // that file reuses the number and the way back resolves.
        ExternalReference external;
        external.pathName = PathIndexToPathName(identifier.serializedFileIndex);
        file->AppendExternal(external);
        local = static_cast<int32_t>(file->GetExternals().size());
        FileMapSet(m_GlobalToLocal[static_cast<size_t>(current)], identifier.serializedFileIndex,
                   local);
        FileMapSet(m_LocalToGlobal[static_cast<size_t>(current)], local,
                   identifier.serializedFileIndex);
    }
    localFileID = local;
    pathID = identifier.pathID;
}

bool PersistentManager::RemoveFileMappings(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex == -1)
        return false;
    // Forgets the file's ID mappings but leaves its slot and any open file alone; true means the
    // path was known, not that mappings existed.
    m_Remapper.RemoveFile(fileIndex);
    return true;
}

void PersistentManager::GetRemappedIDsOfFile(const std::string& path,
                                             std::set<int32_t>& instanceIDs) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex == -1)
        return;
    std::vector<int32_t> ids;
    m_Remapper.GetInstanceIDsOfFile(fileIndex, ids);
    for (int32_t id : ids) {
        // IDs of objects that are not loaded are left out. The result is added to the set, which
        // is not cleared first.
        if (FindObjectByInstanceIDLocked(id) != nullptr)
            instanceIDs.insert(id);
    }
}

// Breaks the link between an instance ID and its place in a file. An ID whose object is not loaded
// still loses its mapping, while a loaded object that is not persistent is left alone. Mode 1 also
// marks the object destroyed in its file.
void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode) {
    Object* object = FindObjectByInstanceIDLocked(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (mode == 1) {
        ObjectIdentifier identifier;
        // This has to come before RemoveInstanceID, which drops the mapping that tells where the
        // object is stored. GetStreamEntry may open the file for it.
        if (m_Remapper.InstanceIDToIdentifier(instanceID, identifier) &&
            identifier.serializedFileIndex != -1) {
            SerializedFile* file = GetStreamEntry(identifier.serializedFileIndex);
            if (file != nullptr)
                file->MarkObjectDestroyed(identifier.pathID);
        }
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::ReserveLowInstanceIDs() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Remapper.ReserveLowInstanceIDs();
    LowerInstanceIDCounter();
}

void PersistentManager::SetPathRemap(const std::string& source, const std::string& target) {
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), source, RemapLess);
    const bool exists =
        found != m_PathRemap.end() && ::strcasecmp(found->first.c_str(), source.c_str()) == 0;
    // An empty target removes the entry. A source already listed keeps its first target until it
    // is removed that way.
    if (target.empty()) {
        if (exists)
            m_PathRemap.erase(found);
    } else if (!exists) {
        m_PathRemap.insert(found, {source, target});
    }
}

// Returns a remapped target as it was given, possibly relative; GetStreamEntry makes it absolute
// afterwards. Names without an entry are made absolute here.
std::string PersistentManager::RemapPathName(const std::string& pathName) const {
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), pathName, RemapLess);
    if (found != m_PathRemap.end() && ::strcasecmp(found->first.c_str(), pathName.c_str()) == 0)
        return found->second;
    return MakeConfinedAbsolutePath(pathName);
}

void PersistentManager::AddAllowedRoot(const std::string& folder) {
    // Stored absolute, so a later change of the current directory does not move a root given as a
    // relative name.
    m_AllowedRoots.push_back(NormalizeAbsolutePath(MakeConfinedAbsolutePath(folder)));
}

bool PersistentManager::IsUnderAllowedRoot(const std::string& filePath) const {
    // Without roots, the current directory at the time of the call is the one allowed folder.
    // Adding a root ends that default, so the current directory must then be added too if it is
    // still needed.
    if (m_AllowedRoots.empty())
        return IsPathUnderRoot(filePath, GetEffectiveCurrentDirectory());
    for (const std::string& root : m_AllowedRoots) {
        if (IsPathUnderRoot(filePath, root))
            return true;
    }
    return false;
}

// --- opening and closing files ---

SerializedFile* PersistentManager::GetStreamEntry(int32_t fileIndex) {
    // Returns the open file of a slot, opening it from its path name if the slot is empty. Null
    // stands for a bad index, a refused or missing path, or a failed open; the slot then stays
    // empty, so the next call tries again.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Streams.size())
        return nullptr;
    if (m_Streams[static_cast<size_t>(fileIndex)])
        return m_Streams[static_cast<size_t>(fileIndex)].get();
    const std::string pathName = PathIndexToPathName(fileIndex);
    if (pathName.empty())
        return nullptr;
    // Remapping comes before normalisation and the root test, so a remapped target is tested as
    // well. The string tested is the same one opened below.
    const std::string filePath =
        NormalizeAbsolutePath(MakeConfinedAbsolutePath(RemapPathName(pathName)));
    // Names come from files (external references): never open anything outside the allowed
    // folders, whatever "..", "." or doubled slashes the name holds.
    if (!IsUnderAllowedRoot(filePath)) {
        LogMessage(FormatString("Refusing to open '%s': the file lies outside the data folder.",
                                pathName.c_str()),
                   0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    if (!IsFile(filePath))
        return nullptr;
    // Decided by the name as inserted, not by the remapped path.
    const uint32_t options = IsBuiltinResourceFile(pathName) ? kBuiltinResourceOption : 0;
    auto file = std::make_unique<SerializedFile>();
    ResourceImageGroup group;
    for (size_t slot = 0; slot < 3; ++slot) {
        // Resource images sit beside the file with an extension appended, so "level0" looks for
        // "level0.resG", "level0.res" and "level0.resS". One that is missing leaves its entry in
        // the group unset.
        const std::string imagePath = filePath + "." + kResourceImageExtensions[slot];
        if (IsFile(imagePath))
            group.images[slot] = std::make_shared<ResourceImage>(imagePath, slot == 2);
    }
    m_Streams[static_cast<size_t>(fileIndex)] = std::move(file);
    if (!m_Streams[static_cast<size_t>(fileIndex)]->OpenFromPath(
            filePath, group, kReadCacheBlockSize, static_cast<size_t>(m_CacheBlockCount), options,
            0)) {
        // The slot was filled before opening, so a failed file must be removed, or later calls
        // would return it as open.
        CloseStreamEntry(fileIndex);
        return nullptr;
    }
    RegisterFileExternals(fileIndex);
    return m_Streams[static_cast<size_t>(fileIndex)].get();
}

void PersistentManager::RegisterFileExternals(int32_t fileIndex) {
    // Inserting names may append file slots; index the arrays again after each insertion.
    const std::vector<ExternalReference> externals =
        m_Streams[static_cast<size_t>(fileIndex)]->GetExternals();
    // Local numbers follow the order of the externals, starting at 1. If file 5 lists two names
    // that get the indices 6 and 7, its maps hold 1 with 6 and 2 with 7.
    for (size_t k = 0; k < externals.size(); ++k) {
        const int32_t global = InsertPathName(externals[k].pathName, true);
        const int32_t local = static_cast<int32_t>(k + 1);
        FileMapSet(m_GlobalToLocal[static_cast<size_t>(fileIndex)], global, local);
        FileMapSet(m_LocalToGlobal[static_cast<size_t>(fileIndex)], local, global);
    }
    // Written last so that a file listing itself as an external still maps its own index to local
    // 0.
    FileMapSet(m_GlobalToLocal[static_cast<size_t>(fileIndex)], fileIndex, 0);
    FileMapSet(m_LocalToGlobal[static_cast<size_t>(fileIndex)], 0, fileIndex);
}

// Destroys the SerializedFile, so pointers to it become invalid. The slot, its path name and its
// maps remain; the unload methods clear the maps themselves.
void PersistentManager::CloseStreamEntry(int32_t fileIndex) {
    m_Streams[static_cast<size_t>(fileIndex)].reset();
}

SerializedFile* PersistentManager::GetSerializedFileForPath(const std::string& pathName) {
    // The returned file stays owned by its slot and is valid until that slot is closed or
    // replaced.
    return GetStreamEntry(InsertPathName(pathName, true));
}

bool PersistentManager::IsFileLoaded(const std::string& pathName) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Looks the name up without creating it, so asking neither adds a slot nor opens the file.
    const int32_t fileIndex = InsertPathName(pathName, false);
    return fileIndex != -1 && m_Streams[static_cast<size_t>(fileIndex)] != nullptr;
}

bool PersistentManager::LoadMemoryStream(const std::string& pathName,
                                         const std::vector<uint8_t*>& blocks, uint32_t offset,
                                         size_t size) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(pathName, true);
    auto& entry = m_Streams[static_cast<size_t>(fileIndex)];
    // Replaces and destroys a file already open in this slot, unlike the two loaders below, which
    // refuse.
    entry = std::make_unique<SerializedFile>();
    // The first value is kBuiltinResourceOption combined with the 0x100 used for other memory
    // streams.
    const uint32_t options = IsBuiltinResourceFile(pathName) ? 0x1000100 : 0x100;
    if (!entry->OpenFromMemoryBlocks(blocks, size, offset, options)) {
        CloseStreamEntry(fileIndex);
        return false;
    }
    // This may append slots and move the array, so the entry reference must not be used after it.
    RegisterFileExternals(fileIndex);
    std::lock_guard<std::recursive_mutex> streamLock(m_StreamPathsMutex);
    m_StreamPaths.insert(pathName);
    return true;
}

// Opens cacheFilePath but files it under pathName, the name by which other files refer to it.
bool PersistentManager::LoadStreamFromCacheFile(const std::string& pathName,
                                                const std::string& cacheFilePath) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(pathName, true);
    if (m_Streams[static_cast<size_t>(fileIndex)]) {
        // Refused rather than replaced: the open file may still be in use.
        LogMessage("Tryng to load a stream which is already loaded.", 0, "", __LINE__,
                   kLogModeError);
        return false;
    }
    if (!IsFile(cacheFilePath))
        return false;
    auto& entry = m_Streams[static_cast<size_t>(fileIndex)];
    entry = std::make_unique<SerializedFile>();
    if (!entry->OpenFromPath(cacheFilePath, ResourceImageGroup(), kReadCacheBlockSize,
                             static_cast<size_t>(m_CacheBlockCount), 0x100, 0)) {
        CloseStreamEntry(fileIndex);
        return false;
    }
    // The flag makes UnloadUnusedStreams keep the file. It is set before the externals are
    // registered, because that can grow m_Streams and leave the entry reference dangling.
    entry->SetIsStream(true);
    RegisterFileExternals(fileIndex);
    std::lock_guard<std::recursive_mutex> streamLock(m_StreamPathsMutex);
    m_StreamPaths.insert(pathName);
    return true;
}

// Works like LoadStreamFromCacheFile, but the caller chooses the options and the offset at which
// the serialized file begins. An occupied slot is refused without a message.
bool PersistentManager::LoadStreamFromBundleFile(const std::string& pathName,
                                                 const std::string& bundleFilePath,
                                                 uint32_t options, uint32_t offset) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(pathName, true);
    if (m_Streams[static_cast<size_t>(fileIndex)])
        return false;
    if (!IsFile(bundleFilePath))
        return false;
    auto& entry = m_Streams[static_cast<size_t>(fileIndex)];
    entry = std::make_unique<SerializedFile>();
    if (!entry->OpenFromPath(bundleFilePath, ResourceImageGroup(), kReadCacheBlockSize,
                             static_cast<size_t>(m_CacheBlockCount), options, offset)) {
        CloseStreamEntry(fileIndex);
        return false;
    }
    entry->SetIsStream(true);
    RegisterFileExternals(fileIndex);
    std::lock_guard<std::recursive_mutex> streamLock(m_StreamPathsMutex);
    m_StreamPaths.insert(pathName);
    return true;
}

bool PersistentManager::HasMemoryStream(const std::string& pathName) {
    // Takes just the path set's mutex, so a query does not wait for a load that is holding
    // m_Mutex.
    std::lock_guard<std::recursive_mutex> lock(m_StreamPathsMutex);
    return m_StreamPaths.count(pathName) != 0;
}

void PersistentManager::UnloadStream(const std::string& pathName) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(pathName, false);
    if (fileIndex == -1 || !m_Streams[static_cast<size_t>(fileIndex)])
        return;
    CloseStreamEntry(fileIndex);
    // The local numbers belong to the externals of the closed file. Another file loaded under this
    // name may list different ones, so stale entries must not survive. The file index itself
    // stays, and instance IDs mapped to it remain.
    m_GlobalToLocal[static_cast<size_t>(fileIndex)].clear();
    m_LocalToGlobal[static_cast<size_t>(fileIndex)].clear();
    std::lock_guard<std::recursive_mutex> streamLock(m_StreamPathsMutex);
    m_StreamPaths.erase(pathName);
}

void PersistentManager::UnloadUnusedStreams() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t index = 0; index < m_Streams.size(); ++index) {
        SerializedFile* file = m_Streams[index].get();
        if (file == nullptr)
            continue;
        // GetStreamEntry can reopen an ordinary file from its path name at the next use. Memory
        // files and streams were supplied by a Load call it cannot repeat, so they are kept.
        if (file->IsMemoryFile() || file->IsStream()) {
            ++kept;
            continue;
        }
        CloseStreamEntry(static_cast<int32_t>(index));
        m_GlobalToLocal[index].clear();
        m_LocalToGlobal[index].clear();
        ++unloaded;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: "
                 "%d / Dirty serialized files: %d)\n",
                 unloaded, kept, 0);
}

// --- path names ---

int32_t PathNamePersistentManager::InsertPathName(const std::string& pathName, bool create) {
    // The lower-case copy serves as the key, so "Level0" and "level0" share one index. Just A to Z
    // are folded; other bytes must match exactly.
    std::string lowered = pathName;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    auto found = m_PathIndex.find(lowered);
    if (found != m_PathIndex.end())
        return found->second;
    if (!create)
        return -1;
    // The name's position must equal the new slot's position in the arrays AddFileSlot grows, so
    // each new name adds exactly one slot.
    const int32_t index = static_cast<int32_t>(m_PathNames.size());
    m_PathIndex.emplace(lowered, index);
    // Keeps the first spelling seen, which is the one used to open the file where the file system
    // distinguishes case.
    m_PathNames.push_back(pathName);
    AddFileSlot();
    return index;
}

std::string PathNamePersistentManager::PathIndexToPathName(int32_t fileIndex) {
    // An unknown index gives an empty name, which GetStreamEntry takes to mean that there is
    // nothing to open.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_PathNames.size())
        return std::string();
    return m_PathNames[static_cast<size_t>(fileIndex)];
}
