#pragma once
// Geometric routines on boxes, planes, rays and frustums shared by renderers, cameras,
// lights and shadows, and the routines that draw a mesh or clear the current target through
// the device. The box transform and inclusive overlap live in Scene/BoundsMath.h.

#include "Core/Math/AABB.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Scene/BoundsMath.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <vector>

class Matrix4x4f;
class VBO;
class Mesh;

struct MinMaxAABB {
    Vector3f min;
    Vector3f max;
    // Empty: min +inf, max -inf.
    MinMaxAABB();
    MinMaxAABB(const Vector3f& lo, const Vector3f& hi) : min(lo), max(hi) {}
    bool IsEmpty() const;
    void Encapsulate(const Vector3f& p);
    void GetCorners(Vector3f out[8]) const;
};

struct Plane {
    Vector3f normal;
    float distance;
    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};

struct Ray {
    Vector3f origin;
    Vector3f direction;
};

struct Sphere {
    Vector3f center;
    float radius;
};

extern const AABB kAABBZero;

// Centre/extents box routines.
float SqrDistance(const AABB& box, const Vector3f& p);
void GetCorners(const AABB& box, Vector3f out[8]);
bool Contains(const AABB& box, const Vector3f& p);
void Encapsulate(AABB& box, const Vector3f& p);
MinMaxAABB Union(const MinMaxAABB& a, const MinMaxAABB& b);
AABB ToAABB(const MinMaxAABB& box);
MinMaxAABB ToMinMaxAABB(const AABB& box);

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position,
                                     const Quaternionf& rotation);
AABB InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
bool IntersectAABBAABB(const AABB& a, const AABB& b); // strict
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
bool TestPlanesAABBMasked(const AABB& box, const Plane* planes, uint32_t mask);
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6]);
float DistanceBehindNearestPlane(const Vector3f& p, const Plane* planes, int count);
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* outT);
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane,
                           Vector3f* outPoint);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                          float* outT);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry, float* outExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

void GetFrustumCornersFromMatrix(const Matrix4x4f& inverseClip, Vector3f out[8]);
void InterpolateFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction,
                               Vector3f out[8]);
void CalculateSpotPyramid(float distance, float divisor, const Matrix4x4f& lightToWorld,
                          Vector3f out[5]);
// Sutherland-Hodgman against one plane. `newPoints` receives the intersection points (its
// count is in/out); returns whether any point was emitted.
bool ClipPolygonAgainstPlane(int pointCount, const Vector3f* points, const Plane& plane,
                             int& outCount, Vector3f* outPoints, int& newPointCount,
                             Vector3f* newPoints);
void CalculateClippedPolygonsScreenBounds(const Vector3f* points, const int* pointCounts,
                                          int polygonCount, const Plane& clipPlane,
                                          const Matrix4x4f& matrix, MinMaxAABB& inOutBox);
void ExtrudeClippedFrustumToBox(const Vector3f corners[8], const Vector3f& direction,
                                const MinMaxAABB& box, std::vector<Vector3f>& outPoints);
void CalculateBoundingSphereOfSlice(const Vector3f corners[8], Vector3f& outCenter,
                                    float& outRadius);
Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLTextureCoords,
                                           bool invertY);

// One sub-mesh of a mesh.
struct SubMeshRange {
    uint32_t firstIndexByte;
    uint32_t indexCount;
    int topology;
    uint32_t firstVertex;
    uint32_t vertexCount;
};

// What the draw routines ask of meshes, cameras and shaders (higher layers). A service slot
// (docs/SEAMS.md); the null services know no mesh, no camera and no clear shader.
class GfxDrawServices {
public:
    virtual ~GfxDrawServices() = default;
    // The mesh's buffer filled for the channels, or null.
    virtual VBO* GetSharedVBO(Mesh& mesh, uint32_t channelMask) = 0;
    virtual int GetSubMeshCount(const Mesh& mesh) = 0;
    virtual SubMeshRange GetSubMesh(const Mesh& mesh, int index) = 0;
    // The current camera's world-to-camera matrix; false when there is no current camera.
    virtual bool GetCurrentCameraWorldToCamera(Matrix4x4f& out) = 0;
    // Sends the object matrix with the device's inverse-scale handling.
    virtual void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType) = 0;
    // Applies pass `pass` of the built-in clear shader; false when there is no clear shader
    // or its active sub-shader has not exactly 8 passes.
    virtual bool ApplyClearShaderPass(int pass) = 0;
};
class NullGfxDrawServices : public GfxDrawServices {
public:
    VBO* GetSharedVBO(Mesh&, uint32_t) override { return nullptr; }
    int GetSubMeshCount(const Mesh&) override { return 0; }
    SubMeshRange GetSubMesh(const Mesh&, int) override { return SubMeshRange{0, 0, 0, 0, 0}; }
    bool GetCurrentCameraWorldToCamera(Matrix4x4f&) override { return false; }
    void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType) override;
    bool ApplyClearShaderPass(int) override { return false; }
};
ServiceSlot<GfxDrawServices>& GfxDrawServicesSlot();

void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex);
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex);
// Sub-mesh -1 draws every sub-mesh in order.
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix,
                 int subMeshIndex, int transformType);
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position,
                 const Quaternionf& rotation, int subMeshIndex);
void ClearCurrentRenderTarget(uint32_t clearFlags, const float color[4], float depth, int stencil);
void ClearWithQuad(uint32_t clearFlags, const float color[4]);
