// Helpers of the polled-operation tests: a hand-finished operation and errors by class.
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <string>

namespace Vorn::AsyncOperations::Tests {

inline std::string ClassOf(const Error& e) {
    return e ? e->GetClass()->name : std::string("none");
}
template <class E> Error Make(const char* message = "failed") {
    return ferrox::corlib::MakeException(ferrox::ClassOf<E>(), message);
}

// An operation finished by hand; Cancel finishes it with AsyncOperationCancelledException
// (or ignores it when `ignoresCancel`). Calls its finish callback once, then drops it.
template <class TOperation = IAsyncProgressFunc<int, int>>
class ManualOperation final : public IAsyncProgressFunc<int, int>,
                              public std::enable_shared_from_this<ManualOperation<TOperation>> {
public:
    static Ptr<ManualOperation> Start(FinishCallback<TOperation> onFinish, int progressValue = 0) {
        auto op = std::make_shared<ManualOperation>();
        op->_onFinish = std::move(onFinish);
        op->progressValue = progressValue;
        return op;
    }
    void Finish(int value, Error error = {}) {
        if (_finished)
            return;
        _finished = true;
        _result = value;
        _exception = std::move(error);
        auto callback = std::move(_onFinish);
        _onFinish = nullptr;
        if (callback)
            callback(Convert<TOperation>(this->shared_from_this()));
    }
    bool isFinished() override { return _finished; }
    void Cancel() override {
        ++cancels;
        if (!ignoresCancel)
            Finish(0, NewCancelled());
    }
    ferrox::Ref<System::Object> GetEnumerator() override {
        auto self = this->shared_from_this();
        return WaitUntil([self] { return self->_finished; });
    }
    Error exception() override { return _exception; }
    int progress() override { return progressValue; }
    int result() override { return _result; }

    int progressValue = 0;
    int cancels = 0;
    bool ignoresCancel = false;

private:
    FinishCallback<TOperation> _onFinish;
    bool _finished = false;
    int _result = 0;
    Error _exception;
};

// Steps an enumerator object once; false when it ended.
inline bool Step(const ferrox::Ref<System::Object>& enumerator) {
    return dynamic_cast<System::Collections::IEnumerator*>(enumerator.Get())->MoveNext();
}

} // namespace Vorn::AsyncOperations::Tests
