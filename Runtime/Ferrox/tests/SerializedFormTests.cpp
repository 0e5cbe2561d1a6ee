/*
 * Fixes the stored byte layout of text assets and script assets, and the type tree of the text
 * asset. WriteFields and ReadFields run an object's transfer against a memory buffer, while the
 * Append helpers build the expected bytes separately. The named-object fields come first and their
 * length isn't assumed: each layout test writes a blank object, subtracts the known size of the
 * asset's own fields, and compares only what follows that prefix.
 */
#include "BridgeTestSupport.h"

#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/TextAsset.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the plain transfer with flags 0. The writer has to be attached to the buffer before the
// object is transferred.
std::vector<std::uint8_t> WriteFields(Object& object) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(write);
    // Output goes through a cached writer, so the buffer is complete only after this call.
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadFields(Object& object, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    // The readable range is the whole buffer, from 0 to its size.
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(read);
    read.GetCachedReader().End();
}

// Copies the value in the machine's own byte order. On a little-endian machine 0x1234abcd becomes
// cd ab 34 12.
void AppendFileU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    out.insert(out.end(), raw, raw + 4);
}

// A string as the files hold it: length, bytes, zero padding to a multiple of 4.
void AppendFileString(std::vector<std::uint8_t>& out, const std::string& text) {
    AppendFileU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    // Counts from the start of the expected bytes, not of the object, so it matches the file only
    // while the prefix is a multiple of 4. "abcde" takes 4 + 5 + 3 = 12 bytes.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// The bytes written for the object's own fields, after those of its named-object part.
std::vector<std::uint8_t> FieldsAfter(const std::vector<std::uint8_t>& bytes, std::size_t prefix) {
    // A buffer shorter than the prefix gives an empty result, so the comparison fails cleanly and
    // no iterator runs past the end.
    return prefix <= bytes.size() ? std::vector<std::uint8_t>(bytes.begin() + prefix, bytes.end())
                                  : std::vector<std::uint8_t>();
}

TEST_F(BridgeTest, TextAssetStringsArePaddedAndReadBack) {
    TextAsset* empty = CreateObjectOfClass<TextAsset>(TextAsset::kClassID);
    ASSERT_NE(empty, nullptr);
    // Two empty strings are two zero lengths after the named-object fields.
    const std::size_t prefix = WriteFields(*empty).size() - 8;
    // The cases cover padding of 3 bytes, none for "four", and an empty string on either side.
    // "a\0b" is built with an explicit length, since a plain literal would stop at the zero byte.
    struct Case {
        std::string script;
        std::string path;
    } const cases[] = {{"abcde", "p"},
                       {std::string("a\0b", 3), "Assets/Config.txt"},
                       {"four", ""},
                       {"", "only/path"}};
    for (const Case& c : cases) {
        TextAsset* asset = CreateObjectOfClass<TextAsset>(TextAsset::kClassID);
        ASSERT_NE(asset, nullptr);
        asset->SetScript(c.script);
        asset->SetPathName(c.path);
        const std::vector<std::uint8_t> bytes = WriteFields(*asset);
        std::vector<std::uint8_t> expected;
        AppendFileString(expected, c.script);
        AppendFileString(expected, c.path);
        EXPECT_EQ(FieldsAfter(bytes, prefix), expected) << c.script.size();

        TextAsset* copy = CreateObjectOfClass<TextAsset>(TextAsset::kClassID);
        ASSERT_NE(copy, nullptr);
        // Old values are set first, so an empty string that was skipped on reading would show up
        // as leftover text.
        copy->SetScript("old text");
        copy->SetPathName("old/path");
        ReadFields(*copy, bytes);
        EXPECT_EQ(copy->GetScript(), c.script);
        EXPECT_EQ(copy->GetPathName(), c.path);
        DestroySingleObject(copy);
        DestroySingleObject(asset);
    }
    DestroySingleObject(empty);
}

// The text asset's tree: "Base" of type "TextAsset", its two strings last, each a "string" over
// an "Array" of "data" "char", the contents before the path.
TEST_F(BridgeTest, TextAssetTypeTreeEndsWithTheScriptThenThePath) {
    TextAsset* asset = CreateObjectOfClass<TextAsset>(TextAsset::kClassID);
    ASSERT_NE(asset, nullptr);
    TypeTree tree;
    GenerateTypeTreeOfObject(*asset, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TextAsset");
    ASSERT_GE(tree.m_Children.size(), 2u);
    // Walks backwards from the end, so the path comes out first and the script second. The
    // named-object fields stand before them, which is why the children are only required to number
    // at least two.
    auto last = tree.m_Children.end();
    const TypeTree& path = *--last;
    const TypeTree& script = *--last;
    for (const auto& [node, name] :
         {std::pair<const TypeTree*, const char*>{&script, "m_Script"}, {&path, "m_PathName"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(node->m_Name, name);
        EXPECT_EQ(node->m_Type, "string");
        ASSERT_EQ(node->m_Children.size(), 1u);
        const TypeTree& array = node->m_Children.front();
        EXPECT_EQ(array.m_Name, "Array");
        ASSERT_EQ(array.m_Children.size(), 2u); // the array's size, then its element
        EXPECT_EQ(array.m_Children.back().m_Name, "data");
        EXPECT_EQ(array.m_Children.back().m_Type, "char");
    }
    DestroySingleObject(asset);
}

// The blank object's own part is 4 + 4 + 3 * 4 + 1 = 21 bytes, and subtracting it leaves the
// prefix. The flag is a single byte with no padding after it; adding some would break this sum and
// the comparison below.
TEST_F(BridgeTest, ScriptAssetFieldsEndWithAnUnpaddedFlag) {
    FerroxScript* blank = CreateObjectOfClass<FerroxScript>(FerroxScript::kClassID);
    ASSERT_NE(blank, nullptr);
    // Order, hash, three empty strings and the flag follow the named-object fields.
    const std::size_t prefix = WriteFields(*blank).size() - 21;
    FerroxScript* script = CreateObjectOfClass<FerroxScript>(FerroxScript::kClassID);
    ASSERT_NE(script, nullptr);
    // The arguments are text, class name, namespace, assembly and editor flag. Execution order and
    // hash are set separately, yet they come first in the stored form.
    script->Init("ignored text", "Painter", "Game.Art", "Game.dll", true);
    script->SetExecutionOrder(-7);
    script->SetPropertiesHash(0x1234abcdu);
    const std::vector<std::uint8_t> bytes = WriteFields(*script);
    std::vector<std::uint8_t> expected;
    // -7 is stored as its two's complement bits, 0xfffffff9.
    AppendFileU32(expected, static_cast<std::uint32_t>(-7));
    AppendFileU32(expected, 0x1234abcdu);
    AppendFileString(expected, "Painter");
    AppendFileString(expected, "Game.Art");
    AppendFileString(expected, "Game.dll");
    // With this byte the expected part is 4 + 4 + 12 + 12 + 12 + 1 = 45 bytes; "Painter" is the
    // one string that needs a padding zero.
    expected.push_back(1);
    // The text of the text asset is not part of a script asset's serialized form.
    EXPECT_EQ(FieldsAfter(bytes, prefix), expected);

    FerroxScript* copy = CreateObjectOfClass<FerroxScript>(FerroxScript::kClassID);
    ASSERT_NE(copy, nullptr);
    ReadFields(*copy, bytes);
    EXPECT_EQ(copy->GetScriptClassName(), "Painter");
    EXPECT_EQ(copy->GetNamespace(), "Game.Art");
    EXPECT_EQ(copy->GetAssemblyName(), "Game.dll");
    // Not stored as such: the namespace and the class name are joined with a dot after reading.
    EXPECT_EQ(copy->GetFullClassName(), "Game.Art.Painter");
    EXPECT_EQ(copy->GetExecutionOrder(), -7);
    EXPECT_EQ(copy->GetPropertiesHash(), 0x1234abcdu);
    EXPECT_TRUE(copy->IsEditorScript());
    DestroySingleObject(copy);
    DestroySingleObject(script);
    DestroySingleObject(blank);
}

} // namespace
