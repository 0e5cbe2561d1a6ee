#pragma once
// Turning the renderer node lists into visible index lists for one culling request: plane
// culling of every node's bounds, or, with occlusion data, the occlusion kit's visible
// static objects and its buffer test for the dynamic nodes; then the per-node filter (layer
// mask, level-of-detail mask, per-layer cull distances). Main thread only.

#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "Scene/Renderer/RendererScene.h"
#include "seams/ServiceSlot.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kMaxCullingPlanes = 10;
constexpr int kCullNodeListCount = 5;
enum CullNodeList {
    kStaticSceneNodes = 0,
    kDynamicSceneNodes = 1,
    kSceneIntermediateNodes = 2,
    kCameraIntermediateNodes = 3,
    kTerrainNodes = 4,
};
enum LayerCullMode { kLayerCullNone = 0, kLayerCullPlanar = 1, kLayerCullSpherical = 2 };

struct CullNodeListView {
    const RendererSceneNode* nodes = nullptr;
    int count = 0;
};

// One shadow-caster query of a directional light: the view's visible receivers (static objects
// by index into node list 0, the other lists' nodes by their boxes) and the dynamic caster
// candidates; the kit may use the caller's work area as scratch memory.
struct ShadowCasterQuery {
    const void* occlusionData = nullptr;
    Vector3f towardsLight{0, 0, -1}; // from the scene to the light
    const int* visibleStatics = nullptr;
    int visibleStaticCount = 0;
    const AABB* receivers = nullptr;
    int receiverCount = 0;
    const AABB* dynamicCasters = nullptr;
    int dynamicCasterCount = 0;
    void* workArea = nullptr;
    std::size_t workAreaSize = 0;
};

// The occlusion kit's query for one view. A service slot; the null kit has no data, so every
// query answers status 5 and culling falls back to planes.
class OcclusionKit {
public:
    static constexpr int kStatusCannotAnswer = 5;
    virtual ~OcclusionKit() = default;
    // Frustum of the view (world-to-clip, position) with the planes beyond the sixth.
    virtual void SetupFrustum(const Matrix4x4f& worldToClip, const Vector3f& viewPosition,
                              const Plane* extraPlanes, int extraPlaneCount) = 0;
    // Visible static objects (indices into node list 0); returns a status (0 fine).
    virtual int QueryVisibleStaticObjects(const void* occlusionData, std::uint32_t flags,
                                          std::vector<int>& outIndices) = 0;
    // Whether a world box may be visible behind the query's occluders.
    virtual bool IsBoxVisible(const Vector3f& minimum, const Vector3f& maximum) = 0;
    // The shadow casters of a directional light: static objects (indices into node list 0,
    // ascending) and the dynamic candidates (their indices, ascending, into `outDynamic`,
    // which has room for every candidate). Returns a status (0 fine, 5 cannot answer).
    virtual int QueryShadowCasters(const ShadowCasterQuery& query, std::vector<int>& outStatic,
                                   int* outDynamic, int& outDynamicCount) = 0;

