// The parse tree: property attributes, channel bindings and merges, keywords and parameters.
#include "Shaders/Glazework/ParseTree.h"
#include "Shaders/Glazework/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Glazework;

// Attribute names are matched without regard to case. The recognised ones turn into flag bits and
// leave the list: the two found on _Glossy give 1 | 2 = 3, and only "Toggle" remains as text.
TEST(ParseTree, PropertyAttributes) {
    ParserShader shader;
    shader.AddFloatProperty("_Glossy", "Gloss", {"hideininspector", "Toggle", "PERRENDERERDATA"},
                            0.5f);
    shader.AddRangeProperty("_Range", "R", {}, 0.25f, 0.0f, 1.0f);
    ParserTexEnv env;
    env.defaultTexture = "white";
    shader.AddTextureProperty("_MainTex", "Base", {"NoScaleOffset"}, env);
    const float color[4] = {1, 0.5f, 0.25f, 1};
    shader.AddVectorProperty("_Color", "Tint", {}, kParserPropColor, color);
    ASSERT_EQ(shader.properties.size(), 4u);
    EXPECT_EQ(shader.properties[0].flags, 3);
    EXPECT_EQ(shader.properties[0].attributes, (std::vector<std::string>{"Toggle"}));
    EXPECT_EQ(shader.properties[0].defaultValue[0], 0.5f);
    // A range keeps its default, minimum and maximum in slots 0, 1 and 2, so slot 2 holds the
    // upper bound of 1.
    EXPECT_EQ(shader.properties[1].defaultValue[2], 1.0f);
    EXPECT_EQ(shader.properties[2].texture.defaultTexture, "white");
    // The environment passed in sets no dimension, and 5 is what the property then carries.
    EXPECT_EQ(shader.properties[2].texture.dimension, 5);
    EXPECT_EQ(shader.properties[3].defaultValue[1], 0.5f);
}

TEST(ParseTree, ChannelBindings) {
    // One binding to try: the source by name, the target by number, and whether validation lets
    // the pair through.
    struct Case {
        const char* source;
        int target;
        bool allowed;
    };
    // Source names ignore case. Some sources are tied to certain targets: "normal" may feed 3 but
    // not 2, and "tangent" may feed 4, 12 or 13 but not 3. An unknown name passes for target 20
    // and is refused for target 1.
    const Case cases[] = {
        {"normal", 3, true},    {"Normal", 2, false},  {"tangent", 4, true}, {"TANGENT", 12, true},
        {"tangent", 13, true},  {"tangent", 3, false}, {"vertex", 1, true},  {"color", 2, true},
        {"texcoord1", 7, true}, {"bogus", 20, true},   {"bogus", 1, false},
    };
    for (const Case& c : cases) {
        ParserChannels channels;
        ShaderErrors errors;
        const int source = ParserVertexSourceFromName(c.source);
        AddChannelBinding(channels, source, c.target, true, errors);
        EXPECT_EQ(errors.HasErrors(), !c.allowed) << c.source << " " << c.target;
        if (c.allowed) {
            EXPECT_EQ(channels.source[c.target], source);
            EXPECT_EQ(channels.boundTargets, 1u << c.target);
            // An unknown name has a negative source number, so no source bit is expected for it.
            // The test also keeps the shift count from going negative, which C++ leaves undefined.
            EXPECT_EQ(channels.usedSources, source >= 0 ? 1u << source : 0u);
        } else {
            EXPECT_EQ(errors.Entries()[0].message, "Invalid channel binding (" +
                                                       std::to_string(source) + " to " +
                                                       std::to_string(c.target) + ")");
            EXPECT_EQ(errors.Entries()[0].line, 0);
            // A refused binding is reported and leaves the channels untouched.
            EXPECT_EQ(channels.boundTargets, 0u);
        }
    }
    // Sub-program "Bind" lines are not validated; blocks merge and rebind.
    ShaderErrors errors;
    ParserChannels block, state;
    // Source 1 to target 2 is the "normal" pair refused above; with validation off it is accepted
    // silently.
    AddChannelBinding(block, 1, 2, false, errors);
    EXPECT_FALSE(errors.HasErrors());
    AddChannelBinding(state, 0, 1, true, errors);
    AddChannelBinding(state, 3, 5, true, errors);
    MergeChannels(state, block);
    ParserChannels second;
    AddChannelBinding(second, 4, 5, true, errors);
    // Merging adds targets that were free and overwrites those already bound: target 5 moves from
    // source 3 to source 4, while targets 1 and 2 keep theirs. The mask ends as 2 + 4 + 32 = 38.
    MergeChannels(state, second);
    EXPECT_EQ(state.source[1], 0);
    EXPECT_EQ(state.source[2], 1);
    EXPECT_EQ(state.source[5], 4);
    EXPECT_EQ(state.boundTargets, (1u << 1) | (1u << 2) | (1u << 5));
}

