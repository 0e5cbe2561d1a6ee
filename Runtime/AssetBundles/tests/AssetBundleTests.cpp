// Asset bundles opened from uncompressed bundle files that the tests write with the
// project's serialized-file writer and the engine's own write transfer.

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundleLoading.h"
#include "AssetBundles/AssetBundleScripting.h"
#include "AssetBundles/AssetBundlesModule.h"
#include "AssetBundles/WWW.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Player/AsyncOperation.h"
#include "Player/BuildSettings.h"
#include "Player/PreloadData.h"
#include "Player/PreloadManager.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "WebStreams/WebStreamData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <unistd.h>

#include "BundleTestSupport.h"

namespace {

using namespace bundle_test;

// Appends the value with its highest byte first: 0x01020304 becomes 01 02 03 04.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
// Overwrites four bytes that must already exist, in the same byte order as PutU32. BuildBundle
// uses it for fields whose values are known only after later parts are laid out.
void PutU32At(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
// The closing NUL makes a text take its length plus one byte; the directory offsets in BuildBundle
// count on that.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// One file inside a bundle: the name goes into the directory, the bytes into the data behind it.
struct BundleFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Settings for writing odd or damaged bundles. The overrides change only the number stored in a
// field, while the real layout stays as it is, so the bundle makes a false claim about itself. A
// negative override means the true value; the 64-bit type leaves room for each 32-bit number,
// 0xFFFFFFF0 included.
struct BundleLayout {
    std::string signature = "OndraRaw";
    uint32_t streamVersion = 3;
    uint32_t levelCount = 1;
    int64_t headerSizeOverride = -1;
    int64_t directorySizeOverride = -1;
    int64_t completeSizeOverride = -1;
};

// An "OndraRaw" bundle: the 43-byte head, the level table, S and D, the directory at H,
// the files after the directory (16-byte aligned).
std::vector<uint8_t> BuildBundle(const std::vector<BundleFile>& files,
                                 const BundleLayout& layout = BundleLayout()) {
    std::vector<uint8_t> out;
    PutText(out, layout.signature);
    PutU32(out, layout.streamVersion);
    PutText(out, "3.x.x");
    PutText(out, "4.6.6p1");
    PutU32(out, 0);
    // The header size is known only after the level table and the padding, so its place is
    // remembered and filled in at the end.
    const size_t headerSizeAt = out.size();
    PutU32(out, 0);
    PutU32(out, 1);
    PutU32(out, layout.levelCount);
    // 9 bytes of signature, 4 of version, 6 and 8 of version texts and four numbers of 4 bytes
    // make 43. A signature of another length would break this, which is why the tests swap in one
    // of eight letters too.
    EXPECT_EQ(out.size(), 43u);
    // Each level takes two numbers, 8 bytes; their values stay 0 here.
    for (uint32_t i = 0; i < layout.levelCount; ++i) {
        PutU32(out, 0);
        PutU32(out, 0);
    }
    const size_t completeSizeAt = out.size();
    PutU32(out, 0);
    PutU32(out, 0);
    // Pads the header to a multiple of 4. With one level it is 43 + 8 + 8 = 59 bytes and becomes
    // 60; with three it is 75 and becomes 76.
    while (out.size() % 4 != 0)
        out.push_back(0);
    const uint32_t headerSize = static_cast<uint32_t>(out.size());
    std::vector<uint8_t> directory;
    PutU32(directory, static_cast<uint32_t>(files.size()));
    for (const BundleFile& file : files) {
        PutText(directory, file.name);
        // Position and size are placeholders until the length of the whole directory is known.
        PutU32(directory, 0);
        PutU32(directory, 0);
    }
    // Positions count from the start of the directory, and the first file begins at the next
    // multiple of 16. A single file named "CAB-good" gives a directory of 4 + 9 + 8 = 21 bytes, so
    // its data starts at 32 after 11 filler bytes.
    size_t dataPosition = (directory.size() + 15) / 16 * 16;
    // Walks the directory a second time, starting behind the file count. For "CAB-x" the name
    // takes 6 bytes, so its position is written at 10 and its size at 14.
    size_t entryAt = 4;
    std::vector<uint8_t> data(dataPosition - directory.size(), 0);
    for (const BundleFile& file : files) {
        entryAt += file.name.size() + 1;
        PutU32At(directory, entryAt, static_cast<uint32_t>(dataPosition));
        PutU32At(directory, entryAt + 4, static_cast<uint32_t>(file.bytes.size()));
        entryAt += 8;
        data.insert(data.end(), file.bytes.begin(), file.bytes.end());
        dataPosition += file.bytes.size();
        // The filler keeps `dataPosition` in step with the bytes really appended; the size stored
        // above leaves it out.
        while (dataPosition % 16 != 0) {
            data.push_back(0);
            ++dataPosition;
        }
    }
    const uint32_t directorySize = static_cast<uint32_t>(directory.size());
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), data.begin(), data.end());
    // All sizes are patched last. The complete size counts the whole output from the first byte of
    // the header, while the directory size leaves out the filler behind the directory.
    PutU32At(out, headerSizeAt,
             layout.headerSizeOverride >= 0 ? uint32_t(layout.headerSizeOverride) : headerSize);
    PutU32At(out, completeSizeAt,
             layout.completeSizeOverride >= 0 ? uint32_t(layout.completeSizeOverride)
                                              : uint32_t(out.size()));
    PutU32At(out, completeSizeAt + 4,
             layout.directorySizeOverride >= 0 ? uint32_t(layout.directorySizeOverride)
                                               : directorySize);
    return out;
}

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the real folder name over the X characters in
        // place.
        char pattern[] = "/tmp/bundle-test-XXXXXX";
        m_Folder = ::mkdtemp(pattern);
        EngineWorldOptions options;
        options.modules = {&AssetBundlesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_BridgeInstall = std::make_unique<ScopedServiceInstall<ScriptingBridge>>(
            ScriptingBridgeSlot(), m_Bridge);
        m_ScriptingInstall = std::make_unique<ScopedServiceInstall<AssetBundleScripting>>(
            AssetBundleScriptingSlot(), m_Scripting);
    }
    void TearDown() override {
        ReleasePreloadManager();
        m_ScriptingInstall.reset();
        m_BridgeInstall.reset();
        std::vector<Object*> objects;
        {
            // The lock covers only the collecting; its block ends before the deletions begin.
            ObjectIDMapLock lock;
            FindObjectsOfClass(ClassID_Object, &objects, false);
        }
        for (Object* object : objects)
            DeleteObjectLocked(object);
        m_World.reset();
        const std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Replaces a file of the same name, which the loops that reuse one path depend on. The
    // temporary stream is closed at the end of its statement, so the bytes are on disk before the
    // path is returned.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = m_Folder + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A bundle with a single serialized file, whose directory name and internal name agree.
    std::string WriteStandardBundle(const std::string& fileName, const std::string& mainName,
                                    const BundleContent& content = BundleContent()) {
        return Write(fileName, BuildBundle({{mainName, BuildMainFile(mainName, content)}}));
    }
    // Instance IDs are handed out at run time, so expectations ask for the ID of a file and path
    // ID rather than naming a fixed number.
    int32_t IDIn(const std::string& file, int32_t pathID) {
        return GetPersistentManager()->InstanceIDFromPathAndLocalID(file, pathID);
    }
    // The cast is unchecked, so only pass objects that derive from NamedObject. Null becomes a
    // text, which lets a comparison fail with a message instead of crashing.
    std::string ObjectName(Object* object) {
        return object == nullptr ? "(null)" : static_cast<NamedObject*>(object)->GetName();
    }

    EngineLogCapture log;
    ClassIDBridge m_Bridge;
    ClassIDScripting m_Scripting;
    std::string m_Folder;

private:
    std::unique_ptr<EngineWorld> m_World;
    std::unique_ptr<ScopedServiceInstall<ScriptingBridge>> m_BridgeInstall;
    std::unique_ptr<ScopedServiceInstall<AssetBundleScripting>> m_ScriptingInstall;
};

