// OndraEngine.ParticleSystem (the particle system component for scripts: time, duration and
// particle count; play, pause and simulate over the chain of systems below it) and the
// OndraEngine.Particle value type of the engine's common classes.
#pragma once

#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

class ParticleSystem : public Component {
    FERROX_CLASS(ParticleSystem, Component)
public:
    ParticleSystem() = default;

    float get_time();
    float get_duration();
    std::int32_t get_particleCount();
    // With children: the receiver, then every system reached through an unbroken chain of
    // particle-system game objects below it, depth first.
    void Play(bool withChildren);
    void Play() { Play(true); }
    void Pause(bool withChildren);
    void Pause() { Pause(true); }
    void Simulate(float t, bool withChildren, bool restart);

    // Null for a null or destroyed root.
    static ferrox::ArrayRef<ferrox::Ref<ParticleSystem>> GetParticleSystems(ParticleSystem* root);
    static void GetDirectParticleSystemChildrenRecursive(Transform* transform,
                                                         List<ParticleSystem>* particleSystems);

    void Internal_Play();
    void Internal_Pause();
    void Internal_Simulate(float t, bool restart);
};

// One particle as the engine's common-class table describes it.
struct Particle {
    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Energy;      // remaining lifetime
    float m_StartEnergy; // initial lifetime
    Color m_Color;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    Vector3 get_velocity() const { return m_Velocity; }
    void set_velocity(Vector3 value) { m_Velocity = value; }
    float get_size() const { return m_Size; }
    void set_size(float value) { m_Size = value; }
    float get_rotation() const { return m_Rotation; }
    void set_rotation(float value) { m_Rotation = value; }
    float get_angularVelocity() const { return m_AngularVelocity; }
    void set_angularVelocity(float value) { m_AngularVelocity = value; }
    float get_energy() const { return m_Energy; }
    void set_energy(float value) { m_Energy = value; }
    float get_startEnergy() const { return m_StartEnergy; }
    void set_startEnergy(float value) { m_StartEnergy = value; }
    Color get_color() const { return m_Color; }
    void set_color(Color value) { m_Color = value; }
};
FERROX_VALUE_TYPE(Particle);

// Registers ParticleSystem and Particle.
void RegisterParticleClasses(ferrox::Image& image);

} // namespace OndraEngine
