// Script fields through the animation binding cache, on real script behaviours of the bridge's
// test images with the script-field serializer running: floats and booleans inside the script
// instance, top-level references to engine objects (a wrongly typed object stored as null),
// the behaviour of a derived script class, and curves that find nothing.
// Also: a clip's events fired through the animator on a behaviour of its game object.
#include "BridgeTestImage.h"
#include "BridgeTestSupport.h"

#include <cstring>

#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvent.h"
#include "Animation/LegacyCurveBinder.h"
#include "Animator/AnimationBindingCache.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "AnimatorRigFixture.h"
#include "Camera/EngineServices.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Utilities/Crc32.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"

namespace animtest {

#define ANIMTEST_ANIMATED_FIELDS(F)                                                                \
    F(float, m_Speed, ferrox::kFieldPublic)                                                        \
    F(bool, m_Armed, ferrox::kFieldPublic)                                                         \
    F(std::int32_t, m_Count, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<bridgetest::Transform>, m_Target, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<bridgetest::Receiver>, m_Peer, ferrox::kFieldPublic)
class Animated : public bridgetest::FerroxBehaviour {
    FERROX_CLASS(Animated, bridgetest::FerroxBehaviour)
public:
    ANIMTEST_ANIMATED_FIELDS(FERROX_DECLARE_FIELD)
    Animated() = default;
};
class AnimatedChild : public Animated {
    FERROX_CLASS(AnimatedChild, Animated)
public:
    AnimatedChild() = default;
};
FERROX_DESCRIBE(Animated){
    ANIMTEST_ANIMATED_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AnimatedChild) {}

// An event handler that gives another clip an event at 0.05 calling "TakesInt" (value).
class ClipChanger : public bridgetest::FerroxBehaviour {
    FERROX_CLASS(ClipChanger, bridgetest::FerroxBehaviour)
public:
    ClipChanger() = default;
    void AddsEvent(std::int32_t value);
    static inline ::AnimationClip* s_Target = nullptr;
};
void ClipChanger::AddsEvent(std::int32_t value) {
    if (s_Target == nullptr)
        return;
    ::AnimationEvent event;
    event.time = 0.05f;
    event.functionName = "TakesInt";
    event.intParameter = value;
    s_Target->m_Events.push_back(event);
}
FERROX_DESCRIBE(ClipChanger) {
    FERROX_METHOD(builder, AddsEvent);
}

} // namespace animtest

