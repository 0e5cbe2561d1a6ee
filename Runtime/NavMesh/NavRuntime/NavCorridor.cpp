/*
 * Keeps a member's polygon list joined to its position and target as either end moves, and turns
 * the list into steering corners. Movement goes through a surface slide whose visited polygons are
 * spliced in by the merge functions, so path[0] stays the polygon under m_pos and the last entry
 * the one under m_target. Shortcuts found by ray or local search replace the head of the same list
 * in place. A failed slide clears the valid flag rather than the path, and the mesh revision stamp
 * tells separately whether the path belongs to the current mesh.
 */
#include "NavMesh/NavRuntime/NavCorridor.h"

#include <algorithm>
#include <cstring>

#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

int mergeCorridorStartMoved(dtPolyId* path, int npath, int maxPath, const dtPolyId* visited,
                            int nvisited) {
    // Takes the path polygon nearest the goal that was also visited and replaces all before it.
    // Path A B C with visited A B matches B and gives B C. With visited A X the member left the
    // path: A matches, and X A B C keeps a way back.
    int furthestPath = -1, furthestVisited = -1;
    for (int i = npath - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = 0; j < nvisited; ++j)
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
    if (furthestPath == -1 || furthestVisited == -1)
        return npath;
    // The visited polygons go first, newest first; more than the path holds keeps the newest.
    const int req = std::min(nvisited - furthestVisited, maxPath);
    const int orig = furthestPath + 1 < npath ? furthestPath + 1 : npath;
    int size = npath - orig > 0 ? npath - orig : 0;
    if (req + size > maxPath)
        size = maxPath - req;
    // The regions can overlap, hence memmove, and the tail has to move before the new head is
    // written over it.
    if (size > 0)
        std::memmove(path + req, path + orig, sizeof(dtPolyId) * size_t(size));
    for (int k = 0; k < req; ++k)
        path[k] = visited[nvisited - 1 - k];
    return req + (size > 0 ? size : 0);
}

int mergeCorridorEndMoved(dtPolyId* path, int npath, int maxPath, const dtPolyId* visited,
                          int nvisited) {
    if (npath <= 0)
        return npath;
    // Searches from the start of the path, so a target that slid backwards cuts the tail: path A B
    // C with visited C B matches B and gives A B, while visited C X gives A B C X. On overflow the
    // polygons visited last are dropped.
    int furthestPath = -1, furthestVisited = -1;
    for (int i = 0; i < npath && furthestPath < 0; ++i)
        for (int j = 0; j < nvisited; ++j)
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
    if (furthestPath == -1 || furthestVisited == -1)
        return npath;
    const int ppos = furthestPath + 1;
    const int vpos = furthestVisited + 1;
    int count = nvisited - vpos;
    if (count > maxPath - ppos)
        count = maxPath - ppos;
    if (count > 0)
        std::memcpy(path + ppos, visited + vpos, sizeof(dtPolyId) * size_t(count));
    return ppos + (count > 0 ? count : 0);
}

int mergeCorridorStartShortcut(dtPolyId* path, int npath, int maxPath, const dtPolyId* visited,
                               int nvisited) {
    int furthestPath = -1, furthestVisited = -1;
    for (int i = npath - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = 0; j < nvisited; ++j)
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
    // Visited runs from the current polygon toward the goal here, so it is copied forward below.
    // Path A B C D with visited A X D matches D and gives A X D. A match at visited[0] brings
    // nothing to insert.
    if (furthestPath == -1 || furthestVisited <= 0)
        return npath;
    const int req = furthestVisited;
    // A shortcut that fills the whole path leaves no room for the polygon where it rejoins, so the
    // old path stays.
    if (req >= maxPath)
        return npath;
    const int orig = furthestPath;
    int size = npath - orig;
    if (req + size > maxPath)
        size = maxPath - req;
    if (size > 0)
        std::memmove(path + req, path + orig, sizeof(dtPolyId) * size_t(size));
    std::memcpy(path, visited, sizeof(dtPolyId) * size_t(req));
    return req + (size > 0 ? size : 0);
}

dtAgentCorridor& dtAgentCorridor::operator=(dtAgentCorridor&& other) noexcept {
    if (this != &other) {
        // Own storage goes first; then the other's pointer is taken and cleared, so the two
        // destructors do not free one block twice.
        release();
        navVcopy(m_pos, other.m_pos);
        navVcopy(m_target, other.m_target);
        m_mesh = other.m_mesh;
        m_path = other.m_path;
        m_npath = other.m_npath;
        m_maxPath = other.m_maxPath;
        m_flags = other.m_flags;
        m_stamp = other.m_stamp;
        other.m_path = nullptr;
        other.m_npath = other.m_maxPath = 0;
    }
    return *this;
}

