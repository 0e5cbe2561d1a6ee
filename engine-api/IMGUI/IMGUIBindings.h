// The native bodies of the script-side immediate-mode GUI's internal calls: GUIStyle,
// GUIStyleState, Event, GUI, GUIClip, GUILayoutUtility and GUIUtility, over the native GUI
// (Runtime/IMGUI). Private to the library and its tests.
#pragma once

#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <span>

namespace System {
// Declares the functions behind the script-side GUI's internal calls; RegisterIMGUIClasses takes
// them as a table from IMGUIBindingCalls and hands every entry to ferrox::AddInternalCall. Calls
// on an object take it as self, while the style's measuring calls and
// GUIStyle_INTERNAL_CALL_Internal_Draw2 take a void* target instead. Rects, vectors and colours
// pass by pointer, const when they are input and non-const when the callee writes a result. Flags
// arrive as std::int32_t and leave as bool. Managed results come back as ferrox::ObjectRef, so the
// caller has to know the class it expects.
class Object;
}

namespace OndraEngine {

// GUIStyleState
void GUIStyleState_Init(System::Object* self);
void GUIStyleState_Cleanup(System::Object* self);
ferrox::ObjectRef GUIStyleState_GetBackgroundInternal(System::Object* self);
// The parameter is a plain System::Object*, so the signature does not check what kind of object is
// given as the background.
void GUIStyleState_SetBackgroundInternal(System::Object* self, System::Object* value);
void GUIStyleState_INTERNAL_set_textColor(System::Object* self, const Color* value);

// GUIStyle
void GUIStyle_Init(System::Object* self);
void GUIStyle_InitCopy(System::Object* self, System::Object* other);
void GUIStyle_Cleanup(System::Object* self);
ferrox::ObjectRef GUIStyle_get_name(System::Object* self);
void GUIStyle_set_name(System::Object* self, System::Object* value);
void* GUIStyle_GetStyleStatePtr(System::Object* self, std::int32_t idx);
// Shares its signature with GUIStyle_GetStyleStatePtr, and both return void*, so swapping the two
// or casting to the wrong type still compiles.
void* GUIStyle_GetRectOffsetPtr(System::Object* self, std::int32_t idx);
// Returned as the underlying integer of ImagePosition: 2 stands for ImageOnly.
std::int32_t GUIStyle_get_imagePosition(System::Object* self);
bool GUIStyle_get_wordWrap(System::Object* self);
float GUIStyle_get_fixedWidth(System::Object* self);
float GUIStyle_get_fixedHeight(System::Object* self);
bool GUIStyle_get_stretchWidth(System::Object* self);
bool GUIStyle_get_stretchHeight(System::Object* self);
// Takes a TextAnchor as an integer. The values run row by row, three to a row, so MiddleRight is 1
// * 3 + 2 = 5.
void GUIStyle_set_alignment(System::Object* self, std::int32_t value);
// The getter returns bool but the flag comes in as 32 bits, so the type also admits values other
// than 0 and 1.
void GUIStyle_set_wordWrap(System::Object* self, std::int32_t value);
void GUIStyle_set_stretchWidth(System::Object* self, std::int32_t value);
void GUIStyle_set_stretchHeight(System::Object* self, std::int32_t value);
void GUIStyle_set_fontSize(System::Object* self, std::int32_t value);
void GUIStyle_set_richText(System::Object* self, std::int32_t value);
void GUIStyle_INTERNAL_set_contentOffset(System::Object* self, const Vector2* value);
ferrox::ObjectRef GUIStyle_GetFontInternal(System::Object* self);
// Takes a font but no style, so the setting does not belong to one GUIStyle object.
void GUIStyle_SetDefaultFont(System::Object* font);
// The style travels inside the arguments as target, next to the rectangle and the state flags.
// RegisterIMGUIClasses records that struct field by field, so a change to its fields must be made
// there too.
void GUIStyle_Internal_Draw(System::Object* content, const Internal_DrawArguments* arguments);
// Takes a control ID and the on flag where the other draw call is given hover, active and keyboard
// focus ready-made.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* target, const Rect* position,
                                           System::Object* content, std::int32_t controlID,
                                           std::int32_t on);
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, const Rect* position,
                                                            System::Object* content,
                                                            std::int32_t cursorStringIndex,
                                                            Vector2* result);
void GUIStyle_Internal_CalcSize(void* target, System::Object* content, Vector2* result);
float GUIStyle_Internal_CalcHeight(void* target, System::Object* content, float width);
// Gives two results in one call. Both outputs are float*, so the compiler will not notice if
// minimum and maximum are swapped.
void GUIStyle_Internal_CalcMinMaxWidth(void* target, System::Object* content, float* minWidth,
                                       float* maxWidth);
