/*
 * Turns game events into analytics records and keeps the context that those records are built
 * from. New wires the tracker in a fixed order: sender, game-event hub, stored context, timer, and
 * only then the start of the analytics services. The hub is subscribed to once, while the rules
 * and the alliance digests are replaceable objects whose handlers are detached before the next
 * ones are attached. Handlers usually update the shared _context first and then call the sender,
 * because the sender reads its parameters back through the tracker. The timer drives the time
 * counters and the saving of the context, which LoadContext restores at the next start.
 */
#include "Services/Analytics/Tracker/AnalyticsTracker.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/PlayRules/ChatTerms.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/Tracker/TrackerSettings.h"
#include "Storage/StorageManager.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <exception>
#include <string>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

using Game::Model::Chat::RoomType;

// Adds one handler of the tracker to a hub event, after whatever the event holds.
template <auto Fn, class D>
void Add(ferrox::Ref<D>& event, const ferrox::Ref<AnalyticsTracker>& self) {
    // Combine returns the joined delegate and does not change its argument, so the result has to
    // be stored back into the hub's field. An event without handlers is null at first and then
    // holds just this one.
    event = ferrox::corlib::Combine(event, D::template Create<Fn>(self));
}

// The stored form writes each record where it is referenced; the last missions get back the
// statistics object kept for their mission, so that the next try counts into the same record.
void ShareKeptStatistics(AnalyticsContext& context) {
    // A missing mission, a null key or a key without a kept record leaves the mission's own
    // statistics object in place. Otherwise the mission and the map end up pointing at one object,
    // so a count added through the mission is also seen through the map.
    auto relink = [](MissionContext* mission, MissionStatsMap& kept, const ferrox::StringRef& key) {
        ferrox::Ref<MissionStats> stats;
        if (mission && key && kept.TryGetValue(key, &stats) && stats)
            mission->missionStats = stats;
    };
    // The last mission may be null; the casts below then give null as well and nothing is
    // relinked.
    MissionContext* last = context.lastStartedMission.Get();
    // PvE missions are looked up by mission id, boss missions by the unique id of the boss, each
    // in its own map.
    if (dynamic_cast<PvEMissionContext*>(last))
        relink(last, *context.previousPVEMissionsStats, last->missionId);
    if (auto* boss = dynamic_cast<BossMissionContext*>(last))
        relink(boss, *context.previousBossMissionsStats, boss->uniqueBossId);
    // The last boss is relinked on its own because the last started mission may be of another
    // kind. If both refer to the same boss id, both end up with the same kept record.
    if (BossMissionContext* boss = context.lastBossMission.Get())
        relink(boss, *context.previousBossMissionsStats, boss->uniqueBossId);
}

// Gives the room texts that the sender's chat operations document, for both the opened and the
// sent event.
ferrox::StringRef GetRoomTypeString(RoomType room) {
    switch (room) {
    case RoomType::General:
        return ferrox::NewString("GLOBAL");
    case RoomType::Alliance:
        return ferrox::NewString("GUILD");
    case RoomType::Private:
        return ferrox::NewString("PRIVATE");
    default:
        return ferrox::NewString("");
    }
}

} // namespace

FERROX_DESCRIBE(TrackerSenderFactory) {
    DescribeInvoke(builder);
}

// Describes the class to the runtime: the interface it implements, the fields from the field list
// macro, and the four methods that are registered by name.
FERROX_DESCRIBE(AnalyticsTracker) {
    builder.AddInterface(ferrox::ClassOf<IAnalyticsTracker>());
    VORN_ANALYTICSTRACKER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ResetSaved);
    FERROX_METHOD(builder, get_playState);
    FERROX_METHOD(builder, HandleOnUpdate);
    FERROX_METHOD(builder, HandleOnPause);
}

