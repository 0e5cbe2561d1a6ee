// The splat layers' run time: alpha textures made for the layers, weights read back, and the
// base map blended in fixed point from the layer textures.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Image.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Boots a world with the terrain module on a null device and makes a TerrainData with a flat
// heightmap of one patch. Tests fill the public fields of its SplatDatabase, then either wake it,
// which makes the textures that are lacking, or call RebuildBasemap directly to blend from alpha
// textures they supply themselves.
class SplatDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.installServices = [this] {
            m_Device = std::make_unique<NullGfxDevice>();
            SetGfxDevice(m_Device.get());
            SetRealGfxDevice(m_Device.get());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = m_Data->GetHeightmap(); // 16 x 16 units
        // 17 samples a side span 16 cells, and 17 * 17 = 289 heights. The arrays below must fit
        // this size: one error value and one pair of minimum and maximum for the single patch.
        map.SetSizes(17, 17, 0);
        map.GetHeights().assign(289, 0);
        map.GetPrecomputedErrors().assign(1, 0.0f);
        map.GetMinMaxPatchHeights().assign(2, 0.0f);
    }
    void TearDown() override {
        // The world goes first, since its objects may still use the device while they are
        // destroyed.
        m_World.reset();
        m_Device.reset();
    }

    // An RGBA32 texture whose pixel (x, y) is pixel(x, y) as bytes r, g, b, a.
    template <class F> static Texture2D* Texture(int side, F pixel) {
        // The texture belongs to the engine's object system, so the tests hold a plain pointer and
        // don't delete it.
        auto* t = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        t->Reset();
        t->ResizeWithFormat(side, side, kTexFormatRGBA32, false);
        ImageReference image;
        EXPECT_TRUE(t->GetImageReference(&image, 0, 0));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const std::array<uint8_t, 4> c = pixel(x, y);
                // The image refers to the texture's own memory, so this writes straight into mip
                // 0. Four bytes per pixel holds only for the RGBA32 format chosen above.
                std::memcpy(image.GetRowPtr(y) + x * 4, c.data(), 4);
            }
        return t;
    }
    // The reverse of Texture: reads four bytes of mip 0, which assumes a format of 4 bytes per
    // pixel in r, g, b, a order.
    static std::array<uint8_t, 4> Pixel(Texture2D& t, int x, int y) {
        ImageReference image;
        EXPECT_TRUE(t.GetImageReference(&image, 0, 0));
        std::array<uint8_t, 4> c;
        std::memcpy(c.data(), image.GetRowPtr(y) + x * 4, 4);
        return c;
    }

    // Declared before m_World so that it is also destroyed after it.
    std::unique_ptr<NullGfxDevice> m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
};

TEST_F(SplatDatabaseTest, NoLayersGiveAWhiteBaseMap) {
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    // The resolution is read when the base map is made, so it is set before waking the data.
    splats.m_BaseMapResolution = 8;
    m_Data->AwakeFromLoad(kDefaultAwakeFromLoad);
    Texture2D* base = splats.GetBasemap();
    ASSERT_NE(base, nullptr);
    EXPECT_NE(base->GetInstanceID(), 0);
    EXPECT_EQ(base->GetDataWidth(), 8);
    EXPECT_TRUE(base->HasMipMap());
    EXPECT_EQ(base->GetHideFlags(), unsigned(kHideAndDontSave));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Pixel(*base, x, y), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_FALSE(splats.RebuildBasemapIfDirty()) << "a rebuild clears the dirty flag";
}

TEST_F(SplatDatabaseTest, ALoadingThreadBaseMapGetsItsIDOnTheMainThread) {
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    splats.m_BaseMapResolution = 4;
    // Objects get their instance IDs on the main thread, so the texture made here has none yet,
    // which reads as 0.
    m_Data->AwakeFromLoadThreaded();
    ASSERT_NE(splats.GetBasemap(), nullptr);
    EXPECT_EQ(splats.GetBasemap()->GetInstanceID(), 0);
    m_Data->AwakeFromLoad(AwakeFromLoadMode(3));
    EXPECT_NE(splats.GetBasemap()->GetInstanceID(), 0);
    EXPECT_EQ(splats.GetBasemap()->GetHideFlags(), unsigned(kHideAndDontSave));
}

