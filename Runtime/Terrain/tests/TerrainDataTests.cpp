// The terrain asset: its byte-exact serialized form, damaged heightmaps dropped on read, and
// the users that hear "OnTerrainChanged".
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "NavMesh/HeightMeshQuery.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

constexpr int kListenerClassID = 75; // an ID no module of this world registers
// Message handlers are registered as plain function addresses and can't carry state, so what they
// hear is kept in globals. An entry is the game object's name and the message's number, such as "b
// 8".
std::vector<std::string> g_Heard;
// The terrain data whose detail prototypes' state each message records, when set.
TerrainData* g_Watched = nullptr;
// One entry for each message heard while g_Watched is set, in the order of arrival.
std::vector<bool> g_DetailsDirtyWhenHeard;

// The smallest component that can receive a message. It does nothing itself; SetUp binds Hear to
// its class ID.
class TerrainListener : public Component {
public:
    TerrainListener(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kListenerClassID; }
};

void Hear(Object* receiver, int, MessageData& data) {
    GameObject* go = static_cast<Component*>(receiver)->GetGameObjectPtr();
    // The state is read inside the handler because the moment matters: after the awake has
    // returned, it would no longer show whether the prototypes were made before or after the
    // message.
    if (g_Watched != nullptr)
        g_DetailsDirtyWhenHeard.push_back(g_Watched->GetDetailDatabase().prototypesDirty);
    g_Heard.push_back(std::string(go != nullptr ? go->GetName() : "-") + " " +
                      std::to_string(data.GetInt()));
}

// Boots a world with the terrain module and a listener class for each test. Write and Read carry
// terrain data through memory in the serialized form, and User makes a game object that records
// the messages it gets once it is added to the data.
class TerrainDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive the world of a single test, so they are emptied before the next
        // world can send messages.
        g_Heard.clear();
        g_Watched = nullptr;
        g_DetailsDirtyWhenHeard.clear();
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.registerClasses = [] {
            // The listener derives from Component, which must be registered before it. The check
            // keeps the class from being registered twice when a module has already done it.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kListenerClassID, ClassID_Component, "TerrainListener",
                            sizeof(TerrainListener), &ProduceObject<TerrainListener>, false);
        };
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(kListenerClassID, EngineMessages::kOnTerrainChanged, &Hear);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override {
        // A test that stops early may leave this set. Clearing it before the world goes keeps Hear
        // from reading terrain data that are being destroyed.
        g_Watched = nullptr;
        m_World.reset();
    }

    static TerrainData* NewData() {
        auto* data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        EXPECT_NE(data, nullptr);
        return data;
    }
    static std::vector<uint8_t> Write(TerrainData& data) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        data.TransferWrite(write);
        // Completing the write comes before the bytes are returned, so callers get the whole form.
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    static void Read(TerrainData& data, const std::vector<uint8_t>& bytes) {
        // The reader's constructor takes a vector that is not const; the cast allows Read to
        // accept const bytes.
        MemoryCacheReader source(const_cast<std::vector<uint8_t>&>(bytes));
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        data.TransferRead(read);
        read.GetCachedReader().End();
    }
    static GameObject* User(const char* name) {
        GameObject* go = CreateGameObject(name, "Transform", "TerrainListener", nullptr);
        EXPECT_NE(go, nullptr);
        return go;
    }

    std::unique_ptr<EngineWorld> m_World;
};

// A name, empty databases and an empty heightmap: every count 0, no padding after m_Heights.
TEST_F(TerrainDataTest, EmptyDataWriteOnlyTheirCounts) {
    TerrainData* data = NewData();
    const std::vector<uint8_t> bytes = Write(*data);
    // name 4; splats 4 + 4 + 4 + 4; details 4 + 4 + 4 + 4 + 4 + 16 + 12 + 4 + 4 + 4;
    // heightmap 4 + 4 + 4 + 8 + 12 + 12.
    EXPECT_EQ(bytes.size(), 4u + 16 + 60 + 44);
    int32_t word = 0;
    // The heightmap starts at 4 + 16 + 60 = 80, with the count of heights in its first four bytes.
    // The next count is expected at 84, so an empty array adds no padding.
    std::memcpy(&word, bytes.data() + 4 + 16 + 60, 4);
    EXPECT_EQ(word, 0) << "m_Heights count";
    std::memcpy(&word, bytes.data() + 4 + 16 + 60 + 4, 4);
    EXPECT_EQ(word, 0) << "m_PrecomputedError count follows at once";
}