// Builds a tracker that is ready for use, or throws when the factory or the hub is null or the
// factory's product is not an IAnalyticsSender. The timer, serializer and settings are plain
// objects here, and the timer and serializer are cast where they are used, so one of another type
// only switches off the work that depends on it.
ferrox::Ref<AnalyticsTracker> AnalyticsTracker::New(ferrox::Ref<TrackerSenderFactory> senderFactory,
                                                    ferrox::Ref<GameEvents> gameEvents,
                                                    ferrox::Ref<System::Object> reference,
                                                    ferrox::Ref<System::Object> vornOnPort,
                                                    ferrox::Ref<System::Object> timer,
                                                    ferrox::Ref<System::Object> serializer,
                                                    ferrox::Ref<System::Object> settings) {
    if (!senderFactory || !gameEvents)
        ferrox::Throw<System::ArgumentNullException>(
            "The analytics tracker needs a sender factory and the game-event hub");
    auto self = ferrox::New<AnalyticsTracker>();
    self->_gameEvents = std::move(gameEvents);
    // The factory receives the tracker while its context, ports and settings are still unset, so
    // building a sender may keep the reference but must not query the tracker yet.
    self->_analyticsSender = senderFactory->Invoke(ferrox::ObjectRef(self.Get()));
    // Checked once here, which lets Sender() dereference the same cast without a test for the rest
    // of the tracker's life.
    if (!dynamic_cast<IAnalyticsSender*>(self->_analyticsSender.Get()))
        ferrox::Throw<System::InvalidCastException>(
            "The analytics sender factory made no IAnalyticsSender");
    self->_reference = std::move(reference);
    self->_vornOnPort = std::move(vornOnPort);
    self->_timer = std::move(timer);
    self->_serializer = std::move(serializer);
    self->_settings = std::move(settings);
    // Many handlers dereference _context, so no hub event may be raised between this call and the
    // end of LoadContext.
    self->SubscribeOnGameEvents();
    self->LoadContext();
    // Without an ITimer the tracker still reports events, but the time in game and the feature
    // times stand still and neither the update nor the pause triggers a save.
    if (auto* clock = dynamic_cast<ClientKit::Common::ITimer*>(self->_timer.Get())) {
        clock->add_OnEarlyUpdate(
            ClientKit::Common::UpdateHandler::Create<&AnalyticsTracker::HandleOnUpdate>(self));
        clock->add_OnPause(
            ClientKit::Common::PauseHandler::Create<&AnalyticsTracker::HandleOnPause>(self));
    }
    // Comes last so that a service which queries the tracker while starting finds the context
    // loaded.
    self->Sender().StartAnalytics();
    return self;
}

// Relies on the cast check in New; the sender is not replaced in the code here.
IAnalyticsSender& AnalyticsTracker::Sender() {
    return *dynamic_cast<IAnalyticsSender*>(_analyticsSender.Get());
}

IAnalyticsSender* AnalyticsTracker::get_sender() {
    return dynamic_cast<IAnalyticsSender*>(_analyticsSender.Get());
}

// Withdraws a save request that the next update would otherwise act on.
void AnalyticsTracker::ResetSaved() {
    _context->saveTimeInGame = false;
}

// Null until the first load-complete event has delivered the rules, so callers must test the
// result.
ferrox::Ref<Game::Model::State::PlayState> AnalyticsTracker::get_playState() {
    return _playInfo ? _playInfo->GetPlayState() : nullptr;
}

