/*
 * Draws a camera's already culled nodes again with replacement shaders into temporary textures and
 * publishes those under global names. RenderCameraDepthTextures works out which textures are
 * wanted from the camera's mode, its rendering path and the device, and RenderDepthTexture makes
 * each one. The handles stay in the caller's CameraDepthTextures until its Release hands them
 * back. The soft-particle keyword is global state that is decided anew on each call.
 */
#include "Camera/DepthTextures.h"

#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/RenderObjects.h"
#include "Camera/ShaderServices.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/QualitySettings.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Shader.h"

ONDRA_DEFINE_SERVICE_SLOT(DepthTextureServicesSlot, DepthTextureServices, NullDepthTextureServices)

void CameraDepthTextures::Release() {
    DepthTextureServices& services = DepthTextureServicesSlot().Get();
    if (depth != nullptr)
        services.Release(depth);
    if (depthNormals != nullptr)
        services.Release(depthNormals);
    // Both handles are nulled so that a second call does not release the same texture twice.
    depth = depthNormals = nullptr;
}

namespace {

// An unsupported shader counts as missing: InstanceIDOf then yields 0 and RenderDepthTexture skips
// the pass.
Shader* SupportedShader(const char* name) {
    Shader* shader = FindCameraShader(name);
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

int InstanceIDOf(Shader* shader) {
    return shader != nullptr ? shader->GetInstanceID() : 0;
}

// Releases the old texture in slot first, so on a false return slot is null and holds nothing
// stale.
bool RenderDepthTexture(Camera& camera, CullResults& results, int shader, int format,
                        const float color[4], const char* name, void*& slot) {
    DepthTextureServices& services = DepthTextureServicesSlot().Get();
    if (slot != nullptr) {
        services.Release(slot);
        slot = nullptr;
    }
    if (shader == 0)
        return false;
    void* texture = services.BeginDepthTexture(camera, format, color);
    if (texture == nullptr)
        return false;
    slot = texture;
    camera.SetupRender(0);
    RenderVisibleNodesWithReplacement(results.nodes, camera.GetWorldToCameraMatrix(), shader,
                                      "RenderType");
    GetGfxDevice().SetWorldTransformType(0, false);
    services.SetGlobalTexture(name, texture);
    return true;
}

} // namespace

Shader* GetCameraDepthTextureShader() {
    return SupportedShader("Hidden/Camera-DepthTexture");
}

Shader* GetCameraDepthNormalsTextureShader() {
    return SupportedShader("Hidden/Camera-DepthNormalTexture");
}

void RenderCameraDepthTextures(Camera& camera, CullResults& results,
                               CameraDepthTextures& textures) {
    DepthTextureServices& services = DepthTextureServicesSlot().Get();
    const int softParticles = ShaderKeywordMap::GetOrCreate("SOFTPARTICLES_ON");
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // The keyword is global, so whatever an earlier camera left is cleared before any of the
    // returns below.
    keywords.Disable(softParticles);
    const bool prePass = camera.GetRenderingPath() == kRenderPathPrePass;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = quality != nullptr && quality->GetCurrent().softParticles;
    if (soft && prePass)
        keywords.Enable(softParticles);

    int modes = camera.GetDepthTextureMode();
    const bool native = services.HasNativeDepthTextures();
    // Mode 3 (both textures) in the pre-pass becomes 1 without native depth textures, and 0 with
    // them, which ends the call below.
    if (prePass && !native)
        modes |= kDepthTextureDepth;
    if (prePass && native)
        modes &= ~kDepthTextureDepth; // the light pre-pass provides it
    if (prePass)
        modes &= ~kDepthTextureDepthNormals;
    if (modes == 0 || !services.CanRenderDepthTextures())
        return;
    if ((modes & kDepthTextureDepth) && soft)
        keywords.Enable(softParticles);
    if (!camera.IsValidToRender())
        return;

    bool rendered = false;
    if (modes & kDepthTextureDepth) {
        const float white[4] = {1, 1, 1, 1};
        rendered |= RenderDepthTexture(camera, results, InstanceIDOf(GetCameraDepthTextureShader()),
                                       kDepthTextureDepthFormat, white, "_CameraDepthTexture",
                                       textures.depth);
    }
    if (modes & kDepthTextureDepthNormals) {
        const float normalsClear[4] = {0.5f, 0.5f, 1, 1};
        // The |= does not short-circuit, so this texture is drawn even when the depth texture
        // succeeded.
        rendered |=
            RenderDepthTexture(camera, results, InstanceIDOf(GetCameraDepthNormalsTextureShader()),
                               kDepthTextureColorFormat, normalsClear, "_CameraDepthNormalsTexture",
                               textures.depthNormals);
    }
    const int kind = GetGfxDevice().GetRenderer();
    // BeginDepthTexture made its own texture the active target, so there is something to restore
    // only when a pass really ran.
    if (rendered && (kind == 8 || kind == 10 || kind == 11))
        services.RestoreCameraTarget(camera);
}