TEST_F(AssetBundleTest, MalformedBundleFilesAreRefusedWithTheirMessage) {
    const std::vector<uint8_t> good = BuildBundle({{"CAB-good", BuildMainFile("CAB-good", {})}});
    // One damaged bundle and the message it must give. The bytes come from a function so that they
    // are built inside the loop, under the row's trace label.
    struct Case {
        const char* label;
        std::function<std::vector<uint8_t>()> bytes;
        uint32_t offset;
        const char* message; // empty: refused without a message
    };
    const std::vector<Case> cases = {
        {"offset not a multiple of 4", [&] { return good; }, 2, "must be a multiple of '4d'"},
        {"exactly offset + 43 bytes",
         [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 43); }, 0, "is too small!"},
        {"web signature",
         [&] {
             // The other signature is just as long, so all fields stay in place and only the id is
             // wrong.
             BundleLayout layout;
             layout.signature = "OndraWeb";
             return BuildBundle({{"CAB-x", {1, 2, 3}}}, layout);
         },
         0, "expected id 'OndraRaw', got 'OndraWeb'"},
        {"no files", [&] { return BuildBundle({}); }, 0, "is not a valid asset bundle."},
        {"lower-case cab",
         [&] {
             // The name check minds capitals: "CAB-x" gets past it in the rows below, "cab-x" does
             // not.
             return BuildBundle({{"cab-x", {1, 2, 3}}});
         },
         0, "is not a valid asset bundle."},
        {"header beyond the file",
         [&] {
             BundleLayout layout;
             // Far beyond the file but still positive as a signed 32-bit number, so a check for
             // negative sizes alone would miss it.
             layout.headerSizeOverride = 0x7FFFFFF0;
             return BuildBundle({{"CAB-x", {1}}}, layout);
         },
         0, "Error while reading asset bundle header in file"},
        {"directory beyond the bundle",
         [&] {
             BundleLayout layout;
             // Added to the 60-byte header in 32 bits this would wrap round to 44 and look
             // harmless, so the bounds check has to withstand the overflow.
             layout.directorySizeOverride = 0xFFFFFFF0u;
             return BuildBundle({{"CAB-x", {1}}}, layout);
         },
         0, "Failed to parsed asset bundle header"},
        {"complete size beyond the file",
         [&] {
             BundleLayout layout;
             // Claims 256 MiB, while the file written here has 108 bytes.
             layout.completeSizeOverride = 0x10000000;
             return BuildBundle({{"CAB-x", {1}}}, layout);
         },
         0, "File is too small!"},
        {"level table beyond the header",
         [&] {
             BundleLayout layout;
             // The table of 1000 levels needs 8000 bytes, but the header claims to end at 64, so
             // reading the table has to stop at the claimed end.
             layout.levelCount = 1000;
             layout.headerSizeOverride = 64;
             return BuildBundle({{"CAB-x", {1}}}, layout);
         },
         0, ""},
        {"header shorter than its first read",
         [&] {
             BundleLayout layout;
             // Less than the 43 bytes of the fixed head.
             layout.headerSizeOverride = 40;
             return BuildBundle({{"CAB-x", {1}}}, layout);
         },
         0, ""},
        {"directory entry past its block",
         [&] {
             BundleLayout layout;
             // Six bytes hold the file count and two letters of the name, so the entry runs out
             // before the name has ended.
             layout.directorySizeOverride = 6;
             return BuildBundle({{"CAB-x", {1}}}, layout);
         },
         0, "Failed to parsed asset bundle header"},
        {"file that is not serialized",
         [&] {
             // The container itself is sound here; only the file within it can't be opened as a
             // serialized file.
             return BuildBundle({{"CAB-x", std::vector<uint8_t>(64, 0xAB)}});
         },
         0, "not built with the right version or build target."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        const std::string path = Write("bad.bundle", c.bytes());
        EXPECT_EQ(LoadAssetBundleFromFile(path, c.offset), nullptr);
        // An empty message asks for silence: the refusal must then log nothing whatsoever.
        if (*c.message != 0)
            EXPECT_EQ(log.Count(c.message), 1);
        else
            EXPECT_TRUE(log.Logs().empty());
        EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-x"));
    }
    log.Clear();
    // One byte more than the row with 43 bytes. This passes the size check and is refused later
    // for another reason, which pins the limit from both sides.
    std::vector<uint8_t> oneMore(good.begin(), good.begin() + 44);
    EXPECT_EQ(LoadAssetBundleFromFile(Write("short.bundle", oneMore), 0), nullptr);
    EXPECT_EQ(log.Count("is too small!"), 0);
    EXPECT_EQ(LoadAssetBundleFromFile(m_Folder + "/missing.bundle", 0), nullptr);
}

