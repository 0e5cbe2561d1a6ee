// GLSL programs on Mesa: splitting, fixed attribute slots, uniform discovery, the uniform
// cache, fog variants and the program binary cache.

#include "GLESTestSupport.h"

#include "Core/Files/FileUtilities.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESProgramBinaryCache.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Testing/LogCapture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds GLSL programs on the headless context and compares what the engine records about them
// with what the driver reports. A test passes its text through Make, then reads the creation
// output, the program's variants and the captured log. To see which GL calls are made, some tests
// put a counting function into gGL, which adds to one of these counters and passes the call on to
// the driver. The counters are shared by all tests and set to zero by the fixture's set-up.
int g_CompileCalls = 0;
int g_Uniform4Calls = 0;
int g_Uniform2Calls = 0;

void GL_APIENTRY CountingCompileShader(GLuint shader) {
    ++g_CompileCalls;
    // The call goes to the saved driver table. Going through gGL would call this function again
    // without end.
    GLInjection::Get().real.glCompileShader(shader);
}
void GL_APIENTRY CountingUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    ++g_Uniform4Calls;
    GLInjection::Get().real.glUniform4fv(location, count, value);
}
void GL_APIENTRY CountingUniform2fv(GLint location, GLsizei count, const GLfloat* value) {
    ++g_Uniform2Calls;
    GLInjection::Get().real.glUniform2fv(location, count, value);
}

// Both uniforms and both attributes feed the outputs, so the linker keeps them. An unused one
// could be dropped, and its location would then be -1.
const char* const kSimpleProgram = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform mat4 glstate_matrix_mvp;
varying lowp vec4 v_color;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 v_color;
uniform vec4 _Tint;
uniform vec2 _Pair;
void main() {
    gl_FragColor = v_color * _Tint + vec4(_Pair, 0.0, 0.0);
}
#endif
)";

class GlslProgramTest : public GLESTest {
protected:
    void SetUp() override {
        GLESTest::SetUp();
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        EngineLogCapture quiet;
        InitGLES20Capabilities(gGraphicsCaps);
        // This must follow the capability set-up, which decides the flag itself. With the cache
        // off, a program is built from its text and cannot come from a file left by another run.
        gGraphicsCaps.hasProgramBinaryCache = false;
        g_CompileCalls = g_Uniform4Calls = g_Uniform2Calls = 0;
    }
    void TearDown() override {
        InvalidateGLProgramBinding();
        gGraphicsCaps.ResetToDefaults();
        SetGLExtensionStringSource(nullptr);
        GLESTest::TearDown();
    }
    std::unique_ptr<GlslGpuProgramGLES> Make(const char* text, GpuProgramCreationOutput& output) {
        return std::make_unique<GlslGpuProgramGLES>(text, output);
    }
};

// Each stage gets the shared text and its own block without the enclosing directives. Inner
// conditionals are counted, so the #endif of a nested #if does not close the block.
TEST(GlslSplitTest, BlocksAndNestedConditionals) {
    // In the first row the vertex text is "common\n" followed by "\nv\n", whose first newline is
    // the one that ended the #ifdef line. A text with only a vertex block gives an empty fragment
    // text, while one without blocks, or with an unterminated block, goes unchanged to both
    // stages.
    const struct {
        const char* text;
        const char* vertex;
        const char* fragment;
    } cases[] = {
        {"common\n#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n", "common\n\nv\n",
         "common\n\nf\n"},
        {"#ifdef VERTEX\n#if A\na\n#else\nb\n#endif\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n",
         "\n#if A\na\n#else\nb\n#endif\nv\n", "\nf\n"},
        {"#ifdef VERTEX\n#ifdef X\n#ifndef Y\ny\n#endif\n#endif\n#endif\n",
         "\n#ifdef X\n#ifndef Y\ny\n#endif\n#endif\n", ""},
        {"no blocks", "no blocks", "no blocks"},
        {"#ifdef VERTEX\nunterminated", "#ifdef VERTEX\nunterminated",
         "#ifdef VERTEX\nunterminated"},
    };
    for (const auto& c : cases) {
        std::string vertex, fragment;
        SplitGLSLText(c.text, vertex, fragment);
        EXPECT_EQ(vertex, c.vertex) << c.text;
        EXPECT_EQ(fragment, c.fragment) << c.text;
    }
}

