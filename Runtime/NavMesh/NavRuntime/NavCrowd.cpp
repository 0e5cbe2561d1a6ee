/*
 * Moves a set of members over the navigation mesh, one update at a time. The update settles path
 * requests, topology repairs and the neighbour grid on the calling thread, then runs stages over
 * the active list: neighbours and corners, steering, avoidance and following, with link triggers,
 * collision and traversal run serially between them. Sliced stages write to their own members and
 * read the others from snapshots or from fields no job changes at that time. Call init before
 * attachMesh, since init destroys the queries, and attachMesh before addMember. Handles are slot
 * indices into parallel arrays.
 */
#include "NavMesh/NavRuntime/NavCrowd.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "Core/Jobs/JobScheduler.h"
#include "NavMesh/NavRuntime/NavGeometry.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavMesh/NavRuntime/NavNeighbourGrid.h"

namespace {
constexpr int kPathMax = 256;
constexpr int kMaxGridHits = 64;
constexpr int kCollisionIterations = 4;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum Stage { kStageNeighboursAndCorners, kStageSteer, kStageAvoid, kStageFollow };

float len2D(const float* v) {
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}
} // namespace

dtAgentCrowd::dtAgentCrowd() = default;

dtAgentCrowd::~dtAgentCrowd() {
    purge();
}

// Serves both the destructor and init, so it has to work on a crowd that was never set up. The
// grid and queries are raw pointers and are nulled after destroy, which keeps a second call from
// destroying them again.
void dtAgentCrowd::purge() {
    m_members.clear();
    m_traversals.clear();
    m_filters.clear();
    m_requests.clear();
    m_active.clear();
    m_pathQueue.purge();
    dtNeighbourGrid::destroy(m_grid);
    m_grid = nullptr;
    m_pathResult.clear();
    m_inUseLinks.clear();
    m_obstacleUsed.clear();
    m_obstacles.clear();
    m_activeObstacles.clear();
    dtNavMeshQuery::destroy(m_query);
    m_query = nullptr;
    for (dtNavMeshQuery*& q : m_jobQueries) {
        dtNavMeshQuery::destroy(q);
        q = nullptr;
    }
    m_capacity = m_freeHead = 0;
    m_obstacleCapacity = m_obstacleCount = 0;
    m_activeCount = m_activeObstacleCount = m_requestCount = 0;
    m_snapPos.clear();
    m_snapVel.clear();
    m_snapDvel.clear();
}

bool dtAgentCrowd::init(int capacity, int maxPathIterations) {
    purge();
    m_maxPathIterations = maxPathIterations;
    for (dtAvoidanceParams& p : m_avoidanceParams)
        p = dtAvoidanceParams();
    m_pathResult.assign(kPathMax, 0);
    m_capacity = 0;
    m_freeHead = 0;
    if (capacity > 0 && !growMembersTo(capacity))
        return false;
    // Members grow straight to capacity while obstacles double from 1, so capacity 100 gives 100
    // member slots and 128 obstacle slots. Both grow again on demand.
    while (m_obstacleCapacity < capacity)
        if (!growObstacles())
            return false;
    return true;
}

bool dtAgentCrowd::growMembers() {
    return growMembersTo(m_capacity > 0 ? m_capacity * 2 : 1);
}

// Only called with an empty free list: the new slots become the list, in index order.
bool dtAgentCrowd::growMembersTo(int newCap) {
    if (newCap <= m_capacity)
        return false;
    // Resizing may move all members, so references into m_members held across this call become
    // invalid; addMember takes its own only afterwards.
    m_members.resize(size_t(newCap));
    m_traversals.resize(size_t(newCap));
    m_filters.resize(size_t(newCap));
    m_requests.reserve(size_t(newCap));
    m_active.resize(size_t(newCap));
    m_snapPos.resize(size_t(newCap) * 3);
    m_snapVel.resize(size_t(newCap) * 3);
    m_snapDvel.resize(size_t(newCap) * 3);
    m_inUseLinks.reserve(size_t(newCap));
    for (int i = m_capacity; i < newCap; ++i) {
        m_filters[i] = dtQueryFilter();
        dtCrowdMember& m = m_members[i];
        m.corridor.release();
        m.boundary.reset();
        m.active = 0;
        // A free slot keeps the index of the next free one in neighbourCount. Growing from 4 to 8
        // chains 4, 5, 6, 7 and ends in 8, the new capacity, which addMember reads as an empty
        // list.
        m.neighbourCount = i + 1; // the free list
        std::memset(&m_traversals[i], 0, sizeof(dtLinkTraversal));
    }
    m_freeHead = m_capacity;
    m_capacity = newCap;
    rebuildGrid();
    return true;
}

bool dtAgentCrowd::growObstacles() {
    const int newCap = m_obstacleCapacity > 0 ? m_obstacleCapacity * 2 : 1;
    m_obstacleUsed.resize(size_t(newCap), 0);
    m_obstacles.resize(size_t(newCap));
    m_activeObstacles.resize(size_t(newCap));
    m_obstacleCapacity = newCap;
    rebuildGrid();
    return true;
}

void dtAgentCrowd::rebuildGrid() {
    // Builds the replacement first and swaps only on success, so a failed allocation leaves the
    // previous grid in use.
    dtNeighbourGrid* grid = dtNeighbourGrid::create();
    if (!grid || !grid->init(4 * (m_capacity + m_obstacleCapacity))) {
        dtNeighbourGrid::destroy(grid);
        return;
    }
    dtNeighbourGrid::destroy(m_grid);
    m_grid = grid;
}

