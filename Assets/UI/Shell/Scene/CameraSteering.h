// The 3-D camera's steering: screens move, turn and zoom the layout's "Camera3D" through it,
// directly or with the widget kit's tweeners (which keep their curve, style and space from the
// scene; only from, to and duration are set here), and hear when a tween ends. It also converts
// between screen, viewport and world positions for screens that pick things in 3-D.
// "Alive" below means that the behaviour and its game object both still exist; most operations
// then do nothing or answer a neutral value. The operations that need the camera itself raise
// the run time's null-reference error when it is missing or destroyed.
#pragma once

#include "UI/Widgets/UITweens.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using SteeringUpdate = System::Action<float>;
using SteeringTweened = System::Action<>;

// The container registers the steering under "UISceneLayout/Camera3D/CameraSteering".
class ICameraSteering {
    FERROX_INTERFACE(ICameraSteering)
public:
    virtual ~ICameraSteering() = default;
    virtual void add_onUpdate(ferrox::Ref<SteeringUpdate> handler) = 0;
    virtual void remove_onUpdate(ferrox::Ref<SteeringUpdate> handler) = 0;
    virtual void add_onTweenedPos(ferrox::Ref<SteeringTweened> handler) = 0;
    virtual void remove_onTweenedPos(ferrox::Ref<SteeringTweened> handler) = 0;
    virtual void add_onTweenedRot(ferrox::Ref<SteeringTweened> handler) = 0;
    virtual void remove_onTweenedRot(ferrox::Ref<SteeringTweened> handler) = 0;
    virtual void add_onTweenedFOV(ferrox::Ref<SteeringTweened> handler) = 0;
    virtual void remove_onTweenedFOV(ferrox::Ref<SteeringTweened> handler) = 0;
    virtual ferrox::Ref<OndraEngine::Transform> CameraTransform() = 0;
    virtual void TweenPosition(OndraEngine::Vector3 to, float dt) = 0;
    virtual void TweenRotation(OndraEngine::Quaternion to, float dt) = 0;
    virtual void TweenFOV(float fov, float dt) = 0;
    virtual void SetWorldPosition(OndraEngine::Vector3 to) = 0;
    virtual void SetLocalPosition(OndraEngine::Vector3 to) = 0;
    virtual void SetWorldRotation(OndraEngine::Quaternion rot) = 0;
    virtual void SetLocalRotation(OndraEngine::Quaternion rot) = 0;
    virtual void Reset() = 0;
    virtual OndraEngine::Vector3 GetWorldPosition() = 0;
    virtual OndraEngine::Vector3 GetLocalPosition() = 0;
    virtual OndraEngine::Vector3 GetForwardDirection() = 0;
    virtual OndraEngine::Vector3 ScreenToWorldNearPosition(OndraEngine::Vector2 screenPos) = 0;
    virtual OndraEngine::Vector3 ScreenToWorldPosition(OndraEngine::Vector3 screenPos) = 0;
    virtual OndraEngine::Vector3 ScreenToViewportPosition(OndraEngine::Vector3 screenPos) = 0;
    virtual OndraEngine::Vector3 WorldToScreenPosition(OndraEngine::Vector3 worldPos) = 0;
    virtual OndraEngine::Quaternion GetWorldRotation() = 0;
    virtual OndraEngine::Quaternion GetLocalRotation() = 0;
    virtual float GetVFov() = 0;
    virtual void SetVFov(float fov) = 0;
    virtual float GetHFov() = 0;
    virtual void SetHFov(float fov) = 0;
    virtual float GetAspect() = 0;
    virtual float GetNearPlane() = 0;
    virtual void SetNearPlane(float value) = 0;
    virtual float GetFarPlane() = 0;
    virtual void SetFarPlane(float value) = 0;
    virtual float GetPixelW() = 0;
    virtual float GetPixelH() = 0;
};

