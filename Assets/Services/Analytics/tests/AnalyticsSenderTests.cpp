// The event catalogue over a tracker double and a recording twin of the two analytics services:
// the switches, the dropping of empty values, every operation's record parts and parameter keys
// (in order) against the documented tables, and the special purchase and tutorial paths.
#include "Services/Analytics/AnalyticsSender.h"

#include "FakeAnalyticsTracker.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Platform/Geolocation/Locator.h"
#include "Platform/Kontagent/Kontagent.h"
#include "Platform/Kontagent/KontagentNative.h"
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "Platform/VornAnalytic/VornAnalyticNative.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/AnalyticsInterfaces.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics::Testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A null string becomes the visible mark `<null>`, so assertions can tell a null that reached a
// service from an empty text. Several tests compare against exactly this mark.
std::string Str(const System::String* s) {
    return s ? ferrox::ToUtf8(s) : std::string("<null>");
}

// One record as a service received it.
struct Sent {
    std::string service; // "K" custom event, "A" record stream, "A:IAP" purchase record
    std::string name, st1, st2, st3;
    std::int32_t level = 0;
    std::int32_t value = 0;
    Pairs parameters;
    std::string extra; // the purchase record's typed arguments
};

// Both recording doubles append here, so the position in the list also shows which service was
// called first. Being global, it outlives a single test: the fixture empties it before and after
// each one, and tests that send in several rounds clear it in between, so that their indices start
// at 0 again.
std::vector<Sent> g_Sent;

// The record client of the recording twin.
class RecordingClient final : public System::Object, public VornAnalytic::IVornAnalytic {
    FERROX_CLASS(RecordingClient, System::Object)
public:
    RecordingClient() = default;
    using String = System::String;
    using EventData = VornAnalytic::EventData;
    // Copies the parameters in iteration order, which the key-list checks depend on. Values are
    // held as plain objects here, so one that is null or not a string fails the cast and shows up
    // as `<null>`. A null set gives an empty list.
    static Pairs PairsOf(EventData* data) {
        Pairs pairs;
        if (data)
            for (auto&& [key, value] : *data)
                pairs.emplace_back(Str(key.Get()), Str(dynamic_cast<String*>(value.Get())));
        return pairs;
    }
    // Forwards with a null set, so an event sent through this overload is recorded with no
    // parameters at all. The version check on the record stream would then stop at its non-empty
    // assertion.
    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val) override {
        LogEvent(name, st1, st2, st3, level, val, nullptr);
    }
    void LogEvent(String* name, String* st1, String* st2, String* st3, std::int32_t level,
                  std::int32_t val, EventData* data) override {
        // The braces fill Sent in member order, and the event name comes before the three st
        // texts. Reordering the members of Sent would silently shift the texts, since they all
        // have the same type.
        g_Sent.push_back(
            {"A", Str(name), Str(st1), Str(st2), Str(st3), level, val, PairsOf(data), ""});
    }
    ferrox::StringRef GetUserID() override { return ferrox::NewString("record-user"); }
    void SetHeartbeatPeriod(std::int32_t) override {}
    void LogIAP(std::int32_t price, String* productId, String* missionId, String* missionType,
                String* tier, std::int32_t hc, std::int32_t sc, std::int32_t tig,
                EventData* userData) override {
        // The purchase record has no st texts or level, so the product id is stored as the name
        // and the price as the value. The other six arguments are joined with bars: mission m,
        // type t, tier 1 and amounts 100, 200, 300 give `m|t|1|100|200|300`.
        g_Sent.push_back({"A:IAP", Str(productId), "", "", "", 0, price, PairsOf(userData),
                          Str(missionId) + "|" + Str(missionType) + "|" + Str(tier) + "|" +
                              std::to_string(hc) + "|" + std::to_string(sc) + "|" +
                              std::to_string(tig)});
    }
    // This and the remaining typed records are accepted but leave no trace in g_Sent. An operation
    // that was routed through one of them would therefore fail the tests on the record count.
    void LogTutorialStepComplete(String*, std::int32_t, std::int32_t, EventData*) override {}
    void LogMissionResolution(VornAnalytic::MissionResolution, String*, String*, String*, String*,
                              std::int32_t, std::int32_t, std::int32_t, EventData*) override {}
    void LogCurrencySink(std::int32_t, VornAnalytic::CurrencySinkType, String*, String*, String*,
                         String*, String*, String*, std::int32_t, std::int32_t, std::int32_t,
                         EventData*) override {}
    void LogCurrencySource(std::int32_t, VornAnalytic::CurrencySourceType, String*, String*,
                           String*, String*, String*, String*, std::int32_t, std::int32_t,
                           std::int32_t, EventData*) override {}
};

// Names the record interface in the runtime's class description as well, in addition to the C++
// base class above.
FERROX_DESCRIBE(RecordingClient) {
    builder.AddInterface(ferrox::ClassOf<VornAnalytic::IVornAnalytic>());
}

// The recording twin of the two services.
class RecordingServices final : public AnalyticsServices {
public:
    // Start-up calls and revenue go here rather than into g_Sent, in the order they happen. Tests
    // can thus check the start-up sequence without mixing it up with events.
    std::vector<std::string> calls;
    void StartKontagent(System::String* apiKey) override {
        calls.push_back("startKontagent " + Str(apiKey));
    }
    void KontagentEvent(System::String* name, System::String* st1, System::String* st2,
                        System::String* st3, std::int32_t level, std::int32_t value,
                        ParameterSet* data) override {
        // Unlike the record client's set, this one holds strings already, so no cast is needed.
        // Order is kept, and a null set again gives an empty list.
        Pairs pairs;
        if (data)
            for (auto&& [key, text] : *data)
                pairs.emplace_back(Str(key.Get()), Str(text.Get()));
        g_Sent.push_back({"K", Str(name), Str(st1), Str(st2), Str(st3), level, value, pairs, ""});
    }
    void KontagentRevenue(std::int32_t cents) override {
        calls.push_back("revenue " + std::to_string(cents));
    }
    ferrox::StringRef KontagentUserId() override { return ferrox::NewString("kontagent-user"); }
    // The region is logged as its number together with the stream name, for example `client 1
    // stream`. Each call returns a new RecordingClient, through which the sender's record-stream
    // events end up in g_Sent.
    ferrox::Ref<System::Object> CreateRecordClient(Configuration::AnalyticsCfg& cfg,
                                                   Configuration::AWSRegion region) override {
        calls.push_back("client " + std::to_string(static_cast<int>(region)) + " " +
                        Str(cfg.StreamName.Get()));
        return ferrox::New<RecordingClient>();
    }
    void StartLocator(System::String* url) override { calls.push_back("locator " + Str(url)); }
    // The version and the connection state are fixed texts, so the `ver` parameter can be compared
    // with an exact value on any machine.
    ferrox::StringRef ShortVersion() override { return ferrox::NewString("4.2"); }
    ferrox::StringRef ConnectionStatus() override { return ferrox::NewString("WiFi"); }
};

