// The animator's internal calls, reached through the registered table by name, on a script
// run time whose engine image has the classes the calls use: the name hash, triggers by name
// with their messages, a state request and an immediate update, the controller's script
// object, the current state of a layer and the clip of an animation info record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../../tests/ControllerStreamFixture.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/ScriptBindings/AnimatorBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace animatorbindingtest {

// One field list, expanded twice: once to declare the members and once to record them for the run
// time. A field added here therefore shows up in both places, in the same order.
#define AIT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

// Base of the script classes in this image except the exception. Its C++ name differs from the
// name scripts know, which RegisterEngineImage passes by hand.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    AIT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Behaviour : public Component {
    FERROX_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
};
// The namespace keeps this script class apart from the native ::Animator, which the tests use side
// by side with it. It inherits its one data field from EngineObject.
class Animator : public Behaviour {
    FERROX_CLASS(Animator, Behaviour)
public:
    Animator() = default;
};
class RuntimeAnimatorController : public EngineObject {
    FERROX_CLASS(RuntimeAnimatorController, EngineObject)
public:
    RuntimeAnimatorController() = default;
};
// The tests wrap native AnimatorController objects, so the image has this concrete class as well
// as the base that the controller getter is named after.
class AnimatorController : public RuntimeAnimatorController {
    FERROX_CLASS(AnimatorController, RuntimeAnimatorController)
public:
    AnimatorController() = default;
};
class OndraException : public System::Exception {
    FERROX_CLASS(OndraException, System::Exception)
public:
    OndraException() = default;
};

// Records the inherited reference field. The describers that follow record nothing, because their
// classes add no fields of their own.
FERROX_DESCRIBE(EngineObject){AIT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
// The macro supplies a builder parameter; the cast to void marks it as used on purpose where there
// is nothing to record.
FERROX_DESCRIBE(Behaviour) {
    (void)builder;
}
FERROX_DESCRIBE(Animator) {
    (void)builder;
}
FERROX_DESCRIBE(RuntimeAnimatorController) {
    (void)builder;
}
FERROX_DESCRIBE(AnimatorController) {
    (void)builder;
}
FERROX_DESCRIBE(OndraException) {
    (void)builder;
}

// Value types are registered first, since EngineObject has a field of such a type. After that a
// base class comes ahead of the classes derived from it, an order to keep when adding one.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    // The name is given explicitly here because it is not the C++ class name; the calls below
    // leave it out.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<Animator>(image, ns);
    ferrox::RegisterClass<RuntimeAnimatorController>(image, ns);
    ferrox::RegisterClass<AnimatorController>(image, ns);
    ferrox::RegisterClass<OndraException>(image, ns);
}

} // namespace animatorbindingtest

