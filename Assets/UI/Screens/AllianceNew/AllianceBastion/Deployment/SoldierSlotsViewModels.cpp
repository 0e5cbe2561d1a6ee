/*
 * Builds the soldier places of a structure and keeps each place's values current. SlotIds turns
 * the structure's soldiers and cap into a list of player ids, in which a null stands for an empty
 * place; StructureSlotsListViewModel feeds that list to a cached collection, which makes one slot
 * view model per id. List and slots each subscribe to the bastion event and, when it fires,
 * replace their stored record before signalling. The slots also listen for roster syncs, and
 * everything subscribed in New is removed in OnDestroyed.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using DeploySlotRef = ferrox::Ref<SoldierDeploymentSlotViewModel>;
using SlotsListRef = ferrox::Ref<StructureSlotsListViewModel>;
using IdsList = System::Collections::Generic::List<ferrox::StringRef>;

namespace {

// Turns a null reference into a blank string, so the slot's text and icon readers do not return
// null.
ferrox::StringRef SlotText(const ferrox::StringRef& s) {
    return s ? s : ferrox::NewString("");
}

bool SameSlotId(ferrox::StringRef a, ferrox::StringRef b) {
    // Handles null before the texts are compared, because View() needs a real string. Two nulls
    // are equal, so empty places match each other; a null never equals an id.
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}

// Remover for the slot collection; it accepts null because the slot comes from an outside factory.
void DestroyDeploySlot(ferrox::Ref<ISoldierDeploymentSlotViewModel> slot) {
    if (slot)
        slot->Destroy();
}

} // namespace

std::vector<ferrox::StringRef> SlotIds(System::Object* warfareDigest,
                                       const ferrox::StringRef& structureId) {
    std::vector<ferrox::StringRef> ids;
    IWarfareDigest& digest = WarDigestOf(warfareDigest);
    W::IWarfareInfo* info = digest.GetInfo();
    // No valid bastion or no warfare info gives an empty list, so no places at all rather than
    // empty ones.
    if (!digest.HasValidBastion(false) || !info)
        return ids;
    auto record = info->GetStructureInfo(false, structureId);
    // An unknown structure and the headquarters both end here with no places, whatever their cap
    // says.
    if (!record || record->structureCategory == W::StructureCategory::HQ)
        return ids;
    auto soldiers = info->GetSoldierIds(false, structureId);
    // The null test sits in the loop condition, so a missing soldier list counts as nobody posted
    // and the padding below still runs.
    for (std::int32_t i = 0; soldiers && i < soldiers->Count(); ++i)
        ids.push_back((*soldiers)[i]);
    // Pads up to the cap and never cuts. With a cap of 5 and 2 soldiers, three nulls are added;
    // with a cap of 2 and 3 soldiers, the loop does not run and all 3 stay. The size is cast to a
    // signed type to match the cap in the comparison.
    while (static_cast<std::int32_t>(ids.size()) < record->soldiersCap)
        ids.push_back(nullptr);
    return ids;
}

// ---- a slot ---------------------------------------------------------------------------------

DeploySlotRef
SoldierDeploymentSlotViewModel::New(ferrox::Ref<System::Object> playInfo,
                                    ferrox::StringRef structureId, ferrox::StringRef playerId,
                                    ferrox::Ref<System::Object> warfareDigest,
                                    ferrox::Ref<AllianceBastion::AssignSoldier> assignSoldier,
                                    ferrox::Ref<AllianceBastion::AssignKeycard> assignKeycard) {
    // Checked before anything is created or subscribed, so a throw leaves nothing to undo. The
    // readers below depend on it: they use the result of PlayRulesOf without testing it again.
    if (!PlayRulesOf(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    DeploySlotRef vm = ferrox::New<SoldierDeploymentSlotViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_structureId = std::move(structureId);
    vm->_playerId = std::move(playerId);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_assignSoldier = std::move(assignSoldier);
    vm->_assignKeycard = std::move(assignKeycard);
    // Read from the field, as the parameter has been moved from.
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    vm->_playerDigest = digest.GetPlayerAllianceDigest();
    digest.add_OnBastionChanged(
        WarDigestEvent::Create<&SoldierDeploymentSlotViewModel::HandleOnBastionChanged>(vm));
    // A digest that is null or of another type simply brings no roster events; OnDestroyed repeats
    // the cast for the same reason.
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnRosterSynced(
            System::Action<>::Create<&SoldierDeploymentSlotViewModel::HandleOnRosterSynced>(vm));
    // Loads the soldier once by hand, since the subscription reports only later changes.
    vm->HandleOnBastionChanged();
    return vm;
}

void SoldierDeploymentSlotViewModel::OnDestroyed() {
    // Keeps the slot referenced during teardown and gives the removed delegates the same target
    // that New used.
    DeploySlotRef keep(this);
    WarDigestOf(_warfareDigest.Get())
        .remove_OnBastionChanged(
            WarDigestEvent::Create<&SoldierDeploymentSlotViewModel::HandleOnBastionChanged>(keep));
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnRosterSynced(
            System::Action<>::Create<&SoldierDeploymentSlotViewModel::HandleOnRosterSynced>(keep));
    BaseViewModel::OnDestroyed();
}

void SoldierDeploymentSlotViewModel::HandleOnBastionChanged() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    // An empty place has a null `_playerId` and skips the lookup. A slot whose soldier is no
    // longer found also gets a null record, so it reads as empty even though it still has its id.
    // The record is replaced before the signal so that readers see the new one.
    _soldierInfo =
        info && _playerId ? info->GetSoldier(false, _structureId, _playerId) : SoldierInfoRef();
    SignalStuffThatChanged();
}

ferrox::StringRef SoldierDeploymentSlotViewModel::ReadPlayerIcon() {
    // A missing soldier, a null leader id and an empty leader id all lead to a blank icon, and the
    // reference lookup is not attempted.
    if (!_soldierInfo || !_soldierInfo->teamLeaderRefId ||
        _soldierInfo->teamLeaderRefId->View().empty())
        return SlotText(nullptr);
    auto* reference = PlayRulesOf(_playInfo.Get())->GetReference();
    auto agent = reference ? reference->Find<Tarnwick::Game::Model::Reference::Agents::AgentRef>(
                                 _soldierInfo->teamLeaderRefId)
                           : nullptr;
    // An id without a matching agent, or missing reference data, falls back to blank as well.
    return SlotText(agent ? agent->icon : nullptr);
}
ferrox::StringRef SoldierDeploymentSlotViewModel::ReadPlayerName() {
    return _soldierInfo ? SlotText(PlayerText(_soldierInfo->name)) : SlotText(nullptr);
}
ferrox::StringRef SoldierDeploymentSlotViewModel::ReadPlayerClassIcon() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    if (!_soldierInfo || !info)
        return SlotText(nullptr);
    // The class is not in the soldier record: it is asked for by the record's player id, through
    // warfare info fetched anew on each read.
    auto playerClass = info->GetOurSoldierPlayerClass(_soldierInfo->playerId);
    return SlotText(playerClass ? playerClass->icon : nullptr);
}
std::int32_t SoldierDeploymentSlotViewModel::ReadPlayerLevel() {
    return _soldierInfo ? _soldierInfo->playerLevel : 1;
}
ferrox::StringRef SoldierDeploymentSlotViewModel::ReadPlayerBattleRankIcon() {
    if (!_soldierInfo)
        return SlotText(nullptr);
    auto rank =
        PlayRulesOf(_playInfo.Get())->GetInfluenceRankByRank(_soldierInfo->playerBattleRank);
    return SlotText(rank ? rank->icon : nullptr);
}
std::int32_t SoldierDeploymentSlotViewModel::ReadPlayerTrainingLevel() {
    // A stored level of -1 is shown as 0, the same as an empty place. Other values pass through
    // unchanged.
    if (!_soldierInfo || _soldierInfo->teamLeaderTrainingLevel == -1)
        return 0;
    return _soldierInfo->teamLeaderTrainingLevel;
}
bool SoldierDeploymentSlotViewModel::ReadIsKeycardAssigned() {
    return _soldierInfo && _soldierInfo->keycard;
}
bool SoldierDeploymentSlotViewModel::ReadCanAssignKeycard() {
    AllianceSide own = OwnSide(_playerDigest.Get());
    // The permission belongs to the player looking at the screen, not to the soldier in the slot,
    // so `_soldierInfo` plays no part. Without a valid alliance side it is refused.
    if (!own.valid)
        return false;
    ferrox::Ref<Tarnwick::Game::Model::Alliances::State::AllyState> ally;
    // First choice is the player entry that the digest itself offers; the cast gives null if the
    // digest does not support it.
    if (auto* player = dynamic_cast<Services::IPlayerAllianceDigest*>(_playerDigest.Get()))
        ally = player->GetPlayer();
    // Fallback: look the player up in the alliance by own id. It runs only when the first way gave
    // nothing, and an absent id leaves `ally` null.
    if (!ally)
        if (ferrox::StringRef id = OwnPlayerId(WarDigestOf(_warfareDigest.Get())))
            ally = own.info->GetAllyState(id);
    // The null test must stay in front, as the eligibility check is given the raw pointer. Any
    // result other than Passed means no.
    return ally && own.info->IsAllyEligibleToAssignKeycard(ally.Get()) == ValidationResult::Passed;
}
bool SoldierDeploymentSlotViewModel::ReadIsButtonsEnabled() {
    auto* rules = PlayRulesOf(_playInfo.Get());
    // One exclusion for the slot buttons is enough to disable them.
    return !rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
        return e.element == UIElement::SoldierDeployButtons;
    });
}
bool SoldierDeploymentSlotViewModel::ReadIsAssignCardButtonEnabled() {
    // The keycard button follows the general buttons but can be released on its own. With the
    // disabling exclusion alone the result is false; with an enabling exclusion for
    // AssignKeycardButton as well, it is true. While the buttons are enabled, the second lookup is
    // skipped.
    if (ReadIsButtonsEnabled())
        return true;
    return PlayRulesOf(_playInfo.Get())
        ->GetExclusions()
        ->Has<Ex::UI_EnableElement>([](const Ex::UI_EnableElement& e) {
            return e.element == UIElement::AssignKeycardButton;
        });
}
std::int32_t SoldierDeploymentSlotViewModel::ReadPower() {
    return _soldierInfo ? _soldierInfo->currentHp : 0;
}
std::int32_t SoldierDeploymentSlotViewModel::ReadPowerMax() {
    // The maximum falls back to 1 while ReadPower falls back to 0, so an empty place reads 0 of 1
    // and a ratio of the two has no zero divisor.
    return _soldierInfo ? _soldierInfo->maxHp : 1;
}

// Makes one cached accessor per value, bound to a Read method of this slot. A new value needs a
// reader, a line below, and declarations in the header.
#define VORN_DEPLOY_SLOT_VALUE(Member_, Type_, Reader_)                                            \
    Readable<Type_> SoldierDeploymentSlotViewModel::Member_() {                                    \
        return Cache<Type_>(System::Func<Type_>::Create<&SoldierDeploymentSlotViewModel::Reader_>( \
            DeploySlotRef(this)));                                                                 \
    }
VORN_DEPLOY_SLOT_VALUE(isEmpty, bool, ReadIsEmpty)
VORN_DEPLOY_SLOT_VALUE(playerIcon, ferrox::StringRef, ReadPlayerIcon)
VORN_DEPLOY_SLOT_VALUE(playerName, ferrox::StringRef, ReadPlayerName)
VORN_DEPLOY_SLOT_VALUE(playerClassIcon, ferrox::StringRef, ReadPlayerClassIcon)
VORN_DEPLOY_SLOT_VALUE(playerLevel, std::int32_t, ReadPlayerLevel)
VORN_DEPLOY_SLOT_VALUE(playerBattleRankIcon, ferrox::StringRef, ReadPlayerBattleRankIcon)
VORN_DEPLOY_SLOT_VALUE(playerTrainingLevel, std::int32_t, ReadPlayerTrainingLevel)
VORN_DEPLOY_SLOT_VALUE(isKeycardAssigned, bool, ReadIsKeycardAssigned)
VORN_DEPLOY_SLOT_VALUE(canAssignKeycard, bool, ReadCanAssignKeycard)
VORN_DEPLOY_SLOT_VALUE(isButtonsEnabled, bool, ReadIsButtonsEnabled)
VORN_DEPLOY_SLOT_VALUE(isAssignCardButtonEnabled, bool, ReadIsAssignCardButtonEnabled)
VORN_DEPLOY_SLOT_VALUE(power, std::int32_t, ReadPower)
VORN_DEPLOY_SLOT_VALUE(powerMax, std::int32_t, ReadPowerMax)
#undef VORN_DEPLOY_SLOT_VALUE

void SoldierDeploymentSlotViewModel::AssignSoldier() {
    // An empty place passes a null player id, which is how the callback can tell it from an
    // occupied one. AssignKeycard passes the same pair.
    if (_assignSoldier)
        _assignSoldier->Invoke(_structureId, _playerId);
}
void SoldierDeploymentSlotViewModel::AssignKeycard() {
    if (_assignKeycard)
        _assignKeycard->Invoke(_structureId, _playerId);
}

// ---- the list -------------------------------------------------------------------------------

SlotsListRef
StructureSlotsListViewModel::New(ferrox::StringRef structureId,
                                 ferrox::Ref<System::Object> warfareDigest,
                                 ferrox::Ref<SoldierDeploymentSlotViewModelFactory> items) {
    // MakeSlot invokes the factory without a test, so a null one is refused here, before the
    // subscription is made.
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    SlotsListRef vm = ferrox::New<StructureSlotsListViewModel>();
    vm->_structureId = std::move(structureId);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_itemsFactory = std::move(items);
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    // The first record is stored without a signal, unlike in HandleBastionChanged. Missing info
    // leaves it null, and ReadSlotIds then returns an empty list.
    if (auto* info = digest.GetInfo())
        vm->_structureInfo = info->GetStructureInfo(false, vm->_structureId);
    digest.add_OnBastionChanged(
        WarDigestEvent::Create<&StructureSlotsListViewModel::HandleBastionChanged>(vm));
    return vm;
}

void StructureSlotsListViewModel::OnDestroyed() {
    SlotsListRef keep(this);
    WarDigestOf(_warfareDigest.Get())
        .remove_OnBastionChanged(
            WarDigestEvent::Create<&StructureSlotsListViewModel::HandleBastionChanged>(keep));
    BaseViewModel::OnDestroyed();
}

void StructureSlotsListViewModel::HandleBastionChanged() {
    auto* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    // A record that has disappeared is cleared, which makes the next ReadSlotIds return no places.
    _structureInfo = info ? info->GetStructureInfo(false, _structureId) : nullptr;
    SignalStuffThatChanged();
}

ferrox::Ref<IdsList> StructureSlotsListViewModel::ReadSlotIds() {
    auto list = ferrox::New<IdsList>();
    // The stored record is only a gate here; SlotIds reads cap and soldiers from the digest again.
    // The result is an empty list, not null, when there is nothing to show.
    if (!_structureInfo)
        return list;
    // The temporary vector lives until the loop ends, and nobody else uses it, so its ids can be
    // moved out.
    for (ferrox::StringRef& id : SlotIds(_warfareDigest.Get(), _structureId))
        list->Add(std::move(id));
    return list;
}

ferrox::Ref<ISoldierDeploymentSlotViewModel>
StructureSlotsListViewModel::MakeSlot(ferrox::StringRef playerId) {
    // A null id is passed on unchanged and produces an empty place.
    return _itemsFactory->Invoke(_structureId, std::move(playerId));
}

ferrox::Ref<SoldierSlotCollection> StructureSlotsListViewModel::items() {
    // The four delegates list the ids, compare them, make a slot for an id and destroy a slot. Ids
    // ["a", null, null] describe one occupied and two empty places, and SameSlotId treats the two
    // nulls as the same id.
    return CacheCollection<ferrox::StringRef, ferrox::Ref<ISoldierDeploymentSlotViewModel>>(
        SoldierSlotCollection::Query::Create<&StructureSlotsListViewModel::ReadSlotIds>(
            SlotsListRef(this)),
        SoldierSlotCollection::Comparer::Static(&SameSlotId),
        SoldierSlotCollection::Factory::Create<&StructureSlotsListViewModel::MakeSlot>(
            SlotsListRef(this)),
        SoldierSlotCollection::Remover::Static(&DestroyDeploySlot));
}

FERROX_DESCRIBE(ISoldierDeploymentSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(SoldierDeploymentSlotViewModel) {
    // Records the fields from the list that also declares them; the two methods have to be named
    // separately below.
    VORN_SOLDIERDEPLOYMENTSLOTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AssignSoldier);
    FERROX_METHOD(builder, AssignKeycard);
}
// Records fields only, as the list takes no commands of its own. The macro after it describes the
// slot factory delegate, which is registered below too.
FERROX_DESCRIBE(StructureSlotsListViewModel){VORN_STRUCTURESLOTSLISTVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(SoldierDeploymentSlotViewModelFactory)

    void RegisterSoldierSlotsClasses(ferrox::Image& image) {
    // One namespace string serves all the registrations, so the slot types, the list and the
    // factory delegate are filed together.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<ISoldierDeploymentSlotViewModel>(image, ns);
    ferrox::RegisterClass<SoldierDeploymentSlotViewModel>(image, ns);
    ferrox::RegisterClass<StructureSlotsListViewModel>(image, ns);
    ferrox::RegisterClass<SoldierDeploymentSlotViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
