#pragma once
// AssetBundle (class 142): the object inside a bundle's serialized files that names the
// bundle's contents (the container, several entries may share one name), the objects each
// of them needs loaded with it (the preload table), the main asset, and the records that let
// the player refuse a bundle built against other script or engine class layouts. Lookups by
// name and by script type, the main asset, asynchronous loads through the preload queue and
// unloading of the whole bundle.

#include "Core/BaseObject/NamedObject.h"
#include "Core/Seams/ScriptingHandles.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AsyncOperation;
class WebStreamData;

struct AssetInfo {
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    ObjectReference asset;
    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

struct AssetBundleScriptInfo {
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;
    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(className, "className");
        transfer.Transfer(nameSpace, "nameSpace");
        transfer.Transfer(assemblyName, "assemblyName");
        transfer.Transfer(hash, "hash");
    }
};

struct AssetBundleClassInfo {
    int32_t first = 0;
    uint32_t second = 0;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct AssetBundleContainerEntry {
    std::string first;
    AssetInfo second;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// One serialized file of a bundle file: its name, the offset of its first byte from the
// bundle's first byte, and its size.
struct AssetBundleFileRecord {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The files of a bundle opened from the bundle cache.
struct AssetBundleCachedFiles {
    int32_t version = 0;
    std::vector<std::string> names;
};

class AssetBundle : public NamedObject {
public:
    static constexpr int kClassID = 142;
    static constexpr int kVersion = 3;
    using Container = std::vector<AssetBundleContainerEntry>; // sorted by name, stable
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    AssetBundle(MemLabelId label, ObjectCreationMode mode);
    ~AssetBundle() override;
    int GetClassID() const override { return kClassID; }
    bool IsContainerLike() const override { return true; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // The entries of the lower-cased (ASCII) path; empty when none.
    Range GetPathRange(const std::string& path) const;
    Range GetAllRange() const { return {m_Container.begin(), m_Container.end()}; }
    // The first object of the name whose script class derives from `type`, or the first
    // component of that type of a listed game object; null when none.
    Object* LoadNamedObject(const std::string& name, ScriptingClassPtr type);
    void LoadAll(ScriptingClassPtr type, std::vector<Object*>& out);
    Object* GetMainAsset();
    void PreloadAsset(const AssetInfo& info);
    // Destroys the bundle (and, when asked, every loaded object of its files) and closes
    // its files. The bundle object is gone afterwards unless it has no file source.
    void Unload(bool unloadAllLoadedObjects);
    // A new reference: a done operation, or a queued preload of the entry's slice.
    AsyncOperation* LoadAsync(const std::string& name);

    // Keeps the container sorted by name with equal names in insertion order.
    void AddContainerEntry(const std::string& name, const AssetInfo& info);

    // Serialized fields.
    std::vector<ObjectReference> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<AssetBundleClassInfo> m_ClassCompatibility;
    uint32_t m_RuntimeCompatibility = 1;

    // Run-time sources of the bundle's files: the download it was opened from (one
    // reference held), the cache's file list and the bundle file's records (owned).
    WebStreamData* m_StreamData = nullptr;
    AssetBundleCachedFiles* m_CachedFiles = nullptr;
    std::vector<AssetBundleFileRecord>* m_FileRecords = nullptr;

private:
    void CollectObjects(Range range, ScriptingClassPtr type, bool firstOnly,
                        std::vector<Object*>& out);
    void SortContainer();
};

// ASCII A to Z lower-cased, other bytes unchanged.
std::string ToLowerAscii(const std::string& text);
