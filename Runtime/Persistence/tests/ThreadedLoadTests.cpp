/*
 * Loads small asset files on a separate std::thread and checks how the finished objects pass to
 * the main thread, which puts them in the instance-ID map and wakes them. A test writes its file
 * into the temporary data folder, asks the manager for the instance IDs, runs the load calls on a
 * thread, then empties the manager's queue with IntegrateThreadedObjects,
 * IntegrateAllThreadedObjects or ReadObject. Tests that need a settled queue join the loader
 * first; those that need a loading thread still at work follow it through atomics. The global
 * AwakeOrder list, shared by the test classes, shows the order in which objects were woken.
 */
#include "TestSupport.h"

#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "SerializedFileWriter.h"

#include <atomic>
#include <string>
#include <thread>

using namespace serialized_file_writer;

namespace {
class ThreadedLoadTest : public PersistenceTest {
protected:
    PersistentManager& Manager() { return *GetPersistentManager(); }

    // "level.assets" with assets at path IDs 1..count whose m_Int is the path ID.
    void WriteLevel(int count, const std::string& name = "level.assets") {
        // The assets hold no references, so the bytes do not depend on any mapping in the manager.
        // With count 3 the file holds path IDs 1, 2 and 3, with m_Int 1, 2 and 3, which lets a
        // test tell from the field which object it got.
        SerializedFileWriter writer;
        for (int pathID = 1; pathID <= count; ++pathID) {
            TestAsset asset;
            asset.m_Int = pathID;
            writer.AddObject(pathID, TestAsset::kClassID, AssetBytes(asset));
        }
        WriteBytes(name, writer.Build());
    }

    // An object that was read on a loading thread but still waits in the queue is not in the map
    // and is not counted, so this number tells integrated objects from queued ones.
    size_t CountInMap(const std::vector<int32_t>& ids) {
        size_t count = 0;
        for (int32_t id : ids)
            count += FindObjectByInstanceIDLocked(id) != nullptr ? 1 : 0;
        return count;
    }

    // Asks for the IDs without reading the objects. Position i belongs to path ID i + 1, so ids[2]
    // is the asset whose m_Int is 3.
    std::vector<int32_t> LevelIDs(int count, const std::string& name = "level.assets") {
        std::vector<int32_t> ids;
        for (int pathID = 1; pathID <= count; ++pathID)
            ids.push_back(Manager().InstanceIDFromPathAndLocalID(name, pathID));
        return ids;
    }
};
} // namespace

TEST_F(ThreadedLoadTest, LoadingThreadQueuesAndMainThreadIntegratesOneObjectPerZeroBudget) {
    constexpr int kCount = 12;
    WriteLevel(kCount);
    const std::vector<int32_t> ids = LevelIDs(kCount);
    std::atomic<bool> done{false};
    LoadProgress progress;
    float shown = 0.0f;
    // The loader updates this plain float, so the test looks at it only after join().
    progress.target = &shown;
    std::thread loader([&] {
        // False means success here; a missing file gives true. Null path IDs with a count of -1
        // ask for the whole file.
        EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("level.assets", nullptr, nullptr, -1,
                                                          false, &progress));
        Manager().WaitForIntegrationQueue();
        // Set only after the wait has returned, so the main loop below cannot stop while objects
        // are still queued.
        done = true;
    });
    size_t integrated = 0;
    while (!done) {
        // A budget of zero still lets one object through, otherwise this loop would never end.
        Manager().IntegrateThreadedObjects(0.0f);
        const size_t now = CountInMap(ids);
        // A call may also find nothing ready, so the count may stay the same, but it must not rise
        // by two.
        EXPECT_LE(now, integrated + 1);
        integrated = now;
        std::this_thread::yield();
    }
    loader.join();
    EXPECT_EQ(CountInMap(ids), size_t(kCount));
    EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration());
    EXPECT_EQ(shown, 1.0f);
    for (int32_t id : ids) {
        auto* asset = static_cast<TestAsset*>(FindObjectByInstanceIDLocked(id));
        ASSERT_NE(asset, nullptr);
        // Objects that came through the queue are woken with mode 3; a direct read on the main
        // thread uses mode 1, as MainThreadReadsCheckBeforeTheAwake shows.
        EXPECT_EQ(asset->awakeModes, std::vector<int>{3});
        EXPECT_EQ(asset->threadedAwakeCount, 1);
        EXPECT_TRUE(asset->IsPersistent());
    }
    // Integration follows queue order, which is the file's path-ID order.
    EXPECT_EQ(AwakeOrder(), ids);
}

