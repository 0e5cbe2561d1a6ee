// Materials drawn on the OpenGL ES 2.0 device (Mesa, headless EGL) through
// Material::SetPass with shader texts, read back and compared with the colours computed here.
#include "../../GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/VertexBuffer.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Utilities/EngineServices.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Draws quads over a small offscreen target with materials built from shader texts, then reads the
// pixels back and compares them with bytes worked out on the CPU. SolidShader and GlslSubProgram
// put the texts together, MakeMaterial turns a text into a material, and the fixture's draw
// helpers call SetPass and draw through one shared vertex buffer. A frame is open whenever a test
// body draws: SetUp begins it, each Expect helper ends and presents it before reading and begins
// the next, and TearDown ends the last one. The comparisons allow a difference of 1 per channel
// for rounding.
constexpr int kSize = 64;

// A GLSL program writing `body` as the fragment colour, for the OpenGL ES 2.0 target. The
// passes draw both faces: the device flips offscreen targets, which turns the winding.
std::string SolidShader(const std::string& name, const std::string& state,
                        const std::string& subPrograms) {
    // The caller's state follows "Cull Off" in the same pass, so it adds to the defaults of the
    // text. An empty string leaves the pass with culling off and nothing else set.
    return "Shader \"" + name +
           "\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) } SubShader { Pass { Cull Off " +
           state + " Program \"vp\" { " + subPrograms + " } } } }";
}

std::string GlslSubProgram(const std::string& keywords, const std::string& fragment,
                           const std::string& declarations = "") {
    // Both stages share one source and are told apart by the VERTEX and FRAGMENT defines.
    // Preprocessor lines must stand alone, which is why the "\n" around each of them has to stay.
    // The declarations go inside the fragment part, before main, where extra uniforms such as
    // _Scale belong.
    return "SubProgram \"gles \" { " + keywords +
           " Bind \"vertex\" Vertex \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
           "uniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * "
           "_glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n" +
           declarations + "void main() { " + fragment + " }\n#endif\n\" }";
}

