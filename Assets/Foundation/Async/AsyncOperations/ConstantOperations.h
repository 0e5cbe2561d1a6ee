// Vorn.AsyncOperations.ConstantOperations: operations finished from construction. The finish
// callback (if given) runs inside the creation, with the operation as the callback's type (the
// upcast forms convert it and raise InvalidCastException when it is not of that type).
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

namespace Vorn::AsyncOperations::ConstantOperations {

// One class serves all the shapes below: as an IAsyncProgressFunc it is an action and a func at
// once, and a part the caller does not have is filled with None. Casts match these exact types
// only: ConstantAsync<float, None> is an IAsyncAction<float>, but not an IAsyncFunc<int>.
template <class TProgress, class TResult>
class ConstantAsync final : public IAsyncProgressFunc<TProgress, TResult> {
public:
    ConstantAsync(TProgress progress, TResult result, Error exception)
        : _progress(std::move(progress)), _result(std::move(result)),
          _exception(std::move(exception)) {}
    bool isFinished() override { return true; }
    // Already finished, so a cancel changes nothing: the stored exception stays and no callback
    // runs again.
    void Cancel() override {}
    ferrox::Ref<System::Object> GetEnumerator() override { return EmptyEnumerator(); }
    Error exception() override { return _exception; }
    TProgress progress() override { return _progress; }
    TResult result() override { return _result; }

private:
    TProgress _progress;
    TResult _result;
    Error _exception;
};

namespace detail {
// P and R fix the object that is made; TOperation is only the type in which the callback sees it.
template <class TOperation, class P, class R>
Ptr<ConstantAsync<P, R>> Make(P progress, R result, Error exception,
                              const FinishCallback<TOperation>& onFinish) {
    auto op = std::make_shared<ConstantAsync<P, R>>(std::move(progress), std::move(result),
                                                    std::move(exception));
    // This runs before the caller has the pointer, and an exception from the conversion or the
    // callback leaves the creation, so no operation is returned. Without a callback there is no
    // conversion, and a TOperation that does not match goes unnoticed.
    if (onFinish)
        onFinish(Convert<TOperation>(op));
    return op;
}
} // namespace detail

inline Ptr<IAsyncOperation> ConstantAsyncOperation(Error exception,
                                                   FinishCallback<IAsyncOperation> onFinish = {}) {
    return detail::Make<IAsyncOperation>(None{}, None{}, std::move(exception), onFinish);
}
// The object made here is a ConstantAsync<None, None>, so a callback typed for IAsyncAction<None>
// receives it, while one typed for IAsyncAction<float> makes the creation throw.
template <class TOperation>
Ptr<IAsyncOperation> ConstantAsyncUpcastOperation(Error exception,
                                                  FinishCallback<TOperation> onFinish) {
    return detail::Make<TOperation>(None{}, None{}, std::move(exception), onFinish);
}
template <class P>
Ptr<IAsyncAction<P>> ConstantAsyncAction(P progress, Error exception,
                                         FinishCallback<IAsyncAction<P>> onFinish = {}) {
    return detail::Make<IAsyncAction<P>>(std::move(progress), None{}, std::move(exception),
                                         onFinish);
}
// The result type is None here: with P = float, IAsyncProgressFunc<float, None> is a valid
// TOperation and IAsyncProgressFunc<float, int> is not.
template <class P, class TOperation>
Ptr<IAsyncAction<P>> ConstantAsyncUpcastAction(P progress, Error exception,
                                               FinishCallback<TOperation> onFinish) {
    return detail::Make<TOperation>(std::move(progress), None{}, std::move(exception), onFinish);
}
template <class R>
Ptr<IAsyncFunc<R>> ConstantAsyncFunc(R result, Error exception,
                                     FinishCallback<IAsyncFunc<R>> onFinish = {}) {
    return detail::Make<IAsyncFunc<R>>(None{}, std::move(result), std::move(exception), onFinish);
}
template <class R, class TOperation>
Ptr<IAsyncFunc<R>> ConstantAsyncUpcastFunc(R result, Error exception,
                                           FinishCallback<TOperation> onFinish) {
    return detail::Make<TOperation>(None{}, std::move(result), std::move(exception), onFinish);
}
template <class P, class R>
Ptr<IAsyncProgressFunc<P, R>>
ConstantAsyncProgressFunc(P progress, R result, Error exception,
                          FinishCallback<IAsyncProgressFunc<P, R>> onFinish = {}) {
    return detail::Make<IAsyncProgressFunc<P, R>>(std::move(progress), std::move(result),
                                                  std::move(exception), onFinish);
}
// Progress and result are both real here, so TOperation may be IAsyncOperation, IAsyncAction<P>,
// IAsyncFunc<R> or IAsyncProgressFunc<P, R>.
template <class P, class R, class TOperation>
Ptr<IAsyncProgressFunc<P, R>> ConstantAsyncUpcastProgressFunc(P progress, R result, Error exception,
                                                              FinishCallback<TOperation> onFinish) {
    return detail::Make<TOperation>(std::move(progress), std::move(result), std::move(exception),
                                    onFinish);
}

} // namespace Vorn::AsyncOperations::ConstantOperations
