// 100 legacy Animation components, each playing 3 states of one layer over 60 curves
// (position, rotation and scale of 20 child transforms), sampled for one frame; against a
// plain loop that evaluates the same curves, blends the three with the same weights and
// writes the same transforms. The component's time splits into binding-free sampling and
// blending plus writes; the plain loop is the floor of both. Cached evaluation of a long
// float curve at increasing times against the same evaluation without the cache.
#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationModule.h"
#include "Animation/AnimationState.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both scene benchmarks loop over these sizes: 100 rigs of 20 bones give 2000 transforms written
// per iteration, each blended from 3 states.
constexpr int kComponents = 100;
constexpr int kBones = 20;
constexpr int kStates = 3;

// Puts three keys at times 0, 1 and 2, so every clip curve spans 2 seconds. BM_PlainLoop wraps its
// times by that same length, so changing the key times means changing it there too.
template <class T> void Keys(AnimationCurveTpl<T>& curve, const T& a, const T& b, const T& c) {
    KeyframeTpl<T> keys[3];
    const T values[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        keys[i].time = float(i);
        keys[i].value = values[i];
        keys[i].inSlope = keys[i].outSlope = T{};
    }
    curve.Assign(keys, keys + 3);
}

// Builds one looping clip with a position, scale and rotation curve per bone. The index scales the
// motion, so the blended states differ: index 0 gives s = 1, index 2 gives s = 3.
AnimationClip* MakeClip(int index) {
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    clip->SetName(("clip" + std::to_string(index)).c_str());
    clip->m_WrapMode = kWrapLoop;
    const float s = float(index + 1);
    for (int b = 0; b < kBones; ++b) {
        // The path has to equal the child name given in Scene. Curves are also pushed in bone
        // order, because BM_PlainLoop finds them by index and not by path.
        const std::string path = "bone" + std::to_string(b);
        Vector3Curve position{.curve = {}, .path = path};
        Keys(position.curve, Vector3f(0, 0, 0), Vector3f(s, 0, 0), Vector3f(0, s, 0));
        clip->m_PositionCurves.push_back(std::move(position));
        Vector3Curve scale{.curve = {}, .path = path};
        Keys(scale.curve, Vector3f(1, 1, 1), Vector3f(s, 1, 1), Vector3f(1, 1, 1));
        clip->m_ScaleCurves.push_back(std::move(scale));
        QuaternionCurve rotation{.curve = {}, .path = path};
        // h is half the rotation angle, as unit quaternions take it: for s = 1 the middle key
        // turns 0.2 radians about y and the last key 0.2 about x.
        const float h = 0.1f * s;
        Keys(rotation.curve, Quaternionf::identity(), Quaternionf(0, std::sin(h), 0, std::cos(h)),
             Quaternionf(std::sin(h), 0, 0, std::cos(h)));
        clip->m_RotationCurves.push_back(std::move(rotation));
    }
    return clip;
}

// The vectors hold plain pointers that this struct never deletes. bones[c][b] is bone b of
// components[c], the pairing the plain loop relies on.
struct Scene {
    std::unique_ptr<EngineWorld> world;
    std::vector<AnimationClip*> clips;
    std::vector<Animation*> components;
    std::vector<std::vector<Transform*>> bones;

    Scene() {
        EngineWorldOptions options;
        options.modules = {&AnimationModule()};
        // The world comes first, with the animation module in its options, since the clips and
        // game objects below are engine objects.
        world = std::make_unique<EngineWorld>(options);
        std::vector<int32_t> ids;
        for (int i = 0; i < kStates; ++i) {
            clips.push_back(MakeClip(i));
            ids.push_back(clips.back()->GetInstanceID());
        }
        // All rigs share the same three clips through their instance ids; only the transforms and
        // the states belong to one rig.
        for (int c = 0; c < kComponents; ++c) {
            GameObject* go = CreateGameObject("Rig", "Transform", "Animation", nullptr);
            auto* root = static_cast<Transform*>(go->GetTransformComponent());
            std::vector<Transform*> rigBones;
            for (int b = 0; b < kBones; ++b) {
                const std::string name = "bone" + std::to_string(b);
                GameObject* bone = CreateGameObject(name.c_str(), "Transform", nullptr);
                auto* t = static_cast<Transform*>(bone->GetTransformComponent());
                t->SetParent(root);
                rigBones.push_back(t);
            }
            bones.push_back(rigBones);
            auto* animation =
                static_cast<Animation*>(go->QueryComponentExactClass(Animation::kClassID));
            animation->SetClips(ids);
            // States get weights 1, 1/2 and 1/3 and times 0.37, 0.74 and 1.11. BM_PlainLoop
            // repeats both formulas, so they must change together.
            for (int s = 0; s < kStates; ++s) {
                AnimationState* state = animation->GetStateAtIndex(s);
                state->SetEnabled(true, 0);
                state->SetWeight(1.0f / float(s + 1));
                state->SetTime(0.37 * (s + 1));
            }
            animation->Sample(); // binds once
            components.push_back(animation);
        }
    }
};