// Registers the classes the tests create or look up at run time, the two doubles included. A new
// managed class used by these tests has to be added here or come from one of the called functions.
void RegisterAll(ferrox::Image& image) {
    RegisterGameEventsClasses(image);
    Game::Model::Enums::RegisterAnalyticClasses(image);
    RegisterClientConfigurationClasses(image);
    VornAnalytic::RegisterVornAnalyticClasses(image);
    Geolocation::RegisterGeolocationClasses(image);
    RegisterAnalyticsInterfaces(image);
    RegisterAnalyticsSenderClasses(image);
    RegisterFakeAnalyticsTrackerClasses(image);
    ferrox::RegisterClass<RecordingClient>(image, "Vorn.Tarnwick.Services.Analytics.Testing");
}
// The variable exists for its initialiser: it hands RegisterAll to the test environment during
// static initialisation, before the test runner starts.
const auto* const kRuntime =
    ferrox::harness::AddRuntimeEnvironment({{"Vorn.Tarnwick.Services", &RegisterAll}});

namespace TARNWICK_TEST_UNIT {

using Configuration::Switch;
using ItemInfoRef = ferrox::Ref<Game::Model::Enums::AnalyticItemInfo>;
using Keys = std::vector<std::string>;

ferrox::StringRef T(const char* text) {
    return ferrox::NewString(text);
}

// The documented key lists of the parameter sets, full form (alliance, opponent, war, structure
// and purchase known; no alliance-war mission in progress).
const Keys kPLST{"hm",        "totrev",   "hc",      "sc",       "tc",      "ffc",
                 "ftc",       "pl",       "mt",      "tier",     "mid",     "csbm",
                 "mi_stat",   "boss_uid", "boss_al", "boss_pub", "boss_cr", "boss_dmg",
                 "sa_chance", "exp",      "tig",     "last_pve"};
const Keys kNAV{"feature", "tof"};
const Keys kCPLST{"income_cap", "safe_cap", "sess_cnt",   "glt",     "nickname", "class",
                  "nrg",        "nrg_cur",  "st",         "st_cur",  "pwr",      "pwr_cur",
                  "stealth",    "speed",    "max_ag_lvl", "agent",   "agent_d",  "bldn",
                  "gdgt",       "recomb",   "lmout",      "faction", "loyalty",  "team",
                  "team_spd",   "team_stl", "team_lvl",   "team_tl", "music"};
const Keys kPVP{"rating_play", "vornon1", "rem_pwr", "rating_opp", "vornon2",
                "opp_lvl",     "opp_rnk", "opp_tr",  "opp_pwr",    "opp_allies"};
const Keys kSOC{"clan_id",      "clan_name", "clan_policy", "clan_entr_lvl", "clan_entr_rnk",
                "clan_members", "clan_bp",   "clan_lvl",    "clan_xp",       "clan_pos"};
const Keys kAW{"wwon",          "wfail",      "war_id",    "opp_al_id",       "opp_al_name",
               "opp_al_lvl",    "opp_al_xp",  "opp_al_bp", "opp_wwon",        "opp_wfail",
               "draw_flag",     "win_id",     "utc_start", "utc_end",         "bldn_id",
               "bldn_type",     "bldn_n",     "bldn_lvl",  "bldn_health_cap", "bldn_health",
               "bldn_capacity", "bldn_inhab", "card_id",   "card_type",       "wars_ttl"};
const Keys kIAP{"iap_origin", "transaction_id", "fail_code", "iap_pack", "iap_type"};
const Keys kAD{"ad_type", "campaign_id"};
const Keys kECO{"source", "source_type", "item", "item_category", "cur", "amt", "item_region"};

// The union in order, the first list holding a key keeping its place.
Keys Merged(std::initializer_list<Keys> lists) {
    // A linear search over the result keeps the first occurrence of a key and drops later ones:
    // {a, b} and {b, c} give a, b, c. The lists are short, so the quadratic cost does not matter.
    Keys out;
    for (const Keys& list : lists)
        for (const std::string& key : list)
            if (std::find(out.begin(), out.end(), key) == out.end())
                out.push_back(key);
    return out;
}

// These unions are compared with the sent keys element by element, so the order of the parts
// matters. Purchase and economy keys stand between the standard block and the player state, while
// the advertising, tutorial and choice keys are appended after kStdPROG in the rows that use them.
const Keys kStd = Merged({kPLST, kNAV, {"ab_group"}});
const Keys kPROG = Merged({kCPLST, kPVP, kSOC, kAW});
const Keys kStdPROG = Merged({kStd, kPROG});
const Keys kStdIAP = Merged({kStd, kIAP, kCPLST, kPVP, kSOC, kAW});
const Keys kStdECO = Merged({kStd, kECO, kCPLST, kPVP, kSOC, kAW});

// Duplicates are kept on purpose of the comparison: a key sent twice makes the list longer than
// the expected one and fails the check.
Keys KeysOf(const Pairs& pairs) {
    Keys keys;
    for (const auto& [key, value] : pairs)
        keys.push_back(key);
    return keys;
}

// Returns the first match. A missing key gives `<absent>`, which differs from both an empty text
// and the `<null>` mark, so a dropped parameter cannot be mistaken for one sent without content.
std::string ValueOf(const Pairs& pairs, const std::string& key) {
    for (const auto& [k, v] : pairs)
        if (k == key)
            return v;
    return "<absent>";
}

// Builds a new object on each call, so a test can change its copy without affecting other rows.
// The numbers all differ, which lets an assertion show which field a value came from.
ItemInfoRef Item() {
    ItemInfoRef info = Game::Model::Enums::AnalyticItemInfo::New();
    info->source = T("PVE");
    info->sourceType = T("GAME");
    info->itemName = T("gear1");
    info->itemCategory = T("REWARD");
    // The quantity becomes the value of the economy records, hence the 3 in their table rows. The
    // currency amount of 5 travels separately as the `amt` parameter.
    info->quantity = 3;
    info->itemCurrency = Game::Model::Enums::ItemCurrency::HC;
    info->currencyAmount = 5;
    info->sourceLevel = 2;
    // The level before crafting is what a sink reports and the level after it is what a crafting
    // source reports: 4 and 6 in the economy test.
    info->itemLevelBeforeCraft = 4;
    info->itemLevelAfterCraft = 6;
    return info;
}

class AnalyticsSenderTest : public ::testing::Test {
protected:
    // The data object is built over the tracker, so the tracker has to exist first. Tests go on
    // changing the tracker afterwards, even after the sender is made, and expect the next event to
    // show the change.
    void SetUp() override {
        g_Sent.clear();
        tracker = FakeAnalyticsTracker::New();
        data = AnalyticsData::New(tracker.Get());
    }
    void TearDown() override { g_Sent.clear(); }

    // Returns a sender that has already been started, so services.calls holds the start-up entries
    // before a test sends anything. The region is left at its default, which is what the test on
    // the unknown region relies on. The sender uses the fixture's services member, which outlives
    // the local reference in a test body.
    ferrox::Ref<AnalyticsSender> Make(Switch analytics, Switch kontagent) {
        auto analyticsCfg = ferrox::New<Configuration::AnalyticsCfg>();
        analyticsCfg->Switch = analytics;
        analyticsCfg->StreamName = T("stream");
        analyticsCfg->GeolocationURL = T("https://geo.example/");
        auto kontagentCfg = ferrox::New<Configuration::KontagentCfg>();
        kontagentCfg->Switch = kontagent;
        kontagentCfg->KontagentId = T("key-from-document");
        auto sender = AnalyticsSender::New(data, nullptr, analyticsCfg, kontagentCfg, services);
        sender->StartAnalytics();
        return sender;
    }

