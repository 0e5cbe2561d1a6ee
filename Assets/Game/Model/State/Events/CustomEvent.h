// Vorn.Tarnwick.CustomEvent: a set of subscribers (delegates, compared by Delegate.Equals) in the
// order they were added. Invoke calls each subscriber of a snapshot that is still subscribed at
// its turn: one removed during the call is skipped, one added is called next time; an exception
// from a call ends the invocation and reaches the invoker.
#pragma once

#include "ferrox/corlib/System/Delegate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn::Tarnwick {

template <class T> class CustomEvent {
public:
    std::int32_t Subscribers() const { return static_cast<std::int32_t>(_subscribers.size()); }
    // A subscriber already present (or a null one) changes nothing.
    void Add(const T& subscriber) {
        if (subscriber && !Contains(subscriber))
            _subscribers.push_back(subscriber);
    }
    void Remove(const T& subscriber) {
        auto found = Find(subscriber);
        if (found != _subscribers.end()) {
            _subscribers.erase(found);
            ++_removals;
        }
    }
    bool Contains(const T& subscriber) const { return Find(subscriber) != _subscribers.end(); }
    template <class Caller> void Invoke(Caller&& caller) {
        // The usual few subscribers are copied onto the stack, more into a vector.
        const std::size_t count = _subscribers.size();
        if (count <= kInlineSnapshot) {
            T snapshot[kInlineSnapshot];
            std::copy(_subscribers.begin(), _subscribers.end(), snapshot);
            CallEach(snapshot, snapshot + count, caller);
            return;
        }
        const std::vector<T> snapshot = _subscribers;
        CallEach(snapshot.data(), snapshot.data() + count, caller);
    }

private:
    static constexpr std::size_t kInlineSnapshot = 8;

    template <class Caller> void CallEach(const T* first, const T* last, Caller& caller) {
        // Until a call removes someone every subscriber of the snapshot is still present, so the
        // look-up (a scan over all of them) runs only after a removal.
        const std::uint64_t removalsBefore = _removals;
        for (; first != last; ++first)
            if (_removals == removalsBefore || Contains(*first))
                caller(*first);
    }
    typename std::vector<T>::const_iterator Find(const T& subscriber) const {
        return std::find_if(_subscribers.begin(), _subscribers.end(), [&](const T& item) {
            return item.Get() == subscriber.Get() ||
                   (item && subscriber && item->Equals(subscriber.Get()));
        });
    }
    std::vector<T> _subscribers;
    std::uint64_t _removals = 0;
};

} // namespace Vorn::Tarnwick
