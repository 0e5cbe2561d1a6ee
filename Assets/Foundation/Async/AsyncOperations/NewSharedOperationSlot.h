// Vorn.AsyncOperations.SharedOperationSlot.NewSharedOperationSlot: the simpler shared slot. It
// starts one operation when the first caller asks, gives every caller a handler of its own,
// cancels the operation when the last running handler is cancelled, keeps callers that arrive
// while that cancelled run ends waiting, and starts a new run for them if it ended as cancelled.
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

#include <algorithm>
#include <vector>

namespace Vorn::AsyncOperations::SharedOperationSlot {

// One caller's view of the shared operation. It ends once, through its own Cancel or through the
// slot's OnOperationFinished. IAsyncOperation is a virtual base so that the typed handler below,
// which also inherits it through IAsyncProgressFunc, has a single one that these overrides serve.
// Handlers must be owned by a shared_ptr, because shared_from_this is used.
class SharedAsyncOperationHandler
    : public virtual IAsyncOperation,
      public std::enable_shared_from_this<SharedAsyncOperationHandler> {
public:
    using CancelCallback = std::function<void(const Ptr<SharedAsyncOperationHandler>&)>;
    SharedAsyncOperationHandler(CancelCallback onCancel, FinishCallback<IAsyncOperation> onFinish)
        : _onCancel(onCancel ? std::move(onCancel)
                             : [](const Ptr<SharedAsyncOperationHandler>&) {}),
          _onFinish(onFinish ? std::move(onFinish) : [](const Ptr<IAsyncOperation>&) {}) {}

    bool isFinished() override { return _isFinished; }
    // The slot's cancel step, then the caller's finish callback, with an
    // AsyncOperationCancelledException.
    void Cancel() override {
        if (_isFinished)
            return;
        // The final state is set before any callback runs, so a callback that polls this handler
        // or cancels it again finds it finished.
        _isFinished = true;
        _exception = NewCancelled();
        operation = nullptr;
        // Moving both callbacks out makes them one-shot and frees their captures when this call
        // ends.
        CancelCallback onCancel = std::move(_onCancel);
        FinishCallback<IAsyncOperation> onFinish = std::move(_onFinish);
        _onCancel = nullptr;
        _onFinish = nullptr;
        auto self = shared_from_this();
        if (onCancel)
            onCancel(self);
        if (onFinish)
            onFinish(self);
    }
    ferrox::Ref<System::Object> GetEnumerator() override {
        // The enumerator keeps the handler alive and watches the handler's own flag, so a
        // cancelled handler stops waiting even if the shared operation runs on for others.
        auto self = shared_from_this();
        return WaitUntil([self] { return self->_isFinished; });
    }
    // With no operation this is the cancel error, or no error while the handler still waits for a
    // run.
    Error exception() override { return operation ? operation->exception() : _exception; }
    // Called by the slot, once per handler.
    void OnOperationFinished() {
        _isFinished = true;
        FinishCallback<IAsyncOperation> onFinish = std::move(_onFinish);
        _onFinish = nullptr;
        if (onFinish)
            onFinish(shared_from_this());
    }

    // Set by the slot; null while the handler waits for a cancelled run to end, and again after
    // its own cancel.
    Ptr<IAsyncOperation> operation;

private:
    CancelCallback _onCancel;
    FinishCallback<IAsyncOperation> _onFinish;
    Error _exception;
    bool _isFinished = false;
};

// SharedAsyncActionHandler, SharedAsyncFuncHandler and the func with progress: progress and
// result of the followed operation when it is of the matching interface, else the default.
template <class TProgress, class TResult>
class SharedAsyncTypedHandler final : public SharedAsyncOperationHandler,
                                      public IAsyncProgressFunc<TProgress, TResult> {
public:
    using SharedAsyncOperationHandler::SharedAsyncOperationHandler;
    // Without an operation the value is the default, for example 0 for a float progress.
    TProgress progress() override {
        return operation ? ProgressOf<TProgress>(operation.get()) : TProgress{};
    }
    TResult result() override { return operation ? ResultOf<TResult>(operation.get()) : TResult{}; }
};
template <class P> using SharedAsyncActionHandler = SharedAsyncTypedHandler<P, None>;
template <class R> using SharedAsyncFuncHandler = SharedAsyncTypedHandler<None, R>;
template <class P, class R> using SharedAsyncProgressFuncHandler = SharedAsyncTypedHandler<P, R>;

// The slot is idle (no _operation), running, finished (_operation kept) or cancelling (_operation
// null, flag set). _runningHandlers fills only during a run and _awaitingHandlers only during a
// cancel. Its owner must hold it in a shared_ptr for as long as handlers should hear of a finish,
// since handlers and the operation's callback refer to it weakly.
class NewSharedOperationSlot : public std::enable_shared_from_this<NewSharedOperationSlot> {
public:
    NewSharedOperationSlot(OperationFactory<IAsyncOperation> factory,
                           FinishCallback<IAsyncOperation> onFinish)
        : _factory(std::move(factory)),
          _onFinish(onFinish ? std::move(onFinish) : [](const Ptr<IAsyncOperation>&) {}) {}
    virtual ~NewSharedOperationSlot() = default;

