/*
 * Implements an event over a flag, a mutex and a condition variable: Set raises the flag and wakes
 * waiters, and WaitOne sleeps until it is up.
 */
#include "ferrox/corlib/System/Threading/WaitHandle.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"

#include <chrono>

namespace System::Threading {

bool EventWaitHandle::Set() {
    {
        std::lock_guard lock(m_Mutex);
        m_Signalled = true;
    }
    if (m_AutoReset)
        m_Changed.notify_one();
    else
        m_Changed.notify_all();
    return true;
}

bool EventWaitHandle::Reset() {
    std::lock_guard lock(m_Mutex);
    m_Signalled = false;
    return true;
}

bool EventWaitHandle::WaitOne(std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("millisecondsTimeout");
    std::unique_lock lock(m_Mutex);
    auto signalled = [&] { return m_Signalled; };
    if (milliseconds < 0)
        m_Changed.wait(lock, signalled);
    else if (!m_Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return false;
    // Cleared while the lock is still held, so one Set releases a single waiter of an auto-reset
    // event.
    if (m_AutoReset)
        m_Signalled = false;
    return true;
}

} // namespace System::Threading
