#pragma once
// The main settings of a particle system and the runtime record that tracks its playback.

#include <cstdint>
#include <vector>

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"

struct ParticleSystemSettings {
    float lengthInSec = 5.0f; // duration, 0.1 to 100000
    float startDelay = 0.0f;  // at least 0
    float speed = 1.0f;       // playback speed factor, at least 0
    uint32_t randomSeed = 0;  // 0: the initial module picks one
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true; // simulate in the transform's local space

    // Clamps the values read from a file.
    void Validate();
};

// One active wind zone as the external forces module sees it during an update (world space;
// the strength sampled once for the update).
struct WindZoneSample {
    Vector3f position;
    Vector3f direction;
    int32_t mode;
    float radius;
    float strength;
};

// What one time step of a closed-form fast-forward emitted: the particles are rebuilt from
// these records at their ages instead of being moved step by step.
struct ProceduralEmission {
    float emissionTime = 0.0f; // cycle time at the step's end
    float age = 0.0f;          // how long ago the step ended
    float fraction = 0.0f;     // the carried emission fraction of that step
    float spacing = 0.0f;      // time between two continuous particles
    int32_t count = 0;
    int32_t continuousCount = 0;
};

struct ParticleSystemRuntime {
    ParticleSystemRuntime() {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }

    float pendingTime = 0.0f;
    float delayRemaining = 0.0f;
    bool playing = false;
    bool needsRestart = true;
    bool stopEmitting = false;
    int32_t rayBudget = 0;
    int32_t rayCursor = 0;
    bool isSubEmitterTarget = false;
    bool inJobPass = false;
    bool supportsProcedural = true;
    bool proceduralBlocked = false;
    bool culled = false;
    double culledAtTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f::zero();
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin = Vector3f::zero();
    Vector3f boundsMax = Vector3f::zero();
    float minimumMargin = 0.0f;
    float cycleTime = 0.0f;
    // The emission module's continuous state: spacing factor and carried fraction.
    float emissionState[2] = {0.0f, 0.0f};
    // The external forces module's zones for the running update; none outside an update.
    const WindZoneSample* windZones = nullptr;
    int32_t windZoneCount = 0;
    // The closed-form steps of the running fast-forward (emptied by Clear).
    std::vector<ProceduralEmission> proceduralEmissions;
};
