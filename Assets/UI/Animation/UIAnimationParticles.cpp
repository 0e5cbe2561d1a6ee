/*
 * Plays a particle effect that is advanced by hand instead of by the engine. The first update
 * after OnPlay spawns a copy of the prefab, hangs it under a UI camera and leaves its systems
 * paused; later updates step them by the player's frame time. When no system has anything left to
 * show, the player stops itself, and OnStop destroys the copy so that the next run spawns a new
 * one.
 */
#include "UI/Animation/UIAnimationParticles.h"

#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::UIAnimation {

using OndraEngine::IsAlive;

namespace {

// Above the UI's own queues, so the particles draw over the widgets.
constexpr std::int32_t kParticlesRenderQueue = 4000;

// Null when the UI camera is dead; callers must also expect its object to have no camera
// component.
ferrox::Ref<OndraEngine::Camera> CameraOf(const ferrox::Ref<UICamera>& ui) {
    return IsAlive(ui) ? ui->get_gameObject()->GetComponent<OndraEngine::Camera>() : nullptr;
}

} // namespace

// Only stores the path; loading waits until Spawn, and a live prefab takes precedence over it.
ferrox::Ref<UIAnimationParticles> UIAnimationParticles::Setup(ferrox::Ref<System::String> path) {
    prefabPath = std::move(path);
    return ferrox::Ref<UIAnimationParticles>(this);
}

void UIAnimationParticles::OnPlay() {
    // The length of the run comes from the particle systems, so OnUpdate decides when it ends.
    looped = true;
    _isRunning = true;
}

void UIAnimationParticles::Spawn() {
    ferrox::Ref<OndraEngine::GameObject> source = prefab;
    if (!IsAlive(source) && prefabPath)
        source = OndraEngine::Resources::Load<OndraEngine::GameObject>(prefabPath.Get());
    if (!IsAlive(source))
        ferrox::RaiseNullReference();
    _spawnedObject = OndraEngine::As<OndraEngine::GameObject>(
        OndraEngine::Object::Instantiate(source.Get()).Get());
    if (!IsAlive(_spawnedObject))
        ferrox::RaiseNullReference();

    // The UI camera that renders the copy's layer; else the first one, moving the copy onto
    // its layer.
    const std::int32_t layer = _spawnedObject->get_layer();
    ferrox::Ref<OndraEngine::Camera> cam;
    auto uiCameras = OndraEngine::Object::FindObjectsOfType<UICamera>();
    // The culling mask has one bit per layer: a copy on layer 5 needs a camera whose mask contains
    // 32.
    for (const auto& ui : uiCameras)
        if (auto c = CameraOf(ui); IsAlive(c) && (c->get_cullingMask() & (1 << layer)) != 0) {
            cam = c;
            break;
        }
    if (!IsAlive(cam) && uiCameras && uiCameras.Length() > 0) {
        cam = CameraOf(uiCameras[0]);
        if (IsAlive(cam))
            NGUITools::SetLayer(_spawnedObject.Get(), cam->get_gameObject()->get_layer());
    }
    if (IsAlive(cam)) {
        auto t = _spawnedObject->get_transform();
        // The order matters: parent first, then the world position, and only then the shift, so
        // that localShift is measured in the camera's space and not in the player's.
        t->set_parent(cam->get_transform().Get());
        t->set_position(get_transform()->get_position());
        t->set_localRotation(OndraEngine::Quaternion::Euler(localRotation));
        const OndraEngine::Vector3 p = t->get_localPosition();
        t->set_localPosition({p.x + localShift.x, p.y + localShift.y, p.z + localShift.z});
    }

    _particleSystems->Clear();
    for (const auto& ps :
         _spawnedObject->GetComponentsInChildren<OndraEngine::ParticleSystem>(true)) {
        if (auto renderer = OndraEngine::As<OndraEngine::Renderer>(ps->get_renderer().Get());
            IsAlive(renderer))
            if (auto material = renderer->get_material())
                material->set_renderQueue(kParticlesRenderQueue);
        // Play starts the system and Pause halts it at once, so that only the Simulate calls in
        // OnUpdate move it on.
        ps->Play();
        ps->Pause();
        _particleSystems->Add(ps);
    }
}

void UIAnimationParticles::OnUpdate(float) {
    if (!_isRunning)
        return;
    if (!IsAlive(_spawnedObject))
        Spawn();
    const float dt = FrameDelta();
    bool stepped = false;
    for (std::int32_t i = 0; i < _particleSystems->Count(); ++i) {
        ferrox::Ref<OndraEngine::ParticleSystem> ps = (*_particleSystems)[i];
        if (!IsAlive(ps))
            continue;
        // A system past its duration is still stepped while particles live, so the last ones fade
        // out instead of vanishing.
        if (ps->get_time() < ps->get_duration() || ps->get_particleCount() > 0) {
            // Child systems are in the list themselves, so stepping children here would advance
            // them twice; not restarting lets each step continue from the last.
            ps->Simulate(dt, false, false);
            stepped = true;
        }
    }
    // Also reached at once when the copy has no particle systems.
    if (!stepped) {
        _isRunning = false;
        StopImpl();
    }
}

void UIAnimationParticles::OnStop() {
    if (IsAlive(_spawnedObject))
        OndraEngine::Object::Destroy(_spawnedObject.Get());
    _spawnedObject = nullptr;
    _particleSystems->Clear();
}

FERROX_DESCRIBE(UIAnimationParticles) {
    VORN_UIANIMATIONPARTICLES_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

void RegisterParticlePlayerClasses(ferrox::Image& image, const char* ns) {
    ferrox::RegisterClass<UIAnimationParticles>(image, ns);
}

} // namespace Vorn::UIAnimation
