// The engine core reaches the persistence layer only through PersistentManagerHooks: these
// tests drive the core's own entry points and check that the persistent manager answers.
#include "TestSupport.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/PersistentManagerHooksAdapter.h"
#include "SerializedFileWriter.h"

using namespace serialized_file_writer;

namespace {
class HooksAdapterTest : public PersistenceTest {
protected:
    // Fetches the manager on each call instead of keeping a reference, since a test may destroy it
    // and create another.
    PersistentManager& Manager() { return *GetPersistentManager(); }

    // "level.assets" with sample assets at path IDs 1 and 3.
    void WriteLevel() {
        // Path ID 2 is left out on purpose, which gives the tests an ID inside an existing file
        // that names no object.
        TestAsset asset;
        FillSampleAsset(asset);
        SerializedFileWriter writer;
        writer.AddObject(1, TestAsset::kClassID, AssetBytes(asset));
        writer.AddObject(3, TestAsset::kClassID, AssetBytes(asset));
        WriteBytes("level.assets", writer.Build());
    }
};
} // namespace

TEST_F(HooksAdapterTest, CoreReadsAndAvailabilityGoThroughThePersistentManager) {
    // The dynamic type of the installed hooks shows whether core calls end up at the persistent
    // manager or elsewhere.
    EXPECT_NE(dynamic_cast<PersistentManagerHooksAdapter*>(&PersistentManagerHooksSlot().Get()),
              nullptr);
    WriteLevel();
    const int id = Manager().InstanceIDFromPathAndLocalID("level.assets", 1);
    EXPECT_TRUE(IsInstanceIDAvailable(id));
    // A path and local ID translate to an instance ID even when the file has no such object, so
    // having an ID does not mean that something can be loaded.
    EXPECT_FALSE(IsInstanceIDAvailable(Manager().InstanceIDFromPathAndLocalID("level.assets", 2)));
    auto* asset = static_cast<TestAsset*>(LoadObjectByInstanceID(id));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_Name, "agent");
    // One entry means the load woke the asset exactly once, with mode 1.
    EXPECT_EQ(asset->awakeModes, std::vector<int>{1});
    EXPECT_EQ(FindObjectByInstanceIDLocked(id), asset);

    // Destroying the manager also takes its adapter out of the slot. The slot still returns hooks
    // that can be called, and availability is then answered with false.
    DestroyPersistentManager();
    EXPECT_EQ(dynamic_cast<PersistentManagerHooksAdapter*>(&PersistentManagerHooksSlot().Get()),
              nullptr);
    EXPECT_FALSE(IsInstanceIDAvailable(id + 2));
    // Puts a manager back before the fixture is torn down, as the test began with one.
    CreatePersistentManager();
}

TEST_F(HooksAdapterTest, ListingAFileMapsEveryLoadableObjectOfTheClass) {
    WriteLevel();
    std::vector<std::pair<int, int>> listed;
    // No object of the file is a game manager: none is listed.
    ASSERT_TRUE(PersistentManagerHooksSlot().Get().ListLoadableObjects(
        "level.assets", ClassID_GameManager, listed));
    // The call succeeded with nothing listed: true reports that the file could be listed, not that
    // a match was found.
    EXPECT_TRUE(listed.empty());
    // The class filter accepts derived classes, so asking for the base class returns the test
    // assets.
    ASSERT_TRUE(PersistentManagerHooksSlot().Get().ListLoadableObjects("level.assets",
                                                                       ClassID_Object, listed));
    // Pairs hold class ID first and instance ID second, here in path ID order.
    const std::vector<std::pair<int, int>> expected = {
        {TestAsset::kClassID, Manager().InstanceIDFromPathAndLocalID("level.assets", 1)},
        {TestAsset::kClassID, Manager().InstanceIDFromPathAndLocalID("level.assets", 3)}};
    EXPECT_EQ(listed, expected);
    listed.clear();
    // A missing file gives false and must leave the output list empty.
    EXPECT_FALSE(PersistentManagerHooksSlot().Get().ListLoadableObjects("missing.assets",
                                                                        ClassID_Object, listed));
    EXPECT_TRUE(listed.empty());
}

TEST_F(HooksAdapterTest, FileAndPathIDsTranslateThroughTheActiveFileAndWidePathIDsNameNothing) {
    WriteLevel();
    ASSERT_NE(Manager().GetSerializedFileForPath("level.assets"), nullptr);
    // File ID 0 refers to the active file, so one must be pushed before the translations below can
    // resolve.
    Manager().PushActiveFile(Manager().InsertPathName("level.assets", false));
    int instanceID = 0;
    EXPECT_TRUE(FileAndPathIDToInstanceID(0, 3, instanceID));
    EXPECT_EQ(instanceID, Manager().InstanceIDFromPathAndLocalID("level.assets", 3));
    // Starting both outputs at -1 proves that the call writes them, since the expected file ID is
    // 0.
    int fileID = -1;
    std::int64_t pathID = -1;
    EXPECT_TRUE(InstanceIDToFileAndPathID(instanceID, fileID, pathID));
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 3);
    // 2^40 does not fit in 32 bits. The call must refuse it and reset the output to 0, not leave
    // the ID found earlier or cut the path ID down to its low bits.
    EXPECT_FALSE(FileAndPathIDToInstanceID(0, std::int64_t(1) << 40, instanceID));
    EXPECT_EQ(instanceID, 0);
    EXPECT_FALSE(InstanceIDToFileAndPathID(-7, fileID, pathID));
    // Balances the push above, so the active file does not outlast its use.
    Manager().PopActiveFile();
}

TEST_F(HooksAdapterTest, ReservingLowIDsMovesBothCounters) {
    PersistentManagerHooksSlot().Get().ReserveLowInstanceIDs();
    // The two counters run in opposite directions: IDs for objects in files go up, so a new path
    // starts at 10002 or above, while runtime IDs go down to -10000 or below.
    EXPECT_GE(Manager().InstanceIDFromPathAndLocalID("x", 1), 10002);
    EXPECT_LE(GetLastRuntimeInstanceID(), -10000);
}

TEST_F(HooksAdapterTest, ActivationAwakesInBucketOrderAndManagerRegistrationTakesBucketZero) {
    Object* behaviour = NewObject(114);
    Object* manager = NewObject(30);
    Object* gameObject = NewObject(1);
    // The list is given as buckets 7, 4, 0 and must wake as 0, 4, 7.
    PersistentManagerHooksSlot().Get().AwakeObjectsFromLoad({behaviour, gameObject, manager},
                                                            kActivateAwakeFromLoad);
    EXPECT_EQ(AwakeOrder(),
              (std::vector<int32_t>{manager->GetInstanceID(), gameObject->GetInstanceID(),
                                    behaviour->GetInstanceID()}));

    AwakeOrder().clear();
    AwakeFromLoadQueue queue;
    queue.Add(*gameObject);
    queue.Add(*manager);
    PersistentManagerHooksSlot().Get().AwakeManagersAndClear(queue,
                                                             static_cast<AwakeFromLoadMode>(3));
    // Only bucket 0 is woken and emptied. The game object, in bucket 4, gets no call and accounts
    // for the one item still queued.
    EXPECT_EQ(AwakeOrder(), std::vector<int32_t>{manager->GetInstanceID()});
    EXPECT_TRUE(queue.GetBucket(0).empty());
    EXPECT_EQ(queue.GetItemCount(), 1u);
}