bool dtAgentCorridor::init(const dtNavMesh* mesh, int capacity) {
    release();
    m_mesh = mesh;
    m_path = static_cast<dtPolyId*>(navAlloc(sizeof(dtPolyId) * size_t(capacity)));
    if (!m_path)
        return false;
    m_npath = 0;
    m_maxPath = capacity;
    m_flags = NAV_CORRIDOR_VALID;
    // Records which mesh revision the corridor belongs to. 0 is the stale mark, so a corridor
    // without a mesh counts as stale.
    m_stamp = mesh ? mesh->revision() : 0;
    return true;
}

void dtAgentCorridor::release() {
    navFree(m_path);
    m_path = nullptr;
    m_npath = 0;
    m_maxPath = 0;
}

void dtAgentCorridor::reset(dtPolyId poly, const float* pos) {
    navVcopy(m_pos, pos);
    navVcopy(m_target, pos);
    if (m_maxPath > 0) {
        m_path[0] = poly;
        m_npath = 1;
    }
    m_flags = NAV_CORRIDOR_VALID;
    m_stamp = m_mesh ? m_mesh->revision() : 0;
}

void dtAgentCorridor::snapToTarget() {
    navVcopy(m_pos, m_target);
    if (m_npath > 0) {
        // The last polygon holds the target, so the one-entry path fits the new position.
        m_path[0] = m_path[m_npath - 1];
        m_npath = 1;
    }
}

void dtAgentCorridor::setCorridor(const float* target, const dtPolyId* polys, int count,
                                  bool partial, const dtNavMeshQuery* query) {
    // Position and stamp stay as they are, so callers set the stamp themselves, and polys[0] has
    // to be the polygon under m_pos. Both flags are rewritten; a count of zero leaves the corridor
    // not valid.
    navVcopy(m_target, target);
    if (count > m_maxPath)
        count = m_maxPath;
    if (count > 0) {
        std::memcpy(m_path, polys, sizeof(dtPolyId) * size_t(count));
        float h;
        if (query && !navFailed(query->polyHeight(m_path[count - 1], target, &h)))
            m_target[1] = h;
    }
    m_npath = count > 0 ? count : 0;
    m_flags = static_cast<uint8_t>((count > 0 ? NAV_CORRIDOR_VALID : 0) |
                                   (partial ? NAV_CORRIDOR_PARTIAL : 0));
}

bool dtAgentCorridor::isStale() const {
    return m_stamp == 0 || !m_mesh || m_stamp != m_mesh->revision();
}

void dtAgentCorridor::markStale(bool stale) {
    m_stamp = stale ? 0 : (m_mesh ? m_mesh->revision() : 0);
}

dtStatus dtAgentCorridor::findCorners(float* corners, unsigned char* flags, dtPolyId* polys,
                                      int* count, int maxCorners,
                                      const dtNavMeshQuery& query) const {
    *count = 0;
    int n = 0;
    const dtStatus st = query.buildCornerPath(m_pos, m_target, m_path, m_npath, corners, flags,
                                              polys, &n, maxCorners);
    if (n == 0)
        return NAV_SUCCEEDED;
    // Corners within 0.01 units in x/z are already reached and give no usable direction. An
    // off-mesh corner stays even then, because stageTriggers has to see it to start the traversal.
    int skip = 0;
    while (skip < n && !(flags[skip] & NAV_CORNER_OFFMESH) &&
           navVdistSqr2D(&corners[skip * 3], m_pos) <= 1e-4f)
        ++skip;
    if (skip > 0) {
        n -= skip;
        std::memmove(corners, corners + skip * 3, sizeof(float) * 3 * size_t(n));
        std::memmove(flags, flags + skip, size_t(n));
        if (polys)
            std::memmove(polys, polys + skip, sizeof(dtPolyId) * size_t(n));
    }
    // What lies past a link cannot be walked to directly, so the list ends at the first off-mesh
    // corner. That is why stageTriggers tests the last corner.
    for (int i = 0; i < n; ++i)
        if (flags[i] & NAV_CORNER_OFFMESH) {
            n = i + 1;
            break;
        }
    *count = n;
    return NAV_SUCCEEDED | (st & NAV_PARTIAL_PATH);
}

void dtAgentCorridor::optimizeVisibility(const float* next, const dtNavMeshQuery& query,
                                         const dtQueryFilter& filter) {
    if (m_npath == 0)
        return;
    constexpr int kMaxRes = 32;
    dtPolyId res[kMaxRes];
    float t, hit[3], normal[3];
    int nres = 0;
    query.castRay(m_path[0], m_pos, next, filter, &t, hit, normal, res, &nres, kMaxRes);
    // Only a ray that gets practically all the way to next shows that a straight walk is possible,
    // and a single polygon offers nothing to splice.
    if (nres > 1 && t > 0.99f)
        m_npath = mergeCorridorStartShortcut(m_path, m_npath, m_maxPath, res, nres);
}

