// Bodies of the script-side immediate-mode GUI's internal calls.
#include "engine-api/IMGUI/IMGUIBindings.h"

#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIDefaults.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/GUIWindows.h"
#include "IMGUI/IMGUIControls.h"
#include "Input/InputEvent.h"
#include "Textures/Texture2D.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <mutex>
#include <unordered_set>

namespace OndraEngine {

namespace {

// Common error for wrappers without a usable native record. Being noreturn, it lets the helpers
// below dereference right after their checks.
[[noreturn]] void RaiseGetRef() {
    ferrox::Throw<System::NullReferenceException>("GetRef");
}

// Gives null both for a null reference and for an object of another class, so callers need one
// test for either case. The static_cast is valid because the class was checked first.
template <class T> T* HandleOf(System::Object* self) {
    if (self == nullptr || !ferrox::IsInstanceOf(self, ferrox::ClassOf<T>()))
        return nullptr;
    return static_cast<T*>(self);
}

::GUIStyle& StyleOrRaise(System::Object* self) {
    // Inside this namespace plain GUIStyle is the script wrapper and ::GUIStyle the native record.
    // The wrapper's m_Ptr is untyped, so the class check in HandleOf is what justifies the cast
    // below.
    auto* handle = HandleOf<GUIStyle>(self);
    if (handle == nullptr || handle->m_Ptr == nullptr)
        RaiseGetRef();
    return *static_cast<::GUIStyle*>(handle->m_Ptr);
}

// The drawing and measuring calls receive m_Ptr itself; a handle whose constructor never ran
// has none, which is refused rather than followed.
::GUIStyle& StylePointerOrRaise(void* target) {
    if (target == nullptr)
        RaiseGetRef();
    return *static_cast<::GUIStyle*>(target);
}

::GUIStyleState& StateOrRaise(System::Object* self) {
    auto* handle = HandleOf<GUIStyleState>(self);
    if (handle == nullptr || handle->m_Ptr == nullptr)
        RaiseGetRef();
    return *static_cast<::GUIStyleState*>(handle->m_Ptr);
}

// The result refers to the record the wrapper points at, so writes through it change the script's
// event directly.
InputEvent& EventOrRaise(System::Object* self) {
    auto* handle = HandleOf<Event>(self);
    if (handle == nullptr || handle->m_Ptr == nullptr)
        RaiseGetRef();
    return *static_cast<InputEvent*>(handle->m_Ptr);
}

// Calls that need a running GUI go through here and raise an invalid operation error when there is
// no state. Calls that must also answer without a GUI, such as the pass depth, ask for the pointer
// themselves.
GUIState& GUIStateOrRaise() {
    GUIState* state = GetGUIStatePtr();
    if (state == nullptr)
        ferrox::corlib::ThrowInvalidOperation("The immediate-mode GUI is not running.");
    return *state;
}

// A GUI state may exist without a current event, so having the state is not enough for calls that
// need both.
InputEvent& CurrentEventOrRaise(GUIState& state) {
    if (state.currentEvent == nullptr)
        RaiseGetRef();
    return *state.currentEvent;
}

// Event records made by Event_Init and not yet freed: the only records the GUI state may be
// pointed at from script code.
std::unordered_set<const void*>& EventRecords() {
    // The set holds addresses and owns nothing: Event_Init adds a record, and Event_Cleanup
    // removes it before deleting it.
    static std::unordered_set<const void*> records;
    return records;
}

// Reinterprets the string's own UTF-16 units without copying. The pointer is good only while the
// string lives, and the length has to be passed separately.
const uint16_t* Units(const System::String* text) {
    return reinterpret_cast<const uint16_t*>(text->GetChars());
}

Rectf ToNative(const Rect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}
Rect FromNative(const Rectf& r) {
    return Rect(r.x, r.y, r.width, r.height);
}

} // namespace

// The script content converted into the native GUI's shared temporary content.
::GUIContent& TempNativeContent(System::Object* content) {
    // Null and objects of another class become an empty content with the last argument true; a
    // real content passes false, even when its fields are all null. The result is shared, so it
    // must be used before the next conversion overwrites it.
    auto* handle = HandleOf<GUIContent>(content);
    if (handle == nullptr)
        return ::GUIContent::TempFromScripting(nullptr, 0, nullptr, 0, 0, true);
    const System::String* text = handle->m_Text.Get();
    const System::String* tooltip = handle->m_Tooltip.Get();
    // The image crosses as an instance ID, with 0 for a content that has none.
    const int32_t image =
        handle->m_Image != nullptr ? ScriptingObjectToInstanceID(handle->m_Image.Get()) : 0;
    return ::GUIContent::TempFromScripting(
        text != nullptr ? Units(text) : nullptr, text != nullptr ? text->GetLength() : 0,
        tooltip != nullptr ? Units(tooltip) : nullptr,
        tooltip != nullptr ? tooltip->GetLength() : 0, image, false);
}

// --- GUIStyleState ---

namespace {
// The records a wrapper allocated itself. Ownership cannot be read from the source-style
// field: a cycle collection clears the fields of its garbage before the finalisers run, so a
// wrapper of a style's record would look like its owner and free memory inside the style.
class OwnedRecords {
public:
    // Add and Take lock the same mutex, so they may be called from different threads.
    void Add(const void* record) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Records.insert(record);
    }
    // True (and forgotten) when the record was allocated by a wrapper.
    bool Take(const void* record) {
        // The lookup and the removal happen under one lock, so of two attempts to take the same
        // record only one gets true.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Records.erase(record) != 0;
    }

private:
    std::mutex m_Mutex;
    std::unordered_set<const void*> m_Records;
};

OwnedRecords& OwnedStates() {
    static OwnedRecords* records = new OwnedRecords(); // used by finalisers until exit
    return *records;
}
} // namespace

