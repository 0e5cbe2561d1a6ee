// Registration of System.Threading.
#include "ferrox/corlib/System/Threading/Interlocked.h"
#include "ferrox/corlib/System/Threading/Monitor.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/corlib/System/Threading/ThreadPool.h"
#include "ferrox/corlib/System/Threading/ThreadingExceptions.h"
#include "ferrox/corlib/System/Threading/WaitHandle.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::Threading {

// The empty body adds no methods or fields of the class's own.
FERROX_DESCRIBE(SynchronizationLockException) {}
FERROX_DESCRIBE(ThreadStateException) {}

FERROX_DESCRIBE(Thread) {
    // Expands the same list that declares the members in Thread.h, so a counted reference added
    // there is recorded here too. Members outside the list, such as m_Entry and m_Native, are not
    // recorded.
    FERROX_THREAD_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    // Join is overloaded, so the cast has to pick one; the timed form is not registered.
    builder.Def<static_cast<void (Thread::*)()>(&Thread::Join)>("Join");
    FERROX_METHOD(builder, get_IsAlive);
    FERROX_METHOD(builder, get_Name);
    FERROX_METHOD(builder, set_Name);
    FERROX_METHOD(builder, get_ManagedThreadId);
    FERROX_METHOD(builder, Sleep);
}

FERROX_DESCRIBE(Monitor) {
    // Sealed together with abstract is how the CLI marks a static class: it can be neither
    // instantiated nor derived from.
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    FERROX_METHOD(builder, Enter);
    FERROX_METHOD(builder, Exit);
    // Only the timed overload is registered; passing -1 waits without limit.
    builder.Def<static_cast<bool (*)(Object*, std::int32_t)>(&Monitor::Wait)>("Wait");
    FERROX_METHOD(builder, Pulse);
    FERROX_METHOD(builder, PulseAll);
}

FERROX_DESCRIBE(Interlocked) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    // A template needs explicit arguments before its address can be taken. The 32- and 64-bit
    // forms share one name and differ by parameter type.
    builder.Def<&Interlocked::Increment<std::int32_t>>("Increment");
    builder.Def<&Interlocked::Increment<std::int64_t>>("Increment");
    builder.Def<&Interlocked::Decrement<std::int32_t>>("Decrement");
    builder.Def<&Interlocked::Decrement<std::int64_t>>("Decrement");
    // From here on only the 32-bit forms are registered.
    builder.Def<&Interlocked::Add<std::int32_t>>("Add");
    builder.Def<&Interlocked::Exchange<std::int32_t>>("Exchange");
    builder.Def<&Interlocked::CompareExchange<std::int32_t>>("CompareExchange");
}

FERROX_DESCRIBE(EventWaitHandle) {
    FERROX_METHOD(builder, Set);
    FERROX_METHOD(builder, Reset);
    builder.Def<static_cast<bool (EventWaitHandle::*)(std::int32_t)>(&EventWaitHandle::WaitOne)>(
        "WaitOne");
}
FERROX_DESCRIBE(ManualResetEvent) {}
FERROX_DESCRIBE(AutoResetEvent) {}
FERROX_DESCRIBE(ThreadPool) {
    // Sets the flags only; the queueing methods are not registered.
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
}
FERROX_DESCRIBE(Timer) {
    FERROX_METHOD(builder, Change);
    FERROX_METHOD(builder, Dispose);
}

// Every class described above has its line here, all under the same namespace, so a new class
// needs both a description and a registration.
void RegisterThreadingClasses(ferrox::Image& image) {
    const char* ns = "System.Threading";
    ferrox::RegisterClass<SynchronizationLockException>(image, ns);
    ferrox::RegisterClass<ThreadStateException>(image, ns);
    ferrox::RegisterClass<Thread>(image, ns);
    ferrox::RegisterClass<Monitor>(image, ns);
    ferrox::RegisterClass<Interlocked>(image, ns);
    ferrox::RegisterClass<EventWaitHandle>(image, ns);
    ferrox::RegisterClass<ManualResetEvent>(image, ns);
    ferrox::RegisterClass<AutoResetEvent>(image, ns);
    ferrox::RegisterClass<ThreadPool>(image, ns);
    ferrox::RegisterClass<Timer>(image, ns);
}

} // namespace System::Threading
