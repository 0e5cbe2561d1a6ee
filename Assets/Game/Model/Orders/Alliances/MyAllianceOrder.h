// Vorn.Tarnwick.Game.Model.Orders.IMyAllianceOrder: an order acting on the sender's own alliance
// (alliance and warfare orders alike); the client's order sender sets its alliance id before
// sending.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

class IMyAllianceOrder {
    FERROX_INTERFACE(IMyAllianceOrder)
public:
    virtual ~IMyAllianceOrder() = default;
    virtual void SetMyAllianceId(ferrox::StringRef allianceId) = 0;
};

// Registers the interface in `image` unless it is there already: the alliance and the warfare
// orders both implement it, and either may be registered first (or alone).
void RegisterMyAllianceOrderInterface(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
