// OndraEngine.GUI, SliderHandler and SliderState.
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/IMGUIChecks.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/IMGUIBindings.h"
#include "engine-api/IMGUI/TextEditor.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

namespace OndraEngine {

using IMGUIChecks::RaiseNullReference;
using IMGUIChecks::StyleOrRaise;

namespace {
// Ticks are 100 ns long, so 10000 of them make a millisecond. The 250 ms delay used below is 250 *
// 10000 = 2,500,000 ticks, and the 30 ms one is 300,000.
constexpr std::int64_t kTicksPerMillisecond = 10000;

// Wrapped in a plain function so that its address fits GUI::Clock and a test clock can take its
// place.
std::int64_t WallClock() {
    return System::DateTime::Now().Ticks();
}
// Starts at WallClock and is written only by SetClock, which never stores null, so Now can call
// through it without a check.
GUI::Clock g_Clock = &WallClock;

} // namespace

// ScrollerRepeatButton and the slider's paging both read time through here, so one installed clock
// drives every repeat step in this code.
std::int64_t GUI::Now() {
    return g_Clock();
}

// Passing null puts the wall clock back, which is how a test undoes its own clock.
// nextScrollStepTime is not reset here, so a deadline taken from the previous clock stays in force
// after the change.
void GUI::SetClock(Clock clock) {
    g_Clock = clock != nullptr ? clock : &WallClock;
}

// CheckOnGUI runs before the field is read. The result can be null while no skin has been set,
// which is why the scrollbars and windows below test it before use.
ferrox::Ref<GUISkin> GUI::get_skin() {
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

// Stores the skin that later controls read from s_Skin and makes it current. The Ref is taken
// before the liveness test, so the object is held for the whole call.
void GUI::set_skin(GUISkin* value) {
    GUIUtility::CheckOnGUI();
    ferrox::Ref<GUISkin> skin(value);
    // A value that fails IsAlive, null included, is swapped for the default skin, so
    // set_skin(nullptr) means "back to the default" rather than "no skin".
    if (!IsAlive(skin))
        skin = GUIUtility::GetDefaultSkin();
    s_Skin = skin;
    // The default skin may itself be null, so this second test is still needed after the swap.
    if (skin != nullptr)
        skin->MakeCurrent();
}

Color GUI::get_backgroundColor() {
    // The call object is constant-initialised, so it needs no run-time set-up or order between
    // static objects. The string names the script signature that the native side is looked up by
    // and has to match it exactly, parameter types included. The other wrappers follow the same
    // pattern.
    static constinit ferrox::InternalCall<decltype(GUI_INTERNAL_get_backgroundColor)> s_Call{
        "OndraEngine.GUI::INTERNAL_get_backgroundColor(OndraEngine.Color&)"};
    // The colour comes back through a pointer, so the local gives the native side somewhere to
    // write and has a defined content beforehand.
    Color value(0, 0, 0, 0);
    s_Call(&value);
    return value;
}

void GUI::set_backgroundColor(Color value) {
    static constinit ferrox::InternalCall<decltype(GUI_INTERNAL_set_backgroundColor)> s_Call{
        "OndraEngine.GUI::INTERNAL_set_backgroundColor(OndraEngine.Color&)"};
    s_Call(&value);
}

bool GUI::get_changed() {
    static constinit ferrox::InternalCall<decltype(GUI_get_changed)> s_Call{
        "OndraEngine.GUI::get_changed()"};
    return s_Call();
}

void GUI::set_changed(bool value) {
    static constinit ferrox::InternalCall<decltype(GUI_set_changed)> s_Call{
        "OndraEngine.GUI::set_changed(System.Boolean)"};
    // The flag crosses to native code as an integer, so true is sent as 1 and false as 0.
    s_Call(value ? 1 : 0);
}

bool GUI::get_enabled() {
    static constinit ferrox::InternalCall<decltype(GUI_get_enabled)> s_Call{
        "OndraEngine.GUI::get_enabled()"};
    return s_Call();
}

void GUI::set_enabled(bool value) {
    static constinit ferrox::InternalCall<decltype(GUI_set_enabled)> s_Call{
        "OndraEngine.GUI::set_enabled(System.Boolean)"};
    s_Call(value ? 1 : 0);
}

bool GUI::get_usePageScrollbars() {
    static constinit ferrox::InternalCall<decltype(GUI_get_usePageScrollbars)> s_Call{
        "OndraEngine.GUI::get_usePageScrollbars()"};
    return s_Call();
}

void GUI::InternalRepaintEditorWindow() {
    static constinit ferrox::InternalCall<decltype(GUI_InternalRepaintEditorWindow)> s_Call{
        "OndraEngine.GUI::InternalRepaintEditorWindow()"};
    s_Call();
}

void GUI::DoLabel(Rect position, GUIContent* content, void* style) {
    static constinit ferrox::InternalCall<decltype(GUI_INTERNAL_CALL_DoLabel)> s_Call{
        "OndraEngine.GUI::INTERNAL_CALL_DoLabel(OndraEngine.Rect&,OndraEngine.GUIContent,"
        "System.IntPtr)"};
    // The address passed is that of this function's own copy of the rectangle, so nothing done
    // through it can reach the caller's variable.
    s_Call(&position, content, style);
}

bool GUI::DoButton(Rect position, GUIContent* content, void* style) {
    static constinit ferrox::InternalCall<decltype(GUI_INTERNAL_CALL_DoButton)> s_Call{
        "OndraEngine.GUI::INTERNAL_CALL_DoButton(OndraEngine.Rect&,OndraEngine.GUIContent,"
        "System.IntPtr)"};
    return s_Call(&position, content, style);
}

// The native call wants the style's native pointer, not the script object, so the style goes
// through StyleOrRaise before m_Ptr is read.
void GUI::Label(Rect position, GUIContent* content, GUIStyle* style) {
    DoLabel(position, content, StyleOrRaise(style).m_Ptr);
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style) {
    GUIUtility::CheckOnGUI();
    // The ID is taken on every event, not just on Repaint. Control IDs depend on the sequence of
    // requests, so skipping one on some events would shift the IDs of the controls that follow.
    const std::int32_t id = GUIUtility::GetControlID(boxHash, FocusType::Passive);
    GUIStyle& drawn = StyleOrRaise(style);
    ferrox::Ref<Event> current = Event::get_current();
    // Drawing happens only on Repaint; on other events, or with no current event, a box does
    // nothing beyond claiming its ID.
    if (current != nullptr && current->get_type() == EventType::Repaint)
        drawn.Draw(position, content, id);
}

bool GUI::Button(Rect position, System::String* text) {
    return Button(position, GUIContent::Temp(text).Get());
}

// Takes the button style from the current skin. The skin has to be tested first because its
// m_button field is read here, before the three-argument overload looks at the style.
bool GUI::Button(Rect position, GUIContent* content) {
    if (s_Skin == nullptr)
        RaiseNullReference();
    return Button(position, content, s_Skin->m_button.Get());
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style) {
    return DoButton(position, content, StyleOrRaise(style).m_Ptr);
}

// Reports true for as long as the button is held with the pointer inside, once per Repaint, and
// once more on a release inside. The press itself reports false, so a caller sees its first true
// on the Repaint that follows. ScrollerRepeatButton turns this stream into timed steps.
bool GUI::DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focusType) {
    GUIUtility::CheckOnGUI();
    const std::int32_t id = GUIUtility::GetControlID(repeatButtonHash, focusType, position);
    ferrox::Ref<Event> current = Event::get_current();
    if (current == nullptr)
        RaiseNullReference();
    switch (current->GetTypeForControl(id)) {
    case EventType::MouseDown:
        if (position.Contains(current->get_mousePosition())) {
            // Becoming the hot control ties the later MouseUp and Repaint events to this button,
            // even after the pointer has left its rectangle.
            GUIUtility::set_hotControl(id);
            current->Use();
        }
        return false;
    case EventType::MouseUp:
        if (GUIUtility::get_hotControl() == id) {
            // Hot control is given up wherever the release happens; only the return value depends
            // on the pointer being inside. Leaving it set would keep the button held on later
            // repaints.
            GUIUtility::set_hotControl(0);
            current->Use();
            return position.Contains(current->get_mousePosition());
        }
        return false;
    case EventType::Repaint:
        StyleOrRaise(style).Draw(position, content, id);
        return GUIUtility::get_hotControl() == id &&
               position.Contains(current->get_mousePosition());
    default:
        return false;
    }
}

// The caller supplies the control ID, because Scroller needs the same one for its repeat buttons.
// The handler lives for this one call, and what must last between events is kept in SliderState.
float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider,
                  GUIStyle* thumb, bool horiz, std::int32_t id) {
    GUIUtility::CheckOnGUI();
    return SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
}

