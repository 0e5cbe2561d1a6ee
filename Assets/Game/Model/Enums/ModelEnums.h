// Vorn.Tarnwick.Game.Model.Enums: the enumerations of reference entity fields. Each is written
// once as a list of (member, value); the C++ enumeration and the recorded constant names (which
// the tables use) both come from it.
#pragma once

#include <cstdint>

// The comma ends each entry, the last one too, which C++ allows in an enumerator list: E(Common,
// 0) becomes "Common = 0,".
#define VORN_ENUM_MEMBER(name_, value_) name_ = value_,
// LIST_ is the name of a list macro, called here with VORN_ENUM_MEMBER as its E. The fixed 32-bit
// base lets a variable hold numbers that have no member, so code reading a stored value has to
// cope with ones outside the list.
#define VORN_DECLARE_ENUM(Name_, LIST_) enum class Name_ : std::int32_t { LIST_(VORN_ENUM_MEMBER) };

namespace Vorn::Tarnwick::Game::Model::Enums {

// Enumeration lists: one member per E(name, value), kept as written.
// clang-format off
#define VORN_ENUM_Rarity(E) E(Common, 0) E(Uncommon, 1) E(Rare, 2) E(Epic, 3) E(Legendary, 4)
#define VORN_ENUM_CoreStat(E)                                                                      \
    E(Undefined, 0) E(Observation, 1) E(Mobility, 2) E(Conflict, 3) E(Influence, 4) E(Offense, 5) \
    E(Defense, 6) E(EPvE, 7) E(EPvP, 8) E(HP, 9) E(EAW, 10)
// Zero is HC, a real resource, so a field left at zero cannot be told from one set on purpose;
// CoreStat keeps 0 for Undefined instead. Money is the key under which PvPReportMail stores the
// money lost.
#define VORN_ENUM_Resource(E) E(HC, 0) E(Money, 1) E(CF, 2)
#define VORN_ENUM_AgentSex(E) E(Male, 0) E(Female, 1)
#define VORN_ENUM_AgentUnlockRequirement(E)                                                        \
    E(Undefined, 0) E(Mission, 1) E(PlayerLevel, 2) E(MysteryBox, 3) E(Influence, 4)               \
    E(Reputation, 5)
// Special is 5 here and 1 in GearType. The enumerations are scoped, so the shared name does not
// clash, but a cast between the two by number changes the meaning.
#define VORN_ENUM_GearClass(E)                                                                     \
    E(Gadgets, 0) E(Vehicles, 1) E(Clothes, 2) E(Melee, 3) E(Handguns, 4) E(Special, 5)
#define VORN_ENUM_GearType(E)                                                                      \
    E(Regular, 0) E(Special, 1) E(Secret, 2) E(QItems, 3) E(Reputation, 4) E(Gift, 5)
#define VORN_ENUM_StoreItemType(E)                                                                 \
    E(Undefined, 0) E(Bank, 1) E(Gear, 2) E(MboxGear, 3) E(MboxAgent, 4) E(PveEnergyRefill, 5)    \
    E(PvpEnergyRefill, 6) E(MoneyRefill, 7) E(Bundle, 8)
// Money is 0 here but 1 in Resource, so converting by number turns Resource::Money into Intel.
#define VORN_ENUM_UpsellType(E) E(Money, 0) E(Intel, 1) E(Time, 2)
#define VORN_ENUM_TimeScope(E) E(Permanent, 0) E(Day, 1) E(Week, 2)
#define VORN_ENUM_CompetitionType(E) E(Undefined, 0) E(AW, 1) E(Villain, 2)
#define VORN_ENUM_FacilityType(E) E(Safe, 0) E(Income, 1) E(Bonus, 2)
#define VORN_ENUM_LPBannerType(E) E(MBox, 0) E(Boss, 1) E(QLab, 2)
#define VORN_ENUM_InfusionType(E) E(Boss, 0) E(Villain, 1) E(ArmRace, 2)
#define VORN_ENUM_PveStatusUpdateType(E)                                                           \
    E(AgentWounded, 0) E(ApAndIntelGained, 1) E(AgentAvailable, 2) E(AgentLevelup, 3)             \
    E(MissionUnlocked, 4) E(AllIntelGathered, 5) E(LoyaltyGained, 6) E(LocationUnlocked, 7)
// TeamSlotsCount is 5 because five slots, 0 to 4, stand before it, so it can serve as a size or
// loop bound. Undefined is 6, not 0: a zero field means Slot1, and Undefined used as an index
// falls outside the slots.
#define VORN_ENUM_TeamSlot(E)                                                                      \
    E(Slot1, 0) E(Slot2, 1) E(Slot3, 2) E(Slot4, 3) E(Slot5, 4) E(TeamSlotsCount, 5) E(Undefined, 6)
#define VORN_ENUM_TeamSlotBonusType(E) E(GainXP, 0) E(Offense, 1) E(Defense, 2) E(OffenseDefense, 3)
#define VORN_ENUM_TeamSlotUnlockType(E)                                                            \
    E(Undefined, 0) E(PlayerLevel, 1) E(MissionID, 2) E(InfluenceRank, 3)
#define VORN_ENUM_ObjectiveType(E)                                                                 \
    E(Upgrade, 0) E(Craft, 1) E(CraftByClass, 2) E(Agents, 3) E(Pve, 4) E(Player, 5)               \
    E(PurchaseStoreItem, 6) E(Resource, 7) E(InventoryAdded, 8) E(MboxAdded, 9)                    \
    E(PvpWinBattle, 10) E(PvpDefend, 11) E(PvpExecute, 12) E(AWPartipiate, 13) E(AWWin, 14)        \
    E(Build, 15) E(FacilityIncome, 16) E(SendChatMessage, 17) E(LoyaltyGain, 18)
#define VORN_ENUM_HelpTextLink(E)                                                                  \
    E(None, 0) E(Stats, 1) E(Healing, 2) E(Class, 3) E(ClassPowers, 4) E(FieldTeam, 5)            \
    E(Agents, 6) E(AgentTalents, 7) E(AgentTraining, 8) E(AgentEvolution, 9) E(Gear, 10)           \
    E(Qlab, 11) E(Facilities, 12) E(Currencies, 13) E(Factions, 14) E(FieldMissions, 15)           \
    E(SpecialAssignments, 16) E(SecretOperations, 17) E(Villains, 18) E(Conflict, 19)             \
    E(Tarnwick, 20) E(FinishingMoves, 21) E(Alliance, 22) E(AllianceWars, 23)

// The enumerations of this namespace, in declaration (registration) order.
#define VORN_MODEL_ENUMS(X)                                                                        \
    X(Rarity) X(CoreStat) X(Resource) X(AgentSex) X(AgentUnlockRequirement) X(GearClass)           \
    X(GearType) X(StoreItemType) X(UpsellType) X(TimeScope) X(CompetitionType) X(FacilityType)     \
    X(LPBannerType) X(InfusionType) X(PveStatusUpdateType) X(TeamSlot) X(TeamSlotBonusType)        \
    X(TeamSlotUnlockType) X(ObjectiveType) X(HelpTextLink)

// Each X entry needs a list macro of exactly that name: X(Rarity) declares Rarity from
// VORN_ENUM_Rarity. A list without an entry is neither declared nor registered.
// EnumRegistration.cpp expands the same lists again, so they have to stay defined past this
// header.
#define VORN_DECLARE_MODEL_ENUM(Name_) VORN_DECLARE_ENUM(Name_, VORN_ENUM_##Name_)
// clang-format on
VORN_MODEL_ENUMS(VORN_DECLARE_MODEL_ENUM)

} // namespace Vorn::Tarnwick::Game::Model::Enums
