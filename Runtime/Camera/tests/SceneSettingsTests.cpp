/*
 * Round-trips the scene and graphics settings through the binary stream and compares the exact
 * bytes, then checks the field names of their type trees. Occlusion data goes through a small test
 * kit that accepts or rejects bytes and counts loads and releases, which lets the test follow
 * ownership of the loaded data across repeated reads. Write and Read wrap the stream set-up for
 * the scene settings. Objects come from the object factory and are destroyed explicitly at the end
 * of each test.
 */
#include "Camera/CullingScene.h"
#include "Camera/GraphicsSettings.h"
#include "Camera/SceneSettings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/LogCapture.h"

#include "CameraTestWorld.h"

#include <string>

namespace TARNWICK_TEST_UNIT {
namespace {

// A kit of the tests: data is "OK" followed by anything; other bytes are deprecated.
class TestKit final : public NullOcclusionKit {
public:
    int loads = 0, releases = 0;
    void* LoadData(const std::uint8_t* bytes, std::size_t size, bool& deprecated) override {
        // The size test comes first, so that fewer than two bytes are rejected without reading
        // past the end.
        deprecated = size < 2 || bytes[0] != 'O' || bytes[1] != 'K';
        if (deprecated)
            return nullptr;
        ++loads;
        // The kit copies the bytes into its own vector, so the result does not depend on the
        // stream buffer. The caller holds it as an opaque pointer and has to give it back through
        // ReleaseData, which casts it to the same type.
        return new std::vector<std::uint8_t>(bytes, bytes + size);
    }
    void ReleaseData(void* data) override {
        ++releases;
        delete static_cast<std::vector<std::uint8_t>*>(data);
    }
    std::vector<std::uint8_t> SerializeData(const void* data) override {
        return *static_cast<const std::vector<std::uint8_t>*>(data);
    }
};

// Serializes into a fresh buffer. CompleteWriting ends the cached write and must run before the
// bytes are returned.
std::vector<std::uint8_t> Write(SceneSettings& s) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    s.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads over an existing object, so whatever it held from an earlier read has to be replaced by
// the new contents.
void Read(SceneSettings& s, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    s.TransferRead(read);
    read.GetCachedReader().End();
}

class SceneSettingsTest : public CameraWorldTest {
protected:
    SceneSettings* Make() {
        return static_cast<SceneSettings*>(CreateObjectFromClassID(
            SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // One kit per test: it is a fixture member and so outlives the scoped install, and its
    // counters add up over all reads in the test.
    TestKit kit;
};

TEST_F(SceneSettingsTest, BytesLoadDeprecatedDataAndRelease) {
    ScopedServiceInstall<OcclusionKit> installed(OcclusionKitSlot(), kit);
    SceneSettings* settings = Make();
    ASSERT_NE(settings, nullptr);
    settings->GetPVSObjects() = {11, 12};
    // Empty data: count 0; two references (a stream without file references stores the
    // instance ID and a path ID 0); no portals.
    const std::vector<std::uint8_t> empty = Write(*settings);
    // The 28 bytes are the data count, the reference count, two references of 8 bytes each and the
    // portal count. The IDs therefore land at offsets 8 and 16, each followed by four zero bytes
    // of path ID.
    std::vector<std::uint8_t> expected(4 + 4 + 16 + 4, 0);
    expected[4] = 2;
    expected[8] = 11;
    expected[16] = 12;
    EXPECT_EQ(empty, expected);

    // Data the kit reads: kept; written back byte for byte (count, bytes, alignment).
    std::vector<std::uint8_t> withData = {3, 0, 0, 0, 'O', 'K', '!', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    {
        EngineLogCapture log;
        // The layout is count 3, three bytes, one byte of padding up to offset 8, then two empty
        // lists. The empty list in the stream also replaces the objects 11 and 12 set earlier, or
        // the rewrite below would be longer.
        Read(*settings, withData);
        EXPECT_EQ(log.Count("deprecated"), 0);
    }
    ASSERT_NE(settings->GetOcclusionData(), nullptr);
    // The size stays 0 although data is loaded, so it cannot tell whether occlusion data is
    // present; the pointer can.
    EXPECT_EQ(settings->GetOcclusionDataSize(), 0);
    EXPECT_EQ(Write(*settings), withData);
    // Reading again releases the first data before loading the second.
    Read(*settings, withData);
    EXPECT_EQ(kit.loads, 2);
    EXPECT_EQ(kit.releases, 1);
    // Bytes the kit does not read: the warning, no occlusion data.
    std::vector<std::uint8_t> junk = {2, 0, 0, 0, 'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EngineLogCapture log;
    // The previous data is released even though the new bytes are rejected, which brings the
    // releases to 2.
    Read(*settings, junk);
    EXPECT_EQ(log.Count("Loading deprecated Occlusion Culling is not supported. Please rebake "
                        "the occlusion culling data."),
              1);
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    // A count past the end of the stream is refused by the reader, not trusted.
    std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F, 'O', 'K'};
    // The count reads as 2147483647 with only two bytes behind it.
    Read(*settings, huge);
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    DestroySingleObject(settings);
    // Two loads and two releases balance. Destroying the settings adds none, because no data was
    // held any more.
    EXPECT_EQ(kit.releases, 2);
}

TEST_F(SceneSettingsTest, TypeTreeFields) {
    SceneSettings* settings = Make();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, settings, sizeof(SceneSettings));
    settings->TransferTypeTree(builder);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(names, (std::vector<std::string>{"m_PVSData:vector", "m_PVSObjectsArray:vector",
                                               "m_PVSPortalsArray:vector"}));
    // A vector appears in the tree as an Array node with a data child, which is why the path has
    // these extra steps.
    const TypeTree* data = FindTypeTreeNodeByPath(tree, "m_PVSData.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "UInt8");
    DestroySingleObject(settings);
}

TEST_F(SceneSettingsTest, GraphicsSettingsReplacesTheStandInWithItsShaderList) {
    // The dynamic cast proves that the factory builds the real class for this ID; any other type
    // registered under it would give null here.
    auto* settings = dynamic_cast<GraphicsSettings*>(CreateObjectFromClassID(
        GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(settings, nullptr);
    std::vector<std::uint8_t> bytes;
    auto write = [&] {
        bytes.clear();
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite w(0);
        w.GetCachedWriter().InitWrite(sink);
        settings->TransferWrite(w);
        w.GetCachedWriter().CompleteWriting();
    };
    write();
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0})); // an empty list: count 0
    settings->GetAlwaysIncludedShaders() = {21, 0};
    write();
    // Count 2, then 21 with a zero path ID, then the null reference as eight zero bytes. The null
    // entry is kept, so positions in the list survive the round trip.
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 21, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    auto* copy = dynamic_cast<GraphicsSettings*>(CreateObjectFromClassID(
        GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    copy->TransferRead(read);
    read.GetCachedReader().End();
    EXPECT_EQ(copy->GetAlwaysIncludedShaders(), (std::vector<std::int32_t>{21, 0}));
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, settings, sizeof(GraphicsSettings));
    settings->TransferTypeTree(builder);
    // The version is part of the serialized layout description, so a change to it shows up here.
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_AlwaysIncludedShaders.Array.data"), nullptr);
    DestroySingleObject(settings);
    DestroySingleObject(copy);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
