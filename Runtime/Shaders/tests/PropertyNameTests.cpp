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
#include <string_view>

namespace TARNWICK_TEST_UNIT {
namespace {

// The ID Init returns, checked against the one it stores.
int Intern(const char* name) {
    FastPropertyName property;
    const int returned = property.Init(name);
    // A null char pointer must not be streamed into the message, hence the replacement text.
    EXPECT_EQ(returned, property.index) << (name ? name : "(null)");
    return property.index;
}

TEST(PropertyNames, BuiltinTables) {
    struct Case {
        const char* name;
        // The top two bits name the table (0x4 vectors, 0x8 matrices, 0xC texture environments)
        // and the rest is the index in it. The type is unsigned because the last two kinds are
        // negative as an int.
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
    // Two names share vector 0, and the ID leads back to the primary one, not to the alias that
    // was interned.
    EXPECT_STREQ(FastPropertyName(Intern("glstate_light0_diffuse")).GetName(), "ondra_LightColor0");
    EXPECT_STREQ(FastPropertyName(Intern("ondra_World2Shadow1")).GetName(), "_World2Shadow1");
    // Built from the bare ID without interning, as the tables can name an index by themselves.
    EXPECT_STREQ(FastPropertyName(int(0xC0000000u + 13)).GetName(), "ondra_RandomRotation16");
}

// Every range of the three tables, the aliases of each kind, and a round trip of every primary
// index through its name (a name listed twice or out of place would come back under another
// index).
// A built-in name no test interns before FindByHash looks for it.
constexpr const char* kUnregisteredBuiltin = "_LightSplitsFar";

TEST(PropertyNames, BuiltinTablesAcrossTheirRanges) {
    struct Case {
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"ondra_LightPosition0", 0x40000000u + 8},
        {"ondra_SpotDirection7", 0x40000000u + 23},
        {"ondra_LightAtten0", 0x40000000u + 24},
        {"glstate_lightmodel_ambient", 0x40000000u + 32},
        {"ondra_LightmapFade", 0x40000000u + 41},
        {"_ShadowOffsets3", 0x40000000u + 45},
        {"_LightShadowData", 0x40000000u + 46},
        {"ondra_ShadowSplitSqRadii", 0x40000000u + 54},
        {"ondra_ShadowFadeCenterAndType", 0x40000000u + 55},
        {"ondra_SHC", 0x40000000u + 62},
        {"ondra_DeltaTime", 0x40000000u + 67},
        {"ondra_4LightAtten0", 0x40000000u + 71},
        {"ondra_NPOTScale", 0x40000000u + 78},
        {"ondra_CameraWorldClipPlanes5", 0x40000000u + 84},
        {"white_TexelSize", 0x40000000u + 85},
        {"ondra_RandomRotation16_TexelSize", 0x40000000u + 100},
        {"_glesFFColor", 0x40000000u + 101},
        {"_glesTextureEnvColor7", 0x40000000u + 109},
        {"_glesFrontMaterial.emission", 0x40000000u + 110},
        {"_glesAlphaTestReference", 0x40000000u + 115},
        {"glstate_light2_position", 0x40000000u + 10},
        {"glstate_light1_attenuation", 0x40000000u + 25},
        {"ondra_MatrixV", 0x80000000u},
        {"glstate_matrix_projection", 0x80000000u + 1},
        {"ondra_LightmapMatrix", 0x80000000u + 9},
        {"_GUIClipTextureMatrix", 0x80000000u + 13},
        {"ondra_World2Shadow", 0x80000000u + 5},
        {"ondra_World2Shadow2", 0x80000000u + 7},
        {"grayscaleRamp", 0xC0000000u + 5},
        {"lightmap", 0xC0000000u + 8},
        {"_DitherMaskLOD", 0xC0000000u + 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(Intern(c.name)), c.id) << c.name;
    const struct {
        uint32_t flag;
        // Number of entries, so the last valid index is one less: 117, 14 and 13.
        int count;
    } tables[] = {{0x40000000u, 118}, {0x80000000u, 15}, {0xC0000000u, 14}};
    for (const auto& table : tables) {
        for (int i = 0; i < table.count; ++i) {
            // Names come from the table by index, so the loop also reaches entries that the list
            // of cases above does not mention.
            const char* name = FastPropertyName(int(table.flag + uint32_t(i))).GetName();
            EXPECT_STRNE(name, "<noninit>") << std::hex << table.flag << " " << std::dec << i;
            // Interning registers a name for the process; FindByHash keeps this one unregistered
            // to see a built-in found only once registered, whichever test runs first.
            if (std::string_view(name) == kUnregisteredBuiltin)
                continue;
            EXPECT_EQ(uint32_t(Intern(name)), table.flag + uint32_t(i)) << name;
        }
        // The first index past the end of the table must give the placeholder and not run into
        // other data.
        EXPECT_STREQ(FastPropertyName(int(table.flag + uint32_t(table.count))).GetName(),
                     "<noninit>");
    }
}

TEST(PropertyNames, OrdinaryNamesCountUpAndDifferByCase) {
    // These names are used by no other test here, so each gets a new number. If the first gets n,
    // the second gets n + 1 and the one in lower case n + 2, although _Time was interned in
    // between.
    const int first = Intern("_PropNameTestA");
    const int second = Intern("_PropNameTestB");
    const int builtin = Intern("_Time");
    const int third = Intern("_propnametesta");
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, second + 1); // built-in names take no ordinary number
    EXPECT_NE(builtin, third);
    // Asking again for a known name returns its old number and does not advance the counter.
    EXPECT_EQ(Intern("_PropNameTestA"), first);
    // These two look like built-in names but are in none of the tables, so they get ordinary
    // numbers with the kind bits clear.
    EXPECT_EQ(uint32_t(Intern("glstate_matrix_mvp")) & kShaderPropBuiltinMask, 0u);
    EXPECT_EQ(uint32_t(Intern("ondra_Scale")) & kShaderPropBuiltinMask, 0u);
    EXPECT_STREQ(FastPropertyName(second).GetName(), "_PropNameTestB");
    EXPECT_STREQ(FastPropertyName(-1).GetName(), "<noninit>");
    // An ordinary number far beyond any handed out so far, checked beside -1, which stands for no
    // property.
    EXPECT_STREQ(FastPropertyName(0x3FFFFFF0).GetName(), "<noninit>");
}

TEST(PropertyNames, CleanupKeepsTheCounter) {
    const int before = Intern("_PropCleanupBefore");
    // Forgets the registered names but not how far the numbers have run. An ID kept from before
    // therefore finds no name, and cannot come to mean a different property later.
    FastPropertyName::Cleanup();
    EXPECT_STREQ(FastPropertyName(before).GetName(), "<noninit>");
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_PropCleanupBefore")), -1);
    const int again = Intern("_PropCleanupBefore");
    // The same name gets a higher number than before, so IDs held across a cleanup have to be
    // fetched again.
    EXPECT_GT(again, before);
    // Built-in IDs are fixed by their tables and come back unchanged.
    EXPECT_EQ(uint32_t(Intern("_Time")), 0x40000000u + 63);
}

TEST(PropertyNames, HashMatchesZlibCrc32) {
    // The full CRC-32 of this text is 0x352441C2; the hash keeps the low 28 bits, which drops the
    // leading 3.
    EXPECT_EQ(HashPropertyName("abc"), 0x052441C2u);
    EXPECT_EQ(HashPropertyName(""), 0u);
    // A fixed seed, so each run tries the same 500 names.
    std::mt19937 random(41);
    for (int i = 0; i < 500; ++i) {
        // Lengths run from 0 to 39, so the empty name can turn up here too.
        std::string name(size_t(random() % 40), ' ');
        // Characters are 1 to 255 and never 0. The hash reads up to the terminator while zlib is
        // given a length, so a zero inside the name would make the two cover different bytes.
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
    // A miss gives -1, which is never a valid ID.
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName("_NeverRegisteredName")), -1);
    // A built-in name is found only once registered.
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName(kUnregisteredBuiltin)), -1);
    // Asked a second time to show that looking a name up does not register it.
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName(kUnregisteredBuiltin)),
              -1); // still unregistered
    // Interning is the step that makes the name findable, for a built-in as for any other name.
    const int builtin = Intern(kUnregisteredBuiltin);
    EXPECT_EQ(FastPropertyName::FindByHash(HashPropertyName(kUnregisteredBuiltin)), builtin);
}

TEST(PropertyNames, ModuleInstallsTheScriptSlot) {
    // Before the module is started the slot answers with a default that knows no names.
    EXPECT_EQ(ShaderPropertyNamesSlot().Get().PropertyNameToID("_SlotName"), -1);
    ASSERT_TRUE(BootEngine({&ShadersModule()}));
    const int id = ShaderPropertyNamesSlot().Get().PropertyNameToID("_SlotName");
    // The script side and Intern share one registry, so the order in which they ask for a name
    // does not matter.
    EXPECT_EQ(id, Intern("_SlotName"));
    EXPECT_EQ(uint32_t(ShaderPropertyNamesSlot().Get().PropertyNameToID("white")), 0xC0000000u);
    ShutdownEngine();
    // Shutting down takes the module's service out of the slot, and the default answers again.
    EXPECT_EQ(ShaderPropertyNamesSlot().Get().PropertyNameToID("_SlotName"), -1);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
