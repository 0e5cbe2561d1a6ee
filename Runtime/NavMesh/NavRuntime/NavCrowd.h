/*
 * Declares the crowd's data and the class that steps it. A member handle is one index into the
 * parallel m_members, m_traversals and m_filters arrays, while obstacle handles index m_obstacles
 * separately. The stages behind update() come in two shapes: those taking a begin/end range can be
 * cut into slices, and the others work on the crowd as a whole. There is one query, sampler and
 * Job slot per job index, so slices need not share scratch state. Targets wait in m_requests, and
 * path searches go through m_pathQueue.
 */
#pragma once
// The crowd: members steered along their corridors, avoiding each other, walls and obstacles,
// crossing off-mesh links, with path searches spread over frames. Stages that touch only a
// member's own data run as job slices.

#include <cstdint>
#include <vector>

#include "NavMesh/NavRuntime/NavAvoidance.h"
#include "NavMesh/NavRuntime/NavCommon.h"
#include "NavMesh/NavRuntime/NavCorridor.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavPathQueue.h"
#include "NavMesh/NavRuntime/NavWallBoundary.h"

class dtNavMesh;
class dtNeighbourGrid;
class JobScheduler;

// Bits combined in updateFlags, so a new flag needs an unused power of two; the uint8_t field has
// room for five more.
inline constexpr uint8_t MEMBER_AVOID = 1;
inline constexpr uint8_t MEMBER_TRAVERSE_LINKS = 2;
inline constexpr uint8_t MEMBER_AUTO_BRAKE = 4;

// Exclusive values, not bits, so compare them for equality: MEMBER_WAITING_FOR_LINK is 3, which
// equals MEMBER_WALKING | MEMBER_ON_LINK.
inline constexpr uint8_t MEMBER_IDLE = 0;
inline constexpr uint8_t MEMBER_WALKING = 1;
inline constexpr uint8_t MEMBER_ON_LINK = 2;
inline constexpr uint8_t MEMBER_WAITING_FOR_LINK = 3;

// Also a plain sequence: a mask test for REQUEST_VALID (1) would match REQUEST_WAITING_FOR_PATH
// (3) as well.
inline constexpr uint8_t REQUEST_NONE = 0;
inline constexpr uint8_t REQUEST_VALID = 1;
inline constexpr uint8_t REQUEST_PENDING = 2;
inline constexpr uint8_t REQUEST_WAITING_FOR_PATH = 3;
inline constexpr uint8_t REQUEST_ADJUST = 4;

struct dtMemberParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    int32_t priority = 49;
    uint8_t updateFlags = MEMBER_AVOID | MEMBER_TRAVERSE_LINKS | MEMBER_AUTO_BRAKE;
    uint8_t avoidanceQuality = 0;
    uint32_t walkableMask = 0xffffffffu;
};

struct dtCrowdNeighbour {
    // With 10 active members, 7 means active member 7 and 12 means active obstacle 2. These are
    // positions in the active lists, not handles.
    int index; // active member index, or active member count + active obstacle index
    float key;
};

struct dtCrowdMember {
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxCorners = 4;

