/*
 * Moves, turns and zooms the camera on its own game object, either at once or through three
 * tweeners. Awake collects the tweeners and the camera and must run before the tween and set
 * operations, which use them. A tween call restarts the matching tweener; when it ends, the
 * tweener calls a HandleOnFinished method, which raises the matching event to the listeners. Two
 * conditions are tested separately throughout: whether the behaviour with its game object lives,
 * and whether the camera lives.
 */
#include "UI/Shell/Scene/CameraSteering.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace Listeners = UIIoC::Common::ViewModels::Listeners;
using OndraEngine::Quaternion;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

namespace {

// A squared distance, so the limit is 0.01 units of real distance.
constexpr float kShortTweenSqrDistance = 0.0001f;
constexpr float kShortTweenDuration = 0.001f;
constexpr float kResetNearPlane = 0.2f;
constexpr float kResetFieldOfView = 60.0f;
// At or below this aspect SetHFov does not divide by it.
constexpr float kSmallestAspect = 0.001f;

// From, to and duration; then the tween runs from its beginning.
template <class Tween, class Value>
void Restart(const ferrox::Ref<Tween>& tween, Value from, Value to, float duration) {
    // The new values are set before the reset, so that the tween starts over from them and not
    // from those of an earlier run.
    tween->from = from;
    tween->to = to;
    tween->duration = duration;
    tween->ResetToBeginning();
    tween->PlayForward();
}

// Disabling the tweener keeps it from writing its value over the one the caller sets next.
template <class Tween> void Stop(const ferrox::Ref<Tween>& tween) {
    tween->set_enabled(false);
}

} // namespace

FERROX_DESCRIBE(ICameraSteering) {}

FERROX_DESCRIBE(CameraSteering) {
    VORN_CAMERASTEERING_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ICameraSteering>());
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, HandleOnFinishedPos);
    FERROX_METHOD(builder, HandleOnFinishedRot);
    FERROX_METHOD(builder, HandleOnFinishedFOV);
    FERROX_METHOD(builder, CameraTransform);
    FERROX_METHOD(builder, TweenPosition);
    FERROX_METHOD(builder, TweenRotation);
    FERROX_METHOD(builder, TweenFOV);
    FERROX_METHOD(builder, SetWorldPosition);
    FERROX_METHOD(builder, SetLocalPosition);
    FERROX_METHOD(builder, SetWorldRotation);
    FERROX_METHOD(builder, SetLocalRotation);
    FERROX_METHOD(builder, Reset);
    FERROX_METHOD(builder, GetWorldPosition);
    FERROX_METHOD(builder, GetLocalPosition);
    FERROX_METHOD(builder, GetVFov);
    FERROX_METHOD(builder, SetVFov);
    FERROX_METHOD(builder, GetHFov);
    FERROX_METHOD(builder, SetHFov);
    FERROX_METHOD(builder, GetAspect);
}

CameraSteering::CameraSteering() {
    // One empty handler each, so that raising never finds an event empty.
    onUpdate = SteeringUpdate::Static([](float) {});
    onTweenedPos = SteeringTweened::Static([] {});
    onTweenedRot = SteeringTweened::Static([] {});
    onTweenedFOV = SteeringTweened::Static([] {});
}

// A reference can outlast the engine object it points to, so a null test would not be enough. The
// behaviour is tested first because the game object is asked of it.
bool CameraSteering::IsAlive() {
    if (!OndraEngine::IsAlive(ferrox::Ref<CameraSteering>(this)))
        return false;
    return OndraEngine::IsAlive(get_gameObject());
}

// Never returns null, so callers use the result directly. Code that should tolerate a missing
// camera tests _camera itself instead.
ferrox::Ref<OndraEngine::Camera> CameraSteering::LiveCamera() {
    if (!OndraEngine::IsAlive(_camera))
        ferrox::RaiseNullReference();
    return _camera;
}

// The three tweeners are used right away without a test, so all of them must sit on this game
// object. The camera is only stored here; its absence shows at the first operation that needs it.
void CameraSteering::Awake() {
    ferrox::Ref<CameraSteering> self(this);
    _tweenPos = GetComponent<::TweenPosition>();
    _tweenRot = GetComponent<::TweenRotation>();
    _tweenFOV = GetComponent<::TweenFOV>();
    _camera = GetComponent<OndraEngine::Camera>();
    EventDelegate::Add(_tweenPos->OnFinishedList().Get(),
                       EventCallback::Create<&CameraSteering::HandleOnFinishedPos>(self));
    EventDelegate::Add(_tweenRot->OnFinishedList().Get(),
                       EventCallback::Create<&CameraSteering::HandleOnFinishedRot>(self));
    EventDelegate::Add(_tweenFOV->OnFinishedList().Get(),
                       EventCallback::Create<&CameraSteering::HandleOnFinishedFOV>(self));
}

