// The agents a settled player of the agents screen's runs starts with: enough copies to train and
// evolve, every other agent of the catalogue, and one of them wounded, so that a run reaches the
// screen's training, evolution and healing dialogs from the first login.
#pragma once

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Tarnwick::LoopbackBackend {

// Gives the player one copy of every agent the catalogue sells him, three more copies (training
// level 1) of the first agent he owns, the recombinator an evolution of his second agent spends,
// and wounds the last agent of his roster for seven minutes from now. False with the reason when
// he owns fewer than three kinds of agent afterwards (an evolution consumes two others) or the
// catalogue has no such recombinator.
bool GiveTrainingAgents(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player, std::string& error);

} // namespace Tarnwick::LoopbackBackend
