// Vorn.Tarnwick.Game.Model.Alliances.Terms: the enumerations of the alliance terms (values as
// stored and sent), the numeric alliance property, and the read interface of one member.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Alliances::Terms {

// clang-format off
#define VORN_ALLIANCE_ENUM_AllyRank(E) E(Unknown, 0) E(Leader, 1) E(Officer, 2) E(Member, 3) E(Initiate, 4)
#define VORN_ALLIANCE_ENUM_AllyPermission(E)                                                       \
    E(ChangeSummary, 0) E(ChangeAllianceName, 1) E(ChangeLeader, 2) E(DisbandAlliance, 3)          \
    E(SendInvites, 4) E(ManageApplications, 5) E(PromoteAlly, 6) E(DemoteAlly, 7) E(KickAlly, 8)   \
    E(AssignKeycard, 9) E(UpgradeStructure, 10) E(SetWarTimeSlot, 11) E(AssignSoldierSlot, 12)
#define VORN_ALLIANCE_ENUM_RecruitmentPolicy(E) E(Applications, 0) E(InvitesOnly, 1) E(Closed, 2)
#define VORN_ALLIANCE_ENUM_RecruitmentStatus(E) E(Open, 0) E(Closed, 1)
// clang-format on

#define VORN_ALLIANCE_ENUM_MEMBER(name_, value_) name_ = value_,
// Declaration order is seniority: a lower index is a higher rank.
enum class AllyRank : std::int32_t { VORN_ALLIANCE_ENUM_AllyRank(VORN_ALLIANCE_ENUM_MEMBER) };
enum class AllyPermission : std::int32_t {
    VORN_ALLIANCE_ENUM_AllyPermission(VORN_ALLIANCE_ENUM_MEMBER)
};
enum class RecruitmentPolicy : std::int32_t {
    VORN_ALLIANCE_ENUM_RecruitmentPolicy(VORN_ALLIANCE_ENUM_MEMBER)
};
// Open: anyone who meets the requirements joins at once; Closed: joining goes by the policy.
enum class RecruitmentStatus : std::int32_t {
    VORN_ALLIANCE_ENUM_RecruitmentStatus(VORN_ALLIANCE_ENUM_MEMBER)
};
#undef VORN_ALLIANCE_ENUM_MEMBER

// The member name of a rank ("Officer"), as the history lines show it.
const char* RankName(AllyRank rank);

#define VORN_ALLIANCEPROPERTY_FIELDS(F)                                                            \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(double, value, ferrox::kFieldPublic)

// One numeric property of the alliance's group.
class AllianceProperty final : public System::Object {
    FERROX_CLASS(AllianceProperty, System::Object)
public:
    VORN_ALLIANCEPROPERTY_FIELDS(FERROX_DECLARE_FIELD)
    AllianceProperty() = default;
};

void RegisterAllianceTermClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Terms

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

// What the rules read of one member.
class IAllyInfo {
    FERROX_INTERFACE(IAllyInfo)
public:
    virtual ~IAllyInfo() = default;
    virtual Terms::AllyRank GetRank() = 0;
    virtual ferrox::StringRef GetPlayerId() = 0;
    virtual ferrox::StringRef GetNickname() = 0;
    virtual std::int32_t GetPlayerLevel() = 0;
    virtual std::int32_t GetPlayerXp() = 0;
    virtual std::int32_t GetBattlePoints() = 0;
    virtual std::int32_t GetBattleRank() = 0;
    virtual ferrox::StringRef GetTeamLeaderRefId() = 0;
    virtual std::int32_t GetTeamLeaderTrainingLevel() = 0;
};

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules

namespace Vorn::Tarnwick::Game::Model::Terms {

#define VORN_MATCHMAKINGTABLESCORE_FIELDS(F)                                                       \
    F(std::int32_t, score, ferrox::kFieldPublic)                                                   \
    F(ferrox::StringRef, tableId, ferrox::kFieldPublic)

// One entry of the matchmaking tables in which an alliance waits for an opponent.
class MatchmakingTableScore final : public System::Object {
    FERROX_CLASS(MatchmakingTableScore, System::Object)
public:
    VORN_MATCHMAKINGTABLESCORE_FIELDS(FERROX_DECLARE_FIELD)
    MatchmakingTableScore() = default;
    static ferrox::Ref<MatchmakingTableScore> New(std::int32_t score, ferrox::StringRef tableId);
};

} // namespace Vorn::Tarnwick::Game::Model::Terms
