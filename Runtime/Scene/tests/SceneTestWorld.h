#pragma once
// A real engine world for the scene tests: the engine's class table with the scene
// classes (Transform, Behaviour, DelayedCallManager) and test stand-ins for the other
// component classes, the message registry with recording handlers, a time manager with
// a hand-driven clock, a scripting bridge stand-in and a capture of every log line.

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Scene/SceneScripting.h"
#include "Scene/Transform.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Class IDs of the test stand-ins used by the tests.
enum TestClassID : int {
    kCamera = 20,
    kMaterial = 21,
    kMeshRenderer = 23,
    kMeshFilter = 33,
    kRigidbody2D = 50,
    kRigidbody = 54,
    kCollider = 56,
    kJoint = 57,
    kCircleCollider2D = 58,
    kHingeJoint = 59,
    kBoxCollider2D = 61,
    kBoxCollider = 65,
    kAudioSource = 82,
    kAssetBundle = 142,
    kAudioLowPassFilter = 169,
    kSpriteRenderer = 212,
    kCanvas = 223,
    kRectTransform = 224,
    kSpringJoint2D = 231,
};

std::vector<CapturedLog>& Logs();
int CountLogs(const std::string& exact);
// Lines recorded by test components: "<go> <message>[ <int>]" and "awake <go>/<class> <mode>".
std::vector<std::string>& Trace();
int CountTrace(const std::string& exact);

// A plain component with one object reference (remapped when cloned).
class TestComponent : public Component {
public:
    TestComponent(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return classID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(StreamedBinaryWrite& transfer) override;
    void TransferRead(StreamedBinaryRead& transfer) override;
    void TransferRemap(RemapPPtrTransfer& transfer) override;
    void WillDestroyComponent() override;
    template <class T> void Transfer(T& transfer);
    int classID = 0;
    int reference = 0; // an instance ID
    int value = 0;
    std::function<void()> onWillDestroy;
};

// A behaviour that records its calls and runs a hook from Update.
class TestBehaviour : public Behaviour {
public:
    TestBehaviour(MemLabelId label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_Update(this), m_Fixed(this), m_Late(this) {}
    ~TestBehaviour() override;
    int GetClassID() const override { return classID; }
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void WillDestroyComponent() override;
    void Deactivate(DeactivateOperation mode) override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    int classID = 0;
    int executionOrder = -1;
    // When set, the awake and the joining of the managers are traced: "awake <go>/<tag> <mode>"
    // and "enable <go>/<tag>"; onAwake runs after the awake.
    bool traceAwake = false;
    std::function<void()> onAwake;
    std::string tag;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onDeactivate;
    ScriptingClassPtr scriptClass = nullptr;
    bool beingDestroyed = false;
    ListNode m_Update, m_Fixed, m_Late;
};

class TestRectTransform : public Transform {
public:
    TestRectTransform(MemLabelId label, ObjectCreationMode mode) : Transform(label, mode) {}
    int GetClassID() const override { return kRectTransform; }
};

class TestAsset : public NamedObject {
public:
    TestAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return classID; }
    int classID = 0;
};

// A script class of the bridge stand-in.
struct TestScriptClass {
    TestScriptClass(std::string n, std::string ns, const TestScriptClass* p = nullptr)
        : name(std::move(n)), nameSpace(std::move(ns)), parent(p) {}
    std::string name;
    std::string nameSpace;
    const TestScriptClass* parent = nullptr;
    const TestScriptClass* disallowMultiple = nullptr; // carries the attribute
    std::vector<const TestScriptClass*> required;
    int status = 0;
    bool editor = false;
    int executionOrder = 0;
    int engineClass = -1; // the engine class it wraps, for "OndraEngine" classes
};

// Script class handles of the stand-in are the addresses of TestScriptClass records.
inline ScriptingClassPtr Handle(const TestScriptClass* klass) {
    return reinterpret_cast<ScriptingClassPtr>(klass);
}

class TestScriptingBridge : public NullScriptingBridge {
public:
    std::vector<TestScriptClass*> classes; // those with a script asset
    std::vector<Object*> scripts;          // script assets, parallel to classes

    Object* FindScriptForClass(ScriptingClassPtr klass) override;
    Object* FindScriptByClassName(const char* name) override;
    ScriptingClassPtr GetScriptClass(Object& script) override;
    int GetScriptTypeOfCache(Object& script) override;
    bool IsEditorScript(Object& script) override;
    bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) override;
    std::string GetClassName(ScriptingClassPtr klass) override;
    std::string GetClassNamespace(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetCommonClassForEngineClass(int classID) override;
    ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr klass) override;
    std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetBehaviourClass(Component& behaviour) override;
    void SetScript(Component& behaviour, Object& script) override;
    void CreateScriptInstance(Component& behaviour, ScriptingClassPtr klass) override;
    void InitializeClonedScript(Component& clone, Component& source) override;
    bool IsBeingDestroyed(Component& behaviour) override;
    int GetExecutionOrder(Object& behaviour) override;
    std::string GetScriptClassName(Component& behaviour) override;
    std::string GetScriptFullClassName(Component& behaviour) override;

    std::vector<const TestScriptClass*> engineWrappers;
    std::function<void(Component&)> onCreateInstance;
};
TestScriptingBridge& Bridge();
// A script asset for the class (a TextAsset stand-in named after the class).
Object* AddScriptAsset(TestScriptClass& klass);

GameObject* MakeObject(const std::string& name, std::vector<int> classes, bool activate = true);
Component* AddRaw(GameObject& go, int classID); // attaches without rules
Transform* TransformOf(GameObject* go);
// Every object created by a test is destroyed by the fixture; objects the test destroys
// itself are simply gone.
void Track(Object* object);

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
