// The analytics tracker over the real play rules (the rules' test world), the real save-file
// storage (an in-memory keychain over real files in a temporary folder) and the real JSON
// serializer, with a sender that records every call in order, a timer the test steps, a backend
// port that knows the player and settings that count sessions.
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "RulesTestSupport.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/Tracker/AnalyticsTracker.h"
#include "Services/Analytics/Tracker/TrackerSettings.h"
#include "Storage/StorageManager.h"
#include "Storage/StorageNative.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics::Tests {

// Every sender call as "NAME arg arg"; mission ends carry the ended mission's result.
class RecordingSender final : public System::Object, public IAnalyticsSender {
    FERROX_CLASS(RecordingSender, System::Object)
public:
    RecordingSender() = default;
    // Lines in call order; Take empties the list, so a test compares just what happened since the
    // last Take.
    std::vector<std::string> calls;
    // Set by the factory lambda in TrackerTest::Start and not owned. The helpers below check it
    // for null.
    IAnalyticsTracker* tracker = nullptr;
    void Log(std::string line) { calls.push_back(std::move(line)); }
    // Keeps null apart from empty text: null becomes <null>, an empty string stays empty.
    static std::string T(const ferrox::StringRef& text) {
        return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
    }
    static std::string Item(ItemInfo* info);
    std::string EndedResult();

