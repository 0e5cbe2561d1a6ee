// Vorn.Tarnwick.Game.Model.Alliances.Pushes: the pushes the backend sends every member when
// something changes in an alliance. A receiver that has handled a revision ignores it again.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {
// Declared without a definition because this header uses it just as a list's element type. Code
// that reads an element's members has to include the full class.
class Durable;
}

namespace Vorn::Tarnwick::Game::Model::Alliances::Pushes {

namespace PushTypes {
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using DurableList = EntityList<::Vorn::Tarnwick::Game::Model::State::Durables::Abstracts::Durable>;
using SeasonRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef>;
} // namespace PushTypes

// The shared fields as a list macro: F receives type, name and flags for each field, so the same
// list can be expanded by macros other than FERROX_DECLARE_FIELD. A field added here reaches every
// kind below through the base class.
#define VORN_ALLIANCEPUSH_FIELDS(F)                                                                \
    F(std::int64_t, revision, ferrox::kFieldPublic)                                                \
    F(System::DateTime, timestamp, ferrox::kFieldPublic)

// Common base of the kinds generated further down. The revision is stored beside the timestamp it
// derives from, so changing the timestamp later leaves the old revision standing until
// GenerateRevision runs again. A push stamped one second after another has a revision 10,000,000
// higher.
class AlliancePush : public ::Vorn::ClientKit::Pushes::ClientPush {
    FERROX_CLASS(AlliancePush, ::Vorn::ClientKit::Pushes::ClientPush)
public:
    // Expands to the member declarations in list order, which is also the order in which C++
    // initialises them.
    VORN_ALLIANCEPUSH_FIELDS(FERROX_DECLARE_FIELD)
    AlliancePush() = default;
    // The revision is the timestamp's ticks (100 ns steps since year 1): two pushes stamped
    // apart get different revisions.
    void GenerateRevision();
};

// The kinds: name and fields after the base.
// clang-format off
#define VORN_ALLIANCE_PUSH_KINDS(K)                                                                \
    K(AllianceApplicationAcceptedPush, VORN_PUSH_F_HISTORY_JOIN_ID)                                \
    K(AllianceApplicationRejectedPush, VORN_PUSH_F_NONE)                                           \
    K(AllianceApplicationSentPush, VORN_PUSH_F_ID)                                                 \
    K(AllianceBastionChangedPush, VORN_PUSH_F_ID)                                                  \
    K(AllianceBastionDynamicsPush, VORN_PUSH_F_DYNAMICS)                                           \
    K(AllianceBastionStructureUpgradeStartPush, VORN_PUSH_F_UPGRADE_START)                         \
    K(AllianceBastionStructureUpgradedPush, VORN_PUSH_F_ID)                                        \
    K(AllianceDisbandPush, VORN_PUSH_F_ID)                                                         \
    K(AllianceInvitationAcceptedPush, VORN_PUSH_F_ID_HISTORY_JOIN)                                 \
    K(AllianceInvitationRejectedPush, VORN_PUSH_F_NONE)                                            \
    K(AllianceInviteSentPush, VORN_PUSH_F_HISTORY_INVITE)                                          \
    K(AllianceJoinPush, VORN_PUSH_F_HISTORY_JOIN_ID)                                               \
    K(AllianceKickPush, VORN_PUSH_F_HISTORY_KICK_ID)                                               \
    K(AllianceLeavePush, VORN_PUSH_F_HISTORY_LEAVE_ID)                                             \
    K(AlliancePolicyChangedPush, VORN_PUSH_F_POLICY)                                               \
    K(AllianceRankChangedPush, VORN_PUSH_F_RANK)                                                   \
    K(AllianceSeasonChangedPush, VORN_PUSH_F_SEASON)                                               \
    K(AllianceSummaryChangedPush, VORN_PUSH_F_SUMMARY)                                             \
    K(AllianceSyncWarfarePush, VORN_PUSH_F_ID)                                                     \
    K(AllianceTimeslotsChangedPush, VORN_PUSH_F_TIMESLOTS)

// Expands to nothing, so such a kind has no fields beyond the inherited ones. The kinds list above
// can name these macros before they are defined, because the preprocessor looks them up at the
// expansion near the end of the namespace.
#define VORN_PUSH_F_NONE(F)
// Tells which alliance is meant and carries no changed values, so a receiver that needs the new
// data has to get it by another route.
#define VORN_PUSH_F_ID(F) F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)
// The entry is typed as JoinOp, so a receiver reads the join data without a cast.
#define VORN_PUSH_F_HISTORY_JOIN_ID(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::JoinOp>, historyEntry, ferrox::kFieldPublic) \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)
// The same two fields as in VORN_PUSH_F_HISTORY_JOIN_ID, in the opposite order. Declaration order
// follows the list, so swapping one macro for the other changes the member order of the kind.
#define VORN_PUSH_F_ID_HISTORY_JOIN(F)                                                             \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::JoinOp>, historyEntry, ferrox::kFieldPublic)
// Has no allianceId field; only the history entry is declared for this kind.
#define VORN_PUSH_F_HISTORY_INVITE(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::SendInviteOp>, historyEntry, ferrox::kFieldPublic)
// Same shape as the join list, but the entry's static type is KickOp, so the two lists can't stand
// in for each other.
#define VORN_PUSH_F_HISTORY_KICK_ID(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::KickOp>, historyEntry, ferrox::kFieldPublic) \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)
#define VORN_PUSH_F_HISTORY_LEAVE_ID(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::LeaveOp>, historyEntry, ferrox::kFieldPublic) \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)
// Types are spelled out in full so that the list can be expanded outside this namespace too. The
// PushTypes aliases also keep each type to one macro argument: a template with a comma in its
// argument list would be split by the preprocessor.
#define VORN_PUSH_F_DYNAMICS(F)                                                                    \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Pushes::PushTypes::StringMap, values, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Pushes::PushTypes::StringMap, valuesOpponent, ferrox::kFieldPublic)
// Funds and durables travel with the structure id, so a receiver can apply them in one step.
#define VORN_PUSH_F_UPGRADE_START(F)                                                               \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(std::int32_t, currentFunds, ferrox::kFieldPublic)                                            \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Pushes::PushTypes::DurableList, durables, ferrox::kFieldPublic)
// After the history entry come the same four values, in the same order, that
// AllianceRules::ChangeRecruitmentPolicy takes. A new recruitment setting has to be added in both
// places.
#define VORN_PUSH_F_POLICY(F)                                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::ChangePolicyOp>, historyEntry, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus, status, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy, policy, ferrox::kFieldPublic) \
    F(std::int32_t, playerLevelRequired, ferrox::kFieldPublic)                                     \
    F(std::int32_t, playerBattleRankRequired, ferrox::kFieldPublic)
// wasPromoted gives the direction of the change, which newRank alone can't tell a receiver that
// doesn't know the old rank.
#define VORN_PUSH_F_RANK(F)                                                                        \
    F(bool, wasPromoted, ferrox::kFieldPublic)                                                     \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank, newRank, ferrox::kFieldPublic)    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::RankOperationEntry>, historyEntry, ferrox::kFieldPublic)
