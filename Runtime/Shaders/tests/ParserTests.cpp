// The shader text grammar: what each construct builds, syntax errors, program slots,
// platform filtering and the parser's limits.
#include "Shaders/Glazework/Parser.h"
#include "Shaders/Glazework/ShaderBuild.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Glazework/ShaderTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Glazework;

// Parses for one target platform, 8 unless the caller picks another. The text is handed over as
// pointer and length. A syntax error gives a null result, and messages are collected in errors,
// which can also hold entries when the parse succeeds.
std::unique_ptr<ParserShader> Parse(const std::string& text, ShaderErrors& errors, int target = 8) {
    return ParseShaderText(text.data(), text.size(), target, errors);
}

// A shader around one sub-shader body.
std::string InSubShader(const std::string& body) {
    // Everything stays on one line, so errors in such a text share a line number unless the body
    // has line breaks.
    return "Shader \"T\" { SubShader { " + body + " } }";
}

// The index lookups use at(), which throws for a missing pass instead of reading past the end. The
// cast is unchecked, so use this only for plain passes, never for a UsePass or GrabPass entry.
const ParserPass& PassOf(const ParserShader& shader, size_t sub = 0, size_t pass = 0) {
    return static_cast<const ParserPass&>(*shader.subShaders.at(sub)->passes.at(pass));
}

// Turns a name into the number the parsed state stores for a [_Name] reference, so the tests can
// compare plain integers.
int ID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

TEST(Parser, SyntaxErrorsStopTheParse) {
    // The grammar is strict about order and names: state commands may not follow a texture stage,
    // Properties may not follow a sub-shader, and the word Range cannot be a property name. Text
    // after the closing brace, a missing brace, an unquoted shader name and empty input fail too.
    const char* const cases[] = {
        "Shader \"T\" { SubShader { } }",                     // no pass
        "Shader \"T\" { SubShader { Pass { } ZWrite Off } }", // state after the last pass
        "Shader \"T\" { SubShader { Pass { SetTexture [_A] ZWrite Off } } }",
        "Shader \"T\" { SubShader { Pass { } } Properties { } }",
        "Shader \"T\" { Properties { Range (\"r\", Float) = 1 } }",
        "Shader \"T\" { } x",
        "Shader \"T\" {",
        "Shader T { }",
        "",
    };
    for (const char* text : cases) {
        ShaderErrors errors;
        EXPECT_EQ(Parse(text, errors), nullptr) << text;
        // This has to stop the test on failure, because back() on an empty list is undefined. The
        // syntax error is expected as the last entry, so other messages may come before it.
        ASSERT_FALSE(errors.Entries().empty()) << text;
        EXPECT_EQ(errors.Entries().back().message, "Parse error: syntax error") << text;
        EXPECT_FALSE(errors.Entries().back().warning);
    }
}

TEST(Parser, ErrorLineIsTheScannersLine) {
    ShaderErrors errors;
    EXPECT_EQ(Parse("Shader \"T\" {\n SubShader {\n\n Pass { Bogus } } }", errors), nullptr);
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].line, 4);
}

TEST(Parser, ShaderLevel) {
    ShaderErrors errors;
    // The text opens with a UTF-8 byte order mark, which the scanner must skip. Fallback appears
    // twice, first inside the category and then at shader level; the later one wins, so "A" gives
    // way to "B".
    auto shader = Parse("\xEF\xBB\xBF Shader \"My/Name\" { Category { Fallback \"A\", 2 "
                        "Dependency \"Dep\" = \"Other\" CustomEditor \"Ed\" SubShader { Pass { } } "
                        "} Fallback \"B\" }",
                        errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(errors.Entries().empty());
    EXPECT_EQ(shader->name, "My/Name");
    EXPECT_EQ(CurrentShaderName(), "My/Name");
    EXPECT_EQ(shader->fallback, "B");
    EXPECT_FALSE(shader->fallbackOff);
    ASSERT_EQ(shader->dependencies.size(), 1u);
    EXPECT_EQ(shader->dependencies[0].second, "Other");
    EXPECT_EQ(shader->customEditor, "Ed");
    // A shader with no sub-shader at all still parses, in contrast to a sub-shader with no pass.
    auto off = Parse("Shader \"T\" { Fallback Off }", errors);
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->fallbackOff);
}

