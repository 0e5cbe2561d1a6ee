// The cloth renderer on the headless device with real Bullet cloth: the buffer carries exactly
// the requested channels the cloth has (white where the mesh had no colours), refills only
// after a step or for new channels, the bounds and the identity world matrix, pausing with
// visibility, the byte form, and the player-loop cloth step.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Physics/ClothRenderer.h"
#include "Physics/InteractiveCloth.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Player/PlayerLoop.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "physics/PhysicsKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bit n stands for shader channel n, the numbering Asking relies on, so the masks can be compared
// directly with what GetBufferChannels and GetMissingChannels return.
constexpr std::uint32_t kPosition = 0x1, kNormal = 0x2, kColor = 0x4, kUV0 = 0x8, kUV1 = 0x10,
                        kTangent = 0x20;

// Builds a request in which each wanted channel is bound to the source of the same index. For
// kPosition | kColor = 0x5 the loop binds channels 0 and 2, and sourceMap becomes 0x5.
ChannelAssigns Asking(std::uint32_t channels) {
    ChannelAssigns assigns;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((channels & (1u << c)) != 0)
            assigns.Bind(c, c);
    assigns.sourceMap = channels;
    return assigns;
}

// Gives each test its own booted world and physics manager. Tests build a mesh with Sheet, put it
// in the scene with Drawn, advance it by hand with Step and then inspect the renderer's buffer. No
// player loop runs, so the simulation moves only when a test asks for it.
class ClothRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&MeshesModule(), &PhysicsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        // The manager is created after the world has booted and is put in the context before it
        // awakes. A failed assertion here keeps the test body from running.
        m_Manager = static_cast<PhysicsManager*>(CreateObjectFromClassID(
            PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        SetManagerInContext(kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        // The slot is emptied before the world goes, so the world's teardown runs with no physics
        // manager registered.
        SetManagerInContext(kPhysicsManager, nullptr);
        m_World.reset();
    }
    // An n x n grid 0.1 apart in the xz plane with normals and uv0, colours when asked.
    static Mesh* Sheet(int n, const std::uint32_t* color = nullptr) {
        std::vector<Vector3f> p, up;
        std::vector<Vector2f> uv;
        std::vector<std::uint32_t> idx;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                p.push_back(Vector3f(float(c) * 0.1f, 0, float(r) * 0.1f));
                uv.push_back(Vector2f(float(c), float(r)));
            }
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c) {
                // Each cell gives two triangles that share the right-down diagonal. With n = 4 and
                // i = 0 they are 0, 4, 1 and 1, 4, 5. Both wind so that their face normal points
                // to +y, in line with the vertex normals.
                const auto i = std::uint32_t(r * n + c);
                const auto right = i + 1, down = i + std::uint32_t(n);
                idx.insert(idx.end(), {i, down, right, right, down, down + 1});
            }
        up.assign(p.size(), Vector3f(0, 1, 0));
        auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        EXPECT_TRUE(mesh->SetVertices(p.data(), int(p.size())));
        EXPECT_TRUE(mesh->SetNormals(up.data(), int(up.size())));
        EXPECT_TRUE(mesh->SetUV(0, uv.data(), int(uv.size())));
        // Without a colour the mesh gets no colour channel at all, which is the case where the
        // renderer has to fill in white.
        if (color != nullptr) {
            std::vector<std::uint32_t> colors(p.size(), *color);
            EXPECT_TRUE(mesh->SetColors32(colors.data(), int(colors.size())));
        }
        EXPECT_TRUE(mesh->SetTriangles(idx.data(), int(idx.size()), 0, kMeshTopologyTriangles));
        return mesh;
    }
    // A cloth and its renderer on one game object at `at`; the renderer brings the cloth.
    static ClothRenderer* Drawn(Mesh* mesh, const Vector3f& at) {
        GameObject* go = CreateGameObject("cloth", "Transform", nullptr);
        // The position is set before the cloth is built, because the cloth's vertices are kept in
        // world space from then on.
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(at);
        auto* renderer =
            static_cast<ClothRenderer*>(AddComponentByName(*go, "ClothRenderer", nullptr));
        InteractiveCloth* cloth = ClothOf(renderer);
        if (cloth == nullptr)
            return renderer;
        // The mesh has to be known before AwakeFromLoad, which is the call that builds the
        // simulated cloth from it.
        cloth->SetMesh(mesh->GetInstanceID());
        cloth->AwakeFromLoad(kDefaultAwakeFromLoad);
        return renderer;
    }
    static InteractiveCloth* ClothOf(ClothRenderer* renderer) {
        return static_cast<InteractiveCloth*>(
            renderer->GetGameObjectPtr()->QueryComponentExactClass(InteractiveCloth::kClassID));
    }
    // Runs the cloth's own fixed update before the manager's, n times. It does not take the
    // results over into the cloth: they wait in the kit's receive arrays until a draw collects
    // them, and the refill test depends on that.
    void Step(InteractiveCloth* cloth, int n) {
        for (int i = 0; i < n; ++i) {
            cloth->FixedUpdate();
            m_Manager->FixedUpdate();
        }
    }
    // The cast is unchecked and counts on the headless device handing out buffers of this kind.
    static const BufferedVBO& Buffer(ClothRenderer* renderer) {
        return *static_cast<const BufferedVBO*>(renderer->GetVertexBuffer());
    }
    // The counter runs for the whole frame, so tests compare its value before and after a draw
    // instead of expecting a fixed number.
    static int DrawCalls() { return GetGfxDevice().GetFrameStats().drawCalls; }

    std::unique_ptr<EngineWorld> m_World;
    PhysicsManager* m_Manager = nullptr;
};

