// Run-time batching of static scene children: the mesh filters below a game object are merged
// into a few combined meshes, one group per material and lightmap, each at most 65534 vertices
// (16-bit indices), so that the engine draws them with few draw calls. ChildrenBatchingUtil does
// the work and owns the combined objects (children of the target, "_Batch<generation>__<key>");
// RuntimeChildrenBatching puts it on a scene object and rebuilds when asked (BakeMesh).
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Utilities/LayerMask.h"
#include "engine-api/Values/Matrix4x4.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {

// The grouping key: the shared material and the renderers' lightmap index (negative: none).
struct MaterialIdx {
    ferrox::Ref<OndraEngine::Material> _material;
    std::int32_t _lightmapIdx = -1;

    // The same engine object and the same lightmap index.
    bool Equals(const MaterialIdx& other) const;
    // 0 without a material, else the material's hash XOR (lightmap index x 997).
    std::int32_t GetHashCode() const;
    // "Wall__LM2", "Wall__NoLM"; "NullMaterial" without a material.
    std::string ToString() const;
};

// One source of a batch: the mesh, its sub-mesh and its matrix into the target's space.
struct BatchEntry {
    ferrox::Ref<OndraEngine::Mesh> mesh;
    std::int32_t subMeshIndex = 0;
    OndraEngine::Matrix4x4 transform;
    std::int32_t vertexCount = 0; // the mesh's, read once
};

// The combine entries of one build, per key in the order the keys first appeared.
using MaterialMeshes = std::vector<std::pair<MaterialIdx, std::vector<BatchEntry>>>;
using BatchObjects =
    std::vector<std::pair<MaterialIdx, std::vector<ferrox::Ref<OndraEngine::GameObject>>>>;

class ChildrenBatchingUtil final : public System::Object {
    FERROX_CLASS(ChildrenBatchingUtil, System::Object)
public:
    // A batch closes before the entry that would bring it to this many vertices.
    static constexpr std::int32_t kBatchVertexLimit = 65535;

    ChildrenBatchingUtil() = default;

    const BatchObjects& batchGOs() const { return _batchGOs; }
    std::int32_t batchGeneration() const { return _batchGeneration; }

    // Combines the mesh filters of meshSource and its active descendants (in the engine's child
    // order) into batches under target; each build first destroys the previous one.
    void BuildBatches(OndraEngine::GameObject* meshSource, OndraEngine::Transform* target,
                      std::int32_t layerMaskInt, std::int32_t maxMeshVertexCount,
                      bool detachSourceMeshes, bool onlyLightmapCoords,
                      bool disableSourceRenderers);
    // The same over several sources gathered into one build, in array order.
    void BuildBatches(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>> meshSources,
                      OndraEngine::Transform* target, std::int32_t layerMaskInt,
                      std::int32_t maxMeshVertexCount, bool detachSourceMeshes,
                      bool onlyLightmapCoords, bool disableSourceRenderers);
    // Detaches and destroys the combined objects and their meshes.
    void DestroyBatches();

    // Adds the filters that pass (readable mesh, layer in the mask, vertex limit) to the
    // collection; a taken source's renderer is switched off when disabling, on otherwise.
    static void
    BuildMaterialMeshes(const ferrox::ArrayRef<ferrox::Ref<OndraEngine::MeshFilter>>& filters,
                        MaterialMeshes& collection, OndraEngine::Transform* target,
                        std::int32_t layerMaskInt, std::int32_t maxMeshVertexCount,
                        bool disableSourceRenderers,
                        std::vector<ferrox::Ref<OndraEngine::MeshFilter>>* detach);
    // One filter's sub-meshes into the collection; false when the filter is left alone.
    static bool AddMesh(OndraEngine::MeshFilter* filter, MaterialMeshes& collection,
                        OndraEngine::Transform* target, std::int32_t maxMeshVertexCount);
    // The same with the target's world-to-local matrix already read (once per build).
    static bool AddMesh(OndraEngine::MeshFilter* filter, MaterialMeshes& collection,
                        const OndraEngine::Matrix4x4& targetWorldToLocal,
                        std::int32_t maxMeshVertexCount);
    void BuildBatchesInternal(const MaterialMeshes& collection, OndraEngine::Transform* target,
                              bool onlyLightmapCoords);
    static ferrox::Ref<OndraEngine::GameObject>
    CreateBatchGameObject(const MaterialIdx& key, std::int32_t generation,
                          const std::vector<BatchEntry>& entries, OndraEngine::Transform* target,
                          bool onlyLightmapCoords);
    // The first UV set becomes a copy of the second; nothing without a second set.
    static void OnlyLightmapCoords(OndraEngine::Mesh* mesh);
    // Removes renderer and filter of each source that still passes the tests.
    static void DetachSourceMeshes(const std::vector<ferrox::Ref<OndraEngine::MeshFilter>>& filters,
                                   std::int32_t layerMaskInt);

private:
    // AddMesh with the filter's renderer and shared mesh already read, and the mesh's vertex
    // count (negative: read here).
    static bool AddMesh(OndraEngine::MeshFilter& filter,
                        const ferrox::Ref<OndraEngine::Renderer>& renderer,
                        ferrox::Ref<OndraEngine::Mesh> mesh, std::int32_t vertexCount,
                        MaterialMeshes& collection,
                        const OndraEngine::Matrix4x4& targetWorldToLocal,
                        std::int32_t maxMeshVertexCount);
    void Build(const std::vector<ferrox::Ref<OndraEngine::GameObject>>& sources,
               OndraEngine::Transform* target, std::int32_t layerMaskInt,
               std::int32_t maxMeshVertexCount, bool detachSourceMeshes, bool onlyLightmapCoords,
               bool disableSourceRenderers);

    BatchObjects _batchGOs;
    std::int32_t _batchGeneration = 0;
};

void RegisterChildrenBatchingClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils

#define VORN_RUNTIMECHILDRENBATCHING_FIELDS(F)                                                     \
    F(bool, detachSourceMeshes, ferrox::kFieldPublic)                                              \
    F(OndraEngine::LayerMask, layerMask, ferrox::kFieldPublic)                                     \
    F(std::int32_t, maxMeshVertexCount, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Utils::ChildrenBatchingUtil>, _util,      \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _rebuildOnUpdate, ferrox::kFieldPrivate)

class RuntimeChildrenBatching final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(RuntimeChildrenBatching, OndraEngine::FerroxBehaviour)
public:
    VORN_RUNTIMECHILDRENBATCHING_FIELDS(FERROX_DECLARE_FIELD)
    RuntimeChildrenBatching();

    // Asks for a build in the next late update (the behaviour never asks by itself).
    void BakeMesh() { _rebuildOnUpdate = true; }
    void LateUpdate();
    void OnDestroy();
};