TEST(Parser, Properties) {
    ShaderErrors errors;
    auto shader =
        Parse("Shader \"T\" { Properties {\n"
              " [HideInInspector] [Toggle] _C (\"Colour\", Color) = (1, 0.5, 0.25)\n"
              " _V (\"V\", Vector) = (1, 2, 3, 4)\n"
              " _F4 (\"F\", Float) = (1, 2, 3, 4)\n"
              " _F (\"F\", Float) = 0.5\n"
              " _R (\"R\", Range (0, 1)) = 0.5\n"
              " _T (\"T\", 2D) = \"white\" { TexGen SphereMap Matrix [_M] LightmapMode }\n"
              " _Cube (\"C\", Cube) = \"\" {}\n"
              "} }",
              errors);
    // The message is built only after checking that there is an entry to print, so a failure
    // without messages does not index an empty list.
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    ASSERT_EQ(shader->properties.size(), 7u);
    const auto& p = shader->properties;
    EXPECT_EQ(p[0].kind, kParserPropColor);
    EXPECT_EQ(p[0].flags, 1);
    EXPECT_EQ(p[0].attributes, std::vector<std::string>{"Toggle"});
    // _C lists three components, and the missing alpha is filled in as 1.
    EXPECT_EQ(p[0].defaultValue[3], 1.0f);
    EXPECT_EQ(p[1].kind, kParserPropVector);
    // _F4 is declared Float but given four numbers, and the form of the value decides: it becomes
    // a vector. _F, with a single number, remains a float.
    EXPECT_EQ(p[2].kind, kParserPropVector);
    EXPECT_EQ(p[2].defaultValue[3], 4.0f);
    EXPECT_EQ(p[3].kind, kParserPropFloat);
    EXPECT_EQ(p[3].defaultValue[0], 0.5f);
    EXPECT_EQ(p[4].kind, kParserPropRange);
    // Range (0, 1) = 0.5 is stored as default, minimum, maximum, giving 0.5, 0, 1.
    EXPECT_EQ(p[4].defaultValue[0], 0.5f);
    EXPECT_EQ(p[4].defaultValue[1], 0.0f);
    EXPECT_EQ(p[4].defaultValue[2], 1.0f);
    EXPECT_EQ(p[5].kind, kParserPropTexture);
    EXPECT_EQ(p[5].texture.defaultTexture, "white");
    // The dimension follows the declared type: 2 for 2D here and 4 for Cube below.
    EXPECT_EQ(p[5].texture.dimension, 2);
    EXPECT_EQ(p[5].texture.texGenMode, 1);
    EXPECT_EQ(p[5].texture.matrixName, "_M");
    EXPECT_EQ(p[6].texture.dimension, 4);
}