float GUI::HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                               float rightValue, GUIStyle* style) {
    ferrox::Ref<GUISkin> skin = get_skin();
    if (skin == nullptr)
        RaiseNullReference();
    ferrox::StringRef name = StyleOrRaise(style).get_name();
    // Part styles are found by name: a style called "bar" leads to "barthumb", "barleftbutton" and
    // "barrightbutton". Renaming a scrollbar style in a skin therefore means renaming its three
    // parts too.
    auto styleNamed = [&](const char* suffix) {
        return skin->GetStyle(
            System::Strings::Concat(name.Get(), ferrox::NewString(suffix).Get()).Get());
    };
    ferrox::Ref<GUIStyle> thumb = styleNamed("thumb");
    ferrox::Ref<GUIStyle> left = styleNamed("leftbutton");
    ferrox::Ref<GUIStyle> right = styleNamed("rightbutton");
    return Scroller(position, value, size, leftValue, rightValue, style, thumb.Get(), left.Get(),
                    right.Get(), true);
}

float GUI::VerticalScrollbar(Rect position, float value, float size, float topValue,
                             float bottomValue, GUIStyle* style) {
    ferrox::Ref<GUISkin> skin = get_skin();
    if (skin == nullptr)
        RaiseNullReference();
    ferrox::StringRef name = StyleOrRaise(style).get_name();
    // Same lookup as the horizontal bar, but the end buttons use the suffixes "upbutton" and
    // "downbutton".
    auto styleNamed = [&](const char* suffix) {
        return skin->GetStyle(
            System::Strings::Concat(name.Get(), ferrox::NewString(suffix).Get()).Get());
    };
    ferrox::Ref<GUIStyle> thumb = styleNamed("thumb");
    ferrox::Ref<GUIStyle> up = styleNamed("upbutton");
    ferrox::Ref<GUIStyle> down = styleNamed("downbutton");
    return Scroller(position, value, size, topValue, bottomValue, style, thumb.Get(), up.Get(),
                    down.Get(), false);
}

