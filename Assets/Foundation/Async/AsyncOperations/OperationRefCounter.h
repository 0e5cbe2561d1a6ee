// Vorn.AsyncOperations.OperationRefCounter and .SharedOperationSlot: many callers share one
// running polled operation. The ref counter starts the real operation and hands each caller a
// handler that follows it, cancelling the real operation when every handler has been
// cancelled; the shared slot makes ref counters on demand, keeps callers that arrive while a
// cancelled run ends waiting in delayed operations, and keeps the outcome of its first
// completed run for every later caller.
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>
#include <vector>

namespace Vorn::AsyncOperations {

namespace OperationRefCounter {

class IOperationHandler {
public:
    virtual ~IOperationHandler() = default;
    virtual void FinishOperation() = 0;
};
using IOperationHandlerCancelledCallback = std::function<void(const Ptr<IOperationHandler>&)>;
template <class TOperation, class TOperationHandler>
using IOperationHandlerFactory =
    std::function<Ptr<TOperationHandler>(const Ptr<TOperation>& handledOperation,
                                         IOperationHandlerCancelledCallback onHandlerCanceled,
                                         FinishCallback<TOperationHandler> onFinishCallback)>;

template <class TOperation> class IOperationRefCounter {
public:
    virtual ~IOperationRefCounter() = default;
    virtual Ptr<TOperation> GetHandler(FinishCallback<TOperation> onFinish) = 0;
};

// One caller's view of the real operation.
template <class TOperation>
class OperationHandler : public virtual IAsyncOperation,
                         public IOperationHandler,
                         public std::enable_shared_from_this<OperationHandler<TOperation>> {
public:
    OperationHandler(Ptr<TOperation> realOperation, IOperationHandlerCancelledCallback onCancel)
        : operation(std::move(realOperation)), _onCancel(std::move(onCancel)) {}

    void SetUserCallback(std::function<void()> callback) { _userCallback = std::move(callback); }
    void FinishOperation() override {
        std::function<void()> callback = std::move(_userCallback);
        _userCallback = nullptr;
        if (callback)
            callback();
    }
    // Leaves the shared operation: the ref counter's cancel step first, then the caller's
    // finish callback.
    void Cancel() override {
        if (wasCancelled || isFinished())
            return;
        IOperationHandlerCancelledCallback onCancel = std::move(_onCancel);
        _onCancel = nullptr;
        if (onCancel)
            onCancel(this->shared_from_this());
        wasCancelled = true;
        FinishOperation();
    }
    bool isFinished() override { return wasCancelled || Op().isFinished(); }
    Error exception() override { return wasCancelled ? NewCancelled() : Op().exception(); }
    // The real operation's enumerator (it waits for the real operation, not for the handler).
    ferrox::Ref<System::Object> GetEnumerator() override {
        return wasCancelled ? EmptyEnumerator() : Op().GetEnumerator();
    }

    const Ptr<TOperation> operation;
    bool wasCancelled = false;

protected:
    IAsyncOperation& Op() const { return *operation; }

private:
    IOperationHandlerCancelledCallback _onCancel;
    std::function<void()> _userCallback;
};

template <class TProgress>
class ActionHandler final : public OperationHandler<IAsyncAction<TProgress>>,
                            public virtual IAsyncAction<TProgress> {
public:
    using OperationHandler<IAsyncAction<TProgress>>::OperationHandler;
    TProgress progress() override { return this->operation->progress(); } // also after a cancel
};

template <class TResult>
class FuncHandler final : public OperationHandler<IAsyncFunc<TResult>>,
                          public virtual IAsyncFunc<TResult> {
public:
    using OperationHandler<IAsyncFunc<TResult>>::OperationHandler;
    TResult result() override { return this->wasCancelled ? TResult{} : this->operation->result(); }
};

// The usual handler factory: a THandler over the real operation whose FinishOperation calls
// the caller's finish callback with the handler (handed out as TAs).
template <class THandler, class TOperation, class TAs = THandler>
IOperationHandlerFactory<TOperation, TAs> HandlerFactory() {
    return [](const Ptr<TOperation>& op, IOperationHandlerCancelledCallback onCancel,
              FinishCallback<TAs> onFinish) -> Ptr<TAs> {
        auto handler = std::make_shared<THandler>(op, std::move(onCancel));
        std::weak_ptr<THandler> weak = handler; // the handler does not hold itself
        handler->SetUserCallback([weak, onFinish] {
            if (auto self = weak.lock(); self && onFinish)
                onFinish(self);
        });
        return handler;
    };
}

template <class TOperation, class TOperationHandler>
class OperationRefCounter final
    : public IOperationRefCounter<TOperationHandler>,
      public std::enable_shared_from_this<OperationRefCounter<TOperation, TOperationHandler>> {
public:
    // Stores the factory and callbacks, then starts the real operation with the counter's
    // finish step (which may run inside the factory).
    static Ptr<OperationRefCounter>
    Create(OperationFactory<TOperation> operationFactory,
           IOperationHandlerFactory<TOperation, TOperationHandler> handlerFactory,
           FinishCallback<TOperation> finished, FinishCallback<TOperation> cancelled) {
        auto counter = std::make_shared<OperationRefCounter>();
        counter->_handlerFactory = std::move(handlerFactory);
        counter->_operationFinishedCallback = std::move(finished);
        counter->_operationCanceledCallback = std::move(cancelled);
        std::weak_ptr<OperationRefCounter> weak = counter;
        Ptr<TOperation> made = operationFactory([weak](const Ptr<TOperation>& op) {
            if (auto self = weak.lock())
                self->OnRealFinished(op);
        });
        if (!counter->_realOperation)
            counter->_realOperation = std::move(made);
        // Every handler reads the real operation; without one a handler would wait for ever.
        if (!counter->_realOperation)
            ferrox::corlib::ThrowInvalidOperation("The operation factory returned no operation");
        return counter;
    }

    Ptr<TOperationHandler> GetHandler(FinishCallback<TOperationHandler> onFinish) override {
        // The cancel callback holds the counter: a caller that keeps only its handler still
        // gets the real operation's finish. The loop counter -> waiting handler -> counter
        // ends when the handler leaves the list (finish or cancel).
        Ptr<OperationRefCounter> self = this->shared_from_this();
        Ptr<TOperationHandler> handler = _handlerFactory(
            _realOperation,
            [self](const Ptr<IOperationHandler>& h) { self->OnHandlerCancelled(h.get()); },
            std::move(onFinish));
        if (static_cast<IAsyncOperation&>(*_realOperation).isFinished())
            AsHandler(handler)->FinishOperation();
        else
            _wrapperList.push_back(handler);
        return handler;
    }

    const Ptr<TOperation>& realOperation() const { return _realOperation; }
    std::size_t waitingHandlers() const { return _wrapperList.size(); }

private:
    static IOperationHandler* AsHandler(const Ptr<TOperationHandler>& handler) {
        auto* h = dynamic_cast<IOperationHandler*>(handler.get());
        if (!h)
            ferrox::Throw<System::InvalidCastException>("The handler factory made no handler");
        return h;
    }
    void OnRealFinished(const Ptr<TOperation>& op) {
        if (!_realOperation)
            _realOperation = op; // finished inside the factory
        FinishCallback<TOperation> finished = std::move(_operationFinishedCallback);
        _operationFinishedCallback = nullptr;
        if (finished)
            finished(op);
        std::vector<Ptr<TOperationHandler>> handlers = std::move(_wrapperList);
        _wrapperList.clear();
        for (const auto& handler : handlers)
            AsHandler(handler)->FinishOperation();
    }
    // The cancelled callback runs before the real operation is cancelled, so its owner knows a
    // cancel is under way when the real operation reports its finish inside Cancel.
    void OnHandlerCancelled(IOperationHandler* handler) {
        const auto it = std::find_if(_wrapperList.begin(), _wrapperList.end(),
                                     [&](const auto& h) { return AsHandler(h) == handler; });
        if (it == _wrapperList.end())
            return;
        _wrapperList.erase(it);
        if (!_wrapperList.empty())
            return;
        FinishCallback<TOperation> cancelled = std::move(_operationCanceledCallback);
        _operationCanceledCallback = nullptr;
        if (cancelled)
            cancelled(_realOperation);
        static_cast<IAsyncOperation&>(*_realOperation).Cancel();
    }

    IOperationHandlerFactory<TOperation, TOperationHandler> _handlerFactory;
    FinishCallback<TOperation> _operationFinishedCallback;
    FinishCallback<TOperation> _operationCanceledCallback;
    std::vector<Ptr<TOperationHandler>> _wrapperList;
    Ptr<TOperation> _realOperation;
};

} // namespace OperationRefCounter

namespace SharedOperationSlot {

template <class TOperation> class ISharedOperationSlot {
public:
    virtual ~ISharedOperationSlot() = default;
    virtual Ptr<TOperation> GetHandler(FinishCallback<TOperation> onFinish) = 0;
};
template <class TOperation>
using OperationRefCounterFactory =
    std::function<Ptr<OperationRefCounter::IOperationRefCounter<TOperation>>(
        FinishCallback<TOperation> finished, FinishCallback<TOperation> cancelled)>;
template <class TOperation, class TDelayedOperation>
using DelayedOperationFactory = std::function<Ptr<TDelayedOperation>(FinishCallback<TOperation>)>;

template <class TOperation, class TDelayedOperation>
class SharedOperationSlot final
    : public ISharedOperationSlot<TOperation>,
      public std::enable_shared_from_this<SharedOperationSlot<TOperation, TDelayedOperation>> {
public:
    SharedOperationSlot(
        OperationRefCounterFactory<TOperation> refCounterFactory,
        DelayedOperationFactory<TOperation, TDelayedOperation> delayedOperationFactory,
        FinishCallback<TOperation> onFinish)
        : _refCounterFactory(std::move(refCounterFactory)),
          _delayedOperationFactory(std::move(delayedOperationFactory)),
          _operationFinishedCallback(onFinish ? std::move(onFinish)
                                              : [](const Ptr<TOperation>&) {}) {}

    Ptr<TOperation> GetHandler(FinishCallback<TOperation> onFinish) override {
        if (_isBeingCancelled) {
            Ptr<TDelayedOperation> delayed = _delayedOperationFactory(std::move(onFinish));
            _delayedOperations.push_back(delayed);
            return delayed;
        }
        if (!_refCounter)
            NewRefCounter();
        return _refCounter->GetHandler(std::move(onFinish));
    }

    bool isBeingCancelled() const { return _isBeingCancelled; }

private:
    void NewRefCounter() {
        std::weak_ptr<SharedOperationSlot> weak = this->shared_from_this();
        _refCounter = _refCounterFactory(
            [weak](const Ptr<TOperation>& op) {
                if (auto self = weak.lock())
                    self->OnFinished(op);
            },
            [weak](const Ptr<TOperation>&) {
                if (auto self = weak.lock())
                    self->_isBeingCancelled = true;
            });
    }
    void StartDelayed() {
        Ptr<OperationRefCounter::IOperationRefCounter<TOperation>> counter = _refCounter;
        std::vector<Ptr<TDelayedOperation>> delayed = std::move(_delayedOperations);
        _delayedOperations.clear();
        for (const auto& d : delayed)
            d->StartOperation([counter](FinishCallback<TOperation> onFinish) {
                return counter->GetHandler(std::move(onFinish));
            });
    }
    void OnFinished(const Ptr<TOperation>& op) {
        if (!_isBeingCancelled) {
            CallFinish(op); // completed: the ref counter stays and serves every later caller
            return;
        }
        // Cleared before anything runs: a new run may finish inside its factory, and a waiting
        // caller's finish callback may ask for a handler again.
        _isBeingCancelled = false;
        if (IsExactlyCancelled(static_cast<IAsyncOperation&>(*op).exception())) {
            NewRefCounter(); // a new run, also when nobody waits
            StartDelayed();
            return;
        }
        // The cancel came too late: the run completed; waiting callers get its outcome.
        CallFinish(op);
        StartDelayed();
    }
    void CallFinish(const Ptr<TOperation>& op) {
        FinishCallback<TOperation> callback = std::move(_operationFinishedCallback);
        _operationFinishedCallback = nullptr;
        if (callback)
            callback(op);
    }

    OperationRefCounterFactory<TOperation> _refCounterFactory;
    DelayedOperationFactory<TOperation, TDelayedOperation> _delayedOperationFactory;
    FinishCallback<TOperation> _operationFinishedCallback;
    Ptr<OperationRefCounter::IOperationRefCounter<TOperation>> _refCounter;
    bool _isBeingCancelled = false;
    std::vector<Ptr<TDelayedOperation>> _delayedOperations;
};

} // namespace SharedOperationSlot

} // namespace Vorn::AsyncOperations
