#pragma once
// Shared by the asset-bundle tests: script classes standing for engine classes, and bundle
// main files built from objects made in memory and written with the engine's own transfer.

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundleScripting.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Player/PreloadData.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "SerializedFileWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace bundle_test {

// Script classes stand for engine classes: the class pointer encodes the class ID.
inline ScriptingClassPtr ClassOf(int classID) {
    // Adding one keeps class ID 0 from becoming a null pointer: 0 gives 0x10 and 1 gives 0x20.
    // ClassIDOf undoes this, so 0x20 gives 1 again, and a null class gives -1.
    return reinterpret_cast<ScriptingClassPtr>(static_cast<uintptr_t>(classID + 1) << 4);
}
inline int ClassIDOf(ScriptingClassPtr klass) {
    return static_cast<int>(reinterpret_cast<uintptr_t>(klass) >> 4) - 1;
}

class ClassIDBridge : public NullScriptingBridge {
public:
    ScriptingObjectPtr InstanceIDToWrapper(std::int32_t id, std::uint32_t) override {
        // The wrapper is the object itself; never dereferenced as a script object.
        return reinterpret_cast<ScriptingObjectPtr>(FindObjectByInstanceIDNoLock(id));
    }
    // Casts the wrapper straight back to the Object that InstanceIDToWrapper returned. That lookup
    // gives null for an ID with no live object, and such a wrapper must not be passed here, since
    // GetClassID is called on it.
    ScriptingClassPtr GetWrapperClass(ScriptingObjectPtr wrapper) override {
        return ClassOf(reinterpret_cast<Object*>(wrapper)->GetClassID());
    }
    bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) override {
        return IsDerivedFromClassID(ClassIDOf(klass), ClassIDOf(parent));
    }
};

class ClassIDScripting : public NullAssetBundleScripting {
public:
    Component* FindComponentOfType(GameObject& gameObject, ScriptingClassPtr type) override {
        return gameObject.QueryComponentOfClass(ClassIDOf(type));
    }
    // Linear search in which class name, namespace and assembly must all match exactly. The first
    // match wins if the list holds duplicates, and hash is left untouched when false is returned.
    bool FindScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                  const std::string& assemblyName, uint32_t& hash) override {
        for (const AssetBundleScriptInfo& script : scripts)
            if (script.className == className && script.nameSpace == nameSpace &&
                script.assemblyName == assemblyName) {
                hash = script.hash;
                return true;
            }
        return false;
    }
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<AssetBundleClassInfo> classes;
    // The hero's stored transform.
    Vector3f heroPosition = Vector3f::zero();
    Quaternionf heroRotation = Quaternionf::identity();
    Vector3f heroScale = Vector3f(1.0f, 1.0f, 1.0f);
};

// Builds one serialized file from objects made in memory under the file's name, so that
// references inside the file are written as (0, path ID).
class FileBuilder {
public:
    explicit FileBuilder(std::string name) : m_Name(std::move(name)) {
        // The writer has no objects yet, so this is an empty but well-formed file. Loading it
        // under m_Name lets the manager map path IDs of that name to instance IDs before the real
        // content exists.
        m_Header = m_Writer.Build();
        GetPersistentManager()->LoadMemoryStream(m_Name, {m_Header.data()}, 0, m_Header.size());
        m_FileIndex = GetPersistentManager()->InsertPathName(m_Name, false);
    }
    int32_t ID(int32_t pathID) const {
        return GetPersistentManager()->InstanceIDFromPathAndLocalID(m_Name, pathID);
    }
    // The cast to T is unchecked, so classID must be the ID of T or of a class derived from it.
    // Only the ID pair is recorded, and Build looks the object up again through it.
    template <class T> T* Create(int32_t pathID, int classID) {
        Object* object =
            CreateObjectFromClassID(classID, ID(pathID), kMemBaseObject, kCreateObjectDefault);
        m_Objects.emplace_back(pathID, classID);
        return static_cast<T*>(object);
    }
    // Call once, after all objects are linked: it destroys them, and the write loop dereferences
    // each lookup without a null check.
    std::vector<uint8_t> Build() {
        PersistentManager& persistent = *GetPersistentManager();
        // The file must be active while objects are written, so that references to its own objects
        // come out as local ones. The pop below ends that state before anything is destroyed.
        persistent.PushActiveFile(m_FileIndex);
        for (auto [pathID, classID] : m_Objects) {
            std::vector<uint8_t> bytes;
            WriteObjectToBytes(*FindObjectByInstanceIDNoLock(ID(pathID)), bytes,
                               kTransferReadWriteFromSerializedFile);
            m_Writer.AddObject(pathID, classID, std::move(bytes));
        }
        persistent.PopActiveFile();
        // Game objects go first, through the high-level path, while their components still exist.
        // The next loop deletes what is left, and looks every ID up afresh because an object may
        // already have gone with its game object.
        for (auto [pathID, classID] : m_Objects)
            if (classID == ClassID_GameObject)
                if (Object* object = FindObjectByInstanceIDNoLock(ID(pathID)))
                    DestroyObjectHighLevel(object);
        for (auto [pathID, classID] : m_Objects)
            if (Object* object = FindObjectByInstanceIDNoLock(ID(pathID)))
                DeleteObjectInternal(object);
        // Drops the placeholder stream and the name's mappings, so the temporary registration does
        // not outlive the build. The returned bytes come from the writer and do not depend on
        // either.
        persistent.UnloadStream(m_Name);
        persistent.RemoveFileMappings(m_Name);
        return m_Writer.Build();
    }

private:
    std::string m_Name;
    serialized_file_writer::SerializedFileWriter m_Writer;
    // Held as a member so that the bytes given to LoadMemoryStream stay in place until Build
    // unloads the stream.
    std::vector<uint8_t> m_Header;
    int32_t m_FileIndex = -1;
    // Path ID and class ID of each object, in creation order, which is also the order in which
    // they are written.
    std::vector<std::pair<int32_t, int32_t>> m_Objects;
};

