#pragma once
// The one definition of the engine's Mesh the camera tests link: the camera library only
// declares it, so each test that needs a mesh object uses this one (two definitions of one
// class in a program break the one-definition rule, and fail to compile in one jumbo unit).

#include "Camera/IntermediateRenderer.h"
#include "Scene/BoundsMath.h"

// A sub-mesh count, bounds and a user list.
class Mesh {
public:
    int subMeshCount = 2;
    AABB bounds{Vector3f(1, 0, 0), Vector3f(1, 2, 3)};
    MeshUserList users;
};
