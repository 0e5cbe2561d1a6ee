/*
 * Runs operations in list order, looking only at the head. Init subscribes Update to the timer,
 * and Step makes one pass: it disposes and drops finalized heads, reports success when the list is
 * empty, and otherwise starts a pending head. The queue offers the operation interface itself, so
 * its name, size and progress are gathered from its entries. Termination is spread over the
 * entries and completes when all of them are finalized. Entries are stored as plain objects and
 * cast to IOperation at each use.
 */
#include "ClientKit/VornOn/Queue/OperationsQueue.h"

#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IOperationEmulation.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::ClientKit::Operations {

namespace {

// Gives null both for no object and for an object that is no ITimer; Init rejects the two alike.
Common::ITimer* QueueTimerOf(System::Object* timer) {
    return dynamic_cast<Common::ITimer*>(timer);
}

// Returns an owning reference, so an entry stays alive in the caller's hands even after the list
// drops it.
ferrox::Ref<System::Object> Entry(QueueEntryList& list, std::int32_t index) {
    return list[index];
}

} // namespace

// The cast yields null for a null object as well as for a wrong type, so the pointer is tested
// again to choose between the two exceptions.
IOperationsQueue& AsQueue(System::Object* queue) {
    auto* found = dynamic_cast<IOperationsQueue*>(queue);
    if (!found) {
        if (!queue)
            ferrox::Throw<System::NullReferenceException>("");
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    }
    return *found;
}

FERROX_DESCRIBE(IOperationsQueue) {}

FERROX_DESCRIBE(OperationsQueue) {
    builder.AddInterface(ferrox::ClassOf<IOperation>());
    builder.AddInterface(ferrox::ClassOf<IOperations>());
    builder.AddInterface(ferrox::ClassOf<IOperationsQueue>());
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_OPERATIONSQUEUE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
}

ferrox::Ref<OperationsQueue> OperationsQueue::New(ferrox::Ref<System::Object> timer,
                                                  ferrox::Ref<System::Object> vornOn,
                                                  bool useOfflineEmulation) {
    ferrox::Ref<OperationsQueue> queue = ferrox::New<OperationsQueue>();
    queue->Init(std::move(timer), std::move(vornOn), useOfflineEmulation);
    return queue;
}

void OperationsQueue::Init(ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOn,
                           bool useOfflineEmulation) {
    _queue = QueueEntryList::New();
    OnBeforeExecution = OperationHandler::Static([](ferrox::Ref<System::Object>) {});
    _timer = std::move(timer);
    _vornOn = std::move(vornOn);
    _emulation = useOfflineEmulation;
    // The delegate is kept in a field because StopTimer must hand the same one back to
    // unsubscribe.
    _update =
        QueueUpdateHandler::Create<&OperationsQueue::Update>(ferrox::Ref<OperationsQueue>(this));
    if (auto* events = QueueTimerOf(_timer.Get()))
        events->add_OnUpdate(_update);
    else
        ferrox::Throw<System::ArgumentNullException>("timer");
    _status = OperationStatus::Pending;
}

void OperationsQueue::add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void OperationsQueue::remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}
void OperationsQueue::add_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) {
    onOperationsFinished = ferrox::corlib::Combine(onOperationsFinished, value);
}
void OperationsQueue::remove_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) {
    onOperationsFinished = ferrox::corlib::Remove(onOperationsFinished, value);
}
void OperationsQueue::add_OnException(ferrox::Ref<OperationExceptionHandler> value) {
    OnException = ferrox::corlib::Combine(OnException, value);
}
void OperationsQueue::remove_OnException(ferrox::Ref<OperationExceptionHandler> value) {
    OnException = ferrox::corlib::Remove(OnException, value);
}
void OperationsQueue::add_OnBeforeExecution(ferrox::Ref<OperationHandler> value) {
    OnBeforeExecution = ferrox::corlib::Combine(OnBeforeExecution, value);
}
void OperationsQueue::remove_OnBeforeExecution(ferrox::Ref<OperationHandler> value) {
    OnBeforeExecution = ferrox::corlib::Remove(OnBeforeExecution, value);
}

// The duplicate test comes before any change, so a refused operation leaves the list and its own
// assignment as they were. Assign runs after the add, when the operation is already in the list.
ferrox::Ref<System::Object> OperationsQueue::Enqueue(ferrox::Ref<System::Object> opp) {
    IOperation& operation = AsOperation(opp.Get());
    if (_queue->Contains(opp))
        ferrox::corlib::ThrowInvalidOperation(
            "Cannot enqueue operation, beacuse it's already queued: " +
            ferrox::ToUtf8(operation.Name().Get()));
    _queue->Add(opp);
    operation.Assign(ferrox::Ref<System::Object>(this));
    return opp;
}

