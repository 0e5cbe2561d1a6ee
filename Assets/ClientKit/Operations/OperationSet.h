// Vorn.ClientKit.Operations.OperationSet: a group of operations that run in a queue, observed as
// one: its status, progress and label summarise the members. Its finished event is raised from
// Status, on every call that finds the set finished (a subscriber that must act once keeps its
// own flag or unsubscribes itself).
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"

namespace Vorn::ClientKit::Operations {

using OperationList = Plexa::Collections::Generic::LinqList<ferrox::Ref<System::Object>>;

#define VORN_OPERATIONSET_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationList>, _operations,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _terminated, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Object>, _queue, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationsFinishedHandler>, onOperationsFinished, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

class OperationSet : public System::Object, public IOperation, public IOperations {
    FERROX_CLASS(OperationSet, System::Object)
public:
    VORN_OPERATIONSET_FIELDS(FERROX_DECLARE_FIELD)

    OperationSet() = default;
    // The given operations are appended in argument order, without any test.
    static ferrox::Ref<OperationSet>
    New(std::initializer_list<ferrox::Ref<System::Object>> ops = {});
    void Ctor();

    ferrox::Ref<OperationList> GetOperations() { return _operations; }
    // Fails once the set is terminated; otherwise cleans up, then appends unless already held.
    void Add(ferrox::Ref<System::Object> operation);
    // Removes every member that reports Finalized.
    void CleanUp();

    void add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    // Executes the members that report Executing, in order.
    void Execute() override;
    void Terminate(ferrox::Ref<TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = std::move(queue); }
    OperationStatus Status() override;
    ferrox::StringRef Name() override;
    ferrox::StringRef Code() override;
    ferrox::Ref<System::Object> Queue() override { return _queue; }
    std::int64_t TotalSize() override;
    // The mean progress of the members; an empty set (which is Finalized) reports 1.
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override;

    void add_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) override;
    void remove_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) override;

private:
    void MemberTerminated(ferrox::Ref<TerminatedHandler> onTerminated);
    void RaiseFinished(OperationsResult result);
};

} // namespace Vorn::ClientKit::Operations