TEST(Parser, StateCommands) {
    ShaderErrors errors;
    // One pass that uses many commands at once, so each expectation below also shows that its
    // neighbours did not disturb it.
    auto shader = Parse(
        InSubShader("Pass { Name \"base\" LOD 150.9 ZTest On ZWrite Off Cull Front "
                    "Blend SrcAlpha OneMinusSrcAlpha BlendOp Max, Min ColorMask RGB "
                    "AlphaTest Greater 0.5 AlphaTest Off Offset -1, [_Units] "
                    "Color (1, [_G], 0) Lighting On SeparateSpecular On "
                    "ColorMaterial AmbientAndDiffuse GpuProgramID 7 "
                    "Material { Diffuse [_D] Shininess 0.7 } "
                    "Fog { Mode Linear Range 1, 2 Color (1, 1, 1, 1) Density 0.25 } "
                    "Stencil { Ref 3 ReadMask 7 Comp Equal Pass Replace ZFailBack IncrWrap } }"),
        errors);
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    const ParserState& s = PassOf(*shader).state;
    // Pass names are stored in upper case.
    EXPECT_EQ(s.name, "BASE");
    // A fractional LOD is cut off, not rounded: 150.9 gives 150.
    EXPECT_EQ(s.lod, 150);
    EXPECT_EQ(s.zTest.val, 4.0f);
    EXPECT_EQ(s.zWrite.val, 0.0f);
    EXPECT_EQ(s.cullMode.val, 1.0f);
    EXPECT_EQ(s.srcBlend.val, 5.0f);
    // With only two blend factors given, the alpha factors take the same values, 5 and 10. BlendOp
    // names two operations, so colour and alpha differ there, 4 and 3.
    EXPECT_EQ(s.srcBlendAlpha.val, 5.0f);
    EXPECT_EQ(s.dstBlendAlpha.val, 10.0f);
    EXPECT_EQ(s.blendOp.val, 4.0f);
    EXPECT_EQ(s.blendOpAlpha.val, 3.0f);
    // The mask has one bit per channel, with red 8, green 4, blue 2 and alpha 1, so RGB is 8 + 4 +
    // 2 = 14.
    EXPECT_EQ(s.colorMask.val, 14.0f);
    EXPECT_EQ(s.alphaTestFunc.val, 0.0f);
    EXPECT_EQ(s.alphaTestRef.val, 0.5f); // Off keeps the reference
    // Each operand is either a number, kept in val, or a property reference, kept in id. Both
    // forms can be mixed in one command, as Offset and Color do here.
    EXPECT_EQ(s.offsetFactor.val, -1.0f);
    EXPECT_EQ(s.offsetUnits.id, ID("_Units"));
    EXPECT_EQ(s.color.c[1].id, ID("_G"));
    // Color was given three components, so alpha becomes 1.
    EXPECT_EQ(s.color.c[3].val, 1.0f);
    EXPECT_TRUE(s.lighting);
    EXPECT_TRUE(s.separateSpecular);
    EXPECT_EQ(s.colorMaterial, 2);
    EXPECT_EQ(s.gpuProgramID, 7);
    EXPECT_EQ(s.diffuse.id, ID("_D"));
    EXPECT_FLOAT_EQ(s.shininess.val, 0.7f);
    EXPECT_EQ(s.fogMode, 1);
    EXPECT_EQ(s.fogStart.val, 1.0f);
    // An id of -1 marks a plain number with no property behind it. Checking it matters because a
    // literal has to clear any reference the state held before.
    EXPECT_EQ(s.fogStart.id, -1);
    EXPECT_EQ(s.fogEnd.val, 2.0f);
    EXPECT_EQ(s.fogDensity.val, 0.25f);
    EXPECT_EQ(s.fogColor.id, -1);
    EXPECT_EQ(s.stencilRef.val, 3.0f);
    EXPECT_EQ(s.stencilReadMask.val, 7.0f);
    // The plain Comp sets only the unsuffixed field; the front variant keeps its 8. In the same
    // way ZFailBack writes only the back field.
    EXPECT_EQ(s.stencilComp.val, 3.0f);
    EXPECT_EQ(s.stencilPass.val, 2.0f);
    EXPECT_EQ(s.stencilZFailBack.val, 6.0f);
    EXPECT_EQ(s.stencilCompFront.val, 8.0f);
}

TEST(Parser, SwitchesAndOffForms) {
    ShaderErrors errors;
    auto shader = Parse(InSubShader("Pass { Blend One One Blend Off ZTest Off Cull Off "
                                    "ColorMask Off AlphaTest On [_Cut] ZWrite [_Z] }"),
                        errors);
    ASSERT_NE(shader, nullptr);
    const ParserState& s = PassOf(*shader).state;
    // Blend Off undoes the earlier One One by writing the factors 1 and 0, for alpha as well, so
    // the source simply replaces the destination.
    EXPECT_EQ(s.srcBlend.val, 1.0f);
    EXPECT_EQ(s.dstBlend.val, 0.0f);
    EXPECT_EQ(s.dstBlendAlpha.val, 0.0f);
    EXPECT_EQ(s.zTest.val, 0.0f);
    EXPECT_EQ(s.cullMode.val, 0.0f);
    EXPECT_EQ(s.colorMask.val, 0.0f);
    // On takes just a reference value and selects the comparison itself, number 4, while the
    // reference stays tied to _Cut.
    EXPECT_EQ(s.alphaTestFunc.val, 4.0f);
    EXPECT_EQ(s.alphaTestRef.id, ID("_Cut"));
    EXPECT_EQ(s.zWrite.id, ID("_Z"));
}

