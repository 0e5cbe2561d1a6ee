/*
 * Boots one engine world for a whole test suite and gives each test its own log capture.
 * SetUpTestSuite registers the native calls, starts the script run time, creates the world and its
 * managers, puts a fake clock in place of the time source and runs two frames. The world, the
 * managers and the clock are static and shared, so changes made by one test remain for the next
 * unless the image's resetBeforeTest undoes them. TearDownTestSuite removes the managers before
 * the world.
 */
#include "EngineApiTest.h"

#include "AssetBundles/AssetBundlesModule.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Input/InputManager.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "Scene/DelayedCallManager.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "UI/ScriptBindings/UIBindings.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/testing/RuntimeEnvironment.h"

// Only script exceptions are turned into text; any other C++ exception passes through to the
// caller.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

namespace {
void StartRuntime() {
    static const ferrox::ImageDefinition images[] = {
        {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
        {EngineApiTestGameImage().name, EngineApiTestGameImage().registerClasses}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}
} // namespace

void EngineApiTest::SetUpTestSuite() {
    // As at process entry: the binding groups, then the run time's registration and start.
    AddScriptBindingRegistrations();
    AddInternalCallRegistration(&RegisterUIBindings);
    RegisterInternalCallsAndModules();
    StartRuntime();
    EngineWorldOptions options;
    options.modules = {&FerroxModule(), &AssetBundlesModule(), &ScriptBindingsModule(),
                       &UIBindingsModule()};
    for (const EngineModule* module : EngineApiTestGameImage().extraModules)
        options.modules.push_back(module);
    s_World = new EngineWorld(options);
    ASSERT_TRUE(s_World->IsBooted());
    // The modules booted with the world add binding groups of their own (particles, cameras,
    // meshes ...); without this the first suite of a program would find their calls missing.
    RegisterInternalCallsAndModules();
    {
        // Takes the messages logged while the script manager loads. The block ends its life before
        // any test creates a capture of its own.
        EngineLogCapture startLog;
        s_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        s_Manager->m_AssemblyNames = {"OndraEngine.dll", "",
                                      std::string(EngineApiTestGameImage().name) + ".dll"};
        s_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // Set back to zero for each suite before the source is installed. The two frames at the end of
    // this method then advance it to 0.04 s, which is the time the first test starts from.
    SetFakeClock(0.0);
    SetTimeSinceStartupSource(&FakeClockNow);
    // The order of this list fixes the indices used below, so a class inserted in the middle would
    // hand the wrong manager to the context.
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

void EngineApiTest::TearDownTestSuite() {
    for (Object* manager : s_Managers)
        DestroySingleObject(manager);
    // The vector is static and outlives the suite. Left filled, it would make the next suite's
    // index 0 refer to a destroyed manager.
    s_Managers.clear();
    SetTimeSinceStartupSource(nullptr);
    DestroySingleObject(s_Manager);
    s_Manager = nullptr;
    delete s_World;
    s_World = nullptr;
}

void EngineApiTest::SetUp() {
    // Created before the reset hook runs, so whatever the hook logs also shows up in Logged().
    log = std::make_unique<EngineLogCapture>();
    if (EngineApiTestGameImage().resetBeforeTest)
        EngineApiTestGameImage().resetBeforeTest();
}

void EngineApiTest::TearDown() {
    log.reset();
}

void EngineApiTest::Frame() {
    AdvanceFakeClock(0.02);
    PlayerLoop(false, true, nullptr);
}

std::string EngineApiTest::Logged() const {
    std::string text;
    for (const CapturedLog& entry : log->Logs())
        text += entry.message + "\n";
    return text;
}
