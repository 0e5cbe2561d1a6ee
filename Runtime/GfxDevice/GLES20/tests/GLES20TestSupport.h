/*
 * Counts GL calls by putting forwarding functions into the gGL table, and gives each test its own
 * device and a 16 x 16 display. SetUp empties the counter and saves the current table in
 * GLInjection, so a test that calls Install afterwards counts only what it causes itself. From
 * then on a call through a replaced gGL entry reaches a fake, which records it in the one shared
 * counter and passes it on to the saved entry.
 */
#pragma once
// The OpenGL ES 2.0 device on the headless context with a small headless display, and
// counting fakes of a few GL entry points.

#include "../../GLES/tests/GLESTestSupport.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// Calls counted by the fakes (name -> count) and the counts of the last draws.
struct GLCallCounter {
    // GL entries are plain function pointers with no context argument, so the fakes reach their
    // counts through this single instance. It outlives a test, which is why SetUp clears it.
    static GLCallCounter& Get() {
        static GLCallCounter counter;
        return counter;
    }
    std::map<std::string, int> calls;
    std::vector<int> drawCounts; // count argument of every glDrawElements / glDrawArrays
    // Uses find rather than operator[], so asking for a call that was not made gives 0 and adds no
    // entry.
    int Count(const std::string& name) const {
        auto found = calls.find(name);
        return found == calls.end() ? 0 : found->second;
    }
    void Clear() {
        calls.clear();
        drawCounts.clear();
    }

    // The table the fakes forward to. It must be a copy from before Install: a later copy would
    // hold the fakes themselves, and each would call itself without end.
    static const GLESDispatch& Real() { return GLInjection::Get().real; }
    static void GL_APIENTRY BindFramebuffer(GLenum target, GLuint framebuffer) {
        ++Get().calls["glBindFramebuffer"];
        Real().glBindFramebuffer(target, framebuffer);
    }
    static void GL_APIENTRY GenFramebuffers(GLsizei n, GLuint* out) {
        ++Get().calls["glGenFramebuffers"];
        Real().glGenFramebuffers(n, out);
    }
    static void GL_APIENTRY BlendFuncSeparate(GLenum a, GLenum b, GLenum c, GLenum d) {
        ++Get().calls["glBlendFuncSeparate"];
        Real().glBlendFuncSeparate(a, b, c, d);
    }
    static void GL_APIENTRY ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
        ++Get().calls["glColorMask"];
        Real().glColorMask(r, g, b, a);
    }
    static void GL_APIENTRY Enable(GLenum cap) {
        ++Get().calls["glEnable"];
        Real().glEnable(cap);
    }
    static void GL_APIENTRY Disable(GLenum cap) {
        ++Get().calls["glDisable"];
        Real().glDisable(cap);
    }
    static void GL_APIENTRY DepthFunc(GLenum f) {
        ++Get().calls["glDepthFunc"];
        Real().glDepthFunc(f);
    }
    static void GL_APIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type,
                                         const void* indices) {
        ++Get().calls["glDrawElements"];
        // Recorded before the call is forwarded, so a draw that GL rejects is listed too. Draws of
        // 6 and then 3 indices give {6, 3}.
        Get().drawCounts.push_back(count);
        Real().glDrawElements(mode, count, type, indices);
    }
    static void GL_APIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
        ++Get().calls["glDrawArrays"];
        Get().drawCounts.push_back(count);
        Real().glDrawArrays(mode, first, count);
    }
    static void GL_APIENTRY CompileShader(GLuint shader) {
        ++Get().calls["glCompileShader"];
        Real().glCompileShader(shader);
    }
    static void GL_APIENTRY BindTexture(GLenum target, GLuint texture) {
        ++Get().calls["glBindTexture"];
        Real().glBindTexture(target, texture);
    }
    // Replaces only these entries; calls through other entries of gGL are not counted. SetUp must
    // have saved the table first.
    void Install() {
        gGL.glBindTexture = &BindTexture;
        gGL.glBindFramebuffer = &BindFramebuffer;
        gGL.glGenFramebuffers = &GenFramebuffers;
        gGL.glBlendFuncSeparate = &BlendFuncSeparate;
        gGL.glColorMask = &ColorMask;
        gGL.glEnable = &Enable;
        gGL.glDisable = &Disable;
        gGL.glDepthFunc = &DepthFunc;
        gGL.glDrawElements = &DrawElements;
        gGL.glDrawArrays = &DrawArrays;
        gGL.glCompileShader = &CompileShader;
    }
};

class GLES20DeviceTest : public GLESTest {
protected:
    static constexpr int kSize = 16;

    void SetUp() override {
        GLESTest::SetUp();
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        {
            EngineLogCapture quiet;
            InitGLES20Capabilities(gGraphicsCaps);
            // Comes after the detection, so that cannot overwrite it, and before the device is
            // constructed.
            gGraphicsCaps.hasProgramBinaryCache = false;
            device = new GfxDeviceGLES20();
        }
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        // On failure this returns from SetUp and the test body is skipped, but TearDown still
        // runs.
        ASSERT_TRUE(display.Create(kSize, kSize, ColorDisplay32()));
        device->SetViewport(0, 0, kSize, kSize);
        GLCallCounter::Get().Clear();
        GLInjection::Get().real = gGL;
    }
    void TearDown() override {
        display.Destroy();
        // Both global pointers are cleared before the delete, so neither is left pointing at a
        // destroyed device.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete device;
        device = nullptr;
        ClearFixedFunctionCaches();
        gGraphicsCaps.ResetToDefaults();
        SetGLExtensionStringSource(nullptr);
        GLESTest::TearDown();
    }
    // SetUp passes the result to display.Create; a derived fixture can override it, as SetUp runs
    // after construction.
    virtual bool ColorDisplay32() const { return true; }

    std::array<int, 4> DisplayPixel(int x, int y) const {
        const std::vector<uint8_t> pixels = display.ReadPixels();
        // Four bytes per pixel in rows of kSize: (3, 2) starts at byte (2 * 16 + 3) * 4 = 140.
        // Both coordinates must lie in 0..15.
        const uint8_t* p = &pixels[(size_t(y) * size_t(kSize) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel of the currently bound framebuffer.
    static std::array<int, 4> BoundPixel(int x, int y) {
        // Zeroed because a failed glReadPixels writes nothing; the result is then {0, 0, 0, 0}.
        uint8_t p[4] = {};
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // Identity matrices and a full-screen viewport.
    void ResetMatrices() {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);
    }

    GfxDeviceGLES20* device = nullptr;
    HeadlessDisplayGLES20 display;
};