bool dtAgentCrowd::attachMesh(const dtNavMesh* mesh, float maxAgentRadius) {
    m_mesh = mesh;
    if (!m_pathQueue.init(kPathMax, 4096, mesh))
        return false;
    dtNavMeshQuery::destroy(m_query);
    m_query = dtNavMeshQuery::create(mesh, 512);
    if (!m_query)
        return false;
    // Each job index has its own query, so jobs running together do not share one. m_query serves
    // the serial steps, including the topology search, which needs a non-const query.
    for (dtNavMeshQuery*& q : m_jobQueries) {
        dtNavMeshQuery::destroy(q);
        q = dtNavMeshQuery::create(mesh, 0);
        if (!q)
            return false;
    }
    navVset(m_extents, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
    return true;
}

void dtAgentCrowd::setHeightQuery(const dtHeightQuery* heights) {
    // Reaches only the queries that exist now. attachMesh creates new ones, so call this after it.
    if (m_query)
        m_query->setHeightQuery(heights);
    for (dtNavMeshQuery* q : m_jobQueries)
        if (q)
            q->setHeightQuery(heights);
    m_pathQueue.setHeightQuery(heights);
}

void dtAgentCrowd::setAvoidanceParams(int level, const dtAvoidanceParams& params) {
    if (level >= 0 && level < 5)
        m_avoidanceParams[level] = params;
}

int dtAgentCrowd::addMember(const float* pos, const dtMemberParams& params) {
    if (!m_query)
        return -1;
    if (m_freeHead >= m_capacity && !growMembers())
        return -1;
    dtQueryFilter f;
    f.includeMask = params.walkableMask;
    dtPolyId ref = 0;
    float nearest[3];
    m_query->findNearestPoly(pos, m_extents, f, &ref, nearest);
    if (!ref)
        return -1;
    const int idx = m_freeHead;
    dtCrowdMember& m = m_members[idx];
    // The next free index is read before the corridor is built and stored in m_freeHead only after
    // that succeeded, so a failed allocation leaves the slot on the free list. Further down
    // neighbourCount becomes a real count again.
    const int nextFree = m.neighbourCount;
    if (!m.corridor.init(m_mesh, kPathMax))
        return -1;
    m_freeHead = nextFree;
    m.corridor.reset(ref, nearest);
    m.boundary.reset();
    updateMemberParams(idx, params);
    m.neighbourCount = 0;
    m.cornerCount = 0;
    navVset(m.disp, 0, 0, 0);
    navVset(m.dvel, 0, 0, 0);
    navVset(m.nvel, 0, 0, 0);
    navVset(m.vel, 0, 0, 0);
    navVset(m.prevPos, 0, 0, 0);
    navVcopy(m.npos, nearest);
    // -1 means not computed yet; getRemainingDistance then works the distance out from the
    // corridor.
    m.remainingDistance = -1.0f;
    m.topologyTime = 0;
    m.desiredSpeed = 0;
    m.state = MEMBER_IDLE;
    m.active = 1;
    m.stopped = m.braking = m.pendingRequest = 0;
    return idx;
}

void dtAgentCrowd::endTraversal(int handle) {
    // A non-zero polyRef marks a running traversal whose link is held in m_inUseLinks. Clearing
    // both together frees the link at once instead of at the next update, which rebuilds the list.
    dtLinkTraversal& t = m_traversals[handle];
    if (t.polyRef) {
        removeInUseLink(t.polyRef);
        t.polyRef = 0;
    }
}

void dtAgentCrowd::removeMember(int& handle) {
    // Tolerates a handle that is out of range or no longer active, and sets it to -1 either way.
    // The slot goes to the head of the free list, so the next addMember reuses it.
    // updateMoveRequests drops a queued request while pendingRequest is 0.
    if (handle < 0 || handle >= m_capacity || !m_members[handle].active) {
        handle = -1;
        return;
    }
    endTraversal(handle);
    dtCrowdMember& m = m_members[handle];
    m.corridor.release();
    m.active = 0;
    m.pendingRequest = 0;
    m.neighbourCount = m_freeHead;
    m_freeHead = handle;
    handle = -1;
}

void dtAgentCrowd::updateMemberParams(int handle, const dtMemberParams& params) {
    dtCrowdMember& m = m_members[handle];
    m.params = params;
    // Keeps the radius above zero, because the separation step in stageSteer divides by a multiple
    // of it.
    if (m.params.radius < 1e-5f)
        m.params.radius = 1e-5f;
    if (m.params.height < 1e-5f)
        m.params.height = 1e-5f;
    dtQueryFilter& f = m_filters[handle];
    // Only a changed walkable mask puts the existing path in doubt. The corridor is marked stale
    // if it leads somewhere, and a search still running with the old mask is marked stale in the
    // queue.
    if (f.includeMask != params.walkableMask) {
        f.includeMask = params.walkableMask;
        if (m.cornerCount > 0 || m.corridor.pathCount() > 1 || m.corridor.isPartial())
            m.corridor.markStale(true);
        if (m.pendingRequest)
            if (dtMoveRequest* r = findRequest(handle))
                if (navInProgress(m_pathQueue.getRequestStatus(r->handle)))
                    m_pathQueue.markStale(r->handle);
    }
}

void dtAgentCrowd::setMemberPosition(int handle, const float* pos) {
    dtCrowdMember& m = m_members[handle];
    navVcopy(m.npos, pos);
    m.remainingDistance = -1.0f;
    // An idle member is pulled onto the surface at once and its corridor reduced to one polygon.
    // In other states just the raw position is stored here.
    if (m.state == MEMBER_IDLE && m_query) {
        m.corridor.movePosition(pos, *m_query, m_filters[handle]);
        m.corridor.reset(m.corridor.firstPoly(), m.corridor.position());
        navVcopy(m.npos, m.corridor.position());
        m.cornerCount = 0;
    }
}

dtMoveRequest* dtAgentCrowd::findRequest(int member) {
    for (int i = 0; i < m_requestCount; ++i)
        if (m_requests[i].member == member)
            return &m_requests[i];
    return nullptr;
}

dtMoveRequest* dtAgentCrowd::appendRequest(int member) {
    // Callers try findRequest first, so a member has at most one entry and m_capacity bounds the
    // list. m_requestCount, not size(), says how many entries are live.
    if (m_requestCount >= m_capacity)
        return nullptr;
    if (int(m_requests.size()) <= m_requestCount)
        m_requests.resize(size_t(m_requestCount) + 1);
    dtMoveRequest* r = &m_requests[m_requestCount++];
    std::memset(r, 0, sizeof(*r));
    r->member = member;
    return r;
}

bool dtAgentCrowd::requestTarget(int handle, dtPolyId ref, const float* pos) {
    dtMoveRequest* r = findRequest(handle);
    if (!r)
        r = appendRequest(handle);
    if (!r)
        return false;
    // A new target overwrites the member's earlier request and restarts it. targetPath begins as
    // just the target polygon, so later adjustments can extend it while the search runs. A member
    // on a link keeps that state.
    r->state = REQUEST_PENDING;
    r->ref = ref;
    navVcopy(r->pos, pos);
    r->handle = 0;
    r->targetPath[0] = ref;
    r->targetPathCount = 1;
    dtCrowdMember& m = m_members[handle];
    if (m.state != MEMBER_ON_LINK)
        m.state = MEMBER_WALKING;
    m.pendingRequest = 1;
    return true;
}

bool dtAgentCrowd::adjustTarget(int handle, dtPolyId ref, const float* pos) {
    dtMoveRequest* r = findRequest(handle);
    // Without a request, the corridor's own target is moved in the next update. With one, its goal
    // is moved instead and the state is left alone, so a running search goes on.
    if (!r) {
        r = appendRequest(handle);
        if (!r)
            return false;
        r->state = REQUEST_ADJUST;
    }
    r->adjustRef = ref;
    navVcopy(r->adjustPos, pos);
    dtCrowdMember& m = m_members[handle];
    if (m.state != MEMBER_ON_LINK)
        m.state = MEMBER_WALKING;
    m.pendingRequest = 1;
    return true;
}

void dtAgentCrowd::resetTarget(int handle) {
    dtCrowdMember& m = m_members[handle];
    endTraversal(handle);
    m.cornerCount = 0;
    m.pendingRequest = 0;
    m.corridor.reset(m.corridor.firstPoly(), m.npos);
    m.state = MEMBER_IDLE;
    m.remainingDistance = -1.0f;
    navVset(m.dvel, 0, 0, 0);
}

bool dtAgentCrowd::replaceMember(int handle) {
    dtCrowdMember& m = m_members[handle];
    dtPolyId ref = 0;
    float nearest[3];
    // Finds a polygon on the mesh near the last corridor position. With none in reach the member
    // becomes idle and its corridor invalid; otherwise it restarts from a one-polygon corridor
    // marked stale and partial.
    m_query->findNearestPoly(m.corridor.position(), m_extents, m_filters[handle], &ref, nearest);
    if (!ref) {
        resetTarget(handle);
        m.corridor.setValid(false);
        m.cornerCount = 0;
        return false;
    }
    navVcopy(m.npos, nearest);
    m.corridor.reset(ref, nearest);
    m.corridor.markStale(true);
    m.corridor.setPartial(true);
    if (m.cornerCount > 0) {
        dtPolyId crossed[32];
        int ncrossed = 0;
        float t, hit[3], normal[3];
        // Casts toward the old first corner to give the member something to walk to. The corner is
        // cut back to where the ray stopped, t = 0.4 meaning 40 percent of the way, and the
        // crossed polygons become the corridor. setCorridor leaves the stamp alone, so the
        // corridor stays stale.
        m_query->castRay(ref, nearest, m.cornerPoints, m_filters[handle], &t, hit, normal, crossed,
                         &ncrossed, 32);
        m.cornerCount = 1;
        m.cornerFlags[0] = NAV_CORNER_END;
        if (ncrossed == 0) {
            navVcopy(m.cornerPoints, nearest);
            m.cornerPolys[0] = ref;
        } else {
            float p[3];
            navVlerp(p, nearest, m.cornerPoints, t < 1.0f ? t : 1.0f);
            navVcopy(m.cornerPoints, p);
            m.cornerPolys[0] = crossed[ncrossed - 1];
            m.corridor.setCorridor(p, crossed, ncrossed, true, m_query);
        }
    }
    return true;
}

void dtAgentCrowd::setAreaCosts(int handle, const float* costs, int count) {
    if (count < 1)
        return;
    const int n = count < 32 ? count : 32;
    for (int i = 0; i < n; ++i)
        m_filters[handle].areaCost[i] = costs[i];
}

void dtAgentCrowd::setStopped(int handle, bool stopped) {
    m_members[handle].stopped = stopped ? 1 : 0;
}

float dtAgentCrowd::evaluateRemaining(const dtCrowdMember& m, const float* corners,
                                      const unsigned char* flags, int n) const {
    // The sum is complete only when the last corner is the path's end; otherwise more path follows
    // and the distance is given as infinity. A first corner 3 units away and a second 4 units
    // further give 3 + 4 = 7. Without corners, only a one-polygon corridor allows a straight line.
    if (n > 0) {
        if (!(flags[n - 1] & NAV_CORNER_END))
            return kInfinity;
        float d = navVdist(m.npos, corners);
        for (int i = 1; i < n; ++i)
            d += navVdist(&corners[(i - 1) * 3], &corners[i * 3]);
        return d;
    }
    if (m.corridor.pathCount() == 1)
        return navVdist(m.npos, m.corridor.target());
    return kInfinity;
}

float dtAgentCrowd::getRemainingDistance(int handle) {
    dtCrowdMember& m = m_members[handle];
    // A value from stageFollow is reused, infinity included. Only the -1 left by a reset or a
    // placement leads to a fresh computation, which is not stored.
    if (m.remainingDistance >= 0.0f)
        return m.remainingDistance;
    if (m.state == MEMBER_ON_LINK)
        return kInfinity;
    float corners[dtCrowdMember::kMaxCorners * 3];
    unsigned char flags[dtCrowdMember::kMaxCorners];
    dtPolyId polys[dtCrowdMember::kMaxCorners];
    int n = 0;
    if (m_query)
        m.corridor.findCorners(corners, flags, polys, &n, dtCrowdMember::kMaxCorners, *m_query);
    return evaluateRemaining(m, corners, flags, n);
}

bool dtAgentCrowd::addObstacle(int& handle) {
    int idx = -1;
    // After growth the first new slot equals the old capacity, so no search is needed. Otherwise a
    // free slot exists, because fewer are used than there are.
    if (m_obstacleCount >= m_obstacleCapacity) {
        const int old = m_obstacleCapacity;
        if (!growObstacles())
            return false;
        idx = old;
    } else {
        for (int i = 0; i < m_obstacleCapacity; ++i)
            if (!m_obstacleUsed[i]) {
                idx = i;
                break;
            }
    }
    m_obstacleUsed[idx] = 1;
    std::memset(&m_obstacles[idx], 0, sizeof(dtCrowdObstacle));
    ++m_obstacleCount;
    handle = idx;
    return true;
}

void dtAgentCrowd::removeObstacle(int& handle) {
    if (handle >= 0 && handle < m_obstacleCapacity && m_obstacleUsed[handle]) {
        m_obstacleUsed[handle] = 0;
        --m_obstacleCount;
    }
    handle = -1;
}

void dtAgentCrowd::setObstaclePosition(int handle, const float* pos) {
    navVcopy(m_obstacles[handle].pos, pos);
}
void dtAgentCrowd::setObstacleVelocity(int handle, const float* vel) {
    navVcopy(m_obstacles[handle].vel, vel);
}
void dtAgentCrowd::setObstacleSize(int handle, float radius, float height) {
    m_obstacles[handle].radius = radius;
    m_obstacles[handle].height = height;
}

bool dtAgentCrowd::inUseLink(dtPolyId ref) const {
    for (dtPolyId r : m_inUseLinks)
        if (r == ref)
            return true;
    return false;
}
void dtAgentCrowd::addInUseLink(dtPolyId ref) {
    if (!inUseLink(ref))
        m_inUseLinks.push_back(ref);
}
void dtAgentCrowd::removeInUseLink(dtPolyId ref) {
    for (size_t i = 0; i < m_inUseLinks.size(); ++i)
        if (m_inUseLinks[i] == ref) {
            m_inUseLinks.erase(m_inUseLinks.begin() + long(i));
            return;
        }
}

int dtAgentCrowd::jobCountFor(int activeCount, int workerCount) {
    // Gives one job per full 50 members, bounded by 4 plus 4 per worker and by kMaxJobs. With 2
    // workers the bound is 12, so 230 members give 230 / 50 = 4 jobs unless kMaxJobs is lower.
    // Below 50 members the work runs as one job.
    if (workerCount <= 0 || activeCount < 50)
        return 1;
    int jobs = 4 + 4 * workerCount;
    if (jobs > kMaxJobs)
        jobs = kMaxJobs;
    const int byCount = activeCount / 50;
    return jobs < byCount ? jobs : byCount;
}

void dtAgentCrowd::updateMoveRequests() {
    // Works in three passes: apply adjustments and submit searches, collect finished ones, then
    // compact the list. The queue is updated between the first two, so a search that finishes
    // within the iteration budget is used in the same update.
    for (int i = 0; i < m_requestCount; ++i) {
        dtMoveRequest& r = m_requests[i];
        dtCrowdMember& m = m_members[r.member];
        if (!m.active || !m.pendingRequest) {
            r.state = REQUEST_NONE;
            continue;
        }
        const dtQueryFilter& f = m_filters[r.member];
        if (r.adjustRef) {
            // An adjustment without a search moves the corridor's end and is then finished. With a
            // search, the goal slides along the surface and targetPath records the polygons
            // crossed, to be joined to the result later.
            if (r.state == REQUEST_ADJUST) {
                m.corridor.moveTargetPosition(r.adjustPos, *m_query, f);
                r.state = REQUEST_VALID;
            } else {
                float result[3];
                dtPolyId visited[16];
                int nvisited = 0;
                m_query->slideAlongSurface(r.targetPath[r.targetPathCount - 1], r.pos, r.adjustPos,
                                           f, result, visited, &nvisited, 16);
                r.targetPathCount =
                    mergeCorridorEndMoved(r.targetPath, r.targetPathCount, 32, visited, nvisited);
                navVcopy(r.pos, result);
                r.adjustRef = 0;
                navVset(r.adjustPos, 0, 0, 0);
            }
        }
        if (r.state == REQUEST_PENDING) {
            r.handle =
                m_pathQueue.request(m.corridor.firstPoly(), r.ref, m.corridor.position(), r.pos, f);
            // Without a handle the request stays pending and is tried again in the next update.
            // With one, the corridor shrinks to the current polygon and position, so the member
            // does not run on to its old target while it waits.
            if (r.handle) {
                const dtPolyId first = m.corridor.firstPoly();
                m.corridor.setCorridor(m.corridor.position(), &first, 1, false, m_query);
                r.state = REQUEST_WAITING_FOR_PATH;
            }
        }
    }
    m_pathQueue.update(m_maxPathIterations);
    for (int i = 0; i < m_requestCount; ++i) {
        dtMoveRequest& r = m_requests[i];
        if (r.state != REQUEST_WAITING_FOR_PATH)
            continue;
        dtCrowdMember& m = m_members[r.member];
        const dtStatus st = m_pathQueue.getRequestStatus(r.handle);
        if (navFailed(st)) {
            r.handle = 0;
            r.state = REQUEST_NONE;
            m.corridor.setValid(false);
        } else if (navSucceeded(st)) {
            dtPolyId* res = m_pathResult.data();
            int nres = 0;
            uint32_t revision = 0;
            const dtStatus fetched =
                m_pathQueue.getPathResult(r.handle, res, &nres, &revision, kPathMax);
            m.corridor.setStamp(revision);
            // targetPath begins with the requested polygon, where a complete search ends, so the
            // polygons the goal has crossed since then are appended here.
            if (r.targetPathCount > 1)
                nres = mergeCorridorEndMoved(res, nres, kPathMax, r.targetPath, r.targetPathCount);
            const dtPolyId* path = m.corridor.path();
            const int npath = m.corridor.pathCount();
            bool applied = false;
            // The member may have moved during the search. The result is used only if it starts
            // where the current corridor ends; then the corridor's earlier part is put in front.
            // Corridor A B and result B C D give A B C D, cut at the far end if too long.
            if (nres > 0 && navSucceeded(fetched) && npath > 0 && res[0] == path[npath - 1]) {
                if (npath - 1 + nres > kPathMax)
                    nres = kPathMax - (npath - 1);
                if (npath > 1 && nres > 0) {
                    std::memmove(res + npath - 1, res, sizeof(dtPolyId) * size_t(nres));
                    std::memcpy(res, path, sizeof(dtPolyId) * size_t(npath - 1));
                    nres += npath - 1;
                }
                float target[3];
                navVcopy(target, r.pos);
                bool ok = true;
                // A path may end elsewhere than on the requested polygon, as after a partial
                // search, a cut or an adjustment. The target is then pulled onto the last polygon
                // the path really has.
                if (res[nres - 1] != r.ref)
                    ok = !navFailed(m_query->nearestPointOnPoly(res[nres - 1], r.pos, target));
                if (ok) {
                    m.corridor.setCorridor(target, res, nres, (st & NAV_PARTIAL_PATH) != 0,
                                           m_query);
                    m.corridor.setStamp(revision);
                    r.state = REQUEST_VALID;
                    applied = true;
                }
            }
            if (!applied)
                r.state = REQUEST_NONE;
        }
    }
    // Compacts in place and keeps the order. Finished requests clear pendingRequest, whether they
    // succeeded or not.
    int kept = 0;
    for (int i = 0; i < m_requestCount; ++i) {
        dtMoveRequest& r = m_requests[i];
        if (r.state == REQUEST_NONE || r.state == REQUEST_VALID) {
            m_members[r.member].pendingRequest = 0;
            continue;
        }
        if (kept != i)
            m_requests[kept] = r;
        ++kept;
    }
    m_requestCount = kept;
}

void dtAgentCrowd::updateTopology(float dt) {
    // Repairs one member per update: the walking one that has waited longest, and for more than
    // 0.5. With waits of 0.6 and 0.9 the second goes now and the first keeps counting, so the work
    // is spread over updates.
    int best = -1;
    float bestTime = 0.5f;
    for (int i = 0; i < m_activeCount; ++i) {
        dtCrowdMember& m = m_members[m_active[i]];
        if (m.state != MEMBER_WALKING || m.corridor.pathCount() <= 2)
            continue;
        m.topologyTime += dt;
        if (m.topologyTime > bestTime) {
            bestTime = m.topologyTime;
            best = m_active[i];
        }
    }
    if (best >= 0) {
        m_members[best].corridor.optimizeTopology(*m_query, m_filters[best]);
        m_members[best].topologyTime = 0;
    }
}

void dtAgentCrowd::buildGrid() {
    float cellX = 0, cellZ = 0;
    // Cells are sized to the widest swept box, a diameter plus the distance covered in 2 time
    // units: radius 0.5 with speed 3 along x gives 1 + 6 = 7. Sizing x and z apart keeps an item
    // from spanning many cells.
    for (int i = 0; i < m_activeCount; ++i) {
        const dtCrowdMember& m = m_members[m_active[i]];
        cellX = std::fmax(cellX, 2 * m.params.radius + 2 * std::fabs(m.nvel[0]));
        cellZ = std::fmax(cellZ, 2 * m.params.radius + 2 * std::fabs(m.nvel[2]));
    }
    for (int i = 0; i < m_activeObstacleCount; ++i) {
        const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[i]];
        cellX = std::fmax(cellX, 2 * o.radius + 2 * std::fabs(o.vel[0]));
        cellZ = std::fmax(cellZ, 2 * o.radius + 2 * std::fabs(o.vel[2]));
    }
    if (!m_grid || !(cellX > 0) || !(cellZ > 0))
        return;
    m_grid->clear(cellX, cellZ);
    auto add = [this](int id, const float* p, const float* v, float r) {
        const float x0 = std::fmin(p[0], p[0] + 2 * v[0]) - r,
                    x1 = std::fmax(p[0], p[0] + 2 * v[0]) + r;
        const float z0 = std::fmin(p[2], p[2] + 2 * v[2]) - r,
                    z1 = std::fmax(p[2], p[2] + 2 * v[2]) + r;
        m_grid->addItem(static_cast<uint16_t>(id), x0, z0, x1, z1);
    };
    // Item ids have 16 bits. Members use their place in m_active and obstacles follow, so with 3
    // members the first obstacle gets id 3. The same ids end up in neighbours[].index, and later
    // stages tell the two kinds apart by comparing with m_activeCount.
    const int members = m_activeCount < 65535 ? m_activeCount : 65535;
    for (int i = 0; i < members; ++i) {
        const dtCrowdMember& m = m_members[m_active[i]];
        add(i, m.npos, m.nvel, m.params.radius);
    }
    for (int j = 0; j < m_activeObstacleCount && members + j < 65535; ++j) {
        const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[j]];
        add(members + j, o.pos, o.vel, o.radius);
    }
}

