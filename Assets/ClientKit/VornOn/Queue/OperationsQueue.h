// Vorn.ClientKit.Operations.OperationsQueue: runs client operations strictly one at a time, in
// order, driven by the client-kit timer's OnUpdate. At most one operation starts per frame and
// per queue; nothing behind the head starts while the head runs; the head waits while the
// backend port is initialised but not authenticated. A queue is itself an operation, so named
// sub-queues stand in the main queue as one operation each and finish when they run empty.
// MainQueue runs from construction and never stops.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"

#include <cstddef>
#include <cstring>

namespace Vorn::ClientKit::Operations {

// (operation) with an IOperation object.
using OperationHandler = System::Action<ferrox::Ref<System::Object>>;
// (exception) with an IOperationException object.
using OperationExceptionHandler = System::Action<ferrox::Ref<System::Object>>;
using OnAllDispatchedHandler = System::Action<>;
using QueueEntryList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;
using QueueUpdateHandler = System::Action<>;

class IOperationsQueue {
    FERROX_INTERFACE(IOperationsQueue)
public:
    virtual ~IOperationsQueue() = default;
    virtual void add_OnException(ferrox::Ref<OperationExceptionHandler> value) = 0;
    virtual void remove_OnException(ferrox::Ref<OperationExceptionHandler> value) = 0;
    virtual void add_OnBeforeExecution(ferrox::Ref<OperationHandler> value) = 0;
    virtual void remove_OnBeforeExecution(ferrox::Ref<OperationHandler> value) = 0;
    // The queue's own list, head first.
    virtual ferrox::Ref<QueueEntryList> Entries() = 0;
    // Appends; InvalidOperationException when the operation is listed already.
    virtual ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> opp) = 0;
    // Puts the operation at the head (no duplicate test).
    virtual ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> opp) = 0;
    // NotImplementedException.
    virtual void WaitForAllDispatched(ferrox::Ref<OnAllDispatchedHandler> onAllDispatched) = 0;
    // Empties the list; nothing is terminated or notified.
    virtual void ClearQueue() = 0;
    // Unsubscribes from the timer: the queue stops moving for good.
    virtual void StopTimer() = 0;
};

// The queue behind an object; InvalidCastException when the object is none or no queue.
IOperationsQueue& AsQueue(System::Object* queue);

#define VORN_OPERATIONSQUEUE_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::QueueEntryList>, _queue, ferrox::kFieldPrivate)   \
    F(ferrox::Ref<System::Object>, _vornOn, ferrox::kFieldPrivate)                                 \
    F(bool, _emulation, ferrox::kFieldPrivate)                                                     \
    F(::Vorn::ClientKit::Operations::OperationStatus, _status, ferrox::kFieldPrivate)              \
    F(ferrox::WeakRef<System::Object>, _parentQueue, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationsFinishedHandler>, onOperationsFinished, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationHandler>, OnBeforeExecution,             \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationExceptionHandler>, OnException,          \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, _id, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::QueueUpdateHandler>, _update,                     \
      ferrox::kFieldPrivate)