    // The fully known situation of the key tables.
    void FillSituation() {
        // Has to come first: the lines below write over parts of what it fills in, and they reach
        // through the context and its adContext, which must both be in place by then.
        tracker->FillAll();
        AnalyticsContext& context = *tracker->context;
        auto war = AWContext::New();
        war->warId = T("slot1");
        war->opAllianceId = T("foes");
        war->opDisplayName = T("Foes");
        war->warStart = System::DateTime::Create(2015, 3, 7, 18, 5, 0);
        war->warFinish = System::DateTime::Create(2015, 3, 7, 20, 5, 0);
        // An optional flag: false is a known outcome and is sent as `0`, whereas a reset flag
        // leaves `draw_flag` out altogether.
        war->drawFlag = false;
        war->winnerId = T("us");
        context.awContext = war;
        auto structure = AWStructureContext::New();
        structure->structureId = T("s1");
        structure->structureType = T("bunker");
        // The 0 in the middle is the marker for no rank and is written as an empty place, so the
        // expected `bldn_lvl` is `3,,5`. The commas stay, so the positions can still be read.
        structure->structureLevels = IntList::From({3, 0, 5});
        context.awStructureContext = structure;
        auto purchase = IAPContext::New();
        purchase->transactionId = T("t1");
        purchase->failCode = T("f1");
        purchase->iapPack = T("com.vorn.tarnwick.gold1");
        purchase->iapType = IAPType::HC;
        // This price appears as the value of the click, cancel, fail and success rows. The
        // add-currency row expects 0 although the same purchase is known.
        purchase->priceCents = 499;
        context.iapContext = purchase;
        context.adContext->adType = T("MoPub");
        context.adContext->campaignId = T("camp");
        context.variantId = T("B");
    }

    RecordingServices services;
    ferrox::Ref<FakeAnalyticsTracker> tracker;
    ferrox::Ref<AnalyticsData> data;
};

// Every operation once (the tracker's full situation).
void CallEveryOperation(AnalyticsSender& s) {
    s.APP__GAME_PLAYER_INFO();
    s.APP__MAINTENANCE();
    s.APP__NETWORK_ERROR(T("timeout"));
    s.IAP__IAP_ADD_CURRENCY_CLICKED();
    s.IAP__IAP_PURCHASE_CLICKED();
    s.IAP__IAP_CANCEL_CLICKED();
    s.IAP__IAP_FAIL();
    // The eighth of sixteen calls. The record-stream test expects sixteen records and finds the
    // purchase record at index 7, so adding, removing or moving a call here means adjusting those
    // two numbers.
    s.IAP__IAP_SUCCESS(1, 2, 3);
    s.ECO__ITEM_SOURCE(Item().Get());
    s.ECO__HC_SINK(Item().Get());
    s.PROG__MATCH_MAKING();
    s.PROG_TUTORIAL_STARTED();
    s.AD__AD_DISPLAY(T("MoPub"), T("MoPub"));
    s.SOC__GUILD_JOIN();
    s.AW__WAR_ENDED(T("SCORE"));
    s.DLC__STARTCONFIGEVENT(T("g"), T("u"));
}

// The situation is filled completely, so silence can only come from the switches and not from
// missing data. Revenue is called separately because it goes to services.calls rather than to
// g_Sent.
TEST_F(AnalyticsSenderTest, BothSwitchesOffReachNoService) {
    FillSituation();
    auto sender = Make(Switch::OFF, Switch::OFF);
    CallEveryOperation(*sender);
    sender->RevenueTracking(499);
    EXPECT_TRUE(g_Sent.empty());
    EXPECT_TRUE(services.calls.empty()); // no session, no client, no locator, no revenue
    EXPECT_FALSE(sender->get_analytics());
    EXPECT_EQ(Str(sender->GetUserIDKontagent().Get()), "");
}

TEST_F(AnalyticsSenderTest, MissingSectionsCountAsOff) {
    FillSituation();
    // Both configuration sections are null, so starting and sending must cope without them. The
    // result has to equal that of two sections whose switches are off.
    auto sender = AnalyticsSender::New(data, nullptr, nullptr, nullptr, services);
    sender->StartAnalytics();
    CallEveryOperation(*sender);
    EXPECT_TRUE(g_Sent.empty());
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(AnalyticsSenderTest, StartingSwitchesOnWhatTheDocumentSays) {
    auto both = Make(Switch::ON, Switch::ON);
    // Comparing the whole list fixes the order too: first the Kontagent session, then the record
    // client, then the locator.
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"startKontagent key-from-document", "client 1 stream",
                                        "locator https://geo.example/"}));
    EXPECT_TRUE(both->get_analytics());
    EXPECT_EQ(Str(both->GetUserIDKontagent().Get()), "kontagent-user");
    both->RevenueTracking(499);
    // Looks at the last entry because the three start-up calls are already in the list.
    EXPECT_EQ(services.calls.back(), "revenue 499");
}

TEST_F(AnalyticsSenderTest, UnknownRegionStartsInTheFirstRegion) {
    // Region Unknown (0) in the document: the client starts in USEast1 (1), as "client 1" says.
    Make(Switch::ON, Switch::OFF);
    // With Kontagent off only the client and the locator remain, two entries. The count is
    // asserted first so that indexing the list below stays within bounds.
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[0], "client 1 stream");
}

TEST_F(AnalyticsSenderTest, RecordStreamAloneGetsEveryEventWithItsVersion) {
    FillSituation();
    auto sender = Make(Switch::ON, Switch::OFF);
    CallEveryOperation(*sender);
    // One record per call: the purchase success counts once as well, since its record takes the
    // place of an ordinary event on this service.
    ASSERT_EQ(g_Sent.size(), 16u);
    for (const Sent& sent : g_Sent) {
        EXPECT_NE(sent.service, "K");
        ASSERT_FALSE(sent.parameters.empty()) << sent.st2;
        // The version has to be the last pair of each record, including those whose operation has
        // no parameters of its own, such as the maintenance event. The assertion before it stops
        // the test on an empty list, for which back() would be undefined.
        EXPECT_EQ(sent.parameters.back(), (std::pair<std::string, std::string>{"ver", "4.2"}))
            << sent.st2;
    }
    EXPECT_EQ(g_Sent[7].service, "A:IAP");
}

// Each change below removes one value in a different way: a null text, an empty text, two reset
// optionals and a null variant. A single failed purchase then carries all five keys, so one event
// per service is enough to check them.
TEST_F(AnalyticsSenderTest, EmptyValuesAreDroppedFromBothServices) {
    FillSituation();
    tracker->GetLastBossUID_ = nullptr;                  // null
    tracker->GetPlayerNickname_ = ferrox::EmptyString(); // empty
    tracker->context->awContext->drawFlag.reset();       // the war's outcome undecided
    tracker->context->iapContext->iapType.reset();       // a purchase without a type
    tracker->context->variantId = nullptr;               // no variant known yet
    auto sender = Make(Switch::ON, Switch::ON);
    sender->IAP__IAP_FAIL();
    ASSERT_EQ(g_Sent.size(), 2u);
    for (const Sent& sent : g_Sent) {
        for (const char* dropped : {"boss_uid", "nickname", "draw_flag", "iap_type", "ab_group"})
            EXPECT_EQ(ValueOf(sent.parameters, dropped), "<absent>") << sent.service << dropped;
        // Beyond the five named keys, no pair that was sent may have an empty or null value.
        for (const auto& [key, value] : sent.parameters)
            EXPECT_FALSE(value.empty() || value == "<null>") << key;
        // Dropping works key by key: the winner still goes out although the draw flag next to it
        // is undecided.
        EXPECT_EQ(ValueOf(sent.parameters, "win_id"), "us");
    }
}

TEST_F(AnalyticsSenderTest, ParameterValuesAreWrittenAsDocumented) {
    FillSituation();
    auto sender = Make(Switch::OFF, Switch::ON);
    // This operation sends the full standard and progress set, and it also overwrites one value:
    // the member's id takes the place of the opponent's in `vornon2`.
    sender->SOC__GUILD_PROMOTED(T("member7"));
    ASSERT_EQ(g_Sent.size(), 1u);
    const Pairs& p = g_Sent[0].parameters;
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"hm", "1"},         // integers in decimal
        {"boss_al", "1"},    // booleans "1"/"0"
        {"feature", "Gear"}, // enumerations by name
        {"utc_start", "2015-03-07 18:05:00"},
        {"utc_end", "2015-03-07 20:05:00"},
        {"draw_flag", "0"},
        {"bldn_lvl", "3,,5"}, // the structure's ranks: marker 0
        {"mi_stat", "10,-1"}, // mission counters: marker 0, -1 is written
        {"loyalty", "8,"},    // loyalties: marker -1
        {"team", "a1,"},      // texts unchanged
        {"card_id", "card"},
        {"card_type", "common"},
        {"vornon2", "member7"}, // overwritten, in the opponent's place
        {"ab_group", "B"},
        {"music", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(p, c.key), c.value) << c.key;
    // The overwritten key must keep its place. Removing it and adding it again at the end would
    // give the right value but the wrong order, and only this comparison would notice.
    EXPECT_EQ(KeysOf(p), kStdPROG);
}

// One row per operation: record parts and keys.
struct Row {
    // Printed with each failed check, because the rows share one loop and a line number would not
    // tell which operation failed.
    const char* label;
    std::function<void(AnalyticsSender&)> call;
    const char* st1;
    const char* st2;
    const char* st3;
    const char* name;
    std::int32_t level;
    std::int32_t value;
    // The exact keys in sending order. An empty list means that the operation sends no parameters
    // at all, not that they go unchecked.
    Keys keys;
};

