// OnScreenLog: collects the lines of one named logger for an on-screen window. Lines may be
// logged on any thread; they wait in a locked buffer until the next Update moves them to the
// shown list, which keeps at most MaxMessageCount lines. The window itself is drawn with the
// immediate-mode GUI by whatever host calls WindowProc (the behaviour draws nothing by itself).
#pragma once

#include "Foundation/Logging/Handlers.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferrox {
class Image;
}
namespace OndraEngine {
class GUIStyle;
}
namespace Vorn::Diagnostics {
class Logger;
}

namespace Vorn::Tarnwick::DiagnosticsHooks {

class OnScreenLog;
using OnScreenLogVisibilityChanged = System::Action<ferrox::Ref<OnScreenLog>, bool>;
using MouseDeltaSource = System::Func<OndraEngine::Vector2>;

// The single list of the managed fields. It is expanded once in the class to declare them and once
// in the class description to record them, so a new field is added here and given its start value
// in the constructor.
#define VORN_ONSCREENLOG_FIELDS(F)                                                                 \
    F(bool, visible, ferrox::kFieldPrivate)                                                        \
    F(OndraEngine::Rect, logButtonRect, ferrox::kFieldPrivate)                                     \
    F(OndraEngine::Rect, windowRect, ferrox::kFieldPrivate)                                        \
    F(bool, showOpenButton, ferrox::kFieldPrivate)                                                 \
    F(bool, showControlButtons, ferrox::kFieldPrivate)                                             \
    F(OndraEngine::Vector2, closeButtonSize, ferrox::kFieldPrivate)                                \
    F(bool, autoScroll, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, maxMessageCount, ferrox::kFieldPrivate)                                        \
    F(ferrox::StringRef, attachToLogger, ferrox::kFieldPrivate)                                    \
    F(bool, dontDestroy, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<OndraEngine::GUIStyle>, messageLabelStyle, ferrox::kFieldPrivate)                \
    F(OndraEngine::Vector2, scroll, ferrox::kFieldPrivate)                                         \
    F(std::int32_t, id, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::DiagnosticsHooks::MouseDeltaSource>, mouseDeltaDelegate,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::DiagnosticsHooks::OnScreenLogVisibilityChanged>,               \
      OnVisibilityChanged, ferrox::kFieldPrivate)

// Three stages hold a line: m_LogBuffer while it waits, m_Messages while it is shown, and the GUI
// label made from it on each drawing pass. Just the first is locked, so Messages, the setters and
// the GUI methods belong on the main thread.
class OnScreenLog final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(OnScreenLog, OndraEngine::FerroxBehaviour)
public:
    // Awake adds a running count to this to give each log its own window id.
    static constexpr std::int32_t kFirstWindowId = 3000001;

    // Feeds the log it was made for until Detach; safe against the log going away first.
    class OnScreenLogHandler final : public Diagnostics::HandlerBase {
    public:
        explicit OnScreenLogHandler(OnScreenLog* log) : m_Log(log) {}
        void Emit(const Diagnostics::LogRecord& record) override;
        void Detach();

    private:
        // Guards m_Log and is held during the whole delivery, so Detach can't return while a line
        // is on its way into the log.
        std::mutex m_Mutex;
        // Not owned; null after Detach, which makes Emit drop its records.
        OnScreenLog* m_Log;
    };

    VORN_ONSCREENLOG_FIELDS(FERROX_DECLARE_FIELD)
    OnScreenLog();
    // Detaches the handler too, for a log that is destroyed without OnDestroy having run.
    ~OnScreenLog() override;

    // Safe from any thread: the line waits for the next Update.
    void Log(ferrox::StringRef text);
    // Takes m_BufferMutex, so it must not be called by code that already holds it.
    void LogLine(std::string text);

    bool get_Visible() { return visible; }
    // Tells the listeners, but just when the value really changes.
    void set_Visible(bool value);
    OndraEngine::Rect get_ButtonRect() { return logButtonRect; }
    void set_ButtonRect(OndraEngine::Rect value) { logButtonRect = value; }
    OndraEngine::Rect get_WindowRect() { return windowRect; }
    // Expects fractions of the screen, not pixels: DrawControlButtons scales them with
    // CalcAbsoluteRect.
    void set_WindowRect(OndraEngine::Rect value) { windowRect = value; }
    bool get_ShowOpenButton() { return showOpenButton; }
    void set_ShowOpenButton(bool value) { showOpenButton = value; }
    bool get_ShowControlButtons() { return showControlButtons; }
    void set_ShowControlButtons(bool value) { showControlButtons = value; }
    OndraEngine::Vector2 get_CloseButtonSize() { return closeButtonSize; }
    void set_CloseButtonSize(OndraEngine::Vector2 value) { closeButtonSize = value; }
    bool get_AutoScroll() { return autoScroll; }
    void set_AutoScroll(bool value) { autoScroll = value; }
    std::int32_t get_MaxMessageCount() { return maxMessageCount; }
    // Nothing is trimmed here; a lower limit takes effect at the next Update.
    void set_MaxMessageCount(std::int32_t value) { maxMessageCount = value; }
    ferrox::StringRef get_AttachToLogger() { return attachToLogger; }
    // Before Awake this keeps the name for later; afterwards it moves the handler to the named
    // logger at once.
    void set_AttachToLogger(ferrox::StringRef name);
    bool get_DontDestroy() { return dontDestroy; }
    void set_DontDestroy(bool value) { dontDestroy = value; }

    void add_OnVisibilityChanged(ferrox::Ref<OnScreenLogVisibilityChanged> value);
    void remove_OnVisibilityChanged(ferrox::Ref<OnScreenLogVisibilityChanged> value);

    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    void InitializeGUI();
    // Must be called during GUI processing; the id passed in is ignored.
    void WindowProc(std::int32_t windowId);
    void DrawControlButtons();
    OndraEngine::Rect CalcAbsoluteRect(OndraEngine::Rect fractions);

    // The shown lines, oldest first (main thread).
    const std::vector<std::string>& Messages() const { return m_Messages; }
    // Null before Awake and again after OnDestroy, even though the name in attachToLogger remains.
    Diagnostics::Logger* LoggerAttachedTo() const { return m_LoggerAttachedTo; }
    // Logs that are already awake keep their ids, so a log woken after this may repeat one of
    // them.
    static void ResetWindowIdsForTests() { s_UniqueId = 0; }

private:
    void DetachHandler();

    // Guards m_LogBuffer alone.
    std::mutex m_BufferMutex;
    std::vector<std::string> m_LogBuffer;
    // Oldest first; filled and trimmed by Update, and read without a lock.
    std::vector<std::string> m_Messages;
    // Created by Awake; null means that no logger can be attached yet. Shared ownership lets the
    // handler outlive this log while a logger is still using it.
    std::shared_ptr<OnScreenLogHandler> m_Handler;
    // Not owned; kept so that the handler can be removed from the right logger later.
    Diagnostics::Logger* m_LoggerAttachedTo = nullptr;
    // Counts the logs woken so far. It is changed without a lock, so Awake has to stay on one
    // thread.
    static inline std::int32_t s_UniqueId = 0;
};

void RegisterOnScreenLogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::DiagnosticsHooks
