// The canvas batch builder: ordering by overlap groups, runs, mesh packing and vertex baking.
#include "UI/CanvasBatchBuilder.h"

#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/VertexData.h"
#include "Textures/Texture.h"
#include "Utilities/EngineServices.h"
#include "Utilities/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

namespace CanvasBatchBuilder {

namespace {

constexpr int kActiveColorSpaceLinear = 1;
constexpr int kGroupCapacity = 8;
constexpr std::uint32_t kAllChannels = 63;

// A group's members lie in one shared array, one range per group: members are only ever added
// to the newest group.
struct Group {
    int begin = 0;
    int end = 0;
    int anchor = 0;
    float rect[4] = {0, 0, 0, 0};
    bool closed = false;
    int Size() const { return end - begin; }
};

// Where the groups' members lie, so that a depth search tests only the members that can
// answer: a group answers only through a member whose rectangle overlaps the element's, and two
// overlapping rectangles share a cell (cells come from the same sums the overlap test uses, and
// floors are monotone). Members too large for the grid, or whose rectangles are not finite,
// make their group always tested in full. Each cell is a list threaded through one entry array;
// an entry carries its member's rectangle, so the search tests it without reading the record.
struct GridEntry {
    int group;
    int next;
    float rect[4];
};

// The working arrays of one ordering. They are kept between rebuilds (one set per thread), so a
// canvas rebuilt again allocates nothing once they have grown to its size.
struct SortScratch {
    std::vector<Group> groups;
    std::vector<int> members;
    std::vector<int> depths;
    std::vector<int> bucketStarts;
    std::vector<int> order;
    std::vector<int> cellHeads;
    std::vector<GridEntry> entries;
    std::vector<int> always;
};

SortScratch& Scratch() {
    thread_local SortScratch scratch;
    return scratch;
}

bool Overlap(const float a[4], const float b[4]) {
    // Touching edges count as overlap.
    return !(a[0] + a[2] < b[0] || b[0] + b[2] < a[0] || a[1] + a[3] < b[1] || b[1] + b[3] < a[1]);
}

bool SameBatch(const CanvasElementRecord& a, const CanvasElementRecord& b) {
    return a.material == b.material && a.texture == b.texture;
}

// Whether group g may answer for element i: all of GroupOverlapDepth's tests but the members'.
bool GroupMayAnswer(const Group& g, const int* members, const CanvasElementRecord* e, int i) {
    if (g.anchor > i)
        return false;
    if (!Overlap(g.rect, e[i].rect))
        return false;
    const int first = members[g.begin];
    return g.closed || (first != i && !(SameBatch(e[first], e[i]) && !e[i].placeholder));
}

int GroupOverlapDepth(const Group& g, const int* members, const CanvasElementRecord* e, int i) {
    if (!GroupMayAnswer(g, members, e, i))
        return -1;
    for (int k = g.begin; k < g.end; ++k)
        if (Overlap(e[members[k]].rect, e[i].rect))
            return g.anchor;
    return -1;
}

class GroupGrid {
public:
    GroupGrid(const CanvasElementRecord* e, int n, SortScratch& scratch) : m_Scratch(scratch) {
        m_Scratch.entries.clear();
        m_Scratch.always.clear();
        float minX = kHuge, minY = kHuge, maxX = -kHuge, maxY = -kHuge;
        for (int i = 0; i < n; ++i) {
            const float* r = e[i].rect;
            if (!Usable(r))
                continue;
            minX = std::min(minX, r[0]);
            minY = std::min(minY, r[1]);
            maxX = std::max(maxX, r[0] + r[2]);
            maxY = std::max(maxY, r[1] + r[3]);
        }
        const float extent = std::max(maxX - minX, maxY - minY);
        if (n < 64 || !(extent > 0.0f) || !std::isfinite(extent))
            return; // small or degenerate: every group is tested
        m_Side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(n))), 8, 128);
        m_X0 = minX;
        m_Y0 = minY;
        m_Scale = static_cast<float>(m_Side) / extent;
        m_Scratch.cellHeads.assign(static_cast<std::size_t>(m_Side) * m_Side, -1);
    }
    // Registers a member's rectangle under its group.
    void Add(int group, const float r[4]) {
        int cx0, cy0, cx1, cy1;
        if (!Range(r, cx0, cy0, cx1, cy1)) {
            std::vector<int>& always = m_Scratch.always;
            if (always.empty() || always.back() != group)
                always.push_back(group);
            return;
        }
        std::vector<GridEntry>& entries = m_Scratch.entries;
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                int& head = m_Scratch.cellHeads[static_cast<std::size_t>(y) * m_Side + x];
                entries.push_back(GridEntry{group, head, {r[0], r[1], r[2], r[3]}});
                head = static_cast<int>(entries.size()) - 1;
            }
    }
    // Registers the members not yet registered of groups 0 to `upTo`. Members are registered
    // only once a search can reach their group, so a group that no search reaches before the
    // ordering ends (one material throughout makes one open group) costs nothing here.
    void CatchUp(const SortScratch& scratch, const CanvasElementRecord* e, int upTo) {
        if (m_Side == 0)
            return;
        const std::vector<Group>& groups = scratch.groups;
        for (; m_Cursor <= upTo; ++m_Cursor) {
            const Group& g = groups[static_cast<std::size_t>(m_Cursor)];
            for (int k = std::max(m_Registered, g.begin); k < g.end; ++k)
                Add(m_Cursor, e[scratch.members[static_cast<std::size_t>(k)]].rect);
            m_Registered = std::max(m_Registered, g.end);
            if (m_Cursor == upTo)
                break; // it may still grow: looked at again on the next call
        }
    }
    // The newest group up to `last` that answers for element i (what testing the groups from
    // `last` down to 0 with GroupOverlapDepth finds first), or -1 when none does; false when
    // the grid cannot tell and every group must be tested.
    bool Search(const SortScratch& scratch, const CanvasElementRecord* e, int i, int last,
                int& found) const {
        const float* r = e[i].rect;
        int cx0, cy0, cx1, cy1;
        if (!Range(r, cx0, cy0, cx1, cy1))
            return false;
        const std::vector<Group>& groups = scratch.groups;
        const int* members = scratch.members.data();
        int best = -1;
        for (int g : m_Scratch.always)
            if (g <= last && g > best &&
                GroupOverlapDepth(groups[static_cast<std::size_t>(g)], members, e, i) >= 0)
                best = g;
        const GridEntry* entries = m_Scratch.entries.data();
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                for (int k = m_Scratch.cellHeads[static_cast<std::size_t>(y) * m_Side + x]; k >= 0;
                     k = entries[k].next) {
                    const GridEntry& entry = entries[k];
                    if (entry.group > last || entry.group <= best || !Overlap(entry.rect, r))
                        continue;
                    if (GroupMayAnswer(groups[static_cast<std::size_t>(entry.group)], members, e,
                                       i))
                        best = entry.group;
                }
        found = best;
        return true;
    }

