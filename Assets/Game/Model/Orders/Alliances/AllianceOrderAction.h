// The parameter and context actions of an alliance order's steps and targets: the parameters a
// step or target puts (their values worked out when the action runs, so a step sees what the
// steps before it read) and the reading of the step's context into the order's states.
#pragma once

#include "Game/Model/Orders/Alliances/AllianceOrder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

class AllianceOrderAction final : public System::Object {
    FERROX_CLASS(AllianceOrderAction, System::Object)
public:
    AllianceOrderAction() = default;
    static ferrox::Ref<AllianceOrderAction> New(std::vector<Put> parameters,
                                                std::function<void(const ContextRef&)> read);
    static void PutAll(AllianceOrderAction* action,
                       ferrox::Ref<ClientKit::Orders::Parameters> parameters);
    static void Read(AllianceOrderAction* action, ContextRef context);

    std::vector<Put> parameters;
    std::function<void(const ContextRef&)> read;
};

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
