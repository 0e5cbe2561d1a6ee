// Type-tree and reference-remapping passes.
#include "ScriptFieldTestSupport.h"

#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TypeTreeBuilder.h"

#include <sstream>

namespace sftest {
namespace {

// One line per node: indentation, name, type, byte size, meta flags (hex), version when not 1,
// "array" for array nodes.
void Dump(const TypeTree& node, int depth, std::ostringstream& out) {
    // The base set by std::hex stays on the stream, so it is set back at once. Otherwise the
    // version and the sizes of later nodes would print in hex.
    out << std::string(depth * 2, ' ') << node.m_Name << ' ' << node.m_Type << ' '
        << node.m_ByteSize << " 0x" << std::hex << node.m_MetaFlag << std::dec;
    if (node.m_Version != 1)
        out << " v" << node.m_Version;
    if (node.m_IsArray)
        out << " array";
    out << '\n';
    // Children follow their parent directly, two spaces deeper, so an expected text can hold a
    // node and its first children as one piece.
    for (const TypeTree& child : node.m_Children)
        Dump(child, depth + 1, out);
}

class TypeTreeRemapTest : public ScriptFieldTest {
protected:
    // Builds the tree inside a "Base" node and dumps only that node's children, so the text starts
    // with the object's first field at depth 0. The object is a new one: the nodes come from the
    // class's commands, not from stored values.
    template <class T> std::string TreeOf(const Ref<T>& object) {
        TypeTree root;
        TypeTreeBuilder builder(0, root, object.Get(), sizeof(T));
        builder.BeginTransfer("Base", "FerroxBehaviour", object.Get(), 0);
        TransferScriptFieldsTypeTree(builder, object.Get(), ferrox::ClassOf<T>(),
                                     &RecordOf(ferrox::ClassOf<T>()));
        builder.EndTransfer();
        std::ostringstream out;
        for (const TypeTree& child : root.m_Children)
            Dump(child, 0, out);
        return out.str();
    }
};

// Meta flags: 0x800 script field, 0x100 bool, 0x4000 aligned after, 0x8000 a child aligns,
// 0x200000 vector node.
TEST_F(TypeTreeRemapTest, SingleFieldNodes) {
    // Sizes add up from the children: m_Pair is 8 from an int and a float of 4 each, and m_Target
    // is 8 from two IDs. A node whose size depends on its content has -1, as m_String does and
    // m_Item through its string. Flags add up as well: m_Bool's 0x4900 is 0x800 + 0x100 + 0x4000,
    // and m_String has 0x8000 because its Array child has 0x4000.
    const std::string tree = TreeOf(Make<Singles>());
    const char* expected[] = {
        "m_Bool UInt8 1 0x4900\n",
        "m_Int int 4 0x800\n",
        "m_String string -1 0x8800\n"
        "  Array Array -1 0x4801 array\n"
        "    size int 4 0x801\n"
        "    data char 1 0x801\n",
        "m_V3 Vector3f 12 0x200800\n"
        "  x float 4 0x200800\n",
        "m_Rect Rectf 16 0x800 v2\n",
        "m_Matrix Matrix4x4f 64 0x800\n"
        "  e00 float 4 0x800\n"
        "  e01 float 4 0x800\n",
        "m_Bounds AABB 24 0x800\n"
        "  m_Center Vector3f 12 0x200800\n",
        "m_Color32 ColorRGBA 4 0x800 v2\n"
        "  rgba unsigned int 4 0x801\n",
        "m_Mask BitField 4 0x800 v2\n"
        "  m_Bits unsigned int 4 0x400801\n",
        "m_Target PPtr<$Transform> 8 0x800\n"
        "  m_FileID int 4 0x801\n"
        "  m_PathID int 4 0x801\n",
        "m_Item Item -1 0x8800\n"
        "  m_Id int 4 0x800\n",
        "m_Pair Pair 8 0x800\n"
        "  a int 4 0x800\n"
        "  b float 4 0x800\n",
    };
    // Each piece is searched for on its own, so the fields between them and the children left out
    // of a piece are not checked. The newline at the end of each piece makes the last line match
    // in full.
    for (const char* node : expected)
        EXPECT_NE(tree.find(node), std::string::npos) << node << "\nin\n" << tree;
}

TEST_F(TypeTreeRemapTest, ArrayFieldNodes) {
    // The element is described even where the array is null, as m_Targets is in a new object.
    // Vectors of one-byte and two-byte elements carry 0x4000, since their data can end off a
    // four-byte boundary; those of int and SInt64 do not. For m_Bools the vector's 0xc900 is its
    // Array's 0x4900 plus 0x8000.
    const std::string tree = TreeOf(Make<Arrays>());
    const char* expected[] = {
        "m_Bools vector -1 0xc900\n"
        "  Array Array -1 0x4900 array\n"
        "    size int 4 0x900\n"
        "    data UInt8 1 0x900\n",
        "m_SBytes vector -1 0x4800\n"
        "  Array Array -1 0x800 array\n"
        "    size int 4 0x800\n"
        "    data SInt8 1 0x800\n",
        "m_Ints vector -1 0x800\n",
        "m_Strings vector -1 0x8800\n"
        "  Array Array -1 0x8800 array\n"
        "    size int 4 0x800\n"
        "    data string -1 0x8800\n"
        "      Array Array -1 0x4801 array\n",
        "m_Targets vector -1 0x800\n"
        "  Array Array -1 0x800 array\n"
        "    size int 4 0x800\n"
        "    data PPtr<$Transform> 8 0x800\n",
        "m_Items Item -1 0x8800\n"
        "  Array Array -1 0x8800 array\n"
        "    size int 4 0x800\n"
        "    data Generic Ferrox -1 0x8800\n"
        "      m_Id int 4 0x800\n"
        "      m_Name string -1 0x8800\n",
        "m_ShortList vector -1 0x4800\n"
        "  Array Array -1 0x800 array\n"
        "    size int 4 0x800\n"
        "    data SInt16 2 0x800\n",
        "m_LongList vector -1 0x800\n"
        "  Array Array -1 0x800 array\n"
        "    size int 4 0x800\n"
        "    data SInt64 8 0x800\n",
    };
    for (const char* node : expected)
        EXPECT_NE(tree.find(node), std::string::npos) << node << "\nin\n" << tree;
}

TEST_F(TypeTreeRemapTest, WholeTreeOfABehaviourWithNestedClassesAndArrays) {
    // Compares the whole text, so an extra node would fail the test: the callbacks of the
    // behaviour and of CallbackItem must leave no trace in the tree.
    EXPECT_EQ(TreeOf(Make<DerivedBehaviour>()), "m_BaseValue int 4 0x800\n"
                                                "m_DerivedValue int 4 0x800\n"
                                                "m_Callback CallbackItem 4 0x800\n"
                                                "  m_Value int 4 0x800\n"
                                                "m_Callbacks CallbackItem -1 0x800\n"
                                                "  Array Array -1 0x800 array\n"
                                                "    size int 4 0x800\n"
                                                "    data Generic Ferrox 4 0x800\n"
                                                "      m_Value int 4 0x800\n");
}

// Maps 10 to 20 and records every ID it sees.
class MapFunctor : public GenerateIDFunctor {
public:
    std::vector<int32_t> seen;
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override {
        seen.push_back(instanceID);
        // An ID other than 10 comes back unchanged, among them the 0 of a null reference.
        return instanceID == 10 ? 20 : instanceID;
    }
};

TEST_F(TypeTreeRemapTest, RemappingRunStoresTheNewReferences) {
    Ref<Transform> ten = MakeTransform(10);
    // Has to be registered although no field names it yet: the remap turns 10 into 20, and the
    // bridge then looks 20 up.
    Ref<Transform> twenty = MakeTransform(20);
    Ref<Arrays> a = Make<Arrays>();
    a->m_Targets = Arr<Ref<Transform>>::New(3);
    a->m_Targets[0] = ten;
    a->m_Targets[2] = ten;
    // Kept to show that the run writes into the existing array and does not put a new one in its
    // place.
    System::Array* same = a->m_Targets.Get();
    MapFunctor functor;
    // The second argument selects the run: true stores the mapped references, false only visits
    // them.
    RemapPPtrTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(transfer, a.Get(), ferrox::ClassOf<Arrays>(),
                              &RecordOf(ferrox::ClassOf<Arrays>()));
    EXPECT_EQ(a->m_Targets.Get(), same);
    EXPECT_EQ(a->m_Targets[0].Get(), twenty.Get());
    EXPECT_FALSE(a->m_Targets[1]);
    EXPECT_EQ(a->m_Targets[2].Get(), twenty.Get());
    // Elements are visited in index order, and the null one in the middle is reported as 0 rather
    // than skipped.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{10, 0, 10}));
    // A remapping run stores an empty list for a null list field.
    ASSERT_TRUE(a->m_ItemList);
    EXPECT_EQ(a->m_ItemList->Count(), 0);
}

// Records the meta flags the transfer holds at each visit.
class FlagsFunctor : public GenerateIDFunctor {
public:
    std::vector<uint32_t> flags;
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override {
        flags.push_back(metaFlags);
        // The mapping is the same as MapFunctor's, so the stored result can be checked along with
        // the flags.
        return instanceID == 10 ? 20 : instanceID;
    }
};

// A single reference and one inside a nested class are remapped under the field's meta flags,
// each push matched by a pop.
TEST_F(TypeTreeRemapTest, SingleReferencesAreRemappedUnderTheFieldsMetaFlags) {
    Ref<Transform> ten = MakeTransform(10);
    Ref<Transform> twenty = MakeTransform(20);
    Ref<Singles> s = Make<Singles>();
    s->m_Target = ten;
    s->m_Item = Make<Item>();
    s->m_Item->m_Target = ten;
    FlagsFunctor functor;
    RemapPPtrTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(transfer, s.Get(), ferrox::ClassOf<Singles>(),
                              &RecordOf(ferrox::ClassOf<Singles>()));
    EXPECT_EQ(s->m_Target.Get(), twenty.Get());
    EXPECT_EQ(s->m_Item->m_Target.Get(), twenty.Get());
    // Two visits: m_Target of the object and m_Target inside m_Item. The size is asserted first,
    // because with no visit the loop below would pass without checking anything.
    ASSERT_EQ(functor.flags.size(), 2u);
    // Tests the script field bit alone, as a field may carry further flags.
    for (uint32_t flags : functor.flags)
        EXPECT_EQ(flags & kScriptFieldMetaFlag, kScriptFieldMetaFlag) << std::hex << flags;
    // The entry the transfer starts with remains, with flags 0. A push without its pop would leave
    // a greater depth.
    EXPECT_EQ(transfer.GetMetaFlagDepth(), 1u);
    EXPECT_EQ(transfer.GetMetaFlags(), 0u);
}

TEST_F(TypeTreeRemapTest, CollectingRunReportsAndReResolvesWithoutStoring) {
    Ref<Singles> s = Make<Singles>();
    // m_Transforms still holds the object after the erase, so the field's pointer stays valid and
    // only the lookup by ID fails.
    s->m_Target = MakeTransform(10);
    ObjectsByID().erase(10); // the engine object is gone
    MapFunctor functor;
    RemapPPtrTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsRemap(transfer, s.Get(), ferrox::ClassOf<Singles>(),
                              &RecordOf(ferrox::ClassOf<Singles>()));
    // The functor sees the old ID; the field now holds what that ID resolves to: nothing.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{10, 0}));
    EXPECT_FALSE(s->m_Target);
    ASSERT_TRUE(s->m_Item); // the nested object was created to visit its reference

    Ref<Arrays> a = Make<Arrays>();
    a->m_Items = Arr<Ref<Item>>::New(1);
    // The transfer still points at the same functor, so the IDs of the first object are dropped
    // before the second run.
    functor.seen.clear();
    TransferScriptFieldsRemap(transfer, a.Get(), ferrox::ClassOf<Arrays>(),
                              &RecordOf(ferrox::ClassOf<Arrays>()));
    EXPECT_FALSE(a->m_Targets); // a collecting run leaves null arrays null
    ASSERT_TRUE(a->m_Items[0]); // the null element was created to visit its reference
    // A single 0, from the created element: null arrays add no visit.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{0}));
}

TEST_F(TypeTreeRemapTest, AfterDeserializeRunsOnlyInARemappingRun) {
    Ref<DerivedBehaviour> d = Make<DerivedBehaviour>();
    MapFunctor functor;
    // The counters are static and keep what earlier tests added, so the test compares differences.
    const int before = DerivedBehaviour::s_DerivedBefore;
    const int after = DerivedBehaviour::s_DerivedAfter;
    // Both kinds of run call the callback before, which gives + 2; only the remapping one calls
    // the callback after, which gives + 1.
    for (bool remap : {false, true}) {
        RemapPPtrTransfer transfer(0, remap);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFieldsRemap(transfer, d.Get(), ferrox::ClassOf<DerivedBehaviour>(),
                                  &RecordOf(ferrox::ClassOf<DerivedBehaviour>()));
    }
    EXPECT_EQ(DerivedBehaviour::s_DerivedBefore, before + 2);
    EXPECT_EQ(DerivedBehaviour::s_DerivedAfter, after + 1);
    EXPECT_TRUE(functor.seen.empty()); // the behaviour holds no reference to visit
}

} // namespace
} // namespace sftest
