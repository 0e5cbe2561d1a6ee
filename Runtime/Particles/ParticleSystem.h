#pragma once
// ParticleSystem (class 198): one particle emitter on a game object, with its main
// settings, modules, particles and playback record. Every playing system is listed in one
// process-wide update list and advanced once a frame in jobs between the player loop's
// BeginUpdateAll (after Update) and EndUpdateAll (after LateUpdate). Main-thread readers of
// particle data call SyncJobs first.

#include <cstdint>
#include <vector>

#include "Core/BaseObject/Component.h"
#include "Particles/ParticleArrays.h"
#include "Particles/ParticleCollision.h"
#include "Particles/ParticleModules.h"
#include "Particles/ParticleRenderModules.h"
#include "Particles/ParticleSubEmitters.h"
#include "Particles/ParticleSystemTypes.h"
#include "Scene/UserList.h"

class ParticleSystem : public Component {
public:
    static constexpr int kClassID = 198;
    // Frames shorter than this are not simulated.
    static constexpr float kMinFrameDelta = 0.0001f;
    // Steps of the job pass are at most this long.
    static constexpr float kMaxStep = 0.03f;
    static constexpr uint32_t kStartSpeedRandom = 2527743459u;
    // Sub-emitter commands one system may queue in a frame.
    static constexpr uint32_t kMaxSubEmitterCommands = 1024;

