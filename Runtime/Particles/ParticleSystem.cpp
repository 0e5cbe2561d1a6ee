/*
 * Runs particle systems: playback, stepping, emission, bounds, culling and the data for rendering.
 * Playing systems sit in a shared update list. BeginUpdateAll prepares them on the main thread and
 * submits their updates as jobs; SyncJobs waits and lets FinishUpdate carry out what the jobs
 * could only record. An update cuts the frame into steps that age, kill, move and emit. A system
 * simple enough can instead be rebuilt from emission records, which lets it sleep while unseen and
 * be fast-forwarded on return.
 */
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Containers/DynamicArray.h"
#include "Core/Jobs/JobScheduler.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Rotation.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Player/QualitySettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Time/TimeManager.h"

namespace {

// Shared by all systems and without a lock, so it is for the main thread. Each listed system knows
// its own index, which lets removal swap with the last entry instead of searching.
struct UpdateList {
    UpdateList() : systems(kMemParticles) { systems.Reserve(32); }
    DynamicArray<ParticleSystem*> systems;
    // Job group of the systems that do not raycast, which may still run after BeginUpdateAll has
    // returned; -1 when there is none to wait for.
    int otherGroup = -1;
    // Set once the systems are prepared and cleared after their FinishUpdate has run, so that a
    // second sync in the same frame does nothing.
    bool jobsPending = false;
    float frameDeltaTime = 0.0f; // of the frame whose begin pass ran last
};

UpdateList& GetUpdateList() {
    static UpdateList list;
    return list;
}

float FrameDeltaTime() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// velocity += g, then += dv (each only when asked), position += velocity x step, over n > 0
// floats of x, y, z triples; `lo` and `hi` receive the box of the moved positions, with the
// comparisons of PositionBounds. Twelve floats (four particles) at a time, with the triples'
// constants laid out to match.
template <bool kGravity, bool kForce>
void MoveUniformly(float* __restrict velocity, float* __restrict position, size_t n,
                   const Vector3f& g, const Vector3f& dv, float step, Vector3f& lo, Vector3f& hi) {
    // Twelve is the smallest count that holds whole triples and also fills whole registers of
    // four, so lane j belongs to axis j % 3 in every block.
    float gp[12], fp[12], l[12], h[12];
    for (int j = 0; j < 12; ++j) {
        gp[j] = g[j % 3];
        fp[j] = dv[j % 3];
    }
    // The move of a single float, for the starting box and the tail. The velocity changes first
    // and its new value moves the position; the vector loop must keep that order to give the same
    // result.
    auto moved = [&](size_t k, int j) {
        float v = velocity[k];
        if (kGravity)
            v = v + gp[j];
        if (kForce)
            v = v + fp[j];
        return std::pair<float, float>(v, position[k] + v * step);
    };
    // The box starts at the first moved point, as PositionBounds starts at the first point.
    for (int j = 0; j < 12; ++j)
        l[j] = h[j] = moved(size_t(j % 3), j % 3).second;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128 s = _mm_set1_ps(step);
    const __m128 g0 = _mm_loadu_ps(gp), g1 = _mm_loadu_ps(gp + 4), g2 = _mm_loadu_ps(gp + 8);
    const __m128 f0 = _mm_loadu_ps(fp), f1 = _mm_loadu_ps(fp + 4), f2 = _mm_loadu_ps(fp + 8);
    __m128 l0 = _mm_loadu_ps(l), l1 = _mm_loadu_ps(l + 4), l2 = _mm_loadu_ps(l + 8);
    __m128 h0 = l0, h1 = l1, h2 = l2;
    // Takes whole blocks only: five particles are 15 floats, of which 12 go through here and 3 are
    // left to the tail loop.
    for (; k + 12 <= n; k += 12) {
        __m128 v0 = _mm_loadu_ps(velocity + k), v1 = _mm_loadu_ps(velocity + k + 4),
               v2 = _mm_loadu_ps(velocity + k + 8);
        if (kGravity) {
            v0 = _mm_add_ps(v0, g0);
            v1 = _mm_add_ps(v1, g1);
            v2 = _mm_add_ps(v2, g2);
        }
        if (kForce) {
            v0 = _mm_add_ps(v0, f0);
            v1 = _mm_add_ps(v1, f1);
            v2 = _mm_add_ps(v2, f2);
        }
        _mm_storeu_ps(velocity + k, v0);
        _mm_storeu_ps(velocity + k + 4, v1);
        _mm_storeu_ps(velocity + k + 8, v2);
        const __m128 p0 = _mm_add_ps(_mm_loadu_ps(position + k), _mm_mul_ps(v0, s));
        const __m128 p1 = _mm_add_ps(_mm_loadu_ps(position + k + 4), _mm_mul_ps(v1, s));
        const __m128 p2 = _mm_add_ps(_mm_loadu_ps(position + k + 8), _mm_mul_ps(v2, s));
        _mm_storeu_ps(position + k, p0);
        _mm_storeu_ps(position + k + 4, p1);
        _mm_storeu_ps(position + k + 8, p2);
        // The new point is the first operand on purpose: minps and maxps return the second one
        // when either is not a number, so such a position leaves the box as it was, like the
        // comparisons in the tail.
        l0 = _mm_min_ps(p0, l0);
        l1 = _mm_min_ps(p1, l1);
        l2 = _mm_min_ps(p2, l2);
        h0 = _mm_max_ps(p0, h0);
        h1 = _mm_max_ps(p1, h1);
        h2 = _mm_max_ps(p2, h2);
    }
    _mm_storeu_ps(l, l0);
    _mm_storeu_ps(l + 4, l1);
    _mm_storeu_ps(l + 8, l2);
    _mm_storeu_ps(h, h0);
    _mm_storeu_ps(h + 4, h1);
    _mm_storeu_ps(h + 8, h2);
#endif
    // Starts at a multiple of 12, so lane 0 is an x again. Without SSE2 this loop handles every
    // float, which is why j wraps.
    for (int j = 0; k < n; ++k, j = (j + 1) % 12) {
        const auto [v, x] = moved(k, j);
        velocity[k] = v;
        position[k] = x;
        l[j] = x < l[j] ? x : l[j];
        h[j] = h[j] < x ? x : h[j];
    }
    // Folds the four lanes of each axis into one; for x these are lanes 0, 3, 6 and 9.
    for (int a = 0; a < 3; ++a) {
        lo[a] = l[a];
        hi[a] = h[a];
        for (int j = a + 3; j < 12; j += 3) {
            lo[a] = std::min(lo[a], l[j]);
            hi[a] = std::max(hi[a], h[j]);
        }
    }
}

// The box of n floats of x, y, z triples (n > 0), with std::min and std::max's comparisons;
// twelve floats (four points) at a time so that the compiler can use vector registers.
void PositionBounds(const float* __restrict p, size_t n, Vector3f& lo, Vector3f& hi) {
    // All lanes start at the first point, so a lane that a short input does not reach still holds
    // a point of the input and cannot widen the box.
    float l[12], h[12];
    for (int j = 0; j < 12; ++j)
        l[j] = h[j] = p[j % 3];
    size_t k = 0;
#if defined(__SSE2__)
    // minps(x, l) is x < l ? x : l and maxps(x, h) is x > h ? x : h, as below.
    __m128 l0 = _mm_loadu_ps(l), l1 = _mm_loadu_ps(l + 4), l2 = _mm_loadu_ps(l + 8);
    __m128 h0 = l0, h1 = l1, h2 = l2;
    for (; k + 12 <= n; k += 12) {
        const __m128 x0 = _mm_loadu_ps(p + k), x1 = _mm_loadu_ps(p + k + 4),
                     x2 = _mm_loadu_ps(p + k + 8);
        l0 = _mm_min_ps(x0, l0);
        l1 = _mm_min_ps(x1, l1);
        l2 = _mm_min_ps(x2, l2);
        h0 = _mm_max_ps(x0, h0);
        h1 = _mm_max_ps(x1, h1);
        h2 = _mm_max_ps(x2, h2);
    }
    _mm_storeu_ps(l, l0);
    _mm_storeu_ps(l + 4, l1);
    _mm_storeu_ps(l + 8, l2);
    _mm_storeu_ps(h, h0);
    _mm_storeu_ps(h + 4, h1);
    _mm_storeu_ps(h + 8, h2);
#else
    for (; k + 12 <= n; k += 12)
        for (int j = 0; j < 12; ++j) {
            const float x = p[k + j];
            l[j] = x < l[j] ? x : l[j];
            h[j] = h[j] < x ? x : h[j];
        }
#endif
    // At most 11 floats are left, so j stays within the lanes without wrapping.
    for (int j = 0; k < n; ++k, ++j) {
        const float x = p[k];
        l[j] = x < l[j] ? x : l[j];
        h[j] = h[j] < x ? x : h[j];
    }
    for (int a = 0; a < 3; ++a) {
        lo[a] = l[a];
        hi[a] = h[a];
        for (int j = a + 3; j < 12; j += 3) {
            lo[a] = std::min(lo[a], l[j]);
            hi[a] = std::max(hi[a], h[j]);
        }
    }
}

Vector3f Translation(const Matrix4x4f& m) {
    return Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
}

} // namespace

// ----- object -----

ParticleSystem::ParticleSystem(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), m_Settings(new ParticleSystemSettings()),
      m_Runtime(new ParticleSystemRuntime()), m_SizeModule(new SizeModule()),
      m_RotationModule(new RotationModule()), m_ColorModule(new ColorModule()),
      m_UVModule(new UVModule()), m_VelocityModule(new VelocityModule()),
      m_ForceModule(new ForceModule()), m_ExternalForcesModule(new ExternalForcesModule()),
      m_ClampVelocityModule(new ClampVelocityModule()),
      m_SizeBySpeedModule(new SizeBySpeedModule()),
      m_RotationBySpeedModule(new RotationBySpeedModule()),
      m_ColorBySpeedModule(new ColorBySpeedModule()), m_CollisionModule(new CollisionModule()),
      m_ShapeMeshNode(this) {
    // The flag is derived from module settings, so it is worked out once for the defaults and
    // again after a read.
    ComputeSupportsProcedural();
}

ParticleSystem::~ParticleSystem() {
    // First, because the update list holds bare pointers and a later pass would follow this one
    // after the object is gone.
    RemoveFromManager();
    delete m_Runtime;
    delete m_Settings;
    delete m_SizeModule;
    delete m_RotationModule;
    delete m_ColorModule;
    delete m_UVModule;
    delete m_VelocityModule;
    delete m_ForceModule;
    delete m_ExternalForcesModule;
    delete m_ClampVelocityModule;
    delete m_SizeBySpeedModule;
    delete m_RotationBySpeedModule;
    delete m_ColorBySpeedModule;
    delete m_CollisionModule;
}

