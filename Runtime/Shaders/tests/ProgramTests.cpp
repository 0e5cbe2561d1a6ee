// Programs and keyword variants: scoring, the variant cache, dropped variants and channels.
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Shaders/Glazework/Program.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using Glazework::Program;
using Glazework::SubProgram;

// Builds programs out of variants, each stored under a set of shader keywords, and checks which
// variant a requested set gets. A request is scored against the variants the first time and
// answered from a cache afterwards; the scoring count tells the two apart. The same programs are
// then asked for their vertex channels, for variants the device cannot keep, and for the notice
// given to the device when they go. This helper turns keyword names into the set that both adding
// and finding take, registering names not seen before.
ShaderKeywordSet Keywords(std::initializer_list<const char*> names) {
    ShaderKeywordSet set;
    for (const char* name : names)
        set.Enable(ShaderKeywordMap::GetOrCreate(name));
    return set;
}

struct ProgramTest : ::testing::Test {
    RecordingGfxDevice device; // renderer 4: variants are kept even without a GPU program
    ScopedServiceInstall<GfxDevice> installed{GfxDeviceSlot(), device};
    ShaderErrors errors;
    // Returns a bare pointer that the tests hand to AddSubProgram. From then on the program looks
    // after the variant, so no test deletes one.
    SubProgram* NewVariant() { return new SubProgram("", errors); }
};

TEST_F(ProgramTest, ScoringPicksTheBestVariant) {
    // Made with new and ended with Release, as programs are reference counted; the other tests
    // keep theirs on the stack.
    Program* program = new Program(2, 1);
    SubProgram* plain = NewVariant();
    SubProgram* shadows = NewVariant();
    program->AddSubProgram(plain, Keywords({}));
    program->AddSubProgram(shadows, Keywords({"SHADOWS_SCREEN"}));
    struct Case {
        std::initializer_list<const char*> requested;
        SubProgram* expected;
    };
    const Case cases[] = {
        {{"SHADOWS_SCREEN", "LIGHTMAP_ON"}, shadows}, // 1 against 0
        {{"LIGHTMAP_ON"}, plain},                     // 0 against -16
        {{}, plain},
        {{"SHADOWS_SCREEN"}, shadows},
    };
    // A requested keyword that the variant has adds 1, and one it has without being asked costs
    // 16. An empty request therefore scores 0 for plain and -16 for shadows.
    for (const Case& c : cases)
        EXPECT_EQ(program->FindSubProgram(Keywords(c.requested)), c.expected);
    // Four different requests, so four scorings. The repeat below must leave the number unchanged.
    EXPECT_EQ(program->GetScoringCount(), 4);
    // Asked again: from the cache.
    for (const Case& c : cases)
        EXPECT_EQ(program->FindSubProgram(Keywords(c.requested)), c.expected);
    EXPECT_EQ(program->GetScoringCount(), 4);
    EXPECT_TRUE(program->IsUsable());
    program->Release();
}

TEST_F(ProgramTest, TiesGoToTheFirstAndTheCacheGrows) {
    Program program(2, 2);
    SubProgram* first = NewVariant();
    SubProgram* second = NewVariant();
    program.AddSubProgram(first, Keywords({"POINT"}));
    program.AddSubProgram(second, Keywords({"SPOT"}));
    // Starts as true so that the check below proves the call wrote false.
    bool fallback = true;
    // Neither keyword was asked for, so both variants score -16 and the one added first wins.
    EXPECT_EQ(program.FindSubProgram(Keywords({"DIRECTIONAL"}), &fallback), first);
    EXPECT_FALSE(fallback);
    // Many distinct requests: the cache rebuilds and keeps every answer.
    for (int i = 0; i < 63; ++i) {
        ShaderKeywordSet set;
        set.Enable(i);
        // Keyword 0 is SPOT, which only the second variant has. Every other index is either POINT,
        // which favours the first, or a tie, which goes to the first as well.
        const SubProgram* expected = i == 0 ? second : first;
        EXPECT_EQ(program.FindSubProgram(set), expected) << i;
    }
    // Compared with itself after the second round and not with a fixed number, since the earlier
    // DIRECTIONAL request may be one of the 63 sets.
    const int scored = program.GetScoringCount();
    for (int i = 0; i < 63; ++i) {
        ShaderKeywordSet set;
        set.Enable(i);
        program.FindSubProgram(set);
    }
    EXPECT_EQ(program.GetScoringCount(), scored);
}

