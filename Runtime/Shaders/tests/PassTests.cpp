// Passes: default state, resolved device states (stencil faces, clamping), state keys, light
// modes, support checks, channels and applying a pass to the recording device.
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Glazework/Program.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/StateHash.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Glazework;

// Checks a Pass against a recording device, which keeps the calls made to it so that a test can
// count them and read their arguments. The usual path is to fill settings with a FloatValue,
// either a literal with property -1 or a property ID whose value sits in the sheet, then to
// resolve or apply the pass and compare the result. The device sits in the global slot for the
// length of a scope. Capabilities, fog mode, fixed-function support and the stencil switch are
// process-wide, so a test that changes one sets it again before it ends.
int Intern(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// The published incremental form of MurmurHash2A, as a second opinion.
class IncrementalMurmur2A {
public:
    explicit IncrementalMurmur2A(uint32_t seed) : m_Hash(seed) {}
    // Takes the data in pieces of any size: bytes that do not yet fill a 4-byte word wait in
    // m_Tail until later bytes complete it, so the way the input is split does not change the
    // hash. The length is only summed here, since End mixes it in last.
    void Add(const unsigned char* data, size_t len) {
        m_Size += uint32_t(len);
        // Goes byte by byte while a word is half filled or fewer than 4 bytes are left. Six bytes
        // given to a fresh object skip this loop, the next one takes 4 and the last leaves 2 in
        // the tail.
        while (len && (len < 4 || m_Count)) {
            // The first byte goes into the low 8 bits, so bytes 01 02 give 0x0201, the same order
            // memcpy yields below on a little-endian machine.
            m_Tail |= uint32_t(*data++) << (m_Count * 8);
            ++m_Count;
            --len;
            if (m_Count == 4) {
                Mmix(m_Hash, m_Tail);
                m_Tail = 0;
                m_Count = 0;
            }
        }
        while (len >= 4) {
            uint32_t k;
            // Copied instead of read through a cast pointer, because data may start at an address
            // that is not aligned for a 32-bit read.
            std::memcpy(&k, data, 4);
            Mmix(m_Hash, k);
            data += 4;
            len -= 4;
        }
        while (len) {
            m_Tail |= uint32_t(*data++) << (m_Count * 8);
            ++m_Count;
            --len;
        }
    }
    uint32_t End() {
        // The tail is mixed even when it is empty, as a zero word. Both mixes change m_Hash, so
        // End is good for one call per object.
        Mmix(m_Hash, m_Tail);
        Mmix(m_Hash, m_Size);
        m_Hash ^= m_Hash >> 13;
        m_Hash *= 0x5bd1e995u;
        m_Hash ^= m_Hash >> 15;
        return m_Hash;
    }

private:
    static void Mmix(uint32_t& h, uint32_t k) {
        k *= 0x5bd1e995u;
        k ^= k >> 24;
        k *= 0x5bd1e995u;
        // The old hash is multiplied before the new word is folded in, which makes the order of
        // the words count.
        h *= 0x5bd1e995u;
        h ^= k;
    }
    uint32_t m_Hash;
    uint32_t m_Tail = 0;
    // Number of bytes held in m_Tail, 0 to 3 between calls. A fourth byte flushes the word and
    // resets both fields.
    uint32_t m_Count = 0;
    uint32_t m_Size = 0;
};

TEST(StateHash, MatchesTheIncrementalForm) {
    std::string text;
    // Lengths 0 to 39 meet the empty input and every remainder modulo 4 several times. The text
    // grows after the comparison, so the first round hashes nothing.
    for (int length = 0; length < 40; ++length) {
        IncrementalMurmur2A reference(kStateHashSeed);
        reference.Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EXPECT_EQ(MurmurHash2A(text.data(), text.size(), kStateHashSeed), reference.End())
            << length;
        text.push_back(char('a' + length % 26));
    }
}

// Members are destroyed in reverse order: the sheet first, then the installation, then the device,
// so the slot never refers to a dead device. TearDown runs before all of that and releases the
// global sheet while the device is still installed.
struct PassTest : ::testing::Test {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed{GfxDeviceSlot(), device};
    PropertySheet sheet;
    void TearDown() override { PropertySheet::ReleaseGlobal(); }
};

TEST_F(PassTest, DefaultsResolveToTheInitialState) {
    // Nothing is set on the pass and the sheet is empty, so every value below is a default of the
    // state itself.
    Pass pass(kPassNormal);
    const ResolvedPassStates r = pass.state.Resolve(sheet);
    EXPECT_EQ(r.depthFunc, 4);
    EXPECT_TRUE(r.depthWrite);
    EXPECT_EQ(r.cull, 2);
    EXPECT_EQ(r.srcColor, 1);
    EXPECT_EQ(r.dstColor, 0);
    EXPECT_EQ(r.colorMask, 15);
    EXPECT_FALSE(r.stencilEnabled);
    EXPECT_EQ(r.readMask, 255);
    EXPECT_EQ(pass.state.fogColor.id, Intern("ondra_FogColor"));
    // The default fog start refers to built-in vector 73. The ID is a signed int, so it is cast to
    // compare with the unsigned flag plus index.
    EXPECT_EQ(uint32_t(pass.state.fogStart.id), 0x40000000u + 73);
}

TEST_F(PassTest, StencilFacesFollowTheCullMode) {
    struct Case {
        float cull;
        // True when the pass also has a front block, whose comparison 5 must win over the general
        // block's 3 on the front face only.
        bool frontBlock;
        int front;
        int back;
    };
    // Comparison (Equal, 3) of the general block; 8 = the side is not set.
    const Case cases[] = {
        {1, false, 8, 3}, // Cull Front: back faces only
        {2, false, 3, 8}, // Cull Back: front faces only
        {0, false, 3, 3}, // Cull Off: both
        {1, true, 5, 3},  // Cull Front with a front block of its own
    };
    for (const Case& c : cases) {
        Pass pass(kPassNormal);
        // Property -1 means the literal counts and the sheet is not asked.
        pass.state.cull = FloatValue{c.cull, -1};
        pass.state.stencil.compare = FloatValue{3, -1};
        pass.state.stencil.pass = FloatValue{2, -1};
        if (c.frontBlock)
            pass.state.stencilFront.compare = FloatValue{5, -1};
        const ResolvedPassStates r = pass.state.Resolve(sheet);
        // Stencil is off by default; setting a comparison and a pass operation is enough to turn
        // it on, whichever faces are culled.
        EXPECT_TRUE(r.stencilEnabled);
        EXPECT_EQ(r.front[0], c.front) << c.cull;
        EXPECT_EQ(r.back[0], c.back) << c.cull;
        // Element 1 of a face is its pass operation. Where the general block reaches the back
        // face, its operation 2 must arrive together with the comparison.
        if (c.back == 3) {
            EXPECT_EQ(r.back[1], 2);
        }
    }
}

TEST_F(PassTest, PropertyValuesAreTruncatedAndClamped) {
    const int blend = Intern("_PassBlendFactor");
    const int func = Intern("_PassAlphaFunc");
    const int mask = Intern("_PassMask");
    sheet.SetFloat(blend, 12.7f);
    sheet.SetFloat(func, -3.0f);
    sheet.SetFloat(mask, 300.9f);
    Pass pass(kPassNormal);
    // The literal 0 is overridden by the sheet's value, 12.7, which ends at the blend factor's
    // upper bound of 10. In the same way -3 for the alpha function ends at 0.
    pass.state.srcColor = FloatValue{0, blend};
    pass.state.alphaFunc = FloatValue{0, func};
    pass.state.writeMask = FloatValue{0, mask};
    pass.state.offsetUnits = FloatValue{-1.9f, -1};
    const ResolvedPassStates r = pass.state.Resolve(sheet);
    EXPECT_EQ(r.srcColor, 10);
    EXPECT_EQ(r.alphaFunc, 0);
    // Masks are not clamped but cut to 8 bits: 300.9 becomes 300, and 300 - 256 leaves 44.
    EXPECT_EQ(r.writeMask, uint8_t(300));
    // Truncation goes towards zero, so -1.9 gives -1 and not -2.
    EXPECT_EQ(r.depthBias, -1);
}

// A property that holds NaN counts as 0 and one past the integer range stops at the setting's
// bound, so every resolved setting stays inside its range whatever a material holds.
TEST_F(PassTest, ValuesThatAreNotNumbersOrPastTheIntegerRangeStayInRange) {
    const int value = Intern("_PassOddValue");
    struct Case {
        float value;
        // What the one value becomes in three settings with different ranges: blend stays within 0
        // to 10, the depth bias stops at plus or minus 0x7FFFFFFF, and the stencil reference uses
        // the whole int range. That is why minus infinity gives two different lower ends.
        int blend, depthBias, stencilRef;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {nan, 0, 0, 0},
        {2147483648.0f, 10, 0x7FFFFFFF, std::numeric_limits<int>::max()},
        {inf, 10, 0x7FFFFFFF, std::numeric_limits<int>::max()},
        {-inf, 0, -0x7FFFFFFF, std::numeric_limits<int>::min()},
        {-7.9f, 0, -7, -7},
    };
    // The value 2147483648 is 2 to the power 31, one more than the largest int, so a plain cast of
    // it would be undefined. The case with -7.9 shows that an ordinary value is still only
    // truncated, to -7.
    for (const Case& c : cases) {
        sheet.SetFloat(value, c.value);
        Pass pass(kPassNormal);
        pass.state.srcColor = FloatValue{0, value};
        pass.state.offsetUnits = FloatValue{0, value};
        pass.state.stencilRef = FloatValue{0, value};
        const ResolvedPassStates r = pass.state.Resolve(sheet);
        EXPECT_EQ(r.srcColor, c.blend) << c.value;
        EXPECT_EQ(r.depthBias, c.depthBias) << c.value;
        // The device lives through all the cases and its record keeps growing, so each round
        // counts from where the last one stopped.
        const size_t before = device.CallsNamed("SetStencilState").size();
        pass.ApplyPass(0, sheet);
        const auto calls = device.CallsNamed("SetStencilState");
        ASSERT_EQ(calls.size(), before + 1);
        const std::string& arguments = calls.back().arguments;
        // The reference is the last argument in the recorded text, hence the part after the last
        // space. If there were no space, npos + 1 wraps to 0 and the whole text is compared.
        EXPECT_EQ(arguments.substr(arguments.rfind(' ') + 1), std::to_string(c.stencilRef))
            << c.value;
    }
}

TEST_F(PassTest, StateKeysAndDeviceStateSets) {
    const int a = Intern("_PassKeyA");
    const int b = Intern("_PassKeyB");
    // Holds a but not b, so the pass reads one property that has a default and one that has none.
    PropertySheet defaults;
    defaults.SetFloat(a, 1.0f);
    Pass pass(kPassNormal);
    pass.state.srcColor = FloatValue{0, a};
    pass.state.dstColor = FloatValue{0, b};
    pass.state.depthFunc = FloatValue{0, a}; // listed once
    // A colour is not part of the device state objects, so its property must stay out of the list
    // checked below.
    pass.state.color.id = Intern("_PassColorNotAState");
    pass.state.CollectStatePropertyIDs(defaults);
    EXPECT_EQ(pass.state.GetStatePropertyIDs(), (std::vector<int>{a, b}));
    EXPECT_TRUE(pass.state.ReadsNonDefaultProperties());
    // An empty property list gives the fixed key 0 instead of a hash of no bytes.
    EXPECT_EQ(PassState::ComputeStateKey({}, sheet), 0u);
    sheet.SetFloat(a, 5.0f);
    sheet.SetFloat(b, 1.0f);
    // The key is the hash of the raw float values in the order of the ID list, 8 bytes here, so
    // the same IDs in another order would generally give another key.
    const float values[2] = {5.0f, 1.0f};
    EXPECT_EQ(PassState::ComputeStateKey({a, b}, sheet),
              MurmurHash2A(values, sizeof(values), 0x9747B28Cu));
    const uint32_t key = PassState::ComputeStateKey({a, b}, sheet);
    // The second call with the same key finds the set made by the first, so the count stays at 1
    // and set 0 holds the 5 read from a.
    pass.state.FindOrCreateDeviceStates(key, sheet);
    pass.state.FindOrCreateDeviceStates(key, sheet);
    EXPECT_EQ(pass.state.GetDeviceStateCount(), 1);
    EXPECT_EQ(pass.state.GetResolvedStates(0).srcColor, 5);
    // A new value of a changes the key, and a second set is made beside the first instead of
    // replacing it.
    sheet.SetFloat(a, 6.0f);
    pass.state.FindOrCreateDeviceStates(PassState::ComputeStateKey({a, b}, sheet), sheet);
    EXPECT_EQ(pass.state.GetDeviceStateCount(), 2);
}

TEST_F(PassTest, LightModes) {
    struct Case {
        const char* tag; // null: no tag
        // Decides the mode only when there is no tag: lit passes become Vertex, unlit ones Always.
        // An unknown tag gives Always even with lighting on.
        bool lighting;
        int mode;
    };
    const Case cases[] = {
        {nullptr, true, kLightModeVertex},
        {nullptr, false, kLightModeAlways},
        {"forwardbase", false, kLightModeForwardBase},
        {"ShadowCaster", true, kLightModeShadowCaster},
        {"PrePassFinal", false, kLightModePrePassFinal},
        {"Sideways", true, kLightModeAlways},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so the message for the unknown tag is counted once and the
        // other cases must show none.
        EngineLogCapture log;
        Pass pass(kPassNormal);
        pass.state.lighting = c.lighting;
        if (c.tag != nullptr)
            pass.tags[GetShaderTagID("LightMode")] = GetShaderTagID(c.tag);
        EXPECT_EQ(pass.ComputeLightMode(), c.mode) << (c.tag ? c.tag : "none");
        // The mode sits from bit 16 upwards and the low half is left for the required options,
        // which are 0 in these cases.
        EXPECT_EQ(pass.lightModeAndOptions, uint32_t(c.mode) << 16);
        EXPECT_EQ(log.CountExact("Invalid lightMode: Sideways"),
                  c.tag && std::strcmp(c.tag, "Sideways") == 0 ? 1 : 0);
    }
    Pass pass(kPassNormal);
    // Tag and option are spelled in unusual case on purpose, as tag names compare without regard
    // to case. The option sets bit 0 and the mode half stays 0, which makes the whole value 1.
    pass.tags[GetShaderTagID("REQUIREOPTIONS")] = GetShaderTagID("softVegetation");
    pass.ComputeLightMode();
    EXPECT_EQ(pass.lightModeAndOptions, 1u);
    EXPECT_EQ(GetShaderTagID("LIGHTMODE"), GetShaderTagID("lightmode"));
    const int id = GetShaderTagID("FirstSpellingWins");
    EXPECT_EQ(GetShaderTagID("FIRSTSPELLINGWINS"), id);
    EXPECT_STREQ(GetShaderTagName(id), "FirstSpellingWins");
    // An ID that was never given out yields a placeholder text and not null, so the name can be
    // printed as it is.
    EXPECT_STREQ(GetShaderTagName(-7), "<unknown tag>");
}

// Lets the combiner check succeed by returning a handle that is not empty, while the base class
// still records the call.
struct CombinerDevice : RecordingGfxDevice {
    // Goes up when combiners are deleted, not when they are created. Its address also serves as
    // the object in the handle.
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                  const PropertySheet* sheet, bool color,
                                                  bool specular) override {
        RecordingGfxDevice::CreateTextureCombiners(count, stages, sheet, color, specular);
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        ++made;
        // Emptied so that the holder no longer refers to deleted combiners.
        handle.object = nullptr;
    }
};

