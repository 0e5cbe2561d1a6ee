/*
 * Builds complete player states for the backend's own opponents and hands them to the PvP world,
 * which Install hooks into the host and Apply feeds with passed runs. AddOpponent assembles a
 * player step by step, and the steps depend on each other: game, default state, class, faction,
 * team leader, rating. The player is registered only at the end, so a failure on the way leaves
 * the world and the lists as they were.
 */
#include "LoopbackPvp.h"

#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/TeamSlotOrder.h"
#include "Game/Rules/State/PlayState.h"

#include <algorithm>
#include <climits>

namespace Tarnwick::LoopbackBackend {

using Vorn::Tarnwick::Game::Model::Enums::TeamSlot;
using Vorn::Tarnwick::Game::Model::Reference::Game::GameRef;
using Vorn::Tarnwick::Game::Model::Rules::PlayRules;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;

namespace {
ferrox::StringRef PvpString(const std::string& text) {
    return ferrox::NewString(text);
}
} // namespace

void LoopbackPvp::Install(Host::OrderHost& host) {
    m_World.Install(host);
}

bool LoopbackPvp::AddOpponent(Host::OrderHost& host,
                              Vorn::ClientKit::Reference::Reference& reference,
                              const std::string& playerId, const std::string& nickname,
                              std::int64_t score, std::string& error) {
    if (playerId.empty() || nickname.empty()) {
        error = "an opponent needs an id and a nickname";
        return false;
    }
    // The id is checked against all players of the host, the nickname only against opponents added
    // through this object.
    if (host.Player(playerId) ||
        std::find(m_Nicknames.begin(), m_Nicknames.end(), nickname) != m_Nicknames.end()) {
        error = "the opponent " + playerId + " (" + nickname + ") is taken";
        return false;
    }
    ferrox::Ref<GameRef> game = reference.Get<GameRef>(PvpString("default"));
    if (!game) {
        error = "the catalogue has no game record \"default\"";
        return false;
    }
    ferrox::ObjectRef clockObject = m_Clock;
    // The cast fails for null as well as for an object that is no clock, so both fall back to the
    // machine's time.
    if (!dynamic_cast<Vorn::ClientKit::Common::ITimeProvider*>(clockObject.Get()))
        clockObject = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
    ferrox::Ref<PlayRules> rules = PlayRules::New(
        {}, &reference, dynamic_cast<Vorn::ClientKit::Common::ITimeProvider*>(clockObject.Get()),
        System::Action<>::Static([] {}));
    rules->AssignGame(game, {});
    rules->AssignDefaultPlayState()->nickname = PvpString(nickname);
    const auto classes = rules->GetAllPlayerClasses();
    if (classes.empty()) {
        error = "the catalogue has no player class for " + playerId;
        return false;
    }
    // Offered opponents carry their class (the client draws its icon; the matchmaker reads it).
    rules->AddPlayerClass(classes.front());
    rules->SetActivePlayerClass(classes.front());
    // Its faction chosen as a new player chooses the first one, whose agent leads its team.
    const auto factions = rules->GetFactions();
    // An empty faction list is not refused here; the team leader check further down decides.
    if (!factions.empty())
        rules->SetCurrentFaction(factions.front(), true);
    // Each rival leads an agent of the shop's, in turn (the catalogue's bots lead the new
    // player's own), so that the matchmaking's cards show different people.
    const auto onSale = rules->GetAgentsForPurchase();
    if (!onSale.empty()) {
        // With three agents on sale, the first four opponents get entries 0, 1, 2 and 0. The count
        // grows only on success, so a failed call does not use up a turn.
        const auto& agentRef = onSale[m_Opponents.size() % onSale.size()];
        const auto agent = rules->CreateAgent(
            agentRef, [] { return nullptr; }, 1);
        rules->GetActiveTeamPreset()->agentPassports->set_Item(
            Vorn::Tarnwick::Game::Model::Rules::TeamSlotIndex(TeamSlot::Slot1), agent->passport);
    }
    // Has to follow the slot change, so that the leader info checked next reflects the agent just
    // placed.
    rules->UpdateTeamLeaderInfo();
    if (!rules->GetTeamLeaderRefId() || rules->GetTeamLeaderRefId()->GetLength() == 0) {
        error = "the opponent " + playerId + " got no team leader (the catalogue has no faction)";
        return false;
    }
    // The rating is 32 bits wide: a score of 3000000000 is stored as 2147483647, while the world
    // below receives it uncut.
    rules->GetPlayState()->matchmakingRating =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
    m_World.AddPlayer(host, playerId, rules, score);
    m_Opponents.push_back(playerId);
    m_Nicknames.push_back(nickname);
    // PlayRules was given a bare pointer to the clock; this reference keeps the clock alive as
    // long as this object, even after UseClock sets another.
    m_Clocks.push_back(clockObject);
    return true;
}

// A run without a response is ignored like a refused one.
void LoopbackPvp::Apply(const Host::HostRun& run) {
    if (run.response && run.response->validationPassed)
        m_World.Apply(run);
}

} // namespace Tarnwick::LoopbackBackend