namespace TARNWICK_TEST_UNIT {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

// Looks a call up by its script name and casts it to the signature the test wants. The cast checks
// nothing, so Fn has to repeat the parameters and result of the native function exactly. A missing
// name is recorded as a failure with that name in the message, but the null pointer is still
// returned.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// Starts a script run time, an engine world and a script manager for a test, in that order, and
// takes the engine parts down again in reverse.
class AnimatorBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the image definitions stay valid for the run time beyond this one SetUp.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &animatorbindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &AnimatorBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Booting the world has only added the registration callback, so this has to come before a
        // test resolves a call by name.
        RegisterInternalCallsAndModules();
        // Covers the messages of the manager's own loading. The second capture is opened after
        // that, so the counts in the tests are about the calls they make.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        log.reset();
        // A failed assertion in SetUp leaves early, and TearDown still runs then, possibly with no
        // manager made. The manager goes while the world it lives in still exists.
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // The returned reference owns the string until the end of the full expression, so
    // String("abc").Get() may be passed straight to a call. Storing that raw pointer for a later
    // statement would leave nothing holding the string.
    static ObjectRef String(const char* text) {
        return ObjectRef::Adopt(CreateScriptingString(text));
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    // A plain pointer, as engine objects are ended by DestroySingleObject and not by delete.
    FerroxManager* manager = nullptr;
};

// Walks the table itself, so a new entry is covered without a change to the loop.
TEST_F(AnimatorBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : AnimatorInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // The loop would also pass on an empty table; the size catches a dropped entry.
    EXPECT_EQ(AnimatorInternalCalls().size(), 8u);
}

TEST_F(AnimatorBindingsTest, HashesTriggersAndTheControllerReachTheAnimator) {
    auto hash = Call<std::int32_t (*)(Self)>("OndraEngine.Animator::StringToHash");
    // The number is 0x352441C2, the CRC-32 of the three characters of "abc", shown as a signed
    // 32-bit integer.
    EXPECT_EQ(hash(String("abc").Get()), 891568578);
    EXPECT_EQ(hash(String("").Get()), 0);
    EXPECT_EQ(hash(nullptr), 0);

    // The null pointer ends the variable list of component names.
    GameObject* go = CreateGameObject("walker", "Transform", "Animator", nullptr);
    auto* animator = static_cast<::Animator*>(go->QueryComponentExactClass(ClassID_Animator));
    ASSERT_NE(animator, nullptr);
    ObjectRef self(GetScriptingWrapperForObject(animator));
    ASSERT_NE(self.Get(), nullptr);

    // Without a controller: no controller object, and an unbound trigger is not reported.
    auto controller =
        Call<ObjectRef (*)(Self)>("OndraEngine.Animator::get_runtimeAnimatorController");
    EXPECT_EQ(controller(self.Get()).Get(), nullptr);
    auto set = Call<void (*)(Self, Self)>("OndraEngine.Animator::SetTriggerString");
    set(self.Get(), String("Jump").Get());
    auto reset = Call<void (*)(Self, Self)>("OndraEngine.Animator::ResetTriggerString");
    reset(self.Get(), String("Jump").Get());
    // Count looks for messages that contain the text, so this covers the wording of every
    // parameter error.
    EXPECT_EQ(log->Count("Parameter"), 0);
    // Play and Update on an unbound animator do nothing and raise nothing.
    Call<void (*)(Self, std::int32_t, std::int32_t, float)>("OndraEngine.Animator::Play")(
        self.Get(), 5, -1, 0.0f);
    Call<void (*)(Self, float)>("OndraEngine.Animator::Update")(self.Get(), 0.1f);

    auto* asset = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
    // The controller is handed over by instance ID, and the getter has to find its way back to the
    // object.
    animator->SetController(asset->GetInstanceID());
    ObjectRef wrapped = controller(self.Get());
    EXPECT_NE(wrapped.Get(), nullptr);
    // Compares identity and not just presence: asking for the wrapper of the same asset twice has
    // to give the same script object.
    EXPECT_EQ(wrapped.Get(), GetScriptingWrapperForObject(asset));
}

// Loads a controller with real parameters from serialized bytes, then checks that an error message
// carries the text the script passed, which the hash alone could not give back.
TEST_F(AnimatorBindingsTest, TriggerFailuresAreReportedWithTheScriptsName) {
    auto* asset = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
    const animatortest::Bytes stream = animatortest::ControllerStream(1);
    MemoryCacheReader source(stream.data);
    StreamedBinaryRead read(0);
    // The reader works between InitRead and End, and the bytes and their source outlive both.
    // AwakeFromLoad comes after the transfer, once the fields are filled.
    read.GetCachedReader().InitRead(source, 0, stream.data.size());
    asset->TransferRead(read);
    read.GetCachedReader().End();
    // Its one state plays clip 0: the clip list holds an entry there (no clip is needed to
    // set triggers).
    asset->SetAnimationClips({0});
    asset->AwakeFromLoad(kDidLoadFromDisk);
    GameObject* go = CreateGameObject("walker", "Transform", "Animator", nullptr);
    auto* animator = static_cast<::Animator*>(go->QueryComponentExactClass(ClassID_Animator));
    animator->SetController(asset->GetInstanceID());
    // Without this the trigger calls could answer that nothing is bound, which is silent, and the
    // messages expected below would be missing.
    ASSERT_TRUE(animator->EnsureBound());
    ObjectRef self(GetScriptingWrapperForObject(animator));
    auto set = Call<void (*)(Self, Self)>("OndraEngine.Animator::SetTriggerString");
    auto reset = Call<void (*)(Self, Self)>("OndraEngine.Animator::ResetTriggerString");
    set(self.Get(), String("Nope").Get());
    EXPECT_EQ(log->CountExact("Parameter 'Nope' does not exist."), 1);
    set(self.Get(), String("speed").Get());
    // The controller does have "speed", but not as a trigger, so the message is about the type and
    // not about a missing parameter.
    EXPECT_EQ(log->CountExact("Parameter type 'speed' does not match."), 1);
    reset(self.Get(), String("").Get());
    EXPECT_EQ(log->CountExact("Parameter '' does not exist."), 1);
    set(self.Get(), String("jump").Get());
    // Reads the parameter that "jump" names through the fixture's constant, so the set and the
    // reset are seen on the animator and not just in the absence of a message.
    EXPECT_TRUE(animator->GetBoolParameter(int32_t(animatortest::kTriggerParameter)));
    reset(self.Get(), String("jump").Get());
    EXPECT_FALSE(animator->GetBoolParameter(int32_t(animatortest::kTriggerParameter)));
    // One message for "Nope", one for "speed" and one for the empty name; the two calls with
    // "jump" added none.
    EXPECT_EQ(log->Count("Parameter"), 3);
}

// Each error kind has its own message; success and an unbound animator log nothing.
TEST_F(AnimatorBindingsTest, ParameterErrorKindsLogTheirMessages) {
    // No controller is set, as the error kinds are handed to ReportParameterError directly. That
    // reaches kinds which are awkward to provoke through a trigger call.
    GameObject* go = CreateGameObject("walker", "Transform", "Animator", nullptr);
    auto* animator = static_cast<::Animator*>(go->QueryComponentExactClass(ClassID_Animator));
    const struct {
        int kind;
        const char* message;
    } cases[] = {
        {kParameterMissing, "Parameter 'blend' does not exist."},
        {kParameterDrivenByCurve, "Parameter 'blend' is controlled by a curve."},
        {kParameterWrongType, "Parameter type 'blend' does not match."},
        {kParameterOk, nullptr},
        {kParameterNotBound, nullptr},
    };
    for (const auto& c : cases) {
        // By the time the two silent kinds come up, three messages are already in the log. They
        // are checked against this count, 3, and not against zero.
        const int before = log->Count("Parameter");
        animator->ReportParameterError(c.kind, "blend");
        if (c.message != nullptr)
            EXPECT_EQ(log->CountExact(c.message), 1) << c.kind;
        else
            EXPECT_EQ(log->Count("Parameter"), before) << c.kind;
    }
}

// The native record has the script record's layout (six 32-bit fields).
using StateInfo = AnimatorStateInfo;
// Six fields of 4 bytes make 24. The binding assigns the whole record through the script's
// pointer, so a native record that grew would write past the script's one.
static_assert(sizeof(StateInfo) == 24);

// Asks the same animator three times: before it has a controller, for a valid layer, and for a
// layer out of range. The record starts with non-zero fields in the two failing cases, so a field
// that is not cleared shows up.
TEST_F(AnimatorBindingsTest, StateInfoIsTheLayersCurrentStateOrAllZero) {
    using InfoCall = void (*)(Self, std::int32_t, StateInfo*);
    auto info = Call<InfoCall>("OndraEngine.Animator::GetCurrentAnimatorStateInfo");
    auto* asset = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
    const animatortest::Bytes stream = animatortest::ControllerStream(1);
    MemoryCacheReader source(stream.data);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, stream.data.size());
    asset->TransferRead(read);
    read.GetCachedReader().End();
    asset->SetAnimationClips({0});
    asset->AwakeFromLoad(kDidLoadFromDisk);
    GameObject* go = CreateGameObject("walker", "Transform", "Animator", nullptr);
    auto* animator = static_cast<::Animator*>(go->QueryComponentExactClass(ClassID_Animator));
    ObjectRef self(GetScriptingWrapperForObject(animator));

