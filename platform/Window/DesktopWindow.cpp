/*
 * Opens one SDL window, gives it an OpenGL ES context and turns SDL's events into WindowEvent
 * records. Open sets the hints, starts the video subsystem and makes the window; CreateContext
 * comes after it and can be called again for another version; then each frame calls Poll, draws
 * and calls Present. Pointer positions and drawable sizes leave this code in pixels, whatever
 * units SDL reports. The destructor undoes the steps in reverse.
 */
#include "Window/DesktopWindow.h"

#include <SDL.h>
#include <utility>

namespace Tarnwick::Platform {

namespace {

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// The back key counts as escape, and the keypad's enter and both control keys count as one key
// each with their counterparts, so the host need not tell them apart.
WindowKey KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return WindowKey::kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return WindowKey::kReturn;
    case SDLK_BACKSPACE:
        return WindowKey::kBackspace;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return WindowKey::kControl;
    default:
        return WindowKey::kOther;
    }
}

} // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, int width, int height,
                                                   std::string& error) {
    // The context comes from EGL, also on X11 (where SDL would otherwise ask GLX), so that the
    // engine's EGL-side calls see the same display and context.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // A touch screen's events stay touches; the mouse is turned into touches by the host.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The player's own quit path runs on the close event; signals stay the process's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // The engine draws into its own framebuffers; the window's only takes the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The attributes above must be set before this call, as the window's pixel format is chosen
    // from them. The context's version is left to CreateContext, which lets it change while the
    // window stays.
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        error = std::string("the window could not be made: ") + SDL_GetError();
        // No DesktopWindow exists yet whose destructor could stop the subsystem, so it is done by
        // hand, after the error text has been read.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> made(new DesktopWindow());
    made->m_Window = window;
    // Typed text only while a text field wants it.
    SDL_StopTextInput();
    return made;
}

// The context goes first, released from the window before it is deleted, then the window, then SDL
// as a whole. SDL_Quit ends every SDL subsystem, so other code in the process must be done with
// SDL by then.
DesktopWindow::~DesktopWindow() {
    if (m_Context != nullptr) {
        SDL_GL_MakeCurrent(AsWindow(m_Window), nullptr);
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window != nullptr)
        SDL_DestroyWindow(AsWindow(m_Window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool DesktopWindow::CreateContext(int majorVersion, bool debug, bool vsync, std::string& error) {
    // For the same version the context is kept, along with the debug and vsync settings it was
    // made with, and is just made current again.
    if (m_Context != nullptr && m_Major == majorVersion)
        return SDL_GL_MakeCurrent(AsWindow(m_Window), m_Context) == 0;
    // The old context is gone before the new one is tried. If that fails the window has none, and
    // ContextMajorVersion gives 0.
    if (m_Context != nullptr) {
        SDL_GL_MakeCurrent(AsWindow(m_Window), nullptr);
        SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
        m_Major = 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext context = SDL_GL_CreateContext(AsWindow(m_Window));
    if (context == nullptr) {
        error = std::string("no OpenGL ES ") + std::to_string(majorVersion) +
                ".0 context for the window: " + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(AsWindow(m_Window), context) != 0) {
        error = std::string("the window's context is not current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        return false;
    }
    m_Context = context;
    m_Major = majorVersion;
    // SDL_GL_SetSwapInterval returns 0 on success, so m_Vsync is true when a wait was asked for
    // and the driver agreed. Without vsync the comma expression sets interval 0 and yields false.
    m_Vsync = vsync ? SDL_GL_SetSwapInterval(1) == 0 : (SDL_GL_SetSwapInterval(0), false);
    return true;
}

void DesktopWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(AsWindow(m_Window), &width, &height);
}

void DesktopWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(AsWindow(m_Window), width, height);
}

void DesktopWindow::SetTextInput(bool on) {
    // Open stopped text input, which matches the initial false of m_TextInput; without that, a
    // first call with false would return here and leave it on.
    if (on == m_TextInput)
        return;
    m_TextInput = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

double DesktopWindow::Seconds() const {
    return double(SDL_GetTicks64()) / 1000.0;
}

void DesktopWindow::Poll(std::vector<WindowEvent>& events) {
    // Pointer positions come in window units; the drawable may be larger (a high-density
    // screen).
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(AsWindow(m_Window), &windowWidth, &windowHeight);
    DrawableSize(drawableWidth, drawableHeight);
    // With a window of 800 units and a drawable of 1600 pixels sx is 2, so a click at x 100 is
    // reported at 200. A window of zero size gets a factor of 1 instead of a division by zero.
    const float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        WindowEvent out;
        out.seconds = double(event.common.timestamp) / 1000.0;
        switch (event.type) {
        // SDL sends a quit event when its last window is closed, so one click can give two kClose
        // records.
        case SDL_QUIT:
            out.kind = WindowEvent::Kind::kClose;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.kind = WindowEvent::Kind::kClose;
                break;
            // Minimising can take the focus as well, so kFocusLost may come twice in a row; the
            // same holds for the way back.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                out.kind = WindowEvent::Kind::kFocusLost;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                out.kind = WindowEvent::Kind::kFocusGained;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.kind = WindowEvent::Kind::kResized;
                DrawableSize(out.width, out.height);
                break;
            default:
                // This continue belongs to the while loop, not the switch: the event is dropped
                // without a record.
                continue;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::kButtonDown
                                                         : WindowEvent::Kind::kButtonUp;
            out.button = event.button.button;
            out.x = float(event.button.x) * sx;
            out.y = float(event.button.y) * sy;
            break;
        case SDL_MOUSEMOTION:
            out.kind = WindowEvent::Kind::kMotion;
            out.x = float(event.motion.x) * sx;
            out.y = float(event.motion.y) * sy;
            break;
        case SDL_MOUSEWHEEL: {
            out.kind = WindowEvent::Kind::kWheel;
            // A flipped wheel reports the opposite signs; turning them back keeps positive as away
            // from the user.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.wheelX = event.wheel.preciseX * flip;
            out.wheelY = event.wheel.preciseY * flip;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            out.x = float(x) * sx;
            out.y = float(y) * sy;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind =
                event.type == SDL_KEYDOWN ? WindowEvent::Kind::kKeyDown : WindowEvent::Kind::kKeyUp;
            out.key = KeyOf(event.key.keysym.sym);
            out.keyName = SDL_GetKeyName(event.key.keysym.sym);
            out.repeat = event.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            out.kind = WindowEvent::Kind::kText;
            out.text = event.text.text;
            break;
        default:
            continue;
        }
        events.push_back(std::move(out));
    }
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(AsWindow(m_Window));
}

} // namespace Tarnwick::Platform
