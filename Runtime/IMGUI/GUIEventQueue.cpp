/*
 * Holds the process's one GUIEventQueue, made by a start-up callback or on first use, and appends,
 * pops and removes its events. Pop raises the front-removal count that GUIManager uses to follow
 * events while scripts take others.
 */
#include "IMGUI/GUIEventQueue.h"

#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/MemoryManager.h"

#include <new>

namespace {

GUIEventQueue* g_Queue = nullptr;

void InitGUIEventQueue() {
    CreateGUIEventQueue();
}
void CleanupGUIEventQueue() {
    DestroyGUIEventQueue();
}

[[maybe_unused]] const int32_t s_Registered =
    RegisterInitAndCleanupCallbacks(0, &InitGUIEventQueue, &CleanupGUIEventQueue, 0);

} // namespace

void CreateGUIEventQueue() {
    if (g_Queue != nullptr)
        return;
    void* memory = ONDRA_MALLOC_ALIGNED(kMemInput, sizeof(GUIEventQueue), 16);
    // Built by placement new in tagged memory, so DestroyGUIEventQueue must call the destructor
    // itself and free under the same tag.
    g_Queue = new (memory) GUIEventQueue();
}

void DestroyGUIEventQueue() {
    if (g_Queue == nullptr)
        return;
    g_Queue->~GUIEventQueue();
    ONDRA_FREE(kMemInput, g_Queue);
    g_Queue = nullptr;
}

GUIEventQueue* GetGUIEventQueuePtr() {
    return g_Queue;
}

GUIEventQueue& GetGUIEventQueue() {
    if (g_Queue == nullptr)
        CreateGUIEventQueue();
    return *g_Queue;
}

void GUIEventQueue::QueueEvent(const InputEvent& event) {
    if (event.type == InputEvent::kIgnore)
        return;
    m_Events.push_back(event);
}

bool GUIEventQueue::Pop(InputEvent& target) {
    if (m_Events.empty())
        return false;
    target = m_Events.front();
    m_Events.pop_front();
    ++m_FrontRemovals;
    return true;
}

// Doesn't raise the front-removal count, even for index 0, so callers removing several must go
// from back to front.
void GUIEventQueue::RemoveEventAt(int index) {
    if (index < 0 || index >= GetCount())
        return;
    m_Events.erase(m_Events.begin() + index);
}