// Lays out one button at each end with the slider trough between them, runs the slider first, then
// lets the buttons move its result, and clamps last. The returned value is the one to pass in on
// the next event.
float GUI::Scroller(Rect position, float value, float size, float leftValue, float rightValue,
                    GUIStyle* slider, GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton,
                    bool horiz) {
    GUIUtility::CheckOnGUI();
    // This ID serves the slider and also tells ScrollerRepeatButton which scroller is repeating.
    // The two buttons claim IDs of their own inside DoRepeatButton.
    const std::int32_t id = GUIUtility::GetControlID(sliderHash, FocusType::Passive, position);
    GUIStyle& minStyle = StyleOrRaise(leftButton);
    GUIStyle& maxStyle = StyleOrRaise(rightButton);
    Rect trough, minButton, maxButton;
    const float x = position.x(), y = position.y(), w = position.width(), h = position.height();
    if (horiz) {
        const float lw = minStyle.get_fixedWidth(), rw = maxStyle.get_fixedWidth();
        // The buttons' fixed widths are cut from the ends: with x = 0, w = 200 and two 16-pixel
        // buttons, the trough runs from 16 to 184 and is 168 long. A button without a fixed width
        // takes up no room.
        trough = Rect(x + lw, y, w - lw - rw, h);
        minButton = Rect(x, y, lw, h);
        maxButton = Rect(x + w - rw, y, rw, h);
    } else {
        const float lh = minStyle.get_fixedHeight(), rh = maxStyle.get_fixedHeight();
        trough = Rect(x, y + lh, w, h - lh - rh);
        minButton = Rect(x, y, w, lh);
        maxButton = Rect(x, y + h - rh, w, rh);
    }
    value = Slider(trough, value, size, leftValue, rightValue, slider, thumb, horiz, id);
    ferrox::Ref<Event> current = Event::get_current();
    // Read before the buttons run, because using the event changes its type. It comes after the
    // slider, so a release the slider has already consumed does not count as a button release.
    const bool wasMouseUp = current != nullptr && current->get_type() == EventType::MouseUp;
    // Makes the first button move towards leftValue and the second towards rightValue whichever is
    // larger. With leftValue 100 and rightValue 0 the direction is -1, so the first button adds
    // 10.
    const float direction = leftValue < rightValue ? 1.0f : -1.0f;
    if (ScrollerRepeatButton(id, minButton, leftButton))
        value -= scrollStepSize * direction;
    if (ScrollerRepeatButton(id, maxButton, rightButton))
        value += scrollStepSize * direction;
    // A MouseUp that became Used was consumed by one of the two buttons, so the repeat is over and
    // the next press counts as a first step again. wasMouseUp already implies that current is not
    // null.
    if (wasMouseUp && current->get_type() == EventType::Used)
        scrollControlID = 0;
    // The value marks the low edge of the visible part, so the upper limit leaves room for size.
    // With 0 to 100 and size 20 the limit is 80: stepping from 75 gives 85, which comes back as
    // 80. The other branch does this for reversed ends.
    if (leftValue < rightValue) {
        if (value < leftValue)
            value = leftValue;
        else if (value > rightValue - size)
            value = rightValue - size;
    } else {
        if (value < rightValue)
            value = rightValue;
        else if (value > leftValue - size)
            value = leftValue - size;
    }
    return value;
}

