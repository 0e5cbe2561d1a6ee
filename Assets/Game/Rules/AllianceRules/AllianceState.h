// Vorn.Tarnwick.Game.Model.Alliances.State: the plain-data copy of one alliance (summary, roster,
// history, applications, invitations) and its season records, read from the group attributes the
// backend sends. Applying attributes converts every value first and stores them only when all
// converted, so a bad value changes nothing.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {
// Declared only, since this header uses it just as a list element type. The implementation file
// includes Durables.h before it creates such a list.
class Durable;
}
namespace Vorn::Tarnwick::Game::Model::Warfare {
// These three are held through ferrox::Ref in the summary, so their names are enough here and
// users of this header do not pull in the warfare records.
class BastionState;
class WarState;
class PreviousWarResult;
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

namespace AllianceStateTypes {
namespace M = ::Vorn::Tarnwick::Game::Model;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::RMap;
using ::Vorn::ClientKit::Reference::StringList;
using SeasonRef = ferrox::Ref<M::Reference::Alliances::SeasonRef>;
using LeagueRef = ferrox::Ref<M::Reference::Alliances::AWLeagueRef>;
using DurableList = EntityList<M::State::Durables::Abstracts::Durable>;
} // namespace AllianceStateTypes

class AllianceSeasonRewardsState;
// The list and map aliases used by AllianceState name this class and the next two before their
// definitions further down.
class AllyState;
class ApplicationState;
class InviteState;
// Passed by reference to ReadSummary and nowhere held as a member, so the reader's own header is
// needed only by the implementation.
class StagedAttributes;

// A dictionary of attribute values as the backend sends them (boxed values, texts).
using AttributeMap = ::Vorn::ClientKit::Reference::RMap<ferrox::StringRef, ferrox::ObjectRef>;

// A field list takes a macro F and applies it to each type, name and flag. The class body passes
// FERROX_DECLARE_FIELD to declare the members and the implementation passes FERROX_RECORD_FIELD to
// describe them, so a field added here reaches both places. The other field lists below work the
// same way.
#define VORN_ALLIANCESEASONREWARDSSTATE_FIELDS(F)                                                  \
    F(AllianceStateTypes::LeagueRef, finalLeague, ferrox::kFieldPublic)                            \
    F(std::int64_t, finalBattlePoints, ferrox::kFieldPublic)                                       \
    F(std::int32_t, finalAWLeaderboardPosition, ferrox::kFieldPublic)                              \
    F(std::int32_t, finalVillainLeaderboardPosition, ferrox::kFieldPublic)                         \
    F(std::int32_t, maxLeagueRankAchieved, ferrox::kFieldPublic)

// The alliance's result for one season.
class AllianceSeasonRewardsState final : public System::Object {
    FERROX_CLASS(AllianceSeasonRewardsState, System::Object)
public:
    VORN_ALLIANCESEASONREWARDSSTATE_FIELDS(FERROX_DECLARE_FIELD)
    AllianceSeasonRewardsState() = default;
};

using SeasonRewardsStateMap =
    ::Vorn::ClientKit::Reference::RMap<AllianceStateTypes::SeasonRef,
                                       ferrox::Ref<AllianceSeasonRewardsState>>;

// rewardsStates uses the alias SeasonRewardsStateMap because the preprocessor splits macro
// arguments at commas: a map type written out as RMap<K, V> would reach F as two arguments. Use an
// alias for any further type with a comma outside parentheses.
#define VORN_ALLIANCESEASONSTATE_FIELDS(F)                                                         \
    F(AllianceStateTypes::SeasonRef, lastActiveSeason, ferrox::kFieldPublic)                       \
    F(AllianceStateTypes::LeagueRef, lastActiveLeague, ferrox::kFieldPublic)                       \
    F(std::int32_t, battlePoints, ferrox::kFieldPublic)                                            \
    F(std::int32_t, E_factor, ferrox::kFieldPublic)                                                \
    F(bool, cheatReward, ferrox::kFieldPublic)                                                     \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::SeasonRewardsStateMap, rewardsStates,       \
      ferrox::kFieldPublic)

// The alliance's league season progress.
class AllianceSeasonState final : public System::Object {
    FERROX_CLASS(AllianceSeasonState, System::Object)
public:
    // rewardsStates holds one result per season, keyed by season reference, while the other fields
    // describe the season and league last active.
    VORN_ALLIANCESEASONSTATE_FIELDS(FERROX_DECLARE_FIELD)
    AllianceSeasonState() = default;
    // Sets rewardsStates to a new empty map and touches no other field. Running it on a filled
    // object drops the results held so far. It is also given to the runtime as the class's
    // constructor.
    void Ctor();
    // Allocates and then runs Ctor, so the returned object already has a map that entries can be
    // added to.
    static ferrox::Ref<AllianceSeasonState> New();
};