// Fills stored and run-time members alike, sends them through the bytes and checks that the stored
// ones return while the run-time ones start afresh.
TEST_F(TerrainDataTest, FilledDataRoundTripByteForByte) {
    TerrainData* data = NewData();
    data->SetName("hills");
    SplatDatabase& splats = data->GetSplatDatabase();
    splats.m_Splats.resize(2);
    splats.m_Splats[1].tileSize = Vector2f(3.0f, 4.0f);
    splats.m_AlphamapResolution = 64;
    TreeDatabase& trees = data->GetTreeDatabase();
    trees.m_TreePrototypes.resize(1);
    trees.m_TreePrototypes[0].bendFactor = 0.25f;
    trees.m_TreeInstances.resize(2);
    trees.m_TreeInstances[1].position = Vector3f(0.5f, 0.1f, 0.75f);
    trees.m_TreeInstances[1].color = 0x11223344u;
    trees.m_TreeInstances[1].lightmapColor = 0xAABBCCDDu;
    // This distance, like the vertices and the dirty mark set below, exists at run time only. It
    // is given a value other than its default so that a leak into the bytes would show in the
    // copy.
    trees.m_TreeInstances[1].temporaryDistance = 99.0f;
    DetailDatabase& details = data->GetDetailDatabase();
    details.m_DetailPrototypes.resize(1);
    details.m_DetailPrototypes[0].vertices.resize(3);
    details.m_Patches.resize(1);
    details.m_Patches[0].layerIndices = {1, 2, 3, 4, 5};
    details.m_Patches[0].numberOfObjects = {9};
    details.m_Patches[0].dirty = 1;
    details.m_RandomRotations.resize(2);
    details.m_RandomRotations[1].y = 2.0f;
    Heightmap& map = data->GetHeightmap();
    map.SetSizes(17, 17, 0);
    map.GetHeights().assign(289, 7); // odd: two bytes of padding follow
    map.GetPrecomputedErrors().assign(1, 0.5f);
    map.GetMinMaxPatchHeights().assign(2, 0.25f);
    map.SetScale(Vector3f(2, 600, 2));

    const std::vector<uint8_t> bytes = Write(*data);
    // Find the heights by their count and check the padding after the 289 samples.
    const size_t heightmapStart = bytes.size() - (4 + 289 * 2 + 2 + 4 + 4 + 4 + 8 + 8 + 8 + 4 + 12);
    int32_t count = 0;
    std::memcpy(&count, bytes.data() + heightmapStart, 4);
    ASSERT_EQ(count, 289);
    // The 289 samples take 578 bytes; two zero bytes bring them to 580, a multiple of four, so the
    // next count is aligned.
    EXPECT_EQ(bytes[heightmapStart + 4 + 578], 0);
    EXPECT_EQ(bytes[heightmapStart + 4 + 579], 0);

    TerrainData* copy = NewData();
    Read(*copy, bytes);
    // Writing the copy again and comparing all bytes covers each stored member, including those
    // the single checks below do not name.
    EXPECT_EQ(Write(*copy), bytes);
    EXPECT_EQ(std::string(copy->GetName()), "hills");
    EXPECT_EQ(copy->GetTreeDatabase().m_TreeInstances[1].color, 0x11223344u);
    EXPECT_EQ(copy->GetTreeDatabase().m_TreeInstances[1].temporaryDistance, 0.0f)
        << "run-time members are not written";
    EXPECT_TRUE(copy->GetDetailDatabase().m_DetailPrototypes[0].vertices.empty());
    EXPECT_EQ(copy->GetDetailDatabase().m_Patches[0].dirty, 0);
    EXPECT_EQ(copy->GetDetailDatabase().m_Patches[0].layerIndices.size(), 5u);
    EXPECT_EQ(copy->GetHeightmap().GetWidth(), 17);
    // Sample 7 at a height of 600 is 7 * 600 / 32766, about 0.128, so scale and samples are both
    // back.
    EXPECT_FLOAT_EQ(copy->GetHeightmap().GetHeight(3, 3), 7 * 600 / 32766.0f);
}

