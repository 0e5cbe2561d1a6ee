// Signed-byte vertex components converted to floats by a layout change read exactly as the
// device reads them: Mesa's OpenGL ES 3 transform feedback captures the normalised attribute.
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "Meshes/VertexData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// The compile status is not read here: a shader that fails to compile makes the link fail, and the
// caller asserts on that. The null length array means the text must end in a zero. The caller
// deletes the shader.
GLuint Compile(GLenum kind, const char* text) {
    const GLuint shader = gGL.glCreateShader(kind);
    gGL.glShaderSource(shader, 1, &text, nullptr);
    gGL.glCompileShader(shader);
    return shader;
}

TEST(MesaByteMappingTest, ByteConversionMatchesTheDevice) {
    if (!HeadlessEGLContext::Get().Create(3, false) || gGL.glTransformFeedbackVaryings == nullptr)
        GTEST_SKIP() << "no OpenGL ES 3 context";
    // Every signed byte value, four per vertex.
    std::vector<int8_t> bytes(256);
    // Index 0 holds -128 and index 255 holds 127. The lowest value is the telling one: OpenGL ES 3
    // reads a normalised byte as max(c / 127, -1), so both -128 and -127 must give exactly -1.
    for (int i = 0; i < 256; ++i)
        bytes[size_t(i)] = int8_t(i - 128);
    // 256 bytes at four per vertex.
    const int vertexCount = 64;

    const GLuint program = gGL.glCreateProgram();
    const GLuint vs =
        Compile(GL_VERTEX_SHADER, "#version 300 es\nin vec4 a;\nout vec4 v;\n"
                                  "void main() { v = a; gl_Position = vec4(0.0); }\n");
    const GLuint fs =
        Compile(GL_FRAGMENT_SHADER, "#version 300 es\nprecision mediump float;\nout vec4 o;\n"
                                    "void main() { o = vec4(0.0); }\n");
    gGL.glAttachShader(program, vs);
    gGL.glAttachShader(program, fs);
    // Attribute locations and captured varyings take effect at link time, so both are set before
    // glLinkProgram.
    gGL.glBindAttribLocation(program, 0, "a");
    const char* varyings[1] = {"v"};
    gGL.glTransformFeedbackVaryings(program, 1, varyings, GL_INTERLEAVED_ATTRIBS);
    gGL.glLinkProgram(program);
    GLint linked = 0;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    gGL.glUseProgram(program);

    // The surfaceless context has no default framebuffer: draw into a 1 x 1 target.
    GLuint framebuffer = 0, colour = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glGenRenderbuffers(1, &colour);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, colour);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);

    GLuint buffers[2];
    gGL.glGenBuffers(2, buffers);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    gGL.glEnableVertexAttribArray(0);
    // GL_TRUE asks for the normalised reading. The stride of 4 bytes packs the vertices without
    // gaps.
    gGL.glVertexAttribPointer(0, 4, GL_BYTE, GL_TRUE, 4, nullptr);
    gGL.glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, buffers[1]);
    // The capture writes one vec4 of floats per vertex, 16 bytes, so 64 vertices fill 1024 bytes.
    gGL.glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, vertexCount * 16, nullptr, GL_STATIC_READ);
    // The capture writes to indexed binding point 0. The buffer also stays on the general target,
    // which is what glMapBufferRange uses below.
    gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffers[1]);
    // Captured vertices are written before rasterisation, so the points need not be drawn at all.
    gGL.glEnable(GL_RASTERIZER_DISCARD);
    // The mode must agree with the one in glDrawArrays. With points, each vertex is captured once
    // and in order, so float 4v + k of the result belongs to byte 4v + k of the input.
    gGL.glBeginTransformFeedback(GL_POINTS);
    gGL.glDrawArrays(GL_POINTS, 0, vertexCount);
    gGL.glEndTransformFeedback();
    gGL.glDisable(GL_RASTERIZER_DISCARD);
    ASSERT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    std::vector<float> device(size_t(vertexCount) * 4);
    const void* mapped =
        gGL.glMapBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, vertexCount * 16, GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    // Copied out before the unmap, after which the mapped pointer is no longer valid.
    std::memcpy(device.data(), mapped, device.size() * sizeof(float));
    gGL.glUnmapBuffer(GL_TRANSFORM_FEEDBACK_BUFFER);
    gGL.glDeleteBuffers(2, buffers);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gGL.glDeleteFramebuffers(1, &framebuffer);
    gGL.glDeleteRenderbuffers(1, &colour);
    gGL.glDeleteProgram(program);
    gGL.glDeleteShader(vs);
    gGL.glDeleteShader(fs);

    VertexData data;
    const uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskTangent;
    // The tangents are first laid out as four signed bytes and filled with the same bytes the
    // device was given. The second Resize, to the default layout with the same count and channels,
    // does the conversion under test.
    data.Resize(vertexCount, mask, kStreamsLayoutSingle, kChannelsLayoutCompressedAggressive);
    auto in = data.GetChannelIterator<int8_t[4]>(kShaderChannelTangent);
    for (int v = 0; v < vertexCount; ++v, ++in)
        std::memcpy(*in, &bytes[size_t(v) * 4], 4);
    data.Resize(vertexCount, mask, kStreamsLayoutSingle, kChannelsLayoutDefault);
    // A new iterator is needed, since the second Resize has changed the layout that the first one
    // was made for.
    auto out = data.GetChannelIterator<float[4]>(kShaderChannelTangent);
    // Compared in the order of the capture. A failure prints the source byte, so a wrong rule for
    // -128 shows at once.
    for (int v = 0; v < vertexCount; ++v, ++out)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ((*out)[k], device[size_t(v) * 4 + k]) << int(bytes[size_t(v) * 4 + k]);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