void ParticleSystem::RegisterClass() {
    // The record of the parent class has to exist before a class that names it as its base is
    // registered.
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "ParticleSystem", sizeof(ParticleSystem),
                    &ParticleSystem::Create, false);
}

Object* ParticleSystem::Create(MemLabelId label, ObjectCreationMode mode) {
    return ProduceObject<ParticleSystem>(label, mode);
}

namespace {
// Keeps the shape module from emitting from a mesh that is being deleted.
void OnShapeMeshDeleted(Object* receiver, int, MessageData&) {
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().OnMeshDeleted();
}
// The shape module works from a cache of the mesh, which has to be built again when the mesh
// changes.
void OnShapeMeshModified(Object* receiver, int, MessageData&) {
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().BuildMeshCache();
}
} // namespace

void ParticleSystem::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMeshDelete, &OnShapeMeshDeleted,
                           kMessageParamNone);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidModifyMesh, &OnShapeMeshModified,
                           kMessageParamNone);
}

bool ParticleSystem::IsGameObjectActive() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->IsActiveInHierarchy();
}

void ParticleSystem::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    // The renderer on the same object draws only while there is a system to draw.
    if (GameObject* go = GetGameObjectPtr())
        if (auto* renderer = static_cast<ParticleSystemRenderer*>(
                go->QueryComponentExactClass(ParticleSystemRenderer::kClassID)))
            renderer->SetVisible(true);
    // Done for inactive objects as well, so that a later start finds the random state and shape
    // mesh ready.
    m_InitialModule.Reseed(*m_Settings);
    m_ShapeModule.AwakeFromLoad(m_ShapeMeshNode, *m_Settings);
    // A default awake refreshes the settings above but leaves playback, matrices and the update
    // list alone.
    if (!IsGameObjectActive() || mode == kDefaultAwakeFromLoad)
        return;
    if (auto* transform = static_cast<Transform*>(GetGameObjectPtr()->GetTransformComponent())) {
        // Taken before the first update, which measures the emitter's velocity from the previous
        // matrix; with an outdated one the first frame would see a jump.
        m_Runtime->localToWorld = transform->GetLocalToWorldMatrixNoScale();
        m_Runtime->worldToLocal = transform->GetWorldToLocalMatrixNoScale();
    }
    m_Runtime->minimumMargin = 0.0f;
    m_Runtime->proceduralBlocked = false;
    if (GetPlayStateFlag() && m_Settings->playOnAwake && mode != 16)
        Play(true);
    if (m_Particles.GetCount() != 0 || m_Runtime->playing)
        AddToManager();
}

void ParticleSystem::Deactivate(DeactivateOperation) {
    // A job may still be writing the arrays that Clear empties.
    SyncJobs();
    m_Runtime->needsRestart = true;
    // With stopEmitting set, Clear also ends playback; needsRestart makes the next Play begin at
    // time zero instead of resuming.
    m_Runtime->stopEmitting = true;
    Clear(false);
    RemoveFromManager();
}

// Decides whether particles can be computed straight from their age, without stepping. What
// depends on earlier steps or the surroundings rules it out: world-space particles, distance
// emission, external forces, clamping, rotation by speed, collision and sub-emitters. The curves
// left must fit the piecewise form. The result is stored, so it has to be worked out again after a
// change of any setting read here.
void ParticleSystem::ComputeSupportsProcedural() {
    bool supports = m_Settings->moveWithTransform &&
                    m_InitialModule.startLifetime.minMaxState <= MinMaxCurve::kCurve &&
                    m_EmissionModule.type != 1 && !m_ExternalForcesModule->enabled &&
                    !m_ClampVelocityModule->enabled && !m_RotationBySpeedModule->enabled &&
                    !m_CollisionModule->enabled && !m_SubModule.enabled;
    if (m_RotationModule->enabled && !m_RotationModule->curve.FitsPiecewiseForm())
        supports = false;
    if (m_VelocityModule->enabled && !m_VelocityModule->FitsPiecewiseForm())
        supports = false;
    if (m_ForceModule->enabled &&
        (!m_ForceModule->FitsPiecewiseForm() || m_ForceModule->randomizePerFrame))
        supports = false;
    m_Runtime->supportsProcedural = supports;
}

namespace {
// One template serves writer, reader and type tree, so the order of these fields cannot drift
// between them.
template <class TransferFunction>
void TransferSettings(TransferFunction& transfer, ParticleSystemSettings& s) {
    transfer.Transfer(s.lengthInSec, "lengthInSec");
    transfer.Transfer(s.startDelay, "startDelay");
    transfer.Transfer(s.speed, "speed");
    transfer.Transfer(s.randomSeed, "randomSeed");
    transfer.Transfer(s.looping, "looping");
    transfer.Transfer(s.prewarm, "prewarm");
    transfer.Transfer(s.playOnAwake, "playOnAwake");
    transfer.Transfer(s.moveWithTransform, "moveWithTransform");
}
} // namespace

// The order is the stored format. TransferFieldsRead and TransferTypeTree go through the modules
// in the same order; moving one line in one of them would misplace everything after it.
void ParticleSystem::TransferFieldsWrite(StreamedBinaryWrite& transfer) {
    TransferSettings(transfer, *m_Settings);
    m_InitialModule.TransferWrite(transfer);
    m_ShapeModule.TransferWrite(transfer);
    m_EmissionModule.TransferWrite(transfer);
    m_SizeModule->TransferWrite(transfer);
    m_RotationModule->TransferWrite(transfer);
    m_ColorModule->TransferWrite(transfer);
    m_UVModule->TransferWrite(transfer);
    m_VelocityModule->TransferWrite(transfer);
    m_ForceModule->TransferWrite(transfer);
    m_ExternalForcesModule->TransferWrite(transfer);
    m_ClampVelocityModule->TransferWrite(transfer);
    m_SizeBySpeedModule->TransferWrite(transfer);
    m_RotationBySpeedModule->TransferWrite(transfer);
    m_ColorBySpeedModule->TransferWrite(transfer);
    m_CollisionModule->TransferWrite(transfer);
    m_SubModule.TransferWrite(transfer);
}

void ParticleSystem::TransferFieldsRead(StreamedBinaryRead& transfer) {
    TransferSettings(transfer, *m_Settings);
    m_Settings->Validate();
    m_InitialModule.TransferRead(transfer);
    m_ShapeModule.TransferRead(transfer);
    m_EmissionModule.TransferRead(transfer);
    m_SizeModule->TransferRead(transfer);
    m_RotationModule->TransferRead(transfer);
    m_ColorModule->TransferRead(transfer);
    m_UVModule->TransferRead(transfer);
    m_VelocityModule->TransferRead(transfer);
    m_ForceModule->TransferRead(transfer);
    m_ExternalForcesModule->TransferRead(transfer);
    m_ClampVelocityModule->TransferRead(transfer);
    m_SizeBySpeedModule->TransferRead(transfer);
    m_RotationBySpeedModule->TransferRead(transfer);
    m_ColorBySpeedModule->TransferRead(transfer);
    m_CollisionModule->TransferRead(transfer);
    m_SubModule.TransferRead(transfer);
    // Last, because it reads the modules loaded above.
    ComputeSupportsProcedural();
}

void ParticleSystem::TransferWrite(StreamedBinaryWrite& transfer) {
    Component::Transfer(transfer);
    TransferFieldsWrite(transfer);
}

void ParticleSystem::TransferRead(StreamedBinaryRead& transfer) {
    Component::Transfer(transfer);
    TransferFieldsRead(transfer);
}

// Visits only the shape, collision and sub-emitter modules, whose object references take part in
// remapping; plain values have nothing to remap.
void ParticleSystem::TransferRemap(RemapPPtrTransfer& transfer) {
    Component::Transfer(transfer);
    m_ShapeModule.TransferRemap(transfer);
    m_CollisionModule->TransferRemap(transfer);
    m_SubModule.TransferRemap(transfer);
}

void ParticleSystem::TransferTypeTree(TypeTreeBuilder& transfer) {
    transfer.BeginTransfer("Base", GetClassName(), this, 0);
    Component::Transfer(transfer);
    TransferSettings(transfer, *m_Settings);
    transfer.Transfer(m_InitialModule, "InitialModule");
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    transfer.Transfer(m_SubModule, "SubModule");
    transfer.EndTransfer();
}

// The main-thread form of the test: it asks the game object for the renderer's present mode.
// Without a renderer the stored flags alone decide. Jobs use CanUseProceduralInUpdate instead.
bool ParticleSystem::CanUseProcedural() const {
    if (!m_Runtime->supportsProcedural || m_Runtime->proceduralBlocked)
        return false;
    // Stretched quads depend on the stepped velocities.
    GameObject* go = GetGameObjectPtr();
    auto* renderer = go != nullptr
                         ? static_cast<ParticleSystemRenderer*>(
                               go->QueryComponentExactClass(ParticleSystemRenderer::kClassID))
                         : nullptr;
    return renderer == nullptr || renderer->GetRenderMode() != ParticleSystemRenderer::kStretched;
}

bool ParticleSystem::CanUseProceduralInUpdate() const {
    // The renderer's mode as the preparation took it: jobs never read the game object.
    return m_Runtime->supportsProcedural && !m_Runtime->proceduralBlocked && !m_StretchBounds;
}

// ----- culling -----

void ParticleSystem::RendererBecameInvisible() {
    GameObject* go = GetGameObjectPtr();
    auto* renderer = go != nullptr
                         ? static_cast<ParticleSystemRenderer*>(
                               go->QueryComponentExactClass(ParticleSystemRenderer::kClassID))
                         : nullptr;
    // Only a system that can be rebuilt later may drop its particles here; any other has to go on
    // stepping while unseen, or its state would be lost.
    if (renderer == nullptr || renderer->GetSceneHandle() == -1 || m_Runtime->culled ||
        !CanUseProcedural())
        return;
    EnterCulled();
}

// Puts the system to sleep: waits for its job, drops the particles and notes the time so that
// LeaveCulled can tell how long it slept. Clear(false) leaves the bounds as they were, so the
// renderer keeps its last box.
void ParticleSystem::EnterCulled() {
    if (!GetPlayStateFlag())
        return;
    SyncJobs();
    m_Runtime->culled = true;
    Clear(false);
    TimeManager* time = GetTimeManagerPtr();
    m_Runtime->culledAtTime = time != nullptr ? time->GetCurTime() : 0.0;
    RemoveFromManager();
}

