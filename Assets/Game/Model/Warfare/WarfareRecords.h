// Vorn.Tarnwick.Game.Model.Warfare: the plain records of the alliance war: the bastion, its
// structures and posted soldiers, war slot occurrences, the current and previous war, a player's
// war reward, the result of a hit, and the two read-only views handed to the screens. Data only;
// constructors set nothing but what they name.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Specs {
// A forward declaration is enough because the records only hold a Ref to it. Code that reads
// through the pointer must include WarfareRefs.h, as WarfareRecords.cpp does.
class PlayerSpecRef;
}

namespace Vorn::Tarnwick::Game::Model::Warfare {

// These three are also held only through Ref or EntityList, so this header does not pull in the
// reference records.
class StructureRef;
class StructureUpgradeRankRef;
class TimeSlotRef;

// Each F entry gives type, name and flags, and is expanded once to declare the member and once in
// WarfareRecords.cpp to describe it. Types are spelled from the global namespace, so they mean the
// same wherever the list is expanded. A type with a comma between its template arguments would be
// split into two macro arguments, so such types need an alias, as StringMap is in the hit result.
#define VORN_SOLDIERSTATE_FIELDS(F)                                                                \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>,        \
      playerClass, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>,        \
      maskPlayerClass, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, maskSkill, ferrox::kFieldPublic)                                               \
    F(std::int32_t, commonMaxHp, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerBattleRank, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Specs::PlayerSpecRef>, spec,                      \
      ferrox::kFieldPublic)                                                                        \
    F(bool, hasKeycard, ferrox::kFieldPublic)                                                      \
    F(bool, active, ferrox::kFieldPublic)                                                          \
    F(std::int32_t, offence, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, defence, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Effects::EffectsStack>, effects,                  \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, gearOffence, ferrox::kFieldPublic)                                             \
    F(std::int32_t, gearDefence, ferrox::kFieldPublic)                                             \
    F(::Vorn::ClientKit::Reference::EntityIntMap<                                                  \
          ::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,                             \
      agentsOffence, ferrox::kFieldPublic)                                                         \
    F(::Vorn::ClientKit::Reference::EntityIntMap<                                                  \
          ::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>,                             \
      agentsDefence, ferrox::kFieldPublic)

// Holds no structure id and no side: a soldier's place is given by the StructureState whose list
// contains it, so moving one means removing it from one list and adding it to another. Only the
// maximum health is here, with no current value. Gear and agent figures are stored beside offence
// and defence, and nothing in the record recomputes one from another, so whoever changes one must
// see to the rest.
class SoldierState : public System::Object {
    FERROX_CLASS(SoldierState, System::Object)
public:
    VORN_SOLDIERSTATE_FIELDS(FERROX_DECLARE_FIELD)
    SoldierState() = default;
};

// structureId names this one structure, while structureRef points to its configured type, which
// carries hp and soldiersCap. destroyed is a stored flag and not worked out from health, which
// this record does not hold. Each entry of upgradeRanks leads through grade to the upgrade line
// and through that line's parent to a structure type.
#define VORN_STRUCTURESTATE_FIELDS(F)                                                              \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(bool, destroyed, ferrox::kFieldPublic)                                                       \
    F(::Vorn::ClientKit::Reference::EntityList<                                                    \
          ::Vorn::Tarnwick::Game::Model::Warfare::SoldierState>,                                   \
      soldiers, ferrox::kFieldPublic)                                                              \
    F(::Vorn::ClientKit::Reference::EntityList<                                                    \
          ::Vorn::Tarnwick::Game::Model::Warfare::StructureUpgradeRankRef>,                        \
      upgradeRanks, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::StructureRef>, structureRef,             \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, posX, ferrox::kFieldPublic)                                                    \
    F(std::int32_t, posY, ferrox::kFieldPublic)

// The middle level of the bastion tree: BastionState lists structures, and each structure lists
// its posted soldiers. The soldier cap of the type is not enforced by this record, so code that
// adds to the list has to check it.
class StructureState : public System::Object {
    FERROX_CLASS(StructureState, System::Object)
public:
    VORN_STRUCTURESTATE_FIELDS(FERROX_DECLARE_FIELD)
    StructureState() = default;
    // Replaces the soldier list with a new empty one, so calling it on a structure already in use
    // would drop its soldiers.
    void Ctor();
    // A new structure with an empty soldier list.
    static ferrox::Ref<StructureState> New();
};

