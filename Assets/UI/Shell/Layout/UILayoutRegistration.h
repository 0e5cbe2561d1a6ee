// Vorn.Tarnwick.UIIoC.Game.Common.UILayoutRegistration: the default registration that gives the
// game layer its scene. It registers, as factories run at the first resolution, the baked
// layout "Baked/UISceneLayout" (instantiated once) and, by name, its transforms, game objects,
// cameras and UI root; the scene services on it (audio, quality, post-processing, input
// adapter, drag events); the screen and input blockers; the commands through which screens
// drive the tutorial overlays, the blockers, drag processing and the dialog sound; and the
// "main.Awake" injection through which the first scene's LevelStart enters "UINavigation".
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kSceneLayoutPrefab = "Baked/UISceneLayout";
inline constexpr const char* kInputAdapterPrefab = "InputAdapter";
inline constexpr const char* kMainAwakeInjection = "main.Awake";
// The name both the 3D camera's steering and its interface are registered under.
inline constexpr const char* kCameraSteering = "UISceneLayout/Camera3D/CameraSteering";

// (prefab name, parent or none) → a new instance of the prefab under the parent.
using PrefabInstanceFactory = System::Func<ferrox::Ref<OndraEngine::GameObject>, ferrox::StringRef,
                                           ferrox::Ref<OndraEngine::Transform>>;

class UILayoutRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(UILayoutRegistration, System::Object)
public:
    UILayoutRegistration() = default;
    void Register(DI::Container* container) override;
};

// The registration's helper classes (the registration class itself goes with the shell's
// default registration, after the container's classes: RegisterUIShellRegistrationClasses).
void RegisterLayoutClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
