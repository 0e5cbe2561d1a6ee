// System.Threading.EventWaitHandle with its manual-reset and auto-reset forms.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace System::Threading {

class EventWaitHandle : public Object {
    FERROX_CLASS(EventWaitHandle, Object)
public:
    EventWaitHandle() = default;
    EventWaitHandle(bool initialState, bool autoReset)
        : m_Signalled(initialState), m_AutoReset(autoReset) {}
    bool Set();
    bool Reset();
    // True when signalled within `milliseconds` (-1 waits forever); an auto-reset event is
    // reset by the wait that it releases.
    bool WaitOne(std::int32_t milliseconds);
    bool WaitOne() { return WaitOne(-1); }
    void Close() {}

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Signalled = false;
    bool m_AutoReset = false;
};

class ManualResetEvent final : public EventWaitHandle {
    FERROX_CLASS(ManualResetEvent, EventWaitHandle)
public:
    ManualResetEvent() = default;
    explicit ManualResetEvent(bool initialState) : EventWaitHandle(initialState, false) {}
};

class AutoResetEvent final : public EventWaitHandle {
    FERROX_CLASS(AutoResetEvent, EventWaitHandle)
public:
    AutoResetEvent() : EventWaitHandle(false, true) {}
    explicit AutoResetEvent(bool initialState) : EventWaitHandle(initialState, true) {}
};

} // namespace System::Threading