private:
    static constexpr float kHuge = 3.4028235e38f;
    static constexpr int kMaxCellsPerRect = 256;

    static bool Usable(const float r[4]) {
        return std::isfinite(r[0]) && std::isfinite(r[1]) && std::isfinite(r[2]) &&
               std::isfinite(r[3]) && r[2] >= 0.0f && r[3] >= 0.0f && std::isfinite(r[0] + r[2]) &&
               std::isfinite(r[1] + r[3]);
    }
    // floor, then kept within the grid; the same as keeping within the grid first and cutting
    // the fraction (the value is not negative then), which costs no rounding-mode dance.
    int Cell(float v, float origin) const {
        const float c = std::clamp((v - origin) * m_Scale, 0.0f, static_cast<float>(m_Side - 1));
        return static_cast<int>(c);
    }
    bool Range(const float r[4], int& cx0, int& cy0, int& cx1, int& cy1) const {
        if (m_Side == 0 || !Usable(r))
            return false;
        cx0 = Cell(r[0], m_X0);
        cx1 = Cell(r[0] + r[2], m_X0);
        cy0 = Cell(r[1], m_Y0);
        cy1 = Cell(r[1] + r[3], m_Y0);
        return (cx1 - cx0 + 1) * (cy1 - cy0 + 1) <= kMaxCellsPerRect;
    }

    SortScratch& m_Scratch;
    int m_Cursor = 0;     // the first group with members that may still need registering
    int m_Registered = 0; // members before this position in the member array are registered
    int m_Side = 0;
    float m_X0 = 0.0f, m_Y0 = 0.0f, m_Scale = 0.0f;
};

int ElementDepth(const SortScratch& scratch, GroupGrid& grid, const CanvasElementRecord* e, int i) {
    if ((e[i].vertices == nullptr || e[i].vertexCount == 0 || e[i].material == 0) &&
        !e[i].placeholder)
        return -1;
    const std::vector<Group>& groups = scratch.groups;
    const int* members = scratch.members.data();
    int last = static_cast<int>(groups.size()) - 1;
    if (last >= 0 && !groups[last].closed)
        --last;
    if (last < 0)
        return 0;
    grid.CatchUp(scratch, e, last);
    if (int found = -1; grid.Search(scratch, e, i, last, found))
        return found >= 0 ? groups[static_cast<std::size_t>(found)].anchor + 1 : 0;
    for (int g = last; g >= 0; --g) {
        const int v = GroupOverlapDepth(groups[g], members, e, i);
        if (v >= 0)
            return v + 1;
    }
    return 0;
}

void AddToGroup(SortScratch& scratch, const CanvasElementRecord& r, int index) {
    Group& g = scratch.groups.back();
    scratch.members.push_back(index);
    g.end = static_cast<int>(scratch.members.size());
    g.anchor = std::max(g.anchor, static_cast<int>(r.anchorIndex));
    const float x0 = std::min(g.rect[0], r.rect[0]);
    const float y0 = std::min(g.rect[1], r.rect[1]);
    const float x1 = std::max(g.rect[0] + g.rect[2], r.rect[0] + r.rect[2]);
    const float y1 = std::max(g.rect[1] + g.rect[3], r.rect[1] + r.rect[3]);
    g.rect[0] = x0;
    g.rect[1] = y0;
    g.rect[2] = x1 - x0;
    g.rect[3] = y1 - y0;
}

int BatchPropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// One division kept scalar (no packing with neighbouring values).
[[gnu::noinline]] float DivideScalar(float a, float b) {
    return a / b;
}

float Clamp01(float c) {
    if (!(c > 0.0f)) // NaN too
        return 0.0f;
    return c > 1.0f ? 1.0f : c;
}

// Four floats in one register (GCC and Clang vector extension). Each lane does the same
// multiplications and additions, in the same order, as Matrix4x4f::MultiplyPoint3 and
// MultiplyVector3 (contraction into fused operations is off for the whole build), so the
// results are the same to the bit.
typedef float Float4 __attribute__((vector_size(16)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));

// The columns of an element's matrices, the unused fourth lane cleared.
struct BakeMatrices {
    Float4 m0, m1, m2, m3; // M: the three axes and the translation
    Float4 n0, n1, n2;     // N: M's axes divided by the first one's length

    BakeMatrices(const Matrix4x4f& M, const Matrix4x4f& N)
        : m0(Column(M, 0)), m1(Column(M, 1)), m2(Column(M, 2)), m3(Column(M, 3)), n0(Column(N, 0)),
          n1(Column(N, 1)), n2(Column(N, 2)) {}
    // A column is four consecutive floats (rows 0 to 3); the fourth is masked off.
    static Float4 Column(const Matrix4x4f& m, int c) {
        Int4 bits;
        std::memcpy(&bits, m.m_Data + 4 * c, sizeof(bits));
        const Int4 keep = {-1, -1, -1, 0};
        return reinterpret_cast<Float4>(bits & keep);
    }
};

