// The GUI style record: defaults, independent copies, the serialized order and size, the
// reference remapping and the type tree's alignment points.
#include "IMGUI/GUIStyle.h"

#include "Serialize/GenerateIDFunctor.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferFlags.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Runs the same Transfer function that reading uses, which is why the style is not const.
// CompleteWriting must come before the bytes are returned, since the writer is cached.
std::vector<uint8_t> Write(GUIStyle& style) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    style.Transfer(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads into a default style, so a field that Transfer leaves out, such as m_ClipOffset, keeps its
// default value.
GUIStyle Read(const std::vector<uint8_t>& bytes) {
    GUIStyle style;
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    style.Transfer(read);
    read.GetCachedReader().End();
    return style;
}

// Records each reference in the order it is visited and answers with a shifted ID, so a test sees
// both the order and whether the new ID was stored.
struct CountingIDs : GenerateIDFunctor {
    int32_t GenerateInstanceID(int32_t id, uint32_t) override {
        visited.push_back(id);
        return id + 1000;
    }
    std::vector<int32_t> visited;
};

} // namespace

TEST(GUIStyle, Defaults) {
    GUIStyle style;
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
    EXPECT_FALSE(style.m_WordWrap);
    // All eight states start with opaque black text and no background.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(style.GetStyleState(k).m_TextColor.a, 1.0f);
        EXPECT_EQ(style.GetStyleState(k).m_TextColor.r, 0.0f);
        EXPECT_TRUE(style.GetStyleState(k).m_Background.IsNull());
    }
    EXPECT_EQ(style.GetRectOffset(3).m_Bottom, 0);
    EXPECT_EQ(style.m_Alignment, 0);
    EXPECT_EQ(style.GetFont(), nullptr);
}

TEST(GUIStyle, CopiesAreIndependent) {
    GUIStyle a;
    a.m_ContentOffset = Vector2f(3, 4);
    a.m_ClipOffset = Vector2f(5, 6);
    GUIStyle b;
    b.CopyConstruct(a);
    // The clip offset takes part in copying even though it is not serialized.
    EXPECT_EQ(b.m_ClipOffset.x, 5);
    EXPECT_EQ(b.m_ContentOffset.y, 4);
    b.m_Hover.m_TextColor.r = 0.5f;
    // Index 2 is the padding, so storage shared between the two styles would show up in
    // a.m_Padding below.
    b.GetRectOffset(2).m_Left = 9;
    EXPECT_EQ(a.m_Hover.m_TextColor.r, 0.0f);
    EXPECT_EQ(a.m_Padding.m_Left, 0);
}

TEST(GUIStyle, SerializedOrderAndSize) {
    GUIStyle style;
    style.m_Name = "button";
    style.m_FontSize = 14;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_Padding = RectOffset{1, 2, 3, 4};
    // Set to a value other than the default, so the read-back of 0 proves that the field was left
    // out of the stream.
    style.m_ClipOffset = Vector2f(7, 7);
    const std::vector<uint8_t> bytes = Write(style);
    // name 4 + 6 + 2, 8 states x (8 + 16), 4 offsets x 16, font 8, 3 ints, 2 bools + 2,
    // 2 ints, vector 8, 2 floats, 2 bools + 2.
    EXPECT_EQ(bytes.size(), 12u + 192 + 64 + 8 + 12 + 4 + 8 + 8 + 8 + 4);
    // After the font: size, style, alignment.
    const std::size_t afterFont = 12 + 192 + 64 + 8;
    int32_t values[3];
    // Copied out because the bytes are not an int array; the offset of 276 skips the name, states,
    // offsets and font.
    std::memcpy(values, &bytes[afterFont], 12);
    EXPECT_EQ(values[0], 14);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 4);
    const GUIStyle copy = Read(bytes);
    EXPECT_EQ(copy.m_Name, "button");
    EXPECT_EQ(copy.m_Alignment, 4);
    EXPECT_EQ(copy.m_FontStyle, 2);
    EXPECT_TRUE(copy.m_WordWrap);
    EXPECT_TRUE(copy.m_RichText);
    EXPECT_EQ(copy.m_Padding.m_Bottom, 4);
    EXPECT_EQ(copy.m_ClipOffset.x, 0); // never stored
    GUIStyle again = copy;
    // Writing the copy again gives the same bytes, padding included. The extra variable is needed
    // because Write takes a style that is not const.
    EXPECT_EQ(Write(again), bytes);
}

