// Vorn.AOps.RefCounting: several holders share one running operation; each gets a reference of
// its own, and only when every reference handed out has been cancelled is the shared operation
// cancelled. A cancelled reference finishes at once for its holder.
#pragma once

#include "Foundation/Async/AOps/Operations.h"

namespace Vorn::AOps {

namespace RefCounter {

template <class T> class IRefCounter {
public:
    virtual ~IRefCounter() = default;
    virtual Ptr<T> GetRef() = 0;
};
using IOperationRefCounter = IRefCounter<IOperation>;
template <class P> using IActionRefCounter = IRefCounter<IAction<P>>;
template <class R> using IFuncRefCounter = IRefCounter<IFunc<R>>;
template <class P, class R> using IProgressFuncRefCounter = IRefCounter<IProgressFunc<P, R>>;

template <class T>
class RefCounter : public IRefCounter<T>, public std::enable_shared_from_this<RefCounter<T>> {
public:
    using RefFactory = std::function<Ptr<T>(std::function<void()> dereference)>;
    RefCounter(RefFactory refFactory, std::function<void()> finalAction)
        : _refFactory(std::move(refFactory)), _finalAction(std::move(finalAction)) {}

    Ptr<T> GetRef() override {
        ++_refCount;
        Ptr<RefCounter> self = this->shared_from_this();
        return _refFactory([self] { self->OnDereferenced(); });
    }
    std::int32_t refCount() const { return _refCount; }

private:
    // The 1 to 0 step runs the final action; a later GetRef counts from zero again.
    void OnDereferenced() {
        if (_refCount-- == 1)
            _finalAction();
    }

    RefFactory _refFactory;
    std::function<void()> _finalAction;
    std::int32_t _refCount = 0;
};

} // namespace RefCounter

namespace Impl {

// A reference on the shared operation.
template <class TProgress, class TResult, class TOperation>
class IntegratedRefOperation final
    : public IProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<IntegratedRefOperation<TProgress, TResult, TOperation>> {
public:
    static Ptr<IntegratedRefOperation> Create(Ptr<TOperation> operation,
                                              std::function<void()> onCancel) {
        auto ref = std::make_shared<IntegratedRefOperation>();
        ref->_operation = Required(std::move(operation));
        ref->_onCancel = std::move(onCancel);
        Ptr<IntegratedRefOperation> self = ref;
        static_cast<IOperation&>(*ref->_operation).add_finished([self] {
            self->_onFinish.Finish(); // nothing when the reference was cancelled
        });
        return ref;
    }

    TProgress progress() override { return _exception ? TProgress{} : ProgressOf<TProgress>(Op()); }
    TResult result() override { return _exception ? TResult{} : ResultOf<TResult>(Op()); }
    void add_finished(Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    Error exception() override { return _exception ? _exception : Op()->exception(); }
    // Dereferences once (an error of that step is dropped); a running reference finishes with
    // an operation-cancelled exception.
    void Cancel() override {
        if (_onCancel) {
            std::function<void()> dereference = std::move(_onCancel);
            _onCancel = nullptr;
            (void)Capture(dereference);
        }
        if (!isFinished()) {
            _exception = NewOperationCanceled();
            _onFinish.Finish();
        }
    }

private:
    IOperation* Op() const { return _operation.get(); }

    Ptr<TOperation> _operation;
    std::function<void()> _onCancel;
    FinishedEvent _onFinish;
    Error _exception;
};

template <class P, class R, class T>
Ptr<RefCounter::RefCounter<T>> MakeRefCounter(const Ptr<T>& operation) {
    Required(operation); // refused here, before any reference is counted
    return std::make_shared<RefCounter::RefCounter<T>>(
        [operation](std::function<void()> dereference) -> Ptr<T> {
            return IntegratedRefOperation<P, R, T>::Create(operation, std::move(dereference));
        },
        [operation] { static_cast<IOperation&>(*operation).Cancel(); });
}

// The counters by the kind of operation counted (over a progress and a result:
// ProgressFuncRefCounter, as its operation is IProgressFunc).
using OperationRefCounter = RefCounter::RefCounter<IOperation>;
template <class P> using ActionRefCounter = RefCounter::RefCounter<IAction<P>>;
template <class R> using FuncRefCounter = RefCounter::RefCounter<IFunc<R>>;
template <class P, class R>
using ProgressFuncRefCounter = RefCounter::RefCounter<IProgressFunc<P, R>>;

} // namespace Impl

namespace RefCounting {
inline Ptr<RefCounter::IOperationRefCounter> RefCount(const Ptr<IOperation>& operation) {
    return Impl::MakeRefCounter<None, None, IOperation>(operation);
}
template <class P>
Ptr<RefCounter::IActionRefCounter<P>> RefCount(const Ptr<IAction<P>>& operation) {
    return Impl::MakeRefCounter<P, None, IAction<P>>(operation);
}
template <class R> Ptr<RefCounter::IFuncRefCounter<R>> RefCount(const Ptr<IFunc<R>>& operation) {
    return Impl::MakeRefCounter<None, R, IFunc<R>>(operation);
}
template <class P, class R>
Ptr<RefCounter::IProgressFuncRefCounter<P, R>> RefCount(const Ptr<IProgressFunc<P, R>>& operation) {
    return Impl::MakeRefCounter<P, R, IProgressFunc<P, R>>(operation);
}
} // namespace RefCounting

} // namespace Vorn::AOps