// Per lane as std::min(bound, p) and std::max(bound, p): the bound stays unless p is strictly
// beyond it (a NaN never replaces it). SSE's min and max take the second operand unless the
// first is strictly less (greater), which is exactly that.
inline Float4 LowerBound(Float4 bound, Float4 p) {
#if defined(__SSE__)
    return __builtin_ia32_minps(p, bound);
#else
    const Int4 mask = p < bound;
    return reinterpret_cast<Float4>((reinterpret_cast<Int4>(p) & mask) |
                                    (reinterpret_cast<Int4>(bound) & ~mask));
#endif
}
inline Float4 UpperBound(Float4 bound, Float4 p) {
#if defined(__SSE__)
    return __builtin_ia32_maxps(p, bound);
#else
    const Int4 mask = bound < p;
    return reinterpret_cast<Float4>((reinterpret_cast<Int4>(p) & mask) |
                                    (reinterpret_cast<Int4>(bound) & ~mask));
#endif
}

// One vertex into canvas space: position through M, normal and tangent through N, colour baked
// unless it stays as it is. Returns the position in the first three lanes.
inline Float4 BakeVertex(const CanvasVertex& in, const BakeMatrices& m, bool plainColor,
                         const float factor[4], bool linear, CanvasVertex& out) {
    const Vector3f& q = in.position;
    const Float4 p = m.m0 * q.x + m.m1 * q.y + m.m2 * q.z + m.m3;
    const Vector3f& n = in.normal;
    const Float4 normal = m.n0 * n.x + m.n1 * n.y + m.n2 * n.z;
    const float* t = in.tangent;
    Float4 tangent = m.n0 * t[0] + m.n1 * t[1] + m.n2 * t[2];
    tangent[3] = t[3];
    // Field by field in memory order; the 16-byte stores of position and normal run into the
    // next field, which is written after them.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&out);
    std::memcpy(bytes + offsetof(CanvasVertex, position), &p, 16);
    std::memcpy(bytes + offsetof(CanvasVertex, normal), &normal, 16);
    if (plainColor)
        std::memcpy(out.color, in.color, 4);
    else
        BakeColor(in.color, factor, linear, out.color);
    std::memcpy(bytes + offsetof(CanvasVertex, uv0),
                reinterpret_cast<const std::uint8_t*>(&in) + offsetof(CanvasVertex, uv0), 16);
    std::memcpy(bytes + offsetof(CanvasVertex, tangent), &tangent, 16);
    return p;
}
static_assert(offsetof(CanvasVertex, normal) == 12 && offsetof(CanvasVertex, color) == 24 &&
                  offsetof(CanvasVertex, uv0) == 28 && offsetof(CanvasVertex, uv1) == 36 &&
                  offsetof(CanvasVertex, tangent) == 44,
              "the vertex baker writes the fields in this order");

template <class P, class N, class C, class U, class T>
bool PackedLayout(const P& position, const N& normal, const C& color, const U& uv0, const U& uv1,
                  const T& tangent) {
    const std::uint8_t* base = position.GetPointer();
    if (base == nullptr || normal.GetPointer() == nullptr || color.GetPointer() == nullptr ||
        uv0.GetPointer() == nullptr || uv1.GetPointer() == nullptr ||
        tangent.GetPointer() == nullptr)
        return false;
    constexpr int kStride = sizeof(CanvasVertex);
    if (position.GetStride() != kStride || normal.GetStride() != kStride ||
        color.GetStride() != kStride || uv0.GetStride() != kStride || uv1.GetStride() != kStride ||
        tangent.GetStride() != kStride)
        return false;
    return normal.GetPointer() - base == offsetof(CanvasVertex, normal) &&
           color.GetPointer() - base == offsetof(CanvasVertex, color) &&
           uv0.GetPointer() - base == offsetof(CanvasVertex, uv0) &&
           uv1.GetPointer() - base == offsetof(CanvasVertex, uv1) &&
           tangent.GetPointer() - base == offsetof(CanvasVertex, tangent);
}

} // namespace

