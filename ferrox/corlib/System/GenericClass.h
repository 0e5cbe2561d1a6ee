// Closed generic classes: one class record per C++ instantiation (List<int>, Dictionary<K, V>,
// Action<A...>), made on first use in the core-library image. Every instantiation shares its
// definition's name ("List`1"), so the records are kept beside the image's class list.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferrox {
class ClassBuilder;
}

namespace ferrox::corlib {

struct ClosedClassSpec {
    const char* ns = "";
    const char* name = "";         // the definition's name, e.g. "List`1"
    const Class* parent = nullptr; // null: System.Object
    std::size_t instanceSize = 0;
    RawFactoryFn factory = nullptr;
    void (*describe)(ClassBuilder&) = nullptr;
    std::vector<const Class*> args; // the type arguments
};

// Makes a closed class record; null before the run time has started.
Class* MakeClosedClass(const ClosedClassSpec& spec);

// The class record of Self, an instantiation of the generic definition `ns`.`name` closed over
// `args`: its size, raw factory and describe function come from Self, its parent from Self's
// FERROX_CLASS base. Self's FerroxMakeClass is this one call.
template <class Self>
Class* MakeClosedClassOf(const char* ns, const char* name, std::vector<const Class*> args) {
    using Base = typename Self::FerroxBase;
    static_assert(kDeclaresDirectScriptBase<Self>,
                  "FERROX_CLASS(Self, Base): Base is not the class's direct script base class");
    ClosedClassSpec spec;
    spec.ns = ns;
    spec.name = name;
    if constexpr (!std::is_same_v<Base, System::Object>)
        spec.parent = ClassOf<Base>();
    spec.instanceSize = sizeof(Self);
    spec.factory = &ObjectAccess::RawFactory<Self>;
    spec.describe = &Self::FerroxDescribe;
    spec.args = std::move(args);
    return MakeClosedClass(spec);
}

// Registers the open definition (flagged generic) in the image.
Class& RegisterGenericDefinition(Image& image, const char* ns, const char* name);

// The open definition of a closed class; null for other classes.
const Class* GenericDefinitionOf(const Class* cls) noexcept;
std::vector<const Class*> GenericArgumentsOf(const Class* cls);
// A closed class made earlier for (definition, args); null when none.
const Class* FindClosedClass(const Class* definition, const std::vector<const Class*>& args);
// Registers how to close a definition over reference type arguments at run time (reflection):
// `shape` is the instantiation over System.Object whose layout every reference instance shares.
void SetReferenceShape(const Class* definition, const Class* shape);
// Closes a definition over the given arguments: a made instantiation, or for reference arguments
// a copy of the reference shape with the arguments recorded. Null when neither is possible.
const Class* CloseGeneric(const Class* definition, const std::vector<const Class*>& args);

// Runs make() once per slot under the generic-class lock.
Class* MakeOnce(std::atomic<Class*>& slot, Class* (*make)()) noexcept;

// Records a compiled-in instantiation (its slot and make function) during static
// initialisation. Reflection that closes or searches generic classes first makes every
// recorded instantiation, so what it finds does not depend on which code ran before. Returns
// true.
bool RecordInstantiation(std::atomic<Class*>& slot, Class* (*make)()) noexcept;

// The class slot of a generic template instantiation: converts to the class record, made on
// first use or at the first reflection query (the slot is constant-initialised; only the
// recording of the instantiation runs at static initialisation).
template <class T> struct LazyClass {
    mutable std::atomic<Class*> cls{nullptr};
    // Instantiated, and so recorded, wherever the program uses the class slot.
    static inline const bool recorded =
        RecordInstantiation(ferrox::ClassSlot<T>::value.cls, &T::FerroxMakeClass);
    operator Class*() const noexcept {
        (void)&recorded;
        Class* c = cls.load(std::memory_order_acquire);
        return c ? c : MakeOnce(cls, &T::FerroxMakeClass);
    }
};

// The class a C++ type argument names (the array class for ArrayRef).
template <class T> const Class* TypeArgClassOf() noexcept {
    return ClassFromType(TypeOf<T>());
}

// The same, closed over the C++ type arguments TypeArgs (List<T>: MakeClosedClassOf<List, T>).
template <class Self, class... TypeArgs>
Class* MakeClosedClassOf(const char* ns, const char* name) {
    return MakeClosedClassOf<Self>(ns, name, {TypeArgClassOf<TypeArgs>()...});
}

} // namespace ferrox::corlib

// Declares the lazy class slot of a one-parameter class template.
#define FERROX_GENERIC_SLOT1(Template_)                                                            \
    template <class T1> struct ferrox::ClassSlot<Template_<T1>> {                                  \
        static inline ::ferrox::corlib::LazyClass<Template_<T1>> value;                            \
    };
#define FERROX_GENERIC_SLOT2(Template_)                                                            \
    template <class T1, class T2> struct ferrox::ClassSlot<Template_<T1, T2>> {                    \
        static inline ::ferrox::corlib::LazyClass<Template_<T1, T2>> value;                        \
    };
#define FERROX_GENERIC_SLOTN(Template_)                                                            \
    template <class... Ts> struct ferrox::ClassSlot<Template_<Ts...>> {                            \
        static inline ::ferrox::corlib::LazyClass<Template_<Ts...>> value;                         \
    };