// The vertex text is generated from kGLESAttributeSlots, so a slot added to that table is tested
// without a change here.
TEST_F(GlslProgramTest, AttributesTakeTheFixedSlots) {
    std::string vertex = "#ifdef VERTEX\n";
    std::string sum = "vec4(0.0)";
    for (const GLESAttributeSlot& slot : kGLESAttributeSlots) {
        // A negative location means the name has no fixed slot, so it is neither declared here nor
        // checked below.
        if (slot.location < 0)
            continue;
        vertex += std::string("attribute vec4 ") + slot.name + ";\n";
        // Every attribute is added to the position to keep it active, as glGetAttribLocation
        // answers -1 for one the linker removed.
        sum += std::string(" + ") + slot.name;
    }
    vertex += "void main() { gl_Position = " + sum + "; }\n#endif\n";
    const std::string text = vertex + "#ifdef FRAGMENT\nvoid main() { gl_FragColor = "
                                      "vec4(1.0); }\n#endif\n";
    GpuProgramCreationOutput output;
    auto program = Make(text.c_str(), output);
    ASSERT_TRUE(program->IsSupported());
    const unsigned gl = program->variants[0].program;
    for (const GLESAttributeSlot& slot : kGLESAttributeSlots) {
        if (slot.location >= 0) {
            EXPECT_EQ(gGL.glGetAttribLocation(gl, slot.name), slot.location) << slot.name;
        }
    }
    EXPECT_EQ(output.programKind, 1);
    ASSERT_NE(output.channelAssigns, nullptr);
    EXPECT_EQ(output.channelAssigns->GetSourceForTarget(1), kShaderChannelVertex);
    EXPECT_EQ(output.channelAssigns->GetSourceForTarget(3), kShaderChannelNormal);
    EXPECT_EQ(output.channelAssigns->GetSourceForTarget(6), kShaderChannelTexCoord1);
}

// Array elements become separate parameters with the index appended to the name. _Big[120] is cut
// to 99 of them with one warning, _One[1] still gets its index and becomes _One0, and the light's
// diffuse member appears under the built-in name ondra_LightColor0.
TEST_F(GlslProgramTest, UniformArraysAliasesAndSamplers) {
    const char* text = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform vec4 _Big[120];
uniform vec4 _One[1];
struct LightSourceParameters { vec4 diffuse; vec4 position; };
uniform LightSourceParameters _glesLightSource[1];
varying vec4 v;
void main() {
    v = _Big[int(_glesVertex.x)] + _One[0] + _glesLightSource[0].diffuse;
    gl_Position = _glesVertex;
}
#endif
#ifdef FRAGMENT
varying vec4 v;
uniform sampler2D _MainTex;
uniform samplerCube _Cube;
void main() { gl_FragColor = v + texture2D(_MainTex, v.xy) + textureCube(_Cube, v.xyz); }
#endif
)";
    EngineLogCapture log;
    GpuProgramCreationOutput output;
    auto program = Make(text, output);
    ASSERT_TRUE(program->IsSupported());
    EXPECT_EQ(log.Count("GLSL: array sizes larger than 99 not supported"), 1);
    const GpuProgramParameters& params = *output.params;
    int big = 0, one = 0;
    bool lightColor = false;
    for (const ValueParameter& p : params.GetValueParams()) {
        const std::string name = FastPropertyName(p.nameID).GetName();
        // Only the first four characters are compared, because each element has its own index
        // after them.
        if (name.compare(0, 4, "_Big") == 0)
            ++big;
        if (name == "_One0")
            ++one;
        if (name == "ondra_LightColor0")
            lightColor = true;
    }
    EXPECT_EQ(big, 99);
    EXPECT_EQ(one, 1);
    EXPECT_TRUE(lightColor);
    ASSERT_EQ(params.GetTextureParams().size(), 2u);
    EXPECT_EQ(params.GetTextureParams()[0].textureUnit, 0);
    EXPECT_EQ(params.GetTextureParams()[1].textureUnit, 1);
    // GL does not fix the order in which active uniforms are listed, so either sampler may come
    // first. The sum holds for both orders.
    int dims = params.GetTextureParams()[0].dimension + params.GetTextureParams()[1].dimension;
    EXPECT_EQ(dims, 6);
}

