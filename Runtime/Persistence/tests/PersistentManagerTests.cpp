/*
 * Checks how the persistent manager turns a path name plus a path ID into an instance ID, and how
 * objects, references and streams are then found through that ID. The fixture builds small
 * serialized files with the writer, and loading goes through the same ID lookup and resolve step
 * as ordinary references do. Several tests expect exact IDs, so the order of their lookups
 * matters: each first lookup of a new pair uses up an ID. Names and IDs can be registered before
 * the file they refer to is written or opened.
 */
#include "TestSupport.h"

#include "Persistence/PersistentManager.h"
#include "Persistence/SerializedFile.h"
#include "SerializedFileWriter.h"

using namespace serialized_file_writer;

namespace {
class PersistentManagerTest : public PersistenceTest {
protected:
    PersistentManager& Manager() { return *GetPersistentManager(); }

    // Writes "name" with the given assets (path ID -> asset) and externals.
    void WriteFile(const std::string& name, std::vector<std::pair<int32_t, TestAsset*>> assets,
                   const std::vector<std::string>& externals = {}) {
        SerializedFileWriter writer;
        // The order of the externals fixes their numbers in stored references: file ID 1 is the
        // first one added. EncodeForFile gets the same list below, so both sides count alike.
        for (const std::string& external : externals)
            writer.AddExternal(external);
        for (auto& [pathID, asset] : assets)
            writer.AddObject(pathID, TestAsset::kClassID, EncodeForFile(name, externals, *asset));
        WriteBytes(name, writer.Build());
    }

    // Asking for an ID does not need the object to exist, so a missing object shows up only as a
    // null result of the resolve. The cast is unchecked: the path ID must belong to a TestAsset.
    TestAsset* Load(const std::string& path, int32_t pathID) {
        return static_cast<TestAsset*>(
            ResolveInstanceID(Manager().InstanceIDFromPathAndLocalID(path, pathID)));
    }
};
} // namespace

TEST_F(PersistentManagerTest, PathNamesCompareWithoutASCIICaseAndKeepTheirFirstSpelling) {
    // The flag decides whether an unknown name is added. With false the call is a pure lookup and
    // gives -1 for a name not registered yet.
    const int32_t index = Manager().InsertPathName("Level0.Assets", true);
    EXPECT_EQ(Manager().InsertPathName("level0.assets", false), index);
    EXPECT_EQ(Manager().PathIndexToPathName(index), "Level0.Assets");
    EXPECT_EQ(Manager().InsertPathName("unknown", false), -1);
    EXPECT_EQ(Manager().InsertPathName("LEVEL0.ASSETS", true), index);
}

TEST_F(PersistentManagerTest, InstanceIDsAreAllocatedInPairsAndReservedAboveTenThousand) {
    // IDs handed out for file objects are even and rise by two. Asking again for a known pair
    // returns its old ID and adds no mapping, hence 2, 4, 2 and a count of two.
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("a", 1), 2);
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("a", 2), 4);
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("a", 1), 2);
    EXPECT_EQ(Manager().GetRemapper().GetMappingCount(), 2u);
    Manager().ReserveLowInstanceIDs();
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("b", 1), 10002);
    // A second reservation changes nothing, since 10002 is already above the reserved range; the
    // next ID is 10004.
    Manager().ReserveLowInstanceIDs();
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("b", 2), 10004);
    // An object that comes from no file gets a negative ID, and the reservation holds on that side
    // too.
    Object* runtime = NewObject(TestAsset::kClassID, 0, 0);
    EXPECT_EQ(runtime->GetInstanceID(), -10002);
}

