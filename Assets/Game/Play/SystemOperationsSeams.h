// The game services' analytics record of one configuration load, declared as far as the system
// operations use it; the game services' analytics grow it to their full form (the ConfigEvent
// that raises GameEvents.OnConfigLoadStarted, OnConfigLoadFinished and
// OnConfigLoadFinishedWithError) and register its factory. Until then a container without the
// factory gets a record that reports nothing (tests pass recorders).
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

// Vorn.Tarnwick.Services.IConfigEvent: made at the start of one load (making it reports the
// start); reports how the load ended.
class IConfigEvent {
    FERROX_INTERFACE(IConfigEvent)
public:
    virtual ~IConfigEvent() = default;
    virtual void Success() = 0;
    // error: the exception that failed the load.
    virtual void Failure(ferrox::ExceptionRef error) = 0;
};

// (url) → a new IConfigEvent for a load of that url.
using ConfigEventFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef>;

// The record used while no analytics are registered: reports nothing.
class SilentConfigEvent final : public System::Object, public IConfigEvent {
    FERROX_CLASS(SilentConfigEvent, System::Object)
public:
    SilentConfigEvent() = default;
    void Success() override {}
    void Failure(ferrox::ExceptionRef) override {}
};

// IConfigEvent and SilentConfigEvent.
void RegisterConfigEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
