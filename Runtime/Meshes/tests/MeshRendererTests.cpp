// Mesh filters and mesh renderers: the filter pushes its mesh, the renderer follows the mesh's
// messages, reports bounds, bakes non-uniform scale into a private copy, and the batching of
// runs of mesh renderers (static, dynamic, one by one) as the recording device sees it.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshScripting.h"
#include "Meshes/MeshesModule.h"
#include "Player/BuildSettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// The install and uninstall lambdas capture nothing, so the device is kept at file level where
// they and the test bodies can both reach it. It exists only while the world's services are
// installed.
RecordingGfxDevice* g_Device = nullptr;

// The build settings of the test (dynamic batching on) for one scope.
struct ScopedBuildSettings {
    // The new object is registered in the context at once, and tests then switch batching through
    // `settings`. Use one instance at a time: the destructor clears the slot to null and does not
    // put back an earlier manager.
    ScopedBuildSettings() {
        settings = static_cast<BuildSettings*>(CreateGameManagerFromCode(BuildSettings::kClassID));
        SetManagerInContext(kBuildSettings, settings);
    }
    ~ScopedBuildSettings() {
        // The slot is cleared before the object is destroyed, so the context never holds a pointer
        // to a dead manager.
        SetManagerInContext(kBuildSettings, nullptr);
        DestroySingleObject(settings);
    }
    BuildSettings* settings;
};

class MeshRendererTest : public EngineWorldTest {
protected:
    // Adds the mesh module and a recording device to the test world.
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule()};
        options.installServices = [] {
            // The same recorder is set as the device and as the real device, so calls made through
            // either pointer end up in one list that tests can count.
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            // Both global pointers are cleared before the delete, so neither is left pointing at a
            // freed device.
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }

    // A quad of two triangles over [x0, x1] x [y0, y1] at z 0, positions only.
    Mesh* MakeQuad(float x0, float y0, float x1, float y1) {
        // The two triangles share the diagonal from corner 0 to corner 2. Helpers that return a
        // value have to use EXPECT here, because a failing ASSERT returns without a value and
        // compiles only in void functions.
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        EXPECT_TRUE(mesh->SetVertices(v, 4));
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        EXPECT_TRUE(mesh->SetTriangles(indices, 6, 0, kMeshTopologyTriangles));
        return mesh;
    }
    // A mesh of `vertices` vertices in a line and one triangle list over them.
    Mesh* MakeStrip(int vertices, int topology = kMeshTopologyTriangles) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        std::vector<Vector3f> v(static_cast<size_t>(vertices));
        for (int i = 0; i < vertices; ++i)
            v[size_t(i)] = Vector3f(float(i), float(i % 2), 0);
        EXPECT_TRUE(mesh->SetVertices(v.data(), vertices));
        // Triangle lists use each vertex at most once: 300 vertices give 100 separate triangles
        // and 300 indices, and one or two leftover vertices stay unreferenced. Any other topology
        // gets one index per vertex, so a line strip of 4 vertices has 4 indices.
        std::vector<uint32_t> indices;
        if (topology == kMeshTopologyTriangles)
            for (int i = 0; i + 2 < vertices; i += 3)
                indices.insert(indices.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
        else
            for (int i = 0; i < vertices; ++i)
                indices.push_back(uint32_t(i));
        EXPECT_TRUE(mesh->SetTriangles(indices.data(), int(indices.size()), 0, topology));
        return mesh;
    }
    struct Drawn {
        GameObject* go;
        MeshFilter* filter;
        MeshRenderer* renderer;
    };
    // Creates the object with its filter and renderer already in place and only then assigns the
    // mesh, so the assignment itself has to reach the renderer. A null `mesh` becomes instance ID
    // 0, the filter's "no mesh". The class name list must end with nullptr.
    Drawn MakeRendered(const char* name, Mesh* mesh) {
        GameObject* go = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        auto* filter = static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID));
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        filter->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        return {go, filter, renderer};
    }
    static Transform& TransformOf(GameObject& go) {
        return *static_cast<Transform*>(go.GetTransformComponent());
    }
    // Builds the batch entry by hand, so a test can choose the sub-mesh and transform type without
    // going through the object's Transform. The caller must keep the renderer alive, as the item
    // holds only a pointer to it.
    static BatchItem Item(MeshRenderer& renderer, int subset = 0, int transformType = 0,
                          float x = 0) {
        BatchItem item{};
        // The matrix is an identity with its translation in elements 12 to 14, so `x` = 2 moves
        // the item two units along x.
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
        std::copy(m, m + 16, item.matrix);
        item.renderer = &renderer;
        item.subsetIndex = subset;
        item.transformType = transformType;
        return item;
    }
    // Binds the channels set in `mask` to consecutive inputs, lowest bit first. A mask of 5, for
    // example, binds channel 0 to input 0 and channel 2 to input 1, leaving no gap for the missing
    // channel 1.
    static ChannelAssigns Channels(uint32_t mask) {
        ChannelAssigns channels;
        int input = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (mask & (1u << c))
                channels.Bind(c, input++);
        return channels;
    }
};

