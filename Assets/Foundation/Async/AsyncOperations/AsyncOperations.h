// Vorn.AsyncOperations: polled operations. An operation has no finished event: its creator hands
// it one finish callback at creation (the operation calls it once, with itself, when it
// finishes), and anybody else polls isFinished or waits on its enumerator in a coroutine.
// Main thread only; a finish callback runs inside the call that finishes the operation.
//
// Operations are shared objects (std::shared_ptr); errors are run-time exception objects
// (ferrox::ExceptionRef). This library shares nothing with Vorn.AOps.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"

#include <functional>
#include <memory>

namespace ferrox {
class Image;
}

namespace Vorn::AsyncOperations {

template <class T> using Ptr = std::shared_ptr<T>;
using Error = ferrox::ExceptionRef;

// The value of a progress or result an operation does not have.
struct None {
    friend bool operator==(None, None) { return true; }
};

inline constexpr const char* kCancelledMessage = "AsyncOperation was cancelled";

// The exception of cancelled operations of this library. Script constructors: without
// arguments (the standard message) and with a message.
class AsyncOperationCancelledException : public System::Exception {
    FERROX_CLASS(AsyncOperationCancelledException, System::Exception)
public:
    AsyncOperationCancelledException() = default;
    void Ctor();
    void CtorMessage(ferrox::StringRef message);
};
// A new AsyncOperationCancelledException with the standard message (or the given one).
Error NewCancelled(const char* message = kCancelledMessage);
// Whether the error's exact class is AsyncOperationCancelledException (a subclass does not
// count).
bool IsExactlyCancelled(const Error& error);

class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    virtual bool isFinished() = 0;
    virtual void Cancel() = 0;
    // A System.Collections.IEnumerator for coroutines: one empty step per resume until the
    // operation has finished. Reset raises NotSupportedException.
    virtual ferrox::Ref<System::Object> GetEnumerator() = 0;
    virtual Error exception() = 0;
};

template <class TProgress> class IAsyncAction : public virtual IAsyncOperation {
public:
    using ProgressType = TProgress;
    virtual TProgress progress() = 0;
};
template <class TResult> class IAsyncFunc : public virtual IAsyncOperation {
public:
    using ResultType = TResult;
    virtual TResult result() = 0;
};
// IAsyncFunc<OperationProgress, OperationResult> of the model (C++ templates cannot share a
// name across arities); it is also the action and the func of its types.
template <class TProgress, class TResult>
class IAsyncProgressFunc : public virtual IAsyncAction<TProgress>,
                           public virtual IAsyncFunc<TResult> {};

template <class TOperation> using FinishCallback = std::function<void(const Ptr<TOperation>&)>;
// Starts a new operation that calls the finish callback once, with itself, when it finishes.
template <class TOperation>
using OperationFactory = std::function<Ptr<TOperation>(FinishCallback<TOperation>)>;

namespace ProxyOperations {
template <class TOperation> class IDelayedOperation {
public:
    virtual ~IDelayedOperation() = default;
    virtual void StartOperation(OperationFactory<TOperation> factory) = 0;
};
} // namespace ProxyOperations

// Enumerators of the library: waits until the test holds; the empty one ends at once.
ferrox::Ref<System::Object> WaitUntil(std::function<bool()> finished);
ferrox::Ref<System::Object> EmptyEnumerator();

// Runs f; the error it raised (a script exception, or a C++ exception as System.Exception), or
// none.
Error Capture(const std::function<void()>& f);
// The operation as TOperation; InvalidCastException when it is not one.
template <class TOperation, class T> Ptr<TOperation> Convert(const Ptr<T>& op) {
    if (!op)
        return nullptr;
    Ptr<TOperation> converted = std::dynamic_pointer_cast<TOperation>(op);
    if (!converted)
        ferrox::Throw<System::InvalidCastException>("The operation is not of the requested type");
    return converted;
}
template <class P> P ProgressOf(IAsyncOperation* op) {
    if (auto* a = dynamic_cast<IAsyncAction<P>*>(op))
        return a->progress();
    return P{};
}
template <class R> R ResultOf(IAsyncOperation* op) {
    if (auto* f = dynamic_cast<IAsyncFunc<R>*>(op))
        return f->result();
    return R{};
}

// Registers AsyncOperationCancelledException.
void RegisterAsyncOperationsClasses(ferrox::Image& image);

} // namespace Vorn::AsyncOperations