// Called once, from New. Add only appends, so a second call would make each hub event run its
// handler twice and report it twice.
void AnalyticsTracker::SubscribeOnGameEvents() {
    ferrox::Ref<AnalyticsTracker> self(this);
    GameEvents& e = *_gameEvents;
    using T = AnalyticsTracker;
    Add<&T::HandleLoadComplete>(e.OnLoadComplete, self);
    Add<&T::InitAlliance>(e.OnAllianceInfoRecieved, self);
    Add<&T::ResetContext>(e.OnResetUser, self);
    Add<&T::HandlePvEMissionEnter>(e.OnPvEMissionEnter, self);
    Add<&T::HandlePvEMissionForfeit>(e.OnPvEMissionForfeit, self);
    Add<&T::HandlePvEMissionComplete>(e.OnPvEMissionComplete, self);
    Add<&T::HandlePvEMissionAction>(e.OnPvEMissionAction, self);
    Add<&T::HandlePvPMissionEnter>(e.OnPvPMissionEnter, self);
    Add<&T::HandlePvPMissionForfeit>(e.OnPvPMissionForfeit, self);
    Add<&T::HandlePvPMissionAction>(e.OnPvPMissionAction, self);
    Add<&T::HandlePvPMissionExecution>(e.OnPvPMissionExecution, self);
    Add<&T::HandlePvPmatchmakingStarted>(e.OnPvpMatchmakingStarted, self);
    Add<&T::HandlePvPmatchmakingFailed>(e.OnPvpMatchmakingFailed, self);
    Add<&T::HandleAWMissionAction>(e.OnAWMissionAction, self);
    Add<&T::HandleAWWarStarted>(e.OnAWWarStarted, self);
    Add<&T::HandleAWWarEnded>(e.OnAWWarEnded, self);
    Add<&T::HandleAWPmatchmakingFailed>(e.OnAWMatchmakingFailed, self);
    Add<&T::HandleSlotOccupied>(e.OnSlotOccupied, self);
    Add<&T::HandleSlotCleared>(e.OnSlotCleared, self);
    Add<&T::HandleKeycardPlaced>(e.OnKeycardPlaced, self);
    Add<&T::HandleKeycardRemoved>(e.OnKeycardRemoved, self);
    Add<&T::HandleAWWarparticipatedChanged>(e.OnAWWarParticipatedChanged, self);
    Add<&T::HandleBossAction>(e.OnBossMissionAction, self);
    Add<&T::HandleBossTimeout>(e.OnBossTimeout, self);
    Add<&T::HandleBossDefeated>(e.OnBossDefeated, self);
    Add<&T::HandleBossForfeit>(e.OnBossScreenLeft, self);
    Add<&T::HandleBossListChanged>(e.OnBossActiveListChanged, self);
    Add<&T::HandleFeatureStarted>(e.OnFeatureStarted, self);
    Add<&T::HandleCurrentFeatureEnded>(e.OnCurrentFeatureEnded, self);
    Add<&T::HandleAddCurrencyClicked>(e.OnAddCurrencyButtonClicked, self);
    Add<&T::HandleIAPPurchaseClicked>(e.OnIAPPurchaseClicked, self);
    Add<&T::HandleIAPCancelClicked>(e.OnIAPCancelClicked, self);
    Add<&T::HandleIAPFail>(e.OnIAPFail, self);
    Add<&T::HandleIAPSuccess>(e.OnIAPSuccess, self);
    Add<&T::HandleBastionStructureSpecializationStarted>(e.OnBastionStructureSpecializationStarted,
                                                         self);
    Add<&T::HandleBastionStructureUpgradeStarted>(e.OnBastionStructureUpgradeStarted, self);
    Add<&T::HandleSpeedUp>(e.OnSpeedUp, self);
    Add<&T::HandleChatOpened>(e.OnChatOpened, self);
    Add<&T::HandleChatSent>(e.OnChatSent, self);
    Add<&T::HandleAllianceCreated>(e.OnAllianceCreated, self);
    Add<&T::HandleAllianceApplied>(e.OnAllianceApplied, self);
    Add<&T::HandleAllianceJoined>(e.OnAllianceJoined, self);
    Add<&T::HandleAllianceDeclineApply>(e.OnAllianceDeclineApply, self);
    Add<&T::HandleAllianceDeclineInvite>(e.OnAllianceDeclineInvite, self);
    Add<&T::HandleAllianceLeft>(e.OnAllianceLeft, self);
    Add<&T::HandleAlliancePromoted>(e.OnAlliancePromoted, self);
    Add<&T::HandleAllianceDemoted>(e.OnAllianceDemoted, self);
    Add<&T::HandleAllianceInvite>(e.OnAllianceInvite, self);
    Add<&T::HandleAllianceRemove>(e.OnAllianceDisband, self);
    Add<&T::HandleTutorialStarted>(e.OnTutorialStarted, self);
    Add<&T::HandleFactionSelected>(e.OnFactionSelected, self);
    Add<&T::HandleADClicked>(e.OnADClicked, self);
    Add<&T::HandleADDisplay>(e.OnADDisplay, self);
    Add<&T::HandleADTypeChanged>(e.OnADTypeChanged, self);
    Add<&T::HandleTCAcquired>(e.OnFundsAcquired, self);
    Add<&T::HandleMaintenance>(e.OnMaintenance, self);
    Add<&T::HandleNetworkError>(e.OnNetworkError, self);
    Add<&T::OnForcedUpdateProcessed>(e.OnForceUpdateProcessed, self);
    Add<&T::OnAbTestingResolutionStarted>(e.OnABTestingResolutionStarted, self);
    Add<&T::OnAbTestingResolutionFinished>(e.OnABTestingResolutionFinished, self);
    Add<&T::OnAbTestingResolutionFinishedWithError>(e.OnABTestingResolutionFinishedWithError, self);
    Add<&T::OnConfigLoadStarted>(e.OnConfigLoadStarted, self);
    Add<&T::OnConfigLoadFinished>(e.OnConfigLoadFinished, self);
    Add<&T::OnConfigLoadFinishedWithError>(e.OnConfigLoadFinishedWithError, self);
    Add<&T::OnRequestStarted>(e.OnRequestStarted, self);
    Add<&T::OnRequestFinished>(e.OnRequestFinished, self);
    Add<&T::OnRequestFinishedWithError>(e.OnRequestFinishedWithError, self);
}

