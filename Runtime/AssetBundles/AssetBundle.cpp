/*
 * Finds the objects of a loaded bundle by name and script type, loads what they depend on, and
 * takes the whole bundle down again. Lookups are binary searches over the container, so reading
 * and adding entries both have to keep it sorted. A found entry leads to its slice of the preload
 * table, which is resolved at once or handed to the preload queue. Unloading runs under the
 * preload lock in a fixed order: gather the file names, cut the objects' ties to the files,
 * destroy the bundle, then close the streams.
 */
#include "AssetBundles/AssetBundle.h"

#include "AssetBundles/AssetBundleScripting.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"
#include "Player/PreloadManager.h"
#include "Scene/DestroyObject.h"
#include "Serialize/TransferMacros.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamData.h"

#include <algorithm>
#include <set>

namespace {

constexpr unsigned kHideFlagsDontSave = 4;

// Compares names alone, so entries with equal names are equivalent and a search key can carry an
// empty AssetInfo.
bool EntryNameLess(const AssetBundleContainerEntry& a, const AssetBundleContainerEntry& b) {
    return a.first < b.first;
}

// The file-order names of the bundle's serialized files, from the first source it has.
bool CollectBundleFileNames(const AssetBundle& bundle, std::vector<std::string>& names,
                            bool& fromRecords) {
    fromRecords = false;
    if (bundle.m_StreamData != nullptr) {
        const FileStream* reader = bundle.m_StreamData->GetReader();
        // A reader of another kind is passed over, and the cached list or the file records are
        // tried instead.
        if (reader != nullptr && (reader->GetKind() == kCompressedFileStreamMemory ||
                                  reader->GetKind() == kUncompressedFileStream)) {
            for (const FileStreamEntry& entry : reader->GetEntries())
                names.push_back(entry.name);
            return true;
        }
    }
    if (bundle.m_CachedFiles != nullptr) {
        // The names are copied because Unload still needs them after it has destroyed the bundle,
        // which owns this list.
        names = bundle.m_CachedFiles->names;
        return true;
    }
    if (bundle.m_FileRecords != nullptr) {
        for (const AssetBundleFileRecord& record : *bundle.m_FileRecords)
            names.push_back(record.name);
        // Tells Unload that it has to take the records over from the bundle.
        fromRecords = true;
        return true;
    }
    return false;
}

} // namespace

std::string ToLowerAscii(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

AssetBundle::AssetBundle(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {
    Object::SetHideFlags(kHideFlagsDontSave);
}

// Drops the one stream reference the bundle holds and frees the lists it owns. Any of the three
// may be null.
AssetBundle::~AssetBundle() {
    if (m_StreamData != nullptr)
        m_StreamData->Release();
    delete m_CachedFiles;
    delete m_FileRecords;
}

// The base class has to be registered before this one names it as its parent; the check keeps it
// from being registered twice.
void AssetBundle::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "AssetBundle", sizeof(AssetBundle),
                    &ProduceObject<AssetBundle>, false);
}

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    SetTransferVersion(transfer, kVersion);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    TransferAsMap(transfer, m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    // GetPathRange needs the order of EntryNameLess, and what was read may be ordered differently,
    // so it is sorted before any lookup. Writing leaves the container untouched.
    if constexpr (TransferFunction::IsReading())
        SortContainer();
}

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

void AssetBundle::SortContainer() {
    std::stable_sort(m_Container.begin(), m_Container.end(), &EntryNameLess);
}

// The upper bound puts a new entry behind those of the same name: adding a second "b" to a, b, c
// gives a, b, b, c with the new one third. The name is stored as given, while GetPathRange
// lower-cases its key, so callers should pass names without ASCII capitals.
void AssetBundle::AddContainerEntry(const std::string& name, const AssetInfo& info) {
    AssetBundleContainerEntry entry{name, info};
    auto position = std::upper_bound(m_Container.begin(), m_Container.end(), entry, &EntryNameLess);
    m_Container.insert(position, std::move(entry));
}

// When nothing matches, both iterators point at the place where the name would go, so the range is
// empty. The iterators become invalid once the container changes.
AssetBundle::Range AssetBundle::GetPathRange(const std::string& path) const {
    AssetBundleContainerEntry key{ToLowerAscii(path), AssetInfo()};
    auto range = std::equal_range(m_Container.begin(), m_Container.end(), key, &EntryNameLess);
    return {range.first, range.second};
}

// Resolves the entry's slice of the preload table for the effect of loading; the results are
// dropped. The slice is cut to the table, in 64 bits so that index plus size cannot overflow.
// Index -2 with size 5 ends at 3 and resolves 0, 1 and 2; index 3 with size 10 in a table of four
// resolves only 3.
void AssetBundle::PreloadAsset(const AssetInfo& info) {
    const int64_t begin = info.preloadIndex;
    const int64_t end = begin + static_cast<int64_t>(info.preloadSize);
    for (int64_t index = std::max<int64_t>(begin, 0);
         index < end && index < static_cast<int64_t>(m_PreloadTable.size()); ++index)
        ResolveInstanceID(m_PreloadTable[static_cast<size_t>(index)].instanceID);
}

