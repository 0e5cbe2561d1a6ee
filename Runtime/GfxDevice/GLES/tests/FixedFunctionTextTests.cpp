// The fixed-function generator's key rules and GLSL texts, checked as text (no GL context).

#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The generator depends on the global capabilities, and some tests change them. Resetting before
// and after each test keeps one test's setting out of the next, also when a failed ASSERT leaves
// the test body early.
class FixedFunctionTextTest : public ::testing::Test {
protected:
    void SetUp() override { gGraphicsCaps.ResetToDefaults(); }
    void TearDown() override { gGraphicsCaps.ResetToDefaults(); }
};

// A two-operand combiner word: operation, operand A (source, modifier), operand B, scale.
uint32_t TwoOperand(uint32_t op, uint32_t srcA, uint32_t modA, uint32_t srcB, uint32_t modB,
                    uint32_t scale = 1) {
    // Scale sits from bit 24, modifier A from 18, source A from 16, the operation from 8, modifier
    // B from 2 and source B from 0. Operation 4 on texture (1) and constant (2) with scale 2 gives
    // 0x02010402. Values are not masked: a source above 3 would spill into the modifier.
    return (scale << 24) | (modA << 18) | (srcA << 16) | (op << 8) | (modB << 2) | srcB;
}

// A three-operand word: selector (0 lerp, 1 multiply-add, 3 multiply-subtract), A, B and the
// source of C (its modifier bits left 0, so C reads its alpha).
uint32_t ThreeOperand(uint32_t selector, uint32_t srcA, uint32_t srcB, uint32_t srcC) {
    // Bit 15 marks the three-operand form and the selector takes bits 13 and 14, so the source of
    // C lands where a two-operand word keeps its operation. Selector 1 with A = 1, B = 0 and C = 3
    // gives 0x0101A300.
    return (1u << 24) | (srcA << 16) | 0x8000u | (selector << 13) | (srcC << 8) | srcB;
}

