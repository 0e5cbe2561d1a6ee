// The legacy animation component: play modes, queued clones, the manager's lists and culling,
// the serialized form, and blending by layer weights into transforms and fields.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationModule.h"
#include "Animation/AnimationState.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/FileUtilities.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/MeshesModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Persistence/SerializeUtility.h"
#include "Player/PlayerLoop.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferFlags.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Builds small legacy animation rigs in a fresh engine world and checks what their states, queues,
// manager lists, bytes and transforms end up as. A typical test makes clips with Clip, hands them
// to MakeRig, starts states by name, then calls Update with an absolute time or Sample, and reads
// the pose back from the transform. States come into being on the first query after SetClips, so a
// test fetches them with FindState or GetStateAtIndex before changing layers, weights or times.
// The fixtures further down derive from this one to add renderers, a time manager or a serialized
// file on disk.
class AnimationTest : public EngineWorldTest {
protected:
    // A derived fixture that overrides this replaces the whole option set rather than adding to
    // it, so each override lists AnimationModule again.
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimationModule()};
        return options;
    }
    // A legacy clip moving the position x of `path` from `from` (time 0) to `to` (time
    // `length`).
    AnimationClip* Clip(const char* name, float from, float to, float length = 2.0f,
                        const char* path = "", int32_t wrap = kWrapOnce) {
        // The pointer stays raw and the fixture keeps no record of it. The rig refers to the clip
        // by instance ID.
        auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        clip->SetName(name);
        clip->m_WrapMode = wrap;
        Vector3Curve curve;
        curve.path = path;
        KeyframeTpl<Vector3f> a, b;
        a.time = 0;
        a.value = Vector3f(from, 0, 0);
        // The slope equals the chord between the two keys, so the Hermite segment is a straight
        // line and expected values can be read off directly. From 0 to 4 over 2 s the slope is 2,
        // which gives x = 2 at 1 s. A length of 0 would divide by zero.
        a.inSlope = a.outSlope = Vector3f((to - from) / length, 0, 0);
        b.time = length;
        b.value = Vector3f(to, 0, 0);
        b.inSlope = b.outSlope = a.inSlope;
        const KeyframeTpl<Vector3f> keys[] = {a, b};
        // Assign takes a begin and end pointer, so the end is one past the second key.
        curve.curve.Assign(keys, keys + 2);
        clip->m_PositionCurves.push_back(std::move(curve));
        return clip;
    }
    // Plain pointers into the world, owning nothing. After the game object is destroyed all three
    // dangle.
    struct Rig {
        GameObject* go;
        Transform* transform;
        Animation* animation;
    };
    // Creates one game object carrying a Transform and an Animation, and assigns the clips in the
    // given order, which is also the order of the state indices. The component is neither enabled
    // nor played here; tests that need it in the manager's list call SetEnabled themselves.
    Rig MakeRig(const std::vector<AnimationClip*>& clips) {
        Rig rig{};
        rig.go = CreateGameObject("Dancer", "Transform", "Animation", nullptr);
        rig.transform =
            static_cast<Transform*>(rig.go->QueryComponentExactClass(Transform::kClassID));
        rig.animation =
            static_cast<Animation*>(rig.go->QueryComponentExactClass(Animation::kClassID));
        std::vector<int32_t> ids;
        for (AnimationClip* clip : clips)
            ids.push_back(clip->GetInstanceID());
        // This stores IDs without building states yet, which is why a test may call SetClips again
        // straight afterwards and see the effects of the second list alone.
        rig.animation->SetClips(ids);
        return rig;
    }
};

TEST_F(AnimationTest, StatesAreBuiltPerLegacyClipAndLookedUpByNameClipAndIndex) {
    EngineLogCapture log;
    AnimationClip* walk = Clip("walk", 0, 1);
    AnimationClip* generic = Clip("generic", 0, 1);
    // A clip of this type gets a log entry instead of a state.
    generic->m_AnimationType = kGenericClip;
    AnimationClip* run = Clip("run", 0, 1);
    Rig rig = MakeRig({walk, generic, run});
    // The list holds a zero ID and a non-legacy clip between two usable ones. Both are skipped and
    // leave no gap, so four entries become two states and run sits at index 1, not 3.
    rig.animation->SetClips(
        {walk->GetInstanceID(), 0, generic->GetInstanceID(), run->GetInstanceID()});
    ASSERT_EQ(rig.animation->GetStateCount(), 2);
    EXPECT_EQ(rig.animation->GetStateAtIndex(0)->GetName(), "walk");
    EXPECT_EQ(rig.animation->GetStateAtIndex(1)->GetClip(), run);
    EXPECT_EQ(rig.animation->GetStateAtIndex(-1), nullptr);
    EXPECT_EQ(rig.animation->GetStateAtIndex(2), nullptr);
    EXPECT_EQ(rig.animation->FindState("run"), rig.animation->GetStateAtIndex(1));
    // Lookup needs the whole name; a prefix finds nothing.
    EXPECT_EQ(rig.animation->FindState("ru"), nullptr);
    EXPECT_EQ(rig.animation->FindStateWithClip(walk), rig.animation->GetStateAtIndex(0));
    // The count is 1 although SetClips ran twice with the generic clip in the list, because states
    // are built at the first query, after the second call. Building them inside SetClips would log
    // the message twice.
    EXPECT_EQ(log.Count("The AnimationClip 'generic' used by the Animation component 'Dancer' "
                        "must be marked as Legacy."),
              1);
    // The wrap mode comes from the clip, else from the component.
    run->m_WrapMode = 0;
    // Set before SetClips, so that the states built from the new list take up the component's mode
    // in place of the clip's 0.
    rig.animation->SetWrapMode(kWrapLoop);
    rig.animation->SetClips({run->GetInstanceID()});
    EXPECT_EQ(rig.animation->GetStateAtIndex(0)->GetWrapMode(), kWrapLoop);
}

