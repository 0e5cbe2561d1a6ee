#pragma once
// The delayed call manager (class 98, manager slot 8): runs native functions later on
// behalf of an engine object (invokes, coroutine resumptions, delayed destruction). A
// call is tied to its object by instance ID and is dropped, with only its clean-up, when
// the object is gone at the due time. The player loop runs it several times per frame
// with a mask selecting the calls of that point. Main thread only.

#include "Core/BaseObject/GameManager.h"

#include <cstddef>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class MemoryPool;

using DelayedCallFunction = void (*)(Object* object, void* userData);
using DelayedCallCleanup = void (*)(void* userData);
using DelayedCallPredicate = int (*)(void* userData, void* predicateData);

// Mode bits: a call runs in a pass whose mask shares a bit with its mode.
enum DelayedCallMode : int {
    kRunFixedFrameRate = 1,
    kRunDynamicFrameRate = 2,
    kRunStartupFrame = 4,
    kWaitForNextFrame = 8,
    kEndOfFrame = 0x20,
};

struct DelayedCall {
    float time = 0.0f;
    int frame = -1;
    float repeatRate = 0.0f;
    bool repeat = false;
    void* userData = nullptr;
    DelayedCallFunction call = nullptr;
    DelayedCallCleanup cleanup = nullptr;
    int object = 0;
    int mode = 0;
    int passStamp = 0;
    // Order of scheduling: calls due at the same time keep it in the call map.
    unsigned long long sequence = 0;
};

// Node allocator of the call map: one fixed-size pool ("mempoolalloc") per engine boot.
template <class T> struct DelayedCallPoolAllocator {
    using value_type = T;
    DelayedCallPoolAllocator() = default;
    template <class U> DelayedCallPoolAllocator(const DelayedCallPoolAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t n);
    template <class U> bool operator==(const DelayedCallPoolAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const DelayedCallPoolAllocator<U>&) const { return false; }
};

class DelayedCallManager : public GlobalGameManager {
public:
    static constexpr int kClassID = 98;
    using CallMap = std::multimap<float, DelayedCall, std::less<float>,
                                  DelayedCallPoolAllocator<std::pair<const float, DelayedCall>>>;

    DelayedCallManager(MemLabelId label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    int GetClassID() const override { return kClassID; }

    void CallDelayed(DelayedCallFunction call, int objectInstanceID, float delay, void* userData,
                     float repeatRate, DelayedCallCleanup cleanup, int mode);
    void CancelCallDelayed(int objectInstanceID, DelayedCallFunction call,
                           DelayedCallPredicate predicate, void* predicateData);
    void CancelCallDelayedForObject(int objectInstanceID, DelayedCallFunction a,
                                    DelayedCallFunction b);
    virtual void Update(int mask);
    void ClearAll();

    std::size_t GetPendingCount() const { return m_Calls.size(); }
    bool HasDelayedCall(int objectInstanceID, DelayedCallFunction call) const;

    static void RegisterClass();

private:
    CallMap::iterator Insert(const DelayedCall& call);
    // The same at a known place (right before `position`), which must keep the time order.
    CallMap::iterator InsertAt(CallMap::iterator position, const DelayedCall& call);
    void Remove(CallMap::iterator it);
    // The same with the object's list of calls already found (null: it has none).
    void Remove(CallMap::iterator it, std::vector<CallMap::iterator>* list);
    // Drops the pending calls of an object that pass a test, then runs their clean-ups.
    template <class Match> void CancelCallsOf(int objectInstanceID, Match match);
    void DropEmptyEntries();
    // Enough for the behaviours of a few hundred kept views, which schedule and cancel their
    // start each time they are shown and hidden before a frame ran.
    static constexpr std::size_t kMaxEmptyEntries = 2048;
    // Rounds of clean-ups one ClearAll runs when clean-ups schedule further calls.
    static constexpr int kMaxClearRounds = 8;

    CallMap m_Calls;
    // The pending calls by object, so that cancelling an object's calls does not walk them all.
    std::unordered_map<int, std::vector<CallMap::iterator>> m_ByObject;
    CallMap::iterator m_Next;
    int m_PassCounter = 0;
    unsigned long long m_Sequence = 0;
    std::size_t m_EmptyEntries = 0; // entries of m_ByObject without calls
    std::vector<CallMap::iterator> m_ScratchFound;
    std::vector<DelayedCall> m_ScratchCancelled;
};

DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();

// The node pool, created on first use after a boot; the engine's shutdown frees it.
MemoryPool& GetDelayedCallPool(std::size_t nodeSize);

void* DelayedCallPoolAllocate(std::size_t nodeSize);

template <class T> T* DelayedCallPoolAllocator<T>::allocate(std::size_t n) {
    if (n == 1)
        return static_cast<T*>(DelayedCallPoolAllocate(sizeof(T)));
    return static_cast<T*>(::operator new(n * sizeof(T)));
}

void DelayedCallPoolFree(void* block, std::size_t nodeSize);

template <class T> void DelayedCallPoolAllocator<T>::deallocate(T* p, std::size_t n) {
    if (n == 1)
        DelayedCallPoolFree(p, sizeof(T));
    else
        ::operator delete(p);
}