// The new entry goes ahead of the present head, even one that is executing. Step looks only at
// index 0, so it deals with the inserted operation first.
ferrox::Ref<System::Object> OperationsQueue::Insert(ferrox::Ref<System::Object> opp) {
    IOperation& operation = AsOperation(opp.Get());
    _queue->Insert(0, opp);
    operation.Assign(ferrox::Ref<System::Object>(this));
    return opp;
}

void OperationsQueue::WaitForAllDispatched(ferrox::Ref<OnAllDispatchedHandler>) {
    ferrox::Throw<System::NotImplementedException>("The method or operation is not implemented.");
}

// The field is emptied before unsubscribing, so a second call finds nothing and has no effect.
void OperationsQueue::StopTimer() {
    if (ferrox::Ref<QueueUpdateHandler> update = std::exchange(_update, {}))
        if (auto* events = QueueTimerOf(_timer.Get()))
            events->remove_OnUpdate(update);
}

// Each name is followed by a space and separated by a comma, and only the end is trimmed: id
// "main" with entries A and B gives "main{A ,B}". A null id counts as empty.
ferrox::StringRef OperationsQueue::Name() {
    std::string names;
    for (std::int32_t i = 0; i < _queue->Count(); ++i) {
        if (i > 0)
            names += ",";
        names += ferrox::ToUtf8(AsOperation(Entry(*_queue, i).Get()).Name().Get()) + " ";
    }
    while (!names.empty() && (names.back() == ' ' || names.back() == '\t' || names.back() == '\n'))
        names.pop_back();
    return ferrox::NewString((_id ? _id->ToUtf8() : std::string()) + "{" + names + "}");
}

ferrox::StringRef OperationsQueue::Code() {
    return ferrox::NewString("OPPQUEUE");
}

std::int64_t OperationsQueue::TotalSize() {
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < _queue->Count(); ++i)
        total += AsOperation(Entry(*_queue, i).Get()).TotalSize();
    return total;
}

// The mean over the entries still listed, not over all that were ever queued. Entries at 1 and 0
// give 0.5; once Step drops the first, the queue reports 0, so the value can fall.
float OperationsQueue::Progress() {
    const std::int32_t count = _queue->Count();
    if (count == 0)
        return 1.0f; // nothing left to do (0 / 0 would be NaN)
    float sum = 0.0f;
    for (std::int32_t i = 0; i < count; ++i)
        sum += AsOperation(Entry(*_queue, i).Get()).Progress();
    return sum / static_cast<float>(count);
}

// Uses the first executing entry's label; with none executing, a fixed text stands in.
ferrox::StringRef OperationsQueue::ProgressLabelLocalized() {
    for (std::int32_t i = 0; i < _queue->Count(); ++i) {
        IOperation& operation = AsOperation(Entry(*_queue, i).Get());
        if (operation.Status() == OperationStatus::Executing)
            return operation.ProgressLabelLocalized();
    }
    return ferrox::NewString("Loading");
}

void OperationsQueue::RaiseFinished(OperationsResult result) {
    // The local reference keeps the handler alive if a callback unsubscribes during the call.
    if (ferrox::Ref<OperationsFinishedHandler> handlers = onOperationsFinished)
        handlers->Invoke(result);
}

void OperationsQueue::CheckQueue() {
    if (_queue->Count() != 0)
        return;
    // The status changes before the event, so handlers already see a finalized queue.
    _status = OperationStatus::Finalized;
    RaiseFinished(OperationsResult::Success);
}

// Remembers the head's class word and the byte distance from the object's start to its IOperation
// part. That distance is fixed for one concrete class, so the pair must be stored together and
// holds only for heads with the same class word.
IOperation& OperationsQueue::NewHeadClass(System::Object* head) {
    IOperation& operation = AsOperation(head);
    m_HeadClassWord = ClassWord(head);
    m_HeadOffset = reinterpret_cast<char*>(&operation) - reinterpret_cast<char*>(head);
    return operation;
}