// Thins the held button's reports into steps: one at once, the next after 250 ms, then one at most
// every 30 ms. The deadline is a static shared by all scrollers and by slider paging, which works
// because one control is held at a time.
bool GUI::ScrollerRepeatButton(std::int32_t scrollerID, Rect rect, GUIStyle* style) {
    if (!DoRepeatButton(rect, GUIContent::get_none().Get(), style, FocusType::Passive))
        return false;
    // A different stored ID means a new press. Both buttons of a scroller pass the same
    // scrollerID, so the ID has to be cleared on release, as Scroller does, for the next press to
    // step immediately.
    const bool first = scrollControlID != scrollerID;
    scrollControlID = scrollerID;
    bool result;
    const std::int64_t now = Now();
    if (first) {
        result = true;
        nextScrollStepTime = now + 250 * kTicksPerMillisecond;
    } else {
        result = now >= nextScrollStepTime;
        // The next deadline counts from now, not from the missed one, so a slow frame yields one
        // step instead of a burst of late ones.
        if (result)
            nextScrollStepTime = now + 30 * kTicksPerMillisecond;
    }
    ferrox::Ref<Event> current = Event::get_current();
    if (current != nullptr && current->get_type() == EventType::Repaint)
        InternalRepaintEditorWindow();
    return result;
}

Rect GUI::DoWindow(std::int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title,
                   GUIStyle* style, GUISkin* skin, bool forceRectOnLayout) {
    // clientRect is this function's own copy, so the by-reference call below cannot alter the
    // caller's rectangle; the outcome is only in the return value.
    return INTERNAL_CALL_DoWindow(id, clientRect, func, title, style, skin, forceRectOnLayout);
}

Rect GUI::INTERNAL_CALL_DoWindow(std::int32_t id, Rect& clientRect, WindowFunction* func,
                                 GUIContent* title, GUIStyle* style, GUISkin* skin,
                                 bool forceRectOnLayout) {
    static constinit ferrox::InternalCall<decltype(GUI_INTERNAL_CALL_DoWindow)> s_Call{
        "OndraEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,OndraEngine.Rect&,"
        "OndraEngine.GUI/WindowFunction,OndraEngine.GUIContent,OndraEngine.GUIStyle,"
        "OndraEngine.GUISkin,System.Boolean)"};
    Rect result(0, 0, 0, 0);
    s_Call(id, &clientRect, func, title, style, skin, forceRectOnLayout ? 1 : 0, &result);
    return result;
}

Rect GUI::DoModalWindow(std::int32_t id, Rect clientRect, WindowFunction* func, GUIContent* content,
                        GUIStyle* style, GUISkin* skin) {
    static constinit ferrox::InternalCall<decltype(GUI_INTERNAL_CALL_DoModalWindow)> s_Call{
        "OndraEngine.GUI::INTERNAL_CALL_DoModalWindow(System.Int32,OndraEngine.Rect&,"
        "OndraEngine.GUI/WindowFunction,OndraEngine.GUIContent,OndraEngine.GUIStyle,"
        "OndraEngine.GUISkin)"};
    Rect result(0, 0, 0, 0);
    s_Call(id, &clientRect, func, content, style, skin, &result);
    return result;
}

Rect GUI::Window(std::int32_t id, Rect clientRect, WindowFunction* func, System::String* text) {
    ferrox::Ref<GUIContent> title = GUIContent::Temp(text);
    ferrox::Ref<GUISkin> skin = get_skin();
    if (skin == nullptr)
        RaiseNullReference();
    // Passes the skin along with its window style, because CallWindowDelegate has to install a
    // skin before the window function runs. The last argument asks for the rectangle to be forced
    // on layout.
    return DoWindow(id, clientRect, func, title.Get(), skin->m_window.Get(), skin.Get(), true);
}

Rect GUI::ModalWindow(std::int32_t id, Rect clientRect, WindowFunction* func,
                      System::String* text) {
    ferrox::Ref<GUIContent> title = GUIContent::Temp(text);
    ferrox::Ref<GUISkin> skin = get_skin();
    if (skin == nullptr)
        RaiseNullReference();
    return DoModalWindow(id, clientRect, func, title.Get(), skin->m_window.Get(), skin.Get());
}

