// Registration of the script-side immediate-mode GUI classes.
#include "engine-api/IMGUI/IMGUIRegistration.h"

#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/IMGUIBindings.h"
#include "engine-api/IMGUI/TextEditor.h"
#include "engine-api/IMGUI/UserAuthorizationDialog.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

// Makes the script-side GUI known to a ferrox image in one pass: enumerations first, then the
// draw-argument struct, the classes, the internal-call bodies and last the field operations for
// GUIStyle. Everything lands in the namespace held in ns. Enum constants are attached through
// ClassOf after the enum itself has been registered, so each SetEnumConstants call has to stay
// below its RegisterEnum. Nested types carry an explicit "Outer/Inner" name, while the others pass
// only the image and the namespace.
void RegisterIMGUIClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<EventType>(image, ns);
    ferrox::RegisterEnum<EventModifiers>(image, ns);
    ferrox::RegisterEnum<FocusType>(image, ns);
    ferrox::RegisterEnum<ImagePosition>(image, ns);
    ferrox::RegisterEnum<TextAnchor>(image, ns);
    ferrox::RegisterEnum<DblClickSnapping>(image, ns);
    // The capitalised names come first: a value prints as its first name.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<EventType>(),
                                     {{"MouseDown", 0},       {"MouseUp", 1},
                                      {"MouseMove", 2},       {"MouseDrag", 3},
                                      {"KeyDown", 4},         {"KeyUp", 5},
                                      {"ScrollWheel", 6},     {"Repaint", 7},
                                      {"Layout", 8},          {"DragUpdated", 9},
                                      {"DragPerform", 10},    {"Ignore", 11},
                                      {"Used", 12},           {"ValidateCommand", 13},
                                      {"ExecuteCommand", 14}, {"DragExited", 15},
                                      {"ContextClick", 16},   {"mouseDown", 0},
                                      {"mouseUp", 1},         {"mouseMove", 2},
                                      {"mouseDrag", 3},       {"keyDown", 4},
                                      {"keyUp", 5},           {"scrollWheel", 6},
                                      {"repaint", 7},         {"layout", 8},
                                      {"dragUpdated", 9},     {"dragPerform", 10},
                                      {"ignore", 11},         {"used", 12}});
    // These values repeat the C++ enum by hand. A constant added or renumbered there does not
    // reach scripts until this list is changed as well.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<EventModifiers>(), {{"None", 0},
                                                                         {"Shift", 1},
                                                                         {"Control", 2},
                                                                         {"Alt", 4},
                                                                         {"Command", 8},
                                                                         {"Numeric", 16},
                                                                         {"CapsLock", 32},
                                                                         {"FunctionKey", 64}});
    // Each constant other than None is a single bit, so values combine: 5 is Shift with Alt and
    // has no name of its own. The flags mark tells the run time to expect such sums.
    ferrox::corlib::SetEnumFlags(ferrox::ClassOf<EventModifiers>());
    // Passive, 2, is the value for controls that take no keyboard focus; the numbers must equal
    // those of the C++ FocusType.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<FocusType>(),
                                     {{"Native", 0}, {"Keyboard", 1}, {"Passive", 2}});
    ferrox::corlib::SetEnumConstants(
        ferrox::ClassOf<ImagePosition>(),
        {{"ImageLeft", 0}, {"ImageAbove", 1}, {"ImageOnly", 2}, {"TextOnly", 3}});
    // The struct crosses from script to native code by pointer in GUIStyle_Internal_Draw, so both
    // sides have to agree on its fields.
    ferrox::RegisterValueType<Internal_DrawArguments>(image, ns, [](ClassBuilder& b) {
        // Each field is named singly, and one left out of this list would not be recorded for the
        // script side.
        FERROX_VALUE_FIELD(b, Internal_DrawArguments, target)
        FERROX_VALUE_FIELD(b, Internal_DrawArguments, position)
        FERROX_VALUE_FIELD(b, Internal_DrawArguments, isHover)
        FERROX_VALUE_FIELD(b, Internal_DrawArguments, isActive)
        FERROX_VALUE_FIELD(b, Internal_DrawArguments, on)
        FERROX_VALUE_FIELD(b, Internal_DrawArguments, hasKeyboardFocus)
    });
    ferrox::RegisterClass<GUIContent>(image, ns);
    ferrox::RegisterClass<Event>(image, ns);
    ferrox::RegisterClass<GUIStyleState>(image, ns);
    ferrox::RegisterClass<GUIStyle>(image, ns);
    ferrox::RegisterClass<GUISettings>(image, ns);
    ferrox::RegisterClass<GUISkin>(image, ns);
    ferrox::RegisterClass<ExitGUIException>(image, ns);
    ferrox::RegisterClass<GUIUtility>(image, ns);
    ferrox::RegisterClass<GUIStateObjects>(image, ns);
    ferrox::RegisterClass<GUIClip>(image, ns);
    ferrox::RegisterClass<SliderState>(image, ns);
    // The slash marks a type nested in GUI. The outer class is registered only on the next line,
    // so the name is given in full here.
    ferrox::RegisterClass<ScrollViewState>(image, ns, "GUI/ScrollViewState");
    ferrox::RegisterClass<GUI>(image, ns);
    ferrox::RegisterClass<TextEditor>(image, ns);
    // An enum nested in GUILayoutOption, named in the same outer/inner form and registered ahead
    // of its outer class.
    ferrox::RegisterEnum<GUILayoutOption::Type>(image, ns, "GUILayoutOption/Type");
    ferrox::RegisterClass<GUILayoutOption>(image, ns);
    ferrox::RegisterClass<GUILayoutEntry>(image, ns);
    ferrox::RegisterClass<GUILayoutGroup>(image, ns);
    ferrox::RegisterClass<GUIScrollGroup>(image, ns);
    ferrox::RegisterClass<GUIWordWrapSizer>(image, ns);
    // In C++ the class stands on its own as LayoutCache; scripts see it nested in
    // GUILayoutUtility, so a lookup needs the longer name.
    ferrox::RegisterClass<LayoutCache>(image, ns, "GUILayoutUtility/LayoutCache");
    ferrox::RegisterClass<GUILayoutUtility>(image, ns);
    ferrox::RegisterClass<GUILayout>(image, ns);
    ferrox::RegisterClass<UserAuthorizationDialog>(image, ns);
    // The bodies live beside their wrappers; registering again replaces the same entries.
    for (const InternalCallEntry& entry : IMGUIBindingCalls())
        ferrox::AddInternalCall(entry.name, entry.function);
    // Runs after GUIStyle has been registered above, since the operations it installs concern
    // fields of that class.
    RegisterGUIStyleFieldOps();
}

} // namespace OndraEngine