// ---- The stored context ----

void AnalyticsTracker::LoadContext() {
    // Reading the stored context must never stop the game from starting. Whatever fails here, from
    // the file access to a malformed text, ends in a null _context and so in a fresh one.
    try {
        auto* serializer = dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get());
        if (serializer && StorageManager::Exists(SAVE_FILENAME)) {
            const Bytes bytes = StorageManager::Read(SAVE_FILENAME);
            ferrox::StringRef text = ferrox::NewString(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            auto core = serializer->Deserialize<ferrox::Ref<AnalyticsContextCore>>(text.Get());
            // The constructor of the context and the steps after it need these three maps, so a
            // stored core that lacks one is treated as if nothing had been stored.
            if (core && core->featureTimes && core->previousPVEMissionsStats &&
                core->previousBossMissionsStats) {
                // If a later step throws, the handlers below drop this half-prepared context again
                // instead of keeping it.
                _context = AnalyticsContext::New(core.Get());
                ShareKeptStatistics(*_context);
                // A core stored before a feature existed counts that feature from 0.
                for (auto [name, value] :
                     ferrox::corlib::GetEnumConstants(ferrox::ClassOf<GameFeature>())) {
                    (void)name;
                    const auto feature = static_cast<GameFeature>(value);
                    // Only absent features are added; a time that was stored for a feature is
                    // kept.
                    if (!_context->featureTimes->ContainsKey(feature))
                        _context->featureTimes->set_Item(feature, 0.0f);
                }
            }
        }
    } catch (const ferrox::ScriptException&) {
        _context = nullptr;
    } catch (const std::exception&) {
        _context = nullptr;
    }
    if (!_context)
        CreateContext();
    // The stored feature belongs to the previous run. Time counts towards Other until a
    // feature-started event names a new one.
    _context->currentFeature = GameFeature::Other;
}

// Makes an empty context with an entry of 0 for each GameFeature constant, the same set of keys
// that LoadContext completes for a stored one.
void AnalyticsTracker::CreateContext() {
    _context = AnalyticsContext::New();
    for (auto [name, value] : ferrox::corlib::GetEnumConstants(ferrox::ClassOf<GameFeature>())) {
        (void)name;
        _context->featureTimes->set_Item(static_cast<GameFeature>(value), 0.0f);
    }
}

// Writes the context at most once per period of time in game, whoever asks for it. The callers are
// the update, when a save was requested, and the pause.
void AnalyticsTracker::SaveContext() {
    // After a user reset the context in memory still holds the old user's data, so it must not be
    // written back over the deleted file.
    if (_context->resetUser)
        return;
    // With the last save at 100 seconds, requests are ignored until the time in game reaches 100
    // plus SAVE_TIME_IN_GAME_PERIOD; reaching it exactly is enough.
    if (_context->timeInGame - _context->timeInGameInSave < SAVE_TIME_IN_GAME_PERIOD)
        return;
    auto* serializer = dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        return;
    // Moved forward before the write, so a failed write also waits a full period and a broken
    // storage is not tried again on every request.
    _context->timeInGameInSave = _context->timeInGame;
    const std::string text = ferrox::ToUtf8(serializer->Serialize(_context->GetCore()).Get());
    try {
        StorageManager::Write(SAVE_FILENAME, Bytes(text.begin(), text.end()));
    } catch (const std::exception&) {
        // Kept in memory; the next save after another period tries again.
    }
}

// Saves on entering the pause, not on resuming, and still only when the save period has passed.
void AnalyticsTracker::HandleOnPause(bool paused) {
    if (paused)
        SaveContext();
}

// Removes the stored context and the session count of the user being reset. The context in memory
// stays usable, since later events still read it.
void AnalyticsTracker::ResetContext() {
    try {
        if (StorageManager::Exists(SAVE_FILENAME))
            StorageManager::Delete(SAVE_FILENAME);
    } catch (const std::exception&) {
        // Nothing is stored again in this process whatever the storage did.
    }
    SettingsResetNumSessions(_settings.Get());
    // Set outside the try block, so that saving stops even when the deletion failed.
    _context->resetUser = true;
}

