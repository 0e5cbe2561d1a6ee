// OndraEngine.GUIUtility, GUIStateObjects, GUIClip and ExitGUIException.
#include "engine-api/IMGUI/GUIUtility.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/IMGUIBindings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// The depth is also 0 when no GUI state exists, so a call made before the GUI runs gets this
// message too.
void GUIUtility::CheckOnGUI() {
    if (Internal_GetGUIDepth() <= 0)
        ferrox::Throw<System::ArgumentException>(
            "You can only call GUI functions from inside OnGUI.");
}

std::int32_t GUIUtility::GetControlID(FocusType focus) {
    return GetControlID(0, focus);
}

std::int32_t GUIUtility::GetControlID(std::int32_t hint, FocusType focus) {
    // The decltype ties the call to the binding's declared signature, so a change to the binding's
    // parameters shows up here at compile time. constinit guarantees that the slot is initialised
    // statically, before any call can reach it. The other wrappers in this class follow the same
    // pattern.
    static constinit ferrox::InternalCall<decltype(GUIUtility_GetControlID)> s_Call{
        "OndraEngine.GUIUtility::GetControlID(System.Int32,OndraEngine.FocusType)"};
    return s_Call(hint, static_cast<std::int32_t>(focus));
}

std::int32_t GUIUtility::GetControlID(std::int32_t hint, FocusType focus, Rect position) {
    return Internal_GetNextControlID2(hint, focus, position);
}

// The rectangle crosses as a pointer to this function's own parameter, so the address is valid
// only during the call. The binding converts it to a native rectangle and does not keep the
// pointer.
std::int32_t GUIUtility::Internal_GetNextControlID2(std::int32_t hint, FocusType focusType,
                                                    Rect rect) {
    static constinit ferrox::InternalCall<
        decltype(GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2)>
        s_Call{"OndraEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,"
               "OndraEngine.FocusType,OndraEngine.Rect&)"};
    return s_Call(hint, static_cast<std::int32_t>(focusType), &rect);
}

// Hot control lives in state shared outside the GUI state, so reading or setting it works without
// a running GUI. Keyboard control is a member of the GUI state, and its accessors raise when there
// is none.
std::int32_t GUIUtility::Internal_GetHotControl() {
    static constinit ferrox::InternalCall<decltype(GUIUtility_Internal_GetHotControl)> s_Call{
        "OndraEngine.GUIUtility::Internal_GetHotControl()"};
    return s_Call();
}

void GUIUtility::Internal_SetHotControl(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(GUIUtility_Internal_SetHotControl)> s_Call{
        "OndraEngine.GUIUtility::Internal_SetHotControl(System.Int32)"};
    s_Call(value);
}

std::int32_t GUIUtility::get_hotControl() {
    return Internal_GetHotControl();
}

void GUIUtility::set_hotControl(std::int32_t value) {
    Internal_SetHotControl(value);
}

std::int32_t GUIUtility::get_keyboardControl() {
    static constinit ferrox::InternalCall<decltype(GUIUtility_get_keyboardControl)> s_Call{
        "OndraEngine.GUIUtility::get_keyboardControl()"};
    return s_Call();
}

void GUIUtility::set_keyboardControl(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(GUIUtility_set_keyboardControl)> s_Call{
        "OndraEngine.GUIUtility::set_keyboardControl(System.Int32)"};
    s_Call(value);
}

ferrox::ObjectRef GUIUtility::GetStateObject(System::Type* t, std::int32_t controlID) {
    return GUIStateObjects::GetStateObject(t, controlID);
}

ferrox::StringRef GUIUtility::get_systemCopyBuffer() {
    static constinit ferrox::InternalCall<decltype(GUIUtility_get_systemCopyBuffer)> s_Call{
        "OndraEngine.GUIUtility::get_systemCopyBuffer()"};
    // The cast is unchecked; it relies on the binding returning a string object, which it makes
    // with NewString.
    return ferrox::StringRef(static_cast<System::String*>(s_Call().Get()));
}

void GUIUtility::set_systemCopyBuffer(System::String* value) {
    static constinit ferrox::InternalCall<decltype(GUIUtility_set_systemCopyBuffer)> s_Call{
        "OndraEngine.GUIUtility::set_systemCopyBuffer(System.String)"};
    s_Call(value);
}

