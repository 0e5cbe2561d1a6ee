// Field records: which nodes of a type tree become entries (kinds, flags, addresses inside or
// outside a script instance, top-level engine references) and their order by path hash.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Animator/AnimationFieldRecord.h"
#include "Core/Utilities/Crc32.h"
#include "Serialize/TypeTree.h"

namespace TARNWICK_TEST_UNIT {
namespace {

uint32_t Hash(const char* text) {
    return ComputeCrc32(text, std::strlen(text));
}

// Callers fill a nested node's children before adding its next sibling, so the returned reference
// is not used after the parent's child list has grown again. The default byteOffset of -1 means
// the node has none.
TypeTree& AddNode(TypeTree& parent, const char* name, const char* type, void* address,
                  uint32_t flags = 0, int32_t byteOffset = -1) {
    TypeTree& node = parent.m_Children.emplace_back();
    node.m_Father = &parent;
    node.m_Name = name;
    node.m_Type = type;
    node.m_DirectPtr = address;
    node.m_MetaFlag = flags;
    node.m_ByteOffset = byteOffset;
    return node;
}

// Scans linearly and compares hashes, so a lookup does not depend on the record being sorted. The
// pointer aims into the record and is null when no entry has that path.
const AnimationFieldEntry* Find(const AnimationFieldRecord& record, const char* path) {
    for (const AnimationFieldEntry& entry : record)
        if (entry.hash == Hash(path))
            return &entry;
    return nullptr;
}

// "m_Target" references transforms (class 4) at offset 40, "m_Script" a script behaviour.
int ReferenceClassOf(const void*, const std::string& name, int32_t& offset) {
    // offset is written only when a class is returned; a result of 0 leaves it untouched.
    if (name == "m_Target") {
        offset = 40;
        return 4;
    }
    if (name == "m_Far") {
        offset = 4096;
        return 4;
    }
    return 0;
}

TEST(AnimationFieldRecordTest, ScriptRecordTakesFieldsInsideTheInstance) {
    alignas(8) char behaviour[32] = {};
    alignas(8) char instance[64] = {};
    TypeTree root;
    root.m_Name = "Base";
    // Type and flag would qualify, as for m_Flag below, but the address lies in the other buffer.
    // The byte offset of 8 does not bring it in.
    AddNode(root, "m_Enabled", "UInt8", behaviour + 8, 0x100, 8);
    AddNode(root, "m_Speed", "float", instance + 16);
    AddNode(root, "m_On", "bool", instance + 20);
    // A UInt8 without flag 0x100 gives no entry; m_Flag has the flag and is recorded with the same
    // kind as a bool.
    AddNode(root, "m_Byte", "UInt8", instance + 21);
    AddNode(root, "m_Flag", "UInt8", instance + 22, 0x100);
    AddNode(root, "m_Hidden", "float", instance + 24, 0x800000);
    AddNode(root, "m_NoAddress", "float", nullptr);
    // instance + 64 is the first byte after the 64-byte buffer, so the end of the range is
    // exclusive.
    AddNode(root, "m_Past", "float", instance + 64);
    TypeTree& pair = AddNode(root, "m_Pair", "Pair", instance + 28);
    AddNode(pair, "x", "float", instance + 28);
    AddNode(pair, "m_Target", "PPtr<Transform>", instance + 32); // nested: no reference
    AddNode(root, "m_Target", "PPtr<Transform>", instance + 40);
    // The node's address is inside the instance, but the callback reports offset 4096, beyond the
    // 64 bytes, and the reference is dropped.
    AddNode(root, "m_Far", "PPtr<Transform>", instance + 48);

    AnimationFieldRecord record;
    BuildScriptFieldRecord(root, instance, sizeof instance, &ReferenceClassOf, nullptr, record);

    struct Case {
        const char* path;
        int32_t offset;
        int32_t kind;
        int32_t classID;
    };
    // Offsets count from the start of the instance. Paths join nested names with a dot and omit
    // the root's name "Base".
    const Case expected[] = {
        {"m_Speed", 16, 5, -1},  {"m_On", 20, 6, -1},    {"m_Flag", 22, 6, -1},
        {"m_Pair.x", 28, 5, -1}, {"m_Target", 40, 9, 4},
    };
    // Thirteen nodes went in, so the exact count also proves that the other eight left no entry.
    ASSERT_EQ(record.size(), std::size(expected));
    for (const Case& c : expected) {
        const AnimationFieldEntry* entry = Find(record, c.path);
        ASSERT_NE(entry, nullptr) << c.path;
        EXPECT_EQ(entry->offset, c.offset) << c.path;
        EXPECT_EQ(entry->kind, c.kind) << c.path;
        EXPECT_EQ(entry->classID, c.classID) << c.path;
    }
    // Strictly ascending, so two entries with an equal hash would fail as well.
    for (size_t i = 1; i < record.size(); ++i)
        EXPECT_LT(record[i - 1].hash, record[i].hash);
}

TEST(AnimationFieldRecordTest, ClassRecordTakesNodesWithByteOffsets) {
    TypeTree root;
    root.m_Name = "Light";
    AddNode(root, "m_Intensity", "float", nullptr, 0, 12);
    // With no addresses in this tree, the byte offset decides: -1 keeps the node out.
    AddNode(root, "m_Loose", "float", nullptr, 0, -1);
    AddNode(root, "m_Shadows", "UInt8", nullptr, 0x100, 16);
    AddNode(root, "m_Mask", "UInt8", nullptr, 0, 17);
    TypeTree& color = AddNode(root, "m_Color", "ColorRGBA", nullptr, 0, 20);
    AddNode(color, "r", "float", nullptr, 0, 20);
    AddNode(color, "g", "float", nullptr, 0x800000, 24);

    AnimationFieldRecord record;
    BuildClassFieldRecord(root, record);
    ASSERT_EQ(record.size(), 3u);
    ASSERT_NE(Find(record, "m_Intensity"), nullptr);
    EXPECT_EQ(Find(record, "m_Intensity")->offset, 12);
    ASSERT_NE(Find(record, "m_Shadows"), nullptr);
    EXPECT_EQ(Find(record, "m_Shadows")->kind, 6);
    ASSERT_NE(Find(record, "m_Color.r"), nullptr);
    // The child's offset is taken as it stands, not added to its parent's: 20, not 40.
    EXPECT_EQ(Find(record, "m_Color.r")->offset, 20);
    EXPECT_EQ(Find(record, "m_Color.g"), nullptr);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