// Builds the key of a single texture unit from the two words. All other inputs keep their
// defaults, so differences between the resulting texts come from the combiner words alone.
FixedFunctionStateGLES OneUnit(uint32_t colorWord, uint32_t alphaWord) {
    FixedFunctionInputs inputs;
    inputs.unitCount = 1;
    inputs.units[0].colorCombiner = colorWord;
    inputs.units[0].alphaCombiner = alphaWord;
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(inputs, key);
    return key;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs each pair of words through the key builder and the version 200 fragment generator and looks
// for the exact statements. Equal words are expected to give one statement for the whole colour,
// different ones a separate rgb and alpha statement, apart from the dot3 operations.
TEST_F(FixedFunctionTextTest, CombinerWordsBecomeTheirStatements) {
    enum { Prev = 0, Texture = 1, Constant = 2, Color = 3 };
    // Serves as an alpha word that differs from the colour word under test, which calls for the
    // split form.
    const uint32_t replacePrev = TwoOperand(0, Prev, 0, Prev, 0);
    struct Case {
        const char* name;
        uint32_t colorWord, alphaWord;
        std::vector<std::string> lines; // expected, in this order
        const char* absent;             // must not appear (nullptr: nothing checked)
    };
    // The expected lines show how operands are spelled: modifier 0 reads the channels as they are,
    // 1 repeats alpha, 3 takes one minus alpha and 4 leaves out the swizzle. A scale of 1 adds no
    // factor. Dot3 moves both operands by 0.5 and multiplies by 4, so two inputs of (0.5, 0.5, 1)
    // give 4 * 0.25 = 1.
    const std::vector<Case> cases = {
        {"replace",
         TwoOperand(0, Texture, 0, Prev, 0),
         TwoOperand(0, Texture, 0, Prev, 0),
         {"        color = (texture).rgba;\n"},
         "color.a"},
        {"modulate by the texture's alpha",
         TwoOperand(1, Texture, 1, Prev, 0),
         TwoOperand(1, Texture, 1, Prev, 0),
         {"        color = (texture).aaaa * (prev).rgba;\n"},
         nullptr},
        {"colour and alpha apart",
         TwoOperand(2, Texture, 0, Prev, 0),
         TwoOperand(0, Color, 3, 0, 0),
         {"        color.rgb = ((texture).rgb + (prev).rgb);\n",
          "        color.a = (vec4(1.0) - v_color).a;\n"},
         nullptr},
        {"add signed",
         TwoOperand(3, Texture, 0, Prev, 0),
         TwoOperand(3, Texture, 0, Prev, 0),
         {"        color = ((texture).rgba + (prev).rgba - vec4(0.5));\n"},
         nullptr},
        {"subtract the constant, scaled",
         TwoOperand(4, Texture, 0, Constant, 0, 2),
         TwoOperand(4, Texture, 0, Constant, 0, 2),
         {"        color = ((texture).rgba - (_glesTextureEnvColor0).rgba) * float(2.0);\n"},
         nullptr},
        {"one minus alpha of the rgb part",
         TwoOperand(0, Texture, 3, Prev, 0),
         replacePrev,
         {"        color.rgb = (vec4(1.0) - texture).aaa;\n", "        color.a = (prev).a;\n"},
         nullptr},
        {"modifier without swizzle",
         TwoOperand(1, Texture, 4, Prev, 0),
         TwoOperand(1, Texture, 4, Prev, 0),
         {"        color = (texture) * (prev).rgba;\n"},
         nullptr},
        {"lerp",
         ThreeOperand(0, Texture, Prev, Color),
         ThreeOperand(0, Texture, Prev, Color),
         {"        color = mix((prev).rgba, (texture).rgba, (v_color).a);\n"},
         nullptr},
        {"multiply-add",
         ThreeOperand(1, Texture, Prev, Color),
         ThreeOperand(1, Texture, Prev, Color),
         {"        color = ((texture).rgba * (v_color).aaaa + (prev).rgba);\n"},
         nullptr},
        {"multiply-subtract",
         ThreeOperand(3, Texture, Prev, Color),
         ThreeOperand(3, Texture, Prev, Color),
         {"        color = ((texture).rgba * (v_color).aaaa - (prev).rgba);\n"},
         nullptr},
        {"unsupported selector is lerp",
         ThreeOperand(2, Texture, Prev, Color),
         ThreeOperand(2, Texture, Prev, Color),
         {"        color = mix((prev).rgba, (texture).rgba, (v_color).a);\n"},
         nullptr},
        // Dot3 writes the whole colour even when the alpha word differs.
        {"dot3",
         TwoOperand(6, Texture, 0, Prev, 0),
         replacePrev,
         {"        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - "
          "vec3(0.5))), (texture).a);\n"},
         "color.a"},
        {"dot3 with alpha",
         TwoOperand(7, Texture, 0, Prev, 0),
         replacePrev,
         {"        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"},
         "color.a"},
        {"unsupported operation",
         TwoOperand(12, Texture, 0, Prev, 0),
         TwoOperand(12, Texture, 0, Prev, 0),
         {"        color = vec4(1.0);\n"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            GenerateFixedFunctionFragmentShaderGLES(OneUnit(c.colorWord, c.alphaWord), 200);
        // The search starts at the unit's marker, so a similar statement earlier in the text can
        // not satisfy a case.
        size_t at = text.find("/* Combiner 0 */");
        ASSERT_NE(at, std::string::npos) << text;
        for (const std::string& line : c.lines) {
            // Each search goes on from the previous match, which checks the order as well. After a
            // miss the position is npos, so the lines that follow are reported missing too.
            at = text.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << text;
        }
        // This looks through the whole text, not just the combiner: "color.a" anywhere would mean
        // that alpha was written or read apart.
        if (c.absent)
            EXPECT_FALSE(Contains(text, c.absent)) << text;
    }
}

// Follows one set of inputs through three builds: mixed light types, directional lights only, and
// lighting off. The same key object is filled each time, so a value left over from the build
// before would show up.
TEST_F(FixedFunctionTextTest, LightsAreWrittenInOrderByType) {
    FixedFunctionInputs inputs;
    inputs.lighting = true;
    inputs.lightCount = 3;
    inputs.lightTypes[0] = 1; // directional
    inputs.lightTypes[1] = 2; // point
    inputs.lightTypes[2] = 0; // spot
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(inputs, key);
    // Each light takes four bits, the first one lowest: 1 | (2 << 4) | (0 << 8) = 0x021.
    EXPECT_EQ(key.lightTypes, 0x021u);
    EXPECT_EQ(key.flags & kFFAllLightsDirectional, 0);
    const std::string text = GenerateFixedFunctionVertexShaderGLES(key, 200);
    // Four lights' uniforms are declared whatever the count; three lights are computed.
    EXPECT_TRUE(Contains(text, "uniform vec4 ondra_LightAtten3;\n"));
    EXPECT_FALSE(Contains(text, "LightSourceParameters light3;"));
    const size_t dir = text.find("    color += computeDirLight(light0, eyeNormal, vertexColor);\n");
    const size_t point =
        text.find("    color += computePointLight(light1, eyePosition, eyeNormal, vertexColor);\n");
    const size_t spot =
        text.find("    color += computeSpotLight(light2, eyePosition, eyeNormal, vertexColor);\n");
    // These must stop the test: npos is the largest size_t, so a missing spot line would otherwise
    // pass the order checks below.
    ASSERT_NE(dir, std::string::npos) << text;
    ASSERT_NE(point, std::string::npos) << text;
    ASSERT_NE(spot, std::string::npos) << text;
    EXPECT_LT(dir, point);
    EXPECT_LT(point, spot);
    // Point and spot lights need the eye position.
    EXPECT_TRUE(Contains(text, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * "
                               "_glesVertex;\n"));

    // Directional lights only: no eye position.
    inputs.lightCount = 2;
    // Light 2 is still a spot light in the inputs but lies beyond the count of 2, so it must not
    // clear the directional flag.
    inputs.lightTypes[1] = 1;
    BuildFixedFunctionState(inputs, key);
    EXPECT_NE(key.flags & kFFAllLightsDirectional, 0);
    // The two spaces repeat the spelling of the declaration found above; with another spelling
    // this check would pass without proving anything.
    EXPECT_FALSE(Contains(GenerateFixedFunctionVertexShaderGLES(key, 200), "eyePosition  ="));

    // Lighting off: the light types keep their unwritten value and no light count is kept.
    inputs.lighting = false;
    BuildFixedFunctionState(inputs, key);
    // The inputs still ask for two lights here, so both values come from the lighting switch and
    // not from an empty light list.
    EXPECT_EQ(key.lightTypes, 0xFFFFFFFFu);
    EXPECT_EQ(key.lightCount, 0);
    EXPECT_TRUE(
        Contains(GenerateFixedFunctionVertexShaderGLES(key, 200), "    v_color = vertexColor;\n"));
}

// Covers the functions from -1 to 8. The shader has to discard what fails, so the table holds the
// opposite of the passing comparison: function 5 keeps alpha above the reference and is written as
// "<=", which discards 0.5 against a reference of 0.5.
TEST_F(FixedFunctionTextTest, AlphaTestIsEmulatedOnlyWithoutNativeSupport) {
    struct Case {
        int function;
        bool native;
        int key;
        const char* test; // the failing comparison written, nullptr: none
    };
    // Functions -1, 0 and 8 give key 0 and no test at all. Function 1 lets nothing pass, so its
    // discard stands without a comparison. The last case repeats function 5 with native support,
    // which brings the key back to 0.
    const std::vector<Case> cases = {
        {-1, false, 0, nullptr}, {0, false, 0, nullptr}, {8, false, 0, nullptr},
        {1, false, 1, nullptr},  {2, false, 2, ">="},    {3, false, 3, "!="},
        {4, false, 4, ">"},      {5, false, 5, "<="},    {6, false, 6, "=="},
        {7, false, 7, "<"},      {5, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "function " << c.function << " native " << c.native);
        gGraphicsCaps.hasNativeAlphaTest = c.native;
        FixedFunctionInputs inputs;
        inputs.alphaFunc = c.function;
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(inputs, key);
        EXPECT_EQ(key.alphaTest, c.key);
        const std::string text = GenerateFixedFunctionFragmentShaderGLES(key, 200);
        EXPECT_EQ(Contains(text, "uniform lowp float _glesAlphaTestReference;\n"), c.key != 0);
        EXPECT_EQ(Contains(text, "discard;"), c.key != 0) << text;
        if (c.test)
            EXPECT_TRUE(Contains(text, std::string("    if (color.a ") + c.test +
                                           "_glesAlphaTestReference)\n        discard;\n}\n"))
                << text;
        else
            EXPECT_FALSE(Contains(text, "if (color.a")) << text;
    }
}

// Generates both language versions from one key, so the differences come from the version
// argument. The capability stays on throughout, yet the version 200 text must still use plain
// uniforms.
TEST_F(FixedFunctionTextTest, VersionThreeHundredUsesInOutAndUniformBlocks) {
    gGraphicsCaps.hasUniformBuffers = true;
    FixedFunctionInputs inputs;
    inputs.unitCount = 1;
    // A unit that is not identity needs its texture matrix, which brings the second uniform block
    // into the vertex text.
    inputs.units[0].identity = false;
    inputs.units[0].colorCombiner = inputs.units[0].alphaCombiner = TwoOperand(0, 1, 0, 0, 0);
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(inputs, key);
    const std::string vertex = GenerateFixedFunctionVertexShaderGLES(key, 300);
    // rfind with position 0 can match only at the very start, so this is a prefix check. The place
    // matters because GLSL ES allows nothing but white space and comments before #version.
    EXPECT_EQ(vertex.rfind("#version 300 es\nuniform _ffTransform {\n     highp mat4 "
                           "glstate_matrix_mvp;\n};\n",
                           0),
              0u)
        << vertex;
    EXPECT_TRUE(Contains(vertex, "in highp vec4 _glesVertex;\n"));
    EXPECT_TRUE(Contains(vertex, "out lowp vec4 v_color;\n"));
    EXPECT_TRUE(Contains(vertex, "uniform _ffUVTransform {\n     highp mat4 "
                                 "glstate_matrix_texture0;\n};\n"));
    const std::string fragment = GenerateFixedFunctionFragmentShaderGLES(key, 300);
    EXPECT_EQ(fragment.rfind("#version 300 es\nin lowp vec4 v_color;\n", 0), 0u) << fragment;
    EXPECT_TRUE(Contains(fragment, "out lowp vec4 _glesFragColor;\n"));
    EXPECT_TRUE(Contains(fragment, "lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n"));
    EXPECT_TRUE(Contains(fragment, "    _glesFragColor = color;\n"));

    // Version 200 keeps plain uniforms and the old qualifiers.
    const std::string old = GenerateFixedFunctionVertexShaderGLES(key, 200);
    EXPECT_EQ(old.rfind("    uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 "
                        "_glesVertex;\n",
                        0),
              0u)
        << old;
    EXPECT_TRUE(
        Contains(GenerateFixedFunctionFragmentShaderGLES(key, 200), "    gl_FragColor = color;\n"));
}

// Each case sets dimension, generation mode, identity and projection for one unit, then checks the
// vertex statements and the declarations that must go with them in both stages.
TEST_F(FixedFunctionTextTest, TextureCoordinatesFollowTheUnitsMode) {
    struct Case {
        const char* name;
        int dimension, texGen;
        bool identity, projective;
        std::vector<std::string> vertexLines;
    };
    // The projective case divides by w in the vertex shader: (2, 4, 0, 2) becomes (1, 2). Object
    // linear passes all four components on, and the fragment shader divides instead.
    const std::vector<Case> cases = {
        {"plain", 2, 0, true, false, {"    v_texCoord0 = _glesMultiTexCoord0.xy;\n"}},
        {"texture matrix",
         2,
         0,
         false,
         false,
         {"    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n",
          "    v_texCoord0 = tmpTexCoord0.xy;\n"}},
        {"projective",
         2,
         0,
         false,
         true,
         {"    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n"}},
        {"object linear",
         2,
         2,
         true,
         false,
         {"    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"}},
        {"cube reflection",
         4,
         4,
         true,
         false,
         {"    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n",
          "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n"}},
        // A cube map with neither a matrix nor a generation mode takes its coordinates as they
        // are: its matrix is not declared.
        {"cube without matrix",
         4,
         0,
         true,
         false,
         {"    v_texCoord0 = _glesMultiTexCoord0.xyz;\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedFunctionInputs inputs;
        inputs.unitCount = 1;
        inputs.units[0].dimension = c.dimension;
        inputs.units[0].texGen = c.texGen;
        inputs.units[0].identity = c.identity;
        inputs.units[0].projective = c.projective;
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(inputs, key);
        const std::string vertex = GenerateFixedFunctionVertexShaderGLES(key, 200);
        for (const std::string& line : c.vertexLines)
            EXPECT_TRUE(Contains(vertex, line)) << line << "\n" << vertex;
        // A generation mode needs the matrix even when the unit is identity: object linear
        // (identity, mode 2) declares it, while the plain and the bare cube case do not.
        const bool matrix = !c.identity || c.texGen > 0;
        EXPECT_EQ(Contains(vertex, "uniform highp mat4 glstate_matrix_texture0;\n"), matrix)
            << vertex;
        const std::string fragment = GenerateFixedFunctionFragmentShaderGLES(key, 200);
        // Dimension 4 is the cube map case; a dimension of 2 must not declare a cube sampler.
        EXPECT_EQ(Contains(fragment, "uniform samplerCube u_sampler0;\n"), c.dimension == 4);
        EXPECT_EQ(Contains(fragment, "\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / "
                                     "v_texGenObjCoord0.w;\n"),
                  c.texGen == 2)
            << fragment;
    }
}

// Checks that a key comparison ignores state that its own text does not use, so one vertex shader
// can serve several alpha functions, while the program comparison tells both kinds of change
// apart.
TEST_F(FixedFunctionTextTest, EachCacheComparesOnlyWhatItsTextDependsOn) {
    FixedFunctionInputs inputs;
    FixedFunctionStateGLES plain, alphaTested, lit;
    BuildFixedFunctionState(inputs, plain);
    inputs.alphaFunc = 5;
    BuildFixedFunctionState(inputs, alphaTested);
    // Set back so that lit differs from plain in lighting alone; a leftover 5 would make the
    // fragment comparison below fail.
    inputs.alphaFunc = 0;
    inputs.lighting = true;
    BuildFixedFunctionState(inputs, lit);
    // Two keys count as the same when neither is less than the other, which is how ordered
    // containers such as std::map decide equality.
    const auto same = [](bool (*less)(const FixedFunctionStateGLES&, const FixedFunctionStateGLES&),
                         const FixedFunctionStateGLES& a,
                         const FixedFunctionStateGLES& b) { return !less(a, b) && !less(b, a); };
    // The alpha test is the fragment shader's and the program's, not the vertex shader's.
    EXPECT_TRUE(same(FixedFunctionVertexKeyLess, plain, alphaTested));
    EXPECT_FALSE(same(FixedFunctionFragmentKeyLess, plain, alphaTested));
    EXPECT_FALSE(same(FixedFunctionProgramKeyLess, plain, alphaTested));
    // Lighting is the vertex shader's and the program's, not the fragment shader's.
    EXPECT_FALSE(same(FixedFunctionVertexKeyLess, plain, lit));
    EXPECT_TRUE(same(FixedFunctionFragmentKeyLess, plain, lit));
    EXPECT_FALSE(same(FixedFunctionProgramKeyLess, plain, lit));
    // A key must never be less than itself; otherwise a lookup could miss its own entry.
    EXPECT_TRUE(same(FixedFunctionProgramKeyLess, plain, plain));
}

} // namespace
