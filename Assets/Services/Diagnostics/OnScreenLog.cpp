/*
 * Carries log records from a logger to a scrolling window. The attached handler formats a record
 * on the logging thread and appends it to a mutex-guarded buffer; Update moves that buffer into
 * the shown list and trims it, and WindowProc draws the list. Awake has to run before a logger can
 * be attached, because it creates the handler. OnDestroy and the destructor both cut the link to
 * the logger, and the handler's own mutex keeps a late record from reaching a log that is gone.
 */
#include "Services/Diagnostics/OnScreenLog.h"

#include "Foundation/Logging/Logger.h"
#include "Foundation/Logging/Logging.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Math/RectOffset.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::DiagnosticsHooks {

namespace {

using OndraEngine::Rect;
using OndraEngine::Vector2;

// Without a current GUI event there is no movement to report, so the delta is zero.
Vector2 GuiEventDelta() {
    ferrox::Ref<OndraEngine::Event> current = OndraEngine::Event::get_current();
    return current ? current->get_delta() : Vector2(0, 0);
}

// Touch devices: the first touch's movement, y pointing up as the GUI's does not.
Vector2 TouchDelta() {
    if (OndraEngine::Input::get_touchCount() == 0)
        return Vector2(0, 0);
    Vector2 delta = OndraEngine::Input::GetTouch(0).deltaPosition();
    // A finger moving up by 10 arrives as +10 and leaves as -10, so WindowProc can treat both
    // sources alike.
    return Vector2(delta.x, -delta.y);
}

// Platforms not listed here get the touch source in Awake.
bool UsesMouse(OndraEngine::RuntimePlatform platform) {
    return platform == OndraEngine::RuntimePlatform::OSXEditor ||
           platform == OndraEngine::RuntimePlatform::WindowsPlayer ||
           platform == OndraEngine::RuntimePlatform::WindowsEditor;
}

std::string Utf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : "";
}

} // namespace

FERROX_DESCRIBE(OnScreenLog) {
    // Expands the header's field list, so the recorded fields can't drift from the declared ones.
    VORN_ONSCREENLOG_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Log);
    FERROX_METHOD(builder, get_Visible);
    FERROX_METHOD(builder, set_Visible);
    FERROX_METHOD(builder, get_ButtonRect);
    FERROX_METHOD(builder, set_ButtonRect);
    FERROX_METHOD(builder, get_WindowRect);
    FERROX_METHOD(builder, set_WindowRect);
    FERROX_METHOD(builder, get_ShowOpenButton);
    FERROX_METHOD(builder, set_ShowOpenButton);
    FERROX_METHOD(builder, get_ShowControlButtons);
    FERROX_METHOD(builder, set_ShowControlButtons);
    FERROX_METHOD(builder, get_CloseButtonSize);
    FERROX_METHOD(builder, set_CloseButtonSize);
    FERROX_METHOD(builder, get_AutoScroll);
    FERROX_METHOD(builder, set_AutoScroll);
    FERROX_METHOD(builder, get_MaxMessageCount);
    FERROX_METHOD(builder, set_MaxMessageCount);
    FERROX_METHOD(builder, get_AttachToLogger);
    FERROX_METHOD(builder, set_AttachToLogger);
    FERROX_METHOD(builder, get_DontDestroy);
    FERROX_METHOD(builder, set_DontDestroy);
    FERROX_METHOD(builder, add_OnVisibilityChanged);
    FERROX_METHOD(builder, remove_OnVisibilityChanged);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnDestroy);
    FERROX_METHOD(builder, InitializeGUI);
    FERROX_METHOD(builder, WindowProc);
    FERROX_METHOD(builder, DrawControlButtons);
    FERROX_METHOD(builder, CalcAbsoluteRect);
}

void OnScreenLog::OnScreenLogHandler::Emit(const Diagnostics::LogRecord& record) {
    // Formatted before the lock is taken, so threads logging at once wait for each other just
    // during the hand-over.
    std::string text = Format(record);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // m_Mutex stays held while LogLine takes m_BufferMutex. Code that holds the buffer mutex must
    // not call into the handler, or the two locks could deadlock.
    if (m_Log)
        m_Log->LogLine(std::move(text));
}

// Waits for an Emit in progress; once this returns, a later Emit finds null and drops its record.
void OnScreenLog::OnScreenLogHandler::Detach() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Log = nullptr;
}

// windowRect is in fractions of the screen: full width, from 70 percent down to the bottom edge.
OnScreenLog::OnScreenLog()
    : visible(false), logButtonRect(0, 0, 0.1f, 0.1f), windowRect(0, 0.7f, 1, 0.3f),
      showOpenButton(true), showControlButtons(true), closeButtonSize(40, 40), autoScroll(true),
      maxMessageCount(100), attachToLogger(ferrox::NewString("")), dontDestroy(false), scroll(0, 0),
      id(0) {}