TEST_F(AnimationTest, PlayModesStopTheSameLayerOrAllLayers) {
    EngineLogCapture log;
    Rig rig = MakeRig({Clip("a", 0, 1), Clip("b", 0, 1), Clip("c", 0, 1)});
    Animation& anim = *rig.animation;
    AnimationState* a = anim.FindState("a");
    AnimationState* b = anim.FindState("b");
    AnimationState* c = anim.FindState("c");
    // c must leave layer 0 before anything plays. On the shared default layer, playing b would
    // switch it off and the check for another layer would fail.
    c->SetLayer(1);
    EXPECT_TRUE(anim.Play("c", kStopSameLayer));
    EXPECT_TRUE(anim.Play("b", kStopSameLayer));
    // The order c, b, a matters: by now a has replaced b on layer 0, while c has lived through two
    // plays on a layer that is not its own.
    EXPECT_TRUE(anim.Play("a", kStopSameLayer));
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ(a->GetWeight(), 1.0f);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(b->GetWeight(), 0.0f);
    EXPECT_TRUE(c->IsEnabled()); // another layer
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_TRUE(anim.IsPlayingByName("c"));

    // kStopAll reaches across layers, so c on layer 1 goes off together with a on layer 0.
    EXPECT_TRUE(anim.Play("b", kStopAll));
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_FALSE(c->IsEnabled());

    // An unknown name: logged, nothing changes, still true.
    EXPECT_TRUE(anim.Play("nope", kStopAll));
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(log.Count("The animation state nope could not be played because it couldn't be "
                        "found!\nPlease attach an animation clip with the name 'nope'"),
              1);

    // A state of another component.
    Rig other = MakeRig({Clip("x", 0, 1)});
    // CrossFade takes a state by reference, so a caller can pass one that belongs to another
    // component. It is refused with a log message.
    anim.CrossFade(*other.animation->FindState("x"), 0.0f, kStopSameLayer, true);
    EXPECT_EQ(log.Count("The animation state x could not be played because it is not attached "
                        "to the animation component!"),
              1);
    anim.QueueCrossFade(*other.animation->FindState("x"), 0.0f, false, kStopSameLayer);
    // Count matches part of a message and adds up over the whole capture, so the 2 is the
    // CrossFade refusal plus this one. The message for the unknown name has other wording after
    // "because" and is not counted.
    EXPECT_EQ(log.Count("could not be played because it is not attached"), 2);
    EXPECT_TRUE(anim.GetQueue().empty());
}

TEST_F(AnimationTest, QueuedCloneStartsWhenTheOnceStateEndsAndIsDeletedWhenItStops) {
    // The clips use separate ranges, 0 to 1 and 5 to 6, so the x position tells which of them is
    // writing the pose.
    Rig rig = MakeRig({Clip("a", 0, 1, 2.0f), Clip("b", 5, 6, 1.0f)});
    Animation& anim = *rig.animation;
    anim.Play("a", kStopSameLayer);
    anim.Play("b", kQueuePlay);
    // Asserted rather than expected, because the next line indexes the queue and would read past
    // its end if it were empty.
    ASSERT_EQ(anim.GetQueue().size(), 1u);
    AnimationState* clone = anim.GetQueue()[0].state;
    EXPECT_EQ(clone->GetName(), "b - Queued Clone");
    EXPECT_EQ(clone->GetParentName(), "b");
    EXPECT_FALSE(anim.FindState("b")->IsEnabled()); // the state itself is left alone
    // The count is the two clip states plus the clone, which joins the state list as soon as it is
    // queued, before it plays.
    EXPECT_EQ(anim.GetStateCount(), 3);

    // State a is halfway through its 2 s, so the clone has to stay queued.
    anim.Update(1.0);
    EXPECT_EQ(anim.GetQueue().size(), 1u);
    EXPECT_FALSE(anim.IsPlayingByName("b"));
    // State a reaches its end exactly here, and the clone starts in the same update, leaving no
    // frame without a playing state.
    anim.Update(2.0);
    EXPECT_TRUE(anim.GetQueue().empty());
    // The clone's own name is "b - Queued Clone", so it answers to "b" through its parent name.
    EXPECT_TRUE(anim.IsPlayingByName("b"));
    EXPECT_FALSE(anim.IsPlayingByName("a"));
    // The clone plays from the time it started.
    anim.Update(2.5);
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 5.5f, 1e-4f);
    // The clone started at 2.0 and lasts 1 s, so it is over by 4.0. It is removed and the count
    // falls back to 2, which means that any pointer to it, such as the one taken above, must not
    // be used from here on.
    anim.Update(4.0);
    EXPECT_FALSE(anim.IsPlayingByName("b"));
    EXPECT_EQ(anim.GetStateCount(), 2);
}

TEST_F(AnimationTest, QueuedPlayWaitsForALoopingStateUntilItStops) {
    Rig rig = MakeRig({Clip("loop", 0, 1, 1.0f, "", kWrapLoop), Clip("b", 0, 1)});
    Animation& anim = *rig.animation;
    anim.Play("loop", kStopSameLayer);
    anim.Play("b", kQueuePlay);
    // Nine updates, from 0.5 to 4.5, cover several rounds of the 1 s loop. The step of 0.5 is
    // exact in binary, so the loop bound holds no rounding surprise.
    for (double t = 0.5; t < 5.0; t += 0.5)
        anim.Update(t);
    EXPECT_EQ(anim.GetQueue().size(), 1u);
    // A looping state has no end of its own, so the queue moves on once something stops it. The
    // clone starts on the next Update, not inside Stop.
    anim.FindState("loop")->Stop();
    anim.Update(5.0);
    EXPECT_TRUE(anim.GetQueue().empty());
    EXPECT_TRUE(anim.IsPlayingByName("b"));
    // A new play of the same layer removes queued clones.
    anim.Play("b", kQueuePlay);
    EXPECT_EQ(anim.GetQueue().size(), 1u);
    // Both states are on the default layer 0. The queued clone is dropped right away, without an
    // Update in between.
    anim.Play("loop", kStopSameLayer);
    EXPECT_TRUE(anim.GetQueue().empty());
}