    dtAgentCorridor corridor;
    dtWallBoundary boundary;
    dtMemberParams params;
    // The slots have no initial value, so readers must stop at neighbourCount; the corner arrays
    // below follow the same rule with cornerCount.
    dtCrowdNeighbour neighbours[kMaxNeighbours];
    int neighbourCount = 0;
    dtPolyId cornerPolys[kMaxCorners];
    // Three floats per corner: corner i starts at cornerPoints[i * 3] and belongs with
    // cornerPolys[i] and cornerFlags[i].
    float cornerPoints[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    int cornerCount = 0;
    float npos[3] = {0, 0, 0};
    float disp[3] = {0, 0, 0};
    float dvel[3] = {0, 0, 0};
    float nvel[3] = {0, 0, 0};
    float vel[3] = {0, 0, 0};
    float prevPos[3] = {0, 0, 0};
    // Starts at -1, which cannot be mistaken for a real distance such as 0 at the target.
    float remainingDistance = -1.0f;
    float topologyTime = 0.0f;
    float desiredSpeed = 0.0f;
    uint8_t state = MEMBER_IDLE;
    uint8_t active = 0;
    uint8_t stopped = 0;
    uint8_t braking = 0;
    uint8_t pendingRequest = 0;
};

struct dtLinkTraversal {
    float initPos[3];
    float startPos[3];
    float endPos[3];
    dtPolyId polyRef;
    float t;
    float tmax;
};

struct dtMoveRequest {
    uint8_t state;
    int member;
    dtPolyId ref;
    float pos[3];
    uint32_t handle;
    dtPolyId adjustRef;
    float adjustPos[3];
    // Fixed inline storage, of which targetPathCount entries are in use; a path longer than 32
    // polygons has to be cut before it is stored here.
    dtPolyId targetPath[32];
    int targetPathCount;
};

struct dtCrowdObstacle {
    float pos[3];
    float vel[3];
    float radius;
    float height;
};

class dtAgentCrowd {
public:
    // Sizes m_jobQueries, m_samplers and m_jobs, which are plain arrays without bounds checks, so
    // a job index must stay below it.
    static constexpr int kMaxJobs = 16;

    dtAgentCrowd();
    ~dtAgentCrowd();
    // Copying is deleted because m_grid, m_query and m_jobQueries are raw pointers and each Job
    // points back at its crowd; a copy would share them.
    dtAgentCrowd(const dtAgentCrowd&) = delete;
    dtAgentCrowd& operator=(const dtAgentCrowd&) = delete;

    bool init(int capacity, int maxPathIterations);
    bool attachMesh(const dtNavMesh* mesh, float maxAgentRadius);
    void setHeightQuery(const dtHeightQuery* heights);
    void purge();

    int addMember(const float* pos, const dtMemberParams& params);
    // Takes the handle by reference, so the call is able to change the caller's variable and a
    // temporary cannot be passed.
    void removeMember(int& handle);
    void updateMemberParams(int handle, const dtMemberParams& params);
    void setMemberPosition(int handle, const float* pos);
    bool requestTarget(int handle, dtPolyId ref, const float* pos);
    bool adjustTarget(int handle, dtPolyId ref, const float* pos);
    void resetTarget(int handle);
    bool replaceMember(int handle);
    void setAreaCosts(int handle, const float* costs, int count);
    void setStopped(int handle, bool stopped);
    float getRemainingDistance(int handle);
    dtPolyId getLinkTraversalRef(int handle) const { return m_traversals[handle].polyRef; }
    void setLinkTraversalRef(int handle, dtPolyId ref) { m_traversals[handle].polyRef = ref; }

    bool addObstacle(int& handle);
    void removeObstacle(int& handle);
    void setObstaclePosition(int handle, const float* pos);
    void setObstacleVelocity(int handle, const float* vel);
    void setObstacleSize(int handle, float radius, float height);

    void setAvoidanceParams(int level, const dtAvoidanceParams& params);
    // There is no range check: level must be 0 to 4 to stay within m_avoidanceParams.
    const dtAvoidanceParams& getAvoidanceParams(int level) const {
        return m_avoidanceParams[level];
    }

    // One simulation step; slices run on the scheduler's workers when it has any (null: all here).
    void update(float dt, JobScheduler* scheduler, dtContext* ctx = nullptr);