TEST(Parser, InheritanceAndTags) {
    ShaderErrors errors;
    // The state is inherited from category to sub-shader to pass, and each pass takes it as it
    // stands at that point in the text. Cull Front sits between the two passes to show this.
    auto shader = Parse("Shader \"T\" { Category { ZWrite Off Tags { \"Queue\" = \"Transparent\" } "
                        "SubShader { LOD 200 Tags { RenderType = Opaque Queue = Geometry } "
                        "Pass { Tags { LightMode = Vertex RenderType = Other } } Cull Front "
                        "Pass { } } } }",
                        errors);
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    const ParserSubShader& sub = *shader->subShaders[0];
    EXPECT_EQ(sub.lod, 200);
    // For tags the outer block wins: the category's Transparent holds against the sub-shader's
    // Geometry. Tag names are looked up without regard to case.
    EXPECT_EQ(GetShaderTagName(sub.tags.at(GetShaderTagID("QUEUE"))), std::string("Transparent"));
    const ParserState& first = PassOf(*shader, 0, 0).state;
    const ParserState& second = PassOf(*shader, 0, 1).state;
    EXPECT_EQ(first.zWrite.val, 0.0f);
    // The first pass was read before Cull Front, so it keeps the default of 2; the second pass
    // gets 1.
    EXPECT_EQ(first.cullMode.val, 2.0f);
    EXPECT_EQ(second.cullMode.val, 1.0f);
    EXPECT_EQ(first.lod, 200);
    // Here too the outer value stays: the pass asked for Other, but the sub-shader had already set
    // Opaque.
    EXPECT_EQ(GetShaderTagName(first.tags.at(GetShaderTagID("renderType"))), std::string("Opaque"));
    EXPECT_EQ(first.tags.count(GetShaderTagID("LightMode")), 1u);
    // A tag set inside a pass belongs to that pass alone and reaches neither the next pass nor the
    // sub-shader.
    EXPECT_EQ(second.tags.count(GetShaderTagID("LightMode")), 0u);
    EXPECT_EQ(sub.tags.count(GetShaderTagID("LightMode")), 0u);
}