using LeagueMemberRewardMap =
    ::Vorn::ClientKit::Reference::RMap<AllianceStateTypes::LeagueRef,
                                       ferrox::Ref<Reference::Prizes::RewardRef>>;

// The league map goes through LeagueMemberRewardMap for the comma reason given above. The list
// type has a single template argument, so it can be spelled out in place.
#define VORN_ALLIANCESEASONREWARDS_FIELDS(F)                                                       \
    F(::Vorn::ClientKit::Reference::EntityList<                                                    \
          ::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>,                            \
      seasonAllianceRewards, ferrox::kFieldPublic)                                                 \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::LeagueMemberRewardMap,                      \
      leagueAllianceRewards, ferrox::kFieldPublic)

// A plain record of an alliance's season rewards; no rule reads it.
class AllianceSeasonRewards final : public System::Object {
    FERROX_CLASS(AllianceSeasonRewards, System::Object)
public:
    VORN_ALLIANCESEASONREWARDS_FIELDS(FERROX_DECLARE_FIELD)
    AllianceSeasonRewards() = default;
    // Creates both containers empty. There is no New helper on this class, so C++ code that
    // allocates it has to see that Ctor runs before it adds rewards.
    void Ctor();
};

// Of these 25 fields, 21 are filled from attributes. The other four, registered, ownerId,
// currentWar and previousWarResult, have no key in SummaryAttributes and no read in ReadSummary,
// so applying attributes leaves them as they are. A newly applied durables, timeSlotIds, bastion
// or allianceSeasonState replaces the whole object the field refers to and is not merged into the
// old one.
#define VORN_ALLIANCESTATESUMMARY_FIELDS(F)                                                        \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(bool, registered, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, displayName, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, tag, ferrox::kFieldPublic)                                                \
    F(ferrox::StringRef, banner, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, description, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, ownerId, ferrox::kFieldPublic)                                            \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy, recruitmentPolicy,       \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, level, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, funds, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, xp, ferrox::kFieldPublic)                                                      \
    F(std::int32_t, xpNextLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerLevelRequired, ferrox::kFieldPublic)                                     \
    F(std::int32_t, playerBattleRankRequired, ferrox::kFieldPublic)                                \
    F(std::int32_t, lastDurableIndex, ferrox::kFieldPublic)                                        \
    F(AllianceStateTypes::DurableList, durables, ferrox::kFieldPublic)                             \
    F(::Vorn::Tarnwick::Game::Model::Warfare::TimeGrid, timeGridMode, ferrox::kFieldPublic)        \
    F(AllianceStateTypes::StringList, timeSlotIds, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::BastionState>, bastion,                  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::WarState>, currentWar,                   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::PreviousWarResult>, previousWarResult,   \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, warsWon, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, warsFailed, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceSeasonState>,           \
      allianceSeasonState, ferrox::kFieldPublic)                                                   \
    F(std::int64_t, creationTimeMS, ferrox::kFieldPublic)

// The alliance's summary; the attribute key of every field is the field's name.
class AllianceStateSummary : public ::Vorn::ClientKit::State::RootState {
    FERROX_CLASS(AllianceStateSummary, ::Vorn::ClientKit::State::RootState)
public:
    // A new attribute field takes three edits: an entry in the field list, a key in
    // SummaryAttributes and a read in ReadSummary. Without the key, a request built from that list
    // does not ask for the value; without the read, a value that arrives is ignored.
    VORN_ALLIANCESTATESUMMARY_FIELDS(FERROX_DECLARE_FIELD)
    AllianceStateSummary() = default;
    // Empty durables and slot ids, grid None.
    void Ctor();
    // The 21 summary keys, in request order.
    static AllianceStateTypes::StringList SummaryAttributes();
    // "durables", "bastion", "funds".
    static AllianceStateTypes::StringList BastionAttributes();
    // Converts every present summary key, then stores them all. A value of the wrong type or an
    // enumeration text naming no member raises an error naming the key, and nothing is stored.
    virtual void ApplyAttributes(const AttributeMap& attributes,
                                 ::Vorn::ClientKit::Common::ISerializer* serializer);

protected:
    // Stages the summary keys present in the reader's map.
    void ReadSummary(StagedAttributes& read, ::Vorn::ClientKit::Common::ISerializer* serializer);
};