void dtAgentCrowd::stageNeighbours(int begin, int end, int job) {
    const dtNavMeshQuery& q = *m_jobQueries[job];
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        // Cleared for every member: one that stopped avoiding must not separate from or collide
        // with the neighbours (indices into last frame's lists) it found while it avoided.
        m.neighbourCount = 0;
        if (m.state == MEMBER_ON_LINK || !(m.params.updateFlags & MEMBER_AVOID))
            continue;
        const float r = m.params.radius;
        // The query box is built like the grid items, from the position to where the velocity
        // leads in 2 time units, grown by the radius, so sweeps that may meet overlap.
        const float x0 = std::fmin(m.npos[0], m.npos[0] + 2 * m.nvel[0]) - r;
        const float x1 = std::fmax(m.npos[0], m.npos[0] + 2 * m.nvel[0]) + r;
        const float z0 = std::fmin(m.npos[2], m.npos[2] + 2 * m.nvel[2]) - r;
        const float z1 = std::fmax(m.npos[2], m.npos[2] + 2 * m.nvel[2]) + r;
        uint16_t hits[kMaxGridHits];
        const int flags = (m.nvel[0] < 0 ? 1 : 0) | (m.nvel[2] < 0 ? 2 : 0);
        const int nhits =
            m_grid ? m_grid->queryItems(x0, z0, x1, z1, hits, kMaxGridHits, flags) : 0;
        for (int h = 0; h < nhits; ++h) {
            const int id = hits[h];
            const float* opos;
            const float* ovel;
            float orad, oheight;
            if (id < m_activeCount) {
                const int other = m_active[id];
                if (other == idx)
                    continue;
                const dtCrowdMember& o = m_members[other];
                // A member reacts only to others with an equal or higher priority number, so of
                // two unequal members just the one with the lower number gives way.
                if (o.params.priority < m.params.priority)
                    continue;
                opos = o.npos;
                ovel = o.nvel;
                orad = o.params.radius;
                oheight = o.params.height;
            } else {
                const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[id - m_activeCount]];
                opos = o.pos;
                ovel = o.vel;
                orad = o.radius;
                oheight = o.height;
            }
            // Members on different floors can overlap in x/z but not in height, and are ignored.
            if (m.npos[1] + m.params.height < opos[1] || opos[1] + oheight < m.npos[1])
                continue;
            const float dx = opos[0] - m.npos[0], dz = opos[2] - m.npos[2];
            const float d = std::sqrt(dx * dx + dz * dz);
            const float gap = d - orad - r;
            float key = 0.0f;
            // The key is the time until contact: the gap divided by the closing speed, which is
            // den / d. With d = 5, gap 4 and closing speed 2, den is 10 and the key 5 * 4 / 10 =
            // 2. A negative key means the two move apart, and the negated test also drops NaN.
            // Touching or overlapping circles keep key 0 and sort first.
            if (gap > 1e-5f) {
                const float den = dx * (m.nvel[0] - ovel[0]) + dz * (m.nvel[2] - ovel[2]);
                key = d * gap / den;
                if (!(key >= 0.0f && key <= 2.0f))
                    continue;
            }
            // Sorted insert, keeping the first 8.
            int at = m.neighbourCount;
            while (at > 0 && m.neighbours[at - 1].key > key)
                --at;
            if (at >= dtCrowdMember::kMaxNeighbours)
                continue;
            // When the list is full, the shift overwrites the last entry, so the neighbour with
            // the latest contact falls out.
            const int last = m.neighbourCount < dtCrowdMember::kMaxNeighbours
                                 ? m.neighbourCount
                                 : dtCrowdMember::kMaxNeighbours - 1;
            for (int k = last; k > at; --k)
                m.neighbours[k] = m.neighbours[k - 1];
            m.neighbours[at] = {id, key};
            if (m.neighbourCount < dtCrowdMember::kMaxNeighbours)
                ++m.neighbourCount;
        }
    }
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        if (m.state == MEMBER_ON_LINK || !(m.params.updateFlags & MEMBER_AVOID))
            continue;
        const int npath = m.corridor.pathCount();
        // Avoidance runs without walls when the member is already in its target polygon, or when
        // its next corner is the end or a link.
        if (npath == 0 || m.corridor.firstPoly() == m.corridor.lastPoly() ||
            (m.cornerCount > 0 && (m.cornerFlags[0] & (NAV_CORNER_END | NAV_CORNER_OFFMESH)))) {
            m.boundary.reset();
            continue;
        }
        const float range = m.params.radius + 2.0f * navVlen(m.nvel);
        // Walls are collected again only after the member has moved a quarter of the range from
        // where they were last collected: radius 0.5 at speed 2 gives range 4.5, so after 1.125
        // units.
        if (navVdistSqr2D(m.npos, m.boundary.center()) >= (range * 0.25f) * (range * 0.25f))
            m.boundary.update(m.corridor.firstPoly(), m.npos, range, q, m_filters[idx]);
    }
}