// Built on the first call, which both benchmarks make before their timed loop, so setup is not
// measured and both write the same transforms.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The loop never advances the state times, so each iteration samples the same pose.
void BM_AnimationComponents(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state)
        for (Animation* animation : scene.components)
            animation->Sample();
    // 100 * 20 * 3 * 3 = 18000 curve evaluations per iteration; the literal 3 stands for position,
    // rotation and scale.
    state.counters["curves"] = double(kComponents * kBones * 3 * kStates);
}
BENCHMARK(BM_AnimationComponents)->Unit(benchmark::kMicrosecond);

// The same curves at the same times, blended with the same normalised weights, written into
// the same transforms without any binding or state bookkeeping.
void BM_PlainLoop(benchmark::State& state) {
    Scene& scene = TheScene();
    float weights[kStates];
    float total = 0;
    // The total is 11/6, so the normalised weights come to 6/11, 3/11 and 2/11, about 0.545, 0.273
    // and 0.182.
    for (int s = 0; s < kStates; ++s)
        total += weights[s] = 1.0f / float(s + 1);
    for (float& w : weights)
        w /= total;
    float times[kStates];
    // The modulo stands in for the clips' loop wrap, as EvaluateClamp does not wrap. Today's times
    // are all below 2 and pass through unchanged.
    for (int s = 0; s < kStates; ++s)
        times[s] = float(std::fmod(0.37 * (s + 1), 2.0));
    for (auto _ : state) {
        for (size_t c = 0; c < scene.components.size(); ++c) {
            for (int b = 0; b < kBones; ++b) {
                Vector3f position = Vector3f::zero();
                Vector3f scale = Vector3f::zero();
                // Starts at all zeros, not identity, because it is a sum; identity would add a
                // fourth, unweighted rotation to the blend.
                Quaternionf rotation(0, 0, 0, 0);
                for (int s = 0; s < kStates; ++s) {
                    AnimationClip& clip = *scene.clips[size_t(s)];
                    position =
                        position +
                        clip.m_PositionCurves[size_t(b)].curve.EvaluateClamp(times[s]) * weights[s];
                    scale = scale + clip.m_ScaleCurves[size_t(b)].curve.EvaluateClamp(times[s]) *
                                        weights[s];
                    Quaternionf q = clip.m_RotationCurves[size_t(b)].curve.EvaluateClamp(times[s]);
                    // q and -q are the same rotation, but adding opposite signs would cancel. The
                    // first state meets a dot product of 0 and keeps its sign.
                    if (Dot(q, rotation) < 0)
                        q = -q;
                    rotation = rotation + q * weights[s];
                }
                // A weighted sum of unit quaternions is generally shorter than 1, hence the
                // normalising before the write.
                scene.bones[c][size_t(b)]->SetLocalValuesInternal(position, Normalize(rotation),
                                                                  scale);
            }
        }
        // Makes the compiler treat the written transforms as read, so the stores cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

// 256 keys at times 0 to 255, one apart, enough for the key search to matter.
AnimationCurve LongCurve() {
    AnimationCurve curve;
    for (int i = 0; i < 256; ++i)
        curve.AddKey(Keyframe(float(i), std::sin(float(i) * 0.1f)));
    return curve;
}

void BM_EvaluateCached(benchmark::State& state) {
    AnimationCurve curve = LongCurve();
    float sum = 0;
    for (auto _ : state) {
        // Steps of about 0.062 put some 16 samples between neighbouring keys, and the last, near
        // 254.94, stays inside the curve. Time only rises within a pass and jumps back to 0 once
        // per iteration.
        for (int i = 0; i < 4096; ++i)
            sum += curve.Evaluate(float(i) * (255.0f / 4096.0f));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EvaluateCached)->Unit(benchmark::kMicrosecond);

void BM_EvaluateUncached(benchmark::State& state) {
    const AnimationCurve curve = LongCurve();
    float sum = 0;
    for (auto _ : state) {
        // Uses the same sample times as BM_EvaluateCached, so the two results differ only by the
        // way of evaluating; keep both loops alike.
        for (int i = 0; i < 4096; ++i)
            sum += curve.EvaluateWithoutCache(float(i) * (255.0f / 4096.0f));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EvaluateUncached)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