void ParticleSystem::LeaveCulled() {
    ParticleSystemRuntime& rt = *m_Runtime;
    // Cleared before Simulate, whose inner Play would otherwise find the flag and send the system
    // back to sleep.
    if (rt.culled)
        rt.culled = false;
    else
        return;
    if (rt.stopEmitting || !rt.playing || !GetPlayStateFlag() || !CanUseProcedural())
        return;
    TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : rt.culledAtTime;
    // Time played before the sleep: 2 loops of 5 s plus 1.5 s make 11.5 s. After 4 s asleep the
    // system is simulated to 15.5 s.
    const float cycle = float(rt.loopCount) * m_Settings->lengthInSec + rt.cycleTime;
    // The clock times are subtracted as doubles, since a float loses fine steps once the game has
    // run for long; only the short result is narrowed.
    const float elapsed = float((now - rt.culledAtTime) + double(cycle));
    // Simulate ends paused. After a successful fast-forward needsRestart is off, so Play resumes
    // from the simulated state.
    Simulate(elapsed, true);
    Play(true);
}

// Does nothing when a renderer is already there. If one cannot be added, the reason is logged and
// the system carries on without it; the other methods accept a missing renderer.
void ParticleSystem::EnsureRenderer() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->QueryComponentExactClass(ParticleSystemRenderer::kClassID) != nullptr)
        return;
    std::string error;
    Component* added = AddComponentByName(*go, "ParticleSystemRenderer", &error);
    if (!error.empty()) {
        LogMessage(error, 0, "", __LINE__, kLogModeLog, 0);
        return;
    }
    if (added != nullptr && added->IsDerivedFrom(ParticleSystemRenderer::kClassID))
        static_cast<ParticleSystemRenderer*>(added)->SetMaterial(0, 0);
}

// ----- playback -----

void ParticleSystem::Play(bool allowPrewarm) {
    if (!IsGameObjectActive())
        return;
    ParticleSystemRuntime& rt = *m_Runtime;
    // Such a target plays only what it is sent, so stopEmitting stays as it is and neither prewarm
    // nor delay applies; joining the update list is enough.
    if (rt.isSubEmitterTarget) {
        if (rt.playing)
            return;
        rt.playing = true;
        rt.needsRestart = true;
        AddToManager();
        return;
    }
    rt.stopEmitting = false;
    rt.playing = true;
    // Tells a fresh start from resuming: Pause clears the flag, so clock, loop count and emission
    // state survive a pause.
    if (rt.needsRestart) {
        // Simulate calls Play(false) in turn, and allowPrewarm is what keeps the two from calling
        // each other without end. Only looping systems are fast-forwarded, and no start delay is
        // set on this path.
        if (m_Settings->prewarm) {
            // Prewarm fast-forwards over the oldest age a particle can reach, so that the
            // system starts as if it had been running.
            // A fast-forward that fails leaves the system stopped: it finishes at once.
            if (allowPrewarm && m_Settings->looping)
                Simulate(0.0f, true);
        } else {
            rt.delayRemaining = m_Settings->startDelay;
        }
        // Simulate switched playback off and moved the clock. The particles it made stay, but time
        // counts from zero again.
        rt.playing = true;
        rt.cycleTime = 0.0f;
        rt.loopCount = 0;
        rt.pendingTime = 0.0f;
        rt.emissionState[0] = rt.emissionState[1] = 0.0f;
        rt.proceduralBlocked = false;
    }
    // A sleeping system that can be rebuilt sleeps on; it is fast-forwarded when seen.
    if (rt.culled && CanUseProcedural()) {
        EnterCulled();
        return;
    }
    AddToManager();
}

void ParticleSystem::Pause() {
    m_Runtime->playing = false;
    m_Runtime->needsRestart = false;
    RemoveFromManager();
}

// Runs on the calling thread and ends paused and out of the update list. With `restart` it
// rebuilds the state at `time`; without, it advances the present state by `time`. Fixed steps are
// used in both cases.
void ParticleSystem::Simulate(float time, bool restart) {
    if (!std::isfinite(time))
        return; // refused: a time that is not finite would reach every particle
    ParticleSystemRuntime& rt = *m_Runtime;
    if (restart) {
        m_InitialModule.Reseed(*m_Settings);
        m_ShapeModule.Reseed(*m_Settings);
        rt.needsRestart = true;
        // Set so that Clear also stops playback; the Play below turns emission on again.
        rt.stopEmitting = true;
        Clear(true);
        Play(false);
        float t = time;
        // The start delay uses up part of the requested time: a delay of 2 s and a time of 5 s
        // leave 3 s to simulate, while a time of 1 s leaves nothing to simulate and 1 s of delay.
        if (rt.delayRemaining > 0.0f) {
            t = rt.delayRemaining - t > 0.0f ? 0.0f : t - rt.delayRemaining;
            rt.delayRemaining = std::max(0.0f, rt.delayRemaining - time);
        }
        float simulated = 0.0f;
        // Fails when nothing would be alive at `t`, or when the times are too large for the step
        // to register. The system then ends empty and stopped, and its next Play is a fresh start.
        if (!PrepareFastForward(simulated, t)) {
            rt.needsRestart = true;
            rt.stopEmitting = true;
            Clear(true);
            rt.playing = false;
            RemoveFromManager();
            return;
        }
        rt.playing = true;
        SimulateStep(simulated, true, CanUseProcedural(), 0);
    } else {
        rt.playing = true;
        SimulateStep(time, true, false, 0);
    }
    rt.playing = false;
    rt.needsRestart = false;
    RemoveFromManager();
}

// Empties live and staged particles together with the procedural records, from which the next
// rebuild would bring them back. Once emission has stopped nothing more can come, so playback ends
// as well.
void ParticleSystem::Clear(bool updateBoundsAndRenderer) {
    m_Particles.Resize(0);
    m_StagingParticles.Resize(0);
    m_Runtime->proceduralEmissions.clear();
    if (m_Runtime->stopEmitting) {
        m_Runtime->playing = false;
        RemoveFromManager();
    }
    // Shrinks the box to nothing and hands it to the renderer.
    if (updateBoundsAndRenderer) {
        UpdateBounds();
        FinishUpdate();
    }
}

// ----- update list -----

void ParticleSystem::AddToManager() {
    // An index of 0 or more means already listed, so calling this twice cannot enter a system
    // twice.
    if (m_UpdateListIndex >= 0)
        return;
    UpdateList& list = GetUpdateList();
    m_UpdateListIndex = static_cast<int32_t>(list.systems.size());
    list.systems.PushBack(this);
}

// Fills the gap with the last entry: removing b from a, b, c leaves a, c, and c takes index 1. A
// loop that removes while walking must therefore look at the same index again.
void ParticleSystem::RemoveFromManager() {
    if (m_UpdateListIndex < 0)
        return;
    UpdateList& list = GetUpdateList();
    const int32_t index = m_UpdateListIndex;
    m_UpdateListIndex = -1;
    ParticleSystem* moved = list.systems.back();
    list.systems[uint32_t(index)] = moved;
    // When the system removes itself from the last place, its own index has to stay -1.
    if (moved != this)
        moved->m_UpdateListIndex = index;
    list.systems.pop_back();
}

int ParticleSystem::GetUpdateListCount() {
    return static_cast<int>(GetUpdateList().systems.size());
}

void ParticleSystem::ClearUpdateList() {
    UpdateList& list = GetUpdateList();
    // The stored indices go too, or AddToManager would later take these systems for listed and
    // skip them.
    for (ParticleSystem* system : list.systems)
        system->m_UpdateListIndex = -1;
    list.systems.clear();
}

ParticleSystem* ParticleSystem::GetUpdateListEntry(int index) {
    // Not checked: the index must lie within 0 and GetUpdateListCount() - 1.
    return GetUpdateList().systems[uint32_t(index)];
}

// ----- per-frame passes -----

int32_t ParticleSystem::UpdateJob(void* data) {
    // A job carries a single pointer, so step length and ray budget were stored in the system
    // before it was submitted. Also called directly when no job could be started.
    auto* system = static_cast<ParticleSystem*>(data);
    system->Update(system->m_Particles, system->m_FrameDeltaTime, false, false,
                   system->m_RayBudget);
    return 0;
}

void ParticleSystem::BeginUpdateAll() {
    BeginUpdateAll(FrameDeltaTime());
}

// Walks the list several times: prepare, share out rays, then submit. Preparation has to be
// complete for the whole list before the first job starts, because building snapshots reads and
// changes other systems, which a running job might be using.
void ParticleSystem::BeginUpdateAll(float dt) {
    UpdateList& list = GetUpdateList();
    list.frameDeltaTime = dt;
    // Too short a frame starts no jobs. The delta is stored before this test because SyncJobs
    // looks at it.
    if (dt < kMinFrameDelta)
        return;
    for (uint32_t i = 0; i < list.systems.size();) {
        ParticleSystem* system = list.systems[i];
        if (system->IsGameObjectActive()) {
            // Makes sub-emitter triggers queue commands instead of emitting into another system
            // from a worker.
            system->m_Runtime->inJobPass = true;
            system->PrepareUpdate(dt, false);
            ++i;
        } else {
            system->RemoveFromManager(); // the last system moves into slot i
        }
    }
    list.jobsPending = true;
    AssignRaycastBudgets();
    // Systems that raycast finish before this pass returns, so that their raycasts never
    // overlap the main thread's changes to the scene; the others run on through LateUpdate.
    int colliding = 0;
    for (uint32_t i = 0; i < list.systems.size(); ++i)
        if (list.systems[i]->m_RayBudget >= 1)
            ++colliding;
    // Counted beforehand because a group is opened with its number of jobs.
    const int others = static_cast<int>(list.systems.size()) - colliding;
    JobScheduler* scheduler = GetJobScheduler();
    int collidingGroup = scheduler != nullptr ? scheduler->BeginGroup(colliding) : -1;
    list.otherGroup = scheduler != nullptr ? scheduler->BeginGroup(others) : -1;
    for (uint32_t i = 0; i < list.systems.size(); ++i) {
        ParticleSystem* system = list.systems[i];
        system->m_FrameDeltaTime = dt;
        const int group = system->m_RayBudget >= 1 ? collidingGroup : list.otherGroup;
        // Without a scheduler both groups are -1, so the first half of the condition keeps the
        // null pointer from being used.
        if (group < 0 || !scheduler->SubmitJob(group, &UpdateJob, system, nullptr))
            UpdateJob(system); // no scheduler or no free group: update here
    }
    if (collidingGroup >= 0)
        scheduler->WaitForGroup(collidingGroup);
}