TEST_F(PersistentManagerTest, PreallocatedRangesAreArithmeticAndBounded) {
    Remapper& remapper = Manager().GetRemapper();
    remapper.SetHighestInstanceID(20000);
    // The range starts one step above the highest ID, at 20000 + 2. An ID inside it is base + 2 *
    // pathID, so path ID 7 gives 20002 + 14 = 20016.
    ASSERT_TRUE(remapper.SetPreallocatedRange(3, 10));
    EXPECT_EQ(remapper.GetPreallocatedBase(), 20002);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 7), 20016);
    // Path IDs outside the range, below zero or past the 10 asked for, give 0 instead of an ID
    // belonging to something else.
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, -1), 0);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 11), 0);
    ObjectIdentifier identifier;
    // The way back is arithmetic as well, (20016 - 20002) / 2 = 7, which is why no mapping is
    // stored and why clearing the range makes the same ID unknown.
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(20016, identifier));
    EXPECT_EQ(identifier.serializedFileIndex, 3);
    EXPECT_EQ(identifier.pathID, 7);
    EXPECT_EQ(remapper.GetMappingCount(), 0u);
    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(20016, identifier));
    // Only 15 values remain above this one, while 100 path IDs at two apiece need about 200. The
    // refused request must leave the highest ID as it was.
    remapper.SetHighestInstanceID(0x7FFFFFF0);
    EXPECT_FALSE(remapper.SetPreallocatedRange(3, 100));
    EXPECT_EQ(remapper.GetHighestInstanceID(), 0x7FFFFFF0);
    EXPECT_TRUE(HasLog("pass the largest instance ID"));
}

TEST_F(PersistentManagerTest, StoredReferencesTranslateThroughTheActiveFile) {
    WriteFile("level.assets", {}, {"shared.assets"});
    // Opening the file registers its name and externals; without it the plain lookup below would
    // have no index to return.
    ASSERT_NE(Manager().GetSerializedFileForPath("level.assets"), nullptr);
    const int32_t level = Manager().InsertPathName("level.assets", false);
    // Stored file IDs mean something only relative to the active file: 0 is that file itself and 1
    // its first external. The push is matched by the pop below.
    Manager().PushActiveFile(level);
    // Path ID 0 is the null reference.
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(2, 0), 0);
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(0, 5),
              Manager().InstanceIDFromPathAndLocalID("level.assets", 5));
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(1, 3),
              Manager().InstanceIDFromPathAndLocalID("shared.assets", 3));
    // File ID 9 lies beyond the single external, so the reference reads as null.
    EXPECT_EQ(Manager().LocalIdentifierToInstanceID(9, 3), 0);
    // A reference to a file the active file does not know yet becomes a new external.
    const int32_t other = Manager().InstanceIDFromPathAndLocalID("other.assets", 4);
    // Starting from -1 shows that both outputs are written, also for an unknown ID, which must
    // come back as 0 and 0.
    int32_t fileID = -1;
    int32_t pathID = -1;
    Manager().InstanceIDToLocalIdentifier(other, fileID, pathID);
    // The file already had one external, so the added one takes number 2.
    EXPECT_EQ(fileID, 2);
    EXPECT_EQ(pathID, 4);
    Manager().InstanceIDToLocalIdentifier(12345, fileID, pathID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 0);
    Manager().PopActiveFile();
    // The new external was appended to the file's own list and stays there after the file stops
    // being active.
    EXPECT_EQ(Manager().GetSerializedFileForPath("level.assets")->GetExternals().back().pathName,
              "other.assets");
}

