// Vorn.AOps.Chaining: starts a second operation when a first one has finished successfully, and
// computes progress and result from both with optional factories.
#pragma once

#include "Foundation/Async/AOps/Operations.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <type_traits>

namespace Vorn::AOps {

Error NewMissingSecondOperation();
Error NewMissingProgressFactory();

namespace Impl {

// One class serves the chained operation, action and func (the chained interfaces of the model
// are this class: WithProgress and WithResult make a new chain over the same operations).
template <class TFirst, class TSecond, class TProgress, class TResult>
class IntegratedChainOperation final
    : public IProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<
          IntegratedChainOperation<TFirst, TSecond, TProgress, TResult>> {
public:
    using SecondFactory = std::function<Ptr<TSecond>(const Ptr<TFirst>&)>;
    template <class P>
    using ProgressFactory = std::function<P(const Ptr<TFirst>&, const Ptr<TSecond>&)>;

    // Subscribes to the first operation at once (the first-finish step runs here if it has
    // finished already).
    static Ptr<IntegratedChainOperation> Create(Ptr<TFirst> first, SecondFactory secondFactory,
                                                ProgressFactory<TProgress> progressFactory,
                                                ProgressFactory<TResult> resultFactory) {
        auto chain = std::make_shared<IntegratedChainOperation>();
        chain->_first = Required(std::move(first));
        chain->_secondFactory = std::move(secondFactory);
        chain->_progressFactory = std::move(progressFactory);
        chain->_resultFactory = std::move(resultFactory);
        Ptr<IntegratedChainOperation> self = chain;
        AsOperation(chain->_first)->add_finished([self] { self->OnFirstFinished(); });
        return chain;
    }

    void add_finished(Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return Current()->isFinished(); }
    Error exception() override {
        if (_exception)
            return _exception;
        return Current()->exception();
    }
    void Cancel() override { Current()->Cancel(); }

    template <class TNewProgress>
    Ptr<IntegratedChainOperation<TFirst, TSecond, TNewProgress, TResult>> WithProgress(
        std::function<TNewProgress(const Ptr<TFirst>&, const Ptr<TSecond>&)> progressFactory) {
        Ptr<IntegratedChainOperation> self = this->shared_from_this();
        return IntegratedChainOperation<TFirst, TSecond, TNewProgress, TResult>::Create(
            _first, [self](const Ptr<TFirst>&) { return self->SecondOrError(); },
            std::move(progressFactory), _resultFactory);
    }
    template <class TNewResult>
    Ptr<IntegratedChainOperation<TFirst, TSecond, TProgress, TNewResult>>
    WithResult(std::function<TNewResult(const Ptr<TFirst>&, const Ptr<TSecond>&)> resultFactory) {
        Ptr<IntegratedChainOperation> self = this->shared_from_this();
        return IntegratedChainOperation<TFirst, TSecond, TProgress, TNewResult>::Create(
            _first, [self](const Ptr<TFirst>&) { return self->SecondOrError(); }, _progressFactory,
            std::move(resultFactory));
    }

    // Computed live while running (with no second operation yet, the factory sees none). A
    // failing read (also: no progress factory) records the error and cancels the current
    // operation.
    TProgress progress() override {
        if (!_exception && !isFinished()) {
            Error error = _progressFactory
                              ? Capture([&] { _progress = _progressFactory(_first, _second); })
                              : NewMissingProgressFactory();
            if (error) {
                _exception = std::move(error);
                Current()->Cancel();
            }
        }
        return _progress;
    }
    TResult result() override { return _result; }

    const Ptr<TSecond>& second() const { return _second; }
    // What a chain made by WithProgress or WithResult takes as its second operation: this
    // chain's, or this chain's error when its factory failed.
    Ptr<TSecond> SecondOrError() const {
        if (!_second && _exception)
            ferrox::Raise(_exception);
        return _second;
    }

private:
    template <class T> static Ptr<IOperation> AsOperation(const Ptr<T>& op) {
        return std::static_pointer_cast<IOperation>(op);
    }
    Ptr<IOperation> Current() const { return _second ? AsOperation(_second) : AsOperation(_first); }
    void OnFirstFinished() {
        if (AsOperation(_first)->exception()) {
            Fire();
            return;
        }
        Ptr<TSecond> second;
        if (Error error = Capture([&] { second = _secondFactory(_first); })) {
            _exception = std::move(error);
            Fire();
            return;
        }
        if (!second) {
            _exception = NewMissingSecondOperation();
            Fire();
            return;
        }
        _second = std::move(second);
        Ptr<IntegratedChainOperation> self = this->shared_from_this();
        AsOperation(_second)->add_finished([self] { self->Fire(); });
    }
    void Fire() {
        if (_onFinish.IsFinished())
            return;
        if (!exception()) {
            Error error;
            if (_progressFactory)
                error = Capture([&] { _progress = _progressFactory(_first, _second); });
            if (!error && _resultFactory)
                error = Capture([&] { _result = _resultFactory(_first, _second); });
            if (error && !_exception)
                _exception = std::move(error);
        }
        _onFinish.Finish();
    }

    Ptr<TFirst> _first;
    SecondFactory _secondFactory;
    ProgressFactory<TProgress> _progressFactory;
    ProgressFactory<TResult> _resultFactory;
    Ptr<TSecond> _second;
    FinishedEvent _onFinish;
    TProgress _progress{};
    TResult _result{};
    Error _exception;
};

} // namespace Impl

// The three chain forms: without progress or result, with a progress, with a result.
template <class TFirstOperation, class TSecondOperation>
using IChainedOperation =
    Impl::IntegratedChainOperation<TFirstOperation, TSecondOperation, None, None>;
template <class TProgress, class TFirstOperation, class TSecondOperation>
using IChainedAction =
    Impl::IntegratedChainOperation<TFirstOperation, TSecondOperation, TProgress, None>;
template <class TResult, class TFirstOperation, class TSecondOperation>
using IChainedFunc =
    Impl::IntegratedChainOperation<TFirstOperation, TSecondOperation, None, TResult>;

namespace Chaining {

template <class F, class Factory>
using SecondOf = typename std::invoke_result_t<Factory, const Ptr<F>&>::element_type;

// A chain without progress or result factories.
template <class F, class Factory>
Ptr<IChainedOperation<F, SecondOf<F, Factory>>> Chain(const Ptr<F>& first,
                                                      Factory secondOperationFactory) {
    using S = SecondOf<F, Factory>;
    return Impl::IntegratedChainOperation<F, S, None, None>::Create(
        first, std::move(secondOperationFactory), {}, {});
}

// A chain whose result is the second operation's result (the second is a func).
template <class F, class Factory>
Ptr<IChainedFunc<typename SecondOf<F, Factory>::ResultType, F, SecondOf<F, Factory>>>
ChainWithResult(const Ptr<F>& first, Factory secondOperationFactory) {
    using S = SecondOf<F, Factory>;
    using R = typename S::ResultType;
    return Impl::IntegratedChainOperation<F, S, None, R>::Create(
        first, std::move(secondOperationFactory), {},
        [](const Ptr<F>&, const Ptr<S>& second) { return second->result(); });
}

} // namespace Chaining

} // namespace Vorn::AOps
