/*
 * Turns one soldier, the own player's class and the last hit into values that a view can bind. New
 * stores the inputs, subscribes to the bastion and roster events and reads the soldier once;
 * OnDestroyed removes the same subscriptions. A bastion change replaces _targetSoldierInfo, which
 * the soldier readers share, and then signals. A hit comes in through ShowAttackResult, which
 * fills _hit and raises the result flag until ResultAnimationFinished lowers it. The own player's
 * class is looked up through the digest on each read and is not kept in a field.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackSlotViewModel.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using SlotRef = ferrox::Ref<StructureAttackSlotViewModel>;

namespace {
// An empty string object, not a null reference, so a view that binds an icon or text gets a value
// even when there is nothing to show.
ferrox::StringRef SlotBlank() {
    return ferrox::NewString("");
}
} // namespace

// Inputs are moved into the fields first, then the handlers are attached, and the first soldier
// read comes last because it needs the digest, the side, the structure and the player id.
SlotRef StructureAttackSlotViewModel::New(ferrox::Ref<System::Object> playInfo, bool isOpponent,
                                          ferrox::StringRef structureId, ferrox::StringRef playerId,
                                          ferrox::Ref<System::Object> warfareDigest,
                                          ferrox::Ref<System::Object> bastionOrders,
                                          ferrox::Ref<System::Object> playerDigest) {
    // The test runs before the object exists and before any subscription, so a throw leaves no
    // handler behind.
    if (!PlayRulesOf(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    SlotRef vm = ferrox::New<StructureAttackSlotViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_isOpponent = isOpponent;
    vm->_structureId = std::move(structureId);
    vm->_playerId = std::move(playerId);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_playerDigest = std::move(playerDigest);
    // Created before the handlers are attached: showAttackResult() returns this holder directly
    // and ShowAttackResult dereferences it.
    vm->_showAttackResult = FlagHolder::New(false);
    // Uses the field and not the parameter, which has been moved from by now.
    WarDigestOf(vm->_warfareDigest.Get())
        .add_OnBastionChanged(
            WarDigestEvent::Create<&StructureAttackSlotViewModel::HandleBastionChanged>(vm));
    // The cast gives null when the object is missing or is no alliance digest. The slot then works
    // without roster signals, and OnDestroyed repeats the same test.
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnRosterSynced(
            System::Action<>::Create<&StructureAttackSlotViewModel::HandleRosterSynced>(vm));
    // Runs the event handler by hand so that the soldier is present before the first bastion
    // event.
    vm->HandleBastionChanged();
    return vm;
}

// Removal names the same methods and the same target as New. A handler added there needs its
// partner here, or the digest would go on calling a destroyed slot.
void StructureAttackSlotViewModel::OnDestroyed() {
    SlotRef keep(this);
    WarDigestOf(_warfareDigest.Get())
        .remove_OnBastionChanged(
            WarDigestEvent::Create<&StructureAttackSlotViewModel::HandleBastionChanged>(keep));
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnRosterSynced(
            System::Action<>::Create<&StructureAttackSlotViewModel::HandleRosterSynced>(keep));
    BaseViewModel::OnDestroyed();
}

void StructureAttackSlotViewModel::HandleBastionChanged() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    // The old soldier is replaced even when nothing is found, so a soldier that left the structure
    // becomes null and the readers fall back to their defaults. The signal follows the assignment
    // because the readers take their values from this field.
    _targetSoldierInfo =
        info ? info->GetSoldier(_isOpponent, _structureId, _playerId) : SoldierInfoRef();
    SignalStuffThatChanged();
}

ferrox::StringRef StructureAttackSlotViewModel::ReadPlayerIcon() {
    const auto& t = _targetSoldierInfo;
    // No soldier, no team leader id and an empty id all end in the blank icon, before the
    // reference data is asked.
    if (!t || !t->teamLeaderRefId || t->teamLeaderRefId->View().empty())
        return SlotBlank();
    auto* reference = PlayRulesOf(_playInfo.Get())->GetReference();
    auto agent = reference ? reference->Find<Tarnwick::Game::Model::Reference::Agents::AgentRef>(
                                 t->teamLeaderRefId)
                           : nullptr;
    // An agent that is not found and an agent without an icon give the same blank result.
    return agent && agent->icon ? agent->icon : SlotBlank();
}
ferrox::StringRef StructureAttackSlotViewModel::ReadPlayerName() {
    return _targetSoldierInfo && _targetSoldierInfo->name ? PlayerText(_targetSoldierInfo->name)
                                                          : SlotBlank();
}

namespace {
// The player's own soldier on the own side; null without war information.
SoldierInfoRef GetOurSoldierInfo(IWarfareDigest& digest) {
    // Without war information the player id is not looked up at all, so the null info is never
    // dereferenced in the return below.
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = info ? OwnPlayerId(digest) : ferrox::StringRef();
    return player ? info->GetSoldier(false, player) : SoldierInfoRef();
}

// Same lookup as GetOurSoldierInfo, but for the class. Null means no war information, no own
// player id or no class, and callers treat the three alike.
W::PlayerClassRefHandle GetOurPlayerClass(IWarfareDigest& digest) {
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = info ? OwnPlayerId(digest) : ferrox::StringRef();
    return player ? info->GetOurSoldierPlayerClass(player) : nullptr;
}

// The target's class as the player sees it, and whether it is confirmed.
std::pair<W::PlayerClassRefHandle, bool> GetVisiblePlayerClass(IWarfareDigest& digest,
                                                               const SoldierInfoRef& target) {
    W::IWarfareInfo* info = digest.GetInfo();
    if (!target || !info)
        return {nullptr, false};
    // The own soldier is an input because the class shown for a target depends on who is looking.
    // It can be null here, when the own player has no soldier.
    SoldierInfoRef own = GetOurSoldierInfo(digest);
    return info->GetTargetSoldierVisiblePlayerClass(own.Get(), target.Get());
}

// Attack abilities against an opponent, buff abilities for an ally.
bool HaveClassPowersForTarget(IWarfareDigest& digest, const SoldierInfoRef& target) {
    // A null target skips the lookup and leaves own null, so the single test below covers both a
    // missing target and a missing class.
    auto own = target ? GetOurPlayerClass(digest) : nullptr;
    if (!own)
        return false;
    // The side comes from the target itself. With no attack abilities and two buff abilities, an
    // ally gives true and an opponent gives false.
    const auto& powers = target->isOpponent ? own->attackAbilityRefs : own->buffAbilityRefs;
    return powers && powers->Count() != 0;
}
} // namespace

// The suffix tells a confirmed class from an assumed one: a class named Medic reads "Medic
// (CONFIRMED)" or just "Medic".
ferrox::StringRef StructureAttackSlotViewModel::ReadPlayerClass() {
    auto [playerClass, confirmed] =
        GetVisiblePlayerClass(WarDigestOf(_warfareDigest.Get()), _targetSoldierInfo);
    if (!playerClass)
        return ferrox::NewString("Undefined class");
    // A class without a name counts as empty text, so building the string does not touch a null
    // name.
    auto name = playerClass->get_name();
    return ferrox::NewString((name ? name->ToUtf8() : std::string()) +
                             (confirmed ? " (CONFIRMED)" : ""));
}
// The icon is the same for confirmed and unconfirmed classes; the flag is read only to unpack the
// pair.
ferrox::StringRef StructureAttackSlotViewModel::ReadPlayerClassIcon() {
    auto [playerClass, confirmed] =
        GetVisiblePlayerClass(WarDigestOf(_warfareDigest.Get()), _targetSoldierInfo);
    (void)confirmed;
    return playerClass && playerClass->icon ? playerClass->icon : SlotBlank();
}
// Level 1 stands in while there is no soldier.
std::int32_t StructureAttackSlotViewModel::ReadPlayerLevel() {
    return _targetSoldierInfo ? _targetSoldierInfo->playerLevel : 1;
}
ferrox::StringRef StructureAttackSlotViewModel::ReadPlayerBattleRankIcon() {
    if (!_targetSoldierInfo)
        return SlotBlank();
    auto rank =
        PlayRulesOf(_playInfo.Get())->GetInfluenceRankByRank(_targetSoldierInfo->playerBattleRank);
    return rank && rank->icon ? rank->icon : SlotBlank();
}
// Clamped at zero: a stored value of -12 after a heavy hit is shown as 0, and so is a missing
// soldier. The screen's CheckEnemiesAlive relies on a value above 0 meaning alive.
std::int32_t StructureAttackSlotViewModel::ReadPlayerHealth() {
    return _targetSoldierInfo && _targetSoldierInfo->currentHp > 0 ? _targetSoldierInfo->currentHp
                                                                   : 0;
}
// Without a soldier the pair reads 0 of 1, so a fraction built from it is 0 and not a division by
// zero.
std::int32_t StructureAttackSlotViewModel::ReadPlayerHealthMax() {
    return _targetSoldierInfo ? _targetSoldierInfo->maxHp : 1;
}
// The value -1 is a marker and not a level, so it becomes 0; a level of 3 passes through as 3.
std::int32_t StructureAttackSlotViewModel::ReadPlayerTrainingLevel() {
    if (!_targetSoldierInfo || _targetSoldierInfo->teamLeaderTrainingLevel == -1)
        return 0;
    return _targetSoldierInfo->teamLeaderTrainingLevel;
}
// A living opponent can always be attacked, even without class abilities. An ally needs at least
// one ability in the own class's buff list; whether it was purchased is checked by the screen's
// ReadCanAttack, not here.
bool StructureAttackSlotViewModel::ReadCanAttack() {
    if (!_targetSoldierInfo || _targetSoldierInfo->currentHp <= 0)
        return false;
    if (_isOpponent)
        return true;
    return HaveClassPowersForTarget(WarDigestOf(_warfareDigest.Get()), _targetSoldierInfo);
}
// Blank text means that no hit has been set, which differs from "FAIL", a hit the attacker lost.
ferrox::StringRef StructureAttackSlotViewModel::ReadAttackResult() {
    if (!_hit)
        return SlotBlank();
    return ferrox::NewString(_hit->attackerWin ? "SUCCESS" : "FAIL");
}
std::int32_t StructureAttackSlotViewModel::ReadAttackDamage() {
    return _hit ? _hit->damageDealt : 0;
}
std::int32_t StructureAttackSlotViewModel::ReadAttackHeal() {
    return _hit ? _hit->healthReceived : 0;
}
// The sign is turned so that the loss reads as a negative number: 30 damage received becomes -30.
std::int32_t StructureAttackSlotViewModel::ReadAttackPower() {
    return _hit ? -_hit->damageReceived : 0;
}
std::int32_t StructureAttackSlotViewModel::ReadAttackPoints() {
    return _hit ? _hit->pointsReceived : 0;
}

// Builds the accessor for one value: it wraps the reader in a Func bound to this slot and passes
// it to Cache. The type given must be the reader's return type, and the macro is undefined again
// after the list.
#define VORN_SLOT_VALUE(Member_, Type_, Reader_)                                                   \
    Readable<Type_> StructureAttackSlotViewModel::Member_() {                                      \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&StructureAttackSlotViewModel::Reader_>(SlotRef(this)));   \
    }
VORN_SLOT_VALUE(playerIcon, ferrox::StringRef, ReadPlayerIcon)
VORN_SLOT_VALUE(playerName, ferrox::StringRef, ReadPlayerName)
VORN_SLOT_VALUE(playerClass, ferrox::StringRef, ReadPlayerClass)
VORN_SLOT_VALUE(playerClassIcon, ferrox::StringRef, ReadPlayerClassIcon)
VORN_SLOT_VALUE(playerLevel, std::int32_t, ReadPlayerLevel)
VORN_SLOT_VALUE(playerBattleRankIcon, ferrox::StringRef, ReadPlayerBattleRankIcon)
VORN_SLOT_VALUE(playerHealth, std::int32_t, ReadPlayerHealth)
VORN_SLOT_VALUE(playerHealthMax, std::int32_t, ReadPlayerHealthMax)
VORN_SLOT_VALUE(playerTrainingLevel, std::int32_t, ReadPlayerTrainingLevel)
VORN_SLOT_VALUE(canAttack, bool, ReadCanAttack)
VORN_SLOT_VALUE(isOpponent, bool, ReadIsOpponent)
VORN_SLOT_VALUE(soldier, SoldierInfoRef, ReadSoldier)
VORN_SLOT_VALUE(attackResult, ferrox::StringRef, ReadAttackResult)
VORN_SLOT_VALUE(attackDamage, std::int32_t, ReadAttackDamage)
VORN_SLOT_VALUE(attackHeal, std::int32_t, ReadAttackHeal)
VORN_SLOT_VALUE(attackPower, std::int32_t, ReadAttackPower)
VORN_SLOT_VALUE(attackPoints, std::int32_t, ReadAttackPoints)
#undef VORN_SLOT_VALUE

void StructureAttackSlotViewModel::ShowAttackResult(HitResultRef result) {
    // Holds the slot through the signal and the flag change, since observers run during both.
    SlotRef keep(this);
    // The hit is stored and signalled before the flag goes up, so a view that starts its animation
    // on the flag finds the numbers of this hit and not those of the one before.
    _hit = std::move(result);
    SignalStuffThatChanged();
    _showAttackResult->set_value(true);
}

// Only the flag drops. _hit stays, so the result values remain readable until the next hit
// replaces them.
void StructureAttackSlotViewModel::ResultAnimationFinished() {
    _showAttackResult->set_value(false);
}

// Records the fields from the same list the header declares them with, so the two cannot drift
// apart. ResultAnimationFinished is recorded as a method too, while ShowAttackResult is called
// from C++.
FERROX_DESCRIBE(StructureAttackSlotViewModel) {
    VORN_STRUCTUREATTACKSLOTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ResultAnimationFinished);
}

void RegisterStructureAttackSlotViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<StructureAttackSlotViewModel>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