float GUIStyle_Internal_GetLineHeight(void* target);

// Event
void Event_Init(System::Object* self);
void Event_Cleanup(System::Object* self);
std::int32_t Event_get_rawType(System::Object* self);
std::int32_t Event_get_type(System::Object* self);
// Unlike the two getters above, the answer can depend on the control that asks. The integer is an
// EventType, for example 12 for Used.
std::int32_t Event_GetTypeForControl(System::Object* self, std::int32_t controlID);
void Event_Internal_GetMousePosition(System::Object* self, Vector2* value);
void Event_Internal_GetMouseDelta(System::Object* self, Vector2* value);
// A set of EventModifiers bits: Shift with Control is 1 | 2 = 3, so test single bits and do not
// compare the whole value.
std::int32_t Event_get_modifiers(System::Object* self);
// One UTF-16 code unit. A character above U+FFFF takes two units and cannot come back from a
// single call.
char16_t Event_get_character(System::Object* self);
std::int32_t Event_get_keyCode(System::Object* self);
ferrox::ObjectRef Event_get_commandName(System::Object* self);
// The pointer is untyped, so the signature cannot tell where the record came from;
// IsScriptEventRecord answers that for records made by Event_Init.
void Event_Internal_SetNativeEvent(void* ptr);
void Event_Use(System::Object* self);
// The caller supplies the event object, and the bool is the only return value.
bool Event_PopEvent(System::Object* outEvent);
// Whether `record` is a live event record made by Event_Init.
bool IsScriptEventRecord(const void* record);

// GUI
void GUI_INTERNAL_get_backgroundColor(Color* value);
void GUI_INTERNAL_set_backgroundColor(const Color* value);
void GUI_set_changed(std::int32_t value);
void GUI_set_enabled(std::int32_t value);
bool GUI_get_changed();
bool GUI_get_enabled();
// The style is a void* here but a System::Object* in the window calls below. An object pointer
// converts to void* silently, so passing the managed style by mistake compiles.
void GUI_INTERNAL_CALL_DoLabel(const Rect* position, System::Object* content, void* style);
bool GUI_INTERNAL_CALL_DoButton(const Rect* position, System::Object* content, void* style);
void GUI_INTERNAL_CALL_DoWindow(std::int32_t id, const Rect* clientRect, System::Object* func,
                                System::Object* title, System::Object* style, System::Object* skin,
                                std::int32_t forceRectOnLayout, Rect* result);
// Has no forceRectOnLayout, so the result pointer is the seventh argument here and the eighth in
// GUI_INTERNAL_CALL_DoWindow.
void GUI_INTERNAL_CALL_DoModalWindow(std::int32_t id, const Rect* clientRect, System::Object* func,
                                     System::Object* content, System::Object* style,
                                     System::Object* skin, Rect* result);
bool GUI_get_usePageScrollbars();
void GUI_InternalRepaintEditorWindow();

// GUIClip, GUILayoutUtility
void GUIClip_INTERNAL_CALL_Push(const Rect* screenRect, const Vector2* scrollOffset,
                                const Vector2* renderOffset, std::int32_t resetOffset);
// Names no clip, so it relies on order: every push needs its own pop, innermost first.
void GUIClip_Pop();
void GUILayoutUtility_Internal_GetWindowRect(std::int32_t windowID, Rect* result);
void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(std::int32_t windowID, const Rect* r);

// GUIUtility
std::int32_t GUIUtility_GetControlID(std::int32_t hint, std::int32_t focus);
std::int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(std::int32_t hint,
                                                                 std::int32_t focus,
                                                                 const Rect* rect);
std::int32_t GUIUtility_Internal_GetHotControl();
void GUIUtility_Internal_SetHotControl(std::int32_t value);
std::int32_t GUIUtility_get_keyboardControl();
void GUIUtility_set_keyboardControl(std::int32_t value);
ferrox::ObjectRef GUIUtility_get_systemCopyBuffer();
void GUIUtility_set_systemCopyBuffer(System::Object* value);
ferrox::ObjectRef GUIUtility_Internal_GetDefaultSkin(std::int32_t skinMode);
void GUIUtility_Internal_ExitGUI();
std::int32_t GUIUtility_Internal_GetGUIDepth();

// A span does not own its entries, so the table behind it must outlive the registration loop that
// reads it.
std::span<const InternalCallEntry> IMGUIBindingCalls();

} // namespace OndraEngine