    // The accessors here index without a check. They return references into std::vector storage,
    // which dangle once that vector reallocates, so do not keep one across a call that may grow
    // the arrays.
    dtCrowdMember& member(int handle) { return m_members[handle]; }
    const dtCrowdMember& member(int handle) const { return m_members[handle]; }
    const dtLinkTraversal& traversal(int handle) const { return m_traversals[handle]; }
    const dtCrowdObstacle& obstacle(int handle) const { return m_obstacles[handle]; }
    const dtQueryFilter& filter(int handle) const { return m_filters[handle]; }
    const dtNavMeshQuery* query() const { return m_query; }
    const dtPathRequestQueue& pathQueue() const { return m_pathQueue; }
    const float* extents() const { return m_extents; }
    int capacity() const { return m_capacity; }
    int activeCount() const { return m_activeCount; }
    // Slices of the last update (1 when it ran on the calling thread).
    int lastJobCount() const { return m_lastJobCount; }
    int moveRequestCount() const { return m_requestCount; }
    static int jobCountFor(int activeCount, int workerCount);

private:
    // The arguments of one slice, packed together because jobEntry receives a single void*. The
    // instances sit in m_jobs rather than on a stack, so a pointer to one stays valid as long as
    // the crowd does.
    struct Job {
        dtAgentCrowd* crowd;
        int stage;
        int begin, end;
        int index;
        float dt;
    };
    bool growMembers();
    bool growMembersTo(int newCap);
    bool growObstacles();
    void rebuildGrid();
    dtMoveRequest* findRequest(int member);
    dtMoveRequest* appendRequest(int member);
    void endTraversal(int handle);
    float evaluateRemaining(const dtCrowdMember& m, const float* corners,
                            const unsigned char* flags, int n) const;
    void updateMoveRequests();
    void updateTopology(float dt);
    void buildGrid();
    void runStage(int stage, float dt, JobScheduler* scheduler, int jobs);
    // Static, so that it can be passed as an ordinary function pointer; the crowd has to be
    // reached through the data argument.
    static int32_t jobEntry(void* data);
    void stageNeighbours(int begin, int end, int job);
    void stageCorners(int begin, int end, int job);
    // Without a begin/end range, this stage, stageCollide and stageTraverse are not set up for
    // slicing.
    void stageTriggers();
    // Gets no job number, unlike the other ranged stages, so it has no means of picking a per-job
    // query or sampler.
    void stageSteer(int begin, int end);
    void stageAvoid(int begin, int end, int job);
    void stageCollide();
    void stageTraverse(float dt);
    void stageFollow(int begin, int end, int job, float dt);
    void takeSnapshot();
    bool inUseLink(dtPolyId ref) const;
    void addInUseLink(dtPolyId ref);
    void removeInUseLink(dtPolyId ref);

    int m_capacity = 0;
    int m_freeHead = 0;
    int m_maxPathIterations = 100;
    std::vector<dtCrowdMember> m_members;
    std::vector<dtLinkTraversal> m_traversals;
    std::vector<dtQueryFilter> m_filters;
    std::vector<dtMoveRequest> m_requests;
    std::vector<int> m_active;
    int m_activeCount = 0;
    int m_requestCount = 0;
    dtPathRequestQueue m_pathQueue;
    dtAvoidanceParams m_avoidanceParams[5];
    dtNeighbourGrid* m_grid = nullptr;
    std::vector<dtPolyId> m_pathResult;
    std::vector<dtPolyId> m_inUseLinks;
    int m_obstacleCapacity = 0;
    int m_obstacleCount = 0;
    std::vector<uint8_t> m_obstacleUsed;
    std::vector<dtCrowdObstacle> m_obstacles;
    std::vector<int> m_activeObstacles;
    int m_activeObstacleCount = 0;
    float m_extents[3] = {0, 0, 0};
    const dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    dtNavMeshQuery* m_jobQueries[kMaxJobs] = {};
    dtAvoidanceSampler m_samplers[kMaxJobs];
    Job m_jobs[kMaxJobs];
    int m_lastJobCount = 0;
    // Positions and velocities of every member as they were when a stage group began: slices
    // read their neighbours from here while other slices write the live values.
    std::vector<float> m_snapPos, m_snapVel, m_snapDvel;
};
