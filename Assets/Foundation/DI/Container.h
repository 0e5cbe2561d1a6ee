// Vorn.DI.Container: registrations by (service type, optional name) with a factory and a scope,
// member-injection callbacks, child containers that fall back to their parent, and disposal of
// what the container made. Service types are script classes (the value is a Ref), interfaces
// (the value is the object) or value types (primitives, enumerations, value structs: boxed
// inside, and a missing one resolves to its default).
#pragma once

#include "Foundation/DI/Lazy.h"
#include "Foundation/DI/ServiceEntry.h"
#include "Foundation/DI/ServiceKey.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/GenericClass.h"

#include <type_traits>
#include <unordered_map>

namespace ferrox {
class TraceVisitor;
}

namespace Vorn::DI {

// Whether a service type is a value type (a primitive, an enumeration or a value struct): such
// a service is boxed inside the container and a missing one resolves to the type's default.
// Script classes derive from System::Object and interfaces have virtual members, so neither
// is taken for a value struct.
template <class T>
inline constexpr bool IsValueService = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                       (std::is_class_v<T> && !std::is_polymorphic_v<T> &&
                                        std::is_trivially_copyable_v<T> &&
                                        std::is_standard_layout_v<T>);

// The C++ value of a service type.
template <class T>
using ServiceValue =
    std::conditional_t<IsValueService<T>, T,
                       std::conditional_t<std::is_base_of_v<System::Object, T>, ferrox::Ref<T>,
                                          ferrox::Ref<System::Object>>>;

template <class T> using Factory = System::Func<ServiceValue<T>, ferrox::Ref<Container>>;
template <class T> using Injection = System::Action<ferrox::Ref<Container>, ServiceValue<T>>;

#define VORN_CONTAINER_FIELDS(F)                                                                   \
    F(ferrox::Ref<Vorn::DI::Container>, _parent, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _disposables,  \
      ferrox::kFieldPrivate)

class Container final : public System::Object, public System::IDisposable {
    FERROX_CLASS(Container, System::Object)
public:
    VORN_CONTAINER_FIELDS(FERROX_DECLARE_FIELD)
    using StringRef = ferrox::Ref<System::String>;

    Container() = default;
    static ferrox::Ref<Container> New(ferrox::Ref<Container> parent = {});

    // Registers (or replaces) the entry of (T, name); chain Scoped and OwnedExternally on it.
    template <class T> ServiceEntry* Register(StringRef name, const ferrox::Ref<Factory<T>>& f) {
        return RegisterEntry({TypeKey<T>(), std::move(name)}, f, &CallFactory<T>);
    }
    template <class T> ServiceEntry* Register(const ferrox::Ref<Factory<T>>& f) {
        return Register<T>(StringRef(), f);
    }
    // A factory from a function or a lambda without captures.
    template <class T, class F>
    requires std::is_convertible_v < F, ServiceValue<T>(*)
    (ferrox::Ref<Container>) > ServiceEntry* Register(StringRef name, F fn) {
        return Register<T>(std::move(name), Factory<T>::Static(fn));
    }
    template <class T, class F>
    requires std::is_convertible_v < F, ServiceValue<T>(*)
    (ferrox::Ref<Container>) > ServiceEntry* Register(F fn) {
        return Register<T>(StringRef(), Factory<T>::Static(fn));
    }

    template <class T> void RegisterInjection(StringRef name, const ferrox::Ref<Injection<T>>& f) {
        RegisterInjector({TypeKey<T>(), std::move(name)}, f, &CallInjection<T>);
    }
    template <class T, class F>
    requires std::is_convertible_v<F, void (*)(ferrox::Ref<Container>, ServiceValue<T>)>
    void RegisterInjection(StringRef name, F fn) {
        RegisterInjection<T>(std::move(name), Injection<T>::Static(fn));
    }

