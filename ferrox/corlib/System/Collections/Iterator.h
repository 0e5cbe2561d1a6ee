// Iterators: a System.Collections.IEnumerator whose body is a C++20 coroutine.
//
//   ferrox::corlib::IteratorTask CountTo(std::int32_t n) {
//       for (std::int32_t i = 1; i <= n; ++i)
//           co_yield i;              // Current becomes the boxed value
//   }
//
// The first MoveNext runs the body up to its first co_yield; each later one resumes it. An
// exception leaving the body ends the iterator and leaves MoveNext (the invoke thunk of MoveNext
// hands it to the caller as a script exception). The coroutine frame belongs to the iterator
// object and dies with it. Parameters are copied into the frame: take script objects as Ref
// parameters (a member coroutine takes `Ref<Self> self` rather than relying on `this`).
#pragma once

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Declare.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <type_traits>

namespace System::Collections {

#define FERROX_ITERATOR_FIELDS(F) F(ferrox::Ref<System::Object>, m_current, ::ferrox::kFieldPrivate)

class Iterator final : public Object, public IEnumerator, public IDisposable {
    FERROX_CLASS(Iterator, Object)
public:
    FERROX_ITERATOR_FIELDS(FERROX_DECLARE_FIELD)
    Iterator() = default;
    ~Iterator() override;

    bool MoveNext() override;
    ObjectRef get_Current() override { return m_current; }
    // Iterators cannot restart: raises NotSupportedException.
    void Reset() override;
    // Ends the iterator and frees its frame.
    void Dispose() override;
    bool IsFinished() const noexcept { return m_done; }

    std::coroutine_handle<> m_frame;
    std::exception_ptr m_error;
    bool m_done = false;
    bool m_running = false;
};

} // namespace System::Collections

namespace ferrox::corlib {

// The return type of an iterator coroutine; converts to the iterator object.
class IteratorTask {
public:
    struct promise_type {
        System::Collections::Iterator* owner = nullptr; // owns the frame

        IteratorTask get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { owner->m_error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept {
            owner->m_current.Reset();
            return {};
        }
        template <class X>
        requires std::is_base_of_v<System::Object, X> std::suspend_always
        yield_value(const Ref<X>& value)
        noexcept {
            owner->m_current = Ref<System::Object>(value.Get());
            return {};
        }
        template <class V>
        requires(std::is_arithmetic_v<V> || std::is_enum_v<V>) std::suspend_always
            yield_value(V value) {
            owner->m_current = Box(value);
            return {};
        }
    };

    explicit IteratorTask(Ref<System::Collections::Iterator> iterator) noexcept
        : m_Iterator(std::move(iterator)) {}
    const Ref<System::Collections::Iterator>& Get() const noexcept { return m_Iterator; }
    operator Ref<System::Collections::Iterator>() const noexcept { return m_Iterator; }
    operator Ref<System::Object>() const noexcept { return Ref<System::Object>(m_Iterator.Get()); }

private:
    Ref<System::Collections::Iterator> m_Iterator;
};

void RegisterIteratorClasses(Image& image);

} // namespace ferrox::corlib
