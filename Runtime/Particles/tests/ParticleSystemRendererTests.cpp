// Particle renderers: quad corners, colours, texture-sheet coordinates and normals of each
// mode, the size limit, sorting, batches of at most 5333 particles, renderer-less children,
// validation, bounds and the serialized form.
#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Particles/ParticlesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Draws small particle systems with known positions, sizes and colours on a recording device, then
// compares the vertices, chunk requests and draw counts with values worked out by hand. The
// fixture tests go through a live renderer: the world's service hooks create and delete the device
// held in this pointer, and SetUp supplies the current camera that drawing needs. The
// ParticleQuads and ParticleSorting tests need neither, as they call the quad and sort functions
// directly on arrays they fill themselves.
RecordingGfxDevice* g_Device = nullptr;

// The colour MakeSystem gives to its particles. Tests that must tell two systems or particles
// apart give one of them another value.
constexpr std::uint32_t kRed = 0xFF0000FFu;

class ParticleRendererTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &ParticlesModule()};
        // The hooks capture nothing and share the device through g_Device. One device fills both
        // slots, so a call made through either is recorded in the same list.
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        // Both slots are cleared before the delete, so neither is left pointing at a destroyed
        // device.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }

    void SetUp() override {
        EngineWorldTest::SetUp();
        // A camera at the origin looking down -z; the device's view is the identity.
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        m_Camera->SetFar(1000.0f);
        GetRenderManager().SetCurrentCamera(m_Camera);
        // With the camera at the origin and an identity view, camera space equals world space, so
        // expected corners can be read off the particle positions directly.
        g_Device->SetViewMatrix(kIdentity);
    }
    // The render manager lets go of the camera before the world that holds it is torn down.
    void TearDown() override {
        GetRenderManager().SetCurrentCamera(nullptr);
        EngineWorldTest::TearDown();
    }

    // A system with `count` particles at (0, 0, -10) of size 2, paused, in world space unless
    // asked otherwise, with a renderer when `withRenderer`.
    ParticleSystem* MakeSystem(std::uint32_t count, bool withRenderer = true,
                               GameObject* parent = nullptr) {
        // The system brings its renderer; one without is a system whose renderer was taken off.
        GameObject* go = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
        // Must happen before anyone asks for the renderer: RendererOf gives null for such a
        // system.
        if (!withRenderer)
            DestroyObjectHighLevel(go->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
        if (parent != nullptr)
            static_cast<Transform*>(go->GetTransformComponent())
                ->SetParent(static_cast<Transform*>(parent->GetTransformComponent()));
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        // A new system plays from its awake. It is paused and emptied first, so the arrays below
        // hold nothing but the particles placed by hand.
        system->Pause();
        system->Clear(false);
        system->GetSettings().moveWithTransform = false;
        ParticleArrays& p = system->GetParticles();
        // Sizes the arrays together, after which each one is written for each particle, so no test
        // depends on what Resize leaves in new elements.
        p.Resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            p.position[i] = Vector3f(0, 0, -10);
            p.velocity[i] = Vector3f(0, 0, 0);
            p.animatedVelocity[i] = Vector3f(0, 0, 0);
            p.rotation[i] = 0.0f;
            p.size[i] = 2.0f;
            p.color[i] = kRed;
            p.randomSeed[i] = i;
            // Lifetime is what remains of startLifetime, so equal values give an age of zero.
            p.lifetime[i] = 1.0f;
            p.startLifetime[i] = 1.0f;
        }
        return system;
    }
    static ParticleSystemRenderer* RendererOf(ParticleSystem& system) {
        return static_cast<ParticleSystemRenderer*>(
            system.GetGameObjectPtr()->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
    }
    // Just the position is bound, yet the buffers still hold whole ParticleVertex records, as the
    // stride of 52 bytes in the first test shows.
    static ChannelAssigns Channels() {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, 0);
        return channels;
    }
    // Returns a copy of the most recent chunk only. After a draw that needed several chunks, the
    // earlier ones can be checked just by their requests.
    static std::vector<ParticleVertex> LastVertices() {
        const NullDynamicVBO& vbo = g_Device->GetNullDynamicVBO();
        std::vector<ParticleVertex> out(vbo.GetLastVertexCount());
        std::memcpy(out.data(), vbo.GetVertexData(), out.size() * sizeof(ParticleVertex));
        return out;
    }
    // The second number in each request is the vertex count, four per particle, so two particles
    // ask for 8.
    static std::vector<std::string> ChunkRequests() {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : g_Device->CallsNamed("GetChunk"))
            out.push_back(call.arguments);
        return out;
    }
    // An identity matrix leaves positions as they are. The item merely points at the renderer,
    // which has to outlive it.
    static BatchItem Item(ParticleSystemRenderer& renderer) {
        BatchItem item{};
        std::memcpy(item.matrix, kIdentity, sizeof(kIdentity));
        item.renderer = &renderer;
        return item;
    }

    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Camera* m_Camera = nullptr;
};