// The loading thread waiting for the queue sleeps until it drains, whichever way the main
// thread drains it: a drain that did not wake it would hang the load (the test would time out).
// Every way keeps the integration order.
TEST_F(ThreadedLoadTest, WaitingForTheQueueEndsWhenTheMainThreadDrainsItAnyWay) {
    enum Drain { kBudgeted, kReadBackToFront, kIntegrateAll };
    struct Case {
        Drain drain;
        std::vector<size_t> order; // positions of ids in the expected awake order
    };
    // Reading from the back takes ids[5] first and ids[0] last, so that case expects the reversed
    // order; the other two follow the queue.
    const Case cases[] = {
        {kBudgeted, {0, 1, 2, 3, 4, 5}},
        {kReadBackToFront, {5, 4, 3, 2, 1, 0}},
        {kIntegrateAll, {0, 1, 2, 3, 4, 5}},
    };
    constexpr int kCount = 6;
    for (const Case& test : cases) {
        // A file of its own per case: the objects of the one before stay loaded.
        const std::string name = "level" + std::to_string(int(test.drain)) + ".assets";
        WriteLevel(kCount, name);
        const std::vector<int32_t> ids = LevelIDs(kCount, name);
        // The list is global and would still hold the previous case's six entries.
        AwakeOrder().clear();
        std::atomic<bool> loaded{false};
        std::atomic<bool> done{false};
        std::thread loader([&] {
            EXPECT_FALSE(
                Manager().LoadFileCompletelyThreaded(name, nullptr, nullptr, -1, false, nullptr));
            // Set between the load and the wait: the main thread then starts with all six objects
            // queued, whichever way it drains them.
            loaded = true;
            Manager().WaitForIntegrationQueue();
            done = true;
        });
        while (!loaded)
            std::this_thread::yield();
        EXPECT_TRUE(Manager().HasObjectsAwaitingIntegration());
        switch (test.drain) {
        case kBudgeted:
            // Budgeted integration does nothing until the loader has reached its wait, so a single
            // call could come too early; the loop repeats until the loader reports that it was
            // released.
            while (!done) {
                Manager().IntegrateThreadedObjects(1.0f);
                std::this_thread::yield();
            }
            break;
        case kReadBackToFront:
            // The index is unsigned, so it is tested before it is lowered: the body sees 5 down to
            // 0 and never a wrapped value.
            for (size_t i = ids.size(); i-- > 0;)
                EXPECT_NE(Manager().ReadObject(ids[i]), nullptr) << i;
            break;
        case kIntegrateAll:
            Manager().IntegrateAllThreadedObjects();
            break;
        }
        loader.join();
        EXPECT_TRUE(done) << test.drain;
        EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration()) << test.drain;
        EXPECT_EQ(CountInMap(ids), size_t(kCount)) << test.drain;
        std::vector<int32_t> expected;
        for (size_t position : test.order)
            expected.push_back(ids[position]);
        EXPECT_EQ(AwakeOrder(), expected) << test.drain;
        // Each was checked once, on the main thread, before its awake.
        for (int32_t id : ids) {
            auto* asset = static_cast<TestAsset*>(FindObjectByInstanceIDLocked(id));
            ASSERT_NE(asset, nullptr);
            // One entry means one check, and its value 0 means that no awake had run yet.
            EXPECT_EQ(asset->checks, std::vector<size_t>{0}) << test.drain;
        }
    }
}

// A read on the main thread, and a reread, check the object before each awake; a read of an
// object in memory gives that object.
TEST_F(ThreadedLoadTest, MainThreadReadsCheckBeforeTheAwake) {
    WriteLevel(2);
    const std::vector<int32_t> ids = LevelIDs(2);
    auto* asset = static_cast<TestAsset*>(Manager().ReadObject(ids[1]));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->checks, std::vector<size_t>{0});
    EXPECT_EQ(asset->awakeModes, std::vector<int>{1});
    // In memory already: the same object, not read, checked or woken again.
    EXPECT_EQ(Manager().ReadObject(ids[1]), asset);
    EXPECT_EQ(asset->checks, std::vector<size_t>{0});
    // The reread works on the same object. Its check is recorded after one awake, which adds the 1
    // to checks, and then a second awake with mode 1 follows.
    EXPECT_TRUE(Manager().ReloadFromDisk(*asset));
    EXPECT_EQ(asset->checks, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(asset->awakeModes, (std::vector<int>{1, 1}));
}

