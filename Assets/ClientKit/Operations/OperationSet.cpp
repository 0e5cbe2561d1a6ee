/*
 * Lets several operations be queued and watched as if they were one. Nothing about the members is
 * cached: status, name, size, progress and label are worked out from the list on each call, and
 * Status also raises the finished event. Terminate marks the set closed to new members and asks
 * the unfinished ones to stop; their callbacks lead to MemberTerminated, which completes the set
 * once Status finds them all finished. Ctor must run before the other methods, since it creates
 * the list they read.
 */
#include "ClientKit/Operations/OperationSet.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::ClientKit::Operations {

FERROX_DESCRIBE(OperationSet) {
    builder.AddInterface(ferrox::ClassOf<IOperation>());
    builder.AddInterface(ferrox::ClassOf<IOperations>());
    VORN_OPERATIONSET_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&OperationSet::Ctor>();
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, CleanUp);
}

// Fills the list directly instead of through Add, so duplicates and operations that are already
// finished are kept as given.
ferrox::Ref<OperationSet>
OperationSet::New(std::initializer_list<ferrox::Ref<System::Object>> ops) {
    ferrox::Ref<OperationSet> set = ferrox::New<OperationSet>();
    set->Ctor();
    for (const auto& operation : ops)
        set->_operations->Add(operation);
    return set;
}

void OperationSet::Ctor() {
    _operations = OperationList::New();
}

// Throws after Terminate. Because the clean-up comes before the duplicate test, a finished
// operation that is still held is removed first and then appended again at the end.
void OperationSet::Add(ferrox::Ref<System::Object> operation) {
    if (_terminated)
        ferrox::Throw<System::Exception>(
            "Cannot add new opearations to yet termianted operation: " + Name()->ToUtf8());
    CleanUp();
    if (!_operations->Contains(operation))
        _operations->Add(std::move(operation));
}

// Walks a copy because Remove shifts the later entries: dropping index 0 of the list itself would
// move the next member to 0, and the loop would skip it. The copy also stays stable if a nested
// set's Status raises its finished event and a handler changes this set.
void OperationSet::CleanUp() {
    ferrox::Ref<OperationList> copy = OperationList::New(_operations->Count());
    for (std::int32_t i = 0; i < _operations->Count(); ++i)
        copy->Add((*_operations)[i]);
    for (std::int32_t i = 0; i < copy->Count(); ++i)
        if (AsOperation((*copy)[i].Get()).Status() == OperationStatus::Finalized)
            _operations->Remove((*copy)[i]);
}

void OperationSet::add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void OperationSet::remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}
void OperationSet::add_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) {
    onOperationsFinished = ferrox::corlib::Combine(onOperationsFinished, value);
}
void OperationSet::remove_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) {
    onOperationsFinished = ferrox::corlib::Remove(onOperationsFinished, value);
}

// The local reference keeps the handler list in place for the whole call, even if a handler
// unsubscribes and the field is replaced.
void OperationSet::RaiseFinished(OperationsResult result) {
    if (ferrox::Ref<OperationsFinishedHandler> handlers = onOperationsFinished)
        handlers->Invoke(result);
}

void OperationSet::Execute() {
    for (std::int32_t i = 0; i < _operations->Count(); ++i) {
        // Holds the member while it runs, so the reference below stays valid if the operation
        // causes its own removal from the list.
        ferrox::Ref<System::Object> member = (*_operations)[i];
        IOperation& operation = AsOperation(member.Get());
        if (operation.Status() == OperationStatus::Executing)
            operation.Execute();
    }
}

// A mix counts as under way: one Pending and one Finalized member give Executing, although neither
// reports it. An empty set skips the tests and is Finalized.
OperationStatus OperationSet::Status() {
    const std::int32_t count = _operations->Count();
    if (count > 0) {
        bool allPending = true;
        bool allFinalized = true;
        for (std::int32_t i = 0; i < count; ++i) {
            const OperationStatus status = AsOperation((*_operations)[i].Get()).Status();
            allPending = allPending && status == OperationStatus::Pending;
            allFinalized = allFinalized && status == OperationStatus::Finalized;
        }
        if (allPending)
            return OperationStatus::Pending;
        if (!allFinalized)
            return OperationStatus::Executing;
    }
    RaiseFinished(OperationsResult::Success);
    return OperationStatus::Finalized;
}

