// The native entry points of the geolocation bridge as a kit interface with a null twin in a
// slot (docs/SEAMS.md). Without an installed kit nothing is asked and no reply comes.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>

namespace Vorn::Geolocation {

// (instance id, success, reply or error text as NUL-terminated UTF-8); called on the main
// thread.
using GeolocationCallback = void (*)(std::int32_t instanceId, bool result, const char* data);

class GeolocationNative {
public:
    virtual ~GeolocationNative() = default;
    // Stores the callback for the requests made from now on (the script side hands it over
    // with every request).
    virtual void SetCallback(GeolocationCallback callback) = 0;
    // Replaces (and so cancels) a request already made under the id.
    virtual void Init(const char* url, std::int32_t instanceId) = 0;
    virtual void Start(std::int32_t instanceId) = 0;
};

class NullGeolocationNative final : public GeolocationNative {
public:
    void SetCallback(GeolocationCallback) override {}
    void Init(const char*, std::int32_t) override {}
    void Start(std::int32_t) override {}
};

ServiceSlot<GeolocationNative>& GeolocationNativeSlot();

} // namespace Vorn::Geolocation
