// The service registrations of Vorn.Tarnwick.Registry: the system services (timer, immediate-mode
// GUI access, factory of factories), the JSON serializers, the reference store with the play
// rules, and the game's services (operations queues, pushes, time, leaderboards, mail, chat,
// tutorial, notifications, profanity filter, preferences, loggers, the game-event hub). Each is a
// default registration class; services are one object for the container hierarchy unless said.
#pragma once

#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Foundation/DI/Interfaces.h"
#include "Services/Registry/FeatureRegistrations.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <memory>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

// (an action) -> a new DelegateOperation running it.
class DelegateOperationFactory final
    : public ferrox::corlib::DelegateImpl<DelegateOperationFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<System::Action<>>> {
    FERROX_CLASS(DelegateOperationFactory, System::MulticastDelegate)
public:
    DelegateOperationFactory() = default;
};

// (a UTC time stamp) -> how long ago it was, as the lists show it.
class TimeStampToLocalizedString final
    : public ferrox::corlib::DelegateImpl<TimeStampToLocalizedString, ferrox::StringRef,
                                          System::DateTime> {
    FERROX_CLASS(TimeStampToLocalizedString, System::MulticastDelegate)
public:
    TimeStampToLocalizedString() = default;
};

// The key of the engine-coroutine host the services start their coroutines on (one for the
// container hierarchy, a CoroutineStarter): the container holds script objects, this one carries
// the native starter.
class ICoroutineStarter final : public System::Object {
    FERROX_CLASS(ICoroutineStarter, System::Object)
public:
    using Value = std::shared_ptr<AsyncOperations::Coroutines::ICoroutineStarter>;
    ICoroutineStarter() = default;
    static ferrox::Ref<ICoroutineStarter> New(Value starter);
    Value value;
};

// The text of a stamp seen at `now` (both UTC): a day or more, the stamp's local short date;
// more than an hour, "<h>h <m>m ago"; else "<m>m ago".
ferrox::StringRef TimeStampText(System::DateTime now, System::DateTime stamp);

// Names of the function registrations whose delegate types coincide.
inline constexpr const char* kClientPushHandlerFactory = "ClientPushHandler";
inline constexpr const char* kGameTimerFactory = "GameTimer";
inline constexpr const char* kLeaderboardServiceFactory = "LeaderboardService";
inline constexpr const char* kPlayRulesNotificationFactory = "PlayRulesNotificationFactory";
inline constexpr const char* kAllianceNotificationFactory = "AllianceNotificationFactory";
inline constexpr const char* kWarfareNotificationFactory = "WarfareNotificationFactory";
inline constexpr const char* kGameLogger = "gameLogger";
inline constexpr const char* kMoPubRequest = "MoPubRequest";
inline constexpr const char* kFacebookEnabled = "FacebookEnabled";

// The advertising, attribution, social and support wrappers (ServicesRegistration calls it).
void RegisterPlatformServiceWrappers(DI::Container* container);
// The offer service's end of the tutorial: a step past the final dialog (18).
bool TutorialComplete(std::int32_t step);

VORN_TARNWICK_REGISTRATION(SystemRegistrations)
VORN_TARNWICK_REGISTRATION(SerializersRegistration)
VORN_TARNWICK_REGISTRATION(PlayRulesRegistration)
VORN_TARNWICK_REGISTRATION(ServicesRegistration)

void RegisterServiceRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry
