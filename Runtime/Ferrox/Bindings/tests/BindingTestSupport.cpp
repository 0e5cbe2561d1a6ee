#include "BindingTestSupport.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Input/InputManager.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "Scene/DelayedCallManager.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Object.h"

std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

void ExpectRaises(const std::vector<RaiseCase>& cases) {
    for (const RaiseCase& row : cases)
        EXPECT_EQ(Raised([&] { row.call(row.name); }), row.raised) << row.name;
}

void BindingTest::SetUpTestSuite() {
    AddScriptBindingRegistrations();
    RegisterInternalCallsAndModules();
    s_Bridge = new BridgeWorld;
    s_Bridge->Start();
    SetFakeClock(0.0);
    SetTimeSinceStartupSource(&FakeClockNow);
    for (int classID : {TimeManager::kClassID, DelayedCallManager::kClassID, InputManager::kClassID,
                        BuildSettings::kClassID})
        s_Managers.push_back(CreateGameManagerFromCode(classID));
    SetManagerInContext(kTimeManager, s_Managers[0]);
    SetManagerInContext(kDelayedCallManager, s_Managers[1]);
    SetManagerInContext(kInputManager, s_Managers[2]);
    SetManagerInContext(kBuildSettings, s_Managers[3]);
    Frame();
    Frame();
}

void BindingTest::TearDownTestSuite() {
    for (Object* manager : s_Managers)
        DestroySingleObject(manager);
    s_Managers.clear();
    SetTimeSinceStartupSource(nullptr);
    s_Bridge->Stop();
    delete s_Bridge;
    s_Bridge = nullptr;
}

void BindingTest::SetUp() {
    log = std::make_unique<EngineLogCapture>();
}

void BindingTest::TearDown() {
    log.reset();
}

ScriptingClassPtr BindingTest::Class(const char* ns, const char* name) {
    return s_Bridge->manager->FindClass("", ns, name);
}

ScriptingObjectPtr BindingTest::Type(const char* ns, const char* name) {
    return ScriptingSystemTypeFromClass(Class(ns, name));
}

ScriptingObjectPtr BindingTest::Wrapper(Object* object) {
    return GetScriptingWrapperForObject(object);
}

void BindingTest::Frame() {
    AdvanceFakeClock(0.02);
    PlayerLoop(false, true, nullptr);
}
