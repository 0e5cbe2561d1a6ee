// The dispatcher calls of the war digest, kept in their own source: the operations queue's header
// and the operation set's header cannot be included in one translation unit.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"

namespace Vorn::Tarnwick::Game::Operators::Dispatch {

// Whether the object is an operations queue.
bool IsOperationsQueue(System::Object* queue);
// Appends the operation to the queue; returns the operation.
ferrox::Ref<System::Object> Enqueue(System::Object* queue, ferrox::Ref<System::Object> operation);

} // namespace Vorn::Tarnwick::Game::Operators::Dispatch
