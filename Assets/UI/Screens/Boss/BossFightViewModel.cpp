/*
 * Drives the boss fight: it exposes the digest's state as cached values, builds the list for the
 * selected folder and turns commands into digest calls or navigation delegates. New connects the
 * folder, the rules and the digest to TrackChanges, which signals the cached values and handles
 * victory. Attack applies a hit through FakeInfuse and notes the time; FlushInfuse follows from
 * TimerUpdate after a pause in the hits, or at once from FlushNow. Settings, Close and destruction
 * take the immediate path. OnDestroyed undoes the subscriptions made in New, so the two have to be
 * kept in step.
 */
#include "UI/Screens/Boss/BossFightViewModel.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/GameActions/EngineTime.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using VMRef = ferrox::Ref<BossFightViewModel>;
using EntryList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;

// Gives null for a null manager or one of another type; callers test the result and carry on
// without sound.
Audio::IAudioManager* AudioOf(const ferrox::Ref<System::Object>& manager) {
    return dynamic_cast<Audio::IAudioManager*>(manager.Get());
}
// Null here means the fight has no usable clock, and then no update handler is attached.
ClientKit::Common::ITimer* TimerOf(const ferrox::Ref<System::Object>& timer) {
    return dynamic_cast<ClientKit::Common::ITimer*>(timer.Get());
}
} // namespace

// Attack and TimerUpdate both read this clock, so the flush delay is measured in real time.
float BossRealTime() {
    return UI::GameActions::EngineTimeSlot().Get().RealtimeSinceStartup();
}

// Records the fields and the command methods by name. A new command needs its own line here to be
// recorded as well.
FERROX_DESCRIBE(BossFightViewModel) {
    VORN_BOSSFIGHTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, NextTarget);
    FERROX_METHOD(builder, PrevTarget);
    FERROX_METHOD(builder, Settings);
    FERROX_METHOD(builder, Rewards);
    FERROX_METHOD(builder, Attack);
    FERROX_METHOD(builder, ChooseAction);
    FERROX_METHOD(builder, CollectReward);
    FERROX_METHOD(builder, Fail);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
}

ferrox::Ref<BossFightViewModel> BossFightViewModel::New(
    ferrox::Ref<PlayRules> info, ferrox::Ref<System::Object> audioManager,
    ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> timer,
    ferrox::Ref<BossFightMemberItemViewModelFactory> memberFactory,
    ferrox::Ref<BossFightLogItemViewModelFactory> logFactory,
    ferrox::Ref<System::Action<>> goToSettings, ferrox::Ref<System::Action<>> goToRewardList,
    ferrox::Ref<System::Action<>> goToCollectReward,
    ferrox::Ref<ShowBossChooseAction> goToChooseAction,
    ferrox::Ref<System::Action<>> goToRefillStamina,
    ferrox::Ref<System::Action<>> goToHPRestoration, ferrox::Ref<System::Action<>> close,
    ferrox::Ref<System::Action<>> showHelp, ferrox::Ref<Common::MessageDialogCommand> messageDialog,
    ferrox::Ref<Services::Analytics::GameEvents> gameEvents) {
    // The rules and the digest are used without null checks later, so they are refused here. The
    // timer, audio manager, factories, navigation delegates, message dialog and events may be
    // null, as each is tested where it is used.
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    // Rejects null and also an object that is not a digest, both with the same exception. Boss()
    // depends on this, because its reference cast would throw on the wrong type.
    if (!dynamic_cast<Services::IBossDigest*>(boss.Get()))
        ferrox::corlib::ThrowArgumentNull("boss");
    VMRef vm = ferrox::New<BossFightViewModel>();
    vm->_folder = FolderHolder::New(BossFightFolder::LeaderBoeard);
    // Marks that no hit is waiting, so timer updates before the first attack send nothing.
    vm->_lastInfuseTimer = kNoFlushPending;
    vm->OnHit = System::Action<>::Static([] {});
    vm->_info = std::move(info);
    vm->_boss = std::move(boss);
    // Copied rather than moved, since Setup still needs the timer below.
    vm->_timer = timer;
    vm->_memberFactory = std::move(memberFactory);
    vm->_logFactory = std::move(logFactory);
    vm->_goToSettings = std::move(goToSettings);
    vm->_goToRewardList = std::move(goToRewardList);
    vm->_goToCollectReward = std::move(goToCollectReward);
    vm->_goToChooseAction = std::move(goToChooseAction);
    vm->_goToRefillStamina = std::move(goToRefillStamina);
    vm->_goToHPRestoration = std::move(goToHPRestoration);
    vm->_close = std::move(close);
    vm->_showHelp = std::move(showHelp);
    vm->_messageDialog = std::move(messageDialog);
    vm->_gameEvents = std::move(gameEvents);
    vm->Setup(timer);
    if (auto* clock = TimerOf(vm->_timer))
        clock->add_OnUpdate(System::Action<>::Create<&BossFightViewModel::TimerUpdate>(vm));
    // The three handlers are attached before Refresh, so a change that Refresh raises already
    // reaches TrackChanges.
    vm->_folder->add_onValueChanged(vm->TrackHandler());
    vm->_info->add_OnSomeStateChanged(vm->TrackHandler());
    vm->Boss().add_onSomeStateChanged(vm->TrackHandler());
    vm->Boss().Refresh();
    // Stored only after Refresh: if TrackChanges runs during it, it finds no audio manager and
    // plays no victory sound.
    vm->_audioManager = std::move(audioManager);
    // Clears a mark that TrackChanges may have set during Refresh, so the first later change that
    // finds the boss beaten stops the music and plays the sound.
    vm->_fightEnded = false;
    if (auto* audio = AudioOf(vm->_audioManager))
        audio->PlayMusic(ferrox::NewString("GameplayBoss"));
    return vm;
}

