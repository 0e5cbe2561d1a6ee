/*
 * Declares a movable, non-copyable owner of one polygon path together with the position and target
 * it joins, plus the three merge functions that edit such a path. Use runs from init, which
 * allocates the fixed capacity, to reset with a starting polygon, then setCorridor when a path
 * arrives and the move and optimise calls as the member travels. Validity and staleness are
 * separate: one is a flag, the other compares the stamp with the mesh's revision.
 */
#pragma once
// A crowd member's way to its target as a list of polygons, kept in step with the member.

#include <cstdint>

#include "NavMesh/NavRuntime/NavCommon.h"

class dtNavMesh;
class dtNavMeshQuery;
struct dtQueryFilter;

inline constexpr uint8_t NAV_CORRIDOR_VALID = 1;
inline constexpr uint8_t NAV_CORRIDOR_PARTIAL = 2;

// The merge functions edit path in place, hold it to maxPath entries and return the new count.
// With no shared polygon they return npath and change nothing, so callers can store the result
// directly.
int mergeCorridorStartMoved(dtPolyId* path, int npath, int maxPath, const dtPolyId* visited,
                            int nvisited);
int mergeCorridorEndMoved(dtPolyId* path, int npath, int maxPath, const dtPolyId* visited,
                          int nvisited);
int mergeCorridorStartShortcut(dtPolyId* path, int npath, int maxPath, const dtPolyId* visited,
                               int nvisited);

class dtAgentCorridor {
public:
    dtAgentCorridor() = default;
    ~dtAgentCorridor() { release(); }
    dtAgentCorridor(const dtAgentCorridor&) = delete;
    dtAgentCorridor& operator=(const dtAgentCorridor&) = delete;
    // Default member initialisers have run by this point, so the release() inside the assignment
    // finds a null m_path instead of an indeterminate pointer. Being movable lets
    // dtAgentCrowd::growMembersTo resize its member array.
    dtAgentCorridor(dtAgentCorridor&& other) noexcept {
        *this = static_cast<dtAgentCorridor&&>(other);
    }
    dtAgentCorridor& operator=(dtAgentCorridor&& other) noexcept;

    bool init(const dtNavMesh* mesh, int capacity);
    void release();
    void reset(dtPolyId poly, const float* pos);
    void snapToTarget();
    void setCorridor(const float* target, const dtPolyId* polys, int count, bool partial,
                     const dtNavMeshQuery* query = nullptr);
    bool isStale() const;
    void markStale(bool stale);
    void setValid(bool v) {
        m_flags = v ? (m_flags | NAV_CORRIDOR_VALID) : (m_flags & ~NAV_CORRIDOR_VALID);
    }
    void setPartial(bool p) {
        m_flags = p ? (m_flags | NAV_CORRIDOR_PARTIAL) : (m_flags & ~NAV_CORRIDOR_PARTIAL);
    }
    bool isValid() const { return (m_flags & NAV_CORRIDOR_VALID) != 0; }
    bool isPartial() const { return (m_flags & NAV_CORRIDOR_PARTIAL) != 0; }
    void setStamp(uint32_t stamp) { m_stamp = stamp; }
    uint32_t stamp() const { return m_stamp; }

    dtStatus findCorners(float* corners, unsigned char* flags, dtPolyId* polys, int* count,
                         int maxCorners, const dtNavMeshQuery& query) const;
    void optimizeVisibility(const float* next, const dtNavMeshQuery& query,
                            const dtQueryFilter& filter);
    bool optimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter);
    bool moveOverOffMeshLink(dtPolyId link, float* startPos, float* endPos,
                             const dtNavMeshQuery& query);
    void movePosition(const float* pos, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    void moveTargetPosition(const float* pos, const dtNavMeshQuery& query,
                            const dtQueryFilter& filter);
    void checkValidity(const dtNavMeshQuery& query, const dtPolyId* cornerPolys, int cornerCount,
                       const dtQueryFilter& filter);

    const float* position() const { return m_pos; }
    const float* target() const { return m_target; }
    // Returns 0, the no-polygon id, for an empty path instead of reading m_path.
    dtPolyId firstPoly() const { return m_npath ? m_path[0] : 0; }
    dtPolyId lastPoly() const { return m_npath ? m_path[m_npath - 1] : 0; }
    const dtPolyId* path() const { return m_path; }
    int pathCount() const { return m_npath; }
    int capacity() const { return m_maxPath; }

private:
    float m_pos[3] = {0, 0, 0};
    float m_target[3] = {0, 0, 0};
    const dtNavMesh* m_mesh = nullptr;
    // Owned; has room for m_maxPath entries, of which the first m_npath are in use.
    dtPolyId* m_path = nullptr;
    int m_npath = 0;
    int m_maxPath = 0;
    uint8_t m_flags = 0;
    // 0 marks the path stale whatever revision the mesh has.
    uint32_t m_stamp = 0;
};
