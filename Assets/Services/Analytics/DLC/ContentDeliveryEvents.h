// Vorn.Tarnwick.Services.Analytics.DLC: the analytics records of content-delivery work. One
// record is made when a configuration download, the A/B-test resolution or a content request
// starts, and is told how it ended. Making it raises the hub's started event under a fresh
// identifier; Success and Failure raise the finished events under the same identifier (each
// call raises again). The analytics tracker turns those hub events into analytics events.
#pragma once

#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Play/SystemOperationsSeams.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::Services::Analytics::DLC {

using Services::ABTestingEventFactory;
using Services::ConfigEventFactory;
using Services::IABTestingEvent;
using Services::IConfigEvent;

// Vorn.Tarnwick.Services.Analytics.DLC.IRequestEvent: one content request.
class IRequestEvent {
    FERROX_INTERFACE(IRequestEvent)
public:
    virtual ~IRequestEvent() = default;
    virtual void Success() = 0;
    virtual void Failure(ferrox::ExceptionRef error) = 0;
};

// (contentId) → a new IRequestEvent. A delegate class of its own, not a Func: the container keys
// services by class, and ConfigEventFactory has the same shape.
class RequestEventFactory final
    : public ferrox::corlib::DelegateImpl<RequestEventFactory, ferrox::Ref<System::Object>,
                                          ferrox::StringRef> {
    FERROX_CLASS(RequestEventFactory, System::MulticastDelegate)
public:
    RequestEventFactory() = default;
};

#define VORN_CONFIGEVENT_FIELDS(F)                                                                 \
    F(ferrox::StringRef, _url, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _events,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _guid, ferrox::kFieldPrivate)

// The download of one configuration file.
class ConfigEvent final : public System::Object, public IConfigEvent {
    FERROX_CLASS(ConfigEvent, System::Object)
public:
    VORN_CONFIGEVENT_FIELDS(FERROX_DECLARE_FIELD)
    ConfigEvent() = default;
    // Raises OnConfigLoadStarted(guid, url).
    static ferrox::Ref<ConfigEvent> New(ferrox::StringRef url, ferrox::Ref<GameEvents> events);
    ferrox::StringRef guid() const { return _guid; }
    void Success() override;
    void Failure(ferrox::ExceptionRef error) override;
};

#define VORN_ABTESTINGEVENT_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _events,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _guid, ferrox::kFieldPrivate)

// The resolution of the player's A/B-test variant.
class AbTestingEvent final : public System::Object, public IABTestingEvent {
    FERROX_CLASS(AbTestingEvent, System::Object)
public:
    VORN_ABTESTINGEVENT_FIELDS(FERROX_DECLARE_FIELD)
    AbTestingEvent() = default;
    // Raises OnABTestingResolutionStarted(guid).
    static ferrox::Ref<AbTestingEvent> New(ferrox::Ref<GameEvents> events);
    ferrox::StringRef guid() const { return _guid; }
    void Success(ferrox::StringRef variantId) override;
    void Failure(ferrox::ExceptionRef error) override;
};

#define VORN_REQUESTEVENT_FIELDS(F)                                                                \
    F(ferrox::StringRef, _contentId, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _events,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _guid, ferrox::kFieldPrivate)                                             \
    F(float, _startTime, ferrox::kFieldPrivate)

// The download of a content pack or asset; the finished events carry the whole seconds of real
// time since the request (truncated).
class RequestEvent final : public System::Object, public IRequestEvent {
    FERROX_CLASS(RequestEvent, System::Object)
public:
    VORN_REQUESTEVENT_FIELDS(FERROX_DECLARE_FIELD)
    RequestEvent() = default;
    // Keeps the real time, then raises OnRequestStarted(guid, contentId).
    static ferrox::Ref<RequestEvent> New(ferrox::StringRef contentId,
                                         ferrox::Ref<GameEvents> events);
    ferrox::StringRef guid() const { return _guid; }
    void Success() override;
    void Failure(ferrox::ExceptionRef error) override;

private:
    std::int32_t Duration() const;
};

// The factories as the container holds them, each making its record over the given hub.
ferrox::Ref<ConfigEventFactory> MakeConfigEventFactory(ferrox::Ref<GameEvents> events);
ferrox::Ref<ABTestingEventFactory> MakeABTestingEventFactory(ferrox::Ref<GameEvents> events);
ferrox::Ref<RequestEventFactory> MakeRequestEventFactory(ferrox::Ref<GameEvents> events);

// The three records, IRequestEvent and RequestEventFactory.
void RegisterContentDeliveryEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics::DLC