    // Occlusion data of a scene file (outside input): the kit's loaded form, or null with
    // `deprecated` set when the bytes are not data the kit reads.
    virtual void* LoadData(const std::uint8_t* bytes, std::size_t size, bool& deprecated) = 0;
    virtual void ReleaseData(void* data) = 0;
    virtual std::vector<std::uint8_t> SerializeData(const void* data) = 0;
    // The static objects of loaded data, in the data's order, with their user indices.
    virtual int GetStaticObjectCount(const void* data) = 0;
    virtual int GetStaticObjectUserIndex(const void* data, int object) = 0;
    // The gates (occlusion portals) of loaded data, in the data's order, with their user
    // indices (past the static objects' range: portal index = user index - object count).
    virtual int GetGateCount(const void* data) = 0;
    virtual int GetGateUserIndex(const void* data, int gate) = 0;
    // The gate-state buffer the queries read (one byte per gate, non-zero open; the caller
    // keeps it alive while attached); null detaches it.
    virtual void AttachGateStates(const std::uint8_t* states, int count) = 0;
};
class NullOcclusionKit : public OcclusionKit {
public:
    void SetupFrustum(const Matrix4x4f&, const Vector3f&, const Plane*, int) override {}
    int QueryVisibleStaticObjects(const void*, std::uint32_t, std::vector<int>& out) override {
        out.clear();
        return kStatusCannotAnswer;
    }
    bool IsBoxVisible(const Vector3f&, const Vector3f&) override { return true; }
    int QueryShadowCasters(const ShadowCasterQuery&, std::vector<int>& outStatic, int*,
                           int& outDynamicCount) override {
        outStatic.clear();
        outDynamicCount = 0;
        return kStatusCannotAnswer;
    }
    // No kit reads no format: any bytes count as deprecated data.
    void* LoadData(const std::uint8_t*, std::size_t, bool& deprecated) override {
        deprecated = true;
        return nullptr;
    }
    void ReleaseData(void*) override {}
    std::vector<std::uint8_t> SerializeData(const void*) override { return {}; }
    int GetStaticObjectCount(const void*) override { return 0; }
    int GetStaticObjectUserIndex(const void*, int) override { return -1; }
    int GetGateCount(const void*) override { return 0; }
    int GetGateUserIndex(const void*, int) override { return -1; }
    void AttachGateStates(const std::uint8_t*, int) override {}
};
ServiceSlot<OcclusionKit>& OcclusionKitSlot();
// The platform stand-in of the kit (platform/occlusion), installed by the camera module.
OcclusionKit& StandInOcclusionKit();

struct CullVisibleLists;

// The request's scene culling parameters (the part read by the node culling).
struct SceneCullingParameters {
    Vector3f cameraPosition{0, 0, 0};
    float fieldOfView = 60.0f;
    float orthoSize = 5.0f;
    int cameraPixelHeight = 0;
    Plane planes[kMaxCullingPlanes] = {};
    int planeCount = 0;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    float layerCullDistances[32] = {};
    int layerCullMode = kLayerCullNone;
    Vector3f cullPlaneNormal{0, 0, 1}; // planar layer culling
    bool isOrthographic = false;
    Matrix4x4f worldToClip{};
    Vector3f viewPosition{0, 0, 0};
    CullNodeListView lists[kCullNodeListCount];
    const std::uint8_t* lodMasks = nullptr; // current level mask per LOD group
    int lodMaskCount = 0;
    std::uint8_t useOcclusionCulling = 0; // first byte of the occlusion switch
    std::uint8_t useShadowOcclusion = 0;  // second byte
    std::uint32_t occlusionQueryFlags = 0;
    const void* occlusionData = nullptr;
    // Shadow requests of directional lights: the light's world direction of (0, 0, -1) (from
    // the scene towards the light) and the view's visible lists (set by the view's scene cull;
    // they belong to its culling results).
    Vector3f lightDirection{0, 0, -1};
    const CullVisibleLists* viewVisibleLists = nullptr;
    bool forwardWithoutDualLightmaps = false;
    bool needsForwardLighting = false;
    bool cullLightsAndShadows = false;
    int renderPath = 1;
};

// Visible node indices per list.
struct CullVisibleLists {
    std::vector<int> indices[kCullNodeListCount];
    int TotalCount() const;
};

bool IsNodeVisible(const RendererSceneNode& node, const SceneCullingParameters& parameters);
// Keeps, in order, the indices whose node is visible.
void FilterVisibleNodes(std::vector<int>& indices, const CullNodeListView& list,
                        const SceneCullingParameters& parameters);
void CullSceneWithoutOcclusion(const SceneCullingParameters& parameters, CullVisibleLists& out);
// Occlusion culling; status 5 switches occlusion off in the parameters and falls back.
void CullSceneWithOcclusion(SceneCullingParameters& parameters, CullVisibleLists& out);
// The shadow casters of a directional light through the occlusion kit: receivers are the
// view's visible lists, casters the static objects and every node of lists 1 to 4. When the
// kit cannot answer, the shadow occlusion switch goes off and the planes cull instead.
void CullShadowCastersWithOcclusion(SceneCullingParameters& parameters, CullVisibleLists& out);
// Size of the kit's temporary work area for one shadow-caster query.
constexpr std::size_t kShadowCasterWorkAreaSize = 40960;
