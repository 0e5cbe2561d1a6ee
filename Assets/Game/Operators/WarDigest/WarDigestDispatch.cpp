/*
 * Reaches the queue interface behind a plain System::Object by cast: IsOperationsQueue answers
 * false for null or another type, and Enqueue hands the operation's reference on.
 */
#include "Game/Operators/WarDigest/WarDigestDispatch.h"

#include "ClientKit/VornOn/Queue/OperationsQueue.h"

namespace Vorn::Tarnwick::Game::Operators::Dispatch {

bool IsOperationsQueue(System::Object* queue) {
    return dynamic_cast<ClientKit::Operations::IOperationsQueue*>(queue) != nullptr;
}

ferrox::Ref<System::Object> Enqueue(System::Object* queue, ferrox::Ref<System::Object> operation) {
    return ClientKit::Operations::AsQueue(queue).Enqueue(std::move(operation));
}

} // namespace Vorn::Tarnwick::Game::Operators::Dispatch
