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
#include <functional>
#include <vector>

namespace CanvasBatchBuilder {

namespace {

constexpr int kActiveColorSpaceLinear = 1;
constexpr int kGroupCapacity = 8;
constexpr std::uint32_t kAllChannels = 63;

struct Group {
    std::vector<int> members;
    int anchor = 0;
    float rect[4] = {0, 0, 0, 0};
    bool closed = false;
};

bool Overlap(const float a[4], const float b[4]) {
    // Touching edges count as overlap.
    return !(a[0] + a[2] < b[0] || b[0] + b[2] < a[0] || a[1] + a[3] < b[1] || b[1] + b[3] < a[1]);
}

bool SameBatch(const CanvasElementRecord& a, const CanvasElementRecord& b) {
    return a.material == b.material && a.texture == b.texture;
}

int GroupOverlapDepth(const Group& g, const CanvasElementRecord* e, int i) {
    if (g.anchor > i)
        return -1;
    if (!Overlap(g.rect, e[i].rect))
        return -1;
    if (!g.closed &&
        (g.members.front() == i || (SameBatch(e[g.members.front()], e[i]) && !e[i].placeholder)))
        return -1;
    for (int m : g.members)
        if (Overlap(e[m].rect, e[i].rect))
            return g.anchor;
    return -1;
}

// Where the groups' members lie, so that a depth search tests only the groups that can answer:
// a group answers only through a member whose rectangle overlaps the element's, and two
// overlapping rectangles share a cell (cells come from the same sums the overlap test uses, and
// floors are monotone). Members too large for the grid, or whose rectangles are not finite,
// make their group always tested.
class GroupGrid {
public:
    GroupGrid(const CanvasElementRecord* e, int n) {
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
        m_Cells.resize(static_cast<std::size_t>(m_Side) * m_Side);
    }
    // Registers a member's rectangle under its group.
    void Add(int group, const float r[4]) {
        int cx0, cy0, cx1, cy1;
        if (!Range(r, cx0, cy0, cx1, cy1)) {
            m_Always.push_back(group);
            return;
        }
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                std::vector<int>& cell = m_Cells[static_cast<std::size_t>(y) * m_Side + x];
                if (cell.empty() || cell.back() != group)
                    cell.push_back(group);
            }
    }
    // The groups to test for a rectangle, newest first; false when every group must be.
    bool Candidates(const float r[4], std::vector<int>& out) const {
        int cx0, cy0, cx1, cy1;
        if (!Range(r, cx0, cy0, cx1, cy1))
            return false;
        out.assign(m_Always.begin(), m_Always.end());
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                const std::vector<int>& cell = m_Cells[static_cast<std::size_t>(y) * m_Side + x];
                out.insert(out.end(), cell.begin(), cell.end());
            }
        std::sort(out.begin(), out.end(), std::greater<int>());
        out.erase(std::unique(out.begin(), out.end()), out.end());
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
    int Cell(float v, float origin) const {
        const float c = std::floor((v - origin) * m_Scale);
        return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(m_Side - 1)));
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

    int m_Side = 0;
    float m_X0 = 0.0f, m_Y0 = 0.0f, m_Scale = 0.0f;
    std::vector<std::vector<int>> m_Cells;
    std::vector<int> m_Always;
};

int ElementDepth(const std::vector<Group>& groups, const GroupGrid& grid,
                 std::vector<int>& candidates, const CanvasElementRecord* e, int i) {
    if ((e[i].vertices == nullptr || e[i].vertexCount == 0 || e[i].material == 0) &&
        !e[i].placeholder)
        return -1;
    int last = static_cast<int>(groups.size()) - 1;
    if (last >= 0 && !groups[last].closed)
        --last;
    if (last < 0)
        return 0;
    if (grid.Candidates(e[i].rect, candidates)) {
        for (int g : candidates) {
            if (g > last)
                continue;
            const int v = GroupOverlapDepth(groups[g], e, i);
            if (v >= 0)
                return v + 1;
        }
        return 0;
    }
    for (int g = last; g >= 0; --g) {
        const int v = GroupOverlapDepth(groups[g], e, i);
        if (v >= 0)
            return v + 1;
    }
    return 0;
}

