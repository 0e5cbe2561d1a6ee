/*
 * Implements the two simple operations, the lookup that turns an object into its IOperation, an
 * offline time provider, and the registration of these types with the script runtime. Queues and
 * sets hold operations as plain objects, so each use goes through AsOperation, which remembers per
 * thread where the interface lies in recently seen classes. DelegateOperation finishes by running
 * its callback or by being terminated. EmptyOperation is finished from the start and can use a
 * timer to raise its event later.
 */
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstddef>
#include <cstring>

namespace Vorn::ClientKit::Operations {

namespace {

// Where the interface sits in an object depends only on the object's most derived class, which
// the vtable pointer of its script-object part names. The queues ask for the interface of the
// same few classes every frame, so the dynamic_cast (a walk of the class graph comparing type
// names) runs once per class and thread.
struct InterfaceOffset {
    const void* vtable = nullptr;
    // Distance in bytes from the System::Object part to the IOperation part of the same object.
    std::ptrdiff_t offset = 0;
};
// When a ninth class arrives, the counter is 8 and 8 % 8 is 0, so the oldest slot is overwritten.
// A class pushed out this way costs one more dynamic_cast at its next use.
constexpr std::size_t kInterfaceCacheSize = 8;
thread_local InterfaceOffset t_operationOffsets[kInterfaceCacheSize];
thread_local std::size_t t_operationNext = 0;

// Relies on the vtable pointer being the first thing in a System::Object. Copying the bytes avoids
// reading the object through an unrelated pointer type.
const void* VtableOf(const System::Object* object) {
    const void* vtable = nullptr;
    std::memcpy(&vtable, static_cast<const void*>(object), sizeof vtable);
    return vtable;
}

} // namespace

IOperation& AsOperation(System::Object* operation) {
    // Null must skip the cache, since reading its vtable would dereference it. It then fails the
    // cast and ends in the NullReferenceException below.
    if (operation) {
        const void* vtable = VtableOf(operation);
        // Unused slots hold a null vtable, which no live object has, so they cannot match.
        for (const InterfaceOffset& entry : t_operationOffsets)
            if (entry.vtable == vtable)
                return *reinterpret_cast<IOperation*>(reinterpret_cast<char*>(operation) +
                                                      entry.offset);
    }
    auto* found = dynamic_cast<IOperation*>(operation);
    if (found) {
        // Only successful casts are stored; an object of another kind takes the slow path and
        // throws each time.
        InterfaceOffset& slot = t_operationOffsets[t_operationNext++ % kInterfaceCacheSize];
        slot.vtable = VtableOf(operation);
        slot.offset = reinterpret_cast<char*>(found) - reinterpret_cast<char*>(operation);
    }
    if (!found) {
        if (!operation)
            ferrox::Throw<System::NullReferenceException>("");
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    }
    return *found;
}

FERROX_DESCRIBE(IOperation) {}
FERROX_DESCRIBE(IOperations) {}
FERROX_DESCRIBE(IDelegateOperation) {
    builder.AddInterface(ferrox::ClassOf<IOperation>());
}
FERROX_DESCRIBE(IOperationException) {}

// DelegateOperation

FERROX_DESCRIBE(DelegateOperation) {
    builder.AddInterface(ferrox::ClassOf<IDelegateOperation>());
    builder.AddInterface(ferrox::ClassOf<IOperation>());
    VORN_DELEGATEOPERATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Execute, ferrox::kMethodVirtual);
}

ferrox::Ref<DelegateOperation> DelegateOperation::New(ferrox::Ref<ExecuteHandler> onExecute) {
    ferrox::Ref<DelegateOperation> operation = ferrox::New<DelegateOperation>();
    operation->Ctor(std::move(onExecute));
    return operation;
}

void DelegateOperation::Ctor(ferrox::Ref<ExecuteHandler> onExecute) {
    _status = OperationStatus::Pending;
    _onExecute = std::move(onExecute);
}

void DelegateOperation::add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void DelegateOperation::remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

void DelegateOperation::RaiseStatusChanged(OperationStatus status) {
    if (ferrox::Ref<StatusChangedHandler> handlers = OnStatusChanged)
        handlers->Invoke(status);
}

// The callback runs while the status is still Pending, so an exception from it leaves the
// operation Pending and raises no event. The status changes before the event, so handlers that
// read it see Finalized.
void DelegateOperation::Execute() {
    if (ferrox::Ref<ExecuteHandler> onExecute = _onExecute)
        onExecute->Invoke();
    _status = OperationStatus::Finalized;
    RaiseStatusChanged(OperationStatus::Finalized);
}

// Does not run the execute callback. The status must be set first: OperationSet::MemberTerminated
// checks it from inside onTerminated and would otherwise take this member for unfinished.
void DelegateOperation::Terminate(ferrox::Ref<TerminatedHandler> onTerminated) {
    _status = OperationStatus::Finalized;
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
    RaiseStatusChanged(OperationStatus::Finalized);
}

