#pragma once
// Active lights of a camera: the lights that can affect its picture, culled against the view
// frustum, with their screen rectangles, near/far reach, shadow eligibility and fades, the
// main directional light first; the per-object test that picks the active lights touching one
// renderer; and the scissor of a light's additive pass. Main thread only.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "GfxDevice/BoundsAndFrustum.h"

#include <cstdint>
#include <vector>

class Light;
class LightManager;
struct ShadowCullData;
struct SceneCullingParameters;

struct ActiveLight {
    Light* light = nullptr;
    void* shadowEntry = nullptr;
    std::uint8_t castsShadows = 0;
    std::uint8_t visible = 0;
    std::int32_t lightmapping = 0;
    std::uint32_t cullingMask = 0;
    std::uint8_t reachesNear = 0;
    std::uint8_t reachesFar = 0;
    AABB bounds{};
    Rectf screenRect{0, 0, 0, 0};
    std::uint8_t hasCookie = 0;
    std::int32_t renderMode = 0;
    std::int32_t type = 0;
    std::uint8_t offscreen = 0;
    float fade = 1.0f;
};

struct ActiveLights {
    std::vector<ActiveLight> lights;
    std::uint8_t hasMainLight = 0;
    int directionalCount = 0;
    int onscreenSpotCount = 0;
    int onscreenPointCount = 0;
    int offscreenSpotCount = 0;
    int offscreenPointCount = 0;
};

// What the light culling reads of the camera.
struct ActiveLightsCamera {
    Plane frustum[6] = {};
    int planeCount = 6;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
};

void FindActiveLights(const LightManager& manager, const ActiveLightsCamera& camera,
                      const ShadowCullData& shadowData, ActiveLights& out);
bool ComputeLightScreenRect(const ShadowCullData& shadowData, const Light& light,
                            const Matrix4x4f& lightToWorld, Rectf& outRect);

// Indices (into the records) of the active lights that touch one object.
void CullActiveLightsForObject(const ActiveLights& lights, const AABB& worldBounds,
                               const AABB& localBounds, const Matrix4x4f& objectToWorld,
                               float inverseScale, int rendererType, std::uint32_t layerMask,
                               bool objectUsesLightmaps, bool dualLightmaps,
                               std::vector<std::int32_t>& out);

// The light's rectangle in the camera's pixels as the device's scissor rectangle.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& cameraPixelRect, bool zeroOrigin);
void ClearLightScissorRect(bool hadScissor, const int savedRect[4]);
