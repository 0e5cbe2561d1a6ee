/*
 * Registers the alliance classes with a ferrox image in one call, passing terms, history, state
 * and pushes on to their own register functions.
 */
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

void RegisterAllianceRulesClasses(ferrox::Image& image) {
    Terms::RegisterAllianceTermClasses(image);
    // The namespace is written out because this class belongs to Model.Terms, not Rules.
    ferrox::RegisterClass<Model::Terms::MatchmakingTableScore>(image,
                                                               "Vorn.Tarnwick.Game.Model.Terms");
    ferrox::RegisterInterface<IAllyInfo>(image, "Vorn.Tarnwick.Game.Model.Alliances.Rules");
    State::RegisterAllianceHistoryClasses(image);
    State::RegisterAllianceStateClasses(image);
    Pushes::RegisterAlliancePushClasses(image);
    ferrox::RegisterClass<AllianceRules>(image, "Vorn.Tarnwick.Game.Model.Alliances.Rules");
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
