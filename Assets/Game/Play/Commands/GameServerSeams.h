// The game services the A/B-test command calls, declared as far as it uses them; the game
// services' analytics and the client settings grow them to their full form and register them
// (tests pass doubles).
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Services {

// Vorn.Tarnwick.Services.Analytics.DLC.IABTestingEvent: the analytics event of the A/B-test
// resolution (implemented by the content-delivery analytics' AbTestingEvent).
class IABTestingEvent {
    FERROX_INTERFACE(IABTestingEvent)
public:
    virtual ~IABTestingEvent() = default;
    // The variant the server chose.
    virtual void Success(ferrox::StringRef variantId) = 0;
    // What went wrong.
    virtual void Failure(ferrox::ExceptionRef failure) = 0;
};

// () → a new A/B-test event.
using ABTestingEventFactory = System::Func<ferrox::Ref<System::Object>>;

// Vorn.Tarnwick.Services.ISettings: the client's settings; the abTesting value is the player's
// A/B-test variant. LoadLocal reads the locally stored settings (the downloading dialog asks for
// it); until the client settings land, doubles store nothing locally and it reads nothing.
class ISettings {
    FERROX_INTERFACE(ISettings)
public:
    virtual ~ISettings() = default;
    virtual ferrox::StringRef get_abTesting() = 0;
    virtual void set_abTesting(ferrox::StringRef value) = 0;
    virtual void LoadLocal() {}
};

} // namespace Vorn::Tarnwick::Services
