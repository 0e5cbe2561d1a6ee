// The navigation run time against Boost.Graph and against itself on more workers, in the same
// run: A* over one polygon graph, the crowd update, avoidance per quality level, and the heap
// allocations of a steady crowd frame.

#include "Core/Jobs/JobScheduler.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavTestMeshes.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <vector>

// Every malloc and calloc is counted (wrapped around the C library's own entry points). The
// engine's new and delete and the navigation blocks come from its memory manager's pools,
// which this does not see: the steady-frame figure is read with a probe on the pool's
// allocation entry instead (docs/BENCHMARKS.md).
namespace {
// One process-wide total, raised by whichever thread allocates, so a reader takes the difference
// of two loads around the code it measures. Relaxed order is enough because the number guards no
// other data.
std::atomic<long> gAllocations{0};
}
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}
void OnSanitizedFree(const volatile void*) {}
// The initialiser is a call, so the hooks go in during static initialisation, before main runs a
// benchmark. Blocks allocated earlier are missing from the total, which does no harm since readers
// work with differences.
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
// The C library's own entry points have to be called by these names: calling malloc inside the
// replacement below would recurse into itself. Blocks still come from the C library's heap, so its
// free takes them back and needs no replacement.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
#endif

namespace {

using navtest::SetSpec;
using navtest::TileSpec;

// ---- the mesh -------------------------------------------------------------------------------

constexpr int kCells = 4;

// n x n tiles of 4 x 4 cells, 10 m wide, with about one cell in eight blocked.
std::vector<uint8_t> GridSet(int n, unsigned seed) {
    // The standard fixes the output of mt19937, so a given seed gives the same mesh on every run
    // and the timings stay comparable.
    std::mt19937 rng(seed);
    std::vector<std::vector<uint8_t>> data;
    // Rows are the outer loop, so tile (x, y) lands at index y * n + x of the data. Queries picks
    // its slots with the same formula.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            TileSpec t;
            t.x = x;
            t.y = y;
            t.cells = kCells;
            // One number is drawn for each cell, including cell (0, 0), which is then kept open
            // whatever the draw. Every tile thus has at least one open cell, and each tile uses up
            // 16 draws.
            for (int j = 0; j < kCells; ++j)
                for (int i = 0; i < kCells; ++i)
                    if (rng() % 8 == 0 && !(i == 0 && j == 0))
                        t.blocked.insert({i, j});
            data.push_back(navtest::buildTile(t));
        }
    SetSpec set;
    set.maxTiles = n * n;
    // The same 64 is the stride of the vertex numbers in PolygonGraph and AStarFixture::Vertex.
    // Raising it here alone would let the polygons of one tile run into the numbers of the next.
    set.maxPolys = 64;
    return navtest::buildTileSet(set, data);
}

// Owns the navigation mesh. The member initialiser creates it before the constructor body loads
// the tile set, and a failed load aborts, since there would be nothing to measure.
struct Mesh {
    dtNavMesh* mesh = dtNavMesh::create();
    explicit Mesh(int n, unsigned seed = 7) {
        const std::vector<uint8_t> blob = GridSet(n, seed);
        if (navFailed(mesh->loadTileSet(blob.data(), blob.size())))
            std::abort();
    }
    ~Mesh() { dtNavMesh::destroy(mesh); }
};

// Averages the corners, dividing each term as it is added. Corner x values of 0, 2, 2 and 0 give 0
// + 0.5 + 0.5 + 0 = 1. The entries of p.verts are vertex indices, hence the factor 3 into the flat
// float array.
void Centroid(const dtMeshTile& tile, const dtTilePoly& p, float* c) {
    c[0] = c[1] = c[2] = 0;
    for (int k = 0; k < p.vertCount; ++k)
        for (int a = 0; a < 3; ++a)
            c[a] += tile.verts[p.verts[k] * 3 + a] / float(p.vertCount);
}

// ---- A* against Boost.Graph -----------------------------------------------------------------

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