void dtAgentCrowd::stageCorners(int begin, int end, int job) {
    const dtNavMeshQuery& q = *m_jobQueries[job];
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        if (m.state != MEMBER_WALKING)
            continue;
        const dtQueryFilter& f = m_filters[idx];
        const dtStatus st = m.corridor.findCorners(m.cornerPoints, m.cornerFlags, m.cornerPolys,
                                                   &m.cornerCount, 3, q);
        if (m.cornerCount == 1) {
            // No further corner follows on this partial path, so the corridor is marked invalid.
            // Otherwise the corner is tried as a shortcut, unless it is at the member's feet and
            // the ray would have almost no length.
            if (st & NAV_PARTIAL_PATH)
                m.corridor.setValid(false);
            else if (navVdistSqr2D(m.cornerPoints, m.corridor.position()) >= 1e-4f)
                m.corridor.optimizeVisibility(m.cornerPoints, q, f);
        } else if (m.cornerCount >= 2) {
            const float* c1 = &m.cornerPoints[3];
            if (navVdistSqr2D(c1, m.corridor.position()) >= 1e-4f) {
                float t = 0, direct = 0, leg1 = 0, leg2 = 0;
                q.castCostRay(m.corridor.firstPoly(), m.corridor.position(), c1, f, &t, nullptr,
                              nullptr, &direct, nullptr);
                // The second corner is aimed at directly only if the straight ray reaches it and
                // costs less than going through the first: a direct cost of 12 loses to legs of 5
                // and 6. The straight line is never longer, but it may cross ground with a higher
                // area cost.
                if (t == 1.0f) {
                    float t1, t2;
                    q.castCostRay(m.corridor.firstPoly(), m.corridor.position(), m.cornerPoints, f,
                                  &t1, nullptr, nullptr, &leg1, nullptr);
                    if (m.cornerPolys[0])
                        q.castCostRay(m.cornerPolys[0], m.cornerPoints, c1, f, &t2, nullptr,
                                      nullptr, &leg2, nullptr);
                    if (direct < leg1 + leg2)
                        m.corridor.optimizeVisibility(c1, q, f);
                }
            }
        }
    }
    // Includes idle and waiting members, and comes after the shortcuts so that the polygons tested
    // are those the member will follow.
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        m.corridor.checkValidity(q, m.cornerPolys, m.cornerCount, m_filters[idx]);
    }
}