TEST_F(AnimationTest, OnceClipRestsAtItsLastPose) {
    Rig rig = MakeRig({Clip("a", 0, 4, 2.0f)});
    Animation& anim = *rig.animation;
    anim.Play("a", kStopSameLayer);
    anim.Update(1.0);
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 2.0f, 1e-4f);
    // One jump from 1.0 to 3.0 passes the end at 2.0. The state stops, yet the last key's value 4
    // is still written; otherwise the transform would stay at the 2 of the update before.
    anim.Update(3.0);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 4.0f, 1e-4f);
}

TEST_F(AnimationTest, SampleAppliesThePoseWithoutAdvancing) {
    Rig rig = MakeRig({Clip("a", 0, 4, 2.0f)});
    Animation& anim = *rig.animation;
    anim.Play("a", kStopSameLayer);
    // The clip rises by 2 per second, so time 0.5 gives x = 1.
    anim.FindState("a")->SetTime(0.5);
    anim.Sample();
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 1.0f, 1e-4f);
    // Both sides are exactly 0.5, so plain equality shows that Sample moved the time by nothing at
    // all.
    EXPECT_EQ(anim.FindState("a")->GetTime(), 0.5);
    ASSERT_EQ(anim.GetAnimatedTransforms().size(), 1u);
    EXPECT_EQ(anim.GetAnimatedTransforms()[0], rig.transform);
}

TEST_F(AnimationTest, LayersTakeTheirWeightFirst) {
    // Layer 1 at 0.6 over layer 0 at 1: 0.6 and 0.4.
    Rig rig = MakeRig({Clip("low", 0, 0), Clip("high", 10, 10)});
    Animation& anim = *rig.animation;
    AnimationState* low = anim.FindState("low");
    AnimationState* high = anim.FindState("high");
    high->SetLayer(1);
    anim.Play("low", kStopSameLayer);
    anim.Play("high", kStopSameLayer);
    // This comes after Play, since playing a state sets its weight to 1 and would overwrite the
    // 0.6.
    high->SetWeight(0.6f);
    anim.Sample();
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 6.0f, 1e-4f);
    ASSERT_EQ(anim.GetActiveStateCount(), 2);
    // The mask has one bit for each active state that drives the curve. Both states move the same
    // x position, so bits 0 and 1 are set and there is a single shared entry.
    EXPECT_EQ(anim.GetBoundCurves()[0].stateMask, 3u);
    // One state alone applies at full strength.
    high->Stop();
    low->SetWeight(0.3f);
    anim.Sample();
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 0.0f, 1e-4f);
}

TEST_F(AnimationTest, MoreThan32StatesTakeTheGeneralPathWithTheSameResult) {
    // 33 states of equal weight on layer 0: the mean of their constant positions.
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < 33; ++i) {
        // Adding 100 gives every name three digits, s100 to s132, so name order equals number
        // order and the last state, s132, is the one holding value 32.
        const std::string name = "s" + std::to_string(100 + i);
        clips.push_back(Clip(name.c_str(), float(i), float(i)));
    }
    Rig rig = MakeRig(clips);
    Animation& anim = *rig.animation;
    // States are enabled one by one, because playing them on their shared layer would switch off
    // the ones started before.
    for (int i = 0; i < anim.GetStateCount(); ++i) {
        anim.GetStateAtIndex(i)->SetEnabled(true, 0);
        anim.GetStateAtIndex(i)->SetWeight(1.0f);
    }
    anim.Sample();
    // The values 0 to 32 add up to 528, and 528 / 33 = 16. If the blend stopped at the 32 cached
    // states the mean would differ, so this value proves that all 33 took part.
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 16.0f, 1e-3f);
    EXPECT_EQ(anim.GetActiveStateCount(), 32); // the cache is full; the general path blends
    // One state fewer: through the cache, every bound curve masked by all 32.
    anim.FindState("s132")->Stop();
    // Without value 32 the sum is 496, and 496 / 32 = 15.5. The 32 remaining states exactly fill
    // the bits of the mask.
    anim.Sample();
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 15.5f, 1e-3f);
    ASSERT_EQ(anim.GetBoundCurves().size(), 1u);
    EXPECT_EQ(anim.GetBoundCurves()[0].stateMask, 0xFFFFFFFFu);
}

TEST(LegacyBlendWeights, Table) {
    // One row holds parallel arrays with an entry per state, highest layer first; part is 1 where
    // the state has the curve. Each layer may use what the layers above left over, and the result
    // is scaled to a sum of 1. For layers 1, 1, 0 with 0.8, 0.8, 1.0, the upper pair shares 1.6,
    // becomes 0.5 each and leaves nothing for layer 0. A single 0.3 becomes 1, while a tiny total
    // of 0.00005 gives 0.
    struct Case {
        std::vector<int32_t> layers;
        std::vector<float> weights;
        std::vector<char> part;
        std::vector<float> expected;
    } cases[] = {
        {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}},
        {{0}, {0.3f}, {1}, {1.0f}},
        {{1, 0}, {0.6f, 1.0f}, {1, 1}, {0.6f, 0.4f}},
        {{1, 1, 0}, {0.8f, 0.8f, 1.0f}, {1, 1, 1}, {0.5f, 0.5f, 0.0f}},
        // Layers 2, 1, 1, 0 where the first layer-1 state has no curve: the second one is in
        // the layer-1 group all the same.
        {{2, 1, 1, 0}, {0.5f, 0.5f, 0.5f, 1.0f}, {1, 0, 1, 1}, {0.5f, 0.0f, 0.25f, 0.25f}},
        {{0}, {0.00005f}, {1}, {0.0f}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<AnimationState>> owned;
        // Holds plain pointers to the states in owned, which must outlive the call. Growing owned
        // moves the unique_ptrs but not the states, so pointers taken earlier in the loop stay
        // valid.
        std::vector<AnimationState*> states;
        for (size_t i = 0; i < c.layers.size(); ++i) {
            owned.push_back(std::make_unique<AnimationState>());
            owned.back()->SetLayer(c.layers[i]);
            owned.back()->SetWeight(c.weights[i]);
            states.push_back(owned.back().get());
        }
        std::vector<float> weights;
        Animation::ComputeBlendWeights(states, c.part, weights);
        // Stops before the loop below would index past the shorter of the two arrays.
        ASSERT_EQ(weights.size(), c.expected.size());
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-5f) << i;
    }
}

