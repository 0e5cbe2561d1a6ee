/*
 * Checks that tags, layers and sorting layers read by a TagManager come back through the lookup
 * functions and WriteSerializedData. The fixture creates one manager and puts it in its context
 * slot; most tests build a data record, have the manager read it, then ask by name or number. Name
 * clashes and bad indexes show up as captured log messages.
 */
#include "TestWorld.h"

#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/TagManager.h"

#include <gtest/gtest.h>

namespace {

class TagManagerTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        manager = static_cast<TagManager*>(
            CreateObjectFromClassID(ClassID_TagManager, 0, kMemBaseObject, kCreateObjectDefault));
        TrackForCleanup(manager);
        SetManagerInContext(kTagManager, manager);
    }
    TagManagerSerializedData Read(std::vector<std::string> tags) {
        TagManagerSerializedData data;
        data.tags = std::move(tags);
        // A Default entry is supplied so that tests about tags or layers do not make the manager
        // add one.
        data.sortingLayers = {{"Default", 0, 0}};
        return data;
    }
    TagManager* manager = nullptr;
};

TEST_F(TagManagerTest, ProjectTagsRoundTripWithOneTrailingEmptyName) {
    struct Case {
        std::vector<std::string> read;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {{"Enemy", ""}, {"Enemy", ""}},
        {{"Enemy"}, {"Enemy", ""}},
        {{}, {""}},
        {{"A", "B"}, {"A", "B", ""}},
    };
    for (const Case& c : cases) {
        // One manager reads all the cases in turn; the last writes back just A, B and one empty
        // name, so a read replaces the earlier project tags.
        manager->ReadSerializedData(Read(c.read));
        TagManagerSerializedData written;
        manager->WriteSerializedData(written);
        EXPECT_EQ(written.tags, c.written);
    }
    manager->ReadSerializedData(Read({"Enemy", ""}));
    // Project tags are numbered from 20000 in file order, so the empty name after Enemy falls on
    // 20001.
    EXPECT_EQ(TagNameToNumber("Enemy"), 20000);
    EXPECT_EQ(TagNumberToName(20001), "");
    EXPECT_EQ(TagNameToNumber("MainCamera"), 5);
    EXPECT_EQ(TagNumberToName(6), "Player");
    EXPECT_EQ(TagNumberToName(4), "");
}