TEST_F(AssetBundleTest, AnOffsetBundleOpensAndItsContentsLoadByNameAndType) {
    // Sixteen foreign bytes come before the bundle, so the load works only if each position inside
    // it is taken relative to the given offset.
    std::vector<uint8_t> bytes(16, 0xEE);
    const std::vector<uint8_t> bundleBytes =
        BuildBundle({{"CAB-main", BuildMainFile("CAB-main", {})}});
    bytes.insert(bytes.end(), bundleBytes.begin(), bundleBytes.end());
    const std::string path = Write("offset.bundle", bytes);
    AssetBundle* bundle = LoadAssetBundleFromFile(path, 16);
    ASSERT_NE(bundle, nullptr) << (log.Logs().empty() ? "" : log.Logs().front().message);
    EXPECT_TRUE(bundle->IsContainerLike());
    EXPECT_EQ(bundle->GetInstanceID(), IDIn("CAB-main", kBundlePathID));
    ASSERT_NE(bundle->m_FileRecords, nullptr);
    ASSERT_EQ(bundle->m_FileRecords->size(), 1u);
    EXPECT_EQ(bundle->m_FileRecords->front().name, "CAB-main");

    // Two entries of one name in file order; capitals in the asked name are lowered.
    AssetBundle::Range range = bundle->GetPathRange("Assets/HELMET");
    ASSERT_EQ(std::distance(range.first, range.second), 2);
    EXPECT_EQ(range.first->second.asset.instanceID, IDIn("CAB-main", kHelmetPathID));
    EXPECT_EQ(std::next(range.first)->second.asset.instanceID,
              IDIn("CAB-main", kSecondHelmetPathID));
    EXPECT_EQ(bundle->GetPathRange("assets/shield").first,
              bundle->GetPathRange("assets/shield").second);

    EXPECT_EQ(ObjectName(bundle->LoadNamedObject("assets/helmet", ClassOf(ClassID_NamedObject))),
              "Helmet");
    // Loading the helmet resolved its preload slice: the texture is in memory.
    EXPECT_NE(FindObjectByInstanceIDNoLock(IDIn("CAB-main", kHelmetTexturePathID)), nullptr);
    // The name exists, but neither of its entries gives a Transform, so the type filter leaves
    // nothing.
    EXPECT_EQ(bundle->LoadNamedObject("assets/helmet", ClassOf(Transform::kClassID)), nullptr);
    EXPECT_EQ(bundle->LoadNamedObject("assets/missing", ClassOf(ClassID_Object)), nullptr);

    // The game object and then its transform; the first match is the game object alone.
    std::vector<Object*> all;
    bundle->LoadAll(ClassOf(ClassID_Object), all);
    std::vector<int32_t> ids;
    for (Object* object : all)
        ids.push_back(object->GetInstanceID());
    // The whole list is compared, so the order and the absence of duplicates are checked along
    // with the contents.
    EXPECT_EQ(ids, (std::vector<int32_t>{
                       IDIn("CAB-main", kShieldPathID), IDIn("CAB-main", kHelmetPathID),
                       IDIn("CAB-main", kSecondHelmetPathID), IDIn("CAB-main", kHeroPathID),
                       IDIn("CAB-main", kHeroTransformPathID)}));
    EXPECT_EQ(bundle->LoadNamedObject("assets/hero", ClassOf(ClassID_Object))->GetInstanceID(),
              IDIn("CAB-main", kHeroPathID));
    EXPECT_EQ(bundle->LoadNamedObject("assets/hero", ClassOf(Transform::kClassID))->GetInstanceID(),
              IDIn("CAB-main", kHeroTransformPathID));
    EXPECT_EQ(ObjectName(bundle->GetMainAsset()), "Helmet");

    // Unloading without the loaded objects keeps them alive, detached from the file.
    Object* helmet = FindObjectByInstanceIDNoLock(IDIn("CAB-main", kHelmetPathID));
    const int32_t helmetID = helmet->GetInstanceID();
    bundle->Unload(false);
    // The same pointer under the same ID shows that the object itself survived and was not
    // replaced by a copy.
    EXPECT_EQ(FindObjectByInstanceIDNoLock(helmetID), helmet);
    EXPECT_FALSE(helmet->IsPersistent());
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-main"));

    // Loading the name again from a new bundle loads a new object.
    AssetBundle* again = LoadAssetBundleFromFile(path, 16);
    ASSERT_NE(again, nullptr);
    Object* newHelmet = again->LoadNamedObject("assets/helmet", ClassOf(ClassID_NamedObject));
    ASSERT_NE(newHelmet, nullptr);
    // The old helmet is still alive, so a different address proves a second object and can't come
    // from reused memory.
    EXPECT_NE(newHelmet, helmet);
    const int32_t newHelmetID = newHelmet->GetInstanceID();
    // This unload takes only what the second bundle loaded. The first helmet was detached earlier
    // and no longer belongs to any bundle file, so it must stay.
    again->Unload(true);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(newHelmetID), nullptr);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(helmetID), helmet);
}

