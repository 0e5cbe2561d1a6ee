// The read side of the war for the bastion screens: structure and soldier lists and views, war
// points and keycards of a side, the class a soldier shows to the enemy; and ExposeHQ, which
// drops every structure of a bastion once its last keycard is gone.
#include "Game/Model/Warfare/Rules/WarfareRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/WarfareRefs.h"

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

namespace {
// Makes a new list on each call, so a caller may change the result without touching the bastion.
StringList NewIdList() {
    return Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
}
// A structure without a structureRef counts as not being the headquarters, so GetStructureIds
// lists it even when includeHQ is false.
bool IsHQ(StructureState* structure) {
    return structure->structureRef && structure->structureRef->category == StructureCategory::HQ;
}
} // namespace

StringList WarfareRules::GetStructureIds(bool isOpponent, bool includeHQ) {
    AllianceRulesT* alliance = Side(isOpponent);
    if (!alliance)
        return nullptr;
    StringList ids = NewIdList();
    ferrox::Ref<BastionState> bastion = alliance->GetBastion();
    if (!bastion || !bastion->structures)
        return ids;
    // Keeps the order of the state's own list, which is the bastion order promised by the
    // interface.
    for (const auto& structure : *bastion->structures)
        if (includeHQ || !IsHQ(structure.Get()))
            ids->Add(structure->structureId);
    return ids;
}

ferrox::Ref<StructureInfo> WarfareRules::GetStructureInfo(bool isOpponent,
                                                          ferrox::StringRef structureId) {
    AllianceRulesT* alliance = Side(isOpponent);
    if (!alliance)
        return nullptr;
    ferrox::Ref<StructureState> structure = alliance->GetStructure(structureId);
    return structure ? CreateStructureInfo(structure.Get(), isOpponent) : nullptr;
}

StringList WarfareRules::GetSoldierIds(bool isOpponent, ferrox::StringRef structureId) {
    AllianceRulesT* alliance = Side(isOpponent);
    if (!alliance)
        return nullptr;
    StringList ids = NewIdList();
    ferrox::Ref<StructureState> structure = alliance->GetStructure(structureId);
    // An unknown structure, or one without a soldier list, gives an empty list; null is kept for
    // an absent side.
    if (structure && structure->soldiers)
        for (const auto& soldier : *structure->soldiers)
            ids->Add(soldier->playerId);
    return ids;
}

ferrox::Ref<SoldierInfo> WarfareRules::GetSoldier(bool isOpponent, ferrox::StringRef structureId,
                                                  ferrox::StringRef playerId) {
    AllianceRulesT* alliance = Side(isOpponent);
    if (!alliance)
        return nullptr;
    ferrox::Ref<SoldierState> soldier = alliance->GetSoldier(structureId, playerId);
    return soldier ? CreateSoldierInfo(structureId, soldier.Get(), isOpponent) : nullptr;
}

ferrox::Ref<SoldierInfo> WarfareRules::GetSoldier(bool isOpponent, ferrox::StringRef playerId) {
    AllianceRulesT* alliance = Side(isOpponent);
    if (!alliance)
        return nullptr;
    ferrox::Ref<StructureState> structure = alliance->GetStructureWithSoldier(playerId);
    if (!structure)
        return nullptr;
    // Goes back through the overload with a structure id, so that both build the view in the same
    // way and the structure found here ends up in it.
    return GetSoldier(isOpponent, structure->structureId, playerId);
}

std::int32_t WarfareRules::GetAWPoints(bool isOpponent) {
    BastionDynamics* dynamics = Dynamics(isOpponent);
    // HasValue comes first so that a counter with no value gives 0 without being read.
    return dynamics && dynamics->HasValue(BastionDynamics::GetAWPointsKey())
               ? dynamics->GetAWPoints()
               : 0;
}

std::int32_t WarfareRules::GetKeycardsLeft(bool isOpponent) {
    BastionDynamics* dynamics = Dynamics(isOpponent);
    return dynamics && dynamics->HasValue(BastionDynamics::GetKeycardCountKey())
               ? dynamics->GetKeycardCount()
               : 0;
}