void ExpectVector(const Vector3f& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

TEST_F(ParticleRendererTest, BillboardIsASquareOfItsSizeDrawnWithAnIdentityView) {
    ParticleSystem* system = MakeSystem(2);
    // A quarter turn, pi / 2. The particle is also moved to x = 3, so its corner 0 goes from (2,
    // 1) to (4, 1).
    system->GetParticles().rotation[1] = 1.5707964f;
    system->GetParticles().position[1] = Vector3f(3, 0, -10);
    // SetUp has already recorded a SetViewMatrix call. Clearing the list makes the count further
    // down cover this draw alone.
    g_Device->ClearCalls();
    RendererOf(*system)->Render(0, Channels());
    ASSERT_EQ(ChunkRequests(), std::vector<std::string>{"47, 8, 0, 6"});
    ASSERT_EQ(g_Device->GetNullDynamicVBO().GetLastStride(), 52u);
    const std::vector<ParticleVertex> v = LastVertices();
    ASSERT_EQ(v.size(), 8u);
    // Top-left, top-right, bottom-right, bottom-left; uv (0,1), (1,1), (1,0), (0,0).
    ExpectVector(v[0].position, -1, 1, -10, "corner 0");
    ExpectVector(v[1].position, 1, 1, -10, "corner 1");
    ExpectVector(v[2].position, 1, -1, -10, "corner 2");
    ExpectVector(v[3].position, -1, -1, -10, "corner 3");
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].color, kRed);
        EXPECT_EQ(v[k].uv[0], uv[k][0]);
        EXPECT_EQ(v[k].uv[1], uv[k][1]);
        // Without a texture sheet the second coordinate pair in the tangent repeats the first, and
        // the blend between them in tangent[2] is 0.
        EXPECT_EQ(v[k].tangent[0], uv[k][0]);
        EXPECT_EQ(v[k].tangent[2], 0.0f);
        // Normal direction 1: every normal faces the camera.
        ExpectVector(v[k].normal, 0, 0, 1, "normal");
    }
    // A quarter turn moves corner 0 to the top-right.
    ExpectVector(v[4].position, 4, 1, -10, "turned corner 0");
    // The view was the identity for the draw and is restored after it.
    const std::vector<RecordedGfxCall> views = g_Device->CallsNamed("SetViewMatrix");
    // At least one call to set the identity and one to put the old view back.
    EXPECT_GE(views.size(), 2u);
    EXPECT_EQ(g_Device->Count("DrawChunk"), 1);
}

TEST_F(ParticleRendererTest, NormalDirectionZeroBendsNormalsOutThroughTheCorners) {
    ParticleSystem* system = MakeSystem(1);
    RendererOf(*system)->SetNormalDirection(0.0f);
    RendererOf(*system)->Render(0, Channels());
    const std::vector<ParticleVertex> v = LastVertices();
    ASSERT_EQ(v.size(), 4u);
    // One over the square root of 2: corner 0 lies at (-1, 1) from the centre, which has a length
    // of sqrt(2) and normalises to (-k, k).
    const float k = 0.7071068f;
    ExpectVector(v[0].normal, -k, k, 0, "corner 0");
    ExpectVector(v[2].normal, k, -k, 0, "corner 2");
}

TEST_F(ParticleRendererTest, SizeIsLimitedToAFractionOfTheViewWidth) {
    ParticleSystem* system = MakeSystem(1);
    system->GetParticles().size[0] = 100.0f;
    // In an orthographic view the width does not grow with distance, so the limit can be taken
    // from the far plane although the particle is at z = -10.
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(5.0f);
    const float width = m_Camera->GetFarPlaneWorldWidth();
    ASSERT_GT(width, 0.0f);
    // Makes sure that the limit really applies. With a view wide enough for a size of 100, the
    // last check would not test any clamping.
    ASSERT_LT(width * 0.5f, 100.0f);
    RendererOf(*system)->Render(0, Channels());
    const std::vector<ParticleVertex> v = LastVertices();
    ASSERT_EQ(v.size(), 4u);
    // The factor is the renderer's maximum particle size, which this test leaves at its default of
    // 0.5.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, width * 0.5f, 1e-3f);
}

TEST_F(ParticleRendererTest, StretchedParticlesFollowTheirVelocity) {
    ParticleSystem* system = MakeSystem(2);
    ParticleSystemRenderer* renderer = RendererOf(*system);
    renderer->SetRenderMode(ParticleSystemRenderer::kStretched);
    renderer->SetLengthScale(2.0f);
    renderer->SetVelocityScale(0.5f);
    // The second particle moves along +y at 4 units a second.
    system->GetParticles().velocity[1] = Vector3f(0, 4, 0);
    renderer->Render(0, Channels());
    const std::vector<ParticleVertex> v = LastVertices();
    ASSERT_EQ(v.size(), 8u);
    // At rest: a segment of the particle's size along the camera's x axis, no area.
    ExpectVector(v[0].position, 1, 0, -10, "rest 0");
    ExpectVector(v[1].position, 1, 0, -10, "rest 1");
    ExpectVector(v[2].position, -1, 0, -10, "rest 2");
    ExpectVector(v[3].position, -1, 0, -10, "rest 3");
    // Moving: the tail trails by v x (0.5 + 2 x 2 / 4) = 6 units below the head.
    EXPECT_NEAR(v[4].position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v[5].position.y, -6.0f, 1e-4f);
    // Vertices 4 and 7 are the two head corners, one particle size apart across the direction of
    // flight. The absolute value is taken because either may be on the left.
    EXPECT_NEAR(std::fabs(v[4].position.x - v[7].position.x), 2.0f, 1e-4f);
}

