/*
 * Builds one engine world for the test program, with the input module and a time manager on a fake
 * clock, and gives each InputTest a fresh input manager. SetUp rewinds the clock before creating
 * the manager and registering it in the context; TearDown unregisters it before destroying it.
 * Frame advances time first, so that ProcessInput sees the new frame's step.
 */
#include "InputTestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Input/InputModule.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"

namespace {

// The input module with the time manager on a hand-driven clock.
EngineWorldOptions InputWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&InputModule()};
    options.init = [] {
        SetTimeSinceStartupSource(&FakeClockNow);
        SetManagerInContext(kTimeManager,
                            CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                    kCreateObjectDefault));
    };
    options.shutdown = [] {
        // The pointer is fetched before the slot is cleared, as it is needed for the destruction
        // afterwards.
        Object* time = GetManagerFromContext(kTimeManager);
        SetManagerInContext(kTimeManager, nullptr);
        DestroySingleObject(time);
    };
    return options;
}
const auto* const g_Env =
    ::testing::AddGlobalTestEnvironment(new EngineWorldEnvironment(&InputWorldOptions));

} // namespace

void InputTest::SetUp() {
    SetFakeClock(0.0);
    GetTimeManager().ResetTime();
    input = static_cast<InputManager*>(
        CreateObjectFromClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kInputManager, input);
}

void InputTest::TearDown() {
    SetManagerInContext(kInputManager, nullptr);
    DestroySingleObject(input);
}

void InputTest::Frame(float dt) {
    TimeManager& time = GetTimeManager();
    time.SetTime(time.GetCurTime() + static_cast<double>(dt));
    input->ProcessInput();
}
