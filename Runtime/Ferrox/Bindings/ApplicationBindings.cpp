// Bodies of OndraEngine.Application, Input and PlayerPrefs that the engine answers itself
// (the system language, the reachability and URL opening are the application layer's, through
// ScriptPlatformServices; the multiple-touch switch is the touch input's).

#include "Core/BaseObject/GameObject.h"
#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/ApplicationState.h"
#include "Core/Files/PlayerPrefs.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptLogCallback.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Input/InputManager.h"
#include "Input/TouchInput.h"
#include "Player/LevelLoading.h"
#include "Player/Player.h"
#include "Player/PlayerLoop.h"
#include "Player/PreloadManager.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

using ferrox::ObjectRef;

// Key codes 0..569; mouse button n is key code 323 + n.
constexpr int kKeyCodeCount = 570;
constexpr int kFirstMouseButtonKeyCode = 323;

// ---- Application ----

void Application_Quit() {
    // Ends nothing by itself: it raises a flag on the input manager and returns to the calling
    // script.
    GetInputManager().m_ShouldQuit = true;
}
std::int32_t Application_get_loadedLevel() {
    return GetLoadedLevelIndex();
}
ObjectRef Application_get_loadedLevelName() {
    return ferrox::CallBody([] { return NewScriptString(GetLoadedLevelName().c_str()); });
}

// Resolves the level, starts its preload and hands the script an object that wraps the running
// operation. The result is null when the level cannot be resolved or the script class for the
// operation is not available; in both cases no preload has been started.
ObjectRef Application_LoadLevelAsync(ScriptingObjectPtr levelName, std::int32_t index,
                                     std::int32_t additive, std::int32_t mustCompleteNextFrame) {
    // The return type is spelled out because the body returns nullptr on some paths and an
    // ObjectRef on another, which the compiler could not deduce to one type.
    return ferrox::CallBody([&]() -> ObjectRef {
        std::string levelPath;
        std::string assetsPath;
        // Begins as the requested index and is also the lookup's last argument; its value after
        // the lookup, not the script's index, is what the preload gets.
        int levelIndex = index;
        if (!GetLevelPathAndAssetsPath(ScriptingStringArgument(levelName), index, levelPath,
                                       assetsPath, levelIndex))
            return nullptr;
        // The class is looked up before the preload starts. Giving up after that point would leave
        // an operation whose reference no script object holds or releases.
        FerroxManager* manager = GetFerroxManagerOrNull();
        ScriptingClassPtr operationClass =
            manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr;
        if (operationClass == nullptr)
            return nullptr;
        PreloadLevelOperation* operation =
            PreloadLevelAsync(levelPath, assetsPath, levelIndex,
                              ScriptingBoolArgument(additive) ? kLoadAdditiveLevel : kLoadLevel,
                              ScriptingBoolArgument(mustCompleteNextFrame));
        // The script object takes the caller's reference; InternalDestroy releases it.
        ObjectRef result = AdoptScriptObject(ScriptingObjectNew(operationClass));
        // Stored as a pointer to the AsyncOperation base, so code that takes the pointer out of
        // the record must read it as that type, not as PreloadLevelOperation.
        SetNativeRecordField(result.Get(), static_cast<AsyncOperation*>(operation));
        return result;
    });
}