    // Raises ResolutionException (message: the name) when nothing is found or the factory gave
    // nothing; a value type resolves to its default (zero) instead.
    template <class T> ServiceValue<T> Resolve(const StringRef& name = {}) {
        ferrox::ObjectRef found = ResolveImpl({TypeKey<T>(), name});
        if constexpr (IsValueService<T>) {
            return found ? ferrox::UnboxAs<T>(found.Get()) : T{};
        } else {
            if (!found)
                ThrowResolution(name.Get());
            return ValueOf<T>(std::move(found));
        }
    }
    // Nothing (null or zero) when nothing is found.
    template <class T> ServiceValue<T> TryResolve(const StringRef& name = {}) {
        ferrox::ObjectRef found = ResolveImpl({TypeKey<T>(), name});
        if constexpr (IsValueService<T>)
            return found ? ferrox::UnboxAs<T>(found.Get()) : T{};
        else
            return ValueOf<T>(std::move(found));
    }
    // Resolves with TryResolve when its value is first read.
    template <class T> Lazy<ServiceValue<T>> ResolveLazy(const StringRef& name = {}) {
        ferrox::Ref<Container> self(this);
        return Lazy<ServiceValue<T>>([self, name] { return self->TryResolve<T>(name); });
    }

    // Calls the injector of (T, name) with (this container, subject); InjectionException when
    // there is none.
    template <class T> void Inject(const ServiceValue<T>& subject, const StringRef& name = {}) {
        if (!TryInject<T>(subject, name))
            ThrowInjection();
    }
    template <class T> bool TryInject(const ServiceValue<T>& subject, const StringRef& name = {}) {
        return InjectImpl({TypeKey<T>(), name}, ferrox::corlib::ToObject(subject));
    }

    // A new container with this one as parent, owned (disposed) by this one.
    ferrox::Ref<Container> Child();
    // Disposes what this container owns, in order, each once, ignoring their errors; then
    // leaves the parent's list. Registrations and cached instances stay.
    void Dispose() override;

    // The type-erased steps behind the typed operations.
    ServiceEntry* RegisterEntry(ServiceKey key, ferrox::Ref<System::Delegate> factory,
                                FactoryCall call);
    ferrox::ObjectRef ResolveImpl(const ServiceKey& key);
    std::int32_t DisposableCount() const { return _disposables->Count(); }
    ferrox::ObjectRef GetDisposable(std::int32_t index) { return (*_disposables)[index]; }

private:
    // Shows the cycle collector the entries and injections of the maps below.
    static void TraceMaps(System::Object* self, ferrox::TraceVisitor& visitor);
    using InjectorCall = void (*)(System::Delegate*, Container*, System::Object*);
    struct InjectorHolder {
        ferrox::Ref<System::Delegate> injector;
        InjectorCall call = nullptr;
    };

    template <class T> static const ferrox::Class* TypeKey() {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            return ferrox::corlib::TypeArgClassOf<T>();
        else
            return ferrox::ClassOf<T>();
    }
    template <class T> static ServiceValue<T> ValueOf(ferrox::ObjectRef found) {
        using V = ServiceValue<T>;
        return V(static_cast<typename V::Element*>(found.Get()));
    }
    template <class T> static ferrox::ObjectRef CallFactory(System::Delegate* f, Container* c) {
        return ferrox::corlib::ToObject(
            static_cast<Factory<T>*>(f)->Invoke(ferrox::Ref<Container>(c)));
    }
    template <class T>
    static void CallInjection(System::Delegate* f, Container* c, System::Object* subject) {
        static_cast<Injection<T>*>(f)->Invoke(ferrox::Ref<Container>(c),
                                              ferrox::corlib::FromObject<ServiceValue<T>>(subject));
    }
    [[noreturn]] static void ThrowResolution(const System::String* name);
    [[noreturn]] static void ThrowInjection();

    void RegisterInjector(ServiceKey key, ferrox::Ref<System::Delegate> injector,
                          InjectorCall call);
    bool InjectImpl(const ServiceKey& key, const ferrox::ObjectRef& subject);
    ServiceEntry* ResolveEntry(const ServiceKey& key);
    ferrox::ObjectRef CreateService(ServiceEntry& entry);
    const InjectorHolder* GetInjector(const ServiceKey& key) const;

    std::unordered_map<ServiceKey, ferrox::Ref<ServiceEntry>, ServiceKeyHash> _services;
    std::unordered_map<ServiceKey, InjectorHolder, ServiceKeyHash> _injections;
};

} // namespace Vorn::DI
