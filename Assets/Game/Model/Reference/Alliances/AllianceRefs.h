// Vorn.Tarnwick.Game.Model.Reference.Alliances: seasons, season rewards, alliance-war leagues,
// alliance rewards and banners.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Alliances {

using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RMap;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::CompetitionType;

using LeagueRewardMap = RMap<ferrox::Ref<AWLeagueRef>, ferrox::Ref<AllianceRewardRef>>;

// Each row passes a type, a name and a default to whatever macro is given as F, so one list can
// drive several expansions and a new field needs one new row here. The preprocessor splits
// arguments at commas outside parentheses, which is why the two-parameter map goes in under the
// alias LeagueRewardMap: written out as RMap<A, B>, it would reach F as two arguments. Ids and
// resolved refs sit in separate fields, such as seasonRewardIds beside seasonRewards.
#define VORN_SEASONREF_FIELDS(F)                                                                   \
    F(System::DateTime, startDate, kAbsent)                                                        \
    F(System::DateTime, endDate, kAbsent)                                                          \
    F(StringList, seasonRewardIds, kEmpty)                                                         \
    F(EntityList<SeasonRewardRef>, seasonRewards, kAbsent)                                         \
    F(StringMap, leagueAllianceRewardIds, kEmpty)                                                  \
    F(LeagueRewardMap, leagueAllianceRewards, kEmpty)

class SeasonRef : public EntityRef {
    // This macro also declares the Link override, so the class needs a matching Link definition in
    // a source file.
    VORN_ENTITY_BODY(SeasonRef, EntityRef, VORN_SEASONREF_FIELDS)
};

// Both leaderboard bounds default to -1, not 0, so a row without bounds can be told from one that
// names position 0. The competition type, the league and the alliance reward each have a string id
// next to the typed field.
#define VORN_SEASONREWARDREF_FIELDS(F)                                                             \
    F(RString, competitionTypeId, kAbsent)                                                         \
    F(CompetitionType, competitionType, CompetitionType::Undefined)                                \
    F(RString, leagueId, kAbsent)                                                                  \
    F(ferrox::Ref<AWLeagueRef>, league, kAbsent)                                                   \
    F(std::int32_t, leaderboardPositionLowest, -1)                                                 \
    F(std::int32_t, leaderboardPositionHighest, -1)                                                \
    F(RString, allianceRewardId, kAbsent)                                                          \
    F(ferrox::Ref<AllianceRewardRef>, allianceReward, kAbsent)

class SeasonRewardRef : public EntityRef {
    VORN_ENTITY_BODY(SeasonRewardRef, EntityRef, VORN_SEASONREWARDREF_FIELDS)
};

// All rows are plain integers defaulting to 0. With no id among them, there is nothing to resolve
// against the registry.
#define VORN_AWLEAGUEREF_FIELDS(F)                                                                 \
    F(std::int32_t, leagueIndex, 0)                                                                \
    F(std::int32_t, B_factor, 0)                                                                   \
    F(std::int32_t, K_factor, 0)                                                                   \
    F(std::int32_t, BP_required, 0)                                                                \
    F(std::int32_t, BP_win, 0)                                                                     \
    F(std::int32_t, BP_loss, 0)

// The body is written out by hand instead of with VORN_ENTITY_BODY and declares no Link, so
// linking a league runs the inherited EntityRef version.
class AWLeagueRef : public EntityRef {
    FERROX_CLASS(AWLeagueRef, EntityRef)
public:
    VORN_AWLEAGUEREF_FIELDS(VORN_ENTITY_DECLARE)
    AWLeagueRef() = default;
    // Ctor is separate from the defaulted C++ constructor, so constructing the object in C++ does
    // not by itself run it.
    void Ctor();
};

#define VORN_ALLIANCEREWARDREF_FIELDS(F)                                                           \
    F(std::int32_t, allianceFunds, 0)                                                              \
    F(std::int32_t, allianceXP, 0)                                                                 \
    F(RString, membersRewardId, kAbsent)                                                           \
    F(ferrox::Ref<Prizes::RewardRef>, membersReward, kAbsent)

class AllianceRewardRef : public EntityRef {
    VORN_ENTITY_BODY(AllianceRewardRef, EntityRef, VORN_ALLIANCEREWARDREF_FIELDS)
};

// A banner adds no fields to EntityRef and, like the league, declares no Link of its own.
class AllianceBannerRef : public EntityRef {
    FERROX_CLASS(AllianceBannerRef, EntityRef)
public:
    AllianceBannerRef() = default;
    void Ctor();
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Alliances
