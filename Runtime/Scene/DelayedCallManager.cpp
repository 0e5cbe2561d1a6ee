#include "Scene/DelayedCallManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryPool.h"
#include "Time/TimeManager.h"

#include <cstdlib>
#include <iterator>

namespace {

// Owned by the pool registry, which frees it in the engine's shutdown clean-up; forgotten
// there too, so the next boot makes a new one on first use.
MemoryPool* g_Pool = nullptr;

void ForgetDelayedCallPool() {
    g_Pool = nullptr;
}

const int s_DelayedCallPoolCallbacks =
    RegisterInitAndCleanupCallbacks(0, nullptr, &ForgetDelayedCallPool, 0);

double ActiveTimeNow() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetActiveTime().curTime : 0.0;
}

int FrameCountNow() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

} // namespace

MemoryPool& GetDelayedCallPool(std::size_t nodeSize) {
    if (g_Pool == nullptr) {
        g_Pool = ONDRA_NEW(MemoryPool, kMemPoolAlloc)(
            false, "mempoolalloc", static_cast<int32_t>(nodeSize), 32 * 1024, kMemPoolAlloc);
        MemoryPool::RegisterForStats(g_Pool);
    }
    return *g_Pool;
}

void* DelayedCallPoolAllocate(std::size_t nodeSize) {
    return GetDelayedCallPool(nodeSize).Allocate();
}

void DelayedCallPoolFree(void* block, std::size_t) {
    // Without a pool the block's pool is already gone with the engine: nothing to return.
    if (g_Pool != nullptr)
        g_Pool->Deallocate(block);
}

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Next(m_Calls.end()) {}

DelayedCallManager::~DelayedCallManager() {
    ClearAll();
}

void DelayedCallManager::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "DelayedCallManager",
                    sizeof(DelayedCallManager), &ProduceObject<DelayedCallManager>, false);
}

void DelayedCallManager::CallDelayed(DelayedCallFunction call, int objectInstanceID, float delay,
                                     void* userData, float repeatRate, DelayedCallCleanup cleanup,
                                     int mode) {
    DelayedCall c;
    const double offset = delay == 0.0f ? -1.0 : static_cast<double>(delay);
    c.time = static_cast<float>(offset + ActiveTimeNow());
    c.frame = (mode & kWaitForNextFrame) != 0 ? FrameCountNow() + 1 : -1;
    c.repeatRate = repeatRate;
    c.repeat = repeatRate != 0.0f;
    c.userData = userData;
    c.call = call;
    c.cleanup = cleanup;
    c.object = objectInstanceID;
    c.mode = mode;
    c.passStamp = m_PassCounter;
    m_Calls.insert(m_Calls.upper_bound(c.time), {c.time, c});
}

void DelayedCallManager::Remove(CallMap::iterator it) {
    if (it == m_Next)
        ++m_Next;
    m_Calls.erase(it);
}

void DelayedCallManager::CancelCallDelayed(int objectInstanceID, DelayedCallFunction call,
                                           DelayedCallPredicate predicate, void* predicateData) {
    for (auto it = m_Calls.begin(); it != m_Calls.end();) {
        const DelayedCall& c = it->second;
        const bool match = c.object == objectInstanceID && c.call == call &&
                           (predicate == nullptr || predicate(c.userData, predicateData) == 1);
        if (!match) {
            ++it;
            continue;
        }
        const DelayedCall cancelled = c;
        auto next = std::next(it);
        Remove(it);
        it = next;
        if (cancelled.cleanup != nullptr && cancelled.userData != nullptr)
            cancelled.cleanup(cancelled.userData);
    }
}

void DelayedCallManager::CancelCallDelayedForObject(int objectInstanceID, DelayedCallFunction a,
                                                    DelayedCallFunction b) {
    for (auto it = m_Calls.begin(); it != m_Calls.end();) {
        const DelayedCall& c = it->second;
        if (c.object != objectInstanceID || (c.call != a && c.call != b)) {
            ++it;
            continue;
        }
        const DelayedCall cancelled = c;
        auto next = std::next(it);
        Remove(it);
        it = next;
        if (cancelled.cleanup != nullptr && cancelled.userData != nullptr)
            cancelled.cleanup(cancelled.userData);
    }
}

bool DelayedCallManager::HasDelayedCall(int objectInstanceID, DelayedCallFunction call) const {
    for (const auto& entry : m_Calls)
        if (entry.second.object == objectInstanceID && entry.second.call == call)
            return true;
    return false;
}

void DelayedCallManager::Update(int mask) {
    const float now = static_cast<float>(ActiveTimeNow());
    const int frame = FrameCountNow();
    const int pass = ++m_PassCounter;

    auto it = m_Calls.begin();
    while (it != m_Calls.end()) {
        if (it->second.time > now)
            break;
        m_Next = std::next(it);
        const DelayedCall& current = it->second;
        const bool runnable =
            (current.mode & mask) != 0 && current.passStamp != pass && current.frame <= frame;
        if (runnable) {
            DelayedCall c = current;
            Object* object = FindObjectByInstanceIDNoLock(c.object);
            if (object == nullptr) {
                Remove(it);
                if (c.cleanup != nullptr && c.userData != nullptr)
                    c.cleanup(c.userData);
            } else if (c.repeat) {
                DelayedCall again = c;
                again.time += again.repeatRate;
                if ((again.mode & kWaitForNextFrame) != 0)
                    again.frame = frame + 1;
                auto inserted =
                    m_Calls.insert(m_Calls.upper_bound(again.time), {again.time, again});
                // A copy landing right after the current call is the next one to visit.
                if (std::next(it) == inserted)
                    m_Next = inserted;
                Remove(it);
                c.call(object, c.userData);
            } else {
                Remove(it);
                c.call(object, c.userData);
                if (c.cleanup != nullptr && c.userData != nullptr)
                    c.cleanup(c.userData);
            }
        }
        it = m_Next;
    }
    m_Next = m_Calls.end();
}

void DelayedCallManager::ClearAll() {
    for (auto& entry : m_Calls)
        if (entry.second.cleanup != nullptr && entry.second.userData != nullptr)
            entry.second.cleanup(entry.second.userData);
    m_Calls.clear();
    m_Next = m_Calls.end();
}

DelayedCallManager* GetDelayedCallManagerPtr() {
    return static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManager));
}

DelayedCallManager& GetDelayedCallManager() {
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
        std::abort(); // the global managers are created before anything schedules a call
    return *manager;
}
