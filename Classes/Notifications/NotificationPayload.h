// Notification payloads: platform values (the dictionaries, arrays, texts, data, dates and
// numbers a notification carries), push payloads read from JSON, the parse of a push payload
// into its alert, badge, sound and user information, and the conversion of platform values
// into script values (Hashtable, ArrayList, strings, boxed numbers, DateTime) and back.
#pragma once

#include "Core/Seams/ScriptingHandles.h"
#include "Host/PlatformValue.h"

#include <cstdint>
#include <string>
#include <vector>

using PlatformValue = Tarnwick::Platform::PlatformValue;
using PlatformValueEntry = Tarnwick::Platform::PlatformValueEntry;

// Reads a push payload (a JSON object); false with an error text for anything else, for
// malformed text and for nesting deeper than 64 levels.
bool ParsePushPayloadJSON(const std::string& json, PlatformValue& payload, std::string& error);

struct RemoteNotificationData {
    std::string alertBody;
    int32_t badge = 0;
    std::string soundName;
    bool hasUserInfo = false;
    PlatformValue userInfo = PlatformValue::Dictionary();
};
RemoteNotificationData ParseRemoteNotification(const PlatformValue& payload);

// Ticks of System.DateTime for seconds since 2001-01-01 UTC (truncated to 100 ns), and back.
int64_t DateSecondsToTicks(double seconds);
double TicksToDateSeconds(int64_t ticks);

// Platform value to a new script value (the caller owns one count; null for a null value).
// A value of no supported kind is skipped (it converts to null, and dictionaries and arrays
// leave it out) rather than failing the whole conversion. Integers that fit in 32 bits become
// Int32, wider ones Int64.
ScriptingObjectPtr ConvertNativeObjectToScript(const PlatformValue& value);
// Script value to a platform value: any IDictionary with string keys, any IList (of bytes: data),
// strings, DateTime, Int32, Int64, Single, Double, Boolean. Entries whose key is not a string
// and values of other types are skipped; `skipped` counts them.
PlatformValue ConvertScriptObjectToNative(ScriptingObjectPtr object, int* skipped = nullptr);