int ToByte(float value) {
    // Clamping comes first, so a doubled colour above 1 gives 255 and not a larger number. Halves
    // round up: 0.5 is 127.5 and becomes 128, while 0.75 is 191.25 and becomes 191.
    return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Takes effect only while a ScopedServiceInstall holds it, so the other tests keep the colour
// space they have without it.
struct LinearSpace : ColorSpaceSettings {
    int GetDesiredColorSpace() override { return kLinearColorSpace; }
};

// The built-in error shader from its text file, as the built-in resources would give it.
struct FileBuiltins : BuiltinShaderSource {
    // Filled on the first request and returned from then on, so repeated lookups give the same
    // Shader object and the file is read once.
    Shader* error = nullptr;
    Shader* GetBuiltinShader(const char* fileName) override {
        // Any other built-in name gets null, so a test that comes to need a second built-in shader
        // has to add it here.
        if (std::string(fileName) != "Internal-ErrorShader.shader")
            return nullptr;
        if (error == nullptr) {
            std::ifstream file(std::string(TARNWICK_BUILTIN_SHADERS_DIR) + "/" + fileName);
            std::stringstream text;
            text << file.rdbuf();
            error = CreateObjectOfClass<Shader>(Shader::kClassID);
            error->SetScript(text.str());
        }
        return error;
    }
};

class MaterialPictureTest : public GLESTest {
protected:
    void SetUp() override {
        GLESTest::SetUp();
        EngineWorldOptions options;
        // The device's module is in the list because InitializeGfxDevice below runs only after the
        // world has booted with it.
        options.modules = {&GfxDeviceGLES20Module(), &ObjectModelModule(), &ShadersModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        {
            EngineLogCapture quiet;
            ASSERT_TRUE(InitializeGfxDevice());
        }
        // Guards the static_cast on the next line, which is valid only for the OpenGL ES 2.0
        // device. A fatal failure here also skips the test body, and TearDown still runs.
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererGLES20);
        m_Device = &static_cast<GfxDeviceGLES20&>(GetRealGfxDevice());
        gGraphicsCaps.hasProgramBinaryCache = false;
        ASSERT_TRUE(m_Display.Create(kSize, kSize, true));
        m_Device->BeginFrame();
        m_Device->SetViewport(0, 0, kSize, kSize);
        // With all three matrices at identity, the vertex program passes positions through
        // unchanged, so the corners at -1 and 1 cover the whole target and z maps straight to
        // depth.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetWorldMatrix(identity);
        m_VBO = m_Device->CreateVBO();
    }
    void TearDown() override {
        // SetUp can stop at a failed assertion before the device is known, and TearDown runs even
        // then. When there is a device, the buffer goes and the frame ends before the display, the
        // world and the device itself are taken down.
        if (m_Device != nullptr) {
            m_Device->DeleteVBO(m_VBO);
            m_Device->EndFrame();
        }
        m_Display.Destroy();
        // Global keywords outlive a single material, so they are cleared here to keep one test
        // from choosing the shader variants of the next.
        GlobalShaderKeywords().Reset();
        m_World.reset();
        ShutdownGfxDevice();
        GLESTest::TearDown();
    }
    void Clear(float r, float g, float b, float a, float depth = 1.0f) {
        const float color[4] = {r, g, b, a};
        m_Device->Clear(7, color, depth, 0);
    }
    // A quad over the whole target at depth z (clip space).
    void DrawQuad(Ondra::Material& material, float z = 0.0f,
                  const PropertyBlock* overrides = nullptr) {
        const float v[12] = {-1, -1, z, 1, -1, z, 1, 1, z, -1, 1, z};
        VertexBufferData data;
        // Three floats per vertex from the start of stream 0, which makes the stride 12 bytes. The
        // array lives until the function returns, so the pointer is still good when the quad is
        // drawn.
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(const_cast<float*>(v));
        data.bufferSize = int(sizeof(v));
        data.vertexCount = 4;
        m_VBO->UpdateVertexData(data);
        // Two triangles that share the diagonal from vertex 0 to vertex 2: bottom left to top
        // right.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        m_VBO->UpdateIndexData(IndexBufferData{indices, 6});
        const ChannelAssigns* channels = material.SetPass(0);
        // The assertion leaves this helper only, not the test that called it. The test goes on
        // without the quad, and its pixel comparison will usually fail as well.
        ASSERT_NE(channels, nullptr);
        // The block has to come after SetPass, which applies the material's own values, and before
        // the draw that is to use it.
        if (overrides != nullptr)
            m_Device->SetMaterialProperties(*overrides);
        m_VBO->DrawVBO(*channels, 0, 6, 0, 0, 4);
    }
    // A quad over the whole target with texture coordinates 0..1.
    void DrawTexturedQuad(Ondra::Material& material) {
        const float v[20] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        // The position fills bytes 0 to 11 and the two texture coordinates bytes 12 to 19, hence
        // the offset of 12 and the stride of 20. Corner (-1, -1) has coordinates (0, 0), so the
        // first texel row lands at the bottom of the target.
        data.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 12, 0, 2};
        data.streams[0].channelMask =
            (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
        data.streams[0].stride = 20;
        data.buffer = reinterpret_cast<uint8_t*>(const_cast<float*>(v));
        data.bufferSize = int(sizeof(v));
        data.vertexCount = 4;
        m_VBO->UpdateVertexData(data);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        m_VBO->UpdateIndexData(IndexBufferData{indices, 6});
        const ChannelAssigns* channels = material.SetPass(0);
        ASSERT_NE(channels, nullptr);
        m_VBO->DrawVBO(*channels, 0, 6, 0, 0, 4);
    }
    // Each quarter of the target (bottom left, bottom right, top left, top right) equals its
    // expected bytes (within 1 per channel).
    void ExpectQuarters(const std::array<std::array<int, 4>, 4>& expected) {
        m_Device->EndFrame();
        m_Device->PresentFrame();
        const std::vector<uint8_t> pixels = m_Display.ReadPixels();
        int mismatches = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The upper half adds 2 and the right half adds 1. With a size of 64 the halves
                // meet at 32: pixel (40, 10) belongs to quarter 1 and pixel (40, 50) to quarter 3.
                const auto& want = expected[size_t((y >= kSize / 2 ? 2 : 0) + (x >= kSize / 2))];
                const size_t at = size_t(y * kSize + x) * 4;
                // The counter moves only when a channel is off by more than 1. Just the first four
                // are printed, but all of them are counted, so the total below tells a stray pixel
                // from a wrong picture.
                for (int c = 0; c < 4; ++c)
                    if (std::abs(int(pixels[at + size_t(c)]) - want[size_t(c)]) > 1 &&
                        mismatches++ < 4)
                        ADD_FAILURE()
                            << "pixel " << x << ", " << y << " channel " << c << ": "
                            << int(pixels[at + size_t(c)]) << " expected " << want[size_t(c)];
            }
        EXPECT_EQ(mismatches, 0);
        m_Device->BeginFrame();
    }
    // Every pixel equals the expected bytes (within 1 per channel).
    void ExpectAll(std::array<int, 4> expected, int channels = 4) {
        // Ends and presents the frame before the pixels are read, and the BeginFrame at the end
        // opens a new one so that the test can go on drawing.
        m_Device->EndFrame();
        m_Device->PresentFrame();
        const std::vector<uint8_t> pixels = m_Display.ReadPixels();
        int mismatches = 0;
        // One step is one RGBA pixel. A smaller channel count leaves out the last channels; 3
        // would ignore alpha.
        for (size_t i = 0; i < pixels.size(); i += 4)
            for (int c = 0; c < channels; ++c)
                if (std::abs(int(pixels[i + size_t(c)]) - expected[size_t(c)]) > 1 &&
                    mismatches++ < 4)
                    ADD_FAILURE() << "byte " << i + size_t(c) << ": " << int(pixels[i + size_t(c)])
                                  << " expected " << expected[size_t(c)];
        EXPECT_EQ(mismatches, 0);
        m_Device->BeginFrame();
    }
    Ondra::Material* MakeMaterial(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        // Not fatal: a text that fails to parse is printed and the material is still made, so the
        // caller never gets null because of it.
        EXPECT_TRUE(shader->SetScript(text)) << text;
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        return material;
    }
    // Materials and property blocks are addressed by number. Init looks the name up, so the same
    // text gives the same number throughout a test.
    int ID(const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    }

    std::unique_ptr<EngineWorld> m_World;
    // Not owned: it points at the global device, and null means that SetUp did not get as far as
    // the renderer check.
    GfxDeviceGLES20* m_Device = nullptr;
    HeadlessDisplayGLES20 m_Display;
    // One buffer serves every quad of a test. Each draw helper writes both vertices and indices
    // again, so nothing is left over from the layout of the previous draw.
    VBO* m_VBO = nullptr;
};