TEST_F(ProgramTest, EmptyProgramAndDroppedVariants) {
    Program empty(0, 1);
    EXPECT_EQ(empty.FindSubProgram(Keywords({"SPOT"})), nullptr);
    EXPECT_EQ(empty.GetScoringCount(), 0);
    EXPECT_FALSE(empty.IsUsable());
    // A GPU program ID makes a program usable even without variants.
    empty.SetGpuProgramID(3);
    EXPECT_TRUE(empty.IsUsable());
    empty.AddSubProgram(nullptr, Keywords({}));
    EXPECT_FALSE(empty.HasVariants());

    // Under this renderer a variant needs a GPU program to be kept. The dropped one no longer
    // counts as a variant, but the program still remembers that it had one and that it was
    // unsupported.
    device.SetRenderer(kGfxRendererGLES20);
    Program program(1, 1);
    program.AddSubProgram(NewVariant(), Keywords({})); // no GPU program on this device
    EXPECT_TRUE(program.HasVariants());
    EXPECT_TRUE(program.HasUnsupportedVariant());
    EXPECT_EQ(program.GetVariantCount(), 0);
    EXPECT_FALSE(program.IsUsable());
}

TEST_F(ProgramTest, ChannelsAndShadowKeywords) {
    Program program(2, 1);
    SubProgram* a = NewVariant();
    SubProgram* b = NewVariant();
    a->GetChannels().Bind(0, 0);
    b->GetChannels().Bind(1, 1);
    program.AddSubProgram(a, Keywords({}));
    program.AddSubProgram(b, Keywords({"LIGHTMAP_ON"}));
    // The union over the variants: bit 0 from a and bit 1 from b give 3.
    EXPECT_EQ(program.ComputeChannels(), 3u);
    EXPECT_FALSE(program.UsesShadowKeywords());
    program.AddSubProgram(NewVariant(), Keywords({"SHADOWS_CUBE"}));
    // Computed again after the new variant, and the shadow keyword question is asked only then.
    program.ComputeChannels();
    EXPECT_TRUE(program.UsesShadowKeywords());
    EXPECT_EQ(Program(0, 1).ComputeChannels(), 0u);
    EXPECT_FALSE(a->HasSeparateParams());
}

TEST_F(ProgramTest, TheDeviceIsToldOfEachVariantBeforeItGoes) {
    // The recorded calls are cleared so that the counts below belong to this program alone.
    device.ClearCalls();
    {
        Program program(2, 1);
        program.AddSubProgram(NewVariant(), Keywords({}));
        program.AddSubProgram(NewVariant(), Keywords({"SPOT"}));
        EXPECT_EQ(device.Count("DestroySubProgram"), 0);
    }
    EXPECT_EQ(device.Count("DestroySubProgram"), 2);
}

// Fixed-function texture coordinate generation: sphere, cube reflection and cube normal take
// the normal, object-linear binds nothing, every other mode (or none) takes texture coordinate
// channel 3 at input i + 5 for texture parameter i.
TEST_F(ProgramTest, TexGenModesBindTheirVertexChannels) {
    struct Case {
        int texGen;
        int input;  // the program input bound, -1 for none
        int source; // the vertex channel it reads
    };
    const Case cases[] = {
        {0, 6, 3}, {1, 3, 1}, {2, -1, -1}, {3, 6, 3}, {4, 3, 1}, {5, 3, 1}, {6, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texGen);
        SubProgram variant("", errors);
        // Parameter 0 has no texture environment in the sheet (no mode); parameter 1 has c's.
        variant.GetParams(0).AddTextureParam(0, 0, "_TexGenBase", 2, nullptr);
        variant.GetParams(0).AddTextureParam(1, 1, "_TexGenCase", 2, nullptr);
        PropertySheet sheet;
        TexEnv env;
        env.SetTexGenMode(c.texGen);
        // The environment is stored under the ID that the variant's own parameter carries, which
        // is where the binding looks it up.
        sheet.SetTexEnv(variant.GetParams(0).GetTextureParams()[1].nameID, env);
        ChannelAssigns channels;
        Program::BindTexGenChannels(variant, channels, sheet);
        EXPECT_EQ(channels.GetSourceForTarget(5), 3); // parameter 0, no mode
        // Both possible inputs are checked each time, so a mode that binds one must leave the
        // other at -1. Mode 1 reads channel 1 at input 3 and nothing at 6; mode 0 does the reverse
        // with channel 3 at 6, which is 1 + 5.
        for (int input : {3, 6})
            EXPECT_EQ(channels.GetSourceForTarget(input), input == c.input ? c.source : -1)
                << input;
    }
}

} // namespace