TEST(PassSupport, CombinersAndBlendCapabilities) {
    // Declared outside the block because the lines are compared after the capture, the pass and
    // the device are gone.
    std::vector<std::string> console;
    {
        RecordingGfxDevice device; // makes no combiners
        ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
        EngineLogCapture log;
        Pass pass(kPassNormal);
        pass.name = "BASE";
        EXPECT_FALSE(pass.IsSupported(PropertySheet::Global(), "Custom/Thing"));
        for (const CapturedConsoleLine& line : log.Console())
            console.push_back(line.text);
    }
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0], "WARNING: Shader ");
    EXPECT_EQ(console[1], "Unsupported: 'Custom/Thing' - Invalid texture combiner\n");

    CombinerDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    {
        Pass pass(kPassNormal);
        EXPECT_TRUE(pass.IsSupported(PropertySheet::Global(), "Custom/Thing"));
        // The second question is answered from the combiners made for the first, so the device
        // sees one creation.
        EXPECT_TRUE(pass.IsSupported(PropertySheet::Global(), "Custom/Thing"));
        EXPECT_EQ(device.Count("CreateTextureCombiners"), 1);
        // The flag is global and describes the device in use, so its value is kept and put back at
        // the end of the block.
        const bool hadMinMax = gGraphicsCaps.hasBlendMinMax;
        gGraphicsCaps.hasBlendMinMax = false;
        Pass minMax(kPassNormal);
        minMax.state.opColor = FloatValue{3, -1};
        EngineLogCapture log;
        EXPECT_FALSE(minMax.IsSupported(PropertySheet::Global(), "S"));
        EXPECT_EQ(log.Console().size(), 2u);
        gGraphicsCaps.hasBlendMinMax = true;
        // The same pass that was refused is now accepted, so a refusal over a missing capability
        // is not remembered.
        EXPECT_TRUE(minMax.IsSupported(PropertySheet::Global(), "S"));
        gGraphicsCaps.hasBlendMinMax = hadMinMax;
        Pass reserved(kPassReserved);
        // Refused because of its type alone: the device is the one that has just accepted a normal
        // pass.
        EXPECT_FALSE(reserved.IsSupported(PropertySheet::Global(), "S"));
    }
    EXPECT_GE(device.made, 1); // combiners deleted with their pass
    PropertySheet::ReleaseGlobal();
}

