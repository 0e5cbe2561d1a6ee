#pragma once
// Shadow culling data of a camera: the part of the view in which shadows exist (culling
// matrices and planes, shadow distance, the fade sphere of stable-fit shadows, per-layer
// cull distances), the receivers' fade values, the culling volume of a light and the
// shadow casters it finds among the scene's renderer nodes. Main thread only.

#include "Camera/RendererCulling.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/BoundsAndFrustum.h"

#include <cstdint>
#include <vector>

class Camera;
class Light;
class BaseRenderer;
class Shader;
namespace Ondra {
class Material;
}

struct ShadowCullData {
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingMatrix;
    Matrix4x4f worldToClip;
    Vector3f viewPosition{0, 0, 0};
    Vector3f viewDirection{0, 0, -1};
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool sphericalLayerCulling = false;
    float farPlaneOffset = 0.0f;
    Plane viewPlanes[6] = {};
    Plane shadowPlanes[6] = {};
    Vector3f fadeCenter{0, 0, 0};
    float fadeRadius = 1e15f;
    float fadeRadiusSquared = 1e30f;
    int fadeType = 0;
    float shadowDistance = 0.0f;
    float projectionNear = 0.3f;
    float projectionFar = 1000.0f;
    float shadowDistanceFraction = 0.0f;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    int replacementShader = 0;
    int replacementTag = 0;
    bool hasReplacementTag = false;
};

// The camera's inputs that shadow culling reads (kept apart from the camera so that tests and
// tools can state them directly).
struct ShadowCameraInputs {
    Matrix4x4f worldToClip;
    Matrix4x4f cameraToWorld;
    Matrix4x4f worldToCamera;
    Matrix4x4f standardProjection; // the camera's projection for its own near and far
    Vector3f position{0, 0, 0};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool sphericalLayerCulling = false;
};
ShadowCameraInputs GetShadowCameraInputs(Camera& camera);

// Shadow distance of a camera: min(far, the quality level's shadow distance).
float GetShadowDistanceForCamera(float farClip);

void SetupShadowCullData(const ShadowCameraInputs& camera, Camera* cameraObject,
                         const Vector3f& viewPosition, int replacementShader, int replacementTag,
                         bool hasReplacementTag, const SceneCullingParameters* parameters,
                         ShadowCullData& out);
// t = 0.4 x (1 - fov / 180), clamped to [0, 0.4].
float GetShadowSphereOffsetFactor(float fieldOfView);
// 1 when the fade sphere applies (stable fit), with the centre and distance moved; else 0.
int CalculateShadowFadeSphere(const ShadowCameraInputs& camera, Vector3f& center, float& distance);
// L (to _LightShadowData) and F (to ondra_ShadowFadeCenterAndType); returns the fade type.
int CalculateLightShadowData(const ShadowCameraInputs& camera, float strength, Vector4f& outL,
                             Vector4f& outF);
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds);

struct ShadowCullVolume {
    Plane planes[kMaxCullingPlanes];
    int count = 0;
};
// The culling volume of the view's planes towards a light (a direction for directional
// lights, a position otherwise). `clipToWorld` gives the frustum corners.
void CalculateShadowCullPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& viewPosition, float nearScale, float farScale,
                               bool directional, const Vector3f& lightVector, const bool skip[6],
                               ShadowCullVolume& out);

// The node filter of shadow casters (cast flag, lightmap, layer mask, layer cull distance).
bool IsShadowCasterNodeVisible(const RendererSceneNode& node, const ShadowCullData& data,
                               std::uint32_t mask, bool excludeLightmapped);
// Culls the shadow casters of a light into the five visible-index lists.
void CullShadowCasters(const Light& light, const ShadowCullData& data, bool excludeLightmapped,
                       std::uint32_t cameraCullingMask, CullVisibleLists& out);

// One renderer that casts a shadow: its parts are [firstPart, endPart) of the part list; bit n of
// the cascade mask tells whether it is drawn into cascade n.
struct ShadowCasterInfo {
    const RendererSceneNode* node = nullptr;
    const AABB* worldBounds = nullptr;
    int firstPart = 0;
    int endPart = 0;
    std::uint32_t cascadeMask = 1u;
};
// One sub-mesh of a caster, drawn with the shadow-caster pass of `subShaderIndex` of `shader`.
struct ShadowCasterPart {
    int subsetIndex = 0;
    Shader* shader = nullptr;
    int subShaderIndex = 0;
    Ondra::Material* material = nullptr;
};
// Turns the culled lists into casters and their parts: each material slot whose chosen
// sub-shader (the material's own, or the render's replacement shader) has a shadow-caster pass.
// Grows `casterBounds` by the casters a directional light's view sees (every caster otherwise).
void CollectShadowCasters(const Light& light, const ShadowCullData& data,
                          const CullVisibleLists& lists, MinMaxAABB& casterBounds,
                          std::vector<ShadowCasterInfo>& casters,
                          std::vector<ShadowCasterPart>& parts);