TEST(GUIStyle, ShortStreamsReadAsZerosWithoutFailing) {
    GUIStyle style;
    style.m_Name = "x";
    std::vector<uint8_t> bytes = Write(style);
    // The cuts give an empty stream, one that ends inside the four-byte name length, and one of
    // 316 / 2 = 158 bytes that ends among the eight states.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), bytes.size() / 2}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        const GUIStyle read = Read(part);
        EXPECT_LE(read.m_Name.size(), 1u);
    }
    // A huge name length is refused against the bytes that remain.
    std::vector<uint8_t> bad = bytes;
    const int32_t huge = 0x7FFFFFF0;
    // The stream starts with the length of the name, so this overwrites only the length and leaves
    // the real bytes behind it.
    std::memcpy(bad.data(), &huge, 4);
    const GUIStyle read = Read(bad);
    EXPECT_TRUE(read.m_Name.size() < bad.size());
}

TEST(GUIStyle, RemappingVisitsEightBackgroundsThenTheFont) {
    GUIStyle style;
    for (int k = 0; k < 8; ++k)
        style.GetStyleState(k).m_Background.SetInstanceID(k + 1);
    style.m_Font.SetInstanceID(99);
    CountingIDs ids;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&ids);
    style.Transfer(remap);
    // The order matters as much as the set: the backgrounds follow the state index and the font
    // comes last.
    EXPECT_EQ(ids.visited, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 99}));
    // The ID returned by the functor is written back into the style: 99 + 1000.
    EXPECT_EQ(style.m_Font.GetInstanceID(), 1099);
}

TEST(GUIStyle, TypeTreeHasThreeAlignmentPoints) {
    GUIStyle style;
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, &style, sizeof(style));
    // Opens the root node that the fields are attached to; it must be closed by EndTransfer before
    // the tree is examined.
    builder.BeginTransfer("Base", "GUIStyle", &style, 0);
    style.Transfer(builder);
    builder.EndTransfer();
    const TypeTree& node = tree;
    EXPECT_EQ(node.m_Type, "GUIStyle");
    std::vector<std::string> aligned;
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children) {
        names.push_back(child.m_Name);
        if (child.m_MetaFlag & kMetaAlignBytes)
            aligned.push_back(child.m_Name);
    }
    // These are the fields after which the stream is padded, matching the three "+ 2" terms in the
    // size test. A change here changes the stored layout.
    EXPECT_EQ(aligned, (std::vector<std::string>{"m_Name", "m_RichText", "m_StretchHeight"}));
    ASSERT_EQ(names.size(), 26u);
    // Index 13 follows from the fields before it: one name, eight states and four offsets.
    EXPECT_EQ(names[13], "m_Font");
    EXPECT_EQ(names[14], "m_FontSize");
    EXPECT_EQ(names[16], "m_Alignment");
    // The content offset is a compact vector node; its members do not take the mark on.
    auto offset =
        std::find_if(node.m_Children.begin(), node.m_Children.end(),
                     [](const TypeTree& child) { return child.m_Name == "m_ContentOffset"; });
    // This must stop the test on failure, because the iterator is dereferenced next.
    ASSERT_NE(offset, node.m_Children.end());
    EXPECT_EQ(offset->m_Type, "Vector2f");
    EXPECT_EQ(offset->m_MetaFlag & kMetaCompactNode, kMetaCompactNode);
    ASSERT_EQ(offset->m_Children.size(), 2u);
    EXPECT_EQ(offset->m_Children.front().m_MetaFlag & kMetaCompactNode, 0u);
}