// Structures are kept in a list and not in a grid, so finding one by structureId or by posX and
// posY means searching it. Nothing here keeps two entries from having the same id or position.
#define VORN_BASTIONSTATE_FIELDS(F)                                                                \
    F(::Vorn::ClientKit::Reference::EntityList<                                                    \
          ::Vorn::Tarnwick::Game::Model::Warfare::StructureState>,                                 \
      structures, ferrox::kFieldPublic)

// Carries neither an alliance id nor a side, so code that handles two bastions must keep track of
// which is which.
class BastionState : public System::Object {
    FERROX_CLASS(BastionState, System::Object)
public:
    VORN_BASTIONSTATE_FIELDS(FERROX_DECLARE_FIELD)
    BastionState() = default;
    // Like the structure's Ctor, this puts a new empty list in place of the old one, so it belongs
    // only right after allocation.
    void Ctor();
    // A new bastion with an empty structure list.
    static ferrox::Ref<BastionState> New();
};

// Clone assigns these fields one by one, so a field added to this list must be added there as well
// or copies will lack it. starting and ending are full date and time values, so the length of the
// slot can be read from the record without its timeSlotRef.
#define VORN_TIMESLOTSTATE_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid, grid, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::TimeSlotRef>, timeSlotRef,               \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, timeSlotIndex, ferrox::kFieldPublic)                                           \
    F(System::DateTime, timeStamp, ferrox::kFieldPublic)                                           \
    F(System::DateTime, starting, ferrox::kFieldPublic)                                            \
    F(System::DateTime, ending, ferrox::kFieldPublic)

// One dated occurrence of a slot, where TimeSlotRef holds only an hour and a minute: the same slot
// on two days gives two of these records sharing one timeSlotRef. WarState and PreviousWarResult
// both point to records of this type, so a change made through one holder shows in the other
// unless the slot was cloned.
class TimeSlotState : public System::Object {
    FERROX_CLASS(TimeSlotState, System::Object)
public:
    VORN_TIMESLOTSTATE_FIELDS(FERROX_DECLARE_FIELD)
    TimeSlotState() = default;
    // A field-by-field copy.
    ferrox::Ref<TimeSlotState> Clone();
};

// launchedWar can be null, which Clone allows for, so check it before reading the times.
// opponentDisplayName is the one field Clone leaves out, so code that shows a cloned war has to
// fill it in again, for example from opponentId.
#define VORN_WARSTATE_FIELDS(F)                                                                    \
    F(ferrox::StringRef, opponentId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, opponentDisplayName, ferrox::kFieldPublic)                                \
    F(::Vorn::Tarnwick::Game::Model::Warfare::AllianceWarResult, warResult, ferrox::kFieldPublic)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::TimeSlotState>, launchedWar,             \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, opponentBattleRank, ferrox::kFieldPublic)                                      \
    F(std::int32_t, E_opponent, ferrox::kFieldPublic)

// The outcome is one AllianceWarResult value, so Pending and Finished cannot both hold. Setting
// warResult does not touch launchedWar, and code that changes the state must update both where
// needed.
class WarState : public System::Object {
    FERROX_CLASS(WarState, System::Object)
public:
    VORN_WARSTATE_FIELDS(FERROX_DECLARE_FIELD)
    WarState() = default;
    // Copies the result, opponent id, a clone of the launched slot, battle rank and rating
    // factor; the copy's display name stays null.
    ferrox::Ref<WarState> Clone();
};

