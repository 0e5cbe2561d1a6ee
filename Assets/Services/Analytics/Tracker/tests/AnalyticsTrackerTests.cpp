// The tracker's construction, its stored context (fresh on a first start or a damaged record,
// stored at 10 seconds of time in game and not at 5, kept across a restart, gone after a user
// reset), time per feature, the first gameplay, and the hub events it passes on.
#include "TrackerTestSupport.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Rules/PlayRules/ChatTerms.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services::Analytics::Tests {
namespace {

using Game::Model::Rules::Tests::S;
using Strings = std::vector<std::string>;

TEST_F(TrackerTest, ConstructionStartsTheSenderAndAFirstStartIsFresh) {
    Start();
    // Take hands back the sender calls recorded so far and empties the record, so each later
    // comparison sees only new calls.
    EXPECT_EQ(Take(), Strings{"StartAnalytics"});
    EXPECT_EQ(Context().currentFeature, GameFeature::Other);
    // The map is filled in advance, with an entry at zero for each of the 19 features, rather than
    // growing as features are used.
    ASSERT_EQ(Context().featureTimes->get_Count(), 19);
    for (auto entry : *Context().featureTimes)
        EXPECT_EQ(entry.Value, 0.0f);
    EXPECT_EQ(Context().timeInGame, 0.0f);
    EXPECT_FALSE(Context().lastStartedMission);
}

TEST_F(TrackerTest, AStoredRecordThatIsNotJsonGivesAFreshContext) {
    // The third sample is well-formed JSON but a bare text and not an object, so the tracker has
    // to check the shape of the record as well as its syntax.
    for (const std::string& damaged :
         {std::string("{not json"), std::string("[1,2"), std::string("\"text\""), std::string()}) {
        SCOPED_TRACE(damaged);
        // Written before Start, since the tracker reads its stored record while it starts.
        StorageManager::Write(AnalyticsTracker::SAVE_FILENAME,
                              Bytes(damaged.begin(), damaged.end()));
        Start();
        EXPECT_EQ(Context().timeInGame, 0.0f);
        EXPECT_EQ(Context().featureTimes->get_Count(), 19);
        EXPECT_EQ(Context().currentFeature, GameFeature::Other);
    }
}

// TickAt takes a point on the clock, not a step. The limit runs from the last store and includes
// its end: 5 - 0 is too little, 10 - 0 stores, 15 - 10 is too little and 20 - 10 stores again.
TEST_F(TrackerTest, APauseStoresTheContextAfterTenSecondsOfTimeInGameNotFive) {
    Start();
    TickAt(5.0f);
    Pause();
    EXPECT_FALSE(StorageManager::Exists("analytics"));
    TickAt(10.0f);
    Pause();
    ASSERT_TRUE(StorageManager::Exists("analytics"));
    // From here on the file exists either way, so only the number of writes can show whether a
    // pause stored.
    const int written = native.writes;
    // 5 seconds after that store: nothing; 10 after it: stored again.
    TickAt(15.0f);
    Pause();
    EXPECT_EQ(native.writes, written);
    TickAt(20.0f);
    Pause();
    EXPECT_GT(native.writes, written);
    // A resume never stores.
    TickAt(40.0f);
    // At 40 seconds, 20 have passed since the last store, so a pause would write. The unchanged
    // count is therefore due to the false argument, which marks a resume.
    const int before = native.writes;
    timer->pause->Invoke(false);
    EXPECT_EQ(native.writes, before);
}

// No pause is raised here: the tick acts on the request and clears it, so that one request does
// not lead to a store on each later tick.
TEST_F(TrackerTest, TheSaveRequestStoresOnTheNextTickAndIsCleared) {
    Start();
    Context().saveTimeInGame = true;
    TickAt(12.0f);
    EXPECT_TRUE(StorageManager::Exists("analytics"));
    EXPECT_FALSE(Context().saveTimeInGame);
    // Sets the flag through the tracker's own getter and reads it back through Context, which
    // works only if both reach the same object. ResetSaved must clear it without a tick.
    tracker->get_context()->saveTimeInGame = true;
    tracker->ResetSaved();
    EXPECT_FALSE(Context().saveTimeInGame);
}

TEST_F(TrackerTest, TheStoredCoreComesBackAfterARestart) {
    Start();
    // Raised before the first tick, so the whole 12.5 seconds belong to Gear.
    Raise(hub->OnFeatureStarted, GameFeature::Gear);
    Raise(hub->OnPvEMissionEnter, S("mA"));
    TickAt(12.5f);
    // 12.5 seconds is past the 10 second limit, so this pause writes the record that the second
    // Start reads.
    Pause();
    ASSERT_TRUE(StorageManager::Exists("analytics"));
    // Only the core is stored, not what the context keeps while the game runs.
    const std::string stored = StoredText();
    EXPECT_NE(stored.find("timeInGame"), std::string::npos) << stored;
    EXPECT_NE(stored.find("featureTimes"), std::string::npos) << stored;
    for (const char* runOnly :
         {"currentFeature", "firstScreenReached", "currentMission", "iapOrigin"})
        EXPECT_EQ(stored.find(runOnly), std::string::npos) << runOnly << " in " << stored;

    Start();
    EXPECT_FLOAT_EQ(Context().timeInGame, 12.5f);
    // The time in the save starts again from zero although the total comes back, so the two must
    // not be restored from one value.
    EXPECT_FLOAT_EQ(Context().timeInGameInSave, 0.0f);
    EXPECT_EQ(Context().currentFeature, GameFeature::Other);
    auto* mission = dynamic_cast<PvEMissionContext*>(Context().lastStartedMission.Get());
    ASSERT_NE(mission, nullptr) << StoredText();
    EXPECT_EQ(RecordingSender::T(mission->get_mid()), "01_0005_field");
    ferrox::Ref<MissionStats> stats;
    // The statistics are found under the mission id given to OnPvEMissionEnter, with the single
    // start counted before the restart.
    ASSERT_TRUE(Context().previousPVEMissionsStats->TryGetValue(S("mA"), &stats));
    EXPECT_EQ(stats->numStarts, 1);
    // The record and the kept statistics are one object again, as before the restart.
    EXPECT_EQ(stats.Get(), mission->missionStats.Get());
    float* gear = Context().featureTimes->Lookup(GameFeature::Gear);
    ASSERT_NE(gear, nullptr);
    EXPECT_FLOAT_EQ(*gear, 12.5f);
    // The mission that was running is not resumed; it survives only as lastStartedMission.
    EXPECT_FALSE(Context().currentMission);
}

TEST_F(TrackerTest, AUserResetDeletesTheRecordAndNothingIsStoredAgain) {
    Start();
    // Past the 10 second limit, so that there is a stored record for the reset to delete.
    TickAt(11.0f);
    Pause();
    ASSERT_TRUE(StorageManager::Exists("analytics"));
    Raise(hub->OnResetUser);
    EXPECT_FALSE(StorageManager::Exists("analytics"));
    EXPECT_EQ(settings->sessions, 0);
    // This flag stays set in the running context, and the rest of the test checks that no store
    // gets past it.
    EXPECT_TRUE(Context().resetUser);
    // 29 seconds after the last store, a pause would normally write again.
    TickAt(40.0f);
    Pause();
    // Tries the other way to a store, the save request that a tick carries out.
    Context().saveTimeInGame = true;
    TickAt(60.0f);
    EXPECT_FALSE(StorageManager::Exists("analytics"));
    // The context in memory is left as it was.
    EXPECT_FLOAT_EQ(Context().timeInGame, 60.0f);
}

TEST_F(TrackerTest, TimeGoesToTheCurrentFeatureAndTheFirstGameplayIsReportedOnce) {
    Start();
    Take();
    // The clock is moved without a tick, so loadingTime must come from the real time at which the
    // first feature starts.
    g_Realtime = 3.0f;
    Raise(hub->OnFeatureStarted, GameFeature::SinglePVP);
    EXPECT_FLOAT_EQ(Context().loadingTime, 3.0f);
    EXPECT_EQ(tracker->GetLoadingTime(), 3);
    TickAt(4.0f); // the first tick counts everything since start-up
    TickAt(6.5f);
    // Ending a feature hands the time that follows to Other. SinglePVP has 4 + 2.5 = 6.5 seconds
    // by now, and the tick at 7 adds 0.5 to Other, for a total of 7.
    Raise(hub->OnCurrentFeatureEnded);
    TickAt(7.0f);
    Raise(hub->OnTutorialStarted);
    Raise(hub->OnFeatureStarted, GameFeature::Agents);
    EXPECT_FLOAT_EQ(*Context().featureTimes->Lookup(GameFeature::SinglePVP), 6.5f);
    EXPECT_FLOAT_EQ(*Context().featureTimes->Lookup(GameFeature::Other), 0.5f);
    EXPECT_FLOAT_EQ(Context().timeInGame, 7.0f);
    EXPECT_EQ(tracker->GetGameFeature(), GameFeature::Agents);
    // Agents has only just started and no tick has run since, so it has no time yet.
    EXPECT_EQ(tracker->GetGameFeatureTime(), 0);
    // Two features were started but only the first one reports the first gameplay, ahead of the
    // tutorial call.
    EXPECT_EQ(Take(), (Strings{"NAV__FIRST_GAMEPLAY", "PROG_TUTORIAL_STARTED"}));
}

// One hub event raised, the sender calls it makes.
struct PassedOn {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the hub
    // comes in as the argument.
    void (*raise)(GameEvents&);
    // The exact calls in order; an empty list means the event must send nothing.
    Strings calls;
};

// Throws and catches to get an exception reference of the kind the failure events carry. The
// expected calls show the word error and not this message.
ferrox::ExceptionRef Failure() {
    try {
        ferrox::Throw<System::InvalidOperationException>("lost");
    } catch (const ferrox::ScriptException& e) {
        return e.GetRef();
    }
    return nullptr;
}

TEST_F(TrackerTest, HubEventsArePassedOnToTheSender) {
    using Game::Model::Chat::RoomType;
    // The cases run in this order on one tracker, so what one of them leaves in the context is
    // still there for the next. Keep that in mind when adding or moving a case.
    const PassedOn cases[] = {
        {"maintenance", [](GameEvents& e) { Raise(e.OnMaintenance); }, {"APP__MAINTENANCE"}},
        {"network error",
         [](GameEvents& e) { Raise(e.OnNetworkError, S("timeout")); },
         {"APP__NETWORK_ERROR timeout"}},
        {"faction",
         [](GameEvents& e) { Raise(e.OnFactionSelected); },
         {"PROG_TUTORIAL_STEP_COMPLETED 1"}},
        {"created", [](GameEvents& e) { Raise(e.OnAllianceCreated); }, {}},
        {"applied", [](GameEvents& e) { Raise(e.OnAllianceApplied); }, {"SOC__GUILD_APPLY"}},
        {"joined", [](GameEvents& e) { Raise(e.OnAllianceJoined); }, {"SOC__GUILD_JOIN"}},
        {"decline apply",
         [](GameEvents& e) { Raise(e.OnAllianceDeclineApply); },
         {"SOC__GUILD_DECLINED APPLY"}},
        {"decline invite",
         [](GameEvents& e) { Raise(e.OnAllianceDeclineInvite); },
         {"SOC__GUILD_DECLINED INVITE"}},
        {"left", [](GameEvents& e) { Raise(e.OnAllianceLeft, true); }, {"SOC__GUILD_LEAVE SELF"}},
        {"kicked",
         [](GameEvents& e) { Raise(e.OnAllianceLeft, false); },
         {"SOC__GUILD_LEAVE KICK"}},
        {"promoted",
         [](GameEvents& e) { Raise(e.OnAlliancePromoted, S("p9")); },
         {"SOC__GUILD_PROMOTED p9"}},
        {"demoted",
         [](GameEvents& e) { Raise(e.OnAllianceDemoted, S("p8")); },
         {"SOC__GUILD_DEMOTED p8"}},
        {"invite", [](GameEvents& e) { Raise(e.OnAllianceInvite); }, {"SOC__GUILD_INVITE"}},
        {"disband", [](GameEvents& e) { Raise(e.OnAllianceDisband); }, {"SOC__GUILD_REMOVE"}},
        {"chat general",
         [](GameEvents& e) { Raise(e.OnChatOpened, RoomType::General); },
         {"SOC__CHAT_SCREEN_OPENED [GLOBAL]"}},
        {"chat alliance",
         [](GameEvents& e) { Raise(e.OnChatSent, RoomType::Alliance); },
         {"SOC__CHAT_SENT [GUILD]"}},
        {"chat private",
         [](GameEvents& e) { Raise(e.OnChatOpened, RoomType::Private); },
         {"SOC__CHAT_SCREEN_OPENED [PRIVATE]"}},
        {"chat notifications",
         [](GameEvents& e) { Raise(e.OnChatSent, RoomType::AllianceNotifications); },
         {"SOC__CHAT_SENT []"}},
        {"ad shown",
         [](GameEvents& e) { Raise(e.OnADDisplay, S("MoPub")); },
         {"AD__AD_DISPLAY MoPub MoPub"}},
        {"ad clicked",
         [](GameEvents& e) { Raise(e.OnADClicked, S("Flurry")); },
         {"AD__AD_CLICKED Flurry"}},
        {"ad type", [](GameEvents& e) { Raise(e.OnADTypeChanged, S("video")); }, {}},
        {"up to date",
         [](GameEvents& e) { Raise(e.OnForceUpdateProcessed, true); },
         {"DLC__FORCEDUPDATE UpToDate"}},
        {"obsolete",
         [](GameEvents& e) { Raise(e.OnForceUpdateProcessed, false); },
         {"DLC__FORCEDUPDATE Obsolete"}},
        {"config start",
         [](GameEvents& e) { Raise(e.OnConfigLoadStarted, S("g1"), S("u1")); },
         {"DLC__STARTCONFIGEVENT g1 u1"}},
        {"config done",
         [](GameEvents& e) { Raise(e.OnConfigLoadFinished, S("g1"), S("u1")); },
         {"DLC__FINISHCONFIGEVENT g1 u1"}},
        {"config failed",
         [](GameEvents& e) { Raise(e.OnConfigLoadFinishedWithError, S("g1"), S("u1"), Failure()); },
         {"DLC__FAILCONFIGEVENT g1 u1 error"}},
        {"ab start",
         [](GameEvents& e) { Raise(e.OnABTestingResolutionStarted, S("g2")); },
         {"DLC__STARTABTESTINGEVENT g2"}},
        {"ab done",
         [](GameEvents& e) { Raise(e.OnABTestingResolutionFinished, S("g2"), S("B")); },
         {"DLC__FINISHABTESTINGEVENT g2 B"}},
        {"ab failed",
         [](GameEvents& e) { Raise(e.OnABTestingResolutionFinishedWithError, S("g2"), Failure()); },
         {"DLC__FAILABTESTINGEVENT g2 error"}},
        {"request start",
         [](GameEvents& e) { Raise(e.OnRequestStarted, S("g3"), S("pack")); },
         {"DLC__STARTREQUESTEVENT g3 pack 12"}},
        {"request done",
         [](GameEvents& e) { Raise(e.OnRequestFinished, S("g3"), S("pack"), 4); },
         {"DLC__FINISHREQUESTEVENT g3 pack 12 4"}},
        {"request failed",
         [](GameEvents& e) {
             // The 5 is the event's own last argument, while the 12 before it in the expected call
             // comes from the clock, set to 12.4 before the loop and sent as a whole number.
             Raise(e.OnRequestFinishedWithError, S("g3"), S("pack"), Failure(), 5);
         },
         {"DLC__FAILREQUESTEVENT g3 pack error 12 5"}},
        {"matchmaking",
         [](GameEvents& e) { Raise(e.OnPvpMatchmakingStarted); },
         {"PROG__MATCH_MAKING"}},
        {"pvp matchmaking failed",
         [](GameEvents& e) { Raise(e.OnPvpMatchmakingFailed, S("none")); },
         {"PROG__MATCH_MAKING_FAIL PVP none"}},
        {"war matchmaking failed",
         [](GameEvents& e) { Raise(e.OnAWMatchmakingFailed, S("busy")); },
         {"PROG__MATCH_MAKING_FAIL AW busy"}},
        {"add currency",
         [](GameEvents& e) { Raise(e.OnAddCurrencyButtonClicked, IAPOrigin::GAME); },
         {"IAP__IAP_ADD_CURRENCY_CLICKED"}},
        {"war count", [](GameEvents& e) { Raise(e.OnAWWarParticipatedChanged, 3); }, {}},
        {"war ended without a start",
         [](GameEvents& e) {
             // A result is handed over, but no war start came before it, so there is nothing to
             // report.
             Raise(e.OnAWWarEnded, ferrox::New<Game::Model::Warfare::PreviousWarResult>());
         },
         {}},
        {"slot without an alliance",
         [](GameEvents& e) { Raise(e.OnSlotOccupied, S("st1")); },
         {"AW__SLOT_OCCUPIED"}},
        {"keycard",
         [](GameEvents& e) { Raise(e.OnKeycardRemoved, S("st1")); },
         {"AW__CARD_REMOVED"}},
    };
    Start();
    // Sets the time that the request calls carry; changing it changes the 12 in their expected
    // texts.
    TickAt(12.4f);
    for (const PassedOn& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the start or an earlier case recorded, so that the comparison covers this
        // event alone.
        Take();
        c.raise(*hub);
        EXPECT_EQ(Take(), c.calls);
    }
    // Several events send nothing and only change the context, such as the ad type and the war
    // count, so their effect is checked here after the loop.
    EXPECT_EQ(RecordingSender::T(Context().adContext->adType), "video");
    EXPECT_EQ(RecordingSender::T(Context().variantId), "B");
    EXPECT_EQ(Context().iapOrigin, IAPOrigin::GAME);
    EXPECT_EQ(Context().awTotalCount, 3);
}

// The same rules are handed over twice. If the second hand-over added its handlers on top of the
// first, a single level gained would be reported twice.
TEST_F(TrackerTest, ASecondLoadCompleteKeepsOneHandlerPerRuleEvent) {
    Start();
    Raise(hub->OnLoadComplete, world->rules);
    Raise(hub->OnLoadComplete, world->rules);
    Take();
    // The grant takes a function that builds the source information, not the information itself.
    auto source = [] {
        auto info = Game::Model::Enums::AnalyticSourceInfo::New();
        info->source = S("PVE");
        info->sourceType = S("GAME");
        return info;
    };
    // 100 points are enough to bring this player to level 2 and no further.
    world->rules->GrantPlayerXP(100, false, source);
    Strings levelUps;
    // The grant may cause other calls too, so only those that begin with the level-up name are
    // kept; rfind from position 0 tests just the start of the text.
    for (const std::string& call : Take())
        if (call.rfind("PROG__LEVEL_UP", 0) == 0)
            levelUps.push_back(call);
    EXPECT_EQ(levelUps, Strings{"PROG__LEVEL_UP 2"});
}

// Handing over new rules must also detach the handlers from the old ones, or play on the old rules
// would still reach the sender.
TEST_F(TrackerTest, RulesHandedOverEarlierNoLongerReport) {
    Start();
    auto earlier = world->rules;
    // Keeps the first world alive after it is replaced, because its rules are used once more
    // below.
    auto keep = std::move(world);
    world = std::make_unique<Game::Model::Rules::Tests::World>(kTrackerRecords);
    Raise(hub->OnLoadComplete, world->rules);
    Take();
    auto source = [] {
        auto info = Game::Model::Enums::AnalyticSourceInfo::New();
        info->source = S("PVE");
        info->sourceType = S("GAME");
        return info;
    };
    earlier->GrantPlayerXP(100, false, source);
    // Compared with an empty list and not searched for a level-up, so that no report of any kind
    // may come from the old rules.
    EXPECT_EQ(Take(), Strings{});
    world->rules->GrantPlayerXP(100, false, source);
    // The same grant on the current rules does report, which shows that the silence above is not
    // due to the grant itself. Other calls may surround this one, hence the search.
    EXPECT_NE(std::find(sender->calls.begin(), sender->calls.end(), "PROG__LEVEL_UP 2"),
              sender->calls.end());
}

TEST_F(TrackerTest, ThePlayerInfoWaitsForTheSummaryAndACreatedAllianceIsReportedOnce) {
    Start();
    auto digest = ferrox::New<SummaryDigest>();
    Take();
    // This digest has an alliance but no summary yet, so the player info is held back.
    Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(digest.Get()), ferrox::ObjectRef());
    EXPECT_EQ(Take(), Strings{});
    // The creation also waits for the summary; when that arrives, the player info goes out first
    // and the creation after it.
    Raise(hub->OnAllianceCreated);
    digest->SummarySynced();
    EXPECT_EQ(Take(), (Strings{"APP__GAME_PLAYER_INFO", "SOC__GUILD_CREATE"}));
    // Both waiting reports were used up by the first summary, so a second one sends nothing.
    digest->SummarySynced();
    EXPECT_EQ(Take(), Strings{});

    // The same digest handed over again before its summary: one player info, one create.
    digest->validSummary = false;
    Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(digest.Get()), ferrox::ObjectRef());
    Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(digest.Get()), ferrox::ObjectRef());
    // Raised again because the earlier creation has already been reported; each creation gives one
    // call.
    Raise(hub->OnAllianceCreated);
    digest->SummarySynced();
    EXPECT_EQ(Take(), (Strings{"APP__GAME_PLAYER_INFO", "SOC__GUILD_CREATE"}));

    // Without an alliance, or with a valid summary, the player info goes at once.
    auto alone = ferrox::New<SummaryDigest>();
    // Only the missing alliance is set up here, and the info goes out without SummarySynced being
    // called.
    alone->hasAlliance = false;
    Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(alone.Get()), ferrox::ObjectRef());
    EXPECT_EQ(Take(), Strings{"APP__GAME_PLAYER_INFO"});
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Analytics::Tests
