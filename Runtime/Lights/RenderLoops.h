#pragma once
// The forward and vertex-lit render loops of a camera. Each has a preparation phase (per
// object: sub-shader, lights, shadow receivers, the passes to draw, sorted) and a drawing
// phase that sets per-object state only when it changed and hands equal draws to the dynamic
// batcher; additive per-light passes are drawn at once, one per light. Main thread only.

#include "Camera/CullingScene.h"
#include "Camera/RenderManager.h"
#include "Core/Containers/DynamicArray.h"
#include "Lights/ActiveLights.h"
#include "Lights/ShadowCulling.h"

#include <cstdint>
#include <vector>

// The lights part of a camera's culling results.
struct LightCullData final : CullResultsLighting {
    ShadowCullData shadow;
    ActiveLights lights;
};
// The culling results' light data, or null when the camera culled no lights.
LightCullData* GetLightCullData(const CullResults* results);
// Fills a camera's active lights, shadow culling data and per-node light lists.
void CullCameraLights(Camera& camera, CullResults& results);

struct ForwardPassEntry {
    std::int32_t objectIndex;
    std::uint32_t passWord; // bits 0-7 pass, 8-15 light mode, 24 first pass, 25 multi-pass
};
enum : std::uint32_t { kForwardFirstPass = 1u << 24, kForwardMultiPass = 1u << 25 };

struct VertexLitPassEntry {
    std::int32_t objectIndex;
    std::uint32_t passWord; // bits 0-7 pass, 16 first pass, 17 multi-pass
};
enum : std::uint32_t { kVertexFirstPass = 1u << 16, kVertexMultiPass = 1u << 17 };

// The render manager's camera renderables in order-key order, drawn by a loop as it reaches
// their queue (none in a custom render).
class CameraRenderableCursor {
public:
    explicit CameraRenderableCursor(RenderLoop& loop);
    // Draws the renderables not drawn yet whose key is at most the queue.
    void DrawUpTo(int queue);
    // Draws the remaining renderables whose key lies before the end of the queue range.
    void DrawRest();

private:
    RenderLoop& m_Loop;
    std::vector<CameraRenderable*> m_Renderables;
    std::vector<int> m_Keys;
    std::size_t m_Next = 0;
};

// Pass filter of the forward loop.
bool ForwardPassAccepted(int lightMode, bool requiresSoftVegetation, bool softVegetation,
                         bool lightmapped, bool rgbm, bool vertexLit, bool hasAdditiveLights);
// Pass filter of the vertex-lit loop.
bool VertexLitPassAccepted(int lightMode, bool requiresSoftVegetation, bool softVegetation,
                           bool lightmapped, bool rgbm);

// The drawing orders (true when a goes before b).
bool ForwardEntryLess(const ForwardPassEntry& a, const ForwardPassEntry& b,
                      const DynamicArray<RenderObjectEntry>& objects, bool opaque);
bool VertexLitEntryLess(const VertexLitPassEntry& a, const VertexLitPassEntry& b,
                        const DynamicArray<RenderObjectEntry>& objects, bool opaque);

// A linear-space camera writes sRGB unless its target texture is a plain (non-sRGB) one.
bool CameraWritesSRGB(const Camera& camera);

// `prepassMainShadowMap`: the main light's shadow the light pre-pass made (or null); the loop
// uses it, and leaves it to the pre-pass, when the device collects shadows in screen space.
void RenderForwardLoop(RenderLoop& loop, DynamicArray<RenderObjectEntry>& objects, bool opaque,
                       bool afterPrePass, void* prepassMainShadowMap, bool clearCameraTarget);
void RenderVertexLitLoop(RenderLoop& loop, DynamicArray<RenderObjectEntry>& objects, bool opaque,
                         bool clearCameraTarget);

// What a shadowed light of the forward loop gets: its shadow map (a temporary render texture)
// and world-to-shadow matrix. A service slot, filled when render textures and the shadow-map
// renderer land; null: no shadow map, so lights draw without shadows.
struct ForwardShadowedLight {
    const ActiveLight* light = nullptr;
    void* shadowMap = nullptr;
    Matrix4x4f worldToShadow;
    MinMaxAABB receiverBounds;
    // The loop's objects and the indices of its shadow receivers (for the screen-space
    // collection), and whether the loop clears the camera's target.
    DynamicArray<RenderObjectEntry>* objects = nullptr;
    const std::vector<int>* receivers = nullptr;
    bool clearsCameraTarget = false;
};
class ForwardShadowServices {
public:
    virtual ~ForwardShadowServices() = default;
    virtual void RenderLightShadow(RenderLoop&, ForwardShadowedLight&, const ShadowCullData&,
                                   bool /*softAllowed*/, bool /*dualLightmaps*/) {}
    virtual void SetShadowReceiverValues(const ForwardShadowedLight&, const ShadowCullData&,
                                         bool /*dualLightmaps*/) {}
    virtual void ReleaseShadowMap(void*) {}
};
class NullForwardShadowServices : public ForwardShadowServices {};
ServiceSlot<ForwardShadowServices>& ForwardShadowServicesSlot();
