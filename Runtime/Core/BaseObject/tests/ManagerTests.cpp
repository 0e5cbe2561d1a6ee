/*
 * Follows the engine's managers from the class registry into their slots and out again. A test
 * usually destroys all existing managers, creates the ones it wants, lists them as the contents of
 * a fake data file where needed, and then runs one of the load, preload or registration functions.
 * Slots, error texts and the awake modes recorded by the test managers show what happened. The
 * slot table is shared state, so managers that the loading code creates itself must be handed to
 * the cleanup as well.
 */
#include "TestWorld.h"

#include "Core/BaseObject/TagManager.h"
#include "Persistence/AwakeFromLoadQueue.h"

#include <gtest/gtest.h>

namespace {

using ManagerTest = ObjectWorldTest;

// Creates a manager without putting it into its slot. That is left to the loading functions or to
// SetManagerInContext.
Object* NewManager(int classID) {
    Object* manager = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    TrackForCleanup(manager);
    return manager;
}

// All global managers a main data file holds, optionally without one class.
void FillMainDataWithout(int missingClass) {
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        const int classID = GetManagerContext().classIDs[slot];
        // A class ID of -1 marks a slot without a registered class. Callers that want a complete
        // file pass -2, which matches no slot.
        if (classID == -1 || classID == missingClass)
            continue;
        Object* manager = NewManager(classID);
        TestPersistence().fileObjects.emplace_back(classID, manager->GetInstanceID());
    }
}

void DestroyAllManagers() {
    std::vector<Object*> managers;
    // The managers are collected first and destroyed afterwards, so the search is over before any
    // object goes away.
    FindObjectsOfClass(ClassID_GameManager, &managers, false);
    for (Object* manager : managers)
        DestroySingleObject(manager);
}

TEST_F(ManagerTest, SlotClassesComeFromTheRegistry) {
    const ManagerContext& context = GetManagerContext();
    EXPECT_EQ(context.classIDs[kPlayerSettings], 129);
    EXPECT_EQ(context.classIDs[kTagManager], 78);
    EXPECT_EQ(context.classIDs[kTimeManager], 5);
    EXPECT_EQ(context.classIDs[kNetworkManager], -1);
    EXPECT_EQ(context.classIDs[kMasterServerInterface], -1);
    EXPECT_EQ(context.classIDs[kNavMeshSettings], 196);
    EXPECT_STREQ(GetManagerSlotClassName(kRenderSettings), "RenderSettings");
    EXPECT_FALSE(IsManagerSlotFilled(kRenderSettings));
    // A slot number outside the table gives null.
    EXPECT_EQ(GetManagerFromContext(99), nullptr);
}

TEST_F(ManagerTest, ManagerBasesNameThemselvesAfterTheirClass) {
    Object* tags = NewManager(ClassID_TagManager);
    EXPECT_STREQ(tags->GetName(), "TagManager");
    EXPECT_TRUE(tags->IsContainerLike());
    EXPECT_TRUE(tags->IsDerivedFrom(ClassID_GlobalGameManager));
}

TEST_F(ManagerTest, LoadingCreatesAMissingManagerFromCode) {
    DestroyAllManagers();
    FillMainDataWithout(5);
    std::string error;
    LoadGlobalManagers(error, "mainData");
    EXPECT_EQ(error, "");
    // Counted here as well as in the test of the failing check, where it has to stay 0.
    EXPECT_EQ(TestPersistence().reserveCalls, 1);
    auto* time = static_cast<TestManagerOf<5, false>*>(GetManagerFromContext(kTimeManager));
    ASSERT_NE(time, nullptr);
    // The loader made this one itself, so NewManager has not registered it for cleanup.
    TrackForCleanup(time);
    // A manager created from code is reset once, awakened with mode 0 and named after its class.
    // That it was missing from the file is not an error.
    EXPECT_EQ(time->resets, 1);
    EXPECT_EQ(time->awakeModes, std::vector<int>{0});
    EXPECT_EQ(time->name, "TimeManager");
    EXPECT_EQ(GetManagerFromContext(kNetworkManager), nullptr);
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        if (GetManagerContext().classIDs[slot] != -1) {
            EXPECT_NE(GetManagerFromContext(slot), nullptr) << slot;
        }
    }
}