std::int32_t Application_get_levelCount() {
    return GetLevelCount();
}
bool Application_get_isPlaying() {
    return GetPlayStateFlag();
}
bool Application_get_isEditor() {
    // A constant answer: scripts running on this runtime never see themselves as inside the
    // editor.
    return false;
}
bool Application_get_isWebPlayer() {
    // Compares the same number that get_platform gives to scripts, so the codes 3 and 5 must
    // change here if the platform numbering does.
    const int platform = GetRuntimePlatform();
    return platform == 3 || platform == 5;
}
std::int32_t Application_get_platform() {
    return GetRuntimePlatform();
}
ObjectRef Application_get_dataPath() {
    return ferrox::CallBody([] { return NewScriptString(GetApplicationDataPath().c_str()); });
}
ObjectRef Application_get_persistentDataPath() {
    return ferrox::CallBody([] { return NewScriptString(GetPersistentDataPath().c_str()); });
}
ObjectRef Application_get_temporaryCachePath() {
    return ferrox::CallBody([] { return NewScriptString(GetTemporaryCachePath().c_str()); });
}
ObjectRef Application_get_ondraVersion() {
    return NewScriptString(kPlayerEngineVersion);
}
void Application_set_targetFrameRate(std::int32_t framesPerSecond) {
    SetTargetFrameRate(framesPerSecond);
}
// Flags arrive from scripts as 32-bit integers and go through ScriptingBoolArgument before native
// code sees them, like the other flag parameters in these bindings.
void Application_SetLogCallbackDefined(std::int32_t defined, std::int32_t threaded) {
    SetScriptLogCallbackDefined(ScriptingBoolArgument(defined), ScriptingBoolArgument(threaded));
}
void Application_ReplyToUserAuthorizationRequest(std::int32_t granted, std::int32_t remember) {
    ReplyToUserAuthorizationRequest(ScriptingBoolArgument(granted),
                                    ScriptingBoolArgument(remember));
}
std::int32_t Application_GetUserAuthorizationRequestMode_Internal() {
    return GetUserAuthorizationRequestMode_Internal();
}

std::int32_t Application_get_systemLanguage() {
    // The service is fetched from the slot on each call and not cached here, as in the two
    // functions below.
    return ScriptPlatformServicesSlot().Get().GetSystemLanguage();
}
std::int32_t Application_get_internetReachability() {
    return ScriptPlatformServicesSlot().Get().GetInternetReachability();
}
void Application_OpenURL(ScriptingObjectPtr url) {
    ferrox::CallBody(
        [&] { ScriptPlatformServicesSlot().Get().OpenURL(ScriptingStringArgument(url)); });
}

// ---- Input ----

// The index-th live touch of the last input frame. The record is cleared first, so a refused
// read leaves no field of an earlier touch behind.
void Input_GetTouch(std::int32_t index, Touch* result) {
    std::memset(static_cast<void*>(result), 0, sizeof *result);
    const TouchInput& touches = GetTouchInput();
    // Valid indices run from 0 to the count minus one: with two touches, 1 is accepted while 2 and
    // -1 raise. With no touches, every index raises.
    if (index < 0 || index >= touches.GetTouchCount())
        RaiseEngineException("%s", "Index out of bounds.");
    // Covers a touch that the input refuses although its index was in range, and has its own
    // message to tell the two cases apart.
    if (!touches.GetTouch(index, *result))
        RaiseEngineException("%s", "Internal error.");
}
std::int32_t Input_get_touchCount() {
    return GetTouchInput().GetTouchCount();
}
bool Input_get_multiTouchEnabled() {
    return GetTouchInput().IsMultiTouchEnabled();
}
void Input_set_multiTouchEnabled(std::int32_t enabled) {
    GetTouchInput().SetMultiTouchEnabled(ScriptingBoolArgument(enabled));
}

// 0 reads as not pressed; codes outside 1..569 raise.
bool KeyCodeInRange(std::int32_t key) {
    if (key == 0)
        return false;
    // Relies on RaiseEngineException not returning, because falling through would report the bad
    // code as valid. 569 passes, 570 and -1 raise. Zero has to be handled before this test, as it
    // would otherwise count as in range.
    if (key < 0 || key >= kKeyCodeCount)
        RaiseEngineException("%s", "Invalid KeyCode enum.");
    return true;
}
bool Input_GetKeyInt(std::int32_t key) {
    // The && order matters: key 0 stops here without a lookup, and an invalid code raises before
    // GetKey could be asked for it. The down and up variants follow the same pattern.
    return KeyCodeInRange(key) && GetInputManager().GetKey(key);
}
bool Input_GetKeyDownInt(std::int32_t key) {
    return KeyCodeInRange(key) && GetInputManager().GetKeyDown(key);
}
bool Input_GetKeyUpInt(std::int32_t key) {
    return KeyCodeInRange(key) && GetInputManager().GetKeyUp(key);
}

