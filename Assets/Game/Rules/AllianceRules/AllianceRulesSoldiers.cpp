// The soldiers and keycards family: soldier lookups, the snapshot of a player's fighting
// strength, placement (automatic, moves and swaps), keycards, and the checks the war orders run.
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceRulesHelpers.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Random.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

using namespace Helpers;

using Enums::CoreStat;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

namespace {
// A null structure, or one without a structureRef, counts as not being the headquarters, so
// callers can pass an unresolved structure.
bool IsHQ(W::StructureState* structure) {
    return structure && structure->structureRef &&
           structure->structureRef->category == W::StructureCategory::HQ;
}
ferrox::StringRef IdOrDash(R::PlayerClasses::PlayerClassRef* playerClass) {
    return playerClass ? playerClass->id : ferrox::NewString("-");
}
} // namespace

// Accepts a null structure and answers null, which lets callers pass the result of a failed
// structure lookup straight in.
ferrox::Ref<W::SoldierState> AllianceRules::GetSoldier(W::StructureState* structure,
                                                       const ferrox::StringRef& playerId) {
    if (!structure)
        return nullptr;
    for (const auto& soldier : *structure->soldiers)
        if (SameId(soldier->playerId, playerId))
            return soldier;
    return nullptr;
}

ferrox::Ref<W::SoldierState> AllianceRules::GetSoldier(const ferrox::StringRef& structureId,
                                                       const ferrox::StringRef& playerId) {
    return GetSoldier(GetStructure(structureId).Get(), playerId);
}

// Searches the whole bastion and stops at the first match. That is enough because
// PutSoldierIntoStructure and ReplaceSoldierInStructure take a soldier out of one structure when
// adding it to another.
ferrox::Ref<W::SoldierState> AllianceRules::GetSoldier(const ferrox::StringRef& playerId) {
    if (!S().bastion)
        return nullptr;
    for (const auto& structure : *S().bastion->structures)
        if (ferrox::Ref<W::SoldierState> soldier = GetSoldier(structure.Get(), playerId))
            return soldier;
    return nullptr;
}

bool AllianceRules::DoesStructureContainSoldier(const ferrox::StringRef& structureId,
                                                const ferrox::StringRef& playerId) {
    return GetSoldier(structureId, playerId) != nullptr;
}

// Overwrites the soldier's combat data with a fresh snapshot of the player. It does not touch
// playerId or hasKeycard: the caller sets the id beforehand, and the card is a matter of
// placement.
void AllianceRules::UpdateSoldierState(W::SoldierState* soldier, const ferrox::StringRef& nickname,
                                       PlayRules* playInfo) {
    // The soldier's effects are about to be replaced, so cached results based on the old ones are
    // dropped first.
    InvalidateEffectsCache();
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> playerClass = playInfo->GetActivePlayerClass();
    const std::int32_t hp = playInfo->GetEffectiveCoreMaxStat(CoreStat::HP);
    // The class scales the HP and then adds a flat amount: 1000 HP with a multiplier of 3 and an
    // addition of 500 gives 3500. Without an active class the plain HP is used.
    soldier->commonMaxHp =
        playerClass ? playerClass->aw_health_multiply * hp + playerClass->aw_health_add : hp;
    soldier->name = nickname;
    soldier->playerLevel = playInfo->GetPlayerLevel();
    soldier->playerBattleRank = playInfo->GetPlayerBattleRank();
    soldier->offence = playInfo->GetEffectiveCoreCurStat(CoreStat::Offense);
    soldier->defence = playInfo->GetEffectiveCoreCurStat(CoreStat::Defense);
    soldier->effects = playInfo->GetAllBakedAndPackedSoldierEffects();
    // The solo PvP gear's Offense and Defense boosts.
    soldier->gearOffence = playInfo->GetPvPGearOffence(Model::State::Pvp::PvpType::SOLO);
    soldier->gearDefence = playInfo->GetPvPGearDefence(Model::State::Pvp::PvpType::SOLO);
    using AgentTable = LinqDictionary<ferrox::Ref<R::Agents::AgentRef>, std::int32_t>;
    // The tables are built anew each time, so agents who have left the active team don't linger in
    // the snapshot.
    soldier->agentsOffence = AgentTable::New();
    soldier->agentsDefence = AgentTable::New();
    for (const std::int32_t passport : *playInfo->GetActiveTeamPreset()->agentPassports) {
        // An empty team slot has no agent behind it, so it must be skipped before the state is
        // looked up and dereferenced.
        if (passport == Model::Rules::PlayConst::EMPTY_PASSPORT)
            continue;
        ferrox::Ref<Model::State::Agents::AgentState> agent = playInfo->GetAgentState(passport);
        const auto stats = playInfo->GetAgentStats(agent.Get());
        soldier->agentsOffence->set_Item(agent->agentRef, stats->get_Item(CoreStat::Offense));
        soldier->agentsDefence->set_Item(agent->agentRef, stats->get_Item(CoreStat::Defense));
    }
    if (_logger) {
        _logger->Log("[AllianceRules] UpdateSoldierState(): reqNick:%s, SoldierId:%s",
                     playInfo->GetPlayerNickname(), soldier->playerId);
        _logger->Log("[AllianceRules] UpdateSoldierState(): coreMaxHP: %d", hp);
    }
    soldier->playerClass = playerClass;
    // Comes last so that the mask skill is worked out on the soldier as it has just been
    // refreshed, not on the previous snapshot.
    SetMaskClass(soldier, playerClass);
}

// From skill 2 upward the soldier shows a randomly drawn class; below that the mask is simply the
// real class. The draw takes a seed from _seed, and only in the first case.
void AllianceRules::SetMaskClass(W::SoldierState* soldier,
                                 const ferrox::Ref<R::PlayerClasses::PlayerClassRef>& playerClass) {
    const std::int32_t skill = GetEffectiveSoldierRubberMaskSkill(soldier);
    soldier->maskSkill = skill;
    if (skill >= 2) {
        const auto classes = AllOf<R::PlayerClasses::PlayerClassRef>();
        ferrox::Ref<Plexa::Random> random = Plexa::Random::New(_seed->NextSeed());
        const std::int32_t count = static_cast<std::int32_t>(classes.size());
        const std::int32_t n = random->Next(0, count - 1);
        // The entry after the n-th: the first class of the list is never drawn.
        const std::size_t index = static_cast<std::size_t>(n) + 1;
        // Because the index is one past the drawn number, it needs its own bound check: with five
        // classes, a drawn 4 would give index 5, and null is stored instead of reading past the
        // end.
        soldier->maskPlayerClass = index < classes.size() ? classes[index] : nullptr;
    } else {
        soldier->maskPlayerClass = playerClass;
    }
    if (_logger)
        _logger->Log(
            "[AllianceRules] SetMaskClass(): playerClass:%s, maskPlayerClass:%s maskSkill:%d",
            IdOrDash(playerClass.Get()), IdOrDash(soldier->maskPlayerClass.Get()), skill);
}

// Moves the player by deleting the old soldier record and creating a new one in the target
// structure. Capacity and the keycard limit of the column are not checked here.
void AllianceRules::PutSoldierIntoStructure(const ferrox::StringRef& playerId,
                                            const ferrox::StringRef& nickname, PlayRules* playInfo,
                                            W::StructureState* structure) {
    ferrox::Ref<W::StructureState> current = GetStructureWithSoldier(playerId);
    // Already in place, so nothing is done: neither the snapshot nor the keycard changes.
    if (current.Get() == structure)
        return;
    ferrox::Ref<W::SoldierState> old;
    if (current) {
        // The old record is kept in a local variable after its removal, because its keycard flag
        // is still needed at the end.
        old = GetSoldier(current.Get(), playerId);
        current->soldiers->Remove(old);
    }
    ferrox::Ref<W::SoldierState> soldier = ferrox::New<W::SoldierState>();
    soldier->playerId = playerId;
    structure->soldiers->Add(soldier);
    UpdateSoldierState(soldier.Get(), nickname, playInfo);
    // A keycard travels with its holder to the new structure, but is lost on the way into the
    // headquarters, where soldiers hold none. A player who had no soldier starts without a card.
    soldier->hasKeycard = old && !IsHQ(structure) ? old->hasKeycard : false;
}

// Spreads soldiers out before doubling up: first an empty structure, then one with room, and last
// the headquarters. With counts of 2, 0 and 1, the second structure is chosen even if the first
// still has room.
void AllianceRules::AddSoldierToFreeStructureSlot(const ferrox::StringRef& playerId,
                                                  const ferrox::StringRef& nickname,
                                                  PlayRules* playInfo) {
    if (!S().bastion)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: the alliance has no bastion");
    std::vector<ferrox::Ref<W::StructureState>> candidates;
    // The headquarters is left out of both searches so that it is used only when everything else
    // is full.
    for (const auto& structure : *S().bastion->structures)
        if (!IsHQ(structure.Get()))
            candidates.push_back(structure);
    for (const auto& structure : candidates)
        if (structure->soldiers->Count() == 0)
            return PutSoldierIntoStructure(playerId, nickname, playInfo, structure.Get());
    for (const auto& structure : candidates)
        if (structure->soldiers->Count() < GetEffectiveStructureSolidersCap(structure.Get()))
            return PutSoldierIntoStructure(playerId, nickname, playInfo, structure.Get());
    ferrox::Ref<W::StructureState> hq = GetHQ();
    if (!hq)
        ferrox::Throw<System::NullReferenceException>(
            "AllianceRules: the bastion has no headquarters");
    // No capacity check here: the headquarters takes whoever is left over, so every player gets a
    // place.
    PutSoldierIntoStructure(playerId, nickname, playInfo, hq.Get());
}

// Moves one ally into a structure and, if a target ally stands there, moves that one to the place
// left behind. It does no capacity or permission checks; IsAllyEligibleToBePutIntoStructure covers
// the capacity and keycard rules.
void AllianceRules::ReplaceSoldierInStructure(IAllyInfo* replacementAlly, IAllyInfo* targetAlly,
                                              PlayRules* replacementPlayInfo,
                                              PlayRules* targetPlayInfo,
                                              const ferrox::StringRef& structureId) {
    if (!replacementAlly)
        return;
    ferrox::Ref<W::StructureState> target = GetStructure(structureId);
    ferrox::Ref<W::StructureState> from = GetStructureWithSoldier(replacementAlly->GetPlayerId());
    if (!from)
        return;
    ferrox::Ref<W::SoldierState> a = GetSoldier(from.Get(), replacementAlly->GetPlayerId());
    ferrox::Ref<W::SoldierState> b =
        targetAlly ? GetSoldier(target.Get(), targetAlly->GetPlayerId()) : nullptr;
    if (!a || !target)
        return;
    // Trading the flags before the soldiers change places keeps each card with its structure. If
    // the incoming soldier has a card and the target has none, the target soldier takes over the
    // card and ends up in the structure that had it. For the headquarters there is no trade, since
    // no card may stay there.
    if (b && !IsHQ(target.Get()))
        std::swap(a->hasKeycard, b->hasKeycard);
    // Within one structure there is nobody to move, so only the snapshots are refreshed further
    // down.
    if (target.Get() != from.Get()) {
        from->soldiers->Remove(a);
        target->soldiers->Add(a);
        if (IsHQ(target.Get()))
            a->hasKeycard = false;
        if (b) {
            target->soldiers->Remove(b);
            from->soldiers->Add(b);
            // The same rule in the other direction: whoever is sent to the headquarters gives up
            // the card.
            if (IsHQ(from.Get()))
                b->hasKeycard = false;
        }
    }
    UpdateSoldierState(a.Get(), replacementAlly->GetNickname(), replacementPlayInfo);
    if (b)
        UpdateSoldierState(b.Get(), targetAlly->GetNickname(), targetPlayInfo);
}

ValidationResult
AllianceRules::IsAllyEligibleToBePutIntoStructure(IAllyInfo* replacement, IAllyInfo* target,
                                                  const ferrox::StringRef& structureId) {
    if (!replacement)
        return ValidationResult::TargetIsNotInAlliance;
    ferrox::Ref<W::StructureState> structure = GetStructure(structureId);
    if (!structure)
        return ValidationResult::InvalidStructureId;
    // Capacity matters only without a target ally. A swap takes one soldier out for the one it
    // puts in, so a full structure can still take part.
    if (!target &&
        structure->soldiers->Count() >= GetEffectiveStructureSolidersCap(structure.Get()))
        return ValidationResult::StructureSoldiersCapReached;
    ferrox::Ref<W::StructureState> current = GetStructureWithSoldier(replacement->GetPlayerId());
    ferrox::Ref<W::SoldierState> soldier = GetSoldier(current.Get(), replacement->GetPlayerId());
    // A player who isn't placed anywhere yet has no keycard that could break the column rule.
    if (!soldier)
        return ValidationResult::Passed;
    // The same posX means the same column, so the move can't change how many cards that column
    // holds.
    if (current->posX == structure->posX)
        return ValidationResult::Passed;
    const bool partner = target && GetSoldier(target->GetPlayerId());
    // Only a one-way move can bring a second card into a column; in a swap
    // ReplaceSoldierInStructure trades the cards as well. The result says row, but the rule it
    // reports is about columns.
    if (soldier->hasKeycard && !partner && StructureColHasKeycard(structure.Get()))
        return ValidationResult::StructureRowAlreadyHasKeycard;
    return ValidationResult::Passed;
}

// The shared part of the rank checks: a missing requester has its own result, while a rank without
// the permission gets the refusal the caller chose.
ValidationResult AllianceRules::RankCheck(IAllyInfo* requester, AllyPermission permission,
                                          ValidationResult refusal) {
    if (!requester)
        return ValidationResult::RequesterIsNotInAlliance;
    return RankHavePermission(requester->GetRank(), permission) ? ValidationResult::Passed
                                                                : refusal;
}

ValidationResult AllianceRules::IsAllyEligibleToAssignSoldierSlot(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::AssignSoldierSlot,
                     ValidationResult::RankDoesntHavePermissionToAssignSoldierSlot);
}

ValidationResult AllianceRules::IsAllyEligibleToAssignKeycard(IAllyInfo* requester) {
    return RankCheck(requester, AllyPermission::AssignKeycard,
                     ValidationResult::RankDoesntHavePermissionToAssignKeycard);
}

// The headquarters never counts as having a card, whatever the flags of its soldiers say.
bool AllianceRules::StructureHasKeyCard(W::StructureState* structure) {
    if (IsHQ(structure))
        return false;
    for (const auto& soldier : *structure->soldiers)
        if (soldier->hasKeycard)
            return true;
    return false;
}

// True if some structure in the same column holds a card. For the headquarters it is false, so
// moves there are never refused on account of the column.
bool AllianceRules::StructureColHasKeycard(W::StructureState* structure) {
    if (IsHQ(structure) || !S().bastion)
        return false;
    for (const auto& other : *S().bastion->structures)
        if (SameColStructures(other.Get(), structure) && StructureHasKeyCard(other.Get()))
            return true;
    return false;
}

