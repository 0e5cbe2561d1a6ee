#include "Classes/WindowHost.h"

#include "Classes/DeviceInput.h"
#include "Classes/HeadlessGestures.h"
#include "Classes/HeadlessLayoutRecord.h"
#include "Classes/Ondra/GlesHelper.h"
#include "Classes/OndraAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ViewHandling.h"

#include "Device/DeviceProfile.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Input/InputManager.h"
#include "InputFeed/InputFeeder.h"
#include "Player/PlayerClock.h"
#include "UI/Widgets/UIControls.h"
#include "Utilities/CaptureImage.h"
#include "Window/DesktopWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

using Tarnwick::Platform::DesktopWindow;
using Tarnwick::Platform::WindowEvent;
using Tarnwick::Platform::WindowKey;

LetterboxRect FitLetterboxed(int screenWidth, int screenHeight, int drawableWidth,
                             int drawableHeight) {
    LetterboxRect rect;
    if (screenWidth <= 0 || screenHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return rect;
    rect.scale = std::min(float(drawableWidth) / float(screenWidth),
                          float(drawableHeight) / float(screenHeight));
    rect.width = std::round(float(screenWidth) * rect.scale);
    rect.height = std::round(float(screenHeight) * rect.scale);
    rect.x = std::floor((float(drawableWidth) - rect.width) / 2.0f);
    rect.y = std::floor((float(drawableHeight) - rect.height) / 2.0f);
    return rect;
}

void ScreenForWindow(int drawableWidth, int drawableHeight, bool landscape, int gameLong,
                     int gameShort, int& screenWidth, int& screenHeight) {
    int longSide = std::max(drawableWidth, drawableHeight);
    int shortSide = std::min(drawableWidth, drawableHeight);
    if (gameLong > 0 && gameShort > 0 && longSide > 0 && shortSide > 0) {
        // The side the drawable has too much of is cut to the game's aspect (the rest is the
        // letterbox's bars); integer arithmetic, so a drawable of the aspect stays whole.
        const long long across = static_cast<long long>(shortSide) * gameLong;
        const long long along = static_cast<long long>(longSide) * gameShort;
        if (along > across)
            longSide = static_cast<int>((across + gameShort / 2) / gameShort);
        else if (along < across)
            shortSide = static_cast<int>((along + gameLong / 2) / gameLong);
        longSide = std::max(longSide, 1);
        shortSide = std::max(shortSide, 1);
    }
    screenWidth = landscape ? longSide : shortSide;
    screenHeight = landscape ? shortSide : longSide;
}

namespace {

// The process's threads but the calling one, each as "NAME (ID)".
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

std::string ThreadName(const std::filesystem::path& task) {
    std::string name;
    if (std::FILE* file = std::fopen((task / "comm").c_str(), "r")) {
        char text[64] = {};
        if (std::fgets(text, sizeof text, file) != nullptr)
            name = text;
        std::fclose(file);
    }
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// The process's threads but this one, "name (id)" each. Under ThreadSanitizer its background
// thread, started with the process's first thread and carrying the process's name, is the
// sanitizer's, not the player's: the earliest such thread is left out.
std::vector<std::string> OtherThreads() {
    struct Task {
        long id;
        std::string name;
    };
    std::vector<Task> tasks;
    const long self = ::gettid();
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", code)) {
        const long id = std::strtol(entry.path().filename().c_str(), nullptr, 10);
        if (id != self)
            tasks.push_back({id, ThreadName(entry.path())});
    }
    std::sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.id < b.id; });
    if (kThreadSanitizer) {
        const std::string process = ThreadName("/proc/self/task/" + std::to_string(self));
        const auto sanitizer = std::find_if(tasks.begin(), tasks.end(),
                                            [&](const Task& t) { return t.name == process; });
        if (sanitizer != tasks.end())
            tasks.erase(sanitizer);
    }
    std::vector<std::string> threads;
    for (const Task& task : tasks)
        threads.push_back((task.name.empty() ? std::string("?") : task.name) + " (" +
                          std::to_string(task.id) + ")");
    return threads;
}