    Ptr<SharedAsyncOperationHandler> GetHandler(FinishCallback<IAsyncOperation> onFinish) {
        // The slot's lists own the handlers, so a strong reference here would make a cycle.
        std::weak_ptr<NewSharedOperationSlot> weak = shared_from_this();
        Ptr<SharedAsyncOperationHandler> handler = ProduceHandlerForWrappedOperation(
            [weak](const Ptr<SharedAsyncOperationHandler>& h) {
                if (auto self = weak.lock())
                    self->OnHandlerCancelled(h);
            },
            std::move(onFinish));
        // The handler gets no operation yet; OnFinished gives it one when the cancelled run has
        // ended.
        if (_isBeingCancelled) {
            _awaitingHandlers.push_back(handler);
            return handler;
        }
        // Two callers in a row cause one factory call. A finished operation is kept too, with an
        // error as well, and then the new handler's finish callback runs before this method
        // returns.
        if (!_operation)
            _operation = Start();
        Follow(handler, _operation);
        return handler;
    }

    bool isBeingCancelled() const { return _isBeingCancelled; }
    std::size_t runningHandlers() const { return _runningHandlers.size(); }
    std::size_t awaitingHandlers() const { return _awaitingHandlers.size(); }

protected:
    virtual Ptr<SharedAsyncOperationHandler>
    ProduceHandlerForWrappedOperation(SharedAsyncOperationHandler::CancelCallback onCancel,
                                      FinishCallback<IAsyncOperation> onFinish) {
        return std::make_shared<SharedAsyncOperationHandler>(std::move(onCancel),
                                                             std::move(onFinish));
    }

private:
    // The factory may finish the operation before it returns. OnFinished then runs with no handler
    // in the list, and the callers are served by the isFinished test in Follow.
    Ptr<IAsyncOperation> Start() {
        std::weak_ptr<NewSharedOperationSlot> weak = shared_from_this();
        return _factory([weak](const Ptr<IAsyncOperation>& op) {
            if (auto self = weak.lock())
                self->OnFinished(op);
        });
    }
    void Follow(const Ptr<SharedAsyncOperationHandler>& handler, const Ptr<IAsyncOperation>& op) {
        handler->operation = op;
        if (op->isFinished())
            handler->OnOperationFinished();
        else
            _runningHandlers.push_back(handler);
    }
    void OnHandlerCancelled(const Ptr<SharedAsyncOperationHandler>& handler) {
        // During a cancel the running list is empty, so only a waiting handler can arrive here,
        // and it just leaves the queue.
        if (_isBeingCancelled) {
            std::erase(_awaitingHandlers, handler);
            return;
        }
        const auto it = std::find(_runningHandlers.begin(), _runningHandlers.end(), handler);
        // A handler can be missing here when OnFinished has already moved the list out and a
        // callback cancels one of the batch.
        if (it == _runningHandlers.end())
            return;
        _runningHandlers.erase(it);
        // With three handlers, two cancels leave the run going for the third; the third cancel
        // reaches the operation.
        if (!_runningHandlers.empty())
            return;
        // Its finish may arrive inside this cancel and finds the slot cancelling.
        Ptr<IAsyncOperation> aside = std::move(_operation);
        _operation = nullptr;
        // Were this set after the Cancel call, a finish reported inside it would count as a
        // completion and use up the slot's _onFinish. The local pointer keeps the operation alive
        // through its own Cancel.
        _isBeingCancelled = true;
        if (aside)
            aside->Cancel();
    }
    void OnFinished(const Ptr<IAsyncOperation>& op) {
        if (!_isBeingCancelled) {
            // The slot's own callback runs once in its lifetime, ahead of the handlers' callbacks.
            FinishCallback<IAsyncOperation> onFinish = std::move(_onFinish);
            _onFinish = nullptr;
            if (onFinish)
                onFinish(op);
            // The loop works on a moved-out list, because finish callbacks may call GetHandler or
            // cancel other handlers.
            std::vector<Ptr<SharedAsyncOperationHandler>> running = std::move(_runningHandlers);
            _runningHandlers.clear();
            // A handler cancelled by an earlier callback in this loop has already given up its
            // _onFinish, so its caller is not called twice.
            for (const auto& handler : running)
                handler->OnOperationFinished();
            return; // _operation stays: later callers are finished at once
        }
        // Lowered first, so that a new run finishing inside its factory, or a callback asking for
        // a handler, takes the normal path.
        _isBeingCancelled = false;
        std::vector<Ptr<SharedAsyncOperationHandler>> waiting = std::move(_awaitingHandlers);
        _awaitingHandlers.clear();
        if (waiting.empty())
            return; // the next GetHandler starts a new run; this outcome is dropped
        // Say A, the last handler, cancels and B arrives before the run ends. If the run ends as
        // cancelled, B follows a new one; if it completed or failed otherwise, B gets that outcome
        // below.
        if (IsExactlyCancelled(op->exception())) {
            _operation = Start();
            for (const auto& handler : waiting)
                Follow(handler, _operation);
            return;
        }
        // Only the waiting handlers receive this outcome: _operation stays null, so a later
        // GetHandler starts a new run.
        for (const auto& handler : waiting) {
            handler->operation = op;
            handler->OnOperationFinished();
        }
    }

