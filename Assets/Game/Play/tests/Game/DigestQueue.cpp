// The war digest's dispatcher in the scripted game's war scene.
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <vector>

namespace Vorn::Tarnwick::Game::Operators::Tests {

// The digest's dispatcher in the war scene: keeps what is enqueued, runs nothing (the war-state
// requests of the digest's own tests are answered by the scene). The digest tests' recording
// queue registers the queue interface once more, which this program already has.
class DigestQueue final : public System::Object, public ClientKit::Operations::IOperationsQueue {
    FERROX_CLASS(DigestQueue, System::Object)
public:
    DigestQueue() = default;
    std::vector<ferrox::Ref<System::Object>> operations;
    void add_OnException(ferrox::Ref<ClientKit::Operations::OperationExceptionHandler>) override {}
    void
    remove_OnException(ferrox::Ref<ClientKit::Operations::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<ClientKit::Operations::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<ClientKit::Operations::OperationHandler>) override {}
    ferrox::Ref<ClientKit::Operations::QueueEntryList> Entries() override { return {}; }
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> operation) override {
        operations.push_back(operation);
        return operation;
    }
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> operation) override {
        operations.insert(operations.begin(), operation);
        return operation;
    }
    void WaitForAllDispatched(ferrox::Ref<ClientKit::Operations::OnAllDispatchedHandler>) override {
    }
    void ClearQueue() override { operations.clear(); }
    void StopTimer() override {}
};

FERROX_DESCRIBE(DigestQueue) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperationsQueue>());
}

ferrox::Ref<System::Object> MakeRecordingQueue() {
    return ferrox::New<DigestQueue>();
}

std::vector<ferrox::Ref<System::Object>> QueuedOperations(System::Object* queue) {
    auto* recording = dynamic_cast<DigestQueue*>(queue);
    return recording ? recording->operations : std::vector<ferrox::Ref<System::Object>>{};
}

void RegisterDigestQueue(ferrox::Image& image) {
    ferrox::RegisterClass<DigestQueue>(image, "Vorn.Tarnwick.Game.Operators.Tests");
}

// The digest tests' registration names the recording queue's; this program never calls it.
void RegisterRecordingQueue(ferrox::Image& image) {
    RegisterDigestQueue(image);
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests
