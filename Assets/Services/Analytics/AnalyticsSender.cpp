/*
 * Turns game events into analytics records and sends them to up to two services, each behind its
 * own configuration switch. An event method usually takes a merged parameter set from the shared
 * AnalyticsData, or a new empty one, picks the sub-types and name, and hands them to LogEvent,
 * which cleans the set and sends to Kontagent first, then to the record client. A successful
 * purchase takes its own path, because the record client receives it through LogIAP.
 * StartAnalytics has to run before the record stream gets anything, since it creates the client.
 * Platform calls go through AnalyticsServices, so another implementation can stand in for them.
 */
#include "Services/Analytics/AnalyticsSender.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Platform/Geolocation/Locator.h"
#include "Platform/Kontagent/Kontagent.h"
#include "Platform/Networking/Networking.h"
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

namespace Cfg = ::Vorn::Tarnwick::Configuration;
namespace VA = ::Vorn::VornAnalytic;

ferrox::StringRef Text(std::string_view text) {
    return ferrox::NewString(text);
}

// Treats null and zero length alike, so one test decides both which parameters are dropped and
// when an item sink falls back to another field.
bool IsNullOrEmpty(const System::String* text) {
    return !text || text->GetLength() == 0;
}

// The tutorial steps' names as they are sent.
#define VORN_TUTORIAL_STEP_NAME(name_, value_) #name_,
// The list macro puts the names in declaration order and ignores the values, while the lookup is
// by step number. The two agree only as long as the members are numbered from 0 without gaps.
constexpr std::array kTutorialStepNames{VORN_ENUM_AnalyticTutorialStep(VORN_TUTORIAL_STEP_NAME)};
#undef VORN_TUTORIAL_STEP_NAME

// A step outside the table still gets a name that can be sent: -1 gives "-1" instead of an index
// outside the array.
ferrox::StringRef TutorialStepName(std::int32_t step) {
    if (step < 0 || static_cast<std::size_t>(step) >= kTutorialStepNames.size())
        return Text(std::to_string(step)); // not a member: its number, as an enum's text form
    return Text(kTutorialStepNames[static_cast<std::size_t>(step)]);
}

// Adapter from the AnalyticsServices interface to the platform's own calls. It has no fields, so
// one instance can serve many senders.
class PlatformAnalyticsServices final : public AnalyticsServices {
public:
    void StartKontagent(System::String* apiKey) override {
        ::Vorn::Kontagent::Kontagent::StartSession(apiKey);
    }
    void KontagentEvent(System::String* name, System::String* st1, System::String* st2,
                        System::String* st3, std::int32_t level, std::int32_t value,
                        ParameterSet* data) override {
        ::Vorn::Kontagent::Kontagent::LogEvent(name, st1, st2, st3, level, value, data);
    }
    void KontagentRevenue(std::int32_t cents) override {
        ::Vorn::Kontagent::Kontagent::RevenueTracking(cents);
    }
    ferrox::StringRef KontagentUserId() override {
        return ::Vorn::Kontagent::Kontagent::GetUserID();
    }
    ferrox::Ref<System::Object> CreateRecordClient(Cfg::AnalyticsCfg& cfg,
                                                   Cfg::AWSRegion region) override {
        // The cast carries the number over unchanged, so both AWSRegion enumerations must give the
        // same region the same value.
        return VA::AnalyticsClientCocoa::New(
            static_cast<VA::AWSRegion>(region), cfg.AccountId.Get(), cfg.IdentityPoolId.Get(),
            cfg.UnauthRoleArn.Get(), cfg.AuthRoleArn.Get(), cfg.StreamName.Get(), cfg.AppName.Get(),
            cfg.EnvName.Get(), false);
    }
    void StartLocator(System::String* url) override {
        ::Vorn::Geolocation::Locator::New(url)->Start();
    }
    ferrox::StringRef ShortVersion() override {
        return ferrox::NewString(::Vorn::OndraBuildSystem::BuildInfo::bundleShortVersionString());
    }
    ferrox::StringRef ConnectionStatus() override {
        using Status = ::Vorn::Platform::Networking::InternetConnectionStatus;
        // Unknown breaks out to the last return, which also catches a value outside the
        // enumeration, so the caller gets a name in either case.
        switch (::Vorn::Platform::Networking::connectionStatus()) {
        case Status::Offline:
            return Text("Offline");
        case Status::WWAN:
            return Text("WWAN");
        case Status::WiFi:
            return Text("WiFi");
        case Status::Unknown:
            break;
        }
        return Text("Unknown");
    }
};