float GammaToLinear(float c) {
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

void BakeColor(const std::uint8_t in[4], const float factor[4], bool linear, std::uint8_t out[4]) {
    for (int k = 0; k < 4; ++k) {
        float c = static_cast<float>(in[k]) / 255.0f;
        if (linear && k < 3)
            c = GammaToLinear(c);
        c = Clamp01(c * factor[k]);
        // c is within 0..1 here: adding a half and truncating rounds halves up.
        out[k] = static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
}

namespace {

// The drawing order of the records as record indices (in the scratch's order array); returns
// how many are drawn.
int OrderRecords(const CanvasElementRecord* e, int n) {
    SortScratch& scratch = Scratch();
    std::vector<int>& depths = scratch.depths;
    depths.assign(static_cast<std::size_t>(std::max(n, 0)), -1);
    scratch.groups.clear();
    scratch.members.clear();
    GroupGrid grid(e, n, scratch);
    int maxDepth = -1;
    auto note = [&](int index, int depth) {
        depths[static_cast<std::size_t>(index)] = depth;
        maxDepth = std::max(maxDepth, depth);
    };
    int i = 0;
    while (i < n) {
        const int d = ElementDepth(scratch, grid, e, i);
        if (d == -1) {
            ++i;
            continue;
        }
        note(i, d);
        Group opened;
        opened.begin = static_cast<int>(scratch.members.size());
        opened.anchor = e[i].anchorIndex;
        std::copy(e[i].rect, e[i].rect + 4, opened.rect);
        scratch.members.push_back(i);
        opened.end = opened.begin + 1;
        scratch.groups.push_back(opened);
        if (e[i].placeholder) {
            Group& g = scratch.groups.back();
            g.rect[0] = g.rect[1] = -1.7014117e38f;
            g.rect[2] = g.rect[3] = 3.4028235e38f;
            ++i;
            continue;
        }
        int j = i + 1;
        for (; j < n; ++j) {
            Group& current = scratch.groups.back();
            if (current.closed && current.Size() == kGroupCapacity)
                break;
            if (!SameBatch(e[j], e[i]) || e[j].placeholder) {
                if (current.Size() >= kGroupCapacity)
                    break;
                current.closed = true;
            }
            const int dj = ElementDepth(scratch, grid, e, j);
            depths[static_cast<std::size_t>(j)] = dj;
            if (dj != -1) {
                maxDepth = std::max(maxDepth, dj);
                AddToGroup(scratch, e[j], j);
            }
        }
        i = j;
    }
    // By depth, ties in record order: a counting sort over the depths, stable by construction.
    std::vector<int>& starts = scratch.bucketStarts;
    starts.assign(static_cast<std::size_t>(maxDepth + 2), 0);
    for (int k = 0; k < n; ++k)
        if (depths[static_cast<std::size_t>(k)] >= 0)
            ++starts[static_cast<std::size_t>(depths[static_cast<std::size_t>(k)]) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d)
        starts[d] += starts[d - 1];
    const int o = starts.empty() ? 0 : starts.back();
    std::vector<int>& order = scratch.order;
    order.resize(static_cast<std::size_t>(o));
    for (int k = 0; k < n; ++k) {
        const int d = depths[static_cast<std::size_t>(k)];
        if (d >= 0)
            order[static_cast<std::size_t>(starts[static_cast<std::size_t>(d)]++)] = k;
    }
    return o;
}

} // namespace

int SortElements(const CanvasElementRecord* e, int n, CanvasElementRecord* out) {
    const int o = OrderRecords(e, n);
    const std::vector<int>& order = Scratch().order;
    for (int k = 0; k < o; ++k)
        out[k] = e[order[static_cast<std::size_t>(k)]];
    return o;
}

namespace {

// The runs are written in place field by field: a run built on the stack and copied whole
// stalls on reading back its freshly written parts.
template <class At>
void CutRunsOf(int count, At at, const CanvasElementRecord* const* pointers,
               std::vector<Run>& out) {
    int k = 0;
    while (k < count) {
        Run& run = out.emplace_back();
        run.first = &at(k);
        run.elements = pointers != nullptr ? pointers + k : nullptr;
        if (run.first->placeholder) {
            run.count = 1;
            run.batchable = false;
            ++k;
            continue;
        }
        int vertices = 0;
        const int begin = k;
        while (k < count && !at(k).placeholder && SameBatch(at(k), *run.first)) {
            vertices += at(k).vertexCount;
            ++k;
        }
        run.vertexCount = vertices;
        run.count = k - begin;
    }
}

} // namespace

void CutRuns(const CanvasElementRecord* ordered, int count, std::vector<Run>& out) {
    CutRunsOf(
        count, [ordered](int k) -> const CanvasElementRecord& { return ordered[k]; }, nullptr, out);
}

void CutRuns(const CanvasElementRecord* const* ordered, int count, std::vector<Run>& out) {
    CutRunsOf(
        count, [ordered](int k) -> const CanvasElementRecord& { return *ordered[k]; }, ordered,
        out);
}

CanvasBatchSet& GetBatchSet(std::map<unsigned, CanvasBatchSet>& sets, unsigned index) {
    return sets[index];
}

void EnsureBatchedMesh(CanvasBatchSet& set) {
    if (set.mesh != nullptr)
        return;
    auto* mesh = static_cast<Mesh*>(
        CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return;
    mesh->AwakeFromLoad(AwakeFromLoadMode(4));
    mesh->SetHideFlags(13);
    mesh->SetName("BatchedMesh");
    mesh->MarkDynamic();
    set.mesh = mesh;
}

void ClearBatchSets(std::map<unsigned, CanvasBatchSet>& sets) {
    for (auto& entry : sets) {
        CanvasBatchSet& set = entry.second;
        if (set.mesh != nullptr)
            DestroySingleObject(set.mesh);
        set.mesh = nullptr;
        set.materials.clear();
        set.propertyBlocks.clear();
        // Markers of an older build would make a sub-mesh of nothing stand for a canvas.
        set.nestedMarkers.clear();
    }
}

namespace {

// Where a full build writes down what it baked, for the next rebuild to keep (null: nothing
// kept).
struct BakeLog {
    OrderCache* cache = nullptr;
    int nextElement = 0;
    bool ok = true;
};

const Vector3f kNoBound(CanvasElementRecord::kInfinityF, CanvasElementRecord::kInfinityF,
                        CanvasElementRecord::kInfinityF);

// The colour factor of an element (tint times its colour, alpha times its group alpha); true
// when it leaves every byte as it is (opaque white in gamma space).
bool ElementFactor(const CanvasElementRecord& e, float tintAlpha, bool linear, float factor[4]) {
    ColorRGBAf c = e.color;
    if (linear) {
        c.r = GammaToLinear(c.r);
        c.g = GammaToLinear(c.g);
        c.b = GammaToLinear(c.b);
    }
    factor[0] = c.r;
    factor[1] = c.g;
    factor[2] = c.b;
    factor[3] = tintAlpha * c.a * e.groupAlpha;
    return !linear && factor[0] == 1.0f && factor[1] == 1.0f && factor[2] == 1.0f &&
           factor[3] == 1.0f;
}

BakeMatrices ElementMatrices(const Matrix4x4f& M) {
    const Vector3f column0(M.Get(0, 0), M.Get(1, 0), M.Get(2, 0));
    const float squared = column0.x * column0.x + column0.y * column0.y + column0.z * column0.z;
    // The square root of 1 is 1: the usual unscaled element waits for no root.
    float length = squared == 1.0f ? 1.0f : std::sqrt(squared);
    if (length <= 1e-6f)
        length = 1.0f;
    // Without scale along the first axis N is M itself (x / 1 is x). Otherwise nine scalar
    // divisions: a packed division would also divide the matrix's neighbouring entries, and
    // denormal ones there stall it.
    Matrix4x4f N = M;
    if (length != 1.0f)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                N.Get(row, col) = DivideScalar(M.Get(row, col), length);
    return BakeMatrices(M, N);
}

// One element's vertices written whole to `out` (the usual packed layout); `lo` and `hi` get
// the bounds of its positions (left at none when there are none).
void BakeElementPacked(const CanvasElementRecord& e, float tintAlpha, bool linear,
                       CanvasVertex* out, Vector3f& lo, Vector3f& hi) {
    float factor[4];
    const bool plainColor = ElementFactor(e, tintAlpha, linear, factor);
    const BakeMatrices matrices = ElementMatrices(e.matrix);
    Float4 low = {kNoBound.x, kNoBound.y, kNoBound.z, 0.0f};
    Float4 high = {-kNoBound.x, -kNoBound.y, -kNoBound.z, 0.0f};
    for (int v = 0; v < e.vertexCount; ++v) {
        const Float4 p = BakeVertex(e.vertices[v], matrices, plainColor, factor, linear, out[v]);
        low = LowerBound(low, p);
        high = UpperBound(high, p);
    }
    lo = Vector3f(low[0], low[1], low[2]);
    hi = Vector3f(high[0], high[1], high[2]);
}

// Grows a run's bounds by an element's. As std::min and std::max take the first operand unless
// the second is strictly beyond it, this gives what one pass over all the run's positions gives.
void GrowBounds(Vector3f& runMin, Vector3f& runMax, const Vector3f& lo, const Vector3f& hi) {
    runMin = Vector3f(std::min(runMin.x, lo.x), std::min(runMin.y, lo.y), std::min(runMin.z, lo.z));
    runMax = Vector3f(std::max(runMax.x, hi.x), std::max(runMax.y, hi.y), std::max(runMax.z, hi.z));
}

AABB RunBounds(const Vector3f& runMin, const Vector3f& runMax) {
    if (runMin.x <= runMax.x)
        return AABB{(runMin + runMax) * 0.5f, (runMax - runMin) * 0.5f};
    return AABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
}

// The mesh's bounds: the union of the runs' that wrote positions (zero when none did).
AABB MeshBounds(const OrderCache::BakedRun* runs, int k) {
    Vector3f meshMin = kNoBound;
    Vector3f meshMax = -kNoBound;
    for (int r = 0; r < k; ++r)
        if (runs[r].lo.x <= runs[r].hi.x)
            GrowBounds(meshMin, meshMax, runs[r].lo, runs[r].hi);
    AABB bounds{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    if (meshMin.x <= meshMax.x) {
        bounds.center = (meshMin + meshMax) * 0.5f;
        bounds.extent = (meshMax - meshMin) * 0.5f;
    }
    return bounds;
}

// Whole quads per run, from the run's own first vertex: an odd run cannot shift the quads of
// the runs after it. Every sub-mesh's indices go to the mesh in one call.
void WriteIndices(Mesh& mesh, const Run* runs, int k, long total, const AABB* runBounds) {
    thread_local std::vector<std::uint16_t> indices;
    thread_local std::vector<std::uint32_t> counts;
    counts.resize(static_cast<std::size_t>(k));
    indices.resize(static_cast<std::size_t>(total / 4 * 6));
    std::uint16_t* out = indices.data();
    std::uint32_t runStart = 0;
    for (int r = 0; r < k; ++r) {
        const int quads = runs[r].vertexCount / 4;
        for (int q = 0; q < quads; ++q, out += 6) {
            const auto v = static_cast<std::uint16_t>(runStart + 4u * q);
            out[0] = v;
            out[1] = static_cast<std::uint16_t>(v + 1);
            out[2] = static_cast<std::uint16_t>(v + 2);
            out[3] = static_cast<std::uint16_t>(v + 2);
            out[4] = static_cast<std::uint16_t>(v + 3);
            out[5] = v;
        }
        counts[r] = static_cast<std::uint32_t>(quads) * 6u;
        runStart += static_cast<std::uint32_t>(runs[r].vertexCount);
    }
    mesh.SetTriangleIndices16(indices.data(), counts.data(), k, runBounds);
}

// The batch set's per-sub-mesh entries: materials, texture property blocks, nested markers.
void WriteSetEntries(const Run* runs, int k, CanvasBatchSet& set) {
    set.materials.assign(static_cast<std::size_t>(k), 0);
    set.propertyBlocks.clear();
    set.propertyBlocks.resize(static_cast<std::size_t>(k));
    set.nestedMarkers.assign(static_cast<std::size_t>(k), 0);
    const int mainTexID = BatchPropertyID("_MainTex");
    for (int r = 0; r < k; ++r) {
        if (!runs[r].batchable) {
            set.nestedMarkers[r] = 1;
            continue;
        }
        set.materials[r] = static_cast<std::int32_t>(runs[r].first->material);
        Object* object = runs[r].first->texture != 0
                             ? ResolveInstanceID(static_cast<int>(runs[r].first->texture))
                             : nullptr;
        auto* texture = dynamic_cast<Texture*>(object);
        if (texture != nullptr) {
            set.propertyBlocks[r] = std::make_unique<PropertyBlock>();
            set.propertyBlocks[r]->AddTexture(mainTexID, texture->GetDimension(),
                                              static_cast<std::uint32_t>(texture->GetTextureID()));
        }
    }
}

// What an element was baked from, written down.
void NoteInputs(const CanvasElementRecord& e, OrderCache::Baked& b) {
    b.matrix = e.matrix;
    b.color = e.color;
    b.groupAlpha = e.groupAlpha;
    b.vertices = e.vertices;
    b.vertexStamp = e.vertexStamp;
    b.vertexCount = e.vertexCount;
    b.material = e.material;
    b.texture = e.texture;
    b.placeholder = e.placeholder;
}

// Whether an element would be baked as it was (bytes compared; an unknown vertex stamp never
// is the same).
bool SameInputs(const CanvasElementRecord& e, const OrderCache::Baked& b) {
    return e.vertexStamp != 0 && e.vertexStamp == b.vertexStamp && e.vertices == b.vertices &&
           std::memcmp(&e.matrix, &b.matrix, sizeof(b.matrix)) == 0 &&
           std::memcmp(&e.color, &b.color, sizeof(b.color)) == 0 &&
           std::memcmp(&e.groupAlpha, &b.groupAlpha, sizeof(b.groupAlpha)) == 0;
}

void BuildBatchesLogged(const Run* runs, int k, CanvasBatchSet& set, float canvasAlpha,
                        BakeLog* log) {
    Mesh* mesh = set.mesh;
    long total = 0;
    for (int r = 0; r < k; ++r)
        total += runs[r].vertexCount;
    const bool tooMany = total > kMaxVertices;
    if (log != nullptr) {
        if (tooMany || mesh == nullptr) {
            log->ok = false;
            log = nullptr;
        } else {
            OrderCache& cache = *log->cache;
            cache.bakedMeshes.push_back(OrderCache::BakedMesh{
                mesh->GetInstanceID(), static_cast<int>(cache.bakedRuns.size()), k,
                log->nextElement, static_cast<std::uint32_t>(total)});
        }
    }
    if (tooMany) {
        LogMessage("Canvas element contains more than 65535 vertices. This is not supported", 0, "",
                   __LINE__, kLogModeError);
    } else if (mesh != nullptr) {
        const auto V = static_cast<std::uint32_t>(total);
        mesh->ReformatVertices(V, kAllChannels);
        mesh->SetSubMeshCount(k, false);
        const int A = static_cast<int>(canvasAlpha * 255.0f + 0.5f) & 0xFF;
        const float tintAlpha = static_cast<float>(A) / 255.0f;
        const bool linear = GetActiveColorSpace() == kActiveColorSpaceLinear;
        VertexData& data = mesh->GetVertexData();
        auto position = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
        auto normal = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
        auto color = data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
        auto uv0 = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
        auto uv1 = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord1);
        auto tangent = data.GetChannelIterator<Vector4f>(kShaderChannelTangent);
        // The usual layout is one stream of 60-byte vertices in the canvas vertex's own field
        // order: then each vertex is written whole.
        const bool packed = PackedLayout(position, normal, color, uv0, uv1, tangent);
        if (!packed && log != nullptr) {
            log->ok = false;
            log = nullptr;
        }
        // Each run's sub-mesh gets the bounds of the positions it wrote (zero when none).
        // The records two on from the one being baked (the runs of a mesh are consecutive
        // records, or consecutive entries of one ordering); null past the last.
        auto ahead = [&](int r, int el) -> const CanvasElementRecord* {
            const Run& last = runs[k - 1];
            if (runs[r].elements != nullptr) {
                const CanvasElementRecord* const* at = runs[r].elements + el + 2;
                return at < last.elements + last.count ? *at : nullptr;
            }
            const CanvasElementRecord* at = runs[r].first + el + 2;
            return at < last.first + last.count ? at : nullptr;
        };
        thread_local std::vector<AABB> runBounds;
        runBounds.assign(static_cast<std::size_t>(k),
                         AABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)});
        thread_local std::vector<OrderCache::BakedRun> ranges;
        ranges.assign(static_cast<std::size_t>(k), OrderCache::BakedRun{kNoBound, -kNoBound});
        std::uint32_t written = 0;
        for (int r = 0; r < k; ++r) {
            if (!runs[r].batchable) {
                if (log != nullptr)
                    for (int el = 0; el < runs[r].count; ++el) {
                        OrderCache::Baked& b = log->cache->baked[log->nextElement++];
                        NoteInputs(runs[r].At(el), b);
                        b.firstVertex = written;
                        b.lo = kNoBound;
                        b.hi = -kNoBound;
                    }
                continue;
            }
            Vector3f runMin = kNoBound;
            Vector3f runMax = -kNoBound;
            for (int el = 0; el < runs[r].count; ++el) {
                const CanvasElementRecord& e = runs[r].At(el);
                OrderCache::Baked* b =
                    log != nullptr ? &log->cache->baked[log->nextElement++] : nullptr;
                if (b != nullptr) {
                    NoteInputs(e, *b);
                    b->firstVertex = written;
                    b->lo = kNoBound;
                    b->hi = -kNoBound;
                }
                // The renderers' vertex arrays lie apart in memory: ask for the one two records
                // on while this one is baked.
                if (const CanvasElementRecord* next = ahead(r, el)) {
                    const auto* bytes = reinterpret_cast<const char*>(next->vertices);
                    const std::size_t size =
                        sizeof(CanvasVertex) *
                        static_cast<std::size_t>(std::max(next->vertexCount, 0));
                    for (std::size_t at = 0; bytes != nullptr && at < size && at < 512; at += 64)
                        __builtin_prefetch(bytes + at);
                }
                if (e.vertexCount == 0 || e.vertices == nullptr)
                    continue;
                if (packed) {
                    auto* out = reinterpret_cast<CanvasVertex*>(position.GetPointer());
                    Vector3f lo, hi;
                    BakeElementPacked(e, tintAlpha, linear, out, lo, hi);
                    GrowBounds(runMin, runMax, lo, hi);
                    if (b != nullptr) {
                        b->lo = lo;
                        b->hi = hi;
                    }
                    position = position + e.vertexCount;
                    written += static_cast<std::uint32_t>(e.vertexCount);
                    continue;
                }
                float factor[4];
                const bool plainColor = ElementFactor(e, tintAlpha, linear, factor);
                const BakeMatrices matrices = ElementMatrices(e.matrix);
                for (int v = 0; v < e.vertexCount; ++v) {
                    CanvasVertex baked;
                    BakeVertex(e.vertices[v], matrices, plainColor, factor, linear, baked);
                    const Vector3f p = baked.position;
                    *position = p;
                    *normal = baked.normal;
                    *tangent = Vector4f(baked.tangent[0], baked.tangent[1], baked.tangent[2],
                                        baked.tangent[3]);
                    *uv0 = baked.uv0;
                    *uv1 = baked.uv1;
                    *color =
                        ColorRGBA32(baked.color[0], baked.color[1], baked.color[2], baked.color[3]);
                    GrowBounds(runMin, runMax, p, p);
                    ++position, ++normal, ++color, ++uv0, ++uv1, ++tangent;
                }
                written += static_cast<std::uint32_t>(e.vertexCount);
            }
            ranges[static_cast<std::size_t>(r)] = OrderCache::BakedRun{runMin, runMax};
            runBounds[static_cast<std::size_t>(r)] = RunBounds(runMin, runMax);
        }
        WriteIndices(*mesh, runs, k, total, runBounds.data());
        mesh->SetBounds(MeshBounds(ranges.data(), k));
        mesh->SetChannelsDirty(kAllChannels, true);
        if (log != nullptr)
            log->cache->bakedRuns.insert(log->cache->bakedRuns.end(), ranges.begin(), ranges.end());
    }
    WriteSetEntries(runs, k, set);
    // On the error path the mesh keeps no geometry: its sub-meshes draw nothing.
    if (tooMany && mesh != nullptr) {
        mesh->Clear(false);
        mesh->SetSubMeshCount(k, false);
    }
}

// Fills `keys` with the ordering inputs of the records; true when they equal what was there
// (rectangles compared as bytes: a NaN rectangle equals itself, -0 and 0 differ, both safe).
bool RefreshKeys(const CanvasElementRecord* records, int count, OrderCache& cache) {
    std::vector<OrderCache::Key>& keys = cache.keys;
    bool same = cache.valid && keys.size() == static_cast<std::size_t>(count);
    keys.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CanvasElementRecord& r = records[i];
        const std::uint32_t flags =
            (r.placeholder ? 1u : 0u) | (r.vertices != nullptr && r.vertexCount != 0 ? 2u : 0u);
        OrderCache::Key& key = keys[static_cast<std::size_t>(i)];
        // Field by field against the record (a key built whole on the stack and compared as
        // one block stalls on reading back its freshly written parts).
        if (same && key.material == r.material && key.texture == r.texture &&
            key.anchorIndex == r.anchorIndex && key.flags == flags &&
            std::memcmp(key.rect, r.rect, sizeof(key.rect)) == 0)
            continue;
        same = false;
        key.material = r.material;
        key.texture = r.texture;
        key.anchorIndex = r.anchorIndex;
        key.flags = flags;
        std::memcpy(key.rect, r.rect, sizeof(key.rect));
    }
    return same;
}

// The kept path: when the meshes made last time still stand and the elements lay out as they
// did, only the elements whose bake inputs changed are baked again, in place. False when the
// meshes must be made anew.
bool KeepMeshes(const std::vector<const CanvasElementRecord*>& ordered,
                const std::vector<Run>& runs, float canvasAlpha, bool linear,
                std::map<unsigned, CanvasBatchSet>& sets, OrderCache& cache) {
    std::uint32_t alphaBits;
    std::memcpy(&alphaBits, &canvasAlpha, sizeof(alphaBits));
    if (!cache.bakedValid || cache.baked.size() != ordered.size() ||
        cache.bakedRuns.size() != runs.size() || cache.bakedAlphaBits != alphaBits ||
        cache.bakedLinear != linear)
        return false;
    for (std::size_t k = 0; k < ordered.size(); ++k) {
        const CanvasElementRecord& e = *ordered[k];
        const OrderCache::Baked& b = cache.baked[k];
        if (e.vertexCount != b.vertexCount || e.material != b.material || e.texture != b.texture ||
            e.placeholder != b.placeholder)
            return false;
    }
    const auto meshes = static_cast<unsigned>(cache.bakedMeshes.size());
    for (const auto& [index, set] : sets) {
        if (index >= meshes) {
            // A full build leaves the sets after its last one empty.
            if (set.mesh != nullptr || !set.nestedMarkers.empty())
                return false;
            continue;
        }
        const OrderCache::BakedMesh& m = cache.bakedMeshes[index];
        if (set.mesh == nullptr || set.mesh->GetInstanceID() != m.meshID ||
            static_cast<std::uint32_t>(set.mesh->GetVertexCount()) != m.vertexCount ||
            set.mesh->GetSubMeshCount() != m.runCount ||
            set.mesh->GetAvailableChannels() != kAllChannels)
            return false;
    }
    for (unsigned index = 0; index < meshes; ++index)
        if (sets.find(index) == sets.end())
            return false;

    const int A = static_cast<int>(canvasAlpha * 255.0f + 0.5f) & 0xFF;
    const float tintAlpha = static_cast<float>(A) / 255.0f;
    thread_local std::vector<AABB> runBounds;
    for (unsigned index = 0; index < meshes; ++index) {
        const OrderCache::BakedMesh& m = cache.bakedMeshes[index];
        CanvasBatchSet& set = sets[index];
        Mesh& mesh = *set.mesh;
        CanvasVertex* base = nullptr;
        bool wrote = false;
        bool moved = false;
        int element = m.firstElement;
        for (int r = m.firstRun; r < m.firstRun + m.runCount; ++r) {
            const Run& run = runs[static_cast<std::size_t>(r)];
            if (!run.batchable) {
                element += run.count;
                continue;
            }
            bool changed = false;
            for (int el = 0; el < run.count; ++el, ++element) {
                const CanvasElementRecord& e = run.At(el);
                OrderCache::Baked& b = cache.baked[static_cast<std::size_t>(element)];
                if (SameInputs(e, b))
                    continue;
                b.lo = kNoBound;
                b.hi = -kNoBound;
                if (e.vertexCount != 0 && e.vertices != nullptr) {
                    if (base == nullptr) {
                        // The render thread may still read the mesh from the last frame.
                        mesh.WaitOnRenderThreadUse();
                        base = reinterpret_cast<CanvasVertex*>(
                            mesh.GetVertexData()
                                .GetChannelIterator<Vector3f>(kShaderChannelVertex)
                                .GetPointer());
                    }
                    BakeElementPacked(e, tintAlpha, linear, base + b.firstVertex, b.lo, b.hi);
                }
                NoteInputs(e, b);
                changed = true;
            }
            if (!changed)
                continue;
            wrote = true;
            Vector3f runMin = kNoBound;
            Vector3f runMax = -kNoBound;
            for (int el = element - run.count; el < element; ++el)
                GrowBounds(runMin, runMax, cache.baked[static_cast<std::size_t>(el)].lo,
                           cache.baked[static_cast<std::size_t>(el)].hi);
            OrderCache::BakedRun& range = cache.bakedRuns[static_cast<std::size_t>(r)];
            if (std::memcmp(&range.lo, &runMin, sizeof(runMin)) != 0 ||
                std::memcmp(&range.hi, &runMax, sizeof(runMax)) != 0) {
                range = OrderCache::BakedRun{runMin, runMax};
                moved = true;
            }
        }
        const Run* own = runs.data() + m.firstRun;
        if (moved) {
            // A run's bounds moved: its sub-mesh's and the mesh's bounds are handed over again
            // (with the indices, the only way the sub-meshes take bounds).
            const OrderCache::BakedRun* ranges = cache.bakedRuns.data() + m.firstRun;
            runBounds.resize(static_cast<std::size_t>(m.runCount));
            for (int r = 0; r < m.runCount; ++r)
                runBounds[static_cast<std::size_t>(r)] = RunBounds(ranges[r].lo, ranges[r].hi);
            WriteIndices(mesh, own, m.runCount, static_cast<long>(m.vertexCount), runBounds.data());
            mesh.SetBounds(MeshBounds(ranges, m.runCount));
        }
        if (wrote)
            mesh.SetChannelsDirty(kAllChannels, moved);
        WriteSetEntries(own, m.runCount, set);
    }
    return true;
}

} // namespace

