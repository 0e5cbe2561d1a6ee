#pragma once
// The controller's invariants the layer and state machine kernels rely on, beside those of
// Validation.h: layers name state machines and motion sets that exist, and every clip a
// state's leaves can name lies inside the controller's animation set. Controllers come from
// downloaded bundles: the controller reader calls these after a read and refuses data that
// fails.
#include <cstdint>

#include "Animation/Tendrix/Constants.h"

namespace tendrix {

// Every layer exists and names no state machine (-1) or one that exists, with a motion set
// below that machine's count; every state machine exists and passes ValidateStateMachine.
bool ValidateControllerConstant(const animation::ControllerConstant& controller);

// Every leaf info of every state covers clips inside an animation set of clipCount entries:
// m_IndexOffset + m_Count <= clipCount.
bool ValidateStateMachineClips(const StateMachineConstant& stateMachine, uint32_t clipCount);

} // namespace tendrix