#define VORN_CAMERASTEERING_FIELDS(F)                                                              \
    F(ferrox::Ref<::TweenPosition>, _tweenPos, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::TweenRotation>, _tweenRot, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::TweenFOV>, _tweenFOV, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<OndraEngine::Camera>, _camera, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SteeringUpdate>, onUpdate,                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SteeringTweened>, onTweenedPos,           \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SteeringTweened>, onTweenedRot,           \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SteeringTweened>, onTweenedFOV,           \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class CameraSteering final : public OndraEngine::FerroxBehaviour, public ICameraSteering {
    FERROX_CLASS(CameraSteering, OndraEngine::FerroxBehaviour)
public:
    VORN_CAMERASTEERING_FIELDS(FERROX_DECLARE_FIELD)
    CameraSteering();

    // Takes the tweeners and the camera from the own game object and listens to the tweeners'
    // ends.
    void Awake();
    // Raises onUpdate with the frame's duration.
    void Update();
    void HandleOnFinishedPos();
    void HandleOnFinishedRot();
    void HandleOnFinishedFOV();

    void add_onUpdate(ferrox::Ref<SteeringUpdate> handler) override;
    void remove_onUpdate(ferrox::Ref<SteeringUpdate> handler) override;
    void add_onTweenedPos(ferrox::Ref<SteeringTweened> handler) override;
    void remove_onTweenedPos(ferrox::Ref<SteeringTweened> handler) override;
    void add_onTweenedRot(ferrox::Ref<SteeringTweened> handler) override;
    void remove_onTweenedRot(ferrox::Ref<SteeringTweened> handler) override;
    void add_onTweenedFOV(ferrox::Ref<SteeringTweened> handler) override;
    void remove_onTweenedFOV(ferrox::Ref<SteeringTweened> handler) override;
    ferrox::Ref<OndraEngine::Transform> CameraTransform() override;
    // A tween to where the camera already is (squared distance below 0.0001) lasts 0.001 s.
    void TweenPosition(OndraEngine::Vector3 to, float dt) override;
    void TweenRotation(OndraEngine::Quaternion to, float dt) override;
    void TweenFOV(float fov, float dt) override;
    // The Set operations stop a running tween of their kind (no end is reported).
    void SetWorldPosition(OndraEngine::Vector3 to) override;
    void SetLocalPosition(OndraEngine::Vector3 to) override;
    void SetWorldRotation(OndraEngine::Quaternion rot) override;
    void SetLocalRotation(OndraEngine::Quaternion rot) override;
    // Origin, identity rotation, near plane 0.2 and a field of view of 60 degrees.
    void Reset() override;
    OndraEngine::Vector3 GetWorldPosition() override;
    OndraEngine::Vector3 GetLocalPosition() override;
    OndraEngine::Vector3 GetForwardDirection() override;
    OndraEngine::Vector3 ScreenToWorldNearPosition(OndraEngine::Vector2 screenPos) override;
    OndraEngine::Vector3 ScreenToWorldPosition(OndraEngine::Vector3 screenPos) override;
    OndraEngine::Vector3 ScreenToViewportPosition(OndraEngine::Vector3 screenPos) override;
    OndraEngine::Vector3 WorldToScreenPosition(OndraEngine::Vector3 worldPos) override;
    OndraEngine::Quaternion GetWorldRotation() override;
    OndraEngine::Quaternion GetLocalRotation() override;
    float GetVFov() override;
    void SetVFov(float fov) override;
    // The horizontal field of view is the vertical one scaled linearly by the aspect.
    float GetHFov() override;
    void SetHFov(float fov) override;
    float GetAspect() override;
    float GetNearPlane() override;
    void SetNearPlane(float value) override;
    float GetFarPlane() override;
    void SetFarPlane(float value) override;
    float GetPixelW() override;
    float GetPixelH() override;

private:
    bool IsAlive();
    // The camera, or the run time's null-reference error when it is missing or destroyed.
    ferrox::Ref<OndraEngine::Camera> LiveCamera();
};

void RegisterCameraSteeringClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