    // Without a controller: zero and the message; garbage in the record is cleared.
    StateInfo record{1, 2, 3.0f, 4.0f, 5, 6};
    info(self.Get(), 0, &record);
    EXPECT_EQ(record.m_Name, 0);
    EXPECT_EQ(record.m_Path, 0);
    EXPECT_EQ(record.m_NormalizedTime, 0.0f);
    EXPECT_EQ(record.m_Length, 0.0f);
    EXPECT_EQ(record.m_Tag, 0);
    EXPECT_EQ(record.m_Loop, 0);
    // This message comes from the binding itself, which returns before asking the animator.
    EXPECT_EQ(log->CountExact("Invalid Layer Index"), 1);

    animator->SetController(asset->GetInstanceID());
    // Binding gives layer 0 a current state; the record is filled from that state.
    ASSERT_TRUE(animator->EnsureBound());
    info(self.Get(), 0, &record);
    EXPECT_EQ(record.m_Name, std::int32_t(animatortest::kStateName));
    EXPECT_EQ(record.m_Path, std::int32_t(animatortest::kStatePath));
    EXPECT_EQ(record.m_Tag, 0x3003);

    // Layer 5 of a one-layer controller: all zero, and the animator's message.
    record = StateInfo{1, 2, 3.0f, 4.0f, 5, 6};
    info(self.Get(), 5, &record);
    EXPECT_EQ(record.m_Name, 0);
    EXPECT_EQ(record.m_Path, 0);
    EXPECT_EQ(record.m_NormalizedTime, 0.0f);
    EXPECT_EQ(record.m_Length, 0.0f);
    EXPECT_EQ(record.m_Tag, 0);
    EXPECT_EQ(record.m_Loop, 0);
    // The count runs on over the whole test: one message from the binding without a controller,
    // and this second one, with the same text, from the animator.
    EXPECT_EQ(log->CountExact("Invalid Layer Index"), 2);
}

TEST_F(AnimatorBindingsTest, AnimationInfoClipsResolveAnyEngineObjectOrNull) {
    auto clip = Call<ObjectRef (*)(std::int32_t)>(
        "OndraEngine.AnimationInfo::ClipInstanceToScriptingObject");
    // Zero is answered without a lookup; the large number goes through the lookup and finds no
    // object.
    EXPECT_EQ(clip(0).Get(), nullptr);
    EXPECT_EQ(clip(987654321).Get(), nullptr);
    // No class test: a controller answers as well as a clip would.
    auto* asset = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
    EXPECT_EQ(clip(asset->GetInstanceID()).Get(), GetScriptingWrapperForObject(asset));
}

} // namespace TARNWICK_TEST_UNIT