class OperationsQueue : public System::Object,
                        public IOperation,
                        public IOperations,
                        public IOperationsQueue,
                        public System::IDisposable {
    FERROX_CLASS(OperationsQueue, System::Object)
public:
    VORN_OPERATIONSQUEUE_FIELDS(FERROX_DECLARE_FIELD)
    OperationsQueue() = default;
    // timer: the ITimer; vornOn: the IVornOnPort. Pending until executed.
    static ferrox::Ref<OperationsQueue> New(ferrox::Ref<System::Object> timer,
                                            ferrox::Ref<System::Object> vornOn,
                                            bool useOfflineEmulation);

    void Dispose() override { StopTimer(); }

    // IOperation
    void add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) override;
    void Execute() override { _status = OperationStatus::Executing; }
    void Terminate(ferrox::Ref<TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _parentQueue = queue; }
    OperationStatus Status() override { return _status; }
    ferrox::StringRef Name() override;
    ferrox::StringRef Code() override;
    ferrox::Ref<System::Object> Queue() override { return _parentQueue.Lock(); }
    std::int64_t TotalSize() override;
    // The mean progress of the listed operations; 1 for an empty queue.
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override;

    // IOperations
    void add_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) override;
    void remove_onOperationsFinished(ferrox::Ref<OperationsFinishedHandler> value) override;

    // IOperationsQueue
    void add_OnException(ferrox::Ref<OperationExceptionHandler> value) override;
    void remove_OnException(ferrox::Ref<OperationExceptionHandler> value) override;
    void add_OnBeforeExecution(ferrox::Ref<OperationHandler> value) override;
    void remove_OnBeforeExecution(ferrox::Ref<OperationHandler> value) override;
    ferrox::Ref<QueueEntryList> Entries() override { return _queue; }
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> opp) override;
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> opp) override;
    void WaitForAllDispatched(ferrox::Ref<OnAllDispatchedHandler> onAllDispatched) override;
    void ClearQueue() override { _queue->Clear(); }
    void StopTimer() override;

    ferrox::StringRef id() const { return _id; }
    void set_id(ferrox::StringRef value) { _id = std::move(value); }

    // The timer's OnUpdate subscriber: one step of the queue. Most frames the head is still
    // running, with nothing to remove and nothing to start: that is answered here, without a
    // counted reference, since asking the head's status calls nothing that could change the
    // queue.
    void Update() {
        if (_status != OperationStatus::Executing)
            return;
        if (_queue->Count() > 0) {
            const OperationStatus head = HeadOperation((*_queue)[0].Get()).Status();
            if (head != OperationStatus::Finalized && head != OperationStatus::Pending)
                return;
        }
        Step();
    }

protected:
    void Init(ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOn,
              bool useOfflineEmulation);
    // A plain queue stops when its list is empty (Finalized, then onOperationsFinished with
    // Success); the main queue never stops.
    virtual void CheckQueue();
    void RaiseFinished(OperationsResult result);

private:
    // The rest of Update: finished heads removed, the queue checked, the next head started.
    void Step();
    // The head's operation interface; its place in the object is kept for the head's class.
    IOperation& HeadOperation(System::Object* head) {
        if (head && ClassWord(head) == m_HeadClassWord)
            return *reinterpret_cast<IOperation*>(reinterpret_cast<char*>(head) + m_HeadOffset);
        return NewHeadClass(head);
    }
    IOperation& NewHeadClass(System::Object* head);
    // The object's dynamic class, as its first word.
    static const void* ClassWord(const System::Object* object) noexcept {
        const void* word = nullptr;
        std::memcpy(&word, static_cast<const void*>(object), sizeof word);
        return word;
    }

    const void* m_HeadClassWord = nullptr;
    std::ptrdiff_t m_HeadOffset = 0;

    void FinishTermination(const ferrox::Ref<TerminatedHandler>& onTerminated);
    bool AllFinalized();
    void OperationTerminated(ferrox::Ref<System::Object> operation);

    // The callback of the termination walk in progress (set while terminating).
    ferrox::Ref<TerminatedHandler> m_OnTerminated;
    bool m_Terminating = false;
};

class MainQueue final : public OperationsQueue {
    FERROX_CLASS(MainQueue, OperationsQueue)
public:
    MainQueue() = default;
    // Executing from construction on.
    static ferrox::Ref<MainQueue> New(ferrox::Ref<System::Object> timer,
                                      ferrox::Ref<System::Object> vornOn, bool useOfflineEmulation);

protected:
    void CheckQueue() override {}
};

// (name) → a new OperationsQueue with that id, already enqueued into the main queue.
using IOperationsQueueFactory = System::Func<ferrox::Ref<OperationsQueue>, ferrox::StringRef>;

} // namespace Vorn::ClientKit::Operations