// The same polygons and links as a Boost graph: vertex = slot * 64 + polygon index, edge
// weight the distance between the polygons' centres.
struct PolygonGraph {
    Graph graph;
    // Three floats per vertex, under the same numbering as the graph.
    std::vector<float> centres;
    // Vertices are made for every slot and all 64 polygon places, used or not: 4096 slots give
    // 262,144 vertices. Unused ones keep a zero centre and get no edges from the loops below, so
    // the numbering needs no lookup table.
    explicit PolygonGraph(const dtNavMesh& m) : graph(size_t(m.maxTiles()) * 64) {
        centres.assign(size_t(m.maxTiles()) * 64 * 3, 0.0f);
        for (int s = 0; s < m.maxTiles(); ++s) {
            const dtMeshTile& t = *m.tileAt(s);
            if (!t.header)
                continue;
            for (int p = 0; p < t.header->polyCount; ++p)
                Centroid(t, t.polys[p], &centres[(size_t(s) * 64 + size_t(p)) * 3]);
        }
        // A second pass is needed because an edge's weight reads the centre of its target, which
        // may lie in a tile that comes later in the first pass.
        for (int s = 0; s < m.maxTiles(); ++s) {
            const dtMeshTile& t = *m.tileAt(s);
            if (!t.header)
                continue;
            // The links of a polygon form a list chained by index and ended by NAV_LINK_NONE. Each
            // link becomes one directed edge, so the way back exists only if the other polygon has
            // a link of its own.
            for (int p = 0; p < t.header->polyCount; ++p)
                for (uint32_t l = t.polys[p].firstLink; l != NAV_LINK_NONE; l = t.links[l].next) {
                    const dtPolyId target = t.links[l].target;
                    const size_t u = size_t(s) * 64 + size_t(p);
                    // Polygon 5 in slot 3 becomes vertex 3 * 64 + 5 = 197.
                    const size_t v =
                        size_t(m.decodeTileIndex(target)) * 64 + size_t(m.decodePolyIndex(target));
                    boost::add_edge(u, v, Distance(u, v), graph);
                }
        }
    }
    float Distance(size_t u, size_t v) const {
        const float* a = &centres[u * 3];
        const float* b = &centres[v * 3];
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    }
};

// Thrown to leave the Boost search once the goal is reached, as the search would otherwise go on
// until its queue is empty.
struct FoundGoal {};

struct GoalVisitor : boost::default_astar_visitor {
    size_t goal;
    explicit GoalVisitor(size_t g) : goal(g) {}
    // Boost calls this when a vertex leaves the queue, not when it is first seen. With a
    // consistent heuristic its distance and predecessor are final by then, so the path can be read
    // back after the throw.
    void examine_vertex(size_t u, const Graph&) const {
        if (u == goal)
            throw FoundGoal();
    }
};

struct Heuristic : boost::astar_heuristic<Graph, float> {
    const PolygonGraph* g;
    size_t goal;
    Heuristic(const PolygonGraph* graph, size_t target) : g(graph), goal(target) {}
    // The straight line between two centres is never longer than a chain of edges between them, so
    // it is a valid lower bound. The factor 0.999 keeps it slightly below, so that float rounding
    // does not push the estimate above the true cost.
    float operator()(size_t u) const { return g->Distance(u, goal) * 0.999f; }
};

// Random start and goal polygons far apart, fixed seed.
std::vector<std::pair<dtPolyId, dtPolyId>> Queries(const dtNavMesh& m, int count) {
    std::mt19937 rng(11);
    std::vector<std::pair<dtPolyId, dtPolyId>> out;
    // Recovers the side of the square grid from the slot count, for example 64 from 4096. Rounding
    // guards against a root that comes out just under the whole number.
    const int n = int(std::lround(std::sqrt(double(m.maxTiles()))));
    // Draws a column in [lo, hi) and a row anywhere, and tries again until the tile has polygons.
    // The range must not be empty, because its width is the divisor of the modulo; the calls below
    // therefore need n to be at least 4.
    auto pick = [&](int lo, int hi) {
        for (;;) {
            const int s = lo + int(rng() % unsigned(hi - lo));
            const int slot = (int(rng() % unsigned(n))) * n + s;
            const dtMeshTile& t = *m.tileAt(slot);
            if (t.header && t.header->polyCount > 0)
                return m.encodePolyId(t.salt, uint32_t(slot),
                                      uint32_t(rng() % uint32_t(t.header->polyCount)));
        }
    };
    // Starts come from the first quarter of the columns and goals from the last: 0 to 15 and 48 to
    // 63 for n = 64. Braces evaluate left to right, so the start is always drawn first and the
    // sequence does not depend on the compiler.
    for (int i = 0; i < count; ++i)
        out.push_back({pick(0, n / 4), pick(3 * n / 4, n)});
    return out;
}

// Member order matters: the query, the graph and the query list are all built from the mesh
// declared before them. The destructor body frees the query while the mesh still exists.
struct AStarFixture {
    Mesh mesh{64};
    dtNavMeshQuery* query = dtNavMeshQuery::create(mesh.mesh, 65534);
    PolygonGraph graph{*mesh.mesh};
    std::vector<std::pair<dtPolyId, dtPolyId>> queries = Queries(*mesh.mesh, 16);
    ~AStarFixture() { dtNavMeshQuery::destroy(query); }
    void Centre(dtPolyId id, float* c) const {
        const dtMeshTile& t = *mesh.mesh->tileAt(int(mesh.mesh->decodeTileIndex(id)));
        Centroid(t, t.polys[mesh.mesh->decodePolyIndex(id)], c);
    }
    size_t Vertex(dtPolyId id) const {
        return size_t(mesh.mesh->decodeTileIndex(id)) * 64 + mesh.mesh->decodePolyIndex(id);
    }
};

