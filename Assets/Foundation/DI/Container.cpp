/*
 * Resolves services by key along a chain of parent containers, making them through registered
 * factories and caching them by scope. ResolveImpl looks in its own map first and then asks the
 * parent through ResolveEntry. A container-scoped entry found above is cloned into the asking
 * container, while a hierarchy-scoped one is created and kept where it is registered. Created
 * disposables and child containers collect in _disposables, which Dispose works through. Injectors
 * are looked up along the same chain.
 */
#include "Foundation/DI/Container.h"

#include "ferrox/runtime/CycleCollector.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <exception>
#include <vector>

namespace Vorn::DI {

using DisposableList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;

// The entries and injections sit in C++ maps, out of the field list: the cycle collector is
// shown them here, or a container reached again from one of its own services (a state holding
// the container it was made from) would keep itself alive for ever.
void Container::TraceMaps(System::Object* self, ferrox::TraceVisitor& visitor) {
    Container* c = static_cast<Container*>(self);
    for (auto& [key, entry] : c->_services)
        visitor.Visit(entry);
    for (auto& [key, holder] : c->_injections)
        visitor.Visit(holder.injector);
}

FERROX_DESCRIBE(Container) {
    builder.GetClass().extraTrace = &Container::TraceMaps;
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_CONTAINER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Child);
    FERROX_METHOD(builder, Dispose, ferrox::kMethodVirtual);
}

ferrox::Ref<Container> Container::New(ferrox::Ref<Container> parent) {
    ferrox::Ref<Container> c = ferrox::New<Container>();
    c->_parent = std::move(parent);
    c->_disposables = DisposableList::New();
    return c;
}

// Registering a key again replaces the whole entry, including an instance it had cached. The
// returned pointer does not own the entry.
ServiceEntry* Container::RegisterEntry(ServiceKey key, ferrox::Ref<System::Delegate> factory,
                                       FactoryCall call) {
    ferrox::Ref<ServiceEntry> entry = ServiceEntry::Make(std::move(factory), call);
    ServiceEntry* raw = entry.Get();
    _services.insert_or_assign(std::move(key), std::move(entry));
    return raw;
}

void Container::RegisterInjector(ServiceKey key, ferrox::Ref<System::Delegate> injector,
                                 InjectorCall call) {
    _injections.insert_or_assign(std::move(key), InjectorHolder{std::move(injector), call});
}

// Gives null when no container in the chain knows the key. For a container-scoped service
// registered in the parent, the first call on a child clones the entry into the child's map; the
// second finds it there and returns the cached instance.
ferrox::ObjectRef Container::ResolveImpl(const ServiceKey& key) {
    // An owning reference, so the entry survives if its factory registers the same key again and
    // replaces it in the map.
    ferrox::Ref<ServiceEntry> entry;
    if (auto it = _services.find(key); it != _services.end()) {
        entry = it->second;
    } else {
        if (!_parent)
            return {};
        entry = ferrox::Ref<ServiceEntry>(_parent->ResolveEntry(key));
        if (!entry)
            return {};
        if (entry->scope == Scope::Container) {
            entry = entry->CloneSetup();
            _services.insert_or_assign(key, entry);
        }
    }
    switch (entry->scope) {
    // Made anew on each call, by the asking container even if the entry belongs to a parent, so a
    // disposable result lands in the asking container's list.
    case Scope::None:
        return CreateService(*entry);
    case Scope::Container:
    case Scope::Hierarchy:
        // A null result is not remembered: the factory is called again on the next request.
        if (!entry->instance)
            entry->instance = CreateService(*entry);
        return entry->instance;
    }
    ferrox::corlib::ThrowNotSupported("Unsupported scope " +
                                      std::to_string(static_cast<std::int32_t>(entry->scope)));
}

