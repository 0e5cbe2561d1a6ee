// Vorn.AOps.Catching: runs an operation and turns chosen exceptions (matched by class record:
// the exact class or a base, first registered handler first) into a progress, a result or
// another exception.
#pragma once

#include "Foundation/Async/AOps/Operations.h"

namespace Vorn::AOps {

namespace Impl {

// One class serves the four catch forms; it is itself the operation that Done returns. The
// handler registrations are On (keep the error), OnRethrow (replace it), OnProgress, OnResult
// and OnProgressResult (turn it into values and clear it): C++ overloads on callable types
// would be ambiguous, so each form has its own name.
template <class TProgress, class TResult>
class IntegratedCatchOperation final
    : public IProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<IntegratedCatchOperation<TProgress, TResult>> {
public:
    using Self = IntegratedCatchOperation;
    explicit IntegratedCatchOperation(Ptr<IOperation> operation)
        : _operation(Required(std::move(operation))) {}

    template <class TException> Ptr<Self> On() {
        return Add<TException>([] {});
    }
    template <class TException, class F> Ptr<Self> OnRethrow(F rethrow) {
        return Add<TException>([this, rethrow] { _exception = rethrow(As<TException>()); });
    }
    template <class TException, class F> Ptr<Self> OnProgress(F progressFunc) {
        return Add<TException>([this, progressFunc] {
            _progress = progressFunc(As<TException>());
            _exception = {};
        });
    }
    template <class TException, class F> Ptr<Self> OnResult(F resultFunc) {
        return Add<TException>([this, resultFunc] {
            _result = resultFunc(As<TException>());
            _exception = {};
        });
    }
    template <class TException, class FP, class FR>
    Ptr<Self> OnProgressResult(FP progressFunc, FR resultFunc) {
        return Add<TException>([this, progressFunc, resultFunc] {
            const ferrox::Ref<TException> error = As<TException>();
            _progress = progressFunc(error);
            _result = resultFunc(error);
            _exception = {};
        });
    }
    // Subscribes to the wrapped operation (the finish runs here if it has finished already).
    Ptr<Self> Done() {
        Ptr<Self> self = this->shared_from_this();
        _operation->add_finished([self] { self->OnWrappedFinished(); });
        return self;
    }

    TProgress progress() override {
        return _onFinish.IsFinished() ? _progress : ProgressOf<TProgress>(_operation.get());
    }
    TResult result() override { return _result; }
    void add_finished(Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    Error exception() override { return _exception; }
    void Cancel() override { _operation->Cancel(); }

private:
    template <class E, class H> Ptr<Self> Add(H handler) {
        _map.emplace_back(ferrox::ClassOf<E>(), std::function<void()>(std::move(handler)));
        return this->shared_from_this();
    }
    template <class E> ferrox::Ref<E> As() const {
        return ferrox::Ref<E>(static_cast<E*>(_exception.Get()));
    }
    void OnWrappedFinished() {
        if (_onFinish.IsFinished())
            return;
        const Error error = _operation->exception();
        const std::function<void()>* handler = nullptr;
        if (error)
            for (const auto& [cls, h] : _map)
                if (ferrox::IsInstanceOf(error.Get(), cls)) {
                    handler = &h;
                    break;
                }
        _exception = error;
        if (handler) {
            const std::function<void()> run = *handler; // the map may grow meanwhile
            if (Error thrown = Capture(run))
                _exception = std::move(thrown);
        } else {
            _progress = ProgressOf<TProgress>(_operation.get());
            _result = ResultOf<TResult>(_operation.get());
        }
        _onFinish.Finish();
    }

    Ptr<IOperation> _operation;
    FinishedEvent _onFinish;
    TProgress _progress{};
    std::vector<std::pair<const ferrox::Class*, std::function<void()>>> _map;
    Error _exception;
    TResult _result{};
};

} // namespace Impl

// The four catch forms, by the kind of the operation caught (the form over a progress and a
// result is IProgressFuncCatch, as its operation is IProgressFunc).
using IOperationCatch = Impl::IntegratedCatchOperation<None, None>;
template <class TProgress> using IActionCatch = Impl::IntegratedCatchOperation<TProgress, None>;
template <class TResult> using IFuncCatch = Impl::IntegratedCatchOperation<None, TResult>;
template <class TProgress, class TResult>
using IProgressFuncCatch = Impl::IntegratedCatchOperation<TProgress, TResult>;

namespace Catching {
inline Ptr<IOperationCatch> Catch(const Ptr<IOperation>& operation) {
    return std::make_shared<IOperationCatch>(operation);
}
template <class P> Ptr<IActionCatch<P>> Catch(const Ptr<IAction<P>>& operation) {
    return std::make_shared<IActionCatch<P>>(operation);
}
template <class R> Ptr<IFuncCatch<R>> Catch(const Ptr<IFunc<R>>& operation) {
    return std::make_shared<IFuncCatch<R>>(operation);
}
template <class P, class R>
Ptr<IProgressFuncCatch<P, R>> Catch(const Ptr<IProgressFunc<P, R>>& operation) {
    return std::make_shared<Impl::IntegratedCatchOperation<P, R>>(
        std::static_pointer_cast<IOperation>(std::static_pointer_cast<IFunc<R>>(operation)));
}
} // namespace Catching

} // namespace Vorn::AOps
