// Vorn.ClientKit.Operations.EmptyOperation: finished from construction on, so a queue removes it
// at once. Built with a timer, it raises its status event once, after about one second of
// accumulated tick time, and is held by the timer's tick event until then.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Timer/ITimer.h"

namespace Vorn::ClientKit::Operations {

#define VORN_EMPTYOPERATION_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(float, _total, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Object>, _queue, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

class EmptyOperation : public System::Object, public IOperation {
    FERROX_CLASS(EmptyOperation, System::Object)
public:
    VORN_EMPTYOPERATION_FIELDS(FERROX_DECLARE_FIELD)

    EmptyOperation() = default;
    // Without a timer: nothing more happens.
    static ferrox::Ref<EmptyOperation> New();
    // With a timer (an ITimer object): Tick is subscribed to its OnTick event.
    static ferrox::Ref<EmptyOperation> New(ferrox::Ref<System::Object> timer);

    // Adds delta; at one second or more, unsubscribes and raises OnStatusChanged(Finalized).
    void Tick(float delta);

    void add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void Execute() override {}
    void Terminate(ferrox::Ref<TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = std::move(queue); }
    OperationStatus Status() override { return OperationStatus::Finalized; }
    ferrox::StringRef Name() override;
    ferrox::StringRef Code() override;
    ferrox::Ref<System::Object> Queue() override { return _queue; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 1.0f; }
    ferrox::StringRef ProgressLabelLocalized() override;
};

} // namespace Vorn::ClientKit::Operations
