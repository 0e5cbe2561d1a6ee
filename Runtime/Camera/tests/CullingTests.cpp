/*
 * Checks which renderers a camera's culling keeps, from the filter for one node up to
 * Camera::Cull. PerspectiveParameters makes the planes and matrix of an unrotated camera; a test
 * hangs node lists on them, runs a cull and compares the node indices that come back.
 * CountingRenderer counts visibility messages, while RecordingKit and TwoTerrains take the place
 * of the occlusion and terrain services. The fixture tests work on the world's renderer scene and
 * LOD manager, where nodes are added first, then listed by FillNodeLists, then culled.
 */
#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/CullingScene.h"
#include "Core/BaseObject/GameObject.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/RendererScene.h"
#include "Testing/LogCapture.h"

#include "CameraTestWorld.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class CountingRenderer final : public BaseRenderer {
public:
    CountingRenderer() : BaseRenderer(1) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    // The base call comes first so that the base keeps its own visibility state, which
    // IsVisibleInScene is later asked for; the counter only adds to it.
    void BecameVisible() override {
        BaseRenderer::BecameVisible();
        ++visible;
    }
    void BecameInvisible() override {
        BaseRenderer::BecameInvisible();
        ++invisible;
    }
    int visible = 0, invisible = 0;
};

// Builds a square frustum from 0.5 to 100 units that looks along -z. The planes are extracted from
// the same matrix that goes into worldToClip, so plane tests and clip-space tests describe one
// volume.
SceneCullingParameters PerspectiveParameters(float fovDegrees, const Vector3f& position) {
    SceneCullingParameters p;
    Matrix4x4f projection;
    projection.SetPerspective(fovDegrees, 1.0f, 0.5f, 100.0f);
    Matrix4x4f view;
    // The view only moves the world by the negated position. For a camera at (1, 2, 3) the point
    // (1, 2, -7) becomes (0, 0, -10), ten units in front.
    view.SetTranslate(Vector3f(-position.x, -position.y, -position.z));
    Matrix4x4f clip = projection;
    clip *= view;
    ExtractProjectionPlanes(clip, p.planes);
    p.planeCount = 6;
    p.worldToClip = clip;
    p.cameraPosition = position;
    p.viewPosition = position;
    p.fieldOfView = fovDegrees;
    return p;
}

// The oracle: the six planes of the same frustum in doubles, then the node filter written
// out again.
bool OracleVisible(const RendererSceneNode& n, const SceneCullingParameters& p) {
    // The oracle reads neither hidden nor removalPending and lets planar layer distances pass, so
    // nodes and parameters given to it must not depend on those.
    for (int i = 0; i < p.planeCount; ++i) {
        const Plane& pl = p.planes[i];
        const double d = double(pl.normal.x) * n.bounds.center.x +
                         double(pl.normal.y) * n.bounds.center.y +
                         double(pl.normal.z) * n.bounds.center.z + pl.distance;
        // The half-size of the box measured along the plane normal. With normal (1, 0, 0) and
        // distance 3, a centre at x = -5 gives d = -2: an extent of 1 leaves -1 and the box is
        // out, an extent of 2 leaves 0 and it stays.
        const double r = std::fabs(double(pl.normal.x)) * n.bounds.extent.x +
                         std::fabs(double(pl.normal.y)) * n.bounds.extent.y +
                         std::fabs(double(pl.normal.z)) * n.bounds.extent.z;
        if (d + r < 0.0)
            return false;
    }
    if (!(p.layerMask & (1u << n.layer)) || n.renderer == nullptr)
        return false;
    // A lodMask of 0 means the node belongs to no LOD group, and then lodMasks is not read at all.
    // Otherwise lodGroupIndex must be a valid index into it.
    if (n.lodMask != 0 && !(n.lodMask & p.lodMasks[n.lodGroupIndex]))
        return false;
    const double limit = p.layerCullDistances[n.layer];
    // A limit of 0 means no limit for that layer, not a radius of zero.
    if (p.layerCullMode == kLayerCullSpherical && limit != 0.0) {
        const double dx = double(n.bounds.center.x) - p.cameraPosition.x;
        const double dy = double(n.bounds.center.y) - p.cameraPosition.y;
        const double dz = double(n.bounds.center.z) - p.cameraPosition.z;
        // Only the centre counts, not the extent. With a limit of 20, a centre 12 and 16 units
        // away on two axes gives 144 + 256 = 400 and is still visible.
        return dx * dx + dy * dy + dz * dz <= limit * limit;
    }
    return true;
}

