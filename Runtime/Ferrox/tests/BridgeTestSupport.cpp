#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxModule.h"

void BridgeTest::SetUp() {
    EnsureBridgeRuntime();
    EngineWorldOptions options;
    options.modules = {&FerroxModule()};
    // The script behaviour class comes with the behaviour part of the bridge; a stand-in with
    // its ID and place in the class tree is enough here.
    options.registerClasses = [] {
        RegisterClass(ClassID_FerroxBehaviour, ClassID_Behaviour, "FerroxBehaviour", 0, nullptr,
                      true);
    };
    world = std::make_unique<EngineWorld>(options);
    ASSERT_TRUE(world->IsBooted());
    startLog = std::make_unique<EngineLogCapture>();
    manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
    manager->m_AssemblyNames = {"OndraEngine.dll", "", "Game.dll", "Second.dll"};
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    log = std::make_unique<EngineLogCapture>();
}

void BridgeTest::TearDown() {
    if (manager != nullptr)
        DestroySingleObject(manager);
    manager = nullptr;
    log.reset();
    startLog.reset();
    world.reset();
}
