// The module interface registry, the small engine services and the box helpers.
#include "Utilities/BoxListHelpers.h"
#include "Utilities/EngineServices.h"
#include "Utilities/ModuleInterfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(ModuleInterfacesTest, SlotsAreNullUntilRegisteredAndAfterUnregistering) {
    EXPECT_EQ(GetAudioModuleInterface(), nullptr);
    EXPECT_EQ(GetPhysicsModuleInterface(), nullptr);
    EXPECT_EQ(GetFrameTimeGate(), nullptr);
    int audio = 0, physics = 0, raycast = 0, terrain = 0, animation = 0, network = 0;
    SetAudioModuleInterface(reinterpret_cast<IAudio*>(&audio));
    SetPhysicsModuleInterface(reinterpret_cast<IPhysics*>(&physics));
    SetRaycastInterface(reinterpret_cast<IRaycast*>(&raycast));
    SetTerrainManager(reinterpret_cast<ITerrainManager*>(&terrain));
    SetAnimationInterface(reinterpret_cast<IAnimation*>(&animation));
    SetAnimationStateNetworkProvider(reinterpret_cast<IAnimationStateNetworkProvider*>(&network));
    EXPECT_EQ(GetAudioModuleInterface(), reinterpret_cast<IAudio*>(&audio));
    EXPECT_EQ(GetPhysicsModuleInterface(), reinterpret_cast<IPhysics*>(&physics));
    EXPECT_EQ(GetRaycastInterface(), reinterpret_cast<IRaycast*>(&raycast));
    EXPECT_EQ(GetTerrainManager(), reinterpret_cast<ITerrainManager*>(&terrain));
    EXPECT_EQ(GetAnimationInterface(), reinterpret_cast<IAnimation*>(&animation));
    EXPECT_EQ(GetAnimationStateNetworkProvider(),
              reinterpret_cast<IAnimationStateNetworkProvider*>(&network));
    SetAudioModuleInterface(nullptr);
    SetPhysicsModuleInterface(nullptr);
    SetRaycastInterface(nullptr);
    SetTerrainManager(nullptr);
    SetAnimationInterface(nullptr);
    SetAnimationStateNetworkProvider(nullptr);
    EXPECT_EQ(GetAudioModuleInterface(), nullptr);
    EXPECT_EQ(GetAnimationInterface(), nullptr);
    EngineModuleInitHook();
}

int LinearWhenLoaded() {
    return kLinearColorSpace;
}
std::string TextOf(ScriptingObjectPtr s) {
    return *static_cast<std::string*>(s);
}
int PropertyID(const std::string& name) {
    return name == "_MainTex" ? 7 : 42;
}

TEST(EngineServicesTest, ColorSpaceIsUninitializedWithoutPlayerSettings) {
    EXPECT_EQ(GetActiveColorSpace(), -1);
    SetDesiredColorSpaceQuery(&LinearWhenLoaded);
    EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
    SetDesiredColorSpaceQuery(nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);
}

TEST(EngineServicesTest, PropertyIDOfScriptString) {
    std::string name = "_MainTex";
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
    SetScriptingStringConverter(&TextOf);
    SetPropertyNameToID(&PropertyID);
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
    EXPECT_EQ(ScriptingStringToPropertyID(&name), 7);
    SetScriptingStringConverter(nullptr);
    SetPropertyNameToID(nullptr);
}

TEST(BoxListHelpersTest, BoundsOfRecords) {
    const float inf = std::numeric_limits<float>::infinity();
    const MinMaxBox empty = ComputeBoundsOfBoxList(nullptr, 0);
    EXPECT_EQ(empty.min.x, inf);
    EXPECT_EQ(empty.max.z, -inf);
    const TaggedBoxRecord records[] = {
        {1, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)},
        {2, Vector3f(4, -2, 1), Vector3f(0, 0, 9)},
    };
    const MinMaxBox box = ComputeBoundsOfBoxList(records, 2);
    EXPECT_EQ(box.min, Vector3f(-1, -2, 0));
    EXPECT_EQ(box.max, Vector3f(4, 5, 9));
}

TEST(BoxListHelpersTest, TouchingFacesIntersect) {
    const TaggedBoxRecord record{0, Vector3f(2, 0, 0), Vector3f(0, 2, 2)}; // centre (1,1,1)
    const AABB apart{Vector3f(5, 1, 1), Vector3f(1, 1, 1)};
    const AABB touching{Vector3f(3, 1, 1), Vector3f(1, 1, 1)};
    EXPECT_FALSE(BoxIntersectsAnyBox(record, &apart, 1));
    const AABB both[] = {apart, touching};
    EXPECT_TRUE(BoxIntersectsAnyBox(record, both, 2));
    EXPECT_FALSE(BoxIntersectsAnyBox(record, both, 1));
    EXPECT_FALSE(BoxIntersectsAnyBox(record, both, 0));
}

} // namespace