// The countdown is part of the test, so a low-quality system asks for rays only in the frames
// where it stands at 0.
bool ParticleSystem::IsCollisionCandidate() const {
    return IsGameObjectActive() && m_CollisionModule->enabled && m_CollisionModule->type == 1 &&
           m_CollisionSkipCountdown == 0;
}

// Shares out the frame's raycasts. A quality below 1 gets one ray per particle outside the budget.
// The rest split it: with 100 rays and systems of 10 and 200 particles the share is 50, so the
// first takes 10 and the second 50, and the 40 left over go to the second, making 90.
void ParticleSystem::AssignRaycastBudgets() {
    UpdateList& list = GetUpdateList();
    int limited = 0;
    for (uint32_t i = 0; i < list.systems.size(); ++i) {
        ParticleSystem* system = list.systems[i];
        // Low quality collides in one frame out of five.
        const int32_t quality = system->m_CollisionModule->quality;
        if (quality != system->m_LastCollisionQuality) {
            // Only on a change of quality, or the countdown would restart every frame. From 4 it
            // runs 3, 2, 1, 0, so the system collides in the fifth frame and in every fifth from
            // there.
            system->m_CollisionSkipPeriod = system->m_CollisionSkipCountdown = quality == 2 ? 4 : 0;
            system->m_LastCollisionQuality = quality;
        }
        system->m_RayBudget = 0;
        if (!system->IsCollisionCandidate())
            continue;
        if (system->m_CollisionModule->quality >= 1)
            ++limited;
        else
            system->m_RayBudget =
                int32_t(std::min<uint32_t>(system->GetParticleCount(), uint32_t(INT32_MAX)));
    }
    // The countdowns advance every frame: advanced only in frames with a limited candidate,
    // a low-quality system alone would wait for itself and never collide.
    struct AdvanceCountdowns {
        UpdateList& list;
        // A destructor runs on the early return too, and after the budgets below have read the
        // countdowns.
        ~AdvanceCountdowns() {
            for (uint32_t i = 0; i < list.systems.size(); ++i) {
                ParticleSystem* system = list.systems[i];
                system->m_CollisionSkipCountdown = system->m_CollisionSkipCountdown == 0
                                                       ? system->m_CollisionSkipPeriod
                                                       : system->m_CollisionSkipCountdown - 1;
            }
        }
    } advance{list};
    if (limited == 0)
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    int total = quality != nullptr ? quality->GetCurrent().particleRaycastBudget
                                   : QualitySetting().particleRaycastBudget;
    // A negative setting counts as no rays at all.
    total = std::max(total, 0);
    const int share = std::max(total / limited, 0);
    auto isLimited = [](const ParticleSystem* s) {
        return s->IsCollisionCandidate() && s->m_CollisionModule->quality >= 1;
    };
    for (uint32_t i = 0; i < list.systems.size(); ++i) {
        ParticleSystem* system = list.systems[i];
        if (!isLimited(system))
            continue;
        system->m_RayBudget =
            int32_t(std::min<uint32_t>(uint32_t(share), system->GetParticleCount()));
        total = std::max(0, total - system->m_RayBudget);
    }
    // What the small systems left over goes to those with more particles than rays, first come
    // first served in list order, until it is used up.
    for (uint32_t i = 0; i < list.systems.size(); ++i) {
        ParticleSystem* system = list.systems[i];
        if (!isLimited(system))
            continue;
        const int extra = std::min(int(system->GetParticleCount()) - system->m_RayBudget, total);
        if (extra > 0) {
            system->m_RayBudget += extra;
            total -= extra;
        }
    }
}

// The barrier before the main thread touches particles. Systems that raycast were already waited
// for in BeginUpdateAll, so only the other group can still be running. The finishing work runs
// once per frame, as the pending flag is cleared after it.
void ParticleSystem::SyncJobs() {
    UpdateList& list = GetUpdateList();
    if (!list.jobsPending)
        return;
    if (list.otherGroup >= 0) {
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(list.otherGroup);
        list.otherGroup = -1;
    }
    if (list.frameDeltaTime < kMinFrameDelta)
        return;
    // A command can wake a sleeping target and append it to the list, so the size is read again
    // each time and the newcomer is finished as well.
    for (uint32_t i = 0; i < list.systems.size(); ++i)
        list.systems[i]->FinishUpdate();
    list.jobsPending = false;
}

void ParticleSystem::EndUpdateAll() {
    SyncJobs();
    UpdateList& list = GetUpdateList();
    // The frame's collision events become messages. Scripts that destroy objects while they
    // receive them only mark them: the event lists being walked stay alive.
    const bool wasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    for (uint32_t i = 0; i < list.systems.size(); ++i) {
        ParticleSystem* system = list.systems[i];
        // Not gated on the module's enabled flag: events gathered before it was turned off are
        // still sent this frame and never linger into a later one.
        if (!system->IsGameObjectActive() || !system->m_CollisionModule->collisionMessages)
            continue;
        system->m_CollisionEvents.Swap();
        if (GameObject* go = system->GetGameObjectPtr())
            system->m_CollisionEvents.SendMessages(*go);
    }
    // Puts back what was found, as the caller may have had it switched on already.
    SetDisableImmediateDestruction(wasDisabled);
    for (uint32_t i = 0; i < list.systems.size();) {
        ParticleSystem* system = list.systems[i];
        const ParticleSystemRuntime& rt = *system->m_Runtime;
        // Finished means empty and no longer emitting; an empty system that may still emit stays.
        // Sub-emitter targets leave this way too, and a command that finds them empty adds them
        // again.
        if (system->m_Particles.GetCount() == 0 && rt.playing && rt.stopEmitting) {
            system->m_Runtime->playing = false;
            system->RemoveFromManager();
        } else {
            ++i;
        }
    }
}

// Cuts a long frame into equal steps no longer than kMaxStep: a frame of 2.5 times the limit
// becomes 3 steps of about 0.83 times the limit. Equal steps leave no short remainder at the end.
float ParticleSystem::GetStepLength(bool fixedSteps, float dt) {
    if (fixedSteps) {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    }
    if (dt <= kMaxStep)
        return dt;
    return dt / std::ceil(dt / kMaxStep);
}

// ----- one system's update -----

void ParticleSystem::PrepareUpdate(float dt, bool fixedSteps) {
    // The main-thread half of an update: copies what the job needs from the transform, the
    // renderer and the sub-emitter targets, so that the worker need not read them.
    ParticleSystemRuntime& rt = *m_Runtime;
    // Saved before the matrices are replaced, to measure how far the emitter moved: 0.5 units in
    // 0.1 s is a velocity of 5.
    const Vector3f previous = Translation(rt.localToWorld);
    GameObject* go = GetGameObjectPtr();
    if (auto* transform =
            go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr) {
        rt.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        rt.worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        rt.emitterScale = transform->GetWorldScaleLossy();
    }
    // Particles that move with the transform take no emitter velocity. For the others the test on
    // dt keeps the division from blowing up.
    if (rt.playing && dt > kMinFrameDelta)
        rt.emitterVelocity = m_Settings->moveWithTransform
                                 ? Vector3f::zero()
                                 : (Translation(rt.localToWorld) - previous) / dt;
    MergeStaging();
    auto* renderer = go != nullptr
                         ? static_cast<ParticleSystemRenderer*>(
                               go->QueryComponentExactClass(ParticleSystemRenderer::kClassID))
                         : nullptr;
    // Mesh particles turn about their own axes.
    if (renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderer::kMesh) {
        // Optional arrays are switched on in both buffers, because MergeStaging appends one to the
        // other.
        if (!m_Particles.usesAxisOfRotation)
            m_Particles.EnsureAxisOfRotation();
        if (!m_StagingParticles.usesAxisOfRotation)
            m_StagingParticles.EnsureAxisOfRotation();
    }
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled) {
        if (!m_Particles.usesRotationalSpeed)
            m_Particles.EnsureRotationalSpeed();
        if (!m_StagingParticles.usesRotationalSpeed)
            m_StagingParticles.EnsureRotationalSpeed();
    }
    if (m_SubModule.enabled) {
        const int births = m_SubModule.CountTargets(kSubEmitterBirth);
        if (births > 0) {
            // One accumulator row per live birth target, in the order of the snapshots.
            m_Particles.SetEmitAccumulatorCount(births);
            m_StagingParticles.SetEmitAccumulatorCount(births);
        }
    }
    const int snapshots = BuildSubEmitterSnapshots();
    m_Commands.clear();
    m_CommandCapacity = 0;
    // Room for the commands is reserved here, on an estimate of how many particles may trigger, so
    // that the job can append without allocating. With the capacity left at 0, a job pass queues
    // nothing.
    if (rt.inJobPass && snapshots > 0) {
        const uint64_t wanted = uint64_t(snapshots) * EstimateFrameEmission(dt, fixedSteps);
        m_CommandCapacity = uint32_t(std::min<uint64_t>(wanted, kMaxSubEmitterCommands));
        m_Commands.reserve(m_CommandCapacity);
    }
    if (m_CollisionModule->enabled)
        m_CollisionModule->PrepareUpdate(*m_Settings, rt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->PrepareUpdate(*m_Settings, rt);
    // The jobs read the renderer's stretch settings from here, not from the game object.
    m_StretchBounds =
        renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderer::kStretched;
    m_StretchVelocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    m_StretchLengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
}

// The worker half of an update. Adds the frame's time to pendingTime and lets AdvanceTime use it
// up in steps; time too short for a step waits for a later frame.
void ParticleSystem::Update(ParticleArrays& particles, float dt, bool fixedSteps, bool procedural,
                            int rayBudget) {
    ParticleSystemRuntime& rt = *m_Runtime;
    m_StepBoundsValid = false;
    rt.rayBudget = rayBudget;
    // Playback speed scales time before it is cut into steps; a negative speed counts as 0.
    dt *= std::max(m_Settings->speed, 0.0f);
    const float step = GetStepLength(fixedSteps, dt);
    // Written as a negation so that not-a-number ends here too. Speed 0 without fixed steps also
    // returns here, leaving particles and bounds as they are.
    if (!(step >= 0.00001f))
        return;
    if (rt.playing) {
        rt.pendingTime += dt;
        // Distance emission, once per frame; a finished system emits no more of it either.
        if (m_EmissionModule.type == 1 && !rt.stopEmitting) {
            const float D = m_Settings->lengthInSec;
            // Where the clock will stand once this frame's time is used up, as the steps
            // themselves have not run yet.
            float t = rt.cycleTime + rt.pendingTime;
            t = m_Settings->looping ? std::fmod(t, D) : std::min(t, D);
            if (m_EmissionModule.enabled) {
                uint32_t total = 0, continuous = 0;
                m_EmissionModule.Count(rt.emissionState, total, continuous, rt.emitterVelocity,
                                       rt.cycleTime, t, dt, D);
                Emit(particles, t, dt, continuous, total, 0.0f);
            }
        }
        AdvanceTime(particles, 0, step, procedural);
        if (procedural)
            UpdateProcedural();
    }
    UpdateBounds();
    // The saved box served this one bounds pass; later changes to the particles would make it
    // stale.
    m_StepBoundsValid = false;
}

