// One game event to both analytics twins: AnalyticsSender::SOC__GUILD_JOIN over a tracker double
// whose every query answers (alliance, opponent and war known), its two parameter sets built and
// merged, empty values dropped, handed to the custom-event twin and, converted with "ver", to the
// record-stream twin; each twin walks the pairs it gets. The baseline builds the same pairs
// (keys and decimal texts from the same tracker answers) in a std::vector of std::string pairs
// and hands the same vector to the same two twins. Goal: within 3x of the baseline. The counter
// "allocations" is heap allocations per event (malloc, calloc and operator new).
//
// Measured (bench-release tree, GCC -O3, shared machine, 10 repetitions, two runs): 15.0-17.5 us
// CPU and 72 allocations per event against 5.6-6.5 us and 15 allocations for the vector, a ratio
// of 2.7 (goal 3: met). Where the time goes: reference counting of the script texts (about a
// tenth), the growth of the two dictionaries (the parameter set and the record client's copy,
// each about 95 pairs), the copy itself, hashing the keys, and the value texts that are not small
// integers (each a new script string). Before the sets were written into one set with their key
// texts made once it was 40 us and 334 allocations (5.9x).
#include "Services/Analytics/AnalyticsSender.h"

#include "FakeAnalyticsTracker.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "Services/Analytics/AnalyticsInterfaces.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<long> g_Allocations{0};
std::atomic<bool> g_Counting{false};
void Count() {
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    Count();
}
void OnSanitizedFree(const volatile void*) {}
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
#endif
extern "C" void* __real__Znwm(std::size_t);
extern "C" void* __real__Znam(std::size_t);
extern "C" void* __wrap__Znwm(std::size_t size) {
    Count();
    return __real__Znwm(size);
}
extern "C" void* __wrap__Znam(std::size_t size) {
    Count();
    return __real__Znam(size);
}

namespace Analytics = Vorn::Tarnwick::Services::Analytics;
namespace Cfg = Vorn::Tarnwick::Configuration;