OnScreenLog::~OnScreenLog() {
    DetachHandler();
}

void OnScreenLog::Log(ferrox::StringRef text) {
    LogLine(Utf8(text));
}

void OnScreenLog::LogLine(std::string text) {
    std::lock_guard<std::mutex> lock(m_BufferMutex);
    m_LogBuffer.push_back(std::move(text));
}

void OnScreenLog::set_Visible(bool value) {
    if (visible == value)
        return;
    // Stored before the listeners run, so they read the new value, and a listener that sets the
    // same value again returns early instead of recursing.
    visible = value;
    if (ferrox::Ref<OnScreenLogVisibilityChanged> listeners = OnVisibilityChanged)
        listeners->Invoke(ferrox::Ref<OnScreenLog>(this), value);
}

void OnScreenLog::set_AttachToLogger(ferrox::StringRef name) {
    if (!m_Handler) {
        // Before Awake: the name is kept and Awake attaches.
        attachToLogger = name ? name : ferrox::NewString("");
        return;
    }
    Diagnostics::Logger* logger = Diagnostics::Logging::GetLogger(Utf8(name));
    // Already on this logger: the handler isn't added a second time, and the stored name stays as
    // it was.
    if (logger == m_LoggerAttachedTo)
        return;
    // Added to the new logger before leaving the old one, so there is no moment in which the
    // handler is attached to neither.
    logger->AddHandler(m_Handler);
    if (m_LoggerAttachedTo)
        m_LoggerAttachedTo->RemoveHandler(m_Handler);
    m_LoggerAttachedTo = logger;
    attachToLogger = name ? name : ferrox::NewString("");
}

void OnScreenLog::add_OnVisibilityChanged(ferrox::Ref<OnScreenLogVisibilityChanged> value) {
    // Combine hands back the resulting delegate, so it has to be assigned; the same goes for
    // Remove.
    OnVisibilityChanged = ferrox::corlib::Combine(OnVisibilityChanged, value);
}
void OnScreenLog::remove_OnVisibilityChanged(ferrox::Ref<OnScreenLogVisibilityChanged> value) {
    OnVisibilityChanged = ferrox::corlib::Remove(OnVisibilityChanged, value);
}

void OnScreenLog::Awake() {
    // The first log to wake gets 3000001, the next 3000002, so their windows don't share an id.
    id = s_UniqueId + kFirstWindowId;
    ++s_UniqueId;
    // Clears just the shown list; lines logged before Awake are still in m_LogBuffer and appear
    // with the next Update.
    m_Messages.clear();
    m_Messages.reserve(maxMessageCount > 0 ? static_cast<std::size_t>(maxMessageCount) : 0);
    // Must come before set_AttachToLogger, which without a handler would merely store the name.
    m_Handler = std::make_shared<OnScreenLogHandler>(this);
    set_AttachToLogger(attachToLogger);
    if (UsesMouse(OndraEngine::Application::get_platform()))
        mouseDeltaDelegate = MouseDeltaSource::Static(&GuiEventDelta);
    else
        mouseDeltaDelegate = MouseDeltaSource::Static(&TouchDelta);
}

// The flag is read here once, so setting dontDestroy later has no effect on the object.
void OnScreenLog::Start() {
    if (dontDestroy)
        OndraEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
}

void OnScreenLog::Update() {
    {
        // The lock covers the move alone. Trimming below needs none, because logging threads don't
        // touch m_Messages.
        std::lock_guard<std::mutex> lock(m_BufferMutex);
        for (std::string& line : m_LogBuffer)
            m_Messages.push_back(std::move(line));
        m_LogBuffer.clear();
    }
    // A negative limit counts as 0, as the cast would otherwise turn it into a huge size. With a
    // limit of 100 and 103 lines, the erase drops the 3 oldest; with a limit below 2 the whole
    // list is emptied.
    if (m_Messages.size() > static_cast<std::size_t>(std::max(maxMessageCount, 0))) {
        if (maxMessageCount < 2)
            m_Messages.clear();
        else
            m_Messages.erase(m_Messages.begin(),
                             m_Messages.end() - static_cast<std::ptrdiff_t>(maxMessageCount));
    }
}

// May run twice, from OnDestroy and then from the destructor: by then the logger pointer is null,
// and Detach merely clears its pointer again.
void OnScreenLog::DetachHandler() {
    if (!m_Handler)
        return;
    // Detached first, so a record that arrives before RemoveHandler is done gets dropped instead
    // of reaching a dying log.
    m_Handler->Detach();
    if (m_LoggerAttachedTo)
        m_LoggerAttachedTo->RemoveHandler(m_Handler);
    m_LoggerAttachedTo = nullptr;
}