TEST(ParseTree, SubProgramKeywordsAndParameters) {
    ParserSubProgram sub;
    EXPECT_GE(sub.vectorParams.capacity(), 8u);
    sub.SetKeywords({"SPOT", "SHADOWS_SCREEN"});
    // A second call replaces the keyword set and does not add to it, so only the POINT bit, 1 << 3
    // = 8, is left.
    sub.SetKeywords({"POINT"});
    EXPECT_EQ(sub.keywordsLow, 1u << 3);
    EXPECT_EQ(sub.keywordsHigh, 0u);
    sub.AddVectorParam(kParserParamFloat, 0, 4, "_Color");
    // Order matters from here on: vector and matrix parameters added after a constant buffer
    // belong to that buffer, while _Color, added before it, stays with the sub-program. Textures
    // are kept on the sub-program either way.
    sub.AddConstantBuffer("CB", 64);
    sub.AddVectorParam(kParserParamHalf, 1, 4, "_InBuffer");
    sub.AddMatrixParam(kParserParamFloat, 2, "_M", 4);
    sub.AddTextureParam(0, "_MainTex", 2, 0);
    ASSERT_EQ(sub.vectorParams.size(), 1u);
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].vectorParams[0].name, "_InBuffer");
    EXPECT_EQ(sub.constantBuffers[0].matrixParams.size(), 1u);
    EXPECT_EQ(sub.matrixParams.size(), 0u);
    EXPECT_EQ(sub.textureParams[0].dimension, 2);
}

TEST(ParseTree, PassesOwnTheirStateAndPrograms) {
    ParserState state = ParserState::Initial();
    EXPECT_EQ(state.color.c[3].val, 1.0f);
    EXPECT_EQ(state.zTest.val, 4.0f);
    // Fog density starts out as a reference to a property id, 0x4000004B, and not as a plain
    // number.
    EXPECT_EQ(uint32_t(state.fogDensity.id), 0x40000000u + 75);
    state.tags[GetShaderTagID("LightMode")] = GetShaderTagID("Always");
    ParserSubShader subShader;
    auto pass = std::make_unique<ParserPass>(state);
    state.tags.clear(); // the pass keeps its copy
    pass->programs[1] = std::make_unique<ParserProgram>();
    pass->programs[1]->subPrograms.push_back(std::make_unique<ParserSubProgram>());
    pass->textureStages.emplace_back();
    // A stage that sets no combiner still has usable defaults, and they differ between colour and
    // alpha.
    EXPECT_EQ(pass->textureStages[0].colorCombiner, 0x01010000u);
    EXPECT_EQ(pass->textureStages[0].alphaCombiner, 0x01050004u);
    // Ownership passes to the sub-shader and the local pointer is null afterwards, so the checks
    // below go through the pass list.
    subShader.passes.push_back(std::move(pass));
    subShader.passes.push_back(std::make_unique<ParserGrabPass>());
    // The list holds passes of several types; kind tells which derived type an entry may be cast
    // to.
    EXPECT_EQ(subShader.passes[0]->kind, kParserPass);
    EXPECT_EQ(static_cast<ParserPass&>(*subShader.passes[0]).state.tags.size(), 1u);
    EXPECT_EQ(subShader.passes[1]->kind, kParserGrabPass);
}

} // namespace
