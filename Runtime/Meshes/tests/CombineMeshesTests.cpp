// Combining meshes: winding under mirroring, default channels, sub-mesh offsets, skins and
// the refusals that leave the target alone.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Meshes/CombineMeshes.h"
#include "Meshes/Mesh.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// Builds small meshes in an engine world, combines them and checks the resulting vertices,
// indices, bones and log messages. Triangle makes a source whose positions and indices can be
// worked out by hand, Empty gives a target without vertices, and Identity is the starting point
// for the transforms. Most tests go through CombineMeshes, where the first flag merges the
// instances into one sub-mesh and the second applies their matrices. The tests of base offsets and
// winding call AppendInstanceTriangles or CombineMeshIndices directly, so that index arithmetic is
// seen apart from vertex merging.
Matrix4x4f Identity() {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Registers the Mesh class with the world, which the helpers need because they create meshes by
// class ID and not through a constructor.
class CombineMeshesTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] { Mesh::RegisterClass(); };
        return options;
    }
    // One triangle at x offset `x`; with normals when asked.
    Mesh* Triangle(float x, bool normals, uint32_t vertexCount = 3) {
        auto* mesh = static_cast<Mesh*>(
            CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        // Normals join the mask on request, so a test can pair sources with and without them and
        // see how the missing channel is filled.
        mesh->ReformatVertices(vertexCount, kVertexChannelMaskPosition |
                                                (normals ? kVertexChannelMaskNormal : 0u));
        // The iterator holds a raw pointer into the vertex block, so it is taken after
        // ReformatVertices has set up the channels. Vertex i lies at (x + i % 3, i / 3, 0): for x
        // = 10, three vertices sit in a row at 10, 11 and 12, and a fourth starts the next row at
        // (10, 1, 0).
        auto p = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t i = 0; i < vertexCount; ++i, ++p)
            *p = Vector3f(x + float(i % 3), float(i / 3), 0.0f);
        if (normals) {
            auto n = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
            for (uint32_t i = 0; i < vertexCount; ++i, ++n)
                *n = Vector3f(0.0f, 0.0f, 1.0f);
        }
        // One triangle is set whatever the vertex count, so a larger mesh has vertices that no
        // index uses. The count must be at least 3 for these indices to be valid.
        const uint16_t tri[3] = {0, 1, 2};
        mesh->SetIndices(tri, 3, 0, kMeshTopologyTriangles, kIndices16Bit);
        return mesh;
    }
    Mesh* Empty() {
        return static_cast<Mesh*>(
            CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

TEST_F(CombineMeshesTest, MirroredCopyReversesWindingAndDefaultsFillChannels) {
    Mesh* a = Triangle(0.0f, true);
    Mesh* b = Triangle(10.0f, false);
    Matrix4x4f mirror = Identity();
    // Negating one axis gives the linear part a determinant of -1, and that sign is what reverses
    // the winding.
    mirror.Get(0, 0) = -1.0f;
    std::vector<CombineInstance> instances(2);
    instances[0].mesh = a;
    instances[0].transform = Identity();
    instances[1].mesh = b;
    instances[1].transform = mirror;
    Mesh* target = Empty();
    ASSERT_TRUE(CombineMeshes(instances, *target, true, true));
    EXPECT_EQ(target->GetVertexCount(), 6);
    EXPECT_EQ(target->GetSubMeshCount(), 1);
    std::vector<uint32_t> triangles;
    target->GetTriangles(triangles);
    // The second source starts at vertex 3, so its 0, 1, 2 become 3, 4, 5, and the mirror turns
    // them into 5, 4, 3.
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 5, 4, 3}));
    auto n = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_EQ(n->z, 1.0f);
    // Steps over the three vertices of the first source to the first vertex of the one without
    // normals.
    n = n + 3;
    EXPECT_EQ(n->y, 1.0f); // no source normals: (0, 1, 0)
    auto p = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex) + 3;
    // This vertex was at x = 10 and the mirror takes it to -10; its neighbours go to -11 and -12,
    // which sets the lower bound checked next.
    EXPECT_EQ(p->x, -10.0f);
    EXPECT_EQ(target->GetBounds().center.x, -5.0f); // x from -12 to 2
}