TEST_F(GlslProgramTest, UniformCacheSkipsUnchangedValues) {
    GpuProgramCreationOutput output;
    auto program = Make(kSimpleProgram, output);
    ASSERT_TRUE(program->IsSupported());
    // The counters go in after the program is made, so uniform calls during its creation are not
    // counted.
    gGL.glUniform4fv = &CountingUniform4fv;
    gGL.glUniform2fv = &CountingUniform2fv;
    const GLint tint = gGL.glGetUniformLocation(program->variants[0].program, "_Tint");
    const GLint pair = gGL.glGetUniformLocation(program->variants[0].program, "_Pair");
    UniformCacheGLES& cache = program->variants[0].cache;
    const float a[4] = {1, 0.5f, 0.25f, 1};
    cache.Set(false, tint, a, 4);
    // The same four values again must not reach the driver, so the count stays at 1.
    cache.Set(false, tint, a, 4);
    EXPECT_EQ(g_Uniform4Calls, 1);
    // Only the fourth component differs from a, so a comparison that stopped early would miss this
    // change.
    const float b[4] = {1, 0.5f, 0.25f, 0.5f};
    cache.Set(false, tint, b, 4);
    EXPECT_EQ(g_Uniform4Calls, 2);
    const float p1[4] = {1, 2, 3, 4};
    const float p2[4] = {1, 2, 9, 9}; // differs only beyond the two components
    cache.Set(false, pair, p1, 2);
    cache.Set(false, pair, p2, 2);
    EXPECT_EQ(g_Uniform2Calls, 1);
    GLfloat read[4] = {};
    // glUniform4fv writes to the program in use, so reading the value back from variant 0 shows
    // that the upload reached this program and not just the counter.
    gGL.glGetUniformfv(program->variants[0].program, tint, read);
    EXPECT_EQ(read[3], 0.5f);
}

// Converting a NaN or an out-of-range float straight to int is undefined in C++, so the cache has
// to treat these values apart. 2.9 and -2.9 lose their fraction towards zero, 1e20 and infinity
// give the largest integer, and -1e20 the smallest.
TEST_F(GlslProgramTest, IntegerUniformsTruncateAndSaturate) {
    const char* text = R"(
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform int _Count;
void main() { gl_FragColor = vec4(float(_Count)); }
#endif
)";
    GpuProgramCreationOutput output;
    auto program = Make(text, output);
    ASSERT_TRUE(program->IsSupported());
    const unsigned gl = program->variants[0].program;
    const GLint location = gGL.glGetUniformLocation(gl, "_Count");
    ASSERT_GE(location, 0);
    const struct {
        float value;
        GLint expected;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e20f, std::numeric_limits<GLint>::max()},
        {-1e20f, std::numeric_limits<GLint>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<GLint>::max()},
    };
    UniformCacheGLES& cache = program->variants[0].cache;
    // Each expected value differs from that of the row before, so an upload skipped by mistake
    // would leave the old value and fail.
    for (const auto& c : cases) {
        const float value[4] = {c.value, 0, 0, 0};
        cache.Set(true, location, value, 1);
        // -7 is none of the expected results, so a query that wrote nothing cannot pass.
        GLint read = -7;
        gGL.glGetUniformiv(gl, location, &read);
        EXPECT_EQ(read, c.expected) << c.value;
    }
}

