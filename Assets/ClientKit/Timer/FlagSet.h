// Vorn.ClientKit.Common.FlagSet`1: a set of bits over an enumeration whose values are 32-bit
// signed integers. Masks convert through the enumeration's integer value; any other enumeration
// is an invalid-cast failure at the first conversion.
#pragma once

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <type_traits>

namespace Vorn::ClientKit::Common {

template <class T> class FlagSet final : public System::Object {
    FERROX_CLASS(FlagSet, System::Object)
    static_assert(std::is_enum_v<T>, "FlagSet is a set over an enumeration");

public:
#define VORN_FLAGSET_FIELDS(F) F(std::int32_t, iFlags, ::ferrox::kFieldPublic)
    VORN_FLAGSET_FIELDS(FERROX_DECLARE_FIELD)

    FlagSet() = default;
    static ferrox::Ref<FlagSet> New() {
        return ferrox::New<FlagSet>();
    }
    static ferrox::Ref<FlagSet> New(T flags) {
        ferrox::Ref<FlagSet> set = ferrox::New<FlagSet>();
        set->iFlags = ToInt(flags);
        return set;
    }
    static ferrox::Ref<FlagSet> New(std::int32_t flags) {
        ferrox::Ref<FlagSet> set = ferrox::New<FlagSet>();
        set->iFlags = flags;
        return set;
    }

    // Every bit of the mask is set; a zero mask is always present.
    bool Has(T mask) const {
        const std::int32_t m = ToInt(mask);
        return (iFlags & m) == m;
    }
    void Set(T mask) {
        iFlags |= ToInt(mask);
    }
    void Set(T mask, bool value) {
        if (value)
            Set(mask);
        else
            Reset(mask);
    }
    void Reset(T mask) {
        iFlags &= ~ToInt(mask);
    }
    void Toggle(T mask) {
        iFlags ^= ToInt(mask);
    }
    T Get() const {
        ToInt(T{});
        return static_cast<T>(iFlags);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<FlagSet, T>("Vorn.ClientKit.Common", "FlagSet`1");
    }

private:
    static std::int32_t ToInt(T value) {
        if constexpr (!std::is_same_v<std::underlying_type_t<T>, std::int32_t>) {
            (void)value;
            ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
        } else {
            return static_cast<std::int32_t>(value);
        }
    }
};

template <class T> void FlagSet<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    VORN_FLAGSET_FIELDS(FERROX_RECORD_FIELD)
}
#undef VORN_FLAGSET_FIELDS

} // namespace Vorn::ClientKit::Common

FERROX_GENERIC_SLOT1(Vorn::ClientKit::Common::FlagSet)