TEST_F(ClothRendererTest, TheRendererBringsItsClothAndStartsPausingWhenHidden) {
    ClothRenderer* renderer = Drawn(Sheet(3), Vector3f(0, 0, 0));
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(ClothOf(renderer), nullptr);
    EXPECT_TRUE(renderer->GetPauseWhenNotVisible());
    ASSERT_NE(renderer->GetVertexBuffer(), nullptr);
    EXPECT_EQ(renderer->GetVertexBuffer()->GetStreamMode(0), 2);
    // The buffer exists from the start but carries no channels until the first Render fills it.
    EXPECT_EQ(renderer->GetBufferChannels(), 0u);
    EXPECT_EQ(renderer->GetWorldMatrix().m_Data[12], 0.0f);
}

TEST_F(ClothRendererTest, TheBufferHoldsTheRequestedChannelsTheClothHas) {
    ClothRenderer* renderer = Drawn(Sheet(4), Vector3f(1, 2, 3));
    InteractiveCloth* cloth = ClothOf(renderer);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    Step(cloth, 5);
    const int before = DrawCalls();
    renderer->Render(0, Asking(kPosition | kNormal | kColor | kUV0 | kUV1 | kTangent));
    EXPECT_EQ(DrawCalls(), before + 1);
    // No second uv set and no tangents in the mesh: reported, not written.
    EXPECT_EQ(renderer->GetBufferChannels(), kPosition | kNormal | kColor | kUV0);
    EXPECT_EQ(renderer->GetMissingChannels(), kUV1 | kTangent);
    // The draw took over the vertices the steps had delivered, which sets the pending count back
    // to zero.
    EXPECT_EQ(cloth->GetKitVertexCount(), 0u);
    const BufferedVBO& vbo = Buffer(renderer);
    ASSERT_EQ(vbo.GetBufferedVertexCount(), 16);
    int stride = 0;
    const std::uint8_t* p = vbo.GetChannelDataAndStride(kShaderChannelVertex, stride);
    ASSERT_NE(p, nullptr);
    // Channels are interleaved per vertex: position 12, normal 12, colour 4 and uv 8 bytes make
    // 36. The two missing channels take up no room.
    EXPECT_EQ(stride, 12 + 12 + 4 + 8);
    int colorStride = 0;
    const std::uint8_t* c = vbo.GetChannelDataAndStride(kShaderChannelColor, colorStride);
    int uvStride = 0;
    const std::uint8_t* uv = vbo.GetChannelDataAndStride(kShaderChannelTexCoord0, uvStride);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(uv, nullptr);
    // Colour follows position and normal, 12 + 12 = 24, and uv follows the 4 bytes of colour at
    // 28.
    EXPECT_EQ(c - p, 24);
    EXPECT_EQ(uv - p, 28);
    for (int i = 0; i < 16; ++i) {
        Vector3f at;
        std::memcpy(&at, p + i * stride, 12);
        EXPECT_EQ(at.x, cloth->GetPositions()[std::uint32_t(i)].x) << i;
        EXPECT_EQ(at.y, cloth->GetPositions()[std::uint32_t(i)].y) << i;
        std::uint32_t color = 0;
        std::memcpy(&color, c + i * stride, 4);
        EXPECT_EQ(color, 0xFFFFFFFFu) << i; // no colours in the mesh: opaque white
        // Only u is read. Sheet stores the column there, so vertex 6 of the 4 x 4 grid, in row 1
        // and column 2, must give 2.
        float u = -1;
        std::memcpy(&u, uv + i * stride, 4);
        EXPECT_EQ(u, float(i % 4)) << i;
    }
    // The cloth fell five steps from y = 2 in world space.
    EXPECT_LT(cloth->GetPositions()[0].y, 2.0f);
    // Gravity does not move the sheet sideways, so vertex 0 keeps the x of its game object.
    EXPECT_NEAR(cloth->GetPositions()[0].x, 1.0f, 1e-4f);
    const auto* nullVBO = static_cast<const NullVBO*>(renderer->GetVertexBuffer());
    EXPECT_EQ(nullVBO->GetIndices().size(), std::size_t(cloth->GetRenderIndexCount()));
    // A 4 x 4 grid has 3 x 3 = 9 cells of six indices each, 54 in all.
    EXPECT_EQ(nullVBO->GetIndices().size(), 9u * 6u);
}

TEST_F(ClothRendererTest, AMeshColourIsKept) {
    // Any value other than opaque white will do here, since white is what the renderer writes when
    // the mesh has no colours.
    const std::uint32_t red = 0xFF0000FFu;
    ClothRenderer* renderer = Drawn(Sheet(3, &red), Vector3f(0, 0, 0));
    renderer->Render(0, Asking(kPosition | kColor));
    EXPECT_EQ(renderer->GetBufferChannels(), kPosition | kColor);
    EXPECT_EQ(renderer->GetMissingChannels(), 0u);
    int stride = 0;
    const std::uint8_t* c = Buffer(renderer).GetChannelDataAndStride(kShaderChannelColor, stride);
    ASSERT_NE(c, nullptr);
    // Without normals a vertex is 12 bytes of position and 4 of colour.
    EXPECT_EQ(stride, 16);
    std::uint32_t color = 0;
    // Vertex 4 is the middle of the 3 x 3 sheet, 4 * 16 = 64 bytes past the first colour.
    std::memcpy(&color, c + 4 * stride, 4);
    EXPECT_EQ(color, red);
}

TEST_F(ClothRendererTest, DrawsWithoutAStepReuseTheBufferAndAStepRefillsIt) {
    ClothRenderer* renderer = Drawn(Sheet(4), Vector3f(0, 2, 0));
    InteractiveCloth* cloth = ClothOf(renderer);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    renderer->Render(0, Asking(kPosition | kNormal));
    const AABB first = renderer->GetBounds();
    // The bytes are copied, since a later refill would write over the buffer they come from.
    const std::vector<std::uint8_t> bytes(Buffer(renderer).GetBufferedData(),
                                          Buffer(renderer).GetBufferedData() +
                                              Buffer(renderer).GetBufferedDataSize());
    // Fewer channels and no step: the buffer and the cloth stay as they are.
    renderer->Render(0, Asking(kPosition));
    // The narrower draw before this one left both channels in the buffer, so asking for normals
    // again is not a request for new channels.
    renderer->Render(0, Asking(kPosition | kNormal));
    EXPECT_EQ(renderer->GetBufferChannels(), kPosition | kNormal);
    EXPECT_EQ(std::vector<std::uint8_t>(Buffer(renderer).GetBufferedData(),
                                        Buffer(renderer).GetBufferedData() +
                                            Buffer(renderer).GetBufferedDataSize()),
              bytes);
    // A step delivers new vertices; they reach the cloth only when the renderer draws.
    Step(cloth, 10);
    // This is still the height from before the ten steps, because no draw has taken their results
    // over yet.
    const float yBefore = cloth->GetPositions()[0].y;
    EXPECT_EQ(cloth->GetKitVertexCount(), 16u);
    // The bounds lag in the same way as the positions and move only with the next draw.
    EXPECT_EQ(renderer->GetBounds().center.y, first.center.y);
    renderer->Render(0, Asking(kPosition | kNormal));
    EXPECT_EQ(cloth->GetKitVertexCount(), 0u);
    EXPECT_LT(cloth->GetPositions()[0].y, yBefore);
    EXPECT_LT(renderer->GetBounds().center.y, first.center.y);
    int stride = 0;
    const std::uint8_t* p = Buffer(renderer).GetChannelDataAndStride(kShaderChannelVertex, stride);
    float y = 0;
    // Skips the 4 bytes of x to read y of vertex 0.
    std::memcpy(&y, p + 4, 4);
    EXPECT_EQ(y, cloth->GetPositions()[0].y);
}

