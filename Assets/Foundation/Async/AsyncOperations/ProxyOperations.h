// Vorn.AsyncOperations.ProxyOperations: a placeholder operation handed out before the real one
// exists. StartOperation makes the real operation, which from then on calls the placeholder's
// finish callback; a placeholder cancelled while waiting finishes at once with
// AsyncOperationCancelledException and ignores a later start.
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::AsyncOperations::ProxyOperations {

// DelayedAsyncOperation, DelayedAsyncAction (TProgress given), DelayedAsyncFunc (TResult given)
// and the func with progress (both given) are this one class. TOperation is the type it is
// handed out as (the class must be one).
template <class TOperation, class TProgress = None, class TResult = None>
class DelayedAsyncOperation final
    : public IDelayedOperation<TOperation>,
      public IAsyncProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<DelayedAsyncOperation<TOperation, TProgress, TResult>> {
public:
    DelayedAsyncOperation(TProgress startingProgress, TProgress progressIfCanceledPrematurely,
                          FinishCallback<TOperation> onFinish)
        : _startingProgress(std::move(startingProgress)),
          _progressIfCanceledPrematurely(std::move(progressIfCanceledPrematurely)),
          _onOperationFinishedCallback(onFinish ? std::move(onFinish)
                                                : [](const Ptr<TOperation>&) {}) {}
    explicit DelayedAsyncOperation(FinishCallback<TOperation> onFinish)
        : DelayedAsyncOperation(TProgress{}, TProgress{}, std::move(onFinish)) {}

    void StartOperation(OperationFactory<TOperation> factory) override {
        if (WasCanceledPrematurely)
            return;
        FinishCallback<TOperation> callback = std::move(_onOperationFinishedCallback);
        _onOperationFinishedCallback = nullptr;
        Operation = factory(std::move(callback));
        // Without a real operation the placeholder would wait for ever.
        if (!Operation)
            ferrox::corlib::ThrowInvalidOperation("The operation factory returned no operation");
    }
    void Cancel() override {
        if (Operation) {
            static_cast<IAsyncOperation&>(*Operation).Cancel();
            return;
        }
        if (WasCanceledPrematurely)
            return;
        WasCanceledPrematurely = true;
        FinishCallback<TOperation> callback = std::move(_onOperationFinishedCallback);
        _onOperationFinishedCallback = nullptr;
        if (callback)
            callback(Convert<TOperation>(this->shared_from_this()));
    }
    bool isFinished() override {
        if (WasCanceledPrematurely)
            return true;
        return Operation && Op().isFinished();
    }
    Error exception() override {
        if (WasCanceledPrematurely)
            return NewCancelled();
        return Operation ? Op().exception() : Error();
    }
    TProgress progress() override {
        if (WasCanceledPrematurely)
            return _progressIfCanceledPrematurely;
        return Operation ? ProgressOf<TProgress>(&Op()) : _startingProgress;
    }
    TResult result() override {
        return Operation && !WasCanceledPrematurely ? ResultOf<TResult>(&Op()) : TResult{};
    }
    ferrox::Ref<System::Object> GetEnumerator() override {
        auto self = this->shared_from_this();
        return WaitUntil([self] { return self->isFinished(); });
    }

    Ptr<TOperation> Operation;
    bool WasCanceledPrematurely = false;

private:
    IAsyncOperation& Op() const { return *Operation; }

    TProgress _startingProgress;
    TProgress _progressIfCanceledPrematurely;
    FinishCallback<TOperation> _onOperationFinishedCallback;
};

template <class TOperation, class TProgress>
using DelayedAsyncAction = DelayedAsyncOperation<TOperation, TProgress, None>;
template <class TOperation, class TResult>
using DelayedAsyncFunc = DelayedAsyncOperation<TOperation, None, TResult>;
template <class TOperation, class TProgress, class TResult>
using DelayedAsyncProgressFunc = DelayedAsyncOperation<TOperation, TProgress, TResult>;

} // namespace Vorn::AsyncOperations::ProxyOperations
