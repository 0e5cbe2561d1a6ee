// The fixed-function generator: keys from the device state, the generated texts (checked by
// the compiler), program caches, and fixed-function draws.
#include "MetalDeviceTestSupport.h"

#include "GfxDevice/Metal/GpuProgramMetal.h"
#include "Testing/LogCapture.h"

#include <cstring>

namespace {

// Combiner words: replace / modulate with a source (operand 0, scale 1).
constexpr uint32_t kScale1 = 1u << 24;
// Packs the scale at bit 24, the first source at bit 16, the operation at bit 8 and the second
// source at bit 0. Sources are 0 previous, 1 texture and 2 constant, so Word(1, 1, 0), texture
// times previous, is 0x01010100.
uint32_t Word(int operation, int sourceA, int sourceB = 0) {
    return kScale1 | uint32_t(sourceA) << 16 | uint32_t(operation) << 8 | uint32_t(sourceB);
}
const uint32_t kReplacePrevious = Word(0, 0);
const uint32_t kModulateTexture = Word(1, 1, 0);
const uint32_t kReplaceConstant = Word(0, 2);

// The memset clears every byte, including anything a constructor set, so a test's key describes
// only the fields that the test then fills in.
FixedFunctionStateGLES EmptyKey() {
    FixedFunctionStateGLES key;
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    return key;
}

// Turns on compiler checking of the generated sources for each test and requires an empty error
// list at the end. A test can therefore fail in TearDown through a library it compiled only
// indirectly, for example by drawing.
class MetalFixedFunctionTest : public MetalDeviceTest {
protected:
    void SetUp() override {
        MetalDeviceTest::SetUp();
        GetMetalRecorder().checkSourcesWithClang = true;
    }
    void TearDown() override {
        // Comparing with an empty list, not a count, prints the compiler's messages when the check
        // fails.
        EXPECT_EQ(GetMetalRecorder().compileErrors, std::vector<std::string>{});
        MetalDeviceTest::TearDown();
    }
    // Compiles the key's whole program text.
    bool Compiles(const FixedFunctionStateGLES& key) {
        return MetalCompileLibrary(MetalFFProgramSource(key)) != nullptr;
    }
};

TEST_F(MetalFixedFunctionTest, PlainColourKeyDeclaresPositionAndColourOnly) {
    FixedFunctionStateGLES key = EmptyKey();
    const std::string vertex = MetalFFVertexSource(key);
    // The closing brace right after the colour is part of the search text, so an extra vertex
    // attribute after it would make this check fail.
    EXPECT_NE(vertex.find("\tfloat4\tpos [[attribute(0)]];\n\tfloat4 color [[attribute(1)]];\n};"),
              std::string::npos);
    EXPECT_EQ(vertex.find("normal [[attribute"), std::string::npos);
    EXPECT_NE(vertex.find("    mtl_o.v_color = vertexColor;\n"), std::string::npos);
    const std::string fragment = MetalFFFragmentSource(key);
    EXPECT_NE(fragment.find("\tmtl_o.fragData0 = color;\n"), std::string::npos);
    EXPECT_EQ(fragment.find("sample("), std::string::npos);
    EXPECT_TRUE(Compiles(key));
}

TEST_F(MetalFixedFunctionTest, CombinerUnitsSampleOnlyWhenTheyReadTheirTexture) {
    FixedFunctionStateGLES key = EmptyKey();
    key.unitCount = 2;
    key.colorCombiners[0] = key.alphaCombiners[0] = kModulateTexture;
    key.colorCombiners[1] = key.alphaCombiners[1] = kReplacePrevious;
    // Unit 0 reads its texture, unit 1 only passes on the previous colour, and unit 2 lies beyond
    // unitCount, which also counts as not sampling.
    EXPECT_TRUE(MetalFFUnitSamples(key, 0));
    EXPECT_FALSE(MetalFFUnitSamples(key, 1));
    EXPECT_FALSE(MetalFFUnitSamples(key, 2));
    const std::string fragment = MetalFFFragmentSource(key);
    // Both units get their texture parameters; only unit 0 a coordinate and a sample.
    EXPECT_NE(fragment.find(" tex1 [[texture(1)]], sampler smp1 [[sampler(1)]],\n"),
              std::string::npos);
    EXPECT_NE(fragment.find("tex0.sample(smp0, mtl_i.texcoord0.xy)"), std::string::npos);
    EXPECT_EQ(fragment.find("texcoord1"), std::string::npos);
    // Equal colour and alpha words: one line for the whole colour.
    EXPECT_NE(fragment.find("        color = (texture).rgba * (prev).rgba;\n"), std::string::npos);
    // Now the two words of unit 0 differ, so the single rgba line splits into an rgb line and an
    // alpha line. The unit still samples, because its colour word reads the texture.
    key.alphaCombiners[0] = kReplacePrevious;
    const std::string split = MetalFFFragmentSource(key);
    EXPECT_NE(split.find("        color.rgb = (texture).rgb * (prev).rgb;\n"), std::string::npos);
    EXPECT_NE(split.find("        color.a = (prev).a;\n"), std::string::npos);
    EXPECT_TRUE(Compiles(key));
}

TEST_F(MetalFixedFunctionTest, AlphaTestWritesTheFailingComparison) {
    FixedFunctionStateGLES key = EmptyKey();
    // The shader discards failing pixels, so the comparison is written inverted: greater passes
    // when alpha > reference, hence the text tests <=.
    key.alphaTest = 5; // greater
    const std::string fragment = MetalFFFragmentSource(key);
    EXPECT_NE(fragment.find("    if(color.a <= mtl_u.alphaTestReference.a)\n"
                            "        discard_fragment();\n"),
              std::string::npos);
    key.alphaTest = 1; // never
    EXPECT_NE(MetalFFFragmentSource(key).find("{\n\tffpMtlFShaderOutput mtl_o;"),
              std::string::npos);
    // Never has no comparison to invert, so no condition on the alpha may appear in the text.
    EXPECT_EQ(MetalFFFragmentSource(key).find("if(color.a"), std::string::npos);
    EXPECT_TRUE(Compiles(key));
}

TEST_F(MetalFixedFunctionTest, ConstantColoursOfUnitsFourToSevenAreDeclared) {
    FixedFunctionStateGLES key = EmptyKey();
    key.unitCount = 8;
    for (int i = 0; i < 8; ++i)
        key.colorCombiners[i] = key.alphaCombiners[i] = kReplaceConstant;
    const std::string fragment = MetalFFFragmentSource(key);
    EXPECT_NE(fragment.find("mtl_u.textureEnvColor7"), std::string::npos);
    EXPECT_NE(fragment.find("\tfloat4\ttextureEnvColor7;\n"), std::string::npos);
    // The constant layout keeps the first five members' offsets.
    const GpuProgramParameters& params = MetalFFFragmentParameters();
    // Members take 16 bytes each: alphaTestReference is member 4 at 4 * 16 = 64, and the colours
    // of units 4 to 7 come after it, ending with unit 7 at 8 * 16 = 128. Moving an earlier member
    // would break these offsets.
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    EXPECT_EQ(params.GetConstantBuffers()[0].size, kMetalFFConstantSize);
    const auto& members = params.GetConstantBuffers()[0].valueParams;
    ASSERT_EQ(members.size(), 9u);
    EXPECT_EQ(members[4].gpuIndex, 64);  // alphaTestReference
    EXPECT_EQ(members[8].gpuIndex, 128); // textureEnvColor7
    EXPECT_TRUE(Compiles(key));
}

TEST_F(MetalFixedFunctionTest, LightingFogAndTextureGenerationTextsCompile) {
    struct Case {
        uint16_t flags;
        uint8_t lights;
        uint32_t lightTypes;
        uint8_t fog;
        int texGen;
        uint8_t cube;
    } cases[] = {
        {kFFLighting | kFFSpecular | kFFNormals, 3, 0x210, 1, 0, 0},
        {kFFLighting | kFFColorMaterialAmbientDiffuse | kFFNormals | kFFAllLightsDirectional, 1,
         0x1, 2, 1, 0},
        {kFFLighting | kFFColorMaterialEmission | kFFUniformColor, 0, 0, 3, 2, 0},
        {kFFUniformColor, 0, 0, 0, 4, 1},
        {0, 0, 0, 1, 3, 0},
    };
    for (const Case& c : cases) {
        // A fresh key for each case keeps fields of the previous row from leaking in.
        FixedFunctionStateGLES key = EmptyKey();
        key.flags = c.flags;
        key.lightCount = c.lights;
        key.lightTypes = c.lightTypes;
        key.fogMode = c.fog;
        key.unitCount = 1;
        key.texGen[0] = c.texGen;
        key.cubeUnits = c.cube;
        key.textureMatrixBits = 1;
        // The unit has to read its texture, since a unit that does not gets no coordinate in the
        // fragment text and the texture generation modes would be exercised less fully.
        key.colorCombiners[0] = key.alphaCombiners[0] = kModulateTexture;
        EXPECT_TRUE(Compiles(key)) << MetalFFProgramSource(key);
    }
}

TEST_F(MetalFixedFunctionTest, KeysFollowTheDeviceStateAndProgramsAreMadeOncePerKey) {
    // Position and normals are bound but no colour channel is, so the key below gets kFFNormals
    // and also kFFUniformColor, the colour coming from a constant.
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelNormal, 3);
    metal->SetFFLighting(true, true, 2);
    GfxVertexLight light{};
    light.type = kLightTypeDirectional;
    metal->SetLight(0, light);
    // Disables the lights from index 1 on, which leaves light 0 and gives the lightCount of 1
    // expected below.
    metal->DisableLights(1);
    GfxBlendState blend;
    blend.alphaTest = 8; // always: no test
    // The reference 0.5 needs no program of its own: the generated text compares with the constant
    // alphaTestReference. Only the comparison is part of the key, and 8 is stored there as 0, the
    // same as no alpha test.
    metal->SetBlendState(metal->CreateBlendState(blend), 0.5f);
    FixedFunctionStateGLES key;
    MetalBuildFFKey(*metal, key, channels);
    EXPECT_EQ(key.flags, kFFLighting | kFFSpecular | kFFAllLightsDirectional |
                             kFFColorMaterialAmbientDiffuse | kFFUniformColor | kFFNormals);
    EXPECT_EQ(key.lightCount, 1);
    EXPECT_EQ(key.lightTypes, 1u);
    EXPECT_EQ(key.alphaTest, 0);
    EngineLogCapture log;
    metal->SetFFLighting(true, false, 3);
    // Mode 3 is reported in the log, yet a key is still built. That rebuilt key, now without
    // specular, is the one used for the programs below.
    MetalBuildFFKey(*metal, key, channels);
    EXPECT_EQ(log.Count("Unsupported color material mode"), 1);