namespace TARNWICK_TEST_UNIT {
namespace {

::Transform& TransformOf(GameObject& owner) {
    return *static_cast<::Transform*>(owner.QueryComponentOfClass(::Transform::kClassID));
}

uint32_t Hash(const char* text) {
    return ComputeCrc32(text, std::strlen(text));
}

class AnimationScriptFieldTest : public BridgeTest {
protected:
    void SetUp() override {
        EnsureBridgeRuntime();
        ferrox::Image* game = ferrox::OpenAssembly("Game.dll");
        ASSERT_NE(game, nullptr);
        if (ferrox::ClassFromName(game, "Game", "Animated") == nullptr) {
            ferrox::RegisterClass<animtest::Animated>(*game, "Game");
            ferrox::RegisterClass<animtest::AnimatedChild>(*game, "Game");
            ferrox::RegisterClass<animtest::ClipChanger>(*game, "Game");
        }
        bridge.extraModules = {&ScriptFieldsModule(), &AnimatorModule()};
        BridgeTest::SetUp();
        go = CreateGameObject("Agent", "Transform", nullptr);
    }
    animtest::Animated* Instance(FerroxBehaviour& behaviour) {
        return static_cast<animtest::Animated*>(behaviour.GetInstance());
    }
    FerroxBehaviour* Add(const char* className) {
        return AsFerroxBehaviour(
            AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", className), nullptr));
    }
    GenericBinding Binding(const char* field, FerroxScript* script, bool pptr = false) {
        GenericBinding binding;
        binding.attribute = Hash(field);
        binding.script = script != nullptr ? script->GetInstanceID() : 0;
        binding.classID = 114;
        binding.isPPtrCurve = pptr ? 1 : 0;
        return binding;
    }

    GameObject* go = nullptr;
};

TEST_F(AnimationScriptFieldTest, FloatAndBooleanFieldsOfTheInstance) {
    FerroxBehaviour* behaviour = Add("Animated");
    ASSERT_NE(behaviour, nullptr);
    FerroxScript* script = CreateFerroxScript(Class("Game", "Animated"));
    ::Transform& transform = TransformOf(*go);

    BoundCurve speed;
    ASSERT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding("m_Speed", script), transform, speed),
        kBoundFloatValue);
    EXPECT_EQ(speed.targetObject, behaviour);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(speed, 2.5f));
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(speed, 2.5f));
    EXPECT_EQ(Instance(*behaviour)->m_Speed, 2.5f);
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundFloat(speed), 2.5f);

    BoundCurve armed;
    ASSERT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding("m_Armed", script), transform, armed),
        kBoundBoolValue);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(armed, -0.002f));
    EXPECT_TRUE(Instance(*behaviour)->m_Armed);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(armed, 0.0005f));
    EXPECT_FALSE(Instance(*behaviour)->m_Armed);

    // An int, the behaviour's own enabled flag (outside the instance), an unknown name, a
    // float curve on a reference field and an object curve on a float field bind nothing.
    for (const char* field : {"m_Count", "m_Enabled", "m_Missing", "m_Target"}) {
        BoundCurve none;
        EXPECT_EQ(
            GenericAnimationBindingCache::BindFloatCurve(Binding(field, script), transform, none),
            -1)
            << field;
        EXPECT_EQ(none.bindType, kUnboundCurve) << field;
    }
    BoundCurve none;
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(
                  Binding("m_Speed", script, true), transform, none),
              -1);

    // The animation event list drops the script records; bound curves still write, and the
    // next bind builds the record again.
    EXPECT_GT(GenericAnimationBindingCache::ScriptRecordCount(), 0u);
    GetGlobalCallbacks().lists[kCallbackAnimation].Invoke();
    EXPECT_EQ(GenericAnimationBindingCache::ScriptRecordCount(), 0u);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(speed, 4.0f));
    EXPECT_EQ(Instance(*behaviour)->m_Speed, 4.0f);
    BoundCurve again;
    EXPECT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding("m_Speed", script), transform, again),
        kBoundFloatValue);
    EXPECT_EQ(GenericAnimationBindingCache::ScriptRecordCount(), 1u);
}

// The legacy binder finds script fields by name in a tree generated for the behaviour and
// writes through the address inside its instance.
TEST_F(AnimationScriptFieldTest, LegacyBinderWritesFieldsOfTheInstance) {
    FerroxBehaviour* behaviour = Add("Animated");
    ASSERT_NE(behaviour, nullptr);
    const int script = behaviour->GetScriptInstanceID();
    CurveKeyMap map;
    const int speed = map.Insert(CurveKey("", 114, "m_Speed", script));
    const int armed = map.Insert(CurveKey("", 114, "m_Armed", script));
    const int count = map.Insert(CurveKey("", 114, "m_Count", script));
    const int otherScript = map.Insert(CurveKey("", 114, "m_Speed", script + 1));
    LegacyCurveBinder binder;
    std::vector<LegacyBoundCurve> bound;
    std::vector<::Transform*> animated;
    int channels = -1;
    binder.BindCurves(map, TransformOf(*go), bound, animated, channels);
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(channels, 0);
    EXPECT_TRUE(animated.empty());

    EXPECT_EQ(bound[speed].GetBindType(), kBindFloat);
    EXPECT_EQ(bound[speed].targetObject, behaviour);
    EXPECT_EQ(bound[speed].target, &Instance(*behaviour)->m_Speed);
    EXPECT_TRUE(SetLegacyBoundValue(bound[speed], 1.5f));
    EXPECT_EQ(Instance(*behaviour)->m_Speed, 1.5f);
    EXPECT_EQ(bound[armed].GetBindType(), kBindFloatToBool);
    EXPECT_TRUE(SetLegacyBoundValue(bound[armed], 0.5f));
    EXPECT_TRUE(Instance(*behaviour)->m_Armed);
    // An int field has no bind type; a key of another script finds no behaviour.
    EXPECT_EQ(bound[count].bindWord, 0u);
    EXPECT_EQ(bound[otherScript].bindWord, 0u);
    EXPECT_FALSE(SetLegacyBoundValue(bound[count], 1.0f));
}

