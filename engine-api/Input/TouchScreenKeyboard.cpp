/*
 * Forwards each script-side keyboard operation to a named internal call and describes the class to
 * the script runtime. Opening runs from an Open overload through the seven-argument one to Ctor,
 * which packs the type and switches into a plain record and passes it with the two strings to the
 * native constructor. Later calls pass the script object itself as the handle, except the platform
 * query and the hide-input switch, which take no object. The destructor goes through the same
 * Destroy call as scripts do.
 */
#include "engine-api/Input/TouchScreenKeyboard.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>

namespace OndraEngine {

// Ctor copies one record over the other with memcpy, so their sizes must agree. The check covers
// size only: swapping two fields in one of the records would still compile and would exchange
// their meaning.
static_assert(sizeof(TouchScreenKeyboard_InternalConstructorHelperArguments) ==
              sizeof(KeyboardArguments));

namespace {
namespace KeyboardCalls {
using ferrox::InternalCall;
using Self = System::Object*;
// The slots are constinit, so they are set up at compile time and can be used from any static
// initialiser. Each name spells out the script signature; the C++ function type beside it is
// written by hand and has to be kept in step with it.
constinit InternalCall<void(Self, const KeyboardArguments*, System::Object*, System::Object*)>
    s_Construct{"OndraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper("
                "OndraEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,"
                "System.String)"};
constinit InternalCall<void(Self)> s_Destroy{"OndraEngine.TouchScreenKeyboard::Destroy()"};
constinit InternalCall<std::int32_t()> s_Platform{"OndraEngine.Application::get_platform()"};
constinit InternalCall<ferrox::ObjectRef(Self)> s_GetText{
    "OndraEngine.TouchScreenKeyboard::get_text()"};
constinit InternalCall<void(Self, System::Object*)> s_SetText{
    "OndraEngine.TouchScreenKeyboard::set_text(System.String)"};
// Booleans going into a call travel as 32-bit integers, 1 or 0, while results come back as bool.
// This slot has no Self because the setting is not tied to one keyboard object.
constinit InternalCall<void(std::int32_t)> s_SetHideInput{
    "OndraEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)"};
constinit InternalCall<bool(Self)> s_GetActive{"OndraEngine.TouchScreenKeyboard::get_active()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetActive{
    "OndraEngine.TouchScreenKeyboard::set_active(System.Boolean)"};
constinit InternalCall<bool(Self)> s_GetDone{"OndraEngine.TouchScreenKeyboard::get_done()"};
constinit InternalCall<bool(Self)> s_GetWasCanceled{
    "OndraEngine.TouchScreenKeyboard::get_wasCanceled()"};
} // namespace KeyboardCalls
} // namespace

// A null m_Ptr means there is no native record to free, as when Ctor was never run on the object.
TouchScreenKeyboard::~TouchScreenKeyboard() {
    if (m_Ptr == nullptr)
        return;
    // A destructor is noexcept by default, so a script exception leaving it would end the process;
    // one raised by Destroy is dropped here instead.
    try {
        Destroy();
    } catch (const ferrox::ScriptException&) {
    }
}

void TouchScreenKeyboard::Ctor(System::String* text, TouchScreenKeyboardType keyboardType,
                               bool autocorrection, bool multiline, bool secure, bool alert,
                               System::String* textPlaceholder) {
    // For example, NumberPad with only autocorrection on gives the words 4, 1, 0, 0, 0.
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments{};
    arguments.keyboardType = static_cast<std::uint32_t>(keyboardType);
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    KeyboardArguments native;
    std::memcpy(&native, &arguments, sizeof native);
    KeyboardCalls::s_Construct(this, &native, text, textPlaceholder);
}

ferrox::Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(System::String* text,
                                                           TouchScreenKeyboardType keyboardType,
                                                           bool autocorrection, bool multiline,
                                                           bool secure, bool alert,
                                                           System::String* textPlaceholder) {
    // New only creates the object; the keyboard opens in Ctor. The local reference holds the
    // object while the native constructor works on it.
    auto keyboard = ferrox::New<TouchScreenKeyboard>();
    keyboard->Ctor(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}
ferrox::Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(System::String* text,
                                                           TouchScreenKeyboardType keyboardType,
                                                           bool autocorrection, bool multiline,
                                                           bool secure) {
    // The temporary reference from NewString lives until the end of this full expression, so the
    // raw placeholder pointer stays valid until the longer overload has returned. Alert is off in
    // this form.
    return Open(text, keyboardType, autocorrection, multiline, secure, false,
                ferrox::NewString("").Get());
}
ferrox::Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(System::String* text,
                                                           TouchScreenKeyboardType keyboardType,
                                                           bool autocorrection, bool multiline) {
    // Secure and alert are both off here; the placeholder's lifetime follows the same rule as in
    // the overload above.
    return Open(text, keyboardType, autocorrection, multiline, false, false,
                ferrox::NewString("").Get());
}

void TouchScreenKeyboard::Destroy() {
    KeyboardCalls::s_Destroy(this);
}

bool TouchScreenKeyboard::get_isSupported() {
    // The platform is asked for on every call, not cached. Any number not listed, including one
    // added later, counts as unsupported.
    switch (KeyboardCalls::s_Platform()) {
    case 8:  // IPhonePlayer
    case 11: // Android
    case 21: // WP8Player
    case 22: // BB10Player
    case 23: // TizenPlayer
        return true;
    default:
        return false;
    }
}

ferrox::StringRef TouchScreenKeyboard::get_text() {
    // The ObjectRef keeps the string alive until the StringRef has been built from it. The cast is
    // unchecked and relies on the call returning a string or null; a null pointer stays null.
    ferrox::ObjectRef text = KeyboardCalls::s_GetText(this);
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}
void TouchScreenKeyboard::set_text(System::String* value) {
    KeyboardCalls::s_SetText(this, value);
}
void TouchScreenKeyboard::set_hideInput(bool value) {
    KeyboardCalls::s_SetHideInput(value ? 1 : 0);
}
bool TouchScreenKeyboard::get_active() {
    return KeyboardCalls::s_GetActive(this);
}
void TouchScreenKeyboard::set_active(bool value) {
    KeyboardCalls::s_SetActive(this, value ? 1 : 0);
}
bool TouchScreenKeyboard::get_done() {
    return KeyboardCalls::s_GetDone(this);
}
bool TouchScreenKeyboard::get_wasCanceled() {
    return KeyboardCalls::s_GetWasCanceled(this);
}

// The field macro is the one the header declares the members with, so declaration and description
// cannot drift apart.
FERROX_DESCRIBE(TouchScreenKeyboard) {
    using ferrox::kMethodStatic;
    ONDRA_TOUCH_SCREEN_KEYBOARD_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TouchScreenKeyboard::Ctor>();
    // Open is overloaded, so each cast selects one signature before its address is taken. All
    // three are recorded under the same name and differ only in their parameters.
    builder.Def<static_cast<ferrox::Ref<TouchScreenKeyboard> (*)(
        System::String*, TouchScreenKeyboardType, bool, bool, bool, bool, System::String*)>(
        &TouchScreenKeyboard::Open)>("Open", kMethodStatic);
    builder.Def<static_cast<ferrox::Ref<TouchScreenKeyboard> (*)(
        System::String*, TouchScreenKeyboardType, bool, bool, bool)>(&TouchScreenKeyboard::Open)>(
        "Open", kMethodStatic);
    builder.Def<static_cast<ferrox::Ref<TouchScreenKeyboard> (*)(
        System::String*, TouchScreenKeyboardType, bool, bool)>(&TouchScreenKeyboard::Open)>(
        "Open", kMethodStatic);
    FERROX_METHOD(builder, Destroy);
    FERROX_METHOD(builder, get_isSupported, kMethodStatic);
    FERROX_METHOD(builder, get_text);
    FERROX_METHOD(builder, set_text);
    FERROX_METHOD(builder, set_hideInput, kMethodStatic);
    FERROX_METHOD(builder, get_active);
    FERROX_METHOD(builder, set_active);
    FERROX_METHOD(builder, get_done);
    FERROX_METHOD(builder, get_wasCanceled);
}

} // namespace OndraEngine