// Takes the name from the runtime class, so a derived class registered under its own name reports
// that one.
ferrox::StringRef DelegateOperation::Name() {
    return ferrox::NewString(GetClass()->name);
}
ferrox::StringRef DelegateOperation::Code() {
    return ferrox::NewString("DLGOP");
}
ferrox::StringRef DelegateOperation::ProgressLabelLocalized() {
    return ferrox::NewString("Delegate operation");
}

// EmptyOperation

FERROX_DESCRIBE(EmptyOperation) {
    builder.AddInterface(ferrox::ClassOf<IOperation>());
    VORN_EMPTYOPERATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Tick);
}

ferrox::Ref<EmptyOperation> EmptyOperation::New() {
    return ferrox::New<EmptyOperation>();
}

ferrox::Ref<EmptyOperation> EmptyOperation::New(ferrox::Ref<System::Object> timer) {
    ferrox::Ref<EmptyOperation> operation = ferrox::New<EmptyOperation>();
    // With null or an object that is not an ITimer the cast gives null, and the result is the same
    // as from New without a timer.
    if (auto* ticks = dynamic_cast<Common::ITimer*>(timer.Get())) {
        // The pointer in ticks stays valid after the move, because _timer now holds the object.
        operation->_timer = std::move(timer);
        ticks->add_OnTick(Common::TickHandler::Create<&EmptyOperation::Tick>(operation));
    }
    return operation;
}

// With deltas of 0.4 the total goes 0.4, 0.8, 1.2, so the third tick unsubscribes and raises the
// event. Unsubscribing first means that a handler which drives the timer again does not bring the
// operation back here.
void EmptyOperation::Tick(float delta) {
    _total += delta;
    if (_total < 1.0f)
        return;
    ferrox::Ref<EmptyOperation> keep(this); // the timer's event may hold the last reference
    // A handler of the same target and method is equal to the one subscribed, so a new one
    // unsubscribes it.
    if (auto* ticks = dynamic_cast<Common::ITimer*>(_timer.Get()))
        ticks->remove_OnTick(Common::TickHandler::Create<&EmptyOperation::Tick>(keep));
    if (ferrox::Ref<StatusChangedHandler> handlers = OnStatusChanged)
        handlers->Invoke(OperationStatus::Finalized);
}

void EmptyOperation::add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void EmptyOperation::remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

// There is no status to change, as it is Finalized from the start, so the callback is made at
// once.
void EmptyOperation::Terminate(ferrox::Ref<TerminatedHandler> onTerminated) {
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
}

ferrox::StringRef EmptyOperation::Name() {
    return ferrox::NewString(GetClass()->name);
}
ferrox::StringRef EmptyOperation::Code() {
    return ferrox::NewString("EMPTY");
}
ferrox::StringRef EmptyOperation::ProgressLabelLocalized() {
    return ferrox::NewString("Empty operation");
}

} // namespace Vorn::ClientKit::Operations

namespace Vorn::ClientKit::Common {

FERROX_DESCRIBE(ITimeProvider) {}
FERROX_DESCRIBE(PlayTimeOffline) {
    builder.AddInterface(ferrox::ClassOf<ITimeProvider>());
}

// The answer is immediate: onFinished has already run when the caller receives the operation. The
// returned operation is already finished, so a queue has nothing to wait for. The flag is ignored.
ferrox::Ref<System::Object>
PlayTimeOffline::RequestUtcTime(bool, ferrox::Ref<TimeRequestFinished> onFinished) {
    if (onFinished)
        onFinished->Invoke();
    return ferrox::Ref<System::Object>(Operations::EmptyOperation::New().Get());
}

} // namespace Vorn::ClientKit::Common

namespace Vorn::ClientKit::Operations {

// The interfaces are registered ahead of the classes that implement them. The enum names and
// numbers are written out by hand and must match the declarations in IOperation.h.
void RegisterOperationsClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Operations";
    ferrox::Class& status = ferrox::RegisterEnum<OperationStatus>(image, ns);
    ferrox::corlib::SetEnumConstants(&status, {{"Pending", 0}, {"Executing", 1}, {"Finalized", 2}});
    ferrox::Class& result = ferrox::RegisterEnum<OperationsResult>(image, ns);
    ferrox::corlib::SetEnumConstants(&result, {{"Success", 0}, {"Fail", 1}, {"Terminated", 2}});
    ferrox::RegisterInterface<IOperation>(image, ns);
    ferrox::RegisterInterface<IOperations>(image, ns);
    ferrox::RegisterInterface<IDelegateOperation>(image, ns);
    ferrox::RegisterInterface<IOperationException>(image, ns);
    ferrox::RegisterClass<DelegateOperation>(image, ns);
    ferrox::RegisterClass<EmptyOperation>(image, ns);
    ferrox::RegisterClass<OperationSet>(image, ns);
    ferrox::RegisterInterface<Common::ITimeProvider>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterClass<Common::PlayTimeOffline>(image, "Vorn.ClientKit.Common");
}

} // namespace Vorn::ClientKit::Operations