TEST_F(AnalyticsSenderTest, EveryOperationSendsItsTableRow) {
    FillSituation();
    // Only Kontagent is on, so each operation leaves exactly one record and no version pair is
    // added to the keys.
    auto sender = Make(Switch::OFF, Switch::ON);
    const Keys kSourceItems{}; // source PVE: no crafting
    // The plain sample item is enough for both pairs in a sink, while a source adds a pair only
    // when the item was crafted. The economy test covers a sink whose first pair is dropped and a
    // source that was crafted.
    const Keys kSinkItems{"itm1_name", "itm1_tl", "itm2_name", "itm2_tl"};
    const Keys kDlcConfig{"guid", "url", "network"};
    using S = AnalyticsSender;
    // After the label and the call, a row lists st1, st2, st3, name, level, value and keys. The
    // game events expect level 1 except for the level-up, which sends its own argument 12, and the
    // DLC events expect level 0. All rows run on one sender and one situation, so an operation
    // that changed the tracker would affect the rows after it.
    const std::vector<Row> rows = {
        {"player info", [](S& s) { s.APP__GAME_PLAYER_INFO(); }, "APP", "GAME_PLAYER_INFO", "",
         "GAME_PLAYER_INFO", 1, 0, Merged({kStd, kCPLST, kPVP, kSOC, kAW})},
        {"maintenance", [](S& s) { s.APP__MAINTENANCE(); }, "APP", "MAINTENANCE", "", "", 1, 0, {}},
        {"network error", [](S& s) { s.APP__NETWORK_ERROR(T("timeout")); }, "APP", "NETWORK_ERROR",
         "", "timeout", 1, 0, {}},
        {"add currency", [](S& s) { s.IAP__IAP_ADD_CURRENCY_CLICKED(); }, "IAP",
         "IAP_ADD_CURRENCY_CLICKED", "", "STORE", 1, 0, kStdIAP},
        {"purchase click", [](S& s) { s.IAP__IAP_PURCHASE_CLICKED(); }, "IAP",
         "IAP_PURCHASE_CLICKED", "", "GetIAPPackName", 1, 499, kStdIAP},
        {"cancel", [](S& s) { s.IAP__IAP_CANCEL_CLICKED(); }, "IAP", "IAP_CANCEL_CLICKED", "",
         "GetIAPPackName", 1, 499, kStdIAP},
        {"fail", [](S& s) { s.IAP__IAP_FAIL(); }, "IAP", "IAP_FAIL", "", "GetIAPPackName", 1, 499,
         kStdIAP},
        {"success", [](S& s) { s.IAP__IAP_SUCCESS(10, 20, 30); }, "IAP", "IAP_SUCCESS", "",
         "GetIAPPackName", 1, 499, kStdIAP},
        {"item source", [](S& s) { s.ECO__ITEM_SOURCE(Item().Get()); }, "ECO", "ITEM_SOURCE",
         "GAME", "gear1", 1, 3, Merged({kStdECO, kSourceItems})},
        {"item sink", [](S& s) { s.ECO__ITEM_SINK(Item().Get()); }, "ECO", "ITEM_SINK", "GAME",
         "PVE", 1, 3, Merged({kStdECO, kSinkItems})},
        {"hc source", [](S& s) { s.ECO__HC_SOURCE(Item().Get()); }, "ECO", "HC_SOURCE", "", "PVE",
         1, 3, kStdECO},
        {"hc sink", [](S& s) { s.ECO__HC_SINK(Item().Get()); }, "ECO", "HC_SINK", "PAYERS",
         "gear1", 1, 3, kStdECO},
        {"sc source", [](S& s) { s.ECO__SC_SOURCE(Item().Get()); }, "ECO", "SC_SOURCE", "", "PVE",
         1, 3, kStdECO},
        {"sc sink", [](S& s) { s.ECO__SC_SINK(Item().Get()); }, "ECO", "SC_SINK", "PAYERS",
         "gear1", 1, 3, kStdECO},
        {"tc source", [](S& s) { s.ECO__TC_SOURCE(Item().Get()); }, "ECO", "TC_SOURCE", "", "PVE",
         1, 3, kStdECO},
        {"tc sink", [](S& s) { s.ECO__TC_SINK(Item().Get()); }, "ECO", "TC_SINK", "PAYERS",
         "gear1", 1, 3, kStdECO},
        {"match making", [](S& s) { s.PROG__MATCH_MAKING(); }, "PROG", "MATCH_MAKING", "PVP",
         "MATCH_MAKING", 1, 0, kStdPROG},
        {"match making fail", [](S& s) { s.PROG__MATCH_MAKING_FAIL(T("AW"), T("NoOpponent")); },
         "PROG", "MATCH_MAKING_FAIL", "AW", "NoOpponent", 1, 0, kStdPROG},
        {"mission started", [](S& s) { s.PROG__MISSION_STARTED(); }, "PROG", "MISSION_STARTED", "",
         "", 1, 0, kStdPROG},
        {"mission failed", [](S& s) { s.PROG__MISSION_FAILED(); }, "PROG", "MISSION_FAILED", "",
         "", 1, 0, kStdPROG},
        {"mission completed", [](S& s) { s.PROG__MISSION_COMPLETED(); }, "PROG",
         "MISSION_COMPLETED", "", "MISSION_COMPLETED", 1, 0, kStdPROG},
        {"level up", [](S& s) { s.PROG__LEVEL_UP(12); }, "PROG", "LEVEL_UP", "PLAYER", "LEVEL_UP",
         12, 0, kStdPROG},
        {"choice", [](S& s) { s.PROG__MAKE_CHOICE(T("faction_b")); }, "PROG", "MAKE_CHOICE", "",
         "faction_b", 1, 0, Merged({kStdPROG, {"cvariant_id"}})},
        {"tutorial started", [](S& s) { s.PROG_TUTORIAL_STARTED(); }, "PROG", "TUTORIAL_STARTED",
         "", "TUTORIAL_STARTED", 1, 0, Merged({kStdPROG, {"tid"}})},
        {"tutorial step",
         [](S& s) {
             // The name of the step becomes the event name and its number the value, here 15.
             s.PROG_TUTORIAL_STEP_COMPLETED(Game::Model::Enums::AnalyticTutorialStep::PVP_ACTION);
         },
         "PROG", "TUTORIAL_STEP_COMPLETED", "", "PVP_ACTION", 1, 15, Merged({kStdPROG, {"tid"}})},
        {"tutorial completed",
         [](S& s) {
             // The same method as in the row above, but the closing step changes st2: it becomes
             // `TUTORIAL_COMPLETED` instead of `TUTORIAL_STEP_COMPLETED`, with the number 24 as
             // value.
             s.PROG_TUTORIAL_STEP_COMPLETED(
                 Game::Model::Enums::AnalyticTutorialStep::TUTORIAL_COMPLETED);
         },
         "PROG", "TUTORIAL_COMPLETED", "", "TUTORIAL_COMPLETED", 1, 24,
         Merged({kStdPROG, {"tid"}})},
        {"ad display", [](S& s) { s.AD__AD_DISPLAY(T("MoPub"), T("ignored")); }, "AD",
         "AD_DISPLAY", "MoPub", "MoPub", 1, 0, Merged({kStdPROG, kAD})},
        {"ad clicked", [](S& s) { s.AD__AD_CLICKED(T("MoPub")); }, "AD", "AD_DISPLAY", "MoPub",
         "AD_CLICKED", 1, 0, Merged({kStdPROG, kAD})},
        {"first gameplay", [](S& s) { s.NAV__FIRST_GAMEPLAY(); }, "NAV", "FIRST_GAMEPLAY", "", "",
         1, 0, kStdPROG},
        {"chat opened", [](S& s) { s.SOC__CHAT_SCREEN_OPENED(T("GUILD")); }, "SOC",
         "CHAT_SCREEN_OPENED", "GUILD", "CHAT_SCREEN_OPENED", 1, 0, kStdPROG},
        {"chat sent", [](S& s) { s.SOC__CHAT_SENT(T("GLOBAL")); }, "SOC", "CHAT_SENT", "GLOBAL",
         "CHAT_SENT", 1, 0, kStdPROG},
        {"guild create", [](S& s) { s.SOC__GUILD_CREATE(); }, "SOC", "GUILD_CREATE", "",
         "GUILD_CREATE", 1, 0, kStdPROG},
        {"guild apply", [](S& s) { s.SOC__GUILD_APPLY(); }, "SOC", "GUILD_APPLY", "", "GUILD_APPLY",
         1, 0, kStdPROG},
        {"guild join", [](S& s) { s.SOC__GUILD_JOIN(); }, "SOC", "GUILD_JOIN", "", "GUILD_JOIN", 1,
         0, kStdPROG},
        {"guild declined", [](S& s) { s.SOC__GUILD_DECLINED(T("INVITE")); }, "SOC",
         "GUILD_DECLINED", "INVITE", "GUILD_DECLINED", 1, 0, kStdPROG},
        {"guild leave", [](S& s) { s.SOC__GUILD_LEAVE(T("KICK")); }, "SOC", "GUILD_LEAVE", "KICK",
         "GUILD_LEAVE", 1, 0, kStdPROG},
        {"guild promoted", [](S& s) { s.SOC__GUILD_PROMOTED(T("m1")); }, "SOC", "GUILD_PROMOTED",
         "", "GUILD_PROMOTED", 1, 0, kStdPROG},
        {"guild demoted", [](S& s) { s.SOC__GUILD_DEMOTED(T("m1")); }, "SOC", "GUILD_DEMOTED", "",
         "GUILD_DEMOTED", 1, 0, kStdPROG},
        {"guild invite", [](S& s) { s.SOC__GUILD_INVITE(); }, "SOC", "GUILD_INVITE", "",
         "GUILD_INVITE", 1, 0, kStdPROG},
        {"guild remove", [](S& s) { s.SOC__GUILD_REMOVE(); }, "SOC", "GUILD_REMOVE", "",
         "GUILD_REMOVE", 1, 0, kStdPROG},
        {"slot occupied", [](S& s) { s.AW__SLOT_OCCUPIED(); }, "AW", "SLOT_OCCUPIED", "",
         "SLOT_OCCUPIED", 1, 0, kStdPROG},
        {"slot clear", [](S& s) { s.AW__SLOT_CLEAR(); }, "AW", "SLOT_CLEAR", "", "SLOT_CLEAR", 1, 0,
         kStdPROG},
        {"card placed", [](S& s) { s.AW__CARD_PLACED(); }, "AW", "CARD_PLACED", "", "CARD_PLACED",
         1, 0, kStdPROG},
        {"card removed", [](S& s) { s.AW__CARD_REMOVED(); }, "AW", "CARD_REMOVED", "",
         "CARD_REMOVED", 1, 0, kStdPROG},
        {"war started", [](S& s) { s.AW__WAR_STARTED(); }, "AW", "WAR_STARTED", "", "WAR_STARTED",
         1, 0, kStdPROG},
        {"war ended", [](S& s) { s.AW__WAR_ENDED(T("TIMER")); }, "AW", "WAR_ENDED", "TIMER",
         "WAR_ENDED", 1, 0, kStdPROG},
        {"forced update", [](S& s) { s.DLC__FORCEDUPDATE(T("Obsolete")); }, "DLC", "",
         "FORCED_UPDATE", "DONE", 0, 0, {"result", "network"}},
        {"config start", [](S& s) { s.DLC__STARTCONFIGEVENT(T("g"), T("u")); }, "DLC", "", "CONFIG",
         "START", 0, 0, kDlcConfig},
        {"config finish", [](S& s) { s.DLC__FINISHCONFIGEVENT(T("g"), T("u")); }, "DLC", "",
         "CONFIG", "SUCCESS", 0, 0, kDlcConfig},
        {"config fail",
         [](S& s) {
             // The error becomes an `exception` parameter placed before `network`. The failed
             // request further down has the two the other way round, so the order cannot be shared
             // between the failure rows.
             s.DLC__FAILCONFIGEVENT(T("g"), T("u"),
                                    ferrox::CreateException(ferrox::ClassOf<System::Exception>(),
                                                            "HTTP status 404"));
         },
         "DLC", "", "CONFIG", "FAILURE", 0, 0, {"guid", "url", "exception", "network"}},
        {"ab start", [](S& s) { s.DLC__STARTABTESTINGEVENT(T("g")); }, "DLC", "", "ABTESTING",
         "START", 0, 0, {"guid", "network"}},
        {"ab finish", [](S& s) { s.DLC__FINISHABTESTINGEVENT(T("g"), T("v2")); }, "DLC", "",
         "ABTESTING", "SUCCESS", 0, 0, {"guid", "variant_id", "network"}},
        {"ab fail",
         [](S& s) {
             s.DLC__FAILABTESTINGEVENT(
                 T("g"), ferrox::CreateException(ferrox::ClassOf<System::Exception>(), "timeout"));
         },
         "DLC", "", "ABTESTING", "FAILURE", 0, 0, {"guid", "exception", "network"}},
        {"request start", [](S& s) { s.DLC__STARTREQUESTEVENT(T("g"), T("pack1"), 42); }, "DLC", "",
         "REQUEST", "START", 0, 0, {"guid", "content_id", "ttig", "network"}},
        {"request finish", [](S& s) { s.DLC__FINISHREQUESTEVENT(T("g"), T("pack1"), 42, 7); },
         "DLC", "", "REQUEST", "FINALIZE", 0, 0, {"guid", "content_id", "ttig", "duration",
                                                   "network"}},
        {"request fail",
         [](S& s) {
             // The null content id makes `content_id` disappear from the keys while `guid` and the
             // two times stay. With `pack1`, as in the finish row, the key stands second.
             s.DLC__FAILREQUESTEVENT(
                 T("g"), nullptr,
                 ferrox::CreateException(ferrox::ClassOf<System::Exception>(), "pack_404"), 42, 7);
         },
         "DLC", "", "REQUEST", "FAILURE", 0, 0, {"guid", "ttig", "duration", "network",
                                                  "exception"}},
    };
    for (const Row& row : rows) {
        // Emptied for every row, so index 0 is the record of the operation just called.
        g_Sent.clear();
        row.call(*sender);
        // Exactly one record: a second one means the operation sent twice. Being an ASSERT, it
        // ends the whole test at that row, since the checks below read the first element.
        ASSERT_EQ(g_Sent.size(), 1u) << row.label;
        const Sent& sent = g_Sent[0];
        // The left side is a std::string, so the texts are compared by content and not by pointer.
        EXPECT_EQ(sent.st1, row.st1) << row.label;
        EXPECT_EQ(sent.st2, row.st2) << row.label;
        EXPECT_EQ(sent.st3, row.st3) << row.label;
        EXPECT_EQ(sent.name, row.name) << row.label;
        EXPECT_EQ(sent.level, row.level) << row.label;
        EXPECT_EQ(sent.value, row.value) << row.label;
        EXPECT_EQ(KeysOf(sent.parameters), row.keys) << row.label;
    }
}