Services::IBossDigest& BossFightViewModel::Boss() {
    return dynamic_cast<Services::IBossDigest&>(*_boss);
}

// Creates a new delegate on each call. Removal in OnDestroyed therefore relies on equality of
// target and method, not on a stored handler.
ferrox::Ref<System::Action<>> BossFightViewModel::TrackHandler() {
    return System::Action<>::Create<&BossFightViewModel::TrackChanges>(VMRef(this));
}

// A navigation delegate that was not supplied is skipped without an error.
void BossFightViewModel::Run(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

void BossFightViewModel::add_OnHit(ferrox::Ref<System::Action<>> handler) {
    // Combining yields a delegate instead of altering the existing one, so the field has to be
    // assigned again.
    OnHit = ferrox::corlib::Combine(OnHit, handler);
}
void BossFightViewModel::remove_OnHit(ferrox::Ref<System::Action<>> handler) {
    OnHit = ferrox::corlib::Remove(OnHit, handler);
}

// --- the values

#define VORN_BOSSFIGHT_CACHED(Type_, Getter_, Reader_, Read_)                                      \
    Readable<Type_> BossFightViewModel::Getter_() {                                                \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossFightViewModel::Reader_>(VMRef(this)));               \
    }                                                                                              \
    Type_ BossFightViewModel::Reader_() {                                                          \
        return Read_;                                                                              \
    }
// Each line generates a cached getter and the reader behind it, which asks the digest at the time
// of the read. The two hit values compare the digest with the baseline stored by Attack and are
// held at 0 when the difference is negative.
VORN_BOSSFIGHT_CACHED(ferrox::StringRef, stageName, ReadStageName, Boss().get_stageName())
VORN_BOSSFIGHT_CACHED(ferrox::StringRef, targetName, ReadTargetName, Boss().get_targetName())
VORN_BOSSFIGHT_CACHED(ferrox::StringRef, targetIcon, ReadTargetIcon, Boss().get_targetIcon())
VORN_BOSSFIGHT_CACHED(ferrox::StringRef, targetClassIcon, ReadTargetClassIcon,
                      Boss().get_targetClassIcon())
