// The native entry points of the second analytics service's bridge as a kit interface with a
// null twin in a slot, and the application's bundle version the session start needs (its
// build information installs the source). Without a kit every call is dropped.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>

namespace Vorn::Kontagent {

class KontagentNative {
public:
    virtual ~KontagentNative() = default;
    // The first call starts the service's session; later calls do nothing.
    virtual void StartSession(const char* apiKey, bool testMode, const char* appVersion) = 0;
    // Texts are NUL-terminated UTF-8 or null.
    virtual void CustomEvent(const char* name, const char* st1, const char* st2, const char* st3,
                             const char* level, const char* val, const char* data) = 0;
    virtual void RevenueTracking(std::int32_t val) = 0;
    // The sender id, owned by the native side; null without a kit.
    virtual const char* GetUserID() = 0;
};

class NullKontagentNative final : public KontagentNative {
public:
    void StartSession(const char*, bool, const char*) override {}
    void CustomEvent(const char*, const char*, const char*, const char*, const char*, const char*,
                     const char*) override {}
    void RevenueTracking(std::int32_t) override {}
    const char* GetUserID() override { return nullptr; }
};

ServiceSlot<KontagentNative>& KontagentNativeSlot();

// The application's bundle version ("CFBundleVersion").
class BundleVersionSource {
public:
    virtual ~BundleVersionSource() = default;
    virtual std::string BundleVersion() = 0;
};

class NullBundleVersionSource final : public BundleVersionSource {
public:
    std::string BundleVersion() override { return {}; }
};

ServiceSlot<BundleVersionSource>& BundleVersionSourceSlot();

} // namespace Vorn::Kontagent