// A bundle's objects read on demand are repaired before they wake: a hero stored with values
// that are not finite comes out of the bundle with them mended, the repair logged once.
TEST_F(AssetBundleTest, StoredDamageIsRepairedBeforeTheObjectWakes) {
    // Values as stored in the file, the values wanted after loading, and the number of repair
    // messages.
    struct Row {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        Vector3f wantPosition;
        Quaternionf wantRotation;
        Vector3f wantScale;
        // Counts log lines, not mended values: the second row has damage in rotation and scale and
        // still expects 1.
        int repairs;
    };
    // In position and scale only the bad component becomes 0, so (2, -INFINITY, 2) turns into (2,
    // 0, 2). A damaged rotation is replaced whole by the identity (0, 0, 0, 1). The last row is
    // healthy and must come through unchanged and without a message.
    const Row rows[] = {
        {Vector3f(NAN, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), Vector3f(0, 2, 3),
         Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), 1},
        {Vector3f(1, 2, 3), Quaternionf(INFINITY, NAN, 0, 0), Vector3f(2, -INFINITY, 2),
         Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 0, 2), 1},
        {Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), Vector3f(1, 2, 3),
         Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        BundleContent content;
        content.heroPosition = row.position;
        content.heroRotation = row.rotation;
        content.heroScale = row.scale;
        const std::string path = WriteStandardBundle("hero.bundle", "CAB-hero", content);
        // The log is not cleared between rows, so each row compares the counts before and after
        // its own load.
        const int before = log.Count("CheckConsistency: Transform values that are not finite");
        AssetBundle* bundle = LoadAssetBundleFromFile(path, 0);
        ASSERT_NE(bundle, nullptr);
        auto* transform = static_cast<Transform*>(
            bundle->LoadNamedObject("assets/hero", ClassOf(Transform::kClassID)));
        ASSERT_NE(transform, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(transform->GetLocalPosition()[i], row.wantPosition[i]) << i;
            EXPECT_EQ(transform->GetLocalScale()[i], row.wantScale[i]) << i;
            // The world position is computed from the local values, so it shows that no damaged
            // number got into derived data.
            EXPECT_TRUE(std::isfinite(transform->GetPosition()[i])) << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(transform->GetLocalRotation()[i], row.wantRotation[i]) << i;
        EXPECT_EQ(log.Count("CheckConsistency: Transform values that are not finite") - before,
                  row.repairs);
        // The next row uses the same inner file name, and its load would be refused while this one
        // is open.
        bundle->Unload(true);
    }
}

