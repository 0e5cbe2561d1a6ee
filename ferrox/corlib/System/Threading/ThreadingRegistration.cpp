// Registration of System.Threading.
#include "ferrox/corlib/System/Threading/Interlocked.h"
#include "ferrox/corlib/System/Threading/Monitor.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/corlib/System/Threading/ThreadPool.h"
#include "ferrox/corlib/System/Threading/ThreadingExceptions.h"
#include "ferrox/corlib/System/Threading/WaitHandle.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::Threading {

FERROX_DESCRIBE(SynchronizationLockException) {}
FERROX_DESCRIBE(ThreadStateException) {}

FERROX_DESCRIBE(Thread) {
    FERROX_THREAD_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&Thread::Start>("Start");
    builder.Def<static_cast<void (Thread::*)()>(&Thread::Join)>("Join");
    builder.Def<&Thread::get_IsAlive>("get_IsAlive");
    builder.Def<&Thread::get_Name>("get_Name");
    builder.Def<&Thread::set_Name>("set_Name");
    builder.Def<&Thread::get_ManagedThreadId>("get_ManagedThreadId");
    builder.Def<&Thread::Sleep>("Sleep");
}

FERROX_DESCRIBE(Monitor) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    builder.Def<&Monitor::Enter>("Enter");
    builder.Def<&Monitor::Exit>("Exit");
    builder.Def<static_cast<bool (*)(Object*, std::int32_t)>(&Monitor::Wait)>("Wait");
    builder.Def<&Monitor::Pulse>("Pulse");
    builder.Def<&Monitor::PulseAll>("PulseAll");
}

FERROX_DESCRIBE(Interlocked) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
    builder.Def<&Interlocked::Increment<std::int32_t>>("Increment");
    builder.Def<&Interlocked::Increment<std::int64_t>>("Increment");
    builder.Def<&Interlocked::Decrement<std::int32_t>>("Decrement");
    builder.Def<&Interlocked::Decrement<std::int64_t>>("Decrement");
    builder.Def<&Interlocked::Add<std::int32_t>>("Add");
    builder.Def<&Interlocked::Exchange<std::int32_t>>("Exchange");
    builder.Def<&Interlocked::CompareExchange<std::int32_t>>("CompareExchange");
}

FERROX_DESCRIBE(EventWaitHandle) {
    builder.Def<&EventWaitHandle::Set>("Set");
    builder.Def<&EventWaitHandle::Reset>("Reset");
    builder.Def<static_cast<bool (EventWaitHandle::*)(std::int32_t)>(&EventWaitHandle::WaitOne)>(
        "WaitOne");
}
FERROX_DESCRIBE(ManualResetEvent) {}
FERROX_DESCRIBE(AutoResetEvent) {}
FERROX_DESCRIBE(ThreadPool) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassAbstract);
}
FERROX_DESCRIBE(Timer) {
    builder.Def<&Timer::Change>("Change");
    builder.Def<&Timer::Dispose>("Dispose");
}

void RegisterThreadingClasses(ferrox::Image& image) {
    const char* ns = "System.Threading";
    ferrox::RegisterClass<SynchronizationLockException>(image, ns, "SynchronizationLockException");
    ferrox::RegisterClass<ThreadStateException>(image, ns, "ThreadStateException");
    ferrox::RegisterClass<Thread>(image, ns, "Thread");
    ferrox::RegisterClass<Monitor>(image, ns, "Monitor");
    ferrox::RegisterClass<Interlocked>(image, ns, "Interlocked");
    ferrox::RegisterClass<EventWaitHandle>(image, ns, "EventWaitHandle");
    ferrox::RegisterClass<ManualResetEvent>(image, ns, "ManualResetEvent");
    ferrox::RegisterClass<AutoResetEvent>(image, ns, "AutoResetEvent");
    ferrox::RegisterClass<ThreadPool>(image, ns, "ThreadPool");
    ferrox::RegisterClass<Timer>(image, ns, "Timer");
}

} // namespace System::Threading
