// The small engine services and the box helpers.
#include "Core/Seams/ScriptingBridge.h"
#include "Utilities/BoxListHelpers.h"
#include "Utilities/EngineServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct LinearWhenLoaded : ColorSpaceSettings {
    int GetDesiredColorSpace() override { return kLinearColorSpace; }
};
// Script strings are stand-ins: the handle is the address of a std::string.
struct TextOfStrings : NullScriptingBridge {
    // Copies the pointed-to string without a null check, so a null handle must be turned away
    // before the bridge is called.
    bool ScriptStringToUTF8(ScriptingObjectPtr s, std::string& out) override {
        out = *reinterpret_cast<std::string*>(s);
        return true;
    }
};
struct PropertyIDs : ShaderPropertyNames {
    // Two different ids, so a result of 7 shows that the name itself came through and not just
    // some valid id.
    int PropertyNameToID(const std::string& name) override { return name == "_MainTex" ? 7 : 42; }
};

TEST(EngineServicesTest, ColorSpaceIsUninitializedWithoutPlayerSettings) {
    EXPECT_EQ(GetActiveColorSpace(), -1);
    {
        LinearWhenLoaded settings;
        ScopedServiceInstall<ColorSpaceSettings> installed(ColorSpaceSettingsSlot(), settings);
        EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
    }
    // The scoped install ended with the block above, so the slot is back to having no settings.
    EXPECT_EQ(GetActiveColorSpace(), -1);
}

TEST(EngineServicesTest, PropertyIDOfScriptString) {
    std::string name = "_MainTex";
    // No bridge is installed yet; the same null is tried again below with both services in place.
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
    TextOfStrings bridge;
    PropertyIDs properties;
    ScopedServiceInstall<ScriptingBridge> bridgeInstalled(ScriptingBridgeSlot(), bridge);
    ScopedServiceInstall<ShaderPropertyNames> namesInstalled(ShaderPropertyNamesSlot(), properties);
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr), -1);
    EXPECT_EQ(ScriptingStringToPropertyID(reinterpret_cast<ScriptingObjectPtr>(&name)), 7);
}

TEST(BoxListHelpersTest, BoundsOfRecords) {
    const float inf = std::numeric_limits<float>::infinity();
    const MinMaxBox empty = ComputeBoundsOfBoxList(nullptr, 0);
    // An empty list gives an inverted box, min at +infinity and max at -infinity, which growing by
    // a first point would replace.
    EXPECT_EQ(empty.min.x, inf);
    EXPECT_EQ(empty.max.z, -inf);
    // The two points of a record are opposite corners in no fixed order: record 1 has its smaller
    // x in the second point and its smaller y in the first.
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
    // On x the record spans 0 to 2, this box 4 to 6 and the next one 2 to 4, which shares only the
    // plane x = 2.
    const AABB apart{Vector3f(5, 1, 1), Vector3f(1, 1, 1)};
    const AABB touching{Vector3f(3, 1, 1), Vector3f(1, 1, 1)};
    EXPECT_FALSE(BoxIntersectsAnyBox(record, &apart, 1));
    const AABB both[] = {apart, touching};
    EXPECT_TRUE(BoxIntersectsAnyBox(record, both, 2));
    // With a count of 1 the touching box at index 1 is not looked at.
    EXPECT_FALSE(BoxIntersectsAnyBox(record, both, 1));
    EXPECT_FALSE(BoxIntersectsAnyBox(record, both, 0));
}

} // namespace