// Drops every key whose value is null or empty, in the caller's table.
void DropEmptyValues(ParameterSet* parameters) {
    if (!parameters)
        return;
    // Keys are collected first and removed in a second loop, because removing during the walk
    // would change the table being enumerated. A set with "mid" = "a" and "tier" = "" collects
    // "tier" and keeps only "mid".
    std::vector<ferrox::StringRef> empty;
    for (auto&& [key, value] : *parameters) {
        if (IsNullOrEmpty(value.Get()))
            empty.push_back(key);
    }
    for (const ferrox::StringRef& key : empty)
        parameters->Remove(key);
}

// A missing set, a missing key and a null value all end in the empty text, so the purchase path
// needs no tests of its own.
ferrox::StringRef ValueOr(ParameterSet* parameters, std::string_view key) {
    ferrox::StringRef value;
    if (parameters && parameters->TryGetValue(Text(key), &value) && value)
        return value;
    return ferrox::EmptyString();
}

ferrox::StringRef ExceptionText(const ferrox::ExceptionRef& exception) {
    // The callers always pass one; a missing one is written as nothing rather than failing.
    return exception ? exception->ToString() : ferrox::StringRef();
}

} // namespace

// The instance is built on the first call and lasts until the process ends, which matters because
// senders keep only a plain pointer to it.
AnalyticsServices& BridgeAnalyticsServices() {
    static PlatformAnalyticsServices services;
    return services;
}

// The fields come from the same macro list that declares them in the class, so a field added there
// is described as well. Methods need a line each here.
FERROX_DESCRIBE(AnalyticsSender) {
    builder.AddInterface(ferrox::ClassOf<IAnalyticsSender>());
    VORN_ANALYTICSSENDER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_analytics);
    FERROX_METHOD(builder, StartAnalytics);
    FERROX_METHOD(builder, GetUserIDKontagent);
}

// Default construction leaves m_Services null, so a sender has to come from here before it is
// used. The services object is not owned: its address is stored, and it must outlive the sender.
ferrox::Ref<AnalyticsSender> AnalyticsSender::New(ferrox::Ref<AnalyticsData> data,
                                                  ferrox::Ref<System::Object> serializer,
                                                  ferrox::Ref<Cfg::AnalyticsCfg> analyticsCfg,
                                                  ferrox::Ref<Cfg::KontagentCfg> kontagentCfg,
                                                  AnalyticsServices& services) {
    ferrox::Ref<AnalyticsSender> sender = ferrox::New<AnalyticsSender>();
    sender->_data = std::move(data);
    sender->_serializer = std::move(serializer);
    sender->_analyticsCfg = std::move(analyticsCfg);
    sender->_kontagentCfg = std::move(kontagentCfg);
    sender->m_Services = &services;
    return sender;
}

// The null test comes first, so a missing section reads as off, and a caller that gets true may
// dereference _kontagentCfg.
bool AnalyticsSender::KontagentOn() const {
    return _kontagentCfg && _kontagentCfg->Switch == Cfg::Switch::ON;
}

// Follows the same rule for _analyticsCfg: StartAnalytics reads the section only after this has
// returned true.
bool AnalyticsSender::AnalyticsOn() const {
    return _analyticsCfg && _analyticsCfg->Switch == Cfg::Switch::ON;
}

// The two services start independently, so Kontagent being off does not hold back the record
// stream. With the stream off, _analytics is left as it was, which on a new sender is null. A
// second call puts a new client in place of the first.
void AnalyticsSender::StartAnalytics() {
    if (KontagentOn())
        m_Services->StartKontagent(_kontagentCfg->KontagentId.Get());
    if (!AnalyticsOn())
        return;
    // Unknown is replaced in a local copy, so the configuration keeps its value while
    // CreateRecordClient gets the definite region it requires.
    Cfg::AWSRegion region = _analyticsCfg->region;
    if (region == Cfg::AWSRegion::Unknown)
        region = Cfg::AWSRegion::USEast1;
    // The client exists before the locator is started, so there is something for the position to
    // reach when it arrives.
    _analytics = m_Services->CreateRecordClient(*_analyticsCfg, region);
    m_Services->StartLocator(_analyticsCfg->GeolocationURL.Get());
}

