// Vorn.AOps.Transformation: another progress or result view of an operation, or an action run at
// its successful finish. A transformation has no state of its own: it finishes with the wrapped
// operation, and its callbacks are the wrapped operation's.
#pragma once

#include "Foundation/Async/AOps/Operations.h"

#include <type_traits>

namespace Vorn::AOps {

namespace Impl {

// Presents an operation under another progress or result type, computed by functions that are
// handed the wrapped operation. Create subscribes OnFinished to it; while it runs, progress()
// calls the progress function on each read, and at a successful finish OnFinished computes the
// final progress and then the result, which later reads return as stored. A function that throws
// gives this object an exception of its own, so it can fail although the wrapped operation
// succeeded. The helpers in the Transformation namespace pick the types and functions and build
// through MakeTransformation.
template <class TProgress, class TResult, class TOperation>
class IntegratedTransformationImpl final
    : public IProgressFunc<TProgress, TResult>,
      public std::enable_shared_from_this<
          IntegratedTransformationImpl<TProgress, TResult, TOperation>> {
public:
    template <class V> using Func = std::function<V(const Ptr<TOperation>&)>;

    // Subscribes its finish step to the wrapped operation at once, so that it runs before every
    // callback subscribed through the transformation.
    static Ptr<IntegratedTransformationImpl>
    Create(Ptr<TOperation> operation, Func<TProgress> progressFunc, Func<TResult> resultFunc) {
        auto t = std::make_shared<IntegratedTransformationImpl>();
        t->_operation = Required(std::move(operation));
        t->_progressFunc = progressFunc ? std::move(progressFunc)
                                        : [](const Ptr<TOperation>&) { return TProgress{}; };
        t->_resultFunc =
            resultFunc ? std::move(resultFunc) : [](const Ptr<TOperation>&) { return TResult{}; };
        Ptr<IntegratedTransformationImpl> self = t;
        // Subscribing comes last because an operation that has already finished runs the callback
        // inside this call, and OnFinished needs both functions set. The captured pointer keeps
        // the transformation alive until the wrapped operation finishes and drops its callbacks,
        // so a Do action still runs when the caller kept no pointer.
        t->Op().add_finished([self] { self->OnFinished(); });
        return t;
    }

    void add_finished(Callback callback) override { Op().add_finished(std::move(callback)); }
    void remove_finished(const Callback& callback) override { Op().remove_finished(callback); }
    bool isFinished() override { return Op().isFinished(); }
    Error exception() override { return _exception; }
    // Reaches the wrapped operation itself, so its other subscribers and transformations see the
    // cancellation too.
    void Cancel() override { Op().Cancel(); }
    TProgress progress() override {
        if (!Op().exception() && !Op().isFinished())
            if (Error error = Capture([&] { _progress = _progressFunc(_operation); })) {
                // Stored before Cancel, which can finish the wrapped operation and run OnFinished
                // within the call; OnFinished then keeps this error instead of the cancellation.
                // The failed read returns the last computed value: after 0.4 and then a throw, 0.4
                // again.
                _exception = std::move(error);
                Op().Cancel();
            }
        return _progress;
    }
    TResult result() override { return _result; }

private:
    IOperation& Op() const { return *_operation; }
    void OnFinished() {
        // On failure neither function runs: progress stays at the value last read and the result
        // at its default.
        if (Error error = Op().exception()) {
            if (!_exception)
                _exception = std::move(error);
            return;
        }
        Error error = Capture([&] { _progress = _progressFunc(_operation); });
        // A failed progress function also skips the result function, and with it the action of a
        // Do.
        if (!error)
            error = Capture([&] { _result = _resultFunc(_operation); });
        if (error && !_exception)
            _exception = std::move(error);
    }

    Ptr<TOperation> _operation;
    Func<TProgress> _progressFunc;
    Func<TResult> _resultFunc;
    TProgress _progress{};
    TResult _result{};
    Error _exception;
};

template <class P, class R, class T>
Ptr<IntegratedTransformationImpl<P, R, T>>
MakeTransformation(const Ptr<T>& op, std::function<P(const Ptr<T>&)> progressFunc,
                   std::function<R(const Ptr<T>&)> resultFunc) {
    return IntegratedTransformationImpl<P, R, T>::Create(op, std::move(progressFunc),
                                                         std::move(resultFunc));
}

} // namespace Impl

namespace Transformation {

template <class T, class F> using ValueOf = std::invoke_result_t<F, const Ptr<T>&>;

// The function maps the progress value, not the operation, and the result passes through
// unchanged: with a function that multiplies by 100, a progress of 0.25 reads as 25.
template <class P, class R, class F>
Ptr<IProgressFunc<std::invoke_result_t<F, P>, R>> WithProgress(const Ptr<IProgressFunc<P, R>>& op,
                                                               F progressFunc) {
    using T = IProgressFunc<P, R>;
    using NP = std::invoke_result_t<F, P>;
    return Impl::MakeTransformation<NP, R, T>(
        op, [progressFunc](const Ptr<T>& o) { return progressFunc(o->progress()); },
        [](const Ptr<T>& o) { return o->result(); });
}
template <class P, class F>
Ptr<IAction<std::invoke_result_t<F, P>>> WithProgress(const Ptr<IAction<P>>& op, F progressFunc) {
    using T = IAction<P>;
    using NP = std::invoke_result_t<F, P>;
    return Impl::MakeTransformation<NP, None, T>(
        op, [progressFunc](const Ptr<T>& o) { return progressFunc(o->progress()); }, {});
}
template <class T, class F>
Ptr<IAction<ValueOf<T, F>>> ToAction(const Ptr<T>& op, F calculateProgress) {
    return Impl::MakeTransformation<ValueOf<T, F>, None, T>(op, std::move(calculateProgress), {});
}
// The factory runs only at the successful finish; until then result() returns the default value.
template <class T, class F> Ptr<IFunc<ValueOf<T, F>>> ToFunc(const Ptr<T>& op, F resultFactory) {
    return Impl::MakeTransformation<None, ValueOf<T, F>, T>(op, {}, std::move(resultFactory));
}
template <class T, class FP, class FR>
Ptr<IProgressFunc<ValueOf<T, FP>, ValueOf<T, FR>>> ToFunc(const Ptr<T>& op, FP progressFactory,
                                                          FR resultFactory) {
    return Impl::MakeTransformation<ValueOf<T, FP>, ValueOf<T, FR>, T>(
        op, std::move(progressFactory), std::move(resultFactory));
}

// The action runs once, at the successful finish; not at all when the operation fails.
template <class F> Ptr<IOperation> Do(const Ptr<IOperation>& op, F action) {
    using T = IOperation;
    // The action takes the place of the result function, so its exception fails the returned
    // operation and not the wrapped one. Over an operation that has already succeeded it runs
    // before Do returns.
    return Impl::MakeTransformation<None, None, T>(op, {}, [action](const Ptr<T>& o) {
        action(o);
        return None{};
    });
}
// P is deduced from the exact pointer type. A Ptr to a concrete class such as StubOperation does
// not match here and converts to the IOperation overload, whose return type offers neither
// progress nor result.
template <class P, class F> Ptr<IAction<P>> Do(const Ptr<IAction<P>>& op, F action) {
    using T = IAction<P>;
    return Impl::MakeTransformation<P, None, T>(
        op, [](const Ptr<T>& o) { return o->progress(); },
        [action](const Ptr<T>& o) {
            action(o);
            return None{};
        });
}
template <class R, class F> Ptr<IFunc<R>> Do(const Ptr<IFunc<R>>& op, F action) {
    using T = IFunc<R>;
    return Impl::MakeTransformation<None, R, T>(op, {}, [action](const Ptr<T>& o) {
        action(o);
        return o->result();
    });
}
template <class P, class R, class F>
Ptr<IProgressFunc<P, R>> Do(const Ptr<IProgressFunc<P, R>>& op, F action) {
    using T = IProgressFunc<P, R>;
    return Impl::MakeTransformation<P, R, T>(
        op, [](const Ptr<T>& o) { return o->progress(); },
        [action](const Ptr<T>& o) {
            // Runs before the result is read, so the stored result includes what the action
            // changed, and stays the default when the action throws.
            action(o);
            return o->result();
        });
}

} // namespace Transformation

} // namespace Vorn::AOps
