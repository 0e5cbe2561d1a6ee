// The uniform-block manager on Mesa: blocks laid out as std140 says (offsets computed here,
// compared with the driver's), values reaching a real program through the bound buffer,
// writes that change nothing leave the block clean, and bindings happen once.

#include "GLES30TestSupport.h"

#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES30/UniformBuffersGLES30.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Raised only by the counting hook below and set back to zero in SetUp, so a count never carries
// over from an earlier test.
int g_BindBufferBaseCalls = 0;
// Forwards to the real entry point after counting; if it only counted, no buffer would be bound
// and the draw test would read no block values.
void GL_APIENTRY CountingBindBufferBase(GLenum target, GLuint index, GLuint buffer) {
    ++g_BindBufferBaseCalls;
    GLInjection::Get().real.glBindBufferBase(target, index, buffer);
}

// Both shader stages paste in this same text, because a block of one name must be declared
// identically in the two stages or the program fails to link.
const char* kBlock = R"(layout(std140) uniform Builtins {
    mat4 mvp;
    vec3 tint;
    float scale;
    vec2 offset;
    mat3 normalMatrix;
    float tail[2];
};
)";

// std140 by hand: a vec3 aligns to 16 and a float may follow in its last 4 bytes; a vec2
// aligns to 8; mat3 columns and array elements of scalars take 16 bytes each.
struct Std140Member {
    const char* name;
    int offset;
};
// Traced by hand: mvp fills 0 to 64, tint takes 12 bytes from 64, scale fits at 76, offset ends at
// 88, and the mat3 starts at the next multiple of 16, 96. Its three columns end at 144. GL names
// an array uniform by its first element, hence "tail[0]".
const Std140Member kLayout[] = {{"mvp", 0},     {"tint", 64},         {"scale", 76},
                                {"offset", 80}, {"normalMatrix", 96}, {"tail[0]", 144}};
// The two tail elements take 16 bytes each from 144, so the block ends at 144 + 32 = 176.
constexpr int kBlockSize = 176;

// A failed compile is recorded as a test failure but the shader is still returned, so the caller
// carries on to the link check.
GLuint Compile(GLenum stage, const std::string& text) {
    const GLuint shader = gGL.glCreateShader(stage);
    const char* source = text.c_str();
    gGL.glShaderSource(shader, 1, &source, nullptr);
    gGL.glCompileShader(shader);
    GLint ok = 0;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return shader;
}

// Returns a program the caller must delete. Between them the two stages read every member of the
// block.
GLuint MakeProgram() {
    const std::string vertex = std::string("#version 300 es\n") + kBlock +
                               "in vec4 position;\n"
                               "void main() { gl_Position = mvp * position + vec4(offset, 0.0, "
                               "0.0) + vec4(normalMatrix[0], 0.0) * tail[1]; }\n";
    // A fragment shader has no default float precision in GLSL ES 3.00, so it must be declared
    // before the block.
    const std::string fragment = std::string("#version 300 es\nprecision highp float;\n") + kBlock +
                                 "out vec4 color;\n"
                                 "void main() { color = vec4(tint, scale); }\n";
    const GLuint program = gGL.glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    gGL.glAttachShader(program, vs);
    gGL.glAttachShader(program, fs);
    // Attribute locations take effect at link time, so this has to come before glLinkProgram.
    gGL.glBindAttribLocation(program, 0, "position");
    gGL.glLinkProgram(program);
    // An attached shader is only marked for deletion here; it goes when the program does.
    gGL.glDeleteShader(vs);
    gGL.glDeleteShader(fs);
    GLint ok = 0;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return program;
}

class GLES30UniformBufferTest : public GLES30Test {
protected:
    void SetUp() override {
        GLES30Test::SetUp();
        gGL.glBindBufferBase = &CountingBindBufferBase;
        g_BindBufferBaseCalls = 0;
    }
    void TearDown() override {
        // Clearing deletes GL buffers, so it runs before the base class tears down; the member
        // itself is destroyed only after TearDown.
        blocks.Clear();
        GLES30Test::TearDown();
    }
    UniformBuffersGLES30 blocks;
};

TEST_F(GLES30UniformBufferTest, TheDriverLaysTheBlockOutAsStd140) {
    const GLuint program = MakeProgram();
    const GLuint index = gGL.glGetUniformBlockIndex(program, "Builtins");
    ASSERT_NE(index, GL_INVALID_INDEX);
    GLint size = 0;
    gGL.glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    EXPECT_EQ(size, kBlockSize);
    for (const Std140Member& member : kLayout) {
        GLuint uniform = GL_INVALID_INDEX;
        gGL.glGetUniformIndices(program, 1, &member.name, &uniform);
        ASSERT_NE(uniform, GL_INVALID_INDEX) << member.name;
        GLint offset = -1;
        gGL.glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_OFFSET, &offset);
        EXPECT_EQ(offset, member.offset) << member.name;
    }
    gGL.glDeleteProgram(program);
}

