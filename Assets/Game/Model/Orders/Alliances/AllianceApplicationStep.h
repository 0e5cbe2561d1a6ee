// The step the orders acting on an application share. The record a client sends is only a copy:
// the backend's own list of the alliance's applications says whether the player applied.
#pragma once

#include "Game/Model/Orders/Alliances/AllianceOrders.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

// Reads the applications the requester's alliance holds; `pending` becomes true when one is
// `sent`'s player's to `allianceId`. The three are asked for when the step runs, so they see
// what the steps before it read.
void ApplicationPendingStep(AllianceOrder& order, ClientKit::Orders::PipelineBuilder& pipeline,
                            AbstractPipelineStepsFactory& factory,
                            std::function<ferrox::StringRef()> requester,
                            std::function<ferrox::Ref<ApplicationState>()> sent,
                            std::function<ferrox::StringRef()> allianceId, bool& pending);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
