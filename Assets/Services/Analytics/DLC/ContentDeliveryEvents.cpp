/*
 * Creates the records for content-delivery work and raises their beginning and end on a shared
 * GameEvents hub. Control enters through a factory delegate, which calls the record's New; New
 * fills the fields, draws an identifier and raises the started event, and the holder later calls
 * Success or Failure to raise the matching end. Listeners pair start and end by the identifier,
 * since one hub carries the events of many records. A record made over a null hub is still valid
 * but raises nothing.
 */
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"

#include "Services/Events/GameEvents.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Guid.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services::Analytics::DLC {

namespace {

// The "D" format gives 32 hex digits in hyphenated groups of 8-4-4-4-12, without braces.
ferrox::StringRef NewIdentifier() {
    return System::Guid::NewGuid().ToString("D");
}

} // namespace

FERROX_DESCRIBE(IRequestEvent) {}

FERROX_DESCRIBE(RequestEventFactory) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(ConfigEvent) {
    builder.AddInterface(ferrox::ClassOf<IConfigEvent>());
    // The same field list declares the members in the header, so a field added to the macro is
    // both declared and described.
    VORN_CONFIGEVENT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Success);
    FERROX_METHOD(builder, Failure);
}

FERROX_DESCRIBE(AbTestingEvent) {
    builder.AddInterface(ferrox::ClassOf<IABTestingEvent>());
    VORN_ABTESTINGEVENT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Success);
    FERROX_METHOD(builder, Failure);
}

FERROX_DESCRIBE(RequestEvent) {
    builder.AddInterface(ferrox::ClassOf<IRequestEvent>());
    VORN_REQUESTEVENT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Success);
    FERROX_METHOD(builder, Failure);
}

ferrox::Ref<ConfigEvent> ConfigEvent::New(ferrox::StringRef url, ferrox::Ref<GameEvents> events) {
    auto self = ferrox::New<ConfigEvent>();
    self->_url = std::move(url);
    self->_events = std::move(events);
    // The fields must be filled before the raise below, which reads them. The events parameter has
    // been moved from by now, so the hub is reached through self.
    self->_guid = NewIdentifier();
    if (self->_events)
        Raise(self->_events->OnConfigLoadStarted, self->_guid, self->_url);
    return self;
}

void ConfigEvent::Success() {
    if (_events)
        Raise(_events->OnConfigLoadFinished, _guid, _url);
}

void ConfigEvent::Failure(ferrox::ExceptionRef error) {
    if (_events)
        Raise(_events->OnConfigLoadFinishedWithError, _guid, _url, std::move(error));
}

ferrox::Ref<AbTestingEvent> AbTestingEvent::New(ferrox::Ref<GameEvents> events) {
    auto self = ferrox::New<AbTestingEvent>();
    self->_events = std::move(events);
    self->_guid = NewIdentifier();
    if (self->_events)
        Raise(self->_events->OnABTestingResolutionStarted, self->_guid);
    return self;
}

void AbTestingEvent::Success(ferrox::StringRef variantId) {
    if (_events)
        Raise(_events->OnABTestingResolutionFinished, _guid, std::move(variantId));
}

void AbTestingEvent::Failure(ferrox::ExceptionRef error) {
    if (_events)
        Raise(_events->OnABTestingResolutionFinishedWithError, _guid, std::move(error));
}

ferrox::Ref<RequestEvent> RequestEvent::New(ferrox::StringRef contentId,
                                            ferrox::Ref<GameEvents> events) {
    auto self = ferrox::New<RequestEvent>();
    self->_contentId = std::move(contentId);
    self->_events = std::move(events);
    // Taken before the started event is raised, so time spent in its handlers counts towards the
    // duration.
    self->_startTime = OndraEngine::Time::get_realtimeSinceStartup();
    self->_guid = NewIdentifier();
    if (self->_events)
        Raise(self->_events->OnRequestStarted, self->_guid, self->_contentId);
    return self;
}

// Reads the clock on every call: a start at 100.0 and a call at 102.9 give 2, and a later second
// call may give more.
std::int32_t RequestEvent::Duration() const {
    // Whole seconds, truncated toward zero.
    return static_cast<std::int32_t>(OndraEngine::Time::get_realtimeSinceStartup() - _startTime);
}

void RequestEvent::Success() {
    if (_events)
        Raise(_events->OnRequestFinished, _guid, _contentId, Duration());
}

void RequestEvent::Failure(ferrox::ExceptionRef error) {
    if (_events)
        Raise(_events->OnRequestFinishedWithError, _guid, _contentId, std::move(error), Duration());
}

ferrox::Ref<ConfigEventFactory> MakeConfigEventFactory(ferrox::Ref<GameEvents> events) {
    // The hub is bound as the delegate's first argument, so callers of Invoke pass the url alone.
    // The raw pointer is wrapped in a Ref because New takes and keeps a reference.
    return ConfigEventFactory::Bind(events, [](GameEvents* hub, ferrox::StringRef url) {
        return ferrox::ObjectRef(ConfigEvent::New(std::move(url), ferrox::Ref<GameEvents>(hub)));
    });
}

ferrox::Ref<ABTestingEventFactory> MakeABTestingEventFactory(ferrox::Ref<GameEvents> events) {
    return ABTestingEventFactory::Bind(events, [](GameEvents* hub) {
        return ferrox::ObjectRef(AbTestingEvent::New(ferrox::Ref<GameEvents>(hub)));
    });
}

ferrox::Ref<RequestEventFactory> MakeRequestEventFactory(ferrox::Ref<GameEvents> events) {
    return RequestEventFactory::Bind(events, [](GameEvents* hub, ferrox::StringRef contentId) {
        // The record is returned as a plain object reference; callers cast it to IRequestEvent to
        // report the end.
        return ferrox::ObjectRef(
            RequestEvent::New(std::move(contentId), ferrox::Ref<GameEvents>(hub)));
    });
}

// IConfigEvent and IABTestingEvent come from the Services namespace and are not registered here,
// although two of the records list them as interfaces.
void RegisterContentDeliveryEventClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics.DLC";
    ferrox::RegisterInterface<IRequestEvent>(image, ns);
    ferrox::RegisterClass<RequestEventFactory>(image, ns);
    ferrox::RegisterClass<ConfigEvent>(image, ns);
    ferrox::RegisterClass<AbTestingEvent>(image, ns);
    ferrox::RegisterClass<RequestEvent>(image, ns);
}

} // namespace Vorn::Tarnwick::Services::Analytics::DLC