void BuildBatches(const Run* runs, int k, CanvasBatchSet& set, float canvasAlpha) {
    BuildBatchesLogged(runs, k, set, canvasAlpha, nullptr);
}

void CreateBatchedMesh(const CanvasElementRecord* records, int count, float canvasAlpha,
                       std::map<unsigned, CanvasBatchSet>& sets, OrderCache* cache) {
    // The ordering is kept as pointers to the canvas's records (nothing is copied); the
    // arrays are kept between rebuilds, as the ordering's are.
    thread_local std::vector<const CanvasElementRecord*> ordered;
    thread_local std::vector<Run> runs;
    count = std::max(count, 0);
    const std::vector<int>* orderSource = &Scratch().order;
    int o = 0;
    bool sameOrder = false;
    if (cache != nullptr && RefreshKeys(records, count, *cache)) {
        orderSource = &cache->order;
        o = static_cast<int>(cache->order.size());
        sameOrder = true;
    } else {
        o = count > 0 ? OrderRecords(records, count) : 0;
        if (cache != nullptr) {
            const std::vector<int>& made = Scratch().order;
            sameOrder = cache->valid && cache->order.size() == static_cast<std::size_t>(o) &&
                        std::equal(made.begin(), made.begin() + o, cache->order.begin());
            cache->order.assign(made.begin(), made.begin() + o);
            cache->valid = true;
        }
    }
    ordered.resize(static_cast<std::size_t>(o));
    const std::vector<int>& order = *orderSource;
    for (int k = 0; k < o; ++k)
        ordered[static_cast<std::size_t>(k)] = &records[order[static_cast<std::size_t>(k)]];
    runs.clear();
    CutRuns(ordered.data(), o, runs);
    const bool linear = GetActiveColorSpace() == kActiveColorSpaceLinear;
    if (cache != nullptr && sameOrder &&
        KeepMeshes(ordered, runs, canvasAlpha, linear, sets, *cache))
        return;

    ClearBatchSets(sets);
    BakeLog log;
    BakeLog* logged = nullptr;
    if (cache != nullptr) {
        cache->baked.resize(static_cast<std::size_t>(o));
        cache->bakedRuns.clear();
        cache->bakedMeshes.clear();
        cache->bakedValid = false;
        std::memcpy(&cache->bakedAlphaBits, &canvasAlpha, sizeof(cache->bakedAlphaBits));
        cache->bakedLinear = linear;
        log.cache = cache;
        logged = &log;
    }
    unsigned meshIndex = 0;
    CanvasBatchSet* current = &GetBatchSet(sets, meshIndex);
    EnsureBatchedMesh(*current);
    long u = 0;
    int f = 0;
    const int n = static_cast<int>(runs.size());
    for (int r = 0; r < n; ++r) {
        u += runs[r].vertexCount;
        if (u >= 65536) {
            BuildBatchesLogged(runs.data() + f, r - f, *current, canvasAlpha, logged);
            current = &GetBatchSet(sets, ++meshIndex);
            EnsureBatchedMesh(*current);
            u = runs[r].vertexCount;
            f = r;
        }
    }
    if (n > 0)
        BuildBatchesLogged(runs.data() + f, n - f, *current, canvasAlpha, logged);
    // With nothing drawn the first set's mesh stays as it was made, and is not kept.
    if (cache != nullptr)
        cache->bakedValid = n > 0 && log.ok && log.nextElement == o;
}

} // namespace CanvasBatchBuilder
