// The objects that the forward loop draws after the light pre-pass (those without a pre-pass
// sub-shader, and the transparent ones) also go into the pre-pass's depth textures, so that
// effects reading them see the whole scene.
#include "Camera/Camera.h"
#include "Camera/DepthTextures.h"
#include "Camera/RenderObjects.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Lights/PrePass.h"
#include "RenderTextures/RenderTexture.h"
#include "Shaders/Shader.h"

// Decides from plain flags, without touching the device. With both mode bits set, both textures
// made and both shaders present, the transparent stage of a non-empty list gets both targets if
// depth textures are native; the opaque stage gets depthNormals only.
DepthTextureTargets ChooseDepthTextureTargets(const DepthTextureTargetInputs& in) {
    DepthTextureTargets out;
    // A missing depth texture rules out both targets, even when a depth-normals texture exists.
    if (!in.hasDepthTexture || in.listEmpty)
        return out;
    // The opaque stage skips depth because the pre-pass has already drawn its forward objects
    // there, before the lighting, when the camera asks for a depth texture.
    out.depth = !in.opaqueStage && in.nativeDepthTextures &&
                (in.depthTextureMode & kDepthTextureDepth) != 0 && in.depthShader;
    out.depthNormals = in.hasDepthNormals &&
                       (in.depthTextureMode & kDepthTextureDepthNormals) != 0 &&
                       in.depthNormalsShader;
    return out;
}

namespace {

// The depth buffer of the camera's current target.
RenderSurfaceHandle CurrentTargetDepth() {
    // An active render texture wins; the back buffer's depth is the last resort, when the device
    // reports no active depth surface.
    if (RenderTexture* active = RenderTexture::GetActive())
        return active->GetDepthSurfaceHandle();
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle depth = device.GetActiveRenderDepthSurface();
    return depth != nullptr ? depth : device.GetBackBufferDepthSurface();
}

// Leaves the camera's own target bound again at the end, so one call can follow another without a
// reset in between.
void DrawInto(RenderTexture* texture, RenderSurfaceHandle depth, RenderLoop& loop,
              const DynamicArray<RenderObjectEntry>& list, Shader& shader, int setupFlags) {
    RenderSurfaceHandle color = texture->GetColorSurfaceHandle();
    RenderTexture::SetActiveBuffers(1, &color, depth, &texture, 0, -1, 0);
    RenderObjectListWithReplacement(list, loop.GetWorldToCamera(), shader.GetInstanceID(),
                                    "RenderType");
    loop.GetCamera().SetupRender(setupFlags);
}

} // namespace

void RenderIntoDepthTextures(RenderLoop& loop, const PrepassOutputs& outputs,
                             const DynamicArray<RenderObjectEntry>& list, bool opaqueStage) {
    Camera& camera = loop.GetCamera();
    Shader* depthShader = GetCameraDepthTextureShader();
    Shader* depthNormalsShader = GetCameraDepthNormalsTextureShader();
    DepthTextureTargetInputs in;
    in.opaqueStage = opaqueStage;
    in.hasDepthTexture = outputs.depthTexture != nullptr;
    in.hasDepthNormals = outputs.depthNormals != nullptr;
    in.listEmpty = list.empty();
    in.nativeDepthTextures = DepthTextureServicesSlot().Get().HasNativeDepthTextures();
    in.depthTextureMode = camera.GetDepthTextureMode();
    in.depthShader = depthShader != nullptr;
    in.depthNormalsShader = depthNormalsShader != nullptr;
    const DepthTextureTargets targets = ChooseDepthTextureTargets(in);
    if (!targets.depth && !targets.depthNormals)
        return;
    // Back to the camera's target (and the image filters' current one after the opaque stage).
    const int setupFlags = opaqueStage ? 2 : 18;
    // Read before the first draw, because DrawInto changes the active buffers that this looks at.
    const RenderSurfaceHandle targetDepth = CurrentTargetDepth();
    // A chosen target implies that its texture and shader are not null, so the dereferences here
    // and below need no check.
    if (targets.depth) {
        RenderTexture* depth = outputs.depthTexture;
        // With separateDepth the texture's own depth surface is bound; otherwise the camera
        // target's depth serves.
        DrawInto(depth, outputs.separateDepth ? depth->GetDepthSurfaceHandle() : targetDepth, loop,
                 list, *depthShader, setupFlags);
    }
    if (targets.depthNormals)
        DrawInto(outputs.depthNormals, targetDepth, loop, list, *depthNormalsShader, setupFlags);
}
