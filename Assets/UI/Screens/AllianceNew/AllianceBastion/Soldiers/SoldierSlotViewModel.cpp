/*
 * Backs one candidate row: it finds where the soldier stands, offers the details as cached
 * readables and sends the order that puts the soldier into the dialog's structure.
 * HandleBastionChanged refreshes `_structure` and `_soldierInfo`, which most of the Read methods
 * draw on, and then signals the readables. PlaceHere blocks the screen while an order is out; an
 * answer, a command that ends without one, a failed send or the row's destruction lifts the block.
 * A passed answer first tells the dialog, then raises the game and tutorial events.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/SoldierSlotViewModel.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Localization::Strings;
using Tarnwick::Game::Model::Orders::ValidatedResponse;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Operators::IBastionOrders;
using Tarnwick::Game::Operators::ValidationAnswer;
using Tarnwick::Game::Operators::WarDigestEvent;
using CandidateRef = ferrox::Ref<SoldierSlotViewModel>;

namespace {

// Null and empty ids are treated alike, as no id.
bool Named(const ferrox::StringRef& s) {
    return s && !s->View().empty();
}

// Gives null when the digest is of another type or has no valid bastion, so callers need a single
// null check for both.
ferrox::Ref<Tarnwick::Game::Model::Alliances::Rules::AllianceRules>
CandidateAlliance(System::Object* playerDigest) {
    auto* own = dynamic_cast<Services::IWarAllianceDigest*>(playerDigest);
    return own && own->HasValidBastion() ? own->GetRules() : nullptr;
}

} // namespace

// The fields are set first, then the events are subscribed to, then the first state is read, so a
// handler cannot meet a half-filled row.
CandidateRef SoldierSlotViewModel::New(ferrox::StringRef potentialSoldierId,
                                       ferrox::StringRef currentSoldierId,
                                       ferrox::StringRef targetStructureId,
                                       ferrox::Ref<System::Object> warfareDigest,
                                       ferrox::Ref<System::Object> bastionOrders,
                                       ferrox::Ref<Common::EnableScreenCommand> enableScreen,
                                       ferrox::Ref<Common::MessageDialogCommand> messageDialog,
                                       ferrox::Ref<System::Object> exclusions,
                                       ferrox::Ref<System::Object> gameEvents) {
    // PlaceHere takes its screen block through this command, so a row without it is refused at
    // creation rather than at the first click.
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    CandidateRef vm = ferrox::New<SoldierSlotViewModel>();
    vm->_potentialSoldierId = std::move(potentialSoldierId);
    vm->_currentSoldierId = std::move(currentSoldierId);
    vm->_targetStructureId = std::move(targetStructureId);
    vm->_warfareDigest = std::move(warfareDigest);
    // Fetched once and kept, so that OnDestroyed unsubscribes from the same digest object that was
    // subscribed to below.
    vm->_playerDigest = WarDigestOf(vm->_warfareDigest.Get()).GetPlayerAllianceDigest();
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_messageDialog = std::move(messageDialog);
    vm->_exclusions = std::move(exclusions);
    vm->_gameEvents = std::move(gameEvents);
    WarDigestOf(vm->_warfareDigest.Get())
        .add_OnBastionChanged(
            WarDigestEvent::Create<&SoldierSlotViewModel::HandleBastionChanged>(vm));
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnRosterSynced(
            System::Action<>::Create<&SoldierSlotViewModel::HandleRosterSynced>(vm));
    // Subscribing does not deliver the present state; without this call the row would have no
    // structure or soldier data until the next event.
    vm->HandleBastionChanged();
    return vm;
}

// The local reference keeps the row alive while its handlers are removed, since those may hold the
// last references to it. The flag is set first, so an answer that arrives later stops early in
// HandleAnswer.
void SoldierSlotViewModel::OnDestroyed() {
    CandidateRef keep(this);
    _destroyed = true;
    // A row that goes while its order is out never leaves the screen blocked.
    m_Block.Release();
    // The delegate is built anew, so removal relies on delegates being equal when target and
    // method match, not on being the same object.
    WarDigestOf(_warfareDigest.Get())
        .remove_OnBastionChanged(
            WarDigestEvent::Create<&SoldierSlotViewModel::HandleBastionChanged>(keep));
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnRosterSynced(
            System::Action<>::Create<&SoldierSlotViewModel::HandleRosterSynced>(keep));
    BaseViewModel::OnDestroyed();
}

// Combine accepts a null list, and removing the last handler leaves null again, which is why the
// event is checked before it is invoked.
void SoldierSlotViewModel::add_OnAssignComplete(ferrox::Ref<System::Action<>> handler) {
    OnAssignComplete = ferrox::corlib::Combine(OnAssignComplete, handler);
}
void SoldierSlotViewModel::remove_OnAssignComplete(ferrox::Ref<System::Action<>> handler) {
    OnAssignComplete = ferrox::corlib::Remove(OnAssignComplete, handler);
}

// Without a valid bastion it returns early: the last known values stay and nothing is signalled.
void SoldierSlotViewModel::HandleBastionChanged() {
    auto alliance = CandidateAlliance(_playerDigest.Get());
    if (!alliance)
        return;
    _structure =
        _potentialSoldierId ? alliance->GetStructureWithSoldier(_potentialSoldierId) : nullptr;
    // Soldier data is looked up only for someone found in a structure. Otherwise the info is empty
    // and the Read methods fall back to their defaults: an empty name, level 1, training level 0
    // and Common rarity.
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    _soldierInfo =
        _structure && info ? info->GetSoldier(false, _potentialSoldierId) : SoldierInfoRef();
    // Has to come last, since the readables are computed from the two fields set above.
    SignalStuffThatChanged();
}

// Gives the name of whatever structure holds the soldier, HQ included, and null when there is
// none. The alliance is fetched again because the bastion may have become invalid since
// `_structure` was stored.
ferrox::StringRef SoldierSlotViewModel::ReadCurrentPlacement() {
    if (!Named(_potentialSoldierId) || !_structure)
        return nullptr;
    auto alliance = CandidateAlliance(_playerDigest.Get());
    return alliance ? alliance->GetStructureFullName(_structure.Get()) : nullptr;
}
// Standing in an HQ structure counts as not assigned; a structure of any other category counts as
// assigned. A structure without its reference record gives false.
bool SoldierSlotViewModel::ReadIsPlayerAssigned() {
    return _structure && _structure->structureRef &&
           _structure->structureRef->category != W::StructureCategory::HQ;
}
ferrox::StringRef SoldierSlotViewModel::ReadPlayerName() {
    return _soldierInfo && _soldierInfo->name ? PlayerText(_soldierInfo->name)
                                              : ferrox::NewString("");
}
std::int32_t SoldierSlotViewModel::ReadPlayerLevel() {
    return _soldierInfo ? _soldierInfo->playerLevel : 1;
}

namespace {
// Used for absent icons so that the icon readables carry an empty string in that case, not null.
ferrox::StringRef Blank() {
    return ferrox::NewString("");
}
} // namespace

// The soldier's team leader in the reference (null without one).
static ferrox::Ref<Tarnwick::Game::Model::Reference::Agents::AgentRef>
TeamLeaderOf(System::Object* playInfo, const SoldierInfoRef& soldier) {
    // Each link is checked in turn: soldier, leader id, play rules, reference. A gap anywhere
    // gives null, so portrait, background and rarity share one fallback path.
    if (!soldier || !Named(soldier->teamLeaderRefId))
        return nullptr;
    auto* rules = PlayRulesOf(playInfo);
    auto* reference = rules ? rules->GetReference() : nullptr;
    return reference ? reference->Find<Tarnwick::Game::Model::Reference::Agents::AgentRef>(
                           soldier->teamLeaderRefId)
                     : nullptr;
}

// Unlike the portrait, the class comes from the warfare info by player id, not from the team
// leader's reference record.
ferrox::StringRef SoldierSlotViewModel::ReadPlayerClassIcon() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    if (!_soldierInfo || !info)
        return Blank();
    auto playerClass = info->GetOurSoldierPlayerClass(_soldierInfo->playerId);
    return playerClass && playerClass->icon ? playerClass->icon : Blank();
}
ferrox::StringRef SoldierSlotViewModel::ReadPlayerIcon() {
    auto agent = TeamLeaderOf(_exclusions.Get(), _soldierInfo);
    return agent && agent->icon ? agent->icon : Blank();
}
ferrox::StringRef SoldierSlotViewModel::ReadPlayerBackIcon() {
    auto agent = TeamLeaderOf(_exclusions.Get(), _soldierInfo);
    return agent && agent->backgroundImage ? agent->backgroundImage : Blank();
}
// The stored battle rank is a number that the play rules translate into a rank record; a number
// without a record gives a blank icon.
ferrox::StringRef SoldierSlotViewModel::ReadPlayerBattleRankIcon() {
    auto* rules = PlayRulesOf(_exclusions.Get());
    if (!_soldierInfo || !rules)
        return Blank();
    auto rank = rules->GetInfluenceRankByRank(_soldierInfo->playerBattleRank);
    return rank && rank->icon ? rank->icon : Blank();
}
// A stored -1 becomes 0, the same as no soldier data, and the row view hides the label for 0.
// Other values pass unchanged, so 4 stays 4.
std::int32_t SoldierSlotViewModel::ReadPlayerTrainingLevel() {
    if (!_soldierInfo || _soldierInfo->teamLeaderTrainingLevel == -1)
        return 0;
    return _soldierInfo->teamLeaderTrainingLevel;
}
Tarnwick::Game::Model::Enums::Rarity SoldierSlotViewModel::ReadRarity() {
    auto agent = TeamLeaderOf(_exclusions.Get(), _soldierInfo);
    return agent ? agent->rarity : Tarnwick::Game::Model::Enums::Rarity::Common;
}

// Builds a getter that hands Cache a delegate to the matching Read method. The delegate holds a
// reference to the row, so a readable still in use keeps its row alive. The four getters after the
// macro follow the same pattern by hand.
#define VORN_ROW_VALUE(Name_, Type_, Read_)                                                        \
    Readable<Type_> SoldierSlotViewModel::Name_() {                                                \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&SoldierSlotViewModel::Read_>(CandidateRef(this)));        \
    }
VORN_ROW_VALUE(playerClassIcon, ferrox::StringRef, ReadPlayerClassIcon)
VORN_ROW_VALUE(playerIcon, ferrox::StringRef, ReadPlayerIcon)
VORN_ROW_VALUE(playerBackIcon, ferrox::StringRef, ReadPlayerBackIcon)
VORN_ROW_VALUE(playerBattleRankIcon, ferrox::StringRef, ReadPlayerBattleRankIcon)
VORN_ROW_VALUE(playerTrainingLevel, std::int32_t, ReadPlayerTrainingLevel)
VORN_ROW_VALUE(rarity, Tarnwick::Game::Model::Enums::Rarity, ReadRarity)
#undef VORN_ROW_VALUE

Readable<ferrox::StringRef> SoldierSlotViewModel::currentPlacement() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&SoldierSlotViewModel::ReadCurrentPlacement>(
            CandidateRef(this)));
}
Readable<bool> SoldierSlotViewModel::isPlayerAssigned() {
    return Cache<bool>(System::Func<bool>::Create<&SoldierSlotViewModel::ReadIsPlayerAssigned>(
        CandidateRef(this)));
}
Readable<ferrox::StringRef> SoldierSlotViewModel::playerName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&SoldierSlotViewModel::ReadPlayerName>(
            CandidateRef(this)));
}
Readable<std::int32_t> SoldierSlotViewModel::playerLevel() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&SoldierSlotViewModel::ReadPlayerLevel>(
            CandidateRef(this)));
}

// Sends the assignment order and keeps the screen blocked until its outcome is known. The local
// reference protects the row in case a callback run during the call destroys it.
void SoldierSlotViewModel::PlaceHere() {
    CandidateRef keep(this);
    if (m_Block.IsHeld())
        return; // one order at a time
    // Taken before the order is sent, so that a callback arriving inside the call finds the block
    // held and can release it.
    m_Block = Common::ScreenBlock::Take(_enableScreenCommand);
    auto* orders = dynamic_cast<IBastionOrders*>(_bastionOrders.Get());
    ferrox::Ref<System::Object> sent;
    // A current soldier id that is empty is passed as null, so the orders see one form of no
    // occupant. Both callbacks hold the row, which therefore outlives the dialog if the answer is
    // slow.
    if (orders)
        sent = orders->SetupBastionSlotOrFail(
            _potentialSoldierId, Named(_currentSoldierId) ? _currentSoldierId : nullptr,
            _targetStructureId, ValidationAnswer::Create<&SoldierSlotViewModel::HandleAnswer>(keep),
            System::Action<>::Create<&SoldierSlotViewModel::HandleUnanswered>(keep));
    // Two cases end here: a command went out and a callback will lift the block, or a callback
    // already ran inside the call and released it. The second check prevents another error message
    // on top of the one that callback handled.
    if (sent || !m_Block.IsHeld())
        return;
    // Nothing went out (offline, or no alliance): no answer will lift the block.
    m_Block.Release();
    if (_messageDialog)
        _messageDialog->Invoke(Strings::GetString("IDS_ERROR"),
                               Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                                   ValidationResult::InvalidArgs),
                               System::Action<>::Static([] {}));
}

// Does nothing once HandleAnswer or OnDestroyed has released the block, so the player does not get
// a second message for the same order or one from a closed dialog.
void SoldierSlotViewModel::HandleUnanswered() {
    CandidateRef keep(this);
    // The order's command ended without an answer: none will lift the block.
    if (!m_Block.IsHeld())
        return;
    m_Block.Release();
    if (_messageDialog)
        _messageDialog->Invoke(Strings::GetString("IDS_ERROR"),
                               Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                                   ValidationResult::InvalidArgs),
                               System::Action<>::Static([] {}));
}

void SoldierSlotViewModel::HandleAnswer(ferrox::Ref<ValidatedResponse> answer) {
    // Kept alive through the handler: a passed order closes the dialog (destroying this row)
    // before the events below are raised.
    CandidateRef keep(this);
    // Released before any test, so every way out of this method leaves the screen usable.
    m_Block.Release();
    if (_destroyed)
        return;
    // A missing answer is reported as InvalidArgs and takes the failure path below.
    const ValidationResult result =
        answer ? answer->validationResult : ValidationResult::InvalidArgs;
    // The passed flag decides, not the result code; the code only selects the message.
    if (!answer || !answer->validationPassed) {
        if (!_messageDialog)
            return;
        // This refusal has a title and text of its own, which tell the player about the keycard
        // conflict in the row; other results go through the general converter.
        if (result == ValidationResult::StructureRowAlreadyHasKeycard)
            _messageDialog->Invoke(
                Strings::GetString("IDS_SOLDIER_ASSIGN_FAILED"),
                Strings::GetString(
                    "IDS_THERE_IS_ANOTHER_SOLDIER_WITH_KEYCARD_IN_THIS_ROW_OF_STRUCTURES"),
                System::Action<>::Static([] {}));
        else
            _messageDialog->Invoke(
                Strings::GetString("IDS_ERROR"),
                Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(result),
                System::Action<>::Static([] {}));
        return;
    }
    // Everything the later events need is copied out first, because OnAssignComplete can destroy
    // this row. `keep` preserves the object itself, while the copies make the events independent
    // of what destruction does to its fields.
    const ferrox::StringRef target = _targetStructureId;
    const ferrox::StringRef candidate = _potentialSoldierId;
    const bool cleared = Named(_currentSoldierId);
    const ferrox::Ref<System::Object> events = _gameEvents;
    const ferrox::Ref<System::Object> exclusions = _exclusions;
    if (auto complete = OnAssignComplete)
        complete->Invoke();
    if (auto* hub = dynamic_cast<Tarnwick::Services::Analytics::GameEvents*>(events.Get())) {
        // Replacing a soldier raises cleared and then occupied for the same structure; filling an
        // empty place raises only occupied.
        if (cleared && hub->OnSlotCleared)
            hub->OnSlotCleared->Invoke(target);
        if (hub->OnSlotOccupied)
            hub->OnSlotOccupied->Invoke(target);
    }
    // The tutorial's hook runs last and receives both the structure and the soldier. If the rules,
    // the exclusion or its handler is absent, it is skipped without a message.
    if (auto* rules = PlayRulesOf(exclusions.Get()))
        if (auto assigned = rules->GetExclusions()->Get<Ex::Game_OnSoldierAssignedToStructure>())
            if (assigned->onAssigned)
                assigned->onAssigned->Invoke(target, candidate);
}

FERROX_DESCRIBE(ISoldierSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// PlaceHere is recorded along with the fields, which makes it known to the runtime by name.
FERROX_DESCRIBE(SoldierSlotViewModel) {
    VORN_SOLDIERSLOTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, PlaceHere);
}

// Registers the abstract base first, then the class that derives from it.
void RegisterSoldierSlotClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ISoldierSlotViewModel>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<SoldierSlotViewModel>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