void GUIStyleState_Init(System::Object* self) {
    auto* handle = HandleOf<GUIStyleState>(self);
    if (handle == nullptr)
        RaiseGetRef();
    handle->m_Ptr = new ::GUIStyleState();
    // Marks the record as this wrapper's own. Without the entry, GUIStyleState_Cleanup would take
    // it for part of a style and never delete it.
    OwnedStates().Add(handle->m_Ptr);
}

// Frees only records that GUIStyleState_Init allocated. A wrapper around a state inside a style is
// not in the set, so the call returns and leaves that memory to the style.
void GUIStyleState_Cleanup(System::Object* self) {
    auto* handle = HandleOf<GUIStyleState>(self);
    if (handle == nullptr || handle->m_Ptr == nullptr || !OwnedStates().Take(handle->m_Ptr))
        return;
    // The field is emptied before the delete, so a repeated cleanup stops at the null test above.
    delete static_cast<::GUIStyleState*>(std::exchange(handle->m_Ptr, nullptr));
}

// The style state keeps an instance ID and not a pointer, so the texture is looked up on each
// call. An ID that no longer resolves gives null.
ferrox::ObjectRef GUIStyleState_GetBackgroundInternal(System::Object* self) {
    ::GUIStyleState& state = StateOrRaise(self);
    ::Object* texture = ResolveInstanceID(state.m_Background.GetInstanceID());
    return ferrox::ObjectRef(texture != nullptr ? GetScriptingWrapperForObject(texture) : nullptr);
}

void GUIStyleState_SetBackgroundInternal(System::Object* self, System::Object* value) {
    ::GUIStyleState& state = StateOrRaise(self);
    ::Object* object = ScriptingObjectToObject(value, ClassID_Texture2D);
    // Only a Texture2D is stored. Null or an object of another type writes ID 0, which clears the
    // background.
    auto* texture = dynamic_cast<::Texture2D*>(object);
    state.m_Background.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
}

void GUIStyleState_INTERNAL_set_textColor(System::Object* self, const Color* value) {
    StateOrRaise(self).m_TextColor = ColorRGBAf{value->r, value->g, value->b, value->a};
}

// --- GUIStyle ---

void GUIStyle_Init(System::Object* self) {
    auto* handle = HandleOf<GUIStyle>(self);
    if (handle == nullptr)
        RaiseGetRef();
    // Running the constructor again on the same wrapper frees the earlier record first. On the
    // first run the pointer is null and the delete does nothing.
    delete static_cast<::GUIStyle*>(handle->m_Ptr);
    handle->m_Ptr = new ::GUIStyle();
}

void GUIStyle_InitCopy(System::Object* self, System::Object* other) {
    auto* handle = HandleOf<GUIStyle>(self);
    if (handle == nullptr)
        RaiseGetRef();
    // The source is resolved before anything is allocated or freed, so a bad source raises and
    // leaves this wrapper as it was.
    const ::GUIStyle& source = StyleOrRaise(other);
    auto* style = new ::GUIStyle();
    style->CopyConstruct(source);
    // The old record goes only after the copy is complete. This order matters when a wrapper is
    // copied onto itself, since the source is then the very record deleted here.
    delete static_cast<::GUIStyle*>(handle->m_Ptr);
    handle->m_Ptr = style;
}

