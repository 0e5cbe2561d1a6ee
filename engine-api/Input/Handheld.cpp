/*
 * Forwards the static methods of Handheld and iPhone to the engine, one InternalCall object per
 * method, each built from a full signature string. Arguments go out in plain forms: the color by
 * pointer, enums as 32-bit integers, strings as object pointers. Results are returned as they are
 * or cast to the declared type, and the describe blocks at the end register the methods as static.
 */
#include "engine-api/Input/Handheld.h"

#include "Core/Math/Color.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// Compares sizes only. PlayFullScreenMovie copies r, g, b and a by name, so it does not rely on
// the two types sharing a member order.
static_assert(sizeof(Color) == sizeof(ColorRGBAf));

namespace {
namespace HandheldCalls {
using ferrox::InternalCall;
// The parameters are spelled twice, as C++ types and in the string, so a change to one needs the
// other: Color& is a pointer here and both enums are int32.
constinit InternalCall<bool(System::Object*, const ColorRGBAf*, std::int32_t, std::int32_t)>
    s_PlayMovie{"OndraEngine.Handheld::INTERNAL_CALL_PlayFullScreenMovie(System.String,"
                "OndraEngine.Color&,OndraEngine.FullScreenMovieControlMode,"
                "OndraEngine.FullScreenMovieScalingMode)"};
constinit InternalCall<std::int32_t()> s_Generation{"OndraEngine.iPhone::get_generation()"};
constinit InternalCall<void(System::Object*)> s_SetNoBackup{
    "OndraEngine.iPhone::SetNoBackupFlag(System.String)"};
constinit InternalCall<void(System::Object*)> s_ResetNoBackup{
    "OndraEngine.iPhone::ResetNoBackupFlag(System.String)"};
constinit InternalCall<ferrox::ObjectRef()> s_AdvertisingIdentifier{
    "OndraEngine.iPhone::get_advertisingIdentifier()"};
} // namespace HandheldCalls
} // namespace

bool Handheld::PlayFullScreenMovie(System::String* path, Color bgColor,
                                   FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    const ColorRGBAf color{bgColor.r, bgColor.g, bgColor.b, bgColor.a};
    return HandheldCalls::s_PlayMovie(path, &color, static_cast<std::int32_t>(controlMode),
                                      static_cast<std::int32_t>(scalingMode));
}

iPhoneGeneration iPhone::get_generation() {
    return static_cast<iPhoneGeneration>(HandheldCalls::s_Generation());
}
void iPhone::SetNoBackupFlag(System::String* path) {
    HandheldCalls::s_SetNoBackup(path);
}
void iPhone::ResetNoBackupFlag(System::String* path) {
    HandheldCalls::s_ResetNoBackup(path);
}
ferrox::StringRef iPhone::get_advertisingIdentifier() {
    // text stays in scope until the StringRef has been built from its raw pointer.
    ferrox::ObjectRef text = HandheldCalls::s_AdvertisingIdentifier();
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}

FERROX_DESCRIBE(Handheld) {
    FERROX_METHOD(builder, PlayFullScreenMovie, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(iPhone) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, get_generation, kMethodStatic);
    FERROX_METHOD(builder, SetNoBackupFlag, kMethodStatic);
    FERROX_METHOD(builder, ResetNoBackupFlag, kMethodStatic);
    FERROX_METHOD(builder, get_advertisingIdentifier, kMethodStatic);
}

} // namespace OndraEngine