// Tests each entry twice: first the script class of the object's own wrapper, then, for a game
// object, its components. Without `firstOnly` one entry can therefore add two objects, the game
// object and a component. Entries that do not resolve are skipped.
void AssetBundle::CollectObjects(Range range, ScriptingClassPtr type, bool firstOnly,
                                 std::vector<Object*>& out) {
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    for (auto entry = range.first; entry != range.second; ++entry) {
        const int32_t id = entry->second.asset.instanceID;
        Object* object = ResolveInstanceID(id);
        if (object == nullptr)
            continue;
        ScriptingObjectPtr wrapper = bridge.InstanceIDToWrapper(id, 0);
        if (wrapper != nullptr) {
            ScriptingClassPtr klass = bridge.GetWrapperClass(wrapper);
            if (klass != nullptr && bridge.IsSubclassOf(klass, type)) {
                PreloadAsset(entry->second);
                out.push_back(object);
                if (firstOnly)
                    return;
            }
        }
        if (object->IsDerivedFrom(ClassID_GameObject)) {
            Component* component = AssetBundleScriptingSlot().Get().FindComponentOfType(
                *static_cast<GameObject*>(object), type);
            if (component != nullptr) {
                // The ID is kept across the preload and resolved again afterwards, so `out`
                // receives what the ID names once loading is done and not the earlier pointer.
                const int32_t componentID = component->GetInstanceID();
                PreloadAsset(entry->second);
                if (Object* resolved = ResolveInstanceID(componentID))
                    out.push_back(resolved);
                if (firstOnly)
                    return;
            }
        }
    }
}

// Entries that share the name are tried in insertion order until one fits the type.
Object* AssetBundle::LoadNamedObject(const std::string& name, ScriptingClassPtr type) {
    std::vector<Object*> found;
    CollectObjects(GetPathRange(name), type, true, found);
    return found.empty() ? nullptr : found.front();
}

void AssetBundle::LoadAll(ScriptingClassPtr type, std::vector<Object*>& out) {
    CollectObjects(GetAllRange(), type, false, out);
}

Object* AssetBundle::GetMainAsset() {
    // The slice is loaded only while the main asset is not in memory yet, and before the asset
    // itself is resolved.
    if (FindObjectByInstanceIDLocked(m_MainAsset.asset.instanceID) == nullptr &&
        m_MainAsset.preloadSize > 0)
        PreloadAsset(m_MainAsset);
    return ResolveInstanceID(m_MainAsset.asset.instanceID);
}

AsyncOperation* AssetBundle::LoadAsync(const std::string& name) {
    const AssetInfo* info = nullptr;
    // An empty name asks for the main asset. Any other name takes the first entry it has, without
    // regard to type.
    if (name.empty()) {
        info = &m_MainAsset;
    } else {
        Range range = GetPathRange(name);
        if (range.first != range.second)
            info = &range.first->second;
    }
    // An unknown name, an asset already in memory and an empty slice all give a finished
    // operation, so the caller never gets null but cannot tell these cases apart here.
    if (info == nullptr || FindObjectByInstanceIDLocked(info->asset.instanceID) != nullptr ||
        info->preloadSize <= 0)
        return CreateDoneOperation();
    auto* operation = new PreloadLevelOperation();
    operation->m_Mode = kLoadAssetBundleAssets;
    const int64_t begin = std::max<int32_t>(info->preloadIndex, 0);
    // The end is computed from the index before clamping, as in PreloadAsset: -2 with size 5
    // queues 0, 1 and 2, not five entries.
    const int64_t end = static_cast<int64_t>(info->preloadIndex) + info->preloadSize;
    for (int64_t index = begin; index < end && index < static_cast<int64_t>(m_PreloadTable.size());
         ++index)
        operation->m_PreloadList.push_back(m_PreloadTable[static_cast<size_t>(index)].instanceID);
    // The caller's reference; the queue takes its own.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    PreloadManager& preload = GetPreloadManager();
    // No guard object releases this lock, so each way out of the function has to unlock it, the
    // early return included.
    preload.LockPreloading();
    std::vector<std::string> names;
    bool fromRecords = false;
    if (!CollectBundleFileNames(*this, names, fromRecords)) {
        ONDRA_ERROR("Resource file has already been unloaded.");
        preload.UnlockPreloading();
        return;
    }
    std::vector<AssetBundleFileRecord>* records = nullptr;
    // Moves the records out of the bundle, so its destructor finds null and they are freed only
    // once, at the end.
    if (fromRecords)
        std::swap(records, m_FileRecords);

    PersistentManager* persistent = GetPersistentManager();
    const int32_t selfID = GetInstanceID();
    if (persistent != nullptr) {
        for (const std::string& name : names) {
            std::set<int32_t> ids;
            persistent->GetRemappedIDsOfFile(name, ids);
            // The bundle object is still in use and is destroyed last, so it is kept out of both
            // loops.
            ids.erase(selfID);
            if (unloadAllLoadedObjects) {
                // Each object is looked up again by ID, because destroying one may have taken
                // others in the set with it.
                for (int32_t id : ids)
                    if (Object* object = FindObjectByInstanceIDNoLock(id))
                        DestroyObjectHighLevel(object, true);
                // Destroying objects can change the file's mappings, so the IDs still left are
                // fetched afresh.
                ids.clear();
                persistent->GetRemappedIDsOfFile(name, ids);
                ids.erase(selfID);
            }
            // Without `unloadAllLoadedObjects` the loaded objects live on, but must lose their tie
            // to a file that is about to be closed.
            for (int32_t id : ids)
                persistent->MakeObjectUnpersistent(id, 0);
        }
        persistent->MakeObjectUnpersistent(selfID, 0);
    }
    DestroySingleObject(this); // `this` is gone from here on
    if (persistent != nullptr) {
        for (const std::string& name : names) {
            // From here only locals may be used, which is why the names and `persistent` were
            // fetched earlier.
            persistent->UnloadStream(name);
            persistent->RemoveFileMappings(name);
        }
    }
    delete records;
    preload.UnlockPreloading();
}
