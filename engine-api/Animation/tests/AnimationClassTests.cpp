// The script-side animation classes end to end: the real "OndraEngine" image over the
// registered animation bodies and a legacy Animation component with two clips.
#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationModule.h"
#include "Animation/ScriptBindings/AnimationBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Animation/Animation.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Turns a script exception into "Class: message" so a test can compare both at once, and gives an
// empty string when nothing was raised. Other C++ exceptions pass through and fail the test.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// The caller keeps the returned reference in a local for as long as it uses the raw pointer from
// Get.
ferrox::ObjectRef Str(const char* text) {
    return ferrox::ObjectRef::Adopt(CreateScriptingString(text));
}

std::string Text(System::String* text) {
    return ScriptingStringArgument(text);
}

// Each test gets its own engine world and manager, while the script runtime is started once for
// the whole suite.
class AnimationClassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        // Static, so the table outlives this function and stays valid for the runtime started from
        // it.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    // The order matters: the world must be booted before objects can be created in it, and
    // startLog has to be open before the manager awakes, because the start-up lookups are what the
    // first test counts.
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &AnimationModule(),
                           &AnimationBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Opened after the manager has awoken, so it starts behind the start-up messages.
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp in reverse: the inner log capture goes before the outer one, and the manager is
    // destroyed while the world it was created in still exists.
    void TearDown() override {
        log.reset();
        DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // Builds a clip from one float curve that rises from 0 at time 0 to 1 at the given length. The
    // last key sets the duration: Clip("walk", 2) is later read back as a state of length 2.
    AnimationClip* Clip(const char* name, float length) {
        auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        clip->SetName(name);
        clip->m_FloatCurves.resize(1);
        clip->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0));
        clip->m_FloatCurves[0].curve.AddKey(Keyframe(length, 1));
        return clip;
    }
    // A component with clips "walk" (2 s) and "run" (3 s), seen from scripts.
    ferrox::Ref<OndraEngine::Animation> MakeAnimation(::Animation*& native) {
        // The component class names end with a null pointer, which closes the variable argument
        // list.
        GameObject* go = CreateGameObject("Dancer", "Transform", "Animation", nullptr);
        native = static_cast<::Animation*>(go->QueryComponentExactClass(::Animation::kClassID));
        // The order of the IDs decides the state indices: walk becomes 0 and run becomes 1.
        native->SetClips({Clip("walk", 2)->GetInstanceID(), Clip("run", 3)->GetInstanceID()});
        // The script side is entered through the transform, so get_animation has to find a sibling
        // component on the game object instead of returning its own object.
        auto* transform = go->QueryComponentExactClass(4);
        auto component = ferrox::Ref<OndraEngine::Component>(static_cast<OndraEngine::Component*>(
            static_cast<System::Object*>(GetScriptingWrapperForObject(transform))));
        // Through the component shortcut, as game code reaches it.
        return OndraEngine::As<OndraEngine::Animation>(component->get_animation().Get());
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
};

// The bridge's start-up lookup of the event class finds it.
TEST_F(AnimationClassTest, TheBridgeFindsTheEventClassAtStartUp) {
    // The zeros mean that no start-up message complained about these classes. The expected single
    // message for SkeletonBone shows that the capture does see such complaints, so the zeros are
    // not empty results.
    EXPECT_EQ(startLog->Count("OndraEngine.AnimationEvent"), 0);
    EXPECT_EQ(startLog->Count("OndraEngine.AnimatorStateInfo"), 0);
    EXPECT_EQ(startLog->Count("OndraEngine.AnimatorTransitionInfo"), 0);
    EXPECT_EQ(startLog->Count("OndraEngine.HumanBone"), 0);
    // a class the lookup names but no library defines is logged
    EXPECT_EQ(startLog->Count("OndraEngine.SkeletonBone"), 1);
}

