// What the screens' and views' tests share: an operation held in memory whose status, progress
// and size the test sets (and which can be made to fail), a timer ticked by hand, and small
// object builders.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Timer/Timer.h"
#include "EngineApiTest.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

using ClientKit::Operations::OperationStatus;

#define VORN_MEMORYOPERATION_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, onStatusChanged,           \
      ferrox::kFieldPrivate)

// A download held in memory: Fail finishes it without its bytes (Finalized, progress kept).
class MemoryOperation final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(MemoryOperation, System::Object)
public:
    VORN_MEMORYOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    MemoryOperation() = default;
    OperationStatus status = OperationStatus::Pending;
    float progress = 0.0f;
    std::int64_t totalSize = 0;
    bool failed = false;

    void SetStatus(OperationStatus next);
    void Fail() {
        failed = true;
        SetStatus(OperationStatus::Finalized);
    }

    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> h) override;
    void
    remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> h) override;
    void Execute() override { SetStatus(OperationStatus::Executing); }
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler>) override {}
    void Assign(ferrox::Ref<System::Object>) override {}
    OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S("memory"); }
    ferrox::StringRef Code() override { return S("memory"); }
    ferrox::Ref<System::Object> Queue() override { return nullptr; }
    std::int64_t TotalSize() override { return totalSize; }
    float Progress() override { return progress; }
    ferrox::StringRef ProgressLabelLocalized() override { return S(""); }
};

// A client-kit timer whose frames the test runs: OnTick(dt), then OnUpdate.
ferrox::Ref<ClientKit::Common::Timer> NewTimer();
void Tick(const ferrox::Ref<ClientKit::Common::Timer>& timer, float dt);

// A child object of `parent` named `name`.
ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name);

void RegisterScreenTestSupportClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting
