// Enqueue on an IOperationsQueue object, for code that cannot include the queue's header.
#pragma once

#include "ferrox/runtime/Ref.h"

namespace System {
class Object;
}

namespace Vorn::Tarnwick::Game::Operators {

// The queue's Enqueue (returns the operation); NullReferenceException when `queue` is none.
ferrox::Ref<System::Object> EnqueueOperation(System::Object* queue,
                                             ferrox::Ref<System::Object> operation);

} // namespace Vorn::Tarnwick::Game::Operators
