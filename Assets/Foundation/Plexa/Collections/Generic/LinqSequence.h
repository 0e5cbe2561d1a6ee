// A lazy sequence over a list: nothing is read until it is walked, and every walk starts again
// from the list as it is then. Each walk makes a fresh cursor (a step function returning the
// next item or nothing), so a sequence can be walked any number of times.
#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace Vorn::Plexa::Collections::Generic {

template <class T> class LinqSequence {
public:
    using Step = std::function<std::optional<T>()>;
    using Start = std::function<Step()>;

    explicit LinqSequence(Start start) : m_Start(std::move(start)) {}

    class Iter {
    public:
        Iter() = default;
        explicit Iter(Step step) : m_Step(std::move(step)) { Advance(); }
        const T& operator*() const { return *m_Current; }
        Iter& operator++() {
            Advance();
            return *this;
        }
        bool operator!=(const Iter&) const noexcept { return m_Current.has_value(); }

    private:
        void Advance() { m_Current = m_Step(); }
        Step m_Step;
        std::optional<T> m_Current;
    };

    Iter begin() const { return Iter(m_Start()); }
    Iter end() const { return Iter(); }
    // A new cursor: call it until it gives nothing.
    Step Cursor() const { return m_Start(); }

private:
    Start m_Start;
};

} // namespace Vorn::Plexa::Collections::Generic