// Runs one window's contents for one event. The window's ID list is selected first, then its skin
// is installed, the function runs, and the earlier skin is put back so that controls outside the
// window are unaffected.
void GUI::CallWindowDelegate(WindowFunction* func, std::int32_t id, GUISkin* _skin,
                             std::int32_t forceRect, float width, float height, GUIStyle* style) {
    GUILayoutUtility::SelectIDList(id, true);
    ferrox::Ref<GUISkin> remembered = get_skin();
    ferrox::Ref<Event> current = Event::get_current();
    // The layout group is opened only on Layout, and the matching test after the call closes it by
    // running the layout. The same event reference is used for both tests.
    if (current != nullptr && current->get_type() == EventType::Layout) {
        GUILayoutOptions options;
        // Forcing the rectangle is done by giving the group a fixed width and height; otherwise
        // the options stay empty.
        if (forceRect != 0) {
            options = GUILayoutOptions::New(2);
            options[0] = GUILayout::Width(width);
            options[1] = GUILayout::Height(height);
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    set_skin(_skin);
    // A missing window function leaves the skin as it was before the error is raised.
    if (func == nullptr) {
        set_skin(remembered.Get());
        RaiseNullReference();
    }
    func->Invoke(id);
    if (current != nullptr && current->get_type() == EventType::Layout)
        GUILayoutUtility::Layout();
    set_skin(remembered.Get());
}

// Makes the class's statics and methods known by name. Now, SetClock, ScrollViewStates and
// INTERNAL_CALL_DoWindow have no entry here.
FERROX_DESCRIBE(GUI) {
    using ferrox::kMethodStatic;
    builder.AddStaticField("scrollStepSize", &scrollStepSize);
    builder.AddStaticField("scrollControlID", &scrollControlID);
    builder.AddStaticField("hotTextField", &hotTextField);
    builder.AddStaticField("s_Skin", &s_Skin);
    builder.AddStaticField("boxHash", &boxHash);
    builder.AddStaticField("repeatButtonHash", &repeatButtonHash);
    builder.AddStaticField("sliderHash", &sliderHash);
    builder.AddStaticField("scrollviewHash", &scrollviewHash);
    builder.AddStaticField("nextScrollStepTime", &nextScrollStepTime);
    builder.AddStaticField("scrollTroughSide", &scrollTroughSide);
    builder.AddStaticField("s_ScrollViewStates", &s_ScrollViewStates);
    FERROX_METHOD(builder, get_skin, kMethodStatic);
    FERROX_METHOD(builder, set_skin, kMethodStatic);
    FERROX_METHOD(builder, get_backgroundColor, kMethodStatic);
    FERROX_METHOD(builder, set_backgroundColor, kMethodStatic);
    FERROX_METHOD(builder, get_changed, kMethodStatic);
    FERROX_METHOD(builder, set_changed, kMethodStatic);
    FERROX_METHOD(builder, get_enabled, kMethodStatic);
    FERROX_METHOD(builder, set_enabled, kMethodStatic);
    FERROX_METHOD(builder, get_usePageScrollbars, kMethodStatic);
    FERROX_METHOD(builder, InternalRepaintEditorWindow, kMethodStatic);
    FERROX_METHOD(builder, Label, kMethodStatic);
    FERROX_METHOD(builder, Box, kMethodStatic);
    // The three overloads share one name, so a cast has to pick each one; the plain macro could
    // not tell which Button is meant.
    builder.Def<static_cast<bool (*)(Rect, System::String*)>(&GUI::Button)>("Button",
                                                                            kMethodStatic);
    builder.Def<static_cast<bool (*)(Rect, GUIContent*)>(&GUI::Button)>("Button", kMethodStatic);
    builder.Def<static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&GUI::Button)>("Button",
                                                                                   kMethodStatic);
    FERROX_METHOD(builder, DoRepeatButton, kMethodStatic);
    FERROX_METHOD(builder, Slider, kMethodStatic);
    FERROX_METHOD(builder, HorizontalScrollbar, kMethodStatic);
    FERROX_METHOD(builder, VerticalScrollbar, kMethodStatic);
    FERROX_METHOD(builder, Scroller, kMethodStatic);
    FERROX_METHOD(builder, ScrollerRepeatButton, kMethodStatic);
    FERROX_METHOD(builder, Window, kMethodStatic);
    FERROX_METHOD(builder, ModalWindow, kMethodStatic);
    // Native window code finds this method by name, so removing or renaming the entry would cut
    // windows off from their contents.
    FERROX_METHOD(builder, CallWindowDelegate, kMethodStatic);
    FERROX_METHOD(builder, DoTextField, kMethodStatic);
    FERROX_METHOD(builder, HandleTextFieldEventForTouchscreen, kMethodStatic);
    FERROX_METHOD(builder, PasswordFieldGetStrToShow, kMethodStatic);
    FERROX_METHOD(builder, BeginScrollView, kMethodStatic);
    FERROX_METHOD(builder, EndScrollView, kMethodStatic);
    FERROX_METHOD(builder, DoLabel, kMethodStatic);
    FERROX_METHOD(builder, DoButton, kMethodStatic);
    FERROX_METHOD(builder, DoWindow, kMethodStatic);
    FERROX_METHOD(builder, DoModalWindow, kMethodStatic);
}

// --- ScrollViewState, SliderState, SliderHandler ---

FERROX_DESCRIBE(ScrollViewState) {
    ONDRA_SCROLLVIEWSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ScrollViewState::Ctor>();
}

// Built from the same field list as the class declaration, so a field added to the macro is both
// declared and registered. State() requests objects of this class through its type object.
FERROX_DESCRIBE(SliderState) {
    ONDRA_SLIDERSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SliderState::Ctor>();
}

SliderHandler::SliderHandler(Rect position, float currentValue, float size, float start, float end,
                             GUIStyle* slider, GUIStyle* thumb, bool horiz, std::int32_t id)
    : m_Position(position), m_CurrentValue(currentValue), m_Size(size), m_Start(start), m_End(end),
      m_Slider(slider), m_Thumb(thumb), m_Horiz(horiz), m_Id(id) {}

// Turns the event into at most one reaction and returns the resulting value. The early returns
// matter to the rest of the class: the methods below use both styles and the current event without
// testing them again.
float SliderHandler::Handle() {
    if (m_Slider == nullptr || m_Thumb == nullptr)
        return m_CurrentValue;
    ferrox::Ref<Event> current = Event::get_current();
    if (current == nullptr)
        return m_CurrentValue;
    switch (current->GetTypeForControl(m_Id)) {
    case EventType::MouseDown:
        return OnMouseDown();
    case EventType::MouseDrag:
        return OnMouseDrag();
    case EventType::MouseUp:
        return OnMouseUp();
    case EventType::Repaint:
        return OnRepaint();
    default:
        return m_CurrentValue;
    }
}

// Reached only through Handle, which has already returned if there is no current event.
Vector2 SliderHandler::Pointer() {
    return Event::get_current()->get_mousePosition();
}

// A press has three outcomes: on the thumb it starts a drag, in the trough it pages if paging is
// supported, and otherwise the value jumps and a drag begins from there. An empty slider ignores
// the press and does not become hot.
float SliderHandler::OnMouseDown() {
    if (!m_Position.Contains(Pointer()) || IsEmptySlider())
        return m_CurrentValue;
    // Zero marks a press that is not paging. It is cleared before the outcome is known so that a
    // side left by an earlier press cannot make OnRepaint page.
    GUI::scrollTroughSide = 0;
    GUIUtility::set_hotControl(m_Id);
    Event::get_current()->Use();
    if (ThumbSelectionRect().Contains(Pointer())) {
        // Grabbing the thumb changes nothing yet, so the changed flag stays as it was. The drag
        // starts from the clamped value because that is where the thumb is drawn.
        StartDraggingWithValue(ClampedCurrentValue());
        return m_CurrentValue;
    }
    GUI::set_changed(true);
    if (SupportsPageMovements()) {
        // The state object survives from earlier presses, so an old drag flag has to be dropped or
        // the next MouseDrag would move the value.
        State()->isDragging = false;
        GUI::nextScrollStepTime = GUI::Now() + 250 * kTicksPerMillisecond;
        GUI::scrollTroughSide = CurrentScrollTroughSide();
        return PageMovementValue();
    }
    const float value = ValueForCurrentMousePosition();
    // The drag keeps the unclamped value as its base while the caller receives the clamped one.
    StartDraggingWithValue(value);
    return Clamp(value);
}

float SliderHandler::OnMouseDrag() {
    if (GUIUtility::get_hotControl() != m_Id || IsEmptySlider())
        return m_CurrentValue;
    ferrox::Ref<SliderState> state = State();
    if (!state->isDragging)
        return m_CurrentValue;
    GUI::set_changed(true);
    Event::get_current()->Use();
    // Measured from where the drag began, not from the previous event, so rounding does not build
    // up and overshooting an end is undone on the way back. Starting at pixel 50 with value 20 and
    // 2 pixels per unit, a pointer at 70 gives 20 + 20 / 2 = 30.
    return Clamp(state->dragStartValue + PixelsToValues(MousePosition() - state->dragStartPos));
}

// Ends the drag by giving up hot control. isDragging stays as it is, which is harmless because
// OnMouseDrag tests hot control first.
float SliderHandler::OnMouseUp() {
    if (GUIUtility::get_hotControl() == m_Id) {
        Event::get_current()->Use();
        GUIUtility::set_hotControl(0);
    }
    return m_CurrentValue;
}

// Draws the trough and then the thumb over it. While the button is held on the trough it also
// performs the repeated paging, since no mouse events arrive from a still pointer.
float SliderHandler::OnRepaint() {
    m_Slider->Draw(m_Position, GUIContent::get_none().Get(), m_Id);
    m_Thumb->Draw(ThumbRect(), GUIContent::get_none().Get(), m_Id);
    if (GUIUtility::get_hotControl() != m_Id || !m_Position.Contains(Pointer()) || IsEmptySlider())
        return m_CurrentValue;
    if (ThumbRect().Contains(Pointer())) {
        // The thumb has reached the pointer, so paging ends for this press even if the pointer
        // moves on. During a drag the side is 0 and hot control must be kept.
        if (GUI::scrollTroughSide != 0)
            GUIUtility::set_hotControl(0);
        return m_CurrentValue;
    }
    GUI::InternalRepaintEditorWindow();
    const std::int64_t now = GUI::Now();
    if (now < GUI::nextScrollStepTime)
        return m_CurrentValue;
    // Stops the value swinging back and forth once the thumb has jumped past the pointer. It also
    // blocks paging during a drag, as the stored side is then 0 and the current one is 1 or -1.
    if (CurrentScrollTroughSide() != GUI::scrollTroughSide)
        return m_CurrentValue;
    GUI::nextScrollStepTime = now + 30 * kTicksPerMillisecond;
    if (SupportsPageMovements()) {
        State()->isDragging = false;
        GUI::set_changed(true);
        return PageMovementValue();
    }
    return ClampedCurrentValue();
}

float SliderHandler::MinValue() const {
    return std::min(m_Start, m_End);
}

// The value stands for the low edge of the thumb's span, so m_Size is held back at the top: ends 0
// and 100 with size 20 allow 0 to 80, in either order of the ends.
float SliderHandler::MaxValue() const {
    return std::max(m_Start, m_End) - m_Size;
}

float SliderHandler::Clamp(float value) const {
    if (value < MinValue())
        return MinValue();
    if (value > MaxValue())
        return MaxValue();
    return value;
}

// The thumb's fixed length along the axis, or its padding when no fixed length is set. ThumbRect
// adds the span of m_Size to this, so it is also the shortest thumb possible.
float SliderHandler::ThumbSize() {
    if (m_Horiz) {
        const float fixed = m_Thumb->get_fixedWidth();
        return fixed != 0 ? fixed : static_cast<float>(m_Thumb->get_padding()->horizontal());
    }
    const float fixed = m_Thumb->get_fixedHeight();
    return fixed != 0 ? fixed : static_cast<float>(m_Thumb->get_padding()->vertical());
}

// The quotient is pixels per value unit: a 200-pixel trough without padding, a 20-pixel ThumbSize
// and ends 0 and 100 give 180 / 100 = 1.8. It is negative when m_Start exceeds m_End. Equal ends
// would divide by zero, so callers rule out an empty slider first.
float SliderHandler::ValuesPerPixel() {
    const float extent = m_Horiz ? m_Position.width() : m_Position.height();
    ferrox::Ref<RectOffset> padding = m_Slider->get_padding();
    const float along = static_cast<float>(m_Horiz ? padding->horizontal() : padding->vertical());
    return (extent - along - ThumbSize()) / (m_End - m_Start);
}

// Measured from the trough's leading edge, the same origin that PageUpMovementBound and the stored
// drag position use.
float SliderHandler::MousePosition() {
    const Vector2 at = Pointer();
    return m_Horiz ? at.x - m_Position.x() : at.y - m_Position.y();
}

Rect SliderHandler::ThumbRect() {
    // An empty slider has no pixels per value (its range is 0): its thumb sits at the trough's
    // start, ThumbSize long, rather than at a position that is not a number.
    const float vpp = IsEmptySlider() ? 0.0f : ValuesPerPixel();
    ferrox::Ref<RectOffset> padding = m_Slider->get_padding();
    const float left = static_cast<float>(padding->left());
    const float top = static_cast<float>(padding->top());
    const float clamped = ClampedCurrentValue();
    if (m_Horiz) {
        // With 1.8 pixels per unit, x = 10, no padding, ThumbSize 20 and size 20, value 40 puts
        // the thumb at 10 + 72 = 82 with length 36 + 20 = 56. The largest value, 80, puts it at
        // 154, so it ends at 210, exactly where a 200-pixel trough does.
        if (m_Start < m_End)
            return Rect((clamped - m_Start) * vpp + m_Position.x() + left, m_Position.y() + top,
                        m_Size * vpp + ThumbSize(),
                        m_Position.height() - static_cast<float>(padding->vertical()));
        // With reversed ends the thumb's leading edge belongs to the value plus m_Size. For ends
        // 100 and 0, size 20 and value 80, the offset is (80 + 20 - 100) * vpp = 0, the trough's
        // start. The negated vpp keeps the length positive.
        return Rect((clamped + m_Size - m_Start) * vpp + m_Position.x() + left, m_Position.y(),
                    m_Size * -vpp + ThumbSize(), m_Position.height());
    }
    const float width = m_Position.width() - static_cast<float>(padding->horizontal());
    if (m_Start < m_End)
        return Rect(m_Position.x() + left, (clamped - m_Start) * vpp + m_Position.y() + top, width,
                    m_Size * vpp + ThumbSize());
    return Rect(m_Position.x() + left, (clamped + m_Size - m_Start) * vpp + m_Position.y() + top,
                width, m_Size * -vpp + ThumbSize());
}

// Widens a small thumb to at least 12 pixels each way for grabbing, keeping its centre: a width of
// 4 moves x back by 4 and becomes 12. Only the press test uses it; drawing uses ThumbRect.
Rect SliderHandler::ThumbSelectionRect() {
    Rect r = ThumbRect();
    float x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w < 12) {
        x -= (12 - w) / 2;
        w = 12;
    }
    if (h < 12) {
        y -= (12 - h) / 2;
        h = 12;
    }
    return Rect(x, y, w, h);
}

