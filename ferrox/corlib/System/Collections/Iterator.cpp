#include "ferrox/corlib/System/Collections/Iterator.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/MethodThunk.h"

#include <utility>

namespace System::Collections {

FERROX_DESCRIBE(Iterator) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IEnumerator>());
    builder.AddInterface(ferrox::ClassOf<IDisposable>());
    FERROX_ITERATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MoveNext);
    FERROX_METHOD(builder, get_Current);
    FERROX_METHOD(builder, Reset);
    FERROX_METHOD(builder, Dispose);
}

Iterator::~Iterator() {
    if (m_frame)
        std::exchange(m_frame, nullptr).destroy();
}

bool Iterator::MoveNext() {
    if (m_done || !m_frame)
        return false;
    if (m_running)
        ferrox::corlib::ThrowInvalidOperation("The iterator is already running.");
    ferrox::Ref<Iterator> keepAlive(this); // the body may drop the last outside reference
    m_running = true;
    m_frame.resume();
    m_running = false;
    if (m_error) {
        m_done = true;
        m_current.Reset();
        std::rethrow_exception(std::exchange(m_error, nullptr));
    }
    if (m_frame.done()) {
        m_done = true;
        m_current.Reset();
        return false;
    }
    return true;
}

void Iterator::Reset() {
    ferrox::corlib::ThrowNotSupported();
}

void Iterator::Dispose() {
    if (m_running)
        ferrox::corlib::ThrowInvalidOperation("The iterator is running.");
    m_done = true;
    m_current.Reset();
    if (m_frame)
        std::exchange(m_frame, nullptr).destroy();
}

} // namespace System::Collections

namespace ferrox::corlib {

IteratorTask IteratorTask::promise_type::get_return_object() {
    Ref<System::Collections::Iterator> iterator = New<System::Collections::Iterator>();
    iterator->m_frame = std::coroutine_handle<promise_type>::from_promise(*this);
    owner = iterator.Get();
    return IteratorTask(std::move(iterator));
}

void RegisterIteratorClasses(Image& image) {
    RegisterClass<System::Collections::Iterator>(image, "System.Collections");
}

} // namespace ferrox::corlib