// Unloading every loaded object of a bundle whose prefab is a hierarchy, its transforms before
// their game objects in instance-ID order: every object goes, none refused, the file closed.
TEST_F(AssetBundleTest, UnloadingAllLoadedObjectsTakesHierarchiesWhole) {
    // Each transform has a lower path ID than its game object, which should give it the lower
    // instance ID as well. That order is the hard case when objects are destroyed one by one.
    constexpr int32_t kRigTransform = 30, kRig = 31, kArmTransform = 32, kArm = 33;
    FileBuilder file("CAB-rig");
    auto* rigTransform = file.Create<Transform>(kRigTransform, Transform::kClassID);
    auto* rig = file.Create<GameObject>(kRig, ClassID_GameObject);
    auto* armTransform = file.Create<Transform>(kArmTransform, Transform::kClassID);
    auto* arm = file.Create<GameObject>(kArm, ClassID_GameObject);
    rig->SetName("Rig");
    arm->SetName("Arm");
    rig->AddComponentInternal(rigTransform);
    arm->AddComponentInternal(armTransform);
    armTransform->SetParent(rigTransform, kDisableTransformMessage);
    auto* bundleObject = file.Create<AssetBundle>(kBundlePathID, AssetBundle::kClassID);
    // Only the rig's transform is named in the container; the other three objects are reached by
    // their IDs.
    bundleObject->AddContainerEntry("assets/rig", AssetInfo{0, 0, {file.ID(kRigTransform)}});
    const std::string path = Write("rig.bundle", BuildBundle({{"CAB-rig", file.Build()}}));

    AssetBundle* bundle = LoadAssetBundleFromFile(path, 0);
    ASSERT_NE(bundle, nullptr);
    // The transforms take their instance IDs before their game objects.
    const std::vector<int32_t> ids = {IDIn("CAB-rig", kRigTransform), IDIn("CAB-rig", kRig),
                                      IDIn("CAB-rig", kArmTransform), IDIn("CAB-rig", kArm)};
    // Resolving an ID reads its object from the file. Unload(true) destroys loaded objects, so all
    // four must be in memory for the check to mean anything.
    for (int32_t id : ids)
        ASSERT_NE(ResolveInstanceID(id), nullptr);
    // Preconditions rather than results: if the IDs were given out in another order, the unload
    // would no longer meet transforms first.
    ASSERT_LT(ids[0], ids[1]);
    ASSERT_LT(ids[2], ids[3]);
    auto* loadedArm = static_cast<Transform*>(ResolveInstanceID(ids[2]));
    // The hierarchy must have survived the loading, or two separate objects would be unloaded
    // instead of a parent with a child.
    ASSERT_EQ(loadedArm->GetParent(), ResolveInstanceID(ids[0]));

    bundle->Unload(true);
    for (int32_t id : ids)
        EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr) << id;
    // This is what a refused attempt to destroy a transform ahead of its game object would log.
    EXPECT_EQ(log.Count("Can't destroy Transform component"), 0);
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-rig"));
}

TEST_F(AssetBundleTest, ASecondLoadOfOneFileIsRefusedUntilTheFirstIsUnloaded) {
    const std::string path = WriteStandardBundle("twice.bundle", "CAB-twice");
    AssetBundle* first = LoadAssetBundleFromFile(path, 0);
    ASSERT_NE(first, nullptr);
    // Refused because the first bundle still has "CAB-twice" open; the conflict is about the files
    // inside, not about the path on disk.
    EXPECT_EQ(LoadAssetBundleFromFile(path, 0), nullptr);
    EXPECT_EQ(log.Count("can't be loaded because another asset bundle with the same files are "
                        "already loaded."),
              1);
    first->Unload(true);
    // The same path loads again, which shows that the unload freed the inner name.
    AssetBundle* second = LoadAssetBundleFromFile(path, 0);
    ASSERT_NE(second, nullptr);
    second->Unload(true);
}