// Integer members of a uniform block are written as the cache writes integer uniforms:
// truncated, saturated at the integer range, NaN as 0.
TEST_F(GlslProgramTest, IntegerBlockMembersTruncateAndSaturate) {
    // Takes the place of the real block writer and keeps a copy of the bytes handed to WriteBlock,
    // read as 32-bit integers. The 16-byte block below gives four of them. Each write replaces the
    // last.
    struct RecordingBlocks : UniformBlockWriterGLES {
        std::vector<int32_t> written;
        int SelectBlock(int, int, int) override { return 0; }
        bool WriteBlock(int, int, const void* data, int size) override {
            written.resize(size_t(size) / 4);
            std::memcpy(written.data(), data, written.size() * 4);
            return true;
        }
        void CommitBlocks() override {}
        void ClearBindings() override {}
    } blocks;
    SetUniformBlockWriterGLES(&blocks);
    GpuProgramParameters params;
    const int cb = params.AddConstantBuffer("ondra_Counts", 16, 0);
    params.AddVectorParam(0, 1, 4, "_Counts", cb, nullptr);
    // The four floats fill the 16 bytes declared for the block and are passed as its raw bytes.
    // They must arrive as -2, 0, the largest and the smallest integer.
    const float values[4] = {-2.9f, std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f};
    UniformCacheGLES cache;
    UploadProgramUniforms(cache, params, reinterpret_cast<const uint8_t*>(values));
    // The registered writer is a local object, so the global pointer has to be cleared before the
    // test returns or later uploads would use a dead object.
    SetUniformBlockWriterGLES(nullptr);
    EXPECT_EQ(blocks.written, (std::vector<int32_t>{-2, 0, std::numeric_limits<int32_t>::max(),
                                                    std::numeric_limits<int32_t>::min()}));
}

TEST_F(GlslProgramTest, VertexTexturesWithoutVertexUnitsFail) {
    // The limit is lowered before Make because the check is part of creating the program. The
    // fixture resets the record afterwards.
    gGraphicsCaps.maxVertexTextureUnits = 0;
    const char* text = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform sampler2D t;\n"
                       "void main() { gl_Position = texture2D(t, _glesVertex.xy); }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    EngineLogCapture log;
    GpuProgramCreationOutput output;
    auto program = Make(text, output);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(log.Count("GLES20: vprog textures are used, but not supported."), 1);
    // Two messages carry this prefix in all, the one counted above among them.
    EXPECT_EQ(log.Count("GLES20: "), 2);
}

TEST_F(GlslProgramTest, FailedCompileIsUnsupportedAndLogged) {
    EngineLogCapture log;
    GpuProgramCreationOutput output;
    auto program = Make("#ifdef VERTEX\nvoid main() { nonsense; }\n#endif\n"
                        "#ifdef FRAGMENT\nvoid main() {}\n#endif\n",
                        output);
    EXPECT_FALSE(program->IsSupported());
    bool warned = false;
    for (const CapturedConsoleLine& line : log.Console())
        warned |= line.text.find("Warning: Creation of shader") != std::string::npos;
    EXPECT_TRUE(warned);
    // GLESTest::TearDown fails on any GL error or driver-reported error still pending, so those
    // this test causes on purpose are cleared first.
    DrainGLErrors();
    ResetGLESDebugErrorCount(); // the driver reports the compile error it was given
}

TEST_F(GlslProgramTest, FogVariantLinksWithFogUniforms) {
    GpuProgramCreationOutput output;
    auto program = Make(kSimpleProgram, output);
    ASSERT_TRUE(program->IsSupported());
    EngineLogCapture log;
    for (int mode = 1; mode <= 3; ++mode) {
        // The return value is the variant to draw with: the requested mode when it could be built,
        // or 0 for the program without fog.
        EXPECT_EQ(PrepareFogVariant(*program, mode), mode);
        EXPECT_NE(program->variants[mode].program, 0u);
        EXPECT_GE(program->variants[mode].fogParamsLocation, 0);
        EXPECT_GE(program->variants[mode].fogColorLocation, 0);
        // The variant knows where variant 0's uniforms are.
        const GLint tint0 = gGL.glGetUniformLocation(program->variants[0].program, "_Tint");
        const GLint tintV = gGL.glGetUniformLocation(program->variants[mode].program, "_Tint");
        // This guards the index below. A location of -1 becomes a huge size_t and fails here too,
        // instead of reading outside the map.
        ASSERT_LT(size_t(tint0), program->variants[mode].locationMap.size());
        // The map is indexed by a location in variant 0 and holds the matching location in this
        // variant, which the linker may have placed elsewhere.
        EXPECT_EQ(program->variants[mode].locationMap[size_t(tint0)], tintV);
    }
    EXPECT_EQ(PrepareFogVariant(*program, 0), 0);
}

