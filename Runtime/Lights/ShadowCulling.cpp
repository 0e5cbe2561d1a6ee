/*
 * Decides which renderers can cast a visible shadow for a light, and with which shaders they do
 * it. SetupShadowCullData turns a camera snapshot into planes, a fade sphere and layer distances.
 * CullShadowCasters then builds a volume from those planes and the light, culls the scene with it
 * and filters the resulting index lists per node. CollectShadowCasters turns the surviving indices
 * into casters and their drawable parts. The indices refer to the node lists of the scene
 * parameters in ShadowCullData, so the same data must be passed to both steps.
 */
#include "Lights/ShadowCulling.h"
#include "Lights/LightsInternal.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Core/Math/MatrixKernels.h"
#include "Lights/Light.h"
#include "Player/QualitySettings.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>

namespace {

// A vector too short to have a usable direction becomes zero instead of being divided by a tiny
// length.
Vector3f Normalized(const Vector3f& v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector3f(0, 0, 0);
}

// Corners shared by each pair of planes (0 left, 1 right, 2 bottom, 3 top, 4 near, 5 far) in
// the corner order of GetFrustumCornersFromMatrix.
bool SharedEdge(int a, int b, int& c0, int& c1) {
    // Each row lists one plane's four corners, and adjacent planes have two in common: left {0, 3,
    // 4, 7} and bottom {0, 1, 4, 5} share 0 and 4, the edge running from near to far.
    static const int kPlaneCorners[6][4] = {{0, 3, 4, 7}, {1, 2, 5, 6}, {0, 1, 4, 5},
                                            {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
    int found[2];
    int n = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (kPlaneCorners[a][i] == kPlaneCorners[b][j] && n < 2)
                found[n++] = kPlaneCorners[a][i];
    // Opposite planes, such as left and right, have no common corner and so no edge.
    if (n != 2)
        return false;
    c0 = found[0];
    c1 = found[1];
    return true;
}

} // namespace

// Shadows never reach past the camera's far plane; without a current quality setting the limit is
// 15.
float GetShadowDistanceForCamera(float farClip) {
    const QualitySetting* q = LightsInternal::CurrentQuality();
    return std::min(farClip, q != nullptr ? q->shadowDistance : 15.0f);
}

ShadowCameraInputs GetShadowCameraInputs(Camera& camera) {
    ShadowCameraInputs in;
    in.worldToClip = camera.GetWorldToClipMatrix();
    in.cameraToWorld = camera.GetCameraToWorldMatrix();
    in.worldToCamera = camera.GetWorldToCameraMatrix();
    in.nearClip = camera.GetProjectionNear();
    in.farClip = camera.GetProjectionFar();
    in.standardProjection = camera.GetProjectionWithNearFar(in.nearClip, in.farClip);
    in.position = camera.GetPosition();
    in.fieldOfView = camera.GetFov();
    const Rectf rect = camera.GetCameraTargetRect(false);
    in.viewportWidth = rect.width;
    in.viewportHeight = rect.height;
    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32,
              in.layerCullDistances);
    in.sphericalLayerCulling = camera.GetLayerCullSpherical();
    return in;
}

// The share of the shadow distance by which the fade sphere moves ahead of the camera. A narrower
// view moves it further: 60 degrees gives 0.4 * (1 - 60/180), about 0.267, and 180 degrees gives
// 0.
float GetShadowSphereOffsetFactor(float fieldOfView) {
    const float f = 1.0f - fieldOfView / 180.0f;
    if (f < 0.0f)
        return 0.0f;
    if (f > 1.0f)
        return 0.4f;
    return 0.4f * f;
}

// On a return of 0 the centre and distance are left untouched, so callers must fill in their
// defaults first.
int CalculateShadowFadeSphere(const ShadowCameraInputs& camera, Vector3f& center, float& distance) {
    const QualitySetting* q = LightsInternal::CurrentQuality();
    if (q == nullptr || q->shadowProjection == 0)
        return 0;
    center = camera.position;
    const float d = std::min(camera.farClip, q->shadowDistance);
    const float t = GetShadowSphereOffsetFactor(camera.fieldOfView);
    // The camera looks down its negative Z axis, so forward is the negated third column of its
    // matrix.
    const Vector3f forward(-camera.cameraToWorld[8], -camera.cameraToWorld[9],
                           -camera.cameraToWorld[10]);
    // The sphere's front stays at the shadow distance, since t * d + (1 - t) * d = d. With d = 150
    // and a 60 degree view, the centre lies 40 ahead and the radius is 110.
    center = center + forward * (t * d);
    distance = (1.0f - t) * d;
    return 1;
}

int CalculateLightShadowData(const ShadowCameraInputs& camera, float strength, Vector4f& L,
                             Vector4f& F) {
    const float d = GetShadowDistanceForCamera(camera.farClip);
    float r = d;
    Vector3f centre = camera.position;
    const int type = CalculateShadowFadeSphere(camera, centre, r);
    L.x = 1.0f - strength;
    if (r > 0.0f) {
        L.y = camera.farClip / d;
        // The fade takes up the last fifth of the shadow distance: distance * L.z + L.w is 0 at s
        // and 1 at r. With d = r = 100, s is 80, L.z is 0.05 and L.w is -4, so a distance of 90
        // gives 0.5.
        const float s = r - 0.2f * d;
        L.z = 1.0f / (r - s);
        L.w = -s * L.z;
    } else {
        // With no shadow distance the divisions above would be by zero; a slope of 0 and an offset
        // of 1 make the fade complete at every distance.
        L.y = INFINITY;
        L.z = 0.0f;
        L.w = 1.0f;
    }
    F = Vector4f(centre.x, centre.y, centre.z, float(type));
    return type;
}

// Fills every later step's input. The scene parameters are kept as a pointer, so they must outlive
// the culling and collecting that use this data.
void SetupShadowCullData(const ShadowCameraInputs& camera, Camera* cameraObject,
                         const Vector3f& viewPosition, int replacementShader, int replacementTag,
                         bool hasReplacementTag, const SceneCullingParameters* parameters,
                         ShadowCullData& out) {
    out.camera = cameraObject;
    out.viewportWidth = camera.viewportWidth;
    out.viewportHeight = camera.viewportHeight;
    out.shadowDistance = GetShadowDistanceForCamera(camera.farClip);
    out.projectionNear = camera.nearClip;
    out.projectionFar = camera.farClip;
    out.shadowDistanceFraction = out.shadowDistance / camera.farClip;
    out.viewPosition = viewPosition;
    out.viewDirection = Normalized(
        Vector3f(-camera.cameraToWorld[8], -camera.cameraToWorld[9], -camera.cameraToWorld[10]));
    out.worldToClip = camera.worldToClip;
    if (!InvertMatrix4x4_Full(out.worldToClip, out.clipToWorld))
        out.clipToWorld.SetIdentity();

    // An oblique or custom projection is culled with the camera's standard one.
    Vector3f corners[8];
    GetFrustumCornersFromMatrix(out.clipToWorld, corners);
    bool irregular = false;
    // In an ordinary perspective view, the ray from the eye through a near corner meets the far
    // corner at far / near times the length: near 0.3 and far 300 give 1000.
    const float ratio = camera.farClip / camera.nearClip;
    for (int i = 0; i < 4 && !irregular; ++i) {
        const Vector3f predicted = viewPosition + (corners[i] - viewPosition) * ratio;
        const float edge = SqrMagnitude(corners[i + 4] - corners[i]);
        // Both sides are squared, so 0.01 allows a miss of a tenth of the edge's length.
        irregular = SqrMagnitude(predicted - corners[i + 4]) > 0.01f * edge;
    }
    if (irregular) {
        // The inverse is recomputed along with the culling matrix, because the frustum corners
        // later taken from clipToWorld must belong to the same frustum as the planes. worldToClip
        // keeps the camera's own matrix.
        MultiplyMatrices4x4(camera.standardProjection, camera.worldToCamera, out.cullingMatrix);
        if (!InvertMatrix4x4_Full(out.cullingMatrix, out.clipToWorld))
            out.clipToWorld.SetIdentity();
    } else {
        out.cullingMatrix = out.worldToClip;
    }

    Vector3f centre(0, 0, 0);
    // Stays in place when there is no fade sphere; its square, 1e30, still fits in a float.
    float distance = 1e15f;
    out.fadeType = CalculateShadowFadeSphere(camera, centre, distance);
    out.fadeCenter = centre;
    out.fadeRadius = distance;
    out.fadeRadiusSquared = distance * distance;

    ExtractProjectionPlanes(out.cullingMatrix, out.shadowPlanes);
    out.farPlaneOffset = 0.0f;
    const Vector3f& dir = out.viewDirection;
    // Replaces the extracted far plane with one at the shadow distance, facing back to the viewer.
    // Inside is positive: with a distance of 50, a point 30 ahead gives 20 and one 60 ahead gives
    // -10.
    out.shadowPlanes[5].normal = dir * -1.0f;
    out.shadowPlanes[5].distance = Dot(dir, viewPosition) + out.shadowDistance;
    // Copied after the far plane is replaced, so both sets share the five other planes and differ
    // only in how far they reach: the shadow distance here, the camera's far clip there.
    std::copy(out.shadowPlanes, out.shadowPlanes + 6, out.viewPlanes);
    out.viewPlanes[5].distance = Dot(dir, viewPosition) + camera.farClip + out.farPlaneOffset;

    std::copy(camera.layerCullDistances, camera.layerCullDistances + 32, out.layerCullDistances);
    out.sphericalLayerCulling = camera.sphericalLayerCulling;
    out.sceneCullParameters = parameters;
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.hasReplacementTag = hasReplacementTag;
}

bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds) {
    // Without a fade sphere the range ends at a flat plane across the view, so that one plane is
    // enough.
    if (data.fadeType == 0)
        return TestPlanesAABB(&data.shadowPlanes[5], 1, bounds);
    const float d2 = SqrMagnitude(bounds.center - data.fadeCenter);
    // A box whose centre is inside the sphere must touch it, which saves the full box test.
    if (d2 < data.fadeRadiusSquared)
        return true;
    return IntersectAABBSphere(bounds, Sphere{data.fadeCenter, data.fadeRadius});
}

