// The on-screen keyboard: one input (a single-line field in a tool bar above the keyboard, or a
// multi-line text view with its own tool bar) that follows the system keyboard's appearance,
// frame changes and disappearance, positions itself against the keyboard's frame, can hide for
// keyboards with a Return key, and tells the engine whether input is active, done or cancelled
// and what was typed. The host has no system keyboard: a stand-in of it comes up when the input
// becomes first responder and hides when it resigns, sending the did-show and will-hide
// notifications the system would, with a keyboard 216 points high across the bottom of the main
// view. Main thread only.
#pragma once

#include <string>

struct KeyboardRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const KeyboardRect&) const = default;
};

struct KeyboardShowParam {
    const char* text = nullptr;
    const char* placeholder = "";
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

// A view of the input: frame, visibility, place on screen, focus and text.
struct KeyboardInputView {
    KeyboardRect frame;
    bool hidden = true;
    bool onScreen = false;
    bool firstResponder = false;
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    bool secure = false;
    int returnKeyType = 0; // 0 default, 9 done
};

class KeyboardDelegate {
public:
    static KeyboardDelegate& Instance();
    static bool Exists();
    static void Initialize();
    // Drops the instance (tests).
    static void Destroy();

    void Show(const KeyboardShowParam& param);
    void ShowUI();
    void HideUI();
    void Hide();
    // Done, Cancel and Return.
    void TextInputDone() { Hide(); }
    void TextInputCancel();
    bool TextFieldShouldReturn();
    // The system keyboard's notifications, the frame in the main view's coordinates.
    void KeyboardDidShow(const KeyboardRect* frame);
    void KeyboardDidChangeFrame(const KeyboardRect* frame);
    void KeyboardWillHide();
    static void StartReorientation();
    static void FinishReorientation();

    std::string GetText() const;
    void SetText(const std::string& text);
    KeyboardRect QueryArea() const;
    bool IsInputViewStillEditing() const { return m_Input != nullptr && m_Input->firstResponder; }
    bool Active() const { return m_Active; }
    bool Done() const { return m_Done; }
    bool Canceled() const { return m_Canceled; }
    bool InputHidden() const { return m_InputHidden; }
    void UpdateInputHidden();

    // The views (tests read them).
    KeyboardInputView textView, textField, viewToolbar, fieldToolbar;
    // The status bar's height in points.
    float statusBarHeight = 0.0f;
    // The main view's bounds in points (the view handling sets them with the surface).
    static void SetMainViewSize(float width, float height);
    // The stand-in system keyboard's frame in the main view's coordinates.
    static KeyboardRect HostKeyboardFrame();

private:
    KeyboardDelegate();
    void SystemHideKeyboard();
    void PositionInput(const KeyboardRect& area);
    void ShouldHideInput(bool hide);
    KeyboardInputView* EditView() { return m_Multiline ? &textView : &fieldToolbar; }
    const KeyboardInputView* EditView() const { return m_Multiline ? &textView : &fieldToolbar; }

    KeyboardInputView* m_Input = nullptr;
    KeyboardRect m_Area;
    std::string m_InitialText;
    int m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
};

// Plain entries of the engine side.
void OndraKeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure,
                       bool alert, const char* text, const char* placeholder);
void OndraKeyboardHide();
void OndraKeyboardSetText(const char* text);
std::string OndraKeyboardGetText();
bool OndraKeyboardIsActive();
bool OndraKeyboardIsDone();
bool OndraKeyboardWasCanceled();
void OndraKeyboardSetInputHidden(bool hidden);
