// The play operators the tutorial bridge calls, as far as it uses them: the order facade's
// tutorial step (Vorn.Tarnwick.Game.Play.IPlayOrders) and the alliance war digest's war-state
// event (Vorn.Tarnwick.Game.Operators.IWarfareDigest). The operators are a later library; until
// then tests supply doubles. Each interface grows to its full form with its implementation.
#pragma once

#include "Game/Rules/State/TutorialState.h"
#include "ferrox/corlib/System/Delegate.h"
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

namespace Vorn::Tarnwick::Game::Operators {

// The alliance war digest; the digest object itself is the war information handed to the
// tutorial's war callbacks.
class IWarfareDigest {
    FERROX_INTERFACE(IWarfareDigest)
public:
    virtual ~IWarfareDigest() = default;
    virtual void add_OnWarStateChanged(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnWarStateChanged(ferrox::Ref<System::Action<>> handler) = 0;
};

} // namespace Vorn::Tarnwick::Game::Operators
