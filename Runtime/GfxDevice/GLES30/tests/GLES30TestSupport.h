/*
 * Sets up the GL state that the ES 3.0 tests run in and watches the calls they make. The fixture
 * creates the context, copies the complete dispatch table into GLInjection, and then replaces
 * entries of gGL with wrappers that count a call or note state and forward to the copy. That order
 * matters: a copy taken after the wrappers were installed would make them call themselves. Counts
 * are held in one static counter, emptied by each SetUp. A small device that binds and deletes
 * real textures serves the render surface tests.
 */
#pragma once
// The OpenGL ES 3.0 tests: the headless context as an ES 3 context, made current for each
// test, which must end without a GL error (error flags and KHR_debug errors).

#include "../../GLES/tests/GLESTestSupport.h"

#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"

#include <map>
#include <string>

// Calls counted by the fakes the ES 3 tests install (name -> count).
struct GLES3CallCounter {
    // GL entry points are plain function pointers with no user data, so the static wrappers reach
    // their shared state through this one instance.
    static GLES3CallCounter& Get() {
        static GLES3CallCounter counter;
        return counter;
    }
    std::map<std::string, int> calls;
    // Uses find, not the subscript operator, so asking about a name adds no entry. A function that
    // was not called and one that has no wrapper both give 0.
    int Count(const std::string& name) const {
        auto found = calls.find(name);
        return found == calls.end() ? 0 : found->second;
    }
    static const GLESDispatch& Real() { return GLInjection::Get().real; }
    static void GL_APIENTRY DeleteBuffers(GLsizei n, const GLuint* names) {
        // Adds the number of names, not of calls: deleting three buffers at once counts 3. The
        // wrappers that generate framebuffers and renderbuffers count the same way, the remaining
        // counters go up by one a call.
        Get().calls["glDeleteBuffers"] += n;
        Real().glDeleteBuffers(n, names);
    }
    static void GL_APIENTRY BufferData(GLenum target, GLsizeiptr size, const void* data,
                                       GLenum usage) {
        ++Get().calls["glBufferData"];
        Real().glBufferData(target, size, data, usage);
    }
    static void GL_APIENTRY BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size,
                                          const void* data) {
        ++Get().calls["glBufferSubData"];
        Real().glBufferSubData(target, offset, size, data);
    }
    static void GL_APIENTRY GenFramebuffers(GLsizei n, GLuint* out) {
        Get().calls["glGenFramebuffers"] += n;
        Real().glGenFramebuffers(n, out);
    }
    static void GL_APIENTRY InvalidateFramebuffer(GLenum target, GLsizei n,
                                                  const GLenum* attachments) {
        ++Get().calls["glInvalidateFramebuffer"];
        Real().glInvalidateFramebuffer(target, n, attachments);
    }
    static void GL_APIENTRY BlitFramebuffer(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f,
                                            GLint g, GLint h, GLbitfield mask, GLenum filter) {
        ++Get().calls["glBlitFramebuffer"];
        Real().glBlitFramebuffer(a, b, c, d, e, f, g, h, mask, filter);
    }
    static void GL_APIENTRY CopyTexSubImage2D(GLenum target, GLint level, GLint xo, GLint yo,
                                              GLint x, GLint y, GLsizei w, GLsizei h) {
        ++Get().calls["glCopyTexSubImage2D"];
        Real().glCopyTexSubImage2D(target, level, xo, yo, x, y, w, h);
    }
    static void GL_APIENTRY GenRenderbuffers(GLsizei n, GLuint* out) {
        Get().calls["glGenRenderbuffers"] += n;
        Real().glGenRenderbuffers(n, out);
    }
    // glClear calls, and whether the depth test was on at the last draw.
    bool depthTestAtLastDraw = false;
    static void GL_APIENTRY Clear(GLbitfield mask) {
        ++Get().calls["glClear"];
        Real().glClear(mask);
    }
    static void GL_APIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
        // Asked from the context before the draw is forwarded, so it is the state that this draw
        // uses. Draws are not counted, so Count gives 0 for them.
        Get().depthTestAtLastDraw = Real().glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        Real().glDrawArrays(mode, first, count);
    }
    static void GL_APIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type,
                                         const void* indices) {
        Get().depthTestAtLastDraw = Real().glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        Real().glDrawElements(mode, count, type, indices);
    }
    // Run after the real table has been saved, since each wrapper forwards to it. It empties the
    // counts but leaves depthTestAtLastDraw alone, so read that flag only after a draw.
    void Install() {
        calls.clear();
        gGL.glClear = &Clear;
        gGL.glDrawArrays = &DrawArrays;
        gGL.glDrawElements = &DrawElements;
        gGL.glBlitFramebuffer = &BlitFramebuffer;
        gGL.glCopyTexSubImage2D = &CopyTexSubImage2D;
        gGL.glGenRenderbuffers = &GenRenderbuffers;
        gGL.glDeleteBuffers = &DeleteBuffers;
        gGL.glBufferData = &BufferData;
        gGL.glBufferSubData = &BufferSubData;
        gGL.glGenFramebuffers = &GenFramebuffers;
        gGL.glInvalidateFramebuffer = &InvalidateFramebuffer;
    }
};

class GLES30Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeadlessEGLContext::Get().Create(3, true))
            << HeadlessEGLContext::Get().LastError();
        ASSERT_TRUE(IsGLES3DispatchComplete(gGL));
        // Created before the first entry of gGL is replaced and deleted at the end of TearDown, so
        // it spans all the replacements a test makes.
        m_Override = new GLESDispatchOverride();
        GLInjection::Get().real = gGL;
        GLInjection::Get().Clear();
        GLES3CallCounter::Get().Install();
        // Clears errors raised before this point, so that TearDown blames the test just for its
        // own.
        DrainGLErrors();
        ResetGLESDebugErrorCount();
    }
    // Derived fixtures call this last, which puts their own clean-up calls under the same checks.
    // The checks need the context, and run before the override goes.
    void TearDown() override {
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR)) << "the test left a GL error";
        EXPECT_EQ(GLESDebugErrorCount(), 0) << "the driver reported GL errors";
        delete m_Override;
        m_Override = nullptr;
    }
    static int Calls(const char* name) { return GLES3CallCounter::Get().Count(name); }

private:
    GLESDispatchOverride* m_Override = nullptr;
};

// The device side render surfaces call: binds textures on unit 0 and deletes them.
class SurfaceTestDevice : public NullGfxDevice {
public:
    // Ignores the requested unit and binds on unit 0. Dimensions other than cube are bound as 2D.
    void SetTexture(int, int, int, TextureID texture, int dimension, float) override {
        const GLuint name = GLuint(reinterpret_cast<uintptr_t>(GetNativeTextureFromID(texture)));
        gGL.glActiveTexture(GL_TEXTURE0);
        gGL.glBindTexture(dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, name);
    }
    void DeleteTexture(TextureID texture) override {
        const GLuint name = GLuint(reinterpret_cast<uintptr_t>(GetNativeTextureFromID(texture)));
        // Name 0 stands for no texture, so GL is not called, yet `deleted` still goes up: it
        // counts requests.
        if (name != 0)
            gGL.glDeleteTextures(1, &name);
        // Drops the link from ID to name, because GL may give the deleted name to a new texture.
        RegisterNativeTexture(texture, nullptr);
        ++deleted;
    }
    int deleted = 0;
};