TEST_F(AssetBundleTest, IncompatibleBundlesAreRefusedAndLeaveNothingOpen) {
    // The scripts this runtime knows, each with its name, namespace, assembly and hash. The rows
    // below store bundles with equal, different or unknown ones.
    m_Scripting.scripts = {{"Hero", "Game", "Assembly-CSharp", 0x11},
                           {"Foe", "", "Assembly-CSharp", 0x22}};
    // A null error means that the bundle must load; `warnings` counts the single script
    // mismatches.
    struct Case {
        const char* label;
        BundleContent content;
        const char* error;
        int warnings;
    };
    // Each differing script logs its own warning, 0x12 against 0x11 and 0x23 against 0x22, but the
    // bundle gets one closing error. "Ghost" is not known here, so there is no hash to compare it
    // with and it does no harm.
    const std::vector<Case> cases = {
        {"no bundle object", BundleContent{false, 1, {}},
         "is not compatible with this newer version of the Ondra runtime", 0},
        {"run time 0", BundleContent{true, 0, {}},
         "is not compatible with this newer version of the Ondra runtime", 0},
        {"two script mismatches",
         BundleContent{
             true,
             1,
             {{"Hero", "Game", "Assembly-CSharp", 0x12}, {"Foe", "", "Assembly-CSharp", 0x23}}},
         "references scripts that are not compatible", 2},
        {"absent and matching scripts pass",
         BundleContent{true, 1, {{"Ghost", "", "X", 1}, {"Hero", "Game", "Assembly-CSharp", 0x11}}},
         nullptr, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        // Every row gets its own inner name, so a file left open by one row can't disturb the
        // next.
        const std::string main = "CAB-compat" + std::to_string(index++);
        const std::string path = WriteStandardBundle(main + ".bundle", main, c.content);
        AssetBundle* bundle = LoadAssetBundleFromFile(path, 0);
        EXPECT_EQ(log.Count("serialization hash does not match"), c.warnings);
        if (c.error == nullptr) {
            ASSERT_NE(bundle, nullptr);
            bundle->Unload(true);
        } else {
            EXPECT_EQ(bundle, nullptr);
            EXPECT_EQ(log.Count(c.error), 1);
        }
        // Holds for both outcomes: a refused bundle closes its file itself, a loaded one has just
        // been unloaded.
        EXPECT_FALSE(GetPersistentManager()->IsFileLoaded(main));
    }
    EXPECT_EQ(log.Count("Supported: 00000011, loading: 00000012"), 0);
}

TEST_F(AssetBundleTest, EngineClassHashesAreCheckedAgainstTheBuildSettings) {
    BuildSettings* settings = CreateObjectOfClass<BuildSettings>(BuildSettings::kClassID);
    ASSERT_NE(settings, nullptr);
    // The hashes that the runtime supports. Classes missing from this list are not compared, which
    // is why NamedObject with 0x99 passes below.
    settings->runtimeClassHashes = {{ClassID_GameObject, 0x31u}, {Transform::kClassID, 0x32u}};
    // The loader reads the settings from the manager context, so they have to be installed there
    // before the first load.
    SetManagerInContext(kBuildSettings, settings);
    struct Case {
        const char* label;
        std::vector<AssetBundleClassInfo> classes;
        int warnings; // 0: the bundle loads
    };
    const std::vector<Case> cases = {
        {"matching and unlisted classes pass",
         {{ClassID_GameObject, 0x31u}, {ClassID_NamedObject, 0x99u}},
         0},
        {"two mismatches", {{ClassID_GameObject, 0x41u}, {Transform::kClassID, 0x42u}}, 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        const std::string main = "CAB-classes" + std::to_string(index++);
        BundleContent content;
        content.classes = c.classes;
        AssetBundle* bundle =
            LoadAssetBundleFromFile(WriteStandardBundle(main + ".bundle", main, content), 0);
        // One warning for each mismatched class, but a single closing error for the bundle, as
        // checked further down.
        EXPECT_EQ(log.Count("class serialization hash does not match"), c.warnings);
        if (c.warnings == 0) {
            ASSERT_NE(bundle, nullptr);
            bundle->Unload(true);
        } else {
            EXPECT_EQ(bundle, nullptr);
            // Hashes are printed as eight hexadecimal digits, so 0x31 appears as 00000031.
            EXPECT_EQ(log.Count("GameObject class serialization hash does not match. Supported: "
                                "00000031, loading: 00000041"),
                      1);
            EXPECT_EQ(log.Count("contains run-time classes of incompatible version"), 1);
        }
        EXPECT_FALSE(GetPersistentManager()->IsFileLoaded(main));
    }
    // TearDown deletes the settings object along with all others, so the context must not keep
    // pointing to it.
    SetManagerInContext(kBuildSettings, nullptr);
}

TEST_F(AssetBundleTest, OldStreamVersionsStillReadTheSizesAfterTheLevelTable) {
    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        BundleLayout layout;
        layout.streamVersion = version;
        // Three levels put the sizes at byte 67, where one level would put them at 51. A reader
        // that did not step over the whole table would take level data for sizes.
        layout.levelCount = 3;
        const std::string main = "CAB-v" + std::to_string(version);
        AssetBundle* bundle = LoadAssetBundleFromFile(
            Write(main + ".bundle", BuildBundle({{main, BuildMainFile(main, {})}}, layout)), 0);
        ASSERT_NE(bundle, nullptr);
        bundle->Unload(true);
    }
}

TEST_F(AssetBundleTest, AFailingSecondFileClosesTheFirst) {
    // The first file is sound and opens; the second is 64 bytes that are no serialized file. The
    // failure therefore comes when something is already open and has to be undone.
    const std::string path =
        Write("broken.bundle", BuildBundle({{"CAB-first", BuildMainFile("CAB-first", {})},
                                            {"CAB-second", std::vector<uint8_t>(64, 0xAB)}}));
    EXPECT_EQ(LoadAssetBundleFromFile(path, 0), nullptr);
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-first"));
    // Another bundle with the same inner name must now load, which it could not if the first file
    // had stayed open.
    const std::string good = WriteStandardBundle("good.bundle", "CAB-first");
    AssetBundle* bundle = LoadAssetBundleFromFile(good, 0);
    ASSERT_NE(bundle, nullptr);
    bundle->Unload(true);
}

TEST_F(AssetBundleTest, LoadAsyncQueuesTheSliceOrAnswersADoneOperation) {
    const std::string path = WriteStandardBundle("async.bundle", "CAB-async");
    AssetBundle* bundle = LoadAssetBundleFromFile(path, 0);
    ASSERT_NE(bundle, nullptr);
    // A missing name and an entry with an empty slice: done, never queued.
    for (const char* name : {"assets/missing", "assets/hero"}) {
        AsyncOperation* done = bundle->LoadAsync(name);
        EXPECT_TRUE(done->IsDone());
        EXPECT_EQ(done->GetProgress(), 1.0f);
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
        // An operation that is done from the start still carries a reference for the caller to
        // give back.
        done->Release();
    }
    AsyncOperation* operation = bundle->LoadAsync("");
    // There are objects to preload for this request, so it goes through the queue. The wait below
    // works the queue off before the results are checked.
    EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    // The texture was not asked for by name; finding it in memory shows that the preload slice was
    // read.
    EXPECT_NE(FindObjectByInstanceIDNoLock(IDIn("CAB-async", kHelmetTexturePathID)), nullptr);
    operation->Release();
    // The main asset is in memory now: a done operation.
    AsyncOperation* again = bundle->LoadAsync("Assets/Helmet");
    EXPECT_TRUE(again->IsDone());
    again->Release();
    bundle->Unload(true);
    // The unload also takes objects that were brought in by asynchronous loading.
    EXPECT_EQ(FindObjectByInstanceIDNoLock(IDIn("CAB-async", kHelmetPathID)), nullptr);
}

// A stored bundle file is also a stored web stream: the download decodes into memory blocks.
WebStreamData* Download(const std::vector<uint8_t>& bytes) {
    // The caller owns the one reference this gives. All bytes are fed in a single call marked as
    // the end, and Join waits for the decoding thread, so the result can be read without a race.
    auto* stream = new WebStreamData("", 0, 0);
    stream->Feed(bytes.data(), bytes.size(), true);
    stream->Join();
    EXPECT_EQ(stream->GetError(), "");
    return stream;
}

TEST_F(AssetBundleTest, FinishedDownloadsOpenAsBundlesThatKeepTheirStream) {
    WebStreamData* stream = Download(BuildBundle({{"CAB-web", BuildMainFile("CAB-web", {})}}));
    AssetBundle* bundle = LoadAssetBundleFromMemory(stream, "http://host/web.bundle");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->m_StreamData, stream);
    // One reference is the download's and one the bundle's, so either side may let go first.
    EXPECT_EQ(stream->GetReferenceCount(), 2);
    // The same stream gives back the bundle already made from it; this is not the conflict
    // reported for a second stream or file with the same contents.
    EXPECT_EQ(LoadAssetBundleFromMemory(stream, "http://host/web.bundle"), bundle);
    EXPECT_EQ(ObjectName(bundle->LoadNamedObject("assets/helmet", ClassOf(ClassID_NamedObject))),
              "Helmet");
    bundle->Unload(true);
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-web"));
    // Unloading the bundle drops its reference, and only the test's own is left.
    EXPECT_EQ(stream->GetReferenceCount(), 1);
    stream->Release();

    struct Case {
        const char* label;
        std::vector<BundleFile> files;
        const char* error;
    };
    // The rows fail at successive stages: an empty directory, a wrong first name, a file that
    // can't be opened, and a file that opens but holds no bundle object.
    const std::vector<Case> cases = {
        {"no entries", {}, "The ondra3d file is not a valid asset bundle."},
        {"other first name", {{"level0", {1, 2}}}, "The ondra3d file is not a valid asset bundle."},
        {"not serialized",
         {{"CAB-bad", std::vector<uint8_t>(64, 0xAB)}},
         "can't be loaded because it was not built with the right version"},
        {"no bundle object",
         {{"CAB-none", BuildMainFile("CAB-none", BundleContent{false, 1, {}})}},
         "is not compatible with this newer version of the Ondra runtime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        WebStreamData* download = Download(BuildBundle(c.files));
        EXPECT_EQ(LoadAssetBundleFromMemory(download, "http://host/x"), nullptr);
        EXPECT_EQ(log.Count(c.error), 1);
        // A refused load must hand back what it took: any reference left behind would keep the
        // decoded download in memory.
        EXPECT_EQ(download->GetReferenceCount(), 1);
        for (const BundleFile& file : c.files)
            EXPECT_FALSE(GetPersistentManager()->IsFileLoaded(file.name));
        download->Release();
    }
    EXPECT_EQ(LoadAssetBundleFromMemory(nullptr, "none"), nullptr);
}

TEST_F(AssetBundleTest, ADownloadMayNameItsStreamedLevelSecond) {
    // The first name has no bundle prefix, the second does. Opening from disk refuses this pair,
    // while a finished download is accepted on its second name.
    const std::vector<BundleFile> files = {
        {"level-extra", BuildMainFile("level-extra", {})},
        {"BuildPlayer-Arena", BuildMainFile("BuildPlayer-Arena", {})}};
    const std::vector<uint8_t> bytes = BuildBundle(files);
    EXPECT_EQ(LoadAssetBundleFromFile(Write("second.bundle", bytes), 0), nullptr);
    EXPECT_EQ(log.Count("is not a valid asset bundle."), 1);

    WebStreamData* stream = Download(bytes);
    AssetBundle* bundle = LoadAssetBundleFromMemory(stream, "http://host/arena");
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(GetPersistentManager()->IsFileLoaded("BuildPlayer-Arena"));

    log.Clear();
    // A second stream of the same bytes is needed, because asking again with the first would just
    // return its bundle.
    WebStreamData* again = Download(bytes);
    EXPECT_EQ(LoadAssetBundleFromMemory(again, "http://host/again"), nullptr);
    EXPECT_EQ(log.Count("The asset bundle 'http://host/again' can't be loaded because another "
                        "asset bundle with the same files are already loaded"),
              1);
    // The text for files on disk ends with a full stop here and the one for downloads does not, so
    // this shows that only the download's message was logged.
    EXPECT_EQ(log.Count("are already loaded."), 0);
    again->Release();
    bundle->Unload(true);
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("level-extra"));
    stream->Release();
}