// Runs on the timer's early update and adds the real time since the previous update to two
// counters: the whole time in game and the time of the current feature. If the clock moves from
// 12.0 to 12.5, both grow by 0.5.
void AnalyticsTracker::HandleOnUpdate() {
    const float now = OndraEngine::Time::get_realtimeSinceStartup();
    const float elapsed = now - _lastRealtimeSinceStartup;
    // Added before the save below, so a context written in this update already includes the
    // elapsed time.
    _context->timeInGame += elapsed;
    _lastRealtimeSinceStartup = now;
    if (_context->saveTimeInGame) {
        SaveContext();
        // The request is used up even if SaveContext declined because its period had not passed; a
        // new request is needed for another try.
        _context->saveTimeInGame = false;
    }
    // The whole interval goes to the feature that is current now. When a feature starts between
    // two updates, the time since the earlier update counts for the new one.
    const GameFeature feature = _context->currentFeature;
    float* spent = _context->featureTimes->Lookup(feature);
    _context->featureTimes->set_Item(feature, (spent ? *spent : 0.0f) + elapsed);
}

// Reports the first gameplay screen once per context. Both the start of a feature and the start of
// the tutorial lead here, and whichever comes first wins.
void AnalyticsTracker::CheckFirstGameplay() {
    if (_context->firstScreenReached)
        return;
    // The loading time is the real time from startup to this first screen. It is stored before the
    // event is sent because the sender can read it through GetLoadingTime.
    _context->loadingTime = OndraEngine::Time::get_realtimeSinceStartup();
    _context->firstScreenReached = true;
    Sender().NAV__FIRST_GAMEPLAY();
}

// ---- Subscriptions made later ----

void AnalyticsTracker::AttachRuleHandlers(Game::Model::Rules::PlayRules& rules, bool attach) {
    using Game::Model::Rules::PlayRulesTypes::ItemInfoHandler;
    using T = AnalyticsTracker;
    // The handlers are created afresh on each call, for attaching and detaching alike. Detaching
    // therefore depends on a new delegate with the same target and method being equal to the one
    // added earlier.
    ferrox::Ref<T> self(this);
    auto item = [&](auto add, auto remove, ferrox::Ref<ItemInfoHandler> handler) {
        if (attach)
            (rules.*add)(handler);
        else
            (rules.*remove)(handler);
    };
    using R = Game::Model::Rules::PlayRules;
    // A handler added to this list is covered in both directions, since one helper call names the
    // add and the remove operation together. Keep the two of a pair on the same event.
    item(&R::add_OnGameItemAcquired, &R::remove_OnGameItemAcquired,
         ItemInfoHandler::Create<&T::HandleOnGameItemAcquired>(self));
    item(&R::add_OnGameItemLost, &R::remove_OnGameItemLost,
         ItemInfoHandler::Create<&T::HandleGameItemLost>(self));
    item(&R::add_OnHCAcquired, &R::remove_OnHCAcquired,
         ItemInfoHandler::Create<&T::HandleHCAcquired>(self));
    item(&R::add_OnHCLost, &R::remove_OnHCLost, ItemInfoHandler::Create<&T::HandleHCLost>(self));
    // AP changes go to the same handlers as TC changes, here for gains and below for losses.
    item(&R::add_OnAPAcquired, &R::remove_OnAPAcquired,
         ItemInfoHandler::Create<&T::HandleTCAcquired>(self));
    item(&R::add_OnTCAcquired, &R::remove_OnTCAcquired,
         ItemInfoHandler::Create<&T::HandleTCAcquired>(self));
    item(&R::add_OnTCLost, &R::remove_OnTCLost, ItemInfoHandler::Create<&T::HandleTCLost>(self));
    item(&R::add_OnAPLost, &R::remove_OnAPLost, ItemInfoHandler::Create<&T::HandleTCLost>(self));
    auto levelUp = System::Action<>::Create<&T::HandleOnPlayerLevelUp>(self);
    auto choice = System::Action<ferrox::StringRef>::Create<&T::HandleChoiceMade>(self);
    if (attach) {
        rules.add_OnPlayerLevelup(levelUp);
        rules.add_OnChoiceMade(choice);
    } else {
        rules.remove_OnPlayerLevelup(levelUp);
        rules.remove_OnChoiceMade(choice);
    }
    // The tutorial steps are optional. They are handled last, so rules without them still have
    // their other events attached or detached before the early return.
    ferrox::Ref<Game::Model::Rules::TutorialRules> tutorial = rules.GetTutorialRules();
    auto* steps =
        tutorial ? dynamic_cast<Game::Model::Tutorial::Steps::TutorialSteps*>(tutorial->GetSteps())
                 : nullptr;
    if (!steps)
        return;
    auto step = System::Action<Game::Model::Enums::AnalyticTutorialStep>::Create<
        &T::HandleTutorialStepCompleted>(self);
    if (attach)
        steps->add_OnTutorialStepCompleted(step);
    else
        steps->remove_OnTutorialStepCompleted(step);
}