TEST(Parser, TextureStagesAndCombiners) {
    ShaderErrors errors;
    auto shader =
        Parse(InSubShader("Pass { SetTexture [_MainTex] { Combine Texture * Primary Double } "
                          "SetTexture [_B] { Combine Previous * Texture, Texture "
                          "ConstantColor (1, 0, 0, 1) Matrix [_Mat] } "
                          "SetTexture [_C] { Combine One - Texture + - Constant Quad } "
                          "SetTexture [_D] { Combine Texture * Constant + Previous } "
                          "SetTexture [_E] { Combine Texture Lerp (Previous) Constant } "
                          "SetTexture [_F] { Combine Texture Alpha * Primary - Previous } "
                          "SetTexture [_G] }"),
              errors);
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    const auto& stages = PassOf(*shader).textureStages;
    ASSERT_EQ(stages.size(), 7u);
    EXPECT_EQ(stages[0].texture, ID("_MainTex"));
    // The arguments are scale, first source, operation and second source. "Texture * Primary
    // Double" is therefore scale 2, texture 1, multiply 1, primary 3. With no separate alpha part,
    // alpha gets the same code.
    EXPECT_EQ(stages[0].colorCombiner, MakeCombiner(2, 1, 1, 3));
    EXPECT_EQ(stages[0].alphaCombiner, MakeCombiner(2, 1, 1, 3));
    EXPECT_EQ(stages[1].colorCombiner, MakeCombiner(1, 0, 1, 1));
    // The part after the comma sets alpha alone. Sources there carry 4 extra for their alpha
    // channel, so Texture becomes 1 + 4 = 5, and the unused second source is 0 + 4 = 4.
    EXPECT_EQ(stages[1].alphaCombiner, MakeCombiner(1, 5, 0, 4));
    EXPECT_TRUE(stages[1].hasConstantColor);
    EXPECT_EQ(stages[1].matrix, ID("_Mat"));
    // "One - Texture" adds 8 to the source, 1 + 8 = 9, and Quad sets the scale to 4.
    EXPECT_EQ(stages[2].colorCombiner, MakeCombiner(4, 9, 3, 2));
    // Forms with three operands place the middle source in the low bits of the operation: 0xA2
    // ends in 2 for Constant, 0x80 in 0 for Previous, and 0xE3 in 3 for Primary.
    EXPECT_EQ(stages[3].colorCombiner, MakeCombiner(1, 1, 0xA2, 0));
    EXPECT_EQ(stages[4].colorCombiner, MakeCombiner(1, 1, 0x80, 2));
    EXPECT_EQ(stages[5].colorCombiner, MakeCombiner(1, 5, 0xE3, 0));
    // A stage with no block of its own gets a default combiner and still counts as a stage.
    EXPECT_EQ(stages[6].colorCombiner, MakeCombiner(1, 1, 0, 0));
}

TEST(Parser, ChannelBindings) {
    ShaderErrors errors;
    auto shader = Parse(InSubShader("Pass { BindChannels { Bind \"normal\", Normal "
                                    "Bind \"Normal\", Color Bind \"tangent\", TexCoord3 } }"),
                        errors);
    ASSERT_NE(shader, nullptr);
    const ParserChannels& c = PassOf(*shader).state.channels;
    EXPECT_EQ(c.source[3], 1);
    EXPECT_EQ(c.source[8], 5);
    EXPECT_EQ(c.boundTargets, (1u << 3) | (1u << 8));
    // The refused "Normal" to Color binding is reported but does not stop the parse; the bindings
    // before and after it are kept, giving the mask 8 + 256 = 264.
    ASSERT_EQ(errors.Entries().size(), 1u);
    EXPECT_EQ(errors.Entries()[0].message, "Invalid channel binding (1 to 2)");
}