void OperationSet::Terminate(ferrox::Ref<TerminatedHandler> onTerminated) {
    // Set before any member is asked to stop, so an Add made from one of their callbacks already
    // throws.
    _terminated = true;
    // Each member calls back when it has stopped; the last one finishes the set.
    ferrox::Ref<OperationList> members = OperationList::New(_operations->Count());
    // A copy is needed because a member may call back at once, and MemberTerminated then removes
    // finished members from _operations while this loop is running.
    for (std::int32_t i = 0; i < _operations->Count(); ++i)
        members->Add((*_operations)[i]);
    for (std::int32_t i = 0; i < members->Count(); ++i) {
        ferrox::Ref<System::Object> member = (*members)[i];
        IOperation& operation = AsOperation(member.Get());
        if (operation.Status() == OperationStatus::Finalized)
            continue;
        // The closure holds the set and the caller's callback until the member has stopped. The
        // slots read below, 0 and 1, follow the argument order here.
        auto closure = System::Runtime::CompilerServices::Capture(ferrox::Ref<OperationSet>(this),
                                                                  onTerminated);
        operation.Terminate(
            TerminatedHandler::Bind(closure, [](System::Runtime::CompilerServices::Closure* c,
                                                ferrox::Ref<System::Object>) {
                c->Get<OperationSet>(0)->MemberTerminated(
                    ferrox::Ref<TerminatedHandler>(c->Get<TerminatedHandler>(1)));
            }));
    }
}

// Runs once per stopped member and goes on when none is left: with two pending members, the first
// call finds the other still unfinished and returns. This relies on a member reporting Finalized
// before it calls back. Clean-up comes last, so handlers can still see the members.
void OperationSet::MemberTerminated(ferrox::Ref<TerminatedHandler> onTerminated) {
    if (Status() != OperationStatus::Finalized)
        return;
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
    RaiseFinished(OperationsResult::Terminated);
    CleanUp();
}

// Each name is followed by a space and the comma precedes the next one, so members A and B give
// "{A ,B}". The trim removes the space after the last name; an empty set gives "{}".
ferrox::StringRef OperationSet::Name() {
    std::string joined;
    for (std::int32_t i = 0; i < _operations->Count(); ++i) {
        if (i > 0)
            joined += ",";
        joined += AsOperation((*_operations)[i].Get()).Name()->ToUtf8() + " ";
    }
    while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t' ||
                               joined.back() == '\n' || joined.back() == '\r'))
        joined.pop_back();
    return ferrox::NewString("{" + joined + "}");
}

ferrox::StringRef OperationSet::Code() {
    return ferrox::NewString("OPPSET");
}

std::int64_t OperationSet::TotalSize() {
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < _operations->Count(); ++i)
        total += AsOperation((*_operations)[i].Get()).TotalSize();
    return total;
}

float OperationSet::Progress() {
    const std::int32_t count = _operations->Count();
    // Avoids dividing zero by zero, which would give NaN.
    if (count == 0)
        return 1.0f;
    float sum = 0.0f;
    for (std::int32_t i = 0; i < count; ++i)
        sum += AsOperation((*_operations)[i].Get()).Progress();
    return sum / static_cast<float>(count);
}

// The first member under way supplies the label. The fixed text serves when none is, as in an
// empty set or one whose members are all pending.
ferrox::StringRef OperationSet::ProgressLabelLocalized() {
    for (std::int32_t i = 0; i < _operations->Count(); ++i) {
        IOperation& operation = AsOperation((*_operations)[i].Get());
        if (operation.Status() == OperationStatus::Executing)
            return operation.ProgressLabelLocalized();
    }
    return ferrox::NewString("Loading");
}

} // namespace Vorn::ClientKit::Operations
