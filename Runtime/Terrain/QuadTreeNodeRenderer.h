#pragma once
// The one-frame renderer of one drawn terrain patch. When the camera draws it, it makes sure
// the patch's mesh holds current vertices (from the heightmap, normals read across the
// neighbouring terrains) and the stitched index strip of its edge mask, then draws the mesh.
// Renderers come from the "QuadTreeNodeRenderer" pool the terrain module makes at start-up
// and go back when their list is cleared. Main thread only.

#include "Camera/IntermediateRenderer.h"

class Heightmap;
class Mesh;
class TerrainRenderer;
struct TerrainPatch;

class QuadTreeNodeRenderer final : public MeshIntermediateRenderer {
public:
    void Initialize(TerrainRenderer* terrainRenderer, TerrainPatch* node) {
        m_TerrainRenderer = terrainRenderer;
        m_Node = node;
    }
    void Render(int subMeshIndex, const ChannelAssigns& channels) override;
    void Destroy() override;

private:
    friend QuadTreeNodeRenderer* AddQuadTreeNodeRenderer(const Matrix4x4f&, const AABB&, int, int,
                                                         bool, bool, IntermediateRendererList*);

    TerrainRenderer* m_TerrainRenderer = nullptr;
    TerrainPatch* m_Node = nullptr;
    // Made from the pool (else from the heap): its memory goes back where it came from, whether
    // or not a pool exists when it is destroyed.
    bool m_FromPool = false;
};

// A patch renderer placed in `list` (the scene's one-frame list when null).
QuadTreeNodeRenderer* AddQuadTreeNodeRenderer(const Matrix4x4f& matrix, const AABB& bounds,
                                              int materialID, int layer, bool castShadows,
                                              bool receiveShadows, IntermediateRendererList* list);

// The renderer pool: made by the terrain module's start-up, destroyed at its shutdown (the
// lists holding patch renderers are cleared first). Without it renderers come from the heap.
void CreateQuadTreeNodeRendererPool();
void DestroyQuadTreeNodeRendererPool();

namespace TerrainPatchMesh {
// Builds the 289 vertices of (x, z, level) into the mesh: positions, normals, texture
// coordinates in both sets (lightmap coordinates are the terrain's).
void UpdatePatchMesh(Mesh& mesh, const Heightmap& heightmap, int x, int z, int level,
                     const Heightmap* const neighbors[4]);
// Gives the mesh the shared strip of the edge mask.
void UpdatePatchIndices(Mesh& mesh, int edgeMask);
} // namespace TerrainPatchMesh
