// The software decoders against Mesa's: random ETC2/EAC and DXT blocks (and valid ETC1
// ones) are uploaded with glCompressedTexImage2D to an OpenGL ES 3 context without a
// window, drawn with nearest filtering into an RGBA8 target and read back. Skipped when no
// such context can be made.
#include "Textures/ImageDecompression.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro and Clang through __has_feature. The second
// check is nested because a preprocessor without __has_feature could not parse the call on the
// same line as the defined test.
#define TEXTURES_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXTURES_ADDRESS_SANITIZER 1
#endif
#endif

namespace TARNWICK_TEST_UNIT {

// The core OpenGL ES 3 header names the ETC2 and EAC formats only; the S3TC and ETC1 tokens come
// from extensions, so their values are spelled out here.
constexpr GLenum kCompressedRGB_S3TC_DXT1 = 0x83F0;
constexpr GLenum kCompressedRGBA_S3TC_DXT1 = 0x83F1;
constexpr GLenum kCompressedRGBA_S3TC_DXT3 = 0x83F2;
constexpr GLenum kCompressedRGBA_S3TC_DXT5 = 0x83F3;
constexpr GLenum kETC1_RGB8 = 0x8D64;

// Owns the display, the context and the one program that Decode draws with. The constructor
// returns at the first step that fails and leaves the remaining members at their defaults, so
// Ready has to be checked before Decode is called. The context is made current on the constructing
// thread, and every later call relies on it still being current there.
class MesaContext {
public:
    MesaContext() {
        // The function belongs to an EGL extension, so it is looked up at run time; without it the
        // object simply stays not ready.
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getDisplay == nullptr)
            return;
        m_Display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, nullptr, nullptr))
            return;
        eglBindAPI(EGL_OPENGL_ES_API);
        // No config and no surfaces are passed, because drawing goes to a framebuffer object. A
        // driver that lacks either extension fails at creation or at eglMakeCurrent, and the test
        // is then skipped.
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        m_Context =
            eglCreateContext(m_Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
        if (m_Context == EGL_NO_CONTEXT ||
            !eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context))
            return;
        m_Ready = BuildProgram();
        // glGetString needs a current context, so the extensions are read only after
        // eglMakeCurrent has succeeded.
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        m_HasS3TC = extensions != nullptr &&
                    std::strstr(extensions, "GL_EXT_texture_compression_s3tc") != nullptr;
        m_HasETC1 = extensions != nullptr &&
                    std::strstr(extensions, "GL_OES_compressed_ETC1_RGB8_texture") != nullptr;
    }
    // Also runs after a constructor that stopped half way, hence the two checks. The context is
    // released before it is destroyed, since EGL defers destroying one that is still current. The
    // program goes with its context.
    ~MesaContext() {
        if (m_Display != EGL_NO_DISPLAY) {
            eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (m_Context != EGL_NO_CONTEXT)
                eglDestroyContext(m_Display, m_Context);
            eglTerminate(m_Display);
        }
    }
    bool Ready() const { return m_Ready; }
    bool HasS3TC() const { return m_HasS3TC; }
    bool HasETC1() const { return m_HasETC1; }

    // Decodes through the driver; false when it refuses the data.
    bool Decode(GLenum format, int w, int h, const std::vector<uint8_t>& data,
                std::vector<uint32_t>& out) {
        GLuint texture = 0, target = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter expects mip maps. With level 0 alone the texture would be
        // incomplete and texelFetch would not return its texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, static_cast<GLsizei>(data.size()),
                               data.data());
        // Read straight after the upload, so the result does not depend on the target and drawing
        // calls below. The data size has to match the format and dimensions exactly, or the driver
        // raises an error here.
        const bool accepted = glGetError() == GL_NO_ERROR;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glViewport(0, 0, w, h);
        glActiveTexture(GL_TEXTURE0);
        // The target was bound last, so the source has to be bound again; otherwise the shader
        // would sample the texture it is drawing into. The sampler uniform is never set and keeps
        // its initial value 0, which is this unit.
        glBindTexture(GL_TEXTURE_2D, texture);
        glUseProgram(m_Program);
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        out.assign(static_cast<size_t>(w * h), 0);
        // Row 0 of the target was drawn from row 0 of the upload, so no flip is needed. Pixels
        // take four bytes, so even a width of 5 gives rows of 20 bytes, which meet the default
        // pack alignment without padding.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &target);
        glDeleteTextures(1, &texture);
        return accepted;
    }

private:
    // The vertices come from gl_VertexID alone, so no buffers are needed: ids 0, 1 and 2 give
    // (-1,-1), (3,-1) and (-1,3), a triangle that contains the whole viewport. Compile does not
    // look at the compile status; a shader that failed makes the link fail, and that is reported
    // here.
    bool BuildProgram() {
        // One triangle covering the target; texelFetch reads the texel under each pixel.
        const char* vs =
            "#version 300 es\n"
            "void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));"
            " gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n";
        const char* fs =
            "#version 300 es\nprecision highp float; uniform highp sampler2D t; out vec4 c;"
            " void main() { c = texelFetch(t, ivec2(gl_FragCoord.xy), 0); }\n";
        const GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        m_Program = glCreateProgram();
        glAttachShader(m_Program, v);
        glAttachShader(m_Program, f);
        glLinkProgram(m_Program);
        GLint linked = 0;
        glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
        return linked != 0;
    }
    static GLuint Compile(GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLContext m_Context = EGL_NO_CONTEXT;
    GLuint m_Program = 0;
    bool m_Ready = false;
    bool m_HasS3TC = false;
    bool m_HasETC1 = false;
};

