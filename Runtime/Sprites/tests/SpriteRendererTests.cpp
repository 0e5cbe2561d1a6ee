// Sprite renderers: vertex colours in both colour spaces, the channel mask, single draws into a
// dynamic-buffer chunk, runs split into batches of at most 2048 indices, the texture
// properties, bounds and transform type, the serialized form and the animation binding.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/AnimationBinding.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererAnimationBinding.h"
#include "Sprites/SpriteRendererModule.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Global because the service callbacks below capture nothing. It is created when services are
// installed and deleted when they are uninstalled, so it is valid only while the world is up.
RecordingGfxDevice* g_Device = nullptr;

// Boots the sprite renderer module with a device that records its calls. The helpers build
// sprites, renderers and batch items of chosen sizes, and tests then read the recorded chunk
// requests and draws or the contents of the last chunk.
class SpriteRendererTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&SpriteRendererModule()};
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        // Both device pointers are cleared before the delete, so neither is left pointing at freed
        // memory.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }

    // A sprite of `indexCount` indices over a unit quad's four vertices (only the counts matter
    // to batching), with an optional texture; `vertexCount` above 4 repeats the quad's vertices.
    Sprite* MakeSprite(std::uint32_t indexCount, Texture2D* texture = nullptr,
                       std::uint32_t vertexCount = 4) {
        auto* sprite = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        // 100 by 50 pixels at 100 pixels per unit is 1 by 0.5 units, which matches the corners at
        // 0.5 and 0.25 below.
        sprite->SetRect(Rectf(0, 0, 100, 50));
        sprite->SetPixelsToUnits(100.0f);
        SpriteRenderData& data = sprite->GetRenderDataForEdit();
        data.texture = PPtr<Texture2D>(texture);
        data.vertices = {{{-0.5f, -0.25f, 0}, {0, 0}},
                         {{0.5f, -0.25f, 0}, {1, 0}},
                         {{0.5f, 0.25f, 0}, {1, 1}},
                         {{-0.5f, 0.25f, 0}, {0, 1}}};
        for (std::uint32_t v = 4; v < vertexCount; ++v)
            data.vertices.push_back(data.vertices[v % 4]);
        const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        data.indices.resize(indexCount);
        // Cycling through the quad's six indices keeps every index below 4 whatever the count, so
        // the four base vertices are enough.
        for (std::uint32_t i = 0; i < indexCount; ++i)
            data.indices[i] = quad[i % 6];
        return sprite;
    }
    // A renderer is a component, so it is created together with a game object and its Transform. A
    // null sprite is allowed and gives a renderer with nothing to draw.
    SpriteRenderer* MakeRenderer(Sprite* sprite) {
        GameObject* go = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        auto* renderer =
            static_cast<SpriteRenderer*>(go->QueryComponentExactClass(SpriteRenderer::kClassID));
        renderer->SetSprite(PPtr<Sprite>(sprite));
        return renderer;
    }
    // The matrix is stored by columns, which puts the x translation at element 12. The renderer's
    // own transform is not touched.
    static BatchItem Item(SpriteRenderer& renderer, float x = 0) {
        BatchItem item{};
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
        std::copy(m, m + 16, item.matrix);
        item.renderer = &renderer;
        return item;
    }
    // Bit c of the mask stands for shader channel c; the bound inputs are numbered in the order of
    // the bits, starting at 0.
    static ChannelAssigns Channels(std::uint32_t mask) {
        ChannelAssigns channels;
        int input = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (mask & (1u << c))
                channels.Bind(c, input++);
        return channels;
    }
    // (max vertices, max indices) of each chunk asked for.
    static std::vector<std::string> ChunkRequests() {
        // Each entry is the argument text of one request: channel mask, vertices, indices and
        // mode, such as "13, 4, 6, 0" for a single quad.
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : g_Device->CallsNamed("GetChunk"))
            out.push_back(call.arguments);
        return out;
    }
    static int PropertyID(const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    }
};

// Red sits in the lowest byte and alpha in the highest: Pack(255, 0, 0, 255) is 0xFF0000FF. The
// parts are not masked, so each must lie within 0 to 255.
std::uint32_t Pack(int r, int g, int b, int a) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16) |
           (std::uint32_t(a) << 24);
}

