// A player that spawns a particle effect in front of the UI camera at the player's position and
// steps it by hand, on the player's own clock, until it has burnt out.
#pragma once

#include "UI/Animation/UIAnimation.h"
#include "engine-api/Particles/ParticleSystem.h"

namespace Vorn::UIAnimation {

using ParticleSystemList =
    System::Collections::Generic::List<ferrox::Ref<OndraEngine::ParticleSystem>>;

#define VORN_UIANIMATIONPARTICLES_FIELDS(F)                                                        \
    F(ferrox::Ref<System::String>, prefabPath, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, prefab, ferrox::kFieldPublic)                          \
    F(OndraEngine::Vector3, localShift, ferrox::kFieldPublic)                                      \
    F(OndraEngine::Vector3, localRotation, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, _spawnedObject, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::Vorn::UIAnimation::ParticleSystemList>, _particleSystems,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _isRunning, ferrox::kFieldPrivate)

// The run loops until no system is within its duration or has particles left.
class UIAnimationParticles final : public UIAnimation {
    FERROX_CLASS(UIAnimationParticles, UIAnimation)
public:
    VORN_UIANIMATIONPARTICLES_FIELDS(FERROX_DECLARE_FIELD)
    UIAnimationParticles()
        : localShift{0, 0, 0}, localRotation{0, 0, 0}, _particleSystems(ParticleSystemList::New()) {
    }
    ferrox::Ref<UIAnimationParticles> Setup(ferrox::Ref<System::String> path);

protected:
    void OnPlay() override;
    void OnUpdate(float factor) override;
    void OnStop() override;

private:
    void Spawn();
};

void RegisterParticlePlayerClasses(ferrox::Image& image, const char* ns);

} // namespace Vorn::UIAnimation