// With merging off, an instance without a mesh still takes a sub-mesh of zero indices, so sub-mesh
// i goes on matching instance i.
TEST_F(CombineMeshesTest, SeparateSubMeshesWithANullInstance) {
    Mesh* a = Triangle(0.0f, false);
    Mesh* b = Triangle(1.0f, false);
    std::vector<CombineInstance> instances(3);
    instances[0].mesh = a;
    instances[2].mesh = b;
    for (CombineInstance& i : instances)
        i.transform = Identity();
    Mesh* target = Empty();
    EngineLogCapture log;
    ASSERT_TRUE(CombineMeshes(instances, *target, false, false));
    EXPECT_EQ(log.CountExact("Combine mesh instance 1 is null."), 1);
    ASSERT_EQ(target->GetSubMeshCount(), 3);
    EXPECT_EQ(target->GetSubMesh(1).indexCount, 0u);
    // Indices are stored with the vertex base included. The first mesh brings 3 vertices and the
    // null instance none, so the last one starts at 3.
    EXPECT_EQ(target->GetSubMeshIndices(2)[0], 3);
}

TEST_F(CombineMeshesTest, SkinsMergeWithRebasedBones) {
    Mesh* a = Triangle(0.0f, false);
    Mesh* b = Triangle(1.0f, false);
    for (Mesh* m : {a, b}) {
        // Two bind poses make bone 1, which the influences below use, the last valid bone of each
        // source.
        m->GetBindPose().assign(2, Identity());
        std::vector<BoneInfluence> influences(3, BoneInfluence{});
        for (BoneInfluence& in : influences) {
            in.weight[0] = 1.0f;
            in.boneIndex[0] = 1;
        }
        ASSERT_TRUE(m->SetBoneWeights(influences.data(), 3));
    }
    std::vector<CombineInstance> instances(2);
    instances[0].mesh = a;
    instances[1].mesh = b;
    for (CombineInstance& i : instances)
        i.transform = Identity();
    Mesh* target = Empty();
    ASSERT_TRUE(CombineMeshes(instances, *target, true, true));
    ASSERT_EQ(target->GetSkin().size(), 6u);
    EXPECT_EQ(target->GetSkin()[0].boneIndex[0], 1);
    // The second source's bones follow the two of the first, so its bone 1 becomes 2 + 1 = 3.
    EXPECT_EQ(target->GetSkin()[3].boneIndex[0], 3);
    EXPECT_EQ(target->GetBoneCount(), 4);
    // The sources were given bind poses but no name hashes here, yet the target must hold one hash
    // per bone.
    EXPECT_EQ(target->GetBoneNameHashes().size(), 4u);
}

TEST_F(CombineMeshesTest, RefusalsLeaveTheTargetAlone) {
    // Two of these make 80000 vertices, beyond the 65536 that a 16-bit index can tell apart, while
    // one alone stays within it.
    Mesh* big = Triangle(0.0f, false, 40000);
    Mesh* target = Triangle(5.0f, false);
    struct Case {
        const char* what;
        std::vector<Mesh*> sources;
        bool unreadableSource;
        const char* error;
    };
    const Case cases[] = {
        {"more than 16-bit indices address",
         {big, big},
         false,
         "Cannot combine meshes: 80000 vertices are more than 16-bit indices can address"},
        {"the target among the sources",
         {target},
         false,
         "Cannot combine into a mesh that is also in the CombineInstances input: "},
        {"unreadable source", {big}, true, "Cannot combine mesh that does not allow access: "},
    };
    for (const Case& c : cases) {
        std::vector<CombineInstance> instances;
        for (Mesh* m : c.sources) {
            CombineInstance instance;
            instance.mesh = m;
            instance.transform = Identity();
            instances.push_back(instance);
        }
        // The rows share this mesh, so the flag is set again on each pass; otherwise a row would
        // depend on the one before it.
        big->SetIsReadable(!c.unreadableSource);
        EngineLogCapture log;
        EXPECT_FALSE(CombineMeshes(instances, *target, true, true)) << c.what;
        EXPECT_EQ(log.CountExact(c.error), 1) << c.what;
        // The refusal must come before the target is touched: its own 3 vertices and 3 indices are
        // still there, even in the row where it is also a source.
        EXPECT_EQ(target->GetVertexCount(), 3) << c.what;
        EXPECT_EQ(target->GetIndexCount(), 3) << c.what;
    }
}

} // namespace

