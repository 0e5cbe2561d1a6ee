// Vorn.ClientKit.Operations.DelegateOperation: runs a callback when executed and is finished
// from then on (it never reports Executing).
#pragma once

#include "ClientKit/Operations/IOperation.h"

namespace Vorn::ClientKit::Operations {

using ExecuteHandler = System::Action<>;

// One list serves both the member declarations below and the class description in Operations.cpp,
// so the two cannot drift apart.
#define VORN_DELEGATEOPERATION_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, _queue, ferrox::kFieldPrivate)                                  \
    F(::Vorn::ClientKit::Operations::OperationStatus, _status, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::ExecuteHandler>, _onExecute,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

// The status starts as Pending and moves to Finalized through either Execute or Terminate; neither
// of them moves it back.
class DelegateOperation : public System::Object, public IDelegateOperation {
    FERROX_CLASS(DelegateOperation, System::Object)
public:
    VORN_DELEGATEOPERATION_FIELDS(FERROX_DECLARE_FIELD)

    DelegateOperation() = default;
    // onExecute may be null.
    static ferrox::Ref<DelegateOperation> New(ferrox::Ref<ExecuteHandler> onExecute);
    // Second step of construction: New creates the object, then calls this to store the callback
    // and set the starting status.
    void Ctor(ferrox::Ref<ExecuteHandler> onExecute);

    void add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void Execute() override;
    void Terminate(ferrox::Ref<TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = std::move(queue); }
    OperationStatus Status() override { return _status; }
    ferrox::StringRef Name() override;
    ferrox::StringRef Code() override;
    ferrox::Ref<System::Object> Queue() override { return _queue; }
    // Adds nothing to the sum in OperationSet::TotalSize.
    std::int64_t TotalSize() override { return 0; }
    // Jumps from 0 to 1 with no steps between. It still gives 0 while the callback runs, because
    // Execute changes the status afterwards. A set of two such operations with one finished
    // reports 0.5.
    float Progress() override { return _status == OperationStatus::Pending ? 0.0f : 1.0f; }
    ferrox::StringRef ProgressLabelLocalized() override;

private:
    void RaiseStatusChanged(OperationStatus status);
};

} // namespace Vorn::ClientKit::Operations