TEST_F(ClothRendererTest, BoundsAreWorldSpaceAndTheMatrixIsTheIdentity) {
    ClothRenderer* renderer = Drawn(Sheet(4), Vector3f(1, 2, 3));
    InteractiveCloth* cloth = ClothOf(renderer);
    Step(cloth, 3);
    // The steps moved the vertices but not the transform, so the dirty mark is set by hand before
    // the world box is read. No Render comes first, yet the box must already show the fall.
    renderer->SetTransformDirty();
    const AABB& world = renderer->GetWorldAABB();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are in world space already. The game object stands at (1, 2, 3), and a matrix
    // carrying that offset would move the sheet a second time.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(renderer->GetWorldMatrix().m_Data[i], identity.m_Data[i]);
    // The sheet spans x 1..1.3 and z 3..3.3 and has fallen a little below y = 2.
    EXPECT_NEAR(world.center.x, 1.15f, 1e-3f);
    // Extents are half sizes: a width of 0.3 gives 0.15, around a centre of 1 + 0.15.
    EXPECT_NEAR(world.extent.x, 0.15f, 1e-3f);
    EXPECT_NEAR(world.center.z, 3.15f, 1e-3f);
    EXPECT_LT(world.center.y, 2.0f);
    for (std::uint32_t i = 0; i < cloth->GetSimulatedVertexCount(); ++i) {
        const Vector3f& v = cloth->GetPositions()[i];
        // The small allowance covers rounding, as centre and extent are each rounded when made
        // from the lowest and highest corner.
        EXPECT_LE(std::fabs(v.y - world.center.y), world.extent.y + 1e-6f);
    }
    // Local bounds: the same box relative to the game object.
    const AABB& local = renderer->GetBaseData().localAABB;
    // The game object's position is taken off the world box: 1.15 - 1 in x and 3.15 - 3 in z both
    // leave 0.15.
    EXPECT_NEAR(local.center.x, 0.15f, 1e-3f);
    EXPECT_NEAR(local.center.y, world.center.y - 2.0f, 1e-4f);
    EXPECT_NEAR(local.center.z, 0.15f, 1e-3f);
}

