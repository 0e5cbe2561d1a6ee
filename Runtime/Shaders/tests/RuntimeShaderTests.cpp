// Run-time shaders: queue names, render-path flags, sub-shader selection by LOD and path,
// support pruning with its console lines, fallback copies and tags.
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using namespace Glazework;

// The out value is checked only for accepted names. A base name may be followed by a signed
// offset: "Geometry-10" is 2000 - 10 = 1990, and "AlphaTest+50x" still gives 2450 + 50 = 2500
// because text after the digits is ignored. A bare number or a longer word that merely begins with
// a queue name is rejected.
TEST(QueueNames, Table) {
    struct Case {
        const char* text;
        bool ok;
        int queue;
    };
    const Case cases[] = {
        {"Transparent+1", true, 3001},
        {"transparent", true, 3000},
        {"Geometry-10", true, 1990},
        {"Overlay", true, 4000},
        {"Background", true, 1000},
        {"AlphaTest+50x", true, 2500},
        {"2000", false, 0},
        {"Opaque", false, 0},
        {"Geometryish", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        int queue = 0;
        EXPECT_EQ(ParseQueueName(c.text, queue), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }
}

// The new pass carries its creation reference, which the caller must hand on or release. A null
// mode leaves the LightMode tag out altogether, and that is what makes an ALWAYS pass.
Pass* PassWithLightMode(const char* mode) {
    Pass* pass = new Pass(kPassNormal);
    if (mode != nullptr)
        pass->tags[GetShaderTagID("LightMode")] = GetShaderTagID(mode);
    return pass;
}

// Passes keep the order of the list, so a mode's position is its pass index. AppendPass takes over
// the creation reference, hence no Release here.
SubShader* SubShaderOf(int lod, std::initializer_list<const char*> modes) {
    SubShader* s = new SubShader();
    s->lod = lod;
    for (const char* mode : modes)
        s->AppendPass(PassWithLightMode(mode));
    return s;
}

TEST(RuntimeShaderTest, SelectionByLODAndRenderPath) {
    RuntimeShader shader;
    shader.AddSubShader(SubShaderOf(400, {"ForwardBase", "ForwardAdd"}));
    shader.AddSubShader(SubShaderOf(200, {"Vertex"}));
    shader.AddSubShader(SubShaderOf(100, {nullptr})); // ALWAYS: vertex lit and forward
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0);
    // The argument is a render path number, the bit position in renderPathFlags: 2 is forward (1
    // << 2 = 4) and 0 is vertex lit (1 << 0 = 1).
    EXPECT_EQ(shader.GetRenderPathSubShader(2), 0);
    // Sub-shader 0 has only the forward bit, so vertex lit goes to the next one that has its bit.
    // Sub-shader 2 has it too but comes later.
    EXPECT_EQ(shader.GetRenderPathSubShader(0), 1);
    EXPECT_TRUE(shader.GetSubShader(0).hasForwardAdd);
    EXPECT_EQ(shader.GetSubShader(2).renderPathFlags, 5u);
    // A limit of 300 rules out LOD 400, leaving 200 and 100; the earlier of these becomes active.
    shader.maximumLOD = 300;
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(shader.GetRenderPathSubShader(0), 1);
    // Forward is served by sub-shader 2, but an earlier one serves vertex lit: cleared.
    EXPECT_EQ(shader.GetRenderPathSubShader(2), -1);
    shader.maximumLOD = 50;
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0); // none eligible
    // With -1 the shader sets no limit of its own, so the global one decides: 400 and 200 exceed
    // 150, and only LOD 100 at index 2 remains.
    shader.maximumLOD = -1;
    SetGlobalMaximumShaderLOD(150);
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 2);
    // The global limit outlives this shader, so it is lifted again for the tests that follow.
    SetGlobalMaximumShaderLOD(INT_MAX);
}

TEST(RuntimeShaderTest, QueueTagsAndProjector) {
    RuntimeShader shader;
    SubShader* s = SubShaderOf(0, {nullptr});
    s->tags[GetShaderTagID("Queue")] = GetShaderTagID("Transparent+1");
    s->tags[GetShaderTagID("IgnoreProjector")] = GetShaderTagID("True");
    SubShader* opaque = SubShaderOf(0, {nullptr});
    // "Opaque" is no queue name, so this sub-shader ends up with 3001, the queue the shader got
    // from the first one, after one console line.
    opaque->tags[GetShaderTagID("Queue")] = GetShaderTagID("Opaque");
    shader.AddSubShader(s);
    shader.AddSubShader(opaque);
    EngineLogCapture log;
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.queue, 3001);
    EXPECT_TRUE(shader.ignoreProjector);
    EXPECT_EQ(shader.GetSubShaderQueue(0), 3001);
    EXPECT_EQ(log.CountExact("Undefined Queue: 'Opaque'"), 1); // the second's own queue
    EXPECT_EQ(shader.GetSubShaderQueue(1), 3001);
    // Tag IDs ignore case, in keys as well as in values, so both spellings reach the same entry.
    EXPECT_EQ(shader.GetTag(GetShaderTagID("QUEUE"), false), GetShaderTagID("transparent+1"));
    EXPECT_EQ(shader.GetTag(GetShaderTagID("NoSuchTag"), true), -1);
    shader.dependencies.push_back({"BaseMapShader", "Diffuse"});
    EXPECT_STREQ(shader.FindDependency("BaseMapShader"), "Diffuse");
    // Dependency names, unlike tags, are matched with case.
    EXPECT_EQ(shader.FindDependency("basemapshader"), nullptr);
}