    void StartAnalytics() override { Log("StartAnalytics"); }
    // A query, not an event, so it leaves no line in calls.
    ferrox::StringRef GetUserIDKontagent() override { return ferrox::NewString(""); }
    void APP__GAME_PLAYER_INFO() override { Log("APP__GAME_PLAYER_INFO"); }
    void APP__MAINTENANCE() override { Log("APP__MAINTENANCE"); }
    void APP__NETWORK_ERROR(ferrox::StringRef e) override { Log("APP__NETWORK_ERROR " + T(e)); }
    void IAP__IAP_ADD_CURRENCY_CLICKED() override { Log("IAP__IAP_ADD_CURRENCY_CLICKED"); }
    // The purchase record is read while the call runs. The tracker has to fill it before it calls
    // the sender, or the line shows <no record> or old values.
    void IAP__IAP_PURCHASE_CLICKED() override { Log("IAP__IAP_PURCHASE_CLICKED " + Purchase()); }
    void IAP__IAP_CANCEL_CLICKED() override { Log("IAP__IAP_CANCEL_CLICKED " + Purchase()); }
    void IAP__IAP_FAIL() override { Log("IAP__IAP_FAIL " + Purchase()); }
    // The three amounts follow the purchase text in parameter order, so a test line ends with hc,
    // sc and tig.
    void IAP__IAP_SUCCESS(std::int32_t hc, std::int32_t sc, std::int32_t tig) override {
        Log("IAP__IAP_SUCCESS " + Purchase() + " " + std::to_string(hc) + " " + std::to_string(sc) +
            " " + std::to_string(tig));
    }
    void RevenueTracking(std::int32_t cents) override {
        Log("RevenueTracking " + std::to_string(cents));
    }
    // Alone among the ECO lines this one carries the structure suffix, so it shows whether a
    // structure record was set while the item was reported.
    void ECO__ITEM_SOURCE(ItemInfo* i) override { Log("ECO__ITEM_SOURCE" + Item(i) + Structure()); }
    void ECO__ITEM_SINK(ItemInfo* i) override { Log("ECO__ITEM_SINK" + Item(i)); }
    void ECO__HC_SOURCE(ItemInfo* i) override { Log("ECO__HC_SOURCE" + Item(i)); }
    void ECO__HC_SINK(ItemInfo* i) override { Log("ECO__HC_SINK" + Item(i)); }
    void ECO__SC_SOURCE(ItemInfo* i) override { Log("ECO__SC_SOURCE" + Item(i)); }
    void ECO__SC_SINK(ItemInfo* i) override { Log("ECO__SC_SINK" + Item(i)); }
    void ECO__TC_SOURCE(ItemInfo* i) override { Log("ECO__TC_SOURCE" + Item(i)); }
    void ECO__TC_SINK(ItemInfo* i) override { Log("ECO__TC_SINK" + Item(i)); }
    void PROG__MATCH_MAKING() override { Log("PROG__MATCH_MAKING"); }
    void PROG__MATCH_MAKING_FAIL(ferrox::StringRef mode, ferrox::StringRef reason) override {
        Log("PROG__MATCH_MAKING_FAIL " + T(mode) + " " + T(reason));
    }
    // Asks the tracker for the started mission's name, which gives lines such as
    // "PROG__MISSION_STARTED enemy".
    void PROG__MISSION_STARTED() override { Log("PROG__MISSION_STARTED " + Started()); }
    // The result comes from the tracker's context, not from an argument. It must be set before
    // this call for a line such as "PROG__MISSION_FAILED ChangeOpp" to come out.
    void PROG__MISSION_FAILED() override { Log("PROG__MISSION_FAILED " + EndedResult()); }
    void PROG__MISSION_COMPLETED() override { Log("PROG__MISSION_COMPLETED " + EndedResult()); }
    void PROG__LEVEL_UP(std::int32_t level) override {
        Log("PROG__LEVEL_UP " + std::to_string(level));
    }
    void PROG__MAKE_CHOICE(ferrox::StringRef c) override { Log("PROG__MAKE_CHOICE " + T(c)); }
    void PROG_TUTORIAL_STARTED() override { Log("PROG_TUTORIAL_STARTED"); }
    // Written as the enum's number, so a test's expected line depends on the numeric value of the
    // step.
    void PROG_TUTORIAL_STEP_COMPLETED(AnalyticTutorialStep step) override {
        Log("PROG_TUTORIAL_STEP_COMPLETED " + std::to_string(static_cast<int>(step)));
    }
    void AD__AD_DISPLAY(ferrox::StringRef a, ferrox::StringRef b) override {
        Log("AD__AD_DISPLAY " + T(a) + " " + T(b));
    }
    void AD__AD_CLICKED(ferrox::StringRef a) override { Log("AD__AD_CLICKED " + T(a)); }
    void NAV__FIRST_GAMEPLAY() override { Log("NAV__FIRST_GAMEPLAY"); }
    // The brackets keep an empty argument visible: it prints as [], a null one as [<null>].
    void SOC__CHAT_SCREEN_OPENED(ferrox::StringRef r) override {
        Log("SOC__CHAT_SCREEN_OPENED [" + T(r) + "]");
    }
    void SOC__CHAT_SENT(ferrox::StringRef r) override { Log("SOC__CHAT_SENT [" + T(r) + "]"); }
    void SOC__GUILD_CREATE() override { Log("SOC__GUILD_CREATE"); }
    void SOC__GUILD_APPLY() override { Log("SOC__GUILD_APPLY"); }
    void SOC__GUILD_JOIN() override { Log("SOC__GUILD_JOIN"); }
    void SOC__GUILD_DECLINED(ferrox::StringRef k) override { Log("SOC__GUILD_DECLINED " + T(k)); }
    void SOC__GUILD_LEAVE(ferrox::StringRef k) override { Log("SOC__GUILD_LEAVE " + T(k)); }
    void SOC__GUILD_PROMOTED(ferrox::StringRef m) override { Log("SOC__GUILD_PROMOTED " + T(m)); }
    void SOC__GUILD_DEMOTED(ferrox::StringRef m) override { Log("SOC__GUILD_DEMOTED " + T(m)); }
    void SOC__GUILD_INVITE() override { Log("SOC__GUILD_INVITE"); }
    void SOC__GUILD_REMOVE() override { Log("SOC__GUILD_REMOVE"); }
    // With a structure record in the context the line reads "AW__SLOT_OCCUPIED [st1]"; without one
    // it is the bare event name.
    void AW__SLOT_OCCUPIED() override { Log("AW__SLOT_OCCUPIED" + Structure()); }
    void AW__SLOT_CLEAR() override { Log("AW__SLOT_CLEAR" + Structure()); }
    void AW__CARD_PLACED() override { Log("AW__CARD_PLACED" + Structure()); }
    void AW__CARD_REMOVED() override { Log("AW__CARD_REMOVED" + Structure()); }
    void AW__WAR_STARTED() override { Log("AW__WAR_STARTED"); }
    // Joins the way the war ended with the war record, as in "AW__WAR_ENDED SCORE winner wolves
    // draw 0". Without a record the line ends in <no war>.
    void AW__WAR_ENDED(ferrox::StringRef how) override { Log("AW__WAR_ENDED " + T(how) + War()); }
    void DLC__FORCEDUPDATE(ferrox::StringRef r) override { Log("DLC__FORCEDUPDATE " + T(r)); }
    void DLC__STARTCONFIGEVENT(ferrox::StringRef g, ferrox::StringRef u) override {
        Log("DLC__STARTCONFIGEVENT " + T(g) + " " + T(u));
    }
    void DLC__FINISHCONFIGEVENT(ferrox::StringRef g, ferrox::StringRef u) override {
        Log("DLC__FINISHCONFIGEVENT " + T(g) + " " + T(u));
    }
    // Only the presence of an exception is written, not its message, so expected lines do not
    // depend on error wording.
    void DLC__FAILCONFIGEVENT(ferrox::StringRef g, ferrox::StringRef u,
                              ferrox::ExceptionRef e) override {
        Log("DLC__FAILCONFIGEVENT " + T(g) + " " + T(u) + (e ? " error" : " <null>"));
    }
    void DLC__STARTABTESTINGEVENT(ferrox::StringRef g) override {
        Log("DLC__STARTABTESTINGEVENT " + T(g));
    }
    void DLC__FINISHABTESTINGEVENT(ferrox::StringRef g, ferrox::StringRef v) override {
        Log("DLC__FINISHABTESTINGEVENT " + T(g) + " " + T(v));
    }
    void DLC__FAILABTESTINGEVENT(ferrox::StringRef g, ferrox::ExceptionRef e) override {
        Log("DLC__FAILABTESTINGEVENT " + T(g) + (e ? " error" : " <null>"));
    }
    void DLC__STARTREQUESTEVENT(ferrox::StringRef g, ferrox::StringRef c,
                                std::int32_t ttig) override {
        Log("DLC__STARTREQUESTEVENT " + T(g) + " " + T(c) + " " + std::to_string(ttig));
    }
    void DLC__FINISHREQUESTEVENT(ferrox::StringRef g, ferrox::StringRef c, std::int32_t ttig,
                                 std::int32_t d) override {
        Log("DLC__FINISHREQUESTEVENT " + T(g) + " " + T(c) + " " + std::to_string(ttig) + " " +
            std::to_string(d));
    }
    // The error marker stands before the two numbers here and brings its own trailing space:
    // arguments g, c, an exception, 3 and 40 give "DLC__FAILREQUESTEVENT g c error 3 40".
    void DLC__FAILREQUESTEVENT(ferrox::StringRef g, ferrox::StringRef c, ferrox::ExceptionRef e,
                               std::int32_t ttig, std::int32_t d) override {
        Log("DLC__FAILREQUESTEVENT " + T(g) + " " + T(c) + (e ? " error " : " <null> ") +
            std::to_string(ttig) + " " + std::to_string(d));
    }

private:
    std::string Started();
    std::string Purchase();
    std::string Structure();
    std::string War();
};

