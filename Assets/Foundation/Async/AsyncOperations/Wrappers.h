// Vorn.AsyncOperations.AsyncOperationWrappers: operations over another operation. The wrapper
// produces the wrapped operation itself (ProduceWrappedOperation) and reacts to its finish; the
// upcast wrapper presents an operation made by a factory as a more specific operation type.
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::AsyncOperations::AsyncOperationWrappers {

template <class TWrappedOperation>
class AsyncOperationWrapper
    : public virtual IAsyncOperation,
      public std::enable_shared_from_this<AsyncOperationWrapper<TWrappedOperation>> {
public:
    bool isFinished() override { return _isFinished; }
    void Cancel() override {
        if (operation)
            static_cast<IAsyncOperation&>(*operation).Cancel();
    }
    ferrox::Ref<System::Object> GetEnumerator() override {
        auto self = this->shared_from_this();
        return WaitUntil([self] { return self->_isFinished; });
    }
    Error exception() override { return _exception; }

    Ptr<TWrappedOperation> operation;

protected:
    // Makes the wrapped operation with the wrapper's finish step (which may run inside).
    virtual Ptr<TWrappedOperation>
    ProduceWrappedOperation(FinishCallback<TWrappedOperation> onFinish) = 0;
    // The wrapped operation finished; an exception becomes the wrapper's.
    virtual void OnWrappedOperationFinished(const Ptr<TWrappedOperation>& wrapped) = 0;

    // Starts the wrapped operation. A producer that throws finishes the wrapper at once with
    // that error (the user callback runs, and its exception propagates).
    void Start(std::function<void()> onFinish) {
        _isFinished = false;
        _userOnFinish = onFinish ? std::move(onFinish) : [] {};
        auto self = this->shared_from_this();
        Ptr<TWrappedOperation> produced;
        Error error = Capture([&] {
            produced = ProduceWrappedOperation(
                [self](const Ptr<TWrappedOperation>& wrapped) { self->OnFinished(wrapped); });
        });
        if (error) {
            _isFinished = true;
            _exception = std::move(error);
            std::function<void()> callback = std::move(_userOnFinish);
            _userOnFinish = nullptr;
            if (callback)
                callback();
            return;
        }
        if (produced)
            operation = std::move(produced);
    }
    void SetException(Error exception) { _exception = std::move(exception); }

private:
    void OnFinished(const Ptr<TWrappedOperation>& wrapped) {
        if (Error error = Capture([&] { OnWrappedOperationFinished(wrapped); }))
            _exception = std::move(error);
        _isFinished = true;
        std::function<void()> callback = std::move(_userOnFinish);
        _userOnFinish = nullptr;
        if (callback)
            (void)Capture(callback); // dropped
    }

    std::function<void()> _userOnFinish;
    bool _isFinished = false;
    Error _exception;
};

template <class TProgress, class TWrappedOperation>
class AsyncActionWrapper : public AsyncOperationWrapper<TWrappedOperation>,
                           public virtual IAsyncAction<TProgress> {
public:
    TProgress progress() override { return operationProgress(); }

protected:
    virtual TProgress operationProgress() = 0;
};

template <class TResult, class TWrappedOperation>
class AsyncFuncWrapper : public AsyncOperationWrapper<TWrappedOperation>,
                         public virtual IAsyncFunc<TResult> {
public:
    TResult result() override { return operationResult(); }

protected:
    virtual TResult operationResult() = 0;
};

template <class TProgress, class TResult, class TWrappedOperation>
class AsyncProgressFuncWrapper : public AsyncOperationWrapper<TWrappedOperation>,
                                 public virtual IAsyncProgressFunc<TProgress, TResult> {
public:
    TProgress progress() override { return operationProgress(); }
    TResult result() override { return operationResult(); }

protected:
    virtual TProgress operationProgress() = 0;
    virtual TResult operationResult() = 0;
};

// Presents the operation the factory makes as TResultingOperation (progress and result of the
// operation seen as the typed interface, when TProgress / TResult are given).
template <class TWrappedOperation, class TResultingOperation, class TProgress = None,
          class TResult = None>
class AsyncOperationUpcastWrapper final
    : public IAsyncProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<
          AsyncOperationUpcastWrapper<TWrappedOperation, TResultingOperation, TProgress, TResult>> {
public:
    static Ptr<AsyncOperationUpcastWrapper> Create(OperationFactory<TWrappedOperation> factory,
                                                   FinishCallback<TResultingOperation> onFinish) {
        auto wrapper = std::make_shared<AsyncOperationUpcastWrapper>();
        wrapper->_onFinish = std::move(onFinish);
        Ptr<AsyncOperationUpcastWrapper> self = wrapper;
        Ptr<TWrappedOperation> made =
            factory([self](const Ptr<TWrappedOperation>& op) { self->OnFinished(op); });
        if (!wrapper->operation)
            wrapper->operation = std::move(made);
        // Every read forwards to the operation: a wrapper over none would fail on its first.
        if (!wrapper->operation)
            ferrox::corlib::ThrowInvalidOperation("The operation factory returned no operation");
        return wrapper;
    }

    bool isFinished() override { return Op().isFinished(); }
    void Cancel() override { Op().Cancel(); }
    ferrox::Ref<System::Object> GetEnumerator() override { return Op().GetEnumerator(); }
    Error exception() override { return Op().exception(); }
    TProgress progress() override { return ProgressOf<TProgress>(&Op()); }
    TResult result() override { return ResultOf<TResult>(&Op()); }

    Ptr<TWrappedOperation> operation;

private:
    IAsyncOperation& Op() const { return *operation; }
    void OnFinished(const Ptr<TWrappedOperation>& op) {
        if (!operation)
            operation = op; // finished inside the factory
        if (_onFinish)
            _onFinish(Convert<TResultingOperation>(this->shared_from_this()));
    }

    FinishCallback<TResultingOperation> _onFinish;
};

template <class TProgress, class TWrapped, class TResulting>
using AsyncActionUpcastWrapper = AsyncOperationUpcastWrapper<TWrapped, TResulting, TProgress, None>;
template <class TResult, class TWrapped, class TResulting>
using AsyncFuncUpcastWrapper = AsyncOperationUpcastWrapper<TWrapped, TResulting, None, TResult>;
template <class TProgress, class TResult, class TWrapped, class TResulting>
using AsyncProgressFuncUpcastWrapper =
    AsyncOperationUpcastWrapper<TWrapped, TResulting, TProgress, TResult>;

} // namespace Vorn::AsyncOperations::AsyncOperationWrappers
