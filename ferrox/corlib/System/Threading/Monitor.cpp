/*
 * Implements re-entrant locks by looking up a record for the object's address in one process-wide
 * table. Each operation first pins the record by raising `users` under the table mutex, then works
 * on owner, depth and pulses under the record's own mutex. A successful Enter or TryEnter leaves
 * its pin in place and the matching Exit removes it, so a record lives as long as someone holds or
 * uses it. The two mutexes are never held together: the record's is released before Unuse takes
 * the table's.
 */
#include "ferrox/corlib/System/Threading/Monitor.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Threading/ThreadingExceptions.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace System::Threading {

namespace {

// `recursion` is the nesting depth, and 0 means free. `pulses` counts wake-ups granted but not yet
// consumed, and never exceeds `waiters`.
struct LockRecord {
    std::mutex mutex;
    std::condition_variable released; // the owner left
    std::condition_variable pulsed;   // a pulse arrived for the waiters
    std::thread::id owner;
    std::int32_t recursion = 0;
    std::int32_t waiters = 0;
    std::int32_t pulses = 0;
    std::int32_t users = 0; // outstanding Enters and operations in progress (guarded by table)
};

struct LockTable {
    std::mutex mutex;
    std::unordered_map<const Object*, std::unique_ptr<LockRecord>> records;
};

LockTable& Table() {
    static LockTable* table = new LockTable; // lives to the end of the process
    return *table;
}

// Creates the record if needed. The count is raised under the same table lock as the lookup, so no
// other thread can erase the record in between.
LockRecord* Use(const Object* obj) {
    if (!obj)
        ferrox::corlib::RaiseArgumentNull("obj");
    LockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto& record = table.records[obj];
    if (!record)
        record = std::make_unique<LockRecord>();
    ++record->users;
    return record.get();
}

// Like Use, but never creates a record: no record means that nobody holds the lock, which callers
// treat as not being the owner.
LockRecord* Find(const Object* obj) {
    if (!obj)
        ferrox::corlib::RaiseArgumentNull("obj");
    LockTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.records.find(obj);
    if (it == table.records.end())
        return nullptr;
    ++it->second->users;
    return it->second.get();
}

void Unuse(const Object* obj, LockRecord* record) {
    LockTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Erasing destroys the record and its mutex, so the caller must have unlocked that mutex and
    // must not touch the record afterwards.
    if (--record->users == 0)
        table.records.erase(obj);
}

// Releases the use taken by an operation on scope exit.
struct UseScope {
    const Object* obj;
    LockRecord* record;
    ~UseScope() {
        if (record)
            Unuse(obj, record);
    }
};

[[noreturn]] void NotOwner() {
    ferrox::Throw<SynchronizationLockException>(
        "Object synchronization method was called from an unsynchronized block of code.");
}

// A negative time waits without limit, and 0 tests once. The owner comes back in without waiting,
// only one level deeper.
bool Acquire(LockRecord& record, std::int32_t milliseconds) {
    std::thread::id me = std::this_thread::get_id();
    std::unique_lock lock(record.mutex);
    if (record.owner == me) {
        ++record.recursion;
        return true;
    }
    auto free = [&] { return record.recursion == 0; };
    if (milliseconds < 0)
        record.released.wait(lock, free);
    else if (!record.released.wait_for(lock, std::chrono::milliseconds(milliseconds), free))
        return false;
    record.owner = me;
    record.recursion = 1;
    return true;
}

} // namespace

void Monitor::Enter(Object* obj) {
    LockRecord* record = Use(obj);
    Acquire(*record, -1); // the use is kept until the matching Exit
}

bool Monitor::TryEnter(Object* obj, std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("millisecondsTimeout");
    LockRecord* record = Use(obj);
    if (Acquire(*record, milliseconds))
        return true;
    // A failed attempt has no matching Exit, so its pin is given back here.
    Unuse(obj, record);
    return false;
}

void Monitor::Exit(Object* obj) {
    LockRecord* record = Find(obj);
    if (!record)
        NotOwner();
    // Declared before the lock below, so that even when NotOwner throws, the mutex is unlocked
    // before the pin is dropped.
    UseScope scope{obj, record};
    {
        std::lock_guard lock(record->mutex);
        if (record->owner != std::this_thread::get_id() || record->recursion == 0)
            NotOwner();
        if (--record->recursion == 0) {
            // A default id matches no running thread, so a free lock has no owner.
            record->owner = {};
            record->released.notify_one();
        }
    }
    // After two Enters `users` is 2. Exit's Find makes it 3, this call 2 and the scope 1; the
    // second Exit brings it to 0 and erases the record.
    Unuse(obj, record); // the use of the matching Enter
}

bool Monitor::IsEntered(Object* obj) {
    LockRecord* record = Find(obj);
    if (!record)
        return false;
    UseScope scope{obj, record};
    std::lock_guard lock(record->mutex);
    return record->owner == std::this_thread::get_id() && record->recursion > 0;
}

bool Monitor::Wait(Object* obj, std::int32_t milliseconds) {
    if (milliseconds < -1)
        ferrox::corlib::RaiseArgumentOutOfRange("millisecondsTimeout");
    LockRecord* record = Find(obj);
    if (!record)
        NotOwner();
    UseScope scope{obj, record};
    std::thread::id me = std::this_thread::get_id();
    std::unique_lock lock(record->mutex);
    if (record->owner != me || record->recursion == 0)
        NotOwner();
    // The whole depth is given up at once: a thread that entered three times saves 3, frees the
    // lock for others and gets 3 back at the end.
    std::int32_t depth = record->recursion;
    record->recursion = 0;
    record->owner = {};
    record->released.notify_one();
    ++record->waiters;
    // Testing a counter rather than the bare notification keeps spurious wake-ups from ending the
    // wait.
    auto hasPulse = [&] { return record->pulses > 0; };
    bool signalled =
        milliseconds < 0
            ? (record->pulsed.wait(lock, hasPulse), true)
            : record->pulsed.wait_for(lock, std::chrono::milliseconds(milliseconds), hasPulse);
    if (signalled)
        --record->pulses;
    --record->waiters;
    // The timeout covers only the wait for a pulse. Taking the lock back has no limit, so the call
    // can last longer than `milliseconds`, but it always returns with the lock held.
    record->released.wait(lock, [&] { return record->recursion == 0; });
    record->owner = me;
    record->recursion = depth;
    return signalled;
}

void Monitor::Pulse(Object* obj) {
    LockRecord* record = Find(obj);
    if (!record)
        NotOwner();
    UseScope scope{obj, record};
    std::lock_guard lock(record->mutex);
    if (record->owner != std::this_thread::get_id())
        NotOwner();
    // Pulses are not stored for future waiters: with two waiting, a third Pulse before either
    // wakes changes nothing.
    if (record->pulses < record->waiters) {
        ++record->pulses;
        record->pulsed.notify_one();
    }
}

void Monitor::PulseAll(Object* obj) {
    LockRecord* record = Find(obj);
    if (!record)
        NotOwner();
    UseScope scope{obj, record};
    std::lock_guard lock(record->mutex);
    if (record->owner != std::this_thread::get_id())
        NotOwner();
    record->pulses = record->waiters;
    record->pulsed.notify_all();
}

std::int32_t Monitor::LockRecordCount() {
    LockTable& table = Table();
    std::lock_guard lock(table.mutex);
    return static_cast<std::int32_t>(table.records.size());
}

} // namespace System::Threading
