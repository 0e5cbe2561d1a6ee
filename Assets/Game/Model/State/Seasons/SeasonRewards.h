// Vorn.Tarnwick.Game.Model.Alliances.State.SeasonRewards: the player's claimable rewards of one
// alliance season (final rewards and league-promotion rewards).
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

using LeagueRewardMap =
    ::Vorn::ClientKit::Reference::RMap<ferrox::Ref<Reference::Alliances::AWLeagueRef>,
                                       ferrox::Ref<Reference::Prizes::RewardRef>>;

// Expanded twice: with FERROX_DECLARE_FIELD for the members in the class and with
// FERROX_RECORD_FIELD for the description in the .cpp file, which keeps the two in step. A new
// collection field also needs a line in Ctor, because the list declares the field but does not
// create the collection.
#define VORN_SEASONREWARDS_FIELDS(F)                                                               \
    F(bool, seasonRewardGranted, ferrox::kFieldPublic)                                             \
    F(::Vorn::ClientKit::Reference::EntityList<                                                    \
          ::Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef>,                            \
      seasonRewards, ferrox::kFieldPublic)                                                         \
    F(::Vorn::Tarnwick::Game::Model::Alliances::State::LeagueRewardMap, leaguesRewards,            \
      ferrox::kFieldPublic)

// The map holds at most one reward for each league reference, while the list can hold several
// season rewards, even the same one twice.
class SeasonRewards final : public System::Object {
    FERROX_CLASS(SeasonRewards, System::Object)
public:
    VORN_SEASONREWARDS_FIELDS(FERROX_DECLARE_FIELD)
    SeasonRewards() = default;
    // Both collections empty.
    void Ctor();
    static ferrox::Ref<SeasonRewards> New();
};

void RegisterSeasonRecordClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