TEST_F(MeshRendererTest, FilterPushesItsMeshAndRendererRelinks) {
    Mesh* a = MakeQuad(0, 0, 1, 1);
    Mesh* b = MakeQuad(0, 0, 2, 2);
    Drawn d = MakeRendered("Quad", a);
    EXPECT_EQ(d.renderer->GetSharedMesh(), a->GetInstanceID());
    EXPECT_EQ(d.renderer->GetCachedMesh(), a);
    // Filter and renderer both refer to the mesh, yet its user list has a single entry. The counts
    // further down show that entry moving from `a` to `b` with the assignment.
    EXPECT_EQ(a->GetUserList().size(), 1u);

    // A statically batched renderer loses its mapping when the mesh changes.
    d.renderer->SetSubsetIndex(0, 0);
    EXPECT_TRUE(d.renderer->IsStaticallyBatched());
    d.filter->SetSharedMesh(b->GetInstanceID());
    EXPECT_EQ(d.renderer->GetCachedMesh(), b);
    EXPECT_FALSE(d.renderer->IsStaticallyBatched());
    EXPECT_EQ(a->GetUserList().size(), 0u);
    EXPECT_EQ(b->GetUserList().size(), 1u);

    d.filter->SetSharedMesh(0);
    EXPECT_EQ(d.renderer->GetCachedMesh(), nullptr);
    EXPECT_EQ(d.renderer->GetDrawMesh(), nullptr);
    // Without a mesh the update has to write a zero extent. Otherwise the renderer would go on
    // reporting the 2 by 2 box of `b`.
    d.renderer->UpdateLocalAABB();
    EXPECT_EQ(d.renderer->GetBaseData().localAABB.extent, Vector3f(0, 0, 0));
}

TEST_F(MeshRendererTest, FilterSerializesItsMeshReference) {
    Mesh* a = MakeQuad(0, 0, 1, 1);
    Drawn d = MakeRendered("Quad", a);
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        d.filter->TransferWrite(write);
        // The writer has to be completed before `bytes` is measured or read back.
        write.GetCachedWriter().CompleteWriting();
    }
    // Two references in 16 bytes make 8 bytes for each. A field added to the filter's serialized
    // data changes this total.
    EXPECT_EQ(bytes.size(), 16u); // the game object and the mesh: file ID and path ID each
    auto* copy = CreateObjectOfClass<MeshFilter>(MeshFilter::kClassID);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        // The copy is filled straight from the bytes, without SetSharedMesh. Getting the pointer
        // `a` back shows that the stored reference resolves to the mesh still alive in this world.
        copy->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(copy->GetSharedMeshPointer(), a);
}

TEST_F(MeshRendererTest, DeletedMeshLeavesNoDanglingPointer) {
    Mesh* a = MakeQuad(0, 0, 1, 1);
    Drawn d = MakeRendered("Quad", a);
    // The mesh is destroyed directly and the filter is never told, so the renderer has to drop its
    // cached pointer because of the destruction itself.
    DestroySingleObject(a);
    EXPECT_EQ(d.renderer->GetCachedMesh(), nullptr);
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    // Calls recorded during setup are discarded, so the count covers this one Render, which has to
    // return without drawing.
    g_Device->ClearCalls();
    d.renderer->Render(0, channels);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 0);
}