VORN_BOSSFIGHT_CACHED(ferrox::StringRef, icon, ReadIcon, Boss().get_icon())
VORN_BOSSFIGHT_CACHED(ferrox::StringRef, background, ReadBackground, Boss().get_back())
VORN_BOSSFIGHT_CACHED(std::int32_t, maxParticipate, ReadMaxParticipate, Boss().get_maxParticipate())
VORN_BOSSFIGHT_CACHED(std::int32_t, curParticipate, ReadCurParticipate, Boss().get_curParticipate())
VORN_BOSSFIGHT_CACHED(float, progress, ReadProgress, Boss().get_progress())
VORN_BOSSFIGHT_CACHED(std::int32_t, maxTargetHP, ReadMaxTargetHP, Boss().get_maxHP())
VORN_BOSSFIGHT_CACHED(std::int32_t, curTargetHP, ReadCurTargetHP, Boss().get_curHP())
VORN_BOSSFIGHT_CACHED(BossFightViewModel::InfusionStatus, status, ReadStatus, Boss().get_status())
VORN_BOSSFIGHT_CACHED(ferrox::Ref<Services::BossTypes::RewardRef>, lastClickReward,
                      ReadLastClickReward, Boss().get_lastClickReward())
VORN_BOSSFIGHT_CACHED(bool, isLastTarget, ReadIsLastTarget, Boss().get_isLastTarget())
VORN_BOSSFIGHT_CACHED(std::int32_t, powerCount, ReadPowerCount, Boss().get_powerCount())
VORN_BOSSFIGHT_CACHED(std::int32_t, hitPointsGain, ReadHitPointsGain,
                      std::max(Boss().get_points() - _lastPoints, 0))
VORN_BOSSFIGHT_CACHED(std::int32_t, hitDamageDealt, ReadHitDamageDealt,
                      std::max(_lastHP - Boss().get_curHP(), 0))
#undef VORN_BOSSFIGHT_CACHED

std::int32_t BossFightViewModel::ReadTimeLeft() {
    return Boss().get_timeLeft();
}

Readable<std::int32_t> BossFightViewModel::timeLeft() {
    // Without a timer the countdown cannot follow time: it is read when the view model signals.
    if (!timer())
        return Cache<std::int32_t>(
            System::Func<std::int32_t>::Create<&BossFightViewModel::ReadTimeLeft>(VMRef(this)));
    // With a timer the value is cached as volatile, so the countdown can move on without a change
    // in the digest.
    return CacheVolatile<std::int32_t>(
        System::Func<bool>::Static(&BossFightViewModel::Always),
        System::Func<std::int32_t>::Create<&BossFightViewModel::ReadTimeLeft>(VMRef(this)));
}

// --- the list

ferrox::Ref<EntryList> BossFightViewModel::QueryItems() {
    // The folders hold different record types, so entries are collected as plain objects, and
    // SameEntry and MakeItem recover the type by casting. If the digest has no list, the result is
    // an empty collection, not null.
    auto entries = EntryList::New();
    switch (_folder->get_value()) {
    case BossFightFolder::LeaderBoeard:
        if (auto members = Boss().get_members())
            for (std::int32_t i = 0; i < members->Count(); ++i)
                entries->Add(ferrox::Ref<System::Object>(members->get_Item(i).Get()));
        break;
    case BossFightFolder::BattleLog:
        if (auto log = Boss().get_log())
            for (std::int32_t i = 0; i < log->Count(); ++i)
                entries->Add(ferrox::Ref<System::Object>(log->get_Item(i).Get()));
        break;
    default:
        // Reached only by a folder value outside the two enumerators.
        ferrox::corlib::ThrowInvalidOperation("Unknown state");
    }
    return entries;
}

// Decides whether two entries stand for the same row. A null entry matches nothing, not even
// another null.
bool BossFightViewModel::SameEntry(ferrox::Ref<System::Object> a, ferrox::Ref<System::Object> b) {
    if (!a || !b)
        return false;
    auto* memberA = dynamic_cast<SI::InfusionLeaderboardItem*>(a.Get());
    auto* memberB = dynamic_cast<SI::InfusionLeaderboardItem*>(b.Get());
    if (memberA && memberB) {
        // Ids are compared by content when both are present; two missing ids count as equal, and
        // one missing id does not match a present one.
        const bool sameId = memberA->playerId && memberB->playerId
                                ? memberA->playerId->Equals(memberB->playerId.Get())
                                : !memberA->playerId && !memberB->playerId;
        // Score and position count as part of the identity: a fighter who moves from position 3 to
        // 2 is a different entry, even with the same id and score.
        return sameId && memberA->score == memberB->score && memberA->position == memberB->position;
    }
    // Log lines are matched by timeMS alone. Both casts must succeed, so a fighter never matches a
    // log line.
    auto* lineA = dynamic_cast<SI::InfusionLogItem*>(a.Get());
    auto* lineB = dynamic_cast<SI::InfusionLogItem*>(b.Get());
    return lineA && lineB && lineA->timeMS == lineB->timeMS;
}

