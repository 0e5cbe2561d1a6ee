// The dialogs' frozen, blurred background, on the layout's "BlurPanel": enabling it takes one
// picture of the post-processed 3-D view with one UI camera's interface drawn over it, blurs it
// at a quarter of the screen's resolution, shows it on the panel's texture and switches the 3-D
// camera and that UI camera off (the frozen picture saves drawing the scene under the dialogs);
// disabling it switches them on again and releases the picture, its render textures and its
// material copies. The scene sets every reference; the behaviour does not test them.
#pragma once

#include "PostProcessing/PostProcessManager.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

#define VORN_BLURUPDATER_FIELDS(F)                                                                 \
    F(ferrox::Ref<::UITexture>, texture, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::PostProcessing::PostProcessManager>, manager, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::Camera>, cameraBehind3D, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::Camera>, camera3D, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::Camera>, cameraUI, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::Material>, materialV, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::Material>, materialH, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::Material>, _materialV, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<OndraEngine::Material>, _materialH, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<OndraEngine::RenderTexture>, _blurred,                                           \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<OndraEngine::RenderTexture>, _scratch,                                           \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class BlurUpdater final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(BlurUpdater, OndraEngine::FerroxBehaviour)
public:
    // The picture is this many times smaller than the screen in each direction.
    static constexpr std::int32_t kReduction = 4;
    // Horizontal then vertical pass, this many times.
    static constexpr int kPassPairs = 4;

    VORN_BLURUPDATER_FIELDS(FERROX_DECLARE_FIELD)
    BlurUpdater() = default;

    // Copies both material templates and starts UpdateBlur.
    void OnEnable();
    // Cameras on, texture off; the picture and the copies are released.
    void OnDisable();
    // After the frame has been drawn: takes, blurs and shows the picture once.
    ferrox::Ref<System::Object> UpdateBlur();

    // The picture's size for a screen of that size: a quarter in each direction, at least 1 (a
    // screen below 4 pixels blurs at 1 x 1).
    static std::int32_t PictureSize(std::int32_t screenSize);

    // What the running picture is drawn into (null while hidden or before the first frame).
    ferrox::Ref<OndraEngine::RenderTexture> Picture() { return _blurred; }

    // Takes, blurs and shows the picture now (UpdateBlur's body after its wait).
    void TakePicture();

private:
    void ReleasePicture();
};

void RegisterBlurUpdaterClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
