/*
 * Checks the type tree that TypeTreeBuilder records while a type's Transfer runs: names, type
 * strings, byte sizes and offsets, running indexes and meta flags. Two small structs and BuildTree
 * supply many of the trees; tests that need transfer flags, no object or typeless data drive the
 * builder by hand. Either way BeginTransfer opens a root, the fields follow, and EndTransfer
 * closes it before anything is read. Other tests cover path lookup, comparison and Assign on
 * finished trees, and the tree generated for a real object.
 */
#include "TestSupport.h"

#include "Core/BaseObject/ObjectTypeTree.h"
#include "Serialize/TypeTreeBuilder.h"

#include <cstddef>

namespace {
using TypeTreeTest = PersistenceTest;

// Four bytes of value and one of flag give a serialized size of 5, although sizeof is normally 8
// with padding. Align comes right after flag, so flag is the node that takes the align bit.
struct IntAndByte {
    static const char* GetTypeString() { return "IntAndByte"; }
    int32_t value = 0;
    uint8_t flag = 0;
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(value, "value");
        transfer.Transfer(flag, "flag");
        transfer.Align();
    }
};

// The fixed-size member comes first and the variable-length one second, so one tree shows a size
// of 5 in one branch and -1 in the other, and shows what list takes on after inner was aligned.
struct WithArray {
    static const char* GetTypeString() { return "WithArray"; }
    IntAndByte inner;
    std::vector<float> list;
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(inner, "inner");
        transfer.Transfer(list, "list");
    }
};

// metaFlags are given to the root only; whatever the children carry of them was handed down by the
// builder. The address and sizeof(T) tell the builder which fields lie inside the object. Nodes
// keep field addresses, so data must outlive any use of m_DirectPtr.
template <class T> void BuildTree(T& data, TypeTree& tree, uint32_t metaFlags = 0) {
    TypeTreeBuilder builder(0, tree, &data, sizeof(T));
    builder.BeginTransfer("Base", T::GetTypeString(), &data, metaFlags);
    data.Transfer(builder);
    builder.EndTransfer();
}
} // namespace

TEST_F(TypeTreeTest, AlignmentIsRecordedOnTheFieldAndItsParent) {
    IntAndByte data;
    TypeTree tree;
    BuildTree(data, tree);
    // The sum of the fields, 4 + 1, with neither the padding of the struct nor that of Align
    // counted in.
    EXPECT_EQ(tree.m_ByteSize, 5);
    EXPECT_EQ(tree.m_Name, "Base");
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree& flag = tree.m_Children.back();
    EXPECT_EQ(flag.m_Type, "UInt8");
    EXPECT_TRUE(flag.m_MetaFlag & kMetaAlignBytes);
    EXPECT_TRUE(tree.m_MetaFlag & kMetaAnyChildAligns);
    EXPECT_EQ(tree.m_Children.front().m_ByteOffset, 0);
    EXPECT_EQ(flag.m_ByteOffset, 4);
    // Numbering is depth first from the root: Base 0, value 1, flag 2.
    EXPECT_EQ(flag.m_Index, 2);
}