TEST_F(AnimationTest, RotationBlendOfOppositeSignsKeepsTheRotation) {
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    clip->SetName("turn");
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    auto* neg = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    neg->SetName("turn2");
    // The values q and -q describe the same rotation. At equal weights, adding them component by
    // component gives 0.5 * q - 0.5 * q = 0, which cannot be normalised, so the blend has to bring
    // both to the same sign first.
    for (auto [c, value] : {std::pair{clip, q}, std::pair{neg, -q}}) {
        QuaternionCurve curve;
        KeyframeTpl<Quaternionf> a, b;
        a.time = 0;
        b.time = 1;
        a.value = b.value = value;
        // Equal values with zero slopes keep the curve constant over its whole length, so the
        // sampling time has no influence.
        a.inSlope = a.outSlope = b.inSlope = b.outSlope = Quaternionf(0, 0, 0, 0);
        const KeyframeTpl<Quaternionf> keys[] = {a, b};
        curve.curve.Assign(keys, keys + 2);
        c->m_RotationCurves.push_back(std::move(curve));
    }
    Rig rig = MakeRig({clip, neg});
    Animation& anim = *rig.animation;
    anim.FindState("turn")->SetEnabled(true, 0);
    anim.FindState("turn")->SetWeight(0.5f);
    anim.FindState("turn2")->SetEnabled(true, 0);
    anim.FindState("turn2")->SetWeight(0.5f);
    anim.Sample();
    const Quaternionf r = rig.transform->GetLocalRotation();
    // The blend may settle on q or on -q. The absolute value accepts both, as they are the same
    // rotation.
    EXPECT_NEAR(std::abs(Dot(r, q)), 1.0f, 1e-5f);
}

TEST_F(AnimationTest, ChildPathsBindAndOneKeyCurvesAreNeverWritten) {
    AnimationClip* clip = Clip("arm", 0, 4, 2.0f, "arm");
    FloatCurve lonely;
    lonely.path = "arm";
    lonely.classID = 4;
    lonely.attribute = "m_LocalScale.x";
    // A lone key of 9 on the scale's x. Had it been written, the scale checked below would be (9,
    // 1, 1) instead of (1, 1, 1).
    lonely.curve.AddKey(Keyframe(0, 9));
    clip->m_FloatCurves.push_back(std::move(lonely));
    Rig rig = MakeRig({clip});
    GameObject* arm = CreateGameObject("arm", "Transform", nullptr);
    auto* armTransform =
        static_cast<Transform*>(arm->QueryComponentExactClass(Transform::kClassID));
    // The arm has to hang under the rig before Play and Update, since the path "arm" is looked up
    // from the component's own transform.
    armTransform->SetParent(rig.transform);
    rig.animation->Play("arm", kStopSameLayer);
    rig.animation->Update(1.0);
    EXPECT_NEAR(armTransform->GetLocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(armTransform->GetLocalScale(), Vector3f(1, 1, 1));
    // The one-key curve is still bound and counted beside the position curve; it is left out when
    // values are written.
    EXPECT_EQ(rig.animation->GetBoundCurves().size(), 2u);
    // A destroyed target is noticed and everything is bound again.
    DestroyObjectHighLevel(arm);
    rig.animation->Update(1.5);
    EXPECT_EQ(rig.animation->GetAnimatedTransforms().size(), 0u);
}

// Each target is checked once however many curves it carries: destroying any one of a dozen
// bones, each with position and scale curves, is noticed, whichever place it has.
TEST_F(AnimationTest, EveryDistinctTargetIsCheckedOncePerBlend) {
    constexpr int kBones = 12;
    // Tries the first place, one in the middle and the last one, so a check that skips either end
    // of the target list would show up.
    for (int victim : {0, 7, kBones - 1}) {
        SCOPED_TRACE(victim);
        AnimationClip* clip = Clip("walk", 0, 4, 2.0f, "bone0");
        // Starts at 1 because Clip has already made the position curve for bone0, which serves as
        // the pattern for the others. The scale loop below starts at 0, as there is no scale curve
        // yet.
        for (int b = 1; b < kBones; ++b) {
            Vector3Curve position = clip->m_PositionCurves[0];
            position.path = "bone" + std::to_string(b);
            clip->m_PositionCurves.push_back(std::move(position));
        }
        for (int b = 0; b < kBones; ++b) {
            Vector3Curve scale = clip->m_PositionCurves[0];
            scale.path = "bone" + std::to_string(b);
            clip->m_ScaleCurves.push_back(std::move(scale));
        }
        Rig rig = MakeRig({clip});
        std::vector<GameObject*> bones;
        for (int b = 0; b < kBones; ++b) {
            const std::string name = "bone" + std::to_string(b);
            bones.push_back(CreateGameObject(name.c_str(), "Transform", nullptr));
            static_cast<Transform*>(bones.back()->QueryComponentExactClass(Transform::kClassID))
                ->SetParent(rig.transform);
        }
        rig.animation->Play("walk", kStopSameLayer);
        rig.animation->Update(1.0);
        // There are 24 bound curves but 12 distinct transforms, since the position and scale
        // curves of a bone share one target.
        ASSERT_EQ(rig.animation->GetBoundCurves().size(), size_t(2 * kBones));
        ASSERT_EQ(rig.animation->GetAnimatedTransforms().size(), size_t(kBones));
        DestroyObjectHighLevel(bones[size_t(victim)]);
        rig.animation->Update(1.5);
        // Just the destroyed bone drops out. Its siblings are bound again and keep moving: at 1.5
        // s the line from 0 to 4 over 2 s stands at 3.
        EXPECT_EQ(rig.animation->GetAnimatedTransforms().size(), size_t(kBones - 1));
        // Picks a bone that is still alive: bone1 when bone0 was destroyed, otherwise bone0.
        const auto* kept = static_cast<Transform*>(
            bones[size_t(victim == 0 ? 1 : 0)]->QueryComponentExactClass(Transform::kClassID));
        EXPECT_NEAR(kept->GetLocalPosition().x, 3.0f, 1e-4f);
        // Each round builds a new rig with the same bone names, so the old one is removed before
        // the next round starts.
        DestroyObjectHighLevel(rig.go);
    }
}

TEST_F(AnimationTest, ManagerListsTheComponentWithStatesAndFillsItsPlayerLoopSlot) {
    // Both slots hold the same callback, the manager's static update pass.
    EXPECT_EQ(GetPlayerLoopCallbacks().slots[kLegacyAnimationUpdate], &Animation::UpdateAnimations);
    EXPECT_EQ(GetPlayerLoopCallbacks().slots[kLegacyAnimationUnused], &Animation::UpdateAnimations);
    // Old field names read into the current fields.
    ASSERT_NE(GetRenamedFieldRegistry(), nullptr);
    // The lookup goes by class name and current field name, and returns the set of older names
    // accepted for that field.
    const auto* physics = GetRenamedFieldRegistry()->Find("Animation", "m_AnimatePhysics");
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->count("m_PlayFixedFrameRate"), 1u);
    EXPECT_NE(GetRenamedFieldRegistry()->Find("Animation", "m_AnimateOnlyIfVisible"), nullptr);
    Rig rig = MakeRig({Clip("a", 0, 1)});
    Animation& anim = *rig.animation;
    anim.SetEnabled(true);
    EXPECT_FALSE(anim.IsInManagerList()); // no states yet
    // Called for its side effect: asking for the count builds the states, and with states present
    // the enabled component enters the manager's list. The returned value does not matter here.
    anim.GetStateCount();
    EXPECT_TRUE(anim.IsInManagerList());
    anim.SetEnabled(false);
    EXPECT_FALSE(anim.IsInManagerList());
    anim.SetEnabled(true);
    EXPECT_TRUE(anim.IsInManagerList());
    // Culling by renderers with none visible keeps it out.
    anim.SetCullingType(kCullingBasedOnRenderers);
    EXPECT_FALSE(anim.IsVisible());
    // Changing the culling type alone takes the component off the list; no Update is needed in
    // between. The rig has no renderer, so visibility is driven by hand through SetVisible from
    // here on.
    EXPECT_FALSE(anim.IsInManagerList());
    anim.SetVisible(true);
    EXPECT_TRUE(anim.IsInManagerList());
    anim.SetVisible(false);
    EXPECT_FALSE(anim.IsInManagerList());
}