float SliderHandler::PageUpMovementBound() {
    const Rect r = ThumbRect();
    return m_Horiz ? r.x() + r.width() - m_Position.x() : r.y() + r.height() - m_Position.y();
}

// Compares with the thumb's near edge alone. That is enough because both callers have already
// found the pointer outside the thumb, so being past the near edge means being past the whole
// thumb.
std::int32_t SliderHandler::CurrentScrollTroughSide() {
    const Vector2 at = Pointer();
    const Rect r = ThumbRect();
    return (m_Horiz ? at.x > r.x() : at.y > r.y()) ? 1 : -1;
}

// Moves by nine tenths of m_Size, so some of the previous page stays in view: with size 20, value
// 40 becomes 58 or 22. The sign makes a press beyond the thumb move towards m_End when the ends
// are reversed as well.
float SliderHandler::PageMovementValue() {
    const float sign = m_Start > m_End ? -1.0f : 1.0f;
    const float step = m_Size * sign * 0.9f;
    const float value =
        MousePosition() > PageUpMovementBound() ? m_CurrentValue + step : m_CurrentValue - step;
    return Clamp(value);
}

float SliderHandler::ValueForCurrentMousePosition() {
    const Rect r = ThumbRect();
    const float extent = m_Horiz ? r.width() : r.height();
    return PixelsToValues(MousePosition() - extent * 0.5f) + m_Start - m_Size * 0.5f;
}

