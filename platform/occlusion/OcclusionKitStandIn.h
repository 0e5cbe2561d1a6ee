#pragma once
// The occlusion-culling kit's stand-in: a small visibility model of our own. Baked data (a
// "tome") holds axis-aligned cells, static objects (each with a user index and the cell it
// lies in, or none) and gates (portals) joining two cells. A query flood-fills from the
// cells that hold the viewer through the gates that are open and in view; static objects of
// reached cells (and objects outside every cell) that lie in the view are visible. A box
// that overlaps a reached cell, or no cell at all, passes the occlusion-buffer test.
//
// The byte form (little-endian, 4-byte fields), read from scene files and so checked in full:
//   "OCKS", version 1, cell count, object count, gate count,
//   cells:   min x y z, max x y z (floats)
//   objects: user index (int32), cell (int32, -1 none), min x y z, max x y z
//   gates:   user index (int32), cell a, cell b (int32), min x y z, max x y z
// Anything else (other magic, version, sizes, counts past the limit, cells out of range,
// non-finite or inverted boxes) is refused as data of another format.
// The shadow-caster query of a directional light keeps a caster when its box, swept away from
// the light, meets one of the view's visible receivers.
// Plain data, no engine types; one query per thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace occlusion {

struct Box {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};
struct Cell {
    Box bounds;
};
struct StaticObject {
    std::int32_t userIndex = 0;
    std::int32_t cell = -1;
    Box bounds;
};
struct Gate {
    std::int32_t userIndex = 0;
    std::int32_t cellA = 0;
    std::int32_t cellB = 0;
    Box bounds;
};

struct Tome {
    std::vector<Cell> cells;
    std::vector<StaticObject> objects;
    std::vector<Gate> gates;
};

constexpr std::uint32_t kTomeVersion = 1;
constexpr std::uint32_t kMaxTomeCount = 1u << 20;

// Null when the bytes are not a tome of this format.
Tome* LoadTome(const std::uint8_t* bytes, std::size_t size);
void ReleaseTome(Tome* tome);
std::vector<std::uint8_t> SerializeTome(const Tome& tome);

// Plane: normal x, y, z and distance; inside where dot(normal, p) + distance >= 0.
struct Plane4 {
    float n[3] = {0, 0, 1};
    float d = 0;
};

class Query {
public:
    static constexpr int kStatusOK = 0;
    static constexpr int kStatusCannotAnswer = 5;
    static constexpr int kMaxPlanes = 10;

    void SetFrustum(const Plane4* planes, int count, const float viewPosition[3]);
    // Gate states (non-zero open) indexed by gate; the buffer is the caller's and must stay
    // alive while attached. Without a buffer every gate counts as open.
    void AttachGateStates(const std::uint8_t* states, int count);
    // Visible static objects of the tome, ascending; status 5 (nothing written) without a tome.
    int QueryVisibleObjects(const Tome* tome, std::vector<int>& out);
    // After a query: whether a box may be visible (view and reached cells). Before any query,
    // or after one that could not answer, every box in view passes.
    bool IsBoxVisible(const Box& box) const;
    // Shadow casters of a directional light. `towardsLight` points from the scene to the light,
    // so shadows fall along its negation. Receivers are the view's visible static objects
    // (indices into the tome's objects) and boxes; casters are every static object of the
    // tome (into `outStatic`, ascending) and the caller's dynamic boxes (their indices into
    // `outDynamic`, ascending, room for `dynamicCount`). The receivers are gathered in the
    // caller's work area while they fit (the heap otherwise). Status 5 without a tome.
    int QueryShadowCasters(const Tome* tome, const float towardsLight[3],
                           const int* receiverObjects, int receiverObjectCount,
                           const Box* receiverBoxes, int receiverBoxCount,
                           const Box* dynamicCasters, int dynamicCount, void* workArea,
                           std::size_t workAreaSize, std::vector<int>& outStatic, int* outDynamic,
                           int& outDynamicCount) const;
    // Whether a box swept from its place along `direction` (any distance >= 0) meets `target`.
    static bool SweptBoxMeets(const Box& box, const float direction[3], const Box& target);
    // Cells reached by the last query (one byte per cell).
    const std::vector<std::uint8_t>& GetReachedCells() const { return m_Reached; }

private:
    bool InView(const Box& box) const;

    Plane4 m_Planes[kMaxPlanes];
    int m_PlaneCount = 0;
    float m_ViewPosition[3] = {0, 0, 0};
    const std::uint8_t* m_GateStates = nullptr;
    int m_GateStateCount = 0;
    const Tome* m_Tome = nullptr; // of the last answered query
    std::vector<std::uint8_t> m_Reached;
};

} // namespace occlusion