ferrox::Ref<IBossFightItemViewModel>
BossFightViewModel::MakeItem(ferrox::Ref<System::Object> entry) {
    // The factory is chosen by the record's runtime type rather than by the current folder. A
    // fighter's entry is given the digest so that it can follow changes, while a log line gets the
    // boss prototype in which its target is looked up.
    if (auto* member = dynamic_cast<SI::InfusionLeaderboardItem*>(entry.Get()))
        return _memberFactory
                   ? ferrox::Ref<IBossFightItemViewModel>(
                         _memberFactory
                             ->Invoke(_boss, ferrox::Ref<SI::InfusionLeaderboardItem>(member))
                             .Get())
                   : nullptr;
    if (auto* line = dynamic_cast<SI::InfusionLogItem*>(entry.Get()))
        return _logFactory
                   ? ferrox::Ref<IBossFightItemViewModel>(
                         _logFactory
                             ->Invoke(Boss().get_infRef(), ferrox::Ref<SI::InfusionLogItem>(line))
                             .Get())
                   : nullptr;
    // An entry of neither type gives null, as does a missing factory, so users of the result have
    // to expect null.
    return nullptr;
}

// Destroying a removed entry matters because a fighter's entry holds a digest subscription that
// its OnDestroyed takes off. The null check covers entries MakeItem could not build.
void BossFightViewModel::DestroyItem(ferrox::Ref<IBossFightItemViewModel> item) {
    if (item)
        item->Destroy();
}

ferrox::Ref<BossFightItemCollection> BossFightViewModel::items() {
    using Collection = BossFightItemCollection;
    const VMRef self(this);
    // The query and the factory need this view model and are bound to it; the comparer and the
    // remover work on their arguments alone.
    return CacheCollection<ferrox::Ref<System::Object>, ferrox::Ref<IBossFightItemViewModel>>(
        Collection::Query::Create<&BossFightViewModel::QueryItems>(self),
        Collection::Comparer::Static(&BossFightViewModel::SameEntry),
        Collection::Factory::Create<&BossFightViewModel::MakeItem>(self),
        Collection::Remover::Static(&BossFightViewModel::DestroyItem));
}

// --- the commands

void BossFightViewModel::NextTarget() {
    Boss().NextTarget();
    // Signals here directly, without depending on the digest to raise its own event for the
    // switch.
    SignalStuffThatChanged();
}

void BossFightViewModel::PrevTarget() {
    Boss().PrevTarget();
    SignalStuffThatChanged();
}

void BossFightViewModel::Settings() {
    // Waiting hits are sent before the navigation runs, rather than left to a later timer update.
    FlushNow();
    Run(_goToSettings);
}

void BossFightViewModel::Rewards() {
    // Does not flush, unlike Settings and Close: a waiting hit stays with the timer.
    Run(_goToRewardList);
}

void BossFightViewModel::Attack() {
    // Keeps the object alive until the end, since the delegates and handlers run below may release
    // other references to it.
    const VMRef keep(this);
    // Health is checked before stamina, so a player short of both is sent to restore health first.
    // Either early return leaves the baseline, the flush time and the digest untouched.
    if (!_info->CanPlayerHitBossByHP()) {
        Run(_goToHPRestoration);
        return;
    }
    const std::int32_t cost = _info->GetEffectivePvEEnergyCost(Boss().get_powerCount(), true);
    // Stamina equal to the cost is enough: with a cost of 20, a player with 20 attacks and one
    // with 19 is sent to refill.
    if (_info->GetEffectiveCoreCurStat(CoreStat::EPvP) < cost) {
        Run(_goToRefillStamina);
        return;
    }
    // The baseline has to be taken before FakeInfuse changes the digest. If health goes from 500
    // to 430, the damage reads as 70; taken afterwards, it would read as 0.
    _lastHP = Boss().get_curHP();
    _lastPoints = Boss().get_points();
    // Each hit restarts the wait, so hits in quick succession are held until a pause longer than
    // kFlushDelaySec, unless FlushNow comes first.
    _lastInfuseTimer = BossRealTime();
    Boss().FakeInfuse();
    SignalStuffThatChanged();
    // Handlers run after the digest has changed and the signal has gone out, so they can read the
    // gain and damage of this hit.
    Run(OnHit);
}

