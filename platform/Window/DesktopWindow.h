// Platform stand-in: a desktop window for the player (an SDL2 window on X11 or Wayland). Its
// OpenGL ES context is made through EGL and is current on the main thread; its input and life
// cycle come out as plain event records, read once per frame. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

// Key codes the host acts on; other keys arrive as kOther with their name.
enum class WindowKey { kOther, kEscape, kReturn, kBackspace, kControl };

struct WindowEvent {
    enum class Kind {
        kButtonDown, // button 1 left, 2 middle, 3 right
        kButtonUp,
        kMotion,
        kWheel,   // wheelX, wheelY in notches (positive: away from the user, to the right)
        kKeyDown, // key, keyName
        kKeyUp,
        kText,        // text: UTF-8 typed
        kClose,       // the window's close button (or the session asked to quit)
        kFocusLost,   // keyboard focus went to another window, or the window was minimised
        kFocusGained, // back
        kResized,     // width, height: the new drawable size in pixels
    };
    Kind kind = Kind::kMotion;
    // Seconds since the window opened, from the event system's clock.
    double seconds = 0;
    // Pointer position in drawable pixels, from the top left.
    float x = 0, y = 0;
    int button = 0;
    float wheelX = 0, wheelY = 0;
    WindowKey key = WindowKey::kOther;
    std::string keyName;
    bool repeat = false;
    std::string text;
    int width = 0, height = 0;
};

class DesktopWindow {
public:
    // Opens a window of the given drawable size in pixels (resizable), without a context yet.
    // Null, with the reason in `error`, when there is no display or no window can be made.
    static std::unique_ptr<DesktopWindow> Open(const std::string& title, int width, int height,
                                               std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Makes the window's OpenGL ES context of the major version (3 or 2) through EGL and makes
    // it current with the window's surface; asks for vsync unless `vsync` is false (then the swap
    // never waits). False (and why) when the driver has none of that version. A second call with
    // another version replaces the context.
    bool CreateContext(int majorVersion, bool debug, bool vsync, std::string& error);
    int ContextMajorVersion() const { return m_Major; }
    // The swap waits for the display's refresh.
    bool HasVsync() const { return m_Vsync; }
    // The drawable's size in pixels.
    void DrawableSize(int& width, int& height) const;
    // Resizes the window (the system may refuse; a kResized event follows when it changed).
    void SetSize(int width, int height);
    // Text input on or off (the system's input method; key events come either way).
    void SetTextInput(bool on);
    // Every event since the last call, oldest first.
    void Poll(std::vector<WindowEvent>& events);
    // Shows the drawable's back buffer.
    void Present();
    // Seconds since the window opened.
    double Seconds() const;

private:
    DesktopWindow() = default;
    void* m_Window = nullptr;
    void* m_Context = nullptr;
    int m_Major = 0;
    bool m_Vsync = false;
    bool m_TextInput = false;
};

} // namespace Tarnwick::Platform