// The triangle step on its own: the base it takes, how far the running offset moves and the
// winding under a mirror.
TEST_F(CombineMeshesTest, AppendInstanceTrianglesBaseAndOffsetTable) {
    // Four vertices but three indices keep the two counts apart: the running offset has to move by
    // the vertex count, from 10 to 14, not by the indices written.
    Mesh* mesh = Triangle(0.0f, false, 4);
    Matrix4x4f mirror = Identity();
    mirror.Get(0, 0) = -1.0f;
    // The instance's vertexOffset serves as the base when ownOffsets is set; otherwise the running
    // offset does. The running offset advances in both cases, as the row with base 100 shows, but
    // stays at 10 when the sub-mesh index is invalid.
    struct Case {
        const char* what;
        int subMesh;
        bool mirrored;
        bool ownOffsets;
        int vertexOffset;
        std::vector<uint16_t> expected;
        uint32_t runningAfter;
    } cases[] = {
        {"running base", 0, false, false, 0, {10, 11, 12}, 14},
        {"own offset", 0, false, true, 100, {100, 101, 102}, 14},
        {"mirrored reversed", 0, true, false, 0, {12, 11, 10}, 14},
        {"invalid sub-mesh", 1, false, false, 0, {}, 10},
        {"negative sub-mesh", -1, false, false, 0, {}, 10},
    };
    for (const Case& c : cases) {
        CombineInstance instance;
        instance.mesh = mesh;
        instance.subMeshIndex = c.subMesh;
        instance.transform = c.mirrored ? mirror : Identity();
        instance.vertexOffset = c.vertexOffset;
        std::vector<uint32_t> scratch;
        // The leading 7 stands for indices written by earlier instances; the call must append
        // after it, so the comparison below starts at the second element.
        std::vector<uint16_t> output{7};
        uint32_t running = 10;
        const int written =
            AppendInstanceTriangles(scratch, instance, c.ownOffsets, running, output);
        EXPECT_EQ(written, int(c.expected.size())) << c.what;
        EXPECT_EQ(std::vector<uint16_t>(output.begin() + 1, output.end()), c.expected) << c.what;
        EXPECT_EQ(output[0], 7) << c.what << ": earlier output kept";
        EXPECT_EQ(running, c.runningAfter) << c.what;
    }
}

TEST_F(CombineMeshesTest, IndicesWithOwnOffsetsUseEachInstancesBase) {
    Mesh* a = Triangle(0.0f, false);
    Mesh* b = Triangle(1.0f, false);
    std::vector<CombineInstance> instances(2);
    instances[0].mesh = a;
    instances[1].mesh = b;
    instances[1].vertexOffset = 40;
    for (CombineInstance& i : instances)
        i.transform = Identity();
    Mesh* target = Empty();
    // CombineMeshIndices fills in indices alone, so the target needs vertices beforehand; 64 of
    // them keep the offset indices 40 to 42 in range.
    target->ReformatVertices(64, kVertexChannelMaskPosition);
    CombineMeshIndices(instances, *target, true, true);
    ASSERT_EQ(target->GetSubMeshCount(), 1);
    ASSERT_EQ(target->GetSubMesh(0).indexCount, 6u);
    EXPECT_EQ(target->GetSubMeshIndices(0)[3], 40);
    // The same call without own offsets replaces the earlier indices, and the second instance now
    // starts after the 3 vertices of the first, not at 40.
    CombineMeshIndices(instances, *target, true, false);
    EXPECT_EQ(target->GetSubMeshIndices(0)[3], 3);
}