// Holds the early-update and pause handlers the tracker adds.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
public:
    SteppedTimer() = default;
    // Null until a handler is added, so TickAt needs a tracker that has subscribed to this timer.
    ferrox::Ref<ClientKit::Common::UpdateHandler> earlyUpdate;
    ferrox::Ref<ClientKit::Common::PauseHandler> pause;
    using Tick = ClientKit::Common::TickHandler;
    using Update = ClientKit::Common::UpdateHandler;
    // The tick events and the later updates drop their handlers. Code that relied on one of them
    // would never be called in these tests.
    void add_OnEarlyTick(ferrox::Ref<Tick>) override {}
    void remove_OnEarlyTick(ferrox::Ref<Tick>) override {}
    void add_OnTick(ferrox::Ref<Tick>) override {}
    void remove_OnTick(ferrox::Ref<Tick>) override {}
    void add_OnLateTick(ferrox::Ref<Tick>) override {}
    void remove_OnLateTick(ferrox::Ref<Tick>) override {}
    // Appends to the chain instead of replacing it, so a single Invoke reaches all handlers added
    // so far.
    void add_OnEarlyUpdate(ferrox::Ref<Update> value) override {
        earlyUpdate = ferrox::corlib::Combine(earlyUpdate, value);
    }
    // Removal has no effect, so a handler stays as long as the timer does. Start avoids leftovers
    // by making a new timer for each tracker.
    void remove_OnEarlyUpdate(ferrox::Ref<Update>) override {}
    void add_OnUpdate(ferrox::Ref<Update>) override {}
    void remove_OnUpdate(ferrox::Ref<Update>) override {}
    void add_OnLateUpdate(ferrox::Ref<Update>) override {}
    void remove_OnLateUpdate(ferrox::Ref<Update>) override {}
    void add_OnPause(ferrox::Ref<ClientKit::Common::PauseHandler> value) override {
        pause = ferrox::corlib::Combine(pause, value);
    }
    void remove_OnPause(ferrox::Ref<ClientKit::Common::PauseHandler>) override {}
};