TEST(RendererCulling, RandomBoxesAgainstTheOracle) {
    // The fixed seed repeats the same boxes on each run, so a failing index can be looked at
    // again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60.0f, 60.0f), size(0.1f, 3.0f);
    CountingRenderer renderer;
    std::vector<RendererSceneNode> nodes(2000);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        RendererSceneNode& n = nodes[i];
        // The negated absolute value keeps the centres at z <= 0, on the side the camera looks to;
        // otherwise about half the boxes would lie behind it and test little.
        n.bounds = AABB{Vector3f(pos(rng), pos(rng), -std::fabs(pos(rng))),
                        Vector3f(size(rng), size(rng), size(rng))};
        n.layer = std::uint32_t(i % 5);
        // Indices 0, 97, 194 and so on have no renderer and must drop out even when their box is
        // in view.
        n.renderer = i % 97 == 0 ? nullptr : &renderer;
        n.lodGroupIndex = int(i % 3);
        // Group 0 nodes have no LOD. In groups 1 and 2 the mask follows the parity of i: node 1
        // (group 1, mask 1) matches its group's mask 1 below, node 4 (group 1, mask 2) does not.
        n.lodMask = n.lodGroupIndex == 0 ? 0u : (i % 2 ? 1u : 2u);
    }
    // Entry 0 is 0, so a filter that looked it up for nodes without LOD would wrongly drop them.
    const std::uint8_t lodMasks[3] = {0, 1, 2};
    struct Case {
        std::uint32_t layerMask;
        int mode;
        float distanceLayer1;
    };
    // The first case has no distance limit, the second leaves out layer 2 (0x1B is binary 11011)
    // and limits layer 1 to 20 units, and the third turns spherical mode on with zero limits,
    // which must change nothing.
    for (const Case c :
         {Case{0xFFFFFFFFu, kLayerCullNone, 0.0f}, Case{0x1Bu, kLayerCullSpherical, 20.0f},
          Case{0xFFFFFFFFu, kLayerCullSpherical, 0.0f}}) {
        // Made anew for each case because the occlusion cull at the end of the loop writes into p.
        SceneCullingParameters p = PerspectiveParameters(60.0f, Vector3f(1, 2, 3));
        p.layerMask = c.layerMask;
        p.layerCullMode = c.mode;
        p.layerCullDistances[1] = c.distanceLayer1;
        p.lodMasks = lodMasks;
        p.lodMaskCount = 3;
        p.lists[kDynamicSceneNodes] = CullNodeListView{nodes.data(), int(nodes.size())};
        CullVisibleLists out;
        CullSceneWithoutOcclusion(p, out);
        std::vector<int> expected;
        for (int i = 0; i < int(nodes.size()); ++i)
            if (OracleVisible(nodes[std::size_t(i)], p))
                expected.push_back(i);
        // Comparing whole vectors also fixes the order: indices come out ascending, without
        // duplicates.
        EXPECT_EQ(out.indices[kDynamicSceneNodes], expected);
        // Without this, two empty lists would agree and the case would prove nothing.
        EXPECT_FALSE(expected.empty());
        // Occlusion that cannot answer gives the same lists and switches occlusion off.
        p.useOcclusionCulling = 1;
        p.useShadowOcclusion = 1;
        CullVisibleLists withOcclusion;
        CullSceneWithOcclusion(p, withOcclusion);
        EXPECT_EQ(withOcclusion.indices[kDynamicSceneNodes], expected);
        EXPECT_EQ(p.useOcclusionCulling, 0);
        EXPECT_EQ(p.useShadowOcclusion, 0);
    }
}