float SliderHandler::PixelsToValues(float pixels) {
    // A trough no longer than its thumb has no pixels per value: the pointer moves nothing,
    // where the quotient would send the value to an end or make it not a number.
    const float vpp = ValuesPerPixel();
    // At 1.8 pixels per unit, 36 pixels are 20 units. With reversed ends the divisor is negative,
    // so moving forward along the axis lowers the value.
    return vpp != 0.0f ? pixels / vpp : 0.0f;
}

bool SliderHandler::SupportsPageMovements() {
    // Without a size a page step would be 0.9 * 0 = 0, so such a slider jumps to the pointer
    // instead.
    return m_Size != 0 && GUI::get_usePageScrollbars();
}

ferrox::Ref<SliderState> SliderHandler::State() {
    return As<SliderState>(
        GUIUtility::GetStateObject(ferrox::TypeObjectOf(ferrox::ClassOf<SliderState>()).Get(), m_Id)
            .Get());
}

// Stores the pointer and the value it corresponds to as a pair; OnMouseDrag adds the distance from
// one to the other, so they have to be set together.
void SliderHandler::StartDraggingWithValue(float dragStartValue) {
    ferrox::Ref<SliderState> state = State();
    state->dragStartPos = MousePosition();
    state->dragStartValue = dragStartValue;
    state->isDragging = true;
}

} // namespace OndraEngine