// The backend port as far as the tracker reads it: the player's id.
class PlayerPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(PlayerPort, System::Object)
public:
    PlayerPort() = default;
    // The war tests file the player's own soldier under the same id; changing one without the
    // other would make the lookup of that soldier miss.
    std::string playerId = "p1";
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    // Built anew on each call, so a test that changes playerId is seen at the next read.
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(ferrox::NewString(playerId),
                                                        ferrox::NewString("Nick"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// Settings with a visible reset: the count starts at 7 and ResetNumSessions brings it to 0, so a
// test can tell whether the tracker called it. Both fields are public for tests to set.
class CountingSettings final : public System::Object, public ITrackedSettings {
    FERROX_CLASS(CountingSettings, System::Object)
public:
    CountingSettings() = default;
    std::int32_t sessions = 7;
    bool music = false;
    std::int32_t get_numSessions() override { return sessions; }
    void ResetNumSessions() override { sessions = 0; }
    bool get_isMusicEnabled() override { return music; }
};

// An alliance digest whose alliance, summary and own ally state the test sets and whose summary
// event it raises.
class SummaryDigest final : public System::Object,
                            public virtual IAllianceDigest,
                            public virtual IWarAllianceDigest,
                            public virtual IPlayerAllianceDigest {
    FERROX_CLASS(SummaryDigest, System::Object)
public:
    SummaryDigest() = default;
    // Answers both HasAlliance and get_HasAlliance, which come from different interfaces, so the
    // two cannot disagree.
    bool hasAlliance = true;
    // False at first, so a test that needs alliance data must set it or call SummarySynced.
    bool validSummary = false;
    ferrox::Ref<System::Action<>> onSummary;
    // Sets the flag before it raises the event, so a handler that asks HasValidSummary already
    // gets true. With no handler added it just sets the flag.
    void SummarySynced() {
        validSummary = true;
        if (onSummary)
            onSummary->Invoke();
    }
    // Null until the test sets it. The digest can thus have a valid summary and still no alliance
    // info, a state the alliance query test uses.
    ferrox::Ref<AllianceInfo> info;
    ferrox::Ref<AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> handler) override {
        onSummary = ferrox::corlib::Combine(onSummary, handler);
    }
    // Really removes the handler, unlike the timer, so a subscriber can be taken off again.
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> handler) override {
        onSummary = ferrox::corlib::Remove(onSummary, handler);
    }
    bool HasAlliance() override { return hasAlliance; }
    bool HasValidSummary() override { return validSummary; }
    bool HasValidBastion() override { return false; }
    // Fixed and independent of info: the opponent's digest in the war tests answers "wolves" here
    // too, while the state inside its info is named "foes".
    ferrox::StringRef GetName() override { return ferrox::NewString("wolves"); }
    ferrox::Ref<WarAllianceRules> GetRules() override { return nullptr; }
    ferrox::Ref<System::Object> RequestSummary() override { return nullptr; }
    ferrox::Ref<System::Object> RequestBastion(bool) override { return nullptr; }
    void add_OnRosterSynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnBastionChanged(ferrox::Ref<System::Action<>>) override {}
    void remove_OnBastionChanged(ferrox::Ref<System::Action<>>) override {}
    // Null stands for an own ally state that is not yet known.
    ferrox::Ref<Game::Model::Alliances::State::AllyState> player;
    ferrox::Ref<Game::Model::Alliances::State::AllyState> GetPlayer() override { return player; }
    void add_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return false; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
};

