/*
 * Keeps one record per registered obstacle and re-carves the navigation tiles that a changed or
 * removed obstacle affects. Add and Remove only edit the records and the list of dirty boxes; the
 * tiles change in Update. There, obstacles that ask for it have their old box marked dirty and
 * their shape recorded anew, then each tile under a new or dirty box is reloaded from the baked
 * data and carved. Every obstacle holds the index of its record, which Remove keeps correct when
 * it moves one.
 */
#include "NavMesh/NavMeshCarveRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshCarving.h"
#include "NavMesh/NavMeshObstacle.h"
#include "NavMesh/NavMeshSettings.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

namespace {

// Strict overlap of two min/max boxes, as centre-and-extents boxes compare.
bool Overlaps(const float* amin, const float* amax, const float* bmin, const float* bmax) {
    for (int i = 0; i < 3; ++i) {
        const float ca = (amin[i] + amax[i]) * 0.5f, ea = (amax[i] - amin[i]) * 0.5f;
        const float cb = (bmin[i] + bmax[i]) * 0.5f, eb = (bmax[i] - bmin[i]) * 0.5f;
        // Boxes that merely touch do not overlap: [0,1] and [1,2] have centres 1 apart and extents
        // summing to 1, and 1 < 1 fails. The negation makes a NaN bound count as no overlap.
        if (!(std::fabs(ca - cb) < ea + eb))
            return false;
    }
    return true;
}

void WorldBounds(const CarveObstacleRecord& r, float* mn, float* mx) {
    for (int i = 0; i < 3; ++i) {
        mn[i] = r.matrix[12 + i];
        mx[i] = r.matrix[12 + i];
    }
    // Each bit of c picks the sign of one local axis, so c = 5 is the corner +x, -y, +z. The box
    // encloses all eight transformed corners and therefore holds for any rotation or scale.
    for (int c = 0; c < 8; ++c) {
        const float local[3] = {(c & 1) ? r.extents[0] : -r.extents[0],
                                (c & 2) ? r.extents[1] : -r.extents[1],
                                (c & 4) ? r.extents[2] : -r.extents[2]};
        for (int i = 0; i < 3; ++i) {
            const float w = r.matrix[i] * local[0] + r.matrix[4 + i] * local[1] +
                            r.matrix[8 + i] * local[2] + r.matrix[12 + i];
            if (c == 0 || w < mn[i])
                mn[i] = w;
            if (c == 0 || w > mx[i])
                mx[i] = w;
        }
    }
}

// The axes keep the length given by the matrix, and the half extents stay in local units;
// BuildHull multiplies the two, so normalising here would lose the scale.
NavCarveObstacle ToCarveObstacle(const CarveObstacleRecord& r) {
    NavCarveObstacle o;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i)
            o.axes[k][i] = r.matrix[k * 4 + i];
        o.position[k] = r.matrix[12 + k];
        o.halfExtents[k] = r.extents[k];
        o.boundsMin[k] = r.boundsMin[k];
        o.boundsMax[k] = r.boundsMax[k];
    }
    return o;
}

float ExtentsSqr(const CarveObstacleRecord& r) {
    return r.extents[0] * r.extents[0] + r.extents[1] * r.extents[1] + r.extents[2] * r.extents[2];
}

} // namespace

void NavMeshCarveRegistry::Add(NavMeshObstacle& obstacle, int& index) {
    index = static_cast<int>(m_Records.size());
    CarveObstacleRecord r;
    std::memset(&r, 0, sizeof(r));
    // Without bounds the record is ignored by the overlap search, and removing it before its first
    // Update leaves no dirty box.
    r.hasBounds = false;
    r.obstacle = &obstacle;
    m_Records.push_back(r);
}

void NavMeshCarveRegistry::Remove(int& index) {
    if (index < 0 || size_t(index) >= m_Records.size())
        return;
    CarveObstacleRecord& r = m_Records[size_t(index)];
    // The last carved box outlives the record, so that the next Update can restore the tiles under
    // it.
    if (r.hasBounds) {
        CarveBox box;
        std::memcpy(box.min, r.boundsMin, sizeof(box.min));
        std::memcpy(box.max, r.boundsMax, sizeof(box.max));
        m_Dirty.push_back(box);
    }
    const int removed = index;
    // The last record fills the hole and its obstacle is told the new index: removing 0 from A, B,
    // C moves C to 0. If the removed record was itself the last, the size test skips that step.
    r = m_Records.back();
    m_Records.pop_back();
    if (size_t(removed) < m_Records.size())
        m_Records[size_t(removed)].obstacle->CarveIndex() = removed;
    // A second Remove with the same index then does nothing.
    index = -1;
}