TEST_F(ParticleRendererTest, StretchedParticlesWidenTheSystemsBoundsToTheirTails) {
    ParticleSystem* system = MakeSystem(1);
    system->ComputeSupportsProcedural();
    ParticleSystemRenderer* renderer = RendererOf(*system);
    renderer->SetRenderMode(ParticleSystemRenderer::kStretched);
    renderer->SetVelocityScale(0.5f);
    renderer->SetLengthScale(2.0f);
    system->GetParticles().velocity[0] = Vector3f(0, 4, 0);
    // Called before each UpdateBounds and again after the render mode changes below, so that the
    // bounds are worked out for the mode now set.
    system->PrepareUpdate(0.02f, false);
    system->UpdateBounds();
    const ParticleSystemRuntime& rt = system->GetRuntime();
    // The particle flies towards +y, so its tail lies on the -y side and the upper bound shows the
    // bare margin around a particle at 0.
    const float margin = rt.boundsMax.y; // the particle sits at y = 0
    EXPECT_GT(margin, 0.0f);
    // The tail is 4 x (0.5 + 2 x 2 / 4) = 6 units long, and the same margin is added below its
    // end.
    EXPECT_NEAR(rt.boundsMin.y, -6.0f - margin, 1e-4f);
    // A billboard's bounds hold only the particle.
    renderer->SetRenderMode(ParticleSystemRenderer::kBillboard);
    system->PrepareUpdate(0.02f, false);
    system->UpdateBounds();
    EXPECT_NEAR(system->GetRuntime().boundsMin.y, -margin, 1e-4f);
}

TEST_F(ParticleRendererTest, HorizontalQuadsLieInTheWorldsGroundPlane) {
    ParticleSystem* system = MakeSystem(1);
    RendererOf(*system)->SetRenderMode(ParticleSystemRenderer::kHorizontal);
    RendererOf(*system)->Render(0, Channels());
    const std::vector<ParticleVertex> v = LastVertices();
    ASSERT_EQ(v.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The particle sits at y = 0, and a quad in the ground plane keeps that height at each
        // corner.
        EXPECT_NEAR(v[k].position.y, 0.0f, 1e-5f);
        // The corners lie h = 1 from the centre, so the side is sqrt(2).
        const Vector3f d = v[k].position - Vector3f(0, 0, -10);
        EXPECT_NEAR(Magnitude(d), 1.0f, 1e-5f);
        ExpectVector(v[k].normal, 0, 1, 0, "normal");
    }
}

TEST(ParticleQuads, TextureSheetFramesPickThisAndTheNextTile) {
    ParticleArrays particles;
    particles.Resize(1);
    particles.position[0] = Vector3f(0, 0, -5);
    particles.velocity[0] = particles.animatedVelocity[0] = Vector3f(0, 0, 0);
    particles.rotation[0] = 0.0f;
    ParticleRenderData data;
    // The Uninitialized resizes leave the elements without values, so colour, size and frame are
    // each written before the quads are made.
    data.color.ResizeUninitialized(1);
    data.size.ResizeUninitialized(1);
    data.frame.ResizeUninitialized(1);
    data.color[0] = 0x11223344u;
    data.size[0] = 1.0f;
    data.frame[0] = 0.3f; // of 4 tiles: tile 1 blended 0.2 towards tile 2
    ParticleRenderParams params;
    params.particleToCamera.SetIdentity();
    params.cameraToWorldRot.SetIdentity();
    // Far above the particle's size of 1, so the size limit does not change the quad.
    params.maxSizeConstant = 100.0f;
    params.tilesX = params.tilesY = 2;
    // These values are set by hand and have to agree: the count is 2 x 2 tiles, and each inverse
    // is the share of the sheet one tile takes, 1 / 2.
    params.tileCount = 4.0f;
    params.invTilesX = params.invTilesY = 0.5f;
    params.hasFrames = true;
    ParticleVertex v[4];
    GenerateParticleQuads(params, particles, data, 0, 1, v);
    // Tile 1: column 1 of the top row; tile 2: column 0 of the bottom row.
    const float uv[4][2] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}};
    const float next[4][2] = {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].uv[0], uv[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].uv[1], uv[k][1]) << k;
        // The tangent carries the coordinates of the following tile in its first two parts and the
        // blend towards it in the third: 0.3 x 4 = 1.2, so tile 1 and 0.2 of the way to tile 2.
        EXPECT_FLOAT_EQ(v[k].tangent[0], next[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].tangent[1], next[k][1]) << k;
        EXPECT_NEAR(v[k].tangent[2], 0.2f, 1e-5f) << k;
        EXPECT_EQ(v[k].tangent[3], 0.0f);
        EXPECT_EQ(v[k].color, 0x11223344u);
    }
}

