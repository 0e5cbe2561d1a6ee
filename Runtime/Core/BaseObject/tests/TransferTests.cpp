// The object model's serialized fields through the persistence layer's four transfers.
#include "TestWorld.h"

#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/BaseObject/TagManager.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/GenerateIDFunctor.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Passed as the flags of a write, read or remap; the tests below expect it to drop a game object's
// component list and a component's link to its game object, so a stream written with it must also
// be read with it.
constexpr std::uint32_t kInMemoryCopy = 0x4000;

// Little-endian stream bytes built field by field.
struct Bytes {
    std::vector<std::uint8_t> data;
    // Each appender returns the same object so that calls chain. The bytes are copied as they lie
    // in memory, so the little-endian result relies on a little-endian host.
    Bytes& Int(std::int32_t value) { return Raw(&value, 4); }
    Bytes& U16(std::uint16_t value) { return Raw(&value, 2); }
    Bytes& U8(std::uint8_t value) { return Raw(&value, 1); }
    // Writes the length without a terminating zero, then the characters, then zeros until the
    // whole buffer, not just the text, is a multiple of four long. "agent" at offset 4 ends at 4 +
    // 4 + 5 = 13 and is padded to 16.
    Bytes& Text(const std::string& text) {
        Int(static_cast<std::int32_t>(text.size()));
        Raw(text.data(), text.size());
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    Bytes& Raw(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        data.insert(data.end(), p, p + size);
        return *this;
    }
};

std::vector<std::uint8_t> Write(Object& object, std::uint32_t flags = 0) {
    std::vector<std::uint8_t> bytes;
    WriteObjectToBytes(object, bytes, flags);
    return bytes;
}

// One line per node: indentation, name, type, byte size, meta flags (hex), version.
void Dump(const TypeTree& node, int depth, std::string& out) {
    char line[160];
    // The empty string printed with width depth * 2 makes the indentation: none for the root, four
    // spaces at depth 2.
    std::snprintf(line, sizeof(line), "%*s%s %s %d %x %d\n", depth * 2, "", node.m_Name.c_str(),
                  node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    out += line;
    for (const TypeTree& child : node.m_Children)
        Dump(child, depth + 1, out);
}

std::string DumpTypeTree(Object& object) {
    TypeTree tree;
    GenerateTypeTreeOfObject(object, tree, 0);
    std::string out;
    Dump(tree, 0, out);
    return out;
}

// Gives NamedObject a concrete class ID so that its name can be transferred alone. Tests keep it
// on the stack, so it is not handed to TrackForCleanup.
class TestNamedAsset : public NamedObject {
public:
    TestNamedAsset() : NamedObject(kMemBaseObject, kCreateObjectDefault) {}
    int GetClassID() const override { return 49; }
};

// Remaps every ID through a table (unknown IDs stay) and records the calls.
class TableFunctor : public GenerateIDFunctor {
public:
    std::map<int, int> table;
    std::vector<std::pair<int, std::uint32_t>> calls;
    int32_t GenerateInstanceID(int32_t id, uint32_t metaFlags) override {
        // Recorded before the lookup, with the ID as it was passed in, so a test can see visits to
        // IDs the table does not hold.
        calls.emplace_back(id, metaFlags);
        auto it = table.find(id);
        return it != table.end() ? it->second : id;
    }
};

using TransferTest = ObjectWorldTest;

// The tests rely on this component order: the transform is at index 0 and the class 33 component
// at index 1. Layer, tag and name differ from one another, so swapped fields would show up in the
// streams.
GameObject* MakeAgent() {
    GameObject* go = MakeGameObject("agent", {ClassID_Transform, 33});
    go->SetLayer(5);
    go->SetTag(7);
    return go;
}

TEST_F(TransferTest, GameObjectStreamHoldsComponentsLayerNameTagAndActiveFlag) {
    GameObject* go = MakeAgent();
    const int transform = go->GetComponentAtIndex(0)->GetInstanceID();
    const int filter = go->GetComponentAtIndex(1)->GetInstanceID();
    Bytes expected;
    // The list is a count followed by 12 bytes per component: class ID, instance ID and a zero.
    // With two components it takes 4 + 2 * 12 = 28 bytes; layer, padded name, tag and active flag
    // bring the stream to 47, with no padding after the last byte.
    expected.Int(2).Int(ClassID_Transform).Int(transform).Int(0).Int(33).Int(filter).Int(0);
    expected.Int(5).Text("agent").U16(7).U8(1);
    EXPECT_EQ(Write(*go), expected.data);

    // An in-memory copy leaves the component list out.
    Bytes copy;
    // Starts directly with the layer and is 19 bytes long. The 28 bytes left out are a multiple of
    // four, so the name is padded just as in the full stream.
    copy.Int(5).Text("agent").U16(7).U8(1);
    EXPECT_EQ(Write(*go, kInMemoryCopy), copy.data);
}

TEST_F(TransferTest, GameObjectReadStoresUnresolvedComponentLinks) {
    GameObject* go = MakeAgent();
    auto* loaded = CreateObjectOfClass<GameObject>(ClassID_GameObject);
    TrackForCleanup(loaded);
    ReadObjectFromBytes(*loaded, Write(*go), 0);
    EXPECT_STREQ(loaded->GetName(), "agent");
    EXPECT_EQ(loaded->GetLayer(), 5);
    EXPECT_EQ(loaded->GetTag(), 7);
    EXPECT_TRUE(loaded->IsSelfActive());
    // The stream carries the object's own active flag and nothing about its parents, so the cached
    // state must still be undetermined after the read.
    EXPECT_EQ(loaded->GetActiveCache(), GameObject::kActiveCacheUnknown);
    ASSERT_EQ(loaded->GetComponentCount(), 2);
    EXPECT_EQ(loaded->GetComponentClassIDAtIndex(1), 33);
    // Checked before GetComponentAtIndex has to turn the stored ID into a component, so it sees
    // the link just as the read left it. The lookups after it must then find the agent's own
    // components, not copies.
    EXPECT_FALSE(loaded->GetComponentPairAtIndex(1).component.IsResolved());
    EXPECT_EQ(loaded->GetComponentAtIndex(1), go->GetComponentAtIndex(1));
    EXPECT_EQ(loaded->GetComponentAtIndex(0), go->GetComponentAtIndex(0));

    // Reading an inactive copy over it replaces every field; the list stays as it is.
    go->SetActive(false);
    go->SetName("renamed");
    // Both sides need the flag: a reader without it would take the leading layer, 5, for a
    // component count.
    ReadObjectFromBytes(*loaded, Write(*go, kInMemoryCopy), kInMemoryCopy);
    EXPECT_STREQ(loaded->GetName(), "renamed");
    EXPECT_FALSE(loaded->IsSelfActive());
    EXPECT_EQ(loaded->GetComponentCount(), 2);
}

TEST_F(TransferTest, DamagedGameObjectStreamsReadWithoutCrashing) {
    // The streams break off or lie about a length at different fields, from the component count to
    // the name; the last one holds no bytes at all.
    const std::vector<std::vector<std::uint8_t>> cases = {
        Bytes().Int(0x7fffffff).Int(4).data,     // count far beyond the bytes left
        Bytes().Int(-3).Int(5).Text("x").data,   // negative count
        Bytes().Int(1).Int(4).data,              // entry cut short
        Bytes().Int(0).Int(5).Int(1000000).data, // name length beyond the bytes left
        {},
    };
    for (const auto& bytes : cases) {
        auto* loaded = CreateObjectOfClass<GameObject>(ClassID_GameObject);
        TrackForCleanup(loaded);
        ReadObjectFromBytes(*loaded, bytes, 0);
        // The limits are upper bounds, not exact results. The cut-off entry may leave one
        // component behind, and the stream with the negative count may still deliver its
        // one-character name "x".
        EXPECT_LE(loaded->GetComponentCount(), 1);
        EXPECT_LT(std::strlen(loaded->GetName()), 2u);
    }
}

TEST_F(TransferTest, ComponentStreamHoldsItsGameObject) {
    GameObject* go = MakeAgent();
    Component* filter = go->GetComponentAtIndex(1);
    // The link takes eight bytes, the game object's instance ID and a zero, and is all that this
    // component writes. That is why the in-memory copy, which drops the link, comes out empty.
    EXPECT_EQ(Write(*filter), Bytes().Int(go->GetInstanceID()).Int(0).data);
    EXPECT_TRUE(Write(*filter, kInMemoryCopy).empty());

    auto* loaded = static_cast<Component*>(
        CreateObjectFromClassID(33, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(loaded);
    ReadObjectFromBytes(*loaded, Write(*filter), 0);
    // As with the component list, the read stores just an ID; the lookup on the next line is what
    // has to find the game object.
    EXPECT_FALSE(loaded->GameObjectLink().IsResolved());
    EXPECT_EQ(loaded->GetGameObjectPtr(), go);
}

TEST_F(TransferTest, NamedObjectNameIsPaddedToFourBytes) {
    // The lengths lie around the padding boundary: with the four-byte length in front, the streams
    // take 4, 8, 8 and 12 bytes.
    for (const std::string name : {"", "abc", "abcd", "abcde"}) {
        TestNamedAsset asset;
        asset.SetName(name.c_str());
        const std::vector<std::uint8_t> bytes = Write(asset);
        EXPECT_EQ(bytes, Bytes().Text(name).data) << name;
        TestNamedAsset loaded;
        // A name set beforehand makes the empty case count: a read that skipped empty text would
        // leave "old" in place.
        loaded.SetName("old");
        ReadObjectFromBytes(loaded, bytes, 0);
        EXPECT_EQ(std::string(loaded.GetName()), name);
    }
}

TEST_F(TransferTest, GameObjectAndComponentTypeTrees) {
    GameObject* go = MakeAgent();
    // Columns are name, type, byte size, meta flags in hex and version. The array nodes and the
    // nodes around them have size -1, while a pair has a fixed 4 + 8 = 12. The tree describes the
    // layout and not the contents, so the two components share a single data node.
    EXPECT_EQ(DumpTypeTree(*go), "Base GameObject -1 8000 4\n"
                                 "  m_Component vector -1 10041 1\n"
                                 "    Array Array -1 10041 1\n"
                                 "      size int 4 10041 1\n"
                                 "      data pair 12 10041 1\n"
                                 "        first int 4 10041 1\n"
                                 "        second PPtr<Component> 8 10041 1\n"
                                 "          m_FileID int 4 10041 1\n"
                                 "          m_PathID int 4 10041 1\n"
                                 "  m_Layer unsigned int 4 0 1\n"
                                 "  m_Name string -1 4000 1\n"
                                 "    Array Array -1 0 1\n"
                                 "      size int 4 0 1\n"
                                 "      data char 1 0 1\n"
                                 "  m_Tag UInt16 2 0 1\n"
                                 "  m_IsActive bool 1 0 1\n");
    // With nothing of variable length inside, the root has a real size: the eight bytes of its one
    // link.
    EXPECT_EQ(DumpTypeTree(*go->GetComponentAtIndex(1)),
              "Base MeshFilter 8 0 1\n"
              "  m_GameObject PPtr<GameObject> 8 10041 1\n"
              "    m_FileID int 4 10041 1\n"
              "    m_PathID int 4 10041 1\n");
}

TEST_F(TransferTest, RemapVisitsAndReplacesTheComponentLinks) {
    GameObject* go = MakeAgent();
    Component* transform = go->GetComponentAtIndex(0);
    Component* filter = go->GetComponentAtIndex(1);
    TableFunctor functor;
    // The transform is left out on purpose, so its ID maps to itself. 4002 and 4004 are needed
    // just as new values; the test creates no objects for them.
    functor.table = {{filter->GetInstanceID(), 4002}, {go->GetInstanceID(), 4004}};

    // The false argument makes this a dry run: the functor is asked about each link, but its
    // answers are not written back.
    RemapPPtrTransfer look(0, false);
    look.SetGenerateIDFunctor(&functor);
    go->TransferRemap(look);
    ASSERT_EQ(functor.calls.size(), 2u);
    EXPECT_EQ(functor.calls[0].first, transform->GetInstanceID());
    EXPECT_EQ(functor.calls[1].first, filter->GetInstanceID());
    // 65601 is 0x10041, the meta flags that the type tree test expects on the same links.
    EXPECT_EQ(functor.calls[1].second, 65601u);
    EXPECT_TRUE(go->GetComponentPairAtIndex(1).component.IsResolved()); // nothing stored

    // The same walk with storing switched on. A replaced link loses its resolved pointer, since
    // that belonged to the old ID, while the transform's link, whose ID did not change, stays
    // resolved.
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    go->TransferRemap(remap);
    filter->TransferRemap(remap);
    EXPECT_EQ(go->GetComponentPairAtIndex(1).component.GetInstanceID(), 4002);
    EXPECT_FALSE(go->GetComponentPairAtIndex(1).component.IsResolved());
    EXPECT_EQ(go->GetComponentPairAtIndex(0).component.GetIfResolved(), transform);
    EXPECT_EQ(filter->GetGameObjectInstanceID(), 4004);
    // The functor receives the ID from before the replacement, so the last call shows the agent's
    // own ID although the component now holds 4004.
    EXPECT_EQ(functor.calls.back(), std::make_pair(go->GetInstanceID(), 65601u));
    // Puts both links back so that the agent is whole again for the next pass and for the clean-up
    // after the test.
    go->GetComponentPairAtIndex(1).component.SetPointer(filter);
    filter->SetGameObjectInternal(go);

    // The in-memory copy option leaves both links out.
    functor.calls.clear();
    RemapPPtrTransfer copy(kInMemoryCopy, true);
    copy.SetGenerateIDFunctor(&functor);
    go->TransferRemap(copy);
    filter->TransferRemap(copy);
    EXPECT_TRUE(functor.calls.empty());
}

class TagManagerTransferTest : public ObjectWorldTest {
protected:
    // Creates a manager without making it the current one. A test that uses the static lookups has
    // to install it with SetManagerInContext first.
    TagManager* NewManager() {
        auto* manager = static_cast<TagManager*>(
            CreateObjectFromClassID(ClassID_TagManager, 0, kMemBaseObject, kCreateObjectDefault));
        TrackForCleanup(manager);
        return manager;
    }
};

TEST_F(TagManagerTransferTest, StreamRoundTripRebuildsTheTables) {
    TagManager* source = NewManager();
    SetManagerInContext(kTagManager, source);
    TagManagerSerializedData data;
    data.tags = {"Enemy"};
    data.layers[10] = "Agents";
    data.sortingLayers = {{"Back", 5, 900}, {"Default", 0, 0}, {"Front", 7, 901}};
    source->ReadSerializedData(data);
    const std::vector<std::uint8_t> bytes = Write(*source);

    Bytes head;
    // The tag list is written with an empty entry after "Enemy", hence the count of 2. "Default"
    // is already the next field, the name of layer 0.
    head.Int(2).Text("Enemy").Text("").Text("Default");
    ASSERT_GE(bytes.size(), head.data.size());
    EXPECT_TRUE(std::equal(head.data.begin(), head.data.end(), bytes.begin()));
    Bytes tail;
    // Built from offset 0, yet it matches the end of the real stream because the fields before it
    // are padded strings and four-byte counts, so the sorting layers start at a multiple of four
    // there too.
    tail.Int(3).Text("Back").Int(5).Int(900).Text("Default").Int(0).Int(0);
    tail.Text("Front").Int(7).Int(901);
    ASSERT_GE(bytes.size(), tail.data.size());
    EXPECT_TRUE(std::equal(tail.data.rbegin(), tail.data.rend(), bytes.rbegin()));

    RegisterDefaultTagsAndLayers();
    // Shows that "Enemy" is gone before the read, so finding it afterwards proves that it came
    // from the bytes and was not left over from the source manager.
    EXPECT_EQ(TagNameToNumber("Enemy"), -1);
    TagManager* loaded = NewManager();
    SetManagerInContext(kTagManager, loaded);
    ReadObjectFromBytes(*loaded, bytes, 0);
    EXPECT_EQ(TagNameToNumber("Enemy"), 20000);
    EXPECT_EQ(TagManager::NameToLayer("Agents"), 10);
    EXPECT_EQ(TagManager::LayerToName(0), "Default");
    ASSERT_EQ(loaded->GetSortingLayers().size(), 3u);
    EXPECT_EQ(loaded->GetSortingLayers()[2].uniqueID, 901u);
    // "Default" lies between "Back" and "Front" in the list, so its index is 1 and not 0.
    EXPECT_EQ(loaded->GetDefaultSortingLayerIndex(), 1);
    // Writing the loaded manager again also covers the layer names between the head and the tail,
    // which were not compared above.
    EXPECT_EQ(Write(*loaded), bytes);
}

TEST_F(TagManagerTransferTest, DamagedStreamsReadAsDefaults) {
    TagManager* manager = NewManager();
    SetManagerInContext(kTagManager, manager);
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        Bytes().Int(0x7fffffff).data,
        Bytes().Int(1).Int(1000000).data,
        Bytes().Int(-1).Text("x").data,
    };
    // One manager takes all the streams in turn, so each read has to end in the defaults whatever
    // the read before it left behind.
    for (const auto& bytes : cases) {
        ReadObjectFromBytes(*manager, bytes, 0);
        EXPECT_EQ(TagManager::LayerToName(4), "Water");
        EXPECT_EQ(TagNameToNumber("Player"), 6);
        ASSERT_EQ(manager->GetSortingLayers().size(), 1u);
        EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
        EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 0);
    }
}

TEST_F(TagManagerTransferTest, TypeTreeNamesTheLayersAndAlignsEveryString) {
    TagManager* manager = NewManager();
    TypeTree tree;
    GenerateTypeTreeOfObject(*manager, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TagManager");
    // The tag list, 32 layers and the sorting layers make 34 fields. Layer n is therefore at index
    // n + 1: layer 8 at 9 and layer 31 at 32.
    ASSERT_EQ(tree.m_Children.size(), 34u);
    // The pointers refer to nodes inside the tree, so the tree must stay unchanged while they are
    // in use.
    std::vector<const TypeTree*> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(&child);
    EXPECT_EQ(fields[0]->m_Name, "tags");
    EXPECT_EQ(fields[0]->m_MetaFlag & 2048u, 2048u);
    // The path is relative to the node passed in and names its descendants, so "Array.data"
    // reaches the node that describes one element.
    const TypeTree* tag = FindTypeTreeNodeByPath(*fields[0], "Array.data");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->m_Type, "string");
    EXPECT_NE(tag->m_MetaFlag & kMetaAlignBytes, 0u);
    EXPECT_EQ(fields[1]->m_Name, "Builtin Layer 0");
    // Compared as a whole value, as for layer 8 below: layer 0 carries the extra bit 16 and layer
    // 8 must not.
    EXPECT_EQ(fields[1]->m_MetaFlag, 16u | kMetaAlignBytes);
    EXPECT_EQ(fields[9]->m_Name, "User Layer 8");
    EXPECT_EQ(fields[9]->m_MetaFlag, kMetaAlignBytes);
    EXPECT_EQ(fields[32]->m_Name, "User Layer 31");
    EXPECT_EQ(fields[33]->m_Name, "m_SortingLayers");
    const TypeTree* entry = FindTypeTreeNodeByPath(*fields[33], "Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Type, "SortingLayerEntry");
    const TypeTree* uniqueID = FindTypeTreeNodeByPath(*entry, "uniqueID");
    ASSERT_NE(uniqueID, nullptr);
    EXPECT_EQ(uniqueID->m_Type, "unsigned int");
    EXPECT_NE(uniqueID->m_MetaFlag & kMetaAlignBytes, 0u);
}

TEST_F(TransferTest, ManagerBasesTransferNothing) {
    auto* manager = static_cast<GameManager*>(
        CreateObjectFromClassID(30, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(manager);
    // The manager base classes add no fields of their own, so the stream is empty, yet the type
    // tree still has its root named after the class.
    EXPECT_TRUE(Write(*manager).empty());
    TypeTree tree;
    GenerateTypeTreeOfObject(*manager, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, manager->GetClassName());
    EXPECT_TRUE(tree.m_Children.empty());
}

} // namespace
