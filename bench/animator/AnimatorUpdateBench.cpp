// Generic animators updated the way the player loop does it (one batch: evaluation jobs, then
// the output to the transforms): 100 and 1,000 animators, each with three layers (the base
// and two synchronised to it) over a controller of 20 clips, each clip 20 position curves on
// the animator's 20 children; each layer plays another of the clips (controller c of 20 plays
// clips c, c + 7 and c + 14, modulo 20; animator a has controller a modulo 20). Timed on the
// main thread alone and with the job scheduler's workers (one per processor the process may
// run on, but one: pinned to five cores, four). The evaluation and the output are also timed
// apart, to show where the time goes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../Runtime/Animator/tests/ControllerStreamFixture.h"
#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Jobs/JobScheduler.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"

namespace {

using namespace tendrix;

constexpr int kCurves = 20;
constexpr int kClips = 20;
constexpr uint32_t kLayers = 3;

template <class T> std::vector<uint8_t> Write(T& object) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

template <class T> void Read(T& object, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

// A generic clip holding child "b<i>" at (i, 1, 2 + pose).
AnimationClip* Clip(int pose) {
    auto* fresh = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    fresh->SetName("pose");
    const std::vector<uint8_t> plain = Write(*fresh);
    const size_t sizeAt = 72;
    std::vector<uint8_t> bytes(plain.begin(), plain.begin() + long(sizeAt));
    const int32_t generic = kGenericClip;
    std::memcpy(bytes.data() + 8, &generic, 4);
    const uint32_t size = 16384;
    const auto* p = reinterpret_cast<const uint8_t*>(&size);
    bytes.insert(bytes.end(), p, p + 4);
    memory::ChainedAllocator chain(16384);
    auto* muscle = memory::Construct<animation::ClipMuscleConstant>(chain, 16);
    auto* clip = memory::Construct<animation::Clip>(chain, 4);
    clip->m_ConstantClip.dataSize = 3 * kCurves;
    clip->m_ConstantClip.data.Set(memory::ConstructArray<float>(chain, 3 * kCurves));
    for (int i = 0; i < kCurves; ++i) {
        clip->m_ConstantClip.data[3 * i] = float(i);
        clip->m_ConstantClip.data[3 * i + 1] = 1.0f;
        clip->m_ConstantClip.data[3 * i + 2] = 2.0f + float(pose);
    }
    muscle->m_Clip.Set(clip);
    muscle->m_StopTime = 1.0f;
    std::vector<uint8_t> blob;
    MemoryCacheWriter sink(blob);
    StreamedBinaryWrite transfer(0);
    BlobTransferContext context{&chain, 0};
    transfer.SetUserData(&context);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(*muscle, "m_MuscleClip");
    transfer.GetCachedWriter().CompleteWriting();
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    bytes.insert(bytes.end(), plain.end() - 12, plain.end());
    auto* result = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    Read(*result, bytes);
    std::vector<GenericBinding> bindings(kCurves);
    for (int i = 0; i < kCurves; ++i) {
        bindings[size_t(i)].path = PathHash(("b" + std::to_string(i)).c_str());
        bindings[size_t(i)].attribute = kBindPosition;
        bindings[size_t(i)].classID = 4;
    }
    result->m_ClipBindingConstant.genericBindings.Assign(bindings.data(),
                                                         bindings.data() + bindings.size());
    return result;
}

struct Crowd {
    std::unique_ptr<EngineWorld> world;
    std::vector<Animator*> animators;
    // Everything the crowd made, destroyed with it: the engine's shutdown does not destroy
    // the objects still alive, and each run of a benchmark makes a new crowd.
    std::vector<Object*> made;

    explicit Crowd(int count) {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        world = std::make_unique<EngineWorld>(options);
        std::vector<int32_t> clips;
        for (int c = 0; c < kClips; ++c) {
            AnimationClip* clip = Clip(c);
            made.push_back(clip);
            clips.push_back(clip->GetInstanceID());
        }
        std::vector<AnimatorController*> controllers;
        for (int c = 0; c < kClips; ++c) {
            const uint32_t played[kLayers] = {uint32_t(c), uint32_t(c + 7) % kClips,
                                              uint32_t(c + 14) % kClips};
            auto* controller = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
            Read(*controller, animatortest::ControllerStream(kLayers, 1, 2, played).data);
            controller->SetAnimationClips(clips);
            controller->AwakeFromLoad(kDidLoadFromDisk);
            controllers.push_back(controller);
            made.push_back(controller);
        }
        for (int a = 0; a < count; ++a) {
            AnimatorController* controller = controllers[size_t(a % kClips)];
            GameObject* go = CreateGameObject("walker", "Transform", nullptr);
            made.insert(made.begin(), go);
            auto* root = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
            for (int i = 0; i < kCurves; ++i) {
                GameObject* child =
                    CreateGameObject(("b" + std::to_string(i)).c_str(), "Transform", nullptr);
                static_cast<Transform*>(child->QueryComponentExactClass(Transform::kClassID))
                    ->SetParent(root);
            }
            auto* animator =
                static_cast<Animator*>(AddComponent(*go, ClassID_Animator, nullptr, nullptr));
            animator->SetController(controller->GetInstanceID());
            animator->SetEnabled(true);
            animator->AwakeFromLoad(kDefaultAwakeFromLoad);
            animator->EnsureBound();
            animators.push_back(animator);
        }
    }
    ~Crowd() {
        animators.clear();
        // The walkers (with their bones) first, then the clips and the controllers.
        for (Object* object : made)
            DestroyObjectHighLevel(object);
        world.reset();
    }
    void Update(bool evaluate, bool output) {
        Animator::BatchUpdate(animators.data(), uint32_t(animators.size()), 1.0f / 60.0f, evaluate,
                              output, 1.0f / 60.0f);
    }
};

// range(0): animators; range(1): 0 main thread only, 1 with the workers; range(2): 0 whole
// update, 1 evaluation only, 2 output only.
void BM_AnimatorUpdate(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    if (state.range(1) != 0)
        CreateJobScheduler();
    const bool evaluate = state.range(2) != 2;
    const bool output = state.range(2) != 1;
    crowd.Update(true, true);
    // The top layer overrides the others: animator a shows clip (a % 20 + 14) % 20.
    auto& last = *static_cast<Transform*>(
        crowd.animators.back()->GetGameObjectPtr()->QueryComponentExactClass(Transform::kClassID));
    const int lastPose = (int(crowd.animators.size() - 1) % kClips + 14) % kClips;
    const Vector3f placed = last.GetChild(kCurves - 1)->GetLocalPosition();
    if (placed.x != float(kCurves - 1) || placed.z != 2.0f + float(lastPose)) {
        state.SkipWithError("the animators do not play their clips");
        return;
    }
    for (auto _ : state)
        crowd.Update(evaluate, output);
    state.counters["workers"] =
        GetJobScheduler() != nullptr ? double(GetJobScheduler()->GetThreadCount()) : 0.0;
    DestroyJobScheduler();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AnimatorUpdate)
    ->ArgsProduct({{100, 1000}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"animators", "jobs", "part"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