// All three phases on the calling thread. With inJobPass off, a trigger emits into the target's
// staging buffer at once instead of queueing a command.
void ParticleSystem::SimulateStep(float dt, bool fixedSteps, bool procedural, int rayBudget) {
    m_Runtime->inJobPass = false;
    PrepareUpdate(dt, fixedSteps);
    Update(m_Particles, dt, fixedSteps, procedural, rayBudget);
    FinishUpdate();
}

// The main-thread half after the job: carries out the queued commands, closes the collision and
// force modules, takes in staged particles and passes the bounds on to the renderer.
void ParticleSystem::FinishUpdate() {
    if (!m_Commands.empty())
        ProcessSubEmitterCommands();
    // The capacity stays for the next frame: a steady frame does not allocate.
    m_Commands.clear();
    m_CommandCapacity = 0;
    // Snapshots hold bare pointers to their targets, so none is kept beyond the update.
    for (std::vector<SubEmitterSnapshot>& snapshots : m_SubSnapshots)
        snapshots.clear();
    m_CollisionModule->FinishUpdate();
    m_ExternalForcesModule->FinishUpdate(*m_Runtime);
    MergeStaging();
    GameObject* go = GetGameObjectPtr();
    auto* renderer = go != nullptr
                         ? static_cast<ParticleSystemRenderer*>(
                               go->QueryComponentExactClass(ParticleSystemRenderer::kClassID))
                         : nullptr;
    if (renderer != nullptr) {
        AABB box;
        ParticleSystemRenderer::ComputeBounds(*this, box, true);
        renderer->SetLocalBounds(box);
    }
}

// Staging holds particles emitted into this system while its main arrays may be in use. They are
// appended at the end, so the indices of existing particles stay valid.
void ParticleSystem::MergeStaging() {
    const uint32_t staged = m_StagingParticles.GetCount();
    if (staged == 0)
        return;
    const uint32_t at = m_Particles.GetCount();
    m_Particles.Resize(at + staged);
    m_Particles.AppendFrom(m_StagingParticles, at, m_Particles.usesAxisOfRotation,
                           m_Particles.emitAccumulatorCount > 0);
    m_StagingParticles.Resize(0);
}

// Uses up pendingTime in whole steps: 0.05 s with a step of 0.02 runs two and keeps about 0.01 for
// later. The step must be greater than zero.
void ParticleSystem::AdvanceTime(ParticleArrays& particles, uint32_t first, float step,
                                 bool procedural) {
    ParticleSystemRuntime& rt = *m_Runtime;
    // The start delay is paid first: 0.3 s of delay and 0.1 s pending leave 0.2 s of delay and
    // nothing to step.
    if (rt.delayRemaining > 0.0f) {
        const float pending = rt.pendingTime;
        rt.pendingTime = rt.delayRemaining - pending > 0.0f ? 0.0f : pending - rt.delayRemaining;
        rt.delayRemaining = std::max(0.0f, rt.delayRemaining - pending);
    }
    if (rt.pendingTime < step)
        return;
    // Steps after the first. k - i is then the number still to come after the current one: of
    // three steps, the first sees 2 and the last 0. New particles need it to find where the
    // emitter was.
    const int k = static_cast<int>(rt.pendingTime / step) - 1;
    int i = 0;
    const float D = m_Settings->lengthInSec;
    do {
        const float t0 = rt.cycleTime;
        Tick(step);
        const float t = rt.cycleTime;
        // Tested before the emission below, so a system that reaches its end emits nothing in that
        // same step, while its living particles go on. The next Play starts anew.
        if (!m_Settings->looping && t >= D) {
            rt.needsRestart = true;
            rt.stopEmitting = true;
        }
        if (procedural) {
            // Records only grow older here; UpdateProcedural builds the particles from them once
            // the steps are done.
            for (ProceduralEmission& record : rt.proceduralEmissions)
                record.age += step;
        } else {
            // Before emission, because StartParticles already brings new particles to the end of
            // the step; updated here as well they would age twice.
            UpdateParticles(particles, first, step);
        }
        if (m_EmissionModule.type != 1 && !rt.stopEmitting) {
            uint32_t total = 0, continuous = 0;
            if (m_EmissionModule.enabled)
                m_EmissionModule.Count(rt.emissionState, total, continuous, rt.emitterVelocity, t0,
                                       t, step, D);
            if (procedural)
                AddProceduralEmission(t, step, continuous, total);
            else
                Emit(particles, t, step, continuous, total, static_cast<float>(k - i));
        }
        rt.pendingTime -= step;
        MergeStaging();
        // The wind zones' reach is tested against the bounds of the step before.
        if (!procedural && rt.pendingTime >= step && m_ExternalForcesModule->enabled)
            UpdateBounds();
        ++i;
    } while (rt.pendingTime >= step);
}

// Moves the clock by one step. A loop of 5 s at 4.99 plus 0.02 passes the end and continues at
// 0.01 with one more loop counted. Only one length is taken off, so a step is expected to be
// shorter than the loop.
void ParticleSystem::Tick(float step) {
    ParticleSystemRuntime& rt = *m_Runtime;
    const float D = m_Settings->lengthInSec;
    rt.cycleTime += step;
    // Queued commands grow older with the system, so that the main thread knows how much time
    // their particles have to catch up.
    for (SubEmitterCommand& command : m_Commands)
        command.age += step;
    if (m_Settings->looping) {
        if (rt.cycleTime > D) {
            rt.cycleTime -= D;
            ++rt.loopCount;
        }
    } else {
        rt.cycleTime = std::min(rt.cycleTime, D);
    }
}

// Takes the merged loop when it applies. The general path first lets the modules set velocities,
// then ages, kills and moves, so that collisions and birth emission see the survivors at their new
// places.
void ParticleSystem::UpdateParticles(ParticleArrays& particles, uint32_t first, float step) {
    if (UpdateParticlesInOnePass(particles, first, step))
        return;
    m_StepBoundsValid = false;
    UpdateModulesIncremental(particles, first, particles.GetCount(), step);
    IntegrateAndKill(particles, first, step);
    UpdateCollisionAndSubEmitters(particles, first, step);
}

bool ParticleSystem::UpdateParticlesInOnePass(ParticleArrays& particles, uint32_t first,
                                              float step) {
    // Only gravity and a force the same for every particle change the motion, nothing reads
    // a particle between its velocity change and its move, and the dead leave no trace: a
    // walk that ages and kills, then one tight loop that accelerates and moves, give what
    // the separate passes would.
    if (!particles.animatedVelocityZero || particles.usesRotationalSpeed || m_SubModule.enabled ||
        m_CollisionModule->enabled || m_RotationModule->enabled || m_VelocityModule->enabled ||
        m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled ||
        m_RotationBySpeedModule->enabled)
        return false;
    Vector3f dv = Vector3f::zero();
    const bool force = m_ForceModule->enabled;
    // The force module can refuse when its change is not the same for every particle; the general
    // path then takes over.
    if (force && !m_ForceModule->ConstantVelocityChange(*m_Settings, *m_Runtime, step, dv))
        return false;
    const Vector3f g = m_InitialModule.GetGravity(*m_Settings, *m_Runtime) * step;
    const bool gravity = g.x * g.x + g.y * g.y + g.z * g.z >= 9.999999e-9f;
    // Every particle ages; the dead go (their motion does not matter), each replaced by the
    // last one, which is examined in its new slot; then every survivor moves.
    // Sign bits gathered with integer ors find the blocks that may hold a death (a -0 or a
    // negative not-a-number only costs the exact test).
    uint32_t count = particles.GetCount();
    float* lifetime = particles.lifetime.data();
    uint32_t signs = 0;
    for (uint32_t i = first; i < count; ++i) {
        lifetime[i] -= step;
        uint32_t bits;
        std::memcpy(&bits, &lifetime[i], sizeof(bits));
        signs |= bits;
    }
    // With no sign bit set anywhere, nobody died and the walk is skipped. Otherwise blocks of
    // eight without a sign bit are stepped over at once, and the rest are tested one by one.
    for (uint32_t i = first; (signs & 0x80000000u) != 0 && i < count;) {
        if (i + 8 <= count) {
            uint32_t block = 0;
            for (uint32_t j = 0; j < 8; ++j) {
                uint32_t bits;
                std::memcpy(&bits, &lifetime[i + j], sizeof(bits));
                block |= bits;
            }
            if ((block & 0x80000000u) == 0) {
                i += 8;
                continue;
            }
        }
        if (lifetime[i] < 0.0f) {
            particles.CopyParticle(i, count - 1);
            --count;
        } else {
            ++i;
        }
    }
    particles.Resize(count);
    m_StepBoundsValid = false;
    // MoveUniformly reads the first particle to start its box, so an empty range must not reach
    // it.
    if (count > first) {
        Vector3f lo, hi;
        // The vectors are walked as plain floats, which relies on Vector3f being exactly three
        // floats without padding.
        float* velocity = &particles.velocity[first].x;
        float* position = &particles.position[first].x;
        const size_t n = size_t(count - first) * 3;
        if (gravity && force)
            MoveUniformly<true, true>(velocity, position, n, g, dv, step, lo, hi);
        else if (gravity)
            MoveUniformly<true, false>(velocity, position, n, g, dv, step, lo, hi);
        else if (force)
            MoveUniformly<false, true>(velocity, position, n, g, dv, step, lo, hi);
        else
            MoveUniformly<false, false>(velocity, position, n, g, dv, step, lo, hi);
        // The bounds pass of this update starts from this box: nothing before it moves these
        // particles again (later emission only appends).
        if (first == 0 && &particles == &m_Particles) {
            m_StepBoundsValid = true;
            m_StepBoundsCount = count;
            m_StepBoundsMin = lo;
            m_StepBoundsMax = hi;
        }
    }
    return true;
}

