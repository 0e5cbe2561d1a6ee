/*
 * Keeps one process-wide EGL context for OpenGL ES and serves the device's platform-services calls
 * with it. The context is either made on Mesa's surfaceless platform or taken over from the
 * calling thread; both ways pin the driver, raise the generation and fill gGL while the context is
 * current. The singleton holds the handles that MakeCurrent rebinds and that Destroy ends or, for
 * an adopted context, forgets. Driver debug messages go to the log through a callback that also
 * counts errors in a global counter.
 */
#include "GfxDevice/GLES/HeadlessEGLContext.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESPlatformServices.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

void* LoadThroughEGL(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Atomic because GL allows a driver to call back from its own threads. Destroy leaves the count
// alone, so it runs on across contexts.
std::atomic<int> g_DebugErrors{0};

void GL_APIENTRY RouteDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                                   const GLchar* message, const void*) {
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION_KHR)
        return;
    if (type == GL_DEBUG_TYPE_ERROR_KHR) {
        g_DebugErrors.fetch_add(1);
        LogMessage(FormatString("GL error: %s", message), 0, "", __LINE__, kLogModeError);
    } else {
        LogMessage(FormatString("GL: %s", message), 0, "", __LINE__, kLogModeWarning);
    }
}

} // namespace

HeadlessEGLContext& HeadlessEGLContext::Get() {
    static HeadlessEGLContext context;
    return context;
}

namespace {

// Mesa loads its driver when a display is initialised and unloads it when the last display is
// terminated. A process that makes and ends contexts many times (the tests, a device restart)
// would load and start the driver's compiler again each time, and blocks the driver allocated
// for itself could no longer be traced to it: the driver stays loaded for the process instead.
int PinLoadedDriver(dl_phdr_info* info, size_t, void* pinned) {
    // The suffix is 7 characters long and the name must be longer, so "/lib/x_dri.so" goes on to
    // the comparison, while a null or empty name stops before the pointer arithmetic.
    const char* name = info->dlpi_name;
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    const char suffix[] = "_dri.so";
    const size_t suffixLength = sizeof(suffix) - 1;
    // RTLD_NOLOAD: a reference to the copy already loaded, never a second load.
    if (length > suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0 &&
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
        *static_cast<bool*>(pinned) = true;
    return 0;
}

void KeepDriverLoaded() {
    static std::atomic<bool> pinned{false};
    if (pinned.load())
        return;
    bool found = false;
    dl_iterate_phdr(&PinLoadedDriver, &found);
    // Set only after a driver was found, so a call made while none is loaded leaves the search to
    // be repeated for the next context.
    if (found)
        pinned.store(true);
}

} // namespace

bool HeadlessEGLContext::AdoptCurrent(int majorVersion, bool debug) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT) {
        m_LastError = "no current EGL context to take over";
        return false;
    }
    if (m_Context != nullptr && m_Context != context)
        Destroy();
    KeepDriverLoaded();
    m_Display = display;
    m_Context = context;
    m_Surface = surface;
    m_Adopted = true;
    m_MajorVersion = majorVersion;
    // Adopting the context already held skips Destroy but still counts as a new generation and
    // loads gGL again.
    ++m_Generation;
    LoadGLESDispatch(gGL, &LoadThroughEGL);
    if (debug)
        EnableGLESDebugOutput();
    return true;
}

bool HeadlessEGLContext::Create(int majorVersion, bool debug) {
    // A window's context serves every version up to its own.
    if (m_Adopted && majorVersion <= m_MajorVersion)
        return MakeCurrent();
    // A context made here is reused only for the same version: asking for 2 while holding 3
    // replaces it, whereas an adopted 3 serves both. A reused context keeps the debug setting it
    // was made with.
    if (m_Context != nullptr && m_MajorVersion == majorVersion)
        return MakeCurrent();
    if (m_Context != nullptr)
        Destroy();
    // Software rendering on machines without a GPU; a setting made outside wins.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        m_LastError = "no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        m_LastError = "no surfaceless EGL display";
        return false;
    }
    // eglCreateContext makes a context for the API bound on this thread, so this comes first. The
    // failure exits here terminate the display themselves because no member holds it yet.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(display);
        m_LastError = "no OpenGL ES API";
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, majorVersion, EGL_CONTEXT_OPENGL_DEBUG,
                                 debug ? EGL_TRUE : EGL_FALSE, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        m_LastError = "no OpenGL ES context";
        return false;
    }
    KeepDriverLoaded();
    // Stored before MakeCurrent, which reads them, and so that Destroy has a display and a context
    // to release when binding fails.
    m_Display = display;
    m_Context = context;
    m_MajorVersion = majorVersion;
    ++m_Generation;
    if (!MakeCurrent()) {
        Destroy();
        m_LastError = "context not current";
        return false;
    }
    LoadGLESDispatch(gGL, &LoadThroughEGL);
    if (debug)
        EnableGLESDebugOutput();
    return true;
}

bool HeadlessEGLContext::MakeCurrent() {
    if (m_Context == nullptr)
        return false;
    return eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context) == EGL_TRUE;
}

void HeadlessEGLContext::ReleaseCurrent() {
    if (m_Display != nullptr)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void HeadlessEGLContext::Destroy() {
    if (m_Display == nullptr)
        return;
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // An adopted context and its display belong to their maker, so they are only unbound from this
    // thread.
    if (!m_Adopted) {
        if (m_Context != nullptr)
            eglDestroyContext(m_Display, m_Context);
        eglTerminate(m_Display);
    }
    // The generation is not reset with the rest, so the next context still gets a new number.
    m_Adopted = false;
    m_Surface = nullptr;
    m_Display = nullptr;
    m_Context = nullptr;
    m_MajorVersion = 0;
    gGL = GLESDispatch();
}

bool EnableGLESDebugOutput() {
    auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKKHRPROC>(
        LookupGLFunction("glDebugMessageCallbackKHR"));
    if (callback == nullptr || gGL.glEnable == nullptr)
        return false;
    gGL.glEnable(GL_DEBUG_OUTPUT_KHR);
    // Synchronous output makes the driver call back before the GL call at fault returns, so its
    // error is already counted when the next statement reads the counter.
    gGL.glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS_KHR);
    callback(&RouteDebugMessage, nullptr);
    return true;
}

int GLESDebugErrorCount() {
    return g_DebugErrors.load();
}

void ResetGLESDebugErrorCount() {
    g_DebugErrors.store(0);
}

bool HeadlessGLESPlatformServices::AcquireMainDisplayGLESSurface(int api) {
#ifdef NDEBUG
    const bool debug = false;
#else
    const bool debug = true;
#endif
    const bool made = HeadlessEGLContext::Get().Create(api >= 3 ? 3 : 2, debug);
    if (!made)
        ONDRA_ERROR_FORMAT("Headless GLES display: %s", HeadlessEGLContext::Get().LastError());
    return made;
}

void HeadlessGLESPlatformServices::AcquireContext() {
    HeadlessEGLContext::Get().MakeCurrent();
}

void HeadlessGLESPlatformServices::ReleaseContext() {
    HeadlessEGLContext::Get().ReleaseCurrent();
}

ONDRA_DEFINE_SERVICE_SLOT(GLESPlatformServicesSlot, GLESPlatformServices,
                          HeadlessGLESPlatformServices)