TEST_F(TypeTreeTest, ArraysMakeEveryAncestorVariableSized) {
    WithArray data;
    TypeTree tree;
    BuildTree(data, tree);
    // One variable-sized descendant is enough: Array is -1, so list is, and so is the root, while
    // the sibling inner keeps its 5.
    EXPECT_EQ(tree.m_ByteSize, -1);
    const TypeTree* inner = FindTypeTreeNodeByPath(tree, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->m_ByteSize, 5);
    const TypeTree* array = FindTypeTreeNodeByPath(tree, "list.Array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_IsArray, 1);
    EXPECT_EQ(array->m_ByteSize, -1);
    const TypeTree* element = FindTypeTreeNodeByPath(tree, "list.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "float");
    // The element node stands for every float of the list, so it has no fixed place in the object
    // and gets -1.
    EXPECT_EQ(element->m_ByteOffset, -1);
    // The 0x8000 of "inner" reaches the root through EndTransfer.
    EXPECT_TRUE(tree.m_MetaFlag & kMetaAnyChildAligns);
}

TEST_F(TypeTreeTest, ChildrenInheritMetaFlagsButNotTheAlignMarker) {
    IntAndByte data;
    TypeTree tree;
    BuildTree(data, tree, 1);
    // An exact comparison: value has the root's 1 and nothing else, although its sibling flag was
    // aligned.
    EXPECT_EQ(tree.m_Children.front().m_MetaFlag, 1u);
    TypeTree nested;
    WithArray outer;
    BuildTree(outer, nested);
    const TypeTree* list = FindTypeTreeNodeByPath(nested, "list");
    ASSERT_NE(list, nullptr);
    // inner is transferred before list, so a marker already passed up to the root would be there
    // to inherit when list opens. The marker speaks of a node's own descendants, and a float list
    // has no aligned one here.
    EXPECT_FALSE(list->m_MetaFlag & kMetaAnyChildAligns);
}

TEST_F(TypeTreeTest, FindByPath) {
    TypeTree tree;
    tree.m_Name = "Base";
    TypeTree& position = tree.m_Children.emplace_back();
    position.m_Name = "m_LocalPosition";
    position.m_Children.emplace_back().m_Name = "x";
    position.m_Children.emplace_back().m_Name = "y";
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_LocalPosition.x"), &position.m_Children.front());
    // A miss on the last part returns null rather than the deepest node that did match.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_LocalPosition.z"), nullptr);
    // Names must match whole: a path that is only the beginning of a child's name finds nothing.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_LocalPositio"), nullptr);
    // The empty path does not mean the root. It is looked up as a name, so it finds nothing until
    // a child with an empty name exists.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, ""), nullptr);
    tree.m_Children.emplace_back(); // a child with an empty name
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, ""), &tree.m_Children.back());
}

TEST_F(TypeTreeTest, EqualityIgnoresIndexAndOffsetButNotAlignment) {
    IntAndByte a;
    IntAndByte b;
    TypeTree left;
    TypeTree right;
    BuildTree(a, left);
    BuildTree(b, right);
    // Index and offset say where a node sits, not how its data is laid out, so changing them
    // leaves the trees equal.
    right.m_Children.front().m_Index = 9;
    right.m_Children.front().m_ByteOffset = 40;
    EXPECT_TRUE(TypeTree::IsEqual(left, right));
    // The align bit changes the padding in the stream, so two trees that differ only there
    // describe different data.
    right.m_Children.back().m_MetaFlag &= ~uint32_t(kMetaAlignBytes);
    EXPECT_FALSE(TypeTree::IsEqual(left, right));
    TypeTree copy;
    TypeTree::Assign(copy, left);
    EXPECT_TRUE(TypeTree::IsEqual(copy, left));
    // The copied children must point at their new parent; a father still pointing into left would
    // dangle once left is gone.
    EXPECT_EQ(copy.m_Children.front().m_Father, &copy);
}