void ParticleSystem::UpdateCollisionAndSubEmitters(ParticleArrays& particles, uint32_t first,
                                                   float step) {
    // Runs after the lifetimes were reduced; EmitBirth takes the step off again to get the age at
    // its start.
    if (m_SubModule.enabled)
        m_SubModule.EmitBirth(*this, particles, first, particles.GetCount(), step);
    if (m_CollisionModule->enabled)
        m_CollisionModule->Update(*this, particles, first, step);
}

// The order shapes the result: the clamp follows the forces so that it limits what they added, and
// rotation by speed follows the clamp so that it sees the limited speed. Called for a whole range
// in a step, and for a single new particle with its own part of a step.
void ParticleSystem::UpdateModulesIncremental(ParticleArrays& particles, uint32_t first,
                                              uint32_t end, float step) {
    m_InitialModule.UpdateIncremental(*m_Settings, *m_Runtime, particles, first, end, step);
    if (m_RotationModule->enabled)
        m_RotationModule->UpdateIncremental(particles, first, end);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(*m_Settings, *m_Runtime, particles, first, end);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(*m_Settings, *m_Runtime, particles, first, end, step);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(*m_Settings, *m_Runtime, particles, first, end, step);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(*m_Settings, *m_Runtime, particles, first, end);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->UpdateIncremental(particles, first, end);
}

// Kills before moving, so a death sub-emitter fires where the particle stood before this step's
// move. A kill copies the last particle into slot i, which is why i does not advance and the
// newcomer is aged there in turn.
void ParticleSystem::IntegrateAndKill(ParticleArrays& particles, uint32_t first, float step) {
    uint32_t count = particles.GetCount();
    for (uint32_t i = first; i < count;) {
        particles.lifetime[i] -= step;
        if (particles.lifetime[i] < 0.0f)
            KillParticleWithDeathSubEmitters(particles, i, count);
        else
            ++i;
    }
    particles.Resize(count);
    for (uint32_t i = first; i < count; ++i)
        particles.position[i] =
            particles.position[i] + (particles.velocity[i] + particles.animatedVelocity[i]) * step;
    if (particles.usesRotationalSpeed)
        for (uint32_t i = first; i < count; ++i)
            particles.rotation[i] += step * particles.rotationalSpeed[i];
}

// Makes room for new particles up to maxNumParticles: 90 alive, a cap of 100 and 20 wanted give
// 10. The caller has already counted the emission, so those cut off are not made up later.
void ParticleSystem::Emit(ParticleArrays& particles, float t, float step, uint32_t continuous,
                          uint32_t total, float stepsRemaining) {
    if (total == 0)
        return;
    const uint32_t first = particles.GetCount();
    const uint32_t cap = static_cast<uint32_t>(std::max(m_InitialModule.maxNumParticles, 0));
    const uint32_t wanted = first + total;
    // A cap lowered below the live count stops emission; it never removes particles.
    const uint32_t newCount = std::min(cap, wanted);
    if (newCount <= first)
        return;
    particles.Resize(newCount);
    StartParticles(particles, first, step, t, continuous, stepsRemaining);
}

void ParticleSystem::StartParticles(ParticleArrays& particles, uint32_t first, float step, float t,
                                    uint32_t continuous, float stepsRemaining) {
    ParticleSystemRuntime& rt = *m_Runtime;
    Matrix4x4f emission;
    // Particles that move with the transform start around their local origin; the others start
    // directly in world space.
    if (m_Settings->moveWithTransform)
        emission.SetIdentity();
    else
        emission = rt.localToWorld;
    StartParticles(rt.emissionState, rt.emitterVelocity, emission, particles, first, step, t,
                   continuous, stepsRemaining);
}

// Sets up the particles from `first` to the end: start values, then shape, then speed, and last
// each one is advanced from its moment of birth to the end of the step. State, velocity and matrix
// are parameters because a command from another system brings its own.
void ParticleSystem::StartParticles(const float emissionState[2], const Vector3f& emitterVelocity,
                                    const Matrix4x4f& emission, ParticleArrays& particles,
                                    uint32_t first, float step, float t, uint32_t continuous,
                                    float stepsRemaining) {
    ParticleSystemRuntime& rt = *m_Runtime;
    m_InitialModule.Start(*m_Settings, particles, emission, first, t);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(rt, particles, emission, first);

    const Vector3f v = emitterVelocity;
    // Start speed is read at the emission's place in the cycle: 2.5 s into 5 s is 0.5.
    const float tn = t / m_Settings->lengthInSec;
    uint32_t count = particles.GetCount();
    for (uint32_t i = first; i < count; ++i) {
        const float r = ParticleRandom(particles.randomSeed[i] + kStartSpeedRandom, 1);
        const float speed = m_InitialModule.startSpeed.Evaluate(tn, r);
        // Until here the velocity holds the start direction, which the speed scales. The inherited
        // share of the emitter's velocity is added afterwards and so is not scaled by it.
        particles.velocity[i] = particles.velocity[i] * speed + v * m_InitialModule.inheritVelocity;
    }
    // New particles start their birth sub-emitters with nothing carried.
    for (int a = 0; a < particles.emitAccumulatorCount; ++a)
        for (uint32_t i = first; i < count && i < particles.emitAccumulators[a].size(); ++i)
            particles.emitAccumulators[a][i] = 0.0f;

    const float spacing = emissionState[0];
    const float fraction = emissionState[1];
    for (uint32_t i = first; i < count;) {
        const uint32_t j = i - first;
        float f = 0.0f;
        // Only the first `continuous` particles are spread over the step; the others keep 0 and
        // are born at its end. With spacing 0.25 and fraction 0.5, the third is (2 + 0.5) * 0.25 =
        // 0.625 of a step old.
        if (j < continuous)
            f = std::clamp((float(j) + fraction) * spacing, 0.0f, 1.0f);
        const float age = f * step;
        UpdateModulesIncremental(particles, i, i + 1, age);
        // The emitter already stands where it ends the frame, so an earlier birth is set back
        // along its path: velocity 5, step 0.02, f 0.5 and one step remaining give 5 * 1.5 * 0.02
        // = 0.15 units.
        particles.position[i] = particles.position[i] - v * ((f + stepsRemaining) * step);
        particles.lifetime[i] -= age;
        // A particle can die within the step that bore it. The last one then takes its slot, so
        // the slot is handled again.
        if (particles.lifetime[i] < 0.0f) {
            KillParticleWithDeathSubEmitters(particles, i, count);
            continue;
        }
        particles.position[i] =
            particles.position[i] + (particles.velocity[i] + particles.animatedVelocity[i]) * age;
        if (particles.usesRotationalSpeed)
            particles.rotation[i] += particles.rotationalSpeed[i] * age;
        // The particle has lived for `age` only, so its birth sub-emitters emit over that part of
        // the step.
        if (m_SubModule.enabled)
            m_SubModule.EmitBirth(*this, particles, i, i + 1, age);
        ++i;
    }
    particles.Resize(count);
}

// Notes an emission instead of creating particles. The cap counts over all records: 60 and 30
// noted, a cap of 100 and 20 wanted give a record of 10, and a full system adds none. The sums are
// 64-bit so that large counts do not wrap.
void ParticleSystem::AddProceduralEmission(float t, float step, uint32_t continuous,
                                           uint32_t total) {
    std::vector<ProceduralEmission>& records = m_Runtime->proceduralEmissions;
    uint64_t existing = 0;
    for (const ProceduralEmission& record : records)
        existing += uint64_t(std::max(record.count, 0));
    const uint64_t cap = uint64_t(std::max(m_InitialModule.maxNumParticles, 0));
    const uint64_t limit = std::min(cap, existing + total);
    if (limit <= existing)
        return;
    ProceduralEmission record;
    record.emissionTime = t;
    record.age = 0.0f;
    record.fraction = m_Runtime->emissionState[1];
    // In seconds here, whereas the emission state holds the spacing as a share of the step.
    record.spacing = step * m_Runtime->emissionState[0];
    record.count = int32_t(limit - existing);
    record.continuousCount = int32_t(continuous);
    records.push_back(record);
}

