// Classes of the type tests: a generic class with a derived class, a generic interface closed
// over int implemented by a base class and extended by another interface, and classes whose short
// names clash across namespaces.
#pragma once

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Reflection::Tests {

template <class T> class Holder : public System::Object {
    FERROX_CLASS(Holder, System::Object)
public:
    Holder() = default;
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<Holder, T>("Tests.Generic", "Holder`1");
    }
};
template <class T> void Holder<T>::FerroxDescribe(ferrox::ClassBuilder&) {}

} // namespace Vorn::ClientKit::Reflection::Tests

FERROX_GENERIC_SLOT1(Vorn::ClientKit::Reflection::Tests::Holder)

namespace Vorn::ClientKit::Reflection::Tests {

class StringHolder final : public Holder<ferrox::StringRef> {
    FERROX_CLASS(StringHolder, Holder<ferrox::StringRef>)
public:
    StringHolder() = default;
};

// Implements IHolder<int> (a closed generic interface record).
class IntHolderBase : public System::Object {
    FERROX_CLASS(IntHolderBase, System::Object)
public:
    IntHolderBase() = default;
};
class IntHolderDerived final : public IntHolderBase {
    FERROX_CLASS(IntHolderDerived, IntHolderBase)
public:
    IntHolderDerived() = default;
};

// An interface extending IHolder<int>, and a class implementing only the extending one.
class IIntHolderFamily {
    FERROX_INTERFACE(IIntHolderFamily)
public:
    virtual ~IIntHolderFamily() = default;
};
class IntHolderByFamily final : public System::Object, public IIntHolderFamily {
    FERROX_CLASS(IntHolderByFamily, System::Object)
public:
    IntHolderByFamily() = default;
};

class Alpha final : public System::Object {
    FERROX_CLASS(Alpha, System::Object)
public:
    Alpha() = default;
};
class Beta final : public System::Object {
    FERROX_CLASS(Beta, System::Object)
public:
    Beta() = default;
};
class OtherAlpha final : public System::Object {
    FERROX_CLASS(OtherAlpha, System::Object)
public:
    OtherAlpha() = default;
};

extern const ferrox::Class* g_IHolderDefinition;
extern const ferrox::Class* g_IHolderOfInt;

} // namespace Vorn::ClientKit::Reflection::Tests