TEST_F(AnalyticsSenderTest, TutorialStepsCarryTheirIdentifiers) {
    tracker->FillAll();
    auto sender = Make(Switch::OFF, Switch::ON);
    struct Case {
        Game::Model::Enums::AnalyticTutorialStep step;
        const char* st2;
        const char* tid;
        const char* mid;
    };
    using Step = Game::Model::Enums::AnalyticTutorialStep;
    const Case cases[] = {
        {Step::TUTORIAL_STARTED, "TUTORIAL_STARTED", "000_TUTORIAL_STARTED", "TUTORIAL_STARTED"},
        {Step::TUTORIAL_COMPLETED, "TUTORIAL_COMPLETED", "024_TUTORIAL_COMPLETED",
         "TUTORIAL_COMPLETED"},
        {Step::CONT9_BOSS_COMPLETED, "TUTORIAL_STEP_COMPLETED", "055_CONT9_BOSS_COMPLETED",
         "CONT9_BOSS_COMPLETED"},
    };
    for (const Case& c : cases) {
        g_Sent.clear();
        // The general step method is used for the first and last step too, so the cases show that
        // it picks the special st2 by itself.
        sender->PROG_TUTORIAL_STEP_COMPLETED(c.step);
        ASSERT_EQ(g_Sent.size(), 1u);
        const Pairs& p = g_Sent[0].parameters;
        EXPECT_EQ(g_Sent[0].st2, c.st2);
        EXPECT_EQ(g_Sent[0].value, static_cast<std::int32_t>(c.step));
        // The identifier is the step number padded to three digits, an underscore and the step
        // name: 24 gives `024_TUTORIAL_COMPLETED`. With the padding, sorting by text follows the
        // step order.
        EXPECT_EQ(ValueOf(p, "tid"), c.tid);
        // Although the tracker is filled with mission data, a tutorial event replaces mission id,
        // tier and type with its own: the step name, `00` and `tutorial`.
        EXPECT_EQ(ValueOf(p, "mid"), c.mid);
        EXPECT_EQ(ValueOf(p, "tier"), "00");
        EXPECT_EQ(ValueOf(p, "mt"), "tutorial");
    }
}

// Sends six events while exchanging the current mission, then checks them all at the end, so the
// indices below follow the order of the calls.
TEST_F(AnalyticsSenderTest, MissionTextsFollowTheCurrentMission) {
    auto sender = Make(Switch::OFF, Switch::ON);
    AnalyticsContext& context = *tracker->context;
    auto pve = PvEMissionContext::New(MissionType::field, T("m5"), 1, 5);
    // The result matters for the failed event alone: it supplies both st3 and the name there,
    // while the started event of the same mission has `PVE` and its own operation name.
    pve->result = MissionResult::NoEnergy;
    context.currentMission = pve;
    sender->PROG__MISSION_FAILED();
    sender->PROG__MISSION_STARTED();
    auto pvp = ferrox::New<PvPMissionContext>();
    // The type is given by number: 1 is expected to send the name `TARNWICK` and 0 the name
    // `DUEL`. Both events have `PVP` as st3.
    pvp->pvpType = static_cast<PvpType>(1);
    context.currentMission = pvp;
    sender->PROG__MISSION_STARTED();
    // Changes the mission object the context already holds. This works because the texts are
    // worked out when each event is sent, not when the mission is set.
    pvp->pvpType = static_cast<PvpType>(0);
    sender->PROG__MISSION_STARTED();
    context.currentMission = AWMissionContext::New(true, T("p2"));
    sender->PROG__MISSION_COMPLETED();
    context.currentMission = BossMissionContext::New(T("owner+1"), T("boss1"));
    sender->PROG__MISSION_COMPLETED();
    ASSERT_EQ(g_Sent.size(), 6u);
    EXPECT_EQ(g_Sent[0].st3, "NoEnergy");
    EXPECT_EQ(g_Sent[0].name, "NoEnergy");
    EXPECT_EQ(g_Sent[1].st3, "PVE");
    EXPECT_EQ(g_Sent[1].name, "MISSION_STARTED");
    EXPECT_EQ(g_Sent[2].st3, "PVP");
    EXPECT_EQ(g_Sent[2].name, "TARNWICK");
    EXPECT_EQ(g_Sent[3].name, "DUEL");
    EXPECT_EQ(g_Sent[4].st3, "AW");
    EXPECT_EQ(g_Sent[5].st3, "BOSS");
}