TEST_F(TerrainDataTest, DamagedHeightmapsAreDroppedWithOneError) {
    // A heightmap is 16 * 2^levels + 1 samples wide: 17 at level 0 and 33 at level 1, so 33 with
    // level 0 contradicts itself. The second case has 272 samples where 289 are needed. Five
    // patches are 4 + 1, the number for two levels, not one.
    const struct {
        int width, levels, samples, patches;
    } cases[] = {
        {33, 0, 33 * 33, 1}, // the size does not fit the levels
        {17, 0, 17 * 16, 1}, // short of samples
        {17, 0, 289, 5},     // per-patch arrays of another level count
        {17, 20, 289, 1},    // levels out of range
    };
    for (const auto& c : cases) {
        TerrainData* data = NewData();
        Heightmap& map = data->GetHeightmap();
        // The damage is put into live data and written as it is; the check under test belongs to
        // the read.
        map.SetSizes(c.width, c.width, c.levels);
        map.GetHeights().assign(size_t(c.samples), 1);
        map.GetPrecomputedErrors().assign(size_t(c.patches), 0.0f);
        map.GetMinMaxPatchHeights().assign(2 * size_t(c.patches), 0.0f);
        const std::vector<uint8_t> bytes = Write(*data);
        TerrainData* copy = NewData();
        // The capture starts after the write, so what it counts comes from reading. One error is
        // expected for each asset, however many of its arrays are wrong.
        EngineLogCapture log;
        Read(*copy, bytes);
        EXPECT_EQ(log.Count("damaged heightmap"), 1) << c.width << " " << c.samples;
        EXPECT_TRUE(copy->GetHeightmap().IsEmpty());
        // The sizes are cleared along with the arrays, so no width is left that promises samples.
        EXPECT_EQ(copy->GetHeightmap().GetWidth(), 0);
    }
    // Texture sides far past what a terrain uses fall back to the default.
    {
        TerrainData* data = NewData();
        // 1 << 20 is 1048576, far too large, and -3 is below any valid size. Each gets its own
        // error, hence two in the log, and each falls back to 512.
        data->GetSplatDatabase().m_BaseMapResolution = 1 << 20;
        data->GetSplatDatabase().m_AlphamapResolution = -3;
        const std::vector<uint8_t> bytes = Write(*data);
        TerrainData* copy = NewData();
        EngineLogCapture log;
        Read(*copy, bytes);
        EXPECT_EQ(log.Count("splat texture size"), 2);
        EXPECT_EQ(copy->GetSplatDatabase().m_BaseMapResolution, 512);
        EXPECT_EQ(copy->GetSplatDatabase().m_AlphamapResolution, 512);
    }
    // A count past the bytes that remain reads as no samples, and the rest then does not fit.
    TerrainData* data = NewData();
    std::vector<uint8_t> bytes = Write(*data);
    // An empty heightmap takes the last 44 bytes, and the count of heights comes first in it.
    // Claiming 2147483647 samples there must not lead to an allocation of that size or a read past
    // the end.
    const size_t heightsAt = bytes.size() - 44;
    const int32_t huge = 0x7fffffff;
    std::memcpy(bytes.data() + heightsAt, &huge, 4);
    TerrainData* copy = NewData();
    EngineLogCapture log;
    Read(*copy, bytes);
    EXPECT_TRUE(copy->GetHeightmap().IsEmpty());
}

