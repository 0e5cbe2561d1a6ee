#pragma once
// The split tree over a terrain's trees that tree drawing walks per camera: leaves of at most
// a few hundred trees, each drawable as one billboard mesh (several past kBillboardsPerMesh
// trees) ordered back to front for the camera's side, and the walk that sorts trees into mesh
// trees, near billboards and whole billboard leaves. Main thread only.

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Mesh;
struct ImposterArea;
struct Plane;
struct TreeDatabase;

struct TreeNode {
    explicit TreeNode(TreeDatabase* database) : database(database) {}
    ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    bool IsLeaf() const { return !instances.empty(); }
    // Destroys every mesh of the leaf's billboards.
    void DestroyBillboardMesh();

    TreeDatabase* database;
    std::vector<int> instances; // indices into the trees; empty for inner nodes
    AABB bounds{};
    // Owned meshes (instance IDs) of the leaf's billboards, leaves only: one per
    // kBillboardsPerMesh trees, so only an oversized leaf has more than one.
    std::vector<int32_t> billboardMeshes;
    int sortedZone = -1;
    int zone = 0;
    int state = 0; // 0 no billboard mesh, 1 seen in this render, -1 seen in the previous one
    Vector3f normal{0, 0, 0};
    float distance = 0.0f;
    std::unique_ptr<TreeNode> positive;
    std::unique_ptr<TreeNode> negative;
};

// Where tree positions are in the world: w = size * position + origin, per component.
struct TreePlacement {
    Vector3f origin{0, 0, 0};
    Vector3f size{1, 1, 1};
};

std::unique_ptr<TreeNode> BuildTreeNodes(TreeDatabase& trees, const TreePlacement& at, int limit);
void SplitTreeNode(TreeNode& node, const TreePlacement& at, int limit);
// Adds the newest tree; false when its leaf already holds 2 * limit trees (rebuild instead).
bool InjectTree(TreeNode& node, const TreePlacement& at, int limit);
Vector3f TreeWorldPosition(const TreeDatabase& trees, int index, const TreePlacement& at);

// The camera's zone (0 ... 8) around a box, from its x and z.
int CameraZone(const AABB& bounds, float cx, float cz);
// Index order of a leaf's quads for a zone: farthest from the camera side first; zone 4 keeps
// the list order.
std::vector<int> BillboardOrder(const TreeDatabase& trees, const std::vector<int>& instances,
                                int zone);
// Trees one billboard mesh holds: 64,000 vertices and 96,000 indices, inside the mesh's vertex
// limit and the reach of 16-bit indices. Longer lists are drawn as several meshes.
constexpr size_t kBillboardsPerMesh = 16000;

// Sets sub-mesh 0 to the quads in that order (six 16-bit indices per quad); the quads are those
// of one mesh, so below kBillboardsPerMesh.
void SetBillboardIndices(Mesh& mesh, const std::vector<int>& quadOrder);
// Four vertices per tree (position, colour, the imposter's texture coordinates and the corner
// offsets); with indices, the quads in list order. The list fits one mesh
// (kBillboardsPerMesh trees at most).
void BuildBillboardMesh(Mesh& mesh, const TreeDatabase& trees, const std::vector<int>& list,
                        const TreePlacement& at, const std::vector<ImposterArea>& areas,
                        bool withIndices, bool linearColorSpace);

// How the meshes of a billboard list are made: hide flags DontSave, this name (null: none),
// marked dynamic or not.
struct BillboardMeshKind {
    const char* name = nullptr;
    bool dynamic = false;
};
// The billboards of a list of any length as meshes of kBillboardsPerMesh trees each, the first
// trees of the list in the first mesh: meshes already listed are built again, missing ones made,
// left-over ones destroyed. Drawn in their order, the quads keep the list's order.
void BuildBillboardMeshes(std::vector<int32_t>& meshes, const BillboardMeshKind& kind,
                          const TreeDatabase& trees, const std::vector<int>& list,
                          const TreePlacement& at, const std::vector<ImposterArea>& areas,
                          bool withIndices, bool linearColorSpace);
void DestroyBillboardMeshes(std::vector<int32_t>& meshes);

// One camera's walk over the tree.
struct TreeCullPass {
    float sqrTreeDistance = 0.0f;
    float sqrBillboardDistance = 0.0f;
    TreePlacement at;
    const std::vector<ImposterArea>* areas = nullptr;
    bool linearColorSpace = false;
    std::vector<int> meshTrees;           // closer than the billboard limit
    std::vector<int> nearBillboards;      // billboards of leaves that also hold mesh trees
    std::vector<TreeNode*> visibleLeaves; // whole-leaf billboard meshes, back to front
};
void CullNode(TreeNode* node, const Plane planes[6], const Vector3f& camera, TreeCullPass& pass);
// The leaf's billboard mesh, made when it has none; marks it seen and lists it.
void EnsureLeafBillboardMesh(TreeNode& leaf, TreeCullPass& pass);
