/*
 * Forwards script-side preference calls to engine functions that are bound by name through
 * InternalCall objects. Reads, deletes and saves pass straight through. Writes go in two steps: a
 * TrySet method returns the engine's bool, and the matching Set method turns false into a raised
 * PlayerPrefsException. No preference value is held here, so each read asks the engine again. The
 * describe blocks and RegisterPreferenceClasses at the end put both classes and their methods into
 * the script image.
 */
#include "engine-api/Prefs/PlayerPrefs.h"

#include "engine-api/Prefs/PlayerPrefsException.h"
#include "engine-api/Prefs/PrefsRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace PlayerPrefsCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// Each entry pairs a C++ signature with a text key of class, method and System parameter types.
// The two must change together: System.String travels as Self, System.Int32 as std::int32_t and
// System.Single as float. The return type stands only in the template argument, since the key
// leaves it out. constinit makes the initialisation happen at compile time, so no start-up order
// between source files matters.
constinit InternalCall<bool(Self, std::int32_t)> s_TrySetInt{
    "OndraEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)"};
constinit InternalCall<bool(Self, float)> s_TrySetFloat{
    "OndraEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)"};
constinit InternalCall<bool(Self, Self)> s_TrySetString{
    "OndraEngine.PlayerPrefs::TrySetSetString(System.String,System.String)"};
constinit InternalCall<std::int32_t(Self, std::int32_t)> s_GetInt{
    "OndraEngine.PlayerPrefs::GetInt(System.String,System.Int32)"};
constinit InternalCall<float(Self, float)> s_GetFloat{
    "OndraEngine.PlayerPrefs::GetFloat(System.String,System.Single)"};
constinit InternalCall<ferrox::ObjectRef(Self, Self)> s_GetString{
    "OndraEngine.PlayerPrefs::GetString(System.String,System.String)"};
constinit InternalCall<bool(Self)> s_HasKey{"OndraEngine.PlayerPrefs::HasKey(System.String)"};
constinit InternalCall<void(Self)> s_DeleteKey{"OndraEngine.PlayerPrefs::DeleteKey(System.String)"};
constinit InternalCall<void()> s_DeleteAll{"OndraEngine.PlayerPrefs::DeleteAll()"};
constinit InternalCall<void()> s_Save{"OndraEngine.PlayerPrefs::Save()"};

// Ctor runs before Raise because it is what fills m_message. Being noreturn, this never hands
// control back to the Set method that called it.
[[noreturn]] void RaiseNotStored() {
    auto exception = ferrox::New<PlayerPrefsException>();
    exception->Ctor(ferrox::NewString("Could not store preference value").Get());
    ferrox::Raise(ferrox::ExceptionRef(exception.Get()));
}
} // namespace PlayerPrefsCalls
} // namespace

bool PlayerPrefs::TrySetInt(System::String* key, std::int32_t value) {
    return PlayerPrefsCalls::s_TrySetInt(key, value);
}
bool PlayerPrefs::TrySetFloat(System::String* key, float value) {
    return PlayerPrefsCalls::s_TrySetFloat(key, value);
}
bool PlayerPrefs::TrySetSetString(System::String* key, System::String* value) {
    return PlayerPrefsCalls::s_TrySetString(key, value);
}

// Script code sees no result from a setter: it either returns normally or leaves through the
// raised exception.
void PlayerPrefs::SetInt(System::String* key, std::int32_t value) {
    if (!TrySetInt(key, value))
        PlayerPrefsCalls::RaiseNotStored();
}
void PlayerPrefs::SetFloat(System::String* key, float value) {
    if (!TrySetFloat(key, value))
        PlayerPrefsCalls::RaiseNotStored();
}
void PlayerPrefs::SetString(System::String* key, System::String* value) {
    if (!TrySetSetString(key, value))
        PlayerPrefsCalls::RaiseNotStored();
}
// The default goes down with the key and the answer comes back unchanged, so choosing between them
// is left to the engine call. GetInt(key) alone passes 0.
std::int32_t PlayerPrefs::GetInt(System::String* key, std::int32_t defaultValue) {
    return PlayerPrefsCalls::s_GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(System::String* key, float defaultValue) {
    return PlayerPrefsCalls::s_GetFloat(key, defaultValue);
}
ferrox::StringRef PlayerPrefs::GetString(System::String* key, System::String* defaultValue) {
    // The call yields a plain object reference. The static_cast below does no run-time check, so
    // it relies on the engine returning a string; a null stays null.
    ferrox::ObjectRef value = PlayerPrefsCalls::s_GetString(key, defaultValue);
    return ferrox::StringRef(static_cast<System::String*>(value.Get()));
}
ferrox::StringRef PlayerPrefs::GetStringOrEmpty(System::String* key) {
    return GetString(key, ferrox::EmptyString().Get());
}
bool PlayerPrefs::HasKey(System::String* key) {
    return PlayerPrefsCalls::s_HasKey(key);
}
void PlayerPrefs::DeleteKey(System::String* key) {
    PlayerPrefsCalls::s_DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    PlayerPrefsCalls::s_DeleteAll();
}
void PlayerPrefs::Save() {
    PlayerPrefsCalls::s_Save();
}

FERROX_DESCRIBE(PlayerPrefs) {
    FERROX_METHOD(builder, TrySetInt, ferrox::kMethodStatic);
    FERROX_METHOD(builder, TrySetFloat, ferrox::kMethodStatic);
    FERROX_METHOD(builder, TrySetSetString, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetInt, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetFloat, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetString, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetInt, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetFloat, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetString, ferrox::kMethodStatic);
    // Registered as "GetString" beside the two-parameter method, so scripts see two overloads told
    // apart by parameter count. FERROX_METHOD takes the C++ name, hence the direct Def call.
    builder.Def<&PlayerPrefs::GetStringOrEmpty>("GetString", ferrox::kMethodStatic);
    FERROX_METHOD(builder, HasKey, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DeleteKey, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DeleteAll, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Save, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(PlayerPrefsException) {
    builder.Constructor<&PlayerPrefsException::Ctor>();
}

void RegisterPreferenceClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayerPrefsException>(image, "OndraEngine");
    ferrox::RegisterClass<PlayerPrefs>(image, "OndraEngine");
}

} // namespace OndraEngine
