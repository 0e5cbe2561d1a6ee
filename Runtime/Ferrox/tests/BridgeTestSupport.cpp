#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxModule.h"

void BridgeWorld::Start() {
    EnsureBridgeRuntime();
    EngineWorldOptions options;
    options.modules = {&FerroxModule()};
    world = std::make_unique<EngineWorld>(options);
    ASSERT_TRUE(world->IsBooted());
    startLog = std::make_unique<EngineLogCapture>();
    manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
    manager->m_AssemblyNames = {"OndraEngine.dll", "", "Game.dll", "Second.dll"};
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void BridgeWorld::Stop() {
    if (manager != nullptr)
        DestroySingleObject(manager);
    manager = nullptr;
    startLog.reset();
    world.reset();
}
