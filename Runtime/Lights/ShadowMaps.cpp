/*
 * Draws shadow casters as seen from a light into a temporary render texture and, for spot and
 * directional lights, gives the matrices that map world positions into it. RenderShadowMap runs
 * the whole path: it sets the cascade splits, sizes the map by screen coverage and free video
 * memory, collects the casters, then draws six cube faces, one spot view or up to four tiles. The
 * cascade mask of a caster links the steps, because RenderShadowCasters draws only casters whose
 * bit is set. Cascade spheres must be filled in before the directional masks are computed.
 */
#include "Lights/ShadowMaps.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/RendererSetup.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/MatrixKernels.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/ActiveLights.h"
#include "Lights/Light.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsInternal.h"
#include "Lights/ShadowCulling.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool g_WarnedCascadeCount = false;

// Smallest power of two not below v, at least 1 and at most 2^30: 1200 gives 2048, and 0 or a
// negative value gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

int ShadowProjectionParamsName() {
    // Interned on every call: the registry forgets its names when the engine shuts down and
    // hands out new IDs afterwards, so an ID kept in a static would go stale.
    FastPropertyName name;
    name.Init("_ShadowProjectionParams");
    return name.index;
}

void SetProjectionParams(float nearPlane, float farPlane) {
    const float v[4] = {0.0f, nearPlane, farPlane, 0.0f};
    PropertySheet::Global().SetVector(ShadowProjectionParamsName(), v);
}

// Draws the parts of all casters in one cascade, sorted so that parts sharing a pass and geometry
// follow each other and can be batched. The caller must have set the target, viewport and light
// camera. The view and world matrices found on entry are put back at the end.
void RenderShadowCasters(int cascade, const std::vector<ShadowCasterInfo>& casters,
                         const std::vector<ShadowCasterPart>& parts, const ShadowCullData& data) {
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.m_Data);
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, world.m_Data);
    device.SetInverseScale(1.0f);
    struct Key {
        std::uint64_t order;
        int caster;
        int part;
    };
    std::vector<Key> keys;
    for (std::size_t c = 0; c < casters.size(); ++c) {
        const ShadowCasterInfo& caster = casters[c];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        const AABB& bounds = renderer.GetWorldAABB();
        const Vector3f& p = bounds.center;
        // Depth of the bounds' centre through the view's culling matrix, not the light's. It only
        // orders casters with otherwise equal keys, so a coarse value is enough; a zero w counts
        // as depth 0.
        const Matrix4x4f& m = data.cullingMatrix;
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        float d = w != 0.0f ? std::max(z / w, 0.0f) : 0.0f;
        // Depth in 14 bits: 0.5 becomes 8191, and anything beyond 1 takes the largest value 16383.
        // Word 0 then holds the geometry identifier in its top 16 bits, the transform type in the
        // next two and the depth in the rest.
        const std::uint32_t depth = d > 1.0f ? 0x3FFFu : std::uint32_t(d * 16383.0f) & 0x3FFFu;
        const std::uint32_t word0 = ((renderer.GetGeometryIdentifier() & 0xFFFFu) << 16) |
                                    (std::uint32_t(renderer.GetTransformType() & 3) << 14) | depth;
        for (int part = caster.firstPart; part < caster.endPart; ++part) {
            // Materials whose caster pass reads the same values share one pass selection. The
            // key covers the material's own caster pass only, so a part drawn with another
            // (replacement) shader keys on its material.
            const ShadowCasterPart& p = parts[std::size_t(part)];
            Ondra::Material& material = *p.material;
            // The caster key is read just below, so the properties are built first if they do not
            // exist yet.
            if (material.GetPropertiesIfBuilt() == nullptr)
                material.BuildProperties();
            const std::uint32_t word1 = p.shader == material.GetShader()
                                            ? material.GetShadowCasterKey()
                                            : std::uint32_t(material.GetInstanceID());
            // The pass key takes the upper half and so outweighs geometry and depth. `c` and
            // `part` lead back to the caster and its part after sorting.
            keys.push_back(Key{(std::uint64_t(word1) << 32) | word0, int(c), part});
        }
    }
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return a.order < b.order; });
    BatchRenderer batcher;
    const ChannelAssigns* channels = nullptr;
    // All bits set cannot equal a masked state, whose low 14 bits are zero, so the first part
    // always selects its pass.
    std::uint64_t previous = ~0ull;
    std::uint32_t previousHash = 0;
    for (const Key& key : keys) {
        const ShadowCasterPart& part = parts[std::size_t(key.part)];
        const ShadowCasterInfo& caster = casters[std::size_t(key.caster)];
        BaseRenderer& renderer = *caster.node->renderer;
        ApplyRendererCustomProperties(renderer, part.material->GetInstanceID(),
                                      part.shader->GetInstanceID(), part.subShaderIndex);
        // Masks off the 14 depth bits: parts that differ only in depth keep the current pass and
        // may join one batch. A change of custom properties needs a new pass selection even when
        // the key is the same.
        const std::uint64_t state = key.order & 0xFFFFFFFFFFFFC000ull;
        if (state != previous || renderer.GetCustomPropertiesHash() != previousHash) {
            // Queued parts belong to the pass selected before, so they must be drawn before the
            // next one is set.
            batcher.Flush();
            channels = part.material->SetPassWithShaderForShadows(part.shader, part.subShaderIndex);
            previous = state;
            previousHash = renderer.GetCustomPropertiesHash();
        }
        // No channels means that no pass could be set up; the parts that follow with the same
        // state are skipped as well.
        if (channels == nullptr)
            continue;
        if (auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer)) {
            batcher.Add(batchable, part.subsetIndex, channels, renderer.GetWorldMatrix().m_Data,
                        renderer.GetTransformType());
        } else {
            // A renderer that cannot be batched draws at once with its own object matrix, so the
            // batch collected so far goes out first.
            batcher.Flush();
            SetupObjectMatrix(renderer.GetWorldMatrix(), renderer.GetTransformType());
            renderer.Render(part.subsetIndex, *channels);
        }
    }
    batcher.Flush();
    device.SetViewMatrix(view.m_Data);
    device.SetWorldMatrix(world.m_Data);
}