// While Kontagent is off the service is not asked at all, and the caller gets the empty text
// instead of null.
ferrox::StringRef AnalyticsSender::GetUserIDKontagent() {
    if (!KontagentOn())
        return ferrox::EmptyString();
    return m_Services->KontagentUserId();
}

// Reaches Kontagent only. IAP__IAP_SUCCESS does not call it, so a caller that wants the revenue
// counted has to make both calls.
void AnalyticsSender::RevenueTracking(std::int32_t cents) {
    if (KontagentOn())
        m_Services->KontagentRevenue(cents);
}

ferrox::Ref<System::Object> AnalyticsSender::ConvertToVornAnalytic(ParameterSet* parameters) {
    if (!parameters)
        return nullptr;
    // A "ver" already in the set wins. Both callers run DropEmptyValues beforehand, so an empty
    // "ver" is gone by now and the application's version is filled in.
    ferrox::StringRef ver = Text("ver");
    if (!parameters->ContainsKey(ver))
        parameters->Add(ver, m_Services->ShortVersion());
    ferrox::Ref<VA::EventData> converted = VA::EventData::New();
    // The record client's table holds objects, so each text is passed on as an Object reference.
    // The result is a separate table: keys changed in the set later do not reach it.
    for (auto&& [key, value] : *parameters)
        converted->Add(key, ferrox::Ref<System::Object>(value.Get()));
    return converted;
}

void AnalyticsSender::LogEvent(const char* st1, const char* st2, ferrox::StringRef st3,
                               ferrox::StringRef name, std::int32_t level, std::int32_t value,
                               ParameterSet* parameters) {
    // Runs before either switch is tested, so both services see the same cleaned set. The caller's
    // own set is changed even when both are off.
    DropEmptyValues(parameters);
    // The record's parts are texts: a missing one (an economy record without a source, an
    // error without a text) goes as the empty text rather than making a service refuse it.
    if (!name)
        name = ferrox::EmptyString();
    if (!st3)
        st3 = ferrox::EmptyString();
    // Named references keep the two texts alive through both sends, which take plain pointers.
    ferrox::StringRef st1Text = Text(st1);
    ferrox::StringRef st2Text = Text(st2);
    if (KontagentOn())
        m_Services->KontagentEvent(name.Get(), st1Text.Get(), st2Text.Get(), st3.Get(), level,
                                   value, parameters);
    // The Kontagent event has already gone out here, so leaving early loses only the record for
    // the stream.
    if (!AnalyticsOn())
        return;
    // _analytics is held as a plain Object, so the interface is found by a cast at run time. A
    // null reference and an object without the interface both give null.
    auto* client = dynamic_cast<VA::IVornAnalytic*>(_analytics.Get());
    if (!client)
        return; // not started: nothing to send through
    // Converting last means "ver" enters the set only when a record is really sent, and after
    // Kontagent was handed the set. The cast below holds because the conversion returns either an
    // EventData or null.
    ferrox::Ref<System::Object> converted = ConvertToVornAnalytic(parameters);
    client->LogEvent(name.Get(), st1Text.Get(), st2Text.Get(), st3.Get(), level, value,
                     static_cast<VA::EventData*>(converted.Get()));
}

// Application events.

void AnalyticsSender::APP__GAME_PLAYER_INFO() {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::Common);
    LogEvent("APP", "GAME_PLAYER_INFO", ferrox::EmptyString(), Text("GAME_PLAYER_INFO"), 1, 0,
             parameters.Get());
}

void AnalyticsSender::APP__MAINTENANCE() {
    // An empty set instead of null still lets ConvertToVornAnalytic add "ver" for the record
    // stream.
    ParameterSetRef parameters = ParameterSet::New();
    LogEvent("APP", "MAINTENANCE", ferrox::EmptyString(), ferrox::EmptyString(), 1, 0,
             parameters.Get());
}

void AnalyticsSender::APP__NETWORK_ERROR(ferrox::StringRef error) {
    ParameterSetRef parameters = ParameterSet::New();
    LogEvent("APP", "NETWORK_ERROR", ferrox::EmptyString(), std::move(error), 1, 0,
             parameters.Get());
}

// Purchase events.

void AnalyticsSender::IAP__IAP_ADD_CURRENCY_CLICKED() {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::IAP);
    LogEvent("IAP", "IAP_ADD_CURRENCY_CLICKED", ferrox::EmptyString(), _data->GetIAPScreenName(), 1,
             0, parameters.Get());
}