// Throws the particles away and builds them again from the emission records, so nothing carries
// over from the last rebuild but the records and their ages. It writes to m_Particles, whatever
// array the update was given.
void ParticleSystem::UpdateProcedural() {
    ParticleSystemRuntime& rt = *m_Runtime;
    ParticleArrays& particles = m_Particles;
    particles.Resize(0);
    Matrix4x4f emission;
    if (m_Settings->moveWithTransform)
        emission.SetIdentity();
    else
        emission = rt.localToWorld;
    const Vector3f g = m_InitialModule.GetGravity(*m_Settings, rt);
    const float D = m_Settings->lengthInSec;
    std::vector<ProceduralEmission>& records = rt.proceduralEmissions;
    for (size_t k = 0; k < records.size();) {
        const ProceduralEmission& record = records[k];
        const uint32_t first = particles.GetCount();
        m_ProceduralAges.clear();
        m_InitialModule.StartProcedural(*m_Settings, particles, emission, record, m_ProceduralAges);
        const uint32_t end = particles.GetCount();
        // A record that yields no particles any more is dropped by moving the last one into its
        // place; k stays so that the moved record gets its turn.
        if (end == first) {
            records[k] = records.back();
            records.pop_back();
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.Start(rt, particles, emission, first);
        const float tn = record.emissionTime / D;
        for (uint32_t i = first; i < end; ++i) {
            const float r = ParticleRandom(particles.randomSeed[i] + kStartSpeedRandom, 1);
            const Vector3f v = particles.velocity[i] * m_InitialModule.startSpeed.Evaluate(tn, r);
            const float a = m_ProceduralAges[i - first];
            // Motion under constant acceleration in one go: speed 2, gravity -10 and age 0.5 give
            // 1 - 1.25 = -0.25, with a speed of -3 at that point.
            particles.position[i] = particles.position[i] + v * a + g * (0.5f * a * a);
            particles.velocity[i] = v + g * a;
        }
        ++k;
    }
    // These run once over the whole rebuilt set, after the motion from start speed and gravity is
    // in place.
    if (m_RotationModule->enabled)
        m_RotationModule->UpdateProcedural(particles);
    if (m_VelocityModule->enabled)
        m_VelocityModule->UpdateProcedural(*m_Settings, rt, particles);
    if (m_ForceModule->enabled)
        m_ForceModule->UpdateProcedural(*m_Settings, rt, particles);
}

// Finds the box of the system's particles, in the space they are simulated in. A system that can
// be rebuilt gets a box for everything it could emit over a full lifetime, which does not depend
// on the particles present; any other gets the box of the actual positions.
void ParticleSystem::UpdateBounds() {
    ParticleSystemRuntime& rt = *m_Runtime;
    const uint32_t count = m_Particles.GetCount();
    // An empty system gets an empty box at the origin, without the margin.
    if (count == 0) {
        rt.boundsMin = rt.boundsMax = Vector3f::zero();
        return;
    }
    Vector3f lo, hi;
    auto extend = [&](const Vector3f& p) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    };
    if (CanUseProceduralInUpdate()) {
        const float L = m_InitialModule.startLifetime.FindMinMax().second;
        const auto speeds = m_InitialModule.startSpeed.FindMinMax();
        lo = hi = Vector3f::zero();
        // Start speed carries particles along z: speeds of 2 to 5 over a lifetime of 3 stretch the
        // box from 0 to 15.
        extend(Vector3f(0.0f, 0.0f, speeds.first * L));
        extend(Vector3f(0.0f, 0.0f, speeds.second * L));
        if (m_ShapeModule.enabled)
            m_ShapeModule.CalculateProceduralBounds(lo, hi, rt.emitterScale, speeds.first * L,
                                                    speeds.second * L);
        const Vector3f g = m_InitialModule.GetGravity(*m_Settings, rt);
        for (int a = 0; a < 3; ++a) {
            // The farthest gravity can pull, half of g times L squared: -10 over 2 s gives -20,
            // which lowers only the lower side.
            const float d = 0.5f * L * L * g[a];
            hi[a] += std::max(d, 0.0f);
            lo[a] += std::min(d, 0.0f);
        }
        const Matrix4x4f& world = rt.localToWorld;
        Vector3f boxMin, boxMax;
        // Displacements from velocity and force add to the motion, so their boxes are added corner
        // by corner.
        if (m_VelocityModule->enabled) {
            m_VelocityModule->CalculateProceduralBounds(boxMin, boxMax, world, L);
            lo = lo + boxMin;
            hi = hi + boxMax;
        }
        if (m_ForceModule->enabled) {
            m_ForceModule->CalculateProceduralBounds(boxMin, boxMax, world, L);
            lo = lo + boxMin;
            hi = hi + boxMax;
        }
    } else {
        if (m_StepBoundsValid && m_StepBoundsCount != 0 && m_StepBoundsCount <= count) {
            // The last step's move took the box of its particles; only those emitted after it
            // are left.
            lo = m_StepBoundsMin;
            hi = m_StepBoundsMax;
            if (count > m_StepBoundsCount) {
                Vector3f restLo, restHi;
                PositionBounds(&m_Particles.position[m_StepBoundsCount].x,
                               size_t(count - m_StepBoundsCount) * 3, restLo, restHi);
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], restLo[a]);
                    hi[a] = std::max(hi[a], restHi[a]);
                }
            }
        } else {
            PositionBounds(&m_Particles.position[0].x, size_t(count) * 3, lo, hi);
        }
        // Stretched quads reach back along the velocity to their tails.
        if (m_StretchBounds)
            for (uint32_t i = 0; i < count; ++i) {
                const Vector3f v = m_Particles.velocity[i] + m_Particles.animatedVelocity[i];
                const float speed2 = SqrMagnitude(v);
                // Particles almost at rest have no tail to speak of, and the speed is a divisor
                // below.
                if (!(speed2 > 0.00001f))
                    continue;
                const float speed = std::sqrt(speed2);
                // Speed 4, velocity scale 0.1, length scale 2 and size 1 put the tail 4 * (0.1 + 2
                // / 4) = 2.4 units behind the particle.
                extend(m_Particles.position[i] -
                       v * (m_StretchVelocityScale +
                            m_StretchLengthScale * m_Particles.size[i] / speed));
            }
    }
    // Widens the box by the largest size a particle can reach: a start size of 2 and a size curve
    // peaking at 1.5 give 0.71 * 2 * 1.5 = 2.13.
    float margin = 0.71f * m_InitialModule.startSize.FindMinMax().second;
    if (m_SizeModule->enabled)
        margin *= m_SizeModule->curve.FindMinMax().second;
    if (m_SizeBySpeedModule->enabled)
        margin *= m_SizeBySpeedModule->curve.FindMinMax().second;
    margin = std::max(margin, rt.minimumMargin);
    rt.boundsMin = lo - Vector3f(margin, margin, margin);
    rt.boundsMax = hi + Vector3f(margin, margin, margin);
}

// Copies colour and size of the range, then lets the enabled modules change the copies, so the
// stored particles keep their base values. `end` is cut to the live count.
void ParticleSystem::ComputeRenderData(ParticleRenderData& out, uint32_t first, uint32_t end) {
    const ParticleArrays& p = m_Particles;
    end = std::min(end, p.GetCount());
    // Grows but does not shrink. Growing can move the arrays, so ranges filled at the same time
    // need them sized for the highest `end` beforehand.
    if (out.color.size() < end) {
        out.color.ResizeUninitialized(end);
        out.size.ResizeUninitialized(end);
    }
    out.particleCount = std::max(out.particleCount, end);
    for (uint32_t i = first; i < end; ++i) {
        out.color[i] = p.color[i];
        out.size[i] = p.size[i];
    }
    if (m_ColorModule->enabled)
        m_ColorModule->Update(p, out.color.data(), first, end);
    if (m_ColorBySpeedModule->enabled)
        m_ColorBySpeedModule->Update(p, out.color.data(), first, end);
    if (m_SizeModule->enabled)
        m_SizeModule->Update(p, out.size.data(), first, end);
    if (m_SizeBySpeedModule->enabled)
        m_SizeBySpeedModule->Update(p, out.size.data(), first, end);
    if (m_UVModule->enabled) {
        if (out.frame.size() < end) {
            const uint32_t had = out.frame.size();
            out.frame.ResizeUninitialized(end);
            // The resize leaves new entries undefined. Those before `first` are not written by
            // this call, so they are set to zero.
            for (uint32_t i = had; i < first && i < out.frame.size(); ++i)
                out.frame[i] = 0.0f;
        }
        m_UVModule->Update(p, out.frame.data(), first, end);
    } else {
        // With the module off, frames left from an earlier use are reset; an empty array stays
        // empty.
        for (uint32_t i = first; i < end && i < out.frame.size(); ++i)
            out.frame[i] = 0.0f;
    }
}

void ParticleSystem::GetTextureSheetTiles(int& x, int& y) const {
    x = y = 1;
    if (m_UVModule->enabled)
        m_UVModule->GetTiles(x, y);
}

// ----- sub-emitters -----

int ParticleSystem::BuildSubEmitterSnapshots() {
    // Copies the targets' settings so that jobs do not read another system while its own job runs.
    // Also marks each target as one, which turns off its own emission and its procedural form.
    // Returns the number of snapshots over all kinds.
    for (std::vector<SubEmitterSnapshot>& snapshots : m_SubSnapshots)
        snapshots.clear();
    if (!m_SubModule.enabled)
        return 0;
    int total = 0;
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind) {
        ParticleSystem* targets[SubModule::kMaxPerKind];
        const int n = m_SubModule.GetTargets(kind, targets);
        for (int i = 0; i < n; ++i) {
            ParticleSystem& target = *targets[i];
            SubEmitterSnapshot snapshot;
            snapshot.emission = target.m_EmissionModule;
            snapshot.targetLifetimeScale = target.m_InitialModule.startLifetime.scalar;
            snapshot.targetStartDelay = target.m_Settings->startDelay;
            // A looping target does not run out, and the largest float keeps the duration test in
            // EmitBirth from ending it.
            snapshot.targetDuration = target.m_Settings->looping ? std::numeric_limits<float>::max()
                                                                 : target.m_Settings->lengthInSec;
            snapshot.target = &target;
            m_SubSnapshots[kind].push_back(std::move(snapshot));
            // A target plays only what it receives: its own steps emit nothing.
            target.m_Runtime->stopEmitting = true;
            target.m_Runtime->proceduralBlocked = true;
            target.m_Runtime->isSubEmitterTarget = true;
        }
        total += n;
    }
    return total;
}

// Estimates how many triggers one sub-emitter may see in a frame by adding up the live count after
// each step. Ten alive, two steps and 3 emitted in each give 13 + 16 = 29, plus 5 and the final
// 16, so 50. Deaths are ignored. The emission state is a local copy, so the real one is not
// advanced.
uint32_t ParticleSystem::EstimateFrameEmission(float dt, bool fixedSteps) {
    const float step = GetStepLength(fixedSteps, dt);
    uint32_t n = m_Particles.GetCount();
    if (step > dt || !(step > 0.0f))
        return n + 5;
    const float D = m_Settings->lengthInSec;
    float state[2] = {0.0f, 0.0f};
    float t = m_Runtime->cycleTime;
    float remaining = dt;
    uint64_t sum = 0;
    do {
        remaining -= step;
        const float next = m_Settings->looping ? std::fmod(t + step, D) : std::min(t + step, D);
        if (m_EmissionModule.enabled) {
            uint32_t total = 0, continuous = 0;
            m_EmissionModule.Count(state, total, continuous, m_Runtime->emitterVelocity, t, next,
                                   m_Settings->looping ? step : next - t, D);
            n += total;
        }
        sum += n;
        t = next;
    } while (remaining >= step);
    const uint64_t estimate = sum + 5 + n;
    return uint32_t(std::min<uint64_t>(estimate, 0xFFFFFFFFu));
}

// Commands are passed in world space because the target may simulate in a different space from
// this system.
void ParticleSystem::GetWorldPositionAndVelocity(const ParticleArrays& particles, uint32_t index,
                                                 Vector3f& position, Vector3f& velocity) const {
    position = particles.position[index];
    velocity = particles.velocity[index] + particles.animatedVelocity[index];
    if (m_Settings->moveWithTransform) {
        position = m_Runtime->localToWorld.MultiplyPoint3(position);
        velocity = m_Runtime->localToWorld.MultiplyVector3(velocity);
    }
}