// Builds the region from which a caster can throw a shadow into the frustum: the frustum planes
// facing the light's far side, plus planes through the outline edges as seen from the light. The
// light argument is a direction for a directional light and a position otherwise.
void CalculateShadowCullPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& viewPosition, float nearScale, float farScale,
                               bool directional, const Vector3f& light, const bool skip[6],
                               ShadowCullVolume& out) {
    out.count = 0;
    bool faces[6];
    bool usable[6];
    for (int i = 0; i < 6; ++i) {
        Plane plane = frustum[i];
        if (directional) {
            // Normals point inward, so a negative product means the light leaves the view through
            // this plane and nothing beyond it can cast in. For light going straight down, the
            // bottom plane is kept and the top one dropped, which leaves casters above the view in
            // play.
            faces[i] = Dot(plane.normal, light) < 0.0f;
            usable[i] = true;
        } else {
            const float v = Dot(plane.normal, light) + plane.distance;
            faces[i] = v > -0.01f;
            // A light lying almost in the plane gives no reliable outline edge, so the plane takes
            // no part in the edge step below. It can still bound the volume: at v = -0.005 it is
            // kept and shifted by 0.005.
            usable[i] = !(v > -0.01f && v < 0.01f);
            // A plane the light is just outside of moves out to pass through the light; one
            // with the light inside stays: moved in to the light it would cut away the casters
            // between the light and the plane (a light inside the view cast no shadow at all).
            plane.distance -= std::min(v, 0.0f);
        }
        if (faces[i] && !skip[i]) {
            out.planes[out.count++] = plane;
            // Stopping at the limit is harmless to shadows: a missing plane only lets more casters
            // through.
            if (out.count == kMaxCullingPlanes)
                return;
        }
    }

    Vector3f corners[8];
    GetFrustumCornersFromMatrix(clipToWorld, corners);
    // The corners slide along their rays from the eye. CullShadowCasters passes 1 for the near
    // ones and the shadow distance fraction for the far ones, so a far clip of 1000 with shadows
    // to 50 uses 0.05.
    for (int i = 0; i < 4; ++i)
        corners[i] = viewPosition + (corners[i] - viewPosition) * nearScale;
    for (int i = 4; i < 8; ++i)
        corners[i] = viewPosition + (corners[i] - viewPosition) * farScale;

    int pairs[12][2];
    int pairCount = 0;
    // Going round the frustum makes each side adjacent to the next, so four side pairs plus four
    // for each of the two caps give its 12 edges.
    const int sides[4] = {0, 2, 1, 3}; // left, bottom, right, top
    for (int i = 0; i < 4; ++i) {
        pairs[pairCount][0] = sides[i];
        pairs[pairCount][1] = sides[(i + 1) % 4];
        ++pairCount;
    }
    for (int cap = 4; cap < 6; ++cap)
        for (int i = 0; i < 4; ++i) {
            pairs[pairCount][0] = cap;
            pairs[pairCount][1] = sides[i];
            ++pairCount;
        }

    for (int e = 0; e < pairCount; ++e) {
        const int a = pairs[e][0];
        const int b = pairs[e][1];
        // Only an edge between a kept and a dropped plane lies on the outline seen from the light.
        if (faces[a] == faces[b] || !usable[a] || !usable[b] || skip[a])
            continue;
        int c0, c1;
        if (!SharedEdge(a, b, c0, c1))
            continue;
        const Vector3f p0 = corners[c0];
        const Vector3f p1 = corners[c1];
        Vector3f normal;
        if (directional) {
            // Unit length keeps the later length check from depending on how long the edge is.
            const Vector3f edge = Normalized(p1 - p0);
            normal = Cross(edge, light);
        } else {
            // This normal belongs to the plane through both ends of the edge and the light itself.
            normal = Cross(p1 - p0, light - p0);
        }
        // A zero product (an edge pointing at the light) gives no plane.
        const float length = Magnitude(normal);
        if (length < 0.001f)
            continue;
        normal = normal / length;
        // Both normals point into the frustum, so their sum does too and shows which way the new
        // plane has to face.
        const Vector3f inside = frustum[a].normal + frustum[b].normal;
        if (Dot(normal, inside) < 0.0f)
            normal = normal * -1.0f;
        out.planes[out.count].normal = normal;
        // Puts the edge's first corner exactly on the plane.
        out.planes[out.count].distance = -Dot(normal, p0);
        if (++out.count == kMaxCullingPlanes)
            return;
    }
}

