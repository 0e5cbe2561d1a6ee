/*
 * Boots one engine world for a whole test suite and drives its time by a fake clock. The suite's
 * set-up registers the internal calls, prepares the script images, starts the world and the script
 * manager, and only then creates the frame managers; the tear-down undoes this and deletes the
 * world last. World and managers are shared by the tests of a suite, while the log capture is made
 * anew for each test.
 */
#include "BindingTestSupport.h"

#include "AssetBundles/AssetBundlesModule.h"
#include "BindingTestImage.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxModule.h"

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
    // Only script exceptions are turned into text; any other C++ exception passes through to the
    // caller.
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

void ExpectRaises(const std::vector<RaiseCase>& cases) {
    // The row's name goes into its own call, so the body that is resolved and the name in a
    // failure message agree.
    for (const RaiseCase& row : cases)
        EXPECT_EQ(Raised([&] { row.call(row.name); }), row.raised) << row.name;
}

void BindingTest::SetUpTestSuite() {
    // As at process entry: the registration groups, then the run time's registration.
    AddScriptBindingRegistrations();
    RegisterInternalCallsAndModules();
    EnsureBindingRuntime();
    EngineWorldOptions options;
    options.modules = {&FerroxModule(), &AssetBundlesModule(), &ScriptBindingsModule()};
    s_World = new EngineWorld(options);
    ASSERT_TRUE(s_World->IsBooted());
    {
        // The manager's awake reports its start.
        EngineLogCapture startLog;
        s_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        s_Manager->m_AssemblyNames = {"OndraEngine.dll", "", "Game.dll", "Second.dll"};
        s_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // The clock is set to zero before it becomes the time source, so the managers made below never
    // see an older value.
    SetFakeClock(0.0);
    SetTimeSinceStartupSource(&FakeClockNow);
    for (int classID : {TimeManager::kClassID, DelayedCallManager::kClassID, InputManager::kClassID,
                        BuildSettings::kClassID})
        s_Managers.push_back(CreateGameManagerFromCode(classID));
    // The indices follow the order of the class IDs in the loop above; a change there must be
    // repeated here.
    SetManagerInContext(kTimeManager, s_Managers[0]);
    SetManagerInContext(kDelayedCallManager, s_Managers[1]);
    SetManagerInContext(kInputManager, s_Managers[2]);
    SetManagerInContext(kBuildSettings, s_Managers[3]);
    // After these two frames the fake clock stands at 0.04 s when the first test begins.
    Frame();
    Frame();
}

void BindingTest::TearDownTestSuite() {
    for (Object* manager : s_Managers)
        DestroySingleObject(manager);
    s_Managers.clear();
    SetTimeSinceStartupSource(nullptr);
    DestroySingleObject(s_Manager);
    s_Manager = nullptr;
    delete s_World;
    s_World = nullptr;
}

void BindingTest::SetUp() {
    log = std::make_unique<EngineLogCapture>();
}

void BindingTest::TearDown() {
    log.reset();
}

ScriptingClassPtr BindingTest::Class(const char* ns, const char* name) {
    return s_Manager->FindClass("", ns, name);
}

ScriptingObjectPtr BindingTest::Type(const char* ns, const char* name) {
    return ScriptingSystemTypeFromClass(Class(ns, name));
}

ScriptingObjectPtr BindingTest::Wrapper(Object* object) {
    return GetScriptingWrapperForObject(object);
}

void BindingTest::Frame() {
    // The clock moves first, so the frame already sees the new time.
    AdvanceFakeClock(0.02);
    PlayerLoop(false, true, nullptr);
}