TEST_F(TerrainDataTest, UsersAreASetAndHearEveryChange) {
    TerrainData* data = NewData();
    GameObject* a = User("a");
    GameObject* b = User("b");
    data->AddUser(a);
    // The second add has no effect, so the single removal below is enough.
    data->AddUser(a);
    data->AddUser(b);
    EXPECT_TRUE(data->HasUser(a));
    data->RemoveUser(a);
    EXPECT_FALSE(data->HasUser(a)) << "added twice, removed once";
    EXPECT_FALSE(data->HasUser(nullptr));
    data->AddUser(nullptr);
    EXPECT_TRUE(data->HasUser(nullptr)) << "no game object is ID 0";
    data->RemoveUser(nullptr);
    // Now a is added after b. The order in which they hear depends on their IDs, not on this.
    data->AddUser(a);

    data->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Ascending instance IDs: IDs count down, so b (made later) comes first.
    const std::vector<std::string> awake = {"b 8", "a 8", "b 8", "a 8"};
    EXPECT_EQ(g_Heard, awake);

    g_Heard.clear();
    // The empty user stays in the set while the data are destroyed, which shows that an ID without
    // an object doesn't stop the others from hearing.
    data->AddUser(nullptr); // resolves to nothing: skipped, kept
    DestroyObjectHighLevel(data);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"b 256", "a 256"}));
}

// After a threaded read the detail prototypes are made before the users hear of the awake;
// a main-thread awake leaves them to the detail renderer's next draw.
TEST_F(TerrainDataTest, AThreadedAwakeMakesTheDetailPrototypesBeforeTheUsersHear) {
    struct Case {
        int mode;
        bool dirtyWhenHeard;
    };
    // The same steps run once with the default mode and once with mode 3; only the second is
    // expected to find the prototypes already made.
    for (const Case& c : {Case{kDefaultAwakeFromLoad, true}, Case{3, false}}) {
        SCOPED_TRACE(c.mode);
        TerrainData* data = NewData();
        data->AddUser(User("u"));
        g_Watched = data;
        g_DetailsDirtyWhenHeard.clear();
        data->AwakeFromLoad(static_cast<AwakeFromLoadMode>(c.mode));
        // There are two entries because an awake tells its users twice. The state must be the same
        // at both messages: a vector of false and true would mean the prototypes were made in
        // between.
        EXPECT_EQ(g_DetailsDirtyWhenHeard, std::vector<bool>(2, c.dirtyWhenHeard));
        // Destroying the data sends the user another message. Watching stops first, so Hear
        // doesn't look into data on their way out.
        g_Watched = nullptr;
        DestroyObjectHighLevel(data);
    }
}
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