TEST_F(AnimationTest, SerializedFormAndCullingTypeConversion) {
    Rig rig = MakeRig({Clip("a", 0, 1)});
    Animation& anim = *rig.animation;
    // The IDs 1234, 11 and 12 are plain numbers for checking the layout; the test asks for no
    // states, so they need not belong to clips.
    anim.SetClip(1234);
    anim.SetClips({11, 12});
    anim.SetWrapMode(kWrapLoop);
    anim.SetAnimatePhysics(true);
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        anim.TransferWrite(transfer);
        // Completes the buffered write, so that bytes has its final size before it is checked
        // after the block.
        transfer.GetCachedWriter().CompleteWriting();
    }
    // Behaviour part (game object reference, enabled byte, align): 12 bytes; then the default
    // clip, the list, wrap mode, two flags, align, culling type.
    ASSERT_EQ(bytes.size(), 12u + 8u + 4u + 16u + 4u + 4u + 4u);
    // Copies four bytes out instead of casting the pointer, which avoids alignment and aliasing
    // trouble in a byte buffer.
    const auto at = [&](size_t offset) {
        int32_t v;
        std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    };
    // A reference takes 8 bytes with its ID in the first four. The default clip is therefore at
    // 12, the list count at 20, the entries at 24 and 32, and the wrap mode at 40, which adds up
    // to 52 bytes.
    EXPECT_EQ(at(12), 1234);
    EXPECT_EQ(at(20), 2);
    EXPECT_EQ(at(24), 11);
    EXPECT_EQ(at(32), 12);
    EXPECT_EQ(at(40), kWrapLoop);
    EXPECT_EQ(bytes[44], 1); // play automatically
    EXPECT_EQ(bytes[45], 1); // animate physics
    const int32_t three = 3;
    // Overwrites the culling type, the last four bytes, with the stored value 3. Reading it back
    // has to turn it into kCullingBasedOnRenderers, as checked at the end.
    std::memcpy(bytes.data() + 48, &three, 4);
    auto* copy = CreateObjectOfClass<Animation>(Animation::kClassID);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        copy->TransferRead(transfer);
        // The reader's end position must equal the buffer size, so reading consumes exactly as
        // many bytes as writing produced.
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }
    EXPECT_EQ(copy->GetClip(), 1234);
    EXPECT_EQ(copy->GetClips(), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(copy->GetWrapMode(), kWrapLoop);
    EXPECT_TRUE(copy->GetAnimatePhysics());
    EXPECT_EQ(copy->GetCullingType(), kCullingBasedOnRenderers);
}

