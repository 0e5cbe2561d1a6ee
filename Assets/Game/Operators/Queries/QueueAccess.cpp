// The operations queue's Enqueue, in a file of its own: the queue's header and the operation
// set's header name different list types alike.
#include "Game/Operators/Queries/QueueAccess.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Operators {

ferrox::Ref<System::Object> EnqueueOperation(System::Object* queue,
                                             ferrox::Ref<System::Object> operation) {
    auto* target = dynamic_cast<ClientKit::Operations::IOperationsQueue*>(queue);
    if (!target)
        ferrox::Throw<System::NullReferenceException>("The queries have no operations queue");
    return target->Enqueue(std::move(operation));
}

} // namespace Vorn::Tarnwick::Game::Operators
