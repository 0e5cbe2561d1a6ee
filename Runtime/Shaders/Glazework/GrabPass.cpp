/*
 * Copies the pixels drawn so far into a temporary texture and publishes it as a global shader
 * property for later draws. A pass without a texture name takes a fresh copy each time into one
 * shared texture; a named pass copies once and later passes with that name reuse the result. The
 * textures stay in file-level state until they are replaced, released or reset, and camera data,
 * textures and the copy itself come from the service slot.
 */
#include "Shaders/Glazework/GrabPass.h"

#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/Pass.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

ONDRA_DEFINE_SERVICE_SLOT(Glazework::GrabPassServicesSlot, Glazework::GrabPassServices,
                          Glazework::NullGrabPassServices)

namespace Glazework {

namespace {

Texture* g_SharedGrab = nullptr;
// At most one entry per name ID, and no null textures: an entry is added only after a failed
// search and a successful request.
std::vector<std::pair<int, Texture*>> g_NamedGrabs;

// Halves go up, also below zero: 2.5 gives 3 and -0.5 gives 0.
int RoundHalfUp(float value) {
    return int(std::floor(value + 0.5f));
}

int GrabTextureNameID() {
    // Interned on every call: the registry forgets its names when the engine shuts down and
    // hands out new IDs afterwards, so an ID kept in a static would go stale.
    FastPropertyName name;
    name.Init("_GrabTexture");
    return name.index;
}

// B times the projection: maps clip space to the grab texture's coordinates (EyeLinear).
void GrabMatrix(const GrabCameraInfo& camera, float out[16]) {
    // Both matrices are stored column by column. B maps x from -1..1 to 0..1, as 0.5 * -1 + 0.5 =
    // 0 and 0.5 * 1 + 0.5 = 1; y does the same, or runs from 1 to 0 when the texture is not
    // upward. The offsets are multiplied by w, so the result still needs the division by w.
    const float y = camera.upwardTexture ? 0.5f : -0.5f;
    const float b[16] = {0.5f, 0, 0, 0, 0, y, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += b[k * 4 + r] * camera.projection[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

} // namespace

void ApplyGrabPass(const Pass& pass) {
    GrabPassServices& services = GrabPassServicesSlot().Get();
    GrabCameraInfo camera;
    if (!services.GetCurrentCamera(camera))
        return;
    int width = camera.activeTargetWidth, height = camera.activeTargetHeight;
    // Falls back on the camera's own target size, rounded, when the active target reports none.
    if (width <= 0 || height <= 0) {
        width = int(camera.targetWidth + 0.5f);
        height = int(camera.targetHeight + 0.5f);
    }
    if (width <= 0 || height <= 0)
        return;
    Texture* texture = nullptr;
    bool grab = true;
    if (pass.grabTextureNameID == -1) {
        // The previous shared texture is handed back before the new one is requested, so this code
        // holds at most one.
        if (g_SharedGrab != nullptr)
            services.ReleaseTemporaryTexture(g_SharedGrab);
        g_SharedGrab = services.GetTemporaryTexture(width, height, camera.hdr);
        texture = g_SharedGrab;
    } else {
        for (const auto& [name, existing] : g_NamedGrabs)
            if (name == pass.grabTextureNameID) {
                texture = existing;
                // The earlier copy is kept as it is, so anything drawn since then is not in it.
                grab = false;
            }
        if (texture == nullptr) {
            texture = services.GetTemporaryTexture(width, height, camera.hdr);
            // A failed request is not remembered, so the next pass with this name tries again.
            if (texture != nullptr)
                g_NamedGrabs.emplace_back(pass.grabTextureNameID, texture);
        }
    }
    if (texture == nullptr)
        return;
    if (grab) {
        const float* r = camera.renderRect;
        const int x = RoundHalfUp(r[0]), y = RoundHalfUp(r[1]);
        // Rounds the edges, not the size, so that adjoining rectangles meet without a gap. With x
        // = 0.4 and width 10.2 the edges are 0 and 11, giving 11 pixels, where rounding the width
        // alone would give 10.
        const int right = RoundHalfUp(r[0] + r[2]), top = RoundHalfUp(r[1] + r[3]);
        services.GrabPixels(*texture, x, y, right - x, top - y);
    }
    const int nameID = pass.grabTextureNameID == -1 ? GrabTextureNameID() : pass.grabTextureNameID;
    PropertySheet& global = PropertySheet::Global();
    global.SetTexture(nameID, texture);
    // The matrix is set anew on every call, even for a reused texture, because it depends on the
    // current camera's projection.
    if (TexEnv* env = global.FindTexEnv(nameID)) {
        float matrix[16];
        GrabMatrix(camera, matrix);
        env->SetMatrix(matrix);
        env->SetTexGenMode(3);
    }
}

// Hands every held texture back to the service and then forgets it, so a second call releases
// nothing twice.
void ReleaseGrabPassTextures() {
    GrabPassServices& services = GrabPassServicesSlot().Get();
    if (g_SharedGrab != nullptr)
        services.ReleaseTemporaryTexture(g_SharedGrab);
    g_SharedGrab = nullptr;
    for (const auto& [name, texture] : g_NamedGrabs)
        services.ReleaseTemporaryTexture(texture);
    g_NamedGrabs.clear();
}

// Forgets the textures without handing them back, unlike ReleaseGrabPassTextures. After this call
// nothing here can release them.
void ResetGrabPassTextures() {
    g_SharedGrab = nullptr;
    g_NamedGrabs.clear();
}

} // namespace Glazework