TEST_F(AnimationScriptFieldTest, ReferencesHoldEngineObjectsOfTheFieldsClass) {
    FerroxBehaviour* behaviour = Add("Animated");
    ASSERT_NE(behaviour, nullptr);
    FerroxScript* script = CreateFerroxScript(Class("Game", "Animated"));
    ::Transform& transform = TransformOf(*go);
    GameObject* other = CreateGameObject("Other", "Transform", nullptr);
    ::Transform& otherTransform = TransformOf(*other);

    BoundCurve target;
    ASSERT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(
                  Binding("m_Target", script, true), transform, target),
              ::Transform::kClassID);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundObjectReference(
        target, otherTransform.GetInstanceID()));
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundObjectReference(
        target, otherTransform.GetInstanceID()));
    EXPECT_EQ(GetScriptingObjectInstanceID(Instance(*behaviour)->m_Target.Get()),
              otherTransform.GetInstanceID());
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundObjectReference(target),
              otherTransform.GetInstanceID());

    // A game object is no transform: the field is emptied. Instance ID 0 empties it too.
    EXPECT_TRUE(
        GenericAnimationBindingCache::SetBoundObjectReference(target, other->GetInstanceID()));
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundObjectReference(target), 0);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundObjectReference(
        target, otherTransform.GetInstanceID()));
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundObjectReference(target, 0));
    EXPECT_EQ(Instance(*behaviour)->m_Target.Get(), nullptr);

    // A field of a script class (a script behaviour) takes no object curve.
    BoundCurve peer;
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(
                  Binding("m_Peer", script, true), transform, peer),
              -1);
}

TEST_F(AnimationScriptFieldTest, ABehaviourThatLostItsInstanceIsNotWritten) {
    FerroxBehaviour* behaviour = Add("Animated");
    ASSERT_NE(behaviour, nullptr);
    FerroxScript* script = CreateFerroxScript(Class("Game", "Animated"));
    ::Transform& transform = TransformOf(*go);
    BoundCurve speed;
    BoundCurve target;
    ASSERT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding("m_Speed", script), transform, speed),
        kBoundFloatValue);
    ASSERT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(
                  Binding("m_Target", script, true), transform, target),
              ::Transform::kClassID);
    // The behaviour runs another script now: its old instance is gone.
    behaviour->SetScript(CreateFerroxScript(Class("Game", "PlainStart"))->GetInstanceID());
    ASSERT_NE(behaviour->GetClass(), Class("Game", "Animated"));
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(speed, 1.0f));
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundFloat(speed), 0.0f);
    EXPECT_FALSE(
        GenericAnimationBindingCache::SetBoundObjectReference(target, transform.GetInstanceID()));
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundObjectReference(target), 0);
}

TEST_F(AnimationScriptFieldTest, DerivedBehavioursAndMissingScripts) {
    FerroxBehaviour* child = Add("AnimatedChild");
    ASSERT_NE(child, nullptr);
    FerroxScript* base = CreateFerroxScript(Class("Game", "Animated"));
    FerroxScript* unrelated = CreateFerroxScript(Class("Game", "PlainStart"));
    ::Transform& transform = TransformOf(*go);

    BoundCurve speed;
    ASSERT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding("m_Speed", base), transform, speed),
        kBoundFloatValue);
    EXPECT_EQ(speed.targetObject, child);
    GenericAnimationBindingCache::SetBoundFloat(speed, 4.0f);
    EXPECT_EQ(Instance(*child)->m_Speed, 4.0f);

    for (FerroxScript* script : {unrelated, static_cast<FerroxScript*>(nullptr)}) {
        BoundCurve none;
        EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(Binding("m_Speed", script),
                                                               transform, none),
                  -1);
    }
    // The script ID names a transform, not a script.
    GenericBinding wrong = Binding("m_Speed", base);
    wrong.script = transform.GetInstanceID();
    BoundCurve none;
    EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(wrong, transform, none), -1);
}