ServiceEntry* Container::ResolveEntry(const ServiceKey& key) {
    auto it = _services.find(key);
    if (it == _services.end())
        return _parent ? _parent->ResolveEntry(key) : nullptr;
    ServiceEntry* entry = it->second.Get();
    // Created here, by the container that holds the entry, so the factory receives this container
    // and every descendant then shares the one instance.
    if (!entry->instance && entry->scope == Scope::Hierarchy) {
        ferrox::Ref<ServiceEntry> keep(entry);
        entry->instance = CreateService(*entry);
    }
    return entry;
}

ferrox::ObjectRef Container::CreateService(ServiceEntry& entry) {
    // Set while the factory of this entry is running. If A's factory resolves B and B's factory
    // resolves A, the second entry into A ends here instead of recursing without end.
    if (entry.circularDependencyGuard) {
        entry.circularDependencyGuard = false;
        ferrox::Throw<CircularDependencyException>("");
    }
    // The guard is cleared however the factory ends, so a failed factory can run again.
    struct Guard {
        ServiceEntry& e;
        ~Guard() { e.circularDependencyGuard = false; }
    } guard{entry};
    entry.circularDependencyGuard = true;
    ferrox::Ref<ServiceEntry> keep(&entry);
    ferrox::ObjectRef made = entry.call(entry.factory.Get(), this);
    // Added only after the factory has returned, so a disposable service it resolved from this
    // container on the way stands earlier in the list and is disposed first.
    if (made && !entry.isExternallyOwned && dynamic_cast<System::IDisposable*>(made.Get()))
        _disposables->Add(made);
    return made;
}

// The nearest container with the key wins. The pointer leads into that container's map, which is
// why InjectImpl copies the holder before calling it.
const Container::InjectorHolder* Container::GetInjector(const ServiceKey& key) const {
    for (const Container* c = this; c; c = c->_parent.Get())
        if (auto it = c->_injections.find(key); it != c->_injections.end())
            return &it->second;
    return nullptr;
}

bool Container::InjectImpl(const ServiceKey& key, const ferrox::ObjectRef& subject) {
    const InjectorHolder* holder = GetInjector(key);
    if (!holder)
        return false;
    InjectorHolder keep = *holder; // the injector may register again meanwhile
    // The injector receives the asking container, not the one it was registered in, so it resolves
    // with this container's own entries first.
    keep.call(keep.injector.Get(), this, subject.Get());
    return true;
}

ferrox::Ref<Container> Container::Child() {
    ferrox::Ref<Container> child = New(ferrox::Ref<Container>(this));
    // The parent now owns the child and the child refers back to its parent; disposing either one
    // takes the child out of this list.
    _disposables->Add(ferrox::Ref<System::Object>(child.Get()));
    return child;
}

void Container::Dispose() {
    // Works on a copy because a disposed child removes itself from this very list, which would
    // shift the indexes under a direct loop.
    std::vector<ferrox::Ref<System::Object>> owned;
    for (std::int32_t i = 0; i < _disposables->Count(); ++i)
        owned.push_back((*_disposables)[i]);
    for (const auto& item : owned) {
        auto* disposable = dynamic_cast<System::IDisposable*>(item.Get());
        if (!disposable)
            continue;
        try {
            disposable->Dispose();
        } catch (const ferrox::ScriptException&) {
            // One element's failure never keeps the others from being disposed.
        } catch (const std::exception&) {
        }
    }
    // A repeated Dispose finds an empty list, so the same elements are not disposed twice.
    _disposables->Clear();
    if (_parent) {
        DisposableList& siblings = *_parent->_disposables;
        // Matched by identity: from a parent list of x, this, y the element at index 1 goes and x,
        // y remain. If the parent is itself disposing, it is walking its own copy and is not
        // disturbed.
        for (std::int32_t i = 0; i < siblings.Count(); ++i)
            if (siblings[i].Get() == this) {
                siblings.RemoveAt(i);
                break;
            }
    }
}

// The exception carries the service name as its message, or an empty message when name is null.
void Container::ThrowResolution(const System::String* name) {
    ferrox::Throw<ResolutionException>(name ? ferrox::ToUtf8(name) : std::string());
}

void Container::ThrowInjection() {
    ferrox::Throw<InjectionException>("");
}

} // namespace Vorn::DI