// Built on the first call and shared by both A* benchmarks, so they answer the same 16 queries on
// the same mesh. Each calls it before its timed loop, which keeps the set-up out of the figures.
AStarFixture& AStar() {
    static AStarFixture f;
    return f;
}

void BM_AStarNavRuntime(benchmark::State& state) {
    AStarFixture& f = AStar();
    const dtQueryFilter filter;
    std::vector<dtPolyId> path(65535);
    long polys = 0;
    for (auto _ : state) {
        for (const auto& q : f.queries) {
            float a[3], b[3];
            f.Centre(q.first, a);
            f.Centre(q.second, b);
            // The search runs in three steps that must keep this order: begin sets up the
            // endpoints, continue does the work under a very large budget, and finish writes the
            // polygon path and its length.
            f.query->beginPathSearch(q.first, q.second, a, b, filter);
            f.query->continuePathSearch(1 << 30);
            int count = 0;
            f.query->finishPathSearch(path.data(), &count, int(path.size()));
            polys += count;
        }
    }
    // The library multiplies this counter by the iterations and divides by the time: 10 iterations
    // of 16 queries in 2 seconds read as 80 queries per second.
    state.counters["queries/s"] =
        benchmark::Counter(double(f.queries.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["path polys"] = double(polys) / double(state.iterations() * f.queries.size());
}

void BM_AStarBoostGraph(benchmark::State& state) {
    AStarFixture& f = AStar();
    const size_t n = boost::num_vertices(f.graph.graph);
    // The arrays are allocated once, outside the timing. Refilling them for each query, whatever
    // the length of its path, is part of the measured cost.
    std::vector<size_t> pred(n);
    std::vector<float> dist(n), rank(n);
    std::vector<boost::default_color_type> colour(n);
    long polys = 0;
    for (auto _ : state) {
        for (const auto& q : f.queries) {
            const size_t s = f.Vertex(q.first), g = f.Vertex(q.second);
            // The initialisation astar_search would do, timed with the search.
            std::fill(colour.begin(), colour.end(), boost::white_color);
            std::fill(dist.begin(), dist.end(), std::numeric_limits<float>::max());
            std::fill(rank.begin(), rank.end(), std::numeric_limits<float>::max());
            // A vertex that is its own predecessor has not been reached, which is what stops the
            // walk back from the goal.
            for (size_t v = 0; v < n; ++v)
                pred[v] = v;
            // The no_init variant expects the caller to set the start's distance and rank. The
            // rank is distance plus estimate, here just the estimate.
            dist[s] = 0;
            rank[s] = Heuristic(&f.graph, g)(s);
            try {
                boost::astar_search_no_init(f.graph.graph, s, Heuristic(&f.graph, g),
                                            boost::visitor(GoalVisitor(g))
                                                .predecessor_map(pred.data())
                                                .distance_map(dist.data())
                                                .rank_map(rank.data())
                                                .color_map(colour.data())
                                                .distance_inf(std::numeric_limits<float>::max())
                                                .distance_zero(0.0f));
            } catch (const FoundGoal&) {
                // Counts the steps back from goal to start, then adds the start itself: s, a, g
                // gives two steps plus one, three polygons. A search that ends without the throw
                // adds nothing, yet its query still counts in the average below.
                for (size_t v = g; v != s && pred[v] != v; v = pred[v])
                    ++polys;
                ++polys;
            }
        }
    }
    state.counters["queries/s"] =
        benchmark::Counter(double(f.queries.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["path polys"] = double(polys) / double(state.iterations() * f.queries.size());
}

// ---- the crowd ------------------------------------------------------------------------------

struct Crowd {
    // Declared before the crowd, so it is destroyed after it. The destructor body purges the crowd
    // first, while the mesh it is attached to is still there.
    Mesh mesh{16, 3};
    dtAgentCrowd crowd;
    std::vector<int> members;
    Crowd(int count, int quality) {
        crowd.init(4, 100);
        crowd.attachMesh(mesh.mesh, 5.0f);
        static const unsigned char kLevels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        const dtAvoidanceParams base = crowd.getAvoidanceParams(0);
        // Levels 1 to 4 copy set 0 and change three fields, so everything else stays equal between
        // them; level 3, for example, gets 7, 2 and 3. Set 0 itself is left as it was.
        for (int level = 1; level <= 4; ++level) {
            dtAvoidanceParams p = base;
            p.sectorCount = kLevels[level - 1][0];
            p.ringCount = kLevels[level - 1][1];
            p.refineDepth = kLevels[level - 1][2];
            crowd.setAvoidanceParams(level, p);
        }
        std::mt19937 rng(5);
        dtMemberParams params;
        // The quality is the index of the parameter set filled above. Quality 0 also clears the
        // avoidance flag, so that run measures the crowd without avoidance.
        params.avoidanceQuality = uint8_t(quality);
        if (quality == 0)
            params.updateFlags &= uint8_t(~MEMBER_AVOID);
        // Coordinates run from 5.0 to 154.9, inside the 160 m that 16 tiles of 10 m cover; a draw
        // of 737 gives 78.7. A refused member is drawn again, so the loop ends with exactly count
        // members and needs a crowd able to hold them.
        while (int(members.size()) < count) {
            const float p[3] = {float(rng() % 1500) / 10.0f + 5, 0,
                                float(rng() % 1500) / 10.0f + 5};
            const int h = crowd.addMember(p, params);
            if (h < 0)
                continue;
            members.push_back(h);
        }
        Retarget(rng);
    }
    ~Crowd() { crowd.purge(); }
    void Retarget(std::mt19937& rng) {
        for (int h : members) {
            const float p[3] = {float(rng() % 1500) / 10.0f + 5, 0,
                                float(rng() % 1500) / 10.0f + 5};
            // An id still 0 after the lookup means no polygon was found near the point. That
            // member gets no new target, and the position is not read.
            dtPolyId id = 0;
            float at[3];
            crowd.query()->findNearestPoly(p, crowd.extents(), dtQueryFilter(), &id, at);
            if (id)
                crowd.requestTarget(h, id, at);
        }
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    const int agents = int(state.range(0)), workers = int(state.range(1));
    Crowd c(agents, 3);
    // A null scheduler is passed to the update when workers is 0. Being declared after the crowd,
    // the scheduler is destroyed before it.
    std::unique_ptr<JobScheduler> scheduler;
    if (workers > 0)
        scheduler = std::make_unique<JobScheduler>(workers, 16, -1);
    // One simulated second runs untimed, so the first updates after the targets are set stay out
    // of the figure.
    for (int i = 0; i < 30; ++i)
        c.crowd.update(1.0f / 30.0f, scheduler.get());
    for (auto _ : state)
        c.crowd.update(1.0f / 30.0f, scheduler.get());
    state.counters["jobs"] = c.crowd.lastJobCount();
    // Inverting the rate turns it into time per member: 100 agents at 500 microseconds an update
    // give 5. The factor 1e-6 makes the unit microseconds.
    state.counters["us/member"] =
        benchmark::Counter(double(agents) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_AvoidanceQuality(benchmark::State& state) {
    const int quality = int(state.range(0));
    Crowd c(100, quality);
    for (int i = 0; i < 30; ++i)
        c.crowd.update(1.0f / 30.0f, nullptr);
    for (auto _ : state)
        c.crowd.update(1.0f / 30.0f, nullptr);
    state.counters["us/member"] = benchmark::Counter(
        100 * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Allocations per frame once the crowd has reached its steady state (paths planned, arrays
// grown): the goal is none.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Crowd c(int(state.range(0)), 3);
    JobScheduler scheduler(4, 16, -1);
    // Four simulated seconds of warm-up, much longer than in the timing benchmarks, because a
    // single late array growth would show up in the count.
    for (int i = 0; i < 120; ++i)
        c.crowd.update(1.0f / 30.0f, &scheduler);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        // The two loads enclose the update alone, so the benchmark library's own allocations stay
        // out. The counter is global, so blocks taken by the workers during the update are
        // included.
        const long before = gAllocations.load();
        c.crowd.update(1.0f / 30.0f, &scheduler);
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["allocations/frame"] = double(allocations) / double(frames);
}

BENCHMARK(BM_AStarNavRuntime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AStarBoostGraph)->Unit(benchmark::kMillisecond);
// Real time is needed because the library otherwise goes by the main thread's CPU time, which
// leaves out work done on the scheduler's threads.
BENCHMARK(BM_CrowdUpdate)
    ->Args({100, 1})
    ->Args({100, 4})
    ->Args({500, 1})
    ->Args({500, 4})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
// The range includes both ends, so it covers quality 0, without avoidance, and the four levels set
// up in Crowd.
BENCHMARK(BM_AvoidanceQuality)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrameAllocations)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
// Fixed frame counts: a probe on the memory manager's pools counts the allocations of a run of
// each, and the difference over the extra 1,000 frames is the steady frames' share.
BENCHMARK(BM_SteadyFrameAllocations)->Name("SteadyFrames100")->Arg(500)->Iterations(100);
// Crowd set-up and the 120 warm-up frames are the same in both runs and cancel in the difference:
// 1220 frames against 220 leaves 1000.
BENCHMARK(BM_SteadyFrameAllocations)->Name("SteadyFrames1100")->Arg(500)->Iterations(1100);

} // namespace

BENCHMARK_MAIN();