struct PruneTest : ::testing::Test {
    RecordingGfxDevice device; // makes no combiners: every normal pass is unsupported
    // Declared after the device so that it is destroyed before it; the slot must not outlast what
    // it points to.
    ScopedServiceInstall<GfxDevice> installed{GfxDeviceSlot(), device};
    PropertySheet defaults;
    std::vector<std::string> Console(const EngineLogCapture& log) {
        std::vector<std::string> lines;
        for (const CapturedConsoleLine& line : log.Console())
            lines.push_back(line.text);
        return lines;
    }
};

// Shadow passes survive even on a device that supports no normal pass. They stay in the total but
// outside the counted passes, and the light mode lookup does not find them. With no pass left to
// fail, an empty sub-shader counts as supported too.
TEST_F(PruneTest, ShadowPassesStayUncounted) {
    SubShader s;
    s.AppendPass(PassWithLightMode("ShadowCaster"));
    s.AppendPass(PassWithLightMode("ShadowCollector"));
    EXPECT_TRUE(s.IsSupported(defaults, "S"));
    EXPECT_EQ(s.GetPassCount(), 2);
    EXPECT_EQ(s.GetCountedPassCount(), 0);
    EXPECT_EQ(s.FindPassByLightMode(kLightModeShadowCaster), -1);
    SubShader empty;
    EXPECT_TRUE(empty.IsSupported(defaults, "S"));
}

// Two ways to fail: the VertexLMRGBM pass is removed, which leaves nothing, while the Vertex pass
// stays in the list (count 1) and still makes the sub-shader unsupported.
TEST_F(PruneTest, FixedFunctionDevicesDropTheSubShader) {
    SubShader s;
    s.AppendPass(PassWithLightMode("VertexLMRGBM"));
    EngineLogCapture log;
    EXPECT_FALSE(s.IsSupported(defaults, "Custom/S")); // all passes removed
    EXPECT_EQ(s.GetPassCount(), 0);
    SubShader other;
    other.AppendPass(PassWithLightMode("Vertex"));
    EXPECT_FALSE(other.IsSupported(defaults, "Custom/S"));
    EXPECT_EQ(other.GetPassCount(), 1);
    const std::vector<std::string> lines = Console(log);
    // Each pass check prints its combiner warning; the removal adds "All passes removed".
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Unsupported: 'Custom/S' - All passes removed\n"),
        lines.end());
}

TEST_F(PruneTest, WithoutFixedFunctionPassesAreRemoved) {
    // This setting lives outside the fixture and is put back at the end. Only EXPECT checks stand
    // in between, since a failing ASSERT would return before the reset.
    SetDeviceHasFixedFunction(false);
    SubShader s;
    Pass* pass = PassWithLightMode("Vertex");
    pass->name = "BASE";
    s.AppendPass(pass);
    s.AppendPass(PassWithLightMode("ShadowCaster"));
    EngineLogCapture log;
    EXPECT_TRUE(s.IsSupported(defaults, "Custom/S"));
    // The Vertex pass is gone and the caster alone remains, which is enough for the sub-shader to
    // count as supported.
    EXPECT_TRUE(s.onlyShadowPassesLeft);
    const std::vector<std::string> lines = Console(log);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Unsupported: 'Custom/S' - Pass 'BASE' removed.\n"),
        lines.end());
    // A pass that stays beside the removed one and is no shadow pass: unsupported. A grab pass
    // is supported wherever render textures of any size are.
    const GraphicsCapabilities savedCaps = gGraphicsCaps;
    gGraphicsCaps.hasRenderTextures = true;
    gGraphicsCaps.npotRT = 1;
    SubShader mixed;
    mixed.AppendPass(PassWithLightMode("Vertex"));
    mixed.AppendPass(PassWithLightMode("ShadowCaster"));
    mixed.AppendPass(new Pass(kPassGrab));
    EngineLogCapture mixedLog;
    EXPECT_FALSE(mixed.IsSupported(defaults, "Custom/M"));
    EXPECT_FALSE(mixed.onlyShadowPassesLeft);
    // Of three passes only Vertex was removed; the caster and the grab pass remain.
    EXPECT_EQ(mixed.GetPassCount(), 2);
    const std::vector<std::string> mixedLines = Console(mixedLog);
    EXPECT_NE(std::find(mixedLines.begin(), mixedLines.end(),
                        "Unsupported: 'Custom/M' - Has unsupported passes\n"),
              mixedLines.end());
    gGraphicsCaps = savedCaps;
    SetDeviceHasFixedFunction(true);
}