void SetLightCamera(const Matrix4x4f& projection, const Matrix4x4f& view) {
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection.m_Data);
    device.SetViewMatrix(view.m_Data);
    SetCameraWorldClipPlanes(device);
}

// Texels that no caster covers keep white and depth 1, the farthest value, and so hold no
// occluder.
void ClearTarget() {
    const float white[4] = {1, 1, 1, 1};
    GetGfxDevice().Clear(7, white, 1.0f, 0);
}

// Maps clip coordinates from -1..1 to 0..1 on all three axes, by halving and then adding a half:
// -1 gives 0, 0 gives 0.5 and 1 gives 1.
Matrix4x4f TextureSpace() {
    Matrix4x4f b;
    b.SetIdentity();
    b.Get(0, 0) = 0.5f;
    b.Get(1, 1) = 0.5f;
    b.Get(2, 2) = 0.5f;
    b.Get(0, 3) = 0.5f;
    b.Get(1, 3) = 0.5f;
    b.Get(2, 3) = 0.5f;
    return b;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

} // namespace

// Only 1, 2 and 4 have a split table and a tile layout. Other counts are mapped: 0 and below to 1,
// 3 to 2, and 5 and above to 4. The warning appears once, for the first unsupported count.
int ClampShadowCascadeCount(int count) {
    if (count == 1 || count == 2 || count == 4)
        return count;
    if (!g_WarnedCascadeCount) {
        g_WarnedCascadeCount = true;
        LogMessage("Shadow cascade count " + std::to_string(count) +
                       " is not 1, 2 or 4; using the nearest supported count.",
                   0, "", 0, kLogModeWarning, 0);
    }
    return count < 1 ? 1 : count == 3 ? 2 : 4;
}