// Purchase, cancel and fail records share one shape: the pack as name, the price as value, and the
// IAP set. Only st2 tells them apart. A null pack becomes the empty text in LogEvent.
void AnalyticsSender::IAP__IAP_PURCHASE_CLICKED() {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::IAP);
    LogEvent("IAP", "IAP_PURCHASE_CLICKED", ferrox::EmptyString(), _data->GetIAPPack(), 1,
             _data->GetIAPPrice(), parameters.Get());
}

void AnalyticsSender::IAP__IAP_CANCEL_CLICKED() {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::IAP);
    LogEvent("IAP", "IAP_CANCEL_CLICKED", ferrox::EmptyString(), _data->GetIAPPack(), 1,
             _data->GetIAPPrice(), parameters.Get());
}

void AnalyticsSender::IAP__IAP_FAIL() {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::IAP);
    LogEvent("IAP", "IAP_FAIL", ferrox::EmptyString(), _data->GetIAPPack(), 1, _data->GetIAPPrice(),
             parameters.Get());
}

// Repeats LogEvent's steps instead of calling it, because the record client takes a purchase
// through LogIAP, with hc, sc and tig as separate arguments. Kontagent does not receive those
// three. A change to the cleaning or the order of sending in LogEvent has to be made here too.
void AnalyticsSender::IAP__IAP_SUCCESS(std::int32_t hc, std::int32_t sc, std::int32_t tig) {
    ferrox::StringRef pack = _data->GetIAPPack();
    if (!pack)
        pack = ferrox::EmptyString(); // no purchase record or pack: as LogEvent's missing name
    const std::int32_t price = _data->GetIAPPrice();
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::IAP);
    DropEmptyValues(parameters.Get());
    // The temporary texts live until the whole call expression ends, so their plain pointers stay
    // valid while KontagentEvent runs.
    if (KontagentOn())
        m_Services->KontagentEvent(pack.Get(), Text("IAP").Get(), Text("IAP_SUCCESS").Get(),
                                   ferrox::EmptyString().Get(), 1, price, parameters.Get());
    if (!AnalyticsOn())
        return;
    auto* client = dynamic_cast<VA::IVornAnalytic*>(_analytics.Get());
    if (!client)
        return;
    // These are read after the cleaning, so an empty "mid" and an absent one look the same. The
    // keys also stay in the set, so the client gets them both as arguments and in the converted
    // data.
    ferrox::StringRef mid = ValueOr(parameters.Get(), "mid");
    ferrox::StringRef mt = ValueOr(parameters.Get(), "mt");
    ferrox::StringRef tier = ValueOr(parameters.Get(), "tier");
    ferrox::Ref<System::Object> converted = ConvertToVornAnalytic(parameters.Get());
    client->LogIAP(price, pack.Get(), mid.Get(), mt.Get(), tier.Get(), hc, sc, tig,
                   static_cast<VA::EventData*>(converted.Get()));
}

// Economy events.

void AnalyticsSender::LogEconomy(const char* st2, ferrox::StringRef st3, ferrox::StringRef name,
                                 ItemInfo* info, AnalyticsData::Composite sets) {
    // Reads info without a test, so each caller has to return on null first. The quantity becomes
    // the record's value: 50 units give level 1, value 50.
    ParameterSetRef parameters = _data->GetStdMerged(sets, info);
    LogEvent("ECO", st2, std::move(st3), std::move(name), 1, info->quantity, parameters.Get());
}

// Only null is turned away here. A quantity of 0 is still sent, unlike in the HC, SC and TC
// sources.
void AnalyticsSender::ECO__ITEM_SOURCE(ItemInfo* info) {
    if (!info)
        return;
    LogEconomy("ITEM_SOURCE", info->sourceType, info->itemName, info,
               AnalyticsData::Composite::ECOAndSourceItems);
}

void AnalyticsSender::ECO__ITEM_SINK(ItemInfo* info) {
    if (!info)
        return;
    // Each part falls back on its own. With sourceType empty, itemCategory "card", source "shop"
    // and itemName "x", st3 becomes "card" and the name "shop".
    ferrox::StringRef st3 =
        IsNullOrEmpty(info->sourceType.Get()) ? info->itemCategory : info->sourceType;
    ferrox::StringRef name = IsNullOrEmpty(info->source.Get()) ? info->itemName : info->source;
    LogEconomy("ITEM_SINK", std::move(st3), std::move(name), info,
               AnalyticsData::Composite::ECOAndSinkItems);
}