// The name is converted inside the body given to CallBody, as in the other bindings here that take
// strings, so whatever CallBody does around a body covers the conversion too. New bindings should
// keep to this.
float Input_GetAxis(ScriptingObjectPtr axisName) {
    return ferrox::CallBody(
        [&] { return GetInputManager().GetAxis(ScriptingStringArgument(axisName)); });
}
float Input_GetAxisRaw(ScriptingObjectPtr axisName) {
    return ferrox::CallBody(
        [&] { return GetInputManager().GetAxisRaw(ScriptingStringArgument(axisName)); });
}
bool Input_GetButtonDown(ScriptingObjectPtr buttonName) {
    return ferrox::CallBody(
        [&] { return GetInputManager().GetButtonDown(ScriptingStringArgument(buttonName)); });
}

// A button whose key code falls outside the key tables reads as not pressed.
int MouseButtonKeyCode(std::int32_t button) {
    // Widened before the addition because a large button number would overflow 32 bits: 2147483647
    // + 323 becomes 2147483970, which the range test turns into -1. Button 0 gives 323, button 246
    // gives 569, the last accepted code, and button 247 gives -1.
    const long long code = static_cast<long long>(kFirstMouseButtonKeyCode) + button;
    return code >= 0 && code < kKeyCodeCount ? static_cast<int>(code) : -1;
}
bool Input_GetMouseButton(std::int32_t button) {
    // Unlike the key functions above, the mouse button functions do not raise for a number out of
    // range; the -1 ends the && and the script reads false.
    const int code = MouseButtonKeyCode(button);
    return code >= 0 && GetInputManager().GetKey(code);
}
bool Input_GetMouseButtonDown(std::int32_t button) {
    const int code = MouseButtonKeyCode(button);
    return code >= 0 && GetInputManager().GetKeyDown(code);
}
bool Input_GetMouseButtonUp(std::int32_t button) {
    const int code = MouseButtonKeyCode(button);
    return code >= 0 && GetInputManager().GetKeyUp(code);
}
// The result goes through a pointer supplied by the caller, not a return value. The engine tracks
// two coordinates, so z is set to 0 each time and keeps no earlier value.
void Input_get_mousePosition(Vector3f* result) {
    const Vector2f& position = GetInputManager().GetMousePosition();
    *result = Vector3f{position.x, position.y, 0.0f};
}
void Input_get_mouseScrollDelta(Vector2f* result) {
    *result = GetInputManager().GetMouseScrollDelta();
}
void Input_set_imeCompositionMode(std::int32_t mode) {
    GetInputManager().m_IMECompositionMode = mode;
}
ObjectRef Input_get_compositionString() {
    const std::string& text = GetInputManager().m_CompositionString;
    // The string_view carries the length along, so the whole text is passed on even if it contains
    // a zero character; the getters that use c_str() pass a pointer without a length.
    return ferrox::CallBody([&] { return ObjectRef(ferrox::NewString(std::string_view(text))); });
}
void Input_INTERNAL_set_compositionCursorPos(const Vector2f* position) {
    // Copies the vector, so the pointer needs to be valid only during the call.
    GetInputManager().m_CompositionCursorPos = *position;
}

// ---- PlayerPrefs ----