bool DebugContext() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

double NowSeconds() {
    return AbsoluteTimeToMilliseconds(GetAbsoluteTime()) / 1000.0;
}

// The window's context as the main context: the engine's rendering API selection asks for ES
// 3.0, then 2.0.
class WindowRenderingAPIFactory final : public RenderingAPIFactory {
public:
    WindowRenderingAPIFactory(DesktopWindow& window, bool vsync)
        : m_Window(window), m_Vsync(vsync) {}
    bool CreateGLESContext(int api) override {
        const int major = api >= 3 ? 3 : 2;
        std::string error;
        if (!m_Window.CreateContext(major, DebugContext(), m_Vsync, error)) {
            std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
            return false;
        }
        if (!HeadlessEGLContext::Get().AdoptCurrent(major, DebugContext())) {
            std::fprintf(stderr, "tarnwick: %s\n", HeadlessEGLContext::Get().LastError());
            return false;
        }
        std::printf("window: OpenGL ES %d.0, %s\n", major,
                    m_Window.HasVsync() ? "vsync"
                    : m_Vsync           ? "60 Hz display link"
                                        : "no vsync, 60 Hz display link");
        std::fflush(stdout);
        return true;
    }

private:
    DesktopWindow& m_Window;
    bool m_Vsync;
};

// One finger the mouse stands for. The window may report a press, its movements and its release
// within one frame, which the game would see as one touch that began and ended where it was
// lifted: they are fed a frame apart, oldest first, movements in a row as one to their last place.
struct Finger {
    struct Pending {
        int phase = kTouchBegan;
        Vector2f window{0.0f, 0.0f}; // in window pixels
        int taps = 1;
    };
    int id = 0;
    const char* name = "";
    bool down = false;       // as fed
    Vector2f at{0.0f, 0.0f}; // as fed, in the main view's points
    int taps = 1;
    std::deque<Pending> pending;
    bool willBeDown = false;     // once its pending phases are fed
    Vector2f window{0.0f, 0.0f}; // the last place given, in window pixels
};

class DesktopHostWindow final : public HostWindow {
public:
    DesktopHostWindow(std::unique_ptr<DesktopWindow> window, const HostOptions& options)
        : m_Window(std::move(window)), m_ShotPath(options.screenshotPath),
          m_ShotFrame(options.screenshotFrame), m_Vsync(options.windowVsync),
          m_GameLong(std::max(options.windowWidth, options.windowHeight)),
          m_GameShort(std::min(options.windowWidth, options.windowHeight)) {
        m_Fingers[0].id = 1;
        m_Fingers[0].name = "touch";
        m_Fingers[1].id = 2;
        m_Fingers[1].name = "second touch";
        m_Fingers[2].id = 3;
        m_Fingers[2].name = "wheel";
        // The drawn widgets once a touch's or the wheel's drag has ended and the list it moved
        // has settled, after the screen states' own records.
        if (!options.layoutPath.empty()) {
            std::error_code code;
            const std::filesystem::path path = std::filesystem::absolute(options.layoutPath, code);
            m_Layouts = std::make_unique<HeadlessLayoutRecord>(
                code ? options.layoutPath : path.lexically_normal().string(),
                options.screenshotPath.empty()
                    ? std::string("-")
                    : std::filesystem::path(options.screenshotPath).stem().string());
        }
    }

    // Last of the player's shut-down: the window's context, the window and SDL's video go, and
    // with them the threads they started (the renderer's, the input method's connection); then
    // the threads of the process still running, which should be none but this one.
    ~DesktopHostWindow() override {
        m_Window.reset();
        const std::vector<std::string> left = OtherThreads();
        std::string names;
        for (const std::string& name : left)
            names += (names.empty() ? "" : ", ") + name;
        std::printf("window: shut down, %s\n",
                    left.empty() ? "no other thread left" : ("threads left: " + names).c_str());
        std::fflush(stdout);
    }