void CameraSteering::Update() {
    if (IsAlive())
        Listeners::Raise(onUpdate, OndraEngine::Time::get_deltaTime());
}

// The tweener calls this through its own list, so the test for life is repeated before listeners
// are told. The other two handlers work the same way.
void CameraSteering::HandleOnFinishedPos() {
    if (IsAlive())
        Listeners::Raise(onTweenedPos);
}

void CameraSteering::HandleOnFinishedRot() {
    if (IsAlive())
        Listeners::Raise(onTweenedRot);
}

void CameraSteering::HandleOnFinishedFOV() {
    if (IsAlive())
        Listeners::Raise(onTweenedFOV);
}

void CameraSteering::add_onUpdate(ferrox::Ref<SteeringUpdate> handler) {
    Listeners::Add(onUpdate, handler);
}
void CameraSteering::remove_onUpdate(ferrox::Ref<SteeringUpdate> handler) {
    Listeners::Remove(onUpdate, handler);
}
void CameraSteering::add_onTweenedPos(ferrox::Ref<SteeringTweened> handler) {
    Listeners::Add(onTweenedPos, handler);
}
void CameraSteering::remove_onTweenedPos(ferrox::Ref<SteeringTweened> handler) {
    Listeners::Remove(onTweenedPos, handler);
}
void CameraSteering::add_onTweenedRot(ferrox::Ref<SteeringTweened> handler) {
    Listeners::Add(onTweenedRot, handler);
}
void CameraSteering::remove_onTweenedRot(ferrox::Ref<SteeringTweened> handler) {
    Listeners::Remove(onTweenedRot, handler);
}
void CameraSteering::add_onTweenedFOV(ferrox::Ref<SteeringTweened> handler) {
    Listeners::Add(onTweenedFOV, handler);
}
void CameraSteering::remove_onTweenedFOV(ferrox::Ref<SteeringTweened> handler) {
    Listeners::Remove(onTweenedFOV, handler);
}

// Null once the behaviour or its game object is gone; callers have to test for it.
ferrox::Ref<OndraEngine::Transform> CameraSteering::CameraTransform() {
    if (!IsAlive())
        return nullptr;
    return get_transform();
}

// The start is read as a world position, so the target is compared in world space too. From (0, 0,
// 0) to (0.005, 0, 0) the squared distance is 0.000025, below 0.0001, and the tween lasts 0.001 s;
// to (0.02, 0, 0) it is 0.0004 and the tween lasts dt. The short case still runs the tweener, so
// its end is reported through onTweenedPos as usual.
void CameraSteering::TweenPosition(Vector3 to, float dt) {
    if (!IsAlive())
        return;
    const Vector3 from = get_transform()->get_position();
    const float d = (from - to).sqrMagnitude();
    Restart(_tweenPos, from, to, d < kShortTweenSqrDistance ? kShortTweenDuration : dt);
}

// Both rotations are handed over as Euler angles. Unlike TweenPosition there is no short case: a
// turn to the present rotation still takes dt.
void CameraSteering::TweenRotation(Quaternion to, float dt) {
    if (!IsAlive())
        return;
    Restart(_tweenRot, get_transform()->get_rotation().eulerAngles(), to.eulerAngles(), dt);
}

// Does nothing when the behaviour is gone, but raises when it lives and the camera does not.
void CameraSteering::TweenFOV(float fov, float dt) {
    if (!IsAlive())
        return;
    Restart(_tweenFOV, LiveCamera()->get_fieldOfView(), fov, dt);
}

// The tween is stopped first, or it would move the camera away from the new position again. The
// same order holds in the other Set operations.
void CameraSteering::SetWorldPosition(Vector3 to) {
    if (!IsAlive())
        return;
    Stop(_tweenPos);
    get_transform()->set_position(to);
}

void CameraSteering::SetLocalPosition(Vector3 to) {
    if (!IsAlive())
        return;
    Stop(_tweenPos);
    get_transform()->set_localPosition(to);
}

void CameraSteering::SetWorldRotation(Quaternion rot) {
    if (!IsAlive())
        return;
    Stop(_tweenRot);
    get_transform()->set_rotation(rot);
}

void CameraSteering::SetLocalRotation(Quaternion rot) {
    if (!IsAlive())
        return;
    Stop(_tweenRot);
    get_transform()->set_localRotation(rot);
}

// Each half has its own test, so the camera's values are reset even if the behaviour is gone, and
// the other way round. All tweens are stopped first so that none overwrites the reset. The far
// plane and the listeners stay as they are.
void CameraSteering::Reset() {
    if (IsAlive()) {
        Stop(_tweenPos);
        Stop(_tweenRot);
        Stop(_tweenFOV);
        get_transform()->set_position(Vector3(0, 0, 0));
        get_transform()->set_rotation(Quaternion::identity());
    }
    if (OndraEngine::IsAlive(_camera)) {
        _camera->set_nearClipPlane(kResetNearPlane);
        _camera->set_fieldOfView(kResetFieldOfView);
    }
}

