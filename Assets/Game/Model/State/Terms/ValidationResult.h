// Vorn.Tarnwick.Game.Model.Terms.ValidationResult: the numbered refusal codes an order leaves in
// its result (Passed = 0). The numbers are the values in memory; on the wire a code travels as
// its name.
#pragma once

#include <cstdint>

namespace ferrox {
// The header uses Image only by reference, so this declaration is enough and users of the codes do
// not pull in the runtime headers.
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Terms {

// clang-format off
#define VORN_VALIDATION_RESULTS(E)                                                                 \
    E(Passed, 0) E(InvalidArgs, 1) E(NotEnoughEnergy, 2) E(NotEnoughMON, 3) E(NotEnoughINT, 4)     \
    E(AgentNotAvailable, 5) E(NewRankIsInvalid, 6) E(AllyNotEligibleToPromote, 7)                  \
    E(RankDoesntHavePermissionToPromote, 8) E(RankDoesntHavePermissionToDemote, 9)                 \
    E(LeaderRankRequiredToPromoteAlly, 10) E(AllyNotEligibleToDemote, 11)                          \
    E(AllyNotEligibleToKick, 12) E(RankDoesntHavePermissionToKick, 13)                             \
    E(PlayerLevelNotEnoughToUseAlliance, 14) E(TargetIsNotInAlliance, 15)                          \
    E(RequesterIsNotInAlliance, 16) E(RankDoesntHavePermissionToDisband, 17)                       \
    E(RankDoesntHavePermissionToChangePolicy, 18)                                                  \
    E(RankDoesntHavePermissionToManageApplication, 19)                                             \
    E(RankDoesntHavePermissionToSendInvite, 20) E(RankDoesntHavePermissionToChangeSummary, 21)     \
    E(RankDoesntHavePermissionToChangeAllianceName, 22)                                            \
    E(RankDoesntHavePermissionToAssignKeycard, 23)                                                 \
    E(RankDoesntHavePermissionToUpgradeStructure, 24)                                              \
    E(RankDoesntHavePermissionToSetWarTimeSlot, 25)                                                \
    E(RankDoesntHavePermissionToAssignSoldierSlot, 26) E(PlayerIsInAllianceAlready, 27)            \
    E(AllianceIsNotOpen, 28) E(AllianceIsOpen, 29) E(AlliancePolicyNotApplications, 30)            \
    E(AlliancePolicyIsClosed, 31) E(LeaderCantLeaveAlliance, 32) E(GuildStructureNotBuilt, 33)     \
    E(AllianceIdInvalid, 34) E(AllianceDisplayNameInvalid, 35)                                     \
    E(AllianceWithThisNameAlreadyExist, 36) E(AllianceDoesNotExist, 37)                            \
    E(PlayerAlreadyBlocked, 38) E(PlayerIsNotBlocked, 39) E(NoHistoryFound, 40)                    \
    E(PlayersLevelIsBelowRequired, 41) E(PlayersBattleRankIsBelowRequired, 42)                     \
    E(PlayerIsAlreadyInvited, 43) E(JoinRequestAlreadySent, 44) E(AllianceMemberCapReached, 45)    \
    E(InvalidStructureId, 46) E(StructureSoldiersCapReached, 47) E(AllianceIsNotAtWar, 48)         \
    E(AllianceIsAtWar, 49) E(StructureRowAlreadyHasKeycard, 50) E(CardHolderNotFound, 51)          \
    E(KeycardsCapReached, 52) E(BastionNotFound, 53) E(StructureDoesNotExist, 54)                  \
    E(InvalidStructureUpgrade, 55) E(StructureCapReached, 56) E(NotEnoughFundsForUpgrade, 57)      \
    E(UpgradeLockedByLevel, 58) E(CanSpecializeWarehouseOnly, 59) E(CantUpgradeWarehouse, 60)      \
    E(AllyCantLeaveDuringWar, 61) E(CantDisbandAllianceDuringWar, 62)                              \
    E(CantJoinAllianceDuringWar, 63) E(BaseIsUpgradingAlready, 64) E(PacketHitCountZero, 65)       \
    E(PlayerNotFound, 66) E(CantSetWarTimeslotDuringWar, 67) E(MembersCountRequirementNotMet, 68)  \
    E(KeycardsCountRequirementNotMet, 69)
// clang-format on

#define VORN_VALIDATION_RESULT_MEMBER(name_, value_) name_ = value_,
// Each entry of the list becomes one member with its written number, so E(Passed, 0) gives Passed
// = 0. Moving an entry within the list therefore changes no value, while renaming one changes the
// text used on the wire. The fixed 32-bit type can also hold numbers that no member has, so code
// that casts an integer to this type must expect unnamed values. A value-initialised
// ValidationResult is Passed, because that is the member with the number 0.
enum class ValidationResult : std::int32_t {
    VORN_VALIDATION_RESULTS(VORN_VALIDATION_RESULT_MEMBER)
};
#undef VORN_VALIDATION_RESULT_MEMBER

// The codes run from 0 to 69 without a gap, which makes 70. The count is written by hand and not
// derived from the list: adding a code with the number 70 means raising it to 71. As long as the
// numbering has no gaps, a loop from 0 up to but not including this count meets each code exactly
// once.
inline constexpr int kValidationResultCount = 70;

// The code's member name ("Passed", ...); null for a value outside the 70 codes.
const char* ValidationResultName(ValidationResult code);

// Registers the enum type and then its names and numbers. RegisterStateClasses runs it as its
// first step.
void RegisterTermsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Terms
