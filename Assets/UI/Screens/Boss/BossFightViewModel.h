// The boss fight's view model: it reads everything it shows from the boss's digest, turns each
// tap into a local hit on the digest (after the HP and stamina checks) and has the digest send
// the held-back hits five seconds after the last tap, or at once when the player leaves or
// opens the settings. It plays the boss music while it lives, the victory sound once when the
// boss falls, and the menu music again at its end.
#pragma once

#include "UI/Screens/Boss/BossFightTypes.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"

#include <limits>

namespace Vorn::Tarnwick::Game::Model::Rules {
// PlayRules and GameEvents are held here only through ferrox::Ref, so a declaration is enough.
// Code that calls their members must include their full headers itself.
class PlayRules;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// The fields are listed once as type, name and flag, and F decides what becomes of an entry; with
// FERROX_DECLARE_FIELD the list turns into the class's members. A new field belongs in this list,
// not in the class body, so that any other expansion of the list meets it too. _boss is typed as a
// plain object; Boss() is what gives it its interface.
#define VORN_BOSSFIGHTVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::FolderHolder>, _folder,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _boss, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossFightMemberItemViewModelFactory>,       \
      _memberFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossFightLogItemViewModelFactory>,          \
      _logFactory, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<System::Action<>>, _goToSettings, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _goToRewardList, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, _goToCollectReward, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::ShowBossChooseAction>, _goToChooseAction,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _goToRefillStamina, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Action<>>, _goToHPRestoration, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(float, _lastInfuseTimer, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _lastPoints, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _lastHP, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(bool, _fightEnded, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Action<>>, OnHit, ferrox::kFieldPrivate)

class BossFightViewModel final : public IBossFightViewModel {
    FERROX_CLASS(BossFightViewModel, IBossFightViewModel)
public:
    using PlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
    using InfusionStatus = Services::BossTypes::InfusionStatus;
    // The largest finite float, which no clock reading in seconds will reach, so it cannot be
    // mistaken for a real time. Adding kFlushDelaySec leaves it unchanged, because 5 is far
    // smaller than the gap between floats of that size.
    static constexpr float kNoFlushPending = std::numeric_limits<float>::max();
    // In seconds, the unit of BossRealTime. As the wait counts from the last tap, taps at 0, 3 and
    // 6 seconds put the send at 11.
    static constexpr float kFlushDelaySec = 5.0f;

    VORN_BOSSFIGHTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossFightViewModel() = default;
    // boss: the IBossDigest; audioManager: the IAudioManager (may be null); timer: the ITimer
    // (also the volatile values' timer). The openers may be null: they then open nothing.
    // Refreshes the digest and starts the boss music.
    static ferrox::Ref<BossFightViewModel>
    New(ferrox::Ref<PlayRules> info, ferrox::Ref<System::Object> audioManager,
        ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> timer,
        ferrox::Ref<BossFightMemberItemViewModelFactory> memberFactory,
        ferrox::Ref<BossFightLogItemViewModelFactory> logFactory,
        ferrox::Ref<System::Action<>> goToSettings, ferrox::Ref<System::Action<>> goToRewardList,
        ferrox::Ref<System::Action<>> goToCollectReward,
        ferrox::Ref<ShowBossChooseAction> goToChooseAction,
        ferrox::Ref<System::Action<>> goToRefillStamina,
        ferrox::Ref<System::Action<>> goToHPRestoration, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Action<>> showHelp,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents);

    // The view keeps the delegate it passes here, because remove_OnHit must be given the same one
    // when the view is unwired.
    void add_OnHit(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnHit(ferrox::Ref<System::Action<>> handler) override;
    // Hands out the holder itself, not the folder's present value: the view binds its two toggles
    // to this object, so both sides work on one shared state.
    ferrox::Ref<FolderHolder> folder() override { return _folder; }
    // From here to hitDamageDealt, a readable has a matching Read method below that takes no
    // argument and returns the bare value. Change the type of one and the other must follow.
    Readable<ferrox::StringRef> stageName() override;
    Readable<ferrox::StringRef> targetName() override;
    Readable<ferrox::StringRef> targetIcon() override;
    Readable<ferrox::StringRef> targetClassIcon() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> background() override;
    Readable<std::int32_t> timeLeft() override;
    Readable<std::int32_t> maxParticipate() override;
    Readable<std::int32_t> curParticipate() override;
    Readable<float> progress() override;
    // Zero is allowed: the view then shows a full HP bar instead of dividing by it.
    Readable<std::int32_t> maxTargetHP() override;
    Readable<std::int32_t> curTargetHP() override;
    // This value does more than feed the display. The view answers Spoiled with Fail, ToBeRemoved
    // with Close and Beaten with CollectReward, so a change of status can lead straight back into
    // this object.
    Readable<InfusionStatus> status() override;
    // May be null, which the view shows as a gain of 0. The amounts are for one unit of power: the
    // view multiplies them by powerCount.
    Readable<ferrox::Ref<Services::BossTypes::RewardRef>> lastClickReward() override;
    Readable<bool> isLastTarget() override;
    Readable<std::int32_t> powerCount() override;
    // A bare amount, as is hitDamageDealt: the view adds the plus sign and the localized word.
    Readable<std::int32_t> hitPointsGain() override;
    Readable<std::int32_t> hitDamageDealt() override;
    // Leaderboard entries and log lines share this one collection. The view tells them apart by
    // the interface they implement, so an item of a third kind would get no row.
    ferrox::Ref<BossFightItemCollection> items() override;
    // The view binds its buttons to these commands by member pointer, which is why they take no
    // arguments.
    void NextTarget() override;
    void PrevTarget() override;
    void Settings() override;
    void Rewards() override;
    void Attack() override;
    void ChooseAction() override;
    // BossFightView has no button for this one, nor for Fail or Close; it calls them itself when
    // the status changes.
    void CollectReward() override;
    void Fail() override;
    void Close() override;
    void ShowHelp() override;

    // Delegate targets.
    void TimerUpdate();
    // Takes and returns nothing, so it fits System::Action<>, the delegate type TrackHandler
    // returns.
    void TrackChanges();
    // The list holds bare model entries. MakeItem turns one entry into its item view model,
    // SameEntry compares two bare entries, and DestroyItem receives the finished view model, not
    // the entry.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>> QueryItems();
    ferrox::Ref<IBossFightItemViewModel> MakeItem(ferrox::Ref<System::Object> entry);
    static bool SameEntry(ferrox::Ref<System::Object> a, ferrox::Ref<System::Object> b);
    static void DestroyItem(ferrox::Ref<IBossFightItemViewModel> item);
    // A condition that holds whatever the state, for a place that asks for a predicate but has
    // nothing to test.
    static bool Always() { return true; }

    ferrox::StringRef ReadStageName();
    ferrox::StringRef ReadTargetName();
    ferrox::StringRef ReadTargetIcon();
    ferrox::StringRef ReadTargetClassIcon();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadBackground();
    std::int32_t ReadTimeLeft();
    std::int32_t ReadMaxParticipate();
    std::int32_t ReadCurParticipate();
    float ReadProgress();
    std::int32_t ReadMaxTargetHP();
    std::int32_t ReadCurTargetHP();
    InfusionStatus ReadStatus();
    ferrox::Ref<Services::BossTypes::RewardRef> ReadLastClickReward();
    bool ReadIsLastTarget();
    std::int32_t ReadPowerCount();
    std::int32_t ReadHitPointsGain();
    std::int32_t ReadHitDamageDealt();

protected:
    void OnDestroyed() override;

private:
    // Returns a reference, which cannot express a missing digest, so _boss has to be set before
    // anything calls this.
    Services::IBossDigest& Boss();
    void FlushNow();
    ferrox::Ref<System::Action<>> TrackHandler();
    // Fits the openers typed as a plain Action<>. _goToChooseAction and _messageDialog have
    // delegate or command types of their own.
    static void Run(const ferrox::Ref<System::Action<>>& action);
};

// Real seconds since start-up: the engine's clock (tests install their own).
float BossRealTime();

void RegisterBossFightViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
