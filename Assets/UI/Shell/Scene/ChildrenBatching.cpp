/*
 * Merges the meshes below one or more game objects into combined objects under a target transform,
 * one group per material and lightmap index. A build runs in two passes: collecting turns each
 * accepted mesh filter into entries grouped by key, then each group is cut into batches by vertex
 * count and combined. The created objects stay listed in _batchGOs, which the next build or
 * DestroyBatches empties, so the old batches go before new sources are collected. Detaching the
 * sources comes last, because combining still reads their meshes. The behaviour at the end uses
 * its own object as both source and target, and builds in LateUpdate after BakeMesh has set its
 * flag.
 */
#include "UI/Shell/Scene/ChildrenBatching.h"

#include "UI/Shell/Scene/GeneratedMeshObjects.h"

#include "engine-api/Objects/Object.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils {

using OndraEngine::GameObject;
using OndraEngine::Mesh;
using OndraEngine::MeshFilter;
using OndraEngine::Renderer;
using OndraEngine::Transform;
using OndraEngine::Vector2;
using OndraEngine::Vector4;

namespace {

// Compared with a squared distance, so it stands for a distance of 0.01 from the neutral tiling
// (1, 1, 0, 0).
constexpr float kLightmapTilingTolerance = 0.0001f;
constexpr std::int32_t kHashFactor = 997;

// A private copy of a mesh with every channel it has and its sub-meshes.
ferrox::Ref<Mesh> CopyMesh(Mesh& source) {
    // The vertices go in before the other channels and the triangles, which refer to them by
    // index.
    ferrox::Ref<Mesh> copy = Mesh::New();
    copy->set_name(source.get_name().Get());
    copy->set_vertices(source.get_vertices());
    // An empty channel is not copied, so the copy lacks the same channels as the source.
    if (auto normals = source.get_normals(); normals.Length() > 0)
        copy->set_normals(normals);
    if (auto tangents = source.get_tangents(); tangents.Length() > 0)
        copy->set_tangents(tangents);
    if (auto uv = source.get_uv(); uv.Length() > 0)
        copy->set_uv(uv);
    if (auto uv2 = source.get_uv2(); uv2.Length() > 0)
        copy->set_uv2(uv2);
    if (auto colors = source.get_colors32(); colors.Length() > 0)
        copy->set_colors32(colors);
    // The count is set before the loop, so that each index given to SetTriangles already names an
    // existing sub-mesh.
    const std::int32_t subMeshes = source.get_subMeshCount();
    copy->set_subMeshCount(subMeshes);
    for (std::int32_t i = 0; i < subMeshes; ++i)
        copy->SetTriangles(source.GetTriangles(i), i);
    return copy;
}

} // namespace

// Materials are compared by identity: two separate material objects with the same settings form
// two groups and are never combined.
bool MaterialIdx::Equals(const MaterialIdx& other) const {
    return _material.Get() == other._material.Get() && _lightmapIdx == other._lightmapIdx;
}

// Equal keys give equal hashes, as both parts of the hash come from what Equals compares. Lightmap
// index 2 XORs the material's hash with 1994, index -1 with -997. The grouping in this code
// searches with Equals and does not use the hash.
std::int32_t MaterialIdx::GetHashCode() const {
    if (_material == nullptr)
        return 0;
    return _material->GetHashCode() ^ (_lightmapIdx * kHashFactor);
}

std::string MaterialIdx::ToString() const {
    std::string text = _material != nullptr ? ferrox::ToUtf8(_material->get_name().Get())
                                            : std::string("NullMaterial");
    // Index 0 is a real lightmap and gives "__LM0". All negative indices share "__NoLM", although
    // Equals still tells -1 from -2.
    if (_lightmapIdx < 0)
        return text + "__NoLM";
    return text + "__LM" + std::to_string(_lightmapIdx);
}

FERROX_DESCRIBE(ChildrenBatchingUtil) {}

void ChildrenBatchingUtil::BuildBatches(GameObject* meshSource, Transform* target,
                                        std::int32_t layerMaskInt, std::int32_t maxMeshVertexCount,
                                        bool detachSourceMeshes, bool onlyLightmapCoords,
                                        bool disableSourceRenderers) {
    // Tested here because Build skips a dead source silently, which would turn a wrong call into
    // an empty build.
    if (!OndraEngine::Object::op_Implicit(meshSource))
        ferrox::corlib::ThrowArgumentNull("meshSource");
    Build({ferrox::Ref<GameObject>(meshSource)}, target, layerMaskInt, maxMeshVertexCount,
          detachSourceMeshes, onlyLightmapCoords, disableSourceRenderers);
}