    void Attach(HeadlessAppController& controller) override {
        m_Controller = &controller;
        controller.SetRenderingAPIFactory(
            std::make_unique<WindowRenderingAPIFactory>(*m_Window, m_Vsync));
        controller.GetDisplayManager().SetMainPresenter(
            [this](const OndraDisplaySurfaceGLES& surface) { Show(surface); });
        // The device's screen is the window's (the game turns it to its orientation).
        int width = 0, height = 0;
        m_Window->DrawableSize(width, height);
        Tarnwick::Platform::DeviceProfile profile = Tarnwick::Platform::GetDeviceProfile();
        profile.screenWidth = std::min(width, height);
        profile.screenHeight = std::max(width, height);
        Tarnwick::Platform::SetDeviceProfile(profile);
    }

    void Pump(HeadlessAppController& controller) override {
        m_Events.clear();
        m_Window->Poll(m_Events);
        for (const WindowEvent& event : m_Events)
            Handle(controller, event);
        // A phase of each finger a frame.
        if (controller.FramesRun() != m_FedFrame) {
            m_FedFrame = controller.FramesRun();
            for (Finger& finger : m_Fingers)
                FeedPending(finger);
            StepWheelDrag();
            RecordSettledLayout(controller.FramesRun(), false);
        }
        // Typed text only while a field takes it.
        const bool typing = KeyboardActive() || FocusedInput();
        if (typing != m_Typing) {
            m_Typing = typing;
            std::printf("window: %s\n", typing ? "typing into a text field" : "typing ended");
            std::fflush(stdout);
        }
        m_Window->SetTextInput(typing);
        ReportScreenSize();
    }

    bool Closed() const override { return m_Closed; }

private:
    void Handle(HeadlessAppController& controller, const WindowEvent& event) {
        switch (event.kind) {
        case WindowEvent::Kind::kClose:
            if (!m_Closed)
                std::printf("window: closed\n");
            m_Closed = true;
            if (InputManager* input = GetInputManagerPtr())
                input->m_ShouldQuit = true;
            break;
        case WindowEvent::Kind::kFocusLost:
            if (!m_Resigned && controller.IsStarted()) {
                m_Resigned = true;
                std::printf("window: focus lost, paused\n");
                controller.WillResignActive();
            }
            break;
        case WindowEvent::Kind::kFocusGained:
            if (m_Resigned) {
                m_Resigned = false;
                std::printf("window: focus back, resumed\n");
                controller.DidBecomeActive();
            }
            break;
        case WindowEvent::Kind::kResized:
            Resize(controller, event.width, event.height);
            break;
        case WindowEvent::Kind::kButtonDown:
            if (event.button == 1 && !m_Fingers[0].willBeDown) {
                Finger& finger = m_Fingers[0];
                // A press soon after the last, near it, counts on (a double tap).
                const double now = NowSeconds();
                const bool again = now - m_LastTapSeconds < 0.3 &&
                                   std::abs(event.x - m_LastTapAt.x) < 20.0f &&
                                   std::abs(event.y - m_LastTapAt.y) < 20.0f;
                m_Taps = again ? m_Taps + 1 : 1;
                Queue(finger, kTouchBegan, Vector2f(event.x, event.y), m_Taps);
            } else if (event.button == 3 && m_ControlHeld && !m_Fingers[1].willBeDown) {
                Queue(m_Fingers[1], kTouchBegan, Vector2f(event.x, event.y));
            }
            break;
        case WindowEvent::Kind::kButtonUp:
            if (event.button == 1 && m_Fingers[0].willBeDown) {
                Queue(m_Fingers[0], kTouchEnded, Vector2f(event.x, event.y));
                m_LastTapSeconds = NowSeconds();
                m_LastTapAt = Vector2f(event.x, event.y);
            }
            break;
        case WindowEvent::Kind::kMotion:
            m_Pointer = Vector2f(event.x, event.y);
            if (m_Fingers[0].willBeDown)
                Queue(m_Fingers[0], kTouchMoved, m_Pointer);
            break;
        case WindowEvent::Kind::kWheel:
            m_Pointer = Vector2f(event.x, event.y);
            // A notch drags the content a fixed distance: the finger moves the way the content
            // goes (the wheel turned away from the user shows what lies above).
            m_WheelPending.x += event.wheelX * -kWheelPixels;
            m_WheelPending.y += event.wheelY * kWheelPixels;
            break;
        case WindowEvent::Kind::kKeyDown:
            if (event.key == WindowKey::kControl)
                m_ControlHeld = true;
            else
                KeyDown(event);
            break;
        case WindowEvent::Kind::kKeyUp:
            if (event.key == WindowKey::kControl) {
                m_ControlHeld = false;
                if (m_Fingers[1].willBeDown)
                    Queue(m_Fingers[1], kTouchEnded, m_Fingers[1].window);
            }
            break;
        case WindowEvent::Kind::kText:
            TypeText(event.text);
            break;
        }
        std::fflush(stdout);
    }