void dtAgentCrowd::stageTriggers() {
    for (int a = 0; a < m_activeCount; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        if (m.state == MEMBER_ON_LINK)
            continue;
        // A link starts within 2.25 radii of its corner, 1.125 units for radius 0.5. findCorners
        // ends the list at an off-mesh corner, so the last corner is the one to test.
        const bool trigger =
            m.cornerCount > 0 && (m.cornerFlags[m.cornerCount - 1] & NAV_CORNER_OFFMESH) &&
            navVdist2D(&m.cornerPoints[(m.cornerCount - 1) * 3], m.npos) < 2.25f * m.params.radius;
        if (trigger) {
            m.state = MEMBER_WAITING_FOR_LINK;
            const dtPolyId link = m.cornerPolys[m.cornerCount - 1];
            // A link is held by one member. Others stay in MEMBER_WAITING_FOR_LINK with a desired
            // speed of zero and try again each update. The loop is serial, so of two arriving
            // together the lower slot wins.
            if (inUseLink(link))
                continue;
            dtLinkTraversal& t = m_traversals[idx];
            if (m.corridor.moveOverOffMeshLink(link, t.startPos, t.endPos, *m_query)) {
                addInUseLink(link);
                // initPos is where the member stands now and startPos the near end of the link;
                // stageTraverse covers the gap between them first. Corners and neighbours belong
                // to ground movement and are dropped.
                navVcopy(t.initPos, m.npos);
                t.polyRef = link;
                t.t = 0;
                t.tmax = navVdist2D(t.startPos, t.endPos);
                m.state = MEMBER_ON_LINK;
                m.cornerCount = 0;
                m.neighbourCount = 0;
            } else {
                m.corridor.setValid(false);
            }
        } else if (m.state == MEMBER_WAITING_FOR_LINK) {
            // The link corner is no longer last in the list or no longer in reach, so the member
            // walks again.
            m.state = MEMBER_WALKING;
        }
    }
}

