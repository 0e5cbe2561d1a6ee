// What a settled player of the season-reward runs starts with, and the push that tells him the
// alliance-war season changed: a granted, unclaimed reward of the catalogue's last season (the
// members' reward of its first position reward), which the claim order pays once; and his
// alliance's season-changed push as the game server pushes it to a client.
#pragma once

#include "EdgePeer.h"

#include "ferrox/runtime/Class.h"

#include <string>

namespace Vorn::ClientKit::Reference {
class Reference;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Tarnwick::LoopbackBackend {

// Records the reward as granted for the player; false with the reason when the catalogue has
// no season or its last season no position reward with a members' reward.
bool GrantLastSeasonReward(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player,
                           Vorn::ClientKit::Reference::Reference& reference, std::string& error);

// The player holds a season's final reward, granted and not claimed yet (the league rewards the
// war-state sync records as the alliance climbs are not counted: the season's end is about these).
bool HoldsUnclaimedFinalSeasonReward(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player);

// The custom-game-server notification ("cgnc" keys) carrying the alliance's season-changed
// push for the player, naming the catalogue's last season as the one that ended (`serializer`,
// an ISerializer, writes it); empty when there is no season or no serializer.
Vorn::VornonTests::Bytes SeasonChangedNotification(const std::string& playerId,
                                                   const std::string& allianceId,
                                                   Vorn::ClientKit::Reference::Reference& reference,
                                                   const ferrox::ObjectRef& serializer);

} // namespace Tarnwick::LoopbackBackend
