/*
 * Turns a camera or matrix into frustum planes and tests a box against planes, leaving the
 * arithmetic to two engine calls bound by their full script signatures. The camera form multiplies
 * the camera's two matrices and passes the product to the matrix form, so both end in the same
 * extraction. The resulting array can go straight into the box test, and nothing is kept between
 * calls.
 */
#include "engine-api/Drawing/GeometryUtility.h"

#include "engine-api/Camera/Camera.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

struct AABB;

namespace OndraEngine {

namespace {
namespace GeometryCalls {
using ferrox::InternalCall;
constinit InternalCall<void(System::Array*, const float*)> s_ExtractPlanes{
    "OndraEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(OndraEngine.Plane[],"
    "OndraEngine.Matrix4x4&)"};
constinit InternalCall<bool(System::Array*, const ::AABB*)> s_TestPlanesAABB{
    "OndraEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB(OndraEngine.Plane[],"
    "OndraEngine.Bounds&)"};
} // namespace GeometryCalls
} // namespace

GeometryUtility::Planes GeometryUtility::CalculateFrustumPlanes(Camera* camera) {
    if (camera == nullptr)
        ferrox::Throw<System::NullReferenceException>("");
    // Projection stands on the left, so a world point goes to camera space first and to clip space
    // second; the planes therefore come out in world space.
    return CalculateFrustumPlanes(camera->get_projectionMatrix() *
                                  camera->get_worldToCameraMatrix());
}

GeometryUtility::Planes GeometryUtility::CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix) {
    // The engine call returns nothing and fills this array in place, so it must exist beforehand
    // with a slot for each of the six planes.
    Planes planes = Planes::New(6);
    // The call receives the address of the first element and reads on from there, so the matrix
    // must stay one unbroken run of floats beginning at m00.
    GeometryCalls::s_ExtractPlanes(planes.Get(), &worldToProjectionMatrix.m00);
    return planes;
}

bool GeometryUtility::TestPlanesAABB(Planes planes, Bounds bounds) {
    // The script bounds (centre, extents) have the engine box's layout.
    return GeometryCalls::s_TestPlanesAABB(planes.Get(), reinterpret_cast<const ::AABB*>(&bounds));
}

FERROX_DESCRIBE(GeometryUtility) {
    // The cast picks one overload; both go under the same script name and differ by parameter
    // type.
    builder.Def<static_cast<Planes (*)(Camera*)>(&GeometryUtility::CalculateFrustumPlanes)>(
        "CalculateFrustumPlanes", ferrox::kMethodStatic);
    builder.Def<static_cast<Planes (*)(Matrix4x4)>(&GeometryUtility::CalculateFrustumPlanes)>(
        "CalculateFrustumPlanes", ferrox::kMethodStatic);
    FERROX_METHOD(builder, TestPlanesAABB, ferrox::kMethodStatic);
}

} // namespace OndraEngine