TEST_F(GLES30UniformBufferTest, ValuesReachTheProgramThroughTheBoundBlock) {
    const int nameID = 7;
    const uint32_t key = blocks.AddBuffer(nameID, kBlockSize);
    // The name ID sits in the low 16 bits and the size above them: 7 | (176 << 16) = 11534343.
    EXPECT_EQ(key, (7u | (uint32_t(kBlockSize) << 16)));
    EXPECT_EQ(blocks.AddBuffer(nameID, kBlockSize), key);
    EXPECT_EQ(blocks.Count(), 1);
    // The last argument is the binding point, 2 here, which the program's block is pointed at
    // further down.
    const int index = blocks.FindBuffer(nameID, kBlockSize, 2);
    ASSERT_EQ(index, 0);
    // The size is part of the lookup: the same name with 16 bytes is another buffer and is not
    // found.
    EXPECT_EQ(blocks.FindBuffer(nameID, 16, 2), -1);
    // The accounting record is keyed by the GL name with its top two bits set.
    EXPECT_EQ(GetExternalAllocationSize(blocks.GLName(index) | 0xC0000000u), kBlockSize);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tint[3] = {0.25f, 0.5f, 1.0f};
    const float scale = 0.75f;
    EXPECT_TRUE(blocks.Write(index, 0, identity, sizeof identity));
    // Only 12 bytes are written, ending at 76, so the vec3 does not run into the scale stored
    // right behind it.
    EXPECT_TRUE(blocks.Write(index, 64, tint, sizeof tint));
    EXPECT_TRUE(blocks.Write(index, 76, &scale, sizeof scale));
    // Eight bytes from 172 would end at 180, past the 176 of the block, so the write is refused.
    EXPECT_FALSE(blocks.Write(index, kBlockSize - 4, identity, 8));
    EXPECT_TRUE(blocks.IsDirty(index));
    blocks.Upload();
    EXPECT_FALSE(blocks.IsDirty(index));
    EXPECT_EQ(g_BindBufferBaseCalls, 1);

    // The GL buffer holds the CPU copy.
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, blocks.GLName(index));
    const void* mapped = gGL.glMapBufferRange(GL_UNIFORM_BUFFER, 0, kBlockSize, GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, blocks.Contents(index).data(), kBlockSize), 0);
    gGL.glUnmapBuffer(GL_UNIFORM_BUFFER);
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);

    // Draw one pixel with the program, its block on binding point 2.
    const GLuint program = MakeProgram();
    gGL.glUniformBlockBinding(program, gGL.glGetUniformBlockIndex(program, "Builtins"), 2);
    GLuint texture = 0, framebuffer = 0;
    gGL.glGenTextures(1, &texture);
    gGL.glBindTexture(GL_TEXTURE_2D, texture);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gGL.glViewport(0, 0, 1, 1);
    gGL.glUseProgram(program);
    // One oversized triangle covers the whole viewport. The position passes through unchanged only
    // if offset and tail[1], which were not written, are zero.
    const float triangle[] = {-1, -1, 0, 1, 3, -1, 0, 1, -1, 3, 0, 1};
    gGL.glEnableVertexAttribArray(0);
    gGL.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, triangle);
    gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
    gGL.glDisableVertexAttribArray(0);
    uint8_t pixel[4] = {};
    gGL.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // An 8-bit channel stores the value times 255: 0.25 gives 63.75, 0.5 gives 127.5 and 0.75
    // gives 191.25. The tolerance of 1 absorbs the rounding; 1.0 is exactly 255.
    EXPECT_NEAR(pixel[0], 64, 1);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_NEAR(pixel[3], 191, 1);
    gGL.glUseProgram(0);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gGL.glDeleteFramebuffers(1, &framebuffer);
    gGL.glDeleteTextures(1, &texture);
    gGL.glDeleteProgram(program);
}

TEST_F(GLES30UniformBufferTest, UnchangedWritesStayCleanAndBindingsHappenOnce) {
    // The comma expression adds the buffer first, then looks it up with its binding point, so the
    // index belongs to a buffer that exists.
    const int a = (blocks.AddBuffer(1, 64), blocks.FindBuffer(1, 64, 0));
    const int b = (blocks.AddBuffer(2, 32), blocks.FindBuffer(2, 32, 1));
    const float value[4] = {1, 2, 3, 4};
    blocks.Write(a, 16, value, sizeof value);
    blocks.Upload();
    EXPECT_EQ(g_BindBufferBaseCalls, 2);
    EXPECT_EQ(GLES3CallCounter::Get().Count("glBufferData"), 3); // two at creation, one upload
    // Same bytes: no upload, no re-bind.
    blocks.Write(a, 16, value, sizeof value);
    EXPECT_FALSE(blocks.IsDirty(a));
    blocks.Upload();
    EXPECT_EQ(g_BindBufferBaseCalls, 2);
    EXPECT_EQ(GLES3CallCounter::Get().Count("glBufferData"), 3);
    // Another buffer taking point 0 re-binds it; giving it back re-binds again.
    blocks.ClearBindings();
    EXPECT_EQ(blocks.Binding(a), -1);
    // Only b has asked for a point since the bindings were cleared, so the next upload adds a
    // single bind.
    blocks.FindBuffer(2, 32, 0);
    blocks.Upload();
    EXPECT_EQ(g_BindBufferBaseCalls, 3);
    // b still holds its claim on point 0, so this upload binds both buffers, taking the count from
    // 3 to 5.
    blocks.FindBuffer(1, 64, 0);
    blocks.Upload();
    EXPECT_EQ(g_BindBufferBaseCalls, 5); // a then b take point 0 in turn
    (void)b;
    // Clearing deletes every buffer and its accounting record.
    const GLuint name = blocks.GLName(a);
    blocks.Clear();
    EXPECT_EQ(blocks.Count(), 0);
    EXPECT_FALSE(gGL.glIsBuffer(name));
    // -1 is the answer for a key with no record.
    EXPECT_EQ(GetExternalAllocationSize(name | 0xC0000000u), -1);
}

} // namespace
