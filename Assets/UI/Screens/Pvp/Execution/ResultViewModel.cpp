/*
 * Turns the outcome of one finishing move into values a result screen can show. New checks and
 * stores the play rules, the move, the outcome and two callbacks; the cached getters then hand
 * Cache a reader bound to the view model, and the readers work out their values from those stored
 * objects. Rates are held in percent by the rules and the outcome and leave here as fractions. The
 * bonus readers draw on two sources: the outcome says what was granted, the move says which kind
 * of bonus it offers. Confirm is the way out and picks one of the callbacks.
 */
#include "UI/Screens/Pvp/Execution/ResultViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

namespace M = Tarnwick::Game::Model;
using M::Enums::CoreStat;
using M::Reference::Prizes::RewardInfo;
using M::Rules::PlayRules;
using M::State::Pvp::WardogRole;
using ResultRef = ferrox::Ref<ResultViewModel>;

namespace {

// Brings the rules back from the plain Object they are stored as. Null or an object of another
// type raises a null reference, so callers use the result without a check.
PlayRules& ResultRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// After a failure this is null even when the outcome carries a reward, which is why influence, XP
// and SC then read 0.
RewardInfo* Reward(const OutcomeRef& outcome) {
    return outcome->isExecutionSuccess ? outcome->executionReward.Get() : nullptr;
}

// Unlike Reward, this ignores the success flag: a bonus in the outcome counts whatever the result.
// Null means there is none.
RewardInfo* Bonus(const OutcomeRef& outcome) {
    return outcome->executionBonusReward.Get();
}

} // namespace

FERROX_DESCRIBE(IResultViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ResultViewModel) {
    VORN_RESULTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Confirm);
}

ResultRef ResultViewModel::New(ferrox::Ref<System::Object> info, MoveRef move, OutcomeRef outcome,
                               std::int32_t triesRemaining, ferrox::Ref<System::Action<>> onEscape,
                               ferrox::Ref<System::Action<>> onRetry) {
    // The failed cast covers both null and an object of the wrong type, so ResultRules can rely on
    // the _info stored below.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!move)
        ferrox::corlib::ThrowArgumentNull("move");
    if (!outcome)
        ferrox::corlib::ThrowArgumentNull("outcome");
    // Confirm calls either one without a test, so neither may be null.
    if (!onEscape || !onRetry)
        ferrox::corlib::ThrowArgumentNull("action");
    ResultRef vm = ferrox::New<ResultViewModel>();
    vm->_info = std::move(info);
    vm->_move = std::move(move);
    vm->_outcome = std::move(outcome);
    vm->_onEscape = std::move(onEscape);
    vm->_onRetry = std::move(onRetry);
    // The count goes into a holder so that triesRemaining can hand it out as a Readable while
    // Confirm reads the same value.
    vm->_triesRemaining = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>::New(triesRemaining);
    return vm;
}

// Defines one getter: it binds the reader to this instance and passes it to the base's Cache.
// Adding a value takes a reader, a line below and the declarations in the header.
#define VORN_RESULT_CACHED(Type_, Getter_, Reader_)                                                \
    Readable<Type_> ResultViewModel::Getter_() {                                                   \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&ResultViewModel::Reader_>(ResultRef(this)));              \
    }
VORN_RESULT_CACHED(ferrox::StringRef, moveName, ReadName)
VORN_RESULT_CACHED(ferrox::StringRef, moveImage, ReadImage)
VORN_RESULT_CACHED(bool, isSuccess, ReadSuccess)
VORN_RESULT_CACHED(float, previousSuccessRate, ReadPreviousRate)
VORN_RESULT_CACHED(bool, wasSuccessRateIncreased, ReadRateIncreased)
VORN_RESULT_CACHED(float, successRateGain, ReadRateGain)
VORN_RESULT_CACHED(ferrox::StringRef, influenceIcon, ReadInfluenceIcon)
VORN_RESULT_CACHED(std::int32_t, influenceGained, ReadInfluence)
VORN_RESULT_CACHED(std::int32_t, xpGained, ReadXp)
VORN_RESULT_CACHED(std::int32_t, scGained, ReadSc)
VORN_RESULT_CACHED(bool, hasBonus, ReadHasBonus)
VORN_RESULT_CACHED(BonusType, bonusEffectType, ReadBonusType)
VORN_RESULT_CACHED(std::int32_t, bonusScGain, ReadBonusSc)
VORN_RESULT_CACHED(std::int32_t, bonusPvpEnergyGain, ReadBonusPvpEnergy)
VORN_RESULT_CACHED(std::int32_t, bonusPveEnergyGain, ReadBonusPveEnergy)
VORN_RESULT_CACHED(std::int32_t, bonusHpGain, ReadBonusHp)
VORN_RESULT_CACHED(std::int32_t, bonusXpGain, ReadBonusXp)
VORN_RESULT_CACHED(ferrox::StringRef, bonusIngredientName, ReadIngredient)
VORN_RESULT_CACHED(float, bonusEffectChance, ReadBonusChance)
VORN_RESULT_CACHED(std::int32_t, healthLost, ReadHealthLost)
#undef VORN_RESULT_CACHED