// Checks only, without changing anything. A named previous holder makes it a transfer, which
// leaves the total as it is; without one a new card is handed out, and the overall cap applies
// too.
ValidationResult
AllianceRules::CanKeycardBeAssignedToPlayer(const ferrox::StringRef& playerHolderId,
                                            const ferrox::StringRef& previousHolderId) {
    if (!S().bastion)
        return ValidationResult::BastionNotFound;
    const bool hasPrevious = !IsEmpty(previousHolderId);
    if (hasPrevious && !GetSoldier(previousHolderId))
        return ValidationResult::CardHolderNotFound;
    ferrox::Ref<W::SoldierState> holder = GetSoldier(playerHolderId);
    if (!holder)
        ferrox::Throw<System::NullReferenceException>(
            "AllianceRules: the new holder has no soldier");
    // The player already has a card, so nothing would be added to the column or to the total.
    if (holder->hasKeycard)
        return ValidationResult::Passed;
    ferrox::Ref<W::StructureState> holderStructure = GetStructureWithSoldier(playerHolderId);
    if (hasPrevious) {
        ferrox::Ref<W::StructureState> previousStructure =
            GetStructureWithSoldier(previousHolderId);
        // Within one column the card only changes hands. That column does have a card, the one
        // being passed on, so testing it for a card would wrongly refuse the transfer.
        if (SameColStructures(holderStructure.Get(), previousStructure.Get()))
            return ValidationResult::Passed;
        return StructureColHasKeycard(holderStructure.Get())
                   ? ValidationResult::StructureRowAlreadyHasKeycard
                   : ValidationResult::Passed;
    }
    if (StructureColHasKeycard(holderStructure.Get()))
        return ValidationResult::StructureRowAlreadyHasKeycard;
    // The cap is the number of cards allowed at once: with a cap of 5, a fifth card may be handed
    // out when 4 are in use, but not a sixth.
    if (GetKeycardCount() >= Cfg().aw_keycard_cap)
        return ValidationResult::KeycardsCapReached;
    return ValidationResult::Passed;
}

// Carries out the assignment without testing the column or the cap; those rules live in
// CanKeycardBeAssignedToPlayer. It answers Passed or throws when a soldier is missing.
ValidationResult AllianceRules::AssignKeycardToPlayer(const ferrox::StringRef& playerHolderId,
                                                      const ferrox::StringRef& previousHolderId) {
    ferrox::Ref<W::SoldierState> holder = GetSoldier(playerHolderId);
    if (!holder)
        ferrox::Throw<System::NullReferenceException>(
            "AllianceRules: the new holder has no soldier");
    holder->hasKeycard = true;
    if (!IsEmpty(previousHolderId)) {
        ferrox::Ref<W::SoldierState> previous = GetSoldier(previousHolderId);
        if (!previous)
            ferrox::Throw<System::NullReferenceException>(
                "AllianceRules: the previous holder has no soldier");
        previous->hasKeycard = false;
    }
    return ValidationResult::Passed;
}

// Counts the flags in all structures, the headquarters included, unlike StructureHasKeyCard.
// Without a bastion the count is 0.
std::int32_t AllianceRules::GetKeycardCount() {
    if (!S().bastion)
        return 0;
    std::int32_t count = 0;
    for (const auto& structure : *S().bastion->structures)
        for (const auto& soldier : *structure->soldiers)
            count += soldier->hasKeycard ? 1 : 0;
    return count;
}

::Vorn::ClientKit::Reference::StringList AllianceRules::GetBastionSoldiersIdsWithKeycards() {
    auto ids = LinqList<ferrox::StringRef>::New();
    if (S().bastion)
        for (const auto& structure : *S().bastion->structures)
            for (const auto& soldier : *structure->soldiers)
                if (soldier->hasKeycard)
                    ids->Add(soldier->playerId);
    return ids;
}

// Requires that all cards have been handed out: with a cap of 5, four cards fail and five pass.
// CanKeycardBeAssignedToPlayer uses the same cap as an upper limit.
ValidationResult AllianceRules::CheckAWKeycardsCountRestriction() {
    return GetKeycardCount() < Cfg().aw_keycard_cap
               ? ValidationResult::KeycardsCountRequirementNotMet
               : ValidationResult::Passed;
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