// More samplers than the device has texture units: linked, but marked unsupported with the
// warning; within the limit the same text is supported.
TEST_F(GlslProgramTest, MoreSamplersThanTextureUnitsLeaveTheProgramUnsupported) {
    const char* text = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvarying vec2 uv;\n"
                       "void main() { uv = _glesVertex.xy; gl_Position = _glesVertex; }\n"
                       "#endif\n#ifdef FRAGMENT\nvarying vec2 uv;\nuniform sampler2D _A;\n"
                       "uniform sampler2D _B;\nvoid main() { gl_FragColor = texture2D(_A, uv) + "
                       "texture2D(_B, uv); }\n#endif\n";
    struct Case {
        int units;
        bool supported;
    };
    // The text uses two samplers. One unit is too few, and two are just enough, so the limit
    // itself is still allowed.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.units);
        gGraphicsCaps.maxTexUnits = c.units;
        EngineLogCapture log;
        GpuProgramCreationOutput output;
        auto program = Make(text, output);
        // The program object exists in both cases, so IsSupported, not a non-zero name, tells
        // whether it may be used.
        EXPECT_NE(program->variants[0].program, 0u);
        EXPECT_EQ(program->IsSupported(), c.supported);
        int warnings = 0;
        for (const CapturedConsoleLine& line : log.Console())
            warnings += line.text.find("exceeds the number of texture image units, marking as "
                                       "unsupported") != std::string::npos;
        EXPECT_EQ(warnings, c.supported ? 0 : 1);
    }
}