// victory has just two values, so a draw is carried apart in drawFlag; read both before treating a
// false victory as a defeat. The reward amounts are stored numbers that do not follow later
// changes to the war they came from.
#define VORN_PREVIOUSWARRESULT_FIELDS(F)                                                           \
    F(ferrox::StringRef, opponentId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, opponentDisplayName, ferrox::kFieldPublic)                                \
    F(bool, victory, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::TimeSlotState>, timeSlot,                \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, bpReward, ferrox::kFieldPublic)                                                \
    F(std::int32_t, rewardAXP, ferrox::kFieldPublic)                                               \
    F(std::int32_t, rewardAFunds, ferrox::kFieldPublic)                                            \
    F(bool, drawFlag, ferrox::kFieldPublic)                                                        \
    F(bool, killAll, ferrox::kFieldPublic)

// There is no Clone here, unlike WarState: assigning timeSlot shares the slot record, so clone the
// slot first if the source may still change.
class PreviousWarResult : public System::Object {
    FERROX_CLASS(PreviousWarResult, System::Object)
public:
    VORN_PREVIOUSWARRESULT_FIELDS(FERROX_DECLARE_FIELD)
    PreviousWarResult() = default;
};

// The war is identified by the opponent's display name and its start time, with no opponent id and
// no slot reference. The start is held by value, so the reward stays readable after the slot
// record is gone. alliancePoints and myAlliancePoints are separate amounts, and neither is derived
// from the other here.
#define VORN_ALLIANCEWARREWARD_FIELDS(F)                                                           \
    F(ferrox::StringRef, opponentDisplayName, ferrox::kFieldPublic)                                \
    F(System::DateTime, warStartDateTime, ferrox::kFieldPublic)                                    \
    F(bool, victory, ferrox::kFieldPublic)                                                         \
    F(std::int32_t, xp, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, classXP, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, sc, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, cf, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, allianceXP, ferrox::kFieldPublic)                                              \
    F(std::int32_t, alliancePoints, ferrox::kFieldPublic)                                          \
    F(std::int32_t, myAlliancePoints, ferrox::kFieldPublic)

// No Ctor sets starting amounts, so the code that makes a reward fills in each one it uses.
class AllianceWarReward : public System::Object {
    FERROX_CLASS(AllianceWarReward, System::Object)
public:
    VORN_ALLIANCEWARREWARD_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarReward() = default;
};

// additionalInfo is a list because one hit can report several things at once. Its values run from
// 0 to 7 and are not bit flags, so they must not be combined into one number: DefenderIsEliminated
// (1) or-ed with KeycardFound (2) gives 3, which is StructureIsDown. values and valuesOfTarget map
// text to text, so numbers put there must be written as text and parsed again; dbgValues maps text
// to integers.
#define VORN_HITSOLDIERRESULT_FIELDS(F)                                                            \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, damageDealt, ferrox::kFieldPublic)                                             \
    F(std::int32_t, healthReceived, ferrox::kFieldPublic)                                          \
    F(std::int32_t, structureDamageDealt, ferrox::kFieldPublic)                                    \
    F(std::int32_t, aoeDamageDealt, ferrox::kFieldPublic)                                          \
    F(std::int32_t, damageReceived, ferrox::kFieldPublic)                                          \
    F(std::int32_t, pointsReceived, ferrox::kFieldPublic)                                          \
    F(std::int32_t, energyFinal, ferrox::kFieldPublic)                                             \
    F(std::int32_t, criticalHitDamage, ferrox::kFieldPublic)                                       \
    F(std::int32_t, seed, ferrox::kFieldPublic)                                                    \
    F(bool, structureThresholdReached, ferrox::kFieldPublic)                                       \
    F(bool, opponentThresholdReached, ferrox::kFieldPublic)                                        \
    F(bool, attackerThresholdReached, ferrox::kFieldPublic)                                        \
    F(bool, alertedStatusChanged, ferrox::kFieldPublic)                                            \
    F(bool, attackerWin, ferrox::kFieldPublic)                                                     \
    F(std::int32_t, numAttackerWins, ferrox::kFieldPublic)                                         \
    F(std::int32_t, numAttacks, ferrox::kFieldPublic)                                              \
    F(::Vorn::ClientKit::Reference::EnumList<                                                      \
          ::Vorn::Tarnwick::Game::Model::Warfare::HitSoldierAdditionalInfo>,                       \
      additionalInfo, ferrox::kFieldPublic)                                                        \
    F(::Vorn::ClientKit::Reference::StringMap, values, ferrox::kFieldPublic)                       \
    F(::Vorn::ClientKit::Reference::StringMap, valuesOfTarget, ferrox::kFieldPublic)               \
    F(::Vorn::ClientKit::Reference::StringIntMap, dbgValues, ferrox::kFieldPublic)