TEST(Parser, ProgramsAndSubPrograms) {
    ShaderErrors errors;
    // Program slots under stress: a program placed outside any pass, two vertex programs in one
    // pass, a sub-program for another platform, an empty fragment program and an unknown program
    // type. The problems are reported as messages and the shader is still returned.
    auto shader = Parse(
        InSubShader("Program \"vp\" { SubProgram { \"lost\" } } "
                    "Pass { Program \"vp\" { SubProgram { \"first\" } } "
                    "Program \"vp\" { SubProgram \"gles \" { Keywords { \"SPOT\" } "
                    "Keywords { \"POINT\" } \"a\" \"b\" Bind \"vertex\" Vertex "
                    "Vector 0 [_Color] Vector 1 [_V3] 3 Float 2 [_F] ScalarInt 3 [_I] "
                    "VectorHalf 4 [_H] 2 ConstBuffer \"CB\" 64 Matrix 5 [_M] 3 MatrixHalf 6 [_N] "
                    "BindCB \"CB\" 1 SetBuffer 2 [_Buf] SetTexture 0 [_MainTex] 2D 1 "
                    "SetTexture [_Other] Cube } "
                    "SubProgram \"d3d9 \" { \"skipped\" } } "
                    "Program \"fp\" { } Program \"xp\" { } }"),
        errors);
    ASSERT_NE(shader, nullptr) << (errors.Entries().empty() ? "" : errors.Entries()[0].message);
    const ParserPass& pass = PassOf(*shader);
    ASSERT_NE(pass.programs[1], nullptr);
    ASSERT_NE(pass.programs[2], nullptr);
    // An empty program block still fills its slot, with no sub-programs in it.
    EXPECT_EQ(pass.programs[2]->subPrograms.size(), 0u);
    // The second "vp" replaced the first, so "first" is gone, and "lost" from the sub-shader level
    // is absent too. The d3d9 variant was dropped because the target is 8, leaving one.
    ASSERT_EQ(pass.programs[1]->subPrograms.size(), 1u);
    const ParserSubProgram& sub = *pass.programs[1]->subPrograms[0];
    // When a sub-program has several text strings the last one is kept.
    EXPECT_EQ(sub.text, "b");
    EXPECT_EQ(sub.keywordsLow, 1u << 3); // POINT only
    EXPECT_EQ(sub.channels.source[1], 0);
    // All five were written before ConstBuffer, so they stay on the sub-program. Without a
    // trailing count Vector has 4 components and Float has 1.
    ASSERT_EQ(sub.vectorParams.size(), 5u);
    EXPECT_EQ(sub.vectorParams[0].dimension, 4);
    EXPECT_EQ(sub.vectorParams[1].dimension, 3);
    EXPECT_EQ(sub.vectorParams[2].dimension, 1);
    EXPECT_EQ(sub.vectorParams[3].type, kParserParamInt);
    EXPECT_EQ(sub.vectorParams[4].type, kParserParamHalf);
    EXPECT_EQ(sub.vectorParams[4].dimension, 2);
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    // Both matrices follow ConstBuffer and so belong to it. The first asks for 3 rows; the second
    // gives no count and gets 4.
    EXPECT_EQ(sub.constantBuffers[0].matrixParams.size(), 2u);
    EXPECT_EQ(sub.constantBuffers[0].matrixParams[0].rows, 3);
    EXPECT_EQ(sub.constantBuffers[0].matrixParams[1].rows, 4);
    EXPECT_EQ(sub.constantBuffers[0].matrixParams[1].type, kParserParamHalf);
    EXPECT_EQ(sub.constantBufferBindings.size(), 1u);
    EXPECT_EQ(sub.bufferParams[0].index, 2);
    ASSERT_EQ(sub.textureParams.size(), 2u);
    // The number after the texture type is the sampler unit. The second SetTexture names no unit
    // and lands on 1, after the 0 used by the first.
    EXPECT_EQ(sub.textureParams[0].samplerUnit, 1);
    EXPECT_EQ(sub.textureParams[1].unit, 1);
    EXPECT_EQ(sub.textureParams[1].dimension, 4);
    std::vector<std::string> messages;
    for (const auto& e : errors.Entries())
        messages.push_back(e.message);
    // Both errors, ordered by line and then by message.
    EXPECT_EQ(messages, (std::vector<std::string>{"Shader program had errors",
                                                  "Shader program of type 'vp' already exists"}));
    // The same text for another target keeps the d3d9 sub-program and drops the gles one.
    ShaderErrors other;
    auto d3d = Parse(InSubShader("Pass { Program \"vp\" { SubProgram \"gles \" { \"a\" } "
                                 "SubProgram \"d3d9 \" { \"b\" } SubProgram { \"c\" } } }"),
                     other, 1);
    ASSERT_NE(d3d, nullptr);
    const auto& subs = PassOf(*d3d).programs[1]->subPrograms;
    // A sub-program with no platform word is kept for every target tried here, so "c" stands next
    // to the d3d9 text.
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0]->text, "b");
    EXPECT_EQ(subs[1]->text, "c");
}