    // Window pixels to the main view's points, through the letterbox and the rendering size.
    Vector2f ToTouchPoint(float x, float y) const {
        DisplayManager& displays = m_Controller->GetDisplayManager();
        const int screenWidth = displays.SystemWidth(), screenHeight = displays.SystemHeight();
        float sx = (x - m_Box.x) / (m_Box.scale > 0 ? m_Box.scale : 1.0f);
        float sy = (y - m_Box.y) / (m_Box.scale > 0 ? m_Box.scale : 1.0f);
        sx = std::clamp(sx, 0.0f, float(std::max(screenWidth - 1, 0)));
        sy = std::clamp(sy, 0.0f, float(std::max(screenHeight - 1, 0)));
        if (screenWidth > 0 && screenHeight > 0) {
            sx *= float(displays.RenderingWidth()) / float(screenWidth);
            sy *= float(displays.RenderingHeight()) / float(screenHeight);
        }
        return ScreenPixelToTouchViewPoint(sx, sy);
    }

    // A phase the window reported, to be fed in a frame of its own; a movement after a movement
    // not fed yet takes its place.
    void Queue(Finger& finger, int phase, Vector2f window, int taps = 0) {
        if (phase == kTouchMoved) {
            if (window.x == finger.window.x && window.y == finger.window.y)
                return;
            if (!finger.pending.empty() && finger.pending.back().phase == kTouchMoved) {
                finger.pending.back().window = window;
                finger.window = window;
                return;
            }
        }
        const int count = taps > 0                 ? taps
                          : finger.pending.empty() ? finger.taps
                                                   : finger.pending.back().taps;
        finger.pending.push_back({phase, window, count});
        finger.window = window;
        finger.willBeDown = phase != kTouchEnded && phase != kTouchCancelled;
    }

    void FeedPending(Finger& finger) {
        if (finger.pending.empty())
            return;
        const Finger::Pending next = finger.pending.front();
        finger.pending.pop_front();
        finger.taps = next.taps;
        Feed(finger, next.phase, next.window);
    }

    void Feed(Finger& finger, int phase, Vector2f window) {
        const Vector2f at = ToTouchPoint(window.x, window.y);
        std::printf("window: %s %s at %.0f,%.0f\n", finger.name,
                    phase == kTouchBegan   ? "began"
                    : phase == kTouchMoved ? "moved"
                                           : "ended",
                    window.x, window.y);
        std::fflush(stdout);
        if (phase == kTouchEnded && &finger != &m_Fingers[1])
            DidEndDrag(finger);
        PlatformTouch touch;
        touch.handle = &finger.id;
        touch.view = MainTouchView();
        touch.previousLocation = phase == kTouchBegan ? at : finger.at;
        touch.location = at;
        touch.previousLocationInMainView = touch.previousLocation;
        touch.locationInMainView = at;
        touch.phase = phase;
        touch.tapCount = finger.taps;
        touch.timestamp = NowSeconds();
        finger.at = at;
        finger.down = phase != kTouchEnded && phase != kTouchCancelled;
        std::vector<PlatformTouch> all{touch};
        for (Finger& other : m_Fingers)
            if (&other != &finger && other.down) {
                PlatformTouch still = touch;
                still.handle = &other.id;
                still.location = still.previousLocation = other.at;
                still.locationInMainView = still.previousLocationInMainView = other.at;
                still.phase = kTouchStationary;
                still.tapCount = other.taps;
                all.push_back(still);
            }
        Tarnwick::Platform::GetInputFeeder().FeedTouches({touch}, all);
    }

