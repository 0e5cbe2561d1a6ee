// A game object with two components written into a real serialized file by the project's
// writer and loaded back by the real persistent manager.
#include "TestWorld.h"

#include "Core/Files/FileUtilities.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferFlags.h"
#include "SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kFile[] = "level.assets";

// Swaps the world's persistence stand-in for the real manager over a temporary folder.
class CoreObjectFileTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        char pattern[] = "/tmp/coreobject-file-XXXXXX";
        m_Folder = ::mkdtemp(pattern);
        m_PreviousDirectory = GetCurrentDirectory();
        SetCurrentDirectory(m_Folder);
        CreatePersistentManager();
    }
    void TearDown() override {
        for (int id : m_Loaded)
            if (Object* object = FindObjectByInstanceIDNoLock(id))
                DestroySingleObject(object);
        DestroyPersistentManager();
        PersistentManagerHooksSlot().Install(&TestPersistence());
        SetCurrentDirectory(m_PreviousDirectory);
        const std::string remove = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(std::system(remove.c_str()), 0);
        ObjectWorldTest::TearDown();
    }

    PersistentManager& Manager() { return *GetPersistentManager(); }
    int IDInFile(int pathID) { return Manager().InstanceIDFromPathAndLocalID(kFile, pathID); }

    // The object's fields with references as (file ID, path ID) of the file.
    std::vector<std::uint8_t> Encode(Object& object) {
        serialized_file_writer::SerializedFileWriter empty;
        std::vector<std::uint8_t> header = empty.Build();
        Manager().LoadMemoryStream(kFile, {header.data()}, 0, header.size());
        Manager().PushActiveFile(Manager().InsertPathName(kFile, false));
        std::vector<std::uint8_t> bytes;
        WriteObjectToBytes(object, bytes, kTransferReadWriteFromSerializedFile);
        Manager().PopActiveFile();
        Manager().UnloadStream(kFile);
        return bytes;
    }

    std::vector<int> m_Loaded;
    std::string m_Folder;

private:
    std::string m_PreviousDirectory;
};

TEST_F(CoreObjectFileTest, GameObjectAndComponentsLoadWithTheirReferencesResolved) {
    // Sources laid out as the file holds them: game object 1, transform 2, filter 3.
    GameObject* source = MakeGameObject("courier", {}, false);
    source->SetLayer(9);
    source->SetTag(3);
    source->SetSelfActiveInternal(true);
    source->ResizeComponentList(2);
    source->GetComponentPairAtIndex(0) = {ClassID_Transform, {}};
    source->GetComponentPairAtIndex(0).component.SetInstanceID(IDInFile(2));
    source->GetComponentPairAtIndex(1) = {33, {}};
    source->GetComponentPairAtIndex(1).component.SetInstanceID(IDInFile(3));
    auto* transform = static_cast<Component*>(
        CreateObjectFromClassID(ClassID_Transform, 0, kMemBaseObject, kCreateObjectDefault));
    auto* filter = static_cast<Component*>(
        CreateObjectFromClassID(33, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(transform);
    TrackForCleanup(filter);
    transform->GameObjectLink().SetInstanceID(IDInFile(1));
    filter->GameObjectLink().SetInstanceID(IDInFile(1));

    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, ClassID_GameObject, Encode(*source));
    writer.AddObject(2, ClassID_Transform, Encode(*transform));
    writer.AddObject(3, 33, Encode(*filter));
    // The stand-in source must not point at the file's objects when it is destroyed.
    source->ResizeComponentList(0);
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));

    m_Loaded = {IDInFile(3), IDInFile(2), IDInFile(1)};
    auto* go = dynamic_cast<GameObject*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->IsPersistent());
    EXPECT_STREQ(go->GetName(), "courier");
    EXPECT_EQ(go->GetLayer(), 9);
    EXPECT_EQ(go->GetTag(), 3);
    EXPECT_TRUE(go->IsSelfActive());
    EXPECT_FALSE(go->IsActiveInHierarchy()); // objects of a loaded file never are
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), ClassID_Transform);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(1), 33);
    Component* loadedTransform = go->GetComponentAtIndex(0);
    Component* loadedFilter = go->GetComponentAtIndex(1);
    ASSERT_NE(loadedTransform, nullptr);
    ASSERT_NE(loadedFilter, nullptr);
    EXPECT_EQ(loadedTransform->GetInstanceID(), IDInFile(2));
    EXPECT_EQ(loadedFilter->GetInstanceID(), IDInFile(3));
    EXPECT_EQ(loadedTransform->GetGameObjectPtr(), go);
    EXPECT_EQ(loadedFilter->GetGameObjectPtr(), go);
    EXPECT_EQ(CountLogs("broken"), 0);
}

// A damaged file's references may name objects of another class: a component's owner that is
// a component, a component entry that is a game object. Each resolves to null, as a missing
// object does, and nothing is used as the class it is not.
TEST_F(CoreObjectFileTest, ReferencesToObjectsOfAnotherClassResolveToNull) {
    // Game object 1 lists the transform 2 and, as its second component, itself; the transform
    // names the filter 3 as its game object; the filter names game object 1.
    GameObject* source = MakeGameObject("decoy", {}, false);
    source->ResizeComponentList(2);
    source->GetComponentPairAtIndex(0) = {ClassID_Transform, {}};
    source->GetComponentPairAtIndex(0).component.SetInstanceID(IDInFile(2));
    source->GetComponentPairAtIndex(1) = {33, {}};
    source->GetComponentPairAtIndex(1).component.SetInstanceID(IDInFile(1));
    auto* transform = static_cast<Component*>(
        CreateObjectFromClassID(ClassID_Transform, 0, kMemBaseObject, kCreateObjectDefault));
    auto* filter = static_cast<Component*>(
        CreateObjectFromClassID(33, 0, kMemBaseObject, kCreateObjectDefault));
    TrackForCleanup(transform);
    TrackForCleanup(filter);
    transform->GameObjectLink().SetInstanceID(IDInFile(3));
    filter->GameObjectLink().SetInstanceID(IDInFile(1));

    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, ClassID_GameObject, Encode(*source));
    writer.AddObject(2, ClassID_Transform, Encode(*transform));
    writer.AddObject(3, 33, Encode(*filter));
    source->ResizeComponentList(0);
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));

    m_Loaded = {IDInFile(3), IDInFile(2), IDInFile(1)};
    auto* loadedTransform = dynamic_cast<Component*>(ResolveInstanceID(IDInFile(2)));
    ASSERT_NE(loadedTransform, nullptr);
    EXPECT_EQ(loadedTransform->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(loadedTransform->GetGameObjectInstanceID(), 0);
    auto* go = dynamic_cast<GameObject*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(go, nullptr);
    // The reads repaired what they found before each object woke: the entry naming the game
    // object itself is gone, and the filter, which names the game object as its owner, is
    // listed in its place.
    ASSERT_EQ(go->GetComponentCount(), 2);
    EXPECT_EQ(go->GetComponentAtIndex(0), loadedTransform);
    auto* loadedFilter = dynamic_cast<Component*>(ResolveInstanceID(IDInFile(3)));
    ASSERT_NE(loadedFilter, nullptr);
    EXPECT_EQ(go->GetComponentAtIndex(1), loadedFilter);
    EXPECT_EQ(loadedFilter->GetGameObjectPtr(), go);
    EXPECT_EQ(CountLogs("Failed to load component"), 1);
    EXPECT_EQ(CountLogs("GameObject does not reference component"), 1);
    EXPECT_STREQ(loadedTransform->GetName(), "Transform");
}

} // namespace