// A sheet of 65536 x 65536 tiles counts past an int: half-way is tile 2^31, the first column of
// row 32768, below the sheet's middle.
TEST(ParticleQuads, SheetsOfMoreTilesThanAnIntCountsKeepTheirRows) {
    ParticleArrays particles;
    particles.Resize(1);
    particles.position[0] = Vector3f(0, 0, -5);
    particles.velocity[0] = particles.animatedVelocity[0] = Vector3f(0, 0, 0);
    particles.rotation[0] = 0.0f;
    ParticleRenderData data;
    data.color.ResizeUninitialized(1);
    data.size.ResizeUninitialized(1);
    data.frame.ResizeUninitialized(1);
    data.color[0] = 0xFFFFFFFFu;
    data.size[0] = 1.0f;
    data.frame[0] = 0.5f;
    ParticleRenderParams params;
    params.particleToCamera.SetIdentity();
    params.cameraToWorldRot.SetIdentity();
    params.maxSizeConstant = 100.0f;
    params.tilesX = params.tilesY = 65536;
    // Multiplied as floats, because 65536 x 65536 is 2^32 and does not fit an int. Powers of two
    // keep the product exact.
    params.tileCount = 65536.0f * 65536.0f;
    params.invTilesX = params.invTilesY = 1.0f / 65536.0f;
    params.hasFrames = true;
    ParticleVertex v[4];
    GenerateParticleQuads(params, particles, data, 0, 1, v);
    const float step = 1.0f / 65536.0f;
    // Rows count down from the top, so row 32768 ends 32769 steps below 1, which is 0.5 minus one
    // step. Tile 2^31 is the first value past the largest int, so an index held in an int would
    // land elsewhere.
    const float bottom = 0.5f - step;
    const float uv[4][2] = {
        {0.0f, bottom + step}, {step, bottom + step}, {step, bottom}, {0.0f, bottom}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].uv[0], uv[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].uv[1], uv[k][1]) << k;
    }
}

// The input ages are 0.5, 0.1 and 0.3, so each sorting mode has to move something, and kSortNone
// has to return the input order untouched.
TEST(ParticleSorting, ModesOrderByDepthAndAge) {
    struct Case {
        int mode;
        std::vector<float> expected; // the ages in draw order
    };
    const Case cases[] = {
        {ParticleSystemRenderer::kSortYoungestFirst, {0.1f, 0.3f, 0.5f}},
        {ParticleSystemRenderer::kSortOldestFirst, {0.5f, 0.3f, 0.1f}},
        // Depth: the particles stand at z = -age x 10, so the farthest is the oldest.
        {ParticleSystemRenderer::kSortDistance, {0.5f, 0.3f, 0.1f}},
        {ParticleSystemRenderer::kSortNone, {0.5f, 0.1f, 0.3f}},
    };
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const Case& c : cases) {
        ParticleArrays p;
        const float ages[3] = {0.5f, 0.1f, 0.3f};
        p.Resize(3);
        ParticleRenderData data;
        data.color.ResizeUninitialized(3);
        data.size.ResizeUninitialized(3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            p.startLifetime[i] = 1.0f;
            // The sort sees age as startLifetime minus lifetime, so an age of 0.3 is stored as 0.7
            // remaining out of 1.
            p.lifetime[i] = 1.0f - ages[i];
            p.position[i] = Vector3f(0, 0, -10.0f * ages[i]);
            // The size repeats the age. That lets the loop below see whether the render data was
            // moved together with its particle.
            data.size[i] = ages[i];
        }
        // The render data is optional: the other sorting tests pass null and sort the particle
        // arrays alone.
        SortParticlesForRender(c.mode, identity, p, &data);
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(p.startLifetime[i] - p.lifetime[i], c.expected[i], 1e-6f) << c.mode;
            EXPECT_FLOAT_EQ(data.size[i], c.expected[i]) << "render data moves along";
        }
    }
}

// An age whose key lies past the 32-bit range sorts at the range's end, not wrapped around.
TEST(ParticleSorting, KeysBeyondTheIntegerRangeSaturate) {
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleArrays p;
    const float ages[3] = {1.0e6f, 0.5f, 2.0e6f};
    p.Resize(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        p.startLifetime[i] = ages[i];
        // With nothing left to live, the age equals startLifetime, so the start lifetimes alone
        // show the order after the sort.
        p.lifetime[i] = 0.0f;
        p.position[i] = Vector3f(0, 0, -1);
    }
    SortParticlesForRender(ParticleSystemRenderer::kSortYoungestFirst, identity, p, nullptr);
    EXPECT_FLOAT_EQ(p.startLifetime[0], 0.5f);
    // The two large ages may end up with the same saturated key, so their order between themselves
    // is left open. What counts is that both come after 0.5.
    EXPECT_GE(p.startLifetime[1], 1.0e6f);
    EXPECT_GE(p.startLifetime[2], 1.0e6f);
}