TEST_F(MeshRendererTest, NonUniformScaleBakesACopy) {
    Mesh* a = MakeQuad(0, 0, 1, 1);
    Drawn d = MakeRendered("Quad", a);
    Transform& t = TransformOf(*d.go);
    EXPECT_EQ(d.renderer->GetDrawMesh(), a);
    t.SetLocalScale(Vector3f(2, 2, 2)); // uniform: no copy
    EXPECT_EQ(d.renderer->GetDrawMesh(), a);
    EXPECT_FALSE(d.renderer->HasScaledMesh());

    t.SetLocalScale(Vector3f(2, 3, 1));
    Mesh* copy = d.renderer->GetDrawMesh();
    ASSERT_NE(copy, a);
    ASSERT_NE(copy, nullptr);
    // The baked copy is a private helper object, so it carries the flags that keep it hidden and
    // out of saved data.
    EXPECT_EQ(copy->GetHideFlags(), unsigned(kHideAndDontSave));
    std::vector<Vector3f> p(4);
    copy->GetVertexPositions(p.data());
    // Corner 2 of the quad is (1, 1, 0), which the scale (2, 3, 1) turns into (2, 3, 0). The scale
    // is therefore in the vertices themselves.
    EXPECT_EQ(p[2], Vector3f(2, 3, 0));

    // A change below 1e-5 per element keeps the copy; a mesh change rebuilds it.
    t.SetLocalScale(Vector3f(2.000001f, 3, 1));
    EXPECT_EQ(d.renderer->GetDrawMesh(), copy);
    const Vector3f moved[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    // Corner 1 moves from x 1 to x 2. The rebuild refills the same Mesh object, which is why the
    // pointer still equals `copy` while its data has changed.
    a->SetVertices(moved, 4);
    EXPECT_EQ(d.renderer->GetDrawMesh(), copy);
    copy->GetVertexPositions(p.data());
    // 2 times the x scale of about 2 gives 4. The tolerance is wide enough whether the rebuild
    // uses 2 or the slightly changed 2.000001.
    EXPECT_NEAR(p[1].x, 4.0f, 1e-4f);

    // Deactivation drops the copy; the next draw of the still scaled renderer rebuilds it.
    d.renderer->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(d.renderer->HasScaledMesh());
    Mesh* rebuilt = d.renderer->GetDrawMesh();
    // The new copy is compared with the shared mesh and not with `copy`, because the old pointer
    // must not be relied on once the copy has been dropped.
    EXPECT_NE(rebuilt, a);
    EXPECT_TRUE(d.renderer->HasScaledMesh());

    // Back at a uniform scale, GetDrawMesh returns the shared mesh and also releases the copy, so
    // the call changes state as well as answering.
    t.SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(d.renderer->GetDrawMesh(), a);
    EXPECT_FALSE(d.renderer->HasScaledMesh());
}

TEST_F(MeshRendererTest, StaticallyBatchedBoundsAreTheUnionOfMappedSubMeshes) {
    Mesh* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    std::vector<Vector3f> v;
    // Each sub-mesh is one triangle, 1 wide and 10 apart, so sub-mesh s covers x from 10s to 10s +
    // 1 and any wrong choice of sub-mesh shows in the box.
    for (int s = 0; s < 6; ++s) {
        const float x = float(s) * 10;
        v.insert(v.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
    }
    mesh->SetVertices(v.data(), int(v.size()));
    mesh->SetSubMeshCount(6);
    for (int s = 0; s < 6; ++s) {
        const uint32_t tri[3] = {uint32_t(3 * s), uint32_t(3 * s + 1), uint32_t(3 * s + 2)};
        ASSERT_TRUE(mesh->SetTriangles(tri, 3, s, kMeshTopologyTriangles));
    }
    Drawn d = MakeRendered("Combined", mesh);
    d.renderer->SetMaterialCount(2);
    // Slot 0 maps to x 30 to 31 and slot 1 to x 50 to 51. Their union runs from 30 to 51, which
    // gives centre 40.5 and extent 10.5.
    d.renderer->SetSubsetIndex(0, 3);
    d.renderer->SetSubsetIndex(1, 5);
    d.renderer->UpdateLocalAABB();
    const AABB& box = d.renderer->GetBaseData().localAABB;
    EXPECT_FLOAT_EQ(box.center.x, 40.5f);
    EXPECT_FLOAT_EQ(box.extent.x, 10.5f);
    EXPECT_FLOAT_EQ(box.center.y, 0.5f);
    EXPECT_EQ(d.renderer->GetStaticBatchIndex(), mesh->GetInstanceID());

    // With one material only slot 0 counts, so the box shrinks to sub-mesh 3, x 30 to 31, with its
    // centre at 30.5.
    d.renderer->SetMaterialCount(1);
    d.renderer->UpdateLocalAABB();
    EXPECT_FLOAT_EQ(d.renderer->GetBaseData().localAABB.center.x, 30.5f);

    // A mapping onto a mesh left without sub-meshes gives the empty box, for one material or
    // several (not the box from before, nor the infinite start of the union).
    for (const int materials : {1, 2}) {
        d.renderer->SetMaterialCount(materials);
        for (int slot = 0; slot < materials; ++slot)
            d.renderer->SetSubsetIndex(slot, 3 + 2 * slot);
        // The sub-meshes go away after the mapping is set, so slots 3 and 5 point past the end.
        // The assertion that follows makes sure the renderer still counts as statically batched
        // and the empty box does not come from the unmapped path.
        mesh->SetSubMeshCount(0);
        ASSERT_TRUE(d.renderer->IsStaticallyBatched());
        d.renderer->UpdateLocalAABB();
        EXPECT_EQ(d.renderer->GetBaseData().localAABB.center, Vector3f(0, 0, 0)) << materials;
        EXPECT_EQ(d.renderer->GetBaseData().localAABB.extent, Vector3f(0, 0, 0)) << materials;
        // Six sub-meshes again, so that the next round maps its slots onto indices that exist
        // before they are taken away.
        mesh->SetSubMeshCount(6);
    }

    // The filter's bounds source reports the bounds of the whole mesh and ignores the renderer's
    // sub-mesh mapping, hence the comparison with the mesh's own bounds.
    AABB filterBounds;
    ASSERT_TRUE(
        GameObjectBoundsSourcesSlot().Get().GetMeshFilterMeshBounds(*d.filter, filterBounds));
    EXPECT_FLOAT_EQ(filterBounds.center.x, mesh->GetBounds().center.x);
}

TEST_F(MeshRendererTest, MeshInstanceIsMadeOnceAndNamedAfterTheShared) {
    Mesh* shared = MakeQuad(0, 0, 1, 1);
    shared->SetName("Quad");
    Drawn d = MakeRendered("Holder", shared);
    // The first GetMesh copies the shared mesh, makes the copy the filter's mesh and passes it on
    // to the renderer. Later calls return that same copy, so the name gains "Instance" only once.
    Mesh* own = d.filter->GetMesh();
    ASSERT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Quad Instance");
    EXPECT_EQ(own->GetVertexCount(), 4);
    EXPECT_EQ(d.filter->GetSharedMesh(), own->GetInstanceID());
    EXPECT_EQ(d.renderer->GetCachedMesh(), own);
    EXPECT_EQ(d.filter->GetMesh(), own);

    Drawn empty = MakeRendered("Empty", nullptr);
    // With nothing to copy, GetMesh creates a new mesh, names it after the game object and records
    // the filter as its owner.
    Mesh* made = empty.filter->GetMesh();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "Empty");
    EXPECT_EQ(made->GetOwnerInstanceID(), empty.filter->GetInstanceID());
}

TEST_F(MeshRendererTest, DynamicBatchDecisions) {
    struct Case {
        int vertices;
        uint32_t channels;
        uint8_t streamCompression;
        bool batches;
    };
    // Two limits apply together: at most 300 vertices, and at most 900 for vertices times
    // channels. 301 vertices with one channel fail on the first alone, 300 with four channels on
    // the second alone. The last row is well inside both and is refused only for its stream
    // compression.
    const Case cases[] = {
        {300, kVertexChannelMaskPosition, 0, true},
        {301, kVertexChannelMaskPosition, 0, false},
        {300, 0x0F, 0, false}, // 1,200 > 900
        {225, 0x0F, 0, true},  // 900
        {300, 0x07, 0, true},  // 900
        {30, kVertexChannelMaskPosition, 1, false},
    };
    Mesh* mesh = MakeStrip(300);
    for (const Case& c : cases) {
        mesh->SetStreamCompression(c.streamCompression);
        // The vertex count is an argument and is not read from the mesh, so one mesh of 300
        // vertices serves every row.
        EXPECT_EQ(CanDynamicBatchSubMesh(*mesh, c.channels, c.vertices), c.batches)
            << c.vertices << " vertices, channels " << c.channels;
    }
    mesh->SetStreamCompression(0);
    Mesh* noIndices = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // 3 vertices with one channel are within both limits, so the refusal comes from the mesh
    // having no indices.
    EXPECT_FALSE(CanDynamicBatchSubMesh(*noIndices, kVertexChannelMaskPosition, 3));

    // Index 7 is past the single sub-mesh and is clamped to 0. With no sub-mesh at all there is
    // nothing to clamp to, and the result is null, which callers have to check.
    EXPECT_EQ(GetClampedSubMesh(*mesh, 7), &mesh->GetSubMesh(0));
    noIndices->SetSubMeshCount(0);
    EXPECT_EQ(GetClampedSubMesh(*noIndices, 0), nullptr);
}

TEST_F(MeshRendererTest, RunsBatchDynamicallyStaticallyOrSingly) {
    ScopedBuildSettings build;
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    Mesh* small = MakeQuad(0, 0, 1, 1);
    Mesh* big = MakeStrip(303); // 303 vertices in one sub-mesh
    Drawn a = MakeRendered("A", small), b = MakeRendered("B", small), c = MakeRendered("C", small);
    Drawn large = MakeRendered("Large", big);

    // Three small meshes: one dynamic batch of one draw.
    BatchItem items[4] = {Item(*a.renderer), Item(*b.renderer, 0, 0, 2), Item(*c.renderer, 0, 0, 4),
                          Item(*large.renderer)};
    g_Device->ClearCalls();
    MeshRenderer::Render(items, 3, channels);
    // In the recorded calls a dynamic batch shows up as DrawChunk and a single draw as DrawVBO.
    // The tests tell the paths apart by these counts.
    EXPECT_EQ(g_Device->Count("DrawChunk"), 1);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 0);

    // A mesh of more than 300 vertices breaks the run and is drawn by itself.
    items[1] = Item(*large.renderer);
    g_Device->ClearCalls();
    // The large mesh sits in the middle and splits the items into three runs of one. A run of one
    // is not batched, so A and C are drawn singly too.
    MeshRenderer::Render(items, 3, channels);
    EXPECT_EQ(g_Device->Count("DrawChunk"), 0);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 3);

    // A different transform type starts a new run.
    BatchItem mixed[3] = {Item(*a.renderer), Item(*b.renderer, 0, 1), Item(*c.renderer, 0, 1)};
    g_Device->ClearCalls();
    MeshRenderer::Render(mixed, 3, channels);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 1);
    EXPECT_EQ(g_Device->Count("DrawChunk"), 1);

    // Disabled dynamic batching draws one by one.
    build.settings->enableDynamicBatching = false;
    g_Device->ClearCalls();
    MeshRenderer::Render(items, 3, channels);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 3);
    build.settings->enableDynamicBatching = true;
}

