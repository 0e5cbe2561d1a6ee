// The boss screen's list entries as far as they stand: the face every entry answers
// (IBossBaseItemViewModel) and the prototype entry, a boss the player may create, with its best
// kill time and, while creation is locked, the countdown to its unlocking. The texts the
// entries show for those times.
#pragma once

#include "UI/Screens/Boss/BossFightTypes.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

class IBossBaseItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossBaseItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossBaseItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> back() = 0;
    virtual void Click() = 0;
};

class IBossProtoItemViewModel : public IBossBaseItemViewModel {
    FERROX_CLASS(IBossProtoItemViewModel, IBossBaseItemViewModel)
public:
    IBossProtoItemViewModel() = default;
    // Milliseconds; 0 when nobody has killed the boss yet.
    virtual Readable<std::int32_t> bestTime() = 0;
    // Seconds until the player may create a boss again.
    virtual Readable<std::int32_t> unlockTime() = 0;
    virtual Readable<bool> isLocked() = 0;
};

#define VORN_BOSSPROTOITEMVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _lobby, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::InfusionRef>, _infusionRef,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _navigateToCreate, ferrox::kFieldPrivate)

class BossProtoItemViewModel final : public IBossProtoItemViewModel {
    FERROX_CLASS(BossProtoItemViewModel, IBossProtoItemViewModel)
public:
    VORN_BOSSPROTOITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossProtoItemViewModel() = default;
    // lobby: the IInfusionLobby ("BossLobby"); timer: the ITimer the volatile values follow.
    static ferrox::Ref<BossProtoItemViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> lobby,
        ferrox::Ref<Services::BossTypes::InfusionRef> infusionRef,
        ferrox::Ref<System::Action<>> navigateToCreate, ferrox::Ref<System::Object> timer);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> back() override;
    void Click() override;
    Readable<std::int32_t> bestTime() override;
    Readable<std::int32_t> unlockTime() override;
    Readable<bool> isLocked() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadBack();
    std::int32_t GetBestTime();
    // A locked item whose countdown ran out asks the lobby again (at most every 5 s).
    std::int32_t GetUnlockTime();
    bool IsLocked();
    static bool Always() { return true; }

private:
    // Set while the run-out countdown's own signal re-reads the values (the countdown among
    // them without a timer): that re-read asks and signals no further.
    bool m_Rereading = false;
};

// (prototype) → its entry.
VORN_SHELL_DELEGATE(BossProtoItemViewModelFactory, ferrox::Ref<IBossProtoItemViewModel>,
                    ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::InfusionRef>)

namespace BossTimeTexts {
// A best kill time: the standard time span of the whole seconds ("01:02:03", from one day on
// "1.01:01:01").
ferrox::StringRef BestTime(std::int32_t timeMS);
// A countdown in the boss times' form: total hours, minutes and seconds ("25:01:01").
ferrox::StringRef Countdown(std::int32_t seconds);
} // namespace BossTimeTexts

void RegisterBossProtoItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