TEST_F(ThreadedLoadTest, ReadObjectTakesACompleteQueuedObjectAheadOfTheQueue) {
    WriteLevel(4);
    const std::vector<int32_t> ids = LevelIDs(4);
    // The thread ends without waiting for integration, so the four objects are complete but stay
    // in the queue and out of the map.
    std::thread loader([&] { Manager().LoadObjectsThreaded(ids.data(), 4, nullptr); });
    loader.join();
    EXPECT_EQ(CountInMap(ids), 0u);
    Object* queued = nullptr;
    // Asking again on a loading thread gives the queued object; its pointer is kept to compare
    // with what the main thread gets.
    std::thread again([&] { queued = Manager().ReadObjectThreaded(ids[2]); });
    again.join();
    ASSERT_NE(queued, nullptr);

    auto* taken = static_cast<TestAsset*>(Manager().ReadObject(ids[2]));
    EXPECT_EQ(taken, queued);
    EXPECT_EQ(taken->m_Int, 3);
    // Mode 3 shows that the threaded read was finished off; a fresh read on the main thread would
    // have left mode 1.
    EXPECT_EQ(taken->awakeModes, std::vector<int>{3});
    EXPECT_EQ(CountInMap(ids), 1u);
    EXPECT_TRUE(Manager().HasObjectsAwaitingIntegration());
    EXPECT_FALSE(Manager().CanIntegrateNow());
    // A queued object counts as available although it is not in the map yet.
    EXPECT_TRUE(Manager().IsObjectAvailable(ids[0]));

    // Nothing integrates on its own while no loading thread waits.
    Manager().IntegrateThreadedObjects(10.0f);
    EXPECT_EQ(CountInMap(ids), 1u);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(CountInMap(ids), 4u);
    EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration());
    // The object taken by ReadObject was woken first; the other three follow in the order they
    // were queued.
    EXPECT_EQ(AwakeOrder(), (std::vector<int32_t>{ids[2], ids[0], ids[1], ids[3]}));
}

// The main thread's wait for a load (PreloadManager) pauses while the objects read so far cannot
// be integrated yet: they can once the loading thread waits for them, and no longer after.
TEST_F(ThreadedLoadTest, QueuedObjectsCanBeIntegratedOnlyWhileTheLoadingThreadWaitsForThem) {
    WriteLevel(3);
    const std::vector<int32_t> ids = LevelIDs(3);
    std::thread reader([&] { Manager().LoadObjectsThreaded(ids.data(), 3, nullptr); });
    reader.join();
    EXPECT_TRUE(Manager().HasObjectsAwaitingIntegration());
    EXPECT_FALSE(Manager().CanIntegrateNow());
    // The objects were queued by a thread that has already ended. A different thread may do the
    // waiting, and its wait is what allows integration.
    std::thread waiter([&] { Manager().WaitForIntegrationQueue(); });
    while (!Manager().CanIntegrateNow())
        std::this_thread::yield();
    while (Manager().HasObjectsAwaitingIntegration())
        Manager().IntegrateThreadedObjects(1.0f);
    waiter.join();
    EXPECT_FALSE(Manager().CanIntegrateNow());
    EXPECT_EQ(CountInMap(ids), 3u);
}

// Objects taken ahead of the queue from its front, its middle and its end: the rest still
// integrate in queue order and nothing is left waiting.
TEST_F(ThreadedLoadTest, ObjectsTakenFromAnyPlaceOfTheQueueLeaveTheRestInOrder) {
    WriteLevel(5);
    const std::vector<int32_t> ids = LevelIDs(5);
    std::thread loader([&] { Manager().LoadObjectsThreaded(ids.data(), 5, nullptr); });
    loader.join();
    for (size_t taken : {size_t(0), size_t(2), size_t(4)}) {
        auto* object = static_cast<TestAsset*>(Manager().ReadObject(ids[taken]));
        ASSERT_NE(object, nullptr) << taken;
        EXPECT_EQ(object->m_Int, int(taken) + 1);
    }
    // The three objects read directly are in the map; path IDs 2 and 4 are still queued.
    EXPECT_EQ(CountInMap(ids), 3u);
    EXPECT_TRUE(Manager().HasObjectsAwaitingIntegration());
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(CountInMap(ids), 5u);
    EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration());
    EXPECT_EQ(AwakeOrder(), (std::vector<int32_t>{ids[0], ids[2], ids[4], ids[1], ids[3]}));
}

