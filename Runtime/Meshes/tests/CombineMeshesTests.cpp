// Combining meshes: winding under mirroring, default channels, sub-mesh offsets, skins and
// the refusals that leave the target alone.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Meshes/CombineMeshes.h"
#include "Meshes/Mesh.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

Matrix4x4f Identity() {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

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
        mesh->ReformatVertices(vertexCount, kVertexChannelMaskPosition |
                                                (normals ? kVertexChannelMaskNormal : 0u));
        auto p = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t i = 0; i < vertexCount; ++i, ++p)
            *p = Vector3f(x + float(i % 3), float(i / 3), 0.0f);
        if (normals) {
            auto n = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
            for (uint32_t i = 0; i < vertexCount; ++i, ++n)
                *n = Vector3f(0.0f, 0.0f, 1.0f);
        }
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
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 5, 4, 3}));
    auto n = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_EQ(n->z, 1.0f);
    n = n + 3;
    EXPECT_EQ(n->y, 1.0f); // no source normals: (0, 1, 0)
    auto p = target->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex) + 3;
    EXPECT_EQ(p->x, -10.0f);
    EXPECT_EQ(target->GetBounds().center.x, -5.0f); // x from -12 to 2
}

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
    EXPECT_EQ(target->GetSubMeshIndices(2)[0], 3);
}

TEST_F(CombineMeshesTest, SkinsMergeWithRebasedBones) {
    Mesh* a = Triangle(0.0f, false);
    Mesh* b = Triangle(1.0f, false);
    for (Mesh* m : {a, b}) {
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
    EXPECT_EQ(target->GetSkin()[3].boneIndex[0], 3);
    EXPECT_EQ(target->GetBoneCount(), 4);
    EXPECT_EQ(target->GetBoneNameHashes().size(), 4u);
}

TEST_F(CombineMeshesTest, RefusalsLeaveTheTargetAlone) {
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
        big->SetIsReadable(!c.unreadableSource);
        EngineLogCapture log;
        EXPECT_FALSE(CombineMeshes(instances, *target, true, true)) << c.what;
        EXPECT_EQ(log.CountExact(c.error), 1) << c.what;
        EXPECT_EQ(target->GetVertexCount(), 3) << c.what;
        EXPECT_EQ(target->GetIndexCount(), 3) << c.what;
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