// A keychain in memory over real file writes, counting the copies written.
class MemoryNative final : public StorageManagerInternals::StorageNative {
public:
    // A missing key gives empty text, which a caller cannot tell from a key stored with empty
    // text.
    std::string GetSafeDataForKey(const std::string& key) override {
        auto it = records.find(key);
        return it == records.end() ? std::string() : it->second;
    }
    // Overwrites an earlier value and reports success each time, so failing keychain writes are
    // not covered by this double.
    bool SetSafeDataForKey(const std::string& key, const std::string& text) override {
        records[key] = text;
        return true;
    }
    void DeleteSafeDataForKey(const std::string& key) override { records.erase(key); }
    int WriteDataToFile(const std::string& path, const void* data, int size) override;
    std::map<std::string, std::string> records;
    // Counts calls to WriteDataToFile, failed ones included; keychain writes are not in it.
    int writes = 0;
};

// Real time since start-up as the tracker reads it.
extern float g_Realtime;

// Base fixture of the tracker tests. SetUp prepares the parts but starts no tracker, so a test or
// a derived SetUp has to call Start before it uses sender, hub, Pause or Context.
class TrackerTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A tracker over the fixture's parts and a new hub; with load, the rules are handed over.
    ferrox::Ref<AnalyticsTracker> Start(bool load = true);
    // One early-update tick at `seconds` of real time.
    void TickAt(float seconds);
    // Calls the handlers with true. The chain is null until a tracker has added one, so this needs
    // a Start first.
    void Pause() { timer->pause->Invoke(true); }
    // The calls recorded since the last Take, emptied.
    std::vector<std::string> Take();
    // Dereferences the tracker's current context without a check, so it is valid only once a
    // tracker is running and has a context.
    AnalyticsContext& Context() { return *tracker->get_context(); }
    std::string StoredText();

    std::string root;
    // Declared before installed on purpose of order: members are destroyed in reverse, so the
    // installation ends while the object it points to still exists.
    MemoryNative native;
    ScopedServiceInstall<StorageManagerInternals::StorageNative> installed{
        StorageManagerInternals::StorageNativeSlot(), native};
    // A pointer because the world can be built only in SetUp, where a failure becomes a test
    // message.
    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<RecordingSender> sender;
    // SetUp makes one, but Start replaces it. A pointer to the timer taken before Start would miss
    // the tracker's handlers.
    ferrox::Ref<SteppedTimer> timer;
    ferrox::Ref<PlayerPort> port;
    ferrox::Ref<CountingSettings> settings;
    ferrox::Ref<GameEvents> hub;
    ferrox::Ref<AnalyticsTracker> tracker;
};

// The reference records of the tracker's tests (missions, a location, agents, store products).
extern const char* const kTrackerRecords;

} // namespace Vorn::Tarnwick::Services::Analytics::Tests
