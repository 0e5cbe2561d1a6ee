// OndraEngine.GUI: the immediate-mode controls with explicit rectangles (labels, boxes,
// buttons, the repeat button, sliders, scrollbars, windows) and the GUI-wide values (skin,
// background colour, changed, enabled). OndraEngine.SliderHandler and OndraEngine.SliderState
// carry the slider and scrollbar-thumb behaviour.
#pragma once

#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/corlib/System/Collections/Generic/Queue.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <string_view>

namespace OndraEngine {

// GUI/WindowFunction: draws a window's contents, given the window ID.
using WindowFunction = System::Action<std::int32_t>;

// A forward declaration is enough, as the class is used here only as a pointer parameter.
class TextEditor;

// GUI/ScrollViewState: what a scroll view keeps between calls, under its control ID.
#define ONDRA_SCROLLVIEWSTATE_FIELDS(F)                                                            \
    F(Rect, position, ferrox::kFieldPublic)                                                        \
    F(Rect, visibleRect, ferrox::kFieldPublic)                                                     \
    F(Rect, viewRect, ferrox::kFieldPublic)                                                        \
    F(Vector2, scrollPosition, ferrox::kFieldPublic)                                               \
    F(bool, apply, ferrox::kFieldPublic)

class ScrollViewState : public System::Object {
    FERROX_CLASS(ScrollViewState, System::Object)
public:
    // Expands the list above into members; GUI.cpp expands the same list to register them.
    ONDRA_SCROLLVIEWSTATE_FIELDS(FERROX_DECLARE_FIELD)
    ScrollViewState() = default;
    void Ctor() {}
};

using ScrollViewStack = System::Collections::Generic::Stack<ferrox::Ref<ScrollViewState>>;

// String hash of the control hints: h = h * 31 + c over UTF-16 units, 32-bit wrap, from 0.
constexpr std::int32_t GUIHintHash(std::u16string_view name) {
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be. For
    // "Box" the steps are 66, 66 * 31 + 111 = 2157 and 2157 * 31 + 120 = 66987.
    std::uint32_t h = 0;
    for (char16_t c : name)
        h = h * 31u + static_cast<std::uint32_t>(c);
    // Sums of 2^31 and above come out negative, so a hint may be any 32-bit value.
    return static_cast<std::int32_t>(h);
}

// All members are static, so skin, repeat timing and trough side are shared by every control.
// Controls keep no object of their own: each is called again for every event and is recognised by
// its control ID.
class GUI : public System::Object {
    FERROX_CLASS(GUI, System::Object)
public:
    GUI() = default;

    static ferrox::Ref<GUISkin> get_skin();
    static void set_skin(GUISkin* value);
    static Color get_backgroundColor();
    static void set_backgroundColor(Color value);
    // Sliders set this flag on a drag step, on a press in the trough and on a page step, but not
    // when the thumb is merely grabbed. Nothing in GUI.cpp clears it; callers do so with
    // set_changed(false).
    static bool get_changed();
    static void set_changed(bool value);
    static bool get_enabled();
    static void set_enabled(bool value);
    static bool get_usePageScrollbars();
    static void InternalRepaintEditorWindow();

    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    // Claims a control ID on every event, so it should not be skipped on some events and called on
    // others.
    static void Box(Rect position, GUIContent* content, GUIStyle* style);
    static bool Button(Rect position, System::String* text);
    static bool Button(Rect position, GUIContent* content);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    // True on each Repaint while held inside, so callers that want steps have to add their own
    // timing.
    static bool DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style,
                               FocusType focusType);
    // Returns the value to use from now on. The caller stores it and passes it back on the next
    // event; the slider does not remember it.
    static float Slider(Rect position, float value, float size, float start, float end,
                        GUIStyle* slider, GUIStyle* thumb, bool horiz, std::int32_t id);
    // The style's name selects the thumb and button styles from the current skin, so all three
    // have to exist there under the derived names.
    static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                     float rightValue, GUIStyle* style);
    static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                   float bottomValue, GUIStyle* style);
    // The ends may be given in either order; size is in the same units as value and is kept free
    // at the upper limit.
    static float Scroller(Rect position, float value, float size, float leftValue, float rightValue,
                          GUIStyle* slider, GUIStyle* thumb, GUIStyle* leftButton,
                          GUIStyle* rightButton, bool horiz);
    // scrollerID is the owning scroller's ID, not the button's, and is used to recognise the first
    // step of a press.
    static bool ScrollerRepeatButton(std::int32_t scrollerID, Rect rect, GUIStyle* style);
    // Needs a current skin, as the window style is read from it, and returns the rectangle given
    // back by the native call.
    static Rect Window(std::int32_t id, Rect clientRect, WindowFunction* func,
                       System::String* text);
    static Rect ModalWindow(std::int32_t id, Rect clientRect, WindowFunction* func,
                            System::String* text);
    // Run by the native window code, by name, once per window and event.
    static void CallWindowDelegate(WindowFunction* func, std::int32_t id, GUISkin* _skin,
                                   std::int32_t forceRect, float width, float height,
                                   GUIStyle* style);

    // The text field (GUITextField.cpp): edits content.text through the on-screen keyboard.
    static void DoTextField(Rect position, std::int32_t id, GUIContent* content, bool multiline,
                            std::int32_t maxLength, GUIStyle* style, System::String* secureText,
                            char16_t maskChar);
    static void HandleTextFieldEventForTouchscreen(Rect position, std::int32_t id,
                                                   GUIContent* content, bool multiline,
                                                   std::int32_t maxLength, GUIStyle* style,
                                                   System::String* secureText, char16_t maskChar,
                                                   TextEditor* editor);
    static ferrox::StringRef PasswordFieldGetStrToShow(System::String* password, char16_t maskChar);

    // Scroll views (GUIScrollView.cpp).
    static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                   bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                                   GUIStyle* background);
    static void EndScrollView(bool handleScrollWheel);
    static ferrox::Ref<ScrollViewStack> ScrollViewStates();

    static void DoLabel(Rect position, GUIContent* content, void* style);
    static bool DoButton(Rect position, GUIContent* content, void* style);
    static Rect DoWindow(std::int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title,
                         GUIStyle* style, GUISkin* skin, bool forceRectOnLayout);
    // The native window manager's call, its client rectangle passed by reference.
    static Rect INTERNAL_CALL_DoWindow(std::int32_t id, Rect& clientRect, WindowFunction* func,
                                       GUIContent* title, GUIStyle* style, GUISkin* skin,
                                       bool forceRectOnLayout);
    static Rect DoModalWindow(std::int32_t id, Rect clientRect, WindowFunction* func,
                              GUIContent* content, GUIStyle* style, GUISkin* skin);

    // The wall clock in 100-ns ticks that repeat steps are timed by; tests install their own.
    using Clock = std::int64_t (*)();
    // Ticks from the installed clock. Deadlines such as nextScrollStepTime are only comparable
    // with this value.
    static std::int64_t Now();
    static void SetClock(Clock clock);

    // In value units per button step, applied before clamping, so the last step towards an end may
    // be shorter.
    static inline float scrollStepSize = 10;
    // The scroller whose button is being held, or 0 for none.
    static inline std::int32_t scrollControlID = 0;
    static inline std::int32_t hotTextField = -1;
    // Null until set_skin has run, so code that reads it directly has to test it.
    static inline ferrox::Ref<GUISkin> s_Skin;
    // The control hints, fixed before any script runs.
    static inline std::int32_t boxHash = GUIHintHash(u"Box");
    static inline std::int32_t repeatButtonHash = GUIHintHash(u"repeatButton");
    // Used by Scroller for its ID; Slider itself takes an ID from its caller.
    static inline std::int32_t sliderHash = GUIHintHash(u"Slider");
    static inline std::int32_t scrollviewHash = GUIHintHash(u"scrollView");
    // The earliest tick at which a held scroll button or trough may step again. Both uses share it
    // and write a new deadline with each step.
    static inline std::int64_t nextScrollStepTime = 0;
    // The side of the thumb on which a paging press began: 1 beyond its near edge, -1 before it,
    // and 0 when the press is not paging.
    static inline std::int32_t scrollTroughSide = 0;
    static inline ferrox::Ref<ScrollViewStack> s_ScrollViewStates;
};