PlayerClassRefHandle WarfareRules::GetOurSoldierPlayerClass(ferrox::StringRef playerId) {
    if (!_allianceRules)
        return nullptr;
    ferrox::Ref<SoldierState> soldier = _allianceRules->GetSoldier(playerId);
    // Gives the real class, never the mask, since this query looks only at the own side.
    return soldier ? soldier->playerClass : nullptr;
}

std::pair<PlayerClassRefHandle, bool>
WarfareRules::GetTargetSoldierVisiblePlayerClass(SoldierInfo* nullableSourceSoldier,
                                                 SoldierInfo* targetSoldier) {
    if (!targetSoldier)
        return {nullptr, false};
    // The view supplies just the side and the id; class and skills come from the current state, so
    // an old view still gets a current answer.
    AllianceRulesT* targetSide = Side(targetSoldier->isOpponent);
    ferrox::Ref<SoldierState> target =
        targetSide ? targetSide->GetSoldier(targetSoldier->playerId) : nullptr;
    // The source is looked up on the own side only. No source, no own rules or an unknown id leave
    // it null, which is handled below as the lowest dogs skill.
    ferrox::Ref<SoldierState> source =
        nullableSourceSoldier && _allianceRules
            ? _allianceRules->GetSoldier(nullableSourceSoldier->playerId)
            : nullptr;
    if (!target)
        return {nullptr, false};
    // Masks do not work on the own side: the real class is shown and counts as confirmed.
    if (!targetSoldier->isOpponent)
        return {target->playerClass, true};
    const std::int32_t mask = targetSide->GetEffectiveSoldierRubberMaskSkill(target.Get());
    // Own() needs the own rules to be set, which a non-null source already proves. Without a
    // source the skill is 1, which can never confirm a class.
    const std::int32_t dogs = source ? Own().GetEffectiveSoldierGuardDogsSkill(source.Get()) : 1;
    Log("[WarfareRules] GetTargetSoldierVisiblePlayerClass(): maskSkill:%d, dogsSkill:%d", mask,
        dogs);
    PlayerClassRefHandle shown;
    bool confirmed = false;
    // The mask holds only when its skill is strictly higher. Mask 2 against dogs 1 shows the mask
    // class; mask 1 against dogs 1 shows the real class, unconfirmed; mask 2 against dogs 2 shows
    // the real class, confirmed. A mask class is never reported as confirmed.
    if (dogs < mask) {
        shown = target->maskPlayerClass;
    } else {
        shown = target->playerClass;
        confirmed = dogs > 1;
        if (confirmed)
            Log("[WarfareRules] GetTargetSoldierVisiblePlayerClass(): confirmed");
    }
    // The dash stands in for a missing class or id in the log line only; the returned handle stays
    // as it was, possibly null.
    ferrox::StringRef shownName = shown && shown->id ? shown->id : ferrox::NewString("-");
    Log("[WarfareRules] GetTargetSoldierVisiblePlayerClass(): retClass:%s, retConfirmed:%d",
        shownName, confirmed ? 1 : 0);
    return {shown, confirmed};
}

