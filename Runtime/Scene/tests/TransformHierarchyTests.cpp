// Hierarchy operations, change masks and messages on a small tree, path lookups and the
// repair after loading.
#include "SceneTestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>

namespace {

// Each test starts on a freshly built tree with an empty trace. The trace is what most
// expectations count, so a test that needs its own preparation clears it again before the step it
// examines.
class TransformHierarchyTest : public SceneTest {
protected:
    // root
    // ├── a (mesh filter: hears every transform message)
    // │   └── a1 (mesh filter)
    // └── b
    void SetUp() override {
        SceneTest::SetUp();
        root = MakeObject("root", {Transform::kClassID});
        a = MakeObject("a", {Transform::kClassID, kMeshFilter});
        a1 = MakeObject("a1", {Transform::kClassID, kMeshFilter});
        b = MakeObject("b", {Transform::kClassID, kBoxCollider});
        // Link order fixes the sibling order: a becomes child 0 of root and b child 1. The links
        // are asserted because a failed one would make every later index and depth meaningless.
        ASSERT_TRUE(TransformOf(a)->SetParent(TransformOf(root), kDisableTransformMessage));
        ASSERT_TRUE(TransformOf(a1)->SetParent(TransformOf(a), kDisableTransformMessage));
        ASSERT_TRUE(TransformOf(b)->SetParent(TransformOf(root), kDisableTransformMessage));
        // Drops whatever building the objects recorded, so that a test sees just the messages of
        // its own calls.
        Trace().clear();
    }
    GameObject *root, *a, *a1, *b;
};

TEST_F(TransformHierarchyTest, NewTransformDefaultsAndRegistration) {
    auto* t = static_cast<Transform*>(
        CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(t);
    // Creation alone leaves the scale at zero. A transform that is never reset or loaded would
    // collapse its points, so code that creates one directly must fill in the values.
    EXPECT_EQ(t->GetLocalScale().x, 0.0f);
    // 11 is 1 (position) + 2 (rotation) + 8 (scale): a new transform counts all three local parts
    // as changed.
    EXPECT_EQ(t->GetPendingChangeMask(), 11);
    EXPECT_FALSE(t->IsMatrixCacheValid());
    EXPECT_FALSE(t->HasChanged());
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_EQ(GetClassName(Transform::kClassID), "Transform");
    EXPECT_EQ(GetSuperClassID(Transform::kClassID), ClassID_Component);
}

// Accepting either call would close a loop in the parent chain, and walks towards the root would
// never end. The refusal has to come before any side effect: a keeps its father and its child, and
// no "before" message is sent.
TEST_F(TransformHierarchyTest, ReparentUnderOwnDescendantOrSelfIsRefused) {
    EXPECT_FALSE(TransformOf(a)->SetParent(TransformOf(a1)));
    EXPECT_FALSE(TransformOf(a)->SetParent(TransformOf(a)));
    EXPECT_EQ(TransformOf(a)->GetParent(), TransformOf(root));
    EXPECT_EQ(TransformOf(a)->GetChildCount(), 1);
    EXPECT_TRUE(Trace().empty());
}

// Fixes the exact order for a subtree move. The whole subtree first hears the "before" message,
// then each node gets its change mask followed by the parent message, and the new father is told
// last. The masks add up as 43 = 1 + 2 + 8 + 32, with 32 for the new parent, and 299 = 43 + 256,
// where 256 marks a change inherited from an ancestor.
TEST_F(TransformHierarchyTest, ReparentMessagesAndMasks) {
    ASSERT_TRUE(TransformOf(a)->SetParent(TransformOf(b), 0));
    const std::vector<std::string> expected = {
        "a OnBeforeTransformParentChanged", "a1 OnBeforeTransformParentChanged",
        "a OnTransformChanged 43",          "a OnTransformParentChanged",
        "a1 OnTransformChanged 299",        "a1 OnTransformParentChanged",
        "b OnTransformChildrenChanged",
    };
    // The old father (root) has no listener; the new one (b) has a box collider.
    EXPECT_EQ(Trace(), expected);
    // The old father must drop its link as well: root goes from two children to b alone, while a
    // becomes the first child of b.
    EXPECT_EQ(TransformOf(root)->GetChildCount(), 1);
    EXPECT_EQ(TransformOf(b)->GetChild(0), TransformOf(a));
}

// With the world pose kept, position, rotation and scale bits stay out of the mask and 32 is left
// alone. The local position absorbs the difference: world x stays 1 under a parent at x 5, so
// local x becomes 1 - 5 = -4.
TEST_F(TransformHierarchyTest, KeepWorldPoseSendsParentMaskOnly) {
    TransformOf(b)->SetLocalPosition(Vector3f(5, 0, 0));
    TransformOf(a)->SetLocalPosition(Vector3f(1, 2, 3));
    // The two position setters above have sent their own messages, which must not mix with those
    // of the move.
    Trace().clear();
    const Vector3f before = TransformOf(a)->GetPosition();
    ASSERT_TRUE(TransformOf(a)->SetParent(TransformOf(b), kWorldPositionStays));
    EXPECT_EQ(CountTrace("a OnTransformChanged 32"), 1);
    const Vector3f after = TransformOf(a)->GetPosition();
    EXPECT_NEAR(after.x, before.x, 1e-5);
    EXPECT_NEAR(TransformOf(a)->GetLocalPosition().x, -4.0f, 1e-5);
}

// Silence concerns messages alone. The cached world matrices below the moved node must still be
// dropped, or a1 would go on answering with a matrix composed through its former ancestors.
TEST_F(TransformHierarchyTest, OptionEightIsSilentButInvalidatesCaches) {
    Matrix4x4f m;
    TransformOf(a1)->CalculateTransformMatrix(m);
    // Without a valid cache at this point the final check would pass even if the move invalidated
    // nothing.
    ASSERT_TRUE(TransformOf(a1)->IsMatrixCacheValid());
    ASSERT_TRUE(
        TransformOf(a)->SetParent(TransformOf(b), kDisableTransformMessage | kWorldPositionStays));
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(TransformOf(a1)->IsMatrixCacheValid());
}

// The order changes whether or not anybody listens. From [a, b] the first call gives [b, a] in
// silence, and the second gives [a, b] with mask 128 and a parent message, although the parent is
// the same.
TEST_F(TransformHierarchyTest, SetAsFirstSiblingWithAndWithoutListener) {
    TransformOf(b)->SetAsFirstSibling(); // b has no transform-changed listener
    EXPECT_EQ(TransformOf(root)->GetChild(0), TransformOf(b));
    EXPECT_TRUE(Trace().empty());
    TransformOf(a)->SetAsFirstSibling();
    EXPECT_EQ(TransformOf(root)->GetChild(0), TransformOf(a));
    EXPECT_EQ(CountTrace("a OnTransformChanged 128"), 1);
    EXPECT_EQ(CountTrace("a OnTransformParentChanged"), 1);
    Trace().clear();
    // A call that changes nothing returns without a message, so listeners are not woken for a
    // position the transform already has.
    TransformOf(a)->SetAsFirstSibling(); // already first
    EXPECT_TRUE(Trace().empty());
}

// A deferred setter only stores the value and notes its bit; the next send from an ancestor
// delivers it.
TEST_F(TransformHierarchyTest, PendingMaskOfChildDropsInheritedBit) {
    TransformOf(a1)->SetLocalPositionDeferred(Vector3f(1, 0, 0));
    TransformOf(a)->SetLocalPosition(Vector3f(0, 1, 0));
    // The child's own pending 1 joins the inherited mask and 0x100 is dropped.
    EXPECT_EQ(CountTrace("a OnTransformChanged 1"), 1);
    // The child inherits 1 + 256 = 257 from its parent, but it also has its own pending 1, so it
    // is told plain 1: the change counts as its own, not merely as inherited.
    EXPECT_EQ(CountTrace("a1 OnTransformChanged 1"), 1);
    Trace().clear();
    TransformOf(a)->SetLocalPosition(Vector3f(0, 2, 0));
    // The first send used up the pending bit, so the same kind of parent move now reaches the
    // child as 257.
    EXPECT_EQ(CountTrace("a1 OnTransformChanged 257"), 1);
}

// After this call the two directions of the link disagree. Code that wants to know whether a
// transform is still attached has to ask the father's child list, because GetParent goes on
// returning the old father.
TEST_F(TransformHierarchyTest, RemoveFromParentSendsMessagesAndKeepsFatherLink) {
    TransformOf(b)->RemoveFromParent(1);
    EXPECT_EQ(TransformOf(root)->GetChildCount(), 1);
    EXPECT_EQ(CountTrace("b OnTransformParentChanged"), 1);
    // The transform's own father link is kept; the father no longer lists it.
    EXPECT_EQ(TransformOf(b)->GetParent(), TransformOf(root));
}

TEST_F(TransformHierarchyTest, QueriesOnTheTree) {
    EXPECT_EQ(TransformOf(a1)->GetRoot(), TransformOf(root));
    // Depth counts the ancestors: a1 has a and root above it, which makes 2, and a root has 0.
    EXPECT_EQ(TransformOf(a1)->GetHierarchyDepth(), 2);
    EXPECT_EQ(TransformOf(root)->GetHierarchyDepth(), 0);
    EXPECT_TRUE(TransformOf(a1)->IsChildOf(TransformOf(root)));
    // A transform counts as a child of itself, so callers that need a strict descendant must
    // exclude equality themselves.
    EXPECT_TRUE(TransformOf(a1)->IsChildOf(TransformOf(a1)));
    EXPECT_FALSE(TransformOf(a)->IsChildOf(TransformOf(a1)));
    // FindChild looks at direct children and returns an index. a1 is a grandchild, so it is not
    // found, and the answer is the child count, 2, rather than -1. Compare the result with
    // GetChildCount before using it as an index.
    EXPECT_EQ(TransformOf(root)->FindChild(TransformOf(a1)), 2);
}

TEST_F(TransformHierarchyTest, RelativePathLookupTable) {
    // A second child of root with the same name, linked after the first, makes the paths through
    // "a" ambiguous.
    GameObject* second = MakeObject("a", {Transform::kClassID});
    GameObject* deep = MakeObject("x", {Transform::kClassID});
    TransformOf(second)->SetParent(TransformOf(root), kDisableTransformMessage);
    TransformOf(deep)->SetParent(TransformOf(second), kDisableTransformMessage);
    struct Row {
        Transform* from;
        const char* path;
        Transform* expect;
    };
    // An empty path gives the start itself, and ".." climbs one level or fails at a root. For
    // "a/x" the first "a" holds only a1, so the search has to go on to the next sibling of that
    // name instead of giving up at the first match.
    const Row rows[] = {
        {TransformOf(root), "", TransformOf(root)},
        {TransformOf(a1), "..", TransformOf(a)},
        {TransformOf(a1), "../a1", TransformOf(a1)},
        {TransformOf(a), "../b", TransformOf(b)},
        {TransformOf(root), "a/a1", TransformOf(a1)},
        {TransformOf(root), "a/x", TransformOf(deep)}, // the second "a" has the "x"
        {TransformOf(root), "a/missing", nullptr},
        {TransformOf(root), "..", nullptr},
        {TransformOf(root), "../a", nullptr},
        {TransformOf(root), "c", nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.from->FindRelativeTransformWithPath(row.path), row.expect) << row.path;
}

// A leading slash ties the first segment to a root object. Without it the path may begin at any
// level, which is why "a/a1" is found and "/a/a1" is not.
TEST_F(TransformHierarchyTest, ActivePathLookup) {
    EXPECT_EQ(FindActiveTransformWithPath("/root/a/a1"), TransformOf(a1));
    EXPECT_EQ(FindActiveTransformWithPath("root/b"), TransformOf(b));
    EXPECT_EQ(FindActiveTransformWithPath("/a/a1"), nullptr); // a is not a root
    EXPECT_EQ(FindActiveTransformWithPath("a/a1"), TransformOf(a1));
    EXPECT_EQ(FindActiveTransformWithPath("/"), nullptr);
    // A game object whose name is a proper prefix of the segment searches its children.
    GameObject* ro = MakeObject("ro", {Transform::kClassID});
    // The pair spells one segment across two levels: "ro" covers the start of "root2" and its
    // child "ot2" the rest.
    GameObject* ot = MakeObject("ot2", {Transform::kClassID});
    TransformOf(ot)->SetParent(TransformOf(ro), kDisableTransformMessage);
    // "ro" is a prefix of this segment too, but the rest would be "ot" and its only child is
    // "ot2", so the exact match on root wins.
    EXPECT_EQ(FindActiveTransformWithPath("/root"), TransformOf(root));
    EXPECT_EQ(FindActiveTransformWithPath("/root2"), TransformOf(ot));
    // a1 exists below root but one level deeper; a segment does not skip levels.
    EXPECT_EQ(FindActiveTransformWithPath("/root/a1"), nullptr);
    // Switching off the last object of the path is enough to hide it, even though its ancestors
    // stay active.
    a1->Deactivate(kNormalDeactivate);
    EXPECT_EQ(FindActiveTransformWithPath("/root/a/a1"), nullptr);
}

// The type is 0 for unit scale, 1 for uniform and 2 for non-uniform, and an odd number of negative
// axes adds 4. So (-1, 2, 3) gives 2 + 4 = 6, while two negative axes cancel out and leave 2. A
// mirrored uniform scale such as (-2, -2, -2) counts as non-uniform and gives 6, and 1.00005 is
// close enough to 1 to stay type 0.
TEST_F(TransformHierarchyTest, UpdateTransformTypeTable) {
    struct Row {
        Vector3f scale;
        int type;
    };
    const Row rows[] = {
        {{1, 1, 1}, 0}, {{1.00005f, 1, 1}, 0}, {{2, 2, 2}, 1},   {{-2, -2, -2}, 6},
        {{1, 2, 3}, 2}, {{-1, 2, 3}, 6},       {{-1, -2, 3}, 2},
    };
    Transform* t = TransformOf(b);
    for (const Row& row : rows) {
        t->SetLocalScale(row.scale);
        EXPECT_EQ(t->GetTransformType(), row.type) << row.scale.x << "," << row.scale.y;
    }
}

TEST_F(TransformHierarchyTest, ResetAndAwakeMasks) {
    TransformOf(a)->Reset();
    // Reset rewrites position, rotation and scale, hence 1 + 2 + 8 = 11.
    EXPECT_EQ(CountTrace("a OnTransformChanged 11"), 1);
    Trace().clear();
    TransformOf(a)->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Waking up after loading reports the same three parts plus 64: 11 + 64 = 75.
    EXPECT_EQ(CountTrace("a OnTransformChanged 75"), 1);
    Trace().clear();
    // This mode must stay silent even though a listens, and it leaves no valid matrix cache
    // behind.
    TransformOf(a)->AwakeFromLoad(static_cast<AwakeFromLoadMode>(2));
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(TransformOf(a)->IsMatrixCacheValid());
}

// Each transform repairs its own side of a link, so the check runs on root, then on a, then on b,
// and each call is expected to fix one kind of damage.
TEST_F(TransformHierarchyTest, ConsistencyRepairsLoadDamage) {
    Transform* r = TransformOf(root);
    Transform* t = TransformOf(b);
    // Duplicate links, an unloadable child and a child owned by another parent.
    r->AppendChildInternal(t);
    // AppendChildInternal adds to the list without looking for duplicates or touching the child's
    // father. Root now lists b three times, and below a lists it as well while b still names root.
    r->AppendChildInternal(t);
    // No object has this instance ID, so the entry cannot be resolved.
    r->AppendChildInstanceIDInternal(-999999);
    TransformOf(a)->AppendChildInternal(t);
    t->SetLocalValuesInternal(Vector3f(NAN, 1, INFINITY), Quaternionf(0, 0, 0, 0),
                              Vector3f(1, 1, 1));
    // Messages from the preparation must not count, since the checks below expect exact numbers.
    Logs().clear();
    r->CheckConsistency();
    // Of the five entries a, b, b, b and the unknown ID, a and b remain. The two surplus links to
    // b produce one log line, not two.
    EXPECT_EQ(r->GetChildCount(), 2);
    EXPECT_EQ(CountLogs("CheckConsistency: Transform child is linked multiple times to parent; "
                        "removed extraneous links from parent"),
              1);
    EXPECT_EQ(CountLogs("CheckConsistency: Transform child can't be loaded"), 1);
    TransformOf(a)->CheckConsistency();
    EXPECT_EQ(CountLogs("CheckConsistency: Transform child has another parent"), 1);
    t->CheckConsistency();
    // Values are repaired one component at a time: the NaN and the infinity become 0 and the valid
    // y of 1 survives. The all-zero quaternion, which describes no rotation, becomes the identity.
    EXPECT_EQ(t->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(t->GetLocalPosition().y, 1.0f);
    EXPECT_EQ(t->GetLocalPosition().z, 0.0f);
    EXPECT_EQ(t->GetLocalRotation().w, 1.0f);
    // A father that does not list its child gets it back.
    r->RemoveChild(t);
    t->CheckConsistency();
    // The restored child goes to the end of the list, so a repair may change the sibling order.
    EXPECT_EQ(r->FindChild(t), r->GetChildCount() - 1);
}

// Takes the place of a real stream and records what Transform::Transfer visits, in visiting order.
// Floats go to one list, while the counts and object IDs share the other, so that their relative
// order can be checked too. It reports itself as writing, so the transform hands out its values
// instead of expecting new ones.
struct RecordingTransfer {
    std::vector<std::string> names;
    std::vector<float> floats;
    std::vector<int> references;
    std::uint32_t flags = 0;
    std::uint32_t GetFlags() const { return flags; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    void Transfer(float& v, const char* name, std::uint32_t) {
        names.push_back(name);
        floats.push_back(v);
    }
    void Transfer(std::int32_t& v, const char* name, std::uint32_t) {
        names.push_back(name);
        references.push_back(v);
    }
    // Receives the element count of an array, which comes before the elements; recording it next
    // to the IDs shows that order.
    void TransferTypeless(std::int32_t* count, const char* name, std::uint32_t) {
        names.push_back(name);
        references.push_back(*count);
    }
    void TransferPPtr(std::int32_t& id, const char*, const char* name, std::uint32_t) {
        names.push_back(name);
        references.push_back(id);
    }
};

TEST_F(TransformHierarchyTest, SerializedFieldOrder) {
    RecordingTransfer transfer;
    TransformOf(a)->Transfer(transfer);
    // Four floats for the rotation, three for the position and three for the scale.
    ASSERT_EQ(transfer.floats.size(), 10u);
    EXPECT_EQ(transfer.names.front(), "m_GameObject");
    EXPECT_EQ(transfer.names.back(), "m_Father");
    // owner, child count, the child, the father
    EXPECT_EQ(transfer.references,
              (std::vector<int>{a->GetInstanceID(), 1, TransformOf(a1)->GetInstanceID(),
                                TransformOf(root)->GetInstanceID()}));
    RecordingTransfer copy;
    // With this flag the owner, the children and the father are left out, and only the ten local
    // floats remain.
    copy.flags = 0x4000;
    TransformOf(a)->Transfer(copy);
    EXPECT_EQ(copy.floats.size(), 10u);
    EXPECT_TRUE(copy.references.empty());
}

// Writes an object's fields into bytes and reads them back into another (no file IDs).
std::vector<std::uint8_t> WriteFields(Object& object) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(write);
    // Writing goes through a cache, so the vector is complete only after this call.
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadFields(Object& object, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    // The flags must equal those used by WriteFields. They decide which fields are present, and a
    // difference would shift every value after the first missing one.
    StreamedBinaryRead read(0);
    // The readable range is exactly the written bytes, from offset 0 to their size.
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(read);
    read.GetCachedReader().End();
}

TEST_F(TransformHierarchyTest, StreamRoundTripStoresUnresolvedLinks) {
    TransformOf(a)->SetLocalValuesInternal(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1),
                                           Vector3f(2, 2, 2));
    const std::vector<std::uint8_t> bytes = WriteFields(*TransformOf(a));
    // owner (8) + ten floats (40) + count (4) + one child (8) + father (8)
    ASSERT_EQ(bytes.size(), 68u);
    auto* loaded = static_cast<Transform*>(
        CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(loaded);
    ReadFields(*loaded, bytes);
    EXPECT_EQ(loaded->GetLocalPosition().z, 3.0f);
    EXPECT_EQ(loaded->GetTransformType(), 1); // reclassified after reading
    EXPECT_EQ(loaded->GetGameObjectInstanceID(), a->GetInstanceID());
    // The links were stored as instance IDs and resolve to the live objects of the tree. Reading
    // fills in one side only: a1 still has a as its father.
    ASSERT_EQ(loaded->GetChildCount(), 1);
    EXPECT_EQ(loaded->GetChild(0), TransformOf(a1));
    EXPECT_EQ(loaded->GetParent(), TransformOf(root));
    // The loaded transform names a as its owner, but a was never given it as a component. The link
    // is cut before the fixture cleans up.
    loaded->GameObjectLink().SetPointer(nullptr);
}

TEST_F(TransformHierarchyTest, DamagedChildCountReadsAsEmpty) {
    std::vector<std::uint8_t> bytes = WriteFields(*TransformOf(b));
    const std::int32_t huge = 0x7fffffff;
    // The child count follows the owner (8 bytes) and the ten floats (40 bytes), hence offset 48.
    // b has no children, so the count there was 0 and just the father's 8 bytes follow, far too
    // few for 0x7fffffff entries of 8 bytes each.
    std::memcpy(bytes.data() + 48, &huge, sizeof huge);
    auto* loaded = static_cast<Transform*>(
        CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(loaded);
    ReadFields(*loaded, bytes);
    // A count the data cannot hold must give an empty list, not a huge allocation or a read past
    // the end.
    EXPECT_EQ(loaded->GetChildCount(), 0);
    loaded->GameObjectLink().SetPointer(nullptr);
}

} // namespace

namespace {

// One line per node: indentation, name, type, byte size, meta flags (hex).
void DumpNode(const TypeTree& node, int depth, std::string& out) {
    char line[160];
    // Printing an empty string with a width of depth * 2 produces the indentation. A line longer
    // than the buffer is cut off, and would then lose its line break.
    std::snprintf(line, sizeof(line), "%*s%s %s %d %x\n", depth * 2, "", node.m_Name.c_str(),
                  node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag);
    out += line;
    for (const TypeTree& child : node.m_Children)
        DumpNode(child, depth + 1, out);
}

std::string DumpTypeTree(Object& object, std::uint32_t flags) {
    TypeTree tree;
    GenerateTypeTreeOfObject(object, tree, flags);
    std::string out;
    DumpNode(tree, 0, out);
    return out;
}

TEST_F(TransformHierarchyTest, TypeTreeNamesTheVectorTypesAndTheHierarchyLinks) {
    // A size of -1 marks a node of variable length, and it spreads upwards: the child vector makes
    // the whole transform -1. Each reference takes 8 bytes, 4 for the file ID and 4 for the path
    // ID.
    const std::string fields = "Base Transform -1 0\n"
                               "  m_GameObject PPtr<GameObject> 8 10041\n"
                               "    m_FileID int 4 10041\n"
                               "    m_PathID int 4 10041\n"
                               "  m_LocalRotation Quaternionf 16 200800\n"
                               "    x float 4 800\n"
                               "    y float 4 800\n"
                               "    z float 4 800\n"
                               "    w float 4 800\n"
                               "  m_LocalPosition Vector3f 12 200800\n"
                               "    x float 4 800\n"
                               "    y float 4 800\n"
                               "    z float 4 800\n"
                               "  m_LocalScale Vector3f 12 200800\n"
                               "    x float 4 800\n"
                               "    y float 4 800\n"
                               "    z float 4 800\n";
    // The father's flags differ from those of the owner and the children: 10001 against 10041,
    // without the 40.
    const std::string links = "  m_Children vector -1 10041\n"
                              "    Array Array -1 10041\n"
                              "      size int 4 10041\n"
                              "      data PPtr<Transform> 8 10041\n"
                              "        m_FileID int 4 10041\n"
                              "        m_PathID int 4 10041\n"
                              "  m_Father PPtr<Transform> 8 10001\n"
                              "    m_FileID int 4 10001\n"
                              "    m_PathID int 4 10001\n";
    EXPECT_EQ(DumpTypeTree(*TransformOf(a), 0), fields + links);
    // An in-memory copy leaves out the game object and the hierarchy links.
    std::string copyFields = fields;
    // Cuts the owner's line together with its two ID lines, up to the start of the rotation.
    copyFields.erase(copyFields.find("  m_GameObject"),
                     copyFields.find("  m_LocalRotation") - copyFields.find("  m_GameObject"));
    // Without the vector every field has a fixed size, so the total is known: 16 + 12 + 12 = 40.
    copyFields.replace(0, std::string("Base Transform -1").size(),
                       "Base Transform 40"); // all fixed
    EXPECT_EQ(DumpTypeTree(*TransformOf(a), 0x4000), copyFields);
}

// The referenced-object collection follows strong references only: down the hierarchy
// (children, their game objects and components), never up to the father.
TEST_F(TransformHierarchyTest, ReferencedObjectsOfAnObjectIncludeItsWholeSubtree) {
    // Builds the expected set from the live objects: every game object given, plus each of its
    // components, its transform included.
    auto idsOf = [](std::initializer_list<GameObject*> objects) {
        std::set<int32_t> ids;
        for (GameObject* go : objects) {
            ids.insert(go->GetInstanceID());
            for (int i = 0; i < go->GetComponentCount(); ++i)
                ids.insert(go->GetComponentAtIndex(i)->GetInstanceID());
        }
        return ids;
    };
    // The start at a shows the direction best: a1 is reached, but root and the sibling b are not,
    // because the way there leads through the father.
    const std::pair<GameObject*, std::set<int32_t>> cases[] = {
        {root, idsOf({root, a, a1, b})},
        {a, idsOf({a, a1})},
        {a1, idsOf({a1})},
        {b, idsOf({b})},
    };
    for (const auto& [start, expected] : cases) {
        std::set<int32_t> ids;
        CollectReferencedInstanceIDs(*start, ids);
        EXPECT_EQ(ids, expected) << start->GetName();
    }
    // From a transform, too: its own game object is strongly referenced.
    std::set<int32_t> ids;
    CollectReferencedInstanceIDs(*TransformOf(a), ids);
    EXPECT_EQ(ids, idsOf({a, a1}));
}

TEST_F(SceneTest, BehaviourTypeTreeEndsWithTheEnabledByte) {
    GameObject* go = MakeObject("behaviour", {Transform::kClassID, kCamera}); // a behaviour here
    // Component 0 is the transform and component 1 the camera, following the order of the class
    // IDs above.
    std::string dump = DumpTypeTree(*go->GetComponentAtIndex(1), 0);
    EXPECT_NE(dump.find("  m_GameObject PPtr<GameObject> 8 10041\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  m_Enabled UInt8 1 "), std::string::npos) << dump;
    // Nested lines also begin with a line break and two spaces, so the last such position is the
    // last line of the dump. Equality therefore means that nothing, not even a child node, follows
    // the enabled byte.
    EXPECT_EQ(dump.rfind("  m_Enabled"), dump.rfind("\n  ") + 1) << dump; // the last field
}

} // namespace

// The hierarchy's change count: each change of which components sit where or which are active
// moves it, looking moves nothing and a change to the same state (a second deactivation, the
// same enabled flag) need not move it.
TEST_F(TransformHierarchyTest, TheHierarchyCountMovesOnEachChangeOfShapeOrActivity) {
    // Added before the first count is read, so this change is not attributed to a step.
    auto* camera = static_cast<Behaviour*>(AddRaw(*b, kCamera));
    struct Step {
        const char* change;
        std::function<void()> make;
        bool moves;
    };
    // The steps run in this order on one shared tree and build on each other. "deactivated again"
    // needs the step before it, the second parent change brings a back under root, and the removal
    // takes off the collider that was just added.
    const std::vector<Step> steps = {
        {"looking",
         [&] {
             static_cast<void>(TransformOf(root)->GetChildCount());
             static_cast<void>(a->IsActiveInHierarchy());
             static_cast<void>(b->GetComponentAtIndex(1));
         },
         false},
        {"a sibling order", [&] { TransformOf(b)->SetAsFirstSibling(); }, true},
        {"a parent", [&] { TransformOf(a)->SetParent(TransformOf(b)); }, true},
        {"a parent without messages",
         [&] { TransformOf(a)->SetParent(TransformOf(root), kDisableTransformMessage); }, true},
        {"deactivated", [&] { a->SetActive(false); }, true},
        {"deactivated again", [&] { a->SetActive(false); }, false},
        {"activated", [&] { a->SetActive(true); }, true},
        {"a behaviour disabled", [&] { camera->SetEnabled(false); }, true},
        {"the same flag", [&] { camera->SetEnabled(false); }, false},
        {"a component added", [&] { AddRaw(*a1, kBoxCollider); }, true},
        {"a component removed", [&] { a1->RemoveComponentAtIndex(a1->GetComponentCount() - 1); },
         true},
        {"taken out", [&] { TransformOf(a1)->RemoveFromParent(1); }, true},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = GameObject::HierarchyChangeCount();
        step.make();
        // Only a difference is checked, not its size, so an operation may raise the count more
        // than once.
        EXPECT_EQ(GameObject::HierarchyChangeCount() != before, step.moves) << step.change;
    }
}