ferrox::Ref<GUISkin> GUIUtility::Internal_GetDefaultSkin(std::int32_t skinMode) {
    static constinit ferrox::InternalCall<decltype(GUIUtility_Internal_GetDefaultSkin)> s_Call{
        "OndraEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)"};
    return As<GUISkin>(s_Call(skinMode).Get());
}

ferrox::Ref<GUISkin> GUIUtility::GetDefaultSkin() {
    // Uses the skin mode that the latest BeginGUI stored. The result is tested with IsAlive and
    // not just against null, so a wrapper whose skin is gone also leads to the fallback.
    ferrox::Ref<GUISkin> skin = Internal_GetDefaultSkin(s_SkinMode);
    if (IsAlive(skin))
        return skin;
    // No built-in skin could be loaded (a player without its resources): one skin of native
    // default styles stands in for it, made once and kept.
    if (!IsAlive(GUISkin::s_FallbackSkin))
        GUISkin::s_FallbackSkin = ScriptableObject::CreateInstance<GUISkin>();
    return GUISkin::s_FallbackSkin;
}

// Opens a pass: it records the skin mode and script instance, resets the skin, prepares the layout
// lists and clears the changed flag. EndGUI relies on the instance ID stored here, so the two
// calls belong together.
void GUIUtility::BeginGUI(std::int32_t skinMode, std::int32_t instanceID,
                          std::int32_t useGUILayout) {
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    GUI::set_skin(nullptr);
    // With useGUILayout at 0 the layout lists are neither selected nor begun for this pass.
    if (useGUILayout != 0) {
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    GUI::set_changed(false);
}

// Closes the pass that BeginGUI opened. Internal_ExitGUI runs on both paths: after normal
// completion, and before an exception from the layout or cleanup steps is passed on by the
// rethrow.
void GUIUtility::EndGUI(std::int32_t layoutType) {
    try {
        ferrox::Ref<Event> current = Event::get_current();
        // Layout is computed only when the current event is a Layout event. A layoutType of 1 or 2
        // picks the calculation, and other values compute nothing; without a current event the
        // step is skipped.
        if (current != nullptr && current->get_type() == EventType::Layout) {
            if (layoutType == 1)
                GUILayoutUtility::Layout();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutFromEditorWindow();
        }
        // Returns to the list of the script that began the pass, whichever list was selected in
        // the meantime.
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        GUIContent::ClearStaticCache();
    } catch (...) {
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

// Tells a deliberate early end of a pass from a real error. True means the exception was an exit
// request and the pass has been closed; false leaves the exception to the caller, with nothing
// closed.
bool GUIUtility::EndGUIFromException(System::Exception* exception) {
    if (exception == nullptr)
        return false;
    const ferrox::Class* exit = ferrox::ClassOf<ExitGUIException>();
    // Only the direct inner exception is examined. An exit wrapped once is recognised; one wrapped
    // twice is reported as an ordinary error.
    System::Exception* inner = exception->m_innerException.Get();
    if (!ferrox::IsInstanceOf(exception, exit) &&
        (inner == nullptr || !ferrox::IsInstanceOf(inner, exit)))
        return false;
    Internal_ExitGUI();
    return true;
}

void GUIUtility::Internal_ExitGUI() {
    static constinit ferrox::InternalCall<decltype(GUIUtility_Internal_ExitGUI)> s_Call{
        "OndraEngine.GUIUtility::Internal_ExitGUI()"};
    s_Call();
}

std::int32_t GUIUtility::Internal_GetGUIDepth() {
    static constinit ferrox::InternalCall<decltype(GUIUtility_Internal_GetGUIDepth)> s_Call{
        "OndraEngine.GUIUtility::Internal_GetGUIDepth()"};
    return s_Call();
}

FERROX_DESCRIBE(ExitGUIException) {
    builder.Constructor<&ExitGUIException::Ctor>();
}

FERROX_DESCRIBE(GUIUtility) {
    using ferrox::kMethodStatic;
    // Registers the address of the C++ static itself, so reflection and the C++ code work on one
    // and the same value.
    builder.AddStaticField("s_SkinMode", &s_SkinMode);
    builder.AddStaticField("s_OriginalID", &s_OriginalID);
    FERROX_METHOD(builder, CheckOnGUI, kMethodStatic);
    // GetControlID has three overloads, so its address alone is ambiguous; each cast selects one.
    // The methods registered through FERROX_METHOD have a single overload and need no cast.
    builder.Def<static_cast<std::int32_t (*)(FocusType)>(&GUIUtility::GetControlID)>("GetControlID",
                                                                                     kMethodStatic);
    builder.Def<static_cast<std::int32_t (*)(std::int32_t, FocusType)>(&GUIUtility::GetControlID)>(
        "GetControlID", kMethodStatic);
    builder.Def<static_cast<std::int32_t (*)(std::int32_t, FocusType, Rect)>(
        &GUIUtility::GetControlID)>("GetControlID", kMethodStatic);
    FERROX_METHOD(builder, Internal_GetNextControlID2, kMethodStatic);
    FERROX_METHOD(builder, get_hotControl, kMethodStatic);
    FERROX_METHOD(builder, set_hotControl, kMethodStatic);
    FERROX_METHOD(builder, get_keyboardControl, kMethodStatic);
    FERROX_METHOD(builder, set_keyboardControl, kMethodStatic);
    FERROX_METHOD(builder, GetStateObject, kMethodStatic);
    FERROX_METHOD(builder, get_systemCopyBuffer, kMethodStatic);
    FERROX_METHOD(builder, set_systemCopyBuffer, kMethodStatic);
    FERROX_METHOD(builder, GetDefaultSkin, kMethodStatic);
    FERROX_METHOD(builder, BeginGUI, kMethodStatic);
    FERROX_METHOD(builder, EndGUI, kMethodStatic);
    FERROX_METHOD(builder, EndGUIFromException, kMethodStatic);
    FERROX_METHOD(builder, Internal_ExitGUI, kMethodStatic);
    FERROX_METHOD(builder, Internal_GetGUIDepth, kMethodStatic);
    FERROX_METHOD(builder, Internal_GetHotControl, kMethodStatic);
    FERROX_METHOD(builder, Internal_SetHotControl, kMethodStatic);
    FERROX_METHOD(builder, Internal_GetDefaultSkin, kMethodStatic);
}

ferrox::ObjectRef GUIStateObjects::GetStateObject(System::Type* t, std::int32_t controlID) {
    const ferrox::Class* cls = ferrox::ClassFromTypeObject(t);
    if (cls == nullptr)
        ferrox::corlib::ThrowArgumentNull("t");
    // The cache is created on first use, so nothing has to initialise it at startup.
    if (s_StateCache == nullptr)
        s_StateCache = StateCache::New();
    ferrox::ObjectRef found;
    // The class must match exactly; an object of a derived class is not accepted. The null test
    // stands before GetClass, which needs an object.
    if (s_StateCache->TryGetValue(controlID, &found) && found != nullptr &&
        found->GetClass() == cls)
        return found;
    // The new object is stored only after its constructor has run, so a constructor that raises
    // leaves the earlier entry in place.
    ferrox::ObjectRef made = ferrox::NewObject(cls);
    ferrox::ExceptionRef exception;
    if (!ferrox::RunConstructor(made.Get(), &exception) && exception != nullptr)
        ferrox::Raise(exception);
    // There is one slot per control ID, not one per type and ID. Asking for class A under ID 7,
    // then B under 7, then A again yields a fresh A, and the state of the first is no longer in
    // the cache.
    s_StateCache->set_Item(controlID, made);
    return made;
}

FERROX_DESCRIBE(GUIStateObjects) {
    builder.AddStaticField("s_StateCache", &s_StateCache);
    FERROX_METHOD(builder, GetStateObject, ferrox::kMethodStatic);
}

void GUIClip::Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset) {
    static constinit ferrox::InternalCall<decltype(GUIClip_INTERNAL_CALL_Push)> s_Call{
        "OndraEngine.GUIClip::INTERNAL_CALL_Push(OndraEngine.Rect&,OndraEngine.Vector2&,"
        "OndraEngine.Vector2&,System.Boolean)"};
    // Structs go by address and the flag as 1 or 0, matching the binding's pointer and int32
    // parameters.
    s_Call(&screenRect, &scrollOffset, &renderOffset, resetOffset ? 1 : 0);
}

// Undoes one Push, so calls to the two have to be balanced.
void GUIClip::Pop() {
    static constinit ferrox::InternalCall<decltype(GUIClip_Pop)> s_Call{
        "OndraEngine.GUIClip::Pop()"};
    s_Call();
}

FERROX_DESCRIBE(GUIClip) {
    FERROX_METHOD(builder, Push, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Pop, ferrox::kMethodStatic);
}

} // namespace OndraEngine
