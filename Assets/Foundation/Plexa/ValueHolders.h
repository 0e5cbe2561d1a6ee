// Holders that stand in for by-reference and optional arguments (RefObject, Nullable), and a
// callback bound to the argument it will receive (RefinedAction).
#pragma once

#include "ferrox/corlib/System/Delegate.h"

#include <utility>

namespace Vorn::Plexa {

// A value a callee gives back through an argument (the remainder of DivRem, a table a rule
// fills).
template <class T> class RefObject {
public:
    RefObject() = default;
    explicit RefObject(T value) : Value(std::move(value)) {}
    T Value{};
};

// An optional value: present when Value is set.
template <class T> class Nullable {
public:
    Nullable() = default;
    explicit Nullable(T value) : Value(std::move(value)) {}
    bool HasValue() const { return static_cast<bool>(Value); }
    T Value{};
};

class RefinedAction {
public:
    using Callback = System::Action<ferrox::Ref<System::Object>>;
    RefinedAction(ferrox::Ref<System::Object> data, ferrox::Ref<Callback> del)
        : _data(std::move(data)), _del(std::move(del)) {}
    // Calls the callback with the bound data.
    void Delegate() const { _del->Invoke(_data); }

private:
    const ferrox::Ref<System::Object> _data;
    const ferrox::Ref<Callback> _del;
};

} // namespace Vorn::Plexa
