#pragma once
// Support of the OpenGL ES tests: the headless context made current for each test, a check
// that every test ends without a GL error (error flags and KHR_debug errors), and injection
// of driver strings, integer limits and entry points through the dispatch table.

#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

// Injected answers; cleared by each test's set-up.
struct GLInjection {
    static GLInjection& Get() {
        static GLInjection injection;
        return injection;
    }
    GLESDispatch real;                        // the driver's table
    std::map<GLenum, std::string> strings;    // glGetString answers
    std::map<GLenum, GLint> integers;         // glGetIntegerv answers
    std::map<std::string, void*> entryPoints; // names the loader finds besides the driver's
    std::set<std::string> hiddenEntryPoints;  // driver names the loader does not find

    static const GLubyte* GL_APIENTRY GetString(GLenum name) {
        auto found = Get().strings.find(name);
        if (found != Get().strings.end())
            return reinterpret_cast<const GLubyte*>(found->second.c_str());
        return Get().real.glGetString(name);
    }
    static void GL_APIENTRY GetIntegerv(GLenum name, GLint* out) {
        auto found = Get().integers.find(name);
        if (found != Get().integers.end()) {
            *out = found->second;
            return;
        }
        Get().real.glGetIntegerv(name, out);
    }
    static void* Loader(const char* name) {
        auto found = Get().entryPoints.find(name);
        if (found != Get().entryPoints.end())
            return found->second;
        if (Get().hiddenEntryPoints.count(name) != 0)
            return nullptr;
        return Get().real.loader != nullptr ? Get().real.loader(name) : nullptr;
    }
    // Routes glGetString, glGetIntegerv and the loader of gGL through the injection.
    void Install() {
        gGL.glGetString = &GetString;
        gGL.glGetIntegerv = &GetIntegerv;
        gGL.loader = &Loader;
    }
    void Clear() {
        strings.clear();
        integers.clear();
        entryPoints.clear();
        hiddenEntryPoints.clear();
    }
};

// A test on the headless context: every test starts with the real table and must end
// without GL errors.
class GLESTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeadlessEGLContext::Get().Create(2, true))
            << HeadlessEGLContext::Get().LastError();
        m_Override = new GLESDispatchOverride();
        GLInjection::Get().real = gGL;
        GLInjection::Get().Clear();
        DrainGLErrors();
        ResetGLESDebugErrorCount();
    }
    void TearDown() override {
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR)) << "the test left a GL error";
        EXPECT_EQ(GLESDebugErrorCount(), 0) << "the driver reported GL errors";
        delete m_Override;
        m_Override = nullptr;
    }
    const GLESDispatch& Real() const { return m_Override->Saved(); }

private:
    GLESDispatchOverride* m_Override = nullptr;
};
