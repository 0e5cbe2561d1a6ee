/*
 * Wraps a POSIX semaphore whose failures are logged rather than returned, and builds on it a lock
 * that uses the semaphore only under contention. The lock's counter holds the owner plus the
 * waiters.
 */
#include "Core/Threads/Semaphore.h"

#include <cerrno>

#include "Core/Log/LogMessage.h"

namespace {
void ReportSemaphoreFailure(const char* verb) {
    LogMessage(FormatString("Failed to %s a semaphore (errno:%d)\n", verb, errno), 0, "", __LINE__,
               kLogModeError);
}
} // namespace

Semaphore::Semaphore() {
    m_Valid = sem_init(&m_Semaphore, 0, 0) == 0;
    if (!m_Valid)
        ReportSemaphoreFailure("open");
}

Semaphore::~Semaphore() {
    if (m_Valid && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close");
}

void Semaphore::Signal() {
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to");
}

void Semaphore::WaitForSignal() {
    // A wait interrupted by a signal handler is not a failure: wait again.
    while (sem_wait(&m_Semaphore) != 0) {
        if (errno != EINTR) {
            ReportSemaphoreFailure("wait on");
            return;
        }
    }
}

// A new count of 1 means the lock was free. If A enters (0 to 1) and B follows (1 to 2), B sleeps
// until A's Signal (2 to 1) posts; B's own Signal (1 to 0) posts nothing.
void AtomicSemaphore::Wait() {
    if (m_Counter.fetch_add(1, std::memory_order_acq_rel) + 1 != 1)
        m_Semaphore.WaitForSignal();
}

void AtomicSemaphore::Signal() {
    if (m_Counter.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
        m_Semaphore.Signal();
}
