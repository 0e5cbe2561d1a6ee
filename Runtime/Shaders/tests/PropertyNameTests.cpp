// Property names: the registry, the built-in tables, the name hash and the script slot.
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/ShadersModule.h"
#include "Utilities/EngineServices.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

namespace TARNWICK_TEST_UNIT {
namespace {

int Intern(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

TEST(PropertyNames, BuiltinTables) {
    struct Case {
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"_Time", 0x40000000u + 63},
        {"ondra_LightColor0", 0x40000000u},
        {"glstate_light3_spotDirection", 0x40000000u + 19},
        {"_glesFogParams", 0x40000000u + 117},
        {"_World2Shadow", 0x80000000u + 5},
        {"ondra_World2Shadow0", 0x80000000u + 5},
        {"ondra_World2Shadow3", 0x80000000u + 8},
        {"_LightMatrix0", 0x80000000u + 14},
        {"white", 0xC0000000u},
        {"ondra_RandomRotation16", 0xC0000000u + 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(Intern(c.name)), c.id) << c.name;
    // Registered a second time: the same IDs.
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(Intern(c.name)), c.id) << c.name;
    EXPECT_STREQ(FastPropertyName(Intern("glstate_light0_diffuse")).GetName(), "ondra_LightColor0");
    EXPECT_STREQ(FastPropertyName(Intern("ondra_World2Shadow1")).GetName(), "_World2Shadow1");
    EXPECT_STREQ(FastPropertyName(int(0xC0000000u + 13)).GetName(), "ondra_RandomRotation16");
}

TEST(PropertyNames, OrdinaryNamesCountUpAndDifferByCase) {
    const int first = Intern("_PropNameTestA");
    const int second = Intern("_PropNameTestB");
    const int builtin = Intern("_Time");
    const int third = Intern("_propnametesta");
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, second + 1); // built-in names take no ordinary number
    EXPECT_NE(builtin, third);
    EXPECT_EQ(Intern("_PropNameTestA"), first);
    EXPECT_EQ(uint32_t(Intern("glstate_matrix_mvp")) & kShaderPropBuiltinMask, 0u);
    EXPECT_EQ(uint32_t(Intern("ondra_Scale")) & kShaderPropBuiltinMask, 0u);
    EXPECT_STREQ(FastPropertyName(second).GetName(), "_PropNameTestB");
    EXPECT_STREQ(FastPropertyName(-1).GetName(), "<noninit>");
    EXPECT_STREQ(FastPropertyName(0x3FFFFFF0).GetName(), "<noninit>");
}

TEST(PropertyNames, CleanupKeepsTheCounter) {
    const int before = Intern("_PropCleanupBefore");
    FastPropertyName::Cleanup();
    EXPECT_STREQ(FastPropertyName(before).GetName(), "<noninit>");
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_PropCleanupBefore")), -1);
    const int again = Intern("_PropCleanupBefore");
    EXPECT_GT(again, before);
    EXPECT_EQ(uint32_t(Intern("_Time")), 0x40000000u + 63);
}

TEST(PropertyNames, HashMatchesZlibCrc32) {
    EXPECT_EQ(HashPropertyName("abc"), 0x052441C2u);
    EXPECT_EQ(HashPropertyName(""), 0u);
    std::mt19937 random(41);
    for (int i = 0; i < 500; ++i) {
        std::string name(size_t(random() % 40), ' ');
        for (char& c : name)
            c = char(1 + random() % 255);
        const uLong reference =
            crc32(0L, reinterpret_cast<const Bytef*>(name.data()), uInt(name.size()));
        EXPECT_EQ(HashPropertyName(name.c_str()), uint32_t(reference) & 0x0FFFFFFFu);
    }
}

TEST(PropertyNames, FindByHash) {
    const int id = Intern("_HashLookupName");
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_HashLookupName")), id);
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_NeverRegisteredName")), -1);
    // A built-in name is found only once registered.
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_LightSplitsFar")), -1);
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_LightSplitsFar")),
              -1); // still unregistered
    const int builtin = Intern("_LightSplitsFar");
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_LightSplitsFar")), builtin);
}

TEST(PropertyNames, ModuleInstallsTheScriptSlot) {
    EXPECT_EQ(ShaderPropertyNamesSlot().Get().PropertyNameToID("_SlotName"), -1);
    ASSERT_TRUE(BootEngine({&ShadersModule()}));
    const int id = ShaderPropertyNamesSlot().Get().PropertyNameToID("_SlotName");
    EXPECT_EQ(id, Intern("_SlotName"));
    EXPECT_EQ(uint32_t(ShaderPropertyNamesSlot().Get().PropertyNameToID("white")), 0xC0000000u);
    ShutdownEngine();
    EXPECT_EQ(ShaderPropertyNamesSlot().Get().PropertyNameToID("_SlotName"), -1);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