// Nothing is sent for a quantity of zero or less: 0 and -5 return here, 1 goes out. The sinks have
// no such test.
void AnalyticsSender::ECO__HC_SOURCE(ItemInfo* info) {
    if (!info || info->quantity <= 0)
        return;
    LogEconomy("HC_SOURCE", ferrox::EmptyString(), info->source, info,
               AnalyticsData::Composite::ECO);
}

void AnalyticsSender::ECO__HC_SINK(ItemInfo* info) {
    if (!info)
        return;
    // A set isScConversion puts a fixed name in place of itemName, whatever itemName holds. The
    // st3 slot carries the GetPayers text, where HC_SOURCE sends the empty one.
    LogEconomy("HC_SINK", _data->GetPayers(),
               info->isScConversion ? Text("SC_CONVERSION") : info->itemName, info,
               AnalyticsData::Composite::ECO);
}

// Keeps the quantity rule of HC_SOURCE, and takes its name from the source field, not from the
// item.
void AnalyticsSender::ECO__SC_SOURCE(ItemInfo* info) {
    if (!info || info->quantity <= 0)
        return;
    LogEconomy("SC_SOURCE", ferrox::EmptyString(), info->source, info,
               AnalyticsData::Composite::ECO);
}

// Uses itemName even when isScConversion is set; only HC_SINK looks at that flag.
void AnalyticsSender::ECO__SC_SINK(ItemInfo* info) {
    if (!info)
        return;
    LogEconomy("SC_SINK", _data->GetPayers(), info->itemName, info, AnalyticsData::Composite::ECO);
}

// The same quantity test as in the HC and SC sources; a change to the rule has to be made in all
// three.
void AnalyticsSender::ECO__TC_SOURCE(ItemInfo* info) {
    if (!info || info->quantity <= 0)
        return;
    LogEconomy("TC_SOURCE", ferrox::EmptyString(), info->source, info,
               AnalyticsData::Composite::ECO);
}

void AnalyticsSender::ECO__TC_SINK(ItemInfo* info) {
    if (!info)
        return;
    LogEconomy("TC_SINK", _data->GetPayers(), info->itemName, info, AnalyticsData::Composite::ECO);
}

// Progression events.

void AnalyticsSender::LogProgress(const char* st2, ferrox::StringRef st3, ferrox::StringRef name) {
    // Level is fixed at 1 and value at 0. Events that need other numbers or extra keys, such as
    // LEVEL_UP, MAKE_CHOICE and the tutorial steps, build their set themselves and call LogEvent
    // directly.
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);
    LogEvent("PROG", st2, std::move(st3), std::move(name), 1, 0, parameters.Get());
}

void AnalyticsSender::PROG__MATCH_MAKING() {
    LogProgress("MATCH_MAKING", Text("PVP"), Text("MATCH_MAKING"));
}

void AnalyticsSender::PROG__MATCH_MAKING_FAIL(ferrox::StringRef mode, ferrox::StringRef reason) {
    LogProgress("MATCH_MAKING_FAIL", std::move(mode), std::move(reason));
}

void AnalyticsSender::PROG__MISSION_STARTED() {
    LogProgress("MISSION_STARTED", _data->GetCurrentMissionType(),
                _data->GetMissionStartedString());
}

// The reason is read once and fills both st3 and the name. It is copied into both, because the
// order in which arguments are evaluated is not fixed and a move could empty it before the other
// copy is made.
void AnalyticsSender::PROG__MISSION_FAILED() {
    ferrox::StringRef reason = _data->GetMissionFailReason();
    LogProgress("MISSION_FAILED", reason, reason);
}

void AnalyticsSender::PROG__MISSION_COMPLETED() {
    LogProgress("MISSION_COMPLETED", _data->GetCurrentMissionType(), Text("MISSION_COMPLETED"));
}

// The only event whose record level varies; the others send a fixed 1 or 0. Level 7 goes out as
// level 7, value 0.
void AnalyticsSender::PROG__LEVEL_UP(std::int32_t level) {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);
    LogEvent("PROG", "LEVEL_UP", Text("PLAYER"), Text("LEVEL_UP"), level, 0, parameters.Get());
}

