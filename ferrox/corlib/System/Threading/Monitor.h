// System.Threading.Monitor: re-entrant locks on any script object, with Wait and Pulse.
// Lock records live in a side table keyed by the object and are freed when no thread holds,
// waits for or enters the lock.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace System::Threading {

class Monitor final : public Object {
    FERROX_CLASS(Monitor, Object)
public:
    Monitor() = default;
    // A null object raises ArgumentNullException.
    static void Enter(Object* obj);
    // False when the lock was not taken within `milliseconds` (0 tries once, -1 waits forever).
    static bool TryEnter(Object* obj, std::int32_t milliseconds);
    static bool TryEnter(Object* obj) { return TryEnter(obj, 0); }
    // Raises SynchronizationLockException when the calling thread does not hold the lock.
    static void Exit(Object* obj);
    static bool IsEntered(Object* obj);
    // Releases the lock completely, waits for a pulse (or the timeout) and takes it back with
    // the same recursion depth. False on timeout.
    static bool Wait(Object* obj, std::int32_t milliseconds);
    static bool Wait(Object* obj) { return Wait(obj, -1); }
    static void Pulse(Object* obj);
    static void PulseAll(Object* obj);
    // Lock records currently alive (for tests of the side table).
    static std::int32_t LockRecordCount();
};

// `lock (obj) { ... }`: enters on construction, exits on destruction.
class LockScope {
public:
    explicit LockScope(Object* obj) : m_Object(obj) { Monitor::Enter(obj); }
    ~LockScope() { Monitor::Exit(m_Object); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    Object* m_Object;
};

} // namespace System::Threading