void dtAgentCrowd::takeSnapshot() {
    for (int a = 0; a < m_activeCount; ++a) {
        const int idx = m_active[a];
        const dtCrowdMember& m = m_members[idx];
        navVcopy(&m_snapPos[size_t(idx) * 3], m.npos);
        navVcopy(&m_snapVel[size_t(idx) * 3], m.nvel);
        navVcopy(&m_snapDvel[size_t(idx) * 3], m.dvel);
    }
}

void dtAgentCrowd::stageSteer(int begin, int end) {
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        m.braking = 0;
        if (m.state == MEMBER_IDLE || m.state == MEMBER_ON_LINK) {
            m.desiredSpeed = 0;
            navVset(m.dvel, 0, 0, 0);
            continue;
        }
        float dir[3] = {0, 0, 0};
        if (m.state == MEMBER_WALKING) {
            const float* toward = nullptr;
            if (m.cornerCount > 0)
                toward = m.cornerPoints;
            else if (m.corridor.pathCount() > 0)
                toward = m.corridor.target();
            if (toward) {
                // Aims at the next corner or, without corners, at the target, in x/z only. A zero
                // offset leaves dir at zero instead of dividing by its length.
                navVset(dir, toward[0] - m.npos[0], 0, toward[2] - m.npos[2]);
                const float l = len2D(dir);
                if (l > 0)
                    navVscale(dir, dir, 1.0f / l);
            }
        }
        m.desiredSpeed =
            (m.stopped || m.state == MEMBER_WAITING_FOR_LINK) ? 0.0f : m.params.maxSpeed;
        if (m.params.updateFlags & MEMBER_AUTO_BRAKE) {
            const float r2 = 2.0f * m.params.radius;
            const float speed = navVlen(m.nvel);
            const float step = speed * m_jobs[0].dt;
            // Gives the distance to the path end, capped at range. The result equals range when
            // the end is farther off or not yet among the corners, so a result below range means
            // that the end is really that near.
            auto goalDist = [&m](float range) {
                const float* goal = nullptr;
                if (m.cornerCount > 0) {
                    if (!(m.cornerFlags[m.cornerCount - 1] & NAV_CORNER_END))
                        return range;
                    goal = &m.cornerPoints[(m.cornerCount - 1) * 3];
                } else {
                    goal = m.corridor.target();
                }
                const float d = navVdist2D(m.npos, goal);
                return d < range ? d : range;
            };
            const float g2 = goalDist(r2);
            // The end counts as reached when the next step would touch or pass it. The second half
            // covers fast members whose step exceeds two radii: radius 0.1, speed 15 and dt 0.02
            // give a step of 0.3 against 0.2. Position and corridor jump to the target together.
            if ((g2 < step + 1e-4f && g2 < r2) || (r2 < step && goalDist(step) < step)) {
                m.desiredSpeed = 0;
                m.corridor.snapToTarget();
                navVcopy(m.npos, m.corridor.position());
                navVset(m.nvel, 0, 0, 0);
                m.boundary.reset();
                m.braking = 1;
            } else if (g2 < r2 && g2 * m.params.maxSpeed < r2 * speed) {
                // A constant deceleration of v * v / (2 * d) brings the speed to zero at the end:
                // speed 2 with 0.5 left and dt 0.02 gives 2 - 4 * 0.02 / 1 = 1.92. The condition
                // starts this once the speed exceeds maxSpeed * g2 / r2.
                m.desiredSpeed = speed - speed * speed * m_jobs[0].dt / (2.0f * g2);
                m.boundary.reset();
                m.braking = 1;
            }
        }
        navVscale(m.dvel, dir, m.desiredSpeed);
        m.dvel[1] = 0;
        if (m.neighbourCount > 0) {
            const float sepDist = 2.5f * m.params.radius;
            float sum[3] = {0, 0, 0};
            float count = 0;
            for (int k = 0; k < m.neighbourCount; ++k) {
                const int id = m.neighbours[k].index;
                // Obstacles take no part in separation; avoidance and collision deal with them.
                if (id >= m_activeCount)
                    continue;
                const int other = m_active[id];
                const float* opos = &m_snapPos[size_t(other) * 3];
                const float dx = m.npos[0] - opos[0], dz = m.npos[2] - opos[2];
                const float d2 = dx * dx + dz * dz;
                if (d2 < 1e-5f || d2 > sepDist * sepDist)
                    continue;
                const float d = std::sqrt(d2);
                const int32_t op = m_members[other].params.priority;
                const float factor =
                    op == m.params.priority ? 1.0f : (op > m.params.priority ? 2.0f : 0.0f);
                // The weight falls with the square of the distance and reaches 0 at sepDist.
                // Radius 0.5 gives sepDist 1.25, so at distance 0.625 it is (1 - 0.25) * 0.7 =
                // 0.525, and twice that against a higher priority number.
                const float w = (1.0f - (d / sepDist) * (d / sepDist)) * 0.7f * factor;
                sum[0] += dx * w / d;
                sum[2] += dz * w / d;
                count += 1;
            }
            if (count > 1e-4f) {
                m.dvel[0] += sum[0] / count;
                m.dvel[2] += sum[2] / count;
                const float l2 = m.dvel[0] * m.dvel[0] + m.dvel[2] * m.dvel[2];
                const float ds2 = m.desiredSpeed * m.desiredSpeed;
                if (l2 > ds2 && l2 > 0) {
                    m.dvel[0] *= ds2 / l2;
                    m.dvel[2] *= ds2 / l2;
                }
            }
        }
    }
}

