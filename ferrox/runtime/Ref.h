// Counted references (Ref<T>), weak references (WeakRef<T>) and ferrox::New.
#pragma once

#include "ferrox/runtime/Object.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ferrox {

template <class T> struct ClassSlot { static inline Class* value = nullptr; };
// The class record registered for the C++ type T (null before registration).
template <class T> inline const Class* ClassOf() noexcept {
    return ClassSlot<T>::value;
}

// Raises System.NullReferenceException (a member call through a null reference).
[[noreturn]] void RaiseNullReference();
// Raises System.Exception naming a C++ type that was never registered (a start-up fault).
[[noreturn]] void RaiseUnregisteredClass(const char* cppName);

// Untyped counted slot: the layout of every reference field and reference array element.
class RefBase {
public:
    RefBase() noexcept = default;
    explicit RefBase(System::Object* obj) noexcept : m_Ptr(obj) {
        if (obj)
            Retain(obj);
    }
    RefBase(const RefBase& other) noexcept : RefBase(other.m_Ptr) {}
    RefBase(RefBase&& other) noexcept : m_Ptr(std::exchange(other.m_Ptr, nullptr)) {}
    ~RefBase() {
        if (m_Ptr)
            Release(m_Ptr);
    }
    RefBase& operator=(const RefBase& other) noexcept {
        Assign(other.m_Ptr);
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        if (this != &other) {
            System::Object* old = std::exchange(m_Ptr, std::exchange(other.m_Ptr, nullptr));
            if (old)
                Release(old);
        }
        return *this;
    }
    void Assign(System::Object* obj) noexcept {
        if (obj)
            Retain(obj);
        System::Object* old = std::exchange(m_Ptr, obj);
        if (old)
            Release(old);
    }
    void Reset() noexcept { Assign(nullptr); }
    System::Object* GetObject() const noexcept { return m_Ptr; }
    // Gives up ownership without releasing.
    System::Object* Detach() noexcept { return std::exchange(m_Ptr, nullptr); }
    explicit operator bool() const noexcept { return m_Ptr != nullptr; }

protected:
    System::Object* m_Ptr = nullptr;
};
static_assert(sizeof(RefBase) == kReferenceSize);

template <class T> class Ref : public RefBase {
public:
    using Element = T;
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* obj) noexcept : RefBase(obj) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) noexcept : RefBase(other.GetObject()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(Ref<U>&& other) noexcept : RefBase(std::move(static_cast<RefBase&>(other))) {}

    // Takes over a count already held by the caller.
    static Ref Adopt(T* obj) noexcept {
        Ref ref;
        ref.m_Ptr = obj;
        return ref;
    }
    T* Get() const noexcept { return static_cast<T*>(m_Ptr); }
    // A member call through a null reference raises System.NullReferenceException.
    T* operator->() const {
        if (!m_Ptr)
            RaiseNullReference();
        return static_cast<T*>(m_Ptr);
    }
    T& operator*() const { return *operator->(); }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_Ptr == b.m_Ptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.m_Ptr == nullptr; }
};

// Allocates and constructs a script object of a registered class.
template <class T, class... A> Ref<T> New(A&&... args) {
    const Class* cls = ClassOf<T>();
    if (!cls)
        RaiseUnregisteredClass(typeid(T).name());
    return Ref<T>(ObjectAccess::Construct<T>(cls, sizeof(T), std::forward<A>(args)...));
}

// A weak reference: does not keep the object alive; Lock gives a counted reference or null.
class WeakCell;
class WeakRefBase {
public:
    WeakRefBase() noexcept = default;
    explicit WeakRefBase(System::Object* obj);
    WeakRefBase(const WeakRefBase& other) noexcept;
    WeakRefBase& operator=(const WeakRefBase& other) noexcept;
    ~WeakRefBase();
    Ref<System::Object> LockObject() const noexcept;

private:
    WeakCell* m_Cell = nullptr;
};

template <class T> class WeakRef : public WeakRefBase {
public:
    using Element = T;
    WeakRef() noexcept = default;
    WeakRef(T* obj) : WeakRefBase(obj) {}
    WeakRef(const Ref<T>& obj) : WeakRefBase(obj.Get()) {}
    Ref<T> Lock() const noexcept {
        Ref<System::Object> strong = LockObject();
        return Ref<T>(static_cast<T*>(strong.Get()));
    }
};

} // namespace ferrox