TEST(RendererCulling, PlanarLayerDistanceAndHiddenNodes) {
    CountingRenderer renderer;
    RendererSceneNode near, far, hidden;
    near.renderer = far.renderer = hidden.renderer = &renderer;
    near.bounds = AABB{Vector3f(0, 0, -5), Vector3f(1, 1, 1)};
    far.bounds = AABB{Vector3f(0, 0, -50), Vector3f(1, 1, 1)};
    // Same box as the near node, so only the flag can be what drops it.
    hidden.bounds = near.bounds;
    hidden.hidden = true;
    SceneCullingParameters p;
    p.layerCullMode = kLayerCullPlanar;
    p.cullPlaneNormal = Vector3f(0, 0, 1); // plane through z = -d facing +z
    // Along the normal the centres lie at -5 and -50, so a limit of 10 on layer 0 parts the near
    // node from the far one.
    p.layerCullDistances[0] = 10.0f;
    EXPECT_TRUE(IsNodeVisible(near, p));
    EXPECT_FALSE(IsNodeVisible(far, p));
    EXPECT_FALSE(IsNodeVisible(hidden, p));
    RendererSceneNode pending = near;
    pending.removalPending = true;
    EXPECT_FALSE(IsNodeVisible(pending, p));
}

// A kit that records what the view's occlusion cull hands it and hides the dynamic boxes
// whose centre lies at x above 10.
class RecordingKit final : public NullOcclusionKit {
public:
    void SetupFrustum(const Matrix4x4f& worldToClip, const Vector3f& viewPosition,
                      const Plane* extraPlanes, int extraPlaneCount) override {
        calls.push_back("frustum");
        clip = worldToClip;
        position = viewPosition;
        // The planes are copied because the pointer belongs to the caller. assign replaces the old
        // contents, so a later call with a count of 0 leaves extra empty.
        extra.assign(extraPlanes, extraPlanes + extraPlaneCount);
    }
    int QueryVisibleStaticObjects(const void*, std::uint32_t queryFlags,
                                  std::vector<int>& out) override {
        calls.push_back("statics");
        flags = queryFlags;
        // Out of order and with 9 past the end of a three-node list, so that the caller has to
        // check what the kit names.
        out = {2, 0, 9};
        return 0;
    }
    bool IsBoxVisible(const Vector3f& minimum, const Vector3f& maximum) override {
        calls.push_back("box");
        boxes.push_back({minimum, maximum});
        return (minimum.x + maximum.x) * 0.5f <= 10.0f;
    }
    std::vector<std::string> calls;
    Matrix4x4f clip;
    Vector3f position{0, 0, 0};
    std::vector<Plane> extra;
    std::uint32_t flags = 0;
    std::vector<std::pair<Vector3f, Vector3f>> boxes;
};

