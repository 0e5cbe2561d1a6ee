// Vorn.Kontagent.Kontagent: the script side of the second analytics service. It checks and
// formats each event (the device facts the native side adds are taken out of the caller's
// data) and drops everything until the session was started.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <optional>

namespace Vorn::Kontagent {

using StringData = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;

class Kontagent {
public:
    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Package.Kontagent"); }
    };

    static void StartSession(System::String* apiKey, bool testMode = false);
    static void LogEvent(System::String* name, System::String* st1, System::String* st2,
                         System::String* st3, std::optional<std::int32_t> level,
                         std::optional<std::int32_t> val, StringData* data = nullptr);
    static void RevenueTracking(std::int32_t val);
    static ferrox::StringRef GetUserID();
    // A JSON object text of the pairs in order (a null value as ""); null for null or empty.
    static ferrox::StringRef DictionaryToJSON(StringData* dict);
    static bool Initialized();
    // Back to "not started" (tests only: a process starts the session once).
    static void ResetForTests();
};

} // namespace Vorn::Kontagent
