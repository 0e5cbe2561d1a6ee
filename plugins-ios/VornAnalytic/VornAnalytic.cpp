/*
 * Turns script calls, host notifications and the session's course into JSON records and hands them
 * to a record stream. The constructor subscribes to the notifications; StartSession creates the
 * stream, unless the environment brings one, and renders the fields that the records share.
 * Records start in NewRecord, which puts those fields first, and leave through Send, which drops
 * them when they are not valid JSON or there is no stream. Once the identity is known,
 * CognitoLoggedIn sends the opening records and starts the heartbeat. The stored SessionIsActive
 * key marks an open session, so finding it at login is reported as a crash.
 */
#include "VornAnalytic/VornAnalytic.h"

#include "Device/DeviceProfile.h"
#include "Host/MainRunLoop.h"
#include "Preferences/TypedFileStore.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace Tarnwick::Plugins {
namespace {

constexpr const char* kLogTag = "[VornAnalytic] ";
constexpr const char* kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

// A worker thread waits out the period and posts the callback, so the callback itself runs on the
// main run loop. The first tick comes one full period after construction.
class RunLoopTimer final : public RepeatingTimer {
public:
    RunLoopTimer(int seconds, std::function<void()> fired)
        : m_Thread([this, seconds, fired = std::move(fired)] {
              std::unique_lock<std::mutex> lock(m_Lock);
              // wait_for gives the predicate's value: false after a full period, which is a tick,
              // and true once m_Stop is set, which ends the loop. The predicate also keeps a
              // spurious wake-up from counting as a tick.
              while (
                  !m_Wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_Stop; }))
                  Platform::GetMainRunLoop().Post([alive = m_Alive, fired] {
                      if (*alive)
                          fired();
                  });
          }) {}
    ~RunLoopTimer() override {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Stop = true;
            *m_Alive = false; // read on the main thread only, as is this destructor
        }
        // Cuts the current wait short; otherwise the join could take up to a whole period.
        m_Wake.notify_all();
        m_Thread.join();
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    // Shared with the posted blocks, so one still queued after the timer is gone can read it, see
    // false and skip the callback.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    // Declared last, so the lock, the condition, m_Stop and m_Alive exist before the thread that
    // uses them starts.
    std::thread m_Thread;
};

// Makes 32 random hex digits with hyphens at positions 8, 13, 18 and 23, the 8-4-4-4-12 layout.
std::string MakeUuid() {
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (int i = 0; i < 36; ++i)
        id += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : "0123456789ABCDEF"[hex(device)];
    return id;
}

std::string VendorIdentifier() {
    const Platform::DeviceProfile& profile = Platform::GetDeviceProfile();
    if (!profile.vendorIdentifier.empty())
        return profile.vendorIdentifier;
    // Made on first need and kept for the life of the process, so all records of one run agree; it
    // is not stored, so the next run makes a new one.
    static const std::string madeOnce = MakeUuid();
    return madeOnce;
}

// With tracking off the advertising identifier is all zeros.
std::string AdvertisingIdentifier() {
    const Platform::DeviceProfile& profile = Platform::GetDeviceProfile();
    // A missing identifier is treated like tracking turned off, so callers get a full-length text
    // in both cases.
    if (!profile.advertisingTrackingEnabled || profile.advertisingIdentifier.empty())
        return kZeroIdentifier;
    return profile.advertisingIdentifier;
}

// "iPhone7,2" -> "iPhone".
std::string ModelName(const std::string& model) {
    std::size_t end = 0;
    // Stops at the first digit; a model without digits comes back whole, and an empty one stays
    // empty.
    while (end < model.size() && !(model[end] >= '0' && model[end] <= '9'))
        ++end;
    return model.substr(0, end);
}

// A std::string must not be built from a null pointer, so null becomes the empty text.
std::string TextOr(const char* text) {
    return text ? std::string(text) : std::string();
}

// The country of a locale identifier such as "en_US" or "de-DE@currency=EUR".
std::string CountryOfLocale(const std::string& locale) {
    // The part from the @ on is cut first, since it could hold a separator of its own.
    // "de-DE@currency=EUR" becomes "de-DE" and then "DE". The last separator counts, so
    // "zh_Hant_TW" gives "TW", and "en" has no country.
    const std::string base = locale.substr(0, locale.find('@'));
    const std::size_t separator = base.find_last_of("_-");
    return separator == std::string::npos ? std::string() : base.substr(separator + 1);
}

} // namespace

// The default for the environment's timers hook; destroying the returned object stops the timer.
std::unique_ptr<RepeatingTimer> MakeRunLoopTimer(int seconds, std::function<void()> fired) {
    return std::make_unique<RunLoopTimer>(seconds, std::move(fired));
}