// A particle flying straight along the line of sight has no side direction from the cross
// product: its quad takes the camera's x axis, every corner a finite point.
TEST(ParticleQuads, AStretchedParticleAlongTheViewKeepsFiniteCorners) {
    ParticleArrays particles;
    particles.Resize(1);
    particles.position[0] = Vector3f(0, 0, -5);
    // The particle sits on the z axis and flies along it, so its velocity is parallel to the line
    // of sight and their cross product is zero. Normalising that would give corners that are not
    // finite.
    particles.velocity[0] = Vector3f(0, 0, 3);
    particles.animatedVelocity[0] = Vector3f(0, 0, 0);
    particles.rotation[0] = 0.0f;
    ParticleRenderData data;
    data.color.ResizeUninitialized(1);
    data.size.ResizeUninitialized(1);
    data.color[0] = 0xFFFFFFFFu;
    data.size[0] = 2.0f;
    ParticleRenderParams params;
    params.renderMode = ParticleSystemRenderer::kStretched;
    params.particleToCamera.SetIdentity();
    params.cameraToWorldRot.SetIdentity();
    params.maxSizeConstant = 100.0f;
    // The length term divides by the speed, here 1 x 2 / 3, so the tail is as long as the particle
    // is large whatever the speed.
    params.lengthScale = 1.0f;
    ParticleVertex v[4];
    GenerateParticleQuads(params, particles, data, 0, 1, v);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(std::isfinite(v[k].position.x) && std::isfinite(v[k].position.y) &&
                    std::isfinite(v[k].position.z))
            << k;
        EXPECT_TRUE(std::isfinite(v[k].normal.x) && std::isfinite(v[k].normal.y)) << k;
    }
    // Half the size of 2 to each side along the camera's x axis, which stands in for the missing
    // side direction.
    EXPECT_NEAR(v[0].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v[3].position.x, -1.0f, 1e-5f);
    // The tail trails the head by the velocity times (0 + 1 x 2 / 3): 2 units towards -z.
    EXPECT_NEAR(v[1].position.z, -7.0f, 1e-4f);
}

TEST(ParticleSorting, LargeSetsAreSortedToo) {
    // More particles than the sort keeps on the stack, in a scrambled order.
    const std::uint32_t n = 1000;
    ParticleArrays p;
    p.Resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        p.startLifetime[i] = 10.0f;
        // 7919 and 1000 share no factor, so i x 7919 modulo 1000 hits each value from 0 to 999
        // once. Particle 1 gets 919, an age of 0.919.
        p.lifetime[i] = 10.0f - float((i * 7919u) % n) * 0.001f;
        p.position[i] = Vector3f(0, 0, 0);
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    SortParticlesForRender(ParticleSystemRenderer::kSortYoungestFirst, identity, p, nullptr);
    // After sorting, position i must hold age i x 0.001. The tolerance is a tenth of the step
    // between ages, so two swapped neighbours would fail.
    for (std::uint32_t i = 0; i < n; ++i)
        EXPECT_NEAR(p.startLifetime[i] - p.lifetime[i], float(i) * 0.001f, 1e-4f) << i;
}

TEST_F(ParticleRendererTest, RunsArePackedIntoDrawsOfAtMost5333Particles) {
    ParticleSystem* a = MakeSystem(3000);
    ParticleSystem* b = MakeSystem(2000);
    ParticleSystem* c = MakeSystem(400);
    ParticleSystem* big = MakeSystem(6000);
    // One run of systems with the chunk requests it should cause. The second number in a request
    // is four times the particles packed into it: 20000 for 5000 particles, 1600 for 400.
    struct Case {
        std::vector<ParticleSystem*> run;
        std::vector<std::string> chunks;
        int draws;
    };
    const Case cases[] = {
        // 3000 + 2000 share one draw; 5000 + 400 would pass 5333.
        {{a, b, c}, {"47, 20000, 0, 6", "47, 1600, 0, 6"}, 2},
        // One system above the limit draws alone in chunks of 5333 and 667.
        {{big}, {"47, 21332, 0, 6", "47, 2668, 0, 6"}, 2},
        // A system too large for the pending draw ends it, then draws alone.
        {{c, big, c}, {"47, 1600, 0, 6", "47, 21332, 0, 6", "47, 2668, 0, 6", "47, 1600, 0, 6"}, 4},
    };
    // The same system may appear twice in a run, as c does in the last case, and it then gets a
    // chunk for each appearance.
    for (const Case& test : cases) {
        std::vector<BatchItem> items;
        for (ParticleSystem* s : test.run)
            items.push_back(Item(*RendererOf(*s)));
        // The device keeps recording across cases, so the list is emptied to compare each run by
        // itself.
        g_Device->ClearCalls();
        // Through the batch services the module installs.
        BatchRenderServicesSlot().Get().RenderBatch(kBatchRendererParticles, items.data(),
                                                    int(items.size()), Channels());
        EXPECT_EQ(ChunkRequests(), test.chunks) << test.run.size() << " systems";
        EXPECT_EQ(g_Device->Count("DrawChunk"), test.draws);
    }
}

