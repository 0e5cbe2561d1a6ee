// A pool of reusable objects (list rows): released objects wait at the back of the idle list and
// are taken again from its front, so scrolling recycles rows instead of making new ones. The
// pool does not check what it is given back; it destroys only idle objects.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/LinkedList.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Pool {

inline constexpr const char* kPoolNamespace = "Vorn.Tarnwick.UIIoC.Common.Views.Pool";

template <class T> class IPool {
public:
    virtual ~IPool() = default;
    virtual T Acquire() = 0;
    virtual void Release(T resource) = 0;
};

// The pool holds references only to idle objects. Those in use are known just as a number, so
// whoever acquires an object must release it for the count to fall again.
template <class T>
class Pool final : public System::Object, public System::IDisposable, public IPool<T> {
    FERROX_CLASS(Pool, System::Object)
public:
    using Create = System::Func<T>;
    using Destroy = System::Action<T>;
    using Idle = System::Collections::Generic::LinkedList<T>;

    ferrox::Ref<Idle> _unused;
    ferrox::Ref<Create> _create;
    ferrox::Ref<Destroy> _destroy;
    ferrox::Ref<Destroy> _onRelease;
    // Acquires minus releases; Resize counts it towards the capacity.
    std::int32_t _usedCounter = 0;

    // Leaves _unused and the callbacks null. The methods use them without a test, so a pool has to
    // be made through New.
    Pool() = default;
    // Missing callbacks raise the null-reference error when they are needed.
    static ferrox::Ref<Pool> New(ferrox::Ref<Create> createResource,
                                 ferrox::Ref<Destroy> destroyResource,
                                 ferrox::Ref<Destroy> onRelease = nullptr) {
        ferrox::Ref<Pool> pool = ferrox::New<Pool>();
        pool->_unused = Idle::New();
        pool->_create = std::move(createResource);
        pool->_destroy = std::move(destroyResource);
        // A missing onRelease becomes an empty action, so Release can invoke it without a test.
        pool->_onRelease = onRelease ? std::move(onRelease) : Destroy::Static([](T) {});
        return pool;
    }

    T Acquire() override {
        // Keeps the pool alive while _create runs, as a callback may drop the last other reference
        // to it.
        ferrox::Ref<Pool> keep(this);
        ++_usedCounter;
        if (_unused->Count() > 0) {
            T first = _unused->get_First()->get_Value();
            _unused->RemoveFirst();
            return first;
        }
        return _create->Invoke();
    }
    void Release(T resource) override {
        ferrox::Ref<Pool> keep(this);
        // Runs while the object is still outside the idle list, so a callback that acquires from
        // this pool cannot be handed the object being released.
        _onRelease->Invoke(resource);
        _unused->AddLast(resource);
        --_usedCounter;
    }
    // Destroys every idle object, front to back.
    void ClearUnused() {
        ferrox::Ref<Pool> keep(this);
        while (_unused->Count() > 0) {
            // Taken off the list before it is destroyed, so a callback that uses the pool cannot
            // be given it.
            T first = _unused->get_First()->get_Value();
            _unused->RemoveFirst();
            _destroy->Invoke(first);
        }
    }
    // Makes or drops idle objects (most recently released first) towards the capacity; objects
    // in use are never touched.
    void Resize(std::int32_t desiredCapacity) {
        ferrox::Ref<Pool> keep(this);
        // Idle and used objects both count. With 3 idle and 4 in use, a capacity of 10 gives 3 and
        // makes three more; 5 gives -2 and destroys two; 2 gives -5, but the loop stops after the
        // three idle ones. The 64-bit type keeps the subtraction and the later -d from
        // overflowing.
        const std::int64_t d =
            static_cast<std::int64_t>(desiredCapacity) - _unused->Count() - _usedCounter;
        for (std::int64_t i = 0; i < d; ++i)
            _unused->AddLast(_create->Invoke());
        for (std::int64_t i = 0; i < -d && _unused->Count() > 0; ++i) {
            T last = _unused->get_Last()->get_Value();
            _unused->RemoveLast();
            _destroy->Invoke(last);
        }
    }
    std::int32_t IdleCount() { return _unused->Count(); }
    // The pool is not marked as closed: objects in use stay with their holders, and a later
    // Acquire still works.
    void Dispose() override { ClearUnused(); }

    static ferrox::Class* FerroxMakeClass() {
        // Each T gets its own closed runtime class; the number in the name is the count of type
        // parameters.
        return ferrox::corlib::MakeClosedClassOf<Pool, T>(kPoolNamespace, "Pool`1");
    }
};

// Fields are recorded one by one with their offsets, so a member added to the class needs its own
// entry here. IDisposable is recorded as an interface; IPool is not.
template <class T> void Pool<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    using Self = Pool;
    // GCC warns about offsetof on a class with virtual functions; the warning is silenced only
    // around these records.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_unused", static_cast<std::uint32_t>(offsetof(Self, _unused)),
                     ferrox::TypeOf<decltype(Self::_unused)>(), ferrox::kFieldPrivate);
    builder.AddField("_create", static_cast<std::uint32_t>(offsetof(Self, _create)),
                     ferrox::TypeOf<decltype(Self::_create)>(), ferrox::kFieldPrivate);
    builder.AddField("_destroy", static_cast<std::uint32_t>(offsetof(Self, _destroy)),
                     ferrox::TypeOf<decltype(Self::_destroy)>(), ferrox::kFieldPrivate);
    builder.AddField("_onRelease", static_cast<std::uint32_t>(offsetof(Self, _onRelease)),
                     ferrox::TypeOf<decltype(Self::_onRelease)>(), ferrox::kFieldPrivate);
    builder.AddField("_usedCounter", static_cast<std::uint32_t>(offsetof(Self, _usedCounter)),
                     ferrox::TypeOf<std::int32_t>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Pool

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::Pool::Pool)
