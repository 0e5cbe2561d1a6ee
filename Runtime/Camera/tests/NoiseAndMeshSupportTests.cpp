#include "Camera/MeshSupport.h"
#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Testing/LogCapture.h"

#include "CameraTestWorld.h"
#include "TestMesh.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

// The noise rule written out in double precision with its own copy of the permutation's
// first entries checked through the public function's symmetries.
TEST(PerlinNoise2D, ZeroAtIntegersMirroredAndPeriodic) {
    // At a lattice point the offset to the corner is zero, so the gradient's dot product vanishes
    // and the result is exactly 0, with no tolerance needed.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(PerlinNoise2D(float(x), float(y)), 0.0f);
    const float points[][2] = {{0.3f, 0.7f}, {12.25f, 3.5f}, {100.9f, 0.1f}, {7.77f, 200.4f}};
    float lo = 0.0f, hi = 0.0f;
    for (const auto& p : points) {
        const float v = PerlinNoise2D(p[0], p[1]);
        // Mirroring is compared exactly, because negating a float loses nothing.
        EXPECT_EQ(PerlinNoise2D(-p[0], p[1]), v);
        EXPECT_EQ(PerlinNoise2D(p[0], -p[1]), v);
        // The period check needs a tolerance: between 256 and 512 floats are about 3e-5 apart, so
        // adding 256 rounds the fraction of a coordinate such as 0.3.
        EXPECT_NEAR(PerlinNoise2D(p[0] + 256.0f, p[1]), v, 1e-4f);
        EXPECT_NEAR(PerlinNoise2D(p[0], p[1] + 256.0f), v, 1e-4f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.5f);
    EXPECT_LE(hi, 1.5f);
    // Rules out a function that returns 0 everywhere, which would pass all the checks above.
    EXPECT_NE(lo, hi);
}

TEST(PerlinNoise2D, CoordinatesThatAreNotFiniteGiveZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers each coordinate on its own, both signs of infinity, and both coordinates bad at once.
    const float cases[][2] = {{nan, 0.5f}, {0.5f, nan}, {inf, 0.5f}, {0.5f, -inf}, {nan, inf}};
    for (const auto& c : cases)
        EXPECT_EQ(PerlinNoise2D(c[0], c[1]), 0.0f) << c[0] << ", " << c[1];
}

// Near a lattice point the noise is the dot product of that corner's gradient with the
// offset: the result for a small step along x is +-step, along y +-step or 0.
TEST(PerlinNoise2D, GradientsNearTheOriginFollowTheHashRule) {
    // Dividing by the small step turns the noise value back into a gradient component: a result
    // near 0.001 gives about 1.
    const float step = 1e-3f;
    const float gx = PerlinNoise2D(step, 0.0f) / step;
    const float gy = PerlinNoise2D(0.0f, step) / step;
    const std::set<int> allowed = {-1, 0, 1};
    EXPECT_TRUE(allowed.count(int(std::lround(gx))));
    EXPECT_TRUE(allowed.count(int(std::lround(gy))));
    // Rounding alone would accept 0.6 as 1, so this also requires the sum of the components to lie
    // within 0.01 of a whole number.
    EXPECT_NEAR(std::fabs(gx) + std::fabs(gy), std::lround(std::fabs(gx) + std::fabs(gy)), 1e-2);
}

TEST(WindZones, EmptyListGivesZero) {
    // Starts from ones, so the zeros below prove that the call writes its output even when there
    // are no zones.
    Vector4f wind(1, 1, 1, 1);
    WindZones::ComputeWindAt(wind, GetWindZones(), AABB{});
    EXPECT_EQ(wind.x, 0.0f);
    EXPECT_EQ(wind.w, 0.0f);
}

TEST(DownloadEstimate, Cases) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::uint32_t received, expected;
        double start, now, result;
    };
    // Row one shows the lower bound on elapsed time: 100 bytes over 0.1 s is 1000/s, and the 200
    // left take 0.2 s. With the real 0.05 s the rate would be 2000/s and the answer 0.1.
    const Case cases[] = {
        {100, 300, 10.0, 10.05, 0.2}, // first 0.1 s: elapsed 0.1, rate 1000/s
        {100, 300, 10.0, 11.0, 2.0},  // rate 100/s, 200 left
        {300, 300, 10.0, 11.0, 0.0},  // everything in
        {0, 0, 10.0, 10.0, 0.0},      // nothing expected: no 0/0
        {0, 300, 10.0, 12.0, inf},    // nothing arrived yet
        {400, 300, 10.0, 11.0, 0.0},  // more than expected
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EstimateRemainingDownloadTime(c.received, c.expected, c.start, c.now),
                         c.result);
}

class RecordingPhysics final : public NullPhysicsShapeServices {
public:
    // Cook, create and rebuild all draw from this one counter, so the number in a release entry
    // tells which earlier call made that shape.
    std::uintptr_t next = 100;
    std::vector<std::string> calls;
    std::uintptr_t CookMeshShape(Mesh&, bool convex) override {
        calls.push_back(convex ? "cook convex" : "cook mesh");
        return next++;
    }
    std::uintptr_t CreateShapeFromMeshData(Mesh&, bool convex) override {
        calls.push_back(convex ? "create convex" : "create mesh");
        return next++;
    }
    std::uintptr_t RebuildShape(Mesh&, bool convex, std::uintptr_t) override {
        calls.push_back(convex ? "rebuild convex" : "rebuild mesh");
        return next++;
    }
    void ReleaseTriangleMeshShape(std::uintptr_t h) override {
        calls.push_back("release mesh " + std::to_string(h));
    }
    void ReleaseConvexShape(std::uintptr_t h) override {
        calls.push_back("release convex " + std::to_string(h));
    }
    void ReleaseReplacedShape(std::uintptr_t h, bool) override {
        calls.push_back("release replaced " + std::to_string(h));
    }
};

TEST(MeshPhysicsShapeCache, CookStaleRebuildAndRelease) {
    RecordingPhysics physics;
    // Declared after the recorder and before the cache. Destruction runs in reverse, so the
    // service is still installed when the cache goes, and is uninstalled before the recorder goes.
    ScopedServiceInstall<PhysicsShapeServices> installed(PhysicsShapeServicesSlot(), physics);
    Mesh mesh;
    MeshPhysicsShapeCache cache;
    cache.Clear();
    // Marking has no effect on a cache without shapes, as there is nothing that could be out of
    // date.
    cache.MarkStale();
    EXPECT_FALSE(cache.IsStale()); // no shape yet
    EXPECT_EQ(cache.GetTriangleMesh(mesh), 100u);
    EXPECT_EQ(cache.GetTriangleMesh(mesh), 100u); // cached
    EXPECT_EQ(cache.GetConvexMesh(mesh), 101u);
    // With no rebuild flag the cache keeps handing out the old handle 100 and only remembers that
    // it is stale.
    cache.OnMeshChanged(mesh, 0); // vertices changed: stale, not rebuilt
    EXPECT_TRUE(cache.IsStale());
    EXPECT_EQ(cache.GetTriangleMeshHandle(), 100u);
    // Each replacement is made before its predecessor is released: the mesh becomes 102 and 100
    // goes, then the convex shape becomes 103 and 101 goes.
    cache.OnMeshChanged(mesh, MeshPhysicsShapeCache::kRebuildShapes);
    EXPECT_EQ(cache.GetTriangleMeshHandle(), 102u);
    EXPECT_EQ(cache.GetConvexHandle(), 103u);
    cache.Release();
    EXPECT_EQ(cache.GetConvexHandle(), 0u);
    // The exact list also proves what did not happen: the second GetTriangleMesh and the change
    // without the flag add no entry.
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"cook mesh", "cook convex", "rebuild mesh",
                                                       "release replaced 100", "rebuild convex",
                                                       "release replaced 101", "release mesh 102",
                                                       "release convex 103"}));
}

class GameObjectCallsTest : public CameraWorldTest {};

TEST_F(GameObjectCallsTest, CreateWithoutNameAndAddUnknownClass) {
    // A null name is allowed and selects the default name.
    GameObject* go = CreateGameObjectForScript(nullptr);
    ASSERT_NE(go, nullptr);
    EXPECT_STREQ(go->GetName(), "New Game Object");
    EXPECT_EQ(go->GetComponentCount(), 1);
    GameObject* named = CreateGameObjectForScript("Pivot");
    EXPECT_STREQ(named->GetName(), "Pivot");

    EngineLogCapture log;
    EXPECT_EQ(AddComponentForScript(*go, "NoSuchClassAnywhere"), nullptr);
    EXPECT_GE(log.Count("NoSuchClassAnywhere"), 1);
    // Reported as an error, with the game object as its context.
    for (const CapturedLog& entry : log.Logs()) {
        if (entry.message.find("NoSuchClassAnywhere") == std::string::npos)
            continue;
        // The mode is a set of bits, so the error bit is tested on its own instead of comparing
        // the whole value.
        EXPECT_NE(entry.mode & kLogModeError, 0) << entry.message;
        EXPECT_EQ(entry.instanceID, go->GetInstanceID()) << entry.message;
    }
}

// Script classes of the test: their names only.
class NamedClasses final : public NullScriptingBridge {
public:
    std::map<ScriptingClassPtr, std::string> names;
    std::string GetClassName(ScriptingClassPtr klass) override {
        // Uses find, not the index operator, so that asking about an unknown class does not add it
        // to the map. Such a class gets an empty name.
        auto found = names.find(klass);
        return found != names.end() ? found->second : std::string();
    }
};

TEST_F(GameObjectCallsTest, AddComponentWithTypeAddsTheEngineClassOfThatName) {
    NamedClasses bridge;
    int a = 0, b = 0;
    // The addresses of two locals serve as distinct class pointers. The bridge here uses them only
    // as map keys and never looks behind them.
    const auto cameraClass = reinterpret_cast<ScriptingClassPtr>(&a);
    const auto unknownClass = reinterpret_cast<ScriptingClassPtr>(&b);
    bridge.names = {{cameraClass, "Camera"}, {unknownClass, "Nope"}};
    ScopedServiceInstall<ScriptingBridge> installed(ScriptingBridgeSlot(), bridge);
    GameObject* go = CreateGameObjectForScript("Holder");
    Component* added = AddComponentWithTypeForScript(*go, cameraClass);
    ASSERT_NE(added, nullptr);
    // The script class is matched to an engine class by name alone, and 20 is the class ID that
    // "Camera" leads to.
    EXPECT_EQ(added->GetClassID(), 20);
    EngineLogCapture log;
    EXPECT_EQ(AddComponentWithTypeForScript(*go, unknownClass), nullptr);
    EXPECT_EQ(log.Count("Can't add component because class 'Nope' doesn't exist!"), 1);
    EXPECT_EQ(AddComponentWithTypeForScript(*go, nullptr), nullptr);
    // One component from creation plus the camera. The unknown and the null class added nothing.
    EXPECT_EQ(go->GetComponentCount(), 2);
}

} // namespace
