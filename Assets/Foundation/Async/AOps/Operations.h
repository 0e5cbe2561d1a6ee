// Vorn.AOps: operations that finish exactly once, with a result or an exception, and call their
// finished callbacks synchronously (inside the call that finishes them, or inside add_finished
// once finished). Main thread only; nothing is locked.
//
// Operations are shared objects (std::shared_ptr). A combinator holds what it wraps; an operation
// holds its subscribed callbacks until it finishes and then drops them, so no subscription keeps
// anything alive past the finish. Errors are run-time exception objects (ferrox::ExceptionRef),
// matched by their class records.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Ref.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn::AOps {

template <class T> using Ptr = std::shared_ptr<T>;
using Error = ferrox::ExceptionRef;

// The value of a progress or result an operation does not have.
struct None {
    friend bool operator==(None, None) { return true; }
};

// A finished callback. Copies are the same callback: remove_finished matches by identity.
class Callback {
public:
    Callback() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback>) Callback(F&& f) // NOLINT: implicit
        : m_Function(std::make_shared<std::function<void()>>(std::forward<F>(f))) {}
    void operator()() const {
        if (m_Function && *m_Function)
            (*m_Function)();
    }
    explicit operator bool() const { return m_Function && *m_Function; }
    friend bool operator==(const Callback& a, const Callback& b) {
        return a.m_Function == b.m_Function;
    }

private:
    std::shared_ptr<std::function<void()>> m_Function;
};

class IOperation {
public:
    virtual ~IOperation() = default;
    virtual void add_finished(Callback callback) = 0;
    virtual void remove_finished(const Callback& callback) = 0;
    virtual bool isFinished() = 0;
    virtual Error exception() = 0;
    virtual void Cancel() = 0;
};

template <class TProgress> class IProgress {
public:
    using ProgressType = TProgress;
    virtual ~IProgress() = default;
    virtual TProgress progress() = 0;
};

template <class TResult> class IResult {
public:
    using ResultType = TResult;
    virtual ~IResult() = default;
    virtual TResult result() = 0;
};

// An action: an operation with progress.
template <class TProgress>
class IAction : public virtual IOperation, public virtual IProgress<TProgress> {};
// A func: an operation with a result.
template <class TResult>
class IFunc : public virtual IOperation, public virtual IResult<TResult> {};
// A func with progress (IFunc<TProgress, TResult> of the model; C++ templates cannot share a
// name across arities). It is also the action and the func of its two types.
template <class TProgress, class TResult>
class IProgressFunc : public virtual IAction<TProgress>, public virtual IFunc<TResult> {};

// The finished callback list of an operation (contract rules 2 to 4).
class FinishedEvent {
public:
    bool IsFinished() const { return m_Finished; }
    void Add(Callback callback) {
        if (m_Finished)
            callback();
        else
            m_Callbacks.push_back(std::move(callback));
    }
    // Removes the most recently added equal callback.
    void Remove(const Callback& callback) {
        if (m_Finished)
            return;
        const auto it = std::find(m_Callbacks.rbegin(), m_Callbacks.rend(), callback);
        if (it != m_Callbacks.rend())
            m_Callbacks.erase(std::next(it).base());
    }
    // Takes the callbacks out, marks finished, then calls them in order. An exception of a
    // callback propagates and the callbacks behind it are not called.
    void Finish() {
        if (m_Finished)
            return;
        m_Finished = true;
        std::vector<Callback> callbacks = std::move(m_Callbacks);
        m_Callbacks.clear();
        for (const Callback& callback : callbacks)
            callback();
    }

private:
    std::vector<Callback> m_Callbacks;
    bool m_Finished = false;
};

// The operation itself; none raises NullReferenceException (a combinator over no operation
// would have nothing to follow and would fail on its first read instead).
template <class T> Ptr<T> Required(Ptr<T> operation) {
    if (!operation)
        ferrox::RaiseNullReference();
    return operation;
}

// A new System.OperationCanceledException.
Error NewOperationCanceled();
// Runs f; the error it raised (a script exception, or a C++ exception as System.Exception), or
// none.
Error Capture(const std::function<void()>& f);
// The progress of an operation when it offers one of type P; else P's default.
template <class P> P ProgressOf(IOperation* op) {
    if (auto* p = dynamic_cast<IProgress<P>*>(op))
        return p->progress();
    return P{};
}
template <class R> R ResultOf(IOperation* op) {
    if (auto* r = dynamic_cast<IResult<R>*>(op))
        return r->result();
    return R{};
}

} // namespace Vorn::AOps

namespace ferrox {
class Image;
}

namespace Vorn::AOps {
// Registers the library's exception classes (System.OperationCanceledException until the class
// library has it).
void RegisterAOpsClasses(ferrox::Image& image);
} // namespace Vorn::AOps