// Pairs an engine format with the driver's token for it. The flags name the extension the case
// depends on; s3tc also loosens the comparison, and etc1 also has the random blocks corrected.
struct FormatCase {
    TextureFormat format;
    GLenum glFormat;
    bool s3tc;
    bool etc1;
};

// ETC1 blocks never use the ETC2-only modes: the differential sums stay in range.
void MakeValidEtc1(std::vector<uint8_t>& data) {
    // Bit 1 of byte 3 selects the differential mode, where each of the first three bytes holds a
    // 5-bit base and a signed 3-bit delta. ETC2 reads a sum outside 0 to 31 as one of its extra
    // modes. Byte 0xFB has base 31 and delta 3, a sum of 34, so it becomes 0xF8: the same base
    // with delta 0.
    for (size_t block = 0; block + 8 <= data.size(); block += 8) {
        uint8_t* b = data.data() + block;
        if ((b[3] & 2) == 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            const int base = b[c] >> 3;
            int delta = b[c] & 7;
            delta = delta >= 4 ? delta - 8 : delta;
            if (base + delta < 0 || base + delta > 31)
                b[c] = static_cast<uint8_t>(base << 3);
        }
    }
}

TEST(MesaDecode, RandomBlocksDecodeAsTheDriverDecodesThem) {
#ifdef TEXTURES_ADDRESS_SANITIZER
    GTEST_SKIP() << "the driver keeps allocations the leak checker reports";
#endif
    MesaContext mesa;
    if (!mesa.Ready())
        GTEST_SKIP() << "no OpenGL ES 3 context";
    const FormatCase cases[] = {
        {kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, false, false},
        {kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, false, false},
        {kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, false, false},
        {kTexFormatETC_RGB4, kETC1_RGB8, false, true},
        {kTexFormatDXT1, kCompressedRGBA_S3TC_DXT1, true, false},
        {kTexFormatDXT3, kCompressedRGBA_S3TC_DXT3, true, false},
        {kTexFormatDXT5, kCompressedRGBA_S3TC_DXT5, true, false},
    };
    (void)kCompressedRGB_S3TC_DXT1;
    // The fixed seed makes a failure repeatable. The cases share one generator, so skipping a
    // format changes the bytes that the later ones receive.
    std::mt19937 random(45);
    for (const FormatCase& c : cases) {
        if ((c.s3tc && !mesa.HasS3TC()) || (c.etc1 && !mesa.HasETC1()))
            continue;
        // The last size is not a multiple of four: 5x7 takes 2x2 blocks and checks that the texels
        // outside the image are cropped.
        for (const auto& [w, h] : {std::pair{32, 32}, std::pair{12, 20}, std::pair{5, 7}}) {
            std::vector<uint8_t> data(static_cast<size_t>(CalculateImageSize(w, h, c.format)));
            for (uint8_t& byte : data)
                byte = static_cast<uint8_t>(random());
            if (c.etc1)
                MakeValidEtc1(data);
            std::vector<uint32_t> theirs;
            ASSERT_TRUE(mesa.Decode(c.glFormat, w, h, data, theirs)) << c.format;
            std::vector<uint32_t> ours(static_cast<size_t>(w * h));
            ASSERT_TRUE(DecodeCompressedTextureLevel(c.format, w, h, data.data(), data.size(), w, h,
                                                     ours.data()));
            // ETC and EAC decoding is exact; S3TC lets decoders round the two interpolated
            // colours differently, and Mesa's rasteriser does by one step.
            const int tolerance = c.s3tc ? 1 : 0;
            const auto close = [tolerance](uint32_t a, uint32_t b) {
                for (int shift = 0; shift < 32; shift += 8) {
                    // Channels are compared as signed ints one at a time, so a difference in one
                    // cannot borrow from its neighbour: 0x80 against 0x81 passes with tolerance 1
                    // and fails with 0.
                    const int d = static_cast<int>((a >> shift) & 0xFF) -
                                  static_cast<int>((b >> shift) & 0xFF);
                    if (d > tolerance || d < -tolerance)
                        return false;
                }
                return true;
            };
            int mismatches = 0;
            // The counter moves only for a differing pixel. The first three are printed, and the
            // rest are merely counted for the check below.
            for (size_t i = 0; i < ours.size(); ++i)
                if (!close(ours[i], theirs[i]) && mismatches++ < 3)
                    ADD_FAILURE() << "format " << c.format << " pixel " << i % w << "," << i / w
                                  << std::hex << " ours " << ours[i] << " mesa " << theirs[i];
            EXPECT_EQ(mismatches, 0) << "format " << c.format << " " << w << "x" << h;
        }
    }
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
