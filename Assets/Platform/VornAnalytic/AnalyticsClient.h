// Vorn.VornAnalytic: the script side of the maker's analytics client. The game's analytics
// sender holds one IVornAnalytic and logs every event through it as seven parts (name, three
// sub-types, level, value, extra data); the device client hands each to the native client,
// which adds the common fields and queues a JSON record for the cloud record stream.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <mutex>

namespace Vorn::VornAnalytic {

// The values double as positions in the name list of LogMissionResolution, so they must run from 0
// without gaps. A new member 3 that is missing from that list would be logged as "3".
enum class MissionResolution : std::int32_t {
    MISSION_STARTED = 0,
    MISSION_COMPLETED = 1,
    MISSION_FAILED = 2
};
FERROX_ENUM(MissionResolution);
// The member names themselves are logged as the event's second sub-type, so renaming one in the
// name list changes the recorded data. TC_SINK also makes thirdCurrencyName compulsory.
enum class CurrencySinkType : std::int32_t { HC_SINK = 0, SC_SINK = 1, TC_SINK = 2 };
FERROX_ENUM(CurrencySinkType);
// Follows the same rules as CurrencySinkType, with TC_SOURCE as the value that demands a currency
// name.
enum class CurrencySourceType : std::int32_t { HC_SOURCE = 0, SC_SOURCE = 1, TC_SOURCE = 2 };
FERROX_ENUM(CurrencySourceType);
// Goes to the native session as a bare number, for example 4 for EUWest1, so renumbering a member
// changes the region that StartSession receives. Unlike the enumerations above, it is not turned
// into a name when logging.
enum class AWSRegion : std::int32_t {
    Unknown = 0,
    USEast1 = 1,
    USWest1 = 2,
    USWest2 = 3,
    EUWest1 = 4,
    EUCentral1 = 5,
    APSoutheast1 = 6,
    APNortheast1 = 7,
    APSoutheast2 = 8,
    SAEast1 = 9,
    CNNorth1 = 10
};
FERROX_ENUM(AWSRegion);

using EventData =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<System::Object>>;
using String = System::String;

// Contract shared by the real clients and the forwarding wrapper. The LogEvent pair takes the
// event's parts as they are; the other Log methods name a kind of event and build those parts from
// their arguments.
class IVornAnalytic {
    FERROX_INTERFACE(IVornAnalytic)
public:
    virtual ~IVornAnalytic() = default;
    virtual void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                          std::int32_t val) = 0;
    // `data` may be null for an event without extra fields. AnalyticsClientCocoa leaves out pairs
    // whose value is null.
    virtual void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                          std::int32_t val, EventData* data) = 0;
    // Callers should expect both an empty string (the base client) and a null reference (the
    // device client when the native side has no ID).
    virtual ferrox::StringRef GetUserID() = 0;
    virtual void SetHeartbeatPeriod(std::int32_t seconds) = 0;
    // In AnalyticsClientBase productId, missionId and missionType must not be null; tier and
    // userData may be. A secondsInGame of 0 means that no time is logged, here and in the other
    // typed events.
    virtual void LogIAP(std::int32_t PriceInUSCents, String* productId, String* missionId,
                        String* missionType, String* tier, std::int32_t HCBalance,
                        std::int32_t SCBalance, std::int32_t secondsInGame,
                        EventData* userData) = 0;
    virtual void LogTutorialStepComplete(String* stepName, std::int32_t stepNumber,
                                         std::int32_t secondsInGame, EventData* userData) = 0;
    // failureReason is compulsory for MISSION_FAILED and optional otherwise.
    virtual void LogMissionResolution(MissionResolution resolution, String* failureReason,
                                      String* missionId, String* missionType, String* tier,
                                      std::int32_t HCBalance, std::int32_t SCBalance,
                                      std::int32_t secondsInGame, EventData* userData) = 0;
    // item, itemCategory, missionId and missionType must not be null in AnalyticsClientBase;
    // thirdCurrencyName only has to be given for TC_SINK.
    virtual void LogCurrencySink(std::int32_t cost, CurrencySinkType currency,
                                 String* thirdCurrencyName, String* item, String* itemCategory,
                                 String* missionId, String* missionType, String* tier,
                                 std::int32_t HCBalance, std::int32_t SCBalance,
                                 std::int32_t secondsInGame, EventData* userData) = 0;
    virtual void LogCurrencySource(std::int32_t cost, CurrencySourceType currency,
                                   String* thirdCurrencyName, String* source, String* sourceType,
                                   String* missionId, String* missionType, String* tier,
                                   std::int32_t HCBalance, std::int32_t SCBalance,
                                   std::int32_t secondsInGame, EventData* userData) = 0;
};