// Fills all five entries whatever the count. With two cascades the second is twice as deep as the
// first; with four, each is twice as deep as the one before. From 0.3 to 40.3 in four cascades the
// distances are 0.3, 2.97, 8.3, 18.97 and 40.3.
void CalculateShadowSplitDistances(float nearPlane, float farPlane, int cascades,
                                   float distances[5], float fractions[5]) {
    static const float k1[] = {0.0f, 1.0f};
    static const float k2[] = {0.0f, 0.33333334f, 1.0f};
    static const float k4[] = {0.0f, 0.06666667f, 0.2f, 0.46666667f, 1.0f};
    cascades = ClampShadowCascadeCount(cascades);
    const float* table = cascades == 1 ? k1 : cascades == 2 ? k2 : k4;
    for (int i = 0; i <= cascades; ++i) {
        fractions[i] = table[i];
        distances[i] = nearPlane + (farPlane - nearPlane) * fractions[i];
    }
    // Unused entries grow by a tenth each, so the unused splits start at or beyond the far plane.
    // With one cascade the fractions go on as 1.1, 1.21 and 1.331.
    for (int i = cascades + 1; i < 5; ++i) {
        fractions[i] = fractions[i - 1] * 1.1f;
        distances[i] = distances[i - 1] * 1.1f;
    }
}

// Takes a size in pixels from the light's screen rectangle, or from the viewport for directional
// lights, rounds it up to a power of two, halves it once per resolution step and clamps it last. A
// spot rectangle of 400 x 300 gives 800, then 1024, and 512 at shift 1.
void CalculateShadowMapSize(const ShadowMapSizeInput& in, int& width, int& height) {
    const int shift = std::max(in.resolutionShift, 0);
    int size;
    const bool bigMemory = in.videoMemoryMB >= 480.0f;
    if (in.lightType == kLightSpot) {
        const float s = 2.0f * std::max(in.rectWidth, in.rectHeight);
        const int limit = std::min(bigMemory ? 2048 : 1024, in.maxTextureSize);
        size = std::clamp(NextPow2(int(s)) >> shift, 16, limit);
    } else if (in.lightType == kLightDirectional) {
        const int biggest = int(std::max(in.viewportWidth, in.viewportHeight));
        const float s = 3.8f * float(biggest);
        const int limit = std::min(bigMemory ? 4096 : 2048, in.maxTextureSize);
        // Since the clamp follows the shift, high settings can end up equal: a 1920 pixel wide
        // viewport gives 7296, then 8192, so under a limit of 4096 both shift 0 and shift 1 yield
        // 4096.
        size = std::clamp(NextPow2(int(s)) >> shift, 32, limit);
    } else if (in.lightType == kLightPoint) {
        const float s = std::max(in.rectWidth, in.rectHeight);
        const int limit = std::min(bigMemory ? 1024 : 512, in.maxCubeMapSize);
        size = std::clamp(NextPow2(int(s)) >> shift, 16, limit);
    } else {
        size = 128;
    }
    width = size;
    // Two cascades lie side by side, so half the height keeps their tiles square: 2048 x 1024
    // holds two tiles of 1024 x 1024.
    height = in.cascadeCount == 2 ? size / 2 : size;
}

// Halves both sides until the estimated size in KB is below the budget, and returns false once a
// side drops under 5. Width and height are changed even then, so the caller must not use them
// after a failure.
bool FitShadowMapToMemoryBudget(int& width, int& height, int format, bool cube, float videoMemoryMB,
                                long long usedBytes) {
    const long long used = usedBytes / 1024;
    // The budget is 30 percent of the video memory still free: with 512 MB in total and 112 MB
    // used, about 120 MB. When usage exceeds the total it is negative, the loop cannot meet it,
    // and the result is false.
    const long long budget = (long long)(float((long long)(videoMemoryMB * 1024.0f) - used) * 0.3f);
    while (width >= 5 && height >= 5 &&
           RenderTexture::EstimateMemorySize(width, height, 1, format,
                                             RenderTexture::DepthFormatFromBits(16), cube ? 4 : 2,
                                             false) /
                   1024 >=
               budget) {
        width /= 2;
        height /= 2;
    }
    return width >= 5 && height >= 5;
}