    // The wheel's drag: down at the pointer, a step a turn, up once the notches are used up.
    void StepWheelDrag() {
        Finger& finger = m_Fingers[2];
        const bool pending = m_WheelPending.x != 0.0f || m_WheelPending.y != 0.0f;
        if (!finger.down) {
            if (pending) {
                finger.taps = 1;
                m_WheelAt = m_Pointer;
                Feed(finger, kTouchBegan, m_WheelAt);
            }
            return;
        }
        if (!pending) {
            Feed(finger, kTouchEnded, m_WheelAt);
            return;
        }
        auto step = [](float& left) {
            const float taken = std::clamp(left, -kWheelStepPixels, kWheelStepPixels);
            left -= taken;
            return taken;
        };
        m_WheelAt.x += step(m_WheelPending.x);
        m_WheelAt.y += step(m_WheelPending.y);
        Feed(finger, kTouchMoved, m_WheelAt);
    }

    // With -layoutcheck: the drawn widgets of the screen as the drag left it, once what it moved
    // has settled (the screen states' settling time), as a state "window touch N" or "window
    // wheel N" (the Nth drag to end) of the run's records.
    void DidEndDrag(const Finger& finger) {
        if (!m_Layouts)
            return;
        RecordSettledLayout(m_Controller->FramesRun(), true);
        ++m_DragsEnded;
        m_RecordName = std::string("window ") + finger.name + " " + std::to_string(m_DragsEnded);
        m_Layouts->DidShow(m_RecordName);
        m_RecordFrame = m_Controller->FramesRun() + HeadlessLayoutRecord::kSettleFrames;
    }

    void RecordSettledLayout(int frame, bool now) {
        if (!m_Layouts || m_RecordFrame < 0 || (!now && frame < m_RecordFrame))
            return;
        m_Layouts->WillRunFrame(frame, true);
        m_RecordFrame = -1;
        std::printf("window: layout recorded: %s, frame %d\n", m_RecordName.c_str(), frame);
        std::fflush(stdout);
    }

    static bool KeyboardActive() {
        return KeyboardDelegate::Exists() && KeyboardDelegate::Instance().Active();
    }
    static ferrox::Ref<UIInput> FocusedInput() {
        ferrox::Ref<UIInput> input = UIInput::selection;
        return input && OndraEngine::IsAlive(input) ? input : ferrox::Ref<UIInput>();
    }

    void TypeText(const std::string& text) {
        if (KeyboardActive()) {
            KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
            keyboard.SetText(keyboard.GetText() + text);
            return;
        }
        ferrox::Ref<UIInput> input = FocusedInput();
        if (!input)
            return;
        std::u16string value(input->get_value()->View());
        value.append(ferrox::NewString(std::string_view(text))->View());
        input->set_value(ferrox::NewStringUtf16(value));
    }

    void KeyDown(const WindowEvent& event) {
        ferrox::Ref<UIInput> input = FocusedInput();
        switch (event.key) {
        case WindowKey::kEscape:
            if (event.repeat)
                return;
            if (const std::string did = PressBackKey(); did == "back" || did == "dialog")
                std::printf("window: %s\n", did == "back" ? "back" : "dialog closed");
            return;
        case WindowKey::kReturn:
            if (KeyboardActive()) {
                KeyboardDelegate::Instance().TextFieldShouldReturn();
            } else if (input) {
                input->Submit();
                if (OndraEngine::IsAlive(input))
                    input->set_isSelected(false);
            }
            return;
        case WindowKey::kBackspace:
            if (KeyboardActive()) {
                KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
                std::string text = keyboard.GetText();
                // The last character, continuation bytes and all.
                while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
                    text.pop_back();
                if (!text.empty())
                    text.pop_back();
                keyboard.SetText(text);
            } else if (input) {
                std::u16string value(input->get_value()->View());
                if (!value.empty()) {
                    const bool pair = value.size() >= 2 && value.back() >= 0xDC00 &&
                                      value.back() < 0xE000 && value[value.size() - 2] >= 0xD800 &&
                                      value[value.size() - 2] < 0xDC00;
                    value.erase(value.size() - (pair ? 2 : 1));
                    input->set_value(ferrox::NewStringUtf16(value));
                }
            }
            return;
        default:
            return;
        }
    }