TEST_F(AnimationTest, MixingTransformsLimitAStateToTheirSubtree) {
    AnimationClip* clip = Clip("both", 0, 4, 2.0f, "arm");
    // Copies the arm curve with its keys, so arm and leg would move in the same way if nothing
    // limited the state.
    Vector3Curve legCurve = clip->m_PositionCurves[0];
    legCurve.path = "leg";
    clip->m_PositionCurves.push_back(legCurve);
    Rig rig = MakeRig({clip});
    // Creates a named child directly under the given parent, so that its name alone is the path
    // that a curve binds to.
    auto child = [&](const char* name, Transform* parent) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
        t->SetParent(parent);
        return t;
    };
    Transform* arm = child("arm", rig.transform);
    Transform* leg = child("leg", rig.transform);
    AnimationState* state = rig.animation->FindState("both");
    // The flag true takes in everything below the root, so the arm passes although it was not
    // added itself.
    state->AddMixingTransform(*rig.transform, true);
    EXPECT_TRUE(state->ShouldUseCurve(*arm));
    // The root entry has to go first. Left in place, it would still let the leg through after the
    // arm is added.
    state->RemoveMixingTransform(*rig.transform);
    state->AddMixingTransform(*arm, false);
    EXPECT_TRUE(state->ShouldUseCurve(*arm));
    EXPECT_FALSE(state->ShouldUseCurve(*leg));
    rig.animation->Play("both", kStopSameLayer);
    rig.animation->Update(1.0);
    EXPECT_NEAR(arm->GetLocalPosition().x, 2.0f, 1e-4f);
    // Exact equality is right here: the leg's curve is not applied, so the position keeps its
    // initial 0 instead of something close to it.
    EXPECT_EQ(leg->GetLocalPosition().x, 0.0f);
}

TEST_F(AnimationTest, StateSnapshotsReportAndApplyEnabledWeightAndTime) {
    Rig rig = MakeRig({Clip("a", 0, 1), Clip("b", 0, 1)});
    Animation& anim = *rig.animation;
    ASSERT_EQ(anim.GetSnapshotStateCount(), 2);
    anim.Play("b", kStopSameLayer);
    anim.FindState("b")->SetTime(0.25);
    AnimationStateSnapshot records[3];
    // A marker in the third record, one past the two states. It must still be 7 after the call,
    // which shows that nothing is written beyond the state count.
    records[2].weight = 7;
    anim.GetStateSnapshots(records, 3); // cut to the two states
    EXPECT_EQ(records[0].enabled, 0);
    EXPECT_EQ(records[1].enabled, 1);
    EXPECT_EQ(records[1].weight, 1.0f);
    EXPECT_EQ(records[1].time, 0.25f);
    EXPECT_EQ(records[2].weight, 7.0f);
    // Records go by state index, so the first is for a and the second for b; the third has no
    // state and is ignored. The values 0.5 and 0.75 are exact in binary, so they survive the step
    // from float to double and can be compared with equality.
    const AnimationStateSnapshot in[] = {{1, 0.5f, 0.75f}, {0, 0.0f, 0.0f}, {1, 1, 1}};
    anim.SetStateSnapshots(in, 3);
    EXPECT_TRUE(anim.FindState("a")->IsEnabled());
    EXPECT_EQ(anim.FindState("a")->GetWeight(), 0.5f);
    EXPECT_EQ(anim.FindState("a")->GetTime(), 0.75);
    EXPECT_FALSE(anim.FindState("b")->IsEnabled());
}

// Lives at namespace scope because the install and uninstall lambdas capture nothing and need a
// common place for the device.
RecordingGfxDevice* g_Device = nullptr;

class AnimationCullingTest : public AnimationTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimationModule(), &MeshesModule()};
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            // Both access points are set to the same recording device, so no real graphics
            // hardware is needed.
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            // Both access points are cleared before the delete, so that neither is left pointing
            // at a destroyed device.
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }
};

TEST_F(AnimationCullingTest, RenderersOfTheHierarchyDecideWhetherItRuns) {
    // A looping clip does not end by itself, so changes in the list below come from visibility and
    // not from the state running out.
    Rig rig = MakeRig({Clip("a", 0, 4, 2.0f, "", kWrapLoop)});
    GameObject* body = CreateGameObject("body", "Transform", "MeshRenderer", nullptr);
    static_cast<Transform*>(body->QueryComponentExactClass(Transform::kClassID))
        ->SetParent(rig.transform);
    // Asks by the base class, since the component is a MeshRenderer and an exact match on Renderer
    // would not find it.
    auto* renderer = static_cast<Renderer*>(body->QueryComponentOfClass(Renderer::kClassID));
    Animation& anim = *rig.animation;
    anim.SetEnabled(true);
    anim.Play("a", kStopSameLayer);
    EXPECT_TRUE(anim.IsInManagerList());
    anim.SetCullingType(kCullingBasedOnRenderers);
    // Switching to this culling type collects the renderers below the component, including the one
    // on the child object.
    ASSERT_EQ(anim.GetWatchedRenderers().size(), 1u);
    EXPECT_EQ(anim.GetWatchedRenderers()[0], renderer);
    EXPECT_FALSE(anim.IsInManagerList());
    // Becoming visible adds it and updates it at once.
    renderer->BecameVisible();
    EXPECT_TRUE(anim.IsVisible());
    EXPECT_TRUE(anim.IsInManagerList());
    renderer->BecameInvisible();
    EXPECT_FALSE(anim.IsVisible());
    EXPECT_FALSE(anim.IsInManagerList());
    // A destroyed renderer leaves the list.
    DestroyObjectHighLevel(renderer);
    EXPECT_TRUE(anim.GetWatchedRenderers().empty());
}

// The player loop's slot drives the manager's pass with the time manager's time; the clip
// goes through its stream form first.
class AnimationLoopTest : public AnimationTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimationModule(), &TimeModule()};
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [] {
            // The pointer is fetched before the slot is cleared, as it could not be read from
            // there afterwards, and the object is destroyed once nothing in the context refers to
            // it.
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        return options;
    }
};