TEST_F(AnalyticsSenderTest, EconomyEdgeCases) {
    tracker->FillAll();
    // A counter of 0 makes the player a non-payer, which the currency sink reports as st3. With
    // the filled tracker the table rows expect `PAYERS` instead.
    tracker->GetMonetizationCounter_ = 0;
    auto sender = Make(Switch::OFF, Switch::ON);
    // A null info sends nothing; sources skip a quantity of 0 or less, sinks send it.
    sender->ECO__ITEM_SOURCE(nullptr);
    sender->ECO__HC_SINK(nullptr);
    ItemInfoRef none = Item();
    none->quantity = 0;
    sender->ECO__HC_SOURCE(none.Get());
    sender->ECO__SC_SOURCE(none.Get());
    none->quantity = -2;
    sender->ECO__TC_SOURCE(none.Get());
    EXPECT_TRUE(g_Sent.empty());
    // Reuses the item a source has just skipped, so the record that now arrives is due to the sink
    // alone, with the 0 as its value.
    none->quantity = 0;
    sender->ECO__SC_SINK(none.Get());
    ASSERT_EQ(g_Sent.size(), 1u);
    EXPECT_EQ(g_Sent[0].st3, "NONPAYERS");
    EXPECT_EQ(g_Sent[0].value, 0);

    g_Sent.clear();
    ItemInfoRef conversion = Item();
    // For a conversion the hard-currency sink sends `SC_CONVERSION` as its name instead of the
    // item name.
    conversion->isScConversion = true;
    sender->ECO__HC_SINK(conversion.Get());
    ItemInfoRef bare = Item();
    // Without a source type the sink's st3 falls back to the item category, `REWARD`. Without a
    // source its name falls back to the item name, `gear1`. The full sample would give `GAME` and
    // `PVE`.
    bare->sourceType = nullptr;
    bare->source = ferrox::EmptyString();
    // An amount of 0 drops the currency together with the amount, although the currency itself is
    // still set on the item.
    bare->currencyAmount = 0;
    sender->ECO__ITEM_SINK(bare.Get());
    ItemInfoRef crafted = Item();
    // A crafting source: this makes the item source add `itm1_name` and `itm1_tl`, the latter with
    // the level after crafting, 6.
    crafted->source = T("FUSION");
    sender->ECO__ITEM_SOURCE(crafted.Get());
    ASSERT_EQ(g_Sent.size(), 3u);
    EXPECT_EQ(g_Sent[0].name, "SC_CONVERSION");
    EXPECT_EQ(g_Sent[1].st3, "REWARD");
    EXPECT_EQ(g_Sent[1].name, "gear1");
    const Pairs& sink = g_Sent[1].parameters;
    EXPECT_EQ(ValueOf(sink, "cur"), "<absent>");
    EXPECT_EQ(ValueOf(sink, "amt"), "<absent>");
    // A zero is not dropped as such: the region is sent as `0`, unlike the currency amount above.
    EXPECT_EQ(ValueOf(sink, "item_region"), "0");
    EXPECT_EQ(ValueOf(sink, "itm1_name"), "<absent>");
    EXPECT_EQ(ValueOf(sink, "itm2_name"), "gear1");
    EXPECT_EQ(ValueOf(sink, "itm2_tl"), "4");
    EXPECT_EQ(ValueOf(g_Sent[2].parameters, "itm1_name"), "gear1");
    EXPECT_EQ(ValueOf(g_Sent[2].parameters, "itm1_tl"), "6");
    EXPECT_EQ(ValueOf(g_Sent[2].parameters, "cur"), "HC");
    EXPECT_EQ(ValueOf(g_Sent[2].parameters, "amt"), "5");
}

TEST_F(AnalyticsSenderTest, PurchaseSuccessTakesItsOwnPath) {
    tracker->FillAll();
    // The pack name identifies the product: it is the event name for Kontagent and the product id
    // of the purchase record.
    tracker->GetIAPPackName_ = T("gold1");
    auto sender = Make(Switch::ON, Switch::ON);
    sender->IAP__IAP_SUCCESS(100, 200, 300); // no purchase context: price 0
    ASSERT_EQ(g_Sent.size(), 2u);
    // One purchase reaches both services, Kontagent first. The record stream gets the typed
    // purchase record and no ordinary event besides it.
    EXPECT_EQ(g_Sent[0].service, "K");
    EXPECT_EQ(g_Sent[0].name, "gold1");
    EXPECT_EQ(g_Sent[0].level, 1);
    EXPECT_EQ(g_Sent[0].value, 0);
    EXPECT_EQ(g_Sent[1].service, "A:IAP");
    EXPECT_EQ(g_Sent[1].name, "gold1");
    EXPECT_EQ(g_Sent[1].value, 0);
    // The first three parts are the texts the filled tracker returns for the last mission, its
    // type and its tier. The amounts follow in the order of the call's arguments.
    EXPECT_EQ(g_Sent[1].extra,
              "GetLastStartedMission|GetLastStartedMissionType|GetLastStartedMissionTier|100|200|"
              "300");
    EXPECT_EQ(ValueOf(g_Sent[1].parameters, "ver"), "4.2");
    // The version belongs to the record stream alone. Both services get the same purchase, so this
    // guards against the extra pair ending up in the Kontagent set.
    EXPECT_EQ(ValueOf(g_Sent[0].parameters, "ver"), "<absent>");

    // A missing mid/mt/tier reaches the purchase record as the empty text.
    g_Sent.clear();
    // Changed after the sender was made and still expected to take effect, so the mission is read
    // anew for each purchase.
    tracker->GetLastStartedMission_ = nullptr;
    auto purchase = IAPContext::New();
    purchase->priceCents = 499;
    tracker->context->iapContext = purchase;
    sender->IAP__IAP_SUCCESS(1, 2, 3);
    ASSERT_EQ(g_Sent.size(), 2u);
    EXPECT_EQ(g_Sent[0].value, 499);
    EXPECT_EQ(g_Sent[1].value, 499);
    // A leading bar means that the first part, the mission id, has no characters. A null passed
    // through would start with `<` from the mark.
    EXPECT_EQ(g_Sent[1].extra.substr(0, 1), "|");
}

TEST_F(AnalyticsSenderTest, TheFactoryReadsTheConfigurationHeldAtItsCall) {
    auto configuration = ClientConfiguration::New();
    auto cfg = ferrox::New<Configuration::ClientCfg>();
    cfg->Analytics = ferrox::New<Configuration::AnalyticsCfg>();
    cfg->Kontagent = ferrox::New<Configuration::KontagentCfg>();
    cfg->Kontagent->Switch = Switch::ON;
    // The configuration has to be applied before the factory is invoked, because the sender takes
    // its two sections during that call.
    configuration->Apply(cfg);
    auto factory = MakeAnalyticsSenderFactory(configuration, nullptr);
    ferrox::Ref<System::Object> made = factory->Invoke(data);
    // The factory returns a plain object, so the cast also checks that a sender was really made.
    // The assertion stops the test before a null pointer is used.
    auto* sender = dynamic_cast<AnalyticsSender*>(made.Get());
    ASSERT_NE(sender, nullptr);
    // Compares identity, not content: the sender must hold the very section objects of the
    // configuration and not copies of them.
    EXPECT_EQ(sender->_kontagentCfg.Get(), cfg->Kontagent.Get());
    EXPECT_EQ(sender->_analyticsCfg.Get(), cfg->Analytics.Get());
}