TEST_F(TagManagerTest, LayersComeFromDefaultsAndUserLayers) {
    TagManagerSerializedData data = Read({});
    data.layers[3] = "Sneaky"; // built-in layers are never taken from the file
    data.layers[8] = "";
    data.layers[9] = "Water";
    data.layers[10] = "Agents";
    manager->ReadSerializedData(data);
    EXPECT_EQ(TagManager::LayerToName(3), "");
    EXPECT_EQ(TagManager::LayerToName(4), "Water");
    EXPECT_EQ(TagManager::LayerToName(9), "Water");
    // Layer 9 keeps the name Water, but that name already belongs to built-in layer 4, so the
    // search by name gives 4 and a message is logged.
    EXPECT_EQ(TagManager::NameToLayer("Water"), 4);
    EXPECT_EQ(TagManager::NameToLayer("Agents"), 10);
    EXPECT_EQ(TagManager::NameToLayer(""), 8);
    EXPECT_EQ(TagManager::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(CountLogs("Default GameObject BitMask: Water already registered"), 1);
    EXPECT_EQ(CapturedLogs().back().instanceID, manager->GetInstanceID());
    TagManagerSerializedData written;
    manager->WriteSerializedData(written);
    EXPECT_EQ(written.layers[0], "Default");
    EXPECT_EQ(written.layers[10], "Agents");
}

TEST_F(TagManagerTest, TablesAreEmptyUntilATagManagerIsRead) {
    // Starts from empty tables whatever earlier tests registered; the manager object exists but
    // has not read anything yet.
    CleanupTagManagerGlobals();
    InitializeTagManagerGlobals();
    for (const char* name : {"", "Default", "Water"})
        EXPECT_EQ(TagManager::NameToLayer(name), -1) << name;
    EXPECT_EQ(TagManager::LayerToName(0), "");
    EXPECT_EQ(TagNameToNumber("Untagged"), -1);
    TagManagerSerializedData data = Read({});
    manager->ReadSerializedData(data); // layer 8 is unnamed in the file
    EXPECT_EQ(TagManager::NameToLayer(""), 8);
    EXPECT_EQ(TagManager::NameToLayer("Default"), 0);
}

TEST_F(TagManagerTest, LayerToNameOutOfRangeLogsAndAnswersEmpty) {
    // 32 is the first index past the end, and -1 becomes 4294967295 as an unsigned value, so both
    // fail the same way.
    for (int layer : {32, -1}) {
        EXPECT_EQ(TagManager::LayerToName(static_cast<std::uint32_t>(layer)), "");
    }
    EXPECT_EQ(CountLogs("Layer index out of bounds"), 2);
}

TEST_F(TagManagerTest, DuplicateTagsKeepTheFirstRegistration) {
    RegisterDefaultTagsAndLayers();
    // Tag 9 clashes by name and tag 6 by number; the two cases log different messages and leave
    // Player on 6.
    RegisterTag(9, "Player");
    RegisterTag(6, "Other");
    EXPECT_EQ(TagNameToNumber("Player"), 6);
    EXPECT_EQ(TagNumberToName(6), "Player");
    EXPECT_EQ(CountLogs("Default GameObject Tag: Player already registered"), 1);
    EXPECT_EQ(CountLogs("Default GameObject Tag for name: Other already registered"), 1);
}

TEST_F(TagManagerTest, SortingLayersAreIndexedFromTheDefaultLayer) {
    TagManagerSerializedData data = Read({});
    data.sortingLayers = {{"Back", 5, 900}, {"Default", 0, 0}, {"Front", 7, 901}};
    manager->ReadSerializedData(data);
    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 1);
    // Positions count from the default layer, which is second in the list: Back is 0 - 1 = -1 and
    // Front is 2 - 1 = 1. The unknown ID 12345 gives 0, the same as Default.
    const std::pair<std::uint32_t, int> byUniqueID[] = {{900, -1}, {901, 1}, {0, 0}, {12345, 0}};
    for (const auto& [id, index] : byUniqueID)
        EXPECT_EQ(GetSortingLayerIndexFromUniqueID(id), index) << id;
    // This direction answers with the second value of the entry, 5 or 7, while the search above
    // matches the third, 900 or 901. Index 2 would be position 3 and -2 position -1; both lie
    // outside the list and give 0.
    const std::pair<int, std::uint32_t> byIndex[] = {{-1, 5}, {1, 7}, {0, 0}, {2, 0}, {-2, 0}};
    for (const auto& [index, id] : byIndex)
        EXPECT_EQ(GetSortingLayerUniqueIDFromIndex(index), id) << index;
}

TEST_F(TagManagerTest, AMissingDefaultSortingLayerIsAddedInFront) {
    TagManagerSerializedData data = Read({});
    data.sortingLayers = {{"Back", 5, 900}};
    manager->ReadSerializedData(data);
    ASSERT_EQ(manager->GetSortingLayers().size(), 2u);
    EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 0);
}

TEST_F(TagManagerTest, NamedObjectKeepsItsName) {
    // NamedObject is abstract; a Material stand-in is enough to see the name operations.
    struct Named : NamedObject {
        Named() : NamedObject(kMemBaseObject, kCreateObjectDefault) {}
    } named;
    EXPECT_STREQ(named.GetName(), "");
    named.SetName("Agent");
    const char* stored = named.GetName();
    named.SetName("Agent");
    // EXPECT_EQ on two char pointers compares addresses, not text.
    EXPECT_EQ(named.GetName(), stored); // same name: storage untouched
    EXPECT_STREQ(named.GetName(), "Agent");
}

} // namespace