namespace Vorn::Tarnwick::Services::Analytics::Bench {

// Both twins walk what they get (key and value lengths), as a service would read it.
std::size_t g_Walked = 0;

class WalkingClient final : public System::Object, public VornAnalytic::IVornAnalytic {
    FERROX_CLASS(WalkingClient, System::Object)
public:
    WalkingClient() = default;
    using String = System::String;
    using EventData = VornAnalytic::EventData;
    void LogEvent(String*, String*, String*, String*, std::int32_t, std::int32_t) override {}
    void LogEvent(String* name, String*, String*, String*, std::int32_t, std::int32_t,
                  EventData* data) override {
        g_Walked += name ? static_cast<std::size_t>(name->GetLength()) : 0;
        for (auto&& [key, value] : *data)
            g_Walked += static_cast<std::size_t>(key->GetLength()) +
                        static_cast<std::size_t>(static_cast<String*>(value.Get())->GetLength());
    }
    ferrox::StringRef GetUserID() override { return {}; }
    void SetHeartbeatPeriod(std::int32_t) override {}
    void LogIAP(std::int32_t, String*, String*, String*, String*, std::int32_t, std::int32_t,
                std::int32_t, EventData*) override {}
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

FERROX_DESCRIBE(WalkingClient) {
    builder.AddInterface(ferrox::ClassOf<VornAnalytic::IVornAnalytic>());
}

class WalkingServices final : public AnalyticsServices {
public:
    void StartKontagent(System::String*) override {}
    void KontagentEvent(System::String* name, System::String*, System::String*, System::String*,
                        std::int32_t, std::int32_t, ParameterSet* data) override {
        g_Walked += name ? static_cast<std::size_t>(name->GetLength()) : 0;
        for (auto&& [key, value] : *data)
            g_Walked += static_cast<std::size_t>(key->GetLength()) +
                        static_cast<std::size_t>(value->GetLength());
    }
    void KontagentRevenue(std::int32_t) override {}
    ferrox::StringRef KontagentUserId() override { return {}; }
    ferrox::Ref<System::Object> CreateRecordClient(Cfg::AnalyticsCfg&, Cfg::AWSRegion) override {
        return ferrox::New<WalkingClient>();
    }
    void StartLocator(System::String*) override {}
    ferrox::StringRef ShortVersion() override { return ferrox::NewString("4.2"); }
    ferrox::StringRef ConnectionStatus() override { return ferrox::NewString("WiFi"); }
};

void RegisterAll(ferrox::Image& image) {
    RegisterGameEventsClasses(image);
    Game::Model::Enums::RegisterAnalyticClasses(image);
    RegisterClientConfigurationClasses(image);
    VornAnalytic::RegisterVornAnalyticClasses(image);
    RegisterAnalyticsInterfaces(image);
    RegisterAnalyticsSenderClasses(image);
    Testing::RegisterFakeAnalyticsTrackerClasses(image);
    ferrox::RegisterClass<WalkingClient>(image, "Vorn.Tarnwick.Services.Analytics.Bench");
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The baseline's twins: the same walk over a vector.
void WalkPairs(const std::string& name, const Pairs& pairs) {
    g_Walked += name.size();
    for (const auto& [key, value] : pairs)
        g_Walked += key.size() + value.size();
}

struct World {
    World() {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images);
        tracker = Testing::FakeAnalyticsTracker::New();
        tracker->FillAll();
        auto context = tracker->context;
        context->awContext = AWContext::New();
        context->awContext->warId = ferrox::NewString("slot1");
        context->awContext->drawFlag = false;
        context->variantId = ferrox::NewString("B");
        auto analyticsCfg = ferrox::New<Cfg::AnalyticsCfg>();
        analyticsCfg->Switch = Cfg::Switch::ON;
        auto kontagentCfg = ferrox::New<Cfg::KontagentCfg>();
        kontagentCfg->Switch = Cfg::Switch::ON;
        sender = AnalyticsSender::New(AnalyticsData::New(tracker.Get()), nullptr, analyticsCfg,
                                      kontagentCfg, services);
        sender->StartAnalytics();
    }
    WalkingServices services;
    ferrox::Ref<Testing::FakeAnalyticsTracker> tracker;
    ferrox::Ref<AnalyticsSender> sender;
};

World& GetWorld() {
    static World world;
    return world;
}

std::string Text(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

std::string Join(const ferrox::Ref<IntList>& list, std::int32_t marker) {
    std::string out;
    for (std::int32_t i = 0; i < list->get_Count(); ++i) {
        if (i > 0)
            out.push_back(',');
        if (list->get_Item(i) != marker)
            out += std::to_string(list->get_Item(i));
    }
    return out;
}

std::string Date(const System::DateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.Year(), date.Month(),
                  date.Day(), date.Hour(), date.Minute(), date.Second());
    return text;
}

// The same pairs, from the same answers, in the same order, empty values left out.
Pairs BuildPairs(Testing::FakeAnalyticsTracker& t, AnalyticsContext& c) {
    Pairs p;
    p.reserve(96);
    auto put = [&p](const char* key, std::string value) {
        if (!value.empty())
            p.emplace_back(key, std::move(value));
    };
    auto num = [&put](const char* key, std::int32_t value) { put(key, std::to_string(value)); };
    auto flag = [&put](const char* key, bool value) { put(key, value ? "1" : "0"); };
    num("hm", t.GetMonetizationCounter());
    num("totrev", t.GetTotalIAPRevenue());
    num("hc", t.GetHardCurrencyBalance());
    num("sc", t.GetSoftCurrencyBalance());
    num("tc", t.GetThirdCurrencyBalance());
    num("ffc", t.GetFourthCurrencyBalance());
    num("ftc", t.GetFifthCurrencyBalance());
    num("pl", t.GetPlayerLevel());
    put("mt", Text(t.GetLastStartedMissionType()));
    put("tier", Text(t.GetLastStartedMissionTier()));
    put("mid", Text(t.GetLastStartedMission()));
    put("csbm", Text(t.GetLastUnlockedMission()));
    put("mi_stat", Join(t.GetMissionStats(), 0));
    put("boss_uid", Text(t.GetLastBossUID()));
    flag("boss_al", t.GetLastBossAllianceFlag());
    flag("boss_pub", t.GetLastBossPublicFlag());
    flag("boss_cr", t.GetLastBossCreatedByPlayerFlag());
    num("boss_dmg", t.GetLastBossDamageInflicted());
    num("sa_chance", t.GetSpecialAssignmentPrizeChance());
    num("exp", t.GetPlayerXP());
    num("tig", t.GetTimeInGameSeconds());
    put("last_pve", Text(t.GetLastStartedPveMission()));
    put("feature", "Gear");
    num("tof", t.GetGameFeatureTime());
    put("ab_group", Text(c.variantId));
    num("income_cap", t.GetHourlySCIncome());
    num("safe_cap", t.GetCurrentSafeCapacity());
    num("sess_cnt", t.GetNumSessions());
    num("glt", t.GetLoadingTime());
    put("nickname", Text(t.GetPlayerNickname()));
    put("class", Text(t.GetPlayerClassTag()));
    num("nrg", t.GetPlayerPveEnergyCap());
    num("nrg_cur", t.GetPlayerPveEnergy());
    num("st", t.GetPlayerStaminaCap());
    num("st_cur", t.GetPlayerStamina());
    num("pwr", t.GetPlayerHPCap());
    num("pwr_cur", t.GetPlayerHP());
    num("stealth", t.GetPlayerStealth());
    num("speed", t.GetPlayerSpeed());
    num("max_ag_lvl", t.GetMaxAgentLevel());
    num("agent", t.GetAgentsCount());
    num("agent_d", t.GetAgentDoublesCount());
    num("bldn", t.GetFacilityCount());
    num("gdgt", t.GetGearCount());
    num("recomb", t.GetRecombinatorCount());
    put("lmout", Text(t.GetLastMissionOutcome()));
    put("faction", Text(t.GetActiveFaction()));
    put("loyalty", Join(t.GetSixCurrencyBalance(), -1));
    put("team", "a1,");
    put("team_spd", Join(t.GetCurrentDeckSpeed(), -1));
    put("team_stl", Join(t.GetCurrentDeckStealth(), -1));
    put("team_lvl", Join(t.GetCurrentDeckXpLevel(), -1));
    put("team_tl", Join(t.GetCurrentDeckTrainingLevel(), -1));
    flag("music", t.GetMusicFlag());
    num("rating_play", t.GetRating());
    put("vornon1", Text(t.GetPlayerId()));
    num("rem_pwr", t.GetRemainingPlayerPower());
    num("rating_opp", t.GetOpponentRating());
    put("vornon2", Text(t.GetOpponentPlayerId()));
    num("opp_lvl", t.GetOpponentLevel());
    num("opp_rnk", t.GetOpponentRank());
    num("opp_tr", t.GetOpponentAgentTrainingLevel());
    num("opp_pwr", t.GetRemainingOpponentPower());
    num("opp_allies", t.GetOpponentAlliesCount());
    put("clan_id", Text(t.GetAllianceID()));
    put("clan_name", Text(t.GetAllianceDisplayName()));
    put("clan_policy", Text(t.GetMembersPolicy()));
    num("clan_entr_lvl", t.GetMinEntryLevel());
    num("clan_entr_rnk", t.GetMinEntryBattleRank());
    num("clan_members", t.GetMembersCount());
    num("clan_bp", t.GetBattlePoints());
    num("clan_lvl", t.GetAllianceLevel());
    num("clan_xp", t.GetAllianceXP());
    put("clan_pos", Text(t.GetAllianceRole()));
    num("wwon", t.GetWarsWon());
    num("wfail", t.GetWarsFailed());
    put("war_id", Text(c.awContext->warId));
    put("opp_al_id", Text(c.awContext->opAllianceId));
    put("opp_al_name", Text(c.awContext->opDisplayName));
    num("opp_al_lvl", c.awContext->opAllianceLevel);
    num("opp_al_xp", c.awContext->opAllianceXP);
    num("opp_al_bp", c.awContext->opAllianceBattlePoints);
    num("opp_wwon", c.awContext->opWarsWon);
    num("opp_wfail", c.awContext->opWarsFailed);
    flag("draw_flag", *c.awContext->drawFlag);
    put("win_id", Text(c.awContext->winnerId));
    put("utc_start", Date(c.awContext->warStart));
    put("utc_end", Date(c.awContext->warFinish));
    num("wars_ttl", c.awTotalCount);
    return p;
}

void BM_GuildJoinToBothTwins(benchmark::State& state) {
    World& w = GetWorld();
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state)
        w.sender->SOC__GUILD_JOIN();
    g_Counting = false;
    state.counters["allocations"] =
        static_cast<double>(g_Allocations.load()) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_Walked);
}
BENCHMARK(BM_GuildJoinToBothTwins);

void BM_SamePairsInVector(benchmark::State& state) {
    World& w = GetWorld();
    const std::string name = "GUILD_JOIN";
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state) {
        Pairs pairs = BuildPairs(*w.tracker, *w.tracker->context);
        WalkPairs(name, pairs);
        pairs.emplace_back("ver", "4.2");
        WalkPairs(name, pairs);
    }
    g_Counting = false;
    state.counters["allocations"] =
        static_cast<double>(g_Allocations.load()) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_Walked);
}
BENCHMARK(BM_SamePairsInVector);

} // namespace Vorn::Tarnwick::Services::Analytics::Bench

BENCHMARK_MAIN();
