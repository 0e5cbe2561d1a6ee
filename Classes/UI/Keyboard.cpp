/*
 * Drives the on-screen keyboard through one KeyboardDelegate, reached by the OndraKeyboard
 * functions at the end. Show fills the input view at once but posts ShowUI to the main run loop,
 * and ShowUI posts again for KeyboardDidShow, so the input is positioned two posted steps after
 * the request. Hiding runs straight through HideUI to SystemHideKeyboard. The wish to hide the
 * input field lives outside the delegate, so it can be set before one exists. No lock guards this
 * state.
 */
#include "Classes/UI/Keyboard.h"

#include "Classes/DeviceFacts.h"
#include "Classes/OndraPlayerControl.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"
#include "Input/TouchInput.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<KeyboardDelegate> g_Keyboard;
bool g_HideInputRequest = false;
// Set while the latest request has not yet been applied by UpdateInputHidden; the request itself
// keeps its value afterwards.
bool g_HideInputPending = false;
float g_MainViewWidth = 320.0f;
float g_MainViewHeight = 568.0f;
// The stand-in system keyboard is up (it sends will-hide only after it came up).
bool g_SystemKeyboardUp = false;

constexpr float kToolbarHeight = 48.0f;
constexpr float kHostKeyboardHeight = 216.0f;

} // namespace

KeyboardDelegate::KeyboardDelegate() {
    textField.frame.height = 30.0f;
    viewToolbar.frame.height = kToolbarHeight;
    viewToolbar.hidden = false;
    fieldToolbar.frame.height = kToolbarHeight;
    // Touches on the field's tool bar stay with the keyboard.
    GetTouchInput().SetTouchViewKind(&fieldToolbar, 0);
}

// Creates the delegate on first use, so functions that only ask a question check Exists first and
// do not bring one into being.
KeyboardDelegate& KeyboardDelegate::Instance() {
    if (!g_Keyboard)
        g_Keyboard.reset(new KeyboardDelegate());
    return *g_Keyboard;
}

bool KeyboardDelegate::Exists() {
    return g_Keyboard != nullptr;
}