TEST_F(PersistentManagerTest, ObjectsLoadOnDemandAndReferencesResolveAcrossFiles) {
    TestAsset sharedAsset;
    FillSampleAsset(sharedAsset);
    sharedAsset.m_Name = "shared";
    WriteFile("shared.assets", {{1, &sharedAsset}});

    TestAsset first;
    TestAsset second;
    first.m_Name = "first";
    second.m_Name = "second";
    // IDs are taken before level.assets exists; encoding the asset turns them back into file and
    // path IDs for storage.
    first.m_Ref.SetInstanceID(Manager().InstanceIDFromPathAndLocalID("level.assets", 2));
    first.m_Refs = {PPtr<TestAsset>(Manager().InstanceIDFromPathAndLocalID("shared.assets", 1)),
                    PPtr<TestAsset>(Manager().InstanceIDFromPathAndLocalID("shared.assets", 9))};
    WriteFile("level.assets", {{1, &first}, {2, &second}}, {"shared.assets"});

    TestAsset* loaded = Load("level.assets", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Name, "first");
    EXPECT_EQ(loaded->awakeModes, std::vector<int>{1});
    EXPECT_TRUE(loaded->IsPersistent());
    // Loading the first object did not require its references to be loaded by hand: resolving one
    // loads its target.
    TestAsset* sibling = loaded->m_Ref.Resolve();
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->m_Name, "second");
    ASSERT_EQ(loaded->m_Refs.size(), 2u);
    TestAsset* shared = loaded->m_Refs[0].Resolve();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->m_Name, "shared");
    // Another spelling of the path leads to the same ID, so one object is not loaded twice under
    // two names.
    EXPECT_EQ(shared->GetInstanceID(), Manager().InstanceIDFromPathAndLocalID("SHARED.assets", 1));
    EXPECT_EQ(loaded->m_Refs[1].Resolve(), nullptr); // path ID 9 is not in the file
    EXPECT_TRUE(Manager().IsObjectAvailable(loaded->GetInstanceID()));
    EXPECT_FALSE(Manager().IsObjectAvailable(loaded->m_Refs[1].GetInstanceID()));
    EXPECT_EQ(Manager().GetClassIDOfObjectInFile("level.assets", 2), TestAsset::kClassID);
    EXPECT_EQ(Manager().GetClassIDOfObjectInFile("level.assets", 3), -1);
    // Even the reference to the absent path ID 9 resolves to null without a log message.
    EXPECT_TRUE(log.empty());
}

TEST_F(PersistentManagerTest, ReloadFromDiskRereadsAnExistingObject) {
    TestAsset asset;
    asset.m_Int = 5;
    WriteFile("level.assets", {{1, &asset}});
    TestAsset* loaded = Load("level.assets", 1);
    ASSERT_NE(loaded, nullptr);
    // Changed in memory only; the file still holds 5.
    loaded->m_Int = 77;
    // The reread fills the existing object, so the pointer stays valid, and awake runs a second
    // time with the same mode.
    EXPECT_TRUE(Manager().ReloadFromDisk(*loaded));
    EXPECT_EQ(loaded->m_Int, 5);
    EXPECT_EQ(loaded->awakeModes, (std::vector<int>{1, 1}));
    Object* runtime = NewObject(TestAsset::kClassID, 0, 0);
    EXPECT_FALSE(Manager().ReloadFromDisk(*runtime));
    EXPECT_TRUE(HasLog("Trying to reload asset from disk that is not stored on disk"));
}

TEST_F(PersistentManagerTest, DestroyingAPersistentObjectMarksItDestroyedInItsFile) {
    TestAsset asset;
    WriteFile("level.assets", {{1, &asset}, {2, &asset}});
    TestAsset* loaded = Load("level.assets", 1);
    ASSERT_NE(loaded, nullptr);
    // Taken now because the object is gone after the destroy call.
    const int32_t id = loaded->GetInstanceID();
    DestroySingleObject(loaded);
    EXPECT_FALSE(Manager().GetSerializedFileForPath("level.assets")->HasLiveObject(1));
    ObjectIdentifier identifier;
    EXPECT_FALSE(Manager().GetRemapper().InstanceIDToIdentifier(id, identifier));

    Object* runtime = NewObject(TestAsset::kClassID, 0, 0);
    const size_t mappings = Manager().GetRemapper().GetMappingCount();
    // The object has no mapping to a file, so there is nothing to remove and the count stays the
    // same.
    Manager().MakeObjectUnpersistent(runtime->GetInstanceID(), 1);
    EXPECT_EQ(Manager().GetRemapper().GetMappingCount(), mappings);
    const int32_t unloadedID = Manager().InstanceIDFromPathAndLocalID("level.assets", 2);
    // With 0 as the second argument only the ID mapping goes; the object stays live in the file,
    // unlike after the destroy above.
    Manager().MakeObjectUnpersistent(unloadedID, 0);
    EXPECT_FALSE(Manager().GetRemapper().InstanceIDToIdentifier(unloadedID, identifier));
    EXPECT_TRUE(Manager().GetSerializedFileForPath("level.assets")->HasLiveObject(2));
}