// The origin is also the answer when the behaviour is gone, so the result alone does not tell the
// two cases apart.
Vector3 CameraSteering::GetWorldPosition() {
    return IsAlive() ? get_transform()->get_position() : Vector3(0, 0, 0);
}

Vector3 CameraSteering::GetLocalPosition() {
    return IsAlive() ? get_transform()->get_localPosition() : Vector3(0, 0, 0);
}

// Depends on the camera alone and answers a zero vector, not a unit one, when it is missing.
Vector3 CameraSteering::GetForwardDirection() {
    if (!OndraEngine::IsAlive(_camera))
        return Vector3(0, 0, 0);
    return _camera->get_transform()->get_forward();
}

Vector3 CameraSteering::ScreenToWorldNearPosition(Vector2 screenPos) {
    ferrox::Ref<OndraEngine::Camera> camera = LiveCamera();
    // The third component is the distance from the camera; with the near plane's distance the
    // point lies on the near plane under the given pixel.
    return camera->ScreenToWorldPoint(
        Vector3(screenPos.x, screenPos.y, camera->get_nearClipPlane()));
}

// Here the caller chooses the distance from the camera in z.
Vector3 CameraSteering::ScreenToWorldPosition(Vector3 screenPos) {
    return LiveCamera()->ScreenToWorldPoint(screenPos);
}

Vector3 CameraSteering::ScreenToViewportPosition(Vector3 screenPos) {
    return LiveCamera()->ScreenToViewportPoint(screenPos);
}

Vector3 CameraSteering::WorldToScreenPosition(Vector3 worldPos) {
    return LiveCamera()->WorldToScreenPoint(worldPos);
}

Quaternion CameraSteering::GetWorldRotation() {
    return IsAlive() ? get_transform()->get_rotation() : Quaternion::identity();
}

Quaternion CameraSteering::GetLocalRotation() {
    return IsAlive() ? get_transform()->get_localRotation() : Quaternion::identity();
}

// Zero means that the behaviour is gone; a missing camera on a living behaviour raises.
float CameraSteering::GetVFov() {
    return IsAlive() ? LiveCamera()->get_fieldOfView() : 0.0f;
}

// The running zoom is stopped even when there is no camera to set.
void CameraSteering::SetVFov(float fov) {
    if (!IsAlive())
        return;
    Stop(_tweenFOV);
    if (OndraEngine::IsAlive(_camera))
        _camera->set_fieldOfView(fov);
}

// With a vertical field of view of 60 and an aspect of 1.5 this gives 90.
float CameraSteering::GetHFov() {
    if (!IsAlive())
        return 0.0f;
    ferrox::Ref<OndraEngine::Camera> camera = LiveCamera();
    return camera->get_fieldOfView() * camera->get_aspect();
}

void CameraSteering::SetHFov(float fov) {
    if (!IsAlive())
        return;
    Stop(_tweenFOV);
    if (!OndraEngine::IsAlive(_camera))
        return;
    const float aspect = _camera->get_aspect();
    // The inverse of GetHFov: 90 at an aspect of 1.5 sets 60. With an aspect of 0.001 or less the
    // value is taken over unchanged, which avoids a division by zero.
    _camera->set_fieldOfView(fov * (aspect > kSmallestAspect ? 1.0f / aspect : 1.0f));
}

float CameraSteering::GetAspect() {
    return IsAlive() ? LiveCamera()->get_aspect() : 0.0f;
}

// Reading either clip plane raises without a camera, while setting one then does nothing. Neither
// looks at the behaviour's own life.
float CameraSteering::GetNearPlane() {
    return LiveCamera()->get_nearClipPlane();
}

void CameraSteering::SetNearPlane(float value) {
    if (OndraEngine::IsAlive(_camera))
        _camera->set_nearClipPlane(value);
}

float CameraSteering::GetFarPlane() {
    return LiveCamera()->get_farClipPlane();
}

void CameraSteering::SetFarPlane(float value) {
    if (OndraEngine::IsAlive(_camera))
        _camera->set_farClipPlane(value);
}

// The size is that of the camera's picture in pixels, and reading it needs a living camera, as
// GetPixelH does.
float CameraSteering::GetPixelW() {
    return LiveCamera()->get_pixelWidth();
}

float CameraSteering::GetPixelH() {
    return LiveCamera()->get_pixelHeight();
}

void RegisterCameraSteeringClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<ICameraSteering>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
    ferrox::RegisterClass<CameraSteering>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