TEST_F(AnalyticsSenderTest, MissingTextsGoAsEmptyTexts) {
    tracker->FillAll();
    tracker->GetIAPPackName_ = nullptr;
    auto sender = Make(Switch::ON, Switch::ON);
    // The quantity stays at 3. A source with 0 or less would be skipped, and the count below would
    // come out too low.
    ItemInfoRef info = Item();
    info->source = nullptr;
    info->sourceType = nullptr;
    info->itemCategory = nullptr;
    sender->ECO__HC_SOURCE(info.Get());
    sender->ECO__ITEM_SINK(info.Get());
    sender->APP__NETWORK_ERROR(nullptr);
    sender->IAP__IAP_FAIL();
    // Four operations on two services. Indices 0 and 1 belong to the currency source, 2 and 3 to
    // the item sink, then come the network error and the failed purchase.
    ASSERT_EQ(g_Sent.size(), 8u);
    EXPECT_EQ(g_Sent[0].name, "");
    // The item sink takes the category when the source type is missing. Here both are null, so
    // there is no text left to fall back on, while the name can still use the item's own.
    EXPECT_EQ(g_Sent[2].st3, "");
    EXPECT_EQ(g_Sent[2].name, "gear1");
    for (const Sent& sent : g_Sent) {
        EXPECT_NE(sent.name, "<null>") << sent.st2;
        EXPECT_NE(sent.st3, "<null>") << sent.st2;
    }
}

// The platform bridges themselves, over recording native kits: what reaches the two native
// entry points.
class RecordingKontagentNative final : public Kontagent::KontagentNative {
public:
    std::vector<std::string> calls;
    // Turns a C string into text for the log and marks a null pointer, from which a std::string
    // must not be built. It is static so that the second native double can use it too.
    static std::string Or(const char* text) { return text ? text : "<null>"; }
    void StartSession(const char* apiKey, bool, const char*) override {
        calls.push_back("start " + Or(apiKey));
    }
    // At this border the level and value arrive as text and the parameters as a single JSON text,
    // so one joined line holds the whole event.
    void CustomEvent(const char* name, const char* st1, const char* st2, const char* st3,
                     const char* level, const char* val, const char* data) override {
        calls.push_back(Or(name) + "|" + Or(st1) + "|" + Or(st2) + "|" + Or(st3) + "|" + Or(level) +
                        "|" + Or(val) + "|" + Or(data));
    }
    void RevenueTracking(std::int32_t val) override {
        calls.push_back("revenue " + std::to_string(val));
    }
    const char* GetUserID() override { return "native-user"; }
};

class RecordingRecordNative final : public VornAnalytic::VornAnalyticNative {
public:
    std::vector<std::string> sessions;
    // Filled together with `names`, so the same index in both lists belongs to the same event.
    std::vector<Pairs> events;
    std::vector<std::string> names;
    void StartSession(std::int32_t region, const char* accountId, const char*, const char*,
                      const char*, bool, const char* streamName, const char*,
                      const char*) override {
        sessions.push_back(std::to_string(region) + "|" + RecordingKontagentNative::Or(accountId) +
                           "|" + RecordingKontagentNative::Or(streamName));
    }
    void LogEvent(const char* name, const char*, const char*, const char*, std::int32_t,
                  std::int32_t, const char* const* stringKeys, const char* const* stringValues,
                  std::uint32_t stringPairsCount, const char* const*, const double*,
                  std::uint32_t) override {
        Pairs pairs;
        // Keys and values come as two parallel arrays with one count. They are copied into strings
        // at once, so nothing recorded depends on the caller's buffers after the call. The numeric
        // pairs that follow are not recorded.
        for (std::uint32_t i = 0; i < stringPairsCount; ++i)
            pairs.emplace_back(stringKeys[i], stringValues[i] ? stringValues[i] : "<null>");
        events.push_back(pairs);
        names.push_back(RecordingKontagentNative::Or(name));
    }
    const char* GetUserID() override { return nullptr; }
    void SetHeartbeatPeriod(std::int32_t) override {}
    void TrackRevenue(std::int32_t) override {}
};

TEST_F(AnalyticsSenderTest, ThePlatformBridgesCarryTheRecords) {
    RecordingKontagentNative kontagent;
    RecordingRecordNative record;
    // The two guards are declared after the doubles they install, so they are destroyed first and
    // no slot is left pointing at a dead object.
    ScopedServiceInstall<Kontagent::KontagentNative> k{Kontagent::KontagentNativeSlot(), kontagent};
    ScopedServiceInstall<VornAnalytic::VornAnalyticNative> r{VornAnalytic::VornAnalyticNativeSlot(),
                                                             record};
    // The Kontagent bridge keeps static state between tests, so it is reset before this sender
    // starts its session.
    Kontagent::Kontagent::ResetForTests();
    auto analyticsCfg = ferrox::New<Configuration::AnalyticsCfg>();
    analyticsCfg->Switch = Switch::ON;
    // A region set in the configuration is passed on as it is: it reaches the native session as
    // the number 4.
    analyticsCfg->region = Configuration::AWSRegion::EUWest1;
    analyticsCfg->AccountId = T("acct");
    analyticsCfg->StreamName = T("stream");
    auto kontagentCfg = ferrox::New<Configuration::KontagentCfg>();
    kontagentCfg->Switch = Switch::ON;
    kontagentCfg->KontagentId = T("key-from-document");
    // No services argument here, unlike in the other tests: the sender uses its default services,
    // which lead through the real bridges to the native doubles.
    auto sender = AnalyticsSender::New(data, nullptr, analyticsCfg, kontagentCfg);
    sender->StartAnalytics();
    sender->DLC__STARTREQUESTEVENT(T("g1"), nullptr, 42);
    // Reset before the assertions, because a failing ASSERT leaves the test at once and would skip
    // a reset placed at the end.
    Kontagent::Kontagent::ResetForTests();

    ASSERT_EQ(kontagent.calls.size(), 2u);
    EXPECT_EQ(kontagent.calls[0], "start key-from-document");
    // The order is name, st1, st2, st3, level, value and parameters. The number 42 is a quoted
    // text in the JSON because parameter values are strings, and the null content id has been
    // dropped before reaching the bridge.
    EXPECT_EQ(kontagent.calls[1], "START|DLC||REQUEST|0|0|{\"guid\":\"g1\",\"ttig\":\"42\","
                                  "\"network\":\"Unknown\"}");
    ASSERT_EQ(record.sessions.size(), 1u);
    EXPECT_EQ(record.sessions[0], "4|acct|stream");
    ASSERT_EQ(record.events.size(), 1u);
    EXPECT_EQ(record.names[0], "START");
    EXPECT_EQ(ValueOf(record.events[0], "guid"), "g1");
    EXPECT_EQ(ValueOf(record.events[0], "content_id"), "<absent>");
    EXPECT_EQ(ValueOf(record.events[0], "network"), "Unknown");
    // Only the presence of the version is checked. With the default services it is no longer the
    // fixed text of the recording twin.
    EXPECT_NE(ValueOf(record.events[0], "ver"), "<absent>");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Services::Analytics::Testing
