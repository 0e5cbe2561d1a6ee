#pragma once
// What the animator needs of a read controller constant before anything evaluates it.

namespace tendrix::animation {
struct ControllerConstant;
}

// Every layer and state machine exists; no state machine has more motion sets than there
// are layers (at least one); a layer names -1 or a state machine and, with one,
// one of its motion sets (when it has states); every state machine passes ValidateStateMachine; the
// parameters' default values exist and every parameter with a slot type has its slot among them.
// Stricter than the run time's tendrix::ValidateControllerConstant (motion-set limit, masks,
// parameters) and, unlike it, accepting any motion-set index on a machine without states.
bool ValidateReadController(const tendrix::animation::ControllerConstant& controller);
