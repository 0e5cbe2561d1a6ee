// The analytics record of one configuration load, declared at the lowest layer making it: the
// system operations. The content-delivery analytics (Services/Analytics/DLC) implement it as
// ConfigEvent, which raises the game-event hub's OnConfigLoad* events. A container without the
// factory loads without a record.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

// Vorn.Tarnwick.Services.Analytics.DLC.IConfigEvent: made at the start of one load (making it
// reports the start); reports how the load ended.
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

// IConfigEvent.
void RegisterConfigEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
