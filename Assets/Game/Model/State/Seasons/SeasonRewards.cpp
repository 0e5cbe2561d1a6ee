/*
 * Gives the season reward record its runtime description and its empty starting state. The
 * description names Ctor as the constructor and New runs the same Ctor, so both ways of creating a
 * record end with two new, empty collections.
 */
#include "Game/Model/State/Seasons/SeasonRewards.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

FERROX_DESCRIBE(SeasonRewards) {
    VORN_SEASONREWARDS_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SeasonRewards::Ctor>();
}
// Assigns new collections and leaves seasonRewardGranted alone, so a second call on a filled
// record replaces its rewards but keeps the flag.
void SeasonRewards::Ctor() {
    seasonRewards =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<Reference::Prizes::RewardRef>>::New();
    leaguesRewards = Plexa::Collections::Generic::LinqDictionary<
        ferrox::Ref<Reference::Alliances::AWLeagueRef>,
        ferrox::Ref<Reference::Prizes::RewardRef>>::New();
}
ferrox::Ref<SeasonRewards> SeasonRewards::New() {
    ferrox::Ref<SeasonRewards> rewards = ferrox::New<SeasonRewards>();
    // Allocation runs only the defaulted C++ constructor, so without this call the two collections
    // would not be created.
    rewards->Ctor();
    return rewards;
}

void RegisterSeasonRecordClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SeasonRewards>(image, "Vorn.Tarnwick.Game.Model.Alliances.State");
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
