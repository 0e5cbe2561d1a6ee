#include "Classes/WindowHost.h"

#include "Classes/DeviceInput.h"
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
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Widgets/UIControls.h"
#include "Utilities/CaptureImage.h"
#include "Window/DesktopWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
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

void ScreenForWindow(int drawableWidth, int drawableHeight, bool landscape, int& screenWidth,
                     int& screenHeight) {
    const int longSide = std::max(drawableWidth, drawableHeight);
    const int shortSide = std::min(drawableWidth, drawableHeight);
    screenWidth = landscape ? longSide : shortSide;
    screenHeight = landscape ? shortSide : longSide;
}

namespace {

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

// One finger the mouse stands for.
struct Finger {
    int id = 0;
    bool down = false;
    Vector2f at{0.0f, 0.0f};
    int taps = 1;
};

class DesktopHostWindow final : public HostWindow {
public:
    DesktopHostWindow(std::unique_ptr<DesktopWindow> window, const HostOptions& options)
        : m_Window(std::move(window)), m_ShotPath(options.screenshotPath),
          m_ShotFrame(options.screenshotFrame), m_Vsync(options.windowVsync) {
        m_Fingers[0].id = 1;
        m_Fingers[1].id = 2;
        m_Fingers[2].id = 3;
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
        StepWheelDrag();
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
            if (event.button == 1) {
                Finger& finger = m_Fingers[0];
                const Vector2f at = ToTouchPoint(event.x, event.y);
                // A press soon after the last, near it, counts on (a double tap).
                const double now = NowSeconds();
                const bool again = now - m_LastTapSeconds < 0.3 &&
                                   std::abs(at.x - m_LastTapAt.x) < 20.0f &&
                                   std::abs(at.y - m_LastTapAt.y) < 20.0f;
                finger.taps = again ? finger.taps + 1 : 1;
                Feed(finger, kTouchBegan, at);
            } else if (event.button == 3 && m_ControlHeld && !m_Fingers[1].down) {
                Feed(m_Fingers[1], kTouchBegan, ToTouchPoint(event.x, event.y));
            }
            break;
        case WindowEvent::Kind::kButtonUp:
            if (event.button == 1 && m_Fingers[0].down) {
                Finger& finger = m_Fingers[0];
                Feed(finger, kTouchEnded, ToTouchPoint(event.x, event.y));
                m_LastTapSeconds = NowSeconds();
                m_LastTapAt = finger.at;
            }
            break;
        case WindowEvent::Kind::kMotion:
            m_Pointer = Vector2f(event.x, event.y);
            if (m_Fingers[0].down) {
                const Vector2f at = ToTouchPoint(event.x, event.y);
                if (at.x != m_Fingers[0].at.x || at.y != m_Fingers[0].at.y)
                    Feed(m_Fingers[0], kTouchMoved, at);
            }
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
                if (m_Fingers[1].down)
                    Feed(m_Fingers[1], kTouchEnded, m_Fingers[1].at);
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

    void Feed(Finger& finger, int phase, Vector2f at) {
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
                Feed(finger, kTouchBegan, ToTouchPoint(m_Pointer.x, m_Pointer.y));
                m_WheelAt = m_Pointer;
            }
            return;
        }
        if (!pending) {
            Feed(finger, kTouchEnded, finger.at);
            return;
        }
        auto step = [](float& left) {
            const float taken = std::clamp(left, -kWheelStepPixels, kWheelStepPixels);
            left -= taken;
            return taken;
        };
        m_WheelAt.x += step(m_WheelPending.x);
        m_WheelAt.y += step(m_WheelPending.y);
        Feed(finger, kTouchMoved, ToTouchPoint(m_WheelAt.x, m_WheelAt.y));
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
            if (KeyboardActive()) {
                KeyboardDelegate::Instance().TextInputCancel();
            } else if (input) {
                input->set_isSelected(false);
            } else {
                namespace Runner = Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner;
                if (Runner::Run("NavigateBack") == Runner::RunResult::Ran)
                    std::printf("window: back\n");
            }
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
        ScreenForWindow(width, height, landscape, screenWidth, screenHeight);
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
        gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT);
        if (gGL.glBlitFramebuffer != nullptr) {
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
    Vector2f m_Pointer{0.0f, 0.0f};
    Vector2f m_WheelPending{0.0f, 0.0f};
    Vector2f m_WheelAt{0.0f, 0.0f};
    double m_LastTapSeconds = -1.0;
    Vector2f m_LastTapAt{0.0f, 0.0f};
    bool m_ControlHeld = false;
    bool m_Typing = false;
    bool m_Closed = false;
    bool m_Resigned = false;
    int m_ReportedWidth = -1, m_ReportedHeight = -1;
    std::string m_ShotPath;
    int m_ShotFrame = 0;
    bool m_Vsync = true;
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
