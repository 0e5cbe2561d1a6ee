// Vorn.Plexa.Flags: a set of flags with chaining operations, compared by content; its text is
// the flags in their natural order, each followed by ";".
#pragma once

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace Vorn::Plexa {

template <class T> class Flags {
public:
    Flags() = default;
    Flags(std::initializer_list<T> list) {
        for (const T& f : list)
            set(f);
    }
    explicit Flags(const ferrox::ArrayRef<T>& list) {
        for (std::int32_t i = 0; list && i < list.Length(); ++i)
            set(list[i]);
    }

    Flags& set(const T& flag) {
        if (!isSet(flag))
            _flags.push_back(flag);
        return *this;
    }
    Flags& drop(const T& flag) {
        _flags.erase(std::remove(_flags.begin(), _flags.end(), flag), _flags.end());
        return *this;
    }
    bool isSet(const T& flag) const {
        return std::find(_flags.begin(), _flags.end(), flag) != _flags.end();
    }
    bool isSet(std::initializer_list<T> flags) const {
        return std::all_of(flags.begin(), flags.end(), [this](const T& f) { return isSet(f); });
    }
    // Whether every flag of the array is present (true for an empty array).
    bool isSet(const ferrox::ArrayRef<T>& flags) const {
        for (std::int32_t i = 0; flags && i < flags.Length(); ++i)
            if (!isSet(flags[i]))
                return false;
        return true;
    }
    void cleaer() { _flags.clear(); }

    // Same number of flags, and every flag of the other set is in this one.
    friend bool operator==(const Flags& a, const Flags& b) {
        if (&a == &b)
            return true;
        return a._flags.size() == b._flags.size() &&
               std::all_of(b._flags.begin(), b._flags.end(),
                           [&](const T& f) { return a.isSet(f); });
    }
    // "A;B;": sorted by the flag type's order, each as its text (the member name for an
    // enumeration) followed by ";".
    std::string ToString() const {
        std::vector<T> sorted = _flags;
        std::sort(sorted.begin(), sorted.end());
        std::string out;
        for (const T& f : sorted) {
            if constexpr (std::is_enum_v<T>)
                out += ferrox::corlib::EnumName(f);
            else
                out += ferrox::corlib::ObjectToUtf8(ferrox::corlib::ToObject(f).Get());
            out += ';';
        }
        return out;
    }

private:
    std::vector<T> _flags; // a set: no duplicates
};

} // namespace Vorn::Plexa
