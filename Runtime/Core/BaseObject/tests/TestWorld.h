#pragma once
// A small real world for the object-model tests: the full class table registered, test
// component and manager classes, a transform hierarchy behind the scene hooks, and a
// capture of every engine log line. Built once per test process (TestWorld.cpp).

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Testing/LogCapture.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

std::vector<CapturedLog>& CapturedLogs();
int CountLogs(const std::string& substring);
// Logs written while the world was built (start-up checks).
int CountStartupLogs(const std::string& substring);

// Calls seen by test components, in order: "awake <go>/<class> <mode>", "deactivate ...",
// "msg <go>/<class> <message>", "willdestroy ...", "flags ...".
std::vector<std::string>& CallTrace();

class TestComponentBase : public Component {
public:
    TestComponentBase(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    unsigned GetSupportedMessages() override { return support; }
    void SupportedMessagesDidChange(unsigned mask) override;
    void WillDestroyGameObject() override;
    std::string Label() const;

    unsigned support = 0;
    // Appended to the generic handler's trace line when set, to tell components of one class
    // on one object apart.
    std::string note;
    std::function<void()> onDeactivate;
};

template <int ID> class TestComponentOf : public TestComponentBase {
public:
    using TestComponentBase::TestComponentBase;
    int GetClassID() const override { return ID; }
};

class TestTransform : public TestComponentBase {
public:
    using TestComponentBase::TestComponentBase;
    int GetClassID() const override { return ClassID_Transform; }
    TestTransform* parent = nullptr;
    std::vector<TestTransform*> children;
    bool handlesTransformChanged = false;
};

class TestRectTransform : public TestTransform {
public:
    using TestTransform::TestTransform;
    int GetClassID() const override { return ClassID_RectTransform; }
};

template <int ID, bool Level>
class TestManagerOf : public std::conditional_t<Level, LevelGameManager, GlobalGameManager> {
public:
    using Base = std::conditional_t<Level, LevelGameManager, GlobalGameManager>;
    TestManagerOf(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    int GetClassID() const override { return ID; }
    void Reset() override { ++resets; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override { awakeModes.push_back(mode); }
    void SetName(const char* name) override { this->name = name; }
    const char* GetName() const override { return name.c_str(); }
    int resets = 0;
    std::vector<int> awakeModes;
    std::string name;
};

// Persistent-manager stand-in: a fake file listing and counted reads.
class TestPersistentManager : public NullPersistentManagerHooks {
public:
    Object* ReadObject(int instanceID) override;
    bool IsInstanceIDAvailable(int instanceID) override;
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    bool ListLoadableObjects(const std::string& path, int baseClassID,
                             std::vector<std::pair<int, int>>& out) override;
    void ReserveLowInstanceIDs() override { ++reserveCalls; }
    // The real queue's manager bucket, as the persistence layer's hooks run it.
    void AwakeManagersAndClear(AwakeFromLoadQueue& queue, AwakeFromLoadMode mode) override;

    std::vector<int> reads;
    std::vector<std::pair<int, int>> unpersisted; // (id, mode)
    std::vector<int> available;                   // IDs the "file" can supply
    std::vector<std::pair<int, int>> fileObjects; // (class, instance ID)
    int reserveCalls = 0;
};
TestPersistentManager& TestPersistence();

// Creates a game object with components of the given classes (class 4 gives a
// TestTransform), activated when asked. Objects are destroyed by DestroyTestObjects.
GameObject* MakeGameObject(const std::string& name, std::vector<int> componentClasses,
                           bool activate = true);
TestTransform* TransformOf(GameObject* go);
// Links the transforms (both objects need one); does not run any activation walk.
void SetParent(GameObject* child, GameObject* parent);
void DestroyGameObjectAndComponents(GameObject* go);
void TrackForCleanup(Object* object);

// Per-test fixture: clears logs and traces, destroys what the test made.
#include <gtest/gtest.h>
class ObjectWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Instance IDs of the first four run-time objects of the process (made by the world),
// the third and fourth after LowerInstanceIDCounter.
const std::vector<int>& FirstRuntimeInstanceIDs();
