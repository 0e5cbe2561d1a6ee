// The result of one finishing move: whether it worked, the chance before the try and what the
// try added, the rewards and the bonus with its chance, the health lost and the tries left; its
// confirm ends the finishing moves after a success or with no tries left, else goes back for
// another try. Read once: it listens to nothing.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

// Chances and rates are fractions, so 0.4 stands for 40 percent. Reward and bonus amounts are
// whole numbers that read 0 when the outcome has no matching reward.
class IResultViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IResultViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IResultViewModel() = default;
    virtual Readable<ferrox::StringRef> moveName() = 0;
    virtual Readable<ferrox::StringRef> moveImage() = 0;
    virtual Readable<bool> isSuccess() = 0;
    // Derived from the chance the rules give when the reader runs, less the gain, and not from a
    // value saved before the try.
    virtual Readable<float> previousSuccessRate() = 0;
    // True only for a gain above zero; a gain of exactly 0 reads false.
    virtual Readable<bool> wasSuccessRateIncreased() = 0;
    virtual Readable<float> successRateGain() = 0;
    virtual Readable<ferrox::StringRef> influenceIcon() = 0;
    // This, xpGained and scGained come from the main reward, so they read 0 after a failed move.
    virtual Readable<std::int32_t> influenceGained() = 0;
    virtual Readable<std::int32_t> xpGained() = 0;
    virtual Readable<std::int32_t> scGained() = 0;
    // Tells whether the outcome really granted something. The kind and the chance below describe
    // the move's offer and do not depend on it.
    virtual Readable<bool> hasBonus() = 0;
    // Reading it raises when the move has no bonus or one of no known kind, unlike the amounts
    // below, which fall back to 0.
    virtual Readable<BonusType> bonusEffectType() = 0;
    virtual Readable<std::int32_t> bonusScGain() = 0;
    virtual Readable<std::int32_t> bonusPvpEnergyGain() = 0;
    virtual Readable<std::int32_t> bonusPveEnergyGain() = 0;
    virtual Readable<std::int32_t> bonusHpGain() = 0;
    virtual Readable<std::int32_t> bonusXpGain() = 0;
    // Gives "Nothing" when the mystery box held no usable first item, so it can be read for other
    // kinds of bonus too.
    virtual Readable<ferrox::StringRef> bonusIngredientName() = 0;
    virtual Readable<float> bonusEffectChance() = 0;
    virtual Readable<std::int32_t> triesRemaining() = 0;
    // A positive number means health was lost; 0 also stands for no recorded change.
    virtual Readable<std::int32_t> healthLost() = 0;
    virtual void Confirm() = 0;
};

// The single list of stored fields. It is expanded twice, with FERROX_DECLARE_FIELD in the class
// and with FERROX_RECORD_FIELD in the class description, so a field added here reaches both.
#define VORN_RESULTVIEWMODEL_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveRef, _move, ferrox::kFieldPrivate)        \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::OutcomeRef, _outcome, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Action<>>, _onEscape, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _onRetry, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>, _triesRemaining,          \
      ferrox::kFieldPrivate)

// Instances are to be made through New: the default constructor leaves the references unset, and
// the readers use _move and _outcome without testing them.
class ResultViewModel final : public IResultViewModel {
    FERROX_CLASS(ResultViewModel, IResultViewModel)
public:
    VORN_RESULTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ResultViewModel() = default;
    // info: the play rules. Every argument is required.
    static ferrox::Ref<ResultViewModel> New(ferrox::Ref<System::Object> info, MoveRef move,
                                            OutcomeRef outcome, std::int32_t triesRemaining,
                                            ferrox::Ref<System::Action<>> onEscape,
                                            ferrox::Ref<System::Action<>> onRetry);

    Readable<ferrox::StringRef> moveName() override;
    Readable<ferrox::StringRef> moveImage() override;
    Readable<bool> isSuccess() override;
    Readable<float> previousSuccessRate() override;
    Readable<bool> wasSuccessRateIncreased() override;
    Readable<float> successRateGain() override;
    Readable<ferrox::StringRef> influenceIcon() override;
    Readable<std::int32_t> influenceGained() override;
    Readable<std::int32_t> xpGained() override;
    Readable<std::int32_t> scGained() override;
    Readable<bool> hasBonus() override;
    Readable<BonusType> bonusEffectType() override;
    Readable<std::int32_t> bonusScGain() override;
    Readable<std::int32_t> bonusPvpEnergyGain() override;
    Readable<std::int32_t> bonusPveEnergyGain() override;
    Readable<std::int32_t> bonusHpGain() override;
    Readable<std::int32_t> bonusXpGain() override;
    Readable<ferrox::StringRef> bonusIngredientName() override;
    Readable<float> bonusEffectChance() override;
    // Hands out the stored holder itself, so this getter needs no reader and no cache.
    Readable<std::int32_t> triesRemaining() override { return _triesRemaining; }
    Readable<std::int32_t> healthLost() override;
    void Confirm() override;

    // NotImplementedException "Unknown reward type" for a bonus of none of the known kinds.
    BonusType GetBonusRewardType();
    // Judges by the items in the outcome, while the kind of bonus comes from the move.
    bool HasEmptyMysteryBoxBeenDropped();

    // The readers behind the cached getters. They compute from _move, _outcome and _info each time
    // they run and change no field, so the order in which they are called does not matter.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadImage();
    bool ReadSuccess();
    float ReadPreviousRate();
    bool ReadRateIncreased();
    float ReadRateGain();
    ferrox::StringRef ReadInfluenceIcon();
    std::int32_t ReadInfluence();
    std::int32_t ReadXp();
    std::int32_t ReadSc();
    bool ReadHasBonus();
    // Gives bonusEffectType its reader. HasEmptyMysteryBoxBeenDropped calls GetBonusRewardType
    // directly, so both follow the same order of kinds.
    BonusType ReadBonusType() { return GetBonusRewardType(); }
    std::int32_t ReadBonusSc();
    std::int32_t ReadBonusPvpEnergy();
    std::int32_t ReadBonusPveEnergy();
    std::int32_t ReadBonusHp();
    std::int32_t ReadBonusXp();
    ferrox::StringRef ReadIngredient();
    float ReadBonusChance();
    std::int32_t ReadHealthLost();
};

void RegisterResultViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