TEST_F(ThreadedLoadTest, AlreadyLoadedQueuedAndNullIDsAreSkippedButStepProgress) {
    WriteLevel(2);
    const std::vector<int32_t> ids = LevelIDs(2);
    // Loads ids[0] on the main thread, so it is already in the map when the threaded request names
    // it.
    ASSERT_NE(ResolveInstanceID(ids[0]), nullptr);
    std::thread first([&] { Manager().LoadObjectsThreaded(&ids[1], 1, nullptr); });
    first.join();
    LoadProgress progress;
    progress.total = 3;
    // One ID in the map, one still in the queue and one null. None of them needs a read, yet each
    // moves the progress by one, giving 3.
    const int32_t request[] = {ids[0], ids[1], 0};
    std::thread second([&] { Manager().LoadObjectsThreaded(request, 3, &progress); });
    second.join();
    EXPECT_EQ(progress.done, 3.0f);
    Manager().IntegrateAllThreadedObjects();
    auto* asset = static_cast<TestAsset*>(FindObjectByInstanceIDLocked(ids[1]));
    ASSERT_NE(asset, nullptr);
    // A second read of the queued object would have run a second threaded awake.
    EXPECT_EQ(asset->threadedAwakeCount, 1);
}

TEST_F(ThreadedLoadTest, PreallocatedLoadsComputeIDsWithoutMappings) {
    WriteLevel(5);
    // Sets the starting point for the computed IDs. The expected values fit 10022 + 2 * path ID:
    // path ID 1 gives 10024 and path ID 5 gives 10032, which then becomes the highest ID.
    Manager().GetRemapper().SetHighestInstanceID(10020);
    const int32_t pathIDs[] = {1, 5};
    int32_t ids[2] = {0, 0};
    AwakeFromLoadQueue queue;
    std::thread loader([&] {
        Manager().Lock();
        EXPECT_FALSE(
            Manager().LoadFileCompletelyThreaded("level.assets", pathIDs, ids, 2, true, nullptr));
        // Moves the finished objects into the local queue, which is why the manager has none
        // awaiting integration afterwards although nothing has been woken. The load and this step
        // share one hold of the manager's lock.
        Manager().CollectIntegratedObjects(queue);
        Manager().Unlock();
    });
    loader.join();
    EXPECT_EQ(ids[0], 10024);
    EXPECT_EQ(ids[1], 10032);
    EXPECT_EQ(Manager().GetRemapper().GetHighestInstanceID(), 10032);
    EXPECT_EQ(Manager().GetRemapper().GetMappingCount(), 0u);
    EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration());
    // With its own queue the caller does both steps of integration: first the IDs are registered,
    // so the objects can be found, then they are woken.
    queue.RegisterObjectInstanceIDs();
    AwakeFromLoadQueue::AwakeLoadedObjects(queue);
    auto* last = static_cast<TestAsset*>(FindObjectByInstanceIDLocked(10032));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Int, 5);
    // The ID was computed and no mapping to the file was stored, so the object does not count as
    // persistent.
    EXPECT_FALSE(last->IsPersistent());
    EXPECT_EQ(last->awakeModes, std::vector<int>{3});
}

TEST_F(ThreadedLoadTest, PreallocationThatWouldOverflowIsRefused) {
    WriteLevel(1);
    // Leaves 255 IDs below the largest int32_t. Path ID 1 alone would fit, but 0x40000000 doubled
    // is already 0x80000000, so the whole request is refused, nothing is queued and the highest ID
    // stays as it was.
    Manager().GetRemapper().SetHighestInstanceID(0x7FFFFF00);
    const int32_t pathIDs[] = {1, 0x40000000};
    int32_t ids[2] = {0, 0};
    EXPECT_TRUE(
        Manager().LoadFileCompletelyThreaded("level.assets", pathIDs, ids, 2, true, nullptr));
    EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration());
    EXPECT_EQ(Manager().GetRemapper().GetHighestInstanceID(), 0x7FFFFF00);
}