TEST_F(PersistentManagerTest, PathRemapsKeepTheFirstTargetAndOpenBuiltinFilesAsBuiltin) {
    Manager().SetPathRemap("a", "b");
    // The same key in another case, so the first target stays.
    Manager().SetPathRemap("A", "c");
    EXPECT_EQ(Manager().RemapPathName("a"), "b");
    Manager().SetPathRemap("a", "");
    EXPECT_EQ(Manager().RemapPathName("a"), DataPath("a"));

    TestAsset asset;
    WriteFile("builtin.resources", {{1, &asset}});
    Manager().SetPathRemap("library/ondra default resources", DataPath("builtin.resources"));
    SerializedFile* file = Manager().GetSerializedFileForPath("Library/Ondra Default Resources");
    ASSERT_NE(file, nullptr);
    // This option bit marks a built-in file.
    EXPECT_TRUE(file->GetOptions() & 0x1000000);
    EXPECT_TRUE(IsBuiltinResourceFile("LIBRARY/ondra_web_old"));
    // One trailing character is enough to break the match.
    EXPECT_FALSE(IsBuiltinResourceFile("library/ondra default resources2"));
}

TEST_F(PersistentManagerTest, NamesOutsideTheDataFolderAreRefused) {
    TestAsset asset;
    // The file really exists, so the refusals below come from its place and not from a failed
    // open.
    WriteFile("inside.assets", {{1, &asset}});
    // The folder must exist before a file can be written into it further down.
    ASSERT_EQ(system(("mkdir -p " + DataPath("data")).c_str()), 0);
    Manager().AddAllowedRoot(DataPath("data"));
    const char* names[] = {"inside.assets", "data/../inside.assets", "/etc/passwd",
                           "data/./../../inside.assets"};
    for (const char* name : names) {
        // Cleared for each name, so that an earlier message cannot satisfy the check.
        log.clear();
        EXPECT_EQ(Manager().GetSerializedFileForPath(name), nullptr) << name;
        EXPECT_TRUE(HasLog("outside the data folder")) << name;
    }
    WriteFile("data/level.assets", {{1, &asset}});
    // Doubled slashes and single dots are resolved before the check, so a name that ends up inside
    // the root still opens.
    EXPECT_NE(Manager().GetSerializedFileForPath("data//./level.assets"), nullptr);
}