// Carries the season that was left, not the one that begins. PushTypes::SeasonRef is already a
// ferrox::Ref, so it isn't wrapped again here.
#define VORN_PUSH_F_SEASON(F)                                                                      \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Pushes::PushTypes::SeasonRef, prevSeason, ferrox::kFieldPublic)
// The three texts match the parameters of AllianceRules::ChangeSummary, in the same order.
#define VORN_PUSH_F_SUMMARY(F)                                                                     \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, newDisplayName, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, newBanner, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, newDescription, ferrox::kFieldPublic)
// slotIds and timeGridMode are the pair that AllianceRules::SetWarTimeslots takes; nextCheckTime
// is extra and has no counterpart there.
#define VORN_PUSH_F_TIMESLOTS(F)                                                                   \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Pushes::PushTypes::StringList, slotIds, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid, timeGridMode, ferrox::kFieldPublic)        \
    F(System::DateTime, nextCheckTime, ferrox::kFieldPublic)
// clang-format on

#define VORN_ALLIANCE_PUSH_CLASS(Name_, FIELDS_)                                                   \
    class Name_ final : public AlliancePush {                                                      \
        FERROX_CLASS(Name_, AlliancePush)                                                          \
    public:                                                                                        \
        FIELDS_(FERROX_DECLARE_FIELD)                                                              \
        Name_() = default;                                                                         \
        /* A push for the receiving player. */                                                     \
        static ferrox::Ref<Name_> New(ferrox::StringRef player);                                   \
    };
// Generates one final class per row. For example, the AllianceDisbandPush row with VORN_PUSH_F_ID
// becomes a class with allianceId, plus the inherited revision and timestamp. New is only declared
// here, so a new row also needs a definition of its New. The kinds list and the field lists stay
// defined after this point, so that source files can expand the same rows.
VORN_ALLIANCE_PUSH_KINDS(VORN_ALLIANCE_PUSH_CLASS)
#undef VORN_ALLIANCE_PUSH_CLASS

void RegisterAlliancePushClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Pushes
