#pragma once
// Turns the element records of one canvas into its few combined meshes: a drawing order that
// keeps overlapping elements in hierarchy order while moving the others next to those with the
// same material and texture, runs of equal material and texture, meshes of at most 65535
// vertices, every vertex baked into canvas space with its final colour, and per sub-mesh the
// material, a texture property block and whether it stands for a nested canvas.

#include "UI/CanvasBatchSet.h"
#include "UI/CanvasElementList.h"

#include <cstdint>
#include <map>
#include <vector>

namespace CanvasBatchBuilder {

constexpr int kMaxVertices = 65535;

struct Run {
    std::int32_t vertexCount = 0;
    const CanvasElementRecord* first = nullptr;
    std::int32_t count = 0;
    bool batchable = true;
    // When set, the run's records are *elements[0 .. count - 1] (an ordering kept as pointers
    // to the canvas's own records, `first` being elements[0]) rather than first[0 .. count - 1].
    const CanvasElementRecord* const* elements = nullptr;

    const CanvasElementRecord& At(int k) const {
        return elements != nullptr ? *elements[k] : first[k];
    }
};

// What the drawing order of a canvas was last made from, and that order: a rebuild whose
// records agree with it in everything the ordering reads (material, texture, anchor index,
// rectangle, placeholder, whether it has vertices) takes the order as it is and only bakes the
// vertices again. One per canvas.
struct OrderCache {
    struct Key {
        std::uint32_t material;
        std::uint32_t texture;
        std::int32_t anchorIndex;
        std::uint32_t flags; // 1: placeholder, 2: has vertices
        float rect[4];
    };
    std::vector<Key> keys;
    std::vector<int> order; // record indices in drawing order
    bool valid = false;

    // What the batch meshes were last baked from. A rebuild whose drawn elements, in the same
    // order, keep their vertex counts, materials, textures and placeholder flags, with the same
    // canvas alpha and colour space, keeps the meshes it made last time and bakes again only
    // the elements whose matrix, colour, group alpha or vertices changed; bounds and indices
    // are handed to a mesh again only when a run's bounds moved.
    struct Baked {
        Matrix4x4f matrix;
        ColorRGBAf color;
        float groupAlpha;
        const CanvasVertex* vertices;
        std::uint32_t vertexStamp;
        std::int32_t vertexCount;
        std::uint32_t material;
        std::uint32_t texture;
        bool placeholder;
        std::uint32_t firstVertex; // within its mesh
        Vector3f lo, hi;           // its positions' bounds (lo above hi: none)
    };
    struct BakedRun {
        Vector3f lo, hi; // the run's positions' bounds (lo above hi: none)
    };
    struct BakedMesh {
        std::int32_t meshID; // instance ID of the set's mesh
        int firstRun;
        int runCount;
        int firstElement;
        std::uint32_t vertexCount;
    };
    std::vector<Baked> baked; // one per drawn element, in drawing order
    std::vector<BakedRun> bakedRuns;
    std::vector<BakedMesh> bakedMeshes; // mesh index i is entry i
    std::uint32_t bakedAlphaBits = 0;
    bool bakedLinear = false;
    bool bakedValid = false;
};

// Rebuilds every batch set of a canvas from `count` records. With a cache the ordering is
// taken from it when the records' ordering inputs are unchanged, and it is kept up to date.
void CreateBatchedMesh(const CanvasElementRecord* records, int count, float canvasAlpha,
                       std::map<unsigned, CanvasBatchSet>& sets, OrderCache* cache = nullptr);
// Fills one mesh from its runs.
void BuildBatches(const Run* runs, int runCount, CanvasBatchSet& set, float canvasAlpha);
// Writes the drawn records in drawing order to `out` (room for `count`); returns how many.
int SortElements(const CanvasElementRecord* records, int count, CanvasElementRecord* out);
// Cuts ordered records into runs (appended to `out`); the second form over an ordering of
// pointers, whose runs point into it.
void CutRuns(const CanvasElementRecord* ordered, int count, std::vector<Run>& out);
void CutRuns(const CanvasElementRecord* const* ordered, int count, std::vector<Run>& out);

CanvasBatchSet& GetBatchSet(std::map<unsigned, CanvasBatchSet>& sets, unsigned index);
void EnsureBatchedMesh(CanvasBatchSet& set);
// Destroys the meshes, empties the materials and frees the property blocks; the sets stay.
void ClearBatchSets(std::map<unsigned, CanvasBatchSet>& sets);

// The vertex colour conversion: bytes / 255 (r, g, b to linear when asked) times the factor,
// each clamped to 0..1 (NaN as 0) and stored as round(c x 255).
void BakeColor(const std::uint8_t in[4], const float factor[4], bool linear, std::uint8_t out[4]);
float GammaToLinear(float c);

} // namespace CanvasBatchBuilder