TEST_F(AssetBundleTest, MutatedBundleHeadersAreRefusedCleanly) {
    const std::vector<uint8_t> good = BuildBundle({{"CAB-fuzz", BuildMainFile("CAB-fuzz", {})}});
    // The fixed seed repeats the same 200 rounds on every run, so a failing round can be
    // reproduced.
    std::mt19937 random(99);
    const std::string path = m_Folder + "/fuzz.bundle";
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = good;
        // Between one and four bytes are overwritten. They lie in the first 120: the 60-byte
        // header, the directory with its filler up to 92, and the first 28 bytes of the serialized
        // file.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[random() % 120] = static_cast<uint8_t>(random());
        Write("fuzz.bundle", bytes);
        // Loading is allowed to succeed, since a byte may get its old value or not matter. What
        // counts is that no round crashes or leaves the file open.
        if (AssetBundle* bundle = LoadAssetBundleFromFile(path, 0))
            bundle->Unload(true);
        EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("CAB-fuzz"));
    }
}

// Global because the clean-up is a plain function pointer that can't capture anything; the test
// sets it back to 0 before use.
int g_WaitCleanups = 0;
void CountWaitCleanup(void*) {
    ++g_WaitCleanups;
}
// The test ends its waits without a delayed-call pass, so the resume function only has to exist.
void NoResume(Object*, void*) {}

