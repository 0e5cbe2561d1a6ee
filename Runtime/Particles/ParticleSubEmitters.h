#pragma once
// Sub-emitters: other particle systems that emit from this system's particles at their
// birth (continuously along their life), when they collide and when they die. Each update
// snapshots the targets' emission settings; triggers made in the worker jobs become commands
// that the main thread carries out once the jobs are done.

#include <cstdint>

#include "Core/Math/Vector3.h"
#include "Particles/ParticleModules.h"

class ParticleSystem;
class ParticleArrays;

enum SubEmitterKind : int32_t {
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKindCount = 3
};

class SubModule : public ParticleSystemModule {
public:
    static constexpr int kMaxPerKind = 2;

    SubModule() : ParticleSystemModule(false) {}

    // "enabled", then the six references in the order of `targets`.
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "SubModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void TransferRemap(RemapPPtrTransfer& transfer);

    // The references of one kind that resolve to a live system, in order: out holds 2.
    int GetTargets(int kind, ParticleSystem* out[kMaxPerKind]) const;
    int GetBirthTargets(ParticleSystem* out[kMaxPerKind]) const {
        return GetTargets(kSubEmitterBirth, out);
    }
    int GetCollisionTargets(ParticleSystem* out[kMaxPerKind]) const {
        return GetTargets(kSubEmitterCollision, out);
    }
    int GetDeathTargets(ParticleSystem* out[kMaxPerKind]) const {
        return GetTargets(kSubEmitterDeath, out);
    }
    // Birth, then collision, then death targets, compacted: out holds 6.
    int GetAllTargets(ParticleSystem* out[kMaxPerKind * kSubEmitterKindCount]) const;
    // 0 to 2; 0 for an unknown kind.
    int CountTargets(int kind) const;
    // The birth pass: every particle of [first, end) emits each birth snapshot of the system's
    // update over its age in this step, carrying its fraction in its emit accumulator.
    void EmitBirth(ParticleSystem& system, ParticleArrays& particles, uint32_t first, uint32_t end,
                   float step) const;

    // Instance IDs of "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision",
    // "subEmitterCollision1", "subEmitterDeath", "subEmitterDeath1"; 0 is none.
    void SetTarget(int kind, int slot, int32_t instanceID);
    int32_t GetTarget(int kind, int slot) const;

    int32_t targets[kMaxPerKind * kSubEmitterKindCount] = {0, 0, 0, 0, 0, 0};
};

// What a system's update needs of one sub-emitter target, taken on the main thread before
// the jobs run.
struct SubEmitterSnapshot {
    EmissionModule emission; // type, rate and bursts of the target
    float targetLifetimeScale = 1.0f;
    float targetStartDelay = 0.0f;
    float targetDuration = 0.0f; // the largest float when the target loops
    ParticleSystem* target = nullptr;
};

// A request to emit into a target system, made by a job and carried out on the main thread.
struct SubEmitterCommand {
    float emissionState[2] = {0.0f, 0.0f};
    Vector3f position = Vector3f::zero(); // world space
    Vector3f velocity = Vector3f::zero(); // world space
    int32_t kind = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t continuousCount = 0;
    float deltaTime = 0.0f;
    float time = 0.0f;
    float age = 0.0f; // grows with every later step of the emitting system
};