    ParticleSystem(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    static void RegisterClass();
    // The class's factory: the component under `label`, 16-byte aligned.
    static Object* Create(MemLabelId label, ObjectCreationMode mode);
    // The mesh messages reach the shape module: a deleted mesh is forgotten, a changed one
    // is cached again.
    static void InitializeClass();

    // Playback.
    void Play(bool allowPrewarm);
    void Pause();
    void Simulate(float time, bool restart);
    void Clear(bool updateBoundsAndRenderer);
    float GetTime() const { return m_Runtime->cycleTime; }
    float GetDuration() const { return m_Settings->lengthInSec; }
    unsigned GetParticleCount() const { return m_Particles.GetCount(); }
    ParticleArrays& GetParticles() { return m_Particles; }
    ParticleArrays& GetStagingParticles() { return m_StagingParticles; }
    bool CanUseProcedural() const;

    // Sleep and wake-up, from the renderer's visibility: an invisible system that can be
    // rebuilt drops its particles and leaves the update list; when seen again it is
    // fast-forwarded over the time it slept.
    void RendererBecameInvisible();
    void EnterCulled();
    void LeaveCulled();
    // Adds a particle renderer to the game object when it has none.
    void EnsureRenderer();
    // A system added to a game object brings its renderer along.
    void ResetWithContext() override { EnsureRenderer(); }
    void ComputeSupportsProcedural();

    // The stream layout after the component's own fields: the settings as direct fields, then
    // the sixteen modules in file order. Reading clamps the settings, validates the modules and
    // recomputes whether the closed form applies.
    void TransferFieldsWrite(StreamedBinaryWrite& transfer);
    void TransferFieldsRead(StreamedBinaryRead& transfer);
    // The object's transfers: the component's fields, then the fields above. The type tree
    // nests each module under its class name; the remap pass visits only the references
    // (owner, shape mesh, collision planes, sub-emitter targets).
    void TransferWrite(StreamedBinaryWrite& transfer) override;
    void TransferRead(StreamedBinaryRead& transfer) override;
    void TransferRemap(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeBuilder& transfer) override;

    // The update list.
    void AddToManager();
    void RemoveFromManager();
    int GetUpdateListIndex() const { return m_UpdateListIndex; }
    static int GetUpdateListCount();
    static ParticleSystem* GetUpdateListEntry(int index);
    // Forgets every listed system (module shutdown): systems that outlive the module are
    // left unlisted, and the next start begins with an empty list.
    static void ClearUpdateList();

    // The per-frame passes.
    // With the time manager's delta time of the frame.
    static void BeginUpdateAll();
    static void BeginUpdateAll(float frameDeltaTime);
    static void EndUpdateAll();
    static void SyncJobs();
    static float GetStepLength(bool fixedSteps, float dt);

    void PrepareUpdate(float dt, bool fixedSteps);
    void Update(ParticleArrays& particles, float dt, bool fixedSteps, bool procedural,
                int rayBudget);
    void SimulateStep(float dt, bool fixedSteps, bool procedural, int rayBudget);
    void FinishUpdate();
    void MergeStaging();
    void UpdateBounds();
    // Render-time pass (main thread): the colours and sizes of particles [first, end) as
    // the colour and size modules make them; the stored particles stay as they are.
    void ComputeRenderData(ParticleRenderData& out, uint32_t first, uint32_t end);

    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    ParticleSystemRuntime& GetRuntime() { return *m_Runtime; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    // 1 x 1, or the texture sheet's tiles when that module is enabled.
    void GetTextureSheetTiles(int& x, int& y) const;
    ColorModule& GetColorModule() { return *m_ColorModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    SubModule& GetSubModule() { return m_SubModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    ParticleCollisionEventBuffer& GetCollisionEvents() { return m_CollisionEvents; }
    // Raycasts this system may make in the frame's job pass (shared out by the begin pass).
    int GetRayBudget() const { return m_RayBudget; }
    // Shares the quality level's particle raycast budget among the listed systems with world
    // collision: high quality takes one ray per particle, the others share the budget.
    static void AssignRaycastBudgets();
    bool IsCollisionCandidate() const;

    // Sub-emitters. Snapshots of this update's targets (main thread, from PrepareUpdate);
    // returns how many references lead to a system.
    int BuildSubEmitterSnapshots();
    const std::vector<SubEmitterSnapshot>& GetSubEmitterSnapshots(int kind) const {
        return m_SubSnapshots[kind];
    }
    // An upper bound of the particles this frame's steps may hold (sizes the command buffer).
    uint32_t EstimateFrameEmission(float dt, bool fixedSteps);
    uint32_t GetSubEmitterCommandCapacity() const { return m_CommandCapacity; }
    uint32_t GetSubEmitterCommandCount() const { return uint32_t(m_Commands.size()); }
    const std::vector<SubEmitterCommand>& GetSubEmitterCommands() const { return m_Commands; }
    // A particle's position and its velocity plus animated velocity, in world space.
    void GetWorldPositionAndVelocity(const ParticleArrays& particles, uint32_t index,
                                     Vector3f& position, Vector3f& velocity) const;
    // Emits the snapshot's target emission over [t0, min(cycle, t0 + length)) from particle
    // `particleIndex`: queued in the job pass (dropped when the buffer is full), else emitted
    // at once into the target's staging particles.
    void TriggerSubEmitter(float emissionState[2], const SubEmitterSnapshot& snapshot,
                           const ParticleArrays& particles, int kind, int subEmitterIndex,
                           uint32_t particleIndex, float t0, float length, float cycle);
    // Death sub-emitters fire, then the last particle takes slot `index` and count drops.
    void KillParticleWithDeathSubEmitters(ParticleArrays& particles, uint32_t index,
                                          uint32_t& count);
    // Main thread: the queued commands in order, on the targets that still exist.
    void ProcessSubEmitterCommands();
    // On the target: emits the command's particles into its particles or staging set.
    void EmitFromCommand(SubEmitterCommand command, bool intoStaging);
    void WakeAsSubEmitterTarget();
    // The oldest age a particle of this system's sub-emitter chain can reach, from `base`.
    // Each system counts once however the references loop.
    float SubEmitterChainLifetime(float base) const;
    // Before a restarting Simulate or the prewarm: the time to simulate for `t`, the cycle
    // time to start from and the carried emission fraction. False when nothing would be alive
    // at t, or when the times are too large to step through.
    bool PrepareFastForward(float& simulated, float t);
    // Closed form: a procedural step records what it emitted (capped at the particle limit,
    // counting recorded particles dead or alive) ...
    void AddProceduralEmission(float t, float step, uint32_t continuous, uint32_t total);
    // ... and the particles are rebuilt from the records at their ages; records whose
    // particles have all died are dropped.
    void UpdateProcedural();
    const std::vector<ProceduralEmission>& GetProceduralEmissions() const {
        return m_Runtime->proceduralEmissions;
    }

private:
    bool IsGameObjectActive() const;
    bool CanUseProceduralInUpdate() const;
    void AdvanceTime(ParticleArrays& particles, uint32_t first, float step, bool procedural);
    void Tick(float step);
    void UpdateParticles(ParticleArrays& particles, uint32_t first, float step);
    // The step of systems moved only by gravity and a uniform force, in two tight loops;
    // false when other modules need the separate passes.
    bool UpdateParticlesInOnePass(ParticleArrays& particles, uint32_t first, float step);
    void UpdateModulesIncremental(ParticleArrays& particles, uint32_t first, uint32_t end,
                                  float step);
    void IntegrateAndKill(ParticleArrays& particles, uint32_t first, float step);
    void Emit(ParticleArrays& particles, float t, float step, uint32_t continuous, uint32_t total,
              float stepsRemaining);
    void StartParticles(ParticleArrays& particles, uint32_t first, float step, float t,
                        uint32_t continuous, float stepsRemaining);
    void StartParticles(const float emissionState[2], const Vector3f& emitterVelocity,
                        const Matrix4x4f& emission, ParticleArrays& particles, uint32_t first,
                        float step, float t, uint32_t continuous, float stepsRemaining);
    void UpdateCollisionAndSubEmitters(ParticleArrays& particles, uint32_t first, float step);
    float ChainLifetime(float base, std::vector<const ParticleSystem*>& visited) const;
    static int32_t UpdateJob(void* system);

    ParticleArrays m_Particles;
    ParticleArrays m_StagingParticles;
    ParticleSystemSettings* m_Settings;
    ParticleSystemRuntime* m_Runtime;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule;
    RotationModule* m_RotationModule;
    ColorModule* m_ColorModule;
    UVModule* m_UVModule;
    VelocityModule* m_VelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    SizeBySpeedModule* m_SizeBySpeedModule;
    RotationBySpeedModule* m_RotationBySpeedModule;
    ColorBySpeedModule* m_ColorBySpeedModule;
    SubModule m_SubModule;
    CollisionModule* m_CollisionModule;
    ParticleCollisionEventBuffer m_CollisionEvents;
    UserListNode m_ShapeMeshNode;
    std::vector<SubEmitterSnapshot> m_SubSnapshots[kSubEmitterKindCount];
    std::vector<SubEmitterCommand> m_Commands;
    uint32_t m_CommandCapacity = 0;
    std::vector<float> m_ProceduralAges;
    // The box the last uniform-motion step of the running update took of particles
    // [0, m_StepBoundsCount); valid only until that update's bounds pass.
    bool m_StepBoundsValid = false;
    uint32_t m_StepBoundsCount = 0;
    Vector3f m_StepBoundsMin = Vector3f::zero();
    Vector3f m_StepBoundsMax = Vector3f::zero();
    bool m_StretchBounds = false;
    float m_StretchVelocityScale = 0.0f;
    float m_StretchLengthScale = 0.0f;
    float m_FrameDeltaTime = 1.0f;
    int32_t m_RayBudget = 0;
    int32_t m_LastCollisionQuality = 0;
    int32_t m_CollisionSkipPeriod = 0;
    int32_t m_CollisionSkipCountdown = 0;
    int32_t m_UpdateListIndex = -1;
};
