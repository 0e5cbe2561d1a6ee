// Vorn.AOps.Operation: constant operations, operations from a callback run now, and the stub
// operation finished by hand.
#pragma once

#include "Foundation/Async/AOps/Operations.h"

#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::AOps {

namespace Impl {

// Finished from construction with the given progress, result and exception.
template <class TProgress, class TResult>
class IntegratedConstantOperation final : public IProgressFunc<TProgress, TResult> {
public:
    IntegratedConstantOperation(TProgress progress, TResult result, Error exception)
        : _progress(std::move(progress)), _result(std::move(result)),
          _exception(std::move(exception)) {}
    void add_finished(Callback callback) override { callback(); }
    void remove_finished(const Callback&) override {}
    bool isFinished() override { return true; }
    Error exception() override { return _exception; }
    void Cancel() override {}
    TProgress progress() override { return _progress; }
    TResult result() override { return _result; }

private:
    TProgress _progress;
    TResult _result;
    Error _exception;
};

} // namespace Impl

namespace StubOperation {

// Finished by its owner with Finish; Cancel finishes it with an operation-cancelled exception.
template <class TProgress, class TResult>
class StubOperation final : public IProgressFunc<TProgress, TResult> {
public:
    explicit StubOperation(std::function<TProgress()> progressFunc)
        : _progressFunc(std::move(progressFunc)) {}
    StubOperation() : StubOperation([] { return TProgress{}; }) {}

    void add_finished(Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    Error exception() override { return _exception; }
    void Cancel() override {
        if (!isFinished())
            Finish(TResult{}, NewOperationCanceled());
    }
    // Read on every call, also after the finish.
    TProgress progress() override { return _progressFunc(); }
    TResult result() override { return _result; }

    // Stores the exception (the result stays the default) or else the result, then finishes. A
    // second call raises InvalidOperationException: the callbacks never run twice.
    void Finish(TResult result, Error exception = {}) {
        if (_finishing)
            ferrox::corlib::ThrowInvalidOperation("The stub operation has finished already");
        _finishing = true;
        if (exception)
            _exception = std::move(exception);
        else
            _result = std::move(result);
        _onFinish.Finish();
    }

private:
    std::function<TProgress()> _progressFunc;
    TResult _result{};
    Error _exception;
    FinishedEvent _onFinish;
    bool _finishing = false;
};

} // namespace StubOperation

namespace Operation {

inline Ptr<IOperation> ConstantOperation(Error exception) {
    return std::make_shared<Impl::IntegratedConstantOperation<None, None>>(None{}, None{},
                                                                           std::move(exception));
}
template <class TProgress>
Ptr<IAction<TProgress>> ConstantAction(TProgress progress, Error exception) {
    return std::make_shared<Impl::IntegratedConstantOperation<TProgress, None>>(
        std::move(progress), None{}, std::move(exception));
}
template <class TResult> Ptr<IFunc<TResult>> ConstantFunc(TResult result, Error exception) {
    return std::make_shared<Impl::IntegratedConstantOperation<None, TResult>>(
        None{}, std::move(result), std::move(exception));
}
template <class TProgress, class TResult>
Ptr<IProgressFunc<TProgress, TResult>> ConstantFunc(TProgress progress, TResult result,
                                                    Error exception) {
    return std::make_shared<Impl::IntegratedConstantOperation<TProgress, TResult>>(
        std::move(progress), std::move(result), std::move(exception));
}
// Runs the callback now: a finished operation with the exception it threw, or none.
inline Ptr<IOperation> FromAction(const std::function<void()>& action) {
    return ConstantOperation(Capture(action));
}
// Runs the callback now: its value and no exception, or the default and the exception.
template <class TResult> Ptr<IFunc<TResult>> FromFunc(const std::function<TResult()>& func) {
    TResult value{};
    Error error = Capture([&] { value = func(); });
    if (error)
        value = TResult{};
    return ConstantFunc<TResult>(std::move(value), std::move(error));
}

} // namespace Operation

} // namespace Vorn::AOps
