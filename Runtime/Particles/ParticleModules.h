#pragma once
// The modules every particle system holds inline: the initial module (start values,
// gravity, per-step resets, the particle cap) and the emission module (how many particles a
// step emits, by time or distance, plus bursts).

#include <cstdint>
#include <vector>

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemTypes.h"

class Mesh;
class ParticleArrays;
class UserListNode;
class StreamedBinaryRead;
class StreamedBinaryWrite;
class TypeTreeBuilder;
class RemapPPtrTransfer;

class ParticleSystemModule {
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;
    bool enabled;
};

class InitialModule : public ParticleSystemModule {
public:
    InitialModule();

    // "enabled" (always written and read as given, but forced true before every transfer),
    // "startLifetime", "startSpeed", "startColor", "startSize", "startRotation",
    // "gravityModifier", "inheritVelocity", "maxNumParticles"; validated after reading.
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "InitialModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Validate();

    // Seeds the generator from the settings; seed 0 takes the next automatic seed.
    void Reseed(const ParticleSystemSettings& settings);
    // Start values of the particles [first, count) emitted at cycle time t through the
    // emission matrix.
    void Start(const ParticleSystemSettings& settings, ParticleArrays& particles,
               const Matrix4x4f& emission, uint32_t first, float t);
    // Appends the record's particles that are still alive at the record's age (the dead ones
    // take their first draw only); `ages` receives each appended particle's age.
    void StartProcedural(const ParticleSystemSettings& settings, ParticleArrays& particles,
                         const Matrix4x4f& emission, const ProceduralEmission& record,
                         std::vector<float>& ages);
    Vector3f GetGravity(const ParticleSystemSettings& settings,
                        const ParticleSystemRuntime& runtime) const;
    // The first module of every step: gravity, then the per-step resets.
    void UpdateIncremental(const ParticleSystemSettings& settings,
                           const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                           uint32_t first, uint32_t end, float step) const;

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    ParticleRandomState generator;
};

// The process-wide counter behind automatic seeds (tests reset it).
uint32_t& ParticleSeedCounter();

class EmissionModule : public ParticleSystemModule {
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule();

    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "EmissionModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Validate();

    // Particles a step from previousTime to time (cycle times; time < previousTime means the
    // cycle wrapped) emits: total, of which `continuous` are spread along the step. Updates
    // the emission state (spacing factor, carried fraction).
    void Count(float state[2], uint32_t& total, uint32_t& continuous,
               const Vector3f& emitterVelocity, float previousTime, float time, float deltaTime,
               float duration);

    int32_t type = 0; // 0 by time, 1 by distance
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstCount[kMaxBursts] = {30, 30, 30, 30};
    uint8_t burstCountUsed = 0;
};

// Angular speed over the particle's normalised age.
class RotationModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 1793934638u;

    RotationModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "RotationModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    // Adds the curve's speed to the rotational speed of [first, end) (nothing without that
    // array).
    void UpdateIncremental(ParticleArrays& particles, uint32_t first, uint32_t end);
    // Closed form for particles rebuilt at their current age: adds the integrated speed.
    void UpdateProcedural(ParticleArrays& particles) const;

    MinMaxCurve curve;
};

// Angular speed over the particle's current speed, mapped from `range` to 0..1.
class RotationBySpeedModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 3737431713u;

    RotationBySpeedModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Validate();
    void UpdateIncremental(ParticleArrays& particles, uint32_t first, uint32_t end);

    MinMaxCurve curve;
    float rangeX = 0.0f;
    float rangeY = 1.0f;
};

// For modules whose settings may be in the other space than the simulation: when the two
// differ, `first` takes module-space values in and `second` brings them back; returns false
// (both identity) when they agree.
bool GetModuleSpaceMatrices(Matrix4x4f& first, Matrix4x4f& second, bool simulationInWorld,
                            bool moduleInWorld, const Matrix4x4f& localToWorld);

// Limit velocity over lifetime: per axis or on the speed, removing `dampen` of the excess
// per update.
class ClampVelocityModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 322376503u;

    ClampVelocityModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void CheckConsistency();
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleArrays& particles, uint32_t first, uint32_t end);

    MinMaxCurve x, y, z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};

// When the module's space differs from the simulation's, `out` turns module-space vectors
// into simulation space (localToWorld for a world simulation, its inverse for a local one)
// and the answer is true; otherwise identity and false.
bool GetModuleSpaceMatrix(Matrix4x4f& out, bool simulationInWorld, bool moduleInWorld,
                          const Matrix4x4f& localToWorld);

// Velocity over lifetime: adds the curves' velocity to the animated velocity every step.
class VelocityModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 3774601268u;

    VelocityModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "VelocityModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleArrays& particles, uint32_t first, uint32_t end);
    // Closed form for particles rebuilt at their current age.
    void UpdateProcedural(const ParticleSystemSettings& settings,
                          const ParticleSystemRuntime& runtime, ParticleArrays& particles);
    // The displacement box over a lifetime of `lifetime` seconds.
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& world,
                                   float lifetime) const;
    bool FitsPiecewiseForm() const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