ferrox::Ref<StructureInfo> WarfareRules::CreateStructureInfo(StructureState* structure,
                                                             bool isOpponent) {
    // Dereferenced without a test, so the side must exist; GetStructureInfo checks that before it
    // calls.
    AllianceRulesT& alliance = *Side(isOpponent);
    BastionDynamics* dynamics = Dynamics(isOpponent);
    ferrox::Ref<StructureInfo> info = ferrox::New<StructureInfo>();
    info->structureId = structure->structureId;
    // Numbers a grid three wide, row by row: posX 1, posY 1 gives 1; posX 1, posY 2 gives 4; posX
    // 3, posY 3 gives 9. Columns count from 1, so posX 0 means "no place in the grid" and gives 0.
    info->structureNumber = structure->posX != 0 ? structure->posX + 3 * structure->posY - 3 : 0;
    if (structure->structureRef)
        info->structureCategory = structure->structureRef->category;
    info->destroyed = structure->destroyed;
    info->maxHp = alliance.GetEffectiveStructureHealthCap(structure);
    const auto key = BastionDynamics::GetStructureHPKey(structure->structureId);
    // The counter is used only while the own alliance is in a war, also for an opponent's
    // structure. Outside a war a leftover counter is ignored and the structure shows full health.
    info->currentHp =
        dynamics && _allianceRules && _allianceRules->InWar() && dynamics->HasValue(key)
            ? dynamics->AsInt(key)
            : info->maxHp;
    info->soldiersCount = structure->soldiers ? structure->soldiers->Count() : 0;
    info->soldiersCap = alliance.GetEffectiveStructureSolidersCap(structure);
    // Without a structureRef the name, description and icon keep their defaults, while health and
    // soldier counts are still filled in.
    if (structure->structureRef) {
        info->name = structure->structureRef->get_name();
        info->description = structure->structureRef->get_description();
        info->icon = structure->structureRef->icon;
    }
    return info;
}

ferrox::Ref<SoldierInfo> WarfareRules::CreateSoldierInfo(const ferrox::StringRef& structureId,
                                                         SoldierState* soldier, bool isOpponent) {
    AllianceRulesT& alliance = *Side(isOpponent);
    BastionDynamics* dynamics = Dynamics(isOpponent);
    ferrox::Ref<SoldierInfo> info = SoldierInfo::New();
    info->playerId = soldier->playerId;
    info->name = soldier->name;
    info->playerLevel = soldier->playerLevel;
    info->playerBattleRank = soldier->playerBattleRank;
    info->structureId = structureId;
    info->isOpponent = isOpponent;
    info->keycard = soldier->hasKeycard;
    const auto alertKey = BastionDynamics::GetAlertKey(soldier->playerId);
    // A soldier with no alert value counts as not active.
    info->active = dynamics && dynamics->HasValue(alertKey) && dynamics->AsInt(alertKey) == 1;
    info->maxHp = alliance.GetEffectiveSoldierHPCap(soldier);
    const auto hpKey = BastionDynamics::GetSoldierHPKey(soldier->playerId);
    // Unlike for structures, there is no InWar test here: a stored value is shown whenever there
    // is one, and otherwise full health.
    info->currentHp = dynamics && dynamics->HasValue(hpKey) ? dynamics->AsInt(hpKey) : info->maxHp;
    // The ally record is looked up only when the alliance has its state. Otherwise, or when the
    // player is not found, the team leader fields stay as SoldierInfo::New left them.
    if (alliance.GetState()) {
        if (ferrox::Ref<Alliances::State::AllyState> ally =
                alliance.GetAllyState(soldier->playerId)) {
            // For the local player the requester's own rules are asked first, so the view follows
            // the player's current choice of leader and not the alliance's record of it.
            if (ally->isLocalPlayer && _requesterRules) {
                info->teamLeaderRefId = _requesterRules->GetTeamLeaderRefId();
                info->teamLeaderTrainingLevel = _requesterRules->GetTeamLeaderTrainingLevel();
            } else {
                info->teamLeaderRefId = ally->GetTeamLeaderRefId();
                info->teamLeaderTrainingLevel = ally->GetTeamLeaderTrainingLevel();
            }
        }
    }
    return info;
}

void WarfareRules::ExposeHQ(bool isOpponent) {
    AllianceRulesT* alliance = Side(isOpponent);
    BastionDynamics* dynamics = Dynamics(isOpponent);
    if (!alliance || !dynamics)
        return;
    ferrox::Ref<BastionState> bastion = alliance->GetBastion();
    if (!bastion || !bastion->structures)
        return;
    // Queues a 0 for each structure, the headquarters included, and leaves the destroyed flags of
    // the state alone. With no bastion or no structures, nothing is queued.
    for (const auto& structure : *bastion->structures)
        dynamics->AddPacketSetEntry(BastionDynamics::GetStructureHPKey(structure->structureId), 0);
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
