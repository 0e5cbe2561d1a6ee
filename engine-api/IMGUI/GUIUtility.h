// The script-side frame around every OnGUI pass: OndraEngine.GUIUtility (begin and end steps,
// the pass guard, control IDs, hot and keyboard control, the copy buffer, the default skin),
// OndraEngine.GUIStateObjects (per-control state objects), OndraEngine.GUIClip (clip
// rectangles) and OndraEngine.ExitGUIException (ends a pass early without an error).
#pragma once

#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace System {
class Type;
}

namespace OndraEngine {

class GUISkin;

class ExitGUIException : public System::Exception {
    FERROX_CLASS(ExitGUIException, System::Exception)
public:
    ExitGUIException() = default;
    void Ctor() {}
};

class GUIUtility : public System::Object {
    FERROX_CLASS(GUIUtility, System::Object)
public:
    GUIUtility() = default;

    // Raises System.ArgumentException "You can only call GUI functions from inside OnGUI."
    // unless a GUI pass runs.
    static void CheckOnGUI();
    static std::int32_t GetControlID(FocusType focus); // hint 0
    static std::int32_t GetControlID(std::int32_t hint, FocusType focus);
    static std::int32_t GetControlID(std::int32_t hint, FocusType focus, Rect position);
    static std::int32_t Internal_GetNextControlID2(std::int32_t hint, FocusType focusType,
                                                   Rect rect);
    static std::int32_t get_hotControl();
    static void set_hotControl(std::int32_t value);
    static std::int32_t get_keyboardControl();
    static void set_keyboardControl(std::int32_t value);
    static ferrox::ObjectRef GetStateObject(System::Type* t, std::int32_t controlID);
    static ferrox::StringRef get_systemCopyBuffer();
    static void set_systemCopyBuffer(System::String* value);
    static ferrox::Ref<GUISkin> GetDefaultSkin();

    // Called by name by the scripting bridge around each script's OnGUI.
    static void BeginGUI(std::int32_t skinMode, std::int32_t instanceID, std::int32_t useGUILayout);
    static void EndGUI(std::int32_t layoutType);
    static bool EndGUIFromException(System::Exception* exception);

    static void Internal_ExitGUI();
    static std::int32_t Internal_GetGUIDepth();
    static std::int32_t Internal_GetHotControl();
    static void Internal_SetHotControl(std::int32_t value);
    static ferrox::Ref<GUISkin> Internal_GetDefaultSkin(std::int32_t skinMode);

    static inline std::int32_t s_SkinMode = 0;
    static inline std::int32_t s_OriginalID = 0;
};

class GUIStateObjects : public System::Object {
    FERROX_CLASS(GUIStateObjects, System::Object)
public:
    using StateCache = System::Collections::Generic::Dictionary<std::int32_t, ferrox::ObjectRef>;
    GUIStateObjects() = default;
    // The object of exactly class `t` kept under `controlID`, made (and stored, replacing an
    // object of another class) with its parameterless constructor when missing.
    static ferrox::ObjectRef GetStateObject(System::Type* t, std::int32_t controlID);
    static inline ferrox::Ref<StateCache> s_StateCache;
};

class GUIClip : public System::Object {
    FERROX_CLASS(GUIClip, System::Object)
public:
    GUIClip() = default;
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
};

} // namespace OndraEngine