    OperationFactory<IAsyncOperation> _factory;
    FinishCallback<IAsyncOperation> _onFinish;
    Ptr<IAsyncOperation> _operation;
    std::vector<Ptr<SharedAsyncOperationHandler>> _runningHandlers;
    std::vector<Ptr<SharedAsyncOperationHandler>> _awaitingHandlers;
    bool _isBeingCancelled = false;
};

// NewSharedActionSlot, NewSharedFuncSlot and the func with progress: a factory and a finish
// callback typed for TOperation (IAsyncAction<P>, IAsyncFunc<R> or IAsyncProgressFunc<P, R>),
// and handlers handed out as TOperation.
template <class TOperation, class TProgress, class TResult>
class NewSharedTypedSlot final : public NewSharedOperationSlot {
public:
    // The base works on IAsyncOperation, so both callbacks are wrapped: the typed operation
    // converts implicitly on its way in and is cast back to TOperation for onFinish.
    NewSharedTypedSlot(OperationFactory<TOperation> factory, FinishCallback<TOperation> onFinish)
        : NewSharedOperationSlot(
              [factory](FinishCallback<IAsyncOperation> baseFinish) -> Ptr<IAsyncOperation> {
                  return factory([baseFinish](const Ptr<TOperation>& op) { baseFinish(op); });
              },
              [onFinish](const Ptr<IAsyncOperation>& op) {
                  if (onFinish)
                      onFinish(std::dynamic_pointer_cast<TOperation>(op));
              }) {}

    // This hides the base method rather than overriding it. The handler comes from the override
    // below, which is what lets the cast to TOperation succeed.
    Ptr<TOperation> GetHandler(FinishCallback<TOperation> onFinish) {
        auto handler =
            NewSharedOperationSlot::GetHandler([onFinish](const Ptr<IAsyncOperation>& op) {
                if (onFinish)
                    onFinish(std::dynamic_pointer_cast<TOperation>(op));
            });
        return std::dynamic_pointer_cast<TOperation>(handler);
    }

protected:
    // TProgress and TResult must fit TOperation, or GetHandler's cast yields null; the aliases
    // below keep them in step.
    Ptr<SharedAsyncOperationHandler>
    ProduceHandlerForWrappedOperation(SharedAsyncOperationHandler::CancelCallback onCancel,
                                      FinishCallback<IAsyncOperation> onFinish) override {
        return std::make_shared<SharedAsyncTypedHandler<TProgress, TResult>>(std::move(onCancel),
                                                                             std::move(onFinish));
    }
};
template <class P> using NewSharedActionSlot = NewSharedTypedSlot<IAsyncAction<P>, P, None>;
template <class R> using NewSharedFuncSlot = NewSharedTypedSlot<IAsyncFunc<R>, None, R>;
template <class P, class R>
using NewSharedProgressFuncSlot = NewSharedTypedSlot<IAsyncProgressFunc<P, R>, P, R>;

} // namespace Vorn::AsyncOperations::SharedOperationSlot