TEST_F(ClothRendererTest, HidingPausesTheClothOnlyWhenAsked) {
    ClothRenderer* renderer = Drawn(Sheet(3), Vector3f(0, 0, 0));
    InteractiveCloth* cloth = ClothOf(renderer);
    physkit::Cloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    renderer->BecameInvisible();
    // A repeated notice must not add a second pause. If it did, the single BecameVisible below
    // would leave the cloth asleep.
    renderer->BecameInvisible();
    EXPECT_TRUE(renderer->IsPaused());
    EXPECT_EQ(cloth->GetPauseCount(), 1);
    EXPECT_TRUE(kit->IsSleeping());
    renderer->BecameVisible();
    EXPECT_FALSE(renderer->IsPaused());
    EXPECT_EQ(cloth->GetPauseCount(), 0);
    EXPECT_FALSE(kit->IsSleeping());
    // Not pausing: a hidden cloth keeps simulating.
    renderer->SetPauseWhenNotVisible(false);
    renderer->BecameInvisible();
    EXPECT_FALSE(renderer->IsPaused());
    EXPECT_EQ(cloth->GetPauseCount(), 0);
    const float y = cloth->GetPositions()[0].y;
    Step(cloth, 5);
    // The draw is what brings the stepped heights into GetPositions; without it the comparison
    // would see the old value.
    renderer->Render(0, Asking(kPosition));
    EXPECT_LT(cloth->GetPositions()[0].y, y);
}

TEST_F(ClothRendererTest, NothingIsDrawnWithoutAClothOrVertices) {
    ClothRenderer* renderer = Drawn(Sheet(3), Vector3f(0, 0, 0));
    ClothOf(renderer)->SetMesh(0);
    ClothOf(renderer)->ReleaseCloth();
    // A cloth never built from a mesh has no vertices.
    GameObject* go = CreateGameObject("empty", "Transform", nullptr);
    // Adding the renderer brings a cloth along, but this one is never given a mesh.
    auto* empty = static_cast<ClothRenderer*>(AddComponentByName(*go, "ClothRenderer", nullptr));
    ASSERT_NE(empty, nullptr);
    const int before = DrawCalls();
    empty->Render(0, Asking(kPosition));
    EXPECT_EQ(DrawCalls(), before);
    EXPECT_EQ(empty->GetBufferChannels(), 0u);
    empty->SetTransformDirty();
    // With no vertices to enclose, the world box collapses to zero size.
    EXPECT_EQ(empty->GetWorldAABB().extent.x, 0.0f);
}

TEST_F(ClothRendererTest, TheByteFormEndsWithThePauseFlag) {
    ClothRenderer* renderer = Drawn(Sheet(3), Vector3f(0, 0, 0));
    auto bytesOf = [&] {
        std::vector<std::uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        renderer->TransferWrite(write);
        // The cached writer is completed before the vector is returned, so that the bytes it holds
        // have reached the sink.
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    };
    const std::vector<std::uint8_t> on = bytesOf();
    renderer->SetPauseWhenNotVisible(false);
    const std::vector<std::uint8_t> off = bytesOf();
    // Equal lengths are asserted first because the three-iterator std::equal below reads as many
    // bytes from off as it is given from on.
    ASSERT_EQ(on.size(), off.size());
    EXPECT_EQ(on.back(), 1);
    EXPECT_EQ(off.back(), 0);
    // Everything ahead of the last byte must stay the same, so the flag is the only thing the
    // setter changes in the stream.
    EXPECT_TRUE(std::equal(on.begin(), on.end() - 1, off.begin()));
    renderer->Reset();
    EXPECT_TRUE(renderer->GetPauseWhenNotVisible());
}

TEST_F(ClothRendererTest, TheLoopsClothStepSmoothsTheFrameTime) {
    EXPECT_NE(GetPlayerLoopCallbacks().slots[kPhysicsCloth], nullptr);
    m_Manager->UpdateClothAt(0.02f);
    // The first step has no earlier value to blend with and is taken as it is.
    EXPECT_EQ(m_Manager->GetSmoothedClothDeltaTime(), 0.02f);
    m_Manager->UpdateClothAt(0.04f);
    // Later steps move the smoothed time by a hundredth of the difference: 0.02 + 0.01 * (0.04 -
    // 0.02) = 0.0202.
    EXPECT_NEAR(m_Manager->GetSmoothedClothDeltaTime(), 0.0202f, 1e-7f);
}

} // namespace