TEST_F(ThreadedLoadTest, WholeFileLoadOfAFileWithoutLoadableObjectsQueuesNothing) {
    SerializedFileWriter writer;
    writer.AddObject(1, 48, {});
    WriteBytes("empty.assets", writer.Build());
    LoadProgress progress;
    EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("empty.assets", nullptr, nullptr, -1, false,
                                                      &progress));
    EXPECT_EQ(progress.total, 0.0f);
    EXPECT_FALSE(Manager().HasObjectsAwaitingIntegration());
    // Having nothing to load is a success with a total of 0, while a file that cannot be found is
    // an error.
    EXPECT_TRUE(Manager().LoadFileCompletelyThreaded("missing.assets", nullptr, nullptr, -1, false,
                                                     nullptr));
}

TEST_F(ThreadedLoadTest, AnIDListedTwiceIsReadOnce) {
    WriteLevel(2);
    const std::vector<int32_t> ids = LevelIDs(2);
    // The repeated ID steps the progress again but adds no second queue entry, so three steps lead
    // to two awakes.
    const int32_t request[] = {ids[0], ids[0], ids[1]};
    LoadProgress progress;
    progress.total = 3;
    std::thread loader([&] { Manager().LoadObjectsThreaded(request, 3, &progress); });
    loader.join();
    EXPECT_EQ(progress.done, 3.0f);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(AwakeOrder(), ids);
    // This load computes new IDs instead of using the mapped ones, so path ID 2 is read again as
    // another object, but once for the pair: two earlier awakes plus one make three.
    const int32_t pathIDs[] = {2, 2};
    Manager().LoadFileCompletelyThreaded("level.assets", pathIDs, nullptr, 2, true, nullptr);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(AwakeOrder().size(), 3u);
}

// A read still inside its threaded awake stalls the main thread's integration (reported, the
// entry kept) until it completes; the waiting thread is released only after that.
TEST_F(ThreadedLoadTest, AnUnfinishedThreadedReadStallsIntegrationUntilItCompletes) {
    WriteLevel(1);
    const int32_t id = LevelIDs(1)[0];
    std::atomic<bool> inAwake{false};
    std::atomic<bool> release{false};
    // Runs on the reader thread and holds it inside the threaded awake. The two flags are locals
    // captured by reference, so the hook must be cleared before they go out of scope.
    TestAsset::s_OnThreadedAwake = [&] {
        inAwake = true;
        inAwake.notify_all();
        release.wait(false);
    };
    std::thread reader([&] { EXPECT_NE(Manager().ReadObjectThreaded(id), nullptr); });
    // Returns at once if the reader has already set the flag, so it does not matter which thread
    // gets here first.
    inAwake.wait(false);
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        Manager().WaitForIntegrationQueue();
        waited = true;
    });
    while (!Manager().CanIntegrateNow()) // the waiter has allowed integration
        std::this_thread::yield();

    // Integration only tries the lock the waiting thread takes now and then, and does nothing
    // while it is held: try until the stall is reported.
    while (!HasLog("Stalling Integration because ThreadAwake for object is not completed")) {
        Manager().IntegrateThreadedObjects(0.0f);
        std::this_thread::yield();
    }
    EXPECT_TRUE(Manager().HasObjectsAwaitingIntegration());
    EXPECT_EQ(FindObjectByInstanceIDLocked(id), nullptr);
    EXPECT_FALSE(waited);

    // The value is stored before the notify; a woken wait() looks at it again and would go back to
    // sleep on false.
    release = true;
    release.notify_all();
    reader.join();
    // Cleared after the join, when the reader can no longer be calling it.
    TestAsset::s_OnThreadedAwake = nullptr;
    while (Manager().HasObjectsAwaitingIntegration()) {
        Manager().IntegrateThreadedObjects(0.0f);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_TRUE(waited);
    auto* asset = static_cast<TestAsset*>(FindObjectByInstanceIDLocked(id));
    ASSERT_NE(asset, nullptr);
    // A single entry: the stalled attempts did not wake the object.
    EXPECT_EQ(asset->awakeModes, std::vector<int>{3});
}