// Without fixed-function support a pass needs both a vertex and a fragment program; with it
// the check goes on to the device state and the combiners.
TEST(PassSupport, FixedFunctionNeedsBothPrograms) {
    // This device does make combiners, so a case refused here is refused for its programs and not
    // for the later check.
    CombinerDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    const std::string missing =
        "Unsupported: 'Custom/Prog' - Pass 'BASE' has no shader programs (Fixed-Function not "
        "supported)\n";
    struct Case {
        bool fixedFunction, vertex, fragment, supported;
    };
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, false}, {false, false, true, false},
        {false, true, true, true},    {true, false, false, true},  {true, true, false, true},
    };
    for (const Case& c : cases) {
        // Prints the three flags in a row on failure, for instance 010 for a vertex program alone
        // without fixed function.
        SCOPED_TRACE(testing::Message() << c.fixedFunction << c.vertex << c.fragment);
        SetDeviceHasFixedFunction(c.fixedFunction);
        Pass pass(kPassNormal);
        pass.name = "BASE";
        if (c.vertex) {
            Program* program = new Program(1, kProgramVertex);
            pass.state.SetProgram(kProgramVertex, program);
            // Drops the reference that came with new. The pass needs one of its own from
            // SetProgram, or the program would be gone before IsSupported looks at it.
            program->Release();
        }
        if (c.fragment) {
            Program* program = new Program(1, kProgramFragment);
            pass.state.SetProgram(kProgramFragment, program);
            program->Release();
        }
        EngineLogCapture log;
        EXPECT_EQ(pass.IsSupported(PropertySheet::Global(), "Custom/Prog"), c.supported);
        std::vector<std::string> console;
        for (const CapturedConsoleLine& line : log.Console())
            console.push_back(line.text);
        if (c.supported) {
            EXPECT_TRUE(console.empty());
        } else {
            ASSERT_EQ(console.size(), 2u);
            EXPECT_EQ(console[0], "WARNING: Shader ");
            EXPECT_EQ(console[1], missing);
        }
    }
    // The switch outlives this test, and other tests use passes that have no programs at all.
    SetDeviceHasFixedFunction(true);
    PropertySheet::ReleaseGlobal();
}

