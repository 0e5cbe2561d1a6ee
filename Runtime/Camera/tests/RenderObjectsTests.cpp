/*
 * Checks how visible renderers turn into draw entries: which list, queue and sub-shader each
 * material slot gets, and how replacement entries are ordered. The tests build visible nodes by
 * hand and pass them to the list builder or the replacement collector. Materials, shaders, queues
 * and tags come from a table service that the fixture installs, so each expected number can be
 * traced to a small map filled in SetUp.
 */
#include "Camera/CullingScene.h"
#include "Camera/RenderObjects.h"

#include "CameraTestWorld.h"

#include <cmath>
#include <limits>
#include <map>

namespace {

// Materials 1.. with a shader each; shader queues and tags from small tables.
class TableServices final : public NullRenderObjectServices {
public:
    std::map<int, int> materialShader;  // material -> shader
    std::map<int, int> customQueue;     // material -> queue
    std::map<int, int> shaderQueue;     // shader -> queue
    std::map<int, int> renderTypeValue; // shader -> value of "RenderType"
    int defaultMaterial = 0;
    int ResolveMaterialOrDefault(int id) override {
        return materialShader.count(id) ? id : defaultMaterial;
    }
    int GetMaterialShader(int material) override { return materialShader[material]; }
    int GetCustomRenderQueue(int material) override {
        // -1 means the material has no queue of its own, and the shader's queue applies.
        return customQueue.count(material) ? customQueue[material] : -1;
    }
    int GetShaderQueue(int shader) override { return shaderQueue[shader]; }
    // Differs from every queue in the shader table, so an entry with 1000 or 1001 must have taken
    // its queue from a sub-shader.
    int GetSubShaderQueue(int, int sub) override { return 1000 + sub; }
    int GetShaderTagID(const std::string& name) override { return name == "RenderType" ? 7 : 8; }
    // The value is written only when the shader has the tag, so callers must check the result
    // first.
    bool GetShaderTag(int shader, int tag, int& value) override {
        if (tag != 7 || !renderTypeValue.count(shader))
            return false;
        value = renderTypeValue[shader];
        return true;
    }
    // Replacement shader 900: sub-shader 0 for value 1 ("Opaque"), 1 for value 2.
    int GetSubShaderWithTagValue(int shader, int, int value) override {
        // Value 1 gives sub-shader 0 and value 2 gives sub-shader 1. Any other value or shader
        // gives -1 for no match.
        return shader == 900 && (value == 1 || value == 2) ? value - 1 : -1;
    }
};

class SlotsRenderer final : public BaseRenderer {
public:
    explicit SlotsRenderer(std::vector<int> materials) : BaseRenderer(1), m_Materials(materials) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    int GetMaterial(int i) const override { return m_Materials[std::size_t(i)]; }
    // Offset by 10 so that a mix-up of material slot and subset index shows: slot 1 must arrive as
    // subset 11.
    int GetSubsetIndex(int i) const override { return 10 + i; }

private:
    std::vector<int> m_Materials;
};

VisibleNode NodeAt(BaseRenderer& renderer, const Vector3f& centre, float inverseScale = 1.0f) {
    VisibleNode node;
    // The node only points at the renderer, which therefore has to outlive the node.
    node.renderer = &renderer;
    node.worldAABB = AABB{centre, Vector3f(1, 1, 1)};
    node.inverseScale = inverseScale;
    node.worldMatrix.SetIdentity();
    return node;
}

class RenderObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Materials 1 and 4 share shader 100, so any difference between their queues comes from
        // the custom queue.
        services.materialShader = {{1, 100}, {2, 101}, {3, 102}, {4, 100}};
        // 2500 and 2501 sit on either side of the border between the two lists: 2500 is still
        // opaque, 2501 is transparent.
        services.shaderQueue = {{100, 2000}, {101, 2500}, {102, 2501}};
        services.customQueue = {{4, 2501}};
        services.renderTypeValue = {{100, 1}, {101, 3}};
        services.defaultMaterial = 1;
        input.worldToCamera.SetIdentity();
    }
    TableServices services;
    // Declared after the services so that it is destroyed, and the slot restored, before they are.
    ScopedServiceInstall<RenderObjectServices> installed{RenderObjectServicesSlot(), services};
    RenderObjectBuildInput input;
    DynamicArray<RenderObjectEntry> opaque{MemLabelId(58)}, transparent{MemLabelId(58)};
};

