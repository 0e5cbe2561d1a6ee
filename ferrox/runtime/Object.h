// The root of every script reference type, its hidden prefix and the object allocator.
#pragma once

#include "ferrox/runtime/Layout.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

namespace ferrox {
class Class;
class ClassBuilder;
struct ObjectAccess;

namespace detail {
// Keys the FerroxNearestScriptClass friend of a script class to that class (see FERROX_CLASS).
template <class T> struct ScriptClassTag {};
} // namespace detail
} // namespace ferrox

namespace System {

// Every script object lives on the run time's heap, is counted by ferrox::Ref and is made with
// ferrox::New (or a class's raw factory). Never allocate one on the stack or with plain `new`.
class Object {
public:
    using FerroxSelf = Object;
    using FerroxBase = void;
    static constexpr const char* FerroxName = "Object";
    static void FerroxDescribe(ferrox::ClassBuilder& builder);
    friend constexpr Object* FerroxNearestScriptClass(Object*,
                                                      ferrox::detail::ScriptClassTag<Object>) {
        return nullptr;
    }

    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The class record, kept in the hidden prefix in front of the object.
    const ferrox::Class* GetClass() const noexcept;

    // Header words: the reference count and the auxiliary word (array and string length).
    std::atomic<std::uint32_t> m_FerroxCount{0};
    std::uint32_t m_FerroxAux = 0;

    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;

protected:
    Object() = default;
    friend struct ferrox::ObjectAccess;
};

} // namespace System

namespace ferrox {

// Prefix in front of every object: class record, collector flags, and a word that is the cached
// hash of a string or, for an object whose class can hold references (never a string), its
// place in the collector's buffer of possible roots (index + 1; 0 when not in the buffer).
struct ObjectPrefix {
    const Class* cls;
    std::atomic<std::uint32_t> flags;
    union {
        std::uint32_t hash;
        std::uint32_t rootSlot; // guarded by the root buffer's lock
    };
};
static_assert(sizeof(ObjectPrefix) == kObjectPrefixSize);

// Collector flags in ObjectPrefix::flags.
inline constexpr std::uint32_t kFlagBuffered = 0x1;
inline constexpr std::uint32_t kColorMask = 0x6;
inline constexpr std::uint32_t kColorBlack = 0x0;
inline constexpr std::uint32_t kColorGray = 0x2;
inline constexpr std::uint32_t kColorWhite = 0x4;
inline constexpr std::uint32_t kColorPurple = 0x6;
inline constexpr std::uint32_t kFlagHasWeak = 0x8;
// Set when the object's destruction has begun (its count fell to zero, or a collection found it
// garbage): weak references to it lock to null from then on.
inline constexpr std::uint32_t kFlagDying = 0x10;
// The size class of storage from the per-thread block lists (0: the heap's own block).
inline constexpr std::uint32_t kFlagPoolClassMask = 0xff00;
// A buffered object that a running collection took out of the buffer and whose count fell to
// zero: the releasing thread and the collection each set this once, the releaser after its last
// touch of the object and the collection once it saw the count at zero. Whichever finds it set
// already destroys the object, so the other never touches freed memory.
inline constexpr std::uint32_t kFlagZeroHandoff = 0x40;

inline ObjectPrefix* PrefixOf(const System::Object* obj) noexcept {
    return reinterpret_cast<ObjectPrefix*>(const_cast<char*>(reinterpret_cast<const char*>(obj)) -
                                           kObjectPrefixSize);
}

// Zeroed storage of `size` bytes for an object of `cls` (size includes the header).
void* AllocateObjectStorage(const Class* cls, std::size_t size);
// Returns storage whose construction failed.
void FreeObjectStorage(void* storage) noexcept;

// Reference counting. Release destroys the object when the count falls to zero.
inline void Retain(System::Object* obj) noexcept {
    obj->m_FerroxCount.fetch_add(1, std::memory_order_relaxed);
}
void ReleaseCounted(System::Object* obj) noexcept;

namespace detail {
// The box a thread hands out for the results of invokes of a value class. Most callers read the
// value and drop the box at once: the box then goes back to the slot's own count (the only one
// left), and the next result of its class is written into it in place, with no block taken or
// given and no live count moved. A box a caller keeps (a count beyond the slot's) or one with
// weak references is never written again: the next result gets a box of its own, which takes
// the slot. The slot is the thread's alone; a box dropped on another thread only counts down
// there (atomically, as every shared count). See BoxResult.
struct ResultBox {
    System::Object* box = nullptr;
    bool closed = false; // the thread's slot is gone (thread exit): results get boxes of their own
};
inline thread_local ResultBox t_resultBox{};
} // namespace detail

inline void Release(System::Object* obj) noexcept {
    // The caller of an invoke dropping its result box: the other count is this thread's slot, so
    // no other thread holds it and a plain store counts down. The box stays for the next result.
    // The acquire orders an earlier holder's use of the value (dropped on another thread) before
    // the next result overwrites it.
    if (obj == detail::t_resultBox.box && obj->m_FerroxCount.load(std::memory_order_acquire) == 2) {
        obj->m_FerroxCount.store(1, std::memory_order_relaxed);
        return;
    }
    ReleaseCounted(obj);
}

struct ObjectAccess {
    template <class T, class... A>
    static T* Construct(const Class* cls, std::size_t size, A&&... args) {
        void* storage = AllocateObjectStorage(cls, size);
        try {
            return ::new (storage) T(std::forward<A>(args)...);
        } catch (...) {
            FreeObjectStorage(storage);
            throw;
        }
    }
    // Default-initialises T in zeroed storage: members with initialisers get them, the rest
    // stay zero. This is the raw factory of a class record.
    template <class T> static System::Object* RawFactory(const Class* cls, std::size_t size) {
        void* storage = AllocateObjectStorage(cls, size);
        return ::new (storage) T;
    }
};

} // namespace ferrox

inline const ferrox::Class* System::Object::GetClass() const noexcept {
    return ferrox::PrefixOf(this)->cls;
}