// Path IDs must be unique within the file, because each one maps to a single instance ID.
constexpr int32_t kBundlePathID = 1;
constexpr int32_t kHelmetPathID = 10; // "assets/helmet" (written "Assets/Helmet" by scripts)
constexpr int32_t kHelmetTexturePathID = 11;
constexpr int32_t kSecondHelmetPathID = 12;
constexpr int32_t kShieldPathID = 13; // key with a capital letter: never found by name
constexpr int32_t kHeroPathID = 20;   // game object with a transform at 21
constexpr int32_t kHeroTransformPathID = 21;

struct BundleContent {
    // When false, the file holds only the six asset objects, and the scripts, classes and
    // runtimeCompatibility below are ignored.
    bool withBundleObject = true;
    uint32_t runtimeCompatibility = 1;
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<AssetBundleClassInfo> classes;
    // The hero's stored transform.
    Vector3f heroPosition = Vector3f::zero();
    Quaternionf heroRotation = Quaternionf::identity();
    Vector3f heroScale = Vector3f(1.0f, 1.0f, 1.0f);
};

inline std::vector<uint8_t> BuildMainFile(const std::string& name, const BundleContent& content) {
    FileBuilder file(name);
    // PreloadData serves here simply as an object that can carry a name.
    auto named = [&](int32_t pathID, const char* assetName) {
        file.Create<PreloadData>(pathID, PreloadData::kClassID)->SetName(assetName);
    };
    named(kHelmetPathID, "Helmet");
    named(kHelmetTexturePathID, "HelmetTexture");
    named(kSecondHelmetPathID, "HelmetToo");
    named(kShieldPathID, "Shield");
    auto* hero = file.Create<GameObject>(kHeroPathID, ClassID_GameObject);
    auto* transform = file.Create<Transform>(kHeroTransformPathID, Transform::kClassID);
    hero->SetName("Hero");
    hero->SetSelfActiveInternal(true);
    // Links the two objects before Build, so the written game object refers to its transform.
    hero->AddComponentInternal(transform);
    transform->SetLocalValuesInternal(content.heroPosition, content.heroRotation,
                                      content.heroScale);
    if (content.withBundleObject) {
        auto* bundle = file.Create<AssetBundle>(kBundlePathID, AssetBundle::kClassID);
        // The helmet's entry {0, 2} covers both slots of this table, the texture at 0 and the
        // helmet itself at 1. Entries with {0, 0} cover no slots.
        bundle->m_PreloadTable = {{file.ID(kHelmetTexturePathID)}, {file.ID(kHelmetPathID)}};
        bundle->AddContainerEntry("assets/helmet", AssetInfo{0, 2, {file.ID(kHelmetPathID)}});
        bundle->AddContainerEntry("assets/hero", AssetInfo{0, 0, {file.ID(kHeroPathID)}});
        // Repeats the key of the first entry on purpose, but points to path ID 12 instead of 10,
        // giving two assets under one name.
        bundle->AddContainerEntry("assets/helmet", AssetInfo{0, 0, {file.ID(kSecondHelmetPathID)}});
        bundle->AddContainerEntry("Assets/Shield", AssetInfo{0, 0, {file.ID(kShieldPathID)}});
        bundle->m_MainAsset = AssetInfo{0, 2, {file.ID(kHelmetPathID)}};
        bundle->m_ScriptCompatibility = content.scripts;
        bundle->m_ClassCompatibility = content.classes;
        bundle->m_RuntimeCompatibility = content.runtimeCompatibility;
    }
    return file.Build();
}

} // namespace bundle_test
