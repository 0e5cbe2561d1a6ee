#pragma once
// Counting semaphore (created with count 0) and the atomic-counter lock built on it.

#include <atomic>
#include <cstdint>
#include <semaphore.h>

class Semaphore {
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Signal();
    void WaitForSignal();

private:
    sem_t m_Semaphore;
    bool m_Valid = false;
};

// A light lock: one atomic operation when uncontended, the semaphore otherwise.
class AtomicSemaphore {
public:
    void Wait();
    void Signal();

private:
    std::atomic<int32_t> m_Counter{0};
    Semaphore m_Semaphore;
};