    const MetalFFPrograms first = MetalGetFFPrograms(key);
    ASSERT_NE(first.vertex, nullptr);
    ASSERT_NE(first.fragment, nullptr);
    const int compiled = GetMetalRecorder().librariesCompiled;
    // The same key has to return the cached programs; the library count, taken after the first
    // request, shows that nothing was compiled again.
    const MetalFFPrograms again = MetalGetFFPrograms(key);
    EXPECT_EQ(again.vertex, first.vertex);
    EXPECT_EQ(GetMetalRecorder().librariesCompiled, compiled);
    // Another alpha test changes only the fragment program: one more library for it.
    key.alphaTest = 4;
    const MetalFFPrograms other = MetalGetFFPrograms(key);
    EXPECT_EQ(other.vertex, first.vertex);
    EXPECT_NE(other.fragment, first.fragment);
    EXPECT_EQ(GetMetalRecorder().librariesCompiled, compiled + 1);
}

TEST_F(MetalFixedFunctionTest, ImmediateDrawsWithoutProgramsUseGeneratedPrograms) {
    StartFrame(1);
    const float white[4] = {1, 1, 1, 1};
    metal->SetColor(white);
    metal->ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 3; ++i)
        metal->ImmediateVertex(float(i), 0, 0);
    metal->ImmediateEnd();
    EXPECT_EQ(Calls("drawPrimitives:vertexStart:vertexCount: 3 0 3").size(), 1u);
    // One vertex and one fragment program, both made by the draw itself.
    EXPECT_EQ(MetalCountFFPrograms(), 2);
    // The constants of the generated programs: the fixed-function colour at 816.
    const MetalConstantRing& ring = metal->ConstantRing();
    // After a draw the ring has moved on to the block for the next one, so the block the draw used
    // lies one BlockSize before BlockStart. This holds while both blocks are in the same buffer,
    // as they are after a single small draw.
    const uint8_t* used =
        ring.Buffer(ring.Current())->contents() + ring.BlockStart() - ring.BlockSize();
    float color[4];
    // Stage 1 is the vertex stage, so the colour is read at 816 bytes past that stage's offset
    // within the block.
    std::memcpy(color, used + ring.StageOffset(1) + 816, sizeof color);
    EXPECT_EQ(color[0], 1.0f);
}

} // namespace
