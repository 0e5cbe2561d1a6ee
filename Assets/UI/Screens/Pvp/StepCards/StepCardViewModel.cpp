/*
 * Turns the last PvP outcome and the play rules into the values of a step card. Each public getter
 * hands Cache a delegate to its Read method, which goes back to the outcome or the rules whenever
 * it runs and keeps no copy. New subscribes HandleChanged to the rules' state change, which
 * signals the cached values; OnDestroyed takes the subscription off again and then notifies the
 * tutorial's exclusion for this screen, if there is one.
 */
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Enums::CoreStat;
using M::Rules::IPvpInfo;
using M::Rules::PlayRules;
using M::State::Pvp::WardogRole;
using M::Tutorial::Enums::UIScreen;
using CardRef = ferrox::Ref<StepCardViewModel>;

namespace {

// The rules are stored as a plain object, so they are cast at each use. Null and an object of
// another type end the same way, in a null reference error.
PlayRules& CardRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Raises when the info itself is missing or of another type, but the outcome it returns may be
// none, and the readers below handle that.
ferrox::Ref<M::State::Pvp::PvpMissionOutcome> LastOutcome(const ferrox::Ref<System::Object>& pvp) {
    auto* info = dynamic_cast<IPvpInfo*>(pvp.Get());
    if (!info)
        ferrox::RaiseNullReference();
    return info->GetLastOutcome();
}

// The attacker's side of the outcome; none when the outcome holds no change for it.
ferrox::Ref<M::State::Pvp::StateChanges>
AttackerChanges(const ferrox::Ref<M::State::Pvp::PvpMissionOutcome>& outcome) {
    // The key is asked for before the item is fetched, so a side without changes gives none
    // instead of a failed lookup.
    if (!outcome || !outcome->statChanges ||
        !outcome->statChanges->ContainsKey(WardogRole::Attacker))
        return nullptr;
    return outcome->statChanges->get_Item(WardogRole::Attacker);
}

// A missing change set, stat table or stat counts as 0, which the card then shows as "+0".
std::int32_t StatOf(const ferrox::Ref<M::State::Pvp::StateChanges>& changes, CoreStat stat) {
    if (!changes || !changes->stats || !changes->stats->ContainsKey(stat))
        return 0;
    return changes->stats->get_Item(stat);
}

} // namespace

// to_string already writes the minus of a negative number, so a sign is added by hand just in the
// other branch, which zero takes too.
std::string SignedFormat(std::int32_t value) {
    if (value < 0)
        return "[fe371b]" + std::to_string(value) + "[-]";
    return "+" + std::to_string(value);
}

FERROX_DESCRIBE(IStepCardViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(StepCardViewModel){VORN_PVPSTEPCARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// Both arguments are tested by cast before anything is created, so an object of the wrong type is
// reported as a null argument under its parameter's name.
CardRef StepCardViewModel::New(ferrox::Ref<System::Object> pvpInfo,
                               ferrox::Ref<System::Object> info) {
    if (!dynamic_cast<IPvpInfo*>(pvpInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("pvpInfo");
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    CardRef vm = ferrox::New<StepCardViewModel>();
    vm->_pvpInfo = std::move(pvpInfo);
    vm->_info = std::move(info);
    // Subscribed last, when both fields are set, so a change raised from here on finds a complete
    // view model.
    CardRules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&StepCardViewModel::HandleChanged>(vm));
    return vm;
}

// Holds a reference to itself for the length of the call, since dropping the handler may release
// another one. The rules are cast directly and not through CardRules, so a view model without
// rules is still destroyed without raising.
void StepCardViewModel::OnDestroyed() {
    CardRef keep(this);
    auto* rules = dynamic_cast<PlayRules*>(_info.Get());
    // The delegate is built anew from the same target and method as in New; removal relies on the
    // two comparing equal.
    if (rules)
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&StepCardViewModel::HandleChanged>(keep));
    IStepCardViewModel::OnDestroyed();
    if (!rules)
        return;
    // Looks for an exclusion that waits for this very screen; its callback is optional and runs
    // after the base class has finished its own clean-up.
    auto destroyed = rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
        [](const Ex::UI_OnScreenDestroyed& e) { return e.screen == UIScreen::PvpStepCard; });
    if (destroyed && destroyed->onDestroyed)
        destroyed->onDestroyed->Invoke(UIScreen::PvpStepCard);
}

// Writes one getter per line below. A further value needs its line here, a Read method, and
// declarations in both the interface and the class.
#define VORN_STEPCARD_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> StepCardViewModel::Getter_() {                                                 \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&StepCardViewModel::Reader_>(CardRef(this)));              \
    }
VORN_STEPCARD_CACHED(bool, isSuccess, ReadSuccess)
VORN_STEPCARD_CACHED(ferrox::StringRef, actionIcon, ReadActionIcon)
VORN_STEPCARD_CACHED(std::int32_t, moneyObtained, ReadMoney)
VORN_STEPCARD_CACHED(std::int32_t, influenceGained, ReadInfluence)
VORN_STEPCARD_CACHED(ferrox::StringRef, influenceIcon, ReadInfluenceIcon)
VORN_STEPCARD_CACHED(std::int32_t, xpGained, ReadXp)
VORN_STEPCARD_CACHED(std::int32_t, energyGained, ReadEnergy)
#undef VORN_STEPCARD_CACHED

bool StepCardViewModel::ReadSuccess() {
    // No outcome reads as not won, so the card shows its fail group.
    auto outcome = LastOutcome(_pvpInfo);
    return outcome && outcome->winner == WardogRole::Attacker;
}

// Asks ReadSuccess directly, so the picture is chosen from the outcome as it is now and does not
// depend on the cached isSuccess.
ferrox::StringRef StepCardViewModel::ReadActionIcon() {
    auto update = CardRules(_info).GetPvPStatusUpdate(ReadSuccess());
    return update ? update->icon : ferrox::StringRef();
}

std::int32_t StepCardViewModel::ReadMoney() {
    auto changes = AttackerChanges(LastOutcome(_pvpInfo));
    return changes ? changes->money : 0;
}

// Influence sits in the stat table under its own key, while money and XP are fields of the change
// set, hence the detour through StatOf.
std::int32_t StepCardViewModel::ReadInfluence() {
    return StatOf(AttackerChanges(LastOutcome(_pvpInfo)), CoreStat::Influence);
}

// The icon belongs to the rank the rules report at the time of reading, not to anything stored in
// the outcome.
ferrox::StringRef StepCardViewModel::ReadInfluenceIcon() {
    auto rank = CardRules(_info).GetCurrentInfluenceRankRef();
    return rank ? rank->icon : ferrox::StringRef();
}

std::int32_t StepCardViewModel::ReadXp() {
    auto changes = AttackerChanges(LastOutcome(_pvpInfo));
    return changes ? changes->xp : 0;
}

// Consumption is stored as a positive amount and turned round here: 15 consumed becomes -15, which
// SignedFormat writes as "[fe371b]-15[-]"; 0 stays 0 and gives "+0".
std::int32_t StepCardViewModel::ReadEnergy() {
    auto outcome = LastOutcome(_pvpInfo);
    return outcome ? -outcome->energyConsumed : 0;
}

// The interface is registered ahead of the class derived from it.
void RegisterStepCardViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IStepCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<StepCardViewModel>(image, kStepCardsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards
