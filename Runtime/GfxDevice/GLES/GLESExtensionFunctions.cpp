/*
 * Looks up optional OpenGL ES entry points and publishes them through gGLESExt and three separate
 * globals. gGL must be loaded first, since the lookups go through its loader and give null without
 * one. Each run begins from an empty table, so it can be repeated for a new context.
 */
#include "GfxDevice/GLES/GLESExtensionFunctions.h"

#include <initializer_list>
#include <string>

GLESExtensionFunctions* gGLESExt = nullptr;
PFNGLDISCARDFRAMEBUFFEREXTPROC gGlDiscardFramebufferEXT = nullptr;
PFNGLMAPBUFFEROESPROC gGlMapBufferOES = nullptr;
PFNGLDRAWBUFFERSNVPROC gGlDrawBuffersNV = nullptr;
GraphicsCapabilitiesGLES gGraphicsCapsGLES;
GraphicsCapabilitiesGLES* gGLESCaps = nullptr;

namespace {

// gGLESExt points at this one object, so a repeated load changes the entries in place for whoever
// kept the pointer.
GLESExtensionFunctions g_ExtensionTable;

// T must match the named function's real signature; the cast checks nothing.
template <class T> void Resolve(T& out, const char* name) {
    out = reinterpret_cast<T>(LookupGLFunction(name));
}

// The first of the names that resolves.
template <class T> void ResolveFirst(T& out, std::initializer_list<const char*> names) {
    out = nullptr;
    for (const char* name : names) {
        Resolve(out, name);
        if (out != nullptr)
            return;
    }
}

// The plain name, then with the suffixes "KHR", "OES", "EXT", "NV".
template <class T> void ResolveSuffixed(T& out, const char* name) {
    // The order is the preference, and the unsuffixed name wins. If the driver has only
    // glMapBufferRangeEXT, three lookups fail and the fourth ends the loop.
    static const char* const kSuffixes[] = {"", "KHR", "OES", "EXT", "NV"};
    out = nullptr;
    for (const char* suffix : kSuffixes) {
        Resolve(out, (std::string(name) + suffix).c_str());
        if (out != nullptr)
            return;
    }
}

} // namespace

void LoadGLESExtensionFunctions() {
    GLESExtensionFunctions& t = g_ExtensionTable;
    t = GLESExtensionFunctions();
    Resolve(t.glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
    Resolve(t.glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    Resolve(t.glAlphaFuncQCOM, "glAlphaFuncQCOM");
    ResolveFirst(t.glQueryCounter, {"glQueryCounterEXT", "glQueryCounterNV"});
    ResolveFirst(t.glGetQueryObjectui64v, {"glGetQueryObjectui64vEXT", "glGetQueryObjectui64vNV"});
    Resolve(t.glDebugMessageControl, "glDebugMessageControlKHR");
    Resolve(t.glDebugMessageCallback, "glDebugMessageCallbackKHR");
    // The plain names are tried only when both KHR names are missing, so the two pointers come
    // from the same naming; if just one KHR name resolves, the other stays null.
    if (t.glDebugMessageControl == nullptr && t.glDebugMessageCallback == nullptr) {
        Resolve(t.glDebugMessageControl, "glDebugMessageControl");
        Resolve(t.glDebugMessageCallback, "glDebugMessageCallback");
    }
    ResolveSuffixed(t.glGenQueries, "glGenQueries");
    ResolveSuffixed(t.glDeleteQueries, "glDeleteQueries");
    ResolveSuffixed(t.glBeginQuery, "glBeginQuery");
    ResolveSuffixed(t.glEndQuery, "glEndQuery");
    ResolveSuffixed(t.glGetQueryObjectuiv, "glGetQueryObjectuiv");
    ResolveSuffixed(t.glMapBufferRange, "glMapBufferRange");
    ResolveSuffixed(t.glFlushMappedBufferRange, "glFlushMappedBufferRange");
    ResolveSuffixed(t.glUnmapBuffer, "glUnmapBuffer");
    Resolve(t.glGetProgramBinaryOES, "glGetProgramBinaryOES");
    Resolve(t.glProgramBinaryOES, "glProgramBinaryOES");
    // The remaining members stay null; publish, then the three separate globals.
    gGLESExt = &t;
    Resolve(gGlDiscardFramebufferEXT, "glDiscardFramebufferEXT");
    Resolve(gGlMapBufferOES, "glMapBufferOES");
    Resolve(gGlDrawBuffersNV, "glDrawBuffersNV");
    t.glRenderbufferStorageMultisample = nullptr;
    t.glFramebufferTexture2DMultisample = nullptr;
    t.glResolveMultisampleFramebufferAPPLE = nullptr;
}
