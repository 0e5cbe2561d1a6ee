#include "LoopbackAgents.h"

#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/StateDates.h"

namespace Tarnwick::LoopbackBackend {

namespace Rules = Vorn::Tarnwick::Game::Model::Rules;
using Rules::PlayRules;

namespace {
// How long the wound lasts: long enough for the runs before the heal's (a minute or so each on a
// loaded machine), short enough that its price (the catalogue's money a second) stays below a new
// player's money.
constexpr std::int32_t kWoundSeconds = 420;
} // namespace

bool GiveTrainingAgents(PlayRules& player, std::string& error) {
    const Rules::SourceFn source = []() { return Rules::AnalyticSourceInfo::New(); };
    for (const auto& agent : player.GetAgentsForPurchase())
        player.CreateAgent(agent, source);
    auto agents = player.GetAgents();
    if (!agents || agents->Count() == 0) {
        error = "the new player owns no agent";
        return false;
    }
    if (agents->Count() < 3) {
        error = "the catalogue has fewer than three agents for the new player";
        return false;
    }
    // The first agent: three more copies, so that two spares are left for an evolution to consume
    // once two of its copies have trained together.
    for (int copy = 0; copy < 3; ++copy)
        player.CreateAgent(agents->get_Item(0)->agentRef, source);
    // An evolution of the second agent spends the recombinator of its rarity.
    const auto& evolvee = agents->get_Item(1)->agentRef;
    auto recombinator = player.GetRecombinatorNeeded(evolvee.Get());
    if (!recombinator) {
        error = "the catalogue has no recombinator for the rarity of " + evolvee->id->ToUtf8();
        return false;
    }
    player.AddItemToInventory(recombinator, 1, source);
    const auto& wounded = agents->get_Item(agents->Count() - 1);
    player.IncapacitateAgent(wounded);
    using Vorn::Tarnwick::Game::Model::State::Activities::IncapacitationActivity;
    for (const auto& wound : player.GetOngoingDurables<IncapacitationActivity>())
        if (wound->agentId == wounded->passport)
            wound->durableToBeFinished = Vorn::Tarnwick::Game::Model::State::Dates::AddSeconds(
                wound->durableStarted, kWoundSeconds);
    return true;
}

} // namespace Tarnwick::LoopbackBackend