TEST_F(SplatDatabaseTest, FiveLayersGetTwoAlphaTexturesWithLayerZeroPainted) {
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    // The layers have no textures, only their number matters: five layers at four to a texture
    // need two alpha textures.
    splats.m_Splats.resize(5);
    splats.m_AlphamapResolution = 4;
    splats.m_BaseMapResolution = 4;
    EngineLogCapture log;
    splats.AwakeFromLoad(0);
    ASSERT_EQ(splats.m_AlphaTextures.size(), 2u) << "the list grows to one texture per 4 layers";
    ASSERT_NE(splats.GetAlphaTexture(0), nullptr);
    ASSERT_NE(splats.GetAlphaTexture(1), nullptr);
    EXPECT_EQ(splats.GetAlphaTexture(1)->GetDataWidth(), 4);
    std::vector<uint8_t> weights;
    splats.ReadAlphamaps(weights);
    // Weights are stored pixel by pixel with the layers side by side, so layer s of pixel p is at
    // p * 5 + s. Layer 4 of pixel 2, for example, is entry 14.
    ASSERT_EQ(weights.size(), 5u * 16);
    for (size_t p = 0; p < 16; ++p) {
        EXPECT_EQ(weights[p * 5], 255);
        for (size_t s = 1; s < 5; ++s)
            EXPECT_EQ(weights[p * 5 + s], 0);
    }
    // A dangling second texture: its layer weighs 0, with the two errors.
    splats.m_AlphaTextures[1] = PPtr<Texture2D>(123456);
    splats.ReadAlphamaps(weights);
    EXPECT_EQ(log.Count("splatdatabase alphamap 1 is null"), 1);
    EXPECT_EQ(log.Count("splatdatabase alphamap 1 is invalid"), 1);
    // Entry 4 is layer 4 of the first pixel. The array still has a value for the lost layer, so
    // its layout does not change.
    EXPECT_EQ(weights[4], 0);
    // Awake again: the missing one is made anew, the first kept.
    Texture2D* first = splats.GetAlphaTexture(0);
    splats.AwakeFromLoad(0);
    EXPECT_EQ(splats.GetAlphaTexture(0), first);
    EXPECT_NE(splats.GetAlphaTexture(1), nullptr);
}

TEST_F(SplatDatabaseTest, BaseMapTexelsAreWeightedLayerTexels) {
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    // Layer 0 over the whole terrain once: a 4 x 4 texture onto a 4 x 4 base map.
    Texture2D* layer = Texture(4, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(10 + x * 40), uint8_t(20 + y * 50), 200, 255};
    });
    Texture2D* layer1 = Texture(4, [](int, int) {
        return std::array<uint8_t, 4>{100, 100, 100, 100};
    });
    splats.m_Splats.resize(2);
    splats.m_Splats[0].texture = PPtr<Texture2D>(layer);
    // 16 units is the whole terrain, so the texture repeats once and each base map texel falls on
    // one layer texel.
    splats.m_Splats[0].tileSize = Vector2f(16, 16);
    splats.m_Splats[1].texture = PPtr<Texture2D>(layer1);
    splats.m_Splats[1].tileSize = Vector2f(16, 16);
    splats.m_AlphamapResolution = 4;
    splats.m_BaseMapResolution = 4;
    // Weights: layer 0 full on the left half, layer 1 half on the right half.
    Texture2D* alpha = Texture(4, [](int x, int) {
        return x < 2 ? std::array<uint8_t, 4>{255, 0, 0, 0} : std::array<uint8_t, 4>{0, 128, 0, 0};
    });
    splats.m_AlphaTextures = {PPtr<Texture2D>(alpha)};
    // Called directly, without waking the database, so the blend uses the alpha texture set just
    // above.
    splats.RebuildBasemap(true);
    Texture2D* base = splats.GetBasemap();
    ASSERT_NE(base, nullptr);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::array<uint8_t, 4> got = Pixel(*base, x, y);
            if (x < 2) {
                // Fixed point: weight times colour, shifted right by 8. Full weight 255 thus loses
                // a little: 255 * 10 = 2550 gives 9, and 255 * 200 = 51000 gives 199. Alpha comes
                // out 0.
                const std::array<uint8_t, 4> expected = {uint8_t((255 * (10 + x * 40)) >> 8),
                                                         uint8_t((255 * (20 + y * 50)) >> 8),
                                                         uint8_t((255 * 200) >> 8), 0};
                EXPECT_EQ(got, expected) << x << "," << y;
            } else {
                // 128 * 100 = 12800, shifted right by 8, is 50. The layer's own alpha of 100
                // leaves no trace.
                EXPECT_EQ(got, (std::array<uint8_t, 4>{50, 50, 50, 0})) << x << "," << y;
            }
        }
    }
    // An offset of a quarter repeat moves layer 0 one texel along x.
    splats.m_Splats[0].tileOffset = Vector2f(4, 0);
    splats.RebuildBasemap(true);
    EXPECT_EQ(Pixel(*base, 0, 0)[0], uint8_t((255 * 50) >> 8));
}