TEST_F(PassTest, FixedFunctionChannels) {
    Pass pass(kPassNormal);
    pass.state.lighting = true;
    pass.stages.resize(2);
    pass.stages[0].textureID = Intern("_ChannelTexA");
    pass.stages[1].textureID = Intern("_ChannelTexB");
    TexEnv sphereMap;
    sphereMap.texGen = 2;
    // Only the second stage gets an environment, with generation mode 2; the first has none in the
    // sheet and so has no mode.
    sheet.SetTexEnv(pass.stages[1].textureID, sphereMap);
    const uint32_t mask = pass.ComputeChannels(sheet);
    // Bits 0, 1 and 3, which is 11: the same three sources that targets 1, 3 and 5 read below.
    EXPECT_EQ(mask, (1u << 0) | (1u << 1) | (1u << 3));
    EXPECT_EQ(pass.channels.GetSourceForTarget(1), 0);
    EXPECT_EQ(pass.channels.GetSourceForTarget(3), 1);
    EXPECT_EQ(pass.channels.GetSourceForTarget(5), 3);
    // Stage i would read its coordinates at target 5 + i, but the mode of stage 1 binds nothing,
    // so target 6 stays empty.
    EXPECT_EQ(pass.channels.GetSourceForTarget(6), -1);
}