void AnalyticsSender::PROG__MAKE_CHOICE(ferrox::StringRef choice) {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);
    // The choice is copied into the set first and moved into the name afterwards; the other way
    // round, the set would get a moved-from reference. An empty choice loses this key again in
    // LogEvent.
    parameters->set_Item(Text("cvariant_id"), choice);
    LogEvent("PROG", "MAKE_CHOICE", ferrox::EmptyString(), std::move(choice), 1, 0,
             parameters.Get());
}

void AnalyticsSender::ReplaceTutorialData(ParameterSet& parameters, std::int32_t step,
                                          ferrox::StringRef stepName) {
    // Step 5 named "abc" gives the "tid" text "005_abc"; the padding keeps steps up to 999 in
    // order when sorted as text. The longest possible number, "-2147483648_", takes 13 bytes with
    // its terminator and so fits.
    char number[16];
    std::snprintf(number, sizeof number, "%03d_", step);
    parameters.set_Item(Text("mid"), stepName);
    parameters.set_Item(Text("tier"), Text("00"));
    parameters.set_Item(Text("mt"), Text("tutorial"));
    parameters.set_Item(Text("tid"), Text(std::string(number) + ferrox::ToUtf8(stepName.Get())));
}

void AnalyticsSender::LogTutorialEvent(std::int32_t step) {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);
    ferrox::StringRef stepName = TutorialStepName(step);
    // Has to follow the merge, so that the tutorial's four keys replace those the merged set may
    // have brought.
    ReplaceTutorialData(*parameters, step, stepName);
    // Step 7 goes out as TUTORIAL_STEP_COMPLETED with value 7, and so does any other number except
    // 0 and 24, even one outside the name table. The 24 is a literal, so it has to be adjusted by
    // hand if the last step's number changes.
    const char* st2 = step == 0    ? "TUTORIAL_STARTED"
                      : step == 24 ? "TUTORIAL_COMPLETED"
                                   : "TUTORIAL_STEP_COMPLETED";
    LogEvent("PROG", st2, ferrox::EmptyString(), stepName, 1, step, parameters.Get());
}

void AnalyticsSender::PROG_TUTORIAL_STARTED() {
    LogTutorialEvent(0);
}

// Covers the end of the tutorial too: step 24 becomes TUTORIAL_COMPLETED in LogTutorialEvent.
// Passing step 0 sends the same record as PROG_TUTORIAL_STARTED.
void AnalyticsSender::PROG_TUTORIAL_STEP_COMPLETED(AnalyticTutorialStep step) {
    LogTutorialEvent(static_cast<std::int32_t>(step));
}

// Advertising and navigation events.

void AnalyticsSender::AD__AD_DISPLAY(ferrox::StringRef adType, ferrox::StringRef second) {
    (void)second;
    // The ad type fills both st3 and the name below, so it is copied there and not moved.
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROGAndAD);
    LogEvent("AD", "AD_DISPLAY", adType, adType, 1, 0, parameters.Get());
}

void AnalyticsSender::AD__AD_CLICKED(ferrox::StringRef adType) {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROGAndAD);
    LogEvent("AD", "AD_DISPLAY", std::move(adType), Text("AD_CLICKED"), 1, 0, parameters.Get());
}

void AnalyticsSender::NAV__FIRST_GAMEPLAY() {
    ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);
    LogEvent("NAV", "FIRST_GAMEPLAY", ferrox::EmptyString(), ferrox::EmptyString(), 1, 0,
             parameters.Get());
}

// Social events: all carry Merge(Std, PROG).

#define VORN_SIMPLE_EVENT(St1_, St2_, Operation_)                                                  \
    void AnalyticsSender::Operation_() {                                                           \
        ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);          \
        LogEvent(St1_, St2_, ferrox::EmptyString(), Text(St2_), 1, 0, parameters.Get());           \
    }
// The caller's text goes into st3, and a null one becomes the empty text in LogEvent. St2_ is used
// twice, so the sub-type and the name stay equal.
#define VORN_QUALIFIED_EVENT(St1_, St2_, Operation_)                                               \
    void AnalyticsSender::Operation_(ferrox::StringRef qualifier) {                                \
        ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);          \
        LogEvent(St1_, St2_, std::move(qualifier), Text(St2_), 1, 0, parameters.Get());            \
    }
