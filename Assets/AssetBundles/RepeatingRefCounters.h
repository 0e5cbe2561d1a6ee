// Vorn.AssetBundles: repeating-operation reference counters. Callers that ask while a run is in
// progress share that run, each through a reference of its own (one caller's cancel does not
// stop the run for the others); the first caller after the run finished starts a new run.
#pragma once

#include "Foundation/Async/AOps/RefCounting.h"
#include "Foundation/Async/AOps/Transformation.h"

#include <functional>
#include <memory>

namespace Vorn::AssetBundles {

template <class TProgress, class TResult> class RepeatingFuncRefCounter {
public:
    using Operation = AOps::IProgressFunc<TProgress, TResult>;
    using Factory = std::function<AOps::Ptr<Operation>()>;
    // Starts nothing.
    explicit RepeatingFuncRefCounter(Factory operationFactory)
        : _operationFactory(std::move(operationFactory)), _state(std::make_shared<State>()) {}

    // A reference to the current run, started when none is in progress. An error of the
    // factory reaches the caller and the counter stays idle.
    AOps::Ptr<Operation> GetRef() { return GetRefCounter()->GetRef(); }
    bool inProgress() const { return _state->refCounter != nullptr; }

private:
    using Counter = AOps::RefCounter::IProgressFuncRefCounter<TProgress, TResult>;
    struct State {
        AOps::Ptr<Counter> refCounter;
    };
    AOps::Ptr<Counter> GetRefCounter() {
        if (_state->refCounter)
            return _state->refCounter;
        AOps::Ptr<Operation> run = _operationFactory();
        AOps::Ptr<Counter> counter = AOps::RefCounting::RefCount(run);
        _state->refCounter = counter;
        // A run that has finished already clears it at once: the next GetRef starts anew.
        std::weak_ptr<State> state = _state;
        static_cast<AOps::IOperation&>(*run).add_finished([state] {
            if (auto alive = state.lock())
                alive->refCounter = nullptr;
        });
        return counter;
    }

    Factory _operationFactory;
    std::shared_ptr<State> _state;
};

// The counter of function operations without progress (their references report none).
template <class TResult> class RepeatingResultRefCounter {
public:
    using Factory = std::function<AOps::Ptr<AOps::IFunc<TResult>>()>;
    explicit RepeatingResultRefCounter(Factory factory)
        : _impl([factory]() -> AOps::Ptr<AOps::IProgressFunc<AOps::None, TResult>> {
              using T = AOps::IFunc<TResult>;
              return AOps::Transformation::ToFunc(
                  factory(), [](const AOps::Ptr<T>&) { return AOps::None{}; },
                  [](const AOps::Ptr<T>& o) { return o->result(); });
          }) {}
    AOps::Ptr<AOps::IFunc<TResult>> GetRef() { return _impl.GetRef(); }
    bool inProgress() const { return _impl.inProgress(); }

private:
    RepeatingFuncRefCounter<AOps::None, TResult> _impl;
};

// The counter of actions (their references report no result).
template <class TProgress> class RepeatingActionRefCounter {
public:
    using Factory = std::function<AOps::Ptr<AOps::IAction<TProgress>>()>;
    explicit RepeatingActionRefCounter(Factory factory)
        : _impl([factory]() -> AOps::Ptr<AOps::IProgressFunc<TProgress, AOps::None>> {
              using T = AOps::IAction<TProgress>;
              return AOps::Transformation::ToFunc(
                  factory(), [](const AOps::Ptr<T>& o) { return o->progress(); },
                  [](const AOps::Ptr<T>&) { return AOps::None{}; });
          }) {}
    AOps::Ptr<AOps::IAction<TProgress>> GetRef() { return _impl.GetRef(); }
    bool inProgress() const { return _impl.inProgress(); }

private:
    RepeatingFuncRefCounter<TProgress, AOps::None> _impl;
};

class RepeatingOperationRefCounter {
public:
    using Factory = std::function<AOps::Ptr<AOps::IOperation>()>;
    explicit RepeatingOperationRefCounter(Factory factory)
        : _impl([factory]() -> AOps::Ptr<AOps::IProgressFunc<AOps::None, AOps::None>> {
              using T = AOps::IOperation;
              return AOps::Transformation::ToFunc(
                  factory(), [](const AOps::Ptr<T>&) { return AOps::None{}; },
                  [](const AOps::Ptr<T>&) { return AOps::None{}; });
          }) {}
    AOps::Ptr<AOps::IOperation> GetRef() { return _impl.GetRef(); }
    bool inProgress() const { return _impl.inProgress(); }

private:
    RepeatingFuncRefCounter<AOps::None, AOps::None> _impl;
};

} // namespace Vorn::AssetBundles