// Strips count their indices + 1 when they start a dynamic run and + 3 after against the
// 32,000 summed indices; the item that would pass the limit starts the next run.
TEST_F(MeshRendererTest, StripJoinsCountAgainstTheDynamicIndexLimit) {
    ScopedBuildSettings build;
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    struct Case {
        std::vector<int> stripIndices; // per item, each over 300 vertices
        int chunks, singles;
    };
    const Case cases[] = {
        {{15998, 15998}, 1, 0},        // 15,999 + 16,001 = 32,000
        {{15998, 15999}, 0, 2},        // 32,001: two runs of one
        {{10664, 10664, 10664}, 1, 0}, // 10,665 + 2 x 10,667 = 31,999
        {{10665, 10665, 10665}, 1, 1}, // 32,002 with the third: it is drawn by itself
    };
    for (const Case& c : cases) {
        std::vector<Drawn> drawn;
        std::vector<BatchItem> items;
        for (int n : c.stripIndices) {
            auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
            // 300 vertices with one channel is the largest mesh the vertex limits admit at that
            // count, so the summed indices alone decide where a run ends.
            std::vector<Vector3f> v(300);
            for (int i = 0; i < 300; ++i)
                v[size_t(i)] = Vector3f(float(i), float(i % 2), 0);
            ASSERT_TRUE(mesh->SetVertices(v.data(), 300));
            std::vector<uint32_t> indices(static_cast<size_t>(n));
            // The indices wrap around the 300 vertices, so a strip can be given any length without
            // more vertices.
            for (int i = 0; i < n; ++i)
                indices[size_t(i)] = uint32_t(i % 300);
            ASSERT_TRUE(mesh->SetTriangles(indices.data(), n, 0, kMeshTopologyTriangleStrip));
            drawn.push_back(MakeRendered("Strip", mesh));
        }
        for (size_t i = 0; i < drawn.size(); ++i)
            items.push_back(Item(*drawn[i].renderer, 0, 0, float(i)));
        g_Device->ClearCalls();
        MeshRenderer::Render(items.data(), int(items.size()), channels);
        SCOPED_TRACE(c.stripIndices.size());
        EXPECT_EQ(g_Device->Count("DrawChunk"), c.chunks) << c.stripIndices.back();
        EXPECT_EQ(g_Device->Count("DrawVBO"), c.singles) << c.stripIndices.back();
    }
}