// The member id travels in the set and leaves st3 empty. With an empty id LogEvent drops the key,
// and the record goes out without it.
#define VORN_MEMBER_EVENT(St1_, St2_, Operation_)                                                  \
    void AnalyticsSender::Operation_(ferrox::StringRef memberId) {                                 \
        ParameterSetRef parameters = _data->GetStdMerged(AnalyticsData::Composite::PROG);          \
        parameters->set_Item(Text("vornon2"), std::move(memberId));                                \
        LogEvent(St1_, St2_, ferrox::EmptyString(), Text(St2_), 1, 0, parameters.Get());           \
    }

// Each line expands to a whole method, so the macro has to match the signature in the header. The
// qualified and member forms both take one text and would both compile, but they send it to
// different places: st3 or the "vornon2" key.
VORN_QUALIFIED_EVENT("SOC", "CHAT_SCREEN_OPENED", SOC__CHAT_SCREEN_OPENED)
VORN_QUALIFIED_EVENT("SOC", "CHAT_SENT", SOC__CHAT_SENT)
VORN_SIMPLE_EVENT("SOC", "GUILD_CREATE", SOC__GUILD_CREATE)
VORN_SIMPLE_EVENT("SOC", "GUILD_APPLY", SOC__GUILD_APPLY)
VORN_SIMPLE_EVENT("SOC", "GUILD_JOIN", SOC__GUILD_JOIN)
VORN_QUALIFIED_EVENT("SOC", "GUILD_DECLINED", SOC__GUILD_DECLINED)
VORN_QUALIFIED_EVENT("SOC", "GUILD_LEAVE", SOC__GUILD_LEAVE)
VORN_MEMBER_EVENT("SOC", "GUILD_PROMOTED", SOC__GUILD_PROMOTED)
VORN_MEMBER_EVENT("SOC", "GUILD_DEMOTED", SOC__GUILD_DEMOTED)
VORN_SIMPLE_EVENT("SOC", "GUILD_INVITE", SOC__GUILD_INVITE)
VORN_SIMPLE_EVENT("SOC", "GUILD_REMOVE", SOC__GUILD_REMOVE)

// Alliance-war events.

VORN_SIMPLE_EVENT("AW", "SLOT_OCCUPIED", AW__SLOT_OCCUPIED)
VORN_SIMPLE_EVENT("AW", "SLOT_CLEAR", AW__SLOT_CLEAR)
VORN_SIMPLE_EVENT("AW", "CARD_PLACED", AW__CARD_PLACED)
VORN_SIMPLE_EVENT("AW", "CARD_REMOVED", AW__CARD_REMOVED)
VORN_SIMPLE_EVENT("AW", "WAR_STARTED", AW__WAR_STARTED)
VORN_QUALIFIED_EVENT("AW", "WAR_ENDED", AW__WAR_ENDED)

#undef VORN_SIMPLE_EVENT
#undef VORN_QUALIFIED_EVENT
#undef VORN_MEMBER_EVENT

// Content-delivery events: a new set per event, keys in the documented order, "network" in each.

ParameterSetRef AnalyticsSender::NewDlcSet() {
    // Takes nothing from _data, so content-delivery records carry only the keys their event puts
    // in, plus "ver" on the record stream.
    return ParameterSet::New();
}

namespace {

// Null or empty values may be put in; LogEvent takes those keys out again before sending.
void Put(ParameterSet& set, std::string_view key, ferrox::StringRef value) {
    set.set_Item(Text(key), std::move(value));
}

// The set holds texts, so numbers go in as decimals. A 0 becomes "0", which is not empty and is
// therefore kept.
ferrox::StringRef Decimal(std::int32_t value) {
    return Text(std::to_string(value));
}

} // namespace

// Content-delivery records have their own layout: st2 is empty, st3 names the subject, the name
// gives the stage, and level and value are both 0.
void AnalyticsSender::DLC__FORCEDUPDATE(ferrox::StringRef result) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "result", std::move(result));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("FORCED_UPDATE"), Text("DONE"), 0, 0, set.Get());
}

// Nothing here remembers the guid or checks that a start came before a finish or failure. Sending
// them in order with the same guid is up to the caller.
void AnalyticsSender::DLC__STARTCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "url", std::move(url));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("CONFIG"), Text("START"), 0, 0, set.Get());
}

void AnalyticsSender::DLC__FINISHCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "url", std::move(url));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("CONFIG"), Text("SUCCESS"), 0, 0, set.Get());
}