TEST_F(RenderObjectsTest, QueuesSlotsCustomQueueDefaultMaterialAndZeroScale) {
    SlotsRenderer three({1, 2, 3});
    SlotsRenderer custom({4});
    SlotsRenderer missing({99}); // does not resolve: the default material
    // Uses an ordinary material, so only the infinite inverse scale given to its node can keep it
    // out. Otherwise the opaque list would hold four entries.
    SlotsRenderer zeroScale({1});
    std::vector<VisibleNode> nodes = {
        NodeAt(three, Vector3f(0, 0, -5)), NodeAt(custom, Vector3f(0, 0, -6)),
        NodeAt(missing, Vector3f(0, 0, -7)),
        NodeAt(zeroScale, Vector3f(0, 0, -8), std::numeric_limits<float>::infinity())};
    BuildRenderObjectLists(input, nodes, opaque, transparent);
    ASSERT_EQ(opaque.size(), 3u);      // queue 2000, 2500 (opaque), default material
    ASSERT_EQ(transparent.size(), 2u); // queue 2501 and the custom 2501
    struct Expect {
        int material, queue, slot, subMesh;
    };
    // Rows one and two are slots 0 and 1 of the first renderer. Row three is the unresolved
    // material 99, which arrives as default material 1.
    const Expect opaqueExpected[] = {{1, 2000, 0, 10}, {2, 2500, 1, 11}, {1, 2000, 0, 10}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(opaque[i].material, opaqueExpected[i].material);
        EXPECT_EQ(opaque[i].queue, opaqueExpected[i].queue);
        EXPECT_EQ(opaque[i].materialSlot, opaqueExpected[i].slot);
        EXPECT_EQ(opaque[i].subMeshIndex, opaqueExpected[i].subMesh);
    }
    EXPECT_EQ(transparent[0].queue, 2501);
    EXPECT_EQ(transparent[0].materialSlot, 2);
    // The shader of material 4 has queue 2000, so it is the custom queue 2501 that moves it to the
    // transparent list.
    EXPECT_EQ(transparent[1].material, 4);
    EXPECT_EQ(transparent[1].queue, 2501);
    // The camera sits at the origin and the node 5 units down -z, so the squared distance is 25,
    // while the view depth stays a plain 5.
    EXPECT_FLOAT_EQ(opaque[0].distance, -25.0f); // -(squared distance)
    EXPECT_FLOAT_EQ(opaque[0].viewDepth, 5.0f);
    input.orthographicSort = true;
    // Both lists are emptied so that entry 0 below comes from the second build, where orthographic
    // sorting uses the depth, not the squared distance.
    opaque.clear();
    transparent.clear();
    BuildRenderObjectLists(input, nodes, opaque, transparent);
    EXPECT_FLOAT_EQ(opaque[0].distance, -5.0f);
}

TEST_F(RenderObjectsTest, ReplacementTagSelectsSubShadersAndSkipsTheRest) {
    SlotsRenderer renderer({1, 2, 3});
    std::vector<VisibleNode> nodes = {NodeAt(renderer, Vector3f(0, 0, -5))};
    input.replacementShader = 900;
    // 7 is the ID the table service gives to "RenderType", the one tag for which it has values.
    input.replacementTagID = 7;
    input.replacementHasTag = true;
    BuildRenderObjectLists(input, nodes, opaque, transparent);
    // Material 1 (value 1) draws with sub-shader 0; material 2 (value 3) has no match;
    // material 3's shader lacks the tag.
    ASSERT_EQ(opaque.size() + transparent.size(), 1u);
    EXPECT_EQ(opaque[0].subShaderIndex, 0);
    EXPECT_EQ(opaque[0].shader, 900);
    // Queue 2000 of the material's own shader is ignored; sub-shader 0 of the replacement supplies
    // 1000 + 0.
    EXPECT_EQ(opaque[0].queue, 1000); // the replacement sub-shader's queue
}

TEST_F(RenderObjectsTest, ReplacementEntriesSortLayerThenOrderThenSubShaderThenNearest) {
    SlotsRenderer nearLayer1({1}), farLayer0({1}), order2({1}), farther({1});
    nearLayer1.GetBaseData().sortKey = 1;
    farLayer0.GetBaseData().sortKey = 0;
    // The order sits in the upper 16 bits and the layer in the lower ones. As a plain integer 2 <<
    // 16 is larger than 1, yet this renderer must come before layer 1, because the layer is
    // compared first.
    order2.GetBaseData().sortKey = (2 << 16);
    farther.GetBaseData().sortKey = 0;
    Matrix4x4f view;
    view.SetIdentity();
    std::vector<VisibleNode> nodes = {
        NodeAt(nearLayer1, Vector3f(0, 0, -1)), NodeAt(farLayer0, Vector3f(0, 0, -50)),
        NodeAt(order2, Vector3f(0, 0, -2)), NodeAt(farther, Vector3f(0, 0, -60))};
    std::vector<ReplacementEntry> entries;
    CollectReplacementEntries(nodes, view, 900, 7, true, entries);
    ASSERT_EQ(entries.size(), 4u);
    // Both entries have sort key 0 and the same material, so distance decides: 50 units comes
    // before 60.
    EXPECT_EQ(entries[0].visibleNode->renderer, &farLayer0); // layer 0, nearest first
    EXPECT_EQ(entries[1].visibleNode->renderer, &farther);
    EXPECT_EQ(entries[2].visibleNode->renderer, &order2);
    // Only 1 unit away and still last, since distance counts only between entries equal in layer,
    // order and sub-shader.
    EXPECT_EQ(entries[3].visibleNode->renderer, &nearLayer1);
}

} // namespace
