/*
 * Draws GUI textures through a null graphics device and checks the vertices, indices and material
 * values that come out. A plain quad has four vertices, while a non-zero border switches to a
 * nine-patch grid of sixteen. The fixture installs a counting material service, whose fields show
 * the last texture binding and the number of passes set. Vertex data is read back from the
 * device's dynamic buffer after each draw.
 */
#include "Camera/CameraModule.h"
#include "Camera/GUITexture.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingMaterials final : public NullGUITextureMaterialServices {
public:
    int passes = 1;
    int passesSet = 0;
    float st[4] = {};
    bool raw = false;
    ChannelAssigns channels;
    int GetDefaultMaterial() override { return 7; }
    void BindMainTexture(int, Texture&, const float value[4], bool setRaw) override {
        // Copies the four values because the array belongs to the caller and is only known to be
        // valid during this call.
        std::copy(value, value + 4, st);
        raw = setRaw;
    }
    int GetPassCount(int) override { return passes; }
    const ChannelAssigns* SetPass(int, int) override {
        ++passesSet;
        return &channels;
    }
};

class GUITextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &TexturesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        // The capabilities are global and outlast the world. TearDown puts the defaults back so
        // that a value set by one test does not reach the next.
        gGraphicsCaps.npot = 2;
    }
    void TearDown() override {
        gGraphicsCaps.ResetToDefaults();
        m_World.reset();
    }
    Texture2D* MakeTexture(int width, int height) {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->InitTexture(width, height, kTexFormatARGB32, 0);
        return texture;
    }
    // The cast is unchecked. It holds only while the installed device hands out a NullDynamicVBO.
    NullDynamicVBO& VBO() { return static_cast<NullDynamicVBO&>(GetGfxDevice().GetDynamicVBO()); }
    const GUITextureVertex* Vertices() {
        return reinterpret_cast<const GUITextureVertex*>(VBO().GetVertexData());
    }
    CountingMaterials materials;
    // Declared after materials, so it is destroyed first and the slot never refers to a dead
    // object.
    ScopedServiceInstall<GUITextureMaterialServices> installed{GUITextureMaterialServicesSlot(),
                                                               materials};

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(GUITextureTest, PlainQuadSnapsToWholePixels) {
    Texture2D* texture = MakeTexture(64, 32);
    struct Case {
        float x, width, left, right;
    };
    // Halves round upwards, also below zero: 10.5 becomes 11 and -0.5 becomes 0, not -1. The right
    // edges fit the same rule: 10.5 + 20 = 30.5 gives 31, and -1.2 + 4 = 2.8 gives 3.
    for (const Case c : {Case{10.5f, 20, 11, 31}, Case{-0.5f, 4, 0, 4}, Case{-1.2f, 4, -1, 3}}) {
        DrawGUITexture(Rectf(c.x, 2, c.width, 6), texture, 0xFF00FF00u, 0);
        ASSERT_EQ(VBO().GetLastVertexCount(), 4u);
        EXPECT_EQ(Vertices()[0].x, c.left) << c.x;
        EXPECT_EQ(Vertices()[1].x, c.right) << c.x;
    }
    const GUITextureVertex* v = Vertices();
    EXPECT_EQ(v[0].y, 8.0f); // y + height gets v0
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_EQ(v[2].y, 2.0f);
    EXPECT_EQ(v[2].v, 1.0f);
    EXPECT_EQ(v[3].color, 0xFF00FF00u);
    // Two triangles that share the diagonal between vertices 1 and 2.
    EXPECT_EQ(std::vector<uint16_t>(VBO().GetIndexData(), VBO().GetIndexData() + 6),
              (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(materials.passesSet, 3);
}

TEST_F(GUITextureTest, NinePatchGridKeepsBorderTexels) {
    Texture2D* texture = MakeTexture(64, 32);
    materials.passes = 2; // two passes draw the chunk twice
    // The device's counter may already hold earlier draws, so the test compares a difference.
    const int drawsBefore = GetGfxDevice().GetFrameStats().drawCalls;
    DrawGUITextureDefaultSourceRect(Rectf(0, 0, 4, 4), texture, 1, 1, 1, 1, 0xFFFFFFFFu, 0);
    ASSERT_EQ(VBO().GetLastVertexCount(), 16u);
    // Four by four vertices enclose nine cells, and each cell takes two triangles: 9 * 6 = 54
    // indices.
    ASSERT_EQ(VBO().GetLastIndexCount(), 54u);
    const GUITextureVertex* v = Vertices();
    const float xs[4] = {0, 1, 3, 4}, ys[4] = {4, 3, 1, 0};
    // A border of one texel is 1/64 of the width but 1/32 of the height, while on screen it is one
    // pixel either way.
    const float us[4] = {0, 1.0f / 64, 1 - 1.0f / 64, 1}, vs[4] = {0, 1.0f / 32, 1 - 1.0f / 32, 1};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Vertices are stored row by row, and row 0 has the largest y, as in the plain quad.
            const GUITextureVertex& p = v[4 * r + c];
            EXPECT_EQ(p.x, xs[c]);
            EXPECT_EQ(p.y, ys[r]);
            EXPECT_FLOAT_EQ(p.u, us[c]);
            EXPECT_FLOAT_EQ(p.v, vs[r]);
        }
    }
    // Index 6 opens the second cell, which starts at vertex 1. Index 53 is the last one and
    // reaches the final vertex, 15.
    EXPECT_EQ(GetNinePatchIndices()[6], 1);
    EXPECT_EQ(GetNinePatchIndices()[53], 15);
    EXPECT_EQ(materials.passesSet, 2);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls - drawsBefore, 2);
    // A single non-zero border already switches to the grid; the u of the second column
    // depends on texels only.
    DrawGUITextureDefaultSourceRect(Rectf(0, 0, 500, 40), texture, 8, 0, 0, 0, 0, 0);
    EXPECT_EQ(VBO().GetLastVertexCount(), 16u);
    // 8 texels of 64 give 0.125, whatever the 500 pixel width on screen.
    EXPECT_FLOAT_EQ(Vertices()[1].u, 0.125f);
}

TEST_F(GUITextureTest, NullTextureAndPaddedTextures) {
    EngineLogCapture log;
    DrawGUITexture(Rectf(0, 0, 4, 4), nullptr, 0u, 0);
    EXPECT_EQ(log.Count("DrawGUITexture: texture is null"), 1);
    // The null check comes before any material work, so no pass is set.
    EXPECT_EQ(materials.passesSet, 0);

    gGraphicsCaps.npot = 0; // the device pads to powers of two and cannot sample the rest
    Texture2D* padded = MakeTexture(100, 100);
    ASSERT_EQ(padded->GetGLWidth(), 128);
    DrawGUITexture(Rectf(0, 0, 4, 4), padded, 0u, 0);
    // The picture fills 100 of 128 texels, so the scale is 100 / 128 = 0.78125 on each axis.
    EXPECT_FLOAT_EQ(materials.st[0], 0.78125f);
    EXPECT_FLOAT_EQ(materials.st[1], 0.78125f);
    EXPECT_TRUE(materials.raw);
}

} // namespace
