#pragma once
// A headless OpenGL ES context: an EGL display on Mesa's surfaceless platform (software
// rendering unless LIBGL_ALWAYS_SOFTWARE is already set otherwise), a context made without
// a config and current without a surface, and the GL dispatch table loaded from it. Drawing
// goes to framebuffer objects; the application layer's stand-in and the tests use it.

#include "GfxDevice/GLES/GLESDispatch.h"

class HeadlessEGLContext {
public:
    // The process-wide context (made on first Create).
    static HeadlessEGLContext& Get();

    // Makes (once) and makes current an OpenGL ES context of the given major version;
    // loads gGL and the debug output when `debug`. False when EGL offers none.
    bool Create(int majorVersion, bool debug);
    // Takes over the EGL context current on this thread with its draw surface (a desktop
    // window's, made by its toolkit) as the process-wide context: MakeCurrent binds it with
    // that surface, Destroy forgets it (its maker ends it), and gGL is loaded from it. False
    // when none is current.
    bool AdoptCurrent(int majorVersion, bool debug);
    bool IsAdopted() const { return m_Adopted; }
    // Makes the context current on the calling thread / releases it.
    bool MakeCurrent();
    void ReleaseCurrent();
    // Destroys the context and the display connection (gGL is cleared).
    void Destroy();
    bool IsCreated() const { return m_Context != nullptr; }
    // Counts the contexts made so far: GL names (programs, buffers) kept across frames belong
    // to the context of the generation they were made in and mean nothing in a later one.
    unsigned Generation() const { return m_Generation; }
    const char* LastError() const { return m_LastError; }

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr; // EGL_NO_SURFACE unless adopted
    bool m_Adopted = false;
    int m_MajorVersion = 0;
    unsigned m_Generation = 0;
    const char* m_LastError = "";
};

// Routes KHR_debug output of the current context into the engine log (debug builds and
// tests). Counts the messages of type error; returns false when the driver has no KHR_debug.
bool EnableGLESDebugOutput();
int GLESDebugErrorCount();
void ResetGLESDebugErrorCount();
