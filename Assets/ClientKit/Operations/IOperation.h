// Vorn.ClientKit.Operations: the client operation that the operations queue runs one at a time.
//
// The contract the queue relies on: a new operation reports Pending; Execute is called only on
// the head operation while it reports Pending (one still Pending afterwards is executed again on
// the next frame); while the work is under way it reports Executing; when the work is over (done,
// failed or terminated) it reports Finalized for good, and the queue removes it. Status is read
// many times per frame and must be cheap.
//
// Operations, queues and callbacks' operation arguments are objects implementing the interfaces
// below (held as Ref<System::Object>, as the container hands out interface services).
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::ClientKit::Operations {

enum class OperationStatus : std::int32_t { Pending = 0, Executing = 1, Finalized = 2 };
FERROX_ENUM(OperationStatus);

enum class OperationsResult : std::int32_t { Success = 0, Fail = 1, Terminated = 2 };
FERROX_ENUM(OperationsResult);

using StatusChangedHandler = System::Action<OperationStatus>;
using OperationsFinishedHandler = System::Action<OperationsResult>;
// Called with the operation (an IOperation object) once it has stopped.
using TerminatedHandler = System::Action<ferrox::Ref<System::Object>>;

class IOperation {
    FERROX_INTERFACE(IOperation)
public:
    virtual ~IOperation() = default;
    virtual void add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) = 0;
    virtual void remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) = 0;
    virtual void Execute() = 0;
    // onTerminated may be null.
    virtual void Terminate(ferrox::Ref<TerminatedHandler> onTerminated) = 0;
    // The queue (an IOperationsQueue object) that holds the operation.
    virtual void Assign(ferrox::Ref<System::Object> queue) = 0;
    virtual OperationStatus Status() = 0;
    virtual ferrox::StringRef Name() = 0;
    virtual ferrox::StringRef Code() = 0;
    virtual ferrox::Ref<System::Object> Queue() = 0;
    virtual std::int64_t TotalSize() = 0;
    virtual float Progress() = 0;
    virtual ferrox::StringRef ProgressLabelLocalized() = 0;
};

// The composite operations (the operation set, the queue).
class IOperations {
    FERROX_INTERFACE(IOperations)
public:
    virtual ~IOperations() = default;
    virtual void add_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) = 0;
    virtual void remove_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) = 0;
};

// An operation that runs a callback.
class IDelegateOperation : public IOperation {
    FERROX_INTERFACE(IDelegateOperation)
};

// The argument type of the queue's exception event.
class IOperationException {
    FERROX_INTERFACE(IOperationException)
public:
    virtual ~IOperationException() = default;
};

// The operation behind an object; InvalidCastException when the object is none.
IOperation& AsOperation(System::Object* operation);

} // namespace Vorn::ClientKit::Operations
