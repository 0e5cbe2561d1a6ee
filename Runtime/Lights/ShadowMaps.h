#pragma once
// Shadow maps: for one shadow-casting light and the camera being rendered, the map's size and
// format (quality level, light type, screen size, the video-memory budget), the cascades of
// directional lights, the casters culled and collected from the scene, one light camera per
// cascade, cube face or spot cone, and the casters drawn with their shadow-caster passes into
// a temporary render texture. Leaves the world-to-shadow matrices and the receivers' values.
// Main thread only.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/BoundsAndFrustum.h"

#include <vector>

class RenderTexture;
struct ActiveLight;
struct ShadowCasterInfo;
struct ShadowCullData;

// What a shadow map leaves for the receivers and the screen-space collection.
struct ShadowCascadeInfo {
    int cascadeCount = 1;
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    Vector4f splitSpheres[4];
    int resolutionShift = 0;
};

// 1, 2 and 4 stay; 3 becomes 2, above 4 becomes 4, below 1 becomes 1 (a warning once).
int ClampShadowCascadeCount(int count);
void CalculateShadowSplitDistances(float nearPlane, float farPlane, int cascades,
                                   float outDistances[5], float outFractions[5]);

struct ShadowMapSizeInput {
    int lightType = 1;
    float rectWidth = 0.0f; // the light's screen size in pixels
    float rectHeight = 0.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    int resolutionShift = 0;
    int maxTextureSize = 4096;
    int maxCubeMapSize = 2048;
    float videoMemoryMB = 256.0f;
    int cascadeCount = 1;
};
// Width and height before the memory budget.
void CalculateShadowMapSize(const ShadowMapSizeInput& in, int& width, int& height);
// Halves the size while the map's estimate reaches 30 % of the free video memory; false when a
// side falls below 5.
bool FitShadowMapToMemoryBudget(int& width, int& height, int format, bool cube, float videoMemoryMB,
                                long long usedBytes);

// Whether a caster's world bounds can shadow cascade `index` of a directional light's
// `cascades`: with stable fit, the bounds must reach the cascade's split circle in the light's
// right/up plane; with more than one cascade, they must not lie behind the cascade's culling
// volume (the view slice of the cascade extruded towards the light). Close fit with one
// cascade: always.
bool CasterTouchesCascade(const AABB& bounds, const ShadowCullData& data,
                          const ShadowCascadeInfo& cascades, int index, bool stableFit,
                          const Vector3f& lightDirection, const Vector3f& right,
                          const Vector3f& up);

// Each caster's cascade mask (bit n: drawn into cascade n of `cascades`, whose split distances
// and spheres are set): close fit with one cascade leaves every mask at 1; otherwise a bit is
// set when `CasterTouchesCascade` accepts the caster's bounds for that cascade.
void CalculateCascadeCasterMasks(std::vector<ShadowCasterInfo>& casters,
                                 const ShadowCascadeInfo& cascades, const ShadowCullData& data,
                                 const Vector3f& lightDirection, const Vector3f& right,
                                 const Vector3f& up);

// Stable fit: the view depth per unit of shadow distance at which the far corners of a camera
// with this projection reach the shadow fade sphere (1 when the projection has no inverse).
float CalculateStableFitRangeScale(const Matrix4x4f& projection, float farPlane, float fieldOfView);

// Renders the light's shadow map (null when it casts no shadow this frame); fills the four
// world-to-shadow matrices and the cascade information.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& light,
                               const MinMaxAABB& receiverBounds, Matrix4x4f outMatrices[4],
                               ShadowCascadeInfo& cascades);