// One list with two uses: FERROX_DECLARE_FIELD turns it into the members of the class,
// FERROX_RECORD_FIELD into the runtime's description of them. A field added here therefore reaches
// both.
#define VORN_ANALYTICS_CLIENT_BASE_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _lock, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<EventData>, _data, ferrox::kFieldPrivate)

// Fixes how typed events are built and leaves delivery to subclasses. The typed methods are final
// and end in the seven-argument LogEvent, so a subclass decides only where an event goes, how
// revenue is reported, and what the ID and heartbeat calls do.
class AnalyticsClientBase : public System::Object, public IVornAnalytic {
    FERROX_CLASS(AnalyticsClientBase, System::Object)
public:
    VORN_ANALYTICS_CLIENT_BASE_FIELDS(FERROX_DECLARE_FIELD)

    AnalyticsClientBase() = default;
    // Second step of construction: the C++ constructor is defaulted, and this creates the scratch
    // dictionary. LogTyped makes the dictionary itself if it finds none.
    void Ctor();

    // Final because it only adds a null dictionary; overriding the seven-argument form is enough
    // to receive both.
    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val) final;
    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val, EventData* data) override;
    ferrox::StringRef GetUserID() override;
    void SetHeartbeatPeriod(std::int32_t seconds) override;
    void LogIAP(std::int32_t PriceInUSCents, String* productId, String* missionId,
                String* missionType, String* tier, std::int32_t HCBalance, std::int32_t SCBalance,
                std::int32_t secondsInGame, EventData* userData) final;
    void LogTutorialStepComplete(String* stepName, std::int32_t stepNumber,
                                 std::int32_t secondsInGame, EventData* userData) final;
    void LogMissionResolution(MissionResolution resolution, String* failureReason,
                              String* missionId, String* missionType, String* tier,
                              std::int32_t HCBalance, std::int32_t SCBalance,
                              std::int32_t secondsInGame, EventData* userData) final;
    void LogCurrencySink(std::int32_t cost, CurrencySinkType currency, String* thirdCurrencyName,
                         String* item, String* itemCategory, String* missionId, String* missionType,
                         String* tier, std::int32_t HCBalance, std::int32_t SCBalance,
                         std::int32_t secondsInGame, EventData* userData) final;
    void LogCurrencySource(std::int32_t cost, CurrencySourceType currency,
                           String* thirdCurrencyName, String* source, String* sourceType,
                           String* missionId, String* missionType, String* tier,
                           std::int32_t HCBalance, std::int32_t SCBalance,
                           std::int32_t secondsInGame, EventData* userData) final;

protected:
    // Called by LogTyped after the event is logged and with the lock still held, and only for
    // LogIAP. The base version ignores the value.
    virtual void TrackRevenue(std::int32_t val);

private:
    // Takes the lock, copies the caller's pairs, runs `fill`, logs and clears.
    template <class Fill>
    void LogTyped(EventData* userData, Fill&& fill, String* name, const char* st1, String* st2,
                  String* st3, std::int32_t level, std::int32_t val, bool trackRevenue);

    // Guards the shared _data for the length of a typed call, native delivery included, so typed
    // events of one client go out one at a time. Being recursive, it does not block a thread that
    // already holds it.
    std::recursive_mutex m_Lock; // what `_lock` stands for
};

// Overrides nothing, so events are dropped and the user ID is empty. Typed calls still check their
// arguments: a null missionId raises the same error as on the device client.
class AnalyticsClientDummy final : public AnalyticsClientBase {
    FERROX_CLASS(AnalyticsClientDummy, AnalyticsClientBase)
public:
    AnalyticsClientDummy() = default;
};

// Behaves like AnalyticsClientDummy; the two differ only in their runtime class.
class AnalyticsClientEditor final : public AnalyticsClientBase {
    FERROX_CLASS(AnalyticsClientEditor, AnalyticsClientBase)
public:
    AnalyticsClientEditor() = default;
};

// Working lists for a single LogEvent call, used in pairs: entry i of _stringKeys belongs to entry
// i of _stringValues, and likewise for the numbers. They are empty between calls.
#define VORN_ANALYTICS_CLIENT_COCOA_FIELDS(F)                                                      \
    F(ferrox::Ref<StringList>, _stringKeys, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<StringList>, _stringValues, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<StringList>, _numKeys, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<NumberList>, _numValues, ferrox::kFieldPrivate)