// How each source normal is carried: copied with matrices off, kept unit length through
// 1 / scale under a uniform scale, renormalised under a non-uniform one.
TEST_F(CombineMeshesTest, NormalsFollowTheInstanceScaleTable) {
    // In the last row the inverse scale shortens the normal (0, 0, 1) to (0, 0, 0.25), and
    // renormalising brings it back to length 1. In the first row the scale of 3 must leave the
    // position alone too.
    struct Case {
        const char* what;
        bool useMatrices;
        Vector3f scale;
        Vector3f position;
        Vector3f normal;
    } cases[] = {
        {"matrices off: copied", false, {3, 3, 3}, {1, 0, 0}, {0, 0, 1}},
        {"no scale", true, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
        {"uniform scale keeps unit normals", true, {2, 2, 2}, {2, 0, 0}, {0, 0, 1}},
        {"non-uniform scale renormalised", true, {1, 1, 4}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Mesh* a = Triangle(0.0f, true);
        std::vector<CombineInstance> instances(1);
        instances[0].mesh = a;
        instances[0].transform = Identity();
        instances[0].transform.Get(0, 0) = c.scale.x;
        instances[0].transform.Get(1, 1) = c.scale.y;
        instances[0].transform.Get(2, 2) = c.scale.z;
        Mesh* target = Empty();
        ASSERT_TRUE(CombineMeshes(instances, *target, true, c.useMatrices)) << c.what;
        // Vertex 0 lies at the origin, where a scale would not show, so vertex 1 at (1, 0, 0) is
        // checked.
        auto p = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex) + 1;
        EXPECT_FLOAT_EQ(p->x, c.position.x) << c.what;
        auto n = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
        EXPECT_NEAR(n->x, c.normal.x, 1e-6f) << c.what;
        EXPECT_NEAR(n->y, c.normal.y, 1e-6f) << c.what;
        EXPECT_NEAR(n->z, c.normal.z, 1e-6f) << c.what;
    }

    // A slanted normal shows the inverse transpose: (1, 0, 1) under z scale 4 goes to
    // (1, 0, 0.25) before renormalisation.
    Mesh* slanted = Triangle(0.0f, true);
    auto n = slanted->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    *n = Vector3f(0.70710678f, 0.0f, 0.70710678f);
    std::vector<CombineInstance> instances(1);
    instances[0].mesh = slanted;
    instances[0].transform = Identity();
    instances[0].transform.Get(2, 2) = 4.0f;
    Mesh* target = Empty();
    ASSERT_TRUE(CombineMeshes(instances, *target, true, true));
    auto out = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    // The expected normal is about (0.970, 0, 0.243). Multiplying by the matrix itself would give
    // (1, 0, 4) before renormalising, which swaps the two values, so the check tells the two
    // methods apart.
    const float length = std::sqrt(1.0f + 0.0625f);
    EXPECT_NEAR(out->x, 1.0f / length, 1e-5f);
    EXPECT_NEAR(out->z, 0.25f / length, 1e-5f);
}

// Lightmap UVs come from UV1, else UV0, and are re-tiled; missing colours are opaque white; an
// instance with an invalid sub-mesh adds no vertices.
TEST_F(CombineMeshesTest, LightmapTilingColoursAndInvalidSubMeshes) {
    Mesh* withUV = Triangle(0.0f, false);
    const Vector2f uv[3] = {{0.5f, 0.25f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    ASSERT_TRUE(withUV->SetUV(0, uv, 3));
    Mesh* bare = Triangle(5.0f, false);
    const uint32_t red[3] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    ASSERT_TRUE(bare->SetColors32(red, 3));
    std::vector<CombineInstance> instances(3);
    instances[0].mesh = withUV;
    // The first two values scale and the last two shift: the UV (0.5, 0.25) becomes (0.5 * 2 +
    // 0.1, 0.25 * 4 + 0.2) = (1.1, 1.2).
    const float tiling[4] = {2.0f, 4.0f, 0.1f, 0.2f};
    std::copy(tiling, tiling + 4, instances[0].lightmapTilingOffset);
    instances[1].mesh = bare;
    instances[2].mesh = bare;
    // The mesh has just sub-mesh 0, so this instance is reported and skipped, leaving 6 vertices
    // from the other two.
    instances[2].subMeshIndex = 3;
    for (CombineInstance& i : instances)
        i.transform = Identity();
    Mesh* target = Empty();
    EngineLogCapture log;
    ASSERT_TRUE(CombineMeshes(instances, *target, true, true));
    EXPECT_EQ(log.Count("Submesh index 3 is invalid for mesh"), 1);
    EXPECT_EQ(target->GetVertexCount(), 6);
    EXPECT_EQ(target->GetIndexCount(), 6u);
    auto uv1 = target->GetVertexData().GetChannelIterator<Vector2f>(kShaderChannelTexCoord1);
    EXPECT_FLOAT_EQ(uv1->x, 0.5f * 2.0f + 0.1f);
    EXPECT_FLOAT_EQ(uv1->y, 0.25f * 4.0f + 0.2f);
    uv1 = uv1 + 3;
    EXPECT_FLOAT_EQ(uv1->x, 0.0f) << "neither UV1 nor UV0, no tiling";
    auto colour = target->GetVertexData().GetChannelIterator<uint32_t>(kShaderChannelColor);
    // The first source has no colours and gets the default, while the second, three vertices on,
    // keeps its own.
    EXPECT_EQ(*colour, 0xFFFFFFFFu);
    colour = colour + 3;
    EXPECT_EQ(*colour, 0xFF0000FFu);
}

// Only the linear part of the matrix mirrors: a negative bottom-right element alone (a
// projective matrix from a script) keeps the winding.
TEST_F(CombineMeshesTest, WindingFollowsTheLinearPartOnly) {
    Mesh* mesh = Triangle(0.0f, false);
    CombineInstance instance;
    instance.mesh = mesh;
    instance.transform = Identity();
    // The full 4x4 determinant is now -1 but that of the upper 3x3 part is still 1, so a test on
    // the full determinant would wrongly reverse the triangle.
    instance.transform.Get(3, 3) = -1.0f;
    std::vector<uint32_t> scratch;
    std::vector<uint16_t> output;
    uint32_t running = 0;
    AppendInstanceTriangles(scratch, instance, false, running, output);
    EXPECT_EQ(output, (std::vector<uint16_t>{0, 1, 2}));
}

} // namespace TARNWICK_TEST_UNIT