// The view's occlusion cull: the kit gets the frustum with the planes past the sixth, the
// query flags with 2 added, then one box per dynamic node; list 0 is the kit's answer and the
// node filter runs on every list after the kit.
TEST(RendererCulling, OcclusionCullHandsTheKitTheFrustumFlagsAndBoxes) {
    RecordingKit kit;
    // Declared after the kit and so destroyed before it: the slot lets go of the kit while it
    // still exists.
    ScopedServiceInstall<OcclusionKit> installed{OcclusionKitSlot(), kit};
    CountingRenderer renderer;
    std::vector<RendererSceneNode> statics(3), dynamics(4);
    for (RendererSceneNode& n : statics) {
        n.renderer = &renderer;
        n.bounds = AABB{Vector3f(0, 0, -5), Vector3f(1, 1, 1)};
    }
    statics[2].hidden = true;
    // Index 1 is the one the kit hides (20 is above 10). Index 3 at x = 8 passes the kit, so only
    // its layer can drop it.
    const float xs[4] = {0, 20, 5, 8};
    for (int i = 0; i < 4; ++i) {
        dynamics[std::size_t(i)].renderer = &renderer;
        dynamics[std::size_t(i)].bounds = AABB{Vector3f(xs[i], 1, -5), Vector3f(1, 2, 3)};
    }
    dynamics[3].layer = 4; // outside the layer mask below
    SceneCullingParameters p = PerspectiveParameters(60.0f, Vector3f(1, 2, 3));
    p.layerMask = ~(1u << 4);
    // The two extra planes have different distances, 3 and 4, so a swapped order would show below.
    p.planes[6] = Plane{Vector3f(1, 0, 0), 3.0f};
    p.planes[7] = Plane{Vector3f(0, 1, 0), 4.0f};
    p.planeCount = 8;
    // The kit must see 0x10 | 2 = 0x12: the caller's flags are kept, not replaced.
    p.occlusionQueryFlags = 0x10;
    p.useOcclusionCulling = 1;
    p.lists[kStaticSceneNodes] = CullNodeListView{statics.data(), 3};
    p.lists[kDynamicSceneNodes] = CullNodeListView{dynamics.data(), 4};
    CullVisibleLists out;
    CullSceneWithOcclusion(p, out);

    // Four boxes are asked for although node 3 is on a masked layer, since the kit is asked before
    // the node filter runs.
    EXPECT_EQ(kit.calls,
              (std::vector<std::string>{"frustum", "statics", "box", "box", "box", "box"}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kit.clip.m_Data[i], p.worldToClip.m_Data[i]) << i;
    EXPECT_EQ(kit.position.x, 1.0f);
    EXPECT_EQ(kit.position.z, 3.0f);
    ASSERT_EQ(kit.extra.size(), 2u);
    EXPECT_EQ(kit.extra[0].distance, 3.0f);
    EXPECT_EQ(kit.extra[1].distance, 4.0f);
    EXPECT_EQ(kit.flags, 0x12u);
    ASSERT_EQ(kit.boxes.size(), 4u);
    // Node 1 has centre (20, 1, -5) and extent (1, 2, 3), so its corners are (19, -1, -8) and (21,
    // 3, -2).
    EXPECT_EQ(kit.boxes[1].first.x, 19.0f);
    EXPECT_EQ(kit.boxes[1].first.y, -1.0f);
    EXPECT_EQ(kit.boxes[1].second.z, -2.0f);
    // The hidden static node and the index past the list drop; the hidden dynamic box and the
    // node outside the layer mask drop.
    EXPECT_EQ(out.indices[kStaticSceneNodes], (std::vector<int>{0}));
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{0, 2}));
    // A kit that answers leaves the switch on, unlike the cull in the random test, which turns it
    // off.
    EXPECT_EQ(p.useOcclusionCulling, 1);

    // Six planes or fewer: no extra planes reach the kit.
    p.planeCount = 6;
    CullSceneWithOcclusion(p, out);
    EXPECT_TRUE(kit.extra.empty());
}

class CullingSceneTest : public CameraWorldTest {};