TEST_F(ParticleRendererTest, BatchedSystemsFollowEachOtherInOneBuffer) {
    ParticleSystem* a = MakeSystem(1);
    ParticleSystem* b = MakeSystem(1);
    // Another position and colour show which system the vertices come from. Its corner 0 is
    // expected at x = 5 - 1 = 4.
    b->GetParticles().position[0] = Vector3f(5, 0, -10);
    b->GetParticles().color[0] = 0xFF00FF00u;
    BatchItem items[2] = {Item(*RendererOf(*a)), Item(*RendererOf(*b))};
    ParticleSystemRenderer::RenderMultiple(items, 2, Channels());
    const std::vector<ParticleVertex> v = LastVertices();
    // Two systems of one particle in a single chunk of 8 vertices, so the second system starts at
    // index 4.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, kRed);
    EXPECT_EQ(v[4].color, 0xFF00FF00u);
    ExpectVector(v[4].position, 4, 1, -10, "second system's corner 0");
}

TEST_F(ParticleRendererTest, ChildrenWithoutRenderersAreDrawnByTheParentInWorldSpace) {
    ParticleSystem* parent = MakeSystem(2);
    ParticleSystem* child = MakeSystem(3, false, parent->GetGameObjectPtr());
    ParticleSystem* drawsItself = MakeSystem(4, true, parent->GetGameObjectPtr());
    // Two of its own and three of the child without a renderer. The other child's four are left
    // out, because that one has a renderer.
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(*parent, true), 5u);
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(*drawsItself, true), 4u);
    // With false, a system that has a renderer counts as 0, which is how it drops out of its
    // parent's total. With true, its own particles count all the same.
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(*drawsItself, false), 0u);

    // The child simulates in its local space, moved by 10 along x.
    child->GetSettings().moveWithTransform = true;
    static_cast<Transform*>(child->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(10, 0, 0));
    child->GetParticles().color[2] = 0xFFFF0000u;
    RendererOf(*parent)->Render(0, Channels());
    const std::vector<ParticleVertex> v = LastVertices();
    ASSERT_EQ(v.size(), 20u);
    // Index 8 follows the parent's two particles of four vertices each. Index 16 is the child's
    // third particle, the one recoloured above.
    ExpectVector(v[8].position, 9, 1, -10, "child's first particle, moved into world space");
    EXPECT_EQ(v[16].color, 0xFFFF0000u);
}

TEST_F(ParticleRendererTest, NothingIsDrawnWithoutCameraParticlesOrChunk) {
    ParticleSystem* empty = MakeSystem(0);
    ParticleSystem* some = MakeSystem(3);
    g_Device->ClearCalls();
    RendererOf(*empty)->Render(0, Channels());
    EXPECT_EQ(g_Device->Count("GetChunk"), 0);
    // Takes away the camera while the system does have particles, so the missing request can only
    // be due to the camera.
    GetRenderManager().SetCurrentCamera(nullptr);
    RendererOf(*some)->Render(0, Channels());
    EXPECT_EQ(g_Device->Count("GetChunk"), 0);
    // The camera is put back, so that the refused chunk is now the one thing that stops the draw.
    GetRenderManager().SetCurrentCamera(m_Camera);
    g_Device->GetNullDynamicVBO().SetFailChunks(true);
    RendererOf(*some)->Render(0, Channels());
    // The batch path has to cope with a refused chunk as well, not just the single Render call.
    BatchItem items[2] = {Item(*RendererOf(*some)), Item(*RendererOf(*some))};
    ParticleSystemRenderer::RenderMultiple(items, 2, Channels());
    g_Device->GetNullDynamicVBO().SetFailChunks(false);
    // Counted since ClearCalls at the top, so it covers the empty system, the missing camera and
    // both attempts without a chunk.
    EXPECT_EQ(g_Device->Count("DrawChunk"), 0);
}

TEST_F(ParticleRendererTest, ValidationClampsSizeAndNormalDirection) {
    ParticleSystemRenderer* renderer = RendererOf(*MakeSystem(0));
    struct Case {
        float maxSize, normal, expectedSize, expectedNormal;
    };
    // The size has a lower limit of 0 but is not cut at 1, as 3.0 stays 3.0. The normal direction
    // is held between 0 and 1: 1.5 becomes 1 and -0.2 becomes 0.
    for (const Case& c : {Case{-1.0f, 1.5f, 0.0f, 1.0f}, Case{0.25f, -0.2f, 0.25f, 0.0f},
                          Case{3.0f, 0.5f, 3.0f, 0.5f}}) {
        renderer->SetMaxParticleSize(c.maxSize);
        renderer->SetNormalDirection(c.normal);
        renderer->CheckConsistency();
        EXPECT_EQ(renderer->GetMaxParticleSize(), c.expectedSize);
        EXPECT_EQ(renderer->GetNormalDirection(), c.expectedNormal);
    }
}

TEST_F(ParticleRendererTest, BoundsReachTheRendererAfterAnUpdate) {
    ParticleSystem* system = MakeSystem(0);
    // Written by hand into a system without particles. FinishUpdate is called without an update
    // before it, so these are the bounds it passes on.
    system->GetRuntime().boundsMin = Vector3f(-1, -2, -3);
    system->GetRuntime().boundsMax = Vector3f(1, 2, 3);
    system->GetSettings().moveWithTransform = true;
    system->FinishUpdate();
    const AABB& box = RendererOf(*system)->GetLocalAABB();
    ExpectVector(box.center, 0, 0, 0, "centre");
    // The extent is half the box: from -1 to 1 along x gives 1.
    ExpectVector(box.extent, 1, 2, 3, "extent");
    // A world-space system's box is moved into the frame of the object's position.
    system->GetSettings().moveWithTransform = false;
    static_cast<Transform*>(system->GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(5, 0, 0));
    system->FinishUpdate();
    ExpectVector(RendererOf(*system)->GetLocalAABB().center, -5, 0, 0, "moved centre");
}

