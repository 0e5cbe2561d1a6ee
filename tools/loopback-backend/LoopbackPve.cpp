#include "LoopbackPve.h"

#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/StateDates.h"

namespace Tarnwick::LoopbackBackend {

namespace {
// Long enough for the runs before the heal (a minute or so each on a loaded machine), short
// enough that its price (the catalogue's money a second) stays below a new player's money.
constexpr std::int32_t kPveWoundSeconds = 420;
} // namespace

bool WoundTeamLeader(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player, std::string& error) {
    const auto leader = player.GetActiveTeamLeader();
    if (!leader) {
        error = "the new player's active team has no leader";
        return false;
    }
    player.IncapacitateAgent(leader);
    using Vorn::Tarnwick::Game::Model::State::Activities::IncapacitationActivity;
    for (const auto& wound : player.GetOngoingDurables<IncapacitationActivity>())
        if (wound->agentId == leader->passport)
            wound->durableToBeFinished = Vorn::Tarnwick::Game::Model::State::Dates::AddSeconds(
                wound->durableStarted, kPveWoundSeconds);
    return true;
}

} // namespace Tarnwick::LoopbackBackend