void ChildrenBatchingUtil::BuildBatches(ferrox::ArrayRef<ferrox::Ref<GameObject>> meshSources,
                                        Transform* target, std::int32_t layerMaskInt,
                                        std::int32_t maxMeshVertexCount, bool detachSourceMeshes,
                                        bool onlyLightmapCoords, bool disableSourceRenderers) {
    std::vector<ferrox::Ref<GameObject>> sources;
    // A null array counts as no sources: the build still runs, destroys the previous batches and
    // creates none.
    if (meshSources != nullptr)
        sources.assign(meshSources.begin(), meshSources.end());
    Build(sources, target, layerMaskInt, maxMeshVertexCount, detachSourceMeshes, onlyLightmapCoords,
          disableSourceRenderers);
}

// Both public overloads end here. All sources feed one collection, so objects below different
// sources share a batch when their material and lightmap index agree.
void ChildrenBatchingUtil::Build(const std::vector<ferrox::Ref<GameObject>>& sources,
                                 Transform* target, std::int32_t layerMaskInt,
                                 std::int32_t maxMeshVertexCount, bool detachSourceMeshes,
                                 bool onlyLightmapCoords, bool disableSourceRenderers) {
    // Refused before the previous build goes: a bad call loses nothing.
    if (!OndraEngine::Object::op_Implicit(target))
        ferrox::corlib::ThrowArgumentNull("target");
    // Has to come before collecting: the batches are children of the target, and when the target
    // lies within a source they would be found as sources and combined again.
    DestroyBatches();
    // The generation becomes part of the batch names, which tells the objects of successive builds
    // apart. It is not reset by DestroyBatches.
    ++_batchGeneration;
    MaterialMeshes collection;
    std::vector<ferrox::Ref<MeshFilter>> detach;
    for (const ferrox::Ref<GameObject>& source : sources)
        if (OndraEngine::IsAlive(source)) // an empty slot adds nothing
            BuildMaterialMeshes(source->GetComponentsInChildren<MeshFilter>(), collection, target,
                                layerMaskInt, maxMeshVertexCount, disableSourceRenderers,
                                detachSourceMeshes ? &detach : nullptr);
    // Combining reads the source meshes through the collected entries, so the detaching below must
    // wait until this is done.
    BuildBatchesInternal(collection, target, onlyLightmapCoords);
    if (detachSourceMeshes)
        DetachSourceMeshes(detach, layerMaskInt);
}

// Filters rejected by a test keep their renderer state and are not listed for detaching. The
// collection is added to, not cleared, so that Build can call this once per source.
void ChildrenBatchingUtil::BuildMaterialMeshes(
    const ferrox::ArrayRef<ferrox::Ref<MeshFilter>>& filters, MaterialMeshes& collection,
    Transform* target, std::int32_t layerMaskInt, std::int32_t maxMeshVertexCount,
    bool disableSourceRenderers, std::vector<ferrox::Ref<MeshFilter>>* detach) {
    if (filters == nullptr)
        return;
    const OndraEngine::Matrix4x4 toTarget = target->get_worldToLocalMatrix();
    // Sibling filters mostly share one mesh: its readability and vertex count are read once for
    // a run of filters with that mesh (nothing here changes either).
    ferrox::Ref<Mesh> lastMesh;
    bool lastReadable = false;
    std::int32_t lastVertexCount = 0;
    for (const ferrox::Ref<MeshFilter>& filter : filters) {
        if (!OndraEngine::IsAlive(filter))
            continue;
        // Mesh and renderer are read once per filter (each read is a call into the engine).
        ferrox::Ref<Mesh> mesh = filter->get_sharedMesh();
        if (!OndraEngine::IsAlive(mesh))
            continue;
        if (mesh.Get() != lastMesh.Get()) {
            lastMesh = mesh;
            lastReadable = mesh->get_isReadable();
            // The 0 for an unreadable mesh is never used, as the next test skips such a filter.
            lastVertexCount = lastReadable ? mesh->get_vertexCount() : 0;
        }
        // Both CopyMesh and the combining need the mesh's data, so an unreadable mesh is left to
        // draw by itself.
        if (!lastReadable || !InLayerMask(*filter, layerMaskInt))
            continue;
        ferrox::Ref<Renderer> renderer = RendererBeside(*filter);
        // The local mesh reference is given away here and must not be used afterwards; lastMesh
        // holds its own for the next comparison.
        if (!AddMesh(*filter, renderer, std::move(mesh), lastVertexCount, collection, toTarget,
                     maxMeshVertexCount))
            continue;
        if (detach != nullptr)
            detach->push_back(filter);
        // The renderer is known to be alive here, because AddMesh returns false without one. With
        // disabling off, this also switches on a source that an earlier build had switched off.
        renderer->set_enabled(!disableSourceRenderers);
    }
}

