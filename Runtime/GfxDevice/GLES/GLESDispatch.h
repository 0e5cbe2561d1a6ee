#pragma once
// The one table through which every OpenGL ES call of the engine goes.
//
// The table is filled from a loader (EGL's eglGetProcAddress on this platform) when a GL
// context is made current, so nothing links the GL library directly. Tests replace single
// entries with recording fakes (to count calls, inject strings or add entry points the
// driver lacks) and put the table back afterwards (GLESDispatchOverride).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

// Resolves an entry point by name; null when the driver has none.
using GLESProcLoader = void* (*)(const char* name);

struct GLESDispatch {
#define GLES_FUNCTION(name, type) type name = nullptr;
#include "GfxDevice/GLES/GLESFunctionList.inc"
#undef GLES_FUNCTION
    // OpenGL ES 3.0 entry points (null on an ES 2 context).
#define GLES3_FUNCTION(name, type) type name = nullptr;
#include "GfxDevice/GLES/GLESFunctionList3.inc"
#undef GLES3_FUNCTION
    // Resolves the optional entry points (extensions) by name.
    GLESProcLoader loader = nullptr;
};

extern GLESDispatch gGL;

// Fills every core entry of the table through the loader and keeps the loader for
// LookupGLFunction. Returns the number of core entry points the loader did not find. The
// OpenGL ES 3.0 entries are filled when the loader finds them and are not counted.
int LoadGLESDispatch(GLESDispatch& table, GLESProcLoader loader);

// Resolves an optional entry point through the current table's loader (null without one).
void* LookupGLFunction(const char* name);

// True when every core entry point of the table is set.
bool IsGLESDispatchComplete(const GLESDispatch& table);

// Replaces the table for one scope and puts the previous one back (tests).
class GLESDispatchOverride {
public:
    GLESDispatchOverride() : m_Saved(gGL) {}
    ~GLESDispatchOverride() { gGL = m_Saved; }
    GLESDispatchOverride(const GLESDispatchOverride&) = delete;
    GLESDispatchOverride& operator=(const GLESDispatchOverride&) = delete;
    // The table as it was when the override began (to forward to the real driver).
    const GLESDispatch& Saved() const { return m_Saved; }

private:
    GLESDispatch m_Saved;
};

// Reads and clears the GL error flags; returns the first error found (GL_NO_ERROR when
// none). Debug builds and tests call it after GL work.
GLenum DrainGLErrors();

// True when every OpenGL ES 3.0 entry point of the table is set.
bool IsGLES3DispatchComplete(const GLESDispatch& table);
