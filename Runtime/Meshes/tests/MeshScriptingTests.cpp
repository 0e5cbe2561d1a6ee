// The script-facing mesh edits: vertex limits, shrinking below referenced indices, default
// channels for added vertices, bounds kept for same-count edits, channel removal, the
// out-of-bounds messages, and stream-compressed meshes left alone.
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// These tests check mesh data and log messages and never look at draw calls, so a device that
// records nothing is enough.
NullGfxDevice* g_Device = nullptr;

class MeshScriptingTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule()};
        options.installServices = [] {
            g_Device = new NullGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            // The global pointers are cleared first, so neither refers to the device once it is
            // deleted.
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
        };
        return options;
    }
    // The vertices lie along x at 0, 1, 2 and so on, without triangles. Resizing such a mesh
    // cannot fail because of referenced indices until a test adds some.
    Mesh* Make(int vertices) {
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        std::vector<Vector3f> p;
        for (int i = 0; i < vertices; ++i)
            p.push_back(Vector3f(float(i), 0, 0));
        EXPECT_TRUE(mesh->SetVertices(p.data(), vertices));
        return mesh;
    }
};

TEST_F(MeshScriptingTest, VertexLimitAndReferencedIndices) {
    std::vector<Vector3f> many(65536, Vector3f(0, 0, 0));
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    EXPECT_TRUE(mesh->SetVertices(many.data(), 65535));
    // The capture starts after the accepted call and lasts to the end of the test. Both refusals
    // are counted in it, which works because their messages differ.
    EngineLogCapture log;
    EXPECT_FALSE(mesh->SetVertices(many.data(), 65536));
    EXPECT_EQ(
        log.CountExact("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."),
        1);
    // A refused SetVertices leaves the mesh as it was, here with the 65,535 vertices of the call
    // before.
    EXPECT_EQ(mesh->GetVertexCount(), 65535);

    Mesh* ten = Make(10);
    // The highest index is 7, so the mesh needs at least 8 vertices. Shrinking to 5 is refused and
    // shrinking to 8 is just allowed. The limit comes from the indices in use, not from the
    // current count of 10.
    const uint32_t tri[3] = {0, 7, 2};
    ASSERT_TRUE(ten->SetTriangles(tri, 3, 0, kMeshTopologyTriangles));
    EXPECT_FALSE(ten->SetVertices(many.data(), 5));
    EXPECT_EQ(log.Count("Mesh.vertices is too small."), 1);
    EXPECT_EQ(ten->GetVertexCount(), 10);
    EXPECT_TRUE(ten->SetVertices(many.data(), 8));
    EXPECT_EQ(ten->GetVertexCount(), 8);
}

TEST_F(MeshScriptingTest, GrowingFillsDefaultsAndSameCountKeepsBounds) {
    Mesh* mesh = Make(3);
    const uint32_t red[3] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    const Vector3f up[3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    ASSERT_TRUE(mesh->SetColors32(red, 3));
    ASSERT_TRUE(mesh->SetNormals(up, 3));
    const Vector3f five[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // Growing from 3 to 5 keeps the first three colours and normals and fills in the other two:
    // white for colours, zero for normals. The changed count also recomputes the bounds, x 0 to 4
    // with its centre at 2.
    ASSERT_TRUE(mesh->SetVertices(five, 5));
    std::vector<uint32_t> colors(5);
    std::vector<Vector3f> normals(5);
    mesh->GetColors32(colors.data());
    mesh->GetNormals(normals.data());
    EXPECT_EQ(colors[0], 0xFF0000FFu);
    EXPECT_EQ(colors[3], 0xFFFFFFFFu);
    EXPECT_EQ(colors[4], 0xFFFFFFFFu);
    EXPECT_EQ(normals[1], Vector3f(0, 1, 0));
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(mesh->GetBounds().center.x, 2.0f);

    // Same count: the positions change, the bounds stay as they were.
    const Vector3f moved[5] = {{10, 0, 0}, {11, 0, 0}, {12, 0, 0}, {13, 0, 0}, {14, 0, 0}};
    // The new positions are centred on x 12, yet the bounds still say 2. Code that moves vertices
    // without changing their number cannot count on SetVertices to update the bounds.
    ASSERT_TRUE(mesh->SetVertices(moved, 5));
    EXPECT_FLOAT_EQ(mesh->GetBounds().center.x, 2.0f);
}

TEST_F(MeshScriptingTest, ChannelCountsAndRemoval) {
    Mesh* mesh = Make(4);
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    ASSERT_TRUE(mesh->SetNormals(normals, 4));
    EXPECT_NE(mesh->GetAvailableChannels() & kVertexChannelMaskNormal, 0u);
    // A null array with count 0 is a valid call that removes the channel, unlike the wrong counts
    // below, which fail.
    EXPECT_TRUE(mesh->SetNormals(nullptr, 0));
    EXPECT_EQ(mesh->GetAvailableChannels() & kVertexChannelMaskNormal, 0u);

    struct Case {
        const char* message;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*set)(Mesh&);
    };
    // The mesh has 4 vertices, and the counts lie on both sides of that, from 1 up to 5, so too
    // many values are refused just like too few. UV set 0 is reported as "uv" and set 1 as "uv2".
    const Case cases[] = {
        {"Mesh.uv2 is out of bounds.",
         [](Mesh& m) {
             const Vector2f uv[3] = {};
             return m.SetUV(1, uv, 3);
         }},
        {"Mesh.uv is out of bounds.",
         [](Mesh& m) {
             const Vector2f uv[5] = {};
             return m.SetUV(0, uv, 5);
         }},
        {"Mesh.tangents is out of bounds.",
         [](Mesh& m) {
             const Vector4f t[2] = {};
             return m.SetTangents(t, 2);
         }},
        {"Mesh.colors is out of bounds.",
         [](Mesh& m) {
             const uint32_t c[1] = {};
             return m.SetColors32(c, 1);
         }},
        {"Mesh.normals is out of bounds.",
         [](Mesh& m) {
             const Vector3f n[3] = {};
             return m.SetNormals(n, 3);
         }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps the count of 1 from including messages of earlier
        // rows.
        EngineLogCapture log;
        const uint32_t before = mesh->GetAvailableChannels();
        EXPECT_FALSE(c.set(*mesh)) << c.message;
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
        // None of these channels is present beforehand, so an unchanged mask shows that a refused
        // setter does not leave a newly added channel behind.
        EXPECT_EQ(mesh->GetAvailableChannels(), before) << c.message;
    }
}

TEST_F(MeshScriptingTest, StreamCompressedMeshesIgnoreSetters) {
    Mesh* mesh = Make(3);
    mesh->SetStreamCompression(1);
    EngineLogCapture log;
    // Three normals match the vertex count and would otherwise be accepted, so compression alone
    // causes the refusal. It is silent: callers learn of it only from the false result, as nothing
    // is logged.
    const Vector3f p[4] = {};
    EXPECT_FALSE(mesh->SetVertices(p, 4));
    EXPECT_FALSE(mesh->SetNormals(p, 3));
    EXPECT_EQ(mesh->GetVertexCount(), 3);
    EXPECT_EQ(log.Logs().size(), 0u);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