// Drives one component through its script object: play by name, enumerate the states twice, change
// one state, then remove the clips beneath it.
TEST_F(AnimationClassTest, PlayQueryAndEnumerateTheSameStateObjects) {
    ::Animation* native = nullptr;
    auto animation = MakeAnimation(native);
    ASSERT_NE(animation.Get(), nullptr);
    EXPECT_FALSE(animation->get_isPlaying());
    ferrox::ObjectRef run = Str("run");
    EXPECT_TRUE(animation->Play(static_cast<System::String*>(run.Get())));
    EXPECT_TRUE(animation->get_isPlaying());
    EXPECT_TRUE(animation->IsPlaying(static_cast<System::String*>(run.Get())));
    // Without a default clip Play() is false.
    EXPECT_FALSE(animation->Play());
    animation->Sample();

    // Holds the addresses seen in the first pass. They are compared and not dereferenced.
    std::vector<System::Object*> first;
    for (int pass = 0; pass < 2; ++pass) {
        // A fresh enumerator for each pass. MoveNext comes before the first get_Current, as usual
        // for script enumerators.
        ferrox::ObjectRef enumerator = animation->GetEnumerator();
        auto* it = static_cast<OndraEngine::Animation::Enumerator*>(enumerator.Get());
        std::vector<System::Object*> seen;
        while (it->MoveNext())
            seen.push_back(it->get_Current().Get());
        ASSERT_EQ(seen.size(), 2u);
        if (pass == 0)
            first = seen;
        else
            EXPECT_EQ(seen, first); // the same state objects again
    }
    auto walk = animation->GetStateAtIndex(0);
    EXPECT_EQ(Text(walk->get_name().Get()), "walk");
    // The values used here (2, 1.25 and 0.5) are exact in binary floating point, so plain equality
    // works.
    EXPECT_EQ(walk->get_length(), 2.0f);
    walk->set_time(1.25f);
    EXPECT_EQ(walk->get_time(), 1.25f);
    walk->set_speed(0.5f);
    EXPECT_EQ(walk->get_speed(), 0.5f);
    // With two clips the valid indices are 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(Raised([&] { animation->GetStateAtIndex(2); }),
              "OndraEngine.OndraException: Animation State out of bounds!");
    // A state gone: its object raises.
    native->SetClips({});
    // The local reference still holds the script object. Only the native state behind it went away
    // with the clips, so the error comes from the call and not from a null pointer here.
    EXPECT_EQ(Raised([&] { walk->get_time(); }), "System.NullReferenceException: GetRef");
}

// The game object's shortcut finds the same component as the component's shortcut, null when
// the game object has none, and a destroyed game object raises.
TEST_F(AnimationClassTest, GameObjectShortcutFindsTheAnimation) {
    ::Animation* native = nullptr;
    auto animation = MakeAnimation(native);
    ASSERT_NE(animation.Get(), nullptr);
    GameObject& go = *native->GetGameObjectPtr();
    auto wrapper = ferrox::Ref<OndraEngine::GameObject>(static_cast<OndraEngine::GameObject*>(
        static_cast<System::Object*>(GetScriptingWrapperForObject(&go))));
    // Comparing addresses shows that both shortcuts return one shared script object and not two
    // wrappers of the same component.
    EXPECT_EQ(wrapper->get_animation().Get(), animation.Get());
    // A round trip from the component to its game object and back has to end at the same object.
    EXPECT_EQ(animation->get_gameObject()->get_animation().Get(), animation.Get());

    GameObject* bare = CreateGameObject("Bare", "Transform", nullptr);
    auto bareWrapper = ferrox::Ref<OndraEngine::GameObject>(static_cast<OndraEngine::GameObject*>(
        static_cast<System::Object*>(GetScriptingWrapperForObject(bare))));
    EXPECT_EQ(bareWrapper->get_animation().Get(), nullptr);

    // Only the component is destroyed first. The game object is still alive, so its shortcut
    // answers null, and it raises only after the game object itself has been destroyed below.
    DestroyObjectHighLevel(native);
    EXPECT_EQ(wrapper->get_animation().Get(), nullptr);
    DestroyObjectHighLevel(&go);
    // The message is empty, so the expected text ends right after the colon and space that Raised
    // adds.
    EXPECT_EQ(Raised([&] { wrapper->get_animation(); }), "System.NullReferenceException: ");
}

// An event made through AnimationEvent::New starts with a zeroed time and its own record, marked
// by m_OwnsData being 1.
TEST_F(AnimationClassTest, EventsMadeByScriptsOwnTheirRecord) {
    auto event = OndraEngine::AnimationEvent::New();
    EXPECT_EQ(event->m_OwnsData, 1);
    EXPECT_EQ(event->get_time(), 0.0f);
    ferrox::ObjectRef text = Str("step");
    event->set_stringParameter(static_cast<System::String*>(text.Get()));
    // The text was stored through set_stringParameter and is read back through get_data, so both
    // names reach the same value.
    EXPECT_EQ(Text(event->get_data().Get()), "step");
    event->set_messageOptions(OndraEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(event->get_messageOptions(), OndraEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(event->get_animationState().Get(), nullptr);
    EXPECT_EQ(event->get_objectReferenceParameter().Get(), nullptr);
    // An event object without a record.
    auto empty = ferrox::New<OndraEngine::AnimationEvent>();
    // Plain ferrox::New, unlike AnimationEvent::New, attaches no record, so reading a parameter
    // has nothing to read from and raises.
    EXPECT_EQ(Raised([&] { empty->get_floatParameter(); }),
              "System.NullReferenceException: Animation Event is out of scope");
}

} // namespace TARNWICK_TEST_UNIT