    void Resize(HeadlessAppController& controller, int width, int height) {
        if (width <= 0 || height <= 0)
            return;
        const int orientation = controller.GetOndraView().ContentOrientation();
        const bool landscape = orientation == 3 || orientation == 4;
        int screenWidth = 0, screenHeight = 0;
        ScreenForWindow(width, height, landscape, m_GameLong, m_GameShort, screenWidth,
                        screenHeight);
        std::printf("window: %dx%d\n", width, height);
        Tarnwick::Platform::DeviceProfile profile = Tarnwick::Platform::GetDeviceProfile();
        profile.screenWidth = std::min(screenWidth, screenHeight);
        profile.screenHeight = std::max(screenWidth, screenHeight);
        Tarnwick::Platform::SetDeviceProfile(profile);
        const float scale = controller.GetOndraView().Scale();
        controller.LayoutMainView(float(screenWidth) / scale, float(screenHeight) / scale);
    }

    // The screen size the game reads, each time it changes.
    void ReportScreenSize() {
        const ScreenRecord& screen = GetScreenRecord();
        if (screen.systemWidth == m_ReportedWidth && screen.systemHeight == m_ReportedHeight)
            return;
        m_ReportedWidth = screen.systemWidth;
        m_ReportedHeight = screen.systemHeight;
        std::printf("window: screen %dx%d\n", screen.systemWidth, screen.systemHeight);
        std::fflush(stdout);
    }

    // The presented surface, scaled to fit the drawable and letterboxed, then swapped.
    void Show(const OndraDisplaySurfaceGLES& surface) {
        int width = 0, height = 0;
        m_Window->DrawableSize(width, height);
        m_Box = FitLetterboxed(surface.systemWidth, surface.systemHeight, width, height);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gGL.glDisable(GL_SCISSOR_TEST);
        gGL.glViewport(0, 0, width, height);
        // Only bars beside a letterboxed picture are cleared: a picture over the whole drawable
        // (the game's screen is the window's, as after every resize) is copied over what the
        // back buffer held, a clear of which cost the software renderer a tenth of the frame.
        const bool blit = gGL.glBlitFramebuffer != nullptr;
        if (blit && (m_Box.x > 0 || m_Box.y > 0 || int(m_Box.width) < width ||
                     int(m_Box.height) < height)) {
            gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            gGL.glClear(GL_COLOR_BUFFER_BIT);
        }
        if (blit) {
            const int x0 = int(m_Box.x);
            const int y0 = height - int(m_Box.y + m_Box.height); // from the bottom
            const bool exact = int(m_Box.width) == surface.systemWidth &&
                               int(m_Box.height) == surface.systemHeight;
            gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.systemFB);
            gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gGL.glBlitFramebuffer(0, 0, surface.systemWidth, surface.systemHeight, x0, y0,
                                  x0 + int(m_Box.width), y0 + int(m_Box.height),
                                  GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            // OpenGL ES 2.0 has no blit: the picture is copied into a texture and drawn over
            // the whole drawable (stretched, not letterboxed).
            CopyToTexture(surface);
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            DrawScaledTexture(m_CopyTexture, width, height);
            m_Box = LetterboxRect{0, 0, float(width), float(height),
                                  float(width) / float(std::max(surface.systemWidth, 1))};
        }
        const bool shotDue =
            !m_ShotPath.empty() && ((m_ShotFrame == 0 && m_Controller->IsLastFrame()) ||
                                    (m_ShotFrame > 0 && m_Controller->FramesRun() == m_ShotFrame));
        if (shotDue && !m_ShotTaken)
            WritePicture(width, height);
        m_Window->Present();
        if (IsGfxDevice())
            GetGfxDevice().InvalidateState();
    }

