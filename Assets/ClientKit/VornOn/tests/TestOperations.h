// Test operations for the queue: a step operation whose status the test sets (Execute counts and
// moves it to Executing; the test finalizes it), the same with an emulated execution, and a port
// double whose two flags the test sets.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/VornOn/IOperationEmulation.h"
#include "ClientKit/VornOn/IVornOnPort.h"

#include <string>

namespace Vorn::ClientKit::VornOn::Tests {

// One list, expanded twice: in the class to declare the fields and in FERROX_DESCRIBE to record
// them. A field added here reaches both. The queue link is weak because the queue already holds
// its operations; a strong link back would make a cycle.
#define VORN_STEPOPERATION_FIELDS(F)                                                               \
    F(::Vorn::ClientKit::Operations::OperationStatus, status, ferrox::kFieldPublic)                \
    F(std::int32_t, executions, ferrox::kFieldPublic)                                              \
    F(std::int32_t, emulations, ferrox::kFieldPublic)                                              \
    F(std::int32_t, terminations, ferrox::kFieldPublic)                                            \
    F(float, progress, ferrox::kFieldPublic)                                                       \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(ferrox::WeakRef<System::Object>, queue, ferrox::kFieldPublic)

// The status moves only through Execute, Finish and FinishTermination, or by a direct write from a
// test, so nothing completes by itself between frames.
class StepOperation : public System::Object, public Operations::IOperation {
    FERROX_CLASS(StepOperation, System::Object)
public:
    VORN_STEPOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    StepOperation() = default;
    static ferrox::Ref<StepOperation> Make(const char* opName) {
        auto op = ferrox::New<StepOperation>();
        op->name = ferrox::NewString(opName);
        return op;
    }
    // Handlers are dropped and no change is announced, so a queue learns of a new status only by
    // asking Status().
    void add_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<Operations::StatusChangedHandler>) override {}
    void Execute() override {
        ++executions;
        status = Operations::OperationStatus::Executing;
    }
    // Normally answers within the call. With holdTermination set, the handler is parked and the
    // status stays as it was until the test calls FinishTermination(pendingTermination).
    void Terminate(ferrox::Ref<Operations::TerminatedHandler> onTerminated) override {
        ++terminations;
        if (holdTermination)
            pendingTermination = onTerminated;
        else
            FinishTermination(onTerminated);
    }
    void FinishTermination(ferrox::Ref<Operations::TerminatedHandler> onTerminated) {
        // Set before the handler runs, so that a handler asking for the status already sees
        // Finalized.
        status = Operations::OperationStatus::Finalized;
        if (onTerminated)
            onTerminated->Invoke(ferrox::Ref<System::Object>(this));
    }
    void Assign(ferrox::Ref<System::Object> q) override { queue = q; }
    Operations::OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return name; }
    ferrox::StringRef Code() override { return ferrox::NewString("STEP"); }
    // The weak link is turned into a strong reference for the caller.
    ferrox::Ref<System::Object> Queue() override { return queue.Lock(); }
    // A constant, so that totals are easy to predict: three entries give 15.
    std::int64_t TotalSize() override { return 5; }
    float Progress() override { return progress; }
    ferrox::StringRef ProgressLabelLocalized() override {
        return ferrox::NewString("step " + ferrox::ToUtf8(name.Get()));
    }
    void Finish() { status = Operations::OperationStatus::Finalized; }

    // These two are ordinary C++ members outside the field list, so they are not recorded with the
    // class description.
    bool holdTermination = false;
    ferrox::Ref<Operations::TerminatedHandler> pendingTermination;
};

// Differs from its base only by the extra interface, which is how a queue in emulation can tell
// the two kinds apart.
class EmulatedStepOperation final : public StepOperation, public IOperationEmulation {
    FERROX_CLASS(EmulatedStepOperation, StepOperation)
public:
    EmulatedStepOperation() = default;
    // Hides the Make of the base, which would create a plain StepOperation.
    static ferrox::Ref<EmulatedStepOperation> Make(const char* opName) {
        auto op = ferrox::New<EmulatedStepOperation>();
        op->name = ferrox::NewString(opName);
        return op;
    }
    // Counts apart from executions, so that a test can see which of the two paths the queue took.
    void ExecuteEmulated() override {
        ++emulations;
        status = Operations::OperationStatus::Executing;
    }
};

// Expanded twice like the list above, to declare and to record.
#define VORN_GATEPORT_FIELDS(F)                                                                    \
    F(bool, initialized, ferrox::kFieldPublic)                                                     \
    F(bool, authenticated, ferrox::kFieldPublic)

// Tests write the two flags directly to open or close the queue's authentication gate.
class GatePort final : public System::Object, public IVornOnPort {
    FERROX_CLASS(GatePort, System::Object)
public:
    VORN_GATEPORT_FIELDS(FERROX_DECLARE_FIELD)
    GatePort() = default;
    void add_onAuthenticated(ferrox::Ref<AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler>) override {}
    // There is no facade behind this port, so it serves only code that needs the flags.
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<VornOnPlayerInfo> PlayerInfo() override { return {}; }
    bool Authenticated() override { return authenticated; }
    // Leaves authenticated alone: after Init on a port that is not authenticated, a queue holds
    // its head back.
    void Init() override { initialized = true; }
    bool Initialized() override { return initialized; }
    void SetServerTime(System::DateTime) override {}
};

void RegisterVornOnTestClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::VornOn::Tests