void dtAgentCrowd::stageAvoid(int begin, int end, int job) {
    dtAvoidanceSampler& s = m_samplers[job];
    const float dt = m_jobs[0].dt;
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        if (m.state == MEMBER_ON_LINK)
            continue;
        // The second loop steers nvel toward vel, so vel has to be set here even without
        // avoidance.
        if (!(m.params.updateFlags & MEMBER_AVOID)) {
            navVcopy(m.vel, m.dvel);
            continue;
        }
        s.reset();
        for (int k = 0; k < m.neighbourCount; ++k) {
            const int id = m.neighbours[k].index;
            if (id < m_activeCount) {
                const int other = m_active[id];
                const int32_t op = m_members[other].params.priority;
                // Equals weigh half as much as a higher priority number or an obstacle, which both
                // count in full.
                const float w =
                    op > m.params.priority ? 1.0f : (op == m.params.priority ? 0.5f : 0.0f);
                s.addCircle(&m_snapPos[size_t(other) * 3], m_members[other].params.radius, w,
                            &m_snapVel[size_t(other) * 3], &m_snapDvel[size_t(other) * 3]);
            } else {
                const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[id - m_activeCount]];
                s.addCircle(o.pos, o.radius, 1.0f, o.vel, o.vel);
            }
        }
        for (int k = 0; k < m.boundary.segmentCount(); ++k) {
            const float* p = m.boundary.segment(k);
            const float* q = p + 3;
            // The same sign test as navTriArea2D(npos, p, q) >= 0. It keeps the segments whose
            // winding faces the member and leaves out those seen from the other side.
            if ((q[0] - m.npos[0]) * (p[2] - m.npos[2]) - (q[2] - m.npos[2]) * (p[0] - m.npos[0]) >=
                0.0f)
                s.addSegment(p, q);
        }
        // Five parameter sets are settable, levels 0 to 4, so a higher quality falls back to set
        // 0.
        const int quality = m.params.avoidanceQuality < 5 ? m.params.avoidanceQuality : 0;
        s.sample(m.npos, m.params.radius, m.desiredSpeed, m.nvel, m.dvel, m.vel,
                 m_avoidanceParams[quality]);
    }
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        // Saved for on-link members too, because stageFollow later replaces prevPos with the
        // velocity measured from it.
        navVcopy(m.prevPos, m.npos);
        if (m.state == MEMBER_ON_LINK)
            continue;
        // The position advances with the velocity left by the previous update; the nvel set below
        // takes effect in the next one.
        navVmad(m.npos, m.npos, m.nvel, dt);
        const float maxDelta = m.params.maxAcceleration * dt;
        // Moves v toward target by at most maxDelta: with acceleration 8 and dt 0.02, a change of
        // 1 is cut to 0.16. Smaller differences are taken whole, so v lands on target without
        // overshoot.
        auto approach = [maxDelta](float* v, const float* target) {
            float dv[3];
            navVsub(dv, target, v);
            const float l = navVlen(dv);
            if (l > maxDelta && l > 0)
                navVscale(dv, dv, maxDelta / l);
            navVadd(v, v, dv);
        };
        // Braking ignores the sampled velocity. Slowing down is taken at once, without the
        // acceleration limit, because the braking formula in stageSteer counts on its speed being
        // met; speeding up stays limited.
        if (m.braking) {
            if (navVlenSqr(m.dvel) > navVlenSqr(m.nvel)) {
                approach(m.nvel, m.dvel);
                navVcopy(m.dvel, m.nvel);
                navVcopy(m.vel, m.nvel);
            } else {
                navVcopy(m.vel, m.dvel);
                navVcopy(m.nvel, m.dvel);
            }
        } else {
            approach(m.nvel, m.vel);
        }
    }
}

void dtAgentCrowd::stageCollide() {
    // Each round computes all shifts from unchanged positions before applying them, so the loop
    // order does not affect the result. Pushing one pair apart can press another together, which
    // later rounds ease.
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (int a = 0; a < m_activeCount; ++a) {
            const int idx = m_active[a];
            dtCrowdMember& m = m_members[idx];
            if (m.state == MEMBER_ON_LINK)
                continue;
            navVset(m.disp, 0, 0, 0);
            float count = 0;
            for (int k = 0; k < m.neighbourCount; ++k) {
                const int id = m.neighbours[k].index;
                const float* opos;
                float orad;
                int32_t oprio;
                int otherIndex;
                if (id < m_activeCount) {
                    const dtCrowdMember& o = m_members[m_active[id]];
                    opos = o.npos;
                    orad = o.params.radius;
                    oprio = o.params.priority;
                    otherIndex = m_active[id];
                } else {
                    const dtCrowdObstacle& o = m_obstacles[m_activeObstacles[id - m_activeCount]];
                    opos = o.pos;
                    orad = o.radius;
                    oprio = 255;
                    otherIndex = m_activeCount;
                }
                float diff[3] = {m.npos[0] - opos[0], 0, m.npos[2] - opos[2]};
                const float rsum = m.params.radius + orad;
                const float d2 = diff[0] * diff[0] + diff[2] * diff[2];
                if (d2 > rsum * rsum)
                    continue;
                const float d = std::sqrt(d2);
                float pen;
                // Coincident centres give no direction to push in, and dividing by d would blow
                // up. The push goes sideways to the desired velocity instead, and the index
                // comparison picks opposite sides for two members heading the same way.
                if (d < 1e-4f) {
                    if (idx > otherIndex)
                        navVset(diff, -m.dvel[2], 0, m.dvel[0]);
                    else
                        navVset(diff, m.dvel[2], 0, -m.dvel[0]);
                    pen = 0.01f;
                } else {
                    const float factor = oprio == m.params.priority
                                             ? 0.5f
                                             : (oprio > m.params.priority ? 1.0f : 0.0f);
                    // With rsum 1, d 0.8 and equal priority this is 0.2 * 0.5 * 0.7 / 0.8 =
                    // 0.0875, and times the 0.8 long diff a shift of 0.07. A neighbour that lists
                    // this member shifts as much the other way, so 0.14 of the 0.2 overlap goes in
                    // one round.
                    pen = (rsum - d) * factor * 0.7f / d;
                }
                navVmad(m.disp, m.disp, diff, pen);
                count += 1;
            }
            if (count > 1e-4f)
                navVscale(m.disp, m.disp, 1.0f / count);
        }
        for (int a = 0; a < m_activeCount; ++a) {
            dtCrowdMember& m = m_members[m_active[a]];
            if (m.state != MEMBER_ON_LINK)
                navVadd(m.npos, m.npos, m.disp);
        }
    }
}

