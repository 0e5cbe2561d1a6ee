/*
 * Draws terrain patches through intermediate renderers and rebuilds a patch's mesh only when it is
 * drawn. AddQuadTreeNodeRenderer places a renderer in the shared pool, or on the heap, and adds it
 * to a renderer list; Destroy gives the memory back to where it came from. Render finds or takes a
 * mesh for the patch node, refreshes whatever is marked dirty through TerrainPatchMesh, then
 * draws. The dirty flags and the mesh ID are kept in the node, not in the renderer.
 */
#include "Terrain/QuadTreeNodeRenderer.h"

#include "Core/Memory/MemoryPool.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshTypes.h"
#include "Terrain/Heightmap.h"
#include "Terrain/TerrainIndexGenerator.h"
#include "Terrain/TerrainRenderer.h"

#include <new>

namespace {

constexpr int kPatchVertices = 17 * 17;
constexpr int kPoolBubbleBytes = 65536;
MemoryPool* g_Pool = nullptr;

// The interleaved form the heightmap's fill writes: position, normal, texture coordinate.
struct PatchVertex {
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
};
// The size is also the stride given to FillPatchVertices: 12 + 12 + 8 bytes, with no padding.
static_assert(sizeof(PatchVertex) == 32, "32-byte patch vertices");

} // namespace

// A second call keeps the existing pool; after DestroyQuadTreeNodeRendererPool a new one can be
// made.
void CreateQuadTreeNodeRendererPool() {
    if (g_Pool == nullptr)
        g_Pool = new MemoryPool(true, "QuadTreeNodeRenderer", int32_t(sizeof(QuadTreeNodeRenderer)),
                                kPoolBubbleBytes);
}

void DestroyQuadTreeNodeRendererPool() {
    delete g_Pool;
    g_Pool = nullptr;
}

// A null `list` means the scene's own list. The renderer starts with a null mesh, and Render draws
// nothing until m_TerrainRenderer and m_Node are set.
QuadTreeNodeRenderer* AddQuadTreeNodeRenderer(const Matrix4x4f& matrix, const AABB& bounds,
                                              int materialID, int layer, bool castShadows,
                                              bool receiveShadows, IntermediateRendererList* list) {
    void* block = g_Pool != nullptr ? g_Pool->Allocate() : nullptr;
    const bool fromPool = block != nullptr;
    if (!fromPool)
        block = ::operator new(sizeof(QuadTreeNodeRenderer));
    auto* renderer = new (block) QuadTreeNodeRenderer();
    renderer->m_FromPool = fromPool;
    renderer->MeshIntermediateRenderer::Initialize(matrix, nullptr, bounds, materialID, layer,
                                                   castShadows, receiveShadows, 0);
    (list != nullptr ? *list : GetSceneIntermediateRenderers()).Add(*renderer, layer);
    return renderer;
}

void QuadTreeNodeRenderer::Destroy() {
    // A heap renderer (made while there was no pool) goes back to the heap even once a pool
    // exists: the pool would hand the block out again and never free it. Pool renderers are
    // destroyed before the pool (the module clears the lists first).
    const bool fromPool = m_FromPool;
    // Placement new calls for an explicit destructor call; m_FromPool is copied before it because
    // members cannot be read afterwards.
    this->~QuadTreeNodeRenderer();
    if (!fromPool)
        ::operator delete(this);
    else if (g_Pool != nullptr)
        g_Pool->Deallocate(this);
}

void QuadTreeNodeRenderer::Render(int subMeshIndex, const ChannelAssigns& channels) {
    if (m_TerrainRenderer == nullptr || m_Node == nullptr)
        return;
    TerrainPatch& node = *m_Node;
    Mesh* mesh = nullptr;
    if (node.mesh != 0) {
        Object* object = ResolveInstanceID(node.mesh);
        mesh = object != nullptr && object->GetClassID() == ClassID_Mesh
                   ? static_cast<Mesh*>(object)
                   : nullptr;
    }
    // Either the node has no mesh yet or its ID no longer resolves to one. The mesh taken instead
    // does not hold this patch's data, so both vertices and indices are marked for rebuilding.
    if (mesh == nullptr) {
        mesh = m_TerrainRenderer->GetFreeMesh();
        node.mesh = mesh->GetInstanceID();
        node.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
    }
    if (node.flags & kPatchVerticesDirty) {
        const Heightmap* neighbors[4];
        // Sides must run in the order FillPatchVertices reads them: left, right, bottom, top.
        for (int side = 0; side < 4; ++side)
            neighbors[side] = m_TerrainRenderer->NeighborHeightmap(side);
        TerrainPatchMesh::UpdatePatchMesh(*mesh, m_TerrainRenderer->GetHeightmap(), node.x, node.y,
                                          node.level, neighbors);
        // The bounds depend on the same heights as the vertices, so both are refreshed together.
        const TerrainPatchBounds b =
            m_TerrainRenderer->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
        node.localCenter = b.center;
        node.localExtent = b.extent;
        node.flags = uint8_t(node.flags & ~kPatchVerticesDirty);
    }
    // Kept apart from the vertices, so that a new edge mask can be taken up without refilling
    // them.
    if (node.flags & kPatchIndicesDirty) {
        TerrainPatchMesh::UpdatePatchIndices(*mesh, node.edgeMask);
        node.flags = uint8_t(node.flags & ~kPatchIndicesDirty);
    }
    if (m_Base.customProperties != nullptr && !m_Base.customProperties->IsEmpty())
        GetGfxDevice().SetMaterialProperties(*m_Base.customProperties);
    (void)subMeshIndex;
    // A patch mesh has its one strip in sub-mesh 0, whatever index was asked for.
    DrawMeshRaw(channels, *mesh, 0);
}

namespace TerrainPatchMesh {

void UpdatePatchMesh(Mesh& mesh, const Heightmap& heightmap, int x, int z, int level,
                     const Heightmap* const neighbors[4]) {
    // FillPatchVertices takes one stride for all three streams, so it writes interleaved vertices,
    // which are then split for the mesh's separate setters. The buffers sit on the stack: 2 x 289
    // x 32 = 18496 bytes.
    PatchVertex interleaved[kPatchVertices];
    heightmap.FillPatchVertices(&interleaved[0].position, &interleaved[0].normal,
                                &interleaved[0].uv, sizeof(PatchVertex), x, z, level, neighbors);
    Vector3f positions[kPatchVertices];
    Vector3f normals[kPatchVertices];
    Vector2f uvs[kPatchVertices];
    for (int i = 0; i < kPatchVertices; ++i) {
        positions[i] = interleaved[i].position;
        normals[i] = interleaved[i].normal;
        uvs[i] = interleaved[i].uv;
    }
    // New positions keep the old strip valid (always 289 vertices).
    mesh.SetVertices(positions, kPatchVertices);
    mesh.SetNormals(normals, kPatchVertices);
    mesh.SetUV(0, uvs, kPatchVertices);
    mesh.SetUV(1, uvs, kPatchVertices);
}

// The edge mask selects the strip. With 289 vertices the highest index is 288, so 16 bits are
// enough.
void UpdatePatchIndices(Mesh& mesh, int edgeMask) {
    uint32_t count = 0;
    const uint16_t* strip = TerrainIndexGenerator::GetIndexBuffer(edgeMask, &count);
    mesh.SetIndices(strip, count, 0, kMeshTopologyTriangleStrip, kIndices16Bit);
}

} // namespace TerrainPatchMesh