// The tests that need only the node and the camera; the light's own shape is tested by the caller.
bool IsShadowCasterNodeVisible(const RendererSceneNode& node, const ShadowCullData& data,
                               std::uint32_t mask, bool excludeLightmapped) {
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (excludeLightmapped && renderer->HasLightmapIndex())
        return false;
    // The range check comes before the shift, which is undefined for a negative layer or one above
    // 31.
    const int layer = int(node.layer);
    if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0)
        return false;
    const float distance = data.layerCullDistances[layer];
    // Zero means the layer has no distance limit of its own.
    if (distance == 0.0f)
        return true;
    // The spherical limit measures to the box's centre, whereas the flat limit below keeps a box
    // as long as part of it is in front of the plane.
    if (data.sphericalLayerCulling)
        return SqrMagnitude(node.bounds.center - data.viewPosition) <= distance * distance;
    Plane far = data.shadowPlanes[5];
    far.distance = Dot(data.viewDirection, data.viewPosition) + distance + data.farPlaneOffset;
    return TestPlanesAABB(&far, 1, node.bounds);
}

namespace {

// The finer spot test: the renderer's own box against the cone taken into the renderer's space,
// so a rotated caster whose world box reaches into the cone but which itself does not is left.
bool LocalBoundsInSpot(BaseRenderer& renderer, const Matrix4x4f& spotClip) {
    renderer.GetWorldAABB(); // brings a renderer marked dirty up to date
    Matrix4x4f toClip;
    // Planes extracted from a matrix lie in the space it maps from, here the renderer's local
    // space, so they can be tested against its unrotated local box.
    MultiplyMatrices4x4(spotClip, renderer.GetWorldMatrix(), toClip);
    Plane planes[6];
    ExtractProjectionPlanes(toClip, planes);
    return TestPlanesAABB(planes, 6, renderer.GetBaseData().localAABB);
}

} // namespace