TEST_F(CullingSceneTest, SwapRemovalMovesTheLastNode) {
    CullingRendererScene& scene = *GetRendererScene();
    ASSERT_EQ(&RendererSceneSlot().Get(), &scene);
    // The scene is given references to these elements, so the vector must not grow while they are
    // registered.
    std::vector<CountingRenderer> renderers(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(scene.AddBaseRenderer(renderers[std::size_t(i)], AABB{}, 0), i);
    EXPECT_EQ(scene.RemoveRenderer(3), &renderers[3]);
    EXPECT_EQ(scene.GetNodeCount(), 9);
    // Node 9, the last, fills the gap at 3. A handle is therefore an index that another removal
    // can change.
    EXPECT_EQ(scene.GetNodes()[3].renderer, &renderers[9]);
    EngineLogCapture log;
    EXPECT_EQ(scene.RemoveRenderer(42), nullptr);
    EXPECT_EQ(log.Count("Invalid SceneHandle"), 1);
    // Locked: additions fail, removals wait for ApplyPendingRemovals.
    scene.Lock();
    CountingRenderer late;
    EXPECT_EQ(scene.AddBaseRenderer(late, AABB{}, 0), -1);
    EXPECT_EQ(scene.RemoveRenderer(1), &renderers[1]); // its renderer, though not yet removed
    // Goes through RemoveNode instead of RemoveRenderer; both must wait while the scene is locked.
    scene.RemoveNode(5);
    EXPECT_EQ(scene.GetNodeCount(), 9);
    scene.Unlock();
    scene.ApplyPendingRemovals();
    // 9 nodes less the two waiting removals. The refused addition left nothing behind.
    EXPECT_EQ(scene.GetNodeCount(), 7);
}

// A removal asked for while culling waits by node index; a removal after the cull that moves
// the waiting node (or takes it) must not make the wait take another renderer.
TEST_F(CullingSceneTest, AWaitingRemovalFollowsItsNodeWhenAnotherRemovalMovesIt) {
    CullingRendererScene& scene = *GetRendererScene();
    // In the first case node 4 moves to slot 1, so a wait still naming slot 4 would be past the
    // end. In the second, node 4 moves into slot 2, and a wait still naming 2 would remove the
    // wrong renderer.
    struct Case {
        const char* what;
        int waiting;   // removed while locked
        int immediate; // removed after unlocking, before the waiting removals are applied
    } const cases[] = {
        {"the waiting last node moves into the freed slot", 4, 1},
        {"the waiting node is taken at once", 2, 2},
        {"a waiting node that does not move", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CountingRenderer> renderers(5);
        // Handles are counted from here, so nodes already in the scene do not disturb the case.
        const int base = scene.GetNodeCount();
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(scene.AddBaseRenderer(renderers[std::size_t(i)], AABB{}, 0), base + i);
        scene.Lock();
        scene.RemoveNode(base + c.waiting);
        scene.Unlock();
        scene.RemoveNode(base + c.immediate);
        EngineLogCapture log;
        scene.ApplyPendingRemovals();
        EXPECT_EQ(log.Count("Invalid SceneHandle"), 0);
        std::vector<const BaseRenderer*> left;
        for (int n = base; n < scene.GetNodeCount(); ++n) {
            // The mark must go together with the removal; a survivor that kept it would be
            // filtered out of later culls.
            EXPECT_FALSE(scene.GetNodes()[n].removalPending);
            left.push_back(scene.GetNodes()[n].renderer);
        }
        std::vector<const BaseRenderer*> expected;
        for (int i = 0; i < 5; ++i)
            if (i != c.waiting && i != c.immediate)
                expected.push_back(&renderers[std::size_t(i)]);
        // Swap removal changes the node order, so both lists are sorted and compared as sets.
        std::sort(left.begin(), left.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
        // The renderers die at the end of this pass, so their nodes must leave the scene first.
        // Taking the last node each time moves no other.
        while (scene.GetNodeCount() > base)
            scene.RemoveNode(scene.GetNodeCount() - 1);
    }
}

TEST_F(CullingSceneTest, TwoCamerasSendOneBecameVisibleAndOneBecameInvisible) {
    CullingRendererScene& scene = *GetRendererScene();
    CountingRenderer seen, unseen;
    scene.AddBaseRenderer(seen, AABB{Vector3f(0, 0, -10), Vector3f(1, 1, 1)}, 0);
    // Behind the camera, which looks along -z.
    scene.AddBaseRenderer(unseen, AABB{Vector3f(0, 0, 50), Vector3f(1, 1, 1)}, 0);
    auto cullOneCamera = [&](float fov) {
        SceneCullingParameters p = PerspectiveParameters(fov, Vector3f(0, 0, 0));
        // Must come before SceneCull, which works on the lists held in p.
        scene.FillNodeLists(p);
        CullResults results;
        SceneCull(p, results);
        return results.nodes.size();
    };
    EXPECT_EQ(cullOneCamera(60.0f), 1u);
    EXPECT_EQ(cullOneCamera(90.0f), 1u);
    // Two cameras saw it in one frame, but the message is sent only on the change from unseen to
    // seen.
    EXPECT_EQ(seen.visible, 1);
    EXPECT_TRUE(seen.IsVisibleInScene());
    scene.SendBecameInvisible(); // frame end: still visible
    EXPECT_EQ(seen.invisible, 0);
    // Next frame nobody sees it: one became-invisible at that frame's end.
    scene.SendBecameInvisible();
    EXPECT_EQ(seen.invisible, 1);
    // It is already invisible, so a further frame end sends nothing.
    scene.SendBecameInvisible();
    EXPECT_EQ(seen.invisible, 1);
    EXPECT_EQ(unseen.visible, 0);
}

TEST_F(CullingSceneTest, LodBiasForcedMaskAndCrossFade) {
    LODGroupManager& lod = *GetLODGroupManager();
    LODGroupRecord record;
    record.referencePoint = Vector3f(0, 0, -10);
    record.squaredCutoff = 1e6f;
    record.levelCount = 3;
    // Thresholds on the size-scaled distance s = F * distance.
    const float f = 2.0f * std::tan(30.0f * 3.14159265358979f / 180.0f);
    // f is about 1.155, twice the tangent of half the 60 degree field of view. Distance 10 scales
    // to 10 * f, between 5 * f and 15 * f, which is level 1 and mask 1 << 1 = 2.
    record.thresholds[0] = 5.0f * f;
    record.thresholds[1] = 15.0f * f;
    record.thresholds[2] = 40.0f * f;
    const int group = lod.AddGroup(record);
    LODGroupRecord forced = record;
    // Mask 4 is level 2, which distance 10 would not choose, so the forced mask must have won.
    forced.forcedLevelMask = 4;
    const int forcedGroup = lod.AddGroup(forced);
    SceneCullingParameters p = PerspectiveParameters(60.0f, Vector3f(0, 0, 0));
    // Results are written by group index, so these arrays need room for each group in the manager.
    std::uint8_t masks[3];
    float fades[3];
    lod.CalculateLODMasks(p, masks, fades);
    EXPECT_EQ(masks[group], 2); // distance 10: level 1
    EXPECT_EQ(masks[forcedGroup], 4);
    EXPECT_EQ(fades[forcedGroup], 1.0f);
    lod.SetLODBias(2.0f); // halves the size factor: level 0 reaches to distance 10
    lod.CalculateLODMasks(p, masks, fades);
    // The scaled distance is now 10 * f / 2, exactly the first threshold, and still level 1: a
    // level ends just before its threshold.
    EXPECT_EQ(masks[group], 2);
    p.cameraPosition = Vector3f(0, 0, -1); // distance 9 -> 4.5 after the bias
    lod.CalculateLODMasks(p, masks, fades);
    EXPECT_EQ(masks[group], 1);
    lod.SetLODBias(1.0f);
    // From distance 9 with the bias back at 1, level 1 is chosen and its end at 15 * f lies within
    // the fade width. The next level is drawn too, hence 2 | 4, with a fade strictly between 0 and
    // 1.
    lod.GetGroup(group).crossFadeWidth = 100.0f;
    lod.CalculateLODMasks(p, masks, fades);
    EXPECT_EQ(masks[group], 2 | 4);
    EXPECT_GT(fades[group], 0.0f);
    EXPECT_LT(fades[group], 1.0f);
}

// The quality level's maximum LOD level is the first level a group may choose; one outside a
// group's levels chooses none, and a negative one counts as level 0.
TEST_F(CullingSceneTest, MaximumLodLevelIsTheFirstLevelAGroupMayChoose) {
    LODGroupManager& lod = *GetLODGroupManager();
    LODGroupRecord record;
    record.referencePoint = Vector3f(0, 0, -10);
    record.squaredCutoff = 1e6f;
    record.levelCount = 3;
    const float f = 2.0f * std::tan(30.0f * 3.14159265358979f / 180.0f);
    record.thresholds[0] = 15.0f * f; // distance 10 is within level 0
    record.thresholds[1] = 30.0f * f;
    record.thresholds[2] = 40.0f * f;
    const int group = lod.AddGroup(record);
    const SceneCullingParameters p = PerspectiveParameters(60.0f, Vector3f(0, 0, 0));
    // With maximum level 1 the group shows mask 2 although distance 10 fits level 0. Level 3
    // equals the level count and gives mask 0; 8 and 40 go past the bits of a byte and of a 32-bit
    // shift.
    const struct {
        int maximumLevel;
        int mask;
        float fade;
    } cases[] = {{0, 1, 1.0f}, {-3, 1, 1.0f}, {1, 2, 1.0f}, {2, 4, 1.0f},
                 {3, 0, 0.0f}, {8, 0, 0.0f},  {40, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximumLevel);
        lod.SetMaximumLODLevel(c.maximumLevel);
        // Filled with 9, which no case expects, so an entry that is not written fails the check.
        std::vector<std::uint8_t> masks(std::size_t(lod.GetGroupCount()), 9);
        std::vector<float> fades(std::size_t(lod.GetGroupCount()), 9.0f);
        lod.CalculateLODMasks(p, masks.data(), fades.data());
        EXPECT_EQ(masks[group], c.mask);
        EXPECT_EQ(fades[group], c.fade);
    }
    lod.SetMaximumLODLevel(0);
}

} // namespace

namespace {

// A terrain manager of the test's own: two terrain renderers, one in front of the camera (it
// looks along +z from the origin) and one behind it.
class TwoTerrains final : public TerrainCullingServices {
public:
    // The nodes point at this object's own renderers, so it must stay where it was built and not
    // be copied.
    TwoTerrains() {
        nodes[0].renderer = &front;
        nodes[0].bounds = AABB{Vector3f(0, 0, 10), Vector3f(1, 1, 1)};
        nodes[1].renderer = &behind;
        nodes[1].bounds = AABB{Vector3f(0, 0, -10), Vector3f(1, 1, 1)};
    }
    void CullTerrains(Camera&, std::uint32_t mask) override { masks.push_back(mask); }
    CullNodeListView GetTerrainNodes(Camera&) override { return {nodes, 2}; }
    CountingRenderer front, behind;
    RendererSceneNode nodes[2];
    std::vector<std::uint32_t> masks;
};

TEST_F(CullingSceneTest, CamerasCullTheTerrainManagersNodesAsListFour) {
    TwoTerrains terrains;
    ScopedServiceInstall<TerrainCullingServices> installed(TerrainCullingServicesSlot(), terrains);
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    // Layers 0 and 2. The terrain nodes keep the default layer 0, so the mask lets them through.
    camera->SetCullingMask(0x5u);
    CullResults results;
    camera->Cull(results);
    EXPECT_EQ(terrains.masks, (std::vector<std::uint32_t>{0x5u}));
    // The manager hands over both nodes unculled; the camera's own frustum drops the one behind
    // it.
    EXPECT_EQ(results.visible.indices[kTerrainNodes], (std::vector<int>{0}));
    ASSERT_EQ(results.nodes.size(), 1u);
    EXPECT_EQ(results.nodes[0].renderer, &terrains.front);
    // A camera that sees no layer does not ask the terrain manager to cull.
    camera->SetCullingMask(0);
    CullResults none;
    camera->Cull(none);
    EXPECT_EQ(terrains.masks.size(), 1u);
}

} // namespace
