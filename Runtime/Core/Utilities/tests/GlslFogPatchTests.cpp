/*
 * Checks the fog patcher on small shader pairs, both by looking for the exact text it inserts and
 * by running the patched pairs through glslangValidator. The four constant sources supply an ES
 * 1.00 pair and an ES 3.00 pair. Because PatchShaderFog rewrites its arguments, each test copies
 * the sources into fresh strings first. Compiles writes such strings to a temporary directory,
 * runs the validator there and returns its log. The last two tests cover the helpers for varyings
 * and uniform names.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Core/Utilities/GlslFogPatch.h"

namespace {

const char kVertex100[] = "#version 100\n"
                          "attribute vec4 _glesVertex;\n"
                          "uniform mat4 mvp;\n"
                          "varying lowp vec4 color;\n"
                          "void main() {\n"
                          "  gl_Position = mvp * _glesVertex;\n"
                          "  color = vec4(1.0);\n"
                          "}\n";
// The second statement both reads and writes gl_FragColor, so a patch that only redirected plain
// assignments would break this shader.
const char kFragment100[] = "#version 100\n"
                            "precision mediump float;\n"
                            "varying lowp vec4 color;\n"
                            "void main() {\n"
                            "  gl_FragColor = color;\n"
                            "  gl_FragColor.a *= 0.5;\n"
                            "}\n";
const char kVertex300[] = "#version 300 es\n"
                          "in vec4 _glesVertex;\n"
                          "uniform mat4 mvp;\n"
                          "out lowp vec4 color;\n"
                          "void main() {\n"
                          "  gl_Position = mvp * _glesVertex;\n"
                          "  color = vec4(1.0);\n"
                          "}\n";
// ES 3.00 has no gl_FragColor; the output is a declared variable, which the patcher has to
// recognise by its name.
const char kFragment300[] = "#version 300 es\n"
                            "precision mediump float;\n"
                            "in lowp vec4 color;\n"
                            "layout(location = 0) out mediump vec4 _glesFragColor;\n"
                            "void main() {\n"
                            "  _glesFragColor = color;\n"
                            "}\n";

// Owns a directory that is deleted with everything in it when the object goes, so files must be
// read before then. The process id keeps parallel test processes apart, and the counter keeps
// objects within one process apart.
class TempDir {
public:
    TempDir() {
        m_Path = std::filesystem::temp_directory_path() /
                 ("fogpatch-" + std::to_string(::getpid()) + "-" + std::to_string(s_Counter++));
        std::filesystem::create_directories(m_Path);
    }
    ~TempDir() { std::filesystem::remove_all(m_Path); }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = m_Path / name;
        // The stream is a temporary: it closes, and so flushes, at the end of this statement,
        // before another program opens the file.
        std::ofstream(p) << text;
        return p;
    }
    std::filesystem::path Path(const std::string& name) const { return m_Path / name; }

private:
    static inline int s_Counter = 0;
    std::filesystem::path m_Path;
};

// Compiles (and links, for the varyings to match) both stages with glslangValidator.
bool Compiles(const std::string& vertex, const std::string& fragment, std::string& log) {
    TempDir dir;
    const auto vs = dir.Write("shader.vert", vertex);
    const auto fs = dir.Write("shader.frag", fragment);
    const auto out = dir.Path("log.txt");
    const std::string command = std::string(GLSLANG_VALIDATOR) + " -l \"" + vs.string() + "\" \"" +
                                fs.string() + "\" > \"" + out.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status == 0;
}

TEST(GlslFogPatch, CompilesForEs100And300InEveryVariant) {
    // The macro is a string literal that is empty when the validator is not there, in which case
    // the test is skipped, not failed.
    if (std::string(GLSLANG_VALIDATOR).empty())
        GTEST_SKIP() << "glslangValidator not installed";
    struct Source {
        const char* vertex;
        const char* fragment;
    };
    for (const Source& source :
         {Source{kVertex100, kFragment100}, Source{kVertex300, kFragment300}}) {
        std::string log;
        // The unpatched pair must compile first, so that a later failure can be laid to the patch.
        ASSERT_TRUE(Compiles(source.vertex, source.fragment, log)) << log;
        for (int mode : {kFogLinear, kFogExp, kFogExp2}) {
            for (bool perVertex : {false, true}) {
                // Every combination starts from the original texts; patching an already patched
                // text would declare the fog names twice.
                std::string vs = source.vertex, fs = source.fragment;
                ASSERT_TRUE(PatchShaderFog(vs, fs, mode, perVertex));
                EXPECT_TRUE(Compiles(vs, fs, log))
                    << "mode " << mode << " perVertex " << perVertex << "\n"
                    << vs << "\n"
                    << fs << "\n"
                    << log;
            }
        }
    }
}

TEST(GlslFogPatch, DeclarationsFollowTheDirectives) {
    std::string vs = kVertex300, fs = kFragment300;
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, false));
    // rfind with position 0 can match only at the very start, so this pins the order: directive,
    // fog declarations, then the shader's own first declaration. The storage word follows the
    // language version, here out and in, not varying.
    EXPECT_EQ(vs.rfind("#version 300 es\nuniform highp vec4 _ondra_FogParams;\n"
                       "out lowp float _ondra_FogVar;\nin vec4",
                       0),
              0u);
    // Only '#' lines are skipped: a precision statement stays below the declarations.
    EXPECT_EQ(fs.find("#version 300 es\nuniform lowp vec4 _ondra_FogColor;\n"
                      "in lowp float _ondra_FogVar;\nprecision mediump float;\n"),
              0u);

    // Without a directive, the declarations go at the first non-blank character.
    std::string plainVs = "\n  attribute vec4 v;\nvoid main() {\n  gl_Position = v;\n}\n";
    std::string plainFs = "void main() {\n  gl_FragColor = vec4(1.0);\n}\n";
    // The per-vertex variant also needs the fog colour in the vertex stage, hence the second
    // uniform and the extra varying there.
    ASSERT_TRUE(PatchShaderFog(plainVs, plainFs, kFogExp, true));
    EXPECT_EQ(plainVs.find("\n  uniform highp vec4 _ondra_FogParams;\nuniform lowp vec4 "
                           "_ondra_FogColor;\nvarying lowp vec4 _ondra_FogColorPreMul;\n"),
              0u);
    // The factor is computed straight after the statement that sets gl_Position, since it reads
    // gl_Position.z. In kFogExp mode the depth is scaled by the y component of the parameters.
    EXPECT_NE(plainVs.find("  gl_Position = v;\n  float _patchFog = _ondra_FogParams.y * "
                           "gl_Position.z;\n"),
              std::string::npos);
}

TEST(GlslFogPatch, FragmentOutputIsRoutedThroughTheLocalColour) {
    std::string vs = kVertex100, fs = kFragment100;
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, false));
    // Reads and writes of the output are renamed to a local, and the real output is written once,
    // at the end of main. In the mix a factor of 1 leaves the shader's colour and 0 gives pure fog
    // colour; alpha is left as the shader made it.
    EXPECT_NE(fs.find("void main() {\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = color;\n"
                      "  _patchFragColor.a *= 0.5;\n"
                      "  _patchFragColor.rgb = mix (_ondra_FogColor.rgb, _patchFragColor.rgb, "
                      "_ondra_FogVar); gl_FragColor = _patchFragColor;\n\n}"),
              std::string::npos)
        << fs;
}

// Both output names occur in the text, gl_FragColor only in a comment. gl_FragData is the one that
// is replaced, and the comment survives unchanged.
TEST(GlslFogPatch, FragDataWinsOverFragColor) {
    std::string vs = kVertex100;
    std::string fs = "// gl_FragColor is not written here\nvoid main() {\n"
                     "  gl_FragData[0] = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, true));
    EXPECT_NE(fs.find("  _patchFragColor = vec4(1.0);"), std::string::npos);
    // The fog colour arrives already multiplied in the per-vertex variant, so the blend is one
    // multiply and one add with no mix.
    EXPECT_NE(fs.find("gl_FragData[0] = _patchFragColor * _ondra_FogVar + _ondra_FogColorPreMul;"),
              std::string::npos);
    EXPECT_NE(fs.find("// gl_FragColor is not written here"), std::string::npos);
}

// An ES 3.0 program with one declared output named "_glesFragData" (the engine's own shaders
// write it so): its writes in main go through the local colour, the declaration stays.
TEST(GlslFogPatch, SingleGlesFragDataOutput) {
    std::string vs = kVertex300;
    std::string fs = "#version 300 es\nprecision mediump float;\n"
                     "out mediump vec4 _glesFragData;\nvoid main() {\n"
                     "  _glesFragData = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, true));
    EXPECT_NE(fs.find("out mediump vec4 _glesFragData;"), std::string::npos) << fs;
    EXPECT_NE(fs.find("  _patchFragColor = vec4(1.0);"), std::string::npos) << fs;
    // The closing blend writes to the name the shader declared, so the output's interface stays as
    // it was.
    EXPECT_NE(fs.find("_glesFragData = _patchFragColor * _ondra_FogVar + _ondra_FogColorPreMul;"),
              std::string::npos)
        << fs;
}

TEST(GlslFogPatch, UnexpectedShapesFail) {
    struct Case {
        const char* vertex;
        const char* fragment;
    };
    // Each case pairs one malformed text with a good one, so the false result can come only from
    // the malformed half. The texts are not looked at afterwards, as a failed call may leave them
    // half patched.
    const Case cases[] = {
        {"void main() { }\n", kFragment100},                            // no gl_Position
        {"void main() { gl_Position = vec4(0.0);", kFragment100},       // statement ends text
        {"void main() { gl_Position = vec4(0.0);\r\n\n", kFragment100}, // only line breaks
        {"void main() { gl_Position = vec4(0.0) }", kFragment100},      // no ';'
        {kVertex100, "void main() { }\n"},                              // no known output
        {kVertex100, "void f() { gl_FragColor = vec4(1.0); }"},         // no main
        {kVertex100, "void main() gl_FragColor = vec4(1.0);"},          // no brace
    };
    for (const Case& c : cases) {
        std::string vs = c.vertex, fs = c.fragment;
        EXPECT_FALSE(PatchShaderFog(vs, fs, kFogLinear, false)) << c.vertex << "|" << c.fragment;
    }
}

TEST(GlslFogPatch, OtherModesOnlyDeclareAndBlend) {
    std::string vs = kVertex100, fs = kFragment100;
    // kFogDisabled still returns true and still adds the blend, but no line assigns the factor. It
    // is therefore not a way to leave a shader as it was.
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogDisabled, false));
    EXPECT_EQ(vs.find("_ondra_FogVar ="), std::string::npos);
    EXPECT_NE(fs.find("mix (_ondra_FogColor.rgb"), std::string::npos);
}

TEST(GlslFogPatch, CountVaryings) {
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += "varying vec4 v" + std::to_string(i) + ";\n";
    // Seven varyings and the two for fog make 9, which is too many for 8 and just fits 9.
    EXPECT_FALSE(CountVaryings(seven, 8));
    EXPECT_TRUE(CountVaryings(seven, 9));
    EXPECT_TRUE(CountVaryings("", 2));
    // With a maximum of 0 the two fog varyings alone are already too many.
    EXPECT_FALSE(CountVaryings("varyingvec4", 0));
}

TEST(GlslFogPatch, IsArrayUniformName) {
    bool isArray = false;
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 9, 1, &isArray));
    EXPECT_TRUE(isArray);
    // An array size of 2 is enough for true, while isArray reports only the "[0]" ending and so
    // becomes false.
    EXPECT_TRUE(IsArrayUniformName("lights", 6, 2, &isArray));
    EXPECT_FALSE(isArray);
    // A bare "[0]" has no name in front of the suffix and is not taken for an array.
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, &isArray));
    EXPECT_FALSE(IsArrayUniformName("color", 5, 1, nullptr));
}

} // namespace
