/*
 * Checks sprite geometry, texture coordinates and the serialized form against values worked out by
 * hand. The bounds and UV tests set rectangles, scale and borders and compare the derived boxes
 * and coordinates. The serialization tests send one sprite through Write, load the bytes into a
 * second with Read, and inspect what survived. Failed checks here are mostly non-fatal, so a test
 * runs on to its end, except where a vertex count must hold before elements are read.
 */
#include "GfxDevice/GraphicsCapabilities.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/LogCapture.h"

#include "SpriteTestWorld.h"

namespace {

class SpriteTest : public SpriteWorldTest {
protected:
    // Runs the sprite's own TransferWrite into a memory buffer. CompleteWriting has to come before
    // the vector is returned, since the cached writer may still hold data until then.
    static std::vector<std::uint8_t> Write(Sprite& sprite) {
        std::vector<std::uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        sprite.TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // The counterpart of Write: the reader is given the whole buffer, from 0 to its size, and the
    // target sprite keeps whatever state it had before the call until TransferRead replaces it.
    static void Read(Sprite& sprite, const std::vector<std::uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        sprite.TransferRead(read);
        read.GetCachedReader().End();
    }
    Sprite* Blank() {
        return static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

} // namespace

TEST_F(SpriteTest, DefaultsBoundsAndRectangles) {
    Sprite* s = Blank();
    EXPECT_FLOAT_EQ(s->GetPixelsToUnits(), 100.0f);
    EXPECT_FLOAT_EQ(s->GetRenderData().uvTransform.x, 1.0f);
    EXPECT_TRUE(s->GetRenderData().uvDirty);
    // No texture: the UV rectangles are the unit square.
    EXPECT_FLOAT_EQ(s->GetOuterUV().z, 1.0f);

    s->SetRect(Rectf(0, 0, 64, 32));
    s->SetPixelsToUnits(32.0f);
    s->SetOffset(Vector2f(16, 0));
    // 64 x 32 texels at 32 per unit make a box 2 x 1 units, so the half extents are 1 and 0.5. The
    // offset of 16 texels is 0.5 units and moves the box to the left, hence the centre at -0.5.
    const AABB box = s->GetBounds();
    EXPECT_FLOAT_EQ(box.center.x, -0.5f);
    EXPECT_FLOAT_EQ(box.center.y, 0.0f);
    EXPECT_FLOAT_EQ(box.extent.x, 1.0f);
    EXPECT_FLOAT_EQ(box.extent.y, 0.5f);
    EXPECT_FLOAT_EQ(box.extent.z, 0.1f);

    Texture2D* texture = MakeTexture(128, 64, [](int, int) { return 255; });
    Sprite* t = MakeSprite(texture, Rectf(32, 16, 64, 32), 100.0f);
    const Vector4f padding = t->GetPadding();
    EXPECT_FLOAT_EQ(padding.x + padding.y + padding.z + padding.w, 0.0f);
    // The outer rectangle is the texel rectangle over the texture size: left 32 / 128 = 0.25, top
    // (16 + 32) / 64 = 0.75. With no border yet, inner and outer agree.
    const Vector4f outer = t->GetOuterUV(), inner = t->GetInnerUV();
    EXPECT_FLOAT_EQ(outer.x, 0.25f);
    EXPECT_FLOAT_EQ(outer.w, 0.75f);
    EXPECT_FLOAT_EQ(inner.x, outer.x);
    EXPECT_FLOAT_EQ(inner.z, outer.z);
    // Border order is left, bottom, right, top. The minimum width is left plus right, 4 + 6 = 10,
    // and the inner rectangle starts at 32 + 4 = 36 texels and ends 8 texels below the top.
    t->SetBorder(Vector4f(4, 2, 6, 8));
    EXPECT_FLOAT_EQ(t->GetMinSize().x, 10.0f);
    EXPECT_FLOAT_EQ(t->GetInnerUV().x, 36.0f / 128);
    EXPECT_FLOAT_EQ(t->GetInnerUV().w, (16.0f + 32 - 8) / 64);
}

// The box encloses its two corners: a flipped rectangle or a negative texel scale gives the
// same non-negative extents.
TEST_F(SpriteTest, BoundsEncloseTheirCorners) {
    struct Case {
        Rectf rect;
        float ppu;
        Vector2f offset;
    };
    // Each case has a width of 2 units and an offset of 0.5 units. In the last one both signs
    // cancel: -16 / -32 = 0.5.
    const Case cases[] = {
        {Rectf(0, 0, -64, 32), 32.0f, Vector2f(16, 0)},
        {Rectf(0, 0, 64, -32), 32.0f, Vector2f(16, 0)},
        {Rectf(0, 0, 64, 32), -32.0f, Vector2f(-16, 0)},
    };
    for (const Case& c : cases) {
        Sprite* s = Blank();
        s->SetRect(c.rect);
        s->SetPixelsToUnits(c.ppu);
        s->SetOffset(c.offset);
        // The two arguments shift the centre: -0.5 + 1 = 0.5 across and 0 + 2 = 2 up.
        const AABB box = s->GetBounds(1.0f, 2.0f);
        EXPECT_FLOAT_EQ(box.center.x, 0.5f) << c.rect.width << " " << c.ppu;
        EXPECT_FLOAT_EQ(box.center.y, 2.0f);
        EXPECT_FLOAT_EQ(box.extent.x, 1.0f);
        EXPECT_FLOAT_EQ(box.extent.y, 0.5f);
        EXPECT_FLOAT_EQ(box.extent.z, 0.1f);
    }
}

// Texture coordinates divide by the texture's own size, except for a 2D texture whose side is
// not a power of two on a device that cannot hold it so: then by its size on the device.
TEST_F(SpriteTest, UVDivisorsFollowTheDeviceSize) {
    struct Case {
        int npot;
        float u, v;
    };
    // With npot 0 the 100 x 60 texture counts as 128 x 64, the next powers of two, so the vertex
    // at (50, 30) gets 50 / 128 and 30 / 64. With 1 or 2 the real size divides and both
    // coordinates are 0.5.
    const Case cases[] = {{0, 50.0f / 128, 30.0f / 64}, {1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}};
    // The capability is global, so it is put back after the loop; otherwise later tests would run
    // with the last case's value.
    const int savedNpot = gGraphicsCaps.npot;
    for (const Case& c : cases) {
        gGraphicsCaps.npot = c.npot;
        Texture2D* texture = MakeTexture(100, 60, [](int, int) { return 255; });
        Sprite* s = MakeSprite(texture, Rectf(0, 0, 100, 60), 1.0f);
        SpriteRenderData& rd = s->GetRenderDataForEdit();
        rd.vertices = {SpriteVertex{Vector3f(50, 30, 0), Vector2f(0, 0)}};
        rd.settingsRaw = kSpriteUVsFromTransform;
        rd.UpdateUVs();
        EXPECT_FLOAT_EQ(rd.vertices[0].uv.x, c.u) << c.npot;
        EXPECT_FLOAT_EQ(rd.vertices[0].uv.y, c.v) << c.npot;
    }
    gGraphicsCaps.npot = savedNpot;
}

TEST_F(SpriteTest, UVsComeFromPositionsWhenAsked) {
    Texture2D* texture = MakeTexture(128, 64, [](int, int) { return 255; });
    Sprite* s = MakeSprite(texture, Rectf(0, 0, 128, 64), 1.0f);
    SpriteRenderData& rd = s->GetRenderDataForEdit();
    rd.vertices = {SpriteVertex{Vector3f(64, 32, 0), Vector2f(0, 0)}};
    // Scale 1 and offset 0 on both axes: the vertex position is already in texels, so (64, 32)
    // maps to the middle of the 128 x 64 texture.
    rd.uvTransform = Vector4f(1, 0, 1, 0);
    rd.settingsRaw = 0;
    rd.UpdateUVs();
    // The flag is cleared even though no coordinate was recomputed, which is why it is raised by
    // hand before the next update.
    EXPECT_FALSE(rd.uvDirty);
    EXPECT_FLOAT_EQ(rd.vertices[0].uv.x, 0.0f); // bit 7 clear: stored values kept
    rd.uvDirty = true;
    rd.settingsRaw = kSpriteUVsFromTransform;
    rd.UpdateUVs();
    EXPECT_FLOAT_EQ(rd.vertices[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(rd.vertices[0].uv.y, 0.5f);
    // This static call reaches the sprite without being handed it; the reference taken earlier
    // sees its flag go up.
    Sprite::MarkAllUVsDirty();
    EXPECT_TRUE(rd.uvDirty);
    rd.texture = PPtr<Texture2D>();
    rd.UpdateUVs();
    EXPECT_TRUE(rd.uvDirty); // no texture: retried later
}

TEST_F(SpriteTest, SerializedFormRoundTripsPositionsIndicesAndSettings) {
    Sprite* s = Blank();
    s->SetName("s");
    s->SetRect(Rectf(1, 2, 3, 4));
    s->SetExtrude(2);
    SpriteRenderData& rd = s->GetRenderDataForEdit();
    // Three vertices are needed for indices 0 to 2 to be accepted on reading. The first one has
    // non-zero coordinates to show that they are dropped.
    rd.vertices = {SpriteVertex{Vector3f(0.25f, -1.5f, 0), Vector2f(0.7f, 0.8f)},
                   SpriteVertex{Vector3f(1, 2, 3), Vector2f(0, 0)},
                   SpriteVertex{Vector3f(-4, 5, 0), Vector2f(0, 0)}};
    rd.indices = {0, 1, 2};
    // Bits 7, 1 and 0 are set, so the check covers the raw value rather than a single flag.
    rd.settingsRaw = 0x83;
    const std::vector<std::uint8_t> bytes = Write(*s);
    // name (4 + 1, padded), rect 16, offset 8, border 16, ppu 4, extrude 4, texture 8,
    // 3 vertices (4 + 36), 3 indices (4 + 6, padded to 12), rect 16, offset 8, settings 4,
    // uv transform 16.
    EXPECT_EQ(bytes.size(), 8u + 16 + 8 + 16 + 4 + 4 + 8 + 40 + 12 + 16 + 8 + 4 + 16);
    Sprite* t = Blank();
    Read(*t, bytes);
    const SpriteRenderData& back = t->GetRenderData();
    ASSERT_EQ(back.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(back.vertices[0].pos.x, 0.25f);
    EXPECT_FLOAT_EQ(back.vertices[0].uv.x, 0.0f); // uv is not stored
    EXPECT_FLOAT_EQ(back.vertices[1].pos.z, 3.0f);
    EXPECT_EQ(back.indices, rd.indices);
    EXPECT_EQ(back.settingsRaw, 0x83u);
    EXPECT_EQ(t->GetExtrude(), 2u);
    EXPECT_FLOAT_EQ(t->GetRect().height, 4.0f);
    // Writing the copy again must give identical bytes, which also covers the stored fields that
    // have no check of their own above.
    EXPECT_EQ(Write(*t), bytes);
}

TEST_F(SpriteTest, RenderDataIndexingPastItsVerticesIsRefused) {
    struct Case {
        std::vector<uint16_t> indices;
        bool kept;
    };
    // With three vertices the highest valid index is 2, so {0, 1, 3} is refused, and so is {0, 1},
    // which does not make a whole triangle. A refused list ends up empty and is logged once.
    for (const Case& c : {Case{{0, 1, 2}, true}, Case{{0, 1, 3}, false}, Case{{0, 1}, false}}) {
        Sprite* s = Blank();
        s->GetRenderDataForEdit().vertices.assign(3,
                                                  SpriteVertex{Vector3f(0, 0, 0), Vector2f(0, 0)});
        s->GetRenderDataForEdit().indices = c.indices;
        const std::vector<std::uint8_t> bytes = Write(*s);
        Sprite* t = Blank();
        // Capturing starts after the write, so the count covers messages logged while reading.
        EngineLogCapture logs;
        Read(*t, bytes);
        EXPECT_EQ(t->GetRenderData().indices.empty(), !c.kept);
        EXPECT_EQ(logs.Count("indices outside its vertices"), c.kept ? 0 : 1);
    }
}

// The stored form has positions only: reading into a sprite that already has coordinates
// leaves none of them behind, as a fresh sprite reads.
TEST_F(SpriteTest, ReadingZeroesTheCoordinatesOfEveryVertex) {
    Sprite* s = Blank();
    s->GetRenderDataForEdit().vertices.assign(2, SpriteVertex{Vector3f(1, 2, 0), Vector2f(0, 0)});
    const std::vector<std::uint8_t> bytes = Write(*s);
    Sprite* t = Blank();
    // The target starts with more vertices than are stored, and with non-zero coordinates, so the
    // read must both shrink the array and overwrite the old values.
    t->GetRenderDataForEdit().vertices.assign(
        3, SpriteVertex{Vector3f(0, 0, 0), Vector2f(0.7f, 0.8f)});
    Read(*t, bytes);
    const SpriteRenderData& back = t->GetRenderData();
    ASSERT_EQ(back.vertices.size(), 2u);
    for (const SpriteVertex& v : back.vertices) {
        EXPECT_EQ(v.uv.x, 0.0f);
        EXPECT_EQ(v.uv.y, 0.0f);
        EXPECT_EQ(v.pos.y, 2.0f);
    }
}