// Tells whether a caster can throw a shadow into cascade `index`. It errs towards true, as a
// caster kept in vain costs only a draw, while one dropped wrongly loses its shadow.
bool CasterTouchesCascade(const AABB& bounds, const ShadowCullData& data,
                          const ShadowCascadeInfo& cascades, int index, bool stableFit,
                          const Vector3f& lightDirection, const Vector3f& right,
                          const Vector3f& up) {
    const int count = cascades.cascadeCount;
    if (!stableFit && count <= 1)
        return true;
    if (stableFit) {
        const Vector4f& sphere = cascades.splitSpheres[index];
        const Vector3f centre(sphere.x, sphere.y, sphere.z);
        const float radius = std::sqrt(std::max(sphere.w, 0.0f));
        const Vector3f d = bounds.center - centre;
        // Compares only the distance across the light's direction, since a caster may stand
        // anywhere along it. With sphere.w at 100 the radius is 10, and a box with extent (3, 4,
        // 0) adds 5, so the box is dropped when its centre is more than 15 away sideways.
        const float dx = Dot(d, right), dy = Dot(d, up);
        if (std::sqrt(dx * dx + dy * dy) > radius + Magnitude(bounds.extent))
            return false;
    }
    if (count <= 1)
        return true;
    // The view slice of the cascade: the near plane moved to the cascade's near distance,
    // the far plane (at the shadow distance) to its far distance.
    const float cascadeNear = cascades.splitDistances[index];
    const float cascadeFar = cascades.splitDistances[index + 1];
    Plane planes[6];
    std::copy(data.shadowPlanes, data.shadowPlanes + 6, planes);
    // Planes 4 and 5 are the near and far ends. For a slice from 8.3 to 18.97 in a view from 0.3
    // to 40.3, the near plane moves 8 forward and the far plane 21.33 back.
    planes[4].distance -= cascadeNear - data.projectionNear;
    planes[5].distance += cascadeFar - data.shadowDistance;
    // Only the ends where two cascades meet stay unskipped: the first cascade has no near limit,
    // the last no far limit, and the four sides are left out for every cascade.
    bool skip[6] = {true, true, true, true, index == 0, index == count - 1};
    ShadowCullVolume volume;
    CalculateShadowCullPlanes(planes, data.clipToWorld, data.viewPosition,
                              cascadeNear / data.projectionNear, cascadeFar / data.projectionFar,
                              true, lightDirection, skip, volume);
    return TestPlanesAABB(volume.planes, volume.count, bounds);
}

// Bit c of a mask is set when the caster may reach cascade c, so one needed in cascades 0 and 2
// gets 5. A mask of 0 keeps the caster out of every cascade. Under stable fit the split spheres
// must already hold their final values.
void CalculateCascadeCasterMasks(std::vector<ShadowCasterInfo>& casters,
                                 const ShadowCascadeInfo& cascades, const ShadowCullData& data,
                                 const Vector3f& lightDirection, const Vector3f& right,
                                 const Vector3f& up) {
    const QualitySetting* quality = LightsInternal::CurrentQuality();
    const bool stableFit = quality != nullptr && quality->shadowProjection == 1;
    const int count = std::clamp(cascades.cascadeCount, 1, 4);
    if (!stableFit && count == 1)
        return; // every caster keeps mask 1
    for (ShadowCasterInfo& caster : casters) {
        std::uint32_t mask = 0;
        for (int c = 0; c < count; ++c)
            if (CasterTouchesCascade(*caster.worldBounds, data, cascades, c, stableFit,
                                     lightDirection, right, up))
                mask |= 1u << c;
        caster.cascadeMask = mask;
    }
}

// Gives the depth, as a fraction of the shadow distance, at which the view's corner rays leave a
// sphere centred t ahead of the eye with radius 1 - t. Returns 1 when the far plane is not
// positive, the projection cannot be inverted or the corner is degenerate.
float CalculateStableFitRangeScale(const Matrix4x4f& projection, float farPlane,
                                   float fieldOfView) {
    Matrix4x4f inverse;
    if (!(farPlane > 0.0f) || !InvertMatrix4x4_Full(projection, inverse))
        return 1.0f;
    // The far top-right corner of the view in camera space.
    const float x = inverse[0] + inverse[4] + inverse[8] + inverse[12];
    const float y = inverse[1] + inverse[5] + inverse[9] + inverse[13];
    const float z = inverse[2] + inverse[6] + inverse[10] + inverse[14];
    const float w = inverse[3] + inverse[7] + inverse[11] + inverse[15];
    const Vector3f corner =
        std::fabs(w) > 1e-7f ? Vector3f(x / w, y / w, z / w) : Vector3f(0, 0, 0);
    // The corner ray's length per unit of view depth: 1 along the view axis, and larger the wider
    // the view.
    const float s = Magnitude(corner) / farPlane;
    if (!(s > 0.0f))
        return 1.0f;
    const float t = GetShadowSphereOffsetFactor(fieldOfView);
    // Positive root k of s²k² - 2tk + t² = (1 - t)². With a square 90 degree view, t is 0.2 and s²
    // is 3, which gives about 0.52. For s = 1 the result is exactly 1.
    return (t + std::sqrt(t * t + s * s * (1.0f - 2.0f * t))) / (s * s);
}