// A null key is the empty key; the native operations make every "@" a "_".
bool PlayerPrefs_TrySetInt(ScriptingObjectPtr key, std::int32_t value) {
    // The native result goes back to the script unchanged, so the caller can tell whether the
    // value was accepted; the float and string setters do the same.
    return ferrox::CallBody(
        [&] { return PlayerPrefs::SetInt(ScriptingStringArgument(key), value); });
}
bool PlayerPrefs_TrySetFloat(ScriptingObjectPtr key, float value) {
    return ferrox::CallBody(
        [&] { return PlayerPrefs::SetFloat(ScriptingStringArgument(key), value); });
}
bool PlayerPrefs_TrySetSetString(ScriptingObjectPtr key, ScriptingObjectPtr value) {
    return ferrox::CallBody([&] {
        // The value takes the same conversion as the key, so a null value is stored as empty text.
        return PlayerPrefs::SetString(ScriptingStringArgument(key), ScriptingStringArgument(value));
    });
}
std::int32_t PlayerPrefs_GetInt(ScriptingObjectPtr key, std::int32_t defaultValue) {
    return ferrox::CallBody(
        [&] { return PlayerPrefs::GetInt(ScriptingStringArgument(key), defaultValue); });
}
float PlayerPrefs_GetFloat(ScriptingObjectPtr key, float defaultValue) {
    return ferrox::CallBody(
        [&] { return PlayerPrefs::GetFloat(ScriptingStringArgument(key), defaultValue); });
}
ObjectRef PlayerPrefs_GetString(ScriptingObjectPtr key, ScriptingObjectPtr defaultValue) {
    return ferrox::CallBody([&] {
        // The default is converted like the key, so a null default reaches the lookup as empty
        // text.
        const std::string value = PlayerPrefs::GetString(ScriptingStringArgument(key),
                                                         ScriptingStringArgument(defaultValue));
        return NewScriptString(value.c_str());
    });
}
bool PlayerPrefs_HasKey(ScriptingObjectPtr key) {
    return ferrox::CallBody([&] { return PlayerPrefs::HasKey(ScriptingStringArgument(key)); });
}
void PlayerPrefs_DeleteKey(ScriptingObjectPtr key) {
    ferrox::CallBody([&] { PlayerPrefs::DeleteKey(ScriptingStringArgument(key)); });
}
void PlayerPrefs_DeleteAll() {
    ferrox::CallBody([] { PlayerPrefs::DeleteAll(); });
}
void PlayerPrefs_Save() {
    // Save on the script side is Sync on the native side.
    ferrox::CallBody([] { PlayerPrefs::Sync(); });
}

// Each entry ties the full script name of a method to the function that answers it. The compiler
// cannot compare a function's parameters with the script declaration, so a change to a signature
// must be made on both sides. A misspelt name compiles as well.
const InternalCallEntry kApplicationCalls[] = {
    {"OndraEngine.Application::Quit", &Application_Quit},
    {"OndraEngine.Application::get_loadedLevel", &Application_get_loadedLevel},
    {"OndraEngine.Application::get_loadedLevelName", &Application_get_loadedLevelName},
    {"OndraEngine.Application::LoadLevelAsync", &Application_LoadLevelAsync},
    {"OndraEngine.Application::get_levelCount", &Application_get_levelCount},
    {"OndraEngine.Application::get_isPlaying", &Application_get_isPlaying},
    {"OndraEngine.Application::get_isEditor", &Application_get_isEditor},
    {"OndraEngine.Application::get_isWebPlayer", &Application_get_isWebPlayer},
    {"OndraEngine.Application::get_platform", &Application_get_platform},
    {"OndraEngine.Application::get_dataPath", &Application_get_dataPath},
    {"OndraEngine.Application::get_persistentDataPath", &Application_get_persistentDataPath},
    {"OndraEngine.Application::get_temporaryCachePath", &Application_get_temporaryCachePath},
    {"OndraEngine.Application::get_ondraVersion", &Application_get_ondraVersion},
    {"OndraEngine.Application::set_targetFrameRate", &Application_set_targetFrameRate},
    {"OndraEngine.Application::SetLogCallbackDefined", &Application_SetLogCallbackDefined},
    {"OndraEngine.Application::ReplyToUserAuthorizationRequest",
     &Application_ReplyToUserAuthorizationRequest},
    {"OndraEngine.Application::GetUserAuthorizationRequestMode_Internal",
     &Application_GetUserAuthorizationRequestMode_Internal},
    {"OndraEngine.Application::get_systemLanguage", &Application_get_systemLanguage},
    {"OndraEngine.Application::get_internetReachability", &Application_get_internetReachability},
    {"OndraEngine.Application::OpenURL", &Application_OpenURL},
};