TEST_F(ParticleRendererTest, InvisibleSystemsSleepAndAreFastForwardedWhenSeenAgain) {
    ParticleSystem* system = MakeSystem(0);
    system->GetSettings().moveWithTransform = true;
    system->GetSettings().looping = true;
    system->GetShapeModule().enabled = false;
    system->GetEmissionModule().rate.scalar = 10.0f;
    // Called once the settings above are in place, since the answer depends on them. The assertion
    // after it guards the rest of the test, which needs a system that can be rebuilt in closed
    // form.
    system->ComputeSupportsProcedural();
    ASSERT_TRUE(system->CanUseProcedural());
    // MakeSystem left the system paused and emptied, so it is told to start afresh when Play is
    // called.
    system->GetRuntime().needsRestart = true;
    system->Play(false);
    for (int i = 0; i < 25; ++i) {
        // Each step is a begin and end pair. 25 steps of 0.02 make half a second, which at a rate
        // of 10 is about five particles.
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleSystem::EndUpdateAll();
    }
    const uint32_t before = system->GetParticleCount();
    ASSERT_GT(before, 0u);
    ParticleSystemRenderer* renderer = RendererOf(*system);

    // Not in the renderer scene yet: nothing sleeps.
    ASSERT_EQ(renderer->GetSceneHandle(), -1);
    renderer->BecameInvisible();
    EXPECT_FALSE(system->GetRuntime().culled);
    EXPECT_EQ(system->GetParticleCount(), before);
    // Seen without having slept: it plays on as it was, nothing is fast-forwarded.
    const float time = system->GetTime();
    renderer->BecameVisible();
    EXPECT_TRUE(system->GetRuntime().playing);
    EXPECT_EQ(system->GetTime(), time);
    EXPECT_EQ(system->GetParticleCount(), before);

    Renderer::ProcessUpdateList(); // the renderer joins the scene
    ASSERT_NE(renderer->GetSceneHandle(), -1);
    // Now that the renderer has a scene handle, the same call puts the system to sleep: its
    // particles are dropped and it leaves the update list.
    renderer->BecameInvisible();
    EXPECT_TRUE(system->GetRuntime().culled);
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_EQ(system->GetUpdateListIndex(), -1);

    renderer->BecameVisible();
    EXPECT_FALSE(system->GetRuntime().culled);
    EXPECT_TRUE(system->GetRuntime().playing);
    EXPECT_GE(system->GetUpdateListIndex(), 0);
    // Rebuilt in closed form over the half second it had played.
    EXPECT_FALSE(system->GetProceduralEmissions().empty());
    // One particle of difference is allowed, because stepping 25 times and computing the half
    // second at once may disagree about a particle right at the edge.
    EXPECT_NEAR(float(system->GetParticleCount()), float(before), 1.0f);

    // Playing a sleeping system leaves it asleep and unlisted.
    renderer->BecameInvisible();
    ASSERT_TRUE(system->GetRuntime().culled);
    // Visibility alone wakes a culled system. If Play did so, it would be back in the update list
    // without being seen.
    system->Play(true);
    EXPECT_TRUE(system->GetRuntime().culled);
    EXPECT_EQ(system->GetUpdateListIndex(), -1);
    EXPECT_EQ(system->GetParticleCount(), 0u);
}