// The device client: every event goes to the native client through its entry points.
class AnalyticsClientCocoa final : public AnalyticsClientBase {
    FERROX_CLASS(AnalyticsClientCocoa, AnalyticsClientBase)
public:
    using StringList = System::Collections::Generic::List<ferrox::StringRef>;
    using NumberList = System::Collections::Generic::List<double>;
    VORN_ANALYTICS_CLIENT_COCOA_FIELDS(FERROX_DECLARE_FIELD)

    AnalyticsClientCocoa() = default;
    // Sets up the lists and starts the native session, so each run makes another StartSession
    // call. Any of the strings may be null and is then passed on as a null pointer.
    void Ctor(AWSRegion region, String* accountId, String* identityPoolId, String* unauthRoleArn,
              String* authRoleArn, String* streamName, String* appName, String* environment,
              bool nativeVerboseLogging);
    // The usual way to get a client: it allocates the object and runs Ctor with the same arguments
    // in the same order.
    static ferrox::Ref<AnalyticsClientCocoa> New(AWSRegion region, String* accountId,
                                                 String* identityPoolId, String* unauthRoleArn,
                                                 String* authRoleArn, String* streamName,
                                                 String* appName, String* environment,
                                                 bool nativeVerboseLogging);

    using AnalyticsClientBase::LogEvent;
    // Declaring this overload alone would hide the six-argument one for calls made on this class;
    // the using line above keeps it visible.
    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val, EventData* data) override;
    ferrox::StringRef GetUserID() override;
    void SetHeartbeatPeriod(std::int32_t seconds) override;

protected:
    // Reached through the base class's LogTyped, with the purchase price in cents.
    void TrackRevenue(std::int32_t val) override;
};

// Held as a plain object reference, so the interface has to be looked up with a cast in
// Concrete(). New is the only place that sets it.
#define VORN_ANALYTIC_CLIENT_LOGGING_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _concrete, ferrox::kFieldPrivate | ferrox::kFieldInitOnly)

// Forwards every call to another client.
class AnalyticClientLogging final : public System::Object, public IVornAnalytic {
    // Related to AnalyticsClientBase only through the interface: it has no lock and no dictionary
    // of its own and relies on the wrapped client for both.
    FERROX_CLASS(AnalyticClientLogging, System::Object)
public:
    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Package.VornAnalytic"); }
    };

    VORN_ANALYTIC_CLIENT_LOGGING_FIELDS(FERROX_DECLARE_FIELD)

    AnalyticClientLogging() = default;
    // `concrete` must implement IVornAnalytic (an argument error otherwise).
    static ferrox::Ref<AnalyticClientLogging> New(System::Object* concrete);

    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val) override;
    // Passes the caller's dictionary on as it is, without copying it.
    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val, EventData* data) override;
    ferrox::StringRef GetUserID() override;
    void SetHeartbeatPeriod(std::int32_t seconds) override;
    void LogIAP(std::int32_t PriceInUSCents, String* productId, String* missionId,
                String* missionType, String* tier, std::int32_t HCBalance, std::int32_t SCBalance,
                std::int32_t secondsInGame, EventData* userData) override;
    void LogTutorialStepComplete(String* stepName, std::int32_t stepNumber,
                                 std::int32_t secondsInGame, EventData* userData) override;
    void LogMissionResolution(MissionResolution resolution, String* failureReason,
                              String* missionId, String* missionType, String* tier,
                              std::int32_t HCBalance, std::int32_t SCBalance,
                              std::int32_t secondsInGame, EventData* userData) override;
    void LogCurrencySink(std::int32_t cost, CurrencySinkType currency, String* thirdCurrencyName,
                         String* item, String* itemCategory, String* missionId, String* missionType,
                         String* tier, std::int32_t HCBalance, std::int32_t SCBalance,
                         std::int32_t secondsInGame, EventData* userData) override;
    void LogCurrencySource(std::int32_t cost, CurrencySourceType currency,
                           String* thirdCurrencyName, String* source, String* sourceType,
                           String* missionId, String* missionType, String* tier,
                           std::int32_t HCBalance, std::int32_t SCBalance,
                           std::int32_t secondsInGame, EventData* userData) override;

private:
    // Gives the wrapped client, or raises a null reference error if there is none. Forwarding
    // methods go through this instead of using _concrete directly.
    IVornAnalytic& Concrete();
};

// Registers the enumerations, the interface and the classes under "Vorn.VornAnalytic".
void RegisterVornAnalyticClasses(ferrox::Image& image);

} // namespace Vorn::VornAnalytic
