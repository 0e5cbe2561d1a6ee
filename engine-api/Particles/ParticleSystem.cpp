/*
 * Gives scripts control of a particle system and, on request, of the systems chained below it in
 * the transform hierarchy. Play, Pause and Simulate hand a small callback to a shared helper,
 * which applies it to the receiver alone or to a list gathered beforehand. The list comes from a
 * recursive walk over child transforms, and the callback ends in one native call per system. The
 * last functions describe the classes and register them in an image.
 */
#include "engine-api/Particles/ParticleSystem.h"

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Ref.h"

namespace OndraEngine {

namespace {
namespace ParticleCalls {
using Self = System::Object*;
using ferrox::InternalCall;

constinit InternalCall<float(Self)> s_GetTime{"OndraEngine.ParticleSystem::get_time()"};
constinit InternalCall<float(Self)> s_GetDuration{"OndraEngine.ParticleSystem::get_duration()"};
constinit InternalCall<std::int32_t(Self)> s_GetParticleCount{
    "OndraEngine.ParticleSystem::get_particleCount()"};
// The restart flag is a System.Boolean in the script signature and crosses as a 32-bit 1 or 0.
constinit InternalCall<void(Self, float, std::int32_t)> s_Simulate{
    "OndraEngine.ParticleSystem::Internal_Simulate(System.Single,System.Boolean)"};
constinit InternalCall<void(Self)> s_Play{"OndraEngine.ParticleSystem::Internal_Play()"};
constinit InternalCall<void(Self)> s_Pause{"OndraEngine.ParticleSystem::Internal_Pause()"};
} // namespace ParticleCalls

// The chain below `root` (root first); a null array or element raises the null reference.
template <class F> void ForEachInChain(ParticleSystem* root, bool withChildren, F&& f) {
    // Without children the callback runs on the receiver directly and no liveness test is made
    // here; for a destroyed receiver the outcome is left to the native call.
    if (!withChildren) {
        f(root);
        return;
    }
    // The whole chain is collected before the first callback runs, so the callbacks work on a
    // fixed array.
    ferrox::ArrayRef<ferrox::Ref<ParticleSystem>> systems =
        ParticleSystem::GetParticleSystems(root);
    // A null array means that the root was null or destroyed. It cannot mean an empty chain,
    // because a live root is always the first element.
    if (!systems)
        ferrox::RaiseNullReference();
    for (std::int32_t i = 0; i < systems.Length(); ++i) {
        ParticleSystem* system = systems[i].Get();
        // Checked per element as the loop reaches it, so systems earlier in the array have already
        // been handled when this raises.
        if (system == nullptr)
            ferrox::RaiseNullReference();
        f(system);
    }
}

} // namespace

float ParticleSystem::get_time() {
    return ParticleCalls::s_GetTime(this);
}

float ParticleSystem::get_duration() {
    return ParticleCalls::s_GetDuration(this);
}

std::int32_t ParticleSystem::get_particleCount() {
    return ParticleCalls::s_GetParticleCount(this);
}

void ParticleSystem::Internal_Play() {
    ParticleCalls::s_Play(this);
}

void ParticleSystem::Internal_Pause() {
    ParticleCalls::s_Pause(this);
}

void ParticleSystem::Internal_Simulate(float t, bool restart) {
    ParticleCalls::s_Simulate(this, t, restart ? 1 : 0);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInChain(this, withChildren, [](ParticleSystem* s) { s->Internal_Play(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachInChain(this, withChildren, [](ParticleSystem* s) { s->Internal_Pause(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEachInChain(this, withChildren,
                   [t, restart](ParticleSystem* s) { s->Internal_Simulate(t, restart); });
}

ferrox::ArrayRef<ferrox::Ref<ParticleSystem>>
ParticleSystem::GetParticleSystems(ParticleSystem* root) {
    // A script object can outlive its native counterpart, so a plain pointer test would not be
    // enough; op_Implicit is false for a destroyed object as well as for null.
    if (!Object::op_Implicit(root))
        return ferrox::ArrayRef<ferrox::Ref<ParticleSystem>>();
    ferrox::Ref<List<ParticleSystem>> list = List<ParticleSystem>::New();
    // The walk adds descendants only, so the root has to be put in first.
    list->Add(ferrox::Ref<ParticleSystem>(root));
    GetDirectParticleSystemChildrenRecursive(root->get_transform().Get(), list.Get());
    return list->ToArray();
}

// Appends in depth-first order: a child goes into the list before its own children, and its whole
// branch before the next sibling. With no children the list is left as it was. The recursion is as
// deep as the unbroken chain of systems.
void ParticleSystem::GetDirectParticleSystemChildrenRecursive(
    Transform* transform, List<ParticleSystem>* particleSystems) {
    if (transform == nullptr)
        ferrox::RaiseNullReference();
    // Read once, so the children must not change while the loop runs.
    const std::int32_t count = transform->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<Transform> child = transform->GetChild(i);
        ferrox::Ref<ParticleSystem> system = child->GetComponent<ParticleSystem>();
        // A child without a system ends the chain there.
        if (!Object::op_Implicit(system.Get()))
            continue;
        // Descends only below a child that has a system. For root -> A (no system) -> B, neither A
        // nor B is added even if B has one.
        particleSystems->Add(system);
        GetDirectParticleSystemChildrenRecursive(child.Get(), particleSystems);
    }
}

FERROX_DESCRIBE(ParticleSystem) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, get_time);
    FERROX_METHOD(builder, get_duration);
    FERROX_METHOD(builder, get_particleCount);
    // Play and Pause are overloaded, so a cast must pick the member whose address becomes the
    // template argument. Both forms share one script name and differ by parameter list.
    builder.Def<static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Play)>("Play");
    builder.Def<static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play)>("Play");
    builder.Def<static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Pause)>("Pause");
    builder.Def<static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause)>("Pause");
    FERROX_METHOD(builder, Simulate);
    // These two take no receiver and must be flagged static.
    FERROX_METHOD(builder, GetParticleSystems, kMethodStatic);
    FERROX_METHOD(builder, GetDirectParticleSystemChildrenRecursive, kMethodStatic);
    FERROX_METHOD(builder, Internal_Play);
    FERROX_METHOD(builder, Internal_Pause);
    FERROX_METHOD(builder, Internal_Simulate);
}

void RegisterParticleClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    // A plain struct has no describe block of its own, so its fields are listed here by name. A
    // field added to Particle needs a line here as well.
    ferrox::RegisterValueType<Particle>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Particle, m_Position)
        FERROX_VALUE_FIELD(b, Particle, m_Velocity)
        FERROX_VALUE_FIELD(b, Particle, m_Size)
        FERROX_VALUE_FIELD(b, Particle, m_Rotation)
        FERROX_VALUE_FIELD(b, Particle, m_AngularVelocity)
        FERROX_VALUE_FIELD(b, Particle, m_Energy)
        FERROX_VALUE_FIELD(b, Particle, m_StartEnergy)
        FERROX_VALUE_FIELD(b, Particle, m_Color)
    });
    ferrox::RegisterClass<ParticleSystem>(image, ns);
}

} // namespace OndraEngine