// Tile sizes a file may hold that give no finite tile count (zero, not a number, far too
// small) and a terrain of no extent still give a base map, each layer read within its texture.
TEST_F(SplatDatabaseTest, TileCountsThatAreNotFiniteStillGiveABaseMap) {
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    Texture2D* layer = Texture(4, [](int, int) {
        return std::array<uint8_t, 4>{200, 100, 50, 255};
    });
    Texture2D* alpha = Texture(4, [](int, int) { return std::array<uint8_t, 4>{255, 0, 0, 0}; });
    splats.m_Splats.resize(1);
    splats.m_Splats[0].texture = PPtr<Texture2D>(layer);
    splats.m_AlphamapResolution = 4;
    splats.m_BaseMapResolution = 4;
    splats.m_AlphaTextures = {PPtr<Texture2D>(alpha)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On 16 units a tile size of 0 gives an infinite count and NaN stays NaN. 1e-30 gives 1.6e31,
    // still finite as a float but far beyond any int, so a check for finite values alone would not
    // catch it. A size of -16 gives a count of -1.
    const struct {
        Vector2f tileSize, tileOffset;
        bool flat; // a terrain of no extent
    } cases[] = {
        {Vector2f(0, 0), Vector2f(0, 0), false},
        {Vector2f(nan, 16), Vector2f(0, 0), false},
        {Vector2f(1e-30f, 1e-30f), Vector2f(0, 0), false},
        {Vector2f(16, 16), Vector2f(nan, 1e30f), false},
        {Vector2f(16, 16), Vector2f(4, 4), true},
        {Vector2f(-16, 16), Vector2f(0, 0), false},
    };
    for (const auto& c : cases) {
        splats.m_Splats[0].tileSize = c.tileSize;
        splats.m_Splats[0].tileOffset = c.tileOffset;
        m_Data->GetHeightmap().SetSizes(17, 17, 0);
        if (c.flat)
            m_Data->GetHeightmap().SetScale(Vector3f(0, 0, 0));
        splats.RebuildBasemap(true);
        Texture2D* base = splats.GetBasemap();
        ASSERT_NE(base, nullptr);
        // One texture colour everywhere, whatever the mapping: every pixel is it, weighted.
        EXPECT_EQ(Pixel(*base, 3, 3), (std::array<uint8_t, 4>{199, 99, 49, 0}))
            << c.tileSize.x << " " << c.tileOffset.x << " " << c.flat;
        // Puts the terrain back to 16 x 16 units, so that the next case is affected by its own
        // tile values only.
        m_Data->GetHeightmap().SetScale(Vector3f(1, 1, 1));
    }
}

TEST_F(SplatDatabaseTest, MisfitAlphaTexturesAndMissingLayersAreReported) {
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    splats.m_Splats.resize(1); // no texture: contributes white
    // Deliberately different from the 8 x 8 alpha texture below, which wins: the database takes
    // over the texture's size.
    splats.m_AlphamapResolution = 16;
    splats.m_BaseMapResolution = 2;
    Texture2D* alpha = Texture(8, [](int, int) { return std::array<uint8_t, 4>{255, 0, 0, 0}; });
    splats.m_AlphaTextures = {PPtr<Texture2D>(alpha)};
    EngineLogCapture log;
    splats.RebuildBasemap(true);
    EXPECT_EQ(log.Count("splatdatabase alphamap 0 texture size doesn't match alphamap resolution"),
              1);
    EXPECT_EQ(splats.m_AlphamapResolution, 8) << "the weights are read at the texture's size";
    // Count compares only the text. This loop also checks the level and the object the warning is
    // attached to, and the count of 1 above makes sure there is an entry to look at.
    for (const CapturedLog& entry : log.Logs())
        if (entry.message.find("doesn't match alphamap resolution") != std::string::npos) {
            EXPECT_EQ(entry.mode, kLogModeWarning);
            EXPECT_EQ(entry.instanceID, m_Data->GetInstanceID()) << "names the terrain data";
        }
    EXPECT_EQ(log.Count("Terrain splat 0 is null."), 1);
    // A layer without a texture counts as 255, and 255 * 255 = 65025 shifted right by 8 is 254, so
    // even full white ends up one below.
    EXPECT_EQ(Pixel(*splats.GetBasemap(), 1, 1), (std::array<uint8_t, 4>{254, 254, 254, 0}));
}

} // namespace TARNWICK_TEST_UNIT