using RosterList = ::Vorn::ClientKit::Reference::EntityList<AllyState>;
using ApplicationList = ::Vorn::ClientKit::Reference::EntityList<ApplicationState>;
using InviteMap = ::Vorn::ClientKit::Reference::RMap<ferrox::StringRef, ferrox::Ref<InviteState>>;
using HistoryList = ::Vorn::ClientKit::Reference::EntityList<AllianceOperationEntry>;

// Four of these fields come from attributes, under keys that differ from the field names: isOpen
// fills recruitmentStatus, ownerPlayerId fills leaderPlayerId, ownerPlayerNickName fills
// leaderNickname and groupSize fills membersCount. The member count is therefore the number
// received, not the length of roster. A map with groupSize 30 sets membersCount to 30 even while
// roster is still empty, so do not use one in place of the other.
#define VORN_ALLIANCESTATE_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus, recruitmentStatus,       \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::HistoryList, history, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::RosterList, roster, ferrox::kFieldPublic)   \
    F(ferrox::StringRef, leaderPlayerId, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, leaderNickname, ferrox::kFieldPublic)                                     \
    F(std::int32_t, membersCount, ferrox::kFieldPublic)                                            \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationList, allianceApplications,      \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::InviteMap, allianceInvites,                 \
      ferrox::kFieldPublic)

// The full alliance record: the summary plus the group values and the four collections.
// ApplyAttributes is virtual, so a call through a summary reference also reads the group keys when
// the object is of this class. It does not touch history, roster, allianceApplications or
// allianceInvites; these are filled separately.
class AllianceState final : public AllianceStateSummary {
    FERROX_CLASS(AllianceState, AllianceStateSummary)
public:
    VORN_ALLIANCESTATE_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr const char* isOpenAttributeName = "isOpen";
    // This key and the other three group keys are not part of SummaryAttributes, so a request
    // built from that list alone does not name them.
    static constexpr const char* ownerPlayerIdAttributeName = "ownerPlayerId";
    // Spelled with a capital N in Name, unlike the field leaderNickname; the text is handed to the
    // map lookup exactly as written.
    static constexpr const char* ownerPlayerNickNameAttributeName = "ownerPlayerNickName";
    static constexpr const char* groupSizeAttributeName = "groupSize";

    AllianceState() = default;
    // Runs the summary's Ctor, then creates the four collections. Like the other Ctor methods it
    // replaces what is there, so calling it on a filled alliance empties its roster, history,
    // applications and invitations.
    void Ctor();
    // Returns an alliance whose collections all exist and are empty, ready for ApplyAttributes or
    // for adding members.
    static ferrox::Ref<AllianceState> New();
    // The four group keys, then the summary keys; all converted before any is stored.
    void ApplyAttributes(const AttributeMap& attributes,
                         ::Vorn::ClientKit::Common::ISerializer* serializer) override;
};

// Only rank has an attribute key. Applying attributes leaves registered and numAwWars unchanged.
#define VORN_ALLYSTATESUMMARY_FIELDS(F)                                                            \
    F(bool, registered, ferrox::kFieldPublic)                                                      \
    F(::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank, rank, ferrox::kFieldPublic)       \
    F(std::int32_t, numAwWars, ferrox::kFieldPublic)

// The part of a member's state that belongs to the alliance, kept in a base class apart from the
// player values that AllyState adds.
class AllyStateSummary : public ::Vorn::ClientKit::State::RootState {
    FERROX_CLASS(AllyStateSummary, ::Vorn::ClientKit::State::RootState)
public:
    VORN_ALLYSTATESUMMARY_FIELDS(FERROX_DECLARE_FIELD)
    AllyStateSummary() = default;
    // "rank".
    static AllianceStateTypes::StringList SummaryAttributes();
    // Stores rank if the map has it and otherwise changes nothing. The serializer argument is
    // ignored, so null is accepted.
    void ApplyAttributes(const AttributeMap& attributes,
                         ::Vorn::ClientKit::Common::ISerializer* serializer);
};