void BossFightViewModel::ChooseAction() {
    if (!_goToChooseAction)
        return;
    // Attack is handed over as a callback, so its health and stamina checks take place when the
    // dialog runs it, not when the dialog opens.
    _goToChooseAction->Invoke(_boss,
                              System::Action<>::Create<&BossFightViewModel::Attack>(VMRef(this)));
}

void BossFightViewModel::CollectReward() {
    Run(_goToCollectReward);
}

void BossFightViewModel::Fail() {
    if (!_messageDialog)
        return;
    // Close is the dialog's callback, so leaving after a failed fight also goes through the flush.
    _messageDialog->Invoke(Localization::Strings::GetString("IDS_BOSS_FIGHT_FAILED_TITLE"),
                           Localization::Strings::GetString("IDS_BOSS_FIGHT_FAILED_MESSAGE"),
                           System::Action<>::Create<&BossFightViewModel::Close>(VMRef(this)));
}

void BossFightViewModel::Close() {
    // The flush comes before the close action, while the view model is still in use.
    FlushNow();
    Run(_close);
}

void BossFightViewModel::ShowHelp() {
    Run(_showHelp);
}

// --- time and changes

// The held-back hits are sent now: nothing is pending after, so the timer sends nothing more.
void BossFightViewModel::FlushNow() {
    // Called whether or not a hit is waiting, and closing followed by destruction calls it twice,
    // so the digest has to accept a flush with nothing held back.
    Boss().FlushInfuse();
    _lastInfuseTimer = kNoFlushPending;
}

void BossFightViewModel::TimerUpdate() {
    // The marker is tested first so that it is not taken for a time. The comparison is strict: a
    // difference exactly equal to the delay still waits for a later update.
    if (_lastInfuseTimer == kNoFlushPending || BossRealTime() - _lastInfuseTimer <= kFlushDelaySec)
        return;
    Boss().FlushInfuse();
    // Without this reset, every following update would flush again.
    _lastInfuseTimer = kNoFlushPending;
}

void BossFightViewModel::TrackChanges() {
    const VMRef keep(this);
    // The status can still be Beaten on later changes; _fightEnded limits the music stop and the
    // victory sound to the first of them.
    if (Boss().get_status() == InfusionStatus::Beaten && !_fightEnded) {
        if (auto* audio = AudioOf(_audioManager)) {
            audio->StopMusic();
            audio->PlaySound(ferrox::NewString("BossVictory"));
        }
        // Set even without an audio manager, since it records the victory and not the sound.
        _fightEnded = true;
    }
    // Runs for folder, rules and digest changes alike, so the cached values are signalled
    // whichever source changed.
    SignalStuffThatChanged();
}

void BossFightViewModel::OnDestroyed() {
    const VMRef keep(this);
    // Both the events object and its delegate may be null, so both are tested before the
    // invocation.
    if (_gameEvents && _gameEvents->OnBossScreenLeft)
        _gameEvents->OnBossScreenLeft->Invoke();
    if (auto* clock = TimerOf(_timer))
        clock->remove_OnUpdate(System::Action<>::Create<&BossFightViewModel::TimerUpdate>(keep));
    Boss().remove_onSomeStateChanged(TrackHandler());
    _info->remove_OnSomeStateChanged(TrackHandler());
    _folder->remove_onValueChanged(TrackHandler());
    // The handlers are removed before this flush, so a change it raises can no longer reach
    // TrackChanges and signal or play the victory sound during teardown.
    FlushNow();
    if (auto* audio = AudioOf(_audioManager))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    // The base teardown comes last, after the steps above that still use the digest, the timer and
    // the audio manager.
    IBossFightViewModel::OnDestroyed();
}

void RegisterBossFightViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossFightViewModel>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