// Moves the rule handlers from the previous rules object to the new one. A null argument keeps the
// previous rules and their handlers.
void AnalyticsTracker::HandleLoadComplete(ferrox::Ref<Game::Model::Rules::PlayRules> rules) {
    if (!rules)
        return;
    // Each rules object carries the tracker's handlers once: a second load-complete event with
    // the same rules would otherwise report every rule event twice, and rules handed over
    // earlier (a state replaced by a restart) report nothing more.
    if (_playInfo)
        AttachRuleHandlers(*_playInfo, false);
    // Also covers the case where the new rules are the ones already held: after the removal none
    // of the handlers is left, and the next call adds each one once.
    AttachRuleHandlers(*rules, false);
    AttachRuleHandlers(*rules, true);
    // Replaced only now, because the previous rules were needed above to take the handlers off
    // them.
    _playInfo = std::move(rules);
}

// Takes over a new pair of digests and decides when the player-info event goes out: at once, or
// after the alliance summary has arrived. It may be called repeatedly, with new or with the same
// digests.
void AnalyticsTracker::InitAlliance(ferrox::Ref<System::Object> playerDigest,
                                    ferrox::Ref<System::Object> warfareDigest) {
    ferrox::Ref<AnalyticsTracker> self(this);
    auto summarySynced = System::Action<>::Create<&AnalyticsTracker::CheckWaitingForSummary>(self);
    auto bastionChanged =
        Game::Operators::WarDigestEvent::Create<&AnalyticsTracker::HandleBastionChanged>(self);
    auto warStateChanged =
        Game::Operators::WarDigestEvent::Create<&AnalyticsTracker::HandleWarStateChanged>(self);
    // Digests handed over earlier (or the same ones again) keep no handler of the tracker: each
    // digest event is heard once, and a player-info event still waiting is dropped.
    if (auto* earlier = dynamic_cast<IAllianceDigest*>(_playerDigest.Get())) {
        // This handler is a stored field, not one of the locals above, because LogGamePlayerInfo
        // must later remove it by itself. It is set only while the event waits for a summary.
        if (_logPlayerInfo)
            earlier->remove_OnSummarySynced(_logPlayerInfo);
        earlier->remove_OnSummarySynced(summarySynced);
    }
    if (auto* earlier = dynamic_cast<Game::Operators::IWarfareDigest*>(_warfareDigest.Get())) {
        earlier->remove_OnBastionChanged(bastionChanged);
        earlier->remove_OnWarStateChanged(warStateChanged);
    }
    _logPlayerInfo = nullptr;
    // The fields may change only after the removals above, which still need the earlier digests.
    _playerDigest = std::move(playerDigest);
    _warfareDigest = std::move(warfareDigest);
    auto* digest = dynamic_cast<IAllianceDigest*>(_playerDigest.Get());
    auto* war = dynamic_cast<IWarAllianceDigest*>(_playerDigest.Get());
    // A player digest that lacks either interface cannot announce a summary, so the event is sent
    // without waiting and nothing is subscribed, not even on the warfare digest.
    if (!digest || !war) {
        Sender().APP__GAME_PLAYER_INFO();
        return;
    }
    _logPlayerInfo = System::Action<>::Create<&AnalyticsTracker::LogGamePlayerInfo>(self);
    // A player without an alliance has no summary to wait for, and a valid one is already
    // readable; both cases report now. Otherwise the alliance values would still read as null or
    // 0, so the event waits for the next sync.
    if (!war->HasAlliance() || war->HasValidSummary())
        LogGamePlayerInfo();
    else
        digest->add_OnSummarySynced(_logPlayerInfo);
    digest->add_OnSummarySynced(summarySynced);
    if (auto* wars = dynamic_cast<Game::Operators::IWarfareDigest*>(_warfareDigest.Get())) {
        wars->add_OnBastionChanged(bastionChanged);
        wars->add_OnWarStateChanged(warStateChanged);
    }
}