// The render-path flags each light mode gives, ALWAYS passes standing for vertex lit and
// forward only when nothing else set a flag, and the first shadow passes found.
TEST(SubShaderFlags, LightModesGiveRenderPaths) {
    // caster and collector are pass indices, with -1 for none. modes must not be empty, because
    // its first element labels failures.
    struct Row {
        std::vector<const char*> modes;
        uint32_t flags;
        bool forwardAdd;
        int caster, collector;
    };
    // Each path has its own bit, so an untagged pass beside a caster gives 1 + 4 = 5: the shadow
    // pass adds no flag. In the last row "shadowcaster" is the same tag as "ShadowCaster", and the
    // first index, 0, is kept.
    const Row rows[] = {
        {{"Vertex"}, 1u, false, -1, -1},
        {{"VertexLM"}, 2u, false, -1, -1},
        {{"VertexLMRGBM"}, 2u, false, -1, -1},
        {{"ForwardBase", "ForwardAdd"}, 4u, true, -1, -1},
        {{"PrePassBase"}, 8u, false, -1, -1},
        {{"PrePassFinal"}, 8u, false, -1, -1},
        {{nullptr, "ShadowCaster"}, 5u, false, 1, -1},
        {{"Vertex", nullptr}, 1u, false, -1, -1},
        {{"ShadowCaster", "ShadowCollector", "shadowcaster"}, 0u, false, 0, 1},
    };
    for (const Row& row : rows) {
        SubShader s;
        for (const char* mode : row.modes)
            s.AppendPass(PassWithLightMode(mode));
        s.ComputeRenderPathFlags();
        const std::string what = row.modes[0] != nullptr ? row.modes[0] : "ALWAYS";
        EXPECT_EQ(s.renderPathFlags, row.flags) << what;
        EXPECT_EQ(s.hasForwardAdd, row.forwardAdd) << what;
        EXPECT_EQ(s.shadowCasterPass, row.caster) << what;
        EXPECT_EQ(s.shadowCollectorPass, row.collector) << what;
        EXPECT_TRUE(s.mayCastShadows) << what;
    }
    // A forward-add pass supports shadows through its tag when it has no shadow variants.
    SubShader tagged;
    Pass* add = PassWithLightMode("ForwardAdd");
    tagged.AppendPass(add);
    tagged.ComputeRenderPathFlags();
    EXPECT_FALSE(tagged.forwardAddShadows);
    // The value is arbitrary because the presence of this tag is enough.
    add->tags[GetShaderTagID("ShadowSupport")] = GetShaderTagID("anything");
    tagged.tags[GetShaderTagID("ForceNoShadowCasting")] = GetShaderTagID("TRUE");
    // Tag edits show in the derived fields only after they are computed again.
    tagged.ComputeRenderPathFlags();
    EXPECT_TRUE(tagged.forwardAddShadows);
    EXPECT_FALSE(tagged.mayCastShadows);
}

TEST(SubShaderCopy, FallbackCopySharesPasses) {
    SubShader s;
    Pass* pass = PassWithLightMode("ForwardBase");
    pass->name = "FORWARD";
    s.AppendPass(pass);
    s.lod = 300;
    s.tags[GetShaderTagID("RenderType")] = GetShaderTagID("Opaque");
    s.ComputeRenderPathFlags();
    SubShader copy(s);
    // One reference per sub-shader: the copy shares the pass instead of cloning it.
    EXPECT_EQ(pass->GetRefCount(), 2);
    EXPECT_EQ(copy.lod, 300);
    // LOD and tags are copied but the flags are not, although the source has 4 here; the copy
    // needs its own ComputeRenderPathFlags.
    EXPECT_EQ(copy.renderPathFlags, 0u);
    EXPECT_EQ(copy.tags, s.tags);
    std::vector<Pass*> found;
    copy.CollectPassesByName("FORWARD", found);
    // Names match with case, so this call adds nothing to the list.
    copy.CollectPassesByName("forward", found);
    ASSERT_EQ(found.size(), 1u);
    // Collected passes come with a reference that the caller has to give back.
    found[0]->Release();
    Pass* extra = new Pass(kPassNormal);
    copy.AddPass(extra);
    // AddPass takes a reference of its own, unlike AppendPass, so the creation reference is
    // dropped here.
    extra->Release();
    // AddPass puts the pass in front, which moves the shared one to index 1.
    EXPECT_EQ(copy.GetPass(0), extra);
    EXPECT_EQ(copy.GetCountedPassCount(), 2);
}

} // namespace