// Returns null when there is nothing to shadow, no caster or no room for a map; a map already
// taken from the pool is released first. Otherwise the returned map is still taken from the pool.
// For a point light matrices[0] is not written.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& active,
                               const MinMaxAABB& receivers, Matrix4x4f matrices[4],
                               ShadowCascadeInfo& cascades) {
    if (receivers.IsEmpty())
        return nullptr;
    const Light& light = *active.light;
    const LightRenderCaps& caps = GetLightRenderCaps();
    const QualitySetting* quality = LightsInternal::CurrentQuality();
    const int type = light.GetType();
    Camera* camera = data.camera;
    const bool orthographic = camera != nullptr && camera->GetOrthographic();

    // The shift counts halvings, so setting 3 keeps the full size and setting 0 divides it by
    // eight.
    cascades.resolutionShift = 3 - std::clamp(light.GetShadowResolution(), 0, 3);
    cascades.cascadeCount = 1;
    if (type == kLightDirectional && !orthographic) {
        if (caps.collectShadowsInScreenSpace && quality != nullptr)
            cascades.cascadeCount = ClampShadowCascadeCount(quality->shadowCascades);
        CalculateShadowSplitDistances(data.projectionNear, data.shadowDistance,
                                      cascades.cascadeCount, cascades.splitDistances,
                                      cascades.splitFractions);
    } else {
        CalculateShadowSplitDistances(data.projectionNear, data.shadowDistance, 1,
                                      cascades.splitDistances, cascades.splitFractions);
    }
    const float inf = std::numeric_limits<float>::infinity();
    // No squared distance is below minus infinity, so a split that stays unused contains no point.
    // The cascades in use are overwritten in the directional branch.
    for (Vector4f& s : cascades.splitSpheres)
        s = Vector4f(0, 0, 0, -inf);
    for (int i = cascades.cascadeCount; i < 4; ++i)
        matrices[i].SetZero();

    const bool cube = type == kLightPoint;
    if (cube && !gGraphicsCaps.hasRenderToCubemap)
        return nullptr;
    int format = 0;
    if (!cube) {
        // The exception for spot lights matches the one in SetShadowKeywords: the map's format and
        // the shader variant have to agree.
        const bool native = gGraphicsCaps.hasNativeShadowMaps &&
                            !(type == kLightSpot && caps.nativeShadowMapsForSpotsUnusable);
        format = native ? 3 : 1;
    }
    ShadowMapSizeInput size;
    size.lightType = type;
    // The rectangle is a share of the viewport: a width of 0.5 in a 1920 pixel viewport counts as
    // 960 pixels.
    size.rectWidth = active.screenRect.width * data.viewportWidth;
    size.rectHeight = active.screenRect.height * data.viewportHeight;
    size.viewportWidth = data.viewportWidth;
    size.viewportHeight = data.viewportHeight;
    size.resolutionShift = cascades.resolutionShift;
    size.maxTextureSize = gGraphicsCaps.maxTextureSize;
    size.maxCubeMapSize = gGraphicsCaps.maxCubeMapSize;
    size.videoMemoryMB = float(gGraphicsCaps.videoMemoryMB);
    size.cascadeCount = cascades.cascadeCount;
    int width = 0, height = 0;
    CalculateShadowMapSize(size, width, height);
    if (!FitShadowMapToMemoryBudget(width, height, format, cube, size.videoMemoryMB,
                                    RenderTexture::GetTotalMemory()))
        return nullptr;

    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* map =
        pool->GetTemporary(width, height, RenderTexture::DepthFormatFromBits(16), format,
                           cube ? kTempFlagCube : 0, kRTReadWriteLinear, 1);
    if (map == nullptr)
        return nullptr;
    // Formats 0 and 1 keep filter mode 0; only a format 3 map can be filtered.
    const bool bilinear = format == 3 && !caps.shadowMapsPointFiltered &&
                          (caps.collectShadowsInScreenSpace || light.GetShadowType() == 2);
    map->SetFilterMode(bilinear ? 1 : 0);
    map->ApplySettings();
    // A pooled texture may already exist on the device, so it is created only when needed.
    if (!map->IsCreated() && !map->Create()) {
        pool->Release(map);
        return nullptr;
    }

    CullVisibleLists lists;
    // Forward rendering without dual lightmaps draws lightmapped objects with their shadows
    // baked in, so they cast none in real time.
    const bool excludeLightmapped = data.sceneCullParameters != nullptr &&
                                    data.sceneCullParameters->forwardWithoutDualLightmaps;
    CullShadowCasters(light, data, excludeLightmapped,
                      camera != nullptr ? camera->GetCullingMask() : 0xFFFFFFFFu, lists);
    std::vector<ShadowCasterInfo> casters;
    std::vector<ShadowCasterPart> parts;
    MinMaxAABB casterBounds;
    if (data.sceneCullParameters != nullptr)
        CollectShadowCasters(light, data, lists, casterBounds, casters, parts);
    if (casters.empty()) {
        pool->Release(map);
        return nullptr;
    }
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    // Casters may exist while none of them grew the bounds. The receivers then stand in, because
    // the depth range below needs bounds that are not empty.
    if (casterBounds.IsEmpty())
        casterBounds = receivers;
    const Vector3f forward = light.GetWorldDirection();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const int biasIndex = LightsInternal::BuiltinVector("ondra_LightShadowBias");

    if (cube) {
        const Vector3f p = light.GetWorldPosition();
        LightsInternal::SetBuiltinVector("_LightPositionRange",
                                         Vector4f(p.x, p.y, p.z, 1.0f / light.GetRange()));
        // In the order of the face index given to SetActive; both tables must keep the same order.
        static const Vector3f kTargets[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                             {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        static const Vector3f kUps[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1},
                                         {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
        // The near plane shrinks with small ranges: range 10 gives 0.01 to 10.1, and range 0.5
        // gives 0.005 to 0.505.
        const float nearPlane = std::min(0.01f, 0.01f * light.GetRange());
        const float farPlane = 1.01f * light.GetRange();
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
        for (int face = 0; face < 6; ++face) {
            RenderTexture::SetActive(map, 0, face);
            ClearTarget();
            // The view looks along its negative z axis, so z points away from the face. The axes
            // form the rows of the rotation, and the negated dot products move the light to the
            // origin.
            const Vector3f z = kTargets[face] * -1.0f;
            const Vector3f y = kUps[face];
            const Vector3f x = Cross(y, z);
            Matrix4x4f view;
            view.SetIdentity();
            for (int c = 0; c < 3; ++c) {
                view.Get(0, c) = x[c];
                view.Get(1, c) = y[c];
                view.Get(2, c) = z[c];
            }
            view.Get(0, 3) = -Dot(x, p);
            view.Get(1, 3) = -Dot(y, p);
            view.Get(2, 3) = -Dot(z, p);
            SetLightCamera(projection, view);
            SetProjectionParams(nearPlane, farPlane);
            Plane planes[6];
            ExtractProjectionPlanes(Multiply(projection, view), planes);
            // Bit 0 is used anew for each face. Only the four side planes are tested, and a caster
            // that spans an edge between faces is drawn into each of them.
            for (ShadowCasterInfo& caster : casters)
                caster.cascadeMask = TestPlanesAABB(planes, 4, caster.node->bounds) ? 1u : 0u;
            RenderShadowCasters(0, casters, parts, data);
        }
    } else if (type != kLightDirectional) {
        RenderTexture::SetActive(map);
        ClearTarget();
        // The light shines along its local positive z axis while the view looks along negative z,
        // hence the mirrored axis.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1, 1, -1));
        const Matrix4x4f view = Multiply(flip, light.GetWorldToLocalMatrix());
        Matrix4x4f projection;
        const float nearPlane = 0.04f * light.GetRange();
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), nearPlane, light.GetRange());
        SetLightCamera(projection, view);
        if (biasIndex >= 0)
            values.SetVectorParam(biasIndex, Vector4f(light.GetShadows().m_Bias, 0, 0, 0));
        // Takes a world position to texture coordinates and depth in 0..1 after the division by w.
        matrices[0] = Multiply(TextureSpace(), Multiply(projection, view));
        SetProjectionParams(nearPlane, light.GetRange());
        RenderShadowCasters(0, casters, parts, data);
    } else {
        RenderTexture::SetActive(map);
        ClearTarget();
        const int n = cascades.cascadeCount;
        // Four cascades form a grid of 2 x 2, two a row and one the whole map.
        const int columns = n == 2 || n == 4 ? 2 : 1;
        const int rows = n == 4 ? 2 : 1;
        const int tileW = width / columns;
        const int tileH = height / rows;
        const Vector3f right =
            light.GetLocalToWorldMatrixNoScale().MultiplyVector3(Vector3f(1, 0, 0));
        const Vector3f up = light.GetLocalToWorldMatrixNoScale().MultiplyVector3(Vector3f(0, 1, 0));
        const bool stable = quality != nullptr && quality->shadowProjection == 1;
        // Casters and receivers together set the depth range, so that an object between the light
        // and the slice is not cut off by the near plane.
        MinMaxAABB all = casterBounds;
        all.Encapsulate(receivers.min);
        all.Encapsulate(receivers.max);
        Vector3f allCorners[8];
        all.GetCorners(allCorners);
        const float farClip = data.projectionFar, nearClip = data.projectionNear;
        // One light camera per cascade first: the caster masks read every cascade's split.
        struct LightCamera {
            bool valid = false;
            Matrix4x4f projection, view;
            float nearPlane = 0.0f, farPlane = 0.0f;
        };
        LightCamera cameras[4];
        // Stable fit reaches as deep as the fade sphere around the view's far corners.
        const float rangeScale =
            stable && camera != nullptr
                ? CalculateStableFitRangeScale(camera->GetProjectionWithNearFar(nearClip, farClip),
                                               farClip, camera->GetFov())
                : 1.0f;
        for (int c = 0; c < n; ++c) {
            // Share of the camera's near to far range that shadows cover. With near 0.3, far
            // 1000.3, a shadow distance of 40.3 and scale 1 it is 0.04, so the last of four
            // cascades runs from about 0.0187 to 0.04 of the frustum.
            const float f = (data.shadowDistance * rangeScale - nearClip) / (farClip - nearClip);
            Vector3f corners[8];
            GetFrustumCornersFromMatrix(data.clipToWorld, corners);
            Vector3f slice[8];
            InterpolateFrustumCorners(corners, f * cascades.splitFractions[c],
                                      f * cascades.splitFractions[c + 1], slice);
            Vector3f centre;
            float halfWidth, halfHeight;
            float depthMin = std::numeric_limits<float>::infinity();
            float depthMax = -std::numeric_limits<float>::infinity();
            bool valid = f > 1e-5f;
            if (valid && stable) {
                float radius = 0.0f;
                // A sphere keeps its size when the camera turns, so the texels keep their size in
                // the world too.
                CalculateBoundingSphereOfSlice(slice, centre, radius);
                cascades.splitSpheres[c] = Vector4f(centre.x, centre.y, centre.z, radius * radius);
                halfWidth = halfHeight = radius;
            } else if (valid) {
                std::vector<Vector3f> points;
                // The tight fit covers only the part of the slice that meets the receivers,
                // measured along the light's axes. No points means that nothing in this slice can
                // receive a shadow.
                ExtrudeClippedFrustumToBox(slice, forward, receivers, points);
                valid = !points.empty();
                float minR = std::numeric_limits<float>::infinity(), maxR = -minR;
                float minU = minR, maxU = -minR;
                for (const Vector3f& p : points) {
                    minR = std::min(minR, Dot(p, right));
                    maxR = std::max(maxR, Dot(p, right));
                    minU = std::min(minU, Dot(p, up));
                    maxU = std::max(maxU, Dot(p, up));
                    depthMin = std::min(depthMin, Dot(p, forward));
                    depthMax = std::max(depthMax, Dot(p, forward));
                }
                const float fr = 0.5f * (minR + maxR), fu = 0.5f * (minU + maxU);
                centre = right * fr + up * fu;
                halfWidth = 0.5f * (maxR - minR);
                halfHeight = 0.5f * (maxU - minU);
                // The tight fit has no sphere, so the squared radius is made large enough to take
                // in everything.
                cascades.splitSpheres[c] = Vector4f(0, 0, 0, 1e18f);
            }
            // The cascade draws nothing and its tile stays cleared; the other cascades are not
            // affected.
            if (!valid) {
                matrices[c].SetIdentity();
                cascades.splitSpheres[c] = Vector4f(0, 0, 0, 1e18f);
                continue;
            }
            for (const Vector3f& corner : allCorners) {
                depthMin = std::min(depthMin, Dot(corner, forward));
                depthMax = std::max(depthMax, Dot(corner, forward));
            }
            // Snap the centre to whole texels along the light's right and up axes.
            const double texelR = 2.0 * halfWidth / double(tileW);
            const double texelU = 2.0 * halfHeight / double(tileH);
            double cr = Dot(centre, right), cu = Dot(centre, up);
            if (texelR > 0.0)
                cr -= std::fmod(cr, texelR);
            if (texelU > 0.0)
                cu -= std::fmod(cu, texelU);
            // For depths from 10 to 30, hd is 10 and the camera stands at 9. The near plane at 1
            // then falls on depth 10, and the far plane at 22 on depth 31, a small margin behind
            // the last corner.
            const float hd = 0.5f * (depthMax - depthMin);
            const float midDepth = 0.5f * (depthMax + depthMin);
            const Vector3f position =
                right * float(cr) + up * float(cu) + forward * (midDepth - 1.1f * hd);
            const float nearPlane = 0.1f * hd;
            const float farPlane = 2.2f * hd;
            Matrix4x4f projection;
            projection.SetOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane,
                                farPlane);
            Matrix4x4f frame;
            // `frame` places the camera in the world, looking along the light's direction; its
            // inverse is the view matrix.
            frame.SetPositionAndAxes(position, right, up, forward * -1.0f);
            LightCamera& cascadeCamera = cameras[c];
            cascadeCamera.valid = true;
            cascadeCamera.projection = projection;
            InvertMatrix4x4_Full(frame, cascadeCamera.view);
            cascadeCamera.nearPlane = nearPlane;
            cascadeCamera.farPlane = farPlane;
        }
        CalculateCascadeCasterMasks(casters, cascades, data, forward, right, up);
        for (int c = 0; c < n; ++c) {
            const LightCamera& cascadeCamera = cameras[c];
            if (!cascadeCamera.valid)
                continue;
            const Matrix4x4f& projection = cascadeCamera.projection;
            const Matrix4x4f& view = cascadeCamera.view;
            SetLightCamera(projection, view);
            // Read after SetLightCamera, so it belongs to this cascade. It scales the bias to the
            // projection's depth: bias 0.05 with a p22 of -0.1 gives 0.005.
            const float p22 = device.GetDeviceProjectionMatrix()[10];
            if (biasIndex >= 0)
                values.SetVectorParam(biasIndex,
                                      Vector4f(-light.GetShadows().m_Bias * p22, 1, 0, 0));
            SetProjectionParams(cascadeCamera.nearPlane, cascadeCamera.farPlane);
            const int column = c % columns, row = c / columns;
            Matrix4x4f tile;
            tile.SetIdentity();
            // Shrinks the 0..1 square to the cascade's tile: with four cascades, cascade 3 is in
            // column 1 and row 1 and covers 0.5..1 on both axes.
            tile.Get(0, 0) = 1.0f / float(columns);
            tile.Get(1, 1) = 1.0f / float(rows);
            tile.Get(0, 3) = float(column) / float(columns);
            tile.Get(1, 3) = float(row) / float(rows);
            matrices[c] = Multiply(tile, Multiply(TextureSpace(), Multiply(projection, view)));
            // A single cascade leaves a border of one texel at its cleared value, so no caster
            // reaches the edge of the map.
            if (n == 1)
                device.SetViewport(column * tileW + 1, row * tileH + 1, tileW - 2, tileH - 2);
            else
                device.SetViewport(column * tileW, row * tileH, tileW, tileH);
            RenderShadowCasters(c, casters, parts, data);
        }
    }
    device.SetWireframe(wireframe);
    return map;
}
