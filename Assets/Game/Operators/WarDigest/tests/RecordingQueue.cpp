// The recording dispatcher: keeps what is enqueued, runs nothing.
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn::Tarnwick::Game::Operators::Tests {

using namespace ClientKit::Operations;

// Stands in for the dispatcher so that a test can look at the operations handed over. Handlers
// passed to it are dropped, so no exception or execution event is ever raised.
class RecordingQueue final : public System::Object, public IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    std::vector<ferrox::Ref<System::Object>> operations;
    void add_OnException(ferrox::Ref<OperationExceptionHandler>) override {}
    void remove_OnException(ferrox::Ref<OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<OperationHandler>) override {}
    ferrox::Ref<QueueEntryList> Entries() override { return {}; }
    // Gives back the operation it was passed, not executed and with its status untouched.
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> opp) override {
        operations.push_back(opp);
        return opp;
    }
    // Goes to the front, so the vector shows the order in which a real queue would hold the
    // entries.
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> opp) override {
        operations.insert(operations.begin(), opp);
        return opp;
    }
    // The handler is neither kept nor invoked; code that waits for it gets no call.
    void WaitForAllDispatched(ferrox::Ref<OnAllDispatchedHandler>) override {}
    void ClearQueue() override { operations.clear(); }
    void StopTimer() override {}
};

FERROX_DESCRIBE(RecordingQueue) {
    builder.AddInterface(ferrox::ClassOf<IOperationsQueue>());
}

ferrox::Ref<System::Object> MakeRecordingQueue() {
    return ferrox::New<RecordingQueue>();
}

// Returns a copy, so operations enqueued later do not show up in it. A null pointer or another
// kind of queue gives an empty vector.
std::vector<ferrox::Ref<System::Object>> QueuedOperations(System::Object* queue) {
    auto* recording = dynamic_cast<RecordingQueue*>(queue);
    return recording ? recording->operations : std::vector<ferrox::Ref<System::Object>>{};
}

void RegisterRecordingQueue(ferrox::Image& image) {
    ferrox::RegisterInterface<IOperationsQueue>(image, "Vorn.ClientKit.Operations");
    ferrox::RegisterClass<RecordingQueue>(image, "Vorn.Tarnwick.Game.Operators.Tests");
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests
