/*
 * Builds a binary tree over the terrain's tree instances and walks it for a camera to sort them
 * into mesh trees, single billboards and whole-leaf billboard meshes. SplitTreeNode halves nodes
 * along x or z, and InjectTree adds the newest instance without a rebuild. CullNode visits the far
 * child first, so the visible leaves come out back to front. A leaf's state and sortedZone tell
 * the walk whether its billboard vertices and its quad order can be reused, so code that changes a
 * leaf's trees must reset both.
 */
#include "Terrain/TreeNodes.h"

#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Math/Color.h"
#include "Core/Utilities/ColorSpaceConversion.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshTypes.h"
#include "Terrain/ImposterRenderTexture.h"
#include "Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the result of CameraZone: each entry points from the box towards the camera's side,
// with x growing along a row and z falling from row to row. Entry 4, the camera within the box,
// has no direction.
const Vector3f kZoneDirections[9] = {{-1, 0, 1}, {0, 0, 1},   {1, 0, 1},  {-1, 0, 0}, {0, 0, 0},
                                     {1, 0, 0},  {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};

// A box of min / max corners, grown point by point.
struct Box {
    Vector3f lo, hi;
    // A box starts from a real point, so there is no empty state and the origin is not included by
    // accident.
    explicit Box(const Vector3f& p) : lo(p), hi(p) {}
    void Add(const Vector3f& p) {
        lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    AABB ToAABB() const { return AABB{(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

Box FromAABB(const AABB& b) {
    Box box(b.center - b.extent);
    box.Add(b.center + b.extent);
    return box;
}

// Null for an index outside the prototype list. Callers then fall back to a zero-sized box or, for
// billboards, to a height, width and top of 1.
const TreeRuntimePrototype* PrototypeOf(const TreeDatabase& trees, const TreeInstance& tree) {
    const std::vector<TreeRuntimePrototype>& prototypes = trees.GetRuntimePrototypes();
    return tree.index >= 0 && size_t(tree.index) < prototypes.size()
               ? &prototypes[size_t(tree.index)]
               : nullptr;
}

void EncapsulateTreeBounds(Box& box, const TreeDatabase& trees, int index,
                           const TreePlacement& at) {
    const TreeInstance& tree = trees.m_TreeInstances[size_t(index)];
    const Vector3f w = TreeWorldPosition(trees, index, at);
    const TreeRuntimePrototype* p = PrototypeOf(trees, tree);
    const Vector3f c = p != nullptr ? p->boundsCenter : Vector3f(0, 0, 0);
    const Vector3f e = p != nullptr ? p->boundsExtent : Vector3f(0, 0, 0);
    // The width scale applies to x and z, the height scale to y. With no prototype both corners
    // fall on the tree's position, so the box still includes that point.
    box.Add(w + Vector3f(tree.widthScale * (c.x - e.x), tree.heightScale * (c.y - e.y),
                         tree.widthScale * (c.z - e.z)));
    box.Add(w + Vector3f(tree.widthScale * (c.x + e.x), tree.heightScale * (c.y + e.y),
                         tree.widthScale * (c.z + e.z)));
}

// Needs at least one instance, since the first one seeds the box.
void ComputeBounds(TreeNode& node, const TreePlacement& at) {
    Box box(TreeWorldPosition(*node.database, node.instances[0], at));
    for (int i : node.instances)
        EncapsulateTreeBounds(box, *node.database, i, at);
    node.bounds = box.ToAABB();
}

// Positive on the side of the positive child. The normal is a unit axis, so the value is a
// distance in world units.
float Side(const TreeNode& node, const Vector3f& p) {
    return Dot(node.normal, p) + node.distance;
}

// Meshes are kept by instance ID, so one that has been destroyed elsewhere shows up here as null
// and can be made again.
Mesh* ResolveBillboardMesh(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->GetClassID() == ClassID_Mesh ? static_cast<Mesh*>(object)
                                                                     : nullptr;
}

const std::vector<ImposterArea>& AreasOf(const TreeCullPass& pass) {
    // Static, so the returned reference stays valid when the pass has no areas. Each tree then
    // gets a default ImposterArea.
    static const std::vector<ImposterArea> kNoAreas;
    return pass.areas != nullptr ? *pass.areas : kNoAreas;
}

const BillboardMeshKind kLeafBillboards{"tree billboard", false};

} // namespace

TreeNode::~TreeNode() {
    DestroyBillboardMesh();
}

void TreeNode::DestroyBillboardMesh() {
    DestroyBillboardMeshes(billboardMeshes);
}

Vector3f TreeWorldPosition(const TreeDatabase& trees, int index, const TreePlacement& at) {
    const Vector3f& p = trees.m_TreeInstances[size_t(index)].position;
    return Vector3f(at.size.x * p.x + at.origin.x, at.size.y * p.y + at.origin.y,
                    at.size.z * p.z + at.origin.z);
}

// The root first holds all the indices and is then split in place. With no trees it stays without
// instances and children, and InjectTree can fill it later.
std::unique_ptr<TreeNode> BuildTreeNodes(TreeDatabase& trees, const TreePlacement& at, int limit) {
    auto root = std::make_unique<TreeNode>(&trees);
    root->instances.resize(trees.m_TreeInstances.size());
    for (size_t i = 0; i < root->instances.size(); ++i)
        root->instances[i] = int(i);
    SplitTreeNode(*root, at, limit);
    return root;
}

void SplitTreeNode(TreeNode& node, const TreePlacement& at, int limit) {
    if (node.instances.empty())
        return;
    ComputeBounds(node, at);
    if (int(node.instances.size()) <= limit)
        return;
    // The split uses the tree positions alone, not the bounds, which also include the size of the
    // trees and could put the middle off the positions.
    Box positions(TreeWorldPosition(*node.database, node.instances[0], at));
    for (int i : node.instances)
        positions.Add(TreeWorldPosition(*node.database, i, at));
    const AABB P = positions.ToAABB();
    // Trees that share one x and z cannot be separated by a vertical plane, so the node stays a
    // leaf however many it holds. This is how a leaf can exceed the limit and need several
    // billboard meshes.
    if (std::fabs(P.extent.x) < 1e-6f && std::fabs(P.extent.z) < 1e-6f)
        return;
    // The plane goes through the middle of the longer horizontal axis. Positions spanning x 0 to
    // 100 and z 0 to 40 give the normal (1, 0, 0) and distance -50: a tree at x 70 has side 20 and
    // goes to plus, one at exactly 50 has side 0 and goes to minus.
    node.normal = P.extent.x > P.extent.z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    node.distance = -Dot(node.normal, P.center);
    std::vector<int> plus, minus;
    for (int i : node.instances)
        (Side(node, TreeWorldPosition(*node.database, i, at)) > 0.0f ? plus : minus).push_back(i);
    // Rounding can leave all trees on one side. Stopping here prevents a recursion that would
    // never shrink the node.
    if (plus.empty() || minus.empty())
        return;
    // An empty list is what marks an inner node for IsLeaf, so the indices must move entirely to
    // the children.
    node.instances.clear();
    node.positive = std::make_unique<TreeNode>(node.database);
    node.positive->instances = std::move(plus);
    node.negative = std::make_unique<TreeNode>(node.database);
    node.negative->instances = std::move(minus);
    SplitTreeNode(*node.positive, at, limit);
    SplitTreeNode(*node.negative, at, limit);
}

// The new instance must already be the last one in the database. Bounds grow on the way down, so
// they are already enlarged when a full leaf returns false.
bool InjectTree(TreeNode& node, const TreePlacement& at, int limit) {
    TreeDatabase& trees = *node.database;
    if (trees.m_TreeInstances.empty())
        return false;
    const int i = int(trees.m_TreeInstances.size()) - 1;
    Box box = FromAABB(node.bounds);
    EncapsulateTreeBounds(box, trees, i, at);
    node.bounds = box.ToAABB();
    if (node.positive != nullptr && node.negative != nullptr) {
        TreeNode& next =
            Side(node, TreeWorldPosition(trees, i, at)) > 0.0f ? *node.positive : *node.negative;
        return InjectTree(next, at, limit);
    }
    // The leaf's mesh does not contain the new tree. State 0 makes the next
    // EnsureLeafBillboardMesh build it again, and zone -1 forces a new quad order.
    node.sortedZone = -1;
    if (node.state != 0) {
        node.DestroyBillboardMesh();
        node.state = 0;
    }
    // Reached for a root built without trees. Its bounds had grown from the default box at the
    // origin, so they are computed afresh from this one tree.
    if (node.instances.empty()) {
        node.instances = {i};
        ComputeBounds(node, at);
        return true;
    }
    if (int(node.instances.size()) >= 2 * limit)
        return false;
    node.instances.push_back(i);
    box = FromAABB(node.bounds);
    EncapsulateTreeBounds(box, trees, i, at);
    node.bounds = box.ToAABB();
    return true;
}

int CameraZone(const AABB& bounds, float cx, float cz) {
    const Vector3f lo = bounds.center - bounds.extent;
    const Vector3f hi = bounds.center + bounds.extent;
    // For a box from 0 to 10 on both axes, a camera at x 15, z 5 gives column 2 and row 3, so zone
    // 5, whose direction is +x.
    const int x = cx <= lo.x ? 0 : (cx <= hi.x ? 1 : 2);
    const int z = cz > hi.z ? 0 : (cz > lo.z ? 3 : 6);
    return x + z;
}

std::vector<int> BillboardOrder(const TreeDatabase& trees, const std::vector<int>& instances,
                                int zone) {
    std::vector<int> order(instances.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    // Zone 4 has no direction to sort by, and values outside 0 to 8 must not index the direction
    // table.
    if (zone == 4 || zone < 0 || zone > 8)
        return order;
    const Vector3f direction = kZoneDirections[zone];
    std::vector<float> keys(instances.size());
    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = Dot(direction, trees.m_TreeInstances[size_t(instances[k])].position);
    // The direction points to the camera, so the smallest key is the farthest tree. In zone 5,
    // trees at x 0.2, 0.9 and 0.5 give the order 0, 2, 1. The results are slots in the given list,
    // not tree indices.
    std::sort(order.begin(), order.end(),
              [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}

void SetBillboardIndices(Mesh& mesh, const std::vector<int>& quadOrder) {
    std::vector<uint16_t> indices;
    indices.reserve(quadOrder.size() * 6);
    for (int k : quadOrder) {
        // Quad k owns vertices 4k to 4k + 3, so quad 1 gives 4, 5, 6, 6, 5, 7. The last quad of a
        // full mesh ends at vertex 63,999, which still fits 16 bits.
        const uint16_t b = uint16_t(4 * k);
        for (uint16_t o : {0, 1, 2, 2, 1, 3})
            indices.push_back(uint16_t(b + o));
    }
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles,
                    kIndices16Bit);
}

void BuildBillboardMesh(Mesh& mesh, const TreeDatabase& trees, const std::vector<int>& list,
                        const TreePlacement& at, const std::vector<ImposterArea>& areas,
                        bool withIndices, bool linear) {
    const size_t n = list.size() * 4;
    std::vector<Vector3f> positions(n);
    std::vector<uint32_t> colors(n);
    std::vector<Vector2f> uv0(n), uv1(n);
    Box bounds(Vector3f(0, 0, 0));
    bool first = true;
    for (size_t k = 0; k < list.size(); ++k) {
        const TreeInstance& I = trees.m_TreeInstances[size_t(list[k])];
        const TreeRuntimePrototype* proto = PrototypeOf(trees, I);
        const float H = proto != nullptr ? proto->height : 1.0f;
        const float W = proto != nullptr ? proto->width : 1.0f;
        const float T = proto != nullptr ? proto->top : 1.0f;
        const ImposterArea r = I.index >= 0 && size_t(I.index) < areas.size()
                                   ? areas[size_t(I.index)]
                                   : ImposterArea();
        const Vector3f w = TreeWorldPosition(trees, list[k], at);
        // The quad's height is based on the larger of height and width, with the excess shared
        // between both ends. Height 10, width 12 and top 9 at scale 1 give s = 12, bottom -2 and
        // top 10; with width 4 the ends are -1 and 9.
        const float s = std::max(H, W);
        const float hw = 0.5f * W * I.widthScale;
        const float bottom = -I.heightScale * ((H - T) + (s - H) / 2.0f);
        const float top = I.heightScale * (T + (s - H) / 2.0f);
        float c[4];
        for (int ch = 0; ch < 4; ++ch) {
            const float a = float((I.color >> (8 * ch)) & 0xFFu) / 255.0f;
            const float b = float((I.lightmapColor >> (8 * ch)) & 0xFFu) / 255.0f;
            // Tint and lightmap colour are multiplied before the conversion to linear, which
            // leaves alpha alone. Adding 0.5 when packing rounds to the nearest byte.
            c[ch] = a * b;
            if (linear && ch < 3)
                c[ch] = GammaToLinearSpace(c[ch]);
        }
        uint32_t color = 0;
        for (int ch = 0; ch < 4; ++ch)
            color |= uint32_t(std::clamp(c[ch], 0.0f, 1.0f) * 255.0f + 0.5f) << (8 * ch);
        const float v = 0.5f * I.widthScale * s;
        const Vector2f t0[4] = {{r.x, -v}, {r.x + r.width, -v}, {r.x, v}, {r.x + r.width, v}};
        const Vector2f t1[4] = {{-hw, bottom}, {hw, bottom}, {-hw, top}, {hw, top}};
        for (int corner = 0; corner < 4; ++corner) {
            const size_t at4 = k * 4 + size_t(corner);
            // All four corners store the same point; their offsets from it travel in the second
            // texture coordinates. Bounds taken from the vertices would miss the size of the
            // quads, so they are gathered separately below.
            positions[at4] = w;
            colors[at4] = color;
            uv0[at4] = t0[corner];
            uv1[at4] = t1[corner];
        }
        const Vector3f centre(w.x, w.y + I.heightScale * (T - H / 2.0f), w.z);
        const Vector3f extent(hw, 0.5f * H * I.heightScale, hw);
        // The first tree replaces the placeholder box, which would otherwise stretch the bounds to
        // the origin. An empty list keeps the zero box.
        if (first) {
            bounds = Box(centre - extent);
            first = false;
        } else {
            bounds.Add(centre - extent);
        }
        bounds.Add(centre + extent);
    }
    mesh.Clear(true);
    mesh.SetVertices(positions.data(), int(n));
    mesh.SetColors32(colors.data(), int(n));
    mesh.SetUV(0, uv0.data(), int(n));
    mesh.SetUV(1, uv1.data(), int(n));
    mesh.SetBounds(bounds.ToAABB());
    if (withIndices) {
        std::vector<int> order(list.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = int(k);
        SetBillboardIndices(mesh, order);
    }
}

void BuildBillboardMeshes(std::vector<int32_t>& meshes, const BillboardMeshKind& kind,
                          const TreeDatabase& trees, const std::vector<int>& list,
                          const TreePlacement& at, const std::vector<ImposterArea>& areas,
                          bool withIndices, bool linear) {
    // Rounds up: 16,000 trees need one mesh, 16,001 need two, and an empty list needs none, which
    // destroys all the listed meshes.
    const size_t count = (list.size() + kBillboardsPerMesh - 1) / kBillboardsPerMesh;
    while (meshes.size() > count) {
        if (Mesh* mesh = ResolveBillboardMesh(meshes.back()))
            DestroySingleObject(mesh);
        meshes.pop_back();
    }
    // New slots get ID 0, for which no mesh is expected, so the loop below creates one.
    meshes.resize(count, 0);
    std::vector<int> part;
    for (size_t m = 0; m < count; ++m) {
        Mesh* mesh = ResolveBillboardMesh(meshes[m]);
        if (mesh == nullptr) {
            mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
            mesh->SetHideFlags(kDontSave);
            if (kind.name != nullptr)
                mesh->SetName(kind.name);
            if (kind.dynamic)
                mesh->MarkDynamic();
            meshes[m] = mesh->GetInstanceID();
        }
        const auto begin = list.begin() + std::ptrdiff_t(m * kBillboardsPerMesh);
        const auto end =
            list.begin() + std::ptrdiff_t(std::min(list.size(), (m + 1) * kBillboardsPerMesh));
        part.assign(begin, end);
        BuildBillboardMesh(*mesh, trees, part, at, areas, withIndices, linear);
    }
}

void DestroyBillboardMeshes(std::vector<int32_t>& meshes) {
    for (int32_t id : meshes)
        if (Mesh* mesh = ResolveBillboardMesh(id))
            DestroySingleObject(mesh);
    meshes.clear();
}

void EnsureLeafBillboardMesh(TreeNode& leaf, TreeCullPass& pass) {
    // States 1 and -1 both mean the mesh exists and is reused. A new mesh is built without
    // indices, so sortedZone must become -1 to make CullNode supply them before the leaf is drawn.
    if (leaf.state == 0) {
        leaf.DestroyBillboardMesh();
        BuildBillboardMeshes(leaf.billboardMeshes, kLeafBillboards, *leaf.database, leaf.instances,
                             pass.at, AreasOf(pass), false, pass.linearColorSpace);
        leaf.sortedZone = -1;
    }
    leaf.state = 1;
    pass.visibleLeaves.push_back(&leaf);
}

void CullNode(TreeNode* node, const Plane planes[6], const Vector3f& q, TreeCullPass& pass) {
    if (node == nullptr)
        return;
    const Vector3f lo = node->bounds.center - node->bounds.extent;
    const Vector3f hi = node->bounds.center + node->bounds.extent;
    // Distance from the camera to the box along one axis, 0 within it. Height is ignored: a box
    // from x 10 to 20 with the camera at x 4 and inside its z range gives a squared distance of
    // 36.
    auto outside = [](float v, float a, float b) { return v < a ? a - v : (v > b ? v - b : 0.0f); };
    const float dx = outside(q.x, lo.x, hi.x);
    const float dz = outside(q.z, lo.z, hi.z);
    const float h2 = dx * dx + dz * dz;
    if (h2 > pass.sqrTreeDistance)
        return;
    if (!node->IsLeaf()) {
        // The child on the camera's side is visited last, which puts nearer leaves later in
        // visibleLeaves.
        if (Dot(node->normal, q) + node->distance > 0.0f) {
            CullNode(node->negative.get(), planes, q, pass);
            CullNode(node->positive.get(), planes, q, pass);
        } else {
            CullNode(node->positive.get(), planes, q, pass);
            CullNode(node->negative.get(), planes, q, pass);
        }
        return;
    }
    TreeDatabase& trees = *node->database;
    // A leaf that reaches into the mesh range is decided tree by tree. With limits of 50 and 200,
    // a tree at 30 becomes a mesh tree, one at 100 a near billboard, and one at 200 is dropped.
    // The leaf's own billboard mesh is neither built nor marked as seen.
    if (h2 <= pass.sqrBillboardDistance) {
        for (int i : node->instances) {
            TreeInstance& tree = trees.m_TreeInstances[size_t(i)];
            const Vector3f w = TreeWorldPosition(trees, i, pass.at);
            const float c = (w.x - q.x) * (w.x - q.x) + (w.z - q.z) * (w.z - q.z);
            // Written before the distance tests, so trees that are dropped get a current value
            // too.
            tree.temporaryDistance = c;
            if (c >= pass.sqrTreeDistance)
                continue;
            if (c < pass.sqrBillboardDistance) {
                // Mesh trees are listed without a frustum test; only the billboards below are
                // tested against the planes.
                pass.meshTrees.push_back(i);
                continue;
            }
            const TreeRuntimePrototype* p = PrototypeOf(trees, tree);
            const Vector3f bc = p != nullptr ? p->boundsCenter : Vector3f(0, 0, 0);
            const Vector3f be = p != nullptr ? p->boundsExtent : Vector3f(0, 0, 0);
            const AABB box{
                Vector3f(w.x + tree.widthScale * bc.x, w.y + tree.heightScale * bc.y,
                         w.z + tree.widthScale * bc.z),
                Vector3f(tree.widthScale * be.x, tree.heightScale * be.y, tree.widthScale * be.z)};
            if (IntersectAABBFrustumFull(box, planes))
                pass.nearBillboards.push_back(i);
        }
        return;
    }
    if (!IntersectAABBFrustumFull(node->bounds, planes))
        return;
    node->zone = CameraZone(node->bounds, q.x, q.z);
    EnsureLeafBillboardMesh(*node, pass);
    // The quad order depends only on the zone, so a camera moving within one zone causes no new
    // sort.
    if (node->zone == node->sortedZone)
        return;
    node->sortedZone = node->zone;
    const std::vector<int> order = BillboardOrder(trees, node->instances, node->zone);
    // With one mesh the vertices stay in the order of the instances and only the indices are
    // replaced.
    if (node->billboardMeshes.size() == 1) {
        if (Mesh* mesh = ResolveBillboardMesh(node->billboardMeshes[0]))
            SetBillboardIndices(*mesh, order);
        return;
    }
    // A quad indexes only its own mesh's vertices, so across several meshes the order has to be
    // that of the vertices: they are written again in it.
    std::vector<int> sorted(order.size());
    // Turns the sorted slots into tree indices in a separate list. The leaf's own instances keep
    // their order, since later sorts number their slots from it.
    for (size_t k = 0; k < order.size(); ++k)
        sorted[k] = node->instances[size_t(order[k])];
    BuildBillboardMeshes(node->billboardMeshes, kLeafBillboards, trees, sorted, pass.at,
                         AreasOf(pass), true, pass.linearColorSpace);
}