TEST_F(AnimationLoopTest, AWrittenClipPlaysThroughThePlayerLoopSlot) {
    AnimationClip* source = Clip("sway", 1, 5, 2.0f, "", kWrapPingPong);
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        source->TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    // A second, separate clip receives the bytes, so its curves come from the stream and not from
    // source.
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    {
        MemoryCacheReader reader(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
        clip->TransferRead(transfer);
        transfer.GetCachedReader().End();
    }
    // Run by hand after the read, as TransferRead only fills the fields of an object made directly
    // in the test.
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(clip->m_PositionCurves.size(), 1u);
    Rig rig = MakeRig({clip});
    rig.animation->SetEnabled(true);
    TimeManager& time = GetTimeManager();
    // The clock is set to 0 before Play, so the state starts at 0 and the times in the loop below
    // are also its own times.
    time.SetTime(0.0);
    rig.animation->Play("sway", kStopSameLayer);
    // The slot's callback takes no argument and works through the manager's list, so an unlisted
    // component would leave the pose untouched.
    ASSERT_TRUE(rig.animation->IsInManagerList());
    PlayerLoopCallback update = GetPlayerLoopCallbacks().slots[kLegacyAnimationUpdate];
    ASSERT_NE(update, nullptr);
    AnimationCurveVec3& curve = clip->m_PositionCurves[0].curve;
    for (double t : {0.5, 1.5, 2.5, 3.75}) {
        time.SetTime(t);
        update();
        // Ping-pong over [0, 2].
        const float wrapped = WrapTime(float(t), 0.0f, 2.0f, kWrapPingPong);
        EXPECT_NEAR(rig.transform->GetLocalPosition().x, curve.EvaluateClamp(wrapped).x, 1e-4f)
            << t;
    }
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 1.5f, 1e-4f); // 3.75 turns back to 0.25
}

// A clip written into a real serialized file by the project's writer, loaded by the persistent
// manager when its instance ID is first resolved, and played through the player loop's slot.
class AnimationFileTest : public AnimationLoopTest {
protected:
    static constexpr const char* kFile = "clips.assets";
    void SetUp() override {
        AnimationLoopTest::SetUp();
        // A writable array and not a string literal, because mkdtemp replaces the X characters in
        // place.
        char pattern[] = "/tmp/animation-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_PreviousDirectory = GetCurrentDirectory();
        // kFile is a relative name, so the working directory must be the new folder for the
        // persistent manager to find the file there. The old directory is kept for TearDown.
        SetCurrentDirectory(m_Folder);
    }
    void TearDown() override {
        // Removes the loaded clip if the test got far enough to load it. This precedes the base
        // TearDown, and the test has destroyed the rig that uses the clip by then.
        if (Object* loaded = FindObjectByInstanceIDNoLock(IDInFile(1)))
            DestroySingleObject(loaded);
        // Steps out of the temporary folder before deleting it, so the process is not left in a
        // directory that no longer exists.
        SetCurrentDirectory(m_PreviousDirectory);
        const std::string remove = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(std::system(remove.c_str()), 0);
        AnimationLoopTest::TearDown();
    }
    PersistentManager& Manager() { return *GetPersistentManager(); }
    // Maps an object's ID within kFile to an instance ID. The number must match the one given to
    // AddObject, which is 1 here.
    int IDInFile(int pathID) { return Manager().InstanceIDFromPathAndLocalID(kFile, pathID); }
    // The object's bytes as a file of that name holds them.
    std::vector<uint8_t> Encode(Object& object) {
        // An empty file is built in memory and loaded under kFile's name, so the object can be
        // written in the context of that file before the real one exists. The header buffer stays
        // alive until the stream is unloaded.
        serialized_file_writer::SerializedFileWriter empty;
        std::vector<uint8_t> header = empty.Build();
        Manager().LoadMemoryStream(kFile, {header.data()}, 0, header.size());
        Manager().PushActiveFile(Manager().InsertPathName(kFile, false));
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(object, bytes, kTransferReadWriteFromSerializedFile);
        Manager().PopActiveFile();
        // Unloaded after the active file is popped. This gives the name up again, so that the file
        // written to disk later can be opened under it.
        Manager().UnloadStream(kFile);
        return bytes;
    }

    std::string m_Folder;
    std::string m_PreviousDirectory;
};