void CullShadowCasters(const Light& light, const ShadowCullData& data, bool excludeLightmapped,
                       std::uint32_t cameraCullingMask, CullVisibleLists& out) {
    // Cleared before the early return, so a caller never sees indices left from another light.
    for (std::vector<int>& list : out.indices)
        list.clear();
    if (data.sceneCullParameters == nullptr)
        return;
    const bool directional = light.GetType() == kLightDirectional;
    const bool skip[6] = {false, false, false, false, false, false};
    ShadowCullVolume volume;
    CalculateShadowCullPlanes(data.shadowPlanes, data.clipToWorld, data.viewPosition, 1.0f,
                              data.shadowDistanceFraction, directional,
                              directional ? light.GetWorldDirection() : light.GetWorldPosition(),
                              skip, volume);
    // A copy, because the planes, layer mode and light direction set below belong to this light
    // alone; the scene's shared parameters stay unchanged.
    SceneCullingParameters params = *data.sceneCullParameters;
    std::copy(volume.planes, volume.planes + volume.count, params.planes);
    params.planeCount = volume.count;
    // Layer distances are left to IsShadowCasterNodeVisible, which measures them from the camera.
    params.layerCullMode = kLayerCullNone;
    if (directional)
        params.lightDirection = -light.GetWorldDirection(); // (0, 0, -1) in the light's space
    if (directional && params.useShadowOcclusion && params.occlusionData != nullptr)
        CullShadowCastersWithOcclusion(params, out);
    else
        CullSceneWithoutOcclusion(params, out);

    // A caster's layer must be enabled both in the light and in the camera.
    const std::uint32_t mask = light.GetCullingMask() & cameraCullingMask;
    Plane spotPlanes[6];
    Matrix4x4f spotClip;
    if (light.GetType() == kLightSpot) {
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0001f, light.GetRange());
        Matrix4x4f flip;
        // The light points along positive Z while the projection looks down negative Z, so Z is
        // flipped between the two matrices.
        flip.SetScale(Vector3f(1, 1, -1));
        Matrix4x4f view;
        MultiplyMatrices4x4(flip, light.GetWorldToLocalMatrix(), view);
        MultiplyMatrices4x4(projection, view, spotClip);
        ExtractProjectionPlanes(spotClip, spotPlanes);
    }
    for (int l = 0; l < kCullNodeListCount; ++l) {
        const CullNodeListView& nodes = params.lists[l];
        std::vector<int>& indices = out.indices[l];
        // Compacts the list in place; the write position never passes the read position. If the
        // middle one of {4, 7, 9} is rejected, the list becomes {4, 9}.
        std::size_t kept = 0;
        for (const int index : indices) {
            const RendererSceneNode& node = nodes.nodes[index];
            if (!IsShadowCasterNodeVisible(node, data, mask, excludeLightmapped))
                continue;
            if (light.GetType() == kLightPoint &&
                !IntersectAABBSphere(node.bounds,
                                     Sphere{light.GetWorldPosition(), light.GetRange()}))
                continue;
            // The world box goes first because it is cheap; only nodes that pass it pay for the
            // matrix product and plane extraction of the local test.
            if (light.GetType() == kLightSpot && (!TestPlanesAABB(spotPlanes, 6, node.bounds) ||
                                                  !LocalBoundsInSpot(*node.renderer, spotClip)))
                continue;
            indices[kept++] = index;
        }
        indices.resize(kept);
    }
}