void AnalyticsSender::DLC__FAILCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url,
                                           ferrox::ExceptionRef exception) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "url", std::move(url));
    // A null exception gives a null text, which LogEvent drops, so the failure is still reported,
    // just without this key.
    Put(*set, "exception", ExceptionText(exception));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("CONFIG"), Text("FAILURE"), 0, 0, set.Get());
}

void AnalyticsSender::DLC__STARTABTESTINGEVENT(ferrox::StringRef guid) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("ABTESTING"), Text("START"), 0, 0, set.Get());
}

void AnalyticsSender::DLC__FINISHABTESTINGEVENT(ferrox::StringRef guid,
                                                ferrox::StringRef variantId) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    // With an empty variant id the key is dropped, so the SUCCESS record then carries only the
    // guid and the network status, plus "ver" on the record stream.
    Put(*set, "variant_id", std::move(variantId));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("ABTESTING"), Text("SUCCESS"), 0, 0, set.Get());
}

void AnalyticsSender::DLC__FAILABTESTINGEVENT(ferrox::StringRef guid,
                                              ferrox::ExceptionRef exception) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "exception", ExceptionText(exception));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("ABTESTING"), Text("FAILURE"), 0, 0, set.Get());
}

// The number travels as text under "ttig"; the record's own value field stays 0.
void AnalyticsSender::DLC__STARTREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                             std::int32_t ttig) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "content_id", std::move(contentId));
    Put(*set, "ttig", Decimal(ttig));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("REQUEST"), Text("START"), 0, 0, set.Get());
}

// The finished stage is called FINALIZE here, while configuration and A/B testing use SUCCESS, so
// code that filters on the name has to know both.
void AnalyticsSender::DLC__FINISHREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                              std::int32_t ttig, std::int32_t duration) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "content_id", std::move(contentId));
    Put(*set, "ttig", Decimal(ttig));
    Put(*set, "duration", Decimal(duration));
    Put(*set, "network", m_Services->ConnectionStatus());
    LogEvent("DLC", "", Text("REQUEST"), Text("FINALIZE"), 0, 0, set.Get());
}

void AnalyticsSender::DLC__FAILREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                            ferrox::ExceptionRef exception, std::int32_t ttig,
                                            std::int32_t duration) {
    ParameterSetRef set = NewDlcSet();
    Put(*set, "guid", std::move(guid));
    Put(*set, "content_id", std::move(contentId));
    Put(*set, "ttig", Decimal(ttig));
    Put(*set, "duration", Decimal(duration));
    Put(*set, "network", m_Services->ConnectionStatus());
    // Put in after "network", the reverse of the other two failure events.
    Put(*set, "exception", ExceptionText(exception));
    LogEvent("DLC", "", Text("REQUEST"), Text("FAILURE"), 0, 0, set.Get());
}

FERROX_DESCRIBE(AnalyticsSenderFactory) {
    DescribeInvoke(builder);
}

ferrox::Ref<AnalyticsSenderFactory>
MakeAnalyticsSenderFactory(ferrox::Ref<ClientConfiguration> configuration,
                           ferrox::Ref<System::Object> serializer) {
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    // The configuration holder is captured, not its content: Get runs at each call, so a later
    // sender sees newer sections while earlier senders keep theirs. It has to yield a
    // configuration by then, as the result is dereferenced at once. Captures are read back by
    // position, 0 for the configuration and 1 for the serializer, so the order and the indices
    // must change together. No services are passed, so these senders use the platform bridges.
    return AnalyticsSenderFactory::Bind(
        Capture(configuration, serializer), [](Closure* c, ferrox::Ref<AnalyticsData> data) {
            ferrox::Ref<Cfg::ClientCfg> cfg = c->Get<ClientConfiguration>(0)->Get();
            return ferrox::Ref<System::Object>(AnalyticsSender::New(
                std::move(data), ferrox::Ref<System::Object>(c->Get<System::Object>(1)),
                cfg->Analytics, cfg->Kontagent));
        });
}

// The data classes go in first; both the sender's fields and the factory's signature refer to
// AnalyticsData. The interface the sender implements is registered separately, by
// RegisterAnalyticsInterfaces.
void RegisterAnalyticsSenderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics";
    RegisterAnalyticsDataClasses(image);
    ferrox::RegisterClass<AnalyticsSender>(image, ns);
    ferrox::RegisterClass<AnalyticsSenderFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::Services::Analytics
