// OndraEngine.Handheld (the full-screen movie), OndraEngine.iPhone (device generation, backup
// marks, advertising identifier).
#pragma once

#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

// PlayFullScreenMovie passes these on as bare numbers, with no translation table, so renumbering
// an entry changes what the engine receives.
enum class FullScreenMovieControlMode : std::int32_t {
    Full = 0,
    Minimal = 1,
    CancelOnInput = 2,
    Hidden = 3
};
FERROX_ENUM(FullScreenMovieControlMode);

enum class FullScreenMovieScalingMode : std::int32_t {
    None = 0,
    AspectFit = 1,
    AspectFill = 2,
    Fill = 3
};
FERROX_ENUM(FullScreenMovieScalingMode);

// get_generation casts the engine's number straight to this type. Known devices run from 1 to 24
// and the unknown ones of a family start at 10001, so a result of 25 would match no enumerator,
// not even iPhoneUnknown; a switch needs a default. Families are interleaved (iPhone5S is 18,
// iPad5Gen 19, iPhone6 21), so a numeric range does not test for a family.
enum class iPhoneGeneration : std::int32_t {
    Unknown = 0,
    iPhone = 1,
    iPhone3G = 2,
    iPhone3GS = 3,
    iPodTouch1Gen = 4,
    iPodTouch2Gen = 5,
    iPodTouch3Gen = 6,
    iPad1Gen = 7,
    iPhone4 = 8,
    iPodTouch4Gen = 9,
    iPad2Gen = 10,
    iPhone4S = 11,
    iPad3Gen = 12,
    iPhone5 = 13,
    iPodTouch5Gen = 14,
    iPadMini1Gen = 15,
    iPad4Gen = 16,
    iPhone5C = 17,
    iPhone5S = 18,
    iPad5Gen = 19,
    iPadMini2Gen = 20,
    iPhone6 = 21,
    iPhone6Plus = 22,
    iPadMini3Gen = 23,
    iPadAir2 = 24,
    iPhoneUnknown = 10001,
    iPadUnknown = 10002,
    iPodTouchUnknown = 10003,
};
FERROX_ENUM(iPhoneGeneration);

class Handheld : public System::Object {
    FERROX_CLASS(Handheld, System::Object)
public:
    Handheld() = default;
    // Starts the movie and answers true.
    static bool PlayFullScreenMovie(System::String* path, Color bgColor,
                                    FullScreenMovieControlMode controlMode,
                                    FullScreenMovieScalingMode scalingMode);
};

class iPhone : public System::Object {
    FERROX_CLASS(iPhone, System::Object)
public:
    iPhone() = default;
    // Nothing is cached: every call asks the engine again.
    static iPhoneGeneration get_generation();
    // The path goes on exactly as given, here and in ResetNoBackupFlag.
    static void SetNoBackupFlag(System::String* path);
    static void ResetNoBackupFlag(System::String* path);
    static ferrox::StringRef get_advertisingIdentifier();
};

} // namespace OndraEngine