void OnScreenLog::OnDestroy() {
    DetachHandler();
}

// Called from WindowProc when no style exists yet, so the skin is read while the GUI is being
// drawn.
void OnScreenLog::InitializeGUI() {
    ferrox::Ref<OndraEngine::GUIStyle> style =
        OndraEngine::GUIStyle::New(OndraEngine::GUI::get_skin()->get_label().Get());
    // Lines follow each other closely.
    for (const ferrox::Ref<OndraEngine::RectOffset>& offset :
         {style->get_border(), style->get_margin(), style->get_padding()}) {
        offset->set_top(0);
        offset->set_bottom(0);
    }
    messageLabelStyle = style;
}

void OnScreenLog::WindowProc(std::int32_t) {
    ferrox::Ref<OndraEngine::Event> current = OndraEngine::Event::get_current();
    if (current && current->get_type() == OndraEngine::EventType::MouseDrag) {
        Vector2 delta = mouseDeltaDelegate ? mouseDeltaDelegate->Invoke() : Vector2(0, 0);
        // Dragging moves the content along with the pointer, five times as far: a delta of 4
        // lowers scroll.y by 20.
        scroll.y += -5.0f * delta.y;
        current->Use();
        // Left on, auto-scroll would jump back to the end at the next event and undo the drag.
        autoScroll = false;
    } else if (autoScroll) {
        // A position far beyond the list's end keeps the newest lines in view, as they are drawn
        // last.
        scroll.y = 2147483648.0f;
    }
    if (!messageLabelStyle)
        InitializeGUI();
    // The returned position is stored, so the next pass starts from what the view made of the
    // request.
    scroll = OndraEngine::GUILayout::BeginScrollView(scroll, {});
    for (const std::string& line : m_Messages)
        OndraEngine::GUILayout::Label(ferrox::NewString(line).Get(), messageLabelStyle.Get(), {});
    OndraEngine::GUILayout::EndScrollView();
    if (showControlButtons)
        DrawControlButtons();
}

// On a 1000 by 500 screen the default window (0, 0.7, 1, 0.3) becomes (0, 350, 1000, 150).
Rect OnScreenLog::CalcAbsoluteRect(Rect fractions) {
    const float width = static_cast<float>(OndraEngine::Screen::get_width());
    const float height = static_cast<float>(OndraEngine::Screen::get_height());
    return Rect(fractions.x() * width, fractions.y() * height, fractions.width() * width,
                fractions.height() * height);
}

void OnScreenLog::DrawControlButtons() {
    const Rect window = CalcAbsoluteRect(windowRect);
    ferrox::Ref<OndraEngine::GUISkin> skin = OndraEngine::GUI::get_skin();
    ferrox::Ref<OndraEngine::GUIStyle> frame = skin->get_window();
    ferrox::Ref<OndraEngine::GUIStyle> slider = skin->get_verticalSlider();
    // Works from the window's right edge inward, leaving room for the frame and the scroll bar.
    // With a width of 1000, insets adding up to 30 and 40-wide buttons, "X" starts at 930 and "AS"
    // at 930 - 40 - 8 = 882.
    const float x = window.width() - static_cast<float>(frame->get_border()->right()) -
                    static_cast<float>(frame->get_margin()->right()) - slider->get_fixedWidth() -
                    static_cast<float>(slider->get_margin()->left()) -
                    static_cast<float>(slider->get_margin()->right()) -
                    static_cast<float>(slider->get_border()->left()) -
                    static_cast<float>(slider->get_border()->right()) - closeButtonSize.x;
    const OndraEngine::Color previous = OndraEngine::GUI::get_backgroundColor();
    OndraEngine::GUI::set_backgroundColor(OndraEngine::Color::red());
    if (OndraEngine::GUI::Button(Rect(x, 2, closeButtonSize.x, closeButtonSize.y),
                                 ferrox::NewString("X").Get()))
        set_Visible(false);
    // Also ends the red of the close button; yellow marks auto-scroll as on.
    OndraEngine::GUI::set_backgroundColor(autoScroll ? OndraEngine::Color::yellow() : previous);
    if (OndraEngine::GUI::Button(
            Rect(x - closeButtonSize.x - 8, 2, closeButtonSize.x, closeButtonSize.y),
            ferrox::NewString("AS").Get()))
        autoScroll = !autoScroll;
    // The background colour is shared GUI state, so whatever is drawn afterwards would be tinted
    // without this.
    OndraEngine::GUI::set_backgroundColor(previous);
}

void RegisterOnScreenLogClasses(ferrox::Image& image) {
    ferrox::RegisterClass<OnScreenLog>(image, "");
}

} // namespace Vorn::Tarnwick::DiagnosticsHooks