// A clip's events fire on the animator's behaviours for the part of the clip each frame
// passes: an event at 0.05 once over the first frame of 0.1, not over the second.
TEST_F(AnimationScriptFieldTest, ClipEventsFireOnTheAnimatorsBehaviours) {
    auto* receiver = AsFerroxBehaviour(
        AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", "Receiver"), nullptr));
    ASSERT_NE(receiver, nullptr);
    AnimationClip* clip = animatortest::PositionClip(Vector3f(1, 2, 3));
    AnimationEvent event;
    event.time = 0.05f;
    event.functionName = "TakesInt";
    event.intParameter = 7;
    clip->m_Events.push_back(event);
    AnimatorController* controller = animatortest::ControllerPlaying(1, clip);
    auto* animator = static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
    animator->SetController(controller->GetInstanceID());
    animator->SetEnabled(true);
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(animator->EnsureBound());
    bridgetest::Receiver::s_Log.clear();
    animator->UpdateWithDelta(0.1f);
    EXPECT_EQ(bridgetest::Receiver::s_Log, "Int 7;");
    animator->UpdateWithDelta(0.1f);
    EXPECT_EQ(bridgetest::Receiver::s_Log, "Int 7;");
}

// One update fires events animator after animator, each seeing its clips as the handlers
// before it left them: a clip without events, played by the first and the third animator,
// gains one from the second animator's handler and fires it for the third only. A clip that
// gains an event between two updates fires it in the second.
TEST_F(AnimationScriptFieldTest, EventsSeeClipsAsEarlierHandlersLeftThem) {
    AnimationClip* quiet = animatortest::PositionClip(Vector3f(1, 2, 3));
    AnimationClip* changing = animatortest::PositionClip(Vector3f(4, 5, 6));
    AnimationClip* still = animatortest::PositionClip(Vector3f(7, 8, 9));
    AnimationEvent event;
    event.time = 0.05f;
    event.functionName = "AddsEvent";
    event.intParameter = 9;
    changing->m_Events.push_back(event);
    animtest::ClipChanger::s_Target = quiet;
    std::vector<Animator*> animators;
    for (AnimationClip* clip : {quiet, changing, quiet, still}) {
        AnimatorController* controller = animatortest::ControllerPlaying(1, clip);
        GameObject* owner = CreateGameObject("Agent", "Transform", nullptr);
        ASSERT_NE(AddComponent(*owner, ClassID_FerroxBehaviour, Class("Game", "Receiver"), nullptr),
                  nullptr);
        ASSERT_NE(
            AddComponent(*owner, ClassID_FerroxBehaviour, Class("Game", "ClipChanger"), nullptr),
            nullptr);
        auto* animator =
            static_cast<Animator*>(AddComponent(*owner, ClassID_Animator, nullptr, nullptr));
        animator->SetController(controller->GetInstanceID());
        animator->SetEnabled(true);
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(animator->EnsureBound());
        animators.push_back(animator);
    }
    bridgetest::Receiver::s_Log.clear();
    Animator::BatchUpdate(animators.data(), uint32_t(animators.size()), 0.1f, true, true, 0.0f);
    ASSERT_EQ(quiet->m_Events.size(), 1u);
    EXPECT_EQ(bridgetest::Receiver::s_Log, "Int 9;");

    AnimationEvent later;
    later.time = 0.15f;
    later.functionName = "TakesInt";
    later.intParameter = 5;
    still->m_Events.push_back(later);
    bridgetest::Receiver::s_Log.clear();
    Animator::BatchUpdate(animators.data(), uint32_t(animators.size()), 0.1f, true, true, 0.0f);
    EXPECT_EQ(bridgetest::Receiver::s_Log, "Int 5;");
    animtest::ClipChanger::s_Target = nullptr;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