bool ChildrenBatchingUtil::AddMesh(MeshFilter* filter, MaterialMeshes& collection,
                                   Transform* target, std::int32_t maxMeshVertexCount) {
    return AddMesh(filter, collection, target->get_worldToLocalMatrix(), maxMeshVertexCount);
}

// Tests neither readability nor layer, unlike BuildMaterialMeshes, so a direct caller has to do
// that. The -1 makes the private overload read the vertex count itself.
bool ChildrenBatchingUtil::AddMesh(MeshFilter* filter, MaterialMeshes& collection,
                                   const OndraEngine::Matrix4x4& targetWorldToLocal,
                                   std::int32_t maxMeshVertexCount) {
    return AddMesh(*filter, RendererBeside(*filter), filter->get_sharedMesh(), -1, collection,
                   targetWorldToLocal, maxMeshVertexCount);
}

bool ChildrenBatchingUtil::AddMesh(MeshFilter& filter, const ferrox::Ref<Renderer>& renderer,
                                   ferrox::Ref<Mesh> mesh, std::int32_t vertexCount,
                                   MaterialMeshes& collection,
                                   const OndraEngine::Matrix4x4& targetWorldToLocal,
                                   std::int32_t maxMeshVertexCount) {
    // A filter without a renderer beside it draws nothing: it is left alone.
    if (!OndraEngine::IsAlive(renderer))
        return false;
    Renderer::Materials materials = renderer->get_sharedMaterials();
    // Without materials no entry is added, yet the filter counts as taken: BuildMaterialMeshes
    // then sets its renderer's state and may list it for detaching.
    if (materials == nullptr || materials.Length() == 0)
        return true;
    if (vertexCount < 0)
        vertexCount = mesh->get_vertexCount();
    // Zero or a negative limit means no limit. With 1024, a mesh of 1024 vertices is taken and one
    // of 1025 is left alone.
    if (maxMeshVertexCount > 0 && vertexCount > maxMeshVertexCount)
        return false;
    // The distance is measured from the neutral rectangle, scale 1 and offset 0. An offset of 0.02
    // gives 0.0004 and is baked; one of 0.005 gives 0.000025 and is ignored. Baking is needed
    // because sources in one batch can have different rectangles, while the batch has a single
    // renderer.
    const Vector4 tiling = renderer->get_lightmapTilingOffset();
    const float dx = tiling.x - 1, dy = tiling.y - 1, dz = tiling.z, dw = tiling.w;
    if (dx * dx + dy * dy + dz * dz + dw * dw >= kLightmapTilingTolerance) {
        // The lightmap rectangle is baked into a private copy's second UV set.
        ferrox::Ref<Mesh> copy = CopyMesh(*mesh);
        if (auto uv2 = copy->get_uv2(); uv2.Length() > 0) {
            // Scale first, then offset: with tiling (0.5, 0.5, 0.25, 0) the coordinate (1, 1)
            // becomes (0.75, 0.5).
            for (Vector2& uv : uv2)
                uv = Vector2(tiling.z + tiling.x * uv.x, tiling.w + tiling.y * uv.y);
            copy->set_uv2(uv2);
        }
        // The filter takes the copy and the renderer the neutral rectangle together. Changing just
        // one would shift the source's own lightmap, and the neutral value keeps a later build
        // from baking the rectangle a second time.
        filter.set_mesh(copy.Get());
        renderer->set_lightmapTilingOffset(Vector4(1, 1, 0, 0));
        mesh = copy;
    }
    // Read from right to left: the source's local space to world, then world to the target's local
    // space.
    const OndraEngine::Matrix4x4 matrix =
        targetWorldToLocal * filter.get_transform()->get_localToWorldMatrix();
    const std::int32_t lightmap = renderer->get_lightmapIndex();
    // The index serves as both material slot and sub-mesh index. Each entry carries the whole
    // mesh's vertex count, so a mesh of 300 vertices with two live materials yields two entries of
    // 300.
    for (std::int32_t i = 0; i < materials.Length(); ++i) {
        ferrox::Ref<OndraEngine::Material> material = materials[i];
        if (!OndraEngine::IsAlive(material))
            continue;
        MaterialIdx key{material, lightmap};
        // A linear search over a vector keeps the groups in order of first appearance, which a
        // hash table would not.
        auto found = std::find_if(collection.begin(), collection.end(),
                                  [&](const auto& group) { return group.first.Equals(key); });
        if (found == collection.end()) {
            collection.emplace_back(key, std::vector<BatchEntry>{});
            // Looked up again after the insertion, since emplace_back may move the elements and
            // invalidate the old iterator.
            found = collection.end() - 1;
        }
        found->second.push_back(BatchEntry{mesh, i, matrix, vertexCount});
    }
    return true;
}

