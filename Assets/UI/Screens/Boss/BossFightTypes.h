// The boss fight's view-model faces: the fight (IBossFightViewModel), the entries of its list
// (a fighter of the leaderboard or a line of the battle log) and the delegates through which the
// fight opens its dialogs.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Boss/BossDigest.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Shell/Common/ShellDelegate.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

enum class BossFightFolder : std::int32_t { LeaderBoeard = 0, BattleLog = 1 };
FERROX_ENUM(BossFightFolder);

using FolderHolder = UIIoC::Common::ViewModels::ValueHolder<BossFightFolder>;

// An entry of the fight's list; the two kinds below implement it.
class IBossFightItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossFightItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossFightItemViewModel() = default;
};

class IBossFightMemberItemViewModel : public IBossFightItemViewModel {
    FERROX_CLASS(IBossFightMemberItemViewModel, IBossFightItemViewModel)
public:
    IBossFightMemberItemViewModel() = default;
    virtual Readable<std::int32_t> position() = 0;
    // Another player's text: shown as plain text, never as mark-up.
    virtual Readable<ferrox::StringRef> nickname() = 0;
    virtual Readable<ferrox::StringRef> alliance() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int64_t> points() = 0;
    virtual Readable<ferrox::StringRef> rankIcon() = 0;
    virtual Readable<ferrox::StringRef> agentIcon() = 0;
    virtual Readable<ferrox::StringRef> agentClassIcon() = 0;
    virtual Readable<std::int32_t> agentLevel() = 0;
};

class IBossFightLogItemViewModel : public IBossFightItemViewModel {
    FERROX_CLASS(IBossFightLogItemViewModel, IBossFightItemViewModel)
public:
    IBossFightLogItemViewModel() = default;
    virtual Readable<ferrox::StringRef> playerName() = 0;
    virtual Readable<ferrox::StringRef> targetName() = 0;
    virtual Readable<std::int32_t> bossDamage() = 0;
    virtual Readable<std::int32_t> playerDamage() = 0;
    // Seconds since the boss started.
    virtual Readable<std::int32_t> time() = 0;
};

using BossFightItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<System::Object>,
                                                  ferrox::Ref<IBossFightItemViewModel>>;

class IBossFightViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossFightViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossFightViewModel() = default;
    virtual void add_OnHit(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnHit(ferrox::Ref<System::Action<>> handler) = 0;
    virtual ferrox::Ref<FolderHolder> folder() = 0;
    virtual Readable<ferrox::StringRef> stageName() = 0;
    virtual Readable<ferrox::StringRef> targetName() = 0;
    virtual Readable<ferrox::StringRef> targetIcon() = 0;
    virtual Readable<ferrox::StringRef> targetClassIcon() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> background() = 0;
    // Re-read on every update of the timer.
    virtual Readable<std::int32_t> timeLeft() = 0;
    virtual Readable<std::int32_t> maxParticipate() = 0;
    virtual Readable<std::int32_t> curParticipate() = 0;
    virtual Readable<float> progress() = 0;
    virtual Readable<std::int32_t> maxTargetHP() = 0;
    virtual Readable<std::int32_t> curTargetHP() = 0;
    virtual Readable<Services::BossTypes::InfusionStatus> status() = 0;
    virtual Readable<ferrox::Ref<Services::BossTypes::RewardRef>> lastClickReward() = 0;
    virtual Readable<bool> isLastTarget() = 0;
    virtual Readable<std::int32_t> powerCount() = 0;
    // What the last hit added to the player's points and took from the target; never < 0.
    virtual Readable<std::int32_t> hitPointsGain() = 0;
    virtual Readable<std::int32_t> hitDamageDealt() = 0;
    // The leaderboard or the battle log, by folder.
    virtual ferrox::Ref<BossFightItemCollection> items() = 0;
    virtual void NextTarget() = 0;
    virtual void PrevTarget() = 0;
    virtual void Settings() = 0;
    virtual void Rewards() = 0;
    virtual void Attack() = 0;
    virtual void ChooseAction() = 0;
    virtual void CollectReward() = 0;
    virtual void Fail() = 0;
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

// (digest, fighter) → the fighter's entry.
VORN_SHELL_DELEGATE(BossFightMemberItemViewModelFactory, ferrox::Ref<IBossFightMemberItemViewModel>,
                    ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::SI::InfusionLeaderboardItem>)
// (boss prototype, log line) → the line's entry.
VORN_SHELL_DELEGATE(BossFightLogItemViewModelFactory, ferrox::Ref<IBossFightLogItemViewModel>,
                    ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::InfusionRef>,
                    ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::SI::InfusionLogItem>)
// (digest, the attack to perform) → opens the choose-action dialog.
VORN_SHELL_DELEGATE(ShowBossChooseAction, void, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)

void RegisterBossFightTypeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
