/*
 * Answers script queries about keys, axes, buttons, mouse, touches and text composition by
 * forwarding each to the engine through an InternalCall object. Scalars come back directly, while
 * vectors and touches are written by the engine into a local variable and then converted to the
 * script-facing type. The KeyCode methods go through the integer ones, and get_touches is
 * assembled from get_touchCount and GetTouch. No input state is kept here, so two calls in a row
 * are two separate queries. The describe block at the end registers the methods as static.
 */
#include "engine-api/Input/Input.h"

#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Input/TouchInput.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>

namespace OndraEngine {

// GetTouch copies the engine's touch byte for byte into the script's, so both structs must keep
// the same layout. A field added to one side alone normally breaks the build here.
static_assert(sizeof(Touch) == sizeof(::Touch) && alignof(Touch) == alignof(::Touch));
// Pins the one offset that is checked. The other fields have to be kept in the same order and of
// the same types by hand, since two swapped floats would pass both asserts.
static_assert(offsetof(Touch, m_Phase) == offsetof(::Touch, phase));

namespace {
namespace InputCalls {
using ferrox::InternalCall;
using Str = System::Object*;
// constinit makes the compiler reject any of these objects that would need run-time
// initialization, so they are ready before dynamic initializers in other source files run.
constinit InternalCall<bool(std::int32_t)> s_GetKeyInt{
    "OndraEngine.Input::GetKeyInt(System.Int32)"};
constinit InternalCall<bool(std::int32_t)> s_GetKeyUpInt{
    "OndraEngine.Input::GetKeyUpInt(System.Int32)"};
constinit InternalCall<bool(std::int32_t)> s_GetKeyDownInt{
    "OndraEngine.Input::GetKeyDownInt(System.Int32)"};
constinit InternalCall<float(Str)> s_GetAxis{"OndraEngine.Input::GetAxis(System.String)"};
constinit InternalCall<float(Str)> s_GetAxisRaw{"OndraEngine.Input::GetAxisRaw(System.String)"};
constinit InternalCall<bool(Str)> s_GetButtonDown{
    "OndraEngine.Input::GetButtonDown(System.String)"};
constinit InternalCall<bool(std::int32_t)> s_GetMouseButton{
    "OndraEngine.Input::GetMouseButton(System.Int32)"};
constinit InternalCall<bool(std::int32_t)> s_GetMouseButtonDown{
    "OndraEngine.Input::GetMouseButtonDown(System.Int32)"};
constinit InternalCall<bool(std::int32_t)> s_GetMouseButtonUp{
    "OndraEngine.Input::GetMouseButtonUp(System.Int32)"};
// The string shows no parameter, yet the C++ side takes a pointer: the vector result is written
// through it instead of being returned.
constinit InternalCall<void(Vector3f*)> s_MousePosition{"OndraEngine.Input::get_mousePosition()"};
constinit InternalCall<void(Vector2f*)> s_MouseScrollDelta{
    "OndraEngine.Input::get_mouseScrollDelta()"};
constinit InternalCall<std::int32_t()> s_TouchCount{"OndraEngine.Input::get_touchCount()"};
// Only the index appears in the string. The second C++ parameter receives the result, as with the
// mouse vectors.
constinit InternalCall<void(std::int32_t, ::Touch*)> s_GetTouch{
    "OndraEngine.Input::GetTouch(System.Int32)"};
constinit InternalCall<bool()> s_MultiTouch{"OndraEngine.Input::get_multiTouchEnabled()"};
// The string says System.Boolean but the value travels as an int32, which is why
// set_multiTouchEnabled converts it to 1 or 0.
constinit InternalCall<void(std::int32_t)> s_SetMultiTouch{
    "OndraEngine.Input::set_multiTouchEnabled(System.Boolean)"};
constinit InternalCall<void(std::int32_t)> s_SetIMEMode{
    "OndraEngine.Input::set_imeCompositionMode(OndraEngine.IMECompositionMode)"};
constinit InternalCall<ferrox::ObjectRef()> s_CompositionString{
    "OndraEngine.Input::get_compositionString()"};
// Here the string does name the by-reference argument (Vector2&), and the pointer is const because
// it is an input.
constinit InternalCall<void(const Vector2f*)> s_SetCompositionCursorPos{
    "OndraEngine.Input::INTERNAL_set_compositionCursorPos(OndraEngine.Vector2&)"};
} // namespace InputCalls
} // namespace

bool Input::GetKeyInt(std::int32_t key) {
    return InputCalls::s_GetKeyInt(key);
}
bool Input::GetKeyUpInt(std::int32_t key) {
    return InputCalls::s_GetKeyUpInt(key);
}
bool Input::GetKeyDownInt(std::int32_t key) {
    return InputCalls::s_GetKeyDownInt(key);
}
// Goes through GetKeyInt, so the enum and integer forms give the same answer for the same key
// number. GetKeyDown and GetKeyUp are paired with their integer forms likewise.
bool Input::GetKey(KeyCode key) {
    return GetKeyInt(static_cast<std::int32_t>(key));
}
bool Input::GetKeyDown(KeyCode key) {
    return GetKeyDownInt(static_cast<std::int32_t>(key));
}
bool Input::GetKeyUp(KeyCode key) {
    return GetKeyUpInt(static_cast<std::int32_t>(key));
}
// Differs from GetAxisRaw only in the internal call used; no smoothing or scaling is done on this
// side.
float Input::GetAxis(System::String* axisName) {
    return InputCalls::s_GetAxis(axisName);
}
float Input::GetAxisRaw(System::String* axisName) {
    return InputCalls::s_GetAxisRaw(axisName);
}
bool Input::GetButtonDown(System::String* buttonName) {
    return InputCalls::s_GetButtonDown(buttonName);
}
bool Input::GetMouseButton(std::int32_t button) {
    return InputCalls::s_GetMouseButton(button);
}
bool Input::GetMouseButtonDown(std::int32_t button) {
    return InputCalls::s_GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(std::int32_t button) {
    return InputCalls::s_GetMouseButtonUp(button);
}
Vector3 Input::get_mousePosition() {
    // Starts at zero, so the result is defined even if the call writes nothing.
    Vector3f position{0.0f, 0.0f, 0.0f};
    InputCalls::s_MousePosition(&position);
    return {position.x, position.y, position.z};
}
// The body reports the two scroll axes; the third is 0.
Vector3 Input::get_mouseScrollDelta() {
    Vector2f delta{0.0f, 0.0f};
    InputCalls::s_MouseScrollDelta(&delta);
    // A reported delta of (0, -1) is returned as (0, -1, 0).
    return {delta.x, delta.y, 0.0f};
}
std::int32_t Input::get_touchCount() {
    return InputCalls::s_TouchCount();
}
// The index is handed on unchanged; get_touches keeps it between 0 and count - 1.
Touch Input::GetTouch(std::int32_t index) {
    ::Touch native;
    InputCalls::s_GetTouch(index, &native);
    Touch touch;
    // Copies the whole struct at once, relying on the layout asserts at the top of the file.
    std::memcpy(&touch, &native, sizeof touch);
    return touch;
}
// Builds a new array on every call, at the cost of one count query plus one GetTouch per touch.
// Code that reads it repeatedly within a loop is better off holding on to the result.
ferrox::ArrayRef<Touch> Input::get_touches() {
    const std::int32_t count = get_touchCount();
    // Zero or a negative count gives an empty array, not null, so callers can iterate without a
    // check.
    if (count < 1)
        return ferrox::ArrayRef<Touch>::New(0);
    auto touches = ferrox::ArrayRef<Touch>::New(count);
    // The count was read once and fixes both the array size and the loop: with 2 touches, indexes
    // 0 and 1 are fetched.
    for (std::int32_t i = 0; i < count; ++i)
        touches[i] = GetTouch(i);
    return touches;
}
bool Input::get_multiTouchEnabled() {
    return InputCalls::s_MultiTouch();
}
void Input::set_multiTouchEnabled(bool value) {
    InputCalls::s_SetMultiTouch(value ? 1 : 0);
}
void Input::set_imeCompositionMode(IMECompositionMode value) {
    // Sends the enumerator's number as it is, so the enum's values have to agree with the
    // engine's.
    InputCalls::s_SetIMEMode(static_cast<std::int32_t>(value));
}
ferrox::StringRef Input::get_compositionString() {
    // Holds the returned object while the StringRef is made from its raw pointer; the cast to
    // String is not checked at run time.
    ferrox::ObjectRef text = InputCalls::s_CompositionString();
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}
void Input::set_compositionCursorPos(Vector2 value) {
    // A named local is needed because the call takes an address. It lives only until this method
    // returns.
    const Vector2f position{value.x, value.y};
    InputCalls::s_SetCompositionCursorPos(&position);
}

// GetKey, GetKeyDown, GetKeyUp and get_touches are registered like the rest although they have no
// internal call of their own.
FERROX_DESCRIBE(Input) {
    using ferrox::kMethodStatic;
    // These three spell the registered name as a literal, so renaming the C++ method does not
    // rename it here.
    builder.Def<&Input::GetKeyInt>("GetKeyInt", kMethodStatic);
    builder.Def<&Input::GetKeyUpInt>("GetKeyUpInt", kMethodStatic);
    builder.Def<&Input::GetKeyDownInt>("GetKeyDownInt", kMethodStatic);
    FERROX_METHOD(builder, GetKey, kMethodStatic);
    FERROX_METHOD(builder, GetKeyDown, kMethodStatic);
    FERROX_METHOD(builder, GetKeyUp, kMethodStatic);
    FERROX_METHOD(builder, GetAxis, kMethodStatic);
    FERROX_METHOD(builder, GetAxisRaw, kMethodStatic);
    FERROX_METHOD(builder, GetButtonDown, kMethodStatic);
    FERROX_METHOD(builder, GetMouseButton, kMethodStatic);
    FERROX_METHOD(builder, GetMouseButtonDown, kMethodStatic);
    FERROX_METHOD(builder, GetMouseButtonUp, kMethodStatic);
    FERROX_METHOD(builder, get_mousePosition, kMethodStatic);
    FERROX_METHOD(builder, get_mouseScrollDelta, kMethodStatic);
    FERROX_METHOD(builder, get_mousePresent, kMethodStatic);
    FERROX_METHOD(builder, get_touchSupported, kMethodStatic);
    FERROX_METHOD(builder, get_touchCount, kMethodStatic);
    FERROX_METHOD(builder, GetTouch, kMethodStatic);
    FERROX_METHOD(builder, get_touches, kMethodStatic);
    FERROX_METHOD(builder, get_multiTouchEnabled, kMethodStatic);
    FERROX_METHOD(builder, set_multiTouchEnabled, kMethodStatic);
    FERROX_METHOD(builder, set_imeCompositionMode, kMethodStatic);
    FERROX_METHOD(builder, get_compositionString, kMethodStatic);
    FERROX_METHOD(builder, set_compositionCursorPos, kMethodStatic);
}

} // namespace OndraEngine
