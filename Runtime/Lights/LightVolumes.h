#pragma once
// The three light-volume meshes the light pre-pass draws light shapes with, for the built-in
// resource file: two spheres that enclose the unit sphere around the origin ("icosahedron.fbx",
// 20 faces; "icosphere.fbx", 80 faces) and a pyramid with its apex at the origin and its base
// corners at (+-1, +-1, 1) ("pyramid.fbx").

#include "Core/Math/Vector3.h"

#include <cstdint>
#include <vector>

class Mesh;

enum LightVolumeKind : int { kVolumeIcosahedron = 0, kVolumeIcosphere = 1, kVolumePyramid = 2 };

struct LightVolumeGeometry {
    std::vector<Vector3f> vertices;
    std::vector<std::uint32_t> triangles; // counter-clockwise seen from outside
};
LightVolumeGeometry MakeLightVolumeGeometry(int kind);
const char* GetLightVolumeMeshName(int kind);
// A new mesh named after its kind.
Mesh* CreateLightVolumeMesh(int kind);