namespace {

// The shader and sub-shader a material slot casts its shadow with; false when the slot casts
// none (no shader, or the replacement shader has no sub-shader for it).
bool ChooseCasterSubShader(Shader& own, Shader* replacement, const ShadowCullData& data,
                           Shader*& shader, int& subShader) {
    if (replacement == nullptr) {
        shader = &own;
        subShader = own.GetActiveSubShaderIndex();
        return true;
    }
    // A replacement shader without a tag applies to every material through its first sub-shader.
    if (!data.hasReplacementTag) {
        shader = replacement;
        subShader = 0;
        return true;
    }
    const Glazework::RuntimeShader* form = own.GetRuntimeShader();
    // The material's own shader supplies the tag value, and the replacement must have a sub-shader
    // with that same value. A shader without the tag casts nothing.
    const int value = form != nullptr ? form->GetTag(data.replacementTag, true) : -1;
    if (value == -1)
        return false;
    shader = replacement;
    subShader = replacement->GetSubShaderWithTagValue(data.replacementTag, value);
    return subShader >= 0;
}

} // namespace

// Appends to the casters and parts and only grows the bounds, so the caller decides when they
// start empty. The lists must come from CullShadowCasters with the same data.
void CollectShadowCasters(const Light& light, const ShadowCullData& data,
                          const CullVisibleLists& lists, MinMaxAABB& casterBounds,
                          std::vector<ShadowCasterInfo>& casters,
                          std::vector<ShadowCasterPart>& parts) {
    if (data.sceneCullParameters == nullptr)
        return;
    const SceneCullingParameters& params = *data.sceneCullParameters;
    Shader* replacement = data.replacementShader != 0
                              ? dynamic_cast<Shader*>(ResolveInstanceID(data.replacementShader))
                              : nullptr;
    const bool directional = light.GetType() == kLightDirectional;
    for (int l = 0; l < kCullNodeListCount; ++l) {
        for (const int index : lists.indices[l]) {
            const RendererSceneNode& node = params.lists[l].nodes[index];
            BaseRenderer& renderer = *node.renderer;
            // A caster owns the range of parts from first up to, but not including, the size after
            // its slots: with 5 parts already there and 2 added, it holds 5 to 7.
            const int first = int(parts.size());
            for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot) {
                auto* material =
                    dynamic_cast<Ondra::Material*>(ResolveInstanceID(renderer.GetMaterial(slot)));
                Shader* own = material != nullptr ? material->GetShader() : nullptr;
                Shader* shader = nullptr;
                int sub = 0;
                if (own == nullptr || !ChooseCasterSubShader(*own, replacement, data, shader, sub))
                    continue;
                // A slot whose sub-shader has no shadow caster pass has nothing to draw into the
                // shadow map.
                if (shader->GetShadowCasterPass(sub) == nullptr)
                    continue;
                parts.push_back(
                    ShadowCasterPart{renderer.GetSubsetIndex(slot), shader, sub, material});
            }
            if (int(parts.size()) == first)
                continue;
            // Holds pointers to the scene's node and its bounds, so the node lists must not be
            // moved or changed while the casters are in use.
            casters.push_back(ShadowCasterInfo{&node, &node.bounds, first, int(parts.size()), 1u});
            // A directional caster outside the view is still drawn but does not widen the bounds;
            // for other light types every caster counts.
            if (!directional || TestPlanesAABB(data.viewPlanes, 6, node.bounds)) {
                casterBounds.Encapsulate(node.bounds.center - node.bounds.extent);
                casterBounds.Encapsulate(node.bounds.center + node.bounds.extent);
            }
        }
    }
}