bool dtAgentCorridor::optimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter) {
    // Starts a fresh search on each call and gives it eight iterations, which bounds the cost;
    // what it found by then is merged where it rejoins the path. With fewer than three polygons
    // there is nothing between the ends to replace.
    if (m_npath < 3)
        return false;
    constexpr int kMaxIter = 8, kMaxRes = 8;
    dtPolyId res[kMaxRes];
    int nres = 0;
    dtStatus st = query.beginPathSearch(m_path[0], m_path[m_npath - 1], m_pos, m_target, filter);
    if (!navFailed(st))
        st = query.continuePathSearch(kMaxIter);
    if (!navSucceeded(st))
        return false;
    st = query.finishPartialPathSearch(m_path, m_npath, res, &nres, kMaxRes);
    if (!navSucceeded(st) || nres == 0)
        return false;
    m_npath = mergeCorridorStartShortcut(m_path, m_npath, m_maxPath, res, nres);
    return true;
}

bool dtAgentCorridor::moveOverOffMeshLink(dtPolyId link, float* startPos, float* endPos,
                                          const dtNavMeshQuery& query) {
    dtPolyId prev = 0;
    int i = 0;
    for (; i < m_npath; ++i) {
        if (m_path[i] == link)
            break;
        prev = m_path[i];
    }
    // A link at the end of the path has no landing polygon behind it, so false is returned with
    // the path untouched.
    if (i == m_npath || i + 1 >= m_npath)
        return false;
    // The link is left behind too: the landing polygon becomes path[0], under the end point
    // where the member will stand (keeping the link first would pin the member to it).
    const int drop = i + 1;
    for (int k = drop; k < m_npath; ++k)
        m_path[k - drop] = m_path[k];
    m_npath -= drop;
    // The path has been cut by now, so false from here leaves a corridor without its old head;
    // stageTriggers answers by marking it invalid.
    if (navFailed(query.mesh()->offMeshLinkEndPoints(prev, link, startPos, endPos)))
        return false;
    navVcopy(m_pos, endPos);
    return true;
}

void dtAgentCorridor::movePosition(const float* pos, const dtNavMeshQuery& query,
                                   const dtQueryFilter& filter) {
    if (m_npath == 0 || (pos[0] == m_pos[0] && pos[2] == m_pos[2]))
        return;
    constexpr int kMaxVisited = 16;
    float result[3];
    dtPolyId visited[kMaxVisited];
    int nvisited = 0;
    if (navFailed(query.slideAlongSurface(m_path[0], m_pos, pos, filter, result, visited, &nvisited,
                                          kMaxVisited))) {
        setValid(false);
        return;
    }
    // Merge before reading the height, since path[0] is then the polygon under result. Starting h
    // at the old height keeps that value if the lookup does not set it.
    m_npath = mergeCorridorStartMoved(m_path, m_npath, m_maxPath, visited, nvisited);
    float h = m_pos[1];
    query.polyHeight(m_path[0], result, &h);
    result[1] = h;
    navVcopy(m_pos, result);
}

void dtAgentCorridor::moveTargetPosition(const float* pos, const dtNavMeshQuery& query,
                                         const dtQueryFilter& filter) {
    if (m_npath == 0)
        return;
    constexpr int kMaxVisited = 16;
    float result[3];
    dtPolyId visited[kMaxVisited];
    int nvisited = 0;
    if (navFailed(query.slideAlongSurface(m_path[m_npath - 1], m_target, pos, filter, result,
                                          visited, &nvisited, kMaxVisited))) {
        setValid(false);
        return;
    }
    m_npath = mergeCorridorEndMoved(m_path, m_npath, m_maxPath, visited, nvisited);
    float h = m_target[1];
    query.polyHeight(m_path[m_npath - 1], result, &h);
    result[1] = h;
    navVcopy(m_target, result);
}

void dtAgentCorridor::checkValidity(const dtNavMeshQuery& query, const dtPolyId* cornerPolys,
                                    int cornerCount, const dtQueryFilter& filter) {
    if (!isValid() || m_npath == 0)
        return;
    dtPolyId lookAhead;
    if (cornerCount > 0 && cornerPolys && cornerPolys[0] != 0)
        lookAhead = cornerPolys[0];
    else
        lookAhead = m_npath > 1 ? m_path[1] : m_path[0];
    if (!lookAhead)
        return;
    for (int i = 0; i < m_npath; ++i) {
        if (!query.admitsPoly(m_path[i], filter)) {
            setValid(false);
            return;
        }
        if (m_path[i] == lookAhead) {
            if (i >= 1)
                setValid(query.mesh()->isLinkedToRuntimeOffMeshLink(m_path[i - 1], lookAhead));
            return;
        }
    }
    setValid(true);
}