TEST_F(PersistentManagerTest, StreamsOpenCloseAndReopenWithTheirOldIDs) {
    TestAsset asset;
    asset.m_Int = 3;
    WriteFile("disk.assets", {{1, &asset}});
    WriteFile("cache.bin", {{1, &asset}});
    SerializedFileWriter writer;
    writer.AddObject(4, TestAsset::kClassID, AssetBytes(asset));
    std::vector<uint8_t> memory = writer.Build();
    // The buffer is longer than the file in it, which is why the real length is passed separately
    // when loading.
    memory.resize(102400);

    ASSERT_NE(Manager().GetSerializedFileForPath("disk.assets"), nullptr);
    ASSERT_TRUE(Manager().LoadMemoryStream("archive:/bundle/stream", {memory.data()}, 0,
                                           writer.Build().size()));
    EXPECT_TRUE(Manager().HasMemoryStream("archive:/bundle/stream"));
    const int32_t streamID = Manager().InstanceIDFromPathAndLocalID("archive:/bundle/stream", 4);
    TestAsset* fromStream = static_cast<TestAsset*>(ResolveInstanceID(streamID));
    ASSERT_NE(fromStream, nullptr);
    EXPECT_EQ(fromStream->m_Int, 3);

    // Only disk.assets is dropped: the memory stream counts as in use until it is unloaded by
    // name.
    Manager().UnloadUnusedStreams();
    EXPECT_TRUE(HasLog("Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / "
                       "Dirty serialized files: 0)\n"));
    EXPECT_FALSE(Manager().IsFileLoaded("disk.assets"));
    EXPECT_TRUE(Manager().IsFileLoaded("archive:/bundle/stream"));

    Manager().UnloadStream("archive:/bundle/stream");
    EXPECT_FALSE(Manager().IsFileLoaded("archive:/bundle/stream"));
    EXPECT_FALSE(Manager().HasMemoryStream("archive:/bundle/stream"));
    ASSERT_TRUE(Manager().LoadMemoryStream("archive:/bundle/stream", {memory.data()}, 0,
                                           writer.Build().size()));
    // Unloading closed the stream but kept its ID mapping, so references held from before remain
    // valid after the reload.
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("archive:/bundle/stream", 4), streamID);

    EXPECT_TRUE(Manager().LoadStreamFromCacheFile("cached", DataPath("cache.bin")));
    EXPECT_TRUE(Manager().GetSerializedFileForPath("cached")->IsStream());
    // The name is already taken by the load above, and a loaded stream is not replaced.
    EXPECT_FALSE(Manager().LoadStreamFromCacheFile("cached", DataPath("cache.bin")));
    EXPECT_TRUE(HasLog("Tryng to load a stream which is already loaded."));
    EXPECT_FALSE(Manager().LoadStreamFromCacheFile("missing", DataPath("missing.bin")));

    // 64 filler bytes stand before the inner file, matching the offset of 64 given to the loader.
    std::vector<uint8_t> bundle(64, 0xEE);
    const std::vector<uint8_t> inner = writer.Build();
    bundle.insert(bundle.end(), inner.begin(), inner.end());
    WriteBytes("bundle.bin", bundle);
    EXPECT_TRUE(Manager().LoadStreamFromBundleFile("cab", DataPath("bundle.bin"), 0, 64));
    EXPECT_FALSE(Manager().LoadStreamFromBundleFile("cab", DataPath("bundle.bin"), 0, 64));
    TestAsset* fromBundle = static_cast<TestAsset*>(
        ResolveInstanceID(Manager().InstanceIDFromPathAndLocalID("cab", 4)));
    ASSERT_NE(fromBundle, nullptr);
    EXPECT_EQ(fromBundle->m_Int, 3);

    EXPECT_TRUE(Manager().RemoveFileMappings("cab"));
    EXPECT_FALSE(Manager().RemoveFileMappings("never seen"));
    std::set<int32_t> ids;
    Manager().GetRemappedIDsOfFile("archive:/bundle/stream", ids);
    // Path ID 4 was looked up twice but has one ID, and removing the mappings of "cab" left this
    // file's alone.
    EXPECT_EQ(ids, std::set<int32_t>{streamID});
}

TEST_F(PersistentManagerTest, OpeningAFileRegistersItsExternalsAsNewFileIndexes) {
    TestAsset asset;
    SerializedFileWriter writer;
    writer.AddExternal("first.assets");
    writer.AddExternal("second.assets");
    writer.AddObject(1, TestAsset::kClassID, AssetBytes(asset));
    WriteBytes("level.assets", writer.Build());
    // The name is unknown until the file that lists it is opened. Neither external exists on disk,
    // so opening registers names without opening those files.
    EXPECT_EQ(Manager().InsertPathName("second.assets", false), -1);
    SerializedFile* file = Manager().GetSerializedFileForPath("level.assets");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(Manager().InsertPathName("second.assets", false), -1);
    // A repeated request returns the file already open.
    EXPECT_EQ(Manager().GetSerializedFileForPath("level.assets"), file);
}
