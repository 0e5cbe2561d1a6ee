#include "TestSupport.h"

#include "Core/BaseObject/ObjectTypeTree.h"
#include "Serialize/TypeTreeBuilder.h"

namespace {
using TypeTreeTest = PersistenceTest;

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

struct WithArray {
    static const char* GetTypeString() { return "WithArray"; }
    IntAndByte inner;
    std::vector<float> list;
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(inner, "inner");
        transfer.Transfer(list, "list");
    }
};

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
    EXPECT_EQ(tree.m_ByteSize, 5);
    EXPECT_EQ(tree.m_Name, "Base");
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree& flag = tree.m_Children.back();
    EXPECT_EQ(flag.m_Type, "UInt8");
    EXPECT_TRUE(flag.m_MetaFlag & kMetaAlignBytes);
    EXPECT_TRUE(tree.m_MetaFlag & kMetaAnyChildAligns);
    EXPECT_EQ(tree.m_Children.front().m_ByteOffset, 0);
    EXPECT_EQ(flag.m_ByteOffset, 4);
    EXPECT_EQ(flag.m_Index, 2);
}

TEST_F(TypeTreeTest, ArraysMakeEveryAncestorVariableSized) {
    WithArray data;
    TypeTree tree;
    BuildTree(data, tree);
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
    EXPECT_EQ(element->m_ByteOffset, -1);
    // The 0x8000 of "inner" reaches the root through EndTransfer.
    EXPECT_TRUE(tree.m_MetaFlag & kMetaAnyChildAligns);
}

TEST_F(TypeTreeTest, ChildrenInheritMetaFlagsButNotTheAlignMarker) {
    IntAndByte data;
    TypeTree tree;
    BuildTree(data, tree, 1);
    EXPECT_EQ(tree.m_Children.front().m_MetaFlag, 1u);
    TypeTree nested;
    WithArray outer;
    BuildTree(outer, nested);
    const TypeTree* list = FindTypeTreeNodeByPath(nested, "list");
    ASSERT_NE(list, nullptr);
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
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_LocalPosition.z"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_LocalPositio"), nullptr);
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
    right.m_Children.front().m_Index = 9;
    right.m_Children.front().m_ByteOffset = 40;
    EXPECT_TRUE(TypeTree::IsEqual(left, right));
    right.m_Children.back().m_MetaFlag &= ~uint32_t(kMetaAlignBytes);
    EXPECT_FALSE(TypeTree::IsEqual(left, right));
    TypeTree copy;
    TypeTree::Assign(copy, left);
    EXPECT_TRUE(TypeTree::IsEqual(copy, left));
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
    EXPECT_EQ(ref->m_ByteSize, 8);
    EXPECT_EQ(ref->m_MetaFlag, uint32_t(kMetaStrongReference));
    const TypeTree* pathID = FindTypeTreeNodeByPath(tree, "m_Ref.m_PathID");
    ASSERT_NE(pathID, nullptr);
    EXPECT_EQ(pathID->m_Type, "int");
    EXPECT_EQ(pathID->m_MetaFlag, uint32_t(kMetaStrongReference | 1));
    const TypeTree* blob = FindTypeTreeNodeByPath(tree, "m_Blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->m_Type, "TypelessData");
    EXPECT_TRUE(blob->m_MetaFlag & kMetaAlignBytes);
    const TypeTree* name = FindTypeTreeNodeByPath(tree, "m_Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_ByteOffset,
              int32_t(reinterpret_cast<char*>(&static_cast<TestAsset*>(object)->m_Name) -
                      reinterpret_cast<char*>(object)));
}
