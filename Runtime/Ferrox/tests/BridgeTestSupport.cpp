/*
 * Boots an engine world that has the scripting module in it, and takes it down again. Start lets
 * the boot register a small camera class, then creates a script manager and awakes it over the
 * test assemblies. Stop releases the same things in reverse, so the manager is destroyed while the
 * world it lives in still stands.
 */
#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxModule.h"
#include "Scene/Behaviour.h"

namespace {

// Stands for the camera component (class 20): the image filters of script behaviours are
// added to the game object's camera.
class TestCamera : public Behaviour {
public:
    TestCamera(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassID() const override { return kTestCameraClassID; }
};

void RegisterTestCameraClass() {
    // The camera names Behaviour as its parent, so a record for that class has to exist first; an
    // existing one is left alone.
    if (FindClassRecord(ClassID_Behaviour) == nullptr)
        Behaviour::RegisterClass();
    RegisterClass(kTestCameraClassID, ClassID_Behaviour, "Camera", sizeof(TestCamera),
                  &ProduceObject<TestCamera>, false);
}

void RegisterTestCamera() {
    RegisterClassCallbacks(kTestCameraClassID, &RegisterTestCameraClass, nullptr, nullptr, nullptr);
}

} // namespace

void BridgeWorld::Start() {
    EnsureBridgeRuntime();
    EngineWorldOptions options;
    options.modules = {&FerroxModule()};
    options.modules.insert(options.modules.end(), extraModules.begin(), extraModules.end());
    options.registerClasses = &RegisterTestCamera;
    world = std::make_unique<EngineWorld>(options);
    ASSERT_TRUE(world->IsBooted());
    // Made before the manager awakes, or the reports of that awake would not be in it.
    startLog = std::make_unique<EngineLogCapture>();
    manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
    manager->m_AssemblyNames = {"OndraEngine.dll", "", "Game.dll", "Second.dll"};
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void BridgeWorld::Stop() {
    // The manager is still null when Start left at its boot assertion.
    if (manager != nullptr)
        DestroySingleObject(manager);
    manager = nullptr;
    startLog.reset();
    world.reset();
}