// Force over lifetime: velocity += step x the curves' acceleration.
class ForceModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 306581307u;

    ForceModule() : ParticleSystemModule(false), generator(ParticleRandomSeed(0)) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "ForceModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    // The one velocity change a step of `step` gives every particle when the force is the
    // same for all (constant curves, not drawn per frame); false otherwise.
    bool ConstantVelocityChange(const ParticleSystemSettings& settings,
                                const ParticleSystemRuntime& runtime, float step,
                                Vector3f& dv) const;
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleArrays& particles, uint32_t first, uint32_t end, float step);
    void UpdateProcedural(const ParticleSystemSettings& settings,
                          const ParticleSystemRuntime& runtime, ParticleArrays& particles);
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& world,
                                   float lifetime) const;
    bool FitsPiecewiseForm() const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    ParticleRandomState generator;
};

// External forces: the scene's active wind zones push the particles, scaled by `multiplier`.
class ExternalForcesModule : public ParticleSystemModule {
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    // Main thread: samples every active zone once for this update (strength with its pulse at
    // the time since the level loaded) into the runtime's `windZones`.
    void PrepareUpdate(const ParticleSystemSettings& settings, ParticleSystemRuntime& runtime);
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleArrays& particles, uint32_t first, uint32_t end, float step) const;
    // Ends the update: the runtime holds no zones. The storage stays for the next update.
    void FinishUpdate(ParticleSystemRuntime& runtime);

    float multiplier = 1.0f;

private:
    std::vector<WindZoneSample> m_Samples;
};

// One vertex and one triangle of the mesh shape's cache.
struct ShapeMeshVertex {
    Vector3f position;
    Vector3f normal;
    uint32_t color; // red in the lowest byte
};
struct ShapeMeshTriangle {
    float area;
    uint16_t a, b, c; // in the mesh's winding order
};

// Where a new particle starts and which way it leaves, drawn from one of ten shapes in the
// emitter's frame (z forward). The mesh kind emits from a cached copy of one mesh's
// vertices and triangles (largest area first); without a usable mesh it leaves the initial
// module's values.
class ShapeModule : public ParticleSystemModule {
public:
    enum Kind : int32_t {
        kSphere = 0,
        kSphereShell = 1,
        kHemiSphere = 2,
        kHemiSphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMeshShape = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
    };

    ShapeModule() : ParticleSystemModule(true), generator(ParticleRandomSeed(0)) {}
    // "enabled", "type", "radius", "angle", "length", "boxX", "boxY", "boxZ",
    // "placementMode", "m_Mesh", "randomDirection"; validated after reading.
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "ShapeModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void TransferRemap(RemapPPtrTransfer& transfer);
    void Validate();
    void Reseed(const ParticleSystemSettings& settings);
    // Main thread: resolves "m_Mesh", links `node` (owned by the system, so that the mesh's
    // messages reach it) into the mesh's users, builds the cache and reseeds.
    void AwakeFromLoad(UserListNode& node, const ParticleSystemSettings& settings);
    // Copies the mesh's first sub-mesh: triangles (strips converted), vertex positions,
    // normals (0 without) and colours (white without). Any other topology drops the mesh.
    void BuildMeshCache();
    void OnMeshDeleted() { meshObject = nullptr; }
    // A point of the cached mesh weighted by area: mode 0 inside a triangle, 1 on an edge.
    void SampleMeshTriangle(Vector3f& position, Vector3f& normal, uint32_t& color, int mode);
    // Places the new particles [first, count).
    void Start(const ParticleSystemRuntime& runtime, ParticleArrays& particles,
               const Matrix4x4f& emission, uint32_t first);
    // Grows a procedural box for travel distances s0 and s1 (start lifetime x the lowest and
    // the highest start speed).
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& scale,
                                   float s0, float s1) const;

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    int32_t placementMode = 0;
    int32_t mesh = 0; // "m_Mesh": instance ID of the emitting mesh, 0 none
    bool randomDirection = false;
    ParticleRandomState generator;
    Mesh* meshObject = nullptr; // "m_Mesh" as the awake resolved it
    DynamicArray<ShapeMeshVertex> meshVertices{kMemDynamicArray};
    DynamicArray<ShapeMeshTriangle> meshTriangles{kMemDynamicArray};
    float meshTotalArea = 0.0f;
    AABB meshBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)}; // of the first sub-mesh

private:
    void StartFromMesh(const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                       const Matrix4x4f& emission, uint32_t first);
    float Draw();
    float Ranged(float a, float b);
    Vector3f UnitVector();
    void PlaceParticle(const Matrix4x4f& m, const Vector3f& scale, ParticleArrays& particles,
                       uint32_t i, Vector3f p, Vector3f d, bool random);
};