void AddToGroup(Group& g, const CanvasElementRecord& r, int index) {
    g.members.push_back(index);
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

float Clamp01(float c) {
    if (!(c > 0.0f)) // NaN too
        return 0.0f;
    return c > 1.0f ? 1.0f : c;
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

int SortElements(const CanvasElementRecord* e, int n, CanvasElementRecord* out) {
    struct Item {
        int index;
        int depth;
    };
    std::vector<Item> items(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        items[i] = {i, -1};
    std::vector<Group> groups;
    GroupGrid grid(e, n);
    std::vector<int> candidates;
    int i = 0;
    while (i < n) {
        const int d = ElementDepth(groups, grid, candidates, e, i);
        if (d == -1) {
            ++i;
            continue;
        }
        items[i].depth = d;
        groups.emplace_back();
        Group& g = groups.back();
        g.members.push_back(i);
        g.anchor = e[i].anchorIndex;
        std::copy(e[i].rect, e[i].rect + 4, g.rect);
        if (e[i].placeholder) {
            g.rect[0] = g.rect[1] = -1.7014117e38f;
            g.rect[2] = g.rect[3] = 3.4028235e38f;
            grid.Add(static_cast<int>(groups.size()) - 1, e[i].rect);
            ++i;
            continue;
        }
        grid.Add(static_cast<int>(groups.size()) - 1, e[i].rect);
        int j = i + 1;
        for (; j < n; ++j) {
            Group& current = groups.back();
            if (current.closed && current.members.size() == kGroupCapacity)
                break;
            if (!SameBatch(e[j], e[i]) || e[j].placeholder) {
                if (current.members.size() >= kGroupCapacity)
                    break;
                current.closed = true;
            }
            const int dj = ElementDepth(groups, grid, candidates, e, j);
            items[j].depth = dj;
            if (dj != -1) {
                AddToGroup(groups.back(), e[j], j);
                grid.Add(static_cast<int>(groups.size()) - 1, e[j].rect);
            }
        }
        i = j;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    int o = 0;
    for (const Item& item : items)
        if (item.depth != -1)
            out[o++] = e[item.index];
    return o;
}

void CutRuns(const CanvasElementRecord* ordered, int count, std::vector<Run>& out) {
    int k = 0;
    while (k < count) {
        if (ordered[k].placeholder) {
            out.push_back(Run{0, &ordered[k], 1, false});
            ++k;
            continue;
        }
        Run run{0, &ordered[k], 0, true};
        while (k < count && !ordered[k].placeholder && SameBatch(ordered[k], *run.first)) {
            run.vertexCount += ordered[k].vertexCount;
            ++run.count;
            ++k;
        }
        out.push_back(run);
    }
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

void BuildBatches(const Run* runs, int k, CanvasBatchSet& set, float canvasAlpha) {
    Mesh* mesh = set.mesh;
    long total = 0;
    for (int r = 0; r < k; ++r)
        total += runs[r].vertexCount;
    const bool tooMany = total > kMaxVertices;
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
        Vector3f meshMin(CanvasElementRecord::kInfinityF, CanvasElementRecord::kInfinityF,
                         CanvasElementRecord::kInfinityF);
        Vector3f meshMax = -meshMin;
        for (int r = 0; r < k; ++r) {
            if (!runs[r].batchable)
                continue;
            for (int el = 0; el < runs[r].count; ++el) {
                const CanvasElementRecord& e = runs[r].first[el];
                if (e.vertexCount == 0 || e.vertices == nullptr)
                    continue;
                ColorRGBAf c = e.color;
                if (linear) {
                    c.r = GammaToLinear(c.r);
                    c.g = GammaToLinear(c.g);
                    c.b = GammaToLinear(c.b);
                }
                const float factor[4] = {c.r, c.g, c.b, tintAlpha * c.a * e.groupAlpha};
                // Opaque white in gamma space leaves every byte as it is.
                const bool plainColor = !linear && factor[0] == 1.0f && factor[1] == 1.0f &&
                                        factor[2] == 1.0f && factor[3] == 1.0f;
                const Matrix4x4f& M = e.matrix;
                const Vector3f column0(M.Get(0, 0), M.Get(1, 0), M.Get(2, 0));
                float length = std::sqrt(column0.x * column0.x + column0.y * column0.y +
                                         column0.z * column0.z);
                if (length <= 1e-6f)
                    length = 1.0f;
                Matrix4x4f N = M;
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        N.Get(row, col) = M.Get(row, col) / length;
                for (int v = 0; v < e.vertexCount; ++v) {
                    const CanvasVertex& in = e.vertices[v];
                    const Vector3f p = M.MultiplyPoint3(in.position);
                    *position = p;
                    *normal = N.MultiplyVector3(in.normal);
                    const Vector3f t =
                        N.MultiplyVector3(Vector3f(in.tangent[0], in.tangent[1], in.tangent[2]));
                    *tangent = Vector4f(t.x, t.y, t.z, in.tangent[3]);
                    *uv0 = in.uv0;
                    *uv1 = in.uv1;
                    if (plainColor) {
                        *color = ColorRGBA32(in.color[0], in.color[1], in.color[2], in.color[3]);
                    } else {
                        std::uint8_t baked[4];
                        BakeColor(in.color, factor, linear, baked);
                        *color = ColorRGBA32(baked[0], baked[1], baked[2], baked[3]);
                    }
                    meshMin = Vector3f(std::min(meshMin.x, p.x), std::min(meshMin.y, p.y),
                                       std::min(meshMin.z, p.z));
                    meshMax = Vector3f(std::max(meshMax.x, p.x), std::max(meshMax.y, p.y),
                                       std::max(meshMax.z, p.z));
                    ++position, ++normal, ++color, ++uv0, ++uv1, ++tangent;
                }
            }
        }
        // Whole quads per run, from the run's own first vertex: an odd run cannot shift the
        // quads of the runs after it.
        std::vector<std::uint16_t> indices;
        std::uint32_t runStart = 0;
        for (int r = 0; r < k; ++r) {
            indices.clear();
            const int quads = runs[r].vertexCount / 4;
            for (int q = 0; q < quads; ++q) {
                const auto v = static_cast<std::uint16_t>(runStart + 4u * q);
                const std::uint16_t quad[6] = {v,
                                               static_cast<std::uint16_t>(v + 1),
                                               static_cast<std::uint16_t>(v + 2),
                                               static_cast<std::uint16_t>(v + 2),
                                               static_cast<std::uint16_t>(v + 3),
                                               v};
                indices.insert(indices.end(), quad, quad + 6);
            }
            mesh->SetIndices(indices.data(), static_cast<std::uint32_t>(indices.size()), r, 0,
                             kIndices16Bit);
            mesh->UpdateSubMeshVertexRange(r);
            runStart += static_cast<std::uint32_t>(runs[r].vertexCount);
        }
        AABB bounds{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
        if (meshMin.x <= meshMax.x) {
            bounds.center = (meshMin + meshMax) * 0.5f;
            bounds.extent = (meshMax - meshMin) * 0.5f;
        }
        mesh->SetBounds(bounds);
        mesh->SetChannelsDirty(kAllChannels, true);
    }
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
    // On the error path the mesh keeps no geometry: its sub-meshes draw nothing.
    if (tooMany && mesh != nullptr) {
        mesh->Clear(false);
        mesh->SetSubMeshCount(k, false);
    }
}

void CreateBatchedMesh(const CanvasElementRecord* records, int count, float canvasAlpha,
                       std::map<unsigned, CanvasBatchSet>& sets) {
    ClearBatchSets(sets);
    std::vector<CanvasElementRecord> ordered(static_cast<std::size_t>(std::max(count, 0)));
    const int o = count > 0 ? SortElements(records, count, ordered.data()) : 0;
    std::vector<Run> runs;
    CutRuns(ordered.data(), o, runs);
    unsigned meshIndex = 0;
    CanvasBatchSet* current = &GetBatchSet(sets, meshIndex);
    EnsureBatchedMesh(*current);
    long u = 0;
    int f = 0;
    const int n = static_cast<int>(runs.size());
    for (int r = 0; r < n; ++r) {
        u += runs[r].vertexCount;
        if (u >= 65536) {
            BuildBatches(runs.data() + f, r - f, *current, canvasAlpha);
            current = &GetBatchSet(sets, ++meshIndex);
            EnsureBatchedMesh(*current);
            u = runs[r].vertexCount;
            f = r;
        }
    }
    if (n > 0)
        BuildBatches(runs.data() + f, n - f, *current, canvasAlpha);
}

} // namespace CanvasBatchBuilder