// dragStartPos is in pixels from the trough's leading edge and dragStartValue in value units; the
// latter may lie outside the slider's limits. Both have meaning only while isDragging is set.
#define ONDRA_SLIDERSTATE_FIELDS(F)                                                                \
    F(float, dragStartPos, ferrox::kFieldPublic)                                                   \
    F(float, dragStartValue, ferrox::kFieldPublic)                                                 \
    F(bool, isDragging, ferrox::kFieldPublic)

// Holds a drag between events under the slider's control ID, since a SliderHandler is gone after
// one call.
class SliderState : public System::Object {
    FERROX_CLASS(SliderState, System::Object)
public:
    ONDRA_SLIDERSTATE_FIELDS(FERROX_DECLARE_FIELD)
    SliderState() = default;
    void Ctor() {}
};

// One slider call's values (a value type in scripts; a plain C++ helper here).
class SliderHandler {
public:
    SliderHandler(Rect position, float currentValue, float size, float start, float end,
                  GUIStyle* slider, GUIStyle* thumb, bool horiz, std::int32_t id);
    // The one entry point, meant to be called once per handler; it returns the new value or the
    // one passed in.
    float Handle();

private:
    float OnMouseDown();
    float OnMouseDrag();
    float OnMouseUp();
    float OnRepaint();
    float MinValue() const;
    float MaxValue() const;
    float Clamp(float value) const;
    float ClampedCurrentValue() const { return Clamp(m_CurrentValue); }
    // An exact comparison, because only a range of exactly 0 would make the scale a division by
    // zero.
    bool IsEmptySlider() const { return m_Start == m_End; }
    float ThumbSize();
    float ValuesPerPixel();
    float MousePosition();
    // Requires a current event, which Handle makes sure of.
    Vector2 Pointer();
    Rect ThumbRect();
    Rect ThumbSelectionRect();
    float PageUpMovementBound();
    std::int32_t CurrentScrollTroughSide();
    float PageMovementValue();
    float ValueForCurrentMousePosition();
    // A distance along the axis in value units (0 when the trough leaves the thumb no room).
    float PixelsToValues(float pixels);
    bool SupportsPageMovements();
    ferrox::Ref<SliderState> State();
    void StartDraggingWithValue(float dragStartValue);

    // The whole trough including the style's padding, in the coordinates of the event's mouse
    // position.
    Rect m_Position;
    float m_CurrentValue;
    float m_Size;
    // May be greater than m_End, which reverses the direction. Code that needs an ordered range
    // uses MinValue and MaxValue.
    float m_Start;
    float m_End;
    // Plain pointers without ownership: the caller keeps both styles alive during the call. Either
    // may be null, in which case Handle returns the value unchanged.
    GUIStyle* m_Slider;
    GUIStyle* m_Thumb;
    bool m_Horiz;
    // Compared with the hot control and used as the key of the SliderState, so it has to stay the
    // same from press to release.
    std::int32_t m_Id;
};

} // namespace OndraEngine
