// OndraEngine.GeometryUtility: the frustum planes of a camera or matrix and the box test.
#pragma once

#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Plane.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

class Camera;

class GeometryUtility : public System::Object {
    FERROX_CLASS(GeometryUtility, System::Object)
public:
    using Planes = ferrox::ArrayRef<Plane>;

    GeometryUtility() = default;
    // Six planes: left, right, bottom, top, near, far.
    static Planes CalculateFrustumPlanes(Camera* camera);
    static Planes CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix);
    static bool TestPlanesAABB(Planes planes, Bounds bounds);
};

} // namespace OndraEngine