// Property accessors are listed under their get_ and set_ names. Vectors and the touch record
// cross by pointer in these functions, while numbers and flags cross by value.
const InternalCallEntry kInputCalls[] = {
    {"OndraEngine.Input::GetKeyInt", &Input_GetKeyInt},
    {"OndraEngine.Input::GetKeyDownInt", &Input_GetKeyDownInt},
    {"OndraEngine.Input::GetKeyUpInt", &Input_GetKeyUpInt},
    {"OndraEngine.Input::GetAxis", &Input_GetAxis},
    {"OndraEngine.Input::GetAxisRaw", &Input_GetAxisRaw},
    {"OndraEngine.Input::GetButtonDown", &Input_GetButtonDown},
    {"OndraEngine.Input::GetMouseButton", &Input_GetMouseButton},
    {"OndraEngine.Input::GetMouseButtonDown", &Input_GetMouseButtonDown},
    {"OndraEngine.Input::GetMouseButtonUp", &Input_GetMouseButtonUp},
    {"OndraEngine.Input::get_mousePosition", &Input_get_mousePosition},
    {"OndraEngine.Input::get_mouseScrollDelta", &Input_get_mouseScrollDelta},
    {"OndraEngine.Input::set_imeCompositionMode", &Input_set_imeCompositionMode},
    {"OndraEngine.Input::get_compositionString", &Input_get_compositionString},
    {"OndraEngine.Input::INTERNAL_set_compositionCursorPos",
     &Input_INTERNAL_set_compositionCursorPos},
    {"OndraEngine.Input::GetTouch", &Input_GetTouch},
    {"OndraEngine.Input::get_touchCount", &Input_get_touchCount},
    {"OndraEngine.Input::get_multiTouchEnabled", &Input_get_multiTouchEnabled},
    {"OndraEngine.Input::set_multiTouchEnabled", &Input_set_multiTouchEnabled},
};

// Scripts are matched by the string and not by the C++ name: a function here can be renamed
// freely, but changing a string changes what scripts can bind to.
const InternalCallEntry kPlayerPrefsCalls[] = {
    {"OndraEngine.PlayerPrefs::TrySetInt", &PlayerPrefs_TrySetInt},
    {"OndraEngine.PlayerPrefs::TrySetFloat", &PlayerPrefs_TrySetFloat},
    {"OndraEngine.PlayerPrefs::TrySetSetString", &PlayerPrefs_TrySetSetString},
    {"OndraEngine.PlayerPrefs::GetInt", &PlayerPrefs_GetInt},
    {"OndraEngine.PlayerPrefs::GetFloat", &PlayerPrefs_GetFloat},
    {"OndraEngine.PlayerPrefs::GetString", &PlayerPrefs_GetString},
    {"OndraEngine.PlayerPrefs::HasKey", &PlayerPrefs_HasKey},
    {"OndraEngine.PlayerPrefs::DeleteKey", &PlayerPrefs_DeleteKey},
    {"OndraEngine.PlayerPrefs::DeleteAll", &PlayerPrefs_DeleteAll},
    {"OndraEngine.PlayerPrefs::Save", &PlayerPrefs_Save},
};

} // namespace

// The span views a constant array with static lifetime, so callers may keep it for the whole run.
// Its length comes from the array type, and a new table entry needs no count to be updated.
std::span<const InternalCallEntry> ApplicationBindingCalls() {
    return kApplicationCalls;
}
// The tables have internal linkage, so these accessors are the way for other source files to reach
// them.
std::span<const InternalCallEntry> InputBindingCalls() {
    return kInputCalls;
}
std::span<const InternalCallEntry> PlayerPrefsBindingCalls() {
    return kPlayerPrefsCalls;
}