// Deletes the style without an ownership check, so m_Ptr must be a record the wrapper owns, as the
// two Init calls make it. The states and offsets inside go with the style, and pointers to them
// end here.
void GUIStyle_Cleanup(System::Object* self) {
    auto* handle = HandleOf<GUIStyle>(self);
    if (handle == nullptr || handle->m_Ptr == nullptr)
        return;
    delete static_cast<::GUIStyle*>(std::exchange(handle->m_Ptr, nullptr));
}

ferrox::ObjectRef GUIStyle_get_name(System::Object* self) {
    return ferrox::NewString(StyleOrRaise(self).m_Name);
}

void GUIStyle_set_name(System::Object* self, System::Object* value) {
    StyleOrRaise(self).m_Name = ScriptingStringArgument(value);
}

// The pointer lookups check their index: 0..7 states, 0..3 offsets.
void* GUIStyle_GetStyleStatePtr(System::Object* self, std::int32_t idx) {
    ::GUIStyle& style = StyleOrRaise(self);
    if (idx < 0 || idx > 7)
        ferrox::Throw<System::IndexOutOfRangeException>(
            "Index was outside the bounds of the array.");
    // The address lies inside the style, which keeps ownership: it is valid only while the style's
    // record lives. A state wrapper built on it is not in OwnedStates, so its cleanup does not
    // free it.
    return &style.GetStyleState(idx);
}

void* GUIStyle_GetRectOffsetPtr(System::Object* self, std::int32_t idx) {
    ::GUIStyle& style = StyleOrRaise(self);
    if (idx < 0 || idx > 3)
        ferrox::Throw<System::IndexOutOfRangeException>(
            "Index was outside the bounds of the array.");
    // As with the states, the pointer refers to part of the style and must not be freed or kept
    // beyond it.
    return &style.GetRectOffset(idx);
}

std::int32_t GUIStyle_get_imagePosition(System::Object* self) {
    return StyleOrRaise(self).m_ImagePosition;
}
bool GUIStyle_get_wordWrap(System::Object* self) {
    return StyleOrRaise(self).m_WordWrap;
}
float GUIStyle_get_fixedWidth(System::Object* self) {
    return StyleOrRaise(self).m_FixedWidth;
}
float GUIStyle_get_fixedHeight(System::Object* self) {
    return StyleOrRaise(self).m_FixedHeight;
}
bool GUIStyle_get_stretchWidth(System::Object* self) {
    return StyleOrRaise(self).m_StretchWidth;
}
bool GUIStyle_get_stretchHeight(System::Object* self) {
    return StyleOrRaise(self).m_StretchHeight;
}
void GUIStyle_set_alignment(System::Object* self, std::int32_t value) {
    StyleOrRaise(self).m_Alignment = value;
}
void GUIStyle_set_wordWrap(System::Object* self, std::int32_t value) {
    // Flags arrive as int32 and any nonzero value counts as true, so both 1 and -1 turn word wrap
    // on. The other flag setters convert the same way.
    StyleOrRaise(self).m_WordWrap = value != 0;
}
void GUIStyle_set_stretchWidth(System::Object* self, std::int32_t value) {
    StyleOrRaise(self).m_StretchWidth = value != 0;
}
void GUIStyle_set_stretchHeight(System::Object* self, std::int32_t value) {
    StyleOrRaise(self).m_StretchHeight = value != 0;
}
void GUIStyle_set_fontSize(System::Object* self, std::int32_t value) {
    StyleOrRaise(self).m_FontSize = value;
}
void GUIStyle_set_richText(System::Object* self, std::int32_t value) {
    StyleOrRaise(self).m_RichText = value != 0;
}
void GUIStyle_INTERNAL_set_contentOffset(System::Object* self, const Vector2* value) {
    StyleOrRaise(self).m_ContentOffset = Vector2f{value->x, value->y};
}

// Works like the background texture: the stored instance ID is resolved on each call, and a font
// that cannot be found gives null.
ferrox::ObjectRef GUIStyle_GetFontInternal(System::Object* self) {
    ::Object* font = ResolveInstanceID(StyleOrRaise(self).m_Font.GetInstanceID());
    return ferrox::ObjectRef(font != nullptr ? GetScriptingWrapperForObject(font) : nullptr);
}

// An object that is not a Font turns into null in the dynamic_cast, and that null is passed on to
// SetDefaultFont.
void GUIStyle_SetDefaultFont(System::Object* font) {
    ::GUIStyle::SetDefaultFont(dynamic_cast<::Font*>(ScriptingObjectToObject(font, 0)));
}

