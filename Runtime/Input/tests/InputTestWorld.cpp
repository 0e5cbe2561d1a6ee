#include "InputTestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Threads/CurrentThread.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"

namespace {

double g_Now = 0.0;
double FakeClock() {
    return g_Now;
}

class InputEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        RecordMainThreadID();
        RunInitCallbacks();
        RegisterCoreObjectClasses();
        RegisterClassCallbacks(TimeManager::kClassID, &TimeManager::RegisterClass, nullptr, nullptr,
                               nullptr);
        RegisterInputClasses();
        BuildClassDerivationTable();
        CallClassInitCallbacks();
        InitializeManagerContext();
        SetTimeSinceStartupSource(&FakeClock);
        SetManagerInContext(kTimeManager,
                            CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                    kCreateObjectDefault));
    }
    void TearDown() override {
        Object* time = GetManagerFromContext(kTimeManager);
        SetManagerInContext(kTimeManager, nullptr);
        DestroySingleObject(time);
        SetTimeSinceStartupSource(nullptr);
        CallClassCleanupCallbacks();
        RunCleanupCallbacks();
    }
};
const auto* const g_Env = ::testing::AddGlobalTestEnvironment(new InputEnvironment);

} // namespace

void InputTest::SetUp() {
    g_Now = 0.0;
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