// With no mesh loaded it returns before it queries an obstacle or clears a dirty box, so pending
// work waits for a later call.
bool NavMeshCarveRegistry::Update() {
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* asset = settings ? settings->GetNavMeshAsset() : nullptr;
    dtNavMesh* mesh = asset ? asset->GetNavMesh() : nullptr;
    if (!mesh)
        return false;
    std::vector<size_t> updated;
    for (size_t i = 0; i < m_Records.size(); ++i) {
        CarveObstacleRecord& r = m_Records[i];
        if (!r.obstacle->NeedsRecarve())
            continue;
        // The old box must be saved before the new shape overwrites it, or the tiles the obstacle
        // has left would keep their hole.
        if (r.hasBounds) {
            CarveBox box;
            std::memcpy(box.min, r.boundsMin, sizeof(box.min));
            std::memcpy(box.max, r.boundsMax, sizeof(box.max));
            m_Dirty.push_back(box);
        }
        r.obstacle->RecordCarveShape(r);
        WorldBounds(r, r.boundsMin, r.boundsMax);
        r.hasBounds = true;
        updated.push_back(i);
    }
    if (updated.empty() && m_Dirty.empty())
        return false;

    const std::vector<uint8_t>& blob = asset->GetMeshData();
    bool rebuilt = false;
    std::vector<const CarveObstacleRecord*> over;
    std::vector<NavCarveObstacle> obstacles;
    for (int t = 0; t < mesh->tileCount() && t < mesh->maxTiles(); ++t) {
        const dtMeshTile* tile = mesh->tileAt(t);
        if (!tile->header)
            continue;
        const dtTileHeader& h = *tile->header;
        const float r = h.walkableRadius;
        // BuildHull widens obstacles by the same radius, so one standing 0.3 outside a tile with
        // radius 0.5 still cuts into it and has to be found here.
        const float tmin[3] = {h.bmin[0] - r, h.bmin[1], h.bmin[2] - r};
        const float tmax[3] = {h.bmax[0] + r, h.bmax[1] + r, h.bmax[2] + r};
        bool touched = false;
        for (size_t i : updated)
            if (Overlaps(m_Records[i].boundsMin, m_Records[i].boundsMax, tmin, tmax))
                touched = true;
        if (!touched)
            for (const CarveBox& box : m_Dirty)
                if (Overlaps(box.min, box.max, tmin, tmax))
                    touched = true;
        if (!touched)
            continue;
        // Obstacles that did not change are gathered too, because the reload below discards every
        // earlier cut in the tile.
        over.clear();
        for (const CarveObstacleRecord& rec : m_Records)
            if (rec.hasBounds && Overlaps(rec.boundsMin, rec.boundsMax, tmin, tmax))
                over.push_back(&rec);
        // A fixed order, so that the carved tile does not depend on the order of registration.
        std::stable_sort(over.begin(), over.end(),
                         [](const CarveObstacleRecord* a, const CarveObstacleRecord* b) {
                             if (a->matrix[12] != b->matrix[12])
                                 return a->matrix[12] < b->matrix[12];
                             if (a->matrix[14] != b->matrix[14])
                                 return a->matrix[14] < b->matrix[14];
                             if (a->matrix[13] != b->matrix[13])
                                 return a->matrix[13] < b->matrix[13];
                             // At an equal position the larger local extents come first; scale is
                             // not counted.
                             return ExtentsSqr(*a) > ExtentsSqr(*b);
                         });
        // Carving starts from the baked polygons each time; cutting an already carved tile would
        // pile up old holes.
        if (navFailed(mesh->reloadTileFromSet(blob.data(), blob.size(), t)))
            continue;
        // Set before the carve, so a tile that is only restored, with no obstacle left over it,
        // counts as rebuilt.
        rebuilt = true;
        if (over.empty())
            continue;
        obstacles.clear();
        for (const CarveObstacleRecord* rec : over)
            obstacles.push_back(ToCarveObstacle(*rec));
        // The tile is looked up again after the reload rather than through the pointer taken
        // before it.
        NavMeshCarving::Carve(mesh->tileAt(t), *mesh, obstacles);
    }
    m_Dirty.clear();
    return rebuilt;
}
