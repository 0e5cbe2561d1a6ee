// OndraEngine.MeshFilter (the mesh of a game object) and the renderers: Renderer,
// MeshRenderer (no members of its own), SkinnedMeshRenderer.
#pragma once

#include "engine-api/Objects/Component.h"
#include "engine-api/Values/Bounds.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class Material;
class Mesh;

class MeshFilter : public Component {
    FERROX_CLASS(MeshFilter, Component)
public:
    MeshFilter() = default;
    // A mesh of this filter alone (a shared one is copied first).
    ferrox::Ref<Mesh> get_mesh();
    void set_mesh(Mesh* value);
    ferrox::Ref<Mesh> get_sharedMesh();
    void set_sharedMesh(Mesh* value);
};

class Renderer : public Component {
    FERROX_CLASS(Renderer, Component)
public:
    using Materials = ferrox::ArrayRef<ferrox::Ref<Material>>;

    Renderer() = default;
    bool get_enabled();
    void set_enabled(bool value);
    void set_castShadows(bool value);
    void set_receiveShadows(bool value);
    ferrox::Ref<Material> get_material();
    ferrox::Ref<Material> get_sharedMaterial();
    void set_sharedMaterial(Material* value);
    Materials get_sharedMaterials();
    void set_sharedMaterials(Materials value);
    Materials get_materials();
    Bounds get_bounds();
    std::int32_t get_lightmapIndex();
    void set_lightmapIndex(std::int32_t value);
    Vector4 get_lightmapTilingOffset();
    void set_lightmapTilingOffset(Vector4 value);
    std::int32_t get_sortingLayerID();
    std::int32_t get_sortingOrder();
    void set_sortingOrder(std::int32_t value);
};

class MeshRenderer : public Renderer {
    FERROX_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
};

class SkinnedMeshRenderer : public Renderer {
    FERROX_CLASS(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;
    // Writes the current skinned pose into the mesh.
    void BakeMesh(Mesh* mesh);
};

} // namespace OndraEngine
