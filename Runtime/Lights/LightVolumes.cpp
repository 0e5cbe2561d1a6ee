/*
 * Generates the light-volume shapes in code. Both sphere kinds start as an icosahedron with its
 * corners on the unit sphere, the finer kind is subdivided once, and both are then scaled up until
 * their flat faces clear that sphere; the pyramid is a fixed table that skips these steps.
 * CreateLightVolumeMesh puts the result into a new Mesh under the name that the built-in resource
 * lookup also uses.
 */
#include "Lights/LightVolumes.h"

#include "Meshes/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

LightVolumeGeometry Icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    LightVolumeGeometry g;
    g.vertices = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    g.triangles = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                   4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                   6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    // The raw corners lie about 1.902 from the origin, the length of (1, 1.618, 0); dividing by
    // that puts them at distance 1, like the points Subdivide adds.
    for (Vector3f& v : g.vertices)
        v = v / Magnitude(v);
    return g;
}

LightVolumeGeometry Subdivide(const LightVolumeGeometry& in) {
    LightVolumeGeometry out;
    out.vertices = in.vertices;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
        // Two faces share an edge and walk it in opposite directions, so the ends are ordered to
        // give one key: (5, 11) and (11, 5) find the same midpoint. The icosphere gets 42 vertices
        // this way instead of 72.
        const auto key = std::minmax(a, b);
        auto it = middles.find(key);
        if (it != middles.end())
            return it->second;
        Vector3f m = (out.vertices[a] + out.vertices[b]) * 0.5f;
        m = m / Magnitude(m);
        out.vertices.push_back(m);
        const std::uint32_t index = std::uint32_t(out.vertices.size() - 1);
        middles.emplace(key, index);
        return index;
    };
    for (std::size_t i = 0; i < in.triangles.size(); i += 3) {
        const std::uint32_t a = in.triangles[i], b = in.triangles[i + 1], c = in.triangles[i + 2];
        const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        // Three corner faces and the middle one, in the winding of their parent.
        const std::uint32_t faces[12] = {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca};
        out.triangles.insert(out.triangles.end(), faces, faces + 12);
    }
    return out;
}

// Scales the vertices (on the unit sphere) so that every face plane is at least 1 from the
// origin: the polyhedron then encloses the unit sphere.
void Enclose(LightVolumeGeometry& g) {
    float nearest = 1.0f;
    for (std::size_t i = 0; i < g.triangles.size(); i += 3) {
        const Vector3f& a = g.vertices[g.triangles[i]];
        const Vector3f& b = g.vertices[g.triangles[i + 1]];
        const Vector3f& c = g.vertices[g.triangles[i + 2]];
        Vector3f n = Cross(b - a, c - a);
        n = n / Magnitude(n);
        nearest = std::min(nearest, std::fabs(Dot(n, a)));
    }
    // For the icosahedron the nearest plane is about 0.795 away, so the scale is about 1.258; the
    // extra 0.0001 keeps the planes outside 1 despite rounding.
    const float scale = 1.0001f / nearest;
    for (Vector3f& v : g.vertices)
        v = v * scale;
}

} // namespace

LightVolumeGeometry MakeLightVolumeGeometry(int kind) {
    if (kind == kVolumePyramid) {
        // Returned before Enclose: the side faces pass through the origin, so their plane distance
        // is 0 and the scale would divide by it.
        LightVolumeGeometry g;
        g.vertices = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
        g.triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
        return g;
    }
    LightVolumeGeometry g = Icosahedron();
    if (kind == kVolumeIcosphere)
        g = Subdivide(g);
    Enclose(g);
    return g;
}

const char* GetLightVolumeMeshName(int kind) {
    switch (kind) {
    case kVolumeIcosahedron:
        return "icosahedron.fbx";
    case kVolumeIcosphere:
        return "icosphere.fbx";
    default:
        return "pyramid.fbx";
    }
}

Mesh* CreateLightVolumeMesh(int kind) {
    const LightVolumeGeometry g = MakeLightVolumeGeometry(kind);
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    mesh->SetName(GetLightVolumeMeshName(kind));
    mesh->SetVertices(g.vertices.data(), int(g.vertices.size()));
    mesh->SetTriangles(g.triangles.data(), int(g.triangles.size()), 0, kMeshTopologyTriangles);
    return mesh;
}