// The scene registration makes a renderer with a system to draw visible and registers it;
// without a system it stays out of the scene and leaves the update list.
TEST_F(ParticleRendererTest, SceneRegistrationFollowsThePresenceOfASystem) {
    ParticleSystem* system = MakeSystem(1);
    ParticleSystemRenderer* renderer = RendererOf(*system);
    // Cleared first, so that the flag found set below must come from UpdateSceneRegistration.
    renderer->SetVisible(false);
    ASSERT_EQ(renderer->GetSceneHandle(), -1);
    renderer->UpdateSceneRegistration();
    EXPECT_TRUE(renderer->GetVisibleFlag());
    EXPECT_NE(renderer->GetSceneHandle(), -1);
    EXPECT_FALSE(renderer->IsInUpdateList());

    // Adding the renderer by itself brings no particle system, unlike the other way round.
    GameObject* bare = CreateGameObject("Bare", "Transform", "ParticleSystemRenderer", nullptr);
    auto* alone = static_cast<ParticleSystemRenderer*>(
        bare->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
    alone->UpdateSceneRegistration();
    EXPECT_FALSE(alone->GetVisibleFlag());
    EXPECT_EQ(alone->GetSceneHandle(), -1);
    // It leaves the update list even though it was not registered, so it is not tried again on
    // each pass.
    EXPECT_FALSE(alone->IsInUpdateList());
}

// A system added to a game object brings one renderer with no material, and plays from its
// awake; making sure of the renderer again adds none, and one taken off is added again.
TEST_F(ParticleRendererTest, AnAddedSystemBringsOneRenderer) {
    GameObject* go = CreateGameObject("Bare", "Transform", "ParticleSystem", nullptr);
    auto* system =
        static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
    auto* added = static_cast<ParticleSystemRenderer*>(
        go->QueryComponentExactClass(ParticleSystemRenderer::kClassID));
    ASSERT_NE(added, nullptr);
    // There is one material slot and it holds the ID 0, meaning that no material is assigned.
    EXPECT_EQ(added->GetMaterialCount(), 1);
    EXPECT_EQ(added->GetMaterial(0), 0);
    EXPECT_TRUE(system->GetRuntime().playing);
    // Taken after the system has brought its renderer, so an unchanged count shows that the next
    // call added nothing.
    const int components = go->GetComponentCount();
    system->EnsureRenderer();
    EXPECT_EQ(go->GetComponentCount(), components);
    EXPECT_EQ(go->QueryComponentExactClass(ParticleSystemRenderer::kClassID), added);
    DestroyObjectHighLevel(added);
    ASSERT_EQ(go->QueryComponentExactClass(ParticleSystemRenderer::kClassID), nullptr);
    system->EnsureRenderer();
    EXPECT_NE(go->QueryComponentExactClass(ParticleSystemRenderer::kClassID), nullptr);
}

TEST_F(ParticleRendererTest, SerializedFormRoundTripsEveryField) {
    ParticleSystemRenderer* renderer = RendererOf(*MakeSystem(0));
    // The floats set here all differ, so two fields swapped between writing and reading would show
    // up in the comparisons below.
    renderer->SetRenderMode(3);
    renderer->SetMaxParticleSize(0.75f);
    renderer->SetCameraVelocityScale(0.1f);
    renderer->SetVelocityScale(0.2f);
    renderer->SetLengthScale(3.0f);
    renderer->SetSortingFudge(4.0f);
    renderer->SetNormalDirection(0.5f);
    renderer->SetSortMode(2);
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        renderer->TransferWrite(write);
        // The cached writer is completed before bytes is used, so that nothing is still held in
        // its cache when the reader starts.
        write.GetCachedWriter().CompleteWriting();
    }
    // A separate object with default values, so a setting that is not read back keeps its default
    // and fails its check.
    auto* copy = static_cast<ParticleSystemRenderer*>(CreateObjectFromClassID(
        ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        copy->TransferRead(read);
        read.GetCachedReader().End();
    }
    EXPECT_EQ(copy->GetRenderMode(), 3);
    EXPECT_EQ(copy->GetMaxParticleSize(), 0.75f);
    EXPECT_EQ(copy->GetCameraVelocityScale(), 0.1f);
    EXPECT_EQ(copy->GetVelocityScale(), 0.2f);
    EXPECT_EQ(copy->GetLengthScale(), 3.0f);
    EXPECT_EQ(copy->GetSortingFudge(), 4.0f);
    EXPECT_EQ(copy->GetNormalDirection(), 0.5f);
    EXPECT_EQ(copy->GetSortMode(), 2);
    EXPECT_EQ(copy->GetBatchRendererType(), kBatchRendererParticles);
    // The eight 4-byte settings in their order come right before the four mesh references.
    const float expected[6] = {0.75f, 0.1f, 0.2f, 3.0f, 4.0f, 0.5f};
    bool found = false;
    // Searches for the block byte by byte, as its offset depends on what is written before it.
    // Starting at 4 leaves room for the mode in front of the six floats, and the bound leaves room
    // for the sort mode behind them.
    for (std::size_t at = 4; at + sizeof(expected) + 4 <= bytes.size() && !found; ++at) {
        std::int32_t mode = 0, sort = 0;
        std::memcpy(&mode, bytes.data() + at - 4, 4);
        std::memcpy(&sort, bytes.data() + at + sizeof(expected), 4);
        // Both integers and the 24 bytes of floats between them have to match, which fixes the
        // order and the packing of the 32 bytes.
        found = mode == 3 && sort == 2 &&
                std::memcmp(bytes.data() + at, expected, sizeof(expected)) == 0;
    }
    EXPECT_TRUE(found);
}

// The mesh and transform messages reach the classes that take them: a handler declared with a
// type other than its message's would be switched off at start.
TEST_F(ParticleRendererTest, TheParticleAndCameraClassesHearTheirMessages) {
    using namespace EngineMessages;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    // One class and message pair with the expected answer. The false entry matters too: the
    // renderer reacts to a deleted mesh but not to a modified one, while the system takes both.
    struct Case {
        int classID;
        const MessageIdentifier* message;
        bool handled;
    };
    const Case cases[] = {
        {ParticleSystemRenderer::kClassID, &kOnDidModifyMeshDelete, true},
        {ParticleSystemRenderer::kClassID, &kOnDidModifyMesh, false},
        {ParticleSystem::kClassID, &kOnDidModifyMeshDelete, true},
        {ParticleSystem::kClassID, &kOnDidModifyMesh, true},
        {Camera::kClassID, &kOnTransformChanged, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.HasMessageCallback(c.classID, c.message->messageID), c.handled)
            << c.classID << " " << c.message->messageName;
}

} // namespace