TEST(SpriteVertexColorTest, BytesInGammaAndLinearSpace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        ColorRGBAf color;
        bool linear;
        std::uint32_t packed;
    };
    // Components are clamped to 0 to 1 and rounded: 0.5 * 255 = 127.5 becomes 128, and NaN becomes
    // 0. In linear space 0.5 converts to about 0.214, or 55, while alpha is not converted and
    // stays 128. 0.04045 / 12.92 is about 0.0031, which rounds up to 1.
    const Case cases[] = {
        {{2.0f, 0.5f, -1.0f, 1.0f}, false, Pack(255, 128, 0, 255)},
        {{0.5f, 0.5f, 0.5f, 0.5f}, true, Pack(55, 55, 55, 128)},
        {{0.04045f, 1.0f, 3.0f, 2.0f}, true, Pack(1, 255, 255, 255)}, // 1 and above stay
        {{nan, 0.0f, 1.0f, nan}, false, Pack(0, 0, 255, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteVertexColor(c.color, c.linear), c.packed)
            << c.color.r << " " << c.color.g << " " << c.color.b << " linear " << c.linear;
}

// Position, colour and first texture coordinates make up 0x01 + 0x04 + 0x08 = 0x0D and are written
// whatever the shader reads. Normals add 0x02 and tangents 0x20, so a shader that reads tangents
// gets 0x2F even without asking for normals.
TEST(SpriteChannelMaskTest, AlwaysPositionColourAndUVNormalWithTangent) {
    struct Case {
        std::uint32_t shaderReads;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {0x01, 0x0D}, // position: + colour + uv0
        {0x03, 0x0F}, // + normal
        {0x10, 0x0D}, // uv1 is never written
        {0x21, 0x2F}, // tangent brings the normal with it
        {0x23, 0x2F},
    };
    for (const Case& c : cases) {
        ChannelAssigns channels;
        int input = 0;
        for (int ch = 0; ch < kShaderChannelCount; ++ch)
            if (c.shaderReads & (1u << ch))
                channels.Bind(ch, input++);
        EXPECT_EQ(GetSpriteChannelMask(channels), c.mask) << c.shaderReads;
    }
}

// Covers the state straight after creation: one material slot exists although no material was set,
// and the vertex colour is opaque white.
TEST_F(SpriteRendererTest, NewRendererIsWhiteWithoutShadows) {
    SpriteRenderer* renderer = MakeRenderer(nullptr);
    EXPECT_FALSE(renderer->GetCastShadows());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    EXPECT_EQ(renderer->GetRendererType(), kBatchRendererSprite);
    EXPECT_EQ(renderer->GetVertexColor(), Pack(255, 255, 255, 255));
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
}

TEST_F(SpriteRendererTest, SingleDrawWritesColouredVerticesIntoAChunk) {
    SpriteRenderer* renderer = MakeRenderer(MakeSprite(6));
    renderer->SetColor(ColorRGBAf(1.0f, 0.0f, 0.5f, 1.0f));
    // Setup may have used the device too, so the record is emptied right before the draw.
    g_Device->ClearCalls();
    renderer->Render(0, Channels(0x01));
    ASSERT_EQ(g_Device->Count("DrawChunk"), 1);
    const NullDynamicVBO& vbo = g_Device->GetNullDynamicVBO();
    ASSERT_EQ(vbo.GetLastVertexCount(), 4u);
    ASSERT_EQ(vbo.GetLastIndexCount(), 6u);
    // Three floats, four colour bytes and two floats: 12 + 4 + 8 = 24 bytes.
    ASSERT_EQ(vbo.GetLastStride(), 24u); // position, colour, uv0
    // Mirrors the layout written for mask 0x0D without padding, so the raw vertex bytes can be
    // copied straight into it.
    struct Vertex {
        float x, y, z;
        std::uint32_t color;
        float u, v;
    };
    Vertex v[4];
    std::memcpy(v, vbo.GetVertexData(), sizeof(v));
    EXPECT_FLOAT_EQ(v[2].x, 0.5f);
    EXPECT_FLOAT_EQ(v[2].y, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    // The colour's 0.5 arrives as 128, the gamma space result; linear space would give 55.
    EXPECT_EQ(v[2].color, Pack(255, 0, 128, 255));
    const std::uint16_t expected[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(std::memcmp(vbo.GetIndexData(), expected, sizeof(expected)), 0);
}

// Without a sprite or without indices the renderer stops before it asks for a chunk. With both
// present but the chunk refused, it must stop before the draw.
TEST_F(SpriteRendererTest, NothingIsDrawnWithoutSpriteIndicesOrChunk) {
    SpriteRenderer* none = MakeRenderer(nullptr);
    SpriteRenderer* empty = MakeRenderer(MakeSprite(0));
    SpriteRenderer* fine = MakeRenderer(MakeSprite(6));
    g_Device->ClearCalls();
    none->Render(0, Channels(0x01));
    empty->Render(0, Channels(0x01));
    EXPECT_EQ(g_Device->Count("GetChunk"), 0);
    g_Device->GetNullDynamicVBO().SetFailChunks(true);
    fine->Render(0, Channels(0x01));
    g_Device->GetNullDynamicVBO().SetFailChunks(false);
    EXPECT_EQ(g_Device->Count("DrawChunk"), 0);
}

// A batch is closed when the next sprite would pass the limit. Three sprites of 1000 indices give
// 2000, then 1000, since 3000 would be too many.
TEST_F(SpriteRendererTest, RunsSplitIntoBatchesOfAtMost2048Indices) {
    Sprite* thousand = MakeSprite(1000);
    Sprite* big = MakeSprite(3000);
    SpriteRenderer* a = MakeRenderer(thousand);
    SpriteRenderer* b = MakeRenderer(thousand);
    SpriteRenderer* c = MakeRenderer(thousand);
    SpriteRenderer* lone = MakeRenderer(big);
    SpriteRenderer* missing = MakeRenderer(nullptr);
    const ChannelAssigns channels = Channels(0x01);

    struct Case {
        std::vector<SpriteRenderer*> run;
        std::vector<std::string> chunks; // mask, vertices, indices, mode per batch
    };
    // A sprite with 3000 indices is over the limit by itself and is drawn alone. It also separates
    // its neighbours, which may not be merged across it without changing the draw order. A
    // renderer without sprite is skipped and does not split the run.
    const Case cases[] = {
        {{a, b, c}, {"13, 8, 2000, 0", "13, 4, 1000, 0"}},
        {{lone}, {"13, 4, 3000, 0"}},
        {{a, lone, b}, {"13, 4, 1000, 0", "13, 4, 3000, 0", "13, 4, 1000, 0"}},
        {{a, missing, b, c}, {"13, 8, 2000, 0", "13, 4, 1000, 0"}},
        {{missing}, {}},
    };
    for (const Case& test : cases) {
        std::vector<BatchItem> items;
        for (SpriteRenderer* r : test.run)
            items.push_back(Item(*r, float(items.size())));
        g_Device->ClearCalls();
        SpriteRenderer::RenderMultiple(items.data(), int(items.size()), channels);
        EXPECT_EQ(ChunkRequests(), test.chunks) << test.run.size() << " items";
        EXPECT_EQ(g_Device->Count("DrawChunk"), int(test.chunks.size()));
    }
}

// A batch's indices are 16 bits wide: a run also ends before its vertices pass 65,536, so that
// no later sprite's offset indices wrap onto an earlier one's vertices; a sprite that alone has
// more vertices than that gets its own draw. Every sprite is drawn.
TEST_F(SpriteRendererTest, RunsAlsoEndBeforeTheirVerticesPass65536) {
    SpriteRenderer* s = MakeRenderer(MakeSprite(6));
    // Six indices per sprite keep the 2048 limit out of play, so the vertex count alone decides
    // where these runs end.
    Sprite* wide = MakeSprite(6, nullptr, 33000);
    SpriteRenderer* w1 = MakeRenderer(wide);
    SpriteRenderer* w2 = MakeRenderer(wide);
    SpriteRenderer* w3 = MakeRenderer(wide);
    Sprite* half = MakeSprite(6, nullptr, 32768);
    SpriteRenderer* e1 = MakeRenderer(half);
    SpriteRenderer* e2 = MakeRenderer(half);
    SpriteRenderer* h = MakeRenderer(MakeSprite(6, nullptr, 70000));
    struct Case {
        std::vector<SpriteRenderer*> run;
        std::vector<std::string> chunks; // mask, vertices, indices, mode per chunk
    };
    // Two sprites of 33,000 vertices would make 66,000, so each is drawn alone, while two small
    // ones still fit: 33,008. Exactly 65,536 is allowed, because the highest index is then 65,535.
    const Case cases[] = {
        {{w1, w2, w3}, {"13, 33000, 6, 0", "13, 33000, 6, 0", "13, 33000, 6, 0"}},
        {{w1, s, s}, {"13, 33008, 18, 0"}},
        {{s, w1, w2, s}, {"13, 33004, 12, 0", "13, 33004, 12, 0"}},
        {{e1, e2}, {"13, 65536, 12, 0"}},
        {{e1, e2, s}, {"13, 65536, 12, 0", "13, 4, 6, 0"}},
        {{s, h, s}, {"13, 4, 6, 0", "13, 70000, 6, 0", "13, 4, 6, 0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.chunks));
        std::vector<BatchItem> items;
        for (SpriteRenderer* r : test.run)
            items.push_back(Item(*r, float(items.size())));
        g_Device->ClearCalls();
        EngineLogCapture log;
        SpriteRenderer::RenderMultiple(items.data(), int(items.size()), Channels(0x01));
        EXPECT_EQ(ChunkRequests(), test.chunks);
        EXPECT_EQ(g_Device->Count("DrawChunk"), int(test.chunks.size()));
        // Oversized sprites have to be recognised beforehand; trying them in a batch first would
        // show up as this message.
        EXPECT_EQ(log.Count("Dynamic batch refused"), 0);
    }
}

// A batch the device cannot open draws its sprites one by one, each under its own matrix,
// rather than none of them; with no chunk at all, nothing is drawn.
TEST_F(SpriteRendererTest, ABatchThatCannotOpenDrawsItsSpritesOneByOne) {
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* a = MakeRenderer(sprite);
    SpriteRenderer* b = MakeRenderer(sprite);
    SpriteRenderer* c = MakeRenderer(sprite);
    BatchItem items[3] = {Item(*a, 0.0f), Item(*b, 10.0f), Item(*c, 20.0f)};
    // Three quads need 12 vertices. With a limit of 4 the batch request fails and three single
    // ones succeed: 4 requests, 3 draws. With every chunk refused, the same 4 requests lead to no
    // draw.
    struct Case {
        const char* name;
        std::uint32_t vertexLimit; // 0: no limit
        bool failAll;
        int chunks, draws;
    } cases[] = {
        {"the batch fits", 0, false, 1, 1},
        {"only single sprites fit", 4, false, 4, 3},
        {"no chunk at all", 0, true, 4, 0},
    };
    NullDynamicVBO& vbo = g_Device->GetNullDynamicVBO();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        vbo.SetChunkVertexLimit(test.vertexLimit);
        vbo.SetFailChunks(test.failAll);
        g_Device->ClearCalls();
        SpriteRenderer::RenderMultiple(items, 3, Channels(0x01));
        EXPECT_EQ(g_Device->Count("GetChunk"), test.chunks);
        EXPECT_EQ(g_Device->Count("DrawChunk"), test.draws);
    }
    // Takes both limits off the device's buffer again.
    vbo.SetChunkVertexLimit(0);
    vbo.SetFailChunks(false);
}

TEST_F(SpriteRendererTest, BatchTransformsEachSpriteByItsItemMatrix) {
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* a = MakeRenderer(sprite);
    SpriteRenderer* b = MakeRenderer(sprite);
    // Both renderers stand at the origin, so the distance of 10 can come from the item matrix
    // alone.
    BatchItem items[2] = {Item(*a, 0.0f), Item(*b, 10.0f)};
    SpriteRenderer::RenderMultiple(items, 2, Channels(0x01));
    const NullDynamicVBO& vbo = g_Device->GetNullDynamicVBO();
    ASSERT_EQ(vbo.GetLastVertexCount(), 8u);
    ASSERT_EQ(vbo.GetLastIndexCount(), 12u);
    float x4 = 0;
    // The fifth vertex starts four strides in, and its first float is x: -0.5 + 10 = 9.5.
    std::memcpy(&x4, vbo.GetVertexData() + 4 * vbo.GetLastStride(), sizeof(float));
    EXPECT_FLOAT_EQ(x4, 9.5f);           // the second sprite's first vertex, moved by 10
    // The second sprite's index 0 is raised by the four vertices written before it.
    EXPECT_EQ(vbo.GetIndexData()[6], 4); // its indices follow its vertices
}

TEST_F(SpriteRendererTest, SpriteTextureReachesThePropertyBlock) {
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1));
    // Setting the sprite is enough to fill the property block; nothing has been drawn at this
    // point.
    SpriteRenderer* renderer = MakeRenderer(MakeSprite(6, texture));
    const PropertyBlock* block = renderer->GetPropertyBlockIfExists();
    ASSERT_NE(block, nullptr);
    const float* texel = block->FindVector(PropertyID("_MainTex_TexelSize"));
    ASSERT_NE(texel, nullptr);
    EXPECT_FLOAT_EQ(texel[0], texture->GetTexelSizeX());
    // The vector holds the texel size in its first half, and width and height in elements 2 and 3.
    EXPECT_FLOAT_EQ(texel[2], 64.0f);
    EXPECT_FLOAT_EQ(texel[3], 32.0f);
    EXPECT_NE(renderer->GetCustomPropertiesHash(), 0u);

    // A sprite without texture: texture 0 and a zero texel size.
    renderer->SetSprite(PPtr<Sprite>(MakeSprite(6)));
    // The block is still the one obtained above, but the vector is looked up again because the
    // sprite change rewrote the properties.
    texel = block->FindVector(PropertyID("_MainTex_TexelSize"));
    ASSERT_NE(texel, nullptr);
    EXPECT_EQ(texel[0], 0.0f);
    EXPECT_EQ(texel[2], 0.0f);
}

TEST_F(SpriteRendererTest, BoundsFollowTheSpriteAndTheMatrixIsKeptWhole) {
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* renderer = MakeRenderer(sprite);
    auto& transform =
        *static_cast<Transform*>(renderer->GetGameObjectPtr()->GetTransformComponent());
    // One negative axis mirrors the sprite. The extent stays positive, and the transform type has
    // to carry the odd negative scale flag.
    transform.SetLocalScale(Vector3f(-2.0f, 1.0f, 1.0f));
    renderer->SetTransformDirty();
    const AABB world = renderer->GetWorldAABB();
    EXPECT_FLOAT_EQ(world.extent.x, 1.0f); // 100 px at 100 px per unit, doubled
    EXPECT_FLOAT_EQ(world.extent.y, 0.25f);
    EXPECT_EQ(renderer->GetTransformType() & 3, 2);
    EXPECT_NE(renderer->GetTransformType() & kOddNegativeScaleTransform, 0);

    transform.SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    renderer->SetTransformDirty();
    // Called for its effect, not its result: it brings the renderer up to date after the transform
    // was marked dirty.
    renderer->GetWorldAABB();
    EXPECT_EQ(renderer->GetTransformType() & 3, 2); // even without scale

    SpriteRenderer* empty = MakeRenderer(nullptr);
    // Without a sprite the box is empty and lies at the origin.
    const AABB none = empty->GetWorldAABB();
    EXPECT_EQ(none.extent.x, 0.0f);
    EXPECT_EQ(none.center.x, 0.0f);

    // The module answers the same question through the bounds service. The scale is back to 1, so
    // half of one unit is expected, and a renderer without sprite answers false.
    AABB fromSources{};
    EXPECT_TRUE(
        GameObjectBoundsSourcesSlot().Get().GetSpriteRendererBounds(*renderer, fromSources));
    EXPECT_FLOAT_EQ(fromSources.extent.x, 0.5f);
    EXPECT_FALSE(GameObjectBoundsSourcesSlot().Get().GetSpriteRendererBounds(*empty, fromSources));
}

TEST_F(SpriteRendererTest, SettingTheSameSpriteMarksNothing) {
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* renderer = MakeRenderer(sprite);
    renderer->GetWorldAABB(); // clears the dirty flags
    renderer->SetSprite(PPtr<Sprite>(sprite));
    EXPECT_EQ(renderer->GetBaseData().boundsDirty, 0);
    // The new sprite has the same shape as the old one, yet it marks the bounds dirty: what counts
    // is which sprite it is, not its geometry.
    renderer->SetSprite(PPtr<Sprite>(MakeSprite(6)));
    EXPECT_EQ(renderer->GetBaseData().boundsDirty, 1);
}

TEST_F(SpriteRendererTest, SerializedFormIsRendererSpriteAndColour) {
    Sprite* sprite = MakeSprite(6);
    SpriteRenderer* renderer = MakeRenderer(sprite);
    renderer->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        renderer->TransferWrite(write);
        // Completes the write, so the bytes must not be examined before this call.
        write.GetCachedWriter().CompleteWriting();
    }
    // Guards the read of the last 16 bytes below.
    ASSERT_GE(bytes.size(), 24u);
    float tail[4];
    // The colour comes last in the data, as four floats from red to alpha.
    std::memcpy(tail, bytes.data() + bytes.size() - 16, sizeof(tail));
    EXPECT_FLOAT_EQ(tail[0], 0.25f);
    EXPECT_FLOAT_EQ(tail[3], 1.0f);
    EXPECT_EQ(bytes.size() % 4, 0u);

    // The copy starts without a sprite or game object, so what it holds after the read came out of
    // the bytes.
    auto* copy = static_cast<SpriteRenderer*>(
        CreateObjectFromClassID(SpriteRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        copy->TransferRead(read);
        read.GetCachedReader().End();
    }
    // The reference is compared by instance ID: the copy must name the same sprite, not a
    // duplicate of it.
    EXPECT_EQ(copy->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    EXPECT_FLOAT_EQ(copy->GetColor().b, 0.75f);
}

TEST_F(SpriteRendererTest, AnimationBindingSwapsSpritesOnReferenceCurvesOnly) {
    IAnimationBinding* binding = GenericAnimationBindingCache::GetBinding(
        SpriteRenderer::kClassID, kSpriteRendererBindingIndex);
    ASSERT_NE(binding, nullptr);
    struct Case {
        const char* attribute;
        bool reference;
        int binds;
    };
    // The name alone does not bind: m_Sprite needs a curve of object references, and a reference
    // curve on m_Color is refused.
    const Case cases[] = {{"m_Sprite", true, 1}, {"m_Sprite", false, 0}, {"m_Color", true, 0}};
    for (const Case& c : cases) {
        // 77 is a marker: a refused attribute must leave it in place, a bound one replaces it with
        // 0.
        std::uint32_t attribute = 77;
        EXPECT_EQ(binding->ParseAttribute(c.attribute, c.reference, attribute), c.binds)
            << c.attribute;
        EXPECT_EQ(attribute, c.binds ? 0u : 77u);
    }
    Sprite* first = MakeSprite(6);
    Sprite* second = MakeSprite(6);
    SpriteRenderer* renderer = MakeRenderer(first);
    std::uint32_t runtime = 5;
    EXPECT_EQ(binding->BindValue(*renderer, 0, runtime), kSpriteValueTypeCode);
    BoundCurve curve;
    curve.targetObject = renderer;
    // Clears the dirty flags, so that the check after the next call shows whether assigning the
    // current sprite marked anything.
    renderer->GetWorldAABB();
    binding->SetObjectReferenceValue(curve, first->GetInstanceID());
    EXPECT_EQ(renderer->GetBaseData().boundsDirty, 0);
    binding->SetObjectReferenceValue(curve, second->GetInstanceID());
    EXPECT_EQ(binding->GetObjectReferenceValue(curve), second->GetInstanceID());
    // This binding carries references, so reading it as a float gives 0.
    EXPECT_EQ(binding->GetFloatValue(curve), 0.0f);
}

} // namespace TARNWICK_TEST_UNIT