void OperationsQueue::Step() {
    // Callbacks below may release the last outside reference to the queue; this one keeps it alive
    // until the pass ends.
    ferrox::Ref<OperationsQueue> keep(this);
    // Several finalized heads can go in one pass, but one behind an unfinished head waits:
    // finalized, finalized, pending, finalized becomes pending, finalized.
    while (_queue->Count() > 0) {
        ferrox::Ref<System::Object> head = Entry(*_queue, 0);
        if (AsOperation(head.Get()).Status() != OperationStatus::Finalized)
            break;
        if (auto* disposable = dynamic_cast<System::IDisposable*>(head.Get()))
            disposable->Dispose();
        _queue->RemoveAt(0);
    }
    CheckQueue();
    // The count is read again because a handler of the finish event may have enqueued more.
    if (_queue->Count() == 0)
        return;
    ferrox::Ref<System::Object> head = Entry(*_queue, 0);
    IOperation& operation = AsOperation(head.Get());
    // A head that is already executing blocks the entries behind it, which keeps them in order.
    if (operation.Status() != OperationStatus::Pending)
        return;
    // Only a backend that is started but not authenticated holds the head back. With no port, or
    // one not yet initialized, the operation goes ahead; otherwise it stays pending for a later
    // pass.
    if (auto* port = dynamic_cast<VornOn::IVornOnPort*>(_vornOn.Get()))
        if (port->Initialized() && !port->Authenticated())
            return;
    // The emulated path returns before OnBeforeExecution is raised. An operation without an
    // emulated form falls through to the normal path even in emulation.
    if (_emulation) {
        if (auto* emulated = dynamic_cast<VornOn::IOperationEmulation*>(head.Get())) {
            emulated->ExecuteEmulated();
            return;
        }
    }
    // A handler may change the list, for example by inserting an operation in front. If the count
    // goes from 2 to 3, this pass stops without executing, and the next one picks its head afresh.
    const std::int32_t count = _queue->Count();
    if (ferrox::Ref<OperationHandler> handlers = OnBeforeExecution)
        handlers->Invoke(head);
    if (_queue->Count() != count)
        return;
    operation.Execute();
}

// An empty queue finishes at once, calling the callback before the event. Otherwise the end comes
// through OperationTerminated, possibly after this method has returned.
void OperationsQueue::Terminate(ferrox::Ref<TerminatedHandler> onTerminated) {
    ferrox::Ref<OperationsQueue> keep(this);
    if (_queue->Count() == 0) {
        _status = OperationStatus::Finalized;
        if (onTerminated)
            onTerminated->Invoke(ferrox::Ref<System::Object>(this));
        RaiseFinished(OperationsResult::Terminated);
        return;
    }
    // Both fields are set before any entry is asked to terminate, since an operation may report
    // back from inside its own Terminate.
    m_OnTerminated = onTerminated;
    m_Terminating = true;
    const ferrox::Ref<TerminatedHandler> completion =
        TerminatedHandler::Create<&OperationsQueue::OperationTerminated>(keep);
    // A snapshot: the finish clears the list, which ends the walk.
    ferrox::Ref<QueueEntryList> walk = QueueEntryList::New(_queue->Count());
    for (std::int32_t i = 0; i < _queue->Count(); ++i)
        walk->Add(Entry(*_queue, i));
    for (std::int32_t i = 0; i < walk->Count() && m_Terminating; ++i) {
        ferrox::Ref<System::Object> entry = Entry(*walk, i);
        IOperation& operation = AsOperation(entry.Get());
        // An already finalized entry is not terminated again but still reported, so a list holding
        // only such entries also reaches its finish.
        if (operation.Status() != OperationStatus::Finalized)
            operation.Terminate(completion);
        else
            OperationTerminated(entry);
    }
}

// Which operation reported does not matter; the statuses of all entries decide. With one finalized
// and one executing, the first report returns here and the second finishes. Reports after the
// finish are ignored because the flag is down.
void OperationsQueue::OperationTerminated(ferrox::Ref<System::Object>) {
    if (!m_Terminating || !AllFinalized())
        return;
    // The flag is lowered and the callback taken out before any handler runs, so a nested report
    // cannot finish twice.
    m_Terminating = false;
    FinishTermination(std::exchange(m_OnTerminated, {}));
}

// An empty list counts as all finalized.
bool OperationsQueue::AllFinalized() {
    for (std::int32_t i = 0; i < _queue->Count(); ++i)
        if (AsOperation(Entry(*_queue, i).Get()).Status() != OperationStatus::Finalized)
            return false;
    return true;
}

void OperationsQueue::FinishTermination(const ferrox::Ref<TerminatedHandler>& onTerminated) {
    _status = OperationStatus::Finalized;
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
    RaiseFinished(OperationsResult::Terminated);
    // Clearing comes last, so the callback and the event handlers still find the entries in the
    // list.
    ClearQueue();
}

// MainQueue

FERROX_DESCRIBE(MainQueue) {}

ferrox::Ref<MainQueue> MainQueue::New(ferrox::Ref<System::Object> timer,
                                      ferrox::Ref<System::Object> vornOn,
                                      bool useOfflineEmulation) {
    ferrox::Ref<MainQueue> queue = ferrox::New<MainQueue>();
    queue->Init(std::move(timer), std::move(vornOn), useOfflineEmulation);
    // Must follow Init, which sets Pending: a main queue counts as executing from its creation.
    queue->_status = OperationStatus::Executing;
    return queue;
}

} // namespace Vorn::ClientKit::Operations
