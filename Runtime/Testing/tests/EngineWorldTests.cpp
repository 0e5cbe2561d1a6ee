// A world boots the modules it names, runs the caller's steps in their place, and its end
// puts the engine's globals back, so that the next world starts as the first one did.
#include "Testing/EngineWorld.h"
#include "Testing/FakeClock.h"
#include "Testing/LogCapture.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Log/LogMessage.h"
#include "Input/InputModule.h"
#include "Persistence/PersistenceModule.h"
#include "Persistence/PersistentManager.h"
#include "Time/TimeSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each step appends its own name to the trace. The trace must outlive the world, because the last
// two steps run in the world's destructor.
EngineWorldOptions FullOptions(std::vector<std::string>* trace) {
    EngineWorldOptions options;
    options.modules = {&PersistenceModule(), &InputModule()};
    options.registerClasses = [trace] { trace->push_back("registerClasses"); };
    options.registerMessageHandlers = [trace] { trace->push_back("registerMessageHandlers"); };
    options.installServices = [trace] { trace->push_back("installServices"); };
    options.init = [trace] { trace->push_back("init"); };
    options.shutdown = [trace] { trace->push_back("shutdown"); };
    options.uninstallServices = [trace] { trace->push_back("uninstallServices"); };
    return options;
}

// What one run of the engine changes in the process.
struct Globals {
    int lastRuntimeID;
    bool persistentManager;
    bool sceneHooksAreDefault;
    bool managerSlotFilled;
    bool classRegistered;
    // Compares the two times, not the sources, so the fake clock has to stand at a value the real
    // one is not expected to show.
    bool onFakeClock;
    // The defaulted comparison covers every field, so a field added here is checked without
    // further code.
    bool operator==(const Globals&) const = default;
};

Globals Observe() {
    return Globals{GetLastRuntimeInstanceID(),
                   GetPersistentManager() != nullptr,
                   !SceneHooksSlot().IsInstalled(),
                   IsManagerSlotFilled(kTimeManager),
                   IsClassRegistered(ClassID_GameObject),
                   GetTimeSinceStartup() == FakeClockNow()};
}

// Adds nothing to its base; the test only needs an object of its own to put in the slot.
class TestSceneHooks : public NullSceneHooks {};

} // namespace

TEST(EngineWorldTest, CallerStepsRunAfterTheModulesInBootOrderAndUndoInReverse) {
    EngineLogCapture log;
    std::vector<std::string> trace;
    {
        // The inner scope ends the world before the trace is compared, so the undo steps are in it
        // too.
        EngineWorld world(FullOptions(&trace));
        ASSERT_TRUE(world.IsBooted());
        EXPECT_TRUE(IsEngineBooted());
        const auto& modules = BootedEngineModules();
        ASSERT_FALSE(modules.empty());
        EXPECT_STREQ(modules.front()->name, "core base");
        EXPECT_STREQ(modules.back()->name, "test world");
        EXPECT_TRUE(IsClassRegistered(ClassID_GameObject));
        EXPECT_NE(GetPersistentManager(), nullptr);
    }
    EXPECT_FALSE(IsEngineBooted());
    // Message handlers come after the services because the world registers them at the start of
    // its init step, just before the caller's init.
    const std::vector<std::string> expected = {
        "registerClasses", "installServices",  "registerMessageHandlers", "init",
        "shutdown",        "uninstallServices"};
    EXPECT_EQ(trace, expected);
}

TEST(EngineWorldTest, OnlyOneWorldAtATime) {
    EngineLogCapture log;
    std::vector<std::string> trace;
    EngineWorld first(FullOptions(&trace));
    ASSERT_TRUE(first.IsBooted());
    // Refused in the constructor before any boot. It is destroyed before the first world and must
    // not shut that one's engine down.
    EngineWorld second(FullOptions(&trace));
    EXPECT_FALSE(second.IsBooted());
    EXPECT_EQ(log.Count("already running"), 1);
}

TEST(EngineWorldTest, ShutdownPutsTheGlobalsBackForTheNextBoot) {
    EngineLogCapture log;
    std::vector<std::string> trace;
    // The fake clock holds 5.0 through all runs, as the worlds do not touch it.
    SetFakeClock(5.0);
    Globals first{};
    for (int run = 0; run < 3; ++run) {
        EngineWorld world(FullOptions(&trace));
        ASSERT_TRUE(world.IsBooted());
        const Globals fresh = Observe();
        // The first run is the baseline; the later two show whether the previous shutdown left
        // anything behind.
        if (run == 0)
            first = fresh;
        EXPECT_EQ(fresh, first) << "run " << run;
        // A fixed value also catches a baseline that is itself wrong, which comparing the runs
        // would miss.
        EXPECT_EQ(fresh.lastRuntimeID, -10);
        EXPECT_TRUE(fresh.persistentManager);
        EXPECT_FALSE(fresh.managerSlotFilled);
        EXPECT_FALSE(fresh.onFakeClock);

        // Everything a run may change.
        static TestSceneHooks hooks;
        // The hooks object is static, so it is still alive when the world shuts down at the end of
        // the pass.
        SceneHooksSlot().Install(&hooks);
        LowerInstanceIDCounter();
        SetTimeSinceStartupSource(&FakeClockNow);
        Object* object =
            CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault);
        SetManagerInContext(kTimeManager, object);
        // Shows that the changes above are visible to Observe(); without this, the equality check
        // of the next run could pass without proving anything. One differing field is enough.
        EXPECT_NE(Observe(), first);
        // The slot is emptied before its object is destroyed, so the shutdown finds no dangling
        // manager.
        SetManagerInContext(kTimeManager, nullptr);
        DestroySingleObject(object);
    }
    EXPECT_EQ(GetPersistentManager(), nullptr);
    EXPECT_FALSE(IsClassRegistered(ClassID_GameObject));
    // The fake clock still stands at 5.0, so a difference means that the engine no longer reads
    // it.
    EXPECT_NE(GetTimeSinceStartup(), FakeClockNow());
}

TEST(EngineLogCaptureTest, TheNewestCaptureGetsTheLinesAndTheOuterOneResumesAfterIt) {
    EngineLogCapture outer;
    ONDRA_ERROR("first");
    {
        EngineLogCapture inner;
        ONDRA_ERROR("second");
        PrintConsole("printed %d\n", 2);
        EXPECT_EQ(inner.CountExact("second"), 1);
        EXPECT_EQ(inner.Count("first"), 0);
        // Stops the test here when nothing was captured, as back() on an empty list is undefined.
        ASSERT_FALSE(inner.Console().empty());
        EXPECT_EQ(inner.Console().back().text, "printed 2\n");
    }
    ONDRA_ERROR("third");
    EXPECT_EQ(outer.CountExact("first"), 1);
    // A report goes to the newest capture alone and is not passed on to the outer one.
    EXPECT_EQ(outer.CountExact("second"), 0);
    EXPECT_EQ(outer.CountExact("third"), 1);
    // Must be an assertion that ends the test, since the next line reads the second element.
    ASSERT_EQ(outer.Logs().size(), 2u);
    // Masked, so that other bits in the mode do not matter.
    EXPECT_EQ(outer.Logs()[1].mode & kLogModeError, kLogModeError);
}