    void CopyToTexture(const OndraDisplaySurfaceGLES& surface) {
        if (m_CopyTexture == 0 || m_CopyWidth != surface.systemWidth ||
            m_CopyHeight != surface.systemHeight) {
            if (m_CopyTexture != 0)
                gGL.glDeleteTextures(1, &m_CopyTexture);
            gGL.glGenTextures(1, &m_CopyTexture);
            gGL.glBindTexture(GL_TEXTURE_2D, m_CopyTexture);
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface.systemWidth, surface.systemHeight,
                             0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            m_CopyWidth = surface.systemWidth;
            m_CopyHeight = surface.systemHeight;
        }
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB);
        gGL.glBindTexture(GL_TEXTURE_2D, m_CopyTexture);
        gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, surface.systemWidth,
                                surface.systemHeight);
    }

    // The window's own picture: its drawable as it is about to be shown.
    void WritePicture(int width, int height) {
        m_ShotTaken = true;
        CaptureImage image(width, height, CaptureImage::kRGBA32);
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.GetPixels());
        image.ConvertToRGB24();
        if (image.WriteToPNGFile(m_ShotPath))
            std::printf("window: picture %s\n", m_ShotPath.c_str());
        else
            std::fprintf(stderr, "tarnwick: the window's picture could not be written to %s\n",
                         m_ShotPath.c_str());
        std::fflush(stdout);
    }

    static constexpr float kWheelPixels = 60.0f;     // a notch's drag, in window pixels
    static constexpr float kWheelStepPixels = 20.0f; // the drag's step a frame

    std::unique_ptr<DesktopWindow> m_Window;
    HeadlessAppController* m_Controller = nullptr;
    std::vector<WindowEvent> m_Events;
    LetterboxRect m_Box;
    Finger m_Fingers[3]; // the left button, the second finger, the wheel's drag
    int m_FedFrame = -1; // the frame count when touches were last fed
    std::unique_ptr<HeadlessLayoutRecord> m_Layouts;
    int m_DragsEnded = 0;
    int m_RecordFrame = -1; // when the pending record is due
    std::string m_RecordName;
    Vector2f m_Pointer{0.0f, 0.0f};
    Vector2f m_WheelPending{0.0f, 0.0f};
    Vector2f m_WheelAt{0.0f, 0.0f};
    double m_LastTapSeconds = -1.0;
    int m_Taps = 1; // the left button's presses in a row
    Vector2f m_LastTapAt{0.0f, 0.0f};
    bool m_ControlHeld = false;
    bool m_Typing = false;
    bool m_Closed = false;
    bool m_Resigned = false;
    int m_ReportedWidth = -1, m_ReportedHeight = -1;
    std::string m_ShotPath;
    int m_ShotFrame = 0;
    bool m_Vsync = true;
    // The game's aspect, the window's first size: a resized window shows the game at it.
    int m_GameLong = 0, m_GameShort = 0;
    bool m_ShotTaken = false;
    unsigned m_CopyTexture = 0;
    int m_CopyWidth = 0, m_CopyHeight = 0;
};

} // namespace

std::unique_ptr<HostWindow> MakeDesktopHostWindow(const HostOptions& options, std::string& error) {
    std::unique_ptr<DesktopWindow> window =
        DesktopWindow::Open("Tarnwick", options.windowWidth, options.windowHeight, error);
    if (!window)
        return nullptr;
    HostOptions kept = options;
    if (!kept.screenshotPath.empty()) {
        std::error_code code;
        const std::filesystem::path shot = std::filesystem::absolute(kept.screenshotPath, code);
        if (!code)
            kept.screenshotPath = shot.lexically_normal().string();
    }
    return std::make_unique<DesktopHostWindow>(std::move(window), kept);
}