TEST_F(AssetBundleTest, ACoroutineWaitHoldsTheRequestUntilItsCleanUp) {
    // A refused header ends the request at once, without a transfer.
    WWW* request = WWW::Create("http://127.0.0.1:1/", nullptr, 0, {{"A", "\n"}}, false, 0, 0);
    auto* owner = CreateObjectOfClass<PreloadData>(PreloadData::kClassID);
    g_WaitCleanups = 0;
    // Without the delayed-call manager the wait ends at once.
    request->SetCoroutineCallback(&NoResume, owner, nullptr, &CountWaitCleanup);
    EXPECT_EQ(g_WaitCleanups, 1);
    // The wait took a reference and gave it back within the call, so the count is 1 again and the
    // request is still usable.
    EXPECT_EQ(request->GetReferenceCount(), 1);
    EXPECT_EQ(log.Count("can't be waited for"), 1);

    SetManagerInContext(kDelayedCallManager,
                        CreateObjectFromClassID(DelayedCallManager::kClassID, 0, kMemBaseObject,
                                                kCreateObjectDefault));
    request->SetCoroutineCallback(&NoResume, owner, nullptr, &CountWaitCleanup);
    EXPECT_EQ(request->GetReferenceCount(), 2);
    request->Release(); // the script object lets go; the wait keeps the request
    EXPECT_EQ(request->GetReferenceCount(), 1);
    // Clearing the manager runs the clean-up of the pending wait, which drops the last reference
    // and deletes the request. It must not be used after this line.
    GetDelayedCallManager().ClearAll();
    EXPECT_EQ(g_WaitCleanups, 2);
    Object* manager = GetManagerFromContext(kDelayedCallManager);
    // Taken out of the context before it is destroyed, so that nothing can look up a dead manager.
    SetManagerInContext(kDelayedCallManager, nullptr);
    DestroySingleObject(manager);
    DestroySingleObject(owner);
}

TEST_F(AssetBundleTest, TheBundleObjectRoundTripsThroughItsTransfer) {
    auto* bundle = CreateObjectOfClass<AssetBundle>(AssetBundle::kClassID);
    EXPECT_EQ(bundle->GetHideFlags(), 4u);
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
    bundle->AddContainerEntry("b", AssetInfo{1, 2, {0}});
    bundle->AddContainerEntry("a", AssetInfo{3, 4, {0}});
    bundle->AddContainerEntry("b", AssetInfo{5, 6, {0}});
    std::vector<int32_t> order;
    for (auto it = bundle->GetAllRange().first; it != bundle->GetAllRange().second; ++it)
        order.push_back(it->second.preloadIndex);
    // Entries are sorted by key, and equal keys keep the order in which they were added. The entry
    // "a" therefore comes first with 3, followed by the two "b" entries with 1 and 5.
    EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 5}));
    DestroySingleObject(bundle);
}

// A key stored with a capital letter is found by no name, only by collecting every object of a
// type; a bundle with no source of file names (its files already gone) is not unloaded.
TEST_F(AssetBundleTest, CapitalKeysAreOnlyCollectedAndABundleWithoutFilesStays) {
    auto* bundle = CreateObjectOfClass<AssetBundle>(AssetBundle::kClassID);
    auto* capital = CreateObjectOfClass<PreloadData>(PreloadData::kClassID);
    capital->SetName("Capital");
    auto* plain = CreateObjectOfClass<PreloadData>(PreloadData::kClassID);
    plain->SetName("Plain");
    bundle->AddContainerEntry("assets/Capital", AssetInfo{0, 0, {capital->GetInstanceID()}});
    bundle->AddContainerEntry("assets/plain", AssetInfo{0, 0, {plain->GetInstanceID()}});

    // The asked name is lowered to "assets/capital" in all three cases, and that never equals the
    // stored "assets/Capital", not even when the spelling asked for is exact.
    for (const char* asked : {"assets/Capital", "assets/capital", "ASSETS/CAPITAL"}) {
        const AssetBundle::Range range = bundle->GetPathRange(asked);
        EXPECT_EQ(range.first, range.second) << asked;
        EXPECT_EQ(bundle->LoadNamedObject(asked, ClassOf(ClassID_Object)), nullptr) << asked;
    }
    EXPECT_EQ(bundle->LoadNamedObject("Assets/Plain", ClassOf(ClassID_Object)), plain);
    std::vector<Object*> all;
    bundle->LoadAll(ClassOf(ClassID_Object), all);
    // Keys are ordered by byte value, and a capital C sorts before a small p, so the capital entry
    // comes first.
    EXPECT_EQ(all, (std::vector<Object*>{capital, plain}));

    const int32_t bundleID = bundle->GetInstanceID();
    bundle->Unload(true);
    EXPECT_EQ(log.Count("Resource file has already been unloaded."), 1);
    // The bundle and its objects are left as they were; the preload lock is free again.
    EXPECT_EQ(FindObjectByInstanceIDNoLock(bundleID), bundle);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(capital->GetInstanceID()), capital);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    // Only the bundle is destroyed here; the two objects it listed are left for TearDown to
    // collect.
    DestroySingleObject(bundle);
}

} // namespace
