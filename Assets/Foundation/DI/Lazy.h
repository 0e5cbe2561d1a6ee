// Vorn.DI.Lazy: a value resolved on first read. An empty result is not kept, so the next read
// asks again.
#pragma once

#include <functional>
#include <utility>

namespace Vorn::DI {

template <class V> class Lazy {
public:
    explicit Lazy(std::function<V()> factory) : _factory(std::move(factory)) {}
    V value() {
        if (!_value)
            _value = _factory();
        return _value;
    }

private:
    V _value{};
    std::function<V()> _factory;
};

} // namespace Vorn::DI
