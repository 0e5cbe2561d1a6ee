#include "Scene/DelayedCallManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryPool.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>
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
    Insert(c);
}

DelayedCallManager::CallMap::iterator DelayedCallManager::Insert(const DelayedCall& call) {
    return InsertAt(m_Calls.upper_bound(call.time), call);
}

DelayedCallManager::CallMap::iterator DelayedCallManager::InsertAt(CallMap::iterator position,
                                                                   const DelayedCall& call) {
    DelayedCall c = call;
    c.sequence = ++m_Sequence;
    auto it = m_Calls.insert(position, {c.time, c});
    auto [calls, made] = m_ByObject.try_emplace(c.object);
    if (!made && calls->second.empty())
        --m_EmptyEntries;
    calls->second.push_back(it);
    return it;
}

void DelayedCallManager::Remove(CallMap::iterator it) {
    auto calls = m_ByObject.find(it->second.object);
    Remove(it, calls != m_ByObject.end() ? &calls->second : nullptr);
}

void DelayedCallManager::Remove(CallMap::iterator it, std::vector<CallMap::iterator>* list) {
    if (it == m_Next)
        ++m_Next;
    const bool listed = list != nullptr;
    if (listed)
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i] == it) {
                (*list)[i] = list->back();
                list->pop_back();
                break;
            }
    m_Calls.erase(it);
    if (!listed)
        return;
    // An object's entry outlives its last call for a while: the same objects schedule and
    // cancel again and again (a pooled row's start), and keeping it spares a node each time.
    if (list->empty() && ++m_EmptyEntries > kMaxEmptyEntries &&
        m_EmptyEntries * 2 > m_ByObject.size())
        DropEmptyEntries();
}

void DelayedCallManager::DropEmptyEntries() {
    std::erase_if(m_ByObject, [](const auto& entry) { return entry.second.empty(); });
    m_EmptyEntries = 0;
}

template <class Match> void DelayedCallManager::CancelCallsOf(int objectInstanceID, Match match) {
    auto calls = m_ByObject.find(objectInstanceID);
    if (calls == m_ByObject.end() || calls->second.empty())
        return;
    // The scratch lists are taken for this call: a clean-up that cancels again gets new ones.
    std::vector<CallMap::iterator> found = std::move(m_ScratchFound);
    std::vector<DelayedCall> cancelled = std::move(m_ScratchCancelled);
    found.clear();
    cancelled.clear();
    std::vector<CallMap::iterator>& list = calls->second;
    for (CallMap::iterator it : list)
        if (match(it->second))
            found.push_back(it);
    // Clean-ups run in the order the calls would have: by due time, then scheduling order.
    if (found.size() > 1)
        std::sort(found.begin(), found.end(), [](CallMap::iterator a, CallMap::iterator b) {
            return a->second.time != b->second.time ? a->second.time < b->second.time
                                                    : a->second.sequence < b->second.sequence;
        });
    // All are taken out before any clean-up runs: a clean-up may schedule or cancel calls. The
    // object's list stays where it is meanwhile (no entry is dropped before the last removal).
    for (std::size_t i = 0; i < found.size(); ++i) {
        cancelled.push_back(found[i]->second);
        Remove(found[i], &list);
    }
    found.clear();
    m_ScratchFound = std::move(found);
    for (const DelayedCall& c : cancelled)
        if (c.cleanup != nullptr && c.userData != nullptr)
            c.cleanup(c.userData);
    cancelled.clear();
    m_ScratchCancelled = std::move(cancelled);
}

void DelayedCallManager::CancelCallDelayed(int objectInstanceID, DelayedCallFunction call,
                                           DelayedCallPredicate predicate, void* predicateData) {
    CancelCallsOf(objectInstanceID, [&](const DelayedCall& c) {
        return c.call == call &&
               (predicate == nullptr || predicate(c.userData, predicateData) == 1);
    });
}

void DelayedCallManager::CancelCallDelayedForObject(int objectInstanceID, DelayedCallFunction a,
                                                    DelayedCallFunction b) {
    CancelCallsOf(objectInstanceID,
                  [&](const DelayedCall& c) { return c.call == a || c.call == b; });
}

bool DelayedCallManager::HasDelayedCall(int objectInstanceID, DelayedCallFunction call) const {
    auto calls = m_ByObject.find(objectInstanceID);
    if (calls == m_ByObject.end())
        return false;
    for (CallMap::iterator it : calls->second)
        if (it->second.call == call)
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
                // A negative rate keeps the call due in every pass, whatever the clock does (a
                // wait that polls its condition, also under a time scale of 0). Its copy lands
                // before the current call, so this pass does not visit it again; once the float
                // time no longer moves down it stays where it is, still before the current call.
                const bool everyPass = again.repeatRate < 0.0f;
                if (everyPass && !(again.time < c.time))
                    again.time = c.time;
                // A positive rate below half a float step of the clock (a long session) leaves
                // the time where it was, and the copy would be due again in this pass for ever:
                // it then waits for the next pass past the current time instead.
                if (!everyPass && !(again.time > c.time))
                    again.time = std::nextafter(std::max(c.time, now), HUGE_VALF);
                if ((again.mode & kWaitForNextFrame) != 0)
                    again.frame = frame + 1;
                auto inserted = everyPass ? InsertAt(it, again) : Insert(again);
                // Taking the current call's place, the copy keeps its place among equal times.
                if (everyPass && inserted->second.time == c.time)
                    inserted->second.sequence = c.sequence;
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
    // The calls leave the manager before any clean-up runs: a clean-up that cancels or schedules
    // calls then meets an empty manager instead of the map being walked. Calls scheduled by the
    // clean-ups are cleared in turn, for a few rounds: clean-ups that schedule without end must
    // not hold the clearing (and the shutdown) for ever; what is left then goes without them.
    for (int round = 0; round < kMaxClearRounds && !m_Calls.empty(); ++round) {
        CallMap calls;
        calls.swap(m_Calls);
        m_ByObject.clear();
        m_EmptyEntries = 0;
        m_Next = m_Calls.end();
        for (auto& entry : calls)
            if (entry.second.cleanup != nullptr && entry.second.userData != nullptr)
                entry.second.cleanup(entry.second.userData);
    }
    m_Calls.clear();
    m_ByObject.clear();
    m_EmptyEntries = 0;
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
