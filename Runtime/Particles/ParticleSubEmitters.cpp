/*
 * Turns a system's stored sub-emitter references into live systems and runs the birth pass over
 * its particles. The references sit in one flat array, two slots for each kind, and are resolved
 * again on each query, so a destroyed target drops out by itself. The birth pass resolves nothing:
 * it works from the snapshots taken before the update and passes each particle in range to the
 * system's TriggerSubEmitter.
 */
#include "Particles/ParticleSubEmitters.h"

#include "Core/BaseObject/ComponentTransfer.h"
#include "Particles/ParticleArrays.h"
#include "Particles/ParticleSystem.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

#include <algorithm>
#include <vector>

int SubModule::GetTargets(int kind, ParticleSystem* out[kMaxPerKind]) const {
    if (kind < 0 || kind >= kSubEmitterKindCount)
        return 0;
    int n = 0;
    for (int slot = 0; slot < kMaxPerKind; ++slot) {
        const int32_t id = targets[kind * kMaxPerKind + slot];
        if (id == 0)
            continue;
        Object* object = ResolveInstanceID(id);
        // An empty, destroyed or foreign reference counts as none.
        if (object == nullptr || !object->IsDerivedFrom(ParticleSystem::kClassID))
            continue;
        // Compacted: with only the second slot set, its target lands at out[0]. Snapshots and
        // commands count targets this way, not by slot.
        out[n++] = static_cast<ParticleSystem*>(object);
    }
    return n;
}

int SubModule::GetAllTargets(ParticleSystem* out[kMaxPerKind * kSubEmitterKindCount]) const {
    int n = 0;
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
        n += GetTargets(kind, out + n);
    return n;
}

int SubModule::CountTargets(int kind) const {
    ParticleSystem* found[kMaxPerKind];
    return GetTargets(kind, found);
}

void SubModule::EmitBirth(ParticleSystem& system, ParticleArrays& particles, uint32_t first,
                          uint32_t end, float step) const {
    const std::vector<SubEmitterSnapshot>& births = system.GetSubEmitterSnapshots(kSubEmitterBirth);
    // Each birth snapshot needs an accumulator row of its own, so the smaller number limits the
    // pass.
    const uint32_t n =
        std::min<uint32_t>(uint32_t(births.size()), uint32_t(particles.emitAccumulatorCount));
    end = std::min(end, particles.GetCount());
    for (uint32_t i = 0; i < n; ++i) {
        const SubEmitterSnapshot& snapshot = births[i];
        for (uint32_t j = first; j < end; ++j) {
            // Age at the start of the step, as the lifetime is already reduced: 5 - 3.9 - 0.1 =
            // 1.0. A target delay of 0.25 then puts the target's clock at 0.75.
            float a = particles.startLifetime[j] - particles.lifetime[j] - step;
            a = std::max(a, 0.0f) - snapshot.targetStartDelay;
            // The negated form also skips not-a-number.
            if (!(a >= 0.0f && a < snapshot.targetDuration))
                continue;
            // The fraction of a particle left from the last step goes in and the new remainder
            // comes back, so a rate below one per step still adds up.
            float state[2] = {0.0f, particles.emitAccumulators[i][j]};
            system.TriggerSubEmitter(state, snapshot, particles, kSubEmitterBirth, int(i), j, a,
                                     step, snapshot.targetDuration);
            particles.emitAccumulators[i][j] = state[1];
        }
    }
}

namespace {
// Indexed like `targets`, by kind * kMaxPerKind + slot; the names are part of the stored format.
const char* const kTargetNames[SubModule::kMaxPerKind * kSubEmitterKindCount] = {
    "subEmitterBirth",      "subEmitterBirth1", "subEmitterCollision",
    "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
} // namespace

void SubModule::TransferWrite(StreamedBinaryWrite& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    for (int i = 0; i < kMaxPerKind * kSubEmitterKindCount; ++i)
        transfer.TransferPPtr(targets[i], "PPtr<ParticleSystem>", kTargetNames[i], 0);
}

void SubModule::Transfer(TypeTreeBuilder& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    for (int i = 0; i < kMaxPerKind * kSubEmitterKindCount; ++i)
        TransferObjectReference(transfer, targets[i], "PPtr<ParticleSystem>", kTargetNames[i], 0);
}

void SubModule::TransferRemap(RemapPPtrTransfer& transfer) {
    for (int i = 0; i < kMaxPerKind * kSubEmitterKindCount; ++i)
        transfer.TransferPPtr(targets[i], "PPtr<ParticleSystem>", kTargetNames[i], 0);
}

void SubModule::TransferRead(StreamedBinaryRead& transfer) {
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    for (int i = 0; i < kMaxPerKind * kSubEmitterKindCount; ++i)
        transfer.TransferPPtr(targets[i], "PPtr<ParticleSystem>", kTargetNames[i], 0);
}

// A kind or slot out of range is ignored. The ID is not checked here, since GetTargets filters
// what does not resolve to a particle system.
void SubModule::SetTarget(int kind, int slot, int32_t instanceID) {
    if (kind < 0 || kind >= kSubEmitterKindCount || slot < 0 || slot >= kMaxPerKind)
        return;
    targets[kind * kMaxPerKind + slot] = instanceID;
}

int32_t SubModule::GetTarget(int kind, int slot) const {
    if (kind < 0 || kind >= kSubEmitterKindCount || slot < 0 || slot >= kMaxPerKind)
        return 0;
    return targets[kind * kMaxPerKind + slot];
}
