// Shadow casters of a directional light through the occlusion kit's stand-in: a caster is kept
// when its shadow can fall on one of the view's visible receivers; results of the dynamic
// range go back to their lists; the node filter still applies; a kit that cannot answer
// gives the plane culling and switches shadow occlusion off.

#include "Camera/RendererCulling.h"
#include "Scene/Renderer/BaseRenderer.h"

#include "occlusion/OcclusionKitStandIn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CasterRenderer final : public BaseRenderer {
public:
    CasterRenderer() : BaseRenderer(1) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
};

occlusion::Box MakeBox(const Vector3f& minimum, const Vector3f& maximum) {
    occlusion::Box b;
    b.min[0] = minimum.x, b.min[1] = minimum.y, b.min[2] = minimum.z;
    b.max[0] = maximum.x, b.max[1] = maximum.y, b.max[2] = maximum.z;
    return b;
}

RendererSceneNode Node(BaseRenderer* renderer, const Vector3f& minimum, const Vector3f& maximum,
                       std::uint32_t layer = 0) {
    RendererSceneNode n;
    n.renderer = renderer;
    n.layer = layer;
    n.bounds = AABB{(minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f};
    return n;
}

// The sun stands straight above (towards the light is +y). The ground (static object 0) is
// the only visible receiver unless a case adds a dynamic one.
class ShadowOcclusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Vector3f statics[3][2] = {
            {Vector3f(-10, -1, -10), Vector3f(10, 0, 10)}, // ground
            {Vector3f(-1, 2, -1), Vector3f(1, 4, 1)},      // pillar over the ground
            {Vector3f(99, 2, -1), Vector3f(101, 4, 1)},    // nothing below it
        };
        for (const auto& s : statics) {
            tome.objects.push_back({int(tome.objects.size()), -1, MakeBox(s[0], s[1])});
            staticNodes.push_back(Node(&renderer, s[0], s[1]));
        }
        dynamicNodes = {
            Node(&renderer, Vector3f(4, 3, 0), Vector3f(6, 5, 2)),     // over the ground
            Node(&renderer, Vector3f(49, 3, -1), Vector3f(51, 5, 1)),  // over the far pad
            Node(&renderer, Vector3f(-1, -9, -1), Vector3f(1, -7, 1)), // under the ground
            Node(&renderer, Vector3f(48, -1, -2), Vector3f(52, 0, 2)), // the far pad
            Node(&renderer, Vector3f(9.5f, 1, 0), Vector3f(12, 2, 1)), // half over the edge
        };
        intermediateNodes = {
            Node(&renderer, Vector3f(-6, 1, -6), Vector3f(-4, 2, -4)),
            Node(&renderer, Vector3f(-6, 1, 4), Vector3f(-4, 2, 6), 3), // layer 3
        };
        p.lists[kStaticSceneNodes] = {staticNodes.data(), int(staticNodes.size())};
        p.lists[kDynamicSceneNodes] = {dynamicNodes.data(), int(dynamicNodes.size())};
        p.lists[kSceneIntermediateNodes] = {intermediateNodes.data(),
                                            int(intermediateNodes.size())};
        p.lightDirection = Vector3f(0, 1, 0);
        p.worldToClip.SetIdentity();
        p.occlusionData = &tome;
        p.useOcclusionCulling = 1;
        p.useShadowOcclusion = 1;
        view.indices[kStaticSceneNodes] = {0};
        p.viewVisibleLists = &view;
    }

    CasterRenderer renderer;
    occlusion::Tome tome;
    std::vector<RendererSceneNode> staticNodes, dynamicNodes, intermediateNodes;
    SceneCullingParameters p;
    CullVisibleLists view;
    ScopedServiceInstall<OcclusionKit> installed{OcclusionKitSlot(), StandInOcclusionKit()};
};

TEST_F(ShadowOcclusionTest, CastersWhoseShadowsReachAVisibleReceiver) {
    struct Case {
        const char* what;
        std::vector<int> visibleDynamic;
        std::uint32_t layerMask;
        std::vector<int> statics, dynamics, intermediates;
    };
    const Case cases[] = {
        {"ground only", {}, 0xFFFFFFFFu, {0, 1}, {0, 4}, {0, 1}},
        {"far pad visible too", {3}, 0xFFFFFFFFu, {0, 1}, {0, 1, 3, 4}, {0, 1}},
        {"layer 3 masked out", {}, ~(1u << 3), {0, 1}, {0, 4}, {0}},
    };
    for (const Case& c : cases) {
        view.indices[kDynamicSceneNodes] = c.visibleDynamic;
        p.layerMask = c.layerMask;
        CullVisibleLists out;
        CullShadowCastersWithOcclusion(p, out);
        EXPECT_EQ(out.indices[kStaticSceneNodes], c.statics) << c.what;
        EXPECT_EQ(out.indices[kDynamicSceneNodes], c.dynamics) << c.what;
        EXPECT_EQ(out.indices[kSceneIntermediateNodes], c.intermediates) << c.what;
        EXPECT_TRUE(out.indices[kCameraIntermediateNodes].empty()) << c.what;
        EXPECT_EQ(p.useShadowOcclusion, 1) << c.what;
    }
}

TEST_F(ShadowOcclusionTest, ALowSunCastsSidewaysAndAHiddenCasterDrops) {
    // Light from +x, low: shadows fall towards -x. The pillar over the ground and the box
    // half over the edge still reach it, the far ones do not; a hidden node never casts.
    p.lightDirection = Vector3f(1, 0.25f, 0);
    dynamicNodes[0].hidden = 1;
    CullVisibleLists out;
    CullShadowCastersWithOcclusion(p, out);
    EXPECT_EQ(out.indices[kStaticSceneNodes], (std::vector<int>{0, 1}));
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{4}));
}

TEST_F(ShadowOcclusionTest, ManyDynamicCastersGoThroughTheHeapRange) {
    // More candidates than the stack holds: every even one stands over the ground.
    std::vector<RendererSceneNode> many;
    std::vector<int> expected;
    for (int i = 0; i < 1200; ++i) {
        const float x = i % 2 == 0 ? -9.0f + 18.0f * float(i) / 1200.0f : 30.0f + float(i);
        many.push_back(Node(&renderer, Vector3f(x, 1, 0), Vector3f(x + 0.5f, 2, 0.5f)));
        if (i % 2 == 0)
            expected.push_back(i);
    }
    p.lists[kCameraIntermediateNodes] = {many.data(), int(many.size())};
    CullVisibleLists out;
    CullShadowCastersWithOcclusion(p, out);
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{0, 4}));
    EXPECT_EQ(out.indices[kCameraIntermediateNodes], expected);
}

TEST_F(ShadowOcclusionTest, AKitThatCannotAnswerFallsBackToThePlanes) {
    p.occlusionData = nullptr; // the stand-in answers status 5 without data
    // One plane: y <= 3.5 (normal down); boxes wholly above are culled.
    p.planes[0] = Plane{Vector3f(0, -1, 0), 3.5f};
    p.planeCount = 1;
    CullVisibleLists out;
    CullShadowCastersWithOcclusion(p, out);
    CullVisibleLists planes;
    CullSceneWithoutOcclusion(p, planes);
    for (int l = 0; l < kCullNodeListCount; ++l)
        EXPECT_EQ(out.indices[l], planes.indices[l]) << l;
    EXPECT_EQ(out.indices[kStaticSceneNodes], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p.useShadowOcclusion, 0);
}

} // namespace