// A fragment text that writes no colour output cannot take the fog code: the variant is marked
// failed once, with one message, and later requests fall back to variant 0 without a word.
TEST_F(GlslProgramTest, AFogVariantThatCannotBePatchedFailsOnceAndQuietly) {
    const char* text = "#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                       "void main() { gl_Position = _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { discard; }\n#endif\n";
    GpuProgramCreationOutput output;
    auto program = Make(text, output);
    ASSERT_TRUE(program->IsSupported());
    EngineLogCapture log;
    // The lambda counts over the whole log since the capture began, so a second result of 1 means
    // that the repeated request added no message.
    const auto patchMessages = [&log] {
        int count = 0;
        for (const CapturedConsoleLine& line : log.Console())
            count += line.text.find("failed to patch fog code into shader") != std::string::npos;
        return count;
    };
    EXPECT_EQ(PrepareFogVariant(*program, 2), 0);
    EXPECT_TRUE(program->variants[2].failed);
    EXPECT_EQ(program->variants[2].program, 0u);
    EXPECT_EQ(patchMessages(), 1);
    EXPECT_EQ(PrepareFogVariant(*program, 2), 0);
    EXPECT_EQ(patchMessages(), 1);
    // The other modes are not affected by the failed one.
    EXPECT_FALSE(program->variants[1].failed);
}

// Turns the binary cache, which the base fixture switches off, back on with a folder of its own.
// The process id in the folder name keeps test processes running side by side from reading or
// deleting each other's files.
class ProgramBinaryCacheTest : public GlslProgramTest {
protected:
    void SetUp() override {
        GlslProgramTest::SetUp();
        m_Folder = std::filesystem::temp_directory_path() /
                   ("tarnwick-binary-cache-" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an aborted run may have this name. Its files
        // could let a program load when the test expects it to compile.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        EngineLogCapture quiet;
        // The flag ends up false when the driver offers no program binaries, and the tests below
        // then skip themselves.
        gGraphicsCaps.hasProgramBinaryCache = InitializeProgramBinaryCache(gGraphicsCaps);
        SetProgramBinaryCacheFolder(m_Folder.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(m_Folder);
        GlslProgramTest::TearDown();
    }
    std::filesystem::path m_Folder;
};

// The first program is compiled and written to the folder. The second, made from the same text
// after the first is destroyed, must come from that file.
TEST_F(ProgramBinaryCacheTest, SecondRunLoadsWithoutCompiling) {
    if (!gGraphicsCaps.hasProgramBinaryCache)
        GTEST_SKIP() << "the driver offers no program binaries";
    std::string vertex, fragment;
    SplitGLSLText(kSimpleProgram, vertex, fragment);
    // The file name depends on both split texts and the variant number, so the test splits the
    // text itself to learn where the file will be.
    const std::string path = ProgramBinaryCachePath(vertex, fragment, 0);
    gGL.glCompileShader = &CountingCompileShader;
    {
        GpuProgramCreationOutput output;
        auto program = Make(kSimpleProgram, output);
        ASSERT_TRUE(program->IsSupported());
        // One call for the vertex shader and one for the fragment shader.
        EXPECT_EQ(g_CompileCalls, 2);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // Nothing but the one file, no temporary left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Folder),
                            std::filesystem::directory_iterator()),
              1);
    g_CompileCalls = 0;
    {
        GpuProgramCreationOutput output;
        auto program = Make(kSimpleProgram, output);
        ASSERT_TRUE(program->IsSupported());
        EXPECT_EQ(g_CompileCalls, 0);
        // A program loaded from its binary is already linked, so no shader object was made for it.
        EXPECT_EQ(program->variants[0].vertexShader, 0u);
        // Nothing was compiled in this run, so the fixed attribute slots must survive in the
        // binary, and the channel assignments must be found from the loaded program.
        EXPECT_EQ(gGL.glGetAttribLocation(program->variants[0].program, "_glesColor"), 1);
        EXPECT_EQ(output.channelAssigns->GetSourceForTarget(2), kShaderChannelColor);
        EXPECT_GE(gGL.glGetUniformLocation(program->variants[0].program, "_Tint"), 0);
    }
    // A different text or variant has another name.
    EXPECT_NE(ProgramBinaryCachePath(vertex + " ", fragment, 0), path);
    EXPECT_NE(ProgramBinaryCachePath(vertex, fragment, 1), path);
}

// An unusable cache file must cost no more than a compile: the program is still supported, both
// shaders are compiled, and the file is replaced.
TEST_F(ProgramBinaryCacheTest, BadFilesRecompileAndAreRewritten) {
    if (!gGraphicsCaps.hasProgramBinaryCache)
        GTEST_SKIP() << "the driver offers no program binaries";
    std::string vertex, fragment;
    SplitGLSLText(kSimpleProgram, vertex, fragment);
    const std::string path = ProgramBinaryCachePath(vertex, fragment, 0);
    const std::string contents[] = {
        std::string(),                                     // empty
        std::string("\x01\x02", 2),                        // shorter than the format
        std::string("\x01\x02\x03\x04garbage-binary", 18), // foreign
    };
    gGL.glCompileShader = &CountingCompileShader;
    for (const std::string& bytes : contents) {
        // Each round overwrites the good file that the round before left at the same path, so
        // every kind of bad content is met by a fresh program.
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        g_CompileCalls = 0;
        GpuProgramCreationOutput output;
        auto program = Make(kSimpleProgram, output);
        EXPECT_TRUE(program->IsSupported());
        EXPECT_EQ(g_CompileCalls, 2) << bytes.size();
        EXPECT_GT(std::filesystem::file_size(path), 4u) << "the file was rewritten";
    }
    DrainGLErrors();
    ResetGLESDebugErrorCount(); // the refused binary is reported by the driver
}

} // namespace