TEST_F(TerrainDataTest, NavigationReadsTheHeightOfTheTerrainUnderAPoint) {
    TerrainData* data = NewData();
    Heightmap& map = data->GetHeightmap();
    map.SetSizes(17, 17, 0);
    // With a y scale of 32766 one step of a sample is one unit of height, so the expected values
    // can be read straight from the samples.
    map.SetScale(Vector3f(2, 32766, 2));
    map.GetHeights().assign(289, 0);
    map.GetHeights()[1 * 17 + 1] = 100; // sample (1, 1)
    map.GetPrecomputedErrors().assign(1, 0.0f);
    map.GetMinMaxPatchHeights().assign(2, 0.0f);
    NavTerrainHeightServices& heights = NavTerrainHeightServicesSlot().Get();
    const float origin[3] = {10, 5, 20};
    // The origin is added to the result: sample 100 plus y = 5 gives 105. Halfway from sample (0,
    // 0) to (1, 1) the height is 50, giving 55; a cell split along its other diagonal would give
    // 5. The far corner is 10 + 16 * 2 = 42 by 20 + 32 = 52 and still counts as over the terrain.
    const struct {
        float x, z;
        bool over;
        float expected;
    } cases[] = {
        {12, 22, true, 105},  // on sample (1, 1)
        {11, 21, true, 55},   // half way along the cell's diagonal
        {10, 20, true, 5},    // the terrain's corner
        {42, 52, true, 5},    // the far corner
        {9.9f, 25, false, 0}, // off the -x side
        {15, 52.5f, false, 0},
    };
    for (const auto& c : cases) {
        // The value -1 is a marker: after a miss it must still be there, so the query writes the
        // height only when it returns true.
        float h = -1.0f;
        const float q[3] = {c.x, 0, c.z};
        EXPECT_EQ(heights.GetInterpolatedHeight(data->GetInstanceID(), origin, q, &h), c.over)
            << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(h, c.over ? c.expected : -1.0f) << c.x << "," << c.z;
    }
    const float q[3] = {12, 0, 22};
    float h = -1.0f;
    EXPECT_FALSE(heights.GetInterpolatedHeight(0, origin, q, &h));
    // A live object of another class must be turned down like a missing one, not be read as
    // terrain data.
    EXPECT_FALSE(heights.GetInterpolatedHeight(User("u")->GetInstanceID(), origin, q, &h))
        << "not terrain data";
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

TEST_F(TerrainDataTest, TreesStandOnTheGroundAndLeaveByPlaceAndPrototype) {
    TerrainData* data = NewData();
    Heightmap& map = data->GetHeightmap();
    map.SetSizes(17, 17, 0);
    map.SetScale(Vector3f(1, 200, 1));
    map.GetHeights().resize(289);
    for (int x = 0; x < 17; ++x)
        for (int z = 0; z < 17; ++z)
            map.GetHeights()[size_t(x * 17 + z)] = int16_t(x * 1000); // rises along x
    map.GetPrecomputedErrors().assign(1, 0.0f);
    map.GetMinMaxPatchHeights().assign(2, 0.0f);
    GameObject* user = User("user");
    data->AddUser(user);
    TreeDatabase& trees = data->GetTreeDatabase();
    trees.m_TreePrototypes.resize(2);

    EngineLogCapture log;
    TreeInstance tree;
    // With two prototypes the valid indices are 0 and 1, so 2 is the first one outside. A refused
    // tree logs an error and tells no user.
    tree.index = 2;
    EXPECT_FALSE(trees.AddTree(tree));
    EXPECT_EQ(log.Count("Cannot add tree instance: invalid prototype index 2"), 1);
    EXPECT_TRUE(g_Heard.empty());

    const struct {
        float x, z;
        int index;
    } placed[] = {{0.5f, 0.5f, 0}, {0.25f, 0.5f, 1}, {0.5f, 0.75f, 0}, {1.0f, 0.0f, 1}};
    for (const auto& p : placed) {
        // The 0.9 is deliberately wrong for this ground. AddTree must replace it with the height
        // under the tree, which the checks below compare.
        tree.position = Vector3f(p.x, 0.9f, p.z);
        tree.index = p.index;
        ASSERT_TRUE(trees.AddTree(tree));
    }
    // Each added tree is announced by itself, so four trees make four messages.
    EXPECT_EQ(g_Heard, std::vector<std::string>(4, "user 2"));
    ASSERT_EQ(trees.m_TreeInstances.size(), 4u);
    // Sample x = 8 holds 8000 of 32766, the terrain's height being 200.
    EXPECT_FLOAT_EQ(trees.m_TreeInstances[0].position.y, 8000.0f / 32766.0f);
    EXPECT_FLOAT_EQ(trees.m_TreeInstances[3].position.y, 16000.0f / 32766.0f);

    // Radius 0.25 around (0.5, 0.5): exactly at the radius counts as inside.
    g_Heard.clear();
    // The trees at (0.5, 0.5) and (0.5, 0.75) go, the second at a distance of exactly 0.25. The
    // one at (0.25, 0.5) is just as far away but has another prototype.
    EXPECT_EQ(trees.RemoveTrees(0.5f, 0.5f, 0.25f, 0), 2) << "prototype 1 at 0.25 stays";
    EXPECT_EQ(trees.m_TreeInstances.size(), 2u);
    // A prototype of -1 matches every prototype. The two trees removed before shared one message,
    // and this call that finds nothing sends none, so one message is heard in total.
    EXPECT_EQ(trees.RemoveTrees(0.1f, 0.9f, 0.05f, -1), 0);
    EXPECT_EQ(g_Heard, std::vector<std::string>{"user 2"}) << "nothing removed: nobody told";
    // Radius 0 still takes a tree standing exactly at the point. The tree at (1, 0) is the one
    // left for the steps below.
    EXPECT_EQ(trees.RemoveTrees(0.25f, 0.5f, 0.0f, -1), 1);

    // Heights change: every tree goes back onto the ground.
    for (int16_t& h : map.GetHeights())
        h = 3000;
    // Writing to the heights does not move the trees; this call sets each y again from the ground
    // below it.
    trees.RecalculateTreePositions();
    EXPECT_FLOAT_EQ(trees.m_TreeInstances[0].position.y, 3000.0f / 32766.0f);

    // Validation clamps positions and drops trees of missing prototypes, one error an index.
    trees.m_TreeInstances.resize(5);
    trees.m_TreeInstances[1].position = Vector3f(-1, 2, 0.5f);
    trees.m_TreeInstances[1].index = 1;
    trees.m_TreeInstances[2].index = 7;
    trees.m_TreeInstances[3].index = -1;
    trees.m_TreeInstances[4].index = 7;
    log.Clear();
    data->CheckConsistency();
    // The valid trees keep their order, so the clamped one is still at 1, its x raised from -1 to
    // 0 and its y lowered from 2 to 1.
    ASSERT_EQ(trees.m_TreeInstances.size(), 2u);
    EXPECT_EQ(trees.m_TreeInstances[1].position.x, 0.0f);
    EXPECT_EQ(trees.m_TreeInstances[1].position.y, 1.0f);
    EXPECT_EQ(log.Count("Tree removed: invalid prototype index 7"), 1);
    EXPECT_EQ(log.Count("Tree removed: invalid prototype index -1"), 1);
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// Every occurrence of the float `from` in `bytes` becomes `to`; how many there were.
int ReplaceFloat(std::vector<uint8_t>& bytes, float from, float to) {
    int count = 0;
    // The search moves byte by byte, so it finds a float at any offset. Writing the limit as i + 4
    // keeps it right for buffers shorter than four bytes, where size() - 4 would wrap around.
    // Comparing bytes also avoids reading a float from an unaligned address.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, &from, 4) == 0) {
            std::memcpy(bytes.data() + i, &to, 4);
            ++count;
        }
    return count;
}

bool IsFinite(const Vector3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Stored values that are not finite take the defaults (the unit scale, no error, flat patch
// bounds, trees at the corner and of unit scale, the prototypes' and waving grass' defaults); a
// tree added that is not finite is refused.
// Heights, normals and patch bounds read after stay finite.
TEST_F(TerrainDataTest, ValuesThatAreNotFiniteNeverReachTheHeights) {
    TerrainData* data = NewData();
    Heightmap& map = data->GetHeightmap();
    map.SetSizes(17, 17, 0);
    // The values set from here on are exact in binary, differ from each other and from the
    // defaults. ReplaceFloat can find each one by its bit pattern, and a default seen later can't
    // be a value that slipped through.
    map.SetScale(Vector3f(3.25f, 211.5f, 4.75f));
    map.GetHeights().assign(289, 1000);
    map.GetPrecomputedErrors().assign(1, 0.8125f);
    map.GetMinMaxPatchHeights() = {0.15625f, 0.90625f};
    TreeDatabase& trees = data->GetTreeDatabase();
    trees.m_TreePrototypes.resize(1);
    trees.m_TreePrototypes[0].bendFactor = 0.34375f;
    DetailDatabase& details = data->GetDetailDatabase();
    details.m_DetailPrototypes.resize(1);
    DetailPrototype& grass = details.m_DetailPrototypes[0];
    grass.minWidth = 1.71875f;
    grass.maxHeight = 2.96875f;
    grass.noiseSpread = 7.53125f;
    grass.lightmapFactor = 0.59375f;
    details.m_WavingGrassSpeed = 0.21875f;
    TreeInstance tree;
    tree.position = Vector3f(0.3125f, 0.4375f, 0.6875f);
    tree.widthScale = 1.4375f;
    tree.heightScale = 1.5625f;
    ASSERT_TRUE(trees.AddTree(tree));
    // AddTree has replaced the y of 0.4375 with the ground's height, so this value, not 0.4375, is
    // what the bytes contain.
    const float heightOnGround = trees.m_TreeInstances[0].position.y;
    // Written once while all values are still finite; each round of the loop then spoils a copy of
    // its own.
    const std::vector<uint8_t> written = Write(*data);

    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        TreeInstance wrong = tree;
        // AddTree is tried first with a bad position and then with a bad scale, each in an
        // otherwise valid tree. The count below shows that neither was kept.
        wrong.position.x = bad;
        EXPECT_FALSE(trees.AddTree(wrong)) << bad;
        wrong = tree;
        wrong.heightScale = bad;
        EXPECT_FALSE(trees.AddTree(wrong)) << bad;
        EXPECT_EQ(trees.m_TreeInstances.size(), 1u) << bad;

        // Every stored value has to be found at least once. A value missing from the bytes would
        // leave its member unspoiled, and the checks on it would prove nothing.
        std::vector<uint8_t> bytes = written;
        for (float stored :
             {3.25f, 211.5f, 4.75f, 0.8125f, 0.15625f, 0.90625f, 0.3125f, heightOnGround, 0.6875f,
              1.4375f, 1.5625f, 0.34375f, 1.71875f, 2.96875f, 7.53125f, 0.59375f, 0.21875f})
            EXPECT_GE(ReplaceFloat(bytes, stored, bad), 1) << stored;
        TerrainData* copy = NewData();
        Read(*copy, bytes);
        // The checks look at the state after both the read and this call; they do not tell which
        // of the two replaced a value.
        copy->CheckConsistency();
        const Heightmap& back = copy->GetHeightmap();
        EXPECT_EQ(back.GetScale(), Vector3f(1.0f, 1.0f, 1.0f)) << bad;
        // Bad floats cost only their own values: the 289 samples are integers and stay, unlike a
        // heightmap whose sizes do not fit, which is dropped whole.
        ASSERT_FALSE(back.IsEmpty()) << bad;
        EXPECT_EQ(copy->GetHeightmap().GetPrecomputedErrors()[0], 0.0f) << bad;
        EXPECT_EQ(copy->GetHeightmap().GetMinMaxPatchHeights()[1], 0.0f) << bad;
        // A tree with bad numbers is repaired and kept, while AddTree refuses the same tree when
        // it is new.
        ASSERT_EQ(copy->GetTreeDatabase().m_TreeInstances.size(), 1u) << bad;
        const TreeInstance& t = copy->GetTreeDatabase().m_TreeInstances[0];
        EXPECT_EQ(t.position, Vector3f(0.0f, 0.0f, 0.0f)) << bad;
        EXPECT_EQ(t.widthScale, 1.0f) << bad;
        EXPECT_EQ(t.heightScale, 1.0f) << bad;
        EXPECT_EQ(copy->GetTreeDatabase().m_TreePrototypes[0].bendFactor, 1.0f) << bad;
        const DetailDatabase& detailsBack = copy->GetDetailDatabase();
        ASSERT_EQ(detailsBack.m_DetailPrototypes.size(), 1u) << bad;
        const DetailPrototype& d = detailsBack.m_DetailPrototypes[0];
        EXPECT_EQ(d.minWidth, 1.0f) << bad;
        EXPECT_EQ(d.maxHeight, 2.0f) << bad;
        EXPECT_EQ(d.noiseSpread, 10.0f) << bad;
        EXPECT_EQ(d.lightmapFactor, 1.0f) << bad;
        EXPECT_EQ(detailsBack.m_WavingGrassSpeed, 0.5f) << bad;
        // These queries combine samples, scale and patch bounds, so one value that is not finite
        // in any of them would spread into the result.
        EXPECT_TRUE(std::isfinite(back.GetInterpolatedHeight(0.4f, 0.6f))) << bad;
        EXPECT_TRUE(IsFinite(back.GetInterpolatedNormal(0.4f, 0.6f))) << bad;
        // Patch (0, 0) of level 0 is the one patch a 17 by 17 heightmap has.
        const TerrainPatchBounds bounds = back.GetPatchBounds(0, 0, 0);
        EXPECT_TRUE(IsFinite(bounds.center) && IsFinite(bounds.extent)) << bad;
    }
}

} // namespace TARNWICK_TEST_UNIT
