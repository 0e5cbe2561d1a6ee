// The text mesh cache: lookups, anchors, warnings, collection, flushing, cursor positions,
// placement and drawing through the dynamic vertex buffer.
#include "TextTestSupport.h"

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Testing/LogCapture.h"
#include "Text/TextMeshGenerator.h"

namespace {

class TextMeshGeneratorTest : public TextWorldTest {
protected:
    static TextMeshGenerator& Lookup(Font* font, const char16_t* text, int anchor = 0,
                                     ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255),
                                     int size = 0, float wrap = 0.0f) {
        return TextMeshGenerator::Get(U16(text), font, anchor, 3, wrap, 16, 1, false, true, color,
                                      size, 0);
    }
};

} // namespace

TEST_F(TextMeshGeneratorTest, EqualSettingsShareAnEntry) {
    Font* font = NewGridFont();
    TextMeshGenerator& a = Lookup(font, u"hello");
    TextMeshGenerator& b = Lookup(font, u"hello");
    EXPECT_EQ(&a, &b);
    TextMeshGenerator& c = Lookup(font, u"hello", 0, ColorRGBA32(1, 2, 3, 4));
    EXPECT_NE(&a, &c);
    EXPECT_NE(&a, &Lookup(font, u"hellp"));
    EXPECT_NE(&a, &Lookup(font, u"hello", 1));
    EXPECT_EQ(&a, &Lookup(font, u"hello", 9)); // any anchor
    EXPECT_EQ(TextMeshGenerator::CacheSize(), 4u);
    TextMeshGenerator& any = Lookup(font, u"fresh", 9);
    EXPECT_EQ(any.GetAnchor(), 0);
}

TEST_F(TextMeshGeneratorTest, MeshRectAndCursors) {
    Font* font = NewGridFont();
    TextMeshGenerator& entry = Lookup(font, u"ab\nc");
    EXPECT_EQ(entry.GetRect().width, 20.0f);
    EXPECT_EQ(entry.GetRect().height, 24.0f);
    ASSERT_NE(entry.GetMesh(), nullptr);
    EXPECT_EQ(entry.GetMesh()->GetVertexCount(), 4 * 5);
    EXPECT_EQ(entry.GetMesh()->GetIndexCount(), 18);
    EXPECT_TRUE(entry.GetMesh()->GetDeviceBufferHint()); // an engine-made mesh
    const Rectf rect(100, 50, 80, 40);
    EXPECT_EQ(entry.GetTextOffset(rect).x, 100.0f);
    const Vector2f end = entry.GetCursorPosition(rect, 99);
    EXPECT_EQ(end.x, 110.0f);
    EXPECT_EQ(end.y, 62.0f);
    const Vector2f first = entry.GetCursorPosition(rect, -5);
    EXPECT_EQ(first.x, 100.0f);
    EXPECT_EQ(first.y, 50.0f);
    // Middle-centre: x at the centre, y centred on the text's height, rounded.
    TextMeshGenerator& centred = Lookup(font, u"ab\nc", 4);
    const Vector2f offset = centred.GetTextOffset(Rectf(0, 0, 81, 41));
    EXPECT_EQ(offset.x, 41.0f);
    EXPECT_EQ(offset.y, 9.0f);
}

TEST_F(TextMeshGeneratorTest, OverridesOnStaticFontsWarnPerCreatedEntry) {
    EngineLogCapture log;
    Font* font = NewGridFont();
    TextMeshGenerator& a = Lookup(font, u"x", 0, ColorRGBA32(255, 255, 255, 255), 30);
    TextMeshGenerator& b = Lookup(font, u"x", 0, ColorRGBA32(255, 255, 255, 255), 30);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(log.CountExact("Font size and style overrides are only supported for dynamic "
                             "fonts."),
              1);
    EXPECT_EQ(a.GetRect().width, 10.0f); // laid out at the font's own size
}

TEST_F(TextMeshGeneratorTest, CollectionKeepsEntriesUsedWithinFiveFrames) {
    Font* font = NewGridFont();
    Lookup(font, u"drawn");
    Lookup(font, u"measured once");
    for (int frame = 0; frame < 7; ++frame) {
        NextFrame();
        ChannelAssigns channels{};
        Lookup(font, u"drawn").Render(channels);
        TextMeshGenerator::GarbageCollect();
    }
    EXPECT_EQ(TextMeshGenerator::CacheSize(), 1u);
    TextMeshGenerator* before = &Lookup(font, u"drawn");
    Mesh* mesh = before->GetMesh();
    TextMeshGenerator::FlushAll();
    EXPECT_EQ(TextMeshGenerator::CacheSize(), 0u);
    TextMeshGenerator& after = Lookup(font, u"drawn");
    EXPECT_NE(after.GetMesh(), nullptr);
    (void)mesh;
}

TEST_F(TextMeshGeneratorTest, RenderCopiesTheMeshIntoTheDynamicBuffer) {
    Font* font = NewGridFont();
    TextMeshGenerator& entry = Lookup(font, u"ab");
    ChannelAssigns channels{};
    entry.Render(channels);
    auto& vbo = static_cast<NullDynamicVBO&>(GetGfxDevice().GetDynamicVBO());
    EXPECT_EQ(vbo.GetLastVertexCount(), 12u);
    EXPECT_EQ(vbo.GetLastIndexCount(), 12u);
    EXPECT_EQ(vbo.GetLastStride(), 24u);
    float x = 0;
    std::memcpy(&x, vbo.GetVertexData() + 24 * 4, 4); // b's first vertex
    EXPECT_EQ(x, 11.0f);
}

TEST_F(TextMeshGeneratorTest, DynamicFontRebuildFlushesTheCache) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    Lookup(font, u"abc");
    EXPECT_EQ(TextMeshGenerator::CacheSize(), 1u);
    std::u16string many;
    for (char16_t c = 0x21; c < 0x17F; ++c)
        many.push_back(c);
    ASSERT_TRUE(font->RequestCharactersInTexture(reinterpret_cast<const uint16_t*>(many.data()),
                                                 int(many.size()), 40, 0, {}));
    EXPECT_EQ(TextMeshGenerator::CacheSize(), 0u);
}