TEST_F(ManagerTest, TwoManagersOfOneClassFailTheCheck) {
    DestroyAllManagers();
    // Leaves nothing out, so the manager created next is the only thing wrong.
    FillMainDataWithout(-2);
    NewManager(13); // a second InputManager
    std::string error;
    LoadGlobalManagers(error, "mainData");
    EXPECT_EQ(error, "PlayerLoadGlobalManagers:  Too many instances of InputManager\n");
    // The check comes before the slots are filled: after the failure the slot is empty and nothing
    // was reserved, instead of one of the two being picked.
    EXPECT_EQ(GetManagerFromContext(kInputManager), nullptr);
    EXPECT_EQ(TestPersistence().reserveCalls, 0);
}

TEST_F(ManagerTest, PreloadStopsAtTheFirstMissingManager) {
    DestroyAllManagers();
    FillMainDataWithout(47);
    std::string error;
    PreloadGlobalManagers(error, "mainData");
    EXPECT_EQ(error, "Could..... not preload global game manager #11   i=4");
    // Managers taken before the missing one stay in their slots; a failed preload does not undo
    // them.
    EXPECT_NE(GetManagerFromContext(kGraphicsSettings), nullptr);

    // Without this the new entries would be added behind those of the incomplete file.
    TestPersistence().fileObjects.clear();
    FillMainDataWithout(-2);
    // The string still holds the text of the first failure, so the empty result shows that a
    // successful preload clears it.
    PreloadGlobalManagers(error, "mainData");
    EXPECT_EQ(error, "");
}

TEST_F(ManagerTest, SceneRegistrationFillsEveryRegisteredSlot) {
    DestroyAllManagers();
    Object* sceneSettings = NewManager(29);
    AwakeFromLoadQueue queue;
    // Only this manager comes from the load queue. The other scene managers have to be created by
    // the registration.
    queue.Add(*sceneSettings);
    RegisterLoadedManagers(queue);
    auto* scene = static_cast<TestManagerOf<29, true>*>(sceneSettings);
    // A manager that was loaded is awakened with mode 3, one that was created on the spot, like
    // the render settings below, with mode 0.
    EXPECT_EQ(scene->awakeModes, std::vector<int>{3});
    EXPECT_EQ(GetManagerFromContext(kSceneSettings), sceneSettings);
    auto* render = static_cast<TestManagerOf<104, true>*>(GetManagerFromContext(kRenderSettings));
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->name, "RenderSettings");
    EXPECT_EQ(render->awakeModes, std::vector<int>{0});
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Object* manager = GetManagerFromContext(slot);
        if (manager != nullptr && manager != sceneSettings)
            TrackForCleanup(manager);
        // Holds in both directions: a slot is empty exactly when no class is registered for it.
        EXPECT_EQ(manager == nullptr, GetManagerContext().classIDs[slot] == -1) << slot;
    }

    std::vector<int> levelIDs;
    CollectLevelManagerIDs(levelIDs);
    EXPECT_EQ(levelIDs.size(), 5u);
    DestroyLevelManagers();
    // The level managers take the slots from kSceneSettings upwards. The global ones lie below and
    // survive, as the time manager shows.
    for (int slot = kSceneSettings; slot < kManagerCount; ++slot)
        EXPECT_EQ(GetManagerFromContext(slot), nullptr) << slot;
    EXPECT_NE(GetManagerFromContext(kTimeManager), nullptr);
}

TEST_F(ManagerTest, DuplicateSceneManagersAreLoggedAndOneIsUsed) {
    DestroyAllManagers();
    Object* a = NewManager(104);
    Object* b = NewManager(104);
    AwakeFromLoadQueue queue;
    // The queue is empty, so the two managers are found among the existing objects and not through
    // the queue.
    RegisterLoadedManagers(queue);
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (Object* manager = GetManagerFromContext(slot))
            TrackForCleanup(manager);
    EXPECT_EQ(CountLogs("Multiple managers are loaded of type: RenderSettings"), 1);
    // With duplicates the object at the lower address is used, whichever was created first.
    EXPECT_EQ(GetManagerFromContext(kRenderSettings), a < b ? a : b);
}

TEST_F(ManagerTest, DestroyingAManagerClearsItsSlot) {
    Object* time = NewManager(5);
    SetManagerInContext(kTimeManager, time);
    EXPECT_TRUE(IsManagerSlotFilled(kTimeManager));
    // The slot must not keep a pointer to the destroyed object.
    DestroySingleObject(time);
    EXPECT_EQ(GetManagerFromContext(kTimeManager), nullptr);
}

} // namespace