// The last six fields share their names with the keys in PlayerAttributes. playerId, nickname and
// isLocalPlayer have no key there, so applying player attributes does not fill them and they have
// to be set by other means.
#define VORN_ALLYSTATE_FIELDS(F)                                                                   \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)                                           \
    F(bool, isLocalPlayer, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerXpForAllTime, ferrox::kFieldPublic)                                      \
    F(std::int32_t, battlePoints, ferrox::kFieldPublic)                                            \
    F(std::int32_t, battleRank, ferrox::kFieldPublic)                                              \
    F(ferrox::StringRef, teamLeaderRefId, ferrox::kFieldPublic)                                    \
    F(std::int32_t, teamLeaderTrainingLevel, ferrox::kFieldPublic)

// One roster member, filled in two independent steps: the inherited ApplyAttributes stores rank,
// and ApplyPlayerAttributes stores the player values. Each step is complete or has no effect by
// itself, but the pair is not: if the second raises an error, the rank from the first stays.
// Through IAllyInfo, code can read a member without knowing this class.
class AllyState final : public AllyStateSummary, public Rules::IAllyInfo {
    FERROX_CLASS(AllyState, AllyStateSummary)
public:
    VORN_ALLYSTATE_FIELDS(FERROX_DECLARE_FIELD)
    AllyState() = default;
    // The six player keys, in apply order.
    static AllianceStateTypes::StringList PlayerAttributes();
    // Keys missing from the map leave their fields alone, so a map with only battleRank updates
    // that one value and keeps the rest. If one present value fails to convert, none of the six is
    // stored.
    void ApplyPlayerAttributes(const AttributeMap& attributes);

    // The getters return the fields directly and cache nothing, so they show the values as of the
    // last commit or direct assignment.
    Terms::AllyRank GetRank() override { return rank; }
    ferrox::StringRef GetPlayerId() override { return playerId; }
    ferrox::StringRef GetNickname() override { return nickname; }
    std::int32_t GetPlayerLevel() override { return playerLevel; }
    // The interface says PlayerXp, but the value behind it is playerXpForAllTime.
    std::int32_t GetPlayerXp() override { return playerXpForAllTime; }
    std::int32_t GetBattlePoints() override { return battlePoints; }
    std::int32_t GetBattleRank() override { return battleRank; }
    ferrox::StringRef GetTeamLeaderRefId() override { return teamLeaderRefId; }
    std::int32_t GetTeamLeaderTrainingLevel() override { return teamLeaderTrainingLevel; }
};

// createDate is a DateTime and expirationInMillis a plain integer, so the two cannot be compared
// without a conversion. The integer has 64 bits because a signed 32-bit count of milliseconds runs
// out at 2,147,483,647, which is just under 25 days.
#define VORN_APPLICATIONSTATE_FIELDS(F)                                                            \
    F(ferrox::StringRef, id, ferrox::kFieldPublic)                                                 \
    F(ferrox::StringRef, groupName, ferrox::kFieldPublic)                                          \
    F(System::DateTime, createDate, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(std::int64_t, expirationInMillis, ferrox::kFieldPublic)                                      \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, battleRank, ferrox::kFieldPublic)                                              \
    F(ferrox::StringRef, teamLeaderRefId, ferrox::kFieldPublic)                                    \
    F(std::int32_t, teamLeaderTrainingLevel, ferrox::kFieldPublic)

// A player's request to join.
class ApplicationState : public System::Object {
    // Left open for derivation, unlike most records here, because InviteState reuses its fields
    // and its player reads.
    FERROX_CLASS(ApplicationState, System::Object)
public:
    VORN_APPLICATIONSTATE_FIELDS(FERROX_DECLARE_FIELD)
    ApplicationState() = default;
    // The four player keys, in apply order.
    static AllianceStateTypes::StringList PlayerAttributes();
    // Fills only the last four fields; id, groupName, createDate, nickname, playerId and
    // expirationInMillis are not read from this map. InviteState inherits the method unchanged, so
    // applying player attributes to an invitation does not set guildLevel.
    void ApplyPlayerAttributes(const AttributeMap& attributes);
};

// Lists only what an invitation adds to the ten fields inherited from ApplicationState.
#define VORN_INVITESTATE_FIELDS(F) F(std::int32_t, guildLevel, ferrox::kFieldPublic)

// An invitation the local player holds; `guildLevel` is the inviting alliance's level.
class InviteState final : public ApplicationState {
    // Naming ApplicationState as the base here matches the C++ inheritance, so the inherited
    // fields are not listed again.
    FERROX_CLASS(InviteState, ApplicationState)
public:
    VORN_INVITESTATE_FIELDS(FERROX_DECLARE_FIELD)
    InviteState() = default;
};

// Registers the nine record classes of this header under one namespace name. A new record class
// needs its own description and a line in this function.
void RegisterAllianceStateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