// Pre-transformed vertices of uniformly scaled items are renormalised: the batch ends with the
// non-uniform bit in place of the uniform one, the odd-negative bit kept.
TEST_F(MeshRendererTest, ADynamicBatchOfUniformlyScaledItemsEndsNonUniform) {
    ScopedBuildSettings build;
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    Mesh* small = MakeQuad(0, 0, 1, 1);
    Drawn a = MakeRendered("A", small), b = MakeRendered("B", small);
    // Draws a pair with the given type and returns the arguments of the last SetWorldTransformType
    // call, the state the batch leaves behind. The DrawChunk check makes sure that the pair really
    // was batched.
    auto endType = [&](int transformType) {
        BatchItem items[2] = {Item(*a.renderer, 0, transformType),
                              Item(*b.renderer, 0, transformType, 2)};
        g_Device->ClearCalls();
        MeshRenderer::Render(items, 2, channels);
        EXPECT_EQ(g_Device->Count("DrawChunk"), 1) << transformType;
        const auto calls = g_Device->CallsNamed("SetWorldTransformType");
        return calls.empty() ? std::string("none") : calls.back().arguments;
    };
    // The bits are 1 for uniform, 2 for non-uniform and 4 for odd-negative. Type 5 is 4 + 1 and
    // ends as 4 + 2 = 6, while type 3 has both scale bits and keeps only the 2. Each row compares
    // two recorded batches, so the test does not depend on how the device writes its arguments.
    const int cases[][2] = {{1, 2}, {5, 6}, {3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(endType(c[0]), endType(c[1])) << c[0] << " ends as " << c[1];
    // These two checks give the equalities above their meaning: if each batch recorded the same
    // text, or "none", the rows would pass without proving anything.
    EXPECT_NE(endType(2), endType(0));
    EXPECT_NE(endType(6), endType(2));
}

TEST_F(MeshRendererTest, StaticBatchesShareTheCombinedMesh) {
    ScopedBuildSettings build;
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    Mesh* combined = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    const Vector3f v[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    combined->SetVertices(v, 6);
    combined->SetSubMeshCount(2);
    const uint32_t t0[3] = {0, 1, 2}, t1[3] = {3, 4, 5};
    combined->SetTriangles(t0, 3, 0, kMeshTopologyTriangles);
    combined->SetTriangles(t1, 3, 1, kMeshTopologyTriangles);
    Drawn a = MakeRendered("A", combined), b = MakeRendered("B", combined);
    // Static batching needs both renderers mapped into the same mesh. Each item's subset index
    // below matches its renderer's mapping.
    a.renderer->SetSubsetIndex(0, 0);
    b.renderer->SetSubsetIndex(0, 1);
    build.settings->enableDynamicBatching = false; // static batches still form
    BatchItem items[2] = {Item(*a.renderer, 0), Item(*b.renderer, 1)};
    g_Device->ClearCalls();
    MeshRenderer::Render(items, 2, channels);
    // A static batch is recorded as one DrawCustomIndexed covering both sub-meshes.
    EXPECT_EQ(g_Device->Count("DrawCustomIndexed"), 1);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 0);

    // Different transform types: two runs of one, each drawn singly.
    items[1].transformType = 4;
    g_Device->ClearCalls();
    MeshRenderer::Render(items, 2, channels);
    EXPECT_EQ(g_Device->Count("DrawCustomIndexed"), 0);
    EXPECT_EQ(g_Device->Count("DrawVBO"), 2);
    build.settings->enableDynamicBatching = true;
}

// Static runs stop at 49,152 summed indices (the item that would pass it starts the next run).
TEST_F(MeshRendererTest, StaticRunsStopAtTheBatchIndexLimit) {
    ScopedBuildSettings build;
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    struct Case {
        uint32_t first, second;
        int batches, singles;
    };
    // 24,576 + 24,576 = 49,152 is exactly the limit and still one batch. 24,579 is the next whole
    // number of triangles and makes 49,155, so the second item starts its own run and both are
    // drawn singly.
    const Case cases[] = {{24576, 24576, 1, 0}, {24576, 24579, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Mesh* combined = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        ASSERT_TRUE(combined->SetVertices(v, 3));
        combined->SetSubMeshCount(2);
        for (int sub = 0; sub < 2; ++sub) {
            std::vector<uint32_t> indices(sub == 0 ? c.first : c.second);
            for (size_t i = 0; i < indices.size(); ++i)
                indices[i] = uint32_t(i % 3);
            ASSERT_TRUE(combined->SetTriangles(indices.data(), int(indices.size()), sub,
                                               kMeshTopologyTriangles));
        }
        Drawn a = MakeRendered("A", combined), b = MakeRendered("B", combined);
        a.renderer->SetSubsetIndex(0, 0);
        b.renderer->SetSubsetIndex(0, 1);
        BatchItem items[2] = {Item(*a.renderer, 0), Item(*b.renderer, 1)};
        g_Device->ClearCalls();
        MeshRenderer::Render(items, 2, channels);
        EXPECT_EQ(g_Device->Count("DrawCustomIndexed"), c.batches);
        EXPECT_EQ(g_Device->Count("DrawVBO"), c.singles);
    }
}

// A first sub-mesh of 32,000 indices or more, or a line strip, never starts a dynamic batch.
TEST_F(MeshRendererTest, LargeFirstSubMeshesAndLineStripsAreDrawnSingly) {
    ScopedBuildSettings build;
    const ChannelAssigns channels = Channels(kVertexChannelMaskPosition);
    const auto manyIndices = [this](int count) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        const Vector3f v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        EXPECT_TRUE(mesh->SetVertices(v, 3));
        std::vector<uint32_t> indices(static_cast<size_t>(count));
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint32_t(i % 3);
        EXPECT_TRUE(mesh->SetTriangles(indices.data(), count, 0, kMeshTopologyTriangles));
        return mesh;
    };
    struct Case {
        const char* name;
        Mesh* mesh;
        int chunks, singles;
    };
    // 31,998 and 32,001 are the whole triangle counts on either side of 32,000. The first may
    // start a run, but two of them sum to 63,996. The line strip has only 4 indices, so its
    // topology alone rules it out, and the small triangles show that the same setup does batch
    // otherwise.
    const Case cases[] = {
        {"31,998 indices", manyIndices(31998), 0, 2}, // the pair passes the summed limit
        {"32,001 indices", manyIndices(32001), 0, 2},
        {"line strip", MakeStrip(4, kMeshTopologyLineStrip), 0, 2},
        {"small triangles", MakeStrip(6), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both renderers share the mesh but have no sub-mesh mapping, so the pair is a candidate
        // for dynamic batching and not for static.
        Drawn a = MakeRendered("A", c.mesh), b = MakeRendered("B", c.mesh);
        BatchItem items[2] = {Item(*a.renderer), Item(*b.renderer, 0, 0, 2)};
        g_Device->ClearCalls();
        MeshRenderer::Render(items, 2, channels);
        EXPECT_EQ(g_Device->Count("DrawChunk"), c.chunks);
        EXPECT_EQ(g_Device->Count("DrawVBO"), c.singles);
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