TEST_F(AnimationFileTest, AClipFromASerializedFilePlaysThroughThePlayerLoopSlot) {
    // Position x eases 1 -> 4 -> 2 over three keys; scale y grows linearly; looping.
    AnimationClip* source = Clip("bob", 1, 2, 3.0f, "", kWrapLoop);
    {
        KeyframeTpl<Vector3f> keys[3];
        const float times[] = {0.0f, 1.0f, 3.0f};
        const float values[] = {1.0f, 4.0f, 2.0f};
        const float slopes[] = {0.0f, 0.5f, -2.0f};
        for (int i = 0; i < 3; ++i) {
            keys[i].time = times[i];
            // Three components move differently: x follows the uneven keys, y rises from 0 to 0.5
            // and z stays at -1. A mix-up of components on the way through the file would show.
            keys[i].value = Vector3f(values[i], 0.25f * float(i), -1.0f);
            keys[i].inSlope = keys[i].outSlope = Vector3f(slopes[i], 0.25f, 0.0f);
        }
        // Replaces the two keys made by Clip; the 1 and 2 passed there have no further effect.
        source->m_PositionCurves[0].curve.Assign(keys, keys + 3);
        Vector3Curve scale;
        KeyframeTpl<Vector3f> a, b;
        a.time = 0;
        a.value = Vector3f(1, 1, 1);
        b.time = 3;
        b.value = Vector3f(1, 2.5f, 1);
        a.inSlope = a.outSlope = b.inSlope = b.outSlope = Vector3f(0, 0.5f, 0);
        const KeyframeTpl<Vector3f> scaleKeys[] = {a, b};
        scale.curve.Assign(scaleKeys, scaleKeys + 2);
        source->m_ScaleCurves.push_back(std::move(scale));
    }
    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, ClassID_AnimationClip, Encode(*source));
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));

    // The first resolve makes the persistent manager read the clip from disk. The cast gives null
    // if nothing was loaded or the object is of another class.
    auto* clip = dynamic_cast<AnimationClip*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(clip, nullptr);
    // Ensures that the loaded clip is a separate object; if source itself came back, the file
    // would not have been tested.
    ASSERT_NE(clip, source);
    EXPECT_TRUE(clip->IsPersistent());
    EXPECT_STREQ(clip->GetName(), "bob");
    ASSERT_EQ(clip->m_PositionCurves.size(), 1u);
    ASSERT_EQ(clip->m_ScaleCurves.size(), 1u);

    Rig rig = MakeRig({clip});
    rig.animation->SetEnabled(true);
    TimeManager& time = GetTimeManager();
    time.SetTime(0.0);
    ASSERT_TRUE(rig.animation->Play("bob", kStopSameLayer));
    PlayerLoopCallback update = GetPlayerLoopCallbacks().slots[kLegacyAnimationUpdate];
    ASSERT_NE(update, nullptr);
    // Expected values from the source curves, which never went through the file.
    AnimationCurveVec3& position = source->m_PositionCurves[0].curve;
    AnimationCurveVec3& scale = source->m_ScaleCurves[0].curve;
    // The times lie between keys, on the key at 1.0 and past the end: 4.1 wraps to 1.1 and 7.5,
    // after two full rounds of 3 s, to 1.5.
    for (double t : {0.25, 0.9, 1.0, 2.2, 4.1, 7.5}) {
        time.SetTime(t);
        update();
        const float wrapped = WrapTime(float(t), 0.0f, 3.0f, kWrapLoop);
        const Vector3f expectedPosition = position.EvaluateClamp(wrapped);
        const Vector3f expectedScale = scale.EvaluateClamp(wrapped);
        const Vector3f got = rig.transform->GetLocalPosition();
        EXPECT_NEAR(got.x, expectedPosition.x, 1e-4f) << t;
        EXPECT_NEAR(got.y, expectedPosition.y, 1e-4f) << t;
        EXPECT_NEAR(got.z, expectedPosition.z, 1e-4f) << t;
        EXPECT_NEAR(rig.transform->GetLocalScale().y, expectedScale.y, 1e-4f) << t;
    }
    // 7.5 loops back to 1.5: a quarter of the way from (1, 4, slope 0.5) to (3, 2, slope -2),
    // 0.84375 * 4 + 0.140625 * 2 * 0.5 + 0.15625 * 2 - 0.046875 * 2 * -2 by hand.
    EXPECT_NEAR(rig.transform->GetLocalPosition().x, 4.015625f, 1e-4f);
    // The rig goes before the loaded clip (TearDown) that its state uses.
    DestroyObjectHighLevel(rig.go);
}

// Values from script that are not finite are refused: each state keeps its speed, time and
// weight, and a cross-fade of such a length changes nothing. The pose of the frames after stays
// finite and follows the speed set before.
TEST_F(AnimationTest, ValuesThatAreNotFiniteNeverReachThePose) {
    // The run clip lies at 20 to 30, outside walk's 0 to 10, so even a small share of it in the
    // blend would visibly shift x.
    Rig rig = MakeRig({Clip("walk", 0, 10, 2.0f, "", kWrapLoop), Clip("run", 20, 30)});
    Animation& anim = *rig.animation;
    AnimationState* walk = anim.FindState("walk");
    AnimationState* run = anim.FindState("run");
    anim.Play("walk", kStopSameLayer);
    // These three finite values are the reference: each refused call below must leave them as they
    // are. The weight of 0.75 does not scale the pose, since a state playing alone applies at full
    // strength.
    walk->SetSpeed(0.5f);
    walk->SetTime(0.5);
    walk->SetWeight(0.75f);
    double now = 0.0;
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        walk->SetSpeed(bad);
        walk->ChangeSpeed(bad);
        walk->SetEffectiveSpeed(bad);
        walk->SetTime(bad);
        walk->SetWeight(bad);
        walk->SetWeightImmediate(bad, false);
        // The two FadeTo calls cover both arguments, first a bad target weight and then a bad
        // length with a valid target of 0.
        walk->FadeTo(bad, 0.5f, false);
        walk->FadeTo(0.0f, bad, true);
        walk->SetStopFadeLength(bad);
        anim.CrossFade(*run, bad, kStopSameLayer, true);
        anim.QueueCrossFade(*run, bad, true, kStopSameLayer);
        // Covers the other value of the third argument. An unchanged state count of 2 shows that
        // neither queue call left a clone behind.
        anim.QueueCrossFade(*run, bad, false, kStopSameLayer);
        EXPECT_EQ(walk->GetSpeed(), 0.5f) << bad;
        EXPECT_EQ(walk->GetEffectiveSpeed(), 0.5f) << bad;
        EXPECT_EQ(walk->GetWeight(), 0.75f) << bad;
        EXPECT_FALSE(walk->IsFading()) << bad;
        EXPECT_TRUE(walk->IsEnabled()) << bad;
        EXPECT_FALSE(run->IsEnabled()) << bad;
        EXPECT_TRUE(anim.GetQueue().empty()) << bad;
        EXPECT_EQ(anim.GetStateCount(), 2) << bad;
        // Half speed over a 2 s loop of 0..10: a quarter second moves x by 0.625.
        const float before = rig.transform->GetLocalPosition().x;
        for (int step = 0; step < 5; ++step) {
            // Time runs on across the three values, ending the rounds at 0.25, 0.5 and 0.75. At
            // half speed the clip time, starting from 0.5, stays well below 2, so no loop jump
            // falls into the measured distance.
            now += 0.05;
            anim.Update(now);
            ASSERT_TRUE(std::isfinite(rig.transform->GetLocalPosition().x)) << bad;
        }
        // The first round is left out because before was read ahead of any Update: the transform
        // was not yet at the start time of 0.5, where x is 2.5, so the difference would include
        // that jump.
        if (now > 0.3) {
            EXPECT_NEAR(rig.transform->GetLocalPosition().x - before, 0.625f, 1e-3f) << bad;
        }
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