TEST_F(TypeTreeTest, GeneratedTreeOfAnObjectDescribesReferencesAndTypelessData) {
    Object* object = NewObject(TestAsset::kClassID, 0, 0);
    TypeTree tree;
    GenerateTypeTreeOfObject(*object, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TestAsset");
    EXPECT_EQ(tree.m_Index, 0);
    const TypeTree* ref = FindTypeTreeNodeByPath(tree, "m_Ref");
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->m_Type, "PPtr<TestAsset>");
    // The reference is fixed in size, so unlike a list it keeps a byte size that its parents can
    // add up.
    EXPECT_EQ(ref->m_ByteSize, 8);
    EXPECT_EQ(ref->m_MetaFlag, uint32_t(kMetaStrongReference));
    const TypeTree* pathID = FindTypeTreeNodeByPath(tree, "m_Ref.m_PathID");
    ASSERT_NE(pathID, nullptr);
    EXPECT_EQ(pathID->m_Type, "int");
    // The path id takes on the strong-reference flag of m_Ref and adds a bit of its own, which
    // m_Ref itself does not show.
    EXPECT_EQ(pathID->m_MetaFlag, uint32_t(kMetaStrongReference | 1));
    const TypeTree* blob = FindTypeTreeNodeByPath(tree, "m_Blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->m_Type, "TypelessData");
    EXPECT_TRUE(blob->m_MetaFlag & kMetaAlignBytes);
    const TypeTree* name = FindTypeTreeNodeByPath(tree, "m_Name");
    ASSERT_NE(name, nullptr);
    // Offsets count from the start of the Object, so the expected value is the distance between
    // the two addresses at run time.
    EXPECT_EQ(name->m_ByteOffset,
              int32_t(reinterpret_cast<char*>(&static_cast<TestAsset*>(object)->m_Name) -
                      reinterpret_cast<char*>(object)));
}

// Debug properties go unnumbered only when the transfer asks for it; their descendants take
// on the flag and go unnumbered with them, and the running number skips none of its values.
TEST_F(TypeTreeTest, IndexesSkipDebugPropertiesOnlyUnderTheirTransferFlag) {
    struct Case {
        uint32_t fieldFlags;
        uint32_t transferFlags;
        int32_t fieldIndex;
        int32_t memberIndex;
        int32_t nextIndex; // of the field opened after it
    };
    // Holder is 0 in each row. With both flags set, debug, value and flag all get -1 and after is
    // 1. In the other two rows they take 1, 2 and 3, so after is 4. The second row has only the
    // field flag and the third only the transfer flag, which shows that neither is enough alone.
    const Case cases[] = {
        {kMetaDebugProperty, kTransferIgnoreDebugPropertiesForIndex, -1, -1, 1},
        {kMetaDebugProperty, 0, 1, 2, 4},
        {0, kTransferIgnoreDebugPropertiesForIndex, 1, 2, 4},
    };
    for (const Case& c : cases) {
        IntAndByte data;
        TypeTree tree;
        TypeTreeBuilder builder(c.transferFlags, tree, &data, sizeof data);
        builder.BeginTransfer("Base", "Holder", &data, 0);
        builder.Transfer(data, "debug", c.fieldFlags);
        builder.Transfer(data.value, "after");
        builder.EndTransfer();
        const TypeTree* field = FindTypeTreeNodeByPath(tree, "debug");
        const TypeTree* member = FindTypeTreeNodeByPath(tree, "debug.value");
        const TypeTree* after = FindTypeTreeNodeByPath(tree, "after");
        // All three lookups are checked together because the lines below dereference them.
        ASSERT_TRUE(field && member && after);
        EXPECT_EQ(tree.m_Index, 0);
        EXPECT_EQ(field->m_Index, c.fieldIndex) << c.fieldFlags << " " << c.transferFlags;
        EXPECT_EQ(member->m_Index, c.memberIndex) << c.fieldFlags << " " << c.transferFlags;
        EXPECT_EQ(after->m_Index, c.nextIndex) << c.fieldFlags << " " << c.transferFlags;
    }
}

// A byte offset only for a field inside the object the builder was given.
TEST_F(TypeTreeTest, ByteOffsetsOnlyForFieldsInsideTheObject) {
    IntAndByte data;
    // A separate local, so its address cannot fall within the sizeof(data) bytes that start at
    // &data.
    int32_t outside = 0;
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, &data, sizeof data);
    builder.BeginTransfer("Base", "IntAndByte", &data, 0);
    builder.Transfer(data.flag, "inside");
    builder.Transfer(outside, "outside");
    builder.EndTransfer();
    EXPECT_EQ(tree.m_ByteOffset, 0);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "inside")->m_ByteOffset,
              int32_t(offsetof(IntAndByte, flag)));
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "outside")->m_ByteOffset, -1);
    // Lacking an offset does not lose the field: its address is still recorded.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "outside")->m_DirectPtr, &outside);

    TypeTree withoutObject;
    // With a null object and size 0 there is no range to be inside, so even the root gets -1,
    // although BeginTransfer is handed a real address.
    TypeTreeBuilder noObject(0, withoutObject, nullptr, 0);
    noObject.BeginTransfer("Base", "IntAndByte", &data, 0);
    noObject.Transfer(data.value, "value");
    noObject.EndTransfer();
    EXPECT_EQ(withoutObject.m_ByteOffset, -1);
    EXPECT_EQ(withoutObject.m_Children.front().m_ByteOffset, -1);
}