void dtAgentCrowd::stageTraverse(float dt) {
    for (int a = 0; a < m_activeCount; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        dtLinkTraversal& t = m_traversals[idx];
        if (m.stopped || !t.polyRef || !(m.params.updateFlags & MEMBER_TRAVERSE_LINKS))
            continue;
        // t runs along the link's x/z length at twice maxSpeed: a tmax of 4 with maxSpeed 2 takes
        // 1 time unit.
        t.t += dt * 2.0f * m.params.maxSpeed;
        if (t.t > t.tmax) {
            removeInUseLink(t.polyRef);
            t.polyRef = 0;
            m.state = MEMBER_WALKING;
            navVcopy(m.npos, t.endPos);
        }
        // The first part of the length is spent on getting from initPos to the link's start, at
        // most 15 percent of it: radius 0.5 and tmax 4 give min(1.125, 0.6) = 0.6. The rest leads
        // from start to end.
        const float ta = std::fmin(2.25f * m.params.radius, 0.15f * t.tmax);
        float leg[3];
        if (t.t < ta) {
            navVlerp(m.npos, t.initPos, t.startPos, ta > 0 ? t.t / ta : 1.0f);
            navVsub(leg, t.startPos, t.initPos);
        } else {
            const float span = t.tmax - ta;
            navVlerp(m.npos, t.startPos, t.endPos, span > 0 ? (t.t - ta) / span : 1.0f);
            navVsub(leg, t.endPos, t.startPos);
        }
        leg[1] = 0;
        const float l = len2D(leg);
        if (l > 0)
            navVscale(leg, leg, 1.0f / l);
        navVscale(m.nvel, leg, m.params.maxSpeed);
        m.nvel[1] = 0;
    }
}

void dtAgentCrowd::stageFollow(int begin, int end, int job, float dt) {
    const dtNavMeshQuery& q = *m_jobQueries[job];
    for (int a = begin; a < end; ++a) {
        dtCrowdMember& m = m_members[m_active[a]];
        // Turns the saved position into the velocity over this update, collision pushes and link
        // movement included, before movePosition fits npos to the surface. A dt of 0 gives zero
        // instead of a division by it.
        for (int k = 0; k < 3; ++k)
            m.prevPos[k] = dt > 0 ? (m.npos[k] - m.prevPos[k]) / dt : 0.0f;
    }
    for (int a = begin; a < end; ++a) {
        const int idx = m_active[a];
        dtCrowdMember& m = m_members[idx];
        if (m.state == MEMBER_ON_LINK) {
            m.remainingDistance = kInfinity;
            continue;
        }
        // The corridor holds the wanted position to the walkable surface and npos takes the
        // result, so the two agree when the update ends. Corners come afterwards, since they are
        // measured from that position.
        m.corridor.movePosition(m.npos, q, m_filters[idx]);
        navVcopy(m.npos, m.corridor.position());
        m.corridor.findCorners(m.cornerPoints, m.cornerFlags, m.cornerPolys, &m.cornerCount,
                               dtCrowdMember::kMaxCorners, q);
        m.remainingDistance = evaluateRemaining(m, m.cornerPoints, m.cornerFlags, m.cornerCount);
    }
}

int32_t dtAgentCrowd::jobEntry(void* data) {
    Job& job = *static_cast<Job*>(data);
    dtAgentCrowd& c = *job.crowd;
    switch (job.stage) {
    case kStageNeighboursAndCorners:
        c.stageNeighbours(job.begin, job.end, job.index);
        c.stageCorners(job.begin, job.end, job.index);
        break;
    case kStageSteer:
        c.stageSteer(job.begin, job.end);
        break;
    case kStageAvoid:
        c.stageAvoid(job.begin, job.end, job.index);
        break;
    case kStageFollow:
        c.stageFollow(job.begin, job.end, job.index, job.dt);
        break;
    default:
        break;
    }
    return 0;
}

void dtAgentCrowd::runStage(int stage, float dt, JobScheduler* scheduler, int jobs) {
    int begin = 0;
    for (int k = 0; k < jobs; ++k) {
        // Divides what is left by the jobs left, so sizes differ by at most one: 10 members in 4
        // jobs give 2, 2, 3, 3.
        const int take = (m_activeCount - begin) / (jobs - k);
        m_jobs[k] = {this, stage, begin, begin + take, k, dt};
        begin += take;
    }
    m_jobs[jobs - 1].end = m_activeCount;
    int group = -1;
    if (jobs > 1 && scheduler)
        group = scheduler->BeginGroup(jobs);
    // A single job, a null scheduler or a refused group runs the same slices inline, one after the
    // other.
    if (group < 0) {
        for (int k = 0; k < jobs; ++k)
            jobEntry(&m_jobs[k]);
        return;
    }
    for (int k = 0; k < jobs; ++k)
        scheduler->SubmitJob(group, &dtAgentCrowd::jobEntry, &m_jobs[k], nullptr);
    // The steps that follow read what these jobs wrote, so the call blocks until the group is
    // done.
    scheduler->WaitForGroup(group);
}

void dtAgentCrowd::update(float dt, JobScheduler* scheduler, dtContext* ctx) {
    m_activeCount = 0;
    for (int i = 0; i < m_capacity; ++i)
        if (m_members[i].active)
            m_active[m_activeCount++] = i;
    m_lastJobCount = 0;
    if (m_activeCount == 0 || !m_query)
        return;
    m_activeObstacleCount = 0;
    for (int i = 0; i < m_obstacleCapacity; ++i)
        if (m_obstacleUsed[i])
            m_activeObstacles[m_activeObstacleCount++] = i;
    // Rebuilt from the traversals in each update, so a link is not left held by a member that no
    // longer names it.
    m_inUseLinks.clear();
    for (int a = 0; a < m_activeCount; ++a)
        if (dtPolyId ref = m_traversals[m_active[a]].polyRef)
            addInUseLink(ref);

    const bool timed = ctx && ctx->timerEnabled;
    if (timed)
        ctx->StartTimer(6);
    updateMoveRequests();
    updateTopology(dt);
    if (timed) {
        ctx->StopTimer(6);
        ctx->StartTimer(4);
    }
    buildGrid();
    if (timed)
        ctx->StopTimer(4);

    const int jobs = jobCountFor(m_activeCount, scheduler ? scheduler->GetThreadCount() : 0);
    m_lastJobCount = jobs;
    m_jobs[0].dt = dt;
    runStage(kStageNeighboursAndCorners, dt, scheduler, jobs);
    stageTriggers();
    // Steering and avoidance read other members from a copy taken before each group, so the
    // result does not depend on how the members are sliced or on the order jobs run in.
    takeSnapshot();
    runStage(kStageSteer, dt, scheduler, jobs);
    takeSnapshot();
    runStage(kStageAvoid, dt, scheduler, jobs);
    stageCollide();
    stageTraverse(dt);
    // Follow comes last: it measures the motion and fits the positions that avoidance, collision
    // and traversal have left behind.
    runStage(kStageFollow, dt, scheduler, jobs);
}