TEST_F(MaterialPictureTest, SolidColorFromTheMaterial) {
    Ondra::Material* m =
        MakeMaterial(SolidShader("Solid", "", GlslSubProgram("", "gl_FragColor = _Color;")));
    m->SetColor(ID("_Color"), ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    Clear(0, 0, 0, 1);
    DrawQuad(*m);
    ExpectAll({ToByte(0.2f), ToByte(0.4f), ToByte(0.6f), 255});
}

TEST_F(MaterialPictureTest, PropertyBlockOverridesTheMaterialForOneDraw) {
    Ondra::Material* m = MakeMaterial(
        SolidShader("Overridden", "",
                    GlslSubProgram("", "gl_FragColor = _Color * vec4(1.0, _Scale, 1.0, 1.0);",
                                   "uniform lowp float _Scale;\n")));
    m->SetColor(ID("_Color"), ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    m->SetFloat(ID("_Scale"), 1.0f);
    PropertyBlock block;
    const float first[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float second[4] = {0.0f, 0.8f, 0.0f, 1.0f};
    block.AddVector(ID("_Color"), first);
    block.AddVector(ID("_Color"), second); // of two records of one name, the last wins
    block.AddFloat(ID("_Scale"), 0.5f);
    Clear(0, 0, 0, 1);
    // The green 0.8 of the second record times the block's scale of 0.5 gives 0.4, byte 102. Red
    // would appear if the first record won, and 204 if the material's scale of 1 were still in
    // use.
    DrawQuad(*m, 0.0f, &block);
    ExpectAll({0, ToByte(0.4f), 0, 255});
    // The device forgets the block after the draw: the material's values again.
    DrawQuad(*m);
    ExpectAll({ToByte(0.2f), ToByte(0.4f), ToByte(0.6f), 255});
}

TEST_F(MaterialPictureTest, AlphaBlendingOverAKnownClear) {
    Ondra::Material* m = MakeMaterial(SolidShader("Blend", "Blend SrcAlpha OneMinusSrcAlpha",
                                                  GlslSubProgram("", "gl_FragColor = _Color;")));
    // Red over blue keeps the two terms of the blend in separate channels: red shows the source's
    // share and blue what is left of the clear.
    m->SetColor(ID("_Color"), ColorRGBAf(1.0f, 0.0f, 0.0f, 0.5f));
    Clear(0, 0, 1, 1);
    DrawQuad(*m);
    // colour: src * a + dst * (1 - a); alpha alike: 0.5 * 0.5 + 1 * 0.5.
    ExpectAll({ToByte(0.5f), 0, ToByte(0.5f), ToByte(0.75f)});
}

TEST_F(MaterialPictureTest, DepthTestAndColorMask) {
    Ondra::Material* near = MakeMaterial(
        SolidShader("Near", "ZTest Always", GlslSubProgram("", "gl_FragColor = _Color;")));
    Ondra::Material* far = MakeMaterial(
        SolidShader("Far", "ZTest Less ZWrite Off", GlslSubProgram("", "gl_FragColor = _Color;")));
    near->SetColor(ID("_Color"), ColorRGBAf(0, 1, 0, 1));
    far->SetColor(ID("_Color"), ColorRGBAf(1, 0, 0, 1));
    Clear(0, 0, 0, 1);
    DrawQuad(*near, 0.0f); // writes depth 0.5
    // Depth is 0.75 here against the stored 0.5, so Less fails and no red may appear. The near
    // quad uses ZTest Always but still writes its depth, which this step depends on.
    DrawQuad(*far, 0.5f);  // behind: fails the test
    ExpectAll({0, 255, 0, 255});

    Ondra::Material* masked = MakeMaterial(SolidShader(
        "Masked", "ColorMask RG ZTest Always", GlslSubProgram("", "gl_FragColor = _Color;")));
    masked->SetColor(ID("_Color"), ColorRGBAf(1, 1, 1, 1));
    Clear(0, 0, 0.4f, 1);
    DrawQuad(*masked);
    // Red and green come from the white quad, blue keeps the clear's 0.4, which is 102. Alpha is 1
    // in both the clear and the quad, so blue is the channel that proves the mask.
    ExpectAll({255, 255, ToByte(0.4f), 255});
}

TEST_F(MaterialPictureTest, StencilWriteThenMaskedRead) {
    Ondra::Material* writer = MakeMaterial(SolidShader(
        "StencilWrite", "ZTest Always ColorMask 0 Stencil { Ref 2 Comp Always Pass Replace }",
        GlslSubProgram("", "gl_FragColor = _Color;")));
    Ondra::Material* equal =
        MakeMaterial(SolidShader("StencilEqual", "ZTest Always Stencil { Ref 2 Comp Equal }",
                                 GlslSubProgram("", "gl_FragColor = _Color;")));
    Ondra::Material* notEqual =
        MakeMaterial(SolidShader("StencilNotEqual", "ZTest Always Stencil { Ref 2 Comp NotEqual }",
                                 GlslSubProgram("", "gl_FragColor = _Color;")));
    equal->SetColor(ID("_Color"), ColorRGBAf(0, 0, 1, 1));
    notEqual->SetColor(ID("_Color"), ColorRGBAf(1, 0, 0, 1));
    Clear(0, 0, 0, 1);
    // All three shaders use ZTest Always, so depth can reject none of these quads. If the write
    // were lost, Equal would fail and NotEqual would pass, and the target would turn red instead
    // of blue.
    DrawQuad(*writer);   // stencil 2 everywhere, no colour
    DrawQuad(*equal);    // passes everywhere
    DrawQuad(*notEqual); // rejected everywhere
    ExpectAll({0, 0, 255, 255});
}

TEST_F(MaterialPictureTest, KeywordSwitchesTheVariant) {
    // Green is the variant without keywords and red the one for TINT_RED, so the colour tells
    // which program was chosen.
    const std::string variants =
        GlslSubProgram("", "gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);") + " " +
        GlslSubProgram("Keywords { \"TINT_RED\" }", "gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);");
    Ondra::Material* m = MakeMaterial(SolidShader("Variants", "", variants));
    Clear(0, 0, 0, 1);
    DrawQuad(*m);
    ExpectAll({0, 255, 0, 255});
    m->EnableKeyword("TINT_RED");
    DrawQuad(*m);
    ExpectAll({255, 0, 0, 255});
    // The keyword was enabled on the material alone and must not leak into the global set, where
    // it would reach other materials.
    EXPECT_TRUE(GlobalShaderKeywords().IsEmpty());
}

TEST_F(MaterialPictureTest, ErrorShaderDrawsWhenProgramsCannotBeUsed) {
    FileBuiltins builtins;
    // The source is declared before the installation, so it is destroyed after it and the slot
    // never holds a dead object.
    ScopedServiceInstall<BuiltinShaderSource> installed(BuiltinShaderSourceSlot(), builtins);
    ASSERT_NE(GetDefaultShader(), nullptr);
    // A GLSL program in the fragment slot only: the OpenGL ES device cannot use it.
    const std::string text =
        "Shader \"FragmentOnly\" { SubShader { Pass { Cull Off Program \"fp\" { " +
        GlslSubProgram("", "gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);") + " } } } }";
    Ondra::Material* m = MakeMaterial(text);
    Shader* shader = m->GetShader();
    // Parsing alone does not reveal the problem. The shader counts as supported until a draw tries
    // to use its program.
    EXPECT_TRUE(shader->IsSupported());
    Clear(0, 0, 0, 1);
    DrawQuad(*m);
    ExpectAll({255, 0, 255, 255});
    // The failed draw only queues the shader; its support flag changes when the queue is processed
    // on the next line. Until then the draw already shows the magenta of the error shader instead
    // of the program's green.
    EXPECT_EQ(Shader::GetPendingUnsupportedCount(), 1);
    Shader::ProcessPendingUnsupported();
    EXPECT_FALSE(shader->IsSupported());
    // Clearing again wipes the first magenta, so the second comparison can pass only if this later
    // draw used the error shader too.
    Clear(0, 0, 0, 1);
    DrawQuad(*m);
    ExpectAll({255, 0, 255, 255});
}

TEST_F(MaterialPictureTest, TextureStagesCombineWithDouble) {
    // A 2 x 2 texture, bottom row first, sampled by point filtering: one texel per quarter.
    const uint8_t texels[16] = {200, 40,  100, 255, 60,  120, 20,  128,
                                10,  250, 90,  64,  128, 128, 128, 100};
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, 2, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    m_Device->SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    const float texelSize[4] = {0.5f, 0.5f, 2.0f, 2.0f};
    const float color[4] = {0.5f, 0.25f, 0.75f, 0.5f};
    const float constant[4] = {0.25f, 1.0f, 0.5f, 1.0f};
    // texel x value x 2, clamped (colour and alpha alike).
    auto expected = [&](const float* by, bool doubled) {
        std::array<std::array<int, 4>, 4> out{};
        // For the first texel and the colour (0.5, 0.25, 0.75, 0.5), doubled, this gives 200, 20,
        // 150 and 255. With the constant (0.25, 1, 0.5, 1) the third texel's green would be 500
        // and is clamped to 255.
        for (size_t q = 0; q < 4; ++q)
            for (size_t c = 0; c < 4; ++c)
                out[q][c] = ToByte(texels[q * 4 + c] / 255.0f * by[c] * (doubled ? 2.0f : 1.0f));
        return out;
    };

    // The stage's constant colour from a colour property, "Double".
    Ondra::Material* tinted = MakeMaterial(
        "Shader \"StageConstant\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} _Color "
        "(\"c\", Color) = (1, 1, 1, 1) } SubShader { Pass { Cull Off SetTexture [_MainTex] { "
        "ConstantColor [_Color] Combine texture * constant Double } } } }");
    // Puts the test texture in place of the "white" default named in the text.
    tinted->GetProperties()->SetTextureByID(ID("_MainTex"), texture, 1.0f, 1.0f, texelSize);
    tinted->SetColor(ID("_Color"), ColorRGBAf(color[0], color[1], color[2], color[3]));
    Clear(0, 0, 0, 1);
    DrawTexturedQuad(*tinted);
    ExpectQuarters(expected(color, true));
    // A changed colour shows on the next draw through the same combiners.
    tinted->SetColor(ID("_Color"), ColorRGBAf(constant[0], constant[1], constant[2], constant[3]));
    DrawTexturedQuad(*tinted);
    ExpectQuarters(expected(constant, true));

    // Two stages: the texture alone, then the previous colour times a constant given in the
    // text, without scale; separate colour and alpha combiners keep the texel's alpha.
    Ondra::Material* staged = MakeMaterial(
        "Shader \"StagePair\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} } "
        "SubShader { Pass { Cull Off SetTexture [_MainTex] { Combine texture } SetTexture "
        "[_MainTex] { ConstantColor (0.25, 1, 0.5, 1) Combine previous * constant, previous } } "
        "} }");
    staged->GetProperties()->SetTextureByID(ID("_MainTex"), texture, 1.0f, 1.0f, texelSize);
    Clear(0, 0, 0, 1);
    DrawTexturedQuad(*staged);
    // The second stage takes alpha from the previous stage and not from the product. The
    // constant's alpha is 1, so the same helper gives the right alpha: the first quarter is 50,
    // 40, 50, 255.
    ExpectQuarters(expected(constant, false));
    m_Device->DeleteTexture(texture);
}

TEST_F(MaterialPictureTest, LinearColorSpace) {
    LinearSpace linear;
    ScopedServiceInstall<ColorSpaceSettings> installed(ColorSpaceSettingsSlot(), linear);
    Ondra::Material* m =
        MakeMaterial(SolidShader("Linear", "", GlslSubProgram("", "gl_FragColor = _Color;")));
    m->SetColor(ID("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    Clear(0, 0, 0, 1);
    DrawQuad(*m);
    // The colour 0.5 is converted from sRGB to linear before it reaches the program: about 0.214,
    // times 255 is 54.6, so 55. Without the conversion it would be 128.
    ExpectAll({55, 55, 55, 255});
}

} // namespace