TEST_F(PassTest, ApplyPassSetsStateOnTheDevice) {
    const int colorID = Intern("_ApplyColor");
    const float red[4] = {1, 0, 0, 1};
    sheet.SetVector(colorID, red);
    Pass pass(kPassNormal);
    pass.state.color.id = colorID;
    pass.state.stencilRef = FloatValue{7, -1};
    pass.state.alphaRef = FloatValue{0.5f, -1};
    const ChannelAssigns* channels = pass.ApplyPass(0, sheet);
    // The result points into the pass, so it lasts no longer than the pass does.
    EXPECT_EQ(channels, &pass.channels);
    EXPECT_EQ(device.Count("DisableFog"), 1);
    EXPECT_EQ(device.Count("SetShadersMainThread"), 1);
    ASSERT_EQ(device.Count("SetColor"), 1);
    EXPECT_EQ(device.CallsNamed("SetColor")[0].arguments, "1, 0, 0, 1");
    ASSERT_EQ(device.Count("SetStencilState"), 1);
    EXPECT_EQ(device.CallsNamed("SetStencilState")[0].arguments.substr(
                  device.CallsNamed("SetStencilState")[0].arguments.rfind(' ') + 1),
              "7");
    EXPECT_EQ(device.Count("SetBlendState"), 1);
    // With the switch off the pass is applied again in full except for the stencil state, whose
    // count must stay at 1. The switch goes back on before the checks.
    SetApplyStencilState(false);
    pass.ApplyPass(0, sheet);
    SetApplyStencilState(true);
    EXPECT_EQ(device.Count("SetStencilState"), 1);
    // Both calls met the same property values, so they share one set of device states.
    EXPECT_EQ(pass.state.GetDeviceStateCount(), 1);
    EXPECT_EQ(Pass(kPassGrab).ApplyPass(0, sheet), nullptr);
}

// Passes without a fog mode of their own, or asking for the global one, take the scene's.
TEST(PassFog, GlobalModeFillsUnsetAndGlobalPasses) {
    Glazework::SetGlobalFogMode(1);
    EXPECT_EQ(Glazework::EffectiveFogMode(-1), 1);
    EXPECT_EQ(Glazework::EffectiveFogMode(255), 1);
    // Mode 0 is a choice of the pass and is not replaced by the scene's 1; only -1 (unset) and 255
    // (global) are.
    EXPECT_EQ(Glazework::EffectiveFogMode(0), 0);
    EXPECT_EQ(Glazework::EffectiveFogMode(3), 3);
    Glazework::SetGlobalFogMode(0);
    EXPECT_EQ(Glazework::EffectiveFogMode(-1), 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