// Sends the player-info event and takes itself off the digest first, so that later summary syncs
// do not send it again. When called directly, the handler was not added yet and the removal has
// nothing to take away.
void AnalyticsTracker::LogGamePlayerInfo() {
    if (_logPlayerInfo) {
        if (auto* digest = dynamic_cast<IAllianceDigest*>(_playerDigest.Get()))
            digest->remove_OnSummarySynced(_logPlayerInfo);
        _logPlayerInfo = nullptr;
    }
    Sender().APP__GAME_PLAYER_INFO();
}

// Runs on each summary sync but sends only after HandleAllianceCreated has set the flag. Clearing
// the flag before sending gives one event per creation, however many syncs follow.
void AnalyticsTracker::CheckWaitingForSummary() {
    if (!_isWaitingForSummaryAfterCreate)
        return;
    _isWaitingForSummaryAfterCreate = false;
    Sender().SOC__GUILD_CREATE();
}

// ---- Events passed on ----

void AnalyticsTracker::HandleMaintenance() {
    Sender().APP__MAINTENANCE();
}

void AnalyticsTracker::HandleNetworkError(ferrox::StringRef error) {
    Sender().APP__NETWORK_ERROR(std::move(error));
}

// Switches the feature first, so the events sent by the next two calls find the new one in the
// context. Opening a feature also closes a mission that is still current, with the result Forfeit.
void AnalyticsTracker::HandleFeatureStarted(GameFeature feature) {
    _context->currentFeature = feature;
    CheckFirstGameplay();
    EndCurrentMission(MissionResult::Forfeit);
}

// Time from here on counts for Other until the next feature starts.
void AnalyticsTracker::HandleCurrentFeatureEnded() {
    _context->currentFeature = GameFeature::Other;
}

void AnalyticsTracker::HandleTutorialStarted() {
    CheckFirstGameplay();
    Sender().PROG_TUTORIAL_STARTED();
}

// Choosing a faction arrives as a hub event of its own but is reported as a tutorial step, next to
// the steps that come from the rules.
void AnalyticsTracker::HandleFactionSelected() {
    Sender().PROG_TUTORIAL_STEP_COMPLETED(Game::Model::Enums::AnalyticTutorialStep::SELECT_FACTION);
}

void AnalyticsTracker::HandleTutorialStepCompleted(AnalyticTutorialStep step) {
    Sender().PROG_TUTORIAL_STEP_COMPLETED(step);
}

// The rules event carries no level, so the level is read from the player state at this moment.
void AnalyticsTracker::HandleOnPlayerLevelUp() {
    Sender().PROG__LEVEL_UP(GetPlayerLevel());
}

void AnalyticsTracker::HandleChoiceMade(ferrox::StringRef choice) {
    Sender().PROG__MAKE_CHOICE(std::move(choice));
}

// Only notes the creation. The event itself waits for CheckWaitingForSummary, because the alliance
// queries have no values to report until the digest holds a valid summary.
void AnalyticsTracker::HandleAllianceCreated() {
    _isWaitingForSummaryAfterCreate = true;
}

void AnalyticsTracker::HandleAllianceApplied() {
    Sender().SOC__GUILD_APPLY();
}

void AnalyticsTracker::HandleAllianceJoined() {
    Sender().SOC__GUILD_JOIN();
}

void AnalyticsTracker::HandleAllianceDeclineApply() {
    Sender().SOC__GUILD_DECLINED(ferrox::NewString("APPLY"));
}

void AnalyticsTracker::HandleAllianceDeclineInvite() {
    Sender().SOC__GUILD_DECLINED(ferrox::NewString("INVITE"));
}

void AnalyticsTracker::HandleAllianceLeft(bool self) {
    Sender().SOC__GUILD_LEAVE(ferrox::NewString(self ? "SELF" : "KICK"));
}

void AnalyticsTracker::HandleAlliancePromoted(ferrox::StringRef memberId) {
    Sender().SOC__GUILD_PROMOTED(std::move(memberId));
}

void AnalyticsTracker::HandleAllianceDemoted(ferrox::StringRef memberId) {
    Sender().SOC__GUILD_DEMOTED(std::move(memberId));
}

void AnalyticsTracker::HandleAllianceInvite() {
    Sender().SOC__GUILD_INVITE();
}

// Bound to the hub's OnAllianceDisband; a single member leaving or being kicked goes through
// HandleAllianceLeft instead.
void AnalyticsTracker::HandleAllianceRemove() {
    Sender().SOC__GUILD_REMOVE();
}

void AnalyticsTracker::HandleChatOpened(RoomType room) {
    Sender().SOC__CHAT_SCREEN_OPENED(GetRoomTypeString(room));
}