struct VornAnalytic::Record {
    JsonObjectWriter writer;
};

VornAnalytic::VornAnalytic(VornAnalyticEnvironment environment) : m_Env(std::move(environment)) {
    // The four hooks filled in here can be called without a check afterwards. The userDefaults
    // pointer gets no default and is dereferenced as it is, so the caller has to supply it.
    if (!m_Env.now)
        m_Env.now = [] {
            return std::chrono::duration<double>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    if (!m_Env.timers)
        m_Env.timers = &MakeRunLoopTimer;
    if (!m_Env.log)
        m_Env.log = &EngineAnalyticsLog;
    if (!m_Env.vendorIdentifier)
        m_Env.vendorIdentifier = &VendorIdentifier;

    Platform::NotificationCenter& center = Platform::DefaultNotificationCenter();
    m_Observers.push_back(
        center.AddObserver(kApplicationWillEnterForeground,
                           [this](const std::string&, const Platform::UserInfo&) { Resumed(); }));
    m_Observers.push_back(
        center.AddObserver(kApplicationDidEnterBackground,
                           [this](const std::string&, const Platform::UserInfo&) { Suspended(); }));
    // Kept apart from m_Observers because it is removed on its own after the first usable product
    // list.
    m_ProductsObserver = center.AddObserver(
        kProductsResponseNotification,
        [this](const std::string&, const Platform::UserInfo& info) { ProductsValidated(info); });
    m_Observers.push_back(center.AddObserver(
        kGeolocationNotification,
        [this](const std::string&, const Platform::UserInfo& info) { GeolocationAcquired(info); }));
    m_Observers.push_back(center.AddObserver(
        kMemoryWarningNotification,
        [this](const std::string&, const Platform::UserInfo&) { MemoryWarningReceived(); }));

    const Platform::DeviceProfile& profile = Platform::GetDeviceProfile();
    JsonObjectWriter system;
    system.String("os", profile.systemVersion);
    if (profile.model.empty())
        system.Null("d");
    else
        system.String("d", profile.model);
    system.String("m", ModelName(profile.model));
    system.Null("c"); // the host has no carrier
    // Finish is not called on this writer, so the text has no closing brace, and PairsText leaves
    // out the opening one. For "iPhone7,2" the pairs hold "d" as "iPhone7,2" and "m" as "iPhone".
    m_SystemInfo = std::string(system.PairsText());
}

// The timer and the observers call into this object, so they are stopped before the wrapper and
// its stream go away.
VornAnalytic::~VornAnalytic() {
    m_HeartbeatTimer.reset();
    Platform::NotificationCenter& center = Platform::DefaultNotificationCenter();
    for (int token : m_Observers)
        center.RemoveObserver(token);
    if (m_ProductsObserver != 0)
        center.RemoveObserver(m_ProductsObserver);
    m_Aws.reset();
}

// A stream from the environment goes before the own wrapper. The result is null until StartSession
// has run when there is neither.
RecordStream* VornAnalytic::Stream() const {
    return m_Env.stream ? m_Env.stream : m_Aws.get();
}

void VornAnalytic::StartSession(std::int32_t region, const char* accountId,
                                const char* identityPoolId, const char* unauthRoleArn,
                                const char* authRoleArn, bool enableDebugLog,
                                const char* streamName, const char* appName,
                                const char* environment) {
    // Only the first call sets up the wrapper and the common fields; a later one changes nothing
    // but the default stream name. The fields are tested as well because m_Aws stays null when the
    // environment brings the stream.
    if (!m_Aws && m_CommonFields.empty()) {
        if (!m_Env.stream) {
            VornAWSParameters parameters;
            parameters.regionType = region;
            parameters.accountId = TextOr(accountId);
            parameters.identityPoolId = TextOr(identityPoolId);
            parameters.unauthRoleArn = TextOr(unauthRoleArn);
            parameters.authRoleArn = TextOr(authRoleArn);
            parameters.logging = enableDebugLog;
            // The wrapper posts its login callback to the main run loop instead of calling it from
            // the constructor. When StartSession runs on that loop, the common fields below are
            // therefore ready before the first login record.
            m_Aws = std::make_unique<VornAWSWrapper>(this, parameters, m_Env.now, m_Env.log);
        }
        JsonObjectWriter common;
        common.String("kt_v", "1.1.0");
        common.String("v_maj", m_Env.shortVersion);
        common.String("v_min", m_Env.buildVersion);
        common.String("game_name", TextOr(appName));
        common.String("env", TextOr(environment));
        common.String("s", AdvertisingIdentifier());
        if (!common.Valid())
            m_Env.log(std::string(kLogTag) + "session names are not UTF-8: left empty");
        m_CommonFields = common.Valid() ? std::string(common.PairsText()) : std::string();
        // The fields stand or fall together: one name that is not UTF-8 drops the others too, and
        // only the version remains. The fallback also keeps the text non-empty, which marks the
        // session as set up for the test at the top.
        if (m_CommonFields.empty())
            m_CommonFields = "\"kt_v\":\"1.1.0\"";
    }
    m_DefaultStreamName = TextOr(streamName);
}

// Returns an object that is still open, so the caller can add its own pairs before Send closes it.
// Before StartSession the common fields are empty and "event_type" comes first, without a comma.
VornAnalytic::Record VornAnalytic::NewRecord(const char* eventType, bool withAddress) const {
    Record record;
    record.writer.Text().reserve(512);
    record.writer.Pairs(m_CommonFields);
    record.writer.String("event_type", eventType);
    // Whole seconds, rounded down: 1700000000.9 is written as 1700000000.
    record.writer.Unsigned("ts", static_cast<std::uint64_t>(std::floor(m_Env.now())));
    if (withAddress)
        record.writer.String("client_ip",
                             ClientAddress(m_Env.wirelessInterface, m_Env.cellularInterface));
    return record;
}

// Closes the object and moves its text out, so a record can be sent only once.
void VornAnalytic::Send(Record& record) {
    if (!record.writer.Finish()) {
        m_Env.log(std::string(kLogTag) + "Event is skipped due to inability to convert it to JSON");
        return;
    }
    RecordStream* stream = Stream();
    if (!stream)
        return; // no session yet: the record is lost
    stream->PutRecord(std::move(record.writer.Text()), m_DefaultStreamName);
}

// A null text leaves its key out instead of writing a JSON null. jsonData goes in as a nested
// value, not as a quoted string, so it must be complete JSON.
void VornAnalytic::LogCustom(const char* name, const char* st1, const char* st2, const char* st3,
                             std::int64_t level, std::int64_t value, const std::string* jsonData) {
    Record record = NewRecord("evt", false);
    JsonObjectWriter& w = record.writer;
    w.Integer("l", level);
    w.Integer("v", value);
    if (name)
        w.String("n", name);
    if (st1)
        w.String("st1", st1);
    if (st2)
        w.String("st2", st2);
    if (st3)
        w.String("st3", st3);
    if (jsonData)
        w.RawValue("json_data", *jsonData);
    Send(record);
}

// Each pair of parallel arrays must hold at least as many entries as its count; a null array drops
// its pairs as a group. If no pair is left, the record carries an empty object as "json_data".
void VornAnalytic::LogScriptEvent(const char* name, const char* st1, const char* st2,
                                  const char* st3, std::int32_t level, std::int32_t val,
                                  const char* const* stringKeys, const char* const* stringValues,
                                  std::uint32_t stringPairsCount, const char* const* numKeys,
                                  const double* values, std::uint32_t numPairsCount) {
    if (stringPairsCount == 0 && numPairsCount == 0) {
        LogCustom(name, st1, st2, st3, level, val, nullptr);
        return;
    }
    UserData data;
    if (stringValues && stringKeys)
        for (std::uint32_t i = 0; i < stringPairsCount; ++i)
            if (stringKeys[i] && stringValues[i]) // a null text cannot be a pair
                data.Set(stringKeys[i], std::string(stringValues[i]));
    // Numbers are set after the texts, so they win for an equal key: "a" given as "x" and as 2.5
    // ends up as 2.5.
    if (values && numKeys)
        for (std::uint32_t i = 0; i < numPairsCount; ++i)
            if (numKeys[i])
                data.Set(numKeys[i], values[i]);
    std::string json;
    json.reserve(128);
    // Has to be checked here, because the raw value inside the record is not checked again. One
    // bad text therefore costs the whole event, not just its pair.
    if (!data.WriteJson(json)) {
        m_Env.log(std::string(kLogTag) + "Event is skipped due to inability to convert it to JSON");
        return;
    }
    LogCustom(name, st1, st2, st3, level, val, &json);
}

// The pointer leads into m_UserIdText, so it holds until the next call or the end of this object;
// a caller that needs the text longer has to copy it.
const char* VornAnalytic::GetUserID() {
    RecordStream* stream = Stream();
    m_UserIdText = stream ? stream->UserId() : std::string();
    return m_UserIdText.empty() ? nullptr : m_UserIdText.c_str();
}

void VornAnalytic::SetHeartbeatPeriod(std::int32_t seconds) {
    // The old timer is stopped before the new one is made, so two never tick together, and a
    // period of zero or less switches the heartbeat off.
    m_HeartbeatTimer.reset();
    if (seconds <= 0) {
        m_Env.log(std::string(kLogTag) + "heartbeat period " + std::to_string(seconds) +
                  " is not positive: no heartbeat");
        return;
    }
    m_HeartbeatTimer = m_Env.timers(seconds, [this] { TimerFired(); });
}

void VornAnalytic::TrackRevenue(std::int32_t val) {
    Record record = NewRecord("mtu", true);
    record.writer.Integer("v", val);
    Send(record);
    // Revenue is submitted at once instead of waiting for the next automatic submission.
    if (RecordStream* stream = Stream())
        stream->SubmitRecords();
}

void VornAnalytic::CognitoLoggedIn() {
    Platform::TypedFileStore& defaults = *m_Env.userDefaults;
    if (!defaults.HasKey("APP_INSTALLED")) {
        // Set before the record is sent, so a further login finds the key and sends no second
        // install record.
        defaults.SetAndSave("APP_INSTALLED", std::int32_t{1});
        Record install = NewRecord("apa", true);
        Send(install);
    }
    LogCustom(nullptr, "APP", "APP_START", nullptr, 0, 0, nullptr);
    if (RecordStream* stream = Stream())
        stream->SubmitRecords();

    Record info = NewRecord("cpu", true);
    JsonObjectWriter ids;
    ids.String("idfa", AdvertisingIdentifier());
    ids.String("idfv", m_Env.vendorIdentifier());
    // The closing brace has to be there before the text is put into the record as a raw value.
    ids.Finish();
    info.writer.RawValue("json_data", ids.Text());
    Send(info);

    // Suspended deletes this key, so finding it means that the last session ended without being
    // suspended. Its value is the number of memory warnings last stored. This must come before
    // Resumed below, which writes the key anew and would make each login look like a crash.
    if (defaults.HasKey("SessionIsActive")) {
        JsonObjectWriter crash;
        crash.Integer("mem_warnings", defaults.GetInt("SessionIsActive", 0));
        crash.Finish();
        LogCustom(nullptr, "APP", "APP_CRASH", nullptr, 0, 0, &crash.Text());
    }
    Resumed();
    // Takes the place of a timer set before the login, so a period other than 30 seconds has to be
    // set afterwards.
    m_HeartbeatTimer = m_Env.timers(30, [this] { TimerFired(); });
}

// Runs at login and each time the application comes to the foreground. The "opt_out" text is the
// reverse of the tracking setting: "0" while tracking is enabled.
void VornAnalytic::Resumed() {
    JsonObjectWriter data;
    data.String("idfa", AdvertisingIdentifier());
    data.String("idfv", m_Env.vendorIdentifier());
    data.String("opt_out", Platform::GetDeviceProfile().advertisingTrackingEnabled ? "0" : "1");
    data.Finish();
    LogCustom(nullptr, "APP", "SESSION_START", nullptr, 0, 0, &data.Text());
    // Opens the session marker with the current count of warnings; Suspended removes it again.
    m_Env.userDefaults->SetAndSave("SessionIsActive", m_MemoryWarnings);
}

void VornAnalytic::Suspended() {
    LogCustom(nullptr, "APP", "SESSION_STOP", nullptr, 0, 0, nullptr);
    // Saved right away, since a suspended application can be ended without further notice; a
    // marker left in the store would then be reported as a crash.
    m_Env.userDefaults->DeleteKey("SessionIsActive");
    m_Env.userDefaults->Save();
}

void VornAnalytic::MemoryWarningReceived() {
    ++m_MemoryWarnings;
    m_Env.userDefaults->Set("SessionIsActive", m_MemoryWarnings);
    // Only the first warning forces a save; later counts are set and left for another save to
    // write out. A crash record can therefore report fewer warnings than there were.
    if (m_MemoryWarnings == 1)
        m_Env.userDefaults->Save();
}

// The heartbeat has no pairs of its own: the time and the address from NewRecord are its content.
void VornAnalytic::TimerFired() {
    Record record = NewRecord("pgr", true);
    Send(record);
}

// "ResponseProducts" is the store's product list as a JSON array; the first product's
// "priceLocale" (a locale identifier such as "en_US") names the store country.
void VornAnalytic::ProductsValidated(const Platform::UserInfo& info) {
    const auto found = info.find("ResponseProducts");
    if (found == info.end())
        return;
    // With exceptions turned off, broken text gives a discarded value, which is no array and so
    // leaves at the next check.
    const nlohmann::json products = nlohmann::json::parse(found->second, nullptr, false);
    if (!products.is_array() || products.empty())
        return;
    std::string country;
    // A missing or non-text locale leaves the country empty; the record is sent all the same, with
    // an empty "cc".
    const nlohmann::json& first = products.front();
    if (first.is_object() && first.contains("priceLocale") && first["priceLocale"].is_string())
        country = CountryOfLocale(first["priceLocale"].get<std::string>());
    Record record = NewRecord("geo", true);
    record.writer.String("st1", "STORE_LOOKUP");
    JsonObjectWriter data;
    data.String("cc", country);
    data.Finish();
    record.writer.RawValue("json_data", data.Text());
    Send(record);
    if (RecordStream* stream = Stream())
        stream->SubmitRecords();
    // One usable list is enough, so the subscription ends here, while the early returns above keep
    // it for a later list. The zero tells the destructor that nothing is left to remove.
    Platform::DefaultNotificationCenter().RemoveObserver(m_ProductsObserver);
    m_ProductsObserver = 0;
}

// Unlike the product observer this one stays subscribed, so each usable reply gives a record.
void VornAnalytic::GeolocationAcquired(const Platform::UserInfo& info) {
    const auto found = info.find("ServiceReply");
    if (found == info.end())
        return;
    const nlohmann::json reply = nlohmann::json::parse(found->second, nullptr, false);
    if (!reply.is_object()) {
        m_Env.log(std::string(kLogTag) + "cannot process reply returned by geolocation service");
        return;
    }
    Record record = NewRecord("geo", true);
    record.writer.String("st1", "IP_LOOKUP");
    // Written out anew from the parsed value, so spaces and line breaks of the reply do not get
    // into the record.
    record.writer.RawValue("json_data", reply.dump());
    Send(record);
    if (RecordStream* stream = Stream())
        stream->SubmitRecords();
}

// Gathers the addresses of the interfaces that are up under keys such as "en0/ipv4", then picks by
// preference: wireless before cellular, and IPv4 before IPv6 within each. A wireless IPv6 address
// thus beats a cellular IPv4 one. When an interface has several addresses of one family, the last
// in the list counts.
std::string VornAnalytic::ClientAddress(const std::string& wireless, const std::string& cellular) {
    std::map<std::string, std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // ifa_addr can be null for an interface without an address, so it is tested before the
            // family is read.
            if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP))
                continue;
            const int family = entry->ifa_addr->sa_family;
            char text[INET6_ADDRSTRLEN] = {};
            if (family == AF_INET) {
                const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
                if (!inet_ntop(AF_INET, &address->sin_addr, text, INET_ADDRSTRLEN))
                    continue;
                addresses[std::string(entry->ifa_name) + "/ipv4"] = text;
            } else if (family == AF_INET6) {
                const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
                if (!inet_ntop(AF_INET6, &address->sin6_addr, text, INET6_ADDRSTRLEN))
                    continue;
                addresses[std::string(entry->ifa_name) + "/ipv6"] = text;
            }
        }
        // The texts have been copied into the map, so the list can go before the search.
        freeifaddrs(list);
    }
    for (const std::string& key :
         {wireless + "/ipv4", wireless + "/ipv6", cellular + "/ipv4", cellular + "/ipv6"}) {
        const auto found = addresses.find(key);
        if (found != addresses.end())
            return found->second;
    }
    // Also the answer when the interfaces could not be listed, so the record still has a
    // "client_ip".
    return "0.0.0.0";
}

// The client copies the texts it keeps, so the caller's pointers need to last only for the call.
void VornAnalyticNativeKit::StartSession(std::int32_t region, const char* accountId,
                                         const char* identityPoolId, const char* unauthRoleArn,
                                         const char* authRoleArn, bool enableDebugLog,
                                         const char* streamName, const char* appName,
                                         const char* environment) {
    m_Client.StartSession(region, accountId, identityPoolId, unauthRoleArn, authRoleArn,
                          enableDebugLog, streamName, appName, environment);
}

// The pairs are turned into JSON before the call returns, so the arrays may be released right
// after it.
void VornAnalyticNativeKit::LogEvent(const char* name, const char* st1, const char* st2,
                                     const char* st3, std::int32_t level, std::int32_t val,
                                     const char* const* stringKeys, const char* const* stringValues,
                                     std::uint32_t stringPairsCount, const char* const* numKeys,
                                     const double* values, std::uint32_t numPairsCount) {
    m_Client.LogScriptEvent(name, st1, st2, st3, level, val, stringKeys, stringValues,
                            stringPairsCount, numKeys, values, numPairsCount);
}

} // namespace Tarnwick::Plugins
