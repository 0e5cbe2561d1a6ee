// Vorn.Geolocation.Locator: asks the IP geolocation service where the device is, once per
// object, and keeps the outcome (the reply text, or the error text). The native half also hands
// the reply to the analytics client, which records it.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"
#include "Platform/Geolocation/GeolocationNative.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <map>

namespace Vorn::Geolocation {

using GeolocationReply = System::Action<bool, ferrox::StringRef>;

#define VORN_LOCATOR_FIELDS(F)                                                                     \
    F(ferrox::StringRef, _serviceURL, ferrox::kFieldPrivate | ferrox::kFieldInitOnly)              \
    F(ferrox::Ref<GeolocationReply>, _callback, ferrox::kFieldPrivate | ferrox::kFieldInitOnly)    \
    F(std::int32_t, _instanceId, ferrox::kFieldPrivate)                                            \
    F(ferrox::StringRef, geoData, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, errorMessage, ferrox::kFieldPublic)

class Locator final : public System::Object {
    FERROX_CLASS(Locator, System::Object)
public:
    VORN_LOCATOR_FIELDS(FERROX_DECLARE_FIELD)

    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Package.Geolocation"); }
    };

    // The native half's entry points and the table of requests.
    class platform {
    public:
        static void Init(System::String* url, Locator* instance);
        static void Start(Locator* instance);
        // The script callback; raises KeyNotFoundException for a number never given.
        static void Callback(std::int32_t instanceId, bool result, System::String* data);
        // The native-callable wrapper of Callback: converts the texts and catches what the
        // script side raises (logged), so nothing unwinds into native code.
        static void CallbackEntry(std::int32_t instanceId, bool result, const char* data);
        static std::int32_t InstanceCounter();

    private:
        static void SetUpFor(GeolocationNative& native);
    };

    Locator() = default;
    static ferrox::Ref<Locator> New(System::String* serviceURL,
                                    GeolocationReply* callback = nullptr);
    void Start();
    ferrox::StringRef serviceURL() const { return _serviceURL; }
    std::int32_t InstanceId() const { return _instanceId; }
};

void RegisterGeolocationClasses(ferrox::Image& image);

} // namespace Vorn::Geolocation