// Here the caller has already decided hover, active, on and focus, and the flags are handed to the
// native style as given. GUIStyle_INTERNAL_CALL_Internal_Draw2 passes a control ID and the GUI
// state instead.
void GUIStyle_Internal_Draw(System::Object* content, const Internal_DrawArguments* arguments) {
    ::GUIStyle& style = StylePointerOrRaise(arguments->target);
    GUIState& state = GUIStateOrRaise();
    style.Draw(state, ToNative(arguments->position), TempNativeContent(content),
               arguments->isHover != 0, arguments->isActive != 0, arguments->on != 0,
               arguments->hasKeyboardFocus != 0);
}

// The target is the native style pointer itself and not a wrapper, so no class check is possible;
// only null is refused.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* target, const Rect* position,
                                           System::Object* content, std::int32_t controlID,
                                           std::int32_t on) {
    ::GUIStyle& style = StylePointerOrRaise(target);
    style.DrawWithState(GUIStateOrRaise(), ToNative(*position), TempNativeContent(content),
                        controlID, on != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, const Rect* position,
                                                            System::Object* content,
                                                            std::int32_t cursorStringIndex,
                                                            Vector2* result) {
    ::GUIStyle& style = StylePointerOrRaise(target);
    // The position is computed in full before the output is written, so a raise on a null target
    // leaves *result untouched.
    const Vector2f at = style.GetCursorPixelPosition(ToNative(*position),
                                                     TempNativeContent(content), cursorStringIndex);
    *result = Vector2(at.x, at.y);
}

// Measuring does not ask for the GUI state, so unlike the draw calls it does not raise the "not
// running" error.
void GUIStyle_Internal_CalcSize(void* target, System::Object* content, Vector2* result) {
    const Vector2f size = StylePointerOrRaise(target).CalcSize(TempNativeContent(content));
    *result = Vector2(size.x, size.y);
}

float GUIStyle_Internal_CalcHeight(void* target, System::Object* content, float width) {
    return StylePointerOrRaise(target).CalcHeight(TempNativeContent(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* target, System::Object* content, float* minWidth,
                                       float* maxWidth) {
    // The caller's two floats are passed on directly, so both pointers must be valid.
    StylePointerOrRaise(target).CalcMinMaxWidth(TempNativeContent(content), *minWidth, *maxWidth);
}

float GUIStyle_Internal_GetLineHeight(void* target) {
    return StylePointerOrRaise(target).GetLineHeight();
}

// --- Event ---

void Event_Init(System::Object* self) {
    auto* handle = HandleOf<Event>(self);
    if (handle == nullptr)
        RaiseGetRef();
    // The new record is allocated while an older one still exists, so their addresses differ, and
    // erasing the old address below cannot remove the new entry.
    auto* record = new InputEvent();
    EventRecords().insert(record);
    if (handle->m_Ptr != nullptr) {
        // The address leaves the set before the record is deleted, so the set never lists freed
        // memory.
        EventRecords().erase(handle->m_Ptr);
        delete static_cast<InputEvent*>(handle->m_Ptr);
    }
    handle->m_Ptr = record;
}

// The field is cleared, so a second call frees nothing. A record the GUI state still works
// on is taken from it first (the state falls back to its own record at the next event).
void Event_Cleanup(System::Object* self) {
    auto* handle = HandleOf<Event>(self);
    if (handle == nullptr || handle->m_Ptr == nullptr)
        return;
    auto* record = static_cast<InputEvent*>(std::exchange(handle->m_Ptr, nullptr));
    // Without this step the GUI state would keep pointing at a record that is deleted a few lines
    // further down.
    if (GUIState* state = GetGUIStatePtr(); state != nullptr && state->currentEvent == record)
        state->SetCurrentEvent(nullptr);
    // Once erased, the address is refused by Event_Internal_SetNativeEvent, so a script that kept
    // the raw pointer cannot install it after cleanup.
    EventRecords().erase(record);
    delete record;
}

// Reads the type stored in the record and works without a running GUI. Event_get_type asks the GUI
// state instead, so its answer may differ, and it raises when there is no state.
std::int32_t Event_get_rawType(System::Object* self) {
    return EventOrRaise(self).type;
}
std::int32_t Event_get_type(System::Object* self) {
    InputEvent& event = EventOrRaise(self);
    return GUIStateOrRaise().GetEventType(event);
}
// The GUI state decides the type as seen by one control, so the same event can read differently
// for different control IDs.
std::int32_t Event_GetTypeForControl(System::Object* self, std::int32_t controlID) {
    InputEvent& event = EventOrRaise(self);
    return GUIStateOrRaise().GetEventTypeForControl(event, controlID);
}
void Event_Internal_GetMousePosition(System::Object* self, Vector2* value) {
    const InputEvent& event = EventOrRaise(self);
    *value = Vector2(event.mousePosition.x, event.mousePosition.y);
}
void Event_Internal_GetMouseDelta(System::Object* self, Vector2* value) {
    const InputEvent& event = EventOrRaise(self);
    *value = Vector2(event.delta.x, event.delta.y);
}
std::int32_t Event_get_modifiers(System::Object* self) {
    return EventOrRaise(self).modifiers;
}
char16_t Event_get_character(System::Object* self) {
    // Narrows the stored character to a single UTF-16 unit.
    return static_cast<char16_t>(EventOrRaise(self).character);
}
std::int32_t Event_get_keyCode(System::Object* self) {
    // Going through uint16 keeps the low 16 bits and makes the result nonnegative: a stored
    // 0x10041 would come out as 0x41.
    return static_cast<std::uint16_t>(EventOrRaise(self).keyCode);
}
ferrox::ObjectRef Event_get_commandName(System::Object* self) {
    // A record without a command name gives an empty string, so scripts can compare the result
    // without a null check.
    const char* name = EventOrRaise(self).GetCommandName();
    return ferrox::NewString(name != nullptr ? name : "");
}

// Only records this library made (and has not freed) may become the GUI state's event.
void Event_Internal_SetNativeEvent(void* ptr) {
    // The test compares addresses only and does not read through the pointer, so an arbitrary
    // value can be refused without touching the memory it names.
    if (ptr == nullptr || !IsScriptEventRecord(ptr))
        ferrox::Throw<System::ArgumentException>("The pointer is not an event record of the GUI.");
    GUIStateOrRaise().SetCurrentEvent(static_cast<InputEvent*>(ptr));
}

bool IsScriptEventRecord(const void* record) {
    return EventRecords().count(record) != 0;
}

void Event_Use(System::Object* self) {
    EventOrRaise(self).Use();
}

// Copies the next queued event into the caller's own record. The result is false when there is no
// queue or Pop delivers nothing. The wrapper is resolved first, so an unusable one raises even
// without a queue.
bool Event_PopEvent(System::Object* outEvent) {
    InputEvent& target = EventOrRaise(outEvent);
    GUIEventQueue* queue = GetGUIEventQueuePtr();
    return queue != nullptr && queue->Pop(target);
}

// --- GUI ---

void GUI_INTERNAL_get_backgroundColor(Color* value) {
    // Colours cross the boundary through pointers; the reference is read at once, and the caller
    // receives its own copy.
    const ColorRGBAf& c = GUIStateOrRaise().backgroundColor;
    *value = Color(c.r, c.g, c.b, c.a);
}
void GUI_INTERNAL_set_backgroundColor(const Color* value) {
    GUIStateOrRaise().backgroundColor = ColorRGBAf{value->r, value->g, value->b, value->a};
}
void GUI_set_changed(std::int32_t value) {
    GUIStateOrRaise().changed = value != 0;
}
void GUI_set_enabled(std::int32_t value) {
    GUIStateOrRaise().enabled = value != 0;
}
bool GUI_get_changed() {
    return GUIStateOrRaise().changed;
}
bool GUI_get_enabled() {
    return GUIStateOrRaise().enabled;
}

void GUI_INTERNAL_CALL_DoLabel(const Rect* position, System::Object* content, void* style) {
    // The state is fetched first, so without a running GUI the call raises before the content is
    // converted or the style looked at.
    GUIState& state = GUIStateOrRaise();
    IMGUI::DoLabel(state, ToNative(*position), TempNativeContent(content),
                   StylePointerOrRaise(style));
}

// The style is a raw native pointer, as in the label call, while the window calls take the wrapper
// object. The native result is returned unchanged.
bool GUI_INTERNAL_CALL_DoButton(const Rect* position, System::Object* content, void* style) {
    GUIState& state = GUIStateOrRaise();
    return IMGUI::DoButton(state, ToNative(*position), TempNativeContent(content),
                           StylePointerOrRaise(style));
}

namespace {
// Shared body of the normal and modal window calls. The style is needed in two forms, the native
// record and its script wrapper, so the wrapper is resolved here and both are passed on.
Rect DoWindowCall(std::int32_t id, const Rect& clientRect, System::Object* func,
                  System::Object* title, System::Object* style, System::Object* skin,
                  bool forceRect, bool modal) {
    GUIState& state = GUIStateOrRaise();
    ::GUIStyle& nativeStyle = StyleOrRaise(style);
    // The reference points to the shared temporary content, so no other conversion may come
    // between this line and the DoWindow call.
    const ::GUIContent& content = TempNativeContent(title);
    return FromNative(GUIWindows::DoWindow(state, id, ToNative(clientRect), func, content,
                                           &nativeStyle, style, skin, forceRect, modal));
}
} // namespace

// The result goes through an out pointer, and it is written only after DoWindowCall returns, so a
// raise leaves the caller's rectangle as it was.
void GUI_INTERNAL_CALL_DoWindow(std::int32_t id, const Rect* clientRect, System::Object* func,
                                System::Object* title, System::Object* style, System::Object* skin,
                                std::int32_t forceRectOnLayout, Rect* result) {
    *result =
        DoWindowCall(id, *clientRect, func, title, style, skin, forceRectOnLayout != 0, false);
}

// A modal window takes no force flag from the caller: forceRect is always true here, while the
// normal call passes on what it was given.
void GUI_INTERNAL_CALL_DoModalWindow(std::int32_t id, const Rect* clientRect, System::Object* func,
                                     System::Object* content, System::Object* style,
                                     System::Object* skin, Rect* result) {
    *result = DoWindowCall(id, *clientRect, func, content, style, skin, true, true);
}

bool GUI_get_usePageScrollbars() {
    return true;
}
void GUI_InternalRepaintEditorWindow() {}

// --- GUIClip, GUILayoutUtility ---

void GUIClip_INTERNAL_CALL_Push(const Rect* screenRect, const Vector2* scrollOffset,
                                const Vector2* renderOffset, std::int32_t resetOffset) {
    // The native push takes the current event as well as the clip stack, so both must exist. A
    // missing state raises an invalid operation error, a missing event a null reference.
    GUIState& state = GUIStateOrRaise();
    ::GUIClip::Push(state.clip, CurrentEventOrRaise(state), ToNative(*screenRect),
                    Vector2f{scrollOffset->x, scrollOffset->y},
                    Vector2f{renderOffset->x, renderOffset->y}, resetOffset != 0);
}

// Has the same two requirements as the push, and it must be called while the matching push is
// still on the stack.
void GUIClip_Pop() {
    GUIState& state = GUIStateOrRaise();
    ::GUIClip::Pop(state.clip, CurrentEventOrRaise(state));
}

// Windows are found by ID within the running GUI state, so reading or moving one raises when the
// GUI is not running.
void GUILayoutUtility_Internal_GetWindowRect(std::int32_t windowID, Rect* result) {
    *result = FromNative(GUIWindows::GetWindowRect(GUIStateOrRaise(), windowID));
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(std::int32_t windowID, const Rect* r) {
    GUIWindows::MoveWindow(GUIStateOrRaise(), windowID, ToNative(*r));
}

// --- GUIUtility ---

std::int32_t GUIUtility_GetControlID(std::int32_t hint, std::int32_t focus) {
    // The focus type stays a plain integer here; GUIUtility::GetControlID converts the script enum
    // before calling.
    return GUIStateOrRaise().GetControlID(hint, focus);
}
std::int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(std::int32_t hint,
                                                                 std::int32_t focus,
                                                                 const Rect* rect) {
    return GUIStateOrRaise().GetControlIDWithRect(hint, focus, ToNative(*rect));
}
std::int32_t GUIUtility_Internal_GetHotControl() {
    // Taken from the shared control state and not from GUIStateOrRaise, so this call never raises
    // for a missing GUI.
    return GetSharedGUIControlState().hotControl;
}
void GUIUtility_Internal_SetHotControl(std::int32_t value) {
    GetSharedGUIControlState().hotControl = value;
}
std::int32_t GUIUtility_get_keyboardControl() {
    // Belongs to the GUI state, so outside a running GUI both the getter and the setter raise.
    return GUIStateOrRaise().keyboardControl;
}
void GUIUtility_set_keyboardControl(std::int32_t value) {
    GUIStateOrRaise().keyboardControl = value;
}
ferrox::ObjectRef GUIUtility_get_systemCopyBuffer() {
    // Makes a new script string on each call, so a string a script holds does not follow later
    // changes to the buffer.
    return ferrox::NewString(GetSystemCopyBuffer());
}
void GUIUtility_set_systemCopyBuffer(System::Object* value) {
    SetSystemCopyBuffer(ScriptingStringArgument(value));
}
ferrox::ObjectRef GUIUtility_Internal_GetDefaultSkin(std::int32_t) {
    ::Object* skin = GetDefaultGUISkin();
    // Null tells GUIUtility::GetDefaultSkin that no skin is available, and it then uses its
    // fallback skin.
    return ferrox::ObjectRef(skin != nullptr ? GetScriptingWrapperForObject(skin) : nullptr);
}
void GUIUtility_Internal_ExitGUI() {}
std::int32_t GUIUtility_Internal_GetGUIDepth() {
    GUIState* state = GetGUIStatePtr();
    // Returns 0 without a state instead of raising. CheckOnGUI depends on this to report its own
    // "inside OnGUI" message rather than the invalid operation error.
    return state != nullptr ? state->passDepth : 0;
}

namespace {

// Pairs each script-side call name with its body. The names carry no parameter list, although the
// callers' strings do: "OndraEngine.GUIClip::Pop()" there stands here as
// "OndraEngine.GUIClip::Pop". When a call is added or renamed, this table and the string in its
// caller have to change together.
const InternalCallEntry kIMGUICalls[] = {
    {"OndraEngine.GUIStyleState::Init", &GUIStyleState_Init},
    {"OndraEngine.GUIStyleState::Cleanup", &GUIStyleState_Cleanup},
    {"OndraEngine.GUIStyleState::GetBackgroundInternal", &GUIStyleState_GetBackgroundInternal},
    {"OndraEngine.GUIStyleState::SetBackgroundInternal", &GUIStyleState_SetBackgroundInternal},
    {"OndraEngine.GUIStyleState::INTERNAL_set_textColor", &GUIStyleState_INTERNAL_set_textColor},
    {"OndraEngine.GUIStyle::Init", &GUIStyle_Init},
    {"OndraEngine.GUIStyle::InitCopy", &GUIStyle_InitCopy},
    {"OndraEngine.GUIStyle::Cleanup", &GUIStyle_Cleanup},
    {"OndraEngine.GUIStyle::get_name", &GUIStyle_get_name},
    {"OndraEngine.GUIStyle::set_name", &GUIStyle_set_name},
    {"OndraEngine.GUIStyle::GetStyleStatePtr", &GUIStyle_GetStyleStatePtr},
    {"OndraEngine.GUIStyle::GetRectOffsetPtr", &GUIStyle_GetRectOffsetPtr},
    {"OndraEngine.GUIStyle::get_imagePosition", &GUIStyle_get_imagePosition},
    {"OndraEngine.GUIStyle::get_wordWrap", &GUIStyle_get_wordWrap},
    {"OndraEngine.GUIStyle::get_fixedWidth", &GUIStyle_get_fixedWidth},
    {"OndraEngine.GUIStyle::get_fixedHeight", &GUIStyle_get_fixedHeight},
    {"OndraEngine.GUIStyle::get_stretchWidth", &GUIStyle_get_stretchWidth},
    {"OndraEngine.GUIStyle::get_stretchHeight", &GUIStyle_get_stretchHeight},
    {"OndraEngine.GUIStyle::set_alignment", &GUIStyle_set_alignment},
    {"OndraEngine.GUIStyle::set_wordWrap", &GUIStyle_set_wordWrap},
    {"OndraEngine.GUIStyle::set_stretchWidth", &GUIStyle_set_stretchWidth},
    {"OndraEngine.GUIStyle::set_stretchHeight", &GUIStyle_set_stretchHeight},
    {"OndraEngine.GUIStyle::set_fontSize", &GUIStyle_set_fontSize},
    {"OndraEngine.GUIStyle::set_richText", &GUIStyle_set_richText},
    {"OndraEngine.GUIStyle::INTERNAL_set_contentOffset", &GUIStyle_INTERNAL_set_contentOffset},
    {"OndraEngine.GUIStyle::GetFontInternal", &GUIStyle_GetFontInternal},
    {"OndraEngine.GUIStyle::SetDefaultFont", &GUIStyle_SetDefaultFont},
    {"OndraEngine.GUIStyle::Internal_Draw", &GUIStyle_Internal_Draw},
    {"OndraEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &GUIStyle_INTERNAL_CALL_Internal_Draw2},
    {"OndraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
     &GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition},
    {"OndraEngine.GUIStyle::Internal_CalcSize", &GUIStyle_Internal_CalcSize},
    {"OndraEngine.GUIStyle::Internal_CalcHeight", &GUIStyle_Internal_CalcHeight},
    {"OndraEngine.GUIStyle::Internal_CalcMinMaxWidth", &GUIStyle_Internal_CalcMinMaxWidth},
    {"OndraEngine.GUIStyle::Internal_GetLineHeight", &GUIStyle_Internal_GetLineHeight},
    {"OndraEngine.Event::Init", &Event_Init},
    {"OndraEngine.Event::Cleanup", &Event_Cleanup},
    {"OndraEngine.Event::get_rawType", &Event_get_rawType},
    {"OndraEngine.Event::get_type", &Event_get_type},
    {"OndraEngine.Event::GetTypeForControl", &Event_GetTypeForControl},
    {"OndraEngine.Event::Internal_GetMousePosition", &Event_Internal_GetMousePosition},
    {"OndraEngine.Event::Internal_GetMouseDelta", &Event_Internal_GetMouseDelta},
    {"OndraEngine.Event::get_modifiers", &Event_get_modifiers},
    {"OndraEngine.Event::get_character", &Event_get_character},
    {"OndraEngine.Event::get_keyCode", &Event_get_keyCode},
    {"OndraEngine.Event::get_commandName", &Event_get_commandName},
    {"OndraEngine.Event::Internal_SetNativeEvent", &Event_Internal_SetNativeEvent},
    {"OndraEngine.Event::Use", &Event_Use},
    {"OndraEngine.Event::PopEvent", &Event_PopEvent},
    {"OndraEngine.GUI::INTERNAL_get_backgroundColor", &GUI_INTERNAL_get_backgroundColor},
    {"OndraEngine.GUI::INTERNAL_set_backgroundColor", &GUI_INTERNAL_set_backgroundColor},
    {"OndraEngine.GUI::set_changed", &GUI_set_changed},
    {"OndraEngine.GUI::set_enabled", &GUI_set_enabled},
    {"OndraEngine.GUI::get_changed", &GUI_get_changed},
    {"OndraEngine.GUI::get_enabled", &GUI_get_enabled},
    {"OndraEngine.GUI::INTERNAL_CALL_DoLabel", &GUI_INTERNAL_CALL_DoLabel},
    {"OndraEngine.GUI::INTERNAL_CALL_DoButton", &GUI_INTERNAL_CALL_DoButton},
    {"OndraEngine.GUI::INTERNAL_CALL_DoWindow", &GUI_INTERNAL_CALL_DoWindow},
    {"OndraEngine.GUI::INTERNAL_CALL_DoModalWindow", &GUI_INTERNAL_CALL_DoModalWindow},
    {"OndraEngine.GUI::get_usePageScrollbars", &GUI_get_usePageScrollbars},
    {"OndraEngine.GUI::InternalRepaintEditorWindow", &GUI_InternalRepaintEditorWindow},
    {"OndraEngine.GUIClip::INTERNAL_CALL_Push", &GUIClip_INTERNAL_CALL_Push},
    {"OndraEngine.GUIClip::Pop", &GUIClip_Pop},
    {"OndraEngine.GUILayoutUtility::Internal_GetWindowRect",
     &GUILayoutUtility_Internal_GetWindowRect},
    {"OndraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
     &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow},
    {"OndraEngine.GUIUtility::GetControlID", &GUIUtility_GetControlID},
    {"OndraEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
     &GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2},
    {"OndraEngine.GUIUtility::Internal_GetHotControl", &GUIUtility_Internal_GetHotControl},
    {"OndraEngine.GUIUtility::Internal_SetHotControl", &GUIUtility_Internal_SetHotControl},
    {"OndraEngine.GUIUtility::get_keyboardControl", &GUIUtility_get_keyboardControl},
    {"OndraEngine.GUIUtility::set_keyboardControl", &GUIUtility_set_keyboardControl},
    {"OndraEngine.GUIUtility::get_systemCopyBuffer", &GUIUtility_get_systemCopyBuffer},
    {"OndraEngine.GUIUtility::set_systemCopyBuffer", &GUIUtility_set_systemCopyBuffer},
    {"OndraEngine.GUIUtility::Internal_GetDefaultSkin", &GUIUtility_Internal_GetDefaultSkin},
    {"OndraEngine.GUIUtility::Internal_ExitGUI", &GUIUtility_Internal_ExitGUI},
    {"OndraEngine.GUIUtility::Internal_GetGUIDepth", &GUIUtility_Internal_GetGUIDepth},
};

} // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run and
// nothing is copied.
std::span<const InternalCallEntry> IMGUIBindingCalls() {
    return kIMGUICalls;
}

} // namespace OndraEngine