void AnalyticsTracker::HandleChatSent(RoomType room) {
    Sender().SOC__CHAT_SENT(GetRoomTypeString(room));
}

void AnalyticsTracker::HandleADDisplay(ferrox::StringRef network) {
    // Stored before sending, so the context and the event agree on the ad type.
    _context->adContext->adType = network;
    Sender().AD__AD_DISPLAY(network, network);
}

void AnalyticsTracker::HandleADClicked(ferrox::StringRef network) {
    _context->adContext->adType = network;
    Sender().AD__AD_CLICKED(network);
}

// Sends nothing; the text stays in the context until the next ad event overwrites it.
void AnalyticsTracker::HandleADTypeChanged(ferrox::StringRef placement) {
    _context->adContext->adType = std::move(placement);
}

void AnalyticsTracker::OnForcedUpdateProcessed(bool upToDate) {
    Sender().DLC__FORCEDUPDATE(ferrox::NewString(upToDate ? "UpToDate" : "Obsolete"));
}

void AnalyticsTracker::OnConfigLoadStarted(ferrox::StringRef id, ferrox::StringRef url) {
    Sender().DLC__STARTCONFIGEVENT(std::move(id), std::move(url));
}

void AnalyticsTracker::OnConfigLoadFinished(ferrox::StringRef id, ferrox::StringRef url) {
    Sender().DLC__FINISHCONFIGEVENT(std::move(id), std::move(url));
}

void AnalyticsTracker::OnConfigLoadFinishedWithError(ferrox::StringRef id, ferrox::StringRef url,
                                                     ferrox::ExceptionRef error) {
    // The sender's failure operations expect an exception that is not null, so whoever raises this
    // hub event has to supply one. The same holds for the A/B testing and request failures below.
    Sender().DLC__FAILCONFIGEVENT(std::move(id), std::move(url), std::move(error));
}

void AnalyticsTracker::OnAbTestingResolutionStarted(ferrox::StringRef id) {
    Sender().DLC__STARTABTESTINGEVENT(std::move(id));
}

void AnalyticsTracker::OnAbTestingResolutionFinished(ferrox::StringRef id,
                                                     ferrox::StringRef variant) {
    // Copied into the context first, since the next line moves the text away. From here on the
    // variant is known to the context and not just to this one event.
    _context->variantId = variant;
    Sender().DLC__FINISHABTESTINGEVENT(std::move(id), std::move(variant));
}

void AnalyticsTracker::OnAbTestingResolutionFinishedWithError(ferrox::StringRef id,
                                                              ferrox::ExceptionRef error) {
    Sender().DLC__FAILABTESTINGEVENT(std::move(id), std::move(error));
}

void AnalyticsTracker::OnRequestStarted(ferrox::StringRef id, ferrox::StringRef contentId) {
    // The hub event has no time of its own; the time in game is read when the event is handled. A
    // request started at second 120 that takes 3 seconds is thus reported with about 120 here and
    // about 123 at its end.
    Sender().DLC__STARTREQUESTEVENT(std::move(id), std::move(contentId), GetTimeInGameSeconds());
}

void AnalyticsTracker::OnRequestFinished(ferrox::StringRef id, ferrox::StringRef contentId,
                                         std::int32_t duration) {
    // The duration comes from the raiser of the event in whole seconds and is passed on unchanged;
    // only the time in game is added here.
    Sender().DLC__FINISHREQUESTEVENT(std::move(id), std::move(contentId), GetTimeInGameSeconds(),
                                     duration);
}

void AnalyticsTracker::OnRequestFinishedWithError(ferrox::StringRef id, ferrox::StringRef contentId,
                                                  ferrox::ExceptionRef error,
                                                  std::int32_t duration) {
    Sender().DLC__FAILREQUESTEVENT(std::move(id), std::move(contentId), std::move(error),
                                   GetTimeInGameSeconds(), duration);
}

// Makes the settings interface, the sender factory and the tracker known to the runtime image, and
// has to run before code looks these classes up there.
void RegisterAnalyticsTrackerClasses(ferrox::Image& image) {
    RegisterTrackedSettingsInterface(image);
    ferrox::RegisterClass<TrackerSenderFactory>(image, "Vorn.Tarnwick.Services.Analytics");
    ferrox::RegisterClass<AnalyticsTracker>(image, "Vorn.Tarnwick.Services.Analytics");
}

} // namespace Vorn::Tarnwick::Services::Analytics
