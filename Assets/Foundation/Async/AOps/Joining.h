// Vorn.AOps.Joining: an operation that finishes when every joined operation has succeeded or
// the first of them fails (then it cancels all of them), with progress and result computed from
// the whole set.
#pragma once

#include "Foundation/Async/AOps/Operations.h"

namespace Vorn::AOps {

namespace Impl {

// One class serves the joined operation, action and func (WithProgress and WithResult make a
// new join over the same operations).
template <class TProgress, class TResult, class TOperation>
class IntegratedJoinedOperation final
    : public IProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<
          IntegratedJoinedOperation<TProgress, TResult, TOperation>> {
public:
    using Operations = std::vector<Ptr<TOperation>>;
    template <class V> using Func = std::function<V(const Operations&)>;

    static Ptr<IntegratedJoinedOperation>
    Create(Operations operations, Func<TProgress> progressFunc, Func<TResult> resultFunc) {
        for (const Ptr<TOperation>& op : operations)
            Required(op);
        auto join = std::make_shared<IntegratedJoinedOperation>();
        join->_operations = std::move(operations);
        join->_progressFunc =
            progressFunc ? std::move(progressFunc) : [](const Operations&) { return TProgress{}; };
        join->_resultFunc =
            resultFunc ? std::move(resultFunc) : [](const Operations&) { return TResult{}; };
        Ptr<IntegratedJoinedOperation> self = join;
        for (const Ptr<TOperation>& op : join->_operations) {
            Ptr<IOperation> operation = op;
            IOperation* raw = operation.get();
            operation->add_finished([self, raw] { self->Report(raw); });
        }
        if (join->_finishedCounter == static_cast<std::int32_t>(join->_operations.size()))
            join->GlobalFinish();
        return join;
    }

    void add_finished(Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    Error exception() override { return _exception; }
    void Cancel() override {
        if (!isFinished())
            FinishWithException(NewOperationCanceled());
    }

    template <class TNewProgress>
    Ptr<IntegratedJoinedOperation<TNewProgress, TResult, TOperation>>
    WithProgress(Func<TNewProgress> progressFunc) {
        return IntegratedJoinedOperation<TNewProgress, TResult, TOperation>::Create(
            _operations, std::move(progressFunc), _resultFunc);
    }
    template <class TNewResult>
    Ptr<IntegratedJoinedOperation<TProgress, TNewResult, TOperation>>
    WithResult(Func<TNewResult> resultFunc) {
        return IntegratedJoinedOperation<TProgress, TNewResult, TOperation>::Create(
            _operations, _progressFunc, std::move(resultFunc));
    }

    // Computed live while running without exception; a failing read ends the join.
    TProgress progress() override {
        if (!isFinished() && !_exception)
            if (Error error = Capture([&] { _progress = _progressFunc(_operations); }))
                FinishWithException(std::move(error));
        return _progress;
    }
    TResult result() override { return _result; }

private:
    void Report(IOperation* op) {
        if (isFinished())
            return;
        if (Error error = op->exception()) {
            FinishWithException(std::move(error));
            return;
        }
        if (++_finishedCounter == static_cast<std::int32_t>(_operations.size()))
            GlobalFinish();
    }
    // The first error wins; every joined operation is cancelled, in order, also finished ones.
    void FinishWithException(Error error) {
        if (!_exception)
            _exception = std::move(error);
        for (const Ptr<TOperation>& op : _operations)
            static_cast<IOperation&>(*op).Cancel();
        GlobalFinish();
    }
    void GlobalFinish() {
        if (isFinished())
            return;
        if (!_exception) {
            Error error = Capture([&] { _progress = _progressFunc(_operations); });
            if (!error)
                error = Capture([&] { _result = _resultFunc(_operations); });
            if (error)
                _exception = std::move(error);
        }
        _onFinish.Finish();
    }

    Operations _operations;
    FinishedEvent _onFinish;
    TProgress _progress{};
    Func<TProgress> _progressFunc;
    Func<TResult> _resultFunc;
    std::int32_t _finishedCounter = 0;
    Error _exception;
    TResult _result{};
};

} // namespace Impl

// The three join forms: without progress or result, with a progress, with a result.
template <class TOperation>
using IJoinedOperation = Impl::IntegratedJoinedOperation<None, None, TOperation>;
template <class TProgress, class TOperation>
using IJoinedAction = Impl::IntegratedJoinedOperation<TProgress, None, TOperation>;
template <class TResult, class TOperation>
using IJoinedFunc = Impl::IntegratedJoinedOperation<None, TResult, TOperation>;

namespace Joining {
// A join of the operations, in their order, without progress or result functions.
template <class TOperation>
Ptr<IJoinedOperation<TOperation>> JoinOps(std::vector<Ptr<TOperation>> operations) {
    return Impl::IntegratedJoinedOperation<None, None, TOperation>::Create(std::move(operations),
                                                                           {}, {});
}
} // namespace Joining

} // namespace Vorn::AOps