TEST(Parser, AnotherPlatformsSubProgramRegistersNoKeywords) {
    // Keyword indices are few (64 a set): a variant that is discarded must not take any.
    ShaderKeywordMap::GetOrCreate("KEPT_PLATFORM_KEYWORD");
    // Counted after the kept keyword is registered, so the number could grow only through the
    // keywords of the discarded variant.
    const int before = ShaderKeywordMap::Count();
    ShaderErrors errors;
    auto shader =
        Parse(InSubShader("Pass { Program \"vp\" { SubProgram \"d3d9 \" { "
                          "Keywords { \"OTHER_PLATFORM_ONLY_A\" \"OTHER_PLATFORM_ONLY_B\" } "
                          "\"skipped\" } SubProgram \"gles \" { "
                          "Keywords { \"KEPT_PLATFORM_KEYWORD\" } \"kept\" } } }"),
              errors, 8);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(errors.Entries().empty());
    EXPECT_EQ(ShaderKeywordMap::Count(), before);
    const auto& subs = PassOf(*shader).programs[1]->subPrograms;
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]->text, "kept");
    // The index this keyword received depends on what was registered earlier, so the check accepts
    // a bit in either half.
    EXPECT_NE(subs[0]->keywordsLow | subs[0]->keywordsHigh, 0u);
}

TEST(Parser, UsePassAndGrabPass) {
    ShaderErrors errors;
    auto shader = Parse(InSubShader("UsePass \"Other/BASE\" GrabPass { \"_Grab\" Name \"grab\" "
                                    "Tags { A = B } Tags { A = C D = E } } Pass { }"),
                        errors);
    ASSERT_NE(shader, nullptr);
    // UsePass, GrabPass and plain passes share one list in the order written. The UsePass entry
    // holds just the name it refers to, exactly as given.
    const auto& passes = shader->subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(static_cast<const ParserUsePass&>(*passes[0]).name, "Other/BASE");
    const auto& grab = static_cast<const ParserGrabPass&>(*passes[1]);
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grab");
    // Across the two Tags blocks the first value of a tag wins, so A stays B, while the new tag D
    // is added.
    EXPECT_EQ(GetShaderTagName(grab.tags.at(GetShaderTagID("A"))), std::string("B"));
    EXPECT_EQ(grab.tags.size(), 2u);
}

TEST(Parser, PlatformWords) {
    EXPECT_TRUE(IsPlatformExcluded(0, "gles "));
    // The platform word is compared with its trailing space: "gles " matches target 8 and "gles3"
    // does not.
    EXPECT_FALSE(IsPlatformExcluded(8, "gles "));
    EXPECT_TRUE(IsPlatformExcluded(8, "gles3"));
    // Target 11 accepts any word, and a null word, meaning no platform was named, excludes
    // nothing.
    EXPECT_FALSE(IsPlatformExcluded(11, "anything"));
    EXPECT_FALSE(IsPlatformExcluded(0, nullptr));
}

TEST(Parser, Limits) {
    ShaderErrors errors;
    std::string deep = "Shader \"T\" { ";
    // Opens one category more than the nesting limit. The text is never closed either, but the
    // limit is reported as the error.
    for (int i = 0; i <= kMaxParseNesting; ++i)
        deep += "Category { ";
    EXPECT_EQ(Parse(deep, errors), nullptr);
    EXPECT_EQ(errors.Entries().back().message, "Parse error: memory exhausted");
    std::string fine = "Shader \"T\" { ";
    for (int i = 0; i < 50; ++i)
        fine += "Category { ";
    // The innermost block needs a pass, since a sub-shader without one is a syntax error.
    fine += "SubShader { Pass { } } ";
    for (int i = 0; i < 50; ++i)
        fine += "} ";
    // The loop closes the 50 categories; this last brace closes the shader.
    fine += "}";
    ShaderErrors ok;
    EXPECT_NE(Parse(fine, ok), nullptr);
    // Lexical errors end the input: a complete text still parses.
    ShaderErrors lexical;
    // A lexical error is recorded while a tree is still returned, so a non-null result alone does
    // not mean the text was free of errors.
    EXPECT_NE(Parse("Shader \"T\" { } /* open", lexical), nullptr);
    ASSERT_EQ(lexical.Entries().size(), 1u);
    EXPECT_EQ(lexical.Entries()[0].message,
              "Parse error: Block comment not closed (EOF in comment)");
}

} // namespace