// Asks how many particles the target would emit for this one particle between t0 and t0 + length,
// and sends a command if there are any. The particle's own velocity stands in for the emitter's.
// emissionState is updated in place, so the caller can keep the remainder.
void ParticleSystem::TriggerSubEmitter(float emissionState[2], const SubEmitterSnapshot& snapshot,
                                       const ParticleArrays& particles, int kind,
                                       int subEmitterIndex, uint32_t particleIndex, float t0,
                                       float length, float cycle) {
    Vector3f position, velocity;
    GetWorldPositionAndVelocity(particles, particleIndex, position, velocity);
    uint32_t total = 0, continuous = 0;
    // The snapshot is this update's own copy; counting changes none of its settings.
    EmissionModule& emission = const_cast<EmissionModule&>(snapshot.emission);
    emission.Count(emissionState, total, continuous, velocity, t0, std::min(cycle, t0 + length),
                   length, cycle);
    if (total == 0)
        return;
    SubEmitterCommand command;
    command.emissionState[0] = emissionState[0];
    command.emissionState[1] = emissionState[1];
    command.position = position;
    command.velocity = velocity;
    command.kind = kind;
    command.index = subEmitterIndex;
    command.count = int32_t(std::min<uint32_t>(total, 0x7FFFFFFF));
    command.continuousCount = int32_t(std::min<uint32_t>(continuous, 0x7FFFFFFF));
    command.deltaTime = length;
    command.time = t0;
    command.age = 0.0f;
    if (m_Runtime->inJobPass) {
        // Commands beyond the reserved capacity are dropped, so the vector does not reallocate
        // inside a job.
        if (m_Commands.size() < m_CommandCapacity)
            m_Commands.push_back(command);
        return;
    }
    // Goes into the staging buffer because the target's main arrays may be the ones being walked,
    // for instance when a system is its own target.
    if (snapshot.target != nullptr)
        snapshot.target->EmitFromCommand(command, true);
}

// Fires the death sub-emitters while the particle's data is still in its slot, then overwrites it
// with the last particle. Only `count` drops: the caller has to look at the same index again and
// resize the arrays at the end.
void ParticleSystem::KillParticleWithDeathSubEmitters(ParticleArrays& particles, uint32_t index,
                                                      uint32_t& count) {
    const std::vector<SubEmitterSnapshot>& deaths = m_SubSnapshots[kSubEmitterDeath];
    for (uint32_t i = 0; i < deaths.size(); ++i) {
        // A fresh state for each death and target, so no remainder passes from one death to the
        // next.
        float state[2] = {0.0f, 0.0f};
        TriggerSubEmitter(state, deaths[i], particles, kSubEmitterDeath, int(i), index, 0.0f,
                          0.0001f, 1.0f);
    }
    particles.CopyParticle(index, count - 1);
    --count;
}

// Resolves the targets anew rather than trusting a pointer from the job. A target gone since then
// shortens the list, and an index beyond it is skipped. The jobs are done, so emission goes
// straight into the target's main arrays.
void ParticleSystem::ProcessSubEmitterCommands() {
    for (const SubEmitterCommand& command : m_Commands) {
        if (command.kind < 0 || command.kind >= kSubEmitterKindCount)
            continue;
        ParticleSystem* targets[SubModule::kMaxPerKind];
        const int n = m_SubModule.GetTargets(command.kind, targets);
        if (command.index < 0 || command.index >= n)
            continue;
        targets[command.index]->EmitFromCommand(command, false);
    }
    m_Commands.clear();
}

// Emits a command's particles into this system, at the position of the particle that caused it and
// facing its direction of travel. The command is a copy because its age is counted down below.
void ParticleSystem::EmitFromCommand(SubEmitterCommand command, bool intoStaging) {
    if (command.count < 1)
        return;
    ParticleSystemRuntime& rt = *m_Runtime;
    Vector3f d = command.velocity;
    const float length = Magnitude(d);
    d = length > 0.00001f ? d / length : Vector3f::zero();
    const float along = std::fabs(d.z);
    // Up moves from z to y as the direction nears the z axis, since an up vector along the
    // direction defines no rotation: for a direction of (0, 0, 1) it is (0, 1, 0).
    const Vector3f up = Vector3f(0, 0, 1) * (1.0f - along) + Vector3f(0, 1, 0) * along;
    Matrix3x3f rotation;
    Matrix4x4f emission;
    emission.SetIdentity();
    // When no rotation can be built from the direction, the identity set above stays.
    if (LookRotationToMatrix(d, up, rotation))
        emission.FromMatrix3x3(rotation);
    emission.Get(0, 3) = command.position.x;
    emission.Get(1, 3) = command.position.y;
    emission.Get(2, 3) = command.position.z;
    Vector3f emitterVelocity = command.velocity;
    // The command is in world space; a target that moves with its transform needs matrix and
    // velocity in its own.
    if (m_Settings->moveWithTransform) {
        Matrix4x4f local;
        MultiplyMatrices3x4(rt.worldToLocal, emission, local);
        emission = local;
        emitterVelocity = rt.worldToLocal.MultiplyVector3(command.velocity);
    }
    float t = command.time;
    if (m_Settings->looping)
        t = std::fmod(t, m_Settings->lengthInSec);
    ParticleArrays& buffer = intoStaging ? m_StagingParticles : m_Particles;
    const uint32_t first = buffer.GetCount();
    const uint32_t cap = uint32_t(std::max(m_InitialModule.maxNumParticles, 0));
    // Added in 64 bits so that a large count cannot wrap around to a small one.
    const uint64_t wanted = uint64_t(first) + uint64_t(command.count);
    const uint32_t newCount = uint32_t(std::min<uint64_t>(cap, wanted));
    if (newCount > first) {
        buffer.Resize(newCount);
        StartParticles(command.emissionState, emitterVelocity, emission, buffer, first,
                       command.deltaTime, t, uint32_t(command.continuousCount), 0.0f);
    }
    // An empty buffer may mean that the target has left the update list. Waking one that is still
    // listed does no harm.
    if (first == 0)
        WakeAsSubEmitterTarget();
    // Catch up on the time that passed since the command was made, in fixed steps.
    TimeManager* time = GetTimeManagerPtr();
    const float step = time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
    // An age of 0.05 with steps of 0.02 runs two updates. They begin at `first`, so older
    // particles of the target are not aged again, and end early once the new ones are dead.
    // Without a time manager the step is 0 and nothing is caught up.
    if (step > 0.0001f)
        while (command.age >= step && first < buffer.GetCount()) {
            UpdateParticles(buffer, first, step);
            command.age -= step;
        }
}

// stopEmitting stays on, so the target shows only what it receives and EndUpdateAll can drop it
// once it is empty.
void ParticleSystem::WakeAsSubEmitterTarget() {
    if (!IsGameObjectActive())
        return;
    m_Runtime->playing = true;
    m_Runtime->stopEmitting = true;
    AddToManager();
}

// The longest time from a birth here to the last death down the chain: a base of 2 s, a target
// living 3 s and its own target living 1 s give 6. Without targets the result is 0.
float ParticleSystem::SubEmitterChainLifetime(float base) const {
    std::vector<const ParticleSystem*> visited;
    visited.push_back(this);
    return ChainLifetime(base, visited);
}

float ParticleSystem::ChainLifetime(float base, std::vector<const ParticleSystem*>& visited) const {
    // Systems come from downloaded content: a reference cycle must not recurse forever, so
    // every system of the chain counts once.
    ParticleSystem* targets[SubModule::kMaxPerKind * kSubEmitterKindCount];
    const int n = m_SubModule.GetAllTargets(targets);
    float result = 0.0f;
    for (int i = 0; i < n; ++i) {
        const ParticleSystem* target = targets[i];
        if (std::find(visited.begin(), visited.end(), target) != visited.end())
            continue;
        visited.push_back(target);
        const float b = base + target->m_InitialModule.startLifetime.FindMinMax().second;
        result = std::max({result, b, target->ChainLifetime(b, visited)});
    }
    return result;
}

// ----- fast-forward -----

bool ParticleSystem::PrepareFastForward(float& simulated, float t) {
    // Finds the shortest stretch that ends at `t` with the right particles alive. Nothing older
    // than the longest lifetime A matters: for t 60 and A 5 it is enough to start at 55, and with
    // a cycle of 10 s the clock is set to 5. Sets the clock and the emission fraction; the caller
    // then simulates `simulated` seconds.
    ParticleSystemRuntime& rt = *m_Runtime;
    TimeManager* time = GetTimeManagerPtr();
    const float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    const float L = m_InitialModule.startLifetime.FindMinMax().second;
    const float D = m_Settings->lengthInSec;
    if (!m_Settings->looping && L + D < t)
        return false; // nothing would still be alive
    // With sub-emitters the stretch covers the whole chain, or particles would be missing whose
    // parents died before it began.
    float A = m_SubModule.enabled ? SubEmitterChainLifetime(L) : 0.0f;
    A = std::max(A, L);
    const float f = step > 0.0f ? std::fmod(t, step) : 0.0f;
    // The part of `t` beyond whole steps is added to the stretch and taken off its start, so the
    // end still falls on `t`.
    simulated = A + f;
    float start = t - A - f;
    // Without prewarm nothing existed before time 0, so the stretch cannot be longer than `t`;
    // with it, the start may lie before 0.
    if (!m_Settings->prewarm)
        simulated = std::min(simulated, t);
    float sign = 1.0f, span = 0.0f;
    if (!m_Settings->prewarm && start < 0.0f) {
        start = 0.0f;
    } else {
        sign = start >= 0.0f ? 1.0f : -1.0f;
        span = std::fabs(start);
        // Whole durations added until the start is not negative, in one step.
        if (start < 0.0f) {
            // For a start of -12 and a cycle of 5, fmod gives -2 and adding 5 gives 3.
            start = std::fmod(start, D);
            if (start < 0.0f)
                start += D;
        }
    }
    rt.cycleTime = std::fmod(start, D);
    const float end = start + span;
    // At large values adding a step no longer changes a float. The loop below would then stand
    // still and not end, so the fast-forward is refused.
    if (!(start + step > start) || !(end + step > end)) {
        LogMessage("Precision issue while prewarming particle system - 'Duration' or 'Start "
                   "Lifetime' is likely a too large value.",
                   0, "", __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    // Counts emissions without making particles, just to learn the fraction of a particle the
    // emitter would be carrying when the stretch begins.
    float state[2] = {0.0f, 0.0f};
    if (start + 0.0001f < end && m_EmissionModule.enabled) {
        float u = start;
        do {
            uint32_t total = 0, continuous = 0;
            m_EmissionModule.Count(state, total, continuous, Vector3f::zero(), std::fmod(u, D),
                                   std::fmod(u + step, D), step, D);
            u += step;
        } while (u + 0.0001f < end);
    }
    const float e = state[1];
    // A start before zero was walked as the same length forwards, so the complement is taken: a
    // fraction of 0.3 becomes 0.7.
    rt.emissionState[1] = (sign > 0.0f ? e : 1.0f - e) + 0.0001f;
    return true;
}