TEST_F(TypeTreeTest, TypelessDataIsAnAlignedByteArrayWithTheGivenFlags) {
    int32_t size = 3;
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, nullptr, 0);
    builder.BeginTransfer("Base", "Blob", nullptr, 0);
    // Applies to the node that is open at this moment, here the root, so it has to come between
    // BeginTransfer and EndTransfer.
    builder.SetVersion(2);
    builder.TransferTypeless(&size, "m_Data", kMetaHidden);
    // Null bytes will do here, since the builder describes the layout and adds no node for the
    // contents.
    builder.TransferTypelessData(size, nullptr);
    builder.EndTransfer();
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_TRUE(tree.m_MetaFlag & kMetaAnyChildAligns);
    ASSERT_EQ(tree.m_Children.size(), 1u); // the typeless data itself adds nothing
    const TypeTree& array = tree.m_Children.front();
    EXPECT_EQ(array.m_Type, "TypelessData");
    EXPECT_EQ(array.m_IsArray, 1);
    EXPECT_EQ(array.m_ByteSize, -1);
    EXPECT_TRUE(array.m_MetaFlag & kMetaAlignBytes);
    ASSERT_EQ(array.m_Children.size(), 2u);
    const TypeTree& count = array.m_Children.front();
    EXPECT_EQ(count.m_Name, "size");
    EXPECT_EQ(count.m_Type, "int");
    EXPECT_EQ(count.m_ByteSize, 4);
    // The given flags go to the byte element, not to the count, which stays at 0.
    EXPECT_EQ(count.m_MetaFlag, 0u);
    EXPECT_EQ(count.m_DirectPtr, &size);
    const TypeTree& element = array.m_Children.back();
    EXPECT_EQ(element.m_Name, "data");
    EXPECT_EQ(element.m_Type, "UInt8");
    EXPECT_EQ(element.m_ByteSize, 1);
    EXPECT_EQ(element.m_MetaFlag, uint32_t(kMetaHidden));
}

// Assign copies the node and its children but keeps the target's own place: its father,
// byte offset and field address.
TEST_F(TypeTreeTest, AssignKeepsTheTargetsFatherOffsetAndAddress) {
    WithArray data;
    TypeTree source;
    BuildTree(data, source);
    TypeTree holder;
    TypeTree& target = holder.m_Children.emplace_back();
    target.m_Father = &holder;
    target.m_ByteOffset = 12;
    int32_t marker = 0;
    target.m_DirectPtr = &marker;
    // An existing child shows that Assign replaces the children instead of adding to them.
    target.m_Children.emplace_back().m_Name = "stale";
    TypeTree::Assign(target, source);
    EXPECT_EQ(target.m_Father, &holder);
    EXPECT_EQ(target.m_ByteOffset, 12);
    EXPECT_EQ(target.m_DirectPtr, &marker);
    EXPECT_EQ(target.m_Name, "Base");
    EXPECT_EQ(target.m_Type, "WithArray");
    // The index is copied with the node, unlike the three values above that belong to the target's
    // place.
    EXPECT_EQ(target.m_Index, 0);
    EXPECT_EQ(target.m_MetaFlag, source.m_MetaFlag);
    EXPECT_TRUE(TypeTree::IsEqual(target, source));
    const TypeTree* array = FindTypeTreeNodeByPath(target, "list.Array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_IsArray, 1);
    // Fathers are rebuilt at every depth checked: Array points to the list node inside target, not
    // to the one in source.
    EXPECT_EQ(array->m_Father, FindTypeTreeNodeByPath(target, "list"));
    EXPECT_EQ(FindTypeTreeNodeByPath(target, "stale"), nullptr);
    target.ClearChildren();
    EXPECT_TRUE(target.m_Children.empty());
}