// Cuts each group into batches in entry order, without reordering to fill gaps. After Build the
// list of batches starts empty; a direct call adds to the groups already there.
void ChildrenBatchingUtil::BuildBatchesInternal(const MaterialMeshes& collection, Transform* target,
                                                bool onlyLightmapCoords) {
    for (const auto& group : collection) {
        const MaterialIdx& key = group.first;
        const std::vector<BatchEntry>& entries = group.second;
        auto found = std::find_if(_batchGOs.begin(), _batchGOs.end(),
                                  [&](const auto& made) { return made.first.Equals(key); });
        if (found == _batchGOs.end()) {
            _batchGOs.emplace_back(key, std::vector<ferrox::Ref<GameObject>>{});
            found = _batchGOs.end() - 1;
        }
        std::vector<BatchEntry> batch;
        std::int64_t vertices = 0;
        for (const BatchEntry& entry : entries) {
            const std::int32_t count = entry.vertexCount;
            // Entries of 30000, 30000 and 10000 vertices give two batches: the third would bring
            // 60000 to 70000, so the first two are closed and it starts the next. A sum of 65534
            // still fits, 65535 does not. The empty test prevents a batch without entries.
            if (!batch.empty() && vertices + count >= kBatchVertexLimit) {
                found->second.push_back(CreateBatchGameObject(key, _batchGeneration, batch, target,
                                                              onlyLightmapCoords));
                batch.clear();
                vertices = 0;
            }
            batch.push_back(entry);
            vertices += count;
        }
        // The loop closes a batch just when another entry follows, so the last one is still open
        // here.
        if (!batch.empty())
            found->second.push_back(
                CreateBatchGameObject(key, _batchGeneration, batch, target, onlyLightmapCoords));
    }
}

