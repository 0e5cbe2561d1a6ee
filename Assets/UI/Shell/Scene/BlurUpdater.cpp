/*
 * Freezes the screen behind a dialog in one pass. Enabling copies the two blur materials and
 * starts a coroutine; at the end of that frame TakePicture renders the 3-D view and the interface
 * into a small render texture, blurs it back and forth with a second one, and only then switches
 * the cameras off. Disabling turns the cameras on and frees what was created. The material copies
 * must exist before TakePicture runs, so OnEnable has to come first.
 */
#include "UI/Shell/Scene/BlurUpdater.h"

#include "PostProcessing/RenderTextureManager.h"
#include "PostProcessing/RenderTextureWrapper.h"
#include "engine-api/Behaviours/WaitForEndOfFrame.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using OndraEngine::Material;
using OndraEngine::RenderTexture;
using PostProcessing::RenderTextureManager;
using PostProcessing::RenderTextureWrapper;

namespace {

// The pixel size is written into the material later, so a copy keeps the scene's template
// unchanged.
ferrox::Ref<Material> CopyOf(const ferrox::Ref<Material>& source) {
    auto copy = ferrox::New<Material>();
    copy->CtorWithMaterial(source.Get());
    return copy;
}

ferrox::Ref<RenderTexture> NewPicture(std::int32_t width, std::int32_t height) {
    auto rt = ferrox::New<RenderTexture>();
    rt->Ctor(width, height, 0, OndraEngine::RenderTextureFormat::ARGB32,
             OndraEngine::RenderTextureReadWrite::Default);
    return rt;
}

// Clears the reference as well, so a second call on the same field does nothing.
template <class T> void DestroyNow(ferrox::Ref<T>& object) {
    if (OndraEngine::IsAlive(object))
        OndraEngine::Object::DestroyImmediate(object.Get());
    object = nullptr;
}

// The coroutine holds its own reference across the wait, and the object may be destroyed
// meanwhile, hence the test for life before the enabled flag is read.
ferrox::corlib::IteratorTask BlurAfterFrame(ferrox::Ref<BlurUpdater> blur) {
    co_yield ferrox::New<OndraEngine::WaitForEndOfFrame>();
    // Disabled again before the frame ended: nothing is frozen.
    if (OndraEngine::IsAlive(blur) && blur->get_enabled())
        blur->TakePicture();
}

} // namespace

FERROX_DESCRIBE(BlurUpdater) {
    VORN_BLURUPDATER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, UpdateBlur);
}

// A width of 1920 gives 480. A width of 3 gives 0 by integer division and is raised to 1, which
// also keeps the 1 / size in TakePicture finite.
std::int32_t BlurUpdater::PictureSize(std::int32_t screenSize) {
    return std::max<std::int32_t>(1, screenSize / kReduction);
}

void BlurUpdater::OnEnable() {
    // An earlier picture is released with its disabling; this is only a second enabling
    // without one in between.
    ReleasePicture();
    _materialV = CopyOf(materialV);
    _materialH = CopyOf(materialH);
    StartCoroutine(UpdateBlur().Get());
}

ferrox::Ref<System::Object> BlurUpdater::UpdateBlur() {
    return ferrox::Ref<System::Object>(BlurAfterFrame(ferrox::Ref<BlurUpdater>(this)));
}

void BlurUpdater::TakePicture() {
    const std::int32_t w = PictureSize(OndraEngine::Screen::get_width());
    const std::int32_t h = PictureSize(OndraEngine::Screen::get_height());
    // One pixel of the reduced picture in texture coordinates: 1/480 for a screen 1920 wide.
    _materialH->SetFloat(ferrox::NewString("_PixelSizeX").Get(), 1.0f / static_cast<float>(w));
    _materialV->SetFloat(ferrox::NewString("_PixelSizeY").Get(), 1.0f / static_cast<float>(h));
    DestroyNow(_blurred);
    DestroyNow(_scratch);
    _blurred = NewPicture(w, h);
    _scratch = NewPicture(w, h);

    manager->RenderScreenshot(_blurred.Get());
    // The camera's own target is kept and put back, or it would go on drawing into the picture
    // once switched on again.
    ferrox::Ref<RenderTexture> uiTarget = cameraUI->get_targetTexture();
    cameraUI->set_targetTexture(_blurred.Get());
    cameraUI->Render();
    cameraUI->set_targetTexture(uiTarget.Get());

    _blurred->set_filterMode(OndraEngine::FilterMode::Bilinear);
    _scratch->set_filterMode(OndraEngine::FilterMode::Bilinear);
    auto a = RenderTextureWrapper::WrapSingleRenderTexture(_blurred.Get());
    auto b = RenderTextureWrapper::WrapSingleRenderTexture(_scratch.Get());
    // Each pair goes from a to b and back to a, so after four pairs (eight blits) the result is in
    // _blurred, the one shown below.
    for (int i = 0; i < kPassPairs; ++i) {
        RenderTextureManager::Blit(a.get(), b.get(), _materialH.Get(), 0);
        RenderTextureManager::Blit(b.get(), a.get(), _materialV.Get(), 0);
    }

    texture->set_mainTexture(_blurred);
    texture->set_enabled(true);
    cameraUI->set_enabled(false);
    camera3D->set_enabled(false);
}

void BlurUpdater::OnDisable() {
    cameraUI->set_enabled(true);
    camera3D->set_enabled(true);
    texture->set_enabled(false);
    ReleasePicture();
}

void BlurUpdater::ReleasePicture() {
    // The panel lets go of the picture before it is destroyed. Without a picture the panel's
    // texture is left as it is.
    if (_blurred != nullptr && OndraEngine::IsAlive(texture))
        texture->set_mainTexture(nullptr);
    DestroyNow(_blurred);
    DestroyNow(_scratch);
    DestroyNow(_materialV);
    DestroyNow(_materialH);
}

void RegisterBlurUpdaterClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BlurUpdater>(image, "Vorn.Tarnwick.UIIoC.Game.Common");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