ferrox::StringRef ResultViewModel::ReadName() {
    return _move->get_name();
}
ferrox::StringRef ResultViewModel::ReadImage() {
    return _move->icon;
}
bool ResultViewModel::ReadSuccess() {
    return _outcome->isExecutionSuccess;
}
// The rules' chance is taken to include the gain already, so the gain is subtracted before
// scaling: a chance of 45 with a gain of 5 gives (45 - 5) * 0.01 = 0.40.
float ResultViewModel::ReadPreviousRate() {
    return (ResultRules(_info).GetExecutionSuccessChance(_move.Get()) - _outcome->successRateUp) *
           0.01f;
}
bool ResultViewModel::ReadRateIncreased() {
    return _outcome->successRateUp > 0.0f;
}
float ResultViewModel::ReadRateGain() {
    return _outcome->successRateUp * 0.01f;
}
// Without a current rank the icon is a null string.
ferrox::StringRef ResultViewModel::ReadInfluenceIcon() {
    auto rank = ResultRules(_info).GetCurrentInfluenceRankRef();
    return rank ? rank->icon : ferrox::StringRef();
}
std::int32_t ResultViewModel::ReadInfluence() {
    return Reward(_outcome) ? Reward(_outcome)->rewardINF : 0;
}
std::int32_t ResultViewModel::ReadXp() {
    return Reward(_outcome) ? Reward(_outcome)->rewardXP : 0;
}
std::int32_t ResultViewModel::ReadSc() {
    return Reward(_outcome) ? Reward(_outcome)->rewardMON : 0;
}
// The order matters: with no bonus in the outcome the right side does not run, so the kind of the
// move's bonus is not asked for and cannot raise. A mystery box that gave no items counts as no
// bonus.
bool ResultViewModel::ReadHasBonus() {
    return Bonus(_outcome) && !HasEmptyMysteryBoxBeenDropped();
}
std::int32_t ResultViewModel::ReadBonusSc() {
    return Bonus(_outcome) ? Bonus(_outcome)->rewardMON : 0;
}
std::int32_t ResultViewModel::ReadBonusPvpEnergy() {
    return Bonus(_outcome) ? Bonus(_outcome)->rewardPvpEnergy : 0;
}
std::int32_t ResultViewModel::ReadBonusPveEnergy() {
    return Bonus(_outcome) ? Bonus(_outcome)->rewardPveEnergy : 0;
}
std::int32_t ResultViewModel::ReadBonusHp() {
    return Bonus(_outcome) ? Bonus(_outcome)->rewardHP : 0;
}
std::int32_t ResultViewModel::ReadBonusXp() {
    return Bonus(_outcome) ? Bonus(_outcome)->rewardXP : 0;
}
// Names the first item only. A missing or empty list, a null first entry or an entry without its
// item gives the fixed text instead.
ferrox::StringRef ResultViewModel::ReadIngredient() {
    const auto& items = _outcome->itemsFromMbox;
    if (!items || items->Count() == 0 || !items->get_Item(0) || !items->get_Item(0)->item)
        return ferrox::NewString("Nothing");
    return items->get_Item(0)->item->get_name();
}
float ResultViewModel::ReadBonusChance() {
    return static_cast<float>(_move->bonusRewardChance) * 0.01f;
}
// Changes are signed, so the sign is flipped: an HP change of -12 reads as 12. A missing attacker
// or HP entry gives 0, and both keys are tested before they are looked up.
std::int32_t ResultViewModel::ReadHealthLost() {
    const auto& changes = _outcome->statChanges;
    if (!changes || !changes->ContainsKey(WardogRole::Attacker))
        return 0;
    auto attacker = changes->get_Item(WardogRole::Attacker);
    if (!attacker || !attacker->stats || !attacker->stats->ContainsKey(CoreStat::HP))
        return 0;
    return -attacker->stats->get_Item(CoreStat::HP);
}

// Reads the bonus the move offers, not the one granted. The first kind that matches wins, so the
// order of the tests is part of the result: a bonus with both XP 50 and HP 10 is reported as XP. A
// move without a bonus falls through to the exception.
BonusType ResultViewModel::GetBonusRewardType() {
    if (auto* reward = _move->bonusReward.Get()) {
        if (reward->rewardMON != 0)
            return BonusType::SC;
        if (reward->rewardPvpEnergy != 0)
            return BonusType::PvpEnergy;
        if (reward->rewardXP != 0)
            return BonusType::XP;
        if (reward->rewardPveEnergy != 0)
            return BonusType::PveEnergy;
        if (reward->rewardHP != 0)
            return BonusType::HP;
        if (reward->mysteryBoxes && reward->mysteryBoxes->Count() > 0)
            return BonusType::Ingredient;
    }
    ferrox::Throw<System::NotImplementedException>("Unknown reward type");
}

// True only for an Ingredient bonus whose outcome holds no items; a null list counts as empty.
bool ResultViewModel::HasEmptyMysteryBoxBeenDropped() {
    // Asks the bonus kind first, so a bonus of no known kind raises here as it does for
    // bonusEffectType.
    if (GetBonusRewardType() != BonusType::Ingredient)
        return false;
    return !_outcome->itemsFromMbox || _outcome->itemsFromMbox->Count() == 0;
}

// A failure with 2 tries left goes to _onRetry; a failure with 0 left, or a success with any
// count, goes to _onEscape.
void ResultViewModel::Confirm() {
    if (_outcome->isExecutionSuccess || _triesRemaining->get_value() == 0)
        _onEscape->Invoke();
    else
        _onRetry->Invoke();
}

void RegisterResultViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IResultViewModel>(image, kExecutionNamespace);
    ferrox::RegisterClass<ResultViewModel>(image, kExecutionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