ferrox::Ref<GameObject>
ChildrenBatchingUtil::CreateBatchGameObject(const MaterialIdx& key, std::int32_t generation,
                                            const std::vector<BatchEntry>& entries,
                                            Transform* target, bool onlyLightmapCoords) {
    // Generation 3 with material "Wall" on lightmap 2 gives "_Batch3__Wall__LM2". The mesh gets
    // the same name as the object.
    const std::string name = "_Batch" + std::to_string(generation) + "__" + key.ToString();
    ferrox::Ref<GameObject> go = GameObject::New(ferrox::NewString(name).Get());
    ferrox::Ref<Transform> transform = go->get_transform();
    // In the target's space with a unit scale, as the entries' matrices are.
    transform->SetParent(target, false);
    transform->set_localPosition(OndraEngine::Vector3(0, 0, 0));
    transform->set_localRotation(OndraEngine::Quaternion::identity());
    ferrox::Ref<OndraEngine::MeshRenderer> renderer = go->AddComponent<OndraEngine::MeshRenderer>();
    // Kept off until mesh, lightmap index and material are in place, then switched on at the end.
    renderer->set_enabled(false);
    renderer->set_castShadows(false);
    renderer->set_receiveShadows(false);
    ferrox::Ref<MeshFilter> filter = go->AddComponent<MeshFilter>();

    ferrox::Ref<Mesh> mesh = Mesh::New();
    mesh->set_name(ferrox::NewString(name).Get());
    auto combine = ferrox::ArrayRef<OndraEngine::CombineInstance>::New(
        static_cast<std::int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        OndraEngine::CombineInstance& c = combine[static_cast<std::int32_t>(i)];
        c.set_mesh(entries[i].mesh.Get());
        c.set_subMeshIndex(entries[i].subMeshIndex);
        c.set_transform(entries[i].transform);
    }
    // The entries have to end up in one sub-mesh, since the renderer gets a single material. The
    // matrices bring each one into the target's space.
    mesh->CombineMeshes(combine, true, true);
    // Done on the combined mesh, so the source meshes keep their first UV set.
    if (onlyLightmapCoords)
        OnlyLightmapCoords(mesh.Get());

    filter->set_sharedMesh(mesh.Get());
    renderer->set_lightmapIndex(key._lightmapIdx);
    renderer->set_sharedMaterial(key._material.Get());
    renderer->set_enabled(true);
    return go;
}

void ChildrenBatchingUtil::OnlyLightmapCoords(Mesh* mesh) {
    auto uv2 = mesh->get_uv2();
    if (uv2 == nullptr || uv2.Length() == 0)
        return;
    mesh->set_uv(uv2);
}

// Clearing the list makes a repeated call harmless, as when a build and OnDestroy both come here.
// The sources are not touched: renderers switched off by a build stay off.
void ChildrenBatchingUtil::DestroyBatches() {
    for (auto& group : _batchGOs)
        for (const ferrox::Ref<GameObject>& go : group.second)
            DestroyGeneratedObject(go);
    _batchGOs.clear();
}

void ChildrenBatchingUtil::DetachSourceMeshes(const std::vector<ferrox::Ref<MeshFilter>>& filters,
                                              std::int32_t layerMaskInt) {
    for (const ferrox::Ref<MeshFilter>& filter : filters) {
        // The filters were collected before the batches were made, and one can be listed twice
        // when a source lies below another. The tests therefore run right before each detach,
        // after the earlier ones have taken effect.
        if (!OndraEngine::IsAlive(filter) || !UsableSource(*filter, layerMaskInt))
            continue;
        DetachSource(filter);
    }
}

void RegisterChildrenBatchingClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ChildrenBatchingUtil>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Utils");
    // The empty namespace matches the class, which is declared outside any namespace.
    ferrox::RegisterClass<RuntimeChildrenBatching>(image, "");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Utils

using Vorn::Tarnwick::UIIoC::Game::Common::Utils::ChildrenBatchingUtil;

FERROX_DESCRIBE(RuntimeChildrenBatching) {
    // The same macro declares the fields in the class, so a field added there is recorded here as
    // well.
    VORN_RUNTIMECHILDRENBATCHING_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, BakeMesh);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnDestroy);
}

// A mask of -1 has all bits set and so accepts each layer. The utility is created here, which lets
// LateUpdate and OnDestroy use it without a null test.
RuntimeChildrenBatching::RuntimeChildrenBatching()
    : detachSourceMeshes(false), layerMask(OndraEngine::LayerMask::FromInt(-1)),
      maxMeshVertexCount(1024), _util(ferrox::New<ChildrenBatchingUtil>()),
      _rebuildOnUpdate(false) {}

void RuntimeChildrenBatching::LateUpdate() {
    if (!_rebuildOnUpdate)
        return;
    // Cleared before the build, so a build that throws is not repeated each frame. Several
    // BakeMesh calls before this point lead to one build.
    _rebuildOnUpdate = false;
    // The object is source and target at once, so the batches become its children. The last two
    // arguments keep the first UV set and switch off the source renderers, whose place the batches
    // take.
    _util->BuildBatches(get_gameObject().Get(), get_transform().Get(),
                        OndraEngine::LayerMask::ToInt(layerMask), maxMeshVertexCount,
                        detachSourceMeshes, false, true);
}

void RuntimeChildrenBatching::OnDestroy() {
    _util->DestroyBatches();
}