// Damage, healing and points are separate totals, and the record does not check them against each
// other or against the flags. attackerWin is a single yes or no, while numAttackerWins is a count
// to be read beside numAttacks.
class HitSoldierResult : public System::Object {
    FERROX_CLASS(HitSoldierResult, System::Object)
public:
    VORN_HITSOLDIERRESULT_FIELDS(FERROX_DECLARE_FIELD)
    HitSoldierResult() = default;
    // Sets only numAttacks = 1 (the script constructor).
    void Ctor();
    // Makes none of the containers, so code that starts from this overload must assign
    // additionalInfo and the maps before adding to them. The overload below does that itself.
    static ferrox::Ref<HitSoldierResult> New();
    // Also sets isOpponent, makes the empty list and maps and clears the three threshold flags;
    // the two ids are not kept.
    static ferrox::Ref<HitSoldierResult> New(bool isOpponent, ferrox::StringRef attackerId,
                                             ferrox::StringRef targetId);
};

// A flat view that draws together what the state tree keeps apart: the id and destroyed flag of a
// structure, the category and caps of its type, and a soldier count in place of the list. It holds
// values and text with no pointer back to the StructureState, so it does not follow later changes
// and has to be built again to show them.
#define VORN_STRUCTUREINFO_FIELDS(F)                                                               \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(std::int32_t, structureNumber, ferrox::kFieldPublic)                                         \
    F(::Vorn::Tarnwick::Game::Model::Warfare::StructureCategory, structureCategory,                \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(std::int32_t, maxHp, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, currentHp, ferrox::kFieldPublic)                                               \
    F(bool, destroyed, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, soldiersCount, ferrox::kFieldPublic)                                           \
    F(std::int32_t, soldiersCap, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, description, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, icon, ferrox::kFieldPublic)

// Having no Ctor, it has no marker for a field that was not filled in: a currentHp of 0 may be a
// real value, so the builder should set every field the reader relies on.
class StructureInfo : public System::Object {
    FERROX_CLASS(StructureInfo, System::Object)
public:
    VORN_STRUCTUREINFO_FIELDS(FERROX_DECLARE_FIELD)
    StructureInfo() = default;
};

// structureId and isOpponent are written out here because a SoldierState has neither; the builder
// must take them from the structure and side it is walking through. currentHp is likewise extra to
// the state, which has only commonMaxHp. spec is a shared pointer to the reference entity and not
// a copy.
#define VORN_SOLDIERINFO_FIELDS(F)                                                                 \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerBattleRank, ferrox::kFieldPublic)                                        \
    F(std::int32_t, maxHp, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Specs::PlayerSpecRef>, spec,                      \
      ferrox::kFieldPublic)                                                                        \
    F(bool, keycard, ferrox::kFieldPublic)                                                         \
    F(bool, active, ferrox::kFieldPublic)                                                          \
    F(std::int32_t, currentHp, ferrox::kFieldPublic)                                               \
    F(ferrox::StringRef, teamLeaderRefId, ferrox::kFieldPublic)                                    \
    F(std::int32_t, teamLeaderTrainingLevel, ferrox::kFieldPublic)

// Make these through New, which runs Ctor: the training level then starts at -1, and a reader can
// test for that before using it. teamLeaderRefId is an id as text, so the team leader entity
// itself has to be looked up.
class SoldierInfo : public System::Object {
    FERROX_CLASS(SoldierInfo, System::Object)
public:
    VORN_SOLDIERINFO_FIELDS(FERROX_DECLARE_FIELD)
    SoldierInfo() = default;
    // teamLeaderTrainingLevel = -1.
    void Ctor();
    // Fills in the training level only; names, ids and health are left to the caller.
    static ferrox::Ref<SoldierInfo> New();
};

// Registers the warfare enumerations, reference records and state records.
void RegisterWarfareClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Warfare
