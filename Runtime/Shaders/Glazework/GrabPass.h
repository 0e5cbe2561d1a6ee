#pragma once
// Grab passes: copy the current camera's target into a temporary texture that later passes
// read as a global texture property ("_GrabTexture", or the pass's own name). The camera,
// the temporary render-texture pool and the copy come through `GrabPassServices`.

#include "seams/ServiceSlot.h"

class Texture;

namespace Glazework {

class Pass;

// What a grab needs of the render manager's current camera.
struct GrabCameraInfo {
    // The active render texture's size, or 0 x 0 when the camera draws to the screen.
    int activeTargetWidth = 0;
    int activeTargetHeight = 0;
    // The camera's target rectangle and render rectangle in pixels.
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    float renderRect[4] = {0, 0, 0, 0}; // x, y, width, height
    bool hdr = false;
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The device inverts the projection or does not flip render targets.
    bool upwardTexture = true;
};

class GrabPassServices {
public:
    virtual ~GrabPassServices() = default;
    // False when no camera is rendering.
    virtual bool GetCurrentCamera(GrabCameraInfo& out) = 0;
    // A temporary render texture of the size (the default or the default HDR format), or null.
    virtual Texture* GetTemporaryTexture(int width, int height, bool hdr) = 0;
    virtual void ReleaseTemporaryTexture(Texture* texture) = 0;
    // Copies the rectangle of the current target into the texture, sets bilinear filtering
    // and corrects the vertical texel size for targets that are not flipped.
    virtual void GrabPixels(Texture& texture, int x, int y, int width, int height) = 0;
};
// No camera and no render textures: grab passes do nothing.
class NullGrabPassServices final : public GrabPassServices {
public:
    bool GetCurrentCamera(GrabCameraInfo&) override { return false; }
    Texture* GetTemporaryTexture(int, int, bool) override { return nullptr; }
    void ReleaseTemporaryTexture(Texture*) override {}
    void GrabPixels(Texture&, int, int, int, int) override {}
};
ServiceSlot<GrabPassServices>& GrabPassServicesSlot();

// Applies a grab pass (kind 2): grabs into the shared or the named texture.
void ApplyGrabPass(const Pass& pass);
// Returns every grab texture to the temporary pool (end of a camera's rendering).
void ReleaseGrabPassTextures();
// Shutdown: forgets the grab textures without releasing them.
void ResetGrabPassTextures();

} // namespace Glazework
