// The order facade's tutorial step (Vorn.Tarnwick.Game.Play.IPlayOrders), as far as the
// tutorial bridge uses it. The facade is a later library; until then tests supply doubles. The
// interface grows to its full form with its implementation.
#pragma once

#include "Game/Rules/State/TutorialState.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Play {

class IPlayOrders {
    FERROX_INTERFACE(IPlayOrders)
public:
    virtual ~IPlayOrders() = default;
    // Sends the order that moves the tutorial to that step.
    virtual void SetNextTutorialStep(Model::Tutorial::Enums::TutorialStep step) = 0;
};

} // namespace Vorn::Tarnwick::Game::Play