void KeyboardDelegate::Initialize() {
    if (g_Keyboard) {
        PrintConsole("Assertion failure: %s\n",
                     "[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    Instance();
}

void KeyboardDelegate::Destroy() {
    // The touch input knows the tool bar by its address inside the delegate, so the entry has to
    // go before reset frees that memory.
    if (g_Keyboard)
        GetTouchInput().ClearTouchViewKind(&g_Keyboard->fieldToolbar);
    g_Keyboard.reset();
    g_HideInputRequest = g_HideInputPending = false;
    g_SystemKeyboardUp = false;
}

void KeyboardDelegate::SetMainViewSize(float width, float height) {
    g_MainViewWidth = width;
    g_MainViewHeight = height;
}

// Puts the keyboard along the bottom edge. With the initial 320 by 568 view its top is at 568 -
// 216 = 352.
KeyboardRect KeyboardDelegate::HostKeyboardFrame() {
    return {0.0f, g_MainViewHeight - kHostKeyboardHeight, g_MainViewWidth, kHostKeyboardHeight};
}

void KeyboardDelegate::Show(const KeyboardShowParam& param) {
    // Closing the earlier input must come first: Hide works on the old input view and sets m_Done,
    // which is cleared again further down.
    if (m_Active)
        Hide();
    m_InitialText = param.text != nullptr ? param.text : "";
    m_Multiline = param.multiline;
    m_KeyboardType = param.keyboardType;
    KeyboardInputView& input = m_Multiline ? textView : textField;
    if (!m_Multiline)
        input.placeholder = param.placeholder != nullptr ? param.placeholder : "";
    input.text = m_InitialText;
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secure = param.secure;
    input.keyboardAppearance = param.keyboardAppearance;
    m_Input = &input;
    // Reads m_KeyboardType, so the new type has to be stored before this call.
    ShouldHideInput(g_HideInputRequest);
    m_Done = m_Canceled = false;
    m_Active = true;
    // Not in the middle of the engine's frame: the first responder changes on the next turn.
    Tarnwick::Platform::GetMainRunLoop().Post([] {
        // The delegate may have been destroyed before the posted step runs, so the lambda captures
        // nothing and looks it up afresh.
        if (g_Keyboard)
            g_Keyboard->ShowUI();
    });
}

void KeyboardDelegate::ShowUI() {
    KeyboardInputView* edit = EditView();
    // The edit view enters the screen hidden; UpdateInputHidden decides whether it shows once
    // PositionInput has given it a place.
    edit->hidden = true;
    edit->onScreen = true;
    if (m_Input == nullptr)
        return;
    m_Input->firstResponder = true;
    // A first responder brings the system keyboard up; it tells of its frame on the next turn,
    // unless it went down again before.
    g_SystemKeyboardUp = true;
    Tarnwick::Platform::GetMainRunLoop().Post([] {
        if (g_Keyboard && g_SystemKeyboardUp && g_Keyboard->IsInputViewStillEditing()) {
            const KeyboardRect frame = HostKeyboardFrame();
            g_Keyboard->KeyboardDidShow(&frame);
        }
    });
}

void KeyboardDelegate::HideUI() {
    if (m_Input != nullptr)
        m_Input->firstResponder = false;
    KeyboardInputView* edit = EditView();
    edit->onScreen = false;
    edit->hidden = true;
    // Without a first responder the system keyboard goes down.
    if (g_SystemKeyboardUp) {
        // Lowered before the notice goes out, so a second HideUI does not report the same keyboard
        // going down again.
        g_SystemKeyboardUp = false;
        KeyboardWillHide();
    }
}

void KeyboardDelegate::Hide() {
    HideUI();
    m_Done = true;
}

// A cancelled input also ends up done, because Hide sets m_Done; GetText then gives back the text
// Show started with.
void KeyboardDelegate::TextInputCancel() {
    m_Canceled = true;
    Hide();
}

bool KeyboardDelegate::TextFieldShouldReturn() {
    Hide();
    return true;
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardRect* frame) {
    if (frame == nullptr || m_Input == nullptr)
        return;
    PositionInput(*frame);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const KeyboardRect* frame) {
    m_Active = true;
    const KeyboardRect area = frame != nullptr ? *frame : KeyboardRect();
    // A frame whose top is at or below the view's bottom edge counts as hidden: in a 568-high
    // view, y 568 hides and y 352 positions.
    if (area.y >= g_MainViewHeight)
        SystemHideKeyboard(); // the keyboard left the screen
    else
        PositionInput(area);
}

void KeyboardDelegate::KeyboardWillHide() {
    SystemHideKeyboard();
}

void KeyboardDelegate::SystemHideKeyboard() {
    m_Active = IsInputViewStillEditing();
    EditView()->hidden = true;
    m_Area = KeyboardRect();
}

// Places the input directly above the keyboard. For a 320-wide area at y 352 and a status bar of
// 20, the single-line bar sits at 352 - 48 - 20 = 284 and its field is 320 - 54 - 100 = 166 wide.
// A multi-line view above 300 DPI is 75 high and starts at 277.
void KeyboardDelegate::PositionInput(const KeyboardRect& area) {
    if (m_Multiline) {
        const float height = GetDeviceDPI() > 300.0f ? 75.0f : 100.0f;
        textView.frame = {0.0f, area.y - height, area.width, height};
    } else {
        // The trip through int drops any fraction of the status bar's height.
        const float status = static_cast<float>(static_cast<int>(statusBarHeight));
        fieldToolbar.frame = {0.0f, area.y - kToolbarHeight - status, area.width, kToolbarHeight};
        textField.frame.width = area.width - 54.0f - 100.0f;
    }
    m_Area = area;
    UpdateInputHidden();
}

void KeyboardDelegate::ShouldHideInput(bool hide) {
    // For types outside this list, such as 4, a hide request has no effect and the input stays
    // visible.
    const bool hasReturnKey = m_KeyboardType == 0 || m_KeyboardType == 1 || m_KeyboardType == 2 ||
                              m_KeyboardType == 3 || m_KeyboardType == 7;
    m_InputHidden = hide && hasReturnKey;
}

void KeyboardDelegate::UpdateInputHidden() {
    if (g_HideInputPending) {
        ShouldHideInput(g_HideInputRequest);
        g_HideInputPending = false;
    }
    textField.returnKeyType = m_InputHidden ? 9 : 0;
    // During a rotation the request and return key are still updated, but view visibility is left
    // alone.
    if (m_Rotating)
        return;
    if (m_Multiline)
        viewToolbar.hidden = m_InputHidden;
    EditView()->hidden = m_InputHidden;
}

void KeyboardDelegate::StartReorientation() {
    if (g_Keyboard && g_Keyboard->m_Active) {
        // HideUI is used instead of Hide so that the rotation does not mark the input as done.
        g_Keyboard->HideUI();
        // HideUI can clear m_Active through SystemHideKeyboard, so this separate flag is what
        // tells FinishReorientation to reopen the keyboard.
        g_Keyboard->m_Rotating = true;
    }
}

void KeyboardDelegate::FinishReorientation() {
    if (g_Keyboard && g_Keyboard->m_Rotating) {
        // ShowUI only posts the positioning step. m_Rotating is false again by the time that runs,
        // so UpdateInputHidden can restore visibility.
        g_Keyboard->ShowUI();
        g_Keyboard->m_Rotating = false;
    }
}

std::string KeyboardDelegate::GetText() const {
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? textView.text : textField.text;
}

void KeyboardDelegate::SetText(const std::string& text) {
    (m_Multiline ? textView : textField).text = text;
}

KeyboardRect KeyboardDelegate::QueryArea() const {
    const KeyboardInputView* edit = EditView();
    if (edit->hidden)
        return m_Area;
    // Takes the smallest rectangle around both. Keyboard {0, 352, 320, 216} with an edit frame {0,
    // 284, 320, 48} gives {0, 284, 320, 284}.
    const float x0 = std::min(m_Area.x, edit->frame.x), y0 = std::min(m_Area.y, edit->frame.y);
    const float x1 = std::max(m_Area.x + m_Area.width, edit->frame.x + edit->frame.width);
    const float y1 = std::max(m_Area.y + m_Area.height, edit->frame.y + edit->frame.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void OndraKeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure,
                       bool alert, const char* text, const char* placeholder) {
    KeyboardShowParam param;
    param.text = text;
    param.placeholder = placeholder != nullptr ? placeholder : "";
    // A type outside 0 to 7 falls back to 0, so 9 opens the same keyboard as 0.
    param.keyboardType = keyboardType >= 0 && keyboardType <= 7 ? keyboardType : 0;
    // The sense is reversed: autocorrection on is stored as 0 and off as 1.
    param.autocorrectionType = autocorrection ? 0 : 1;
    param.keyboardAppearance = alert ? 1 : 0;
    param.multiline = multiline;
    param.secure = secure;
    KeyboardDelegate::Instance().Show(param);
}

void OndraKeyboardHide() {
    if (KeyboardDelegate::Exists())
        KeyboardDelegate::Instance().Hide();
}

void OndraKeyboardSetText(const char* text) {
    // Works before any Show by creating the delegate, but a later Show overwrites the text of the
    // input view it opens.
    KeyboardDelegate::Instance().SetText(text != nullptr ? text : "");
}

std::string OndraKeyboardGetText() {
    return KeyboardDelegate::Exists() ? KeyboardDelegate::Instance().GetText() : std::string();
}

bool OndraKeyboardIsActive() {
    return KeyboardDelegate::Exists() && KeyboardDelegate::Instance().Active();
}

bool OndraKeyboardIsDone() {
    return KeyboardDelegate::Exists() && KeyboardDelegate::Instance().Done();
}

bool OndraKeyboardWasCanceled() {
    return KeyboardDelegate::Exists() && KeyboardDelegate::Instance().Canceled();
}

void OndraKeyboardSetInputHidden(bool hidden) {
    g_HideInputRequest = hidden;
    // Both flags are set before the call below, which reads them. With no active keyboard the
    // request waits: Show reads it, and the next positioning clears the pending mark.
    g_HideInputPending = true;
    if (KeyboardDelegate::Exists() && KeyboardDelegate::Instance().Active())
        KeyboardDelegate::Instance().UpdateInputHidden();
}
