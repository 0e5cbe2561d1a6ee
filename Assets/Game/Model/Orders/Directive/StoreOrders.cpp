#include "Game/Model/Orders/Directive/StoreOrders.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Orders/Directive/OrderChecks.h"
#include "Game/Model/Orders/Directive/RequireEntity.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <utility>

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
using Enums::CoreStat;
using Enums::Resource;
using Terms::ValidationResult;

VORN_ORDER_ARGS_DESCRIBE_ONLY(BuyStoreItemOrder, VORN_BUYSTOREITEMORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(UseStoreItemOrder, VORN_USESTOREITEMORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseResourcesForHCOrder, VORN_PURCHASERESOURCESFORHCORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(OpenMysteryBoxOrder, VORN_MYSTERYBOXORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PurchaseAndOpenMysteryBoxOrder, VORN_MYSTERYBOXORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(GainPvpEnergyOrder, VORN_GAINPVPENERGYORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ExchangePvpSlotsOrder, VORN_EXCHANGEPVPSLOTSORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(StartPveMissionOrder, VORN_STARTPVEMISSIONORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ResumePveMissionOrder, VORN_RESUMEPVEMISSIONORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(MakePveChoiceOrder, VORN_MAKEPVECHOICEORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(PerformPveTapOrder, VORN_PERFORMPVETAPORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SetNextTutorialStepOrder, VORN_SETNEXTTUTORIALSTEPORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ChangeMottoOrder, VORN_CHANGEMOTTOORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ChangeNicknameOrder, VORN_CHANGENICKNAMEORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(SetFactionOrder, VORN_SETFACTIONORDER_ARGS)
VORN_ORDER_ARGS_DESCRIBE(ClaimObjectiveRewardOrder, VORN_CLAIMOBJECTIVEREWARDORDER_ARGS)
VORN_ORDER_NOARGS_DESCRIBE(ClaimSeasonsRewardsOrder)
VORN_ORDER_ARGS_DESCRIBE(CloseNotificationOrder, VORN_CLOSENOTIFICATIONORDER_ARGS)

using Checks::Answer;
using Checks::Lookup;
using Rules::PlayRules;

namespace {
// The most soft currency one purchase converts: the rules price it in 32-bit floats.
constexpr std::int32_t kMaxSoftCurrencyPurchase = 100000000;

// The most keys one mystery-box purchase opens: the largest of its offers.
std::int32_t MaxBoxCount(const R::Prizes::MysteryBoxRef& box) {
    return std::max({box.keysCount, box.keysCount3, box.keysCount10, 1});
}

// What buying `count` of the store item costs in hard currency, without overflow (-1 when it
// does not fit 32 bits): the rules' price of a mystery box, the item's price times the count
// for the rest.
std::int64_t StorePrice(R::Items::StoreItemRef& item, std::int32_t count) {
    if (auto* box = dynamic_cast<R::Prizes::MysteryBoxRef*>(&item)) {
        const bool sale = box->isOnSale;
        if (count == box->keysCount)
            return sale ? box->saleprice_HC : box->price_HC;
        if (count == box->keysCount3)
            return sale ? box->saleprice_HC3 : box->price_HC3;
        const std::int64_t ten = sale ? box->saleprice_HC10 : box->price_HC10;
        const std::int64_t price = count == box->keysCount10 ? ten : ten * count;
        return Checks::PriceFits(price) ? price : -1;
    }
    const std::int64_t price = static_cast<std::int64_t>(item.price_HC) * count;
    return Checks::PriceFits(price) ? price : -1;
}

// The player's state of the mission the id names, or none.
ferrox::Ref<State::Pve::PveMissionState> StartedMission(const PlayerOrder::States& states,
                                                        const ferrox::StringRef& missionId) {
    ferrox::Ref<R::Pve::PveMissionRef> mission =
        Lookup<R::Pve::PveMissionRef>(states.reference, missionId);
    return mission && states.player ? states.player->GetPveMissionState(mission.Get()) : nullptr;
}
} // namespace

void BuyStoreItemOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<Args>();
    args->itemCount = 1;
}

// An item the store holds; a count of at least 1, of exactly 1 for what is not a mystery box
// (the rules apply any other item once), and at most the box's largest offer; a price that fits
// 32 bits and that the player can pay, unless enough free boxes pay for a box.
bool BuyStoreItemOrder::Validate() {
    if (!states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    ferrox::Ref<R::Items::StoreItemRef> item =
        Lookup<R::Items::StoreItemRef>(states.reference, args->itemId);
    if (!item)
        return Answer(*this, ValidationResult::InvalidArgs);
    auto* box = dynamic_cast<R::Prizes::MysteryBoxRef*>(item.Get());
    if (!Checks::CountInRange(args->itemCount, box ? MaxBoxCount(*box) : 1))
        return Answer(*this, ValidationResult::InvalidArgs);
    if (args->canUseFree && box && states.player->GetFreeMboxCount() >= args->itemCount)
        return Answer(*this, ValidationResult::Passed);
    const std::int64_t price = StorePrice(*item, args->itemCount);
    if (price < 0 || !states.player->IsEnoughHC(static_cast<std::int32_t>(price)))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void BuyStoreItemOrder::Execute() {
    if (states.player)
        states.player->PurchaseAndUseInventoryItem(
            RequireEntity(Lookup<R::Items::StoreItemRef>(states.reference, args->itemId),
                          "BuyStoreItemOrder", "itemId"),
            args->itemCount, args->canUseFree);
    DirectiveOrder::Execute();
}

// Only an item the player holds.
bool UseStoreItemOrder::Validate() {
    ferrox::Ref<R::Items::StoreItemRef> item =
        Lookup<R::Items::StoreItemRef>(states.reference, args->itemId);
    if (!states.player || !item || states.player->GetInventoryItemCount(item.Get()) < 1)
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void UseStoreItemOrder::Execute() {
    if (states.player)
        states.player->UseStoreItem(
            RequireEntity(Lookup<R::Items::StoreItemRef>(states.reference, args->itemId),
                          "UseStoreItemOrder", "itemId"));
    DirectiveOrder::Execute();
}

// A Money amount of at least 1 and at most kMaxSoftCurrencyPurchase, at a positive price the
// player can pay. The other entries are not bought, so they are not checked. A map without a
// Money entry passes, so that Execute fails as it always has ("The method doesn't
// implemented"), before any change.
bool PurchaseResourcesForHCOrder::Validate() {
    if (!states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    if (!args->requiredResources || !args->requiredResources->ContainsKey(Resource::Money))
        return Answer(*this, ValidationResult::Passed);
    const std::int32_t amount = args->requiredResources->get_Item(Resource::Money);
    if (!Checks::CountInRange(amount, kMaxSoftCurrencyPurchase))
        return Answer(*this, ValidationResult::InvalidArgs);
    const std::int32_t price = states.player->GetHCPriceForSC(amount);
    if (price < 1 || !states.player->IsEnoughHC(price))
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void PurchaseResourcesForHCOrder::Execute() {
    if (!args->requiredResources || !args->requiredResources->ContainsKey(Resource::Money))
        Plexa::Exceptions::ThrowNotImplemented();
    if (states.player)
        states.player->PurchaseScForHc(args->requiredResources->get_Item(Resource::Money),
                                       args->sinkInfo);
    DirectiveOrder::Execute();
}

// The two mystery-box orders change nothing here; their id must still name a mystery box the
// player holds (to open) or can pay for at its smallest offer (to buy and open).
bool OpenMysteryBoxOrder::Validate() {
    ferrox::Ref<R::Prizes::MysteryBoxRef> box =
        Lookup<R::Prizes::MysteryBoxRef>(states.reference, args->itemId);
    return Answer(*this,
                  box && states.player && states.player->GetInventoryItemCount(box.Get()) >= 1
                      ? ValidationResult::Passed
                      : ValidationResult::InvalidArgs);
}
bool PurchaseAndOpenMysteryBoxOrder::Validate() {
    ferrox::Ref<R::Prizes::MysteryBoxRef> box =
        Lookup<R::Prizes::MysteryBoxRef>(states.reference, args->itemId);
    if (!box || !states.player)
        return Answer(*this, ValidationResult::InvalidArgs);
    const std::int64_t price = StorePrice(*box, std::max(box->keysCount, 1));
    return Answer(*this, price >= 0 && states.player->IsEnoughHC(static_cast<std::int32_t>(price))
                             ? ValidationResult::Passed
                             : ValidationResult::InvalidArgs);
}

void OpenMysteryBoxOrder::Execute() {}
void PurchaseAndOpenMysteryBoxOrder::Execute() {}

bool GainPvpEnergyOrder::Validate() {
    auto result = Result<DirectiveResponse>();
    bool ok = false;
    if (states.player && states.player->GetPlayState() && args->amount >= 1) {
        const std::int64_t max = states.player->GetEffectiveCoreMaxStat(CoreStat::EPvP);
        const std::int64_t cur = states.player->GetPlayState()->curStats->get_Item(CoreStat::EPvP);
        ok = args->amount <= max - cur;
    }
    result->validationResult = ok ? ValidationResult::Passed : ValidationResult::InvalidArgs;
    return ok;
}

void GainPvpEnergyOrder::Execute() {
    if (states.player)
        states.player->GrantStat(CoreStat::EPvP, args->amount);
    DirectiveOrder::Execute();
}

// Changes nothing but reports the resources; the role must still be one of the two and the
// slots two different places of the player's team.
bool ExchangePvpSlotsOrder::Validate() {
    ferrox::Ref<State::Teams::TeamPreset> team = states.player && states.player->GetPlayState()
                                                     ? states.player->GetActiveTeamPreset()
                                                     : nullptr;
    const std::int32_t slots = team && team->agentPassports ? team->agentPassports->Count() : 0;
    const bool ok = Checks::Defined(args->role) && args->slot1 >= 0 && args->slot2 >= 0 &&
                    args->slot1 < slots && args->slot2 < slots && args->slot1 != args->slot2;
    return Answer(*this, ok ? ValidationResult::Passed : ValidationResult::InvalidArgs);
}

void ExchangePvpSlotsOrder::Execute() {
    DirectiveOrder::Execute();
}

namespace {
// The player's state of the mission; a mission the player never started has none, and the
// rules would dereference it.
ferrox::Ref<State::Pve::PveMissionState> MissionState(const PlayerOrder::States& states,
                                                      const ferrox::StringRef& missionId,
                                                      const char* order) {
    ferrox::Ref<R::Pve::PveMissionRef> mission =
        Lookup<R::Pve::PveMissionRef>(states.reference, missionId);
    ferrox::Ref<State::Pve::PveMissionState> state =
        mission ? states.player->GetPveMissionState(mission.Get()) : nullptr;
    if (!state)
        Plexa::Exceptions::ThrowRuntime(std::string(order) + ": the player has no mission " +
                                        (missionId ? missionId->ToUtf8() : std::string("null")));
    return state;
}
} // namespace

// A mission the reference data holds, played by an agent the player owns.
bool StartPveMissionOrder::Validate() {
    if (!states.player || !Lookup<R::Pve::PveMissionRef>(states.reference, args->missionId))
        return Answer(*this, ValidationResult::InvalidArgs);
    if (args->agentId == Rules::PlayConst::EMPTY_PASSPORT ||
        !states.player->GetAgentState(args->agentId))
        return Answer(*this, ValidationResult::AgentNotAvailable);
    return Answer(*this, ValidationResult::Passed);
}

void StartPveMissionOrder::Execute() {
    if (states.player)
        states.player->StartPveMission(
            Lookup<R::Pve::PveMissionRef>(states.reference, args->missionId), args->agentId);
    DirectiveOrder::Execute();
}

// The three orders that carry on a mission need one the player has started.
bool ResumePveMissionOrder::Validate() {
    return Answer(*this, StartedMission(states, args->missionId) ? ValidationResult::Passed
                                                                 : ValidationResult::InvalidArgs);
}

bool MakePveChoiceOrder::Validate() {
    return Answer(*this, StartedMission(states, args->missionId) && args->choice
                             ? ValidationResult::Passed
                             : ValidationResult::InvalidArgs);
}

bool PerformPveTapOrder::Validate() {
    return Answer(*this, StartedMission(states, args->missionId) ? ValidationResult::Passed
                                                                 : ValidationResult::InvalidArgs);
}

void ResumePveMissionOrder::Execute() {
    if (states.player)
        states.player->ResumePveMission(
            MissionState(states, args->missionId, "ResumePveMissionOrder"));
    DirectiveOrder::Execute();
}

void MakePveChoiceOrder::Execute() {
    if (states.player)
        states.player->MakePveChoise(MissionState(states, args->missionId, "MakePveChoiceOrder"),
                                     args->choice);
    DirectiveOrder::Execute();
}

void PerformPveTapOrder::Execute() {
    if (states.player)
        states.player->PerformPveTap(MissionState(states, args->missionId, "PerformPveTapOrder"));
    DirectiveOrder::Execute();
}

namespace {
using Tutorial::Enums::TutorialStep;

// Whether the tutorial may move from `current` to `next`: forward, the same step set up again,
// or back to the restart point a step records before its own work (the resume of "Goals", the
// mission of "Pve2", the duel search, the facility upgrade) or the alliance chapter's fall-backs
// ("PreAllianceWarExplain" when a leader condition no longer holds, "PreAllianceWarExplainAttack"
// when a war starts or ends). Nothing leaves "Complete", and nothing goes back to "Undefined".
bool TutorialMoves(TutorialStep current, TutorialStep next) {
    if (next == TutorialStep::Undefined || current == TutorialStep::Complete)
        return false;
    if (next >= current)
        return true;
    using Step = TutorialStep;
    static constexpr std::pair<Step, Step> kRestarts[] = {
        {Step::GoalsRestart, Step::Goals},
        {Step::Pve2, Step::Goals2},
        // The second mission's end: its start recorded NavigateToPvp through Goals2.
        {Step::NavigateToPvp, Step::Goals2},
        {Step::PvpFindOpponent, Step::PvpFindOpponentRestart},
        {Step::BuildFacility, Step::NavigateToFacilities},
    };
    for (const auto& [from, to] : kRestarts)
        if (current == from && next == to)
            return true;
    const bool allianceChapter = current >= Step::AllianceBaseExplain;
    return allianceChapter &&
           (next == Step::PreAllianceWarExplain || next == Step::PreAllianceWarExplainAttack);
}
} // namespace

bool SetNextTutorialStepOrder::Validate() {
    if (!states.player || !Checks::Defined(args->step) || !states.player->GetPlayState() ||
        !states.player->GetTutorialState())
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, TutorialMoves(states.player->GetTutorialStep(), args->step)
                             ? ValidationResult::Passed
                             : ValidationResult::InvalidArgs);
}

void SetNextTutorialStepOrder::Execute() {
    if (states.player)
        states.player->SetTutorialStep(args->step);
    DirectiveOrder::Execute();
}

bool ChangeMottoOrder::Validate() {
    return Answer(*this, states.player && Checks::PlainText(args->motto, Checks::kMaxMottoLength)
                             ? ValidationResult::Passed
                             : ValidationResult::InvalidArgs);
}

// A nickname the rules accept (length, letters, digits and '_').
bool ChangeNicknameOrder::Validate() {
    return Answer(*this, states.player && states.player->ValidateNickname(args->nickname)
                             ? ValidationResult::Passed
                             : ValidationResult::InvalidArgs);
}

void ChangeMottoOrder::Execute() {
    if (states.player)
        states.player->ChangeMotto(args->motto);
    DirectiveOrder::Execute();
}

void ChangeNicknameOrder::Execute() {
    if (states.player)
        states.player->ChangeNickname(args->nickname);
    DirectiveOrder::Execute();
}

// A faction the reference data holds, only while no faction's term runs (CanSetCurrentFaction),
// and the faction's agent granted once: only with the player's first faction.
bool SetFactionOrder::Validate() {
    if (!states.player || !states.player->GetPlayState() || !args->faction)
        return Answer(*this, ValidationResult::InvalidArgs);
    if (!states.player->CanSetCurrentFaction())
        return Answer(*this, ValidationResult::InvalidArgs);
    if (args->grantAgent && states.player->GetActiveFaction())
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void SetFactionOrder::Execute() {
    if (states.player)
        states.player->SetCurrentFaction(args->faction, args->grantAgent);
    DirectiveOrder::Execute();
}

// An objective the reference data holds, whose reward is not claimed yet and which the player
// has completed.
bool ClaimObjectiveRewardOrder::Validate() {
    ferrox::Ref<R::Objectives::ObjectiveRef> objective =
        Lookup<R::Objectives::ObjectiveRef>(states.reference, args->objectiveId);
    if (!states.player || !objective || states.player->IsObjectiveRewardClaimed(objective.Get()))
        return Answer(*this, ValidationResult::InvalidArgs);
    ferrox::Ref<State::Objectives::ObjectiveState> current =
        states.player->GetObjectiveState(objective.Get());
    if (!current || !current->IsComplete())
        return Answer(*this, ValidationResult::InvalidArgs);
    return Answer(*this, ValidationResult::Passed);
}

void ClaimObjectiveRewardOrder::Execute() {
    if (states.player)
        states.player->ClaimObjectiveReward(
            Lookup<R::Objectives::ObjectiveRef>(states.reference, args->objectiveId).Get());
    DirectiveOrder::Execute();
}

void ClaimSeasonsRewardsOrder::Execute() {
    if (states.player)
        states.player->ClaimSeasonsRewards();
    DirectiveOrder::Execute();
}

// An id no pending notification has removes nothing, so any id is accepted.
bool CloseNotificationOrder::Validate() {
    return Answer(*this, states.player ? ValidationResult::Passed : ValidationResult::InvalidArgs);
}

void CloseNotificationOrder::Execute() {
    if (states.player && states.player->GetPlayState()) {
        auto& pending = states.player->GetPlayState()->pendingNotifications;
        if (pending) {
            const ferrox::StringRef id = args->notificationId;
            pending->RemoveAll([&](const ferrox::Ref<State::Notifications::Notification>& n) {
                ferrox::StringRef own = n ? n->GetId() : ferrox::StringRef();
                if (!own || !id)
                    return !own && !id;
                return own->ToUtf8() == id->ToUtf8();
            });
        }
    }
    DirectiveOrder::Execute();
}

void RegisterStoreOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, BuyStoreItemOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, UseStoreItemOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseResourcesForHCOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, OpenMysteryBoxOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PurchaseAndOpenMysteryBoxOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GainPvpEnergyOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ExchangePvpSlotsOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, StartPveMissionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ResumePveMissionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, MakePveChoiceOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, PerformPveTapOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SetNextTutorialStepOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ChangeMottoOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ChangeNicknameOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SetFactionOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, ClaimObjectiveRewardOrder)
    ferrox::RegisterClass<ClaimSeasonsRewardsOrder>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, CloseNotificationOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
